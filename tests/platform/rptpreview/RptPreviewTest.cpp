// The previewer library on hand-overs written as the tool writes them:
// rpttemp.ini through TIniFile, temp.cds and temp2.cds through
// TClientDataSet::SaveToFile. The PDFs are checked with poppler's tools.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/FileUtils.h"
#include "platform/core/IniFiles.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "tests/support_automation/FakeAutomation.h"

namespace {

using testsupport::CommandOutput;
using testsupport::ScopedEnv;

// The library, loaded and unloaded as the program does for each print.
struct TLibrary {
  // RTLD_NOW resolves every symbol at load, so a library with an unmet dependency fails here and
  // leaves Handle null; the destructor then skips dlclose, and the tests assert on Handle before
  // calling into it.
  void* Handle = dlopen(FERROWICK_RPTPREVIEW_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ~TLibrary() {
    if (Handle) dlclose(Handle);
  }
  // Looks up both exports on each call, runs ShowPreview, then reads RptPreviewLastError, so the
  // reason always belongs to this call; the tests treat an empty reason as a successful print, and
  // the text is copied into a std::string before any later call.
  std::string Show() {
    auto show = reinterpret_cast<void (*)()>(dlsym(Handle, "ShowPreview"));
    auto last = reinterpret_cast<const char* (*)()>(dlsym(Handle, "RptPreviewLastError"));
    show();
    return last();
  }
  // The PDF the last call wrote that nothing opened.
  std::string Unopened() { return reinterpret_cast<const char* (*)()>(dlsym(Handle, "RptPreviewUnopened"))(); }
};

class RptPreview : public ::testing::Test {
 public:
  // Each test gets its own program folder, given with a trailing slash because the files are named
  // by appending to Folder(); the UI is headless by default so no opener runs. Both variables go
  // back to their earlier values when the fixture is torn down.
  void SetUp() override {
    env_ = std::make_unique<ScopedEnv>("FERROWICK_PROGRAM_DIR", dir.Path() + "/");
    ui_ = std::make_unique<ScopedEnv>("FERROWICK_UI", "headless");
  }
  String Folder() const { return dir.Folder(); }
  // Writes a complete hand-over: rpttemp.ini naming the template under rtm and the two data files,
  // and then both data sets. The loops call it again at the start of each case to undo whatever
  // the previous case spoiled.
  void WriteHandOver(const String& templateName, bool windowsPaths = true) {
    // As the tool writes it: Windows-style separators after the program folder.
    String p = Folder();
    TIniFile ini(p + u"rpttemp.ini");
    ini.WriteString(u"rpttemp", u"path", p + (windowsPaths ? u"rtm\\" : u"rtm/") + templateName);
    ini.WriteString(u"rpttemp", u"tempfile", p + u"temp.cds");
    ini.WriteString(u"rpttemp", u"tempfile2", p + u"temp2.cds");
    // Flushes the ini to disk before the library reads it.
    ini.UpdateFile();
    WriteCustomers(p + u"temp.cds");
    WriteCompany(p + u"temp2.cds");
  }
  // Builds temp.cds with five wide-string fields of size 300. With withContact false, CONT_PEOPLE
  // is left out; the "a missing field" case relies on this.
  static void WriteCustomers(const String& file, bool withContact = true) {
    auto cds = std::make_unique<TClientDataSet>(nullptr);
    for (const char16_t* f : {u"CORP_ID", u"CORP_NAME", u"CORP_ZIPCODE", u"CORP_ADDRESS", u"CONT_PEOPLE"})
      if (withContact || String(f) != u"CONT_PEOPLE") cds->FieldDefs()->Add(f, TFieldType::ftWideString, 300);
    cds->CreateDataSet();
    auto add = [&](const char16_t* id, const char16_t* name, const char16_t* zip, const String& addr, const char16_t* who) {
      cds->Append();
      cds->FieldByName(u"CORP_ID")->SetAsString(id);
      cds->FieldByName(u"CORP_NAME")->SetAsString(name);
      cds->FieldByName(u"CORP_ZIPCODE")->SetAsString(zip);
      cds->FieldByName(u"CORP_ADDRESS")->SetAsString(addr);
      if (withContact) cds->FieldByName(u"CONT_PEOPLE")->SetAsString(who);
      cds->Post();
    };
    add(u"A001", u"大同股份有限公司", u"104", u"台北市中山區中山北路三段22號", u"王小明");
    add(u"A002", u"將刪除公司", u"300", u"新竹市東區", u"李四");
    // The address is 120 copies of one character plus one more, 121 in all: a long text that still
    // fits the field size of 300.
    add(u"A003", u"鴻海精密工業", u"236", String(120, u'長') + u"路", u"");
    // A pending edit, a deleted row and an appended row.
    cds->First();
    cds->Edit();
    // Without CONT_PEOPLE, the edit goes into CORP_ID, so the row still carries a pending change.
    cds->FieldByName(withContact ? u"CONT_PEOPLE" : u"CORP_ID")->SetAsString(u"陳經理");
    cds->Post();
    // After First and the edit, Next lands on A002, the row the tests expect never to be printed.
    cds->Next();
    cds->Delete();
    // The row is appended after the delete, so it comes last: the data set then presents A001,
    // A003, A004.
    add(u"A004", u"追加商行", u"806", u"高雄市前鎮區", u"林小姐");
    // The file is written straight after the edit, the delete and the append, so the library reads
    // those changes from the saved file as it stands.
    cds->SaveToFile(file);
  }
  // Builds the one-row sender data set. Only the title, address and telephone are set, and the
  // other three fields stay empty; the title is what the non-label layouts are checked for.
  static void WriteCompany(const String& file) {
    auto cds = std::make_unique<TClientDataSet>(nullptr);
    for (const char16_t* f : {u"CORP_TITLE", u"CORP_ADDR", u"CORP_TEL", u"CORP_FAX", u"CORP_EMAIL", u"CORP_IDNO"})
      cds->FieldDefs()->Add(f, TFieldType::ftString, 50);
    cds->CreateDataSet();
    cds->Append();
    cds->FieldByName(u"CORP_TITLE")->SetAsString(u"莫維克貿易有限公司");
    cds->FieldByName(u"CORP_ADDR")->SetAsString(u"台中市西屯區台灣大道");
    cds->FieldByName(u"CORP_TEL")->SetAsString(u"04-2222-3333");
    cds->Post();
    cds->SaveToFile(file);
  }
  // The PDF takes the layout's name, not the template file's name: muticustprint1.RTM yields
  // MutiCustPrint1.pdf in the program folder.
  std::string Pdf(const char* layout) const { return StringToUtf8(Folder()) + layout + ".pdf"; }

  // A temporary folder per test. Its Path() is scanned for leftover files and its Folder() is the
  // prefix used for the hand-over files.
  testsupport::TempFolder dir{"ferrowick-preview"};
  std::unique_ptr<ScopedEnv> env_, ui_;
};

// A field of pdfinfo's report, without the blanks around it.
std::string InfoField(const std::string& info, const std::string& name) {
  // Matches "name:", so "Pages" never matches "Page size:"; an absent field gives an empty string.
  std::size_t at = info.find(name + ":");
  if (at == std::string::npos) return {};
  // For example, "Pages:          3\n" gives "3". A value such as "595.276 x 841.89 pts (A4)"
  // comes back whole, which is why the size check compares only a prefix.
  std::size_t b = info.find_first_not_of(' ', at + name.size() + 1), e = info.find('\n', b);
  return info.substr(b, e - b);
}

// Drops spaces, line breaks, form feeds and carriage returns so that a name split across layout
// columns or pages still matches. UTF-8 continuation bytes are never these ASCII bytes, so
// multi-byte characters stay intact.
std::string Squeezed(std::string s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '\n' && c != '\f' && c != '\r') out += c;
  return out;
}

TEST_F(RptPreview, EachLayoutPrintsTheCustomersAsTheDataSetPresentsThem) {
  struct Case {
    const char16_t* Template;
    const char* Layout;
    int Pages;
    const char* Size;  // pdfinfo's page size, in points
  } cases[] = {
      {u"MutiCustPrint0.rtm", "MutiCustPrint0", 1, "595.276 x 841.89"},
      {u"muticustprint1.RTM", "MutiCustPrint1", 1, "595.276 x 841.89"},
      {u"MutiCustPrint2.rtm", "MutiCustPrint2", 3, "623.622 x 311.811"},
      {u"MutiCustPrint3.rtm", "MutiCustPrint3", 3, "649.134 x 459.213"},
      {u"MutiCustPrint4.rtm", "MutiCustPrint4", 3, "623.622 x 311.811"},
  };
  // Each case gets a fresh hand-over and a freshly loaded library, as the program does for each
  // print.
  for (const auto& c : cases) {
    WriteHandOver(c.Template);
    TLibrary lib;
    ASSERT_TRUE(lib.Handle) << dlerror();
    EXPECT_EQ(lib.Show(), "") << c.Layout;
    std::string pdf = Pdf(c.Layout);
    ASSERT_TRUE(std::filesystem::exists(pdf)) << c.Layout;
    std::string info = CommandOutput("pdfinfo '" + pdf + "'");
    EXPECT_EQ(InfoField(info, "Pages"), std::to_string(c.Pages)) << c.Layout;
    // Only the first strlen(Size) characters are compared, because pdfinfo appends the unit and
    // sometimes a paper name.
    EXPECT_EQ(InfoField(info, "Page size").substr(0, std::strlen(c.Size)), c.Size) << c.Layout;
    std::string text = Squeezed(CommandOutput("pdftotext -layout -enc UTF-8 '" + pdf + "' -"));
    // Each position is npos when the name is missing. Only the three rows kept after the delete
    // are looked for.
    std::size_t first = text.find("大同股份有限公司"), third = text.find("鴻海精密工業"), appended = text.find("追加商行");
    EXPECT_NE(first, std::string::npos) << c.Layout << text;
    if (std::string(c.Layout) == "MutiCustPrint1") {
      // Labels fill the sheet row by row, three across.
      const char* names[] = {"大同股份有限公司", "鴻海精密工業", "追加商行"};
      for (int k = 0; k < 3; ++k) {
        // Each crop is 198 points wide at x = 0, 198 and 396 (3 × 198 = 594 of the sheet's
        // 595.276) and 105 high, the first row of labels; text order alone cannot show the
        // placement here.
        std::string crop =
            CommandOutput("pdftotext -enc UTF-8 -x " + std::to_string(k * 198) + " -y 0 -W 198 -H 105 '" + pdf + "' -");
        EXPECT_NE(Squeezed(crop).find(names[k]), std::string::npos) << "label " << k << ": " << crop;
      }
    } else {
      // In the other layouts the extracted text follows the data set's order: A001, then A003,
      // then the appended A004.
      EXPECT_LT(first, third) << c.Layout;
      EXPECT_LT(third, appended) << c.Layout;
    }
    EXPECT_NE(text.find("陳經理"), std::string::npos) << c.Layout;            // the pending edit
    EXPECT_EQ(text.find("將刪除公司"), std::string::npos) << c.Layout;        // the deleted row
    if (std::string(c.Layout) != "MutiCustPrint1") {  // labels carry no sender
      EXPECT_NE(text.find("莫維克貿易有限公司"), std::string::npos) << c.Layout;
    }
    std::string fonts = CommandOutput("pdffonts '" + pdf + "'");
    std::size_t lines = 0, embedded = 0;
    // Starts at the line break after the row of dashes, so the table header is skipped. Each
    // non-empty line after that is one font, counted as embedded when it holds " yes "; every font
    // must be embedded and there must be at least one.
    for (std::size_t at = fonts.find('\n', fonts.find("----")); at != std::string::npos && at + 1 < fonts.size();
         at = fonts.find('\n', at + 1)) {
      // On the last line, find returns npos, and npos - at - 1 makes substr run to the end. The
      // loop condition stops at a trailing line break.
      std::string line = fonts.substr(at + 1, fonts.find('\n', at + 1) - at - 1);
      if (line.empty()) continue;
      ++lines;
      if (line.find(" yes ") != std::string::npos) ++embedded;
    }
    EXPECT_GT(lines, 0u) << c.Layout << fonts;
    EXPECT_EQ(embedded, lines) << c.Layout << fonts;
  }
}

TEST_F(RptPreview, AFailureLeavesNoPdfAndGivesItsReason) {
  struct Case {
    const char* Label;
    std::function<void(RptPreview&)> Spoil;
    const char* Reason;
  } cases[] = {
      {"an unknown template",
       [](RptPreview& t) { TIniFile(t.Folder() + u"rpttemp.ini").WriteString(u"rpttemp", u"path", u"rtm\\Other.rtm"); },
       "there is no layout for the template rtm\\Other.rtm"},
      {"a missing key", [](RptPreview& t) { TIniFile(t.Folder() + u"rpttemp.ini").DeleteKey(u"rpttemp", u"tempfile"); },
       "rpttemp.ini names no tempfile"},
      {"a missing file", [](RptPreview& t) { DeleteFile(t.Folder() + u"temp2.cds"); }, "temp2.cds (tempfile2) does not exist"},
      {"a damaged temp.cds",
       [](RptPreview& t) {
         // Opening for both reading and writing does not truncate, so only the 4 bytes at offset
         // 40 change and the rest of the file stays as written.
         std::fstream f(StringToUtf8(t.Folder() + u"temp.cds"), std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(40);
         f.write("\xff\xff\xff\xff", 4);
       },
       "temp.cds (tempfile) cannot be read"},
      {"a missing field", [](RptPreview& t) { WriteCustomers(t.Folder() + u"temp.cds", false); },
       "temp.cds has no field CONT_PEOPLE"},
      {"no hand-over", [](RptPreview& t) { DeleteFile(t.Folder() + u"rpttemp.ini"); }, "rpttemp.ini does not exist"},
  };
  // Each case first prints once successfully, leaving a stale PDF. It then spoils one file and
  // calls Show again on the same loaded library, so both the reason and the removal of the stale
  // PDF must come from that second call.
  for (const auto& c : cases) {
    WriteHandOver(u"MutiCustPrint1.rtm");
    TLibrary lib;
    ASSERT_EQ(lib.Show(), "");
    ASSERT_TRUE(std::filesystem::exists(Pdf("MutiCustPrint1")));  // a stale PDF from before
    c.Spoil(*this);
    std::string reason = lib.Show();
    // The expected text only has to be contained in the reason; more detail around it is allowed.
    EXPECT_NE(reason.find(c.Reason), std::string::npos) << c.Label << ": " << reason;
    // Without a known template the layout of the stale PDF is not known.
    if (std::string(c.Label) != "an unknown template" && std::string(c.Label) != "no hand-over") {
      EXPECT_FALSE(std::filesystem::exists(Pdf("MutiCustPrint1"))) << c.Label;
    }
    // Scans only the top level of the program folder.
    for (auto& e : std::filesystem::directory_iterator(dir.Path()))
      EXPECT_FALSE(e.path().filename().string().starts_with(".")) << c.Label << ": " << e.path();  // no temporary file
    // A success clears the reason.
    WriteHandOver(u"MutiCustPrint1.rtm");
    // The same library instance is used, so a success must replace the error left by the failed
    // call.
    EXPECT_EQ(lib.Show(), "") << c.Label;
  }
}

TEST_F(RptPreview, APdfThatCannotBeWrittenLeavesNoPartOfItBehind) {
  struct Case {
    const char* Label;
    std::function<void(RptPreview&)> Spoil;
    // The call is wrapped per case so that the full-disk case can change the process limits around
    // the library call alone.
    std::function<std::string(TLibrary&)> Show;
    const char* Reason;
  } cases[] = {
      {"a folder in the PDF's place",  // not empty, so that nothing can take it
       [](RptPreview& t) { std::filesystem::create_directories(t.Pdf("MutiCustPrint1") + "/kept"); },
       [](TLibrary& lib) { return lib.Show(); }, "MutiCustPrint1.pdf cannot be written: Is a directory"},
      {"a full disk", [](RptPreview&) {},
       [](TLibrary& lib) {
         // The kernel refuses writes beyond the limit, as on a full disk.
         struct rlimit old {};
         ::getrlimit(RLIMIT_FSIZE, &old);
         struct rlimit small = old;
         // Only the soft limit drops to 4096 bytes. The hard limit is unchanged, so the old limit
         // can be set back afterwards.
         small.rlim_cur = 4096;
         // Ignoring SIGXFSZ makes an oversized write fail with EFBIG ("File too large") instead of
         // killing the test process; the previous handler is restored after the call.
         const sighandler_t handler = ::signal(SIGXFSZ, SIG_IGN);
         ::setrlimit(RLIMIT_FSIZE, &small);
         std::string reason = lib.Show();
         ::setrlimit(RLIMIT_FSIZE, &old);
         ::signal(SIGXFSZ, handler);
         return reason;
       },
       "the PDF cannot be written: File too large"},
  };
  // Unlike the previous test, there is no earlier successful print here: each case starts from a
  // fresh hand-over.
  for (const auto& c : cases) {
    WriteHandOver(u"MutiCustPrint1.rtm");
    c.Spoil(*this);
    TLibrary lib;
    const std::string reason = c.Show(lib);
    EXPECT_NE(reason.find(c.Reason), std::string::npos) << c.Label << ": " << reason;
    for (auto& e : std::filesystem::directory_iterator(dir.Path()))
      EXPECT_FALSE(e.path().filename().string().starts_with(".")) << c.Label << ": " << e.path();  // no temporary file
  }
  // Nothing removes the folder between cases, so the full-disk case also runs with it in the PDF's
  // place; afterwards the folder and its entry must both still be there.
  EXPECT_TRUE(std::filesystem::is_directory(Pdf("MutiCustPrint1") + "/kept"));
}

TEST_F(RptPreview, LoadsCallsAndUnloadsAgainAndAgain) {
  WriteHandOver(u"MutiCustPrint0.rtm");
  // Three load, call and unload cycles in one process, all on the same hand-over; each one must
  // print.
  for (int i = 0; i < 3; ++i) {
    TLibrary lib;
    ASSERT_TRUE(lib.Handle);
    EXPECT_EQ(lib.Show(), "");
  }
}

TEST_F(RptPreview, ExportsExactlyItsThreeFunctions) {
  std::string out = CommandOutput(std::string("nm -D --defined-only '") + FERROWICK_RPTPREVIEW_LIBRARY + "'");
  std::vector<std::string> names;
  std::size_t at = 0;
  // Splits nm's output into lines; a last line without a line break ends the loop through the npos
  // branch.
  while (at < out.size()) {
    std::size_t end = out.find('\n', at);
    std::string line = out.substr(at, end - at);
    // Keeps the last space-separated word, the symbol name; a line with no space yields rfind npos
    // + 1 = 0, which is the whole line.
    if (!line.empty()) names.push_back(line.substr(line.rfind(' ') + 1));
    at = end == std::string::npos ? out.size() : end + 1;
  }
  // nm sorts by name, so the list is alphabetical; any additional defined dynamic symbol makes the
  // vectors differ.
  EXPECT_EQ(names, (std::vector<std::string>{"RptPreviewLastError", "RptPreviewUnopened", "ShowPreview"}));
  std::string needed = CommandOutput(std::string("readelf -d '") + FERROWICK_RPTPREVIEW_LIBRARY + "'");
  // A substring search across the whole dynamic section: no NEEDED entry, or any other text, may
  // mention fbclient or gtk.
  EXPECT_EQ(needed.find("fbclient"), std::string::npos);
  EXPECT_EQ(needed.find("gtk"), std::string::npos);
}

TEST_F(RptPreview, WithADisplayTheOpenerGetsThePdfAndHeadlessNothingIsOpened) {
  String bin = dir.File(u"bin");
  std::filesystem::create_directory(StringToUtf8(bin));
  std::string log = StringToUtf8(dir.File(u"opened.log"));
  {
    std::ofstream s(StringToUtf8(bin + u"/xdg-open"));
    // The fake opener appends each argument followed by "|" to the log, then a line break, so each
    // run leaves exactly one line.
    s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\" >> '" << log << "'; done\necho >> '" << log << "'\n";
  }
  // owner_all makes the script executable.
  std::filesystem::permissions(StringToUtf8(bin + u"/xdg-open"), std::filesystem::perms::owner_all);
  // Prepended to PATH, so the fake opener is found before the system's.
  ScopedEnv path("PATH", StringToUtf8(bin) + ":" + std::getenv("PATH"));
  WriteHandOver(u"MutiCustPrint2.rtm");
  {
    // GTK with no DISPLAY must not open anything.
    ScopedEnv display("DISPLAY", std::nullopt);
    ScopedEnv ui("FERROWICK_UI", "gtk");
    EXPECT_EQ(TLibrary().Show(), "");
  }
  {
    // A display with a headless UI must not open anything either.
    ScopedEnv display("DISPLAY", ":99");
    ScopedEnv ui("FERROWICK_UI", "headless");
    EXPECT_EQ(TLibrary().Show(), "");
  }
  // The log is created only when the opener runs, so its absence shows that neither call ran it.
  EXPECT_FALSE(std::filesystem::exists(log));
  {
    ScopedEnv display("DISPLAY", ":99");
    ScopedEnv ui("FERROWICK_UI", "gtk");
    EXPECT_EQ(TLibrary().Show(), "");
  }
  std::ifstream in(log);
  std::string line;
  std::getline(in, line);
  // One run, with the PDF's full path as its only argument.
  EXPECT_EQ(line, Pdf("MutiCustPrint2") + "|");
  EXPECT_FALSE(std::getline(in, line));
}

// With a display, a PDF that no program opened (no opener at all, or one
// that finds nothing to open it with or fails) is named after the call and
// stays; one that was opened, or a print without a display, names nothing.
TEST_F(RptPreview, APdfNothingOpenedIsNamedAndKept) {
  String bin = dir.File(u"opener");
  std::filesystem::create_directory(StringToUtf8(bin));
  const std::string opener = StringToUtf8(bin + u"/xdg-open");
  const struct {
    const char* Name;
    const char* Script;  // the opener's body; nullptr: there is no opener
    const char* Ui;
    bool Named;
  } cases[] = {
      {"the opener opens it", "exit 0", "gtk", false},
      {"nothing to open it with", "echo 'no method available' >&2; exit 3", "gtk", true},
      {"the opener fails", "exit 4", "gtk", true},
      {"the opener is killed", "kill -9 $$", "gtk", true},
      {"no opener", nullptr, "gtk", true},
      {"headless", "exit 3", "headless", false},
  };
  // Only the opener's folder: the system's xdg-open is not found.
  ScopedEnv path("PATH", StringToUtf8(bin));
  // A display is set for every case; only FERROWICK_UI changes between them.
  ScopedEnv display("DISPLAY", ":99");
  // A single hand-over serves every case, since each print leaves the files as they were.
  WriteHandOver(u"MutiCustPrint1.rtm");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Removing a missing file is not an error, so the "no opener" case starts with none on PATH.
    std::filesystem::remove(opener);
    if (c.Script) {
      // "kill -9 $$" makes the shell kill itself, so the opener dies by a signal instead of
      // exiting.
      std::ofstream(opener) << "#!/bin/sh\n" << c.Script << "\n";
      std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    }
    ScopedEnv ui("FERROWICK_UI", c.Ui);
    TLibrary lib;
    EXPECT_EQ(lib.Show(), "");
    // Unopened gives the PDF's path only when a display and the GTK UI were set and nothing opened
    // the file; otherwise it gives an empty string.
    EXPECT_EQ(lib.Unopened(), c.Named ? Pdf("MutiCustPrint1") : "");
    // The PDF is kept in every case, whether or not it was opened.
    EXPECT_TRUE(std::filesystem::exists(Pdf("MutiCustPrint1")));
  }
}

TEST_F(RptPreview, TheFuzzSeedsPrintOrGiveAReason) {
  // Each seed holds rpttemp.ini ("$DIR" for the folder), temp.cds and
  // temp2.cds, separated by "\n--8<--\n".
  int seeds = 0;
  for (auto& e : std::filesystem::directory_iterator(FERROWICK_RPTPREVIEW_CORPUS)) {
    std::ifstream f(e.path(), std::ios::binary);
    std::string in((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const std::string mark = "\n--8<--\n";
    // b stays npos when the first mark is missing, so the single assertion catches either mark
    // being absent.
    std::size_t a = in.find(mark), b = a == std::string::npos ? a : in.find(mark, a + mark.size());
    ASSERT_NE(b, std::string::npos) << e.path();
    std::string ini = in.substr(0, a);
    // Replaces every "$DIR" with the program folder, so the seed's paths point into this test's
    // folder.
    for (std::size_t p; (p = ini.find("$DIR")) != std::string::npos;) ini.replace(p, 4, StringToUtf8(Folder()));
    std::ofstream(StringToUtf8(Folder() + u"rpttemp.ini"), std::ios::binary) << ini;
    // The data files are written in binary mode, byte for byte, as they appear in the seed.
    std::ofstream(StringToUtf8(Folder() + u"temp.cds"), std::ios::binary) << in.substr(a + mark.size(), b - a - mark.size());
    std::ofstream(StringToUtf8(Folder() + u"temp2.cds"), std::ios::binary) << in.substr(b + mark.size());
    TLibrary lib;
    // The test only requires that the call returns for each seed, with or without a reason.
    std::string reason = lib.Show();
    (void)reason;  // a print, or a reason: either way the call returned
    ++seeds;
  }
  // An empty corpus would otherwise let the test pass without running anything.
  EXPECT_GT(seeds, 0);
}

}  // namespace
