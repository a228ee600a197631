// The data-aware dialogs on a grid of twenty mixed fields with Chinese
// texts (bench/support/QxGridSets.h), each case against a plain reference
// in the same run, alternately, after one untimed round of each:
//   - the export to a file as delimited quoted text, HTML and SYLK at 10^4
//     and 10^5 records, against the same records walked with First/Next,
//     each field's display text made into the same markup with plain
//     appends, one code-page conversion per record, written through a
//     buffered stream (SYLK: kept, then written at the end);
//   - the HTML export to the clipboard at 10^4, against the same markup
//     placed with TClipboard and one SetClipboardData;
//   - constructing 100 TqxDBGrid (export options, title menu form, filter
//     dialog) against 100 platform TDBGrid;
//   - the filter dialog's record filter (ApplyFilter with one criterion) at
//     10^5 records against the data set's own Filter with the same meaning.
// Counters as Alternately.h gives them (times here, the peak heap growth of
// each side in bench_qx_dialogs_memory) and, for files, the file's size.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/CpuRatios.h"
#include "bench/support/QxGridSets.h"
#include "platform/core/CodePages.h"
#include "platform/core/Streams.h"
#include "platform/core/SysRoutines.h"
#include "platform/ui/Clipbrd.h"
#include "source/windows/dialogs/qxexport.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/edits/QxEdits.h"

#include "bench/qx_dialogs/Alternately.h"

namespace {

using namespace qxgridsets;
using namespace qxdialogsbench;
using O = TqxExportSaveOption;

// The exports' folder, a few hundred megabytes by the end of a run: removed when the program ends,
// so that repeated runs do not fill the disk.
std::string Folder() {
  struct Owned {
    std::string Dir;
    Owned() : Dir(std::filesystem::temp_directory_path() / ("qx-dialogs-bench-" + std::to_string(getpid()))) {
      std::filesystem::create_directories(Dir);
    }
    ~Owned() {
      std::error_code ignored;
      std::filesystem::remove_all(Dir, ignored);
    }
  };
  static const Owned folder;
  return folder.Dir;
}

TqxDBGrid* Grid(int Records) {
  static bool edits = (InitializeQxEdits(), true);
  (void)edits;
  TClientDataSet* cds = WideSetOf(Records);
  Bound& b = QxBound();
  PlatformBound().Source->SetDataSet(nullptr);
  if (b.Source->DataSet() != cds) b.Source->SetDataSet(cds);
  b.Grid->Update();
  return static_cast<TqxDBGrid*>(b.Grid);
}

TqxExportOptions* Options(TqxDBGrid* g, TqxGridExportType Type, TqxExportSaveOptions Opts, const char* File) {
  auto* o = DynCast<TqxExportOptions>(g->ExportOptions());
  o->SetExportType(Type);
  o->SetOptions(Opts);
  o->SetDelimiter(u",");
  o->SetFileName(Utf8ToString(Folder() + "/" + File));
  return o;
}

// A stream writer that keeps 64 KB before each write.
class Buffered {
 public:
  explicit Buffered(const std::string& File) : file_(Utf8ToString(File), fmCreate) { buf_.reserve(kSize); }
  ~Buffered() { Flush(); }
  void Write(const std::string& Bytes) {
    buf_ += Bytes;
    if (buf_.size() >= kSize) Flush();
  }
  void Flush() {
    if (!buf_.empty()) file_.WriteBuffer(buf_.data(), static_cast<Integer>(buf_.size()));
    buf_.clear();
  }

 private:
  static constexpr std::size_t kSize = 64 * 1024;
  TFileStream file_;
  std::string buf_;
};

// The reference's record walk: Line(fields) per record, one conversion each.
template <class Line>
void Walk(TDataSet* ds, Line&& line) {
  ds->DisableControls();
  const TBookmark mark = ds->GetBookmark();
  const Integer n = ds->FieldCount();
  std::vector<TField*> fields;
  for (Integer i = 0; i < n; ++i) fields.push_back(ds->Fields()->Fields(i));
  for (ds->First(); !ds->Eof(); ds->Next()) line(fields);
  ds->GotoBookmark(mark);
  ds->EnableControls();
}

String Quoted(const String& s) {
  if (s.empty()) return s;
  String out = u"\"";
  for (const Char c : s) {
    out += c;
    if (c == u'"') out += u'"';
  }
  return out + u"\"";
}

void TextExport(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  TqxDBGrid* g = Grid(records);
  TqxExportOptions* o = Options(g, TqxGridExportType::qxgetTxt, DefaultQxExportSaveOptions, "text.csv");
  const std::string refFile = Folder() + "/text-ref.csv";
  Alternately(
      state, [&] { o->Save(); },
      [&] {
        Buffered out(refFile);
        Walk(g->DataSource()->DataSet(), [&](const std::vector<TField*>& fields) {
          String line;
          for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i) line += u',';
            line += Quoted(fields[i]->DisplayText());
          }
          line += u"\r\n";
          out.Write(EncodeCodePage(line, CP_ACP));
        });
      });
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(Folder() + "/text.csv"));
}

String HtmlRow(const std::vector<TField*>& fields) {
  String row = u"<TR VALIGN=\"TOP\" STYLE=\"font-family: Tahoma;font-size: 8 pt;color:#000000;\">\r\n";
  for (TField* f : fields) {
    const String t = f->DisplayText();
    row += u"<TD NOWRAP ALIGN=\"left\" WIDTH=\"100\" SCOPE=\"row\">";
    row += t.empty() ? String(u"&nbsp;") : t;
    row += u"</TD>\r\n";
  }
  return row + u"</TR>\r\n";
}

void HtmlExport(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  TqxDBGrid* g = Grid(records);
  TqxExportOptions* o = Options(g, TqxGridExportType::qxgetHTML, DefaultQxExportSaveOptions, "table.htm");
  const std::string refFile = Folder() + "/table-ref.htm";
  Alternately(
      state, [&] { o->Save(); },
      [&] {
        Buffered out(refFile);
        out.Write("<HTML>\r\n<BODY>\r\n<TABLE>\r\n<TBODY>\r\n");
        Walk(g->DataSource()->DataSet(),
             [&](const std::vector<TField*>& fields) { out.Write(EncodeCodePage(HtmlRow(fields), CP_ACP)); });
        out.Write("</TBODY>\r\n</BODY>\r\n</TABLE>\r\n</HTML>\r\n");
      });
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(Folder() + "/table.htm"));
}

void SylkExport(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  TqxDBGrid* g = Grid(records);
  TqxExportOptions* o = Options(g, TqxGridExportType::qxgetSYLK, DefaultQxExportSaveOptions, "sheet.slk");
  const std::string refFile = Folder() + "/sheet-ref.slk";
  Alternately(
      state, [&] { o->Save(); },
      [&] {
        std::string body;
        Integer y = 1;
        Walk(g->DataSource()->DataSet(), [&](const std::vector<TField*>& fields) {
          String rec;
          const String ys = IntToStr(++y);
          for (std::size_t i = 0; i < fields.size(); ++i) {
            rec += u"F;SLTRBM1;FG0L;Y" + ys + u";X" + IntToStr(static_cast<Integer>(i) + 1) + u"\r\n";
            rec += u"C;K" + Quoted(fields[i]->DisplayText()) + u"\r\n";
          }
          body += EncodeCodePage(rec, CP_ACP);
        });
        Buffered out(refFile);
        out.Write("ID;PK7K 3000;N;E\r\nB;Y" + std::to_string(y) + ";X20\r\n");
        out.Write(body);
        out.Write("E");
      });
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(Folder() + "/sheet.slk"));
  if (heapcount::kCounting)
    state.counters["heap_per_file"] = state.counters["heap_ours"] / state.counters["file_bytes"];
}

void HtmlClipboard(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  TqxDBGrid* g = Grid(records);
  TqxExportOptions* o =
      Options(g, TqxGridExportType::qxgetHTML, DefaultQxExportSaveOptions + O::esoClipboard, "clip.htm");
  const UINT format = RegisterClipboardFormat(u"HTML Format");
  Alternately(
      state, [&] { o->Save(); },
      [&] {
        String text = u"<HTML>\r\n<BODY>\r\n<TABLE>\r\n<TBODY>\r\n";
        Walk(g->DataSource()->DataSet(), [&](const std::vector<TField*>& fields) { text += HtmlRow(fields); });
        text += u"</TBODY>\r\n</BODY>\r\n</TABLE>\r\n</HTML>\r\n";
        const std::string bytes = StringToUtf8(text);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, bytes.size() + 1);
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
        Clipboard()->Open();
        Clipboard()->SetAsText(text);
        SetClipboardData(format, block);
        Clipboard()->Close();
      });
}

void Construct(benchmark::State& state) {
  Grid(100);
  TForm* f = headlessform::MakeForm(400, 300);
  Alternately(
      state,
      [&] {
        for (int i = 0; i < 100; ++i) delete new TqxDBGrid(f);
      },
      [&] {
        for (int i = 0; i < 100; ++i) delete new TDBGrid(f);
      });
  // Heap a grid holds beyond the platform's: made and kept, 100 of each.
  if (!heapcount::kCounting) return;
  std::vector<TComponent*> kept;
  Side o, r;
  Measure(o, [&] {
    for (int i = 0; i < 100; ++i) kept.push_back(new TqxDBGrid(f));
  });
  for (TComponent* c : kept) delete c;
  kept.clear();
  Measure(r, [&] {
    for (int i = 0; i < 100; ++i) kept.push_back(new TDBGrid(f));
  });
  for (TComponent* c : kept) delete c;
  state.counters["heap_beyond_per_grid"] = (o.heap - r.heap) / 100;
}

// ---- The record filter -------------------------------------------------------------------------

// ApplyFilter with one criterion on the 20-field set of 10^5 records (1 KB
// memos for the memo case), against the data set's own Filter with the same
// meaning, both without letter case. Each side starts from an unfiltered
// set. Arg: 0 start of a text, 1 an exact integer, 2 a date range, 3 a memo
// text anywhere.
void RecordFilter(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  TClientDataSet* cds = WideSetOf(100000, kind == 3 ? 1024 : 60);
  static TDataSource* source = new TDataSource(Holder());
  static TqxFilterDialog* dialog = [] {
    auto* d = new TqxFilterDialog(Holder());
    d->SetDataSource(source);
    return d;
  }();
  source->SetDataSet(cds);
  struct Case {
    const char16_t* field;
    TqxFilterMatchType match;
    const char16_t *value, *min, *max, *filter;
  };
  static const Case cases[] = {
      {u"NAME", TqxFilterMatchType::fdMatchStart, u"客戶名稱 1", u"", u"", u"[NAME]='客戶名稱 1*'"},
      {u"QTY", TqxFilterMatchType::fdMatchExact, u"5", u"", u"", u"[QTY]=5"},
      {u"JOINED", TqxFilterMatchType::fdMatchRange, u"", u"2005/1/1", u"2010/12/31",
       u"[JOINED]>='2005/1/1' and [JOINED]<='2010/12/31'"},
      {u"MEMO", TqxFilterMatchType::fdMatchAny, u"77備忘錄", u"", u"", u"[MEMO] like '%77備忘錄%'"},
  };
  const Case& c = cases[kind];
  dialog->ClearFilter();
  TqxFieldInfo* info = dialog->AddFieldInfo();
  info->FieldName = c.field;
  info->MatchType = c.match;
  info->FilterValue = c.value;
  info->MinValue = c.min;
  info->MaxValue = c.max;
  Integer ours = 0, ref = 0;
  Alternately(
      state,
      [&] {
        cds->SetFiltered(false);
        cds->SetFilter(String());
        dialog->ApplyFilter();
        ours = cds->RecordCount();
      },
      [&] {
        cds->SetFiltered(false);
        cds->SetOnFilterRecord(nullptr);
        cds->SetFilterOptions({TFilterOption::foCaseInsensitive});
        cds->SetFilter(c.filter);
        cds->SetFiltered(true);
        ref = cds->RecordCount();
      });
  cds->SetFiltered(false);
  cds->SetFilter(String());
  source->SetDataSet(nullptr);
  if (ours != ref || ours == 0) state.SkipWithError("the two sides kept different records");
  state.counters["records"] = ours;
}

}  // namespace

BENCHMARK(TextExport)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(HtmlExport)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SylkExport)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(HtmlClipboard)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Construct)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RecordFilter)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
