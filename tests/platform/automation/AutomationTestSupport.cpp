/*
 * Implements the shared test helpers: Raised reduces an exception to a record, ClipboardText
 * builds export-style text, and the fixtures open Excel or Word in SetUp and, in TearDown, drop
 * the servers, empty the clipboard and clear the save hook before the base teardown.
 */
#include "AutomationTestSupport.h"

#include "platform/ui/Clipbrd.h"

TRaised Raised(const std::function<void()>& f) {
  try {
    f();
  } catch (const EOleSysError& e) {
    // Caught ahead of Exception so the OLE error code survives; any other Exception reports code
    // 0.
    return {e.ClassName(), e.ErrorCode, e.Message};
  } catch (const Exception& e) {
    return {e.ClassName(), 0, e.Message};
  }
  return {};
}

String ClipboardText(const std::vector<std::vector<String>>& rows) {
  String s;
  for (const auto& row : rows) {
    for (const String& f : row) s += f + u"\t";
    s += u"\r\n";
  }
  return s;
}

void SetClipboardText(const String& text) { Clipboard()->SetAsText(text); }

void AutomationTest::TearDown() {
  DropRunningOleServers();
  // The clipboard's blocks belong to the clipboard, which outlives the test.
  OpenClipboard(0);
  EmptyClipboard();
  CloseClipboard();
  SetWorkbookSaveHook({});
  UiFixture::TearDown();
}

void NewWorkbookTest::SetUp() {
  AutomationTest::SetUp();
  xl = CreateOleObject(u"Excel.Application");
  book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Add");
  sheet = book.OlePropertyGet(u"ActiveSheet");
}

void WordTest::SetUp() {
  AutomationTest::SetUp();
  word = CreateOleObject(u"Word.Application");
}

String WordTest::File(const std::string& bytes) {
  const String file = dir.File(u"in" + IntToStr(++files_) + u".docx");
  WriteBytes(file, bytes);
  return file;
}
