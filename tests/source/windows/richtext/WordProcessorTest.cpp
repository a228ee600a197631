// Printing through the word processor ("Word.Basic", here the recording fake
// and a failing server of the test's own), the spell-check hook, and the
// monitor thread that waits for the word processor's window.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/core/Threads.h"
#include "source/windows/richtext/qxrichedMonitor.h"
#include "tests/source/windows/richtext/QxRichTextTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support_automation/FakeAutomation.h"

namespace fs = std::filesystem;

namespace {

// A "Word.Basic" that logs each call by name with the content of the file
// it is given, and fails the call named Fail.
class TFailingWord : public IDispatchLike {
 public:
  // Keeps references to the caller's log and seen vectors, so both must outlive the object; fail
  // names the one call that throws.
  TFailingWord(String fail, std::vector<String>& log, std::vector<std::string>& seen)
      : fail_(std::move(fail)), log_(log), seen_(seen) {}
  Variant GetProperty(StringView name, std::span<Variant> args) override { return Invoke(name, args); }
  void SetProperty(StringView, std::span<Variant>, const Variant&) override {}
  // Logs the name first and reads the given file next, and only then throws, so the failing call
  // itself still appears in the log and its file's content still lands in seen.
  Variant Invoke(StringView name, std::span<Variant> args) override {
    log_.push_back(String(name));
    // FileOpen with a template path reads the template, and InsertFile reads the temporary file; a
    // path that cannot be opened adds an empty string.
    if (!args.empty() && (name == u"FileOpen" || name == u"InsertFile")) {
      std::ifstream f(StringToUtf8(args[0].AsString()), std::ios::binary);
      seen_.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    // The message built here is the exact text the failure test expects to see passed on.
    if (String(name) == fail_) throw EOleException(u"the word processor failed at " + fail_, E_FAIL, u"Word.Basic");
    return Variant();
  }

 private:
  String fail_;
  std::vector<String>& log_;
  std::vector<std::string>& seen_;
};

class WordProcessor : public QxRichTextFixture {
 protected:
  // TMPDIR points at the test's own folder so the rich edit's temporary files land where Left()
  // can list them; the old value is restored in TearDown, or the variable is removed if it was
  // unset.
  void SetUp() override {
    QxRichTextFixture::SetUp();
    const char* old = ::getenv("TMPDIR");
    savedTmp_ = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("TMPDIR", tmp_.Path().c_str(), 1);
    edit = new TqxDBRichEdit(form);
    static_cast<TControl*>(edit)->SetParent(form);  // the class keeps SetParent protected
    edit->Lines()->SetText(u"列印 this");
    // A 5 ms poll keeps the monitor tests short; TearDown puts back 500.
    qxrichtext::SetMonitorPollInterval(5);
  }
  void TearDown() override {
    // Every monitor thread is stopped before the interval is restored and before the fixture frees
    // the forms.
    qxrichtext::StopMonitorThreads();
    qxrichtext::SetMonitorPollInterval(500);
    if (savedTmp_) ::setenv("TMPDIR", savedTmp_->c_str(), 1);
    else ::unsetenv("TMPDIR");
    QxRichTextFixture::TearDown();
  }
  // Files left in the temporary folder.
  std::vector<std::string> Left() const {
    std::vector<std::string> v;
    // Only file names are kept, so an empty result means nothing was left behind.
    for (const auto& e : fs::directory_iterator(tmp_.Path())) v.push_back(e.path().filename().string());
    return v;
  }
  // The temporary file named in a logged call such as FileOpen("...").
  String ArgumentOf(const String& call) const {
    // Expects a call of the form Name("arg"). For FileOpen("/t/a.tmp") open is 8, so the result
    // starts at 10 and is size minus 12 long: just /t/a.tmp.
    const std::size_t open = call.find(u"(\"");
    return call.substr(open + 2, call.size() - open - 4);
  }

  TqxDBRichEdit* edit = nullptr;
  testsupport::TempFolder tmp_{"ferrowick-word-tmp"};
  std::optional<std::string> savedTmp_;
};

TEST_F(WordProcessor, PrintingOpensTheTemporaryFileOrTheTemplateWithTheFileInsertedAndCleansUp) {
  struct Case {
    String Template;
    std::vector<String> Calls;  // the temporary file stands as "TEMP"
  };
  const Case cases[] = {
      {String(),
       {u"CreateOleObject", u"FileOpen(\"TEMP\")", u"StartOfDocument", u"AppMinimize", u"FilePrint(0)",
        u"FileClose(2)", u"FileExit"}},
      {u"/docs/letter.dotx",
       {u"CreateOleObject", u"FileOpen(\"/docs/letter.dotx\")", u"InsertFile(\"TEMP\")", u"StartOfDocument",
        u"AppMinimize", u"FilePrint(0)", u"FileClose(2)", u"FileExit"}},
  };
  for (const Case& c : cases) {
    TFakeAutomation fake(u"Word.Basic");
    EXPECT_TRUE(edit->MSWordPrintDocument(c.Template));
    std::vector<String> log = fake.Log();
    ASSERT_EQ(log.size(), c.Calls.size()) << StringToUtf8(fake.LogText());
    // Without a template the temporary file is FileOpen's argument (entry 1); with one it is
    // InsertFile's (entry 2), since FileOpen then takes the template.
    const String temp = ArgumentOf(log[c.Template.empty() ? 1 : 2]);
    // rfind at position 0 is a starts-with test: the name must begin with the temporary folder
    // followed by "/_QX".
    EXPECT_EQ(temp.rfind(Utf8ToString(tmp_.Path() + "/_QX"), 0), 0u) << StringToUtf8(temp);
    EXPECT_EQ(temp.substr(temp.size() - 4), u".tmp");
    // Replacing the actual path with TEMP lets the log be compared with the fixed call lists.
    for (String& l : log)
      if (std::size_t at = l.find(temp); at != String::npos) l.replace(at, temp.size(), u"TEMP");
    EXPECT_EQ(log, c.Calls);
    EXPECT_TRUE(Left().empty());
  }
}

TEST_F(WordProcessor, AFailureAtAnyCallClosesQuitsRemovesTheFileAndPassesOn) {
  // Each call name gets its own server, log and seen, so one iteration's calls never mix with
  // another's.
  for (const String fail : {u"FileOpen", u"InsertFile", u"StartOfDocument", u"AppMinimize", u"FilePrint",
                            u"FileClose", u"FileExit"}) {
    std::vector<String> log;
    std::vector<std::string> seen;
    TOleServer server;
    // Each creation makes a fresh failing server, and the guard puts it behind "Word.Basic" for
    // this iteration.
    server.Create = [&] { return IDispatchPtr(std::make_shared<TFailingWord>(fail, log, seen)); };
    TOleServerGuard guard(u"Word.Basic", server);
    String raised;
    try {
      edit->MSWordPrintDocument(u"/docs/letter.dotx");
    } catch (const EOleException& e) {
      raised = e.Message;
    }
    EXPECT_EQ(raised, u"the word processor failed at " + fail);
    // Whatever failed, the document is closed unsaved and the server quit.
    ASSERT_GE(log.size(), 2u);
    // Because the failing call is logged before it throws, this holds even when FileClose or
    // FileExit is the one that fails: the log still ends FileClose, FileExit.
    EXPECT_EQ(log[log.size() - 2], u"FileClose") << StringToUtf8(fail);
    EXPECT_EQ(log.back(), u"FileExit") << StringToUtf8(fail);
    EXPECT_TRUE(Left().empty()) << StringToUtf8(fail);
    // The file the word processor was given held the text as RTF.
    ASSERT_FALSE(seen.empty());
    // A failing FileOpen leaves only the template's read in seen, so the RTF check applies only
    // once InsertFile has read the temporary file.
    if (fail != u"FileOpen") {
      EXPECT_EQ(seen.back().rfind("{\\rtf", 0), 0u) << StringToUtf8(fail);
    }
  }
}

TEST_F(WordProcessor, WithoutTheServerOrATemporaryFileNothingIsPrinted) {
  {
    // No server is registered, so the call returns false and shows one message.
    TOleServerGuard gone(u"Word.Basic", std::nullopt);
    const std::size_t before = dialogLog().size();
    EXPECT_FALSE(edit->MSWordPrintDocument(String()));
    ASSERT_EQ(dialogLog().size(), before + 1);
    EXPECT_EQ(dialogLog().back().Text, u"Unable to start Microsoft Word's Spell Checker.");
  }
  // A temporary folder whose names would pass 260 characters: no file, but
  // the word processor was there.
  std::string deep = tmp_.Path();
  while (deep.size() < 270) deep += "/" + std::string(60, 'd');
  // Each step adds 61 characters until the path reaches 270; a 40-character folder, for example,
  // takes four steps and reaches 284.
  fs::create_directories(deep);
  ::setenv("TMPDIR", deep.c_str(), 1);
  TFakeAutomation fake(u"Word.Basic");
  const std::size_t before = dialogLog().size();
  // Creation alone succeeds, so the call still answers true; the log holds CreateOleObject and no
  // file calls.
  EXPECT_TRUE(edit->MSWordPrintDocument(String()));
  ASSERT_EQ(dialogLog().size(), before + 1);
  EXPECT_EQ(dialogLog().back().Text, u"Fail to create temporary file.");
  EXPECT_EQ(fake.Log(), (std::vector<String>{u"CreateOleObject"}));
}

// Records how often the handler fired and with which sender.
struct TSpellProbe : TObject {
  int Fired = 0;
  TObject* Sender = nullptr;
  void Check(TObject* S) {
    ++Fired;
    Sender = S;
  }
};

TEST_F(WordProcessor, SpellingFiresTheHandler) {
  TSpellProbe probe;
  // With no handler assigned the call answers true and fires nothing.
  EXPECT_TRUE(edit->MSWordSpellChecker());  // nothing assigned: nothing to do
  edit->OnSpellCheck = TNotifyEvent(&probe, &TSpellProbe::Check);
  EXPECT_TRUE(edit->MSWordSpellChecker());
  EXPECT_EQ(probe.Fired, 1);
  EXPECT_EQ(probe.Sender, edit);
}

// ---- The monitor thread -------------------------------------------------------------------

LRESULT PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

// Registers two window classes with the default procedure: OpusApp, the class the monitor looks
// for, and NotWord, a decoy.
class Monitor : public WordProcessor {
 protected:
  void SetUp() override {
    WordProcessor::SetUp();
    for (const char16_t* name : {u"OpusApp", u"NotWord"}) {
      WNDCLASSW wc{};
      wc.lpfnWndProc = &PlainProc;
      wc.lpszClassName = name;
      RegisterClassW(&wc);
    }
  }
  void TearDown() override {
    // Windows go before their classes are unregistered, because a class with live windows cannot
    // be unregistered; the base tear-down then stops the threads.
    for (HWND h : windows_) DestroyWindow(h);
    UnregisterClassW(u"OpusApp", 0);
    UnregisterClassW(u"NotWord", 0);
    WordProcessor::TearDown();
  }
  HWND Window(const char16_t* cls, const String& title) {
    // Every window starts at 20,30 and 400 by 300, so a Left of 20 later shows that the monitor
    // did not move it.
    HWND h = CreateWindowExW(0, cls, title.c_str(), WS_OVERLAPPED, 20, 30, 400, 300, 0, 0, 0, nullptr);
    // SW_SHOWNA shows the window without activating it, so the foreground check later reflects
    // only the monitor's work.
    ShowWindow(h, SW_SHOWNA);
    windows_.push_back(h);
    return h;
  }
  String TempFile(const char* name) {
    // The file must exist while the thread runs; its removal is what ends the thread in the second
    // test.
    tmp_.Write(name, "{\\rtf1 x}");
    return Utf8ToString(tmp_.File(name));
  }
  static RECT Rect(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r;
  }
  std::vector<HWND> windows_;
};

TEST_F(Monitor, TheWordProcessorsWindowForTheFileIsMovedAwayAndTheThreadEnds) {
  const String temp = TempFile("_QX1A2B.tmp");
  HWND other = Window(u"NotWord", u"_QX1A2B - not the word processor");
  HWND wrongTitle = Window(u"OpusApp", u"Document1 - Microsoft Word");
  HWND word = Window(u"OpusApp", u"_QX1A2B.tmp - Microsoft Word");
  edit->StartMSWordMonitoring(temp);
  ASSERT_TRUE(qxrichtext::WaitForMonitorThreads(10000));
  // The thread asks for the moves, and they happen only when the main thread runs
  // CheckSynchronize.
  CheckSynchronize();  // the main thread makes the moves the thread asked for
  const RECT r = Rect(word);
  // Only the OpusApp window whose title names the file is moved off screen to -500,-500 and shrunk
  // to 100 by 100.
  EXPECT_EQ(r.Left, -500);
  EXPECT_EQ(r.Top, -500);
  EXPECT_EQ(r.Right - r.Left, 100);
  EXPECT_EQ(r.Bottom - r.Top, 100);
  EXPECT_EQ(GetForegroundWindow(), word);
  for (HWND h : {other, wrongTitle}) EXPECT_EQ(Rect(h).Left, 20);
  EXPECT_TRUE(fs::exists(StringToUtf8(temp)));
}

TEST_F(Monitor, TheThreadEndsWhenItsFileGoesAndAStopAfterItsEndTouchesNothing) {
  const String temp = TempFile("_QX0001.tmp");
  edit->StartMSWordMonitoring(temp);
  // The file exists and no matching window is there, so the thread keeps polling and the short
  // wait times out.
  EXPECT_FALSE(qxrichtext::WaitForMonitorThreads(50));  // nothing to find: it waits
  fs::remove(StringToUtf8(temp));
  ASSERT_TRUE(qxrichtext::WaitForMonitorThreads(10000));
  // The thread has freed itself; its handle says so, and a stop is harmless.
  edit->StopMSWordMonitoring();
  edit->StopMSWordMonitoring();
  SUCCEED();
}

TEST_F(Monitor, AStopEndsTheThreadAtItsNextPollUnlessPatchSevenIsOn) {
  const String temp = TempFile("_QX0002.tmp");
  edit->StartMSWordMonitoring(temp);
  // With Patch element 7 set, a stop leaves the thread running and a second start starts no other;
  // clearing it lets the next stop end the thread.
  edit->Patch.PutElement(7, true);
  edit->StopMSWordMonitoring();  // switched off: the thread goes on
  EXPECT_FALSE(qxrichtext::WaitForMonitorThreads(50));
  edit->StartMSWordMonitoring(temp);  // nor does a second one start
  edit->Patch.PutElement(7, false);
  edit->StopMSWordMonitoring();
  EXPECT_TRUE(qxrichtext::WaitForMonitorThreads(10000));
}

TEST_F(Monitor, TheCloseDownStopsEveryRunningThreadAndWaits) {
  // The form owns the second edit, so the fixture's tear-down frees it.
  auto* second = new TqxDBRichEdit(form);
  edit->StartMSWordMonitoring(TempFile("_QX0003.tmp"));
  second->StartMSWordMonitoring(TempFile("_QX0004.tmp"));
  EXPECT_FALSE(qxrichtext::WaitForMonitorThreads(20));
  // The stop waits for both threads, so a zero-length wait afterwards already succeeds.
  qxrichtext::StopMonitorThreads();
  EXPECT_TRUE(qxrichtext::WaitForMonitorThreads(0));
}

}  // namespace
