// The recording fake: the log of a scripted sequence, a failure at a chosen
// call, strict mode.
#include "AutomationTestSupport.h"

namespace {

class Fake : public AutomationTest {};

// Each link of a chained call is logged as its own entry, prefixed by the path of the object it
// was called on, so "WorkBooks(1)" appears twice because it is fetched on two lines. Names keep
// the caller's case ("activeworkbook"). Arguments print as in Basic: True/False, quoted strings
// and "Name := value" for named ones. The EmptyParam argument is left out, so saveas shows only
// "a.xls".
TEST_F(Fake, LogsTheExportSequenceAsPathsWithArguments) {
  TFakeAutomation fake(u"Excel.Application");
  // The ProgID is matched without regard to case: the fake was set up for "Excel.Application", yet
  // the lowercase name still reaches it and is logged as "CreateOleObject".
  Variant excel = CreateOleObject(u"excel.application");
  excel.OlePropertySet(u"Visible", true);
  excel.OlePropertyGet(u"WorkBooks").OleProcedure(u"Add", {-4167});
  excel.OlePropertyGet(u"WorkBooks", {1}).OlePropertyGet(u"WorkSheets", {1}).OlePropertySet(u"Name", u"Sheet1");
  excel.OlePropertyGet(u"WorkBooks", {1}).OleProcedure(u"Close", {}, {{u"SaveChanges", false}});
  excel.OlePropertyGet(u"activeworkbook").OleProcedure(u"saveas", {u"a.xls", EmptyParam()});
  EXPECT_EQ(fake.Log(), (std::vector<String>{
                            u"CreateOleObject",
                            u"Visible := True",
                            u"WorkBooks",
                            u"WorkBooks.Add(-4167)",
                            u"WorkBooks(1)",
                            u"WorkBooks(1).WorkSheets(1)",
                            u"WorkBooks(1).WorkSheets(1).Name := \"Sheet1\"",
                            u"WorkBooks(1)",
                            u"WorkBooks(1).Close(SaveChanges := False)",
                            u"activeworkbook",
                            u"activeworkbook.saveas(\"a.xls\")",
                        }));
}

// Scripted paths are matched without regard to case: the answer for "WorkBooks.Count" is what the
// lowercase "workbooks"/"count" chain gets. Each Raise pairs a path with an exception class name,
// an HRESULT and a message.
TEST_F(Fake, AnswersFromItsScriptAndRaisesTheChosenError) {
  TFakeAutomation fake(u"Excel.Application");
  // Bounds {1, 2, 1, 1} give rows 1..2 and column 1, the 1-based shape that Value of A1:A2 has.
  // Only element (1, 1) is filled.
  Variant table = VarArrayCreate({1, 2, 1, 1}, varVariant);
  table.PutElement(1, 1, u"x");
  fake.Answer(u"WorkBooks.Count", 2);
  // The key holds the argument list in its logged form, so Range("A1:A2") matches the call made
  // with {u"A1:A2"}.
  fake.Answer(u"ActiveSheet.Range(\"A1:A2\").Value", table);
  fake.Raise(u"ActiveWorkBook.Save", {u"EOleException", DISP_E_EXCEPTION, u"the disk is full"});
  fake.Raise(u"Quit", {u"EOleSysError", RPC_E_DISCONNECTED, u"gone"});
  Variant xl = CreateOleObject(u"Excel.Application");
  EXPECT_EQ(xl.OlePropertyGet(u"workbooks").OlePropertyGet(u"count").AsInteger(), 2);
  Variant v = xl.OlePropertyGet(u"ActiveSheet").OlePropertyGet(u"Range", {u"A1:A2"}).OlePropertyGet(u"Value");
  EXPECT_EQ(VarToStr(v.GetElement(1, 1)), u"x");
  // Raised runs the lambda and captures the thrown exception's class name, code and message.
  TRaised r = Raised([&] { xl.OlePropertyGet(u"ActiveWorkBook").OleProcedure(u"Save"); });
  EXPECT_EQ(r.ClassName, u"EOleException");
  EXPECT_EQ(r.Code, DISP_E_EXCEPTION);
  EXPECT_EQ(r.Message, u"the disk is full");
  r = Raised([&] { xl.OleProcedure(u"Quit"); });
  EXPECT_EQ(r.ClassName, u"EOleSysError");
  EXPECT_EQ(r.Code, RPC_E_DISCONNECTED);
  // A call that raises is still logged first, so "Quit" is the last entry.
  EXPECT_EQ(fake.Log().back(), u"Quit");
}

TEST_F(Fake, StrictModeRaisesForUnscriptedMembersLikeTheRealServer) {
  // The second argument turns on strict mode. An unscripted read then raises EOleError, while the
  // scripted "Documents" still answers.
  TFakeAutomation fake(u"Word.Application", true);
  fake.Answer(u"Documents", Variant(1));
  Variant word = CreateOleObject(u"word.application");
  EXPECT_EQ(word.OlePropertyGet(u"Documents").AsInteger(), 1);
  TRaised r = Raised([&] { word.OlePropertyGet(u"Selection"); });
  EXPECT_EQ(r.ClassName, u"EOleError");
  EXPECT_EQ(r.Message, u"Method 'Selection' not supported by automation object");
  word.OlePropertySet(u"Visible", false);  // writes are only logged
  EXPECT_EQ(fake.Log().back(), u"Visible := False");
}

TEST_F(Fake, TheGuardRemovesOrRestoresAServerAndAttachesOnlyWhenRunning) {
  {
    // With std::nullopt the guard unregisters the ProgID for its scope, so creation fails with
    // CO_E_CLASSSTRING. Leaving the scope restores the real server, which the final check uses.
    TOleServerGuard none(u"Excel.Application", std::nullopt);
    EXPECT_EQ(Raised([] { CreateOleObject(u"Excel.Application"); }).Code, CO_E_CLASSSTRING);
  }
  {
    TFakeAutomation fake(u"Excel.Application");
    // Before SetRunning(true), attaching fails with MK_E_UNAVAILABLE but is still logged, so the
    // log below holds "GetActiveOleObject" twice.
    EXPECT_EQ(Raised([] { GetActiveOleObject(u"Excel.Application"); }).Code, MK_E_UNAVAILABLE);
    fake.SetRunning(true);
    GetActiveOleObject(u"Excel.Application").OleProcedure(u"Quit");
    EXPECT_EQ(fake.Log(), (std::vector<String>{u"GetActiveOleObject", u"GetActiveOleObject", u"Quit"}));
  }
  // The real server is back.
  EXPECT_EQ(CreateOleObject(u"Excel.Application").OlePropertyGet(u"WorkBooks").OlePropertyGet(u"Count").AsInteger(), 0);
}

}  // namespace
