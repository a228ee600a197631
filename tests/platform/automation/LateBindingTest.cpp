// Late binding on the real server: names in any case, named arguments, the
// property and method forms, the default Item, each error's class, code and
// text, and running instances.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "AutomationTestSupport.h"
#include "platform/core/PlatformTexts.h"
#include "platform/core/Shell.h"
#include "platform/core/Threads.h"
#include "tests/support/ScopedEnv.h"

namespace {

// Adds nothing to AutomationTest; each test makes its own server objects with CreateOleObject and
// uses dir and headless() from the base.
class LateBinding : public AutomationTest {};

// Every spelling of the ProgID must create a working server, and member names written in any case
// must reach the same members; a Count of 1 on each pass also shows that each pass gets a fresh
// instance holding only the workbook it added.
TEST_F(LateBinding, ProgIDsAndMemberNamesIgnoreCase) {
  for (const char16_t* progID : {u"Excel.Application", u"excel.application", u"EXCEL.APPLICATION"}) {
    Variant xl = CreateOleObject(progID);
    xl.OlePropertyGet(u"workbooks").OleProcedure(u"add");
    Variant book = xl.OlePropertyGet(u"ACTIVEWORKBOOK");
    // The ProgID is streamed into the failure message so a failing spelling can be identified.
    EXPECT_EQ(book.OlePropertyGet(u"WorkSheets", {1}).OlePropertyGet(u"name").AsString(), u"Sheet1") << StringToUtf8(progID);
    EXPECT_EQ(xl.OlePropertyGet(u"WorkBooks").OlePropertyGet(u"COUNT").AsInteger(), 1);
  }
}

// Two creations must give two separate instances: the workbook added through a must leave b's
// collection at 0, where a shared instance would report 1.
TEST_F(LateBinding, EveryCreateMakesANewInstance) {
  Variant a = CreateOleObject(u"Excel.Application");
  Variant b = CreateOleObject(u"Excel.Application");
  a.OlePropertyGet(u"WorkBooks").OleProcedure(u"Add");
  EXPECT_EQ(a.OlePropertyGet(u"WorkBooks").OlePropertyGet(u"Count").AsInteger(), 1);
  EXPECT_EQ(b.OlePropertyGet(u"WorkBooks").OlePropertyGet(u"Count").AsInteger(), 0);
}

TEST_F(LateBinding, AMemberAnswersAlikeAsPropertyOrMethodAndTheDefaultMemberIsItem) {
  Variant xl = CreateOleObject(u"Excel.Application");
  // OleFunction returns the added workbook, so it can sit beside the three lookups of index 1;
  // with a single workbook all four handles must reach the same book.
  Variant added = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Add", {-4167});
  // WorkBooks(1) read as a property with an argument, or called, applies Item.
  Variant viaProperty = xl.OlePropertyGet(u"WorkBooks", {1});
  // Calling the collection property as a function with an argument must also apply the default
  // Item.
  Variant viaMethod = xl.OleFunction(u"WorkBooks", {1});
  Variant viaItem = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Item", {1});
  // Each handle renames sheet 1 through Sheets as a property and reads it back through WorkSheets
  // called as a method, so both collections and both call forms must agree on the same sheet.
  for (const Variant& book : {viaProperty, viaMethod, viaItem, added}) {
    book.OlePropertyGet(u"Sheets", {1}).OlePropertySet(u"Name", u"Data");
    EXPECT_EQ(book.OleFunction(u"WorkSheets", {1}).OlePropertyGet(u"Name").AsString(), u"Data");
  }
  // Both the collection and Count are called as methods here; a count of 1 shows the three index-1
  // lookups created no workbook.
  EXPECT_EQ(xl.OleFunction(u"WorkBooks").OleFunction(u"Count").AsInteger(), 1);
  // Item by name ignores case: "data" finds the sheet renamed "Data".
  EXPECT_EQ(added.OlePropertyGet(u"Sheets").OlePropertyGet(u"Item", {u"data"}).OlePropertyGet(u"Name").AsString(),
            u"Data");
}

TEST_F(LateBinding, NamedArgumentsIgnoreCaseAndMayStandForPositionalOnes) {
  String file = dir.File(u"named.xlsx");
  // Each case closes, in its own way, a workbook that was saved and then changed; Saved says
  // whether the change must be found after reopening.
  struct Case {
    const char* Label;
    std::function<void(const Variant& book)> Close;
    bool Saved;
  } cases[] = {
      {"named false", [](const Variant& b) { b.OleProcedure(u"Close", {}, {{u"SaveChanges", false}}); }, false},
      {"named true, lower case", [](const Variant& b) { b.OleProcedure(u"Close", {}, {{u"savechanges", true}}); }, true},
      {"positional true", [](const Variant& b) { b.OleProcedure(u"Close", {true}); }, true},
      {"no argument", [](const Variant& b) { b.OleProcedure(u"Close"); }, false},
      {"omitted argument", [](const Variant& b) { b.OleProcedure(u"Close", {EmptyParam()}); }, false},
  };
  // Each pass deletes the file and creates a new instance, so a save from an earlier case cannot
  // satisfy this one.
  for (const auto& c : cases) {
    DeleteFile(file);
    Variant xl = CreateOleObject(u"Excel.Application");
    Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Add");
    // This first save writes the workbook while A1 is still empty, so after reopening A1 reads
    // "changed" only if Close saved; otherwise it reads "".
    book.OleProcedure(u"SaveAs", {file});
    book.OlePropertyGet(u"ActiveSheet").OlePropertyGet(u"Range", {u"A1"}).OlePropertySet(u"Value", u"changed");
    // Passing no argument, or an EmptyParam in its place, must act like a named false; the named
    // argument matches in lower case too.
    c.Close(book);
    Variant again = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {file});
    Variant a1 = again.OlePropertyGet(u"Sheets", {1}).OlePropertyGet(u"Range", {u"A1"}).OlePropertyGet(u"Value");
    EXPECT_EQ(VarToStr(a1), c.Saved ? u"changed" : u"") << c.Label;
    // Quit ends this case's instance before the next case creates its own.
    xl.OleProcedure(u"Quit");
  }
}

// Each failing call is checked for the class, HRESULT and text it raises: an unknown member gives
// a plain EOleError with code 0, an argument problem gives EOleSysError with its DISP_E code, and
// the server's refusal of a bad address gives EOleException with DISP_E_EXCEPTION.
TEST_F(LateBinding, ErrorsCarryTheirClassCodeAndText) {
  Variant xl = CreateOleObject(u"Excel.Application");
  Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Add");
  // The cases' lambdas capture these three handles by reference, so every case calls into the same
  // instance, workbook and sheet.
  Variant sheet = book.OlePropertyGet(u"Sheets", {1});
  struct Case {
    const char* Label;
    std::function<void()> Call;
    const char16_t* ClassName;
    HRESULT Code;
    const char16_t* Message;
  } cases[] = {
      {"unknown member", [&] { xl.OlePropertyGet(u"Cells"); }, u"EOleError", 0,
       u"Method 'Cells' not supported by automation object"},
      {"too many arguments", [&] { sheet.OlePropertyGet(u"Range", {u"A1", u"B2"}); }, u"EOleSysError",
       DISP_E_BADPARAMCOUNT, u"Invalid number of parameters"},
      {"missing argument", [&] { book.OleProcedure(u"SaveAs"); }, u"EOleSysError", DISP_E_BADPARAMCOUNT,
       u"Invalid number of parameters"},
      {"argument not convertible", [&] { xl.OlePropertyGet(u"WorkBooks", {u"one"}); }, u"EOleSysError",
       DISP_E_TYPEMISMATCH, u"Type mismatch"},
      {"object as a cell value",
       [&] { sheet.OlePropertyGet(u"Range", {u"A1"}).OlePropertySet(u"Value", xl); }, u"EOleSysError",
       DISP_E_TYPEMISMATCH, u"Type mismatch"},
      {"index out of range", [&] { book.OlePropertyGet(u"Sheets", {2}); }, u"EOleSysError", DISP_E_BADINDEX,
       u"Invalid index"},
      {"index zero", [&] { xl.OlePropertyGet(u"WorkBooks", {0}); }, u"EOleSysError", DISP_E_BADINDEX,
       u"Invalid index"},
      {"unknown argument name", [&] { book.OleProcedure(u"Close", {}, {{u"SaveChange", false}}); }, u"EOleSysError",
       DISP_E_PARAMNOTFOUND, u"Parameter not found"},
      {"writing to a method", [&] { book.OlePropertySet(u"Save", true); }, u"EOleSysError", DISP_E_MEMBERNOTFOUND,
       u"Member not found"},
      {"writing a read-only property", [&] { sheet.OlePropertySet(u"UsedRange", 1); }, u"EOleSysError",
       DISP_E_MEMBERNOTFOUND, u"Member not found"},
      {"bad address", [&] { sheet.OlePropertyGet(u"Range", {u"A0"}); }, u"EOleException", DISP_E_EXCEPTION,
       u"Range \"A0\" is not a cell or range address"},
  };
  // Raised runs the call and reports what it threw as class name, code and message; the sheet-name
  // test relies on an empty class name when nothing is thrown.
  for (const auto& c : cases) {
    TRaised r = Raised(c.Call);
    EXPECT_EQ(r.ClassName, c.ClassName) << c.Label;
    EXPECT_EQ(r.Code, c.Code) << c.Label;
    EXPECT_EQ(r.Message, c.Message) << c.Label;
  }
  // The classes derive as the framework's do.
  try {
    // An empty address must raise an exception that can be caught as EOleSysError.
    sheet.OlePropertyGet(u"Range", {u""});
    // This is reached only if the call above returned without raising.
    FAIL();
  } catch (const EOleSysError& e) {
    EXPECT_TRUE(e.InheritsFrom(u"EOleError"));
    // The reference dynamic_cast throws std::bad_cast unless the object really is an
    // EOleException, and its Source must carry the ProgID.
    EXPECT_EQ(dynamic_cast<const EOleException&>(e).Source, u"Excel.Application");
  }
}

// Every ProgID in the list, the empty one included, must be refused with CO_E_CLASSSTRING raised
// as EOleSysError.
TEST_F(LateBinding, UnknownProgIDsAndServersNotYetBuiltAreInvalidClassStrings) {
  for (const char16_t* progID : {u"Nonsense.Application", u"Outlook.Application", u"ADODB.Command", u""}) {
    TRaised r = Raised([&] { CreateOleObject(progID); });
    EXPECT_EQ(r.ClassName, u"EOleSysError") << StringToUtf8(progID);
    EXPECT_EQ(r.Code, CO_E_CLASSSTRING) << StringToUtf8(progID);
    EXPECT_EQ(r.Message, u"Invalid class string") << StringToUtf8(progID);
  }
  // After those refusals, initializing OLE and COM must still return S_OK; the two Uninitialize
  // calls balance them.
  EXPECT_EQ(OleInitialize(), S_OK);
  EXPECT_EQ(CoInitialize(), S_OK);
  OleUninitialize();
  CoUninitialize();
}

// Once the workbook is closed, every handle taken into it must raise RPC_E_DISCONNECTED with the
// system text. That covers the book, its sheet, a range and even a second Close.
TEST_F(LateBinding, CallsAfterCloseOrQuitRaiseDisconnectedAndNeverCrash) {
  Variant xl = CreateOleObject(u"Excel.Application");
  Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Add");
  Variant sheet = book.OlePropertyGet(u"Sheets", {1});
  Variant range = sheet.OlePropertyGet(u"UsedRange");
  book.OleProcedure(u"Close", {}, {{u"SaveChanges", false}});
  // The lambdas capture by reference, so they call through the handles taken before Close.
  for (auto call : std::vector<std::function<void()>>{
           [&] { book.OlePropertyGet(u"Saved"); }, [&] { sheet.OlePropertyGet(u"Name"); },
           [&] { range.OlePropertyGet(u"Value"); }, [&] { book.OleProcedure(u"Close"); }}) {
    TRaised r = Raised(call);
    EXPECT_EQ(r.Code, RPC_E_DISCONNECTED);
    EXPECT_EQ(r.Message, u"The object invoked has disconnected from its clients");
  }
  // The application and a new workbook are still usable.
  Variant books = xl.OlePropertyGet(u"WorkBooks");
  // A count of 0 shows the closed workbook has left the collection. After Quit, both the
  // collection handle and the application must report disconnection.
  EXPECT_EQ(books.OlePropertyGet(u"Count").AsInteger(), 0);
  books.OleProcedure(u"Add");
  xl.OleProcedure(u"Quit");
  EXPECT_EQ(Raised([&] { books.OlePropertyGet(u"Count"); }).Code, RPC_E_DISCONNECTED);
  EXPECT_EQ(Raised([&] { xl.OlePropertySet(u"Visible", true); }).Code, RPC_E_DISCONNECTED);
}

TEST_F(LateBinding, WithoutAWorkbookTheActiveObjectsAreEmptyAndSavingThemIsAnInvalidVariantOperation) {
  // The export's final save runs even when no workbook was made.
  Variant xl = CreateOleObject(u"Excel.Application");
  // With no workbook, the lower-case lookup returns a dispatch variant that is still clear, which
  // is an empty object reference and not an error.
  Variant active = xl.OlePropertyGet(u"activeworkbook");
  EXPECT_EQ(VarType(active), varDispatch);
  EXPECT_TRUE(VarIsClear(active));
  // A call through that empty reference fails in the variant layer with EVariantInvalidOpError,
  // not as an OLE error carrying a code.
  TRaised r = Raised([&] { active.OleProcedure(u"saveas", {dir.File(u"x.xls")}); });
  EXPECT_EQ(r.ClassName, u"EVariantInvalidOpError");
  EXPECT_EQ(r.Message, u"Invalid variant operation");
  EXPECT_TRUE(VarIsClear(xl.OlePropertyGet(u"ActiveSheet")));
  EXPECT_TRUE(VarIsClear(xl.OlePropertyGet(u"ActiveCell")));
  // A default-constructed Variant raises the same class on any call.
  Variant none;  // the server could not be created
  EXPECT_EQ(Raised([&] { none.OlePropertyGet(u"activeworkbook"); }).ClassName, u"EVariantInvalidOpError");
}

TEST_F(LateBinding, RunningInstancesLiveWhileVisibleAndNotQuit) {
  // Before any creation, no instance is registered, so the lookup gives MK_E_UNAVAILABLE.
  EXPECT_EQ(Raised([] { GetActiveOleObject(u"Excel.Application"); }).Code, MK_E_UNAVAILABLE);
  {
    // While this reference lives, the running instance must be found, even under the lower-case
    // ProgID.
    Variant hidden = CreateOleObject(u"Excel.Application");
    // A referenced instance is running.
    EXPECT_FALSE(VarIsClear(GetActiveOleObject(u"excel.application")));
  }
  // Released while hidden: it ended.
  EXPECT_EQ(Raised([] { GetActiveOleObject(u"Excel.Application"); }).Message, u"Operation unavailable");
  {
    // Making the instance visible and giving it a workbook keeps it running past the closing
    // brace, when its last reference goes.
    Variant shown = CreateOleObject(u"Excel.Application");
    shown.OlePropertySet(u"Visible", true);
    shown.OlePropertyGet(u"WorkBooks").OleProcedure(u"Add");
  }
  // Released while visible: it runs on with its workbook, and can be attached.
  Variant attached = GetActiveOleObject(u"Excel.Application");
  EXPECT_TRUE(attached.OlePropertyGet(u"Visible").AsBoolean());
  EXPECT_EQ(attached.OlePropertyGet(u"WorkBooks").OlePropertyGet(u"Count").AsInteger(), 1);
  // Quit followed by dropping the attached reference ends the instance, so the lookup fails again.
  attached.OleProcedure(u"Quit");
  attached = Variant();
  EXPECT_EQ(Raised([] { GetActiveOleObject(u"Excel.Application"); }).Code, MK_E_UNAVAILABLE);
  {
    // A visible instance with no workbook is left behind here; after DropRunningOleServers the
    // lookup must fail, so later tests start with nothing running.
    Variant shown = CreateOleObject(u"Excel.Application");
    shown.OlePropertySet(u"Visible", true);
  }
  DropRunningOleServers();
  EXPECT_EQ(Raised([] { GetActiveOleObject(u"Excel.Application"); }).Code, MK_E_UNAVAILABLE);
}

// Only a visible instance hands workbooks to the headless opener when released, and only the ones
// it saved.
TEST_F(LateBinding, AVisibleInstanceHandsItsSavedWorkbooksToTheOpenerWhenReleased) {
  String saved = dir.File(u"shown.xls"), unsaved = dir.File(u"never.xls");
  {
    Variant xl = CreateOleObject(u"Excel.Application");
    xl.OlePropertySet(u"Visible", true);
    xl.OlePropertyGet(u"WorkBooks").OleProcedure(u"Add");
    xl.OlePropertyGet(u"WorkBooks").OleProcedure(u"Add");
    // Only workbook 1 is saved; the unsaved second workbook must not reach the opener.
    xl.OlePropertyGet(u"WorkBooks", {1}).OleProcedure(u"SaveAs", {saved});
  }
  EXPECT_EQ(headless().OpenedDocuments(), std::vector<String>{saved});
  {
    // Attaching and letting go again shows nothing new.
    Variant again = GetActiveOleObject(u"Excel.Application");
  }
  // A size of 1 shows that attaching and releasing again did not hand the file over a second time.
  EXPECT_EQ(headless().OpenedDocuments().size(), 1u);
  {
    // A hidden instance still writes its file to disk but hands nothing to the opener, so the
    // count stays at 1 while the file exists.
    Variant hidden = CreateOleObject(u"Excel.Application");
    hidden.OlePropertyGet(u"WorkBooks").OleFunction(u"Add").OleProcedure(u"SaveAs", {unsaved});
  }
  EXPECT_EQ(headless().OpenedDocuments().size(), 1u);
  EXPECT_TRUE(FileExists(unsaved));
}

// When no program of the desktop opens the workbook, a box names the file
// instead (in the program's language); an opened workbook needs no box.
TEST_F(LateBinding, AWorkbookNothingOpensIsNamedInABox) {
  // Each case fixes what the replacement shell-execute handler returns and which language is
  // selected. Text uses $ where the saved path goes, and Text is empty when no box is expected.
  const struct {
    const char* Name;
    HINSTANCE Opener;
    TPlatformLanguage Language;
    const char16_t* Text;  // "" no box
    const char16_t* Caption;
  } cases[] = {
      {"opened", 42, TPlatformLanguage::English, u"", u""},
      {"nothing to open it with", SE_ERR_NOASSOC, TPlatformLanguage::English,
       u"The workbook was saved as \"$\", but no program of the desktop opened it.", u"Information"},
      {"in Chinese", SE_ERR_NOASSOC, TPlatformLanguage::TraditionalChinese,
       u"活頁簿已儲存為「$」，但桌面上沒有程式開啟它。", u"資訊"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Reset clears the headless logs, so each case sees only its own dialogs.
    headless().Reset();
    SelectPlatformLanguage(c.Language);
    // The handler returns the case's Opener for every request. The previous handler is kept in
    // old, so the release at the closing brace below runs under this case's handler.
    auto old = SetShellExecuteHandler([&](const TShellExecuteRequest&) { return c.Opener; });
    const String saved = dir.File(u"客戶.xls");
    {
      Variant xl = CreateOleObject(u"Excel.Application");
      xl.OlePropertySet(u"Visible", true);
      xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Add").OleProcedure(u"SaveAs", {saved});
    }
    // The handler and English are restored, and running servers dropped, before checking, so later
    // cases and tests start unaffected.
    SetShellExecuteHandler(old);
    SelectPlatformLanguage(TPlatformLanguage::English);
    DropRunningOleServers();
    std::vector<String> boxes;
    // Each logged dialog becomes "Caption|Text", so a single comparison checks both parts.
    for (const auto& r : headless().DialogLog()) boxes.push_back(r.Caption + u"|" + r.Text);
    String want = c.Text;
    // For the English case this gives "Information|The workbook was saved as \"<dir>/客戶.xls\", but
    // no program of the desktop opened it."; rfReplaceAll replaces every $.
    if (!want.empty()) want = String(c.Caption) + u"|" + StringReplace(want, u"$", saved, {TReplaceFlag::rfReplaceAll});
    EXPECT_EQ(boxes, want.empty() ? std::vector<String>{} : std::vector<String>{want});
    // The file is saved whether or not a box is shown.
    EXPECT_TRUE(FileExists(saved));
  }
}

// The desktop's opener is not waited for: a loaded desktop may take longer
// than any fixed wait to say that nothing opens the workbook. Its answer,
// however late, is heard: a failure shows the box once, an opened workbook
// none. (The opener here is a script on the PATH that answers when the
// test lets it.)
TEST_F(LateBinding, AnOpenersLateFailureStillShowsItsBoxOnce) {
  // This folder is put at the front of PATH, so its xdg-open script is found before any other.
  testsupport::TempFolder bin("ferrowick-opener");
  const std::string go = bin.File("go"), ended = bin.File("ended");
  // PATH is prefixed with the folder; when PATH is unset, the value becomes the folder followed by
  // a bare colon.
  testsupport::ScopedEnv path("PATH", bin.Path() + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : ""));
  // The case labelled "no program opens it" makes the script exit with 3 and expects one box; exit
  // status 0 expects none.
  const struct {
    const char* Name;
    int Status;  // the opener's exit status
    bool Box;
  } cases[] = {{"no program opens it", 3, true}, {"opened", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    headless().Reset();
    // Removing go and ended makes the rewritten script wait again. It polls up to 400 times every
    // 0.05 s (about 20 s), then creates ended and exits with the case's status.
    std::remove(go.c_str());
    std::remove(ended.c_str());
    // Bounded, so that a test stopped before it makes the file leaves no
    // opener behind.
    bin.Write("xdg-open", "#!/bin/sh\ni=0\nwhile [ ! -e '" + go +
                              "' ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done\n: > '" + ended + "'\nexit " +
                              std::to_string(c.Status) + "\n");
    ::chmod(bin.File("xdg-open").c_str(), 0700);
    // The desktop's own opener, not the headless recorder.
    auto old = SetShellExecuteHandler(nullptr);
    const String saved = dir.File(u"客戶.xls");
    {
      Variant xl = CreateOleObject(u"Excel.Application");
      xl.OlePropertySet(u"Visible", true);
      xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Add").OleProcedure(u"SaveAs", {saved});
    }
    SetShellExecuteHandler(old);
    DropRunningOleServers();
    // One 100 ms turn of the queue while the script still waits for go shows the release did not
    // block on the opener and no box has appeared yet.
    CheckSynchronize(100);
    EXPECT_TRUE(headless().DialogLog().empty()) << "nothing is known before the opener answers";
    // Creating go releases the script so it can finish.
    std::fclose(std::fopen(go.c_str(), "w"));
    // The answer comes through the main thread's queue, as the idle loop
    // runs it, once the opener has ended.
    for (int i = 0; i < 400 && !FileExists(Utf8ToString(ended)); ++i) CheckSynchronize(25);
    // Once ended exists, ten more 50 ms turns give the answer, queued after the script exits, time
    // to reach the main thread.
    for (int i = 0; i < 10; ++i) CheckSynchronize(50);
    if (c.Box) {
      // ASSERT stops the test on a wrong count before [0] is read.
      ASSERT_EQ(headless().DialogLog().size(), 1u);
      EXPECT_EQ(headless().DialogLog()[0].Text,
                u"The workbook was saved as \"" + saved + u"\", but no program of the desktop opened it.");
    } else {
      EXPECT_TRUE(headless().DialogLog().empty());
    }
  }
}

}  // namespace
