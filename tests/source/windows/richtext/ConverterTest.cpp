// Text converters: the lists read from the HKEY_LOCAL_MACHINE hive, and
// import and export through test converters built from the C header alone
// (converters/testconverter.c), each run in its bounded child.
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <sstream>

#include "platform/core/CodePages.h"
#include "platform/core/Registry.h"
#include "source/windows/richtext/qxrtfconverter.h"
#include "source/windows/richtext/qxrtfconverterrun.h"
#include "tests/source/windows/richtext/QxRichTextTestSupport.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Root of the converter entries. Register appends "Import\" or "Export\" and the class name, and
// the list test passes the same root to GetConverterList.
const String kKey = u"\\Software\\Microsoft\\Shared Tools\\Text Converters\\";

// Path of one test converter library. For example, "text" gives QXCONV_DIR + "/libqxconv_text.so".
String Converter(const char* kind) { return Utf8ToString(std::string(QXCONV_DIR) + "/libqxconv_" + kind + ".so"); }

// Copies a string list in index order so whole lists can be compared with EXPECT_EQ.
std::vector<String> Items(TStrings* s) {
  std::vector<String> v;
  for (Integer i = 0; i < s->Count(); ++i) v.push_back(s->Strings(i));
  return v;
}

// Reads in binary mode so the bytes compare exactly with what Rtf returns.
std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// An event handler running whatever the test gives it.
struct THandler : TObject {
  // Run does nothing while this is empty.
  std::function<void()> Action;
  void Run(TObject*) {
    if (Action) Action();
  }
};

class Converters : public QxRichTextFixture {
 protected:
  // Points the configuration directory at the empty temporary hive and reloads, so every
  // registration lands in a fresh hive. The old value is kept first so TearDown can restore it.
  void SetUp() override {
    QxRichTextFixture::SetUp();
    const char* old = ::getenv("FERROWICK_CONFIG_DIR");
    savedConfig_ = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("FERROWICK_CONFIG_DIR", hive_.Path().c_str(), 1);
    ReloadRegistryHives();
    edit = new TqxDBRichEdit(form);
    static_cast<TControl*>(edit)->SetParent(form);  // the class keeps SetParent protected
    edit->SetBounds(10, 10, 300, 200);
  }
  // Puts back the 60-second converter limit that one test lowers, restores or removes the
  // environment variable, and reloads the hives so later tests see the original registry.
  void TearDown() override {
    qxrichtext::SetConverterTimeLimit(60);
    if (savedConfig_) ::setenv("FERROWICK_CONFIG_DIR", savedConfig_->c_str(), 1);
    else ::unsetenv("FERROWICK_CONFIG_DIR");
    ReloadRegistryHives();
    QxRichTextFixture::TearDown();
  }
  // A converter's key; an empty value is left out.
  static void Register(bool import, const String& cls, const String& name, const String& path,
                       const String& extensions = u"txt") {
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    // The second argument creates the key if needed. Because ASSERT_TRUE in a helper returns only
    // from Register, a failed open skips the writes and the test carries on.
    ASSERT_TRUE(reg.OpenKey(kKey + (import ? u"Import\\" : u"Export\\") + cls, true));
    if (!name.empty()) reg.WriteString(u"Name", name);
    if (!path.empty()) reg.WriteString(u"Path", path);
    if (!extensions.empty()) reg.WriteString(u"Extensions", extensions);
  }
  // Registers the same class and library on both sides under the name "Test <kind>" with the
  // default extension txt.
  static void RegisterBoth(const String& cls, const char* kind) {
    Register(true, cls, String(u"Test ") + Utf8ToString(kind), Converter(kind));
    Register(false, cls, String(u"Test ") + Utf8ToString(kind), Converter(kind));
  }
  // The file is written only when text is given. File(name) alone returns the path of a file that
  // may not exist yet, for output files and for a missing input.
  std::string File(const char* name, const std::string& text = {}) {
    if (!text.empty()) files_.Write(name, text);
    return files_.File(name);
  }
  // Returns the RTF the editor saves for its current lines, which is what an export should hand
  // the converter.
  static std::string Rtf(TqxCustomRichEdit* e) {
    TMemoryStream s;
    e->Lines()->SaveToStream(&s);
    return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
  }
  // The EqxRTFError a call raises (message and code), or "(none)".
  template <class F>
  static std::pair<String, Integer> Raised(F f) {
    try {
      f();
    } catch (const EqxRTFError& e) {
      return {e.Message, e.ErrorCode()};
    }
    return {u"(none)", 0};
  }

  TqxDBRichEdit* edit = nullptr;
  // Its path becomes the configuration directory, and so the registry hive, for the test's
  // lifetime.
  testsupport::TempFolder hive_{"ferrowick-conv-hive"};
  std::optional<std::string> savedConfig_;
  // Holds the input and output files each test reads and writes.
  testsupport::TempFolder files_{"ferrowick-conv-files"};
};

TEST_F(Converters, TheListsComeFromTheHiveSortedInParallelWithTheirFilters) {
  const String word = Converter("text");
  Register(true, u"MSWord6", u"Word 6.0/95", word, u"doc dot");
  Register(true, u"NoPath", u"Without a path", String());
  Register(true, u"NoName", String(), word);
  Register(true, u"Twin1", u"Same name", u"/opt/a.so", u"rtf");
  Register(true, u"Twin2", u"Same name", u"/opt/b.so", u"txt");
  Register(true, u"NoExtensions", u"Without extensions", u"/opt/c.so", String());
  Register(false, u"ExportOnly", u"Export side", u"/opt/e.so", u"wri");
  ReloadRegistryHives();

  // Reads the import side only. NoPath and NoName have no entry, and ExportOnly belongs to the
  // other side.
  TqxRtfConverterList list(true);
  EXPECT_EQ(Items(list.Description),
            (std::vector<String>{u"Same name", u"Same name", u"Without extensions", u"Word 6.0/95"}));
  EXPECT_EQ(Items(list.RawDescription), Items(list.Description));
  EXPECT_EQ(Items(list.FormatClass), (std::vector<String>{u"Twin2", u"Twin1", u"NoExtensions", u"MSWord6"}));
  EXPECT_EQ(Items(list.LibPath), (std::vector<String>{u"/opt/b.so", u"/opt/a.so", u"/opt/c.so", word}));
  // Each extension becomes "*.ext" and several are joined with ';'. "doc dot" gives "*.doc;*.dot",
  // and no extensions give an empty filter.
  EXPECT_EQ(Items(list.Filters), (std::vector<String>{u"*.txt", u"*.rtf", u"", u"*.doc;*.dot"}));
  // Each entry contributes "Description (filter)|filter" and the entries are joined by '|'. The
  // empty filter yields "Without extensions ()||".
  EXPECT_EQ(list.FilterList,
            u"Same name (*.txt)|*.txt|Same name (*.rtf)|*.rtf|Without extensions ()||Word 6.0/95 (*.doc;*.dot)|*.doc;*.dot");

  TqxRtfConverterList exports(false);
  EXPECT_EQ(exports.FilterList, u"Export side (*.wri)|*.wri");
  // An application name joins the description, the raw name stays.
  exports.GetConverterList(HKEY_LOCAL_MACHINE, kKey, true, u"Ferrowick");
  // The third argument true reads the import-side entries into this export list, which is why the
  // import-only "Word 6.0/95" appears here with the application name appended.
  EXPECT_EQ(exports.Description->IndexOf(u"Word 6.0/95 - Ferrowick") >= 0, true);
  EXPECT_EQ(exports.RawDescription->Strings(exports.Description->IndexOf(u"Word 6.0/95 - Ferrowick")), u"Word 6.0/95");
}

TEST_F(Converters, ValuesPassThroughTheEightBitCodePage) {
  // A character the ANSI code page cannot hold reads as "?"; which ones
  // depends on that code page, so the expectation is taken from it.
  const String name = u"Ünïcode 中文 \U0001F600";
  Register(true, u"Wide", name, u"/opt/wide-\u00e9.so");
  ReloadRegistryHives();
  TqxRtfConverterList list(true);
  ASSERT_EQ(list.Description->Count(), 1);
  // The expectation is the name's own round trip through CP_ACP, so it holds whatever the ANSI
  // code page is.
  EXPECT_EQ(list.Description->Strings(0), DecodeCodePage(EncodeCodePage(name, CP_ACP), CP_ACP));
  EXPECT_EQ(list.LibPath->Strings(0), DecodeCodePage(EncodeCodePage(u"/opt/wide-\u00e9.so", CP_ACP), CP_ACP));
  // Only a non-UTF-8 code page is sure to lose at least one of these characters to '?'.
  if (GetACP() != CP_UTF8) {
    EXPECT_NE(list.Description->Strings(0).find(u'?'), String::npos);
  }
}

TEST_F(Converters, WithoutConvertersTheListsAreEmptyAndImportAndExportDoNothing) {
  TqxRtfConverterList list(true);
  EXPECT_EQ(list.Description->Count(), 0);
  EXPECT_EQ(list.FilterList, u"");
  edit->Lines()->SetText(u"kept");
  // With no entries, an unknown class raises nothing. The text stays and no output file is made.
  EXPECT_EQ(Raised([&] { edit->Import(u"Text", Utf8ToString(File("a.txt", "x\n"))); }).first, u"(none)");
  EXPECT_EQ(Raised([&] { edit->Export(u"Text", Utf8ToString(File("out.txt"))); }).first, u"(none)");
  // Text set as "kept" reads back with the CRLF line ending.
  EXPECT_EQ(edit->Lines()->Text(), u"kept\r\n");
  EXPECT_FALSE(fs::exists(File("out.txt")));
  // A class no entry has, with converters installed, does nothing either;
  // the class is compared with its letter case.
  RegisterBoth(u"Text", "text");
  ReloadRegistryHives();
  // The entry is "Text", so the lowercase "text" finds nothing and the import is silently skipped.
  EXPECT_EQ(Raised([&] { edit->Import(u"text", Utf8ToString(File("a.txt"))); }).first, u"(none)");
  EXPECT_EQ(edit->Lines()->Text(), u"kept\r\n");
}

TEST_F(Converters, ATextFileImportsOverSeveralCallbacksAndExportsInPiecesEndedByZero) {
  RegisterBoth(u"Text", "text");
  ReloadRegistryHives();
  const std::string longLine(300, 'w');
  edit->SetWordWrap(false);  // one line a paragraph
  // Braces and a backslash in plain text come through literally rather than as RTF syntax.
  edit->Import(u"Text", Utf8ToString(File("in.txt", "first {line}\nsecond\\line\n" + longLine + "\n")));
  EXPECT_EQ(edit->Lines()->Count(), 3);
  EXPECT_EQ(edit->Lines()->Strings(0), u"first {line}");
  EXPECT_EQ(edit->Lines()->Strings(1), u"second\\line");
  EXPECT_EQ(edit->Lines()->Strings(2), Utf8ToString(longLine));

  // Over 16384 bytes: handed over in whole pieces, the rest, then 0.
  String big;
  for (int i = 0; i < 900; ++i) big += u"line " + IntToStr(i) + u" of the exported text\r\n";
  edit->Lines()->SetText(big);
  const std::string rtf = Rtf(edit);
  ASSERT_GT(rtf.size(), 2u * 16384);
  const std::string out = File("out.txt");
  edit->Export(u"Text", Utf8ToString(out));
  // The test converter writes the RTF it receives unchanged, so the file equals what Rtf(edit)
  // saves.
  EXPECT_EQ(ReadFile(out), rtf);
  std::ostringstream want;
  // The converter logs one piece size per line in the ".pieces" file. For 40000 bytes the expected
  // log is 16384, 16384, 7232 and then 0.
  for (std::size_t left = rtf.size(); left > 0; left -= std::min<std::size_t>(left, 16384))
    want << std::min<std::size_t>(left, 16384) << "\n";
  want << "0\n";
  EXPECT_EQ(ReadFile(out + ".pieces"), want.str());
}

TEST_F(Converters, RecognisingAFileAsksTheConverter) {
  TqxRTFConverter text(edit->Handle(), Converter("text"));
  EXPECT_TRUE(text.IsKnownFormat(Utf8ToString(File("a.txt", "x"))));
  // The library decides by the file, and with the same content only the .txt file is accepted.
  EXPECT_FALSE(text.IsKnownFormat(Utf8ToString(File("a.doc", "x"))));
  TqxRTFConverter failed(edit->Handle(), Converter("initfails"));
  // A library whose initialisation failed recognises no file.
  EXPECT_FALSE(failed.IsKnownFormat(Utf8ToString(File("a.txt"))));
}

TEST_F(Converters, ALibraryThatCannotServeSaysWhyAndConvertsNothing) {
  struct Case {
    const char* Label;
    String Path;
    String Message;
  };
  const Case cases[] = {
      {"missing library", u"/nonexistent/libnothing.so", u"Unable to load library /nonexistent/libnothing.so"},
      {"no ForeignToRtf32", Converter("noforeign"), u"Unable to initialize library (required entry points missing)"},
      {"InitConverter32 answers 0", Converter("initfails"), u"Unable to initialize library (initialization failed)"},
  };
  for (const Case& c : cases) {
    const std::size_t before = dialogLog().size();
    TqxRTFConverter conv(edit->Handle(), c.Path);
    // The constructor reports its reason in exactly one dialog.
    ASSERT_EQ(dialogLog().size(), before + 1) << c.Label;
    EXPECT_EQ(dialogLog().back().Text, c.Message) << c.Label;
    edit->Lines()->SetText(u"untouched");
    // Both directions return -14 from an unusable library and leave the editor's text alone.
    EXPECT_EQ(conv.ForeignToRTF(edit, Utf8ToString(File("a.txt", "x\n")), String()), -14) << c.Label;
    EXPECT_EQ(conv.RTFToForeign(edit, Utf8ToString(File("b.txt")), String()), -14) << c.Label;
    EXPECT_EQ(conv.GetErrorMessage(-14), u"Wrong file type for this converter") << c.Label;
    EXPECT_EQ(edit->Lines()->Text(), u"untouched\r\n") << c.Label;
  }
}

TEST_F(Converters, FailuresRaiseTheConvertersCodeWithItsTextOrTheTables) {
  RegisterBoth(u"Cancel", "cancel");
  RegisterBoth(u"Long", "longerror");
  RegisterBoth(u"Text", "text");
  ReloadRegistryHives();
  const String in = Utf8ToString(File("in.txt", "x\n")), out = Utf8ToString(File("out.txt"));
  struct Case {
    const char* Label;
    bool Import;
    String Class;
    String File;
    String Message;
    Integer Code;
  };
  const Case cases[] = {
      {"-13 without CchFetchLpszError", true, u"Cancel", in, u"Conversion cancelled by user", -13},
      {"5 taken as it is", false, u"Cancel", out, u"Error importing or exporting", 5},
      // The error text is read within the 256-byte buffer, no zero needed ...
      {"text without a zero", true, u"Long", in, String(256, u'E'), -2},
      // ... and no further than the count the converter answered.
      {"count shorter than the text", false, u"Long", out, u"ABCDE", -4},
      {"the converter's own words", true, u"Text", Utf8ToString(File("missing.txt")),
       u"text converter: cannot open " + Utf8ToString(File("missing.txt")), -1},
  };
  for (const Case& c : cases) {
    // Runs the import or export named by the case and captures the EqxRTFError it raises.
    const auto [message, code] = Raised([&] {
      if (c.Import) edit->Import(c.Class, c.File);
      else edit->Export(c.Class, c.File);
    });
    EXPECT_EQ(message, c.Message) << c.Label;
    EXPECT_EQ(code, c.Code) << c.Label;
  }

  // The table, for a library without CchFetchLpszError.
  TqxRTFConverter plain(edit->Handle(), Converter("cancel"));
  const std::pair<std::int16_t, const char16_t*> table[] = {
      {-14, u"Wrong file type for this converter"}, {-13, u"Conversion cancelled by user"},
      {-12, u"Could not open output file"},         {-8, u"Out of memory"},
      {-5, u"Invalid data in conversion file"},     {-4, u"Error during write"},
      {-2, u"Error during read"},                   {-1, u"Could not open input file"},
      {-3, u"Error importing or exporting"},        {7, u"Error importing or exporting"}};
  // Codes outside the table, such as -3 and 7, fall back to the generic text "Error importing or
  // exporting".
  for (const auto& [code, text] : table) EXPECT_EQ(plain.GetErrorMessage(code), text) << code;
}

TEST_F(Converters, ACountTheBufferCannotHoldIsRefusedAndNothingTaken) {
  RegisterBoth(u"Over", "oversize");
  ReloadRegistryHives();
  edit->Import(u"Over", Utf8ToString(File("in.txt", "x")));
  // No error is raised. The refused count takes no data, and the only text that arrives is
  // "answers -8 -8".
  EXPECT_EQ(edit->Lines()->Text(), u"answers -8 -8\r\n");
}

TEST_F(Converters, AConverterThatCrashesOrHangsFailsInItsChildAndLeavesTheTextAlone) {
  RegisterBoth(u"Crash", "crash");
  RegisterBoth(u"Hang", "hang");
  ReloadRegistryHives();
  // A 1-second limit keeps the hanging converter's case short. TearDown restores 60.
  qxrichtext::SetConverterTimeLimit(1);
  const String in = Utf8ToString(File("in.txt", "x\n"));
  struct Case {
    String Class;
    const char* Kind;
    String Ending;
  };
  const Case cases[] = {{u"Crash", "crash", u"signal"}, {u"Hang", "hang", u"did not finish within 1 seconds"}};
  for (const Case& c : cases) {
    edit->Lines()->SetText(u"before");
    const auto [message, code] = Raised([&] { edit->Import(c.Class, in); });
    // Every failure message starts with "The text converter " followed by the library path.
    EXPECT_EQ(message.rfind(u"The text converter " + Converter(c.Kind), 0), 0u) << StringToUtf8(message);
    // A crash under the sanitizers is the library's known fault; without them, its signal.
    if (c.Class == u"Crash")
      EXPECT_TRUE(message.find(u"signal") != String::npos || message.find(u"fault of the library") != String::npos)
          << StringToUtf8(message);
    else
      EXPECT_NE(message.find(c.Ending), String::npos) << StringToUtf8(message);
    // The failed child leaves the editor's text exactly as before.
    EXPECT_EQ(edit->Lines()->Text(), u"before\r\n");
  }
}

TEST_F(Converters, AConversionStartedWhileOneRunsIsRefusedClearly) {
  RegisterBoth(u"Text", "text");
  ReloadRegistryHives();
  const String in = Utf8ToString(File("in.txt", "x\n"));
  String inner;
  int calls = 0;
  THandler handler;
  handler.Action = [&] {
    // Only the first event fired tries the nested import. Later events, including those from the
    // outer load, are ignored.
    if (calls++ > 0) return;
    inner = Raised([&] { edit->Import(u"Text", in); }).first;
  };
  // Whichever of the events the load fires first tries a second import.
  edit->OnChange = TNotifyEvent(&handler, &THandler::Run);
  edit->OnSelectionChange = TNotifyEvent(&handler, &THandler::Run);
  edit->Import(u"Text", in);
  EXPECT_EQ(inner, u"A text conversion is already running");
  // The refused nested call does not disturb the outer import, which still completes.
  EXPECT_EQ(edit->Lines()->Text(), u"x\r\n");
  // Once it is over, the next one runs.
  edit->OnChange = nullptr;
  edit->OnSelectionChange = nullptr;
  edit->Import(u"Text", in);
  EXPECT_EQ(edit->Lines()->Text(), u"x\r\n");
}

}  // namespace
