// The locate routine's memo scan: a search "anywhere" from the first record
// over 10^4 wide memos of about 1 KB of rich text (Chinese written as \u
// escapes, four paragraphs), against the same search over plain-text memos
// holding the same text, alternately, after one untimed round of each. The
// text sought stands only in the last record, so both scan every record.
// Counters as Alternately.h gives them.
#include "bench/support/CpuRatios.h"
#include "bench/support/QxGridSets.h"
#include "source/windows/dialogs/Qxlocate.h"

#include "bench/qx_dialogs/Alternately.h"

namespace {

constexpr int kRecords = 10000;

// Four paragraphs of a customer's history; Record marks each record.
std::vector<String> Paragraphs(int Record) {
  std::vector<String> p;
  for (int i = 0; i < 4; ++i)
    p.push_back(u"客戶往來紀錄第" + IntToStr(i + 1) + u"段：Customer " + IntToStr(Record) +
                u" called about the order, 已寄出報價單與樣品，等待回覆。Follow up next week.");
  return p;
}

String PlainText(int Record) {
  String s;
  for (const String& p : Paragraphs(Record)) s += (s.empty() ? u"" : u"\r\n") + p;
  return s;
}

// The same paragraphs as rich text: characters above 0x7F as \uN?, a bold
// word, a paragraph mark between paragraphs.
String RichText(int Record) {
  String s = u"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;}\\f0\\fs20 ";
  bool first = true;
  for (const String& p : Paragraphs(Record)) {
    if (!first) s += u"\\par ";
    first = false;
    s += u"{\\b ";
    for (Char c : p) {
      if (c > 0x7F) s += u"\\u" + IntToStr(static_cast<int>(c)) + u"?";
      else s += c;
    }
    s += u"}";
  }
  return s + u"\\par}";
}

TClientDataSet* Memos(bool Rich) {
  auto* cds = new TClientDataSet(qxgridsets::Holder());
  cds->FieldDefs()->Add(u"ID", TFieldType::ftInteger, 0);
  cds->FieldDefs()->Add(u"NOTE", TFieldType::ftWideMemo, 0);
  cds->CreateDataSet();
  cds->SetLogChanges(false);
  cds->DisableControls();
  for (int i = 0; i < kRecords; ++i) {
    const int mark = i == kRecords - 1 ? 999999 : i;
    cds->AppendRecord({Variant(i), Variant(Rich ? RichText(mark) : PlainText(mark))});
  }
  cds->First();
  cds->EnableControls();
  return cds;
}

void LocateAnywhereInMemos(benchmark::State& state) {
  static TClientDataSet* rich = Memos(true);
  static TClientDataSet* plain = Memos(false);
  state.counters["rich_chars"] = static_cast<double>(RichText(0).size());
  state.counters["plain_chars"] = static_cast<double>(PlainText(0).size());
  const String needle = u"customer 999999 CALLED";
  auto search = [&](TClientDataSet* cds) {
    cds->First();
    if (!qxLocateValue(true, cds, u"NOTE", needle, TqxLocateMatchType::mtPartialMatchAny, false, false))
      state.SkipWithError("not found");
  };
  qxdialogsbench::Alternately(state, [&] { search(rich); }, [&] { search(plain); });
}

}  // namespace

BENCHMARK(LocateAnywhereInMemos)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
