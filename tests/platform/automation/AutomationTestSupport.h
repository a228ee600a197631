// Shared pieces of the automation tests: the fixture (headless window layer,
// a temporary folder, running instances dropped and hooks removed after each
// test), zip packages made from XML snippets, files and raised errors.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/automation/Automation.h"
#include "platform/automation/WorkbookLimits.h"
#include "platform/automation/word/DocumentLimits.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Clipbrd.h"
#include "tests/support/TempFolder.h"
#include "tests/support_automation/FakeAutomation.h"
#include "tests/support_automation/WorkbookFiles.h"
#include "tests/support_ui/UiFixture.h"

struct TRaised {
  String ClassName;
  HRESULT Code = 0;
  String Message;
};
// What f raised (an empty class name when it raised nothing).
TRaised Raised(const std::function<void()>& f);

// Tab-separated lines joined with CR LF, as the tool's export builds them.
String ClipboardText(const std::vector<std::vector<String>>& rows);
void SetClipboardText(const String& text);

class AutomationTest : public UiFixture {
 protected:
  void TearDown() override;
  testsupport::TempFolder dir{"ferrowick-auto"};
  TLocaleGuard locale;
  TWorkbookLimitsGuard limits;
};

// A new instance with one new workbook, its active sheet, and cell access.
class NewWorkbookTest : public AutomationTest {
 protected:
  void SetUp() override;
  Variant Range(const String& a) { return sheet.OlePropertyGet(u"Range", {a}); }
  Variant Get(const String& a) { return Range(a).OlePropertyGet(u"Value"); }
  void Put(const String& a, const Variant& v) { Range(a).OlePropertySet(u"Value", v); }
  Variant xl, book, sheet;
};

// A new "Word.Application" instance, the document limits restored after
// the test.
class WordTest : public AutomationTest {
 protected:
  void SetUp() override;
  Variant Open(const String& file) { return word.OlePropertyGet(u"Documents").OleFunction(u"Open", {file}); }
  Variant NewDocument() { return word.OlePropertyGet(u"Documents").OleFunction(u"Add"); }
  // A new file of the test's folder holding the bytes.
  String File(const std::string& bytes);
  TDocumentLimitsGuard documentLimits;
  Variant word;

 private:
  int files_ = 0;
};
