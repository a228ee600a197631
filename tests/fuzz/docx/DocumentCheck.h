// What both document targets check of a file: it either opens, or raises
// EOleException naming the file; one that opens takes what the grid's
// export does (a title typed at the start, a paragraph added at the end, a
// table at the last line with text and an alignment; a change over a limit
// is refused with EOleException), saves, and reads back: read and written
// again, its text part comes out byte for byte as it was written.
#pragma once

#include <memory>
#include <string>

#include "platform/automation/Automation.h"
#include "platform/automation/word/Docx.h"
#include "platform/core/Exceptions.h"
#include "platform/core/OleErrors.h"
#include "platform/core/SysUtils.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/support_automation/WorkbookFiles.h"

namespace docxfuzz {

// The text part of a saved document, read within the limits (the other
// parts are the input's, copied as they were, whatever their sizes claim).
inline std::string TextPart(const String& file) {
  fw::package::TZipPackage package(std::make_shared<std::string>(ReadBytes(file)), fw::word::DocumentPackageLimits);
  return package.ReadPart("word/document.xml");
}

inline Variant Open(Variant& word, const String& file) {
  return word.OlePropertyGet(u"Documents").OleFunction(u"Open", {file});
}

inline void CheckDocumentFile(const String& file) {
  Variant word = CreateOleObject(u"Word.Application");
  Variant doc;
  try {
    doc = Open(word, file);
  } catch (const EOleException& e) {
    if (!e.Message.starts_with(u"Document \"" + file + u"\" cannot be opened: ")) FuzzFail(StringToUtf8(e.Message));
    word.OleProcedure(u"Quit");
    return;
  }
  const String saved = FuzzFolder() + u"saved.docx", again = FuzzFolder() + u"again.docx";
  try {
    Variant selection = word.OlePropertyGet(u"Selection");
    selection.OleProcedure(u"TypeText", {u"客戶\U00020000"});
    selection.OleProcedure(u"TypeParagraph");
    doc.OlePropertyGet(u"Bookmarks").OleFunction(u"Exists", {u"GridHere"});
    doc.OlePropertyGet(u"Paragraphs").OleProcedure(u"Add");
    selection.OleProcedure(u"GoTo", {}, {{u"What", 3}, {u"Which", -1}});
    const Variant end = selection.OlePropertyGet(u"End");
    Variant range = doc.OleFunction(u"Range", {}, {{u"Start", end}, {u"End", end}});
    Variant table = doc.OlePropertyGet(u"Tables").OleFunction(u"Add", {range}, {{u"NumRows", 2}, {u"NumColumns", 2}});
    Variant cell = table.OleFunction(u"Cell", {}, {{u"Row", 2}, {u"Column", 2}}).OlePropertyGet(u"Range");
    cell.OleProcedure(u"InsertAfter", {u"1\r\n2"});
    cell.OlePropertyGet(u"ParagraphFormat").OlePropertySet(u"Alignment", 2);
  } catch (const EOleException& e) {
    if (e.Message.find(u"the limit of") == String::npos) FuzzFail(StringToUtf8(e.Message));
  }
  doc.OleProcedure(u"SaveAs", {saved});
  word.OleProcedure(u"Quit");

  Variant reader = CreateOleObject(u"Word.Application");
  Open(reader, saved).OleProcedure(u"SaveAs", {again});
  reader.OleProcedure(u"Quit");
  if (TextPart(again) != TextPart(saved)) FuzzFail("the text part changed on reading and writing again");
}

}  // namespace docxfuzz
