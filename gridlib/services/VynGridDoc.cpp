// TVynStringGrid: documents through the word-processing automation server.
//
// One call per cell: each table cell gets the cell's text and, for a right
// or centred cell, its alignment. The text and the alignment are both read
// from the real column the displayed one shows, so that hidden columns
// cannot pair one column's text with another's alignment.
#include "gridlib/core/VynGrid.h"
#include "gridlib/services/OfficeServers.h"
#include "platform/automation/Automation.h"
#include "platform/ui/Forms.h"

using gridservices::AttachOrCreateServer;
using gridservices::QuitQuietly;

namespace {

// What the word processor's GoTo and ParagraphFormat.Alignment take.
constexpr Integer kGoToBookmark = -1, kGoToLine = 3, kGoToLast = -1;
constexpr Integer kAlignCentre = 1, kAlignRight = 2;

}  // namespace

void TVynStringGrid::SaveToDOC(const String& Filename, bool CreateNewDocument) {
  WriteDoc(Filename, String(), CreateNewDocument, false);
}

void TVynStringGrid::AppendToDoc(const String& Filename, const String& Bookmark) {
  WriteDoc(Filename, Bookmark, false, true);
}

void TVynStringGrid::WriteDoc(const String& Filename, const String& Bookmark, bool CreateNewDocument, bool Append) {
  TBusyCursor busy;
  bool created = false;
  Variant word = AttachOrCreateServer(u"word.application", u"Word OLE server not found", busy, created);
  // However the export ends, a server made here is quit and the cursor
  // comes back before the failing call's error goes on.
  auto cleanUp = [&] {
    if (created) QuitQuietly(word);
    else word.Clear();
    busy.Restore();
  };
  try {
    Variant docs = word.OlePropertyGet(u"Documents");
    Variant doc;
    if (Append) doc = docs.OleFunction(u"Open", {Filename});
    else if (CreateNewDocument || docs.OlePropertyGet(u"Count").AsInteger() == 0) doc = docs.OleFunction(u"Add");
    else doc = word.OlePropertyGet(u"ActiveDocument");
    doc.OlePropertySet(u"ShowSpellingErrors", false);
    Variant selection = word.OlePropertyGet(u"Selection");
    selection.OleProcedure(u"TypeText", {Text()});
    selection.OleProcedure(u"TypeParaGraph");

    Variant range;
    if (Append && !Bookmark.empty() &&
        doc.OlePropertyGet(u"Bookmarks").OleFunction(u"Exists", {Bookmark}).AsBoolean()) {
      range = doc.OleFunction(u"Goto", {}, {{u"what", kGoToBookmark}, {u"name", Bookmark}});
    } else if (Append) {
      doc.OlePropertyGet(u"Paragraphs").OleProcedure(u"Add");
      selection.OleProcedure(u"Goto", {}, {{u"what", kGoToLine}, {u"which", kGoToLast}});
      const Variant end = selection.OlePropertyGet(u"End");
      range = doc.OleFunction(u"Range", {}, {{u"start", end}, {u"end", end}});
    } else {
      range = doc.OleFunction(u"Range", {}, {{u"start", 0}, {u"end", 0}});
    }
    Variant table = doc.OlePropertyGet(u"Tables").OleFunction(u"Add", {range},
                                                              {{u"numRows", RowCount()}, {u"numColumns", ColCount()}});

    String text;
    for (Integer r = 1; r <= RowCount(); ++r) {
      for (Integer j = 1; j <= ColCount(); ++j) {
        const Integer real = DisplayToRealCol(j - 1);
        SaveCell(real, r - 1, text);
        Variant cell = table.OleFunction(u"Cell", {}, {{u"Row", r}, {u"Column", j}}).OlePropertyGet(u"Range");
        cell.OleProcedure(u"InsertAfter", {text});
        const auto align = static_cast<TAlignment>(GetCellAlignment(real, r - 1) & 0xFF);
        if (align == TAlignment::taRightJustify)
          cell.OlePropertyGet(u"ParagraphFormat").OlePropertySet(u"Alignment", kAlignRight);
        else if (align == TAlignment::taCenter)
          cell.OlePropertyGet(u"ParagraphFormat").OlePropertySet(u"Alignment", kAlignCentre);
      }
    }
    doc.OleProcedure(u"SaveAs", {Filename});
  } catch (...) {
    cleanUp();
    throw;
  }
  cleanUp();
}
