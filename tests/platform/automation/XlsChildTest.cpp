// The .xls reader's child process: how a child's end reaches the parent
// (output, status, signal, a sanitizer's report judged by its first frame),
// the checks on the cells libfreexl hands over, and the bytes that carry
// them to the parent, which trusts none of them.
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <memory>

#include "AutomationTestSupport.h"
#include "platform/core/BoundedChild.h"
#include "platform/automation/workbook/Readers.h"
#include "platform/automation/workbook/XlsCells.h"

// Weak declaration: in a build without a sanitizer runtime the symbol stays undefined and its
// address is null, which Sanitized tests.
extern "C" __attribute__((weak)) void __sanitizer_set_report_fd(void*);

namespace {

using namespace fw::xl;
using fw::FrameIsIn;
using fw::ReadSanitizerReport;
using fw::RunInChild;
using fw::TChildRun;
using fw::TSanitizerReport;

// True only when a sanitizer runtime supplies the function.
bool Sanitized() { return __sanitizer_set_report_fd != nullptr; }

// Runs f and returns the Reason of a TWorkbookError it throws, or "<no error>" when it returns.
// Other exceptions propagate and fail the test.
std::string Reason(const std::function<void()>& f) {
  try {
    f();
  } catch (const TWorkbookError& e) {
    return e.Reason;
  }
  return "<no error>";
}

// ---- Sanitizer reports -----------------------------------------------------------------

TEST(ChildReports, TheFindingAndTheFirstFrameOutsideTheRuntimeAreRead) {
  // The head of an AddressSanitizer report: a banner, the ERROR line (whose text after "ERROR: "
  // is the finding) and the access line.
  const std::string asanHead = "=================================================================\n"
                               "==4242==ERROR: AddressSanitizer: stack-buffer-overflow on address 0x7ffc at pc 0x7f bp 0x7ffc sp 0x7ffc\n"
                               "READ of size 2 at 0x7ffc thread T0\n";
  // An allocation stack. Its frames follow the report's own stack and must never be taken as the
  // first frame.
  const std::string allocated = "\n0x602 is located 0 bytes to the right of 8-byte region\nallocated by thread T0 here:\n"
                                "    #0 0x7f1 in operator new[](unsigned long) (/lib/x86_64-linux-gnu/libasan.so.8+0xdb6a8)\n"
                                "    #1 0x55 in Ours /src/ours.cpp:3\n";
  struct {
    const char* Label;
    std::string Text;
    const char* Finding;
    const char* Frame;
    // True when FrameIsIn must place the first frame in libfreexl.
    bool InLibrary;
  } cases[] = {
      {"an interceptor, then the library",
       asanHead + "    #0 0x7f10 in __interceptor_memcpy ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:827\n"
                  "    #1 0x7f20  (/lib/x86_64-linux-gnu/libfreexl.so.1+0x3a2b)\n"
                  "    #2 0x55 in fw::xl::ReadXlsHere /src/XlsReader.cpp:80\n",
       "AddressSanitizer: stack-buffer-overflow on address 0x7ffc at pc 0x7f bp 0x7ffc sp 0x7ffc",
       "#1 0x7f20  (/lib/x86_64-linux-gnu/libfreexl.so.1+0x3a2b)", true},
      {"clang's interceptor names",
       asanHead + "    #0 0x55a in __asan_memcpy (/build/fuzz/fuzz_xlsx+0x2a1b)\n"
                  "    #1 0x7f2 in freexl_get_cell_value (/usr/lib/x86_64-linux-gnu/libfreexl.so.1+0x5b0c)\n",
       "AddressSanitizer: stack-buffer-overflow on address 0x7ffc at pc 0x7f bp 0x7ffc sp 0x7ffc",
       "#1 0x7f2 in freexl_get_cell_value (/usr/lib/x86_64-linux-gnu/libfreexl.so.1+0x5b0c)", true},
      {"our own code calling the library",
       "==7==ERROR: AddressSanitizer: heap-buffer-overflow on address 0x602 at pc 0x55 bp 0x1 sp 0x2\n"
       "    #0 0x55 in fw::xl::TXlsBuilder::Cell(unsigned long, unsigned long, fw::xl::TXlsValue const&) /src/XlsCells.cpp:140\n"
       "    #1 0x7f2 in freexl_get_cell_value (/usr/lib/x86_64-linux-gnu/libfreexl.so.1+0x5b0c)\n" + allocated,
       "AddressSanitizer: heap-buffer-overflow on address 0x602 at pc 0x55 bp 0x1 sp 0x2",
       "#0 0x55 in fw::xl::TXlsBuilder::Cell(unsigned long, unsigned long, fw::xl::TXlsValue const&) /src/XlsCells.cpp:140",
       false},
      {"a stack of runtime frames only: the allocation's stack is not where it happened",
       "==7==ERROR: AddressSanitizer: SEGV on unknown address 0x000000000000\n"
       "    #0 0x7f1 in __interceptor_strlen (/lib/x86_64-linux-gnu/libasan.so.8+0x1)\n" + allocated,
       "AddressSanitizer: SEGV on unknown address 0x000000000000", "", false},
      {"undefined behaviour with its stack",
       "/src/XlsCells.cpp:150:9: runtime error: signed integer overflow: 2147483647 + 1 cannot be represented in type 'int'\n"
       "    #0 0x55 in fw::xl::DeserializeXls /src/XlsCells.cpp:150\n",
       "/src/XlsCells.cpp:150:9: runtime error: signed integer overflow: 2147483647 + 1 cannot be represented in type 'int'",
       "#0 0x55 in fw::xl::DeserializeXls /src/XlsCells.cpp:150", false},
      {"undefined behaviour without a stack",
       "/src/XlsCells.cpp:150:9: runtime error: load of value 9, which is not a valid value for type 'TCellKind'\n",
       "/src/XlsCells.cpp:150:9: runtime error: load of value 9, which is not a valid value for type 'TCellKind'", "",
       false},
      {"a library of a similar name is not the library",
       asanHead + "    #0 0x7f20 in f (/opt/lib/libfreexlx.so.1+0x3a2b)\n    #1 0x7f20 in g (/opt/mylibfreexl.so+0x1)\n",
       "AddressSanitizer: stack-buffer-overflow on address 0x7ffc at pc 0x7f bp 0x7ffc sp 0x7ffc",
       "#0 0x7f20 in f (/opt/lib/libfreexlx.so.1+0x3a2b)", false},
      {"a fuzzer's malloc limit, reached in the library",
       "==9== ERROR: libFuzzer: out-of-memory (malloc(2147483648))\n"
       "    #0 0x55a in __sanitizer_print_stack_trace (/build/fuzz/fuzz_xlsx+0x1)\n"
       "    #1 0x55b in fuzzer::PrintStackTrace() (/build/fuzz/fuzz_xlsx+0x2)\n"
       "    #2 0x55c in fuzzer::MallocHook(void const volatile*, unsigned long) (/build/fuzz/fuzz_xlsx+0x3)\n"
       "    #3 0x55d in __sanitizer::RunMallocHooks(void const*, unsigned long) (/build/fuzz/fuzz_xlsx+0x4)\n"
       "    #4 0x55e in __asan::Allocator::Allocate(unsigned long) (/build/fuzz/fuzz_xlsx+0x5)\n"
       "    #5 0x55f in malloc (/build/fuzz/fuzz_xlsx+0x6)\n"
       "    #6 0x7f3  (/lib/x86_64-linux-gnu/libfreexl.so.1+0x4a1b)\n",
       "libFuzzer: out-of-memory (malloc(2147483648))", "#6 0x7f3  (/lib/x86_64-linux-gnu/libfreexl.so.1+0x4a1b)",
       true},
      {"a warning of the runtime is no finding",
       "==7==WARNING: AddressSanitizer failed to allocate 0x1000000 bytes\n", "", "", false},
  };
  // Each case checks the finding, the first frame outside the sanitizer runtime and the fuzzer,
  // and whether that frame is in libfreexl. Interceptors, __asan_ and __sanitizer frames, fuzzer::
  // frames and malloc are skipped. A "runtime error" line is the whole finding, and a WARNING
  // gives none. "libfreexlx" and "mylibfreexl" must not match the library.
  for (const auto& c : cases) {
    const TSanitizerReport r = ReadSanitizerReport(c.Text);
    EXPECT_EQ(r.Finding, c.Finding) << c.Label;
    EXPECT_EQ(r.FirstFrame, c.Frame) << c.Label;
    EXPECT_EQ(FrameIsIn(r.FirstFrame, "libfreexl"), c.InLibrary) << c.Label;
  }
}

// ---- The child's end -----------------------------------------------------------------

TEST(BoundedChild, TheParentGetsTheOutputOrHowTheChildEnded) {
  // The output may hold a NUL, and all 10 bytes arrive. The second argument bounds the child's
  // time (1 ends in SIGALRM below); the third bounds its output (300000 bytes overrun 1000).
  const TChildRun done = RunInChild([] { return std::string("cells\0more", 10); }, 10, 100, "libfreexl");
  EXPECT_EQ(done.Output, std::string("cells\0more", 10));
  EXPECT_EQ(done.Signal, 0);
  EXPECT_EQ(done.ExitStatus, 0);
  EXPECT_FALSE(done.Overran);

  // A signal ends the child with no output, and the signal is reported.
  const TChildRun killed = RunInChild([]() -> std::string { kill(getpid(), SIGKILL); return {}; }, 10, 100, "libfreexl");
  EXPECT_EQ(killed.Signal, SIGKILL);
  EXPECT_TRUE(killed.Output.empty());

  // An exception leaving the function ends the child with exit status 3.
  const TChildRun thrown = RunInChild([]() -> std::string { throw 1; }, 10, 100, "libfreexl");
  EXPECT_EQ(thrown.ExitStatus, 3);

  // Output past the bound marks the run Overran, and the child is killed with SIGKILL.
  const TChildRun overran = RunInChild([] { return std::string(300000, 'x'); }, 10, 1000, "libfreexl");
  EXPECT_TRUE(overran.Overran);
  EXPECT_EQ(overran.Signal, SIGKILL);
}

// A handler that does nothing, so a child that kept it would survive SIGALRM.
void IgnoreAlarm(int) {}

// A handler the program set (a fuzzer's timeout handler, for instance) must
// not keep the child alive past its time.
TEST(BoundedChild, AChildPastItsTimeDiesEvenWhenTheProgramHandlesAlarms) {
  struct sigaction mine {}, old {};
  mine.sa_handler = IgnoreAlarm;
  // The old action is kept and restored after the run, so later tests see the program's own
  // handling.
  sigaction(SIGALRM, &mine, &old);
  // The child never returns. Only the alarm after the limit of 1 can end it, and it must die of
  // SIGALRM despite IgnoreAlarm.
  const TChildRun run = RunInChild([]() -> std::string { for (;;) pause(); }, 1, 100, "libfreexl");
  sigaction(SIGALRM, &old, nullptr);
  EXPECT_EQ(run.Signal, SIGALRM);
}

TEST(BoundedChildDeathTest, ASanitizerReportOfOurOwnCodeInTheChildEndsTheParent) {
  // Without a sanitizer runtime the over-read below raises no report, so there is nothing to
  // expect.
  if (!Sanitized()) GTEST_SKIP() << "only a sanitizer build has reports";
  // The threadsafe style re-executes the test binary for the death test instead of only forking
  // the current process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The over-read happens in the test's own code, not in libfreexl, so the parent is expected to
  // end with the report rather than refuse a workbook.
  EXPECT_DEATH(RunInChild(
                   [] {
                     std::unique_ptr<char[]> block(new char[8]());
                     // volatile keeps the index from being known at compile time. Index 8 reads
                     // one past the 8-byte block, which gives the heap-buffer-overflow the parent
                     // must die on.
                     volatile std::size_t past = 8;
                     return std::string(1, block[past]);
                   },
                   10, 100, "libfreexl"),
               "a child process died by a sanitizer report:(.|\n)*heap-buffer-overflow");
}

// libfreexl reads past a buffer on this file: with the sanitizers that is
// the library's known fault, named apart; without them the over-read goes
// unseen. Either way the workbook is refused, the program carries on.
TEST(BoundedChild, TheKnownLibraryFaultRefusesTheWorkbookAndIsNamedApart) {
  // ReadXls reads this file in a child process, as the log line checked below says.
  const std::string bytes = ReadBytes(Utf8ToString(FERROWICK_AUTOMATION_DATA) + u"/hostile/freexl-overread.xls");
  // The parent's notice of the known fault goes to stderr, which is captured here so it can be
  // checked.
  testing::internal::CaptureStderr();
  const std::string reason = Reason([&] { ReadXls(bytes); });
  const std::string said = testing::internal::GetCapturedStderr();
  // In every build the reason names libfreexl.
  EXPECT_NE(reason.find("libfreexl"), std::string::npos) << reason;
  if (Sanitized()) {
    // With sanitizers, the reason must start with this text and go on with the sanitizer's
    // finding, and the log must name the fault as known and show the libfreexl.so frame.
    EXPECT_EQ(reason.find("libfreexl cannot read the file, which may be damaged (a fault of the library stopped its "
                          "reader: AddressSanitizer: "),
              0u)
        << reason;
    EXPECT_NE(said.find("known libfreexl fault in a child process: AddressSanitizer: "), std::string::npos) << said;
    EXPECT_NE(said.find("libfreexl.so"), std::string::npos) << said;
  }
}

// A reader that sends more than the limit is stopped, and the limit named.
TEST(BoundedChild, AWorkbookSentPastTheLimitIsRefusedWithTheLimitsMessage) {
  const std::string bytes = ReadBytes(Utf8ToString(FERROWICK_AUTOMATION_DATA) + u"/fixtures/kinds.xls");
  // Under the default limits the fixture reads without error.
  EXPECT_EQ(Reason([&] { ReadXls(bytes); }), "<no error>");
  TWorkbookLimitsGuard guard;
  WorkbookLimits().TotalBytes = 64;
  // With 64 bytes allowed, the same file is refused and the limit is named.
  EXPECT_EQ(Reason([&] { ReadXls(bytes); }), "the limit of 64 inflated bytes per file is exceeded");
}

// ---- What libfreexl hands over -------------------------------------------------------------

TXlsValue Number(double v) {
  // A Double value, as a number cell arrives from the library.
  TXlsValue x;
  x.Kind = TXlsValueKind::Double;
  x.Double = v;
  return x;
}
// A value of the given kind that carries text, as dates arrive; the text may be null.
TXlsValue Typed(TXlsValueKind kind, const char* text) {
  TXlsValue x;
  x.Kind = kind;
  x.Text = text;
  return x;
}

// A value with the 0-based row and column at which it is handed over.
struct TPlaced {
  std::uint64_t Row, Col;
  TXlsValue Value;
};

// One sheet of Rows x Cols handed these cells.
std::function<void()> Sheet(std::uint64_t rows, std::uint64_t cols, std::vector<TPlaced> cells) {
  // The cells are copied into the function, and each run builds a fresh one-sheet builder. Finish
  // is never called, so only the checks in BeginSheet and Cell are reached.
  return [=] {
    // The first argument is the 1904 date system flag (Built passes true, and the round trip reads
    // Date1904 back). The second is the number of sheets the library counted.
    TXlsBuilder b(false, 1);
    b.BeginSheet("a", rows, cols);
    for (const TPlaced& c : cells) b.Cell(c.Row, c.Col, c.Value);
  };
}

TEST(XlsCells, WhatTheLibraryHandsOverIsCheckedBeforeItBecomesAWorkbook) {
  TWorkbookLimitsGuard guard;
  WorkbookLimits().Sheets = 3;
  // With these limits, a fourth sheet or a fifth cell is refused.
  WorkbookLimits().CellsPerSheet = 4;
  const double inf = std::numeric_limits<double>::infinity();
  struct {
    const char* Label;
    std::function<void()> Build;
    const char* Reason;
  } cases[] = {
      {"no sheets", [] { TXlsBuilder(false, 0); }, "the workbook has no sheets"},
      {"too many sheets", [] { TXlsBuilder(false, 4); }, "the limit of 3 sheets is exceeded"},
      {"a sheet too large", [] { TXlsBuilder(false, 1).BeginSheet("a", 1048577, 1); },
       "a sheet is larger than a spreadsheet allows"},
      {"more sheets than counted",
       [] {
         // The builder was told of one sheet, so the second BeginSheet is refused.
         TXlsBuilder b(false, 1);
         b.BeginSheet("a", 1, 1);
         b.BeginSheet("b", 1, 1);
       },
       "libfreexl gave more sheets than it counted"},
      {"fewer sheets than counted", [] { TXlsBuilder(false, 2).Finish(); }, "libfreexl gave fewer sheets than it counted"},
      {"a cell before a sheet", [] { TXlsBuilder(false, 1).Cell(0, 0, Number(1)); }, "libfreexl gave a cell before its sheet"},
      {"a cell outside", Sheet(2, 2, {{0, 2, Number(1)}}), "libfreexl gave a cell outside its sheet"},
      {"cells out of order", Sheet(2, 2, {{1, 0, Number(1)}, {0, 1, Number(1)}}), "libfreexl gave the cells out of order"},
      {"the same cell twice", Sheet(2, 2, {{0, 1, Number(1)}, {0, 1, Number(2)}}),
       "libfreexl gave the cells out of order"},
      {"too many cells", Sheet(5, 1, {{0, 0, Number(0)}, {1, 0, Number(1)}, {2, 0, Number(2)}, {3, 0, Number(3)}, {4, 0, Number(4)}}),
       "the limit of 4 cells per sheet is exceeded"},
      {"not a number", Sheet(1, 1, {{0, 0, Number(std::nan(""))}}), "a number cell holds no number"},
      {"an infinity", Sheet(1, 1, {{0, 0, Number(-inf)}}), "a number cell holds no number"},
  };
  // A row count of 1048577 is one more than a spreadsheet's 1048576 rows. Columns count from 0, so
  // column 2 lies outside a 2-wide sheet. Cells must come row by row with columns rising, so a
  // repeated cell fails as out of order. NaN and infinities both fail as no number.
  for (const auto& c : cases) EXPECT_EQ(Reason(c.Build), c.Reason) << c.Label;
}

TEST(XlsCells, DatesAreReadFromTheLibrarysTextsOnly) {
  struct {
    TXlsValueKind Kind;
    const char* Text;
    double Serial;  // 0: refused
  } cases[] = {
      {TXlsValueKind::Date, "2024-01-31", 45322},
      {TXlsValueKind::DateTime, "2024-01-31 12:00:00", 45322.5},
      {TXlsValueKind::Time, "06:00:00", 0.25},
      {TXlsValueKind::Date, "1900-03-01", 61},
      {TXlsValueKind::Date, "2024-02-30", 0},
      {TXlsValueKind::DateTime, "2024-01-31 24:00:00", 0},
      {TXlsValueKind::Time, "12:60:00", 0},
      {TXlsValueKind::Time, "12:00", 0},
      {TXlsValueKind::Date, "12024-01-01", 0},
      {TXlsValueKind::Date, "67560-01-01", 0},  // a year that wraps to 2024 in 16 bits
      {TXlsValueKind::Date, "2024-01-31 12:00", 0},
      {TXlsValueKind::Date, "2024-01-31x", 0},
      {TXlsValueKind::Date, "-2024-01-31", 0},
      {TXlsValueKind::Time, "", 0},
      {TXlsValueKind::Date, nullptr, 0},
  };
  // A valid case can never expect serial 0, because 0 marks a refusal.
  for (const auto& c : cases) {
    // A null char pointer cannot be streamed into a failure message, so null cases print "(null)".
    const char* text = c.Text ? c.Text : "(null)";
    // A fresh builder for each case, with one 1 x 1 sheet in the 1900 system.
    TXlsBuilder b(false, 1);
    b.BeginSheet("a", 1, 1);
    const std::string reason = Reason([&] { b.Cell(0, 0, Typed(c.Kind, c.Text)); });
    if (c.Serial == 0) {
      // Every refusal names libfreexl as the source of the bad value.
      EXPECT_EQ(reason.find("libfreexl gave the "), 0u) << text << ": " << reason;
      continue;
    }
    EXPECT_EQ(reason, "<no error>") << text;
    auto book = b.Finish();
    // Find counts from 1: the builder's cell (0, 0) is found at (1, 1).
    const TCell* cell = book->Sheets[0]->Find(1, 1);
    ASSERT_NE(cell, nullptr) << text;
    EXPECT_EQ(cell->Kind, TCellKind::Date) << text;
    // Serials count days in the 1900 system. 2024-01-31 is 45322, noon adds 0.5, and 06:00 is 0.25
    // of a day. 1900-03-01 is 61 because that system counts a 29 February 1900.
    EXPECT_DOUBLE_EQ(cell->Num, c.Serial) << text;
    // Date gets kDateStyle; DateTime and Time both get kDateTimeStyle.
    EXPECT_EQ(cell->Style, c.Kind == TXlsValueKind::Date ? kDateStyle : kDateTimeStyle) << text;
  }
}

// A workbook of every kind of cell, on two sheets, the 1904 date system.
std::shared_ptr<TWorkbook> Built() {
  // The 1904 system with two sheets counted. The second sheet has no name and no cells, so an
  // empty sheet must cross too.
  TXlsBuilder b(true, 2);
  b.BeginSheet("客戶", 3, 3);
  TXlsValue whole;
  whole.Kind = TXlsValueKind::Int;
  whole.Int = -42;
  b.Cell(0, 0, whole);
  b.Cell(0, 2, Typed(TXlsValueKind::Text, "名稱 \xF0\x9F\x98\x80"));
  b.Cell(2, 1, Number(0.1));
  b.Cell(2, 2, Typed(TXlsValueKind::DateTime, "2024-01-31 12:00:00"));
  b.BeginSheet("", 0, 0);
  return b.Finish();
}

TEST(XlsCells, AWorkbookCrossesToTheParentUnchanged) {
  const auto book = Built();
  // SerializeXls gives the bytes the child sends, and DeserializeXls reads them as the parent
  // does.
  const auto back = DeserializeXls(SerializeXls(*book));
  // The three flags must survive the crossing.
  EXPECT_TRUE(back->FromFile && back->ReadOnlyBiff && back->Date1904);
  ASSERT_EQ(back->Sheets.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const TSheet& a = *book->Sheets[i];
    const TSheet& b = *back->Sheets[i];
    EXPECT_EQ(b.Name, a.Name);
    // The parent's sheets start clean even though the builder filled them.
    EXPECT_FALSE(b.Dirty);
    EXPECT_EQ(b.CellCount, a.CellCount);
    ASSERT_EQ(b.Rows.size(), a.Rows.size());
    for (const auto& [row, data] : a.Rows) {
      const auto& cells = b.Rows.at(row).Cells;
      ASSERT_EQ(cells.size(), data.Cells.size());
      for (std::size_t k = 0; k < cells.size(); ++k) {
        EXPECT_EQ(cells[k].Col, data.Cells[k].Col);
        EXPECT_EQ(cells[k].Kind, data.Cells[k].Kind);
        EXPECT_EQ(cells[k].Style, data.Cells[k].Style);
        // Text cells are compared by their pool strings, other cells by Num.
        if (cells[k].Kind == TCellKind::Text) EXPECT_EQ(back->Strings[cells[k].Str], book->Strings[data.Cells[k].Str]);
        else EXPECT_EQ(cells[k].Num, data.Cells[k].Num);
      }
    }
  }
  // Cells in rows 0 to 2 and columns 0 to 2 give a used range of 3 x 3 = 9.
  EXPECT_EQ(book->Sheets[0]->UsedRange().Cells(), 9);
  // A failure in the child crosses as its reason, which the parent raises unchanged.
  EXPECT_EQ(Reason([] { DeserializeXls(SerializeXlsFailure("libfreexl: a BIFF record is invalid")); }),
            "libfreexl: a BIFF record is invalid");
}

// Bytes from a child that went wrong: every cut, and bytes changed where
// the parent must check them, are refused, never read into a workbook
// that breaks the model's rules.
TEST(XlsCells, DamagedBytesFromTheChildAreRefused) {
  const std::string good = SerializeXls(*Built());
  const std::string damaged = "libfreexl's reader sent a damaged workbook";
  // Every proper prefix, the empty one included, must be refused and never read as a smaller
  // workbook.
  for (std::size_t n = 0; n < good.size(); ++n)
    EXPECT_EQ(Reason([&] { DeserializeXls(good.substr(0, n)); }), damaged) << "cut at " << n;
  EXPECT_EQ(Reason([&] { DeserializeXls(good + "x"); }), damaged) << "trailing bytes";
  // The first cell: after the status, date system, strings and the first
  // sheet's name and count, its row, column, kind and style.
  const std::size_t strings = 1 + 1 + 4 + 4 + StringToUtf8(Built()->Strings[0]).size();
  // Then come the sheet count (4), the name's length (4), "客戶" as 6 UTF-8 bytes and the cell count
  // (8). The first cell's row is at cell, its column at +4, kind at +8, style at +9 and number at
  // +13.
  const std::size_t cell = strings + 4 + 4 + 6 + 8;
  // Returns a copy of good with bytes overwritten at at; the length is unchanged.
  auto with = [&](std::size_t at, std::string_view bytes) {
    std::string s = good;
    s.replace(at, bytes.size(), bytes);
    return s;
  };
  struct {
    const char* Label;
    std::string Bytes;
  } cases[] = {
      {"a status of neither kind", with(0, "\x07")},
      {"a date system of neither kind", with(1, "\x02")},
      {"no sheets", with(strings, std::string(4, '\0'))},
      {"row 0", with(cell, std::string(4, '\0'))},
      {"a row past the last", with(cell, std::string("\x01\x00\x10\x00", 4))},
      {"column 0", with(cell + 4, std::string(4, '\0'))},
      {"a column past the last", with(cell + 4, std::string("\x01\x40\x00\x00", 4))},
      {"a kind no reader makes", with(cell + 8, "\x04")},
      {"a kind past the last", with(cell + 8, "\x09")},
      {"a number with a date style", with(cell + 9, "\xF0\xFF\xFF\xFF")},
      {"a number that is none", with(cell + 13, std::string("\x00\x00\x00\x00\x00\x00\xF8\x7F", 8))},
      {"more cells than the limit", with(strings + 4 + 4 + 6, std::string("\xFF\xFF\xFF\xFF\x00\x00\x00\x00", 8))},
  };
  // Each changed copy must be refused with the same reason as a cut.
  for (const auto& c : cases) EXPECT_EQ(Reason([&] { DeserializeXls(c.Bytes); }), damaged) << c.Label;
  // A text index past the pool, and a cell before the one it follows.
  TWorkbook twoCells;
  twoCells.Strings.push_back(u"x");
  auto sheet = std::make_shared<TSheet>();
  TCell text;
  text.Col = 2;
  text.Kind = TCellKind::Text;
  text.Str = 0;
  // Row key 1 and columns 2 and 3: serialized rows and columns count from 1, since row 0 and
  // column 0 are refused above.
  sheet->Rows[1].Cells.push_back(text);
  text.Col = 3;
  sheet->Rows[1].Cells.push_back(text);
  sheet->CellCount = 2;
  twoCells.Sheets.push_back(sheet);
  const std::string two = SerializeXls(twoCells);
  // Status, date system, pool count, the length and one byte of "x", sheet count, the empty name's
  // length and the cell count lead to the first cell. A text cell holds row, column, kind, style
  // and a 4-byte string index, 17 bytes in all, so the second cell starts 17 bytes later.
  const std::size_t first = 1 + 1 + 4 + 4 + 1 + 4 + 4 + 8, second = first + 4 + 4 + 1 + 4 + 4;
  std::string badIndex = two, backwards = two, again = two;
  // Byte 13 of the second cell lies in its string index; 1 points past a pool that holds one
  // string.
  badIndex[second + 13] = '\x01';
  // A column of 1 lies before the first cell's column 2, and 2 repeats it.
  backwards[second + 4] = '\x01';
  again[second + 4] = '\x02';
  // The unchanged bytes read back, and the second cell is found at row 1, column 3.
  EXPECT_EQ(Reason([&] { DeserializeXls(two)->Sheets.at(0)->Find(1, 3); }), "<no error>");
  EXPECT_EQ(Reason([&] { DeserializeXls(badIndex); }), damaged) << "a text index past the pool";
  EXPECT_EQ(Reason([&] { DeserializeXls(backwards); }), damaged) << "a column before the last";
  EXPECT_EQ(Reason([&] { DeserializeXls(again); }), damaged) << "the same column again";
}

}  // namespace
