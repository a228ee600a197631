// The grid export's HTML and SYLK writers on any cell texts: the input is
// a selector byte (HTML or SYLK, quotes, record numbers, title lines, the
// delimiter of the values), then the values of a two-column grid (UTF-8,
// one per line; control characters other than TAB, CR and LF become "?",
// since no field holds them as typed text). The HTML file is read back by
// libxml2 in the ANSI code page: one row per record, each cell's text the
// grid's text as the code page keeps it (no markup the data made). Every
// SYLK line is a whole record: a known record type, no CR or LF inside, a
// cell's value present with its ";" doubled, and "E" at the end.
#include <string>
#include <vector>

#include "../FuzzTarget.h"
#include "platform/core/CodePages.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Forms.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/dialogs/qxexport.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/grid/QxGrid.h"
#include "source/windows/grid/Qxdbgrid.h"
#include "tests/source/windows/dialogs/QxHtmlCells.h"

namespace {

using O = TqxExportSaveOption;

String Clean(std::string_view Bytes) {
  String s = Utf8ToString(std::string(Bytes));
  for (Char& c : s)
    if (c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') c = u'?';
  return s;
}

// What a cell of the file reads as: the code page's version of the grid's
// text without trailing blanks, line breaks dropped (they became <BR>), a
// lone CR read as LF; an empty cell is a no-break space.
String Expected(const String& Shown) {
  String t = DecodeCodePage(EncodeCodePage(TrimRight(Shown), CP_ACP), CP_ACP);
  if (t.empty()) return String(1, u'\u00A0');
  String out;
  for (std::size_t k = 0; k < t.size(); ++k) {
    if (t[k] == u'\r' && k + 1 < t.size() && t[k + 1] == u'\n') {
      ++k;
      continue;
    }
    out += t[k] == u'\r' ? u'\n' : t[k];
  }
  return out;
}

String Normalised(String S) {
  for (Char& c : S)
    if (c == u'\r') c = u'\n';
  return S;
}

void CheckSylk(const String& Out) {
  if (Out.empty() || Out.back() != u'E') FuzzFail("the sheet does not end with E");
  std::size_t at = 0;
  for (std::size_t end; (end = Out.find(u"\r\n", at)) != String::npos; at = end + 2) {
    const String line = Out.substr(at, end - at);
    if (line.find_first_of(u"\r\n") != String::npos) FuzzFail("a line break inside a record");
    if (line.empty()) continue;
    if (String(u"IPBOFC").find(line[0]) == String::npos) FuzzFail("a line that is no record");
    if (line.rfind(u"C;K", 0) == 0) {
      const String value = line.substr(3);
      if (value.empty()) FuzzFail("a cell record without a value");
      for (std::size_t k = 0; k < value.size(); ++k)
        if (value[k] == u';') {
          if (k + 1 >= value.size() || value[k + 1] != u';') FuzzFail("a single ; inside a value");
          ++k;
        }
    }
  }
  if (Out.substr(at) != u"E") FuzzFail("text after the last record");
}

}  // namespace

FERROWICK_FUZZ_TARGET() {
  static TForm* form = [] {
    setenv("FERROWICK_UI", "headless", 0);
    RegisterUiClasses();
    InitializeQxDialogs();
    InitializeQxIntl();
    RegisterQxGridClasses();
    auto* f = new TForm(Application, 0);
    f->SetBounds(0, 0, 600, 400);
    return f;
  }();
  TFuzzInput in(Data, Size);
  const std::uint8_t pick = in.Byte();
  const bool sylk = pick & 1;
  TFreePtr<TClientDataSet> cds(new TClientDataSet(form));
  cds->FieldDefs()->Add(u"NAME", TFieldType::ftWideString, 300);
  cds->FieldDefs()->Add(u"NOTE", TFieldType::ftWideString, 300);
  cds->CreateDataSet();
  std::vector<String> values;
  while (!in.Empty() && values.size() < 40) values.push_back(Clean(in.Part('\x1e')));
  if (values.size() % 2) values.emplace_back();
  for (std::size_t k = 0; k < values.size(); k += 2) cds->AppendRecord({Variant(values[k]), Variant(values[k + 1])});
  cds->First();
  TFreePtr<TDataSource> source(new TDataSource(form));
  source->SetDataSet(cds.get());
  TFreePtr<TqxDBGrid> grid(new TqxDBGrid(form));
  TqxDBGrid* g = grid.get();
  g->SetBounds(0, 0, 580, 380);
  g->SetParent(form);
  g->SetDataSource(source.get());
  g->SetTitleLines(1 + ((pick >> 4) & 3));
  g->HandleNeeded();
  auto* o = DynCast<TqxExportOptions>(g->ExportOptions());
  o->SetExportType(sylk ? TqxGridExportType::qxgetSYLK : TqxGridExportType::qxgetHTML);
  TqxExportSaveOptions opts = DefaultQxExportSaveOptions;
  if (pick & 2) opts -= O::esoDblQuoteFields;
  if (pick & 4) opts += O::esoShowRecordNo;
  if (pick & 8) opts -= O::esoShowHeader;
  o->SetOptions(opts);
  o->SetFileName(u"fuzz.htm");
  TMemoryStream ms;
  o->ExportToStream(&ms);
  const std::string bytes(static_cast<const char*>(ms.Memory()), static_cast<std::size_t>(ms.Size()));
  if (sylk) {
    CheckSylk(DecodeCodePage(bytes, CP_ACP));
    return;
  }
  const auto rows = qxtest::HtmlCells(bytes, "CP950");
  const std::size_t head = (pick & 8) ? 0 : 3;
  if (rows.size() != head + values.size() / 2) FuzzFail("the rows read back are not the records");
  const std::size_t first = (pick & 4) ? 1 : 0;
  cds->First();
  for (std::size_t r = head; r < rows.size(); ++r, cds->Next()) {
    if (rows[r].size() != first + 2) FuzzFail("a row without its two cells");
    for (Integer i = 0; i < 2; ++i)
      if (Normalised(rows[r][first + i]) != Normalised(Expected(g->GetFieldValue(i))))
        FuzzFail("a cell's text read back differs from the grid's");
  }
}
