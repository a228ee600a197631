// The export's test fixture: the edits fixture (the combo cells need the
// edits' start-up) with a small grid of goods whose labels and values are
// Traditional Chinese, and the export's bytes read back.
#pragma once

#include <functional>
#include <string>

#include "platform/core/CodePages.h"
#include "platform/core/Streams.h"
#include "source/windows/dialogs/qxexport.h"
#include "tests/source/windows/edits/QxEditsTestSupport.h"

// The grid's export events as plain functions.
class TExportHooks : public TObject {
 public:
  std::function<void(TField*, bool&)> field;
  void Field(TqxDBGrid*, TField* F, bool& Accept) {
    if (field) field(F, Accept);
  }
  std::function<void(TField*, TFont*, TBrush*)> cell;
  void Cell(TObject*, TField* F, TGridDrawState, bool, TFont* Font, TBrush* Brush) {
    if (cell) cell(F, Font, Brush);
  }
  std::function<void(const String&, TFont*, TBrush*, TAlignment&)> title;
  void Title(TObject*, String Name, TFont* Font, TBrush* Brush, TAlignment& Alignment) {
    if (title) title(Name, Font, Brush, Alignment);
  }
  std::function<void(TField*, String&)> format;
  void Format(TqxDBGrid*, TField* F, String& Format) {
    if (format) format(F, Format);
  }
  Integer clicks = 0;
  void Click(TObject*) { ++clicks; }
  // Hooks every event of G.
  void Attach(TqxDBGrid* G) {
    G->OnExportField = TqxExportFieldEvent(this, &TExportHooks::Field);
    G->OnCalcCellColors = TCalcCellColorsEvent(this, &TExportHooks::Cell);
    G->OnCalcTitleAttributes = TCalcTitleAttributesEvent(this, &TExportHooks::Title);
    G->OnExportSYLKFormat = TqxExportSYLKFormatEvent(this, &TExportHooks::Format);
  }
};

class QxExportFixture : public QxEditsFixture {
 protected:
  TExportHooks hooks;
  // NAME (string 20, shown 6 wide, 品名), NOTE (string 20, shown 8 wide,
  // 說明), QTY (integer, shown 4 wide, right-aligned, 數量); the records
  // 茶葉 / 說"好" / 5, empty / empty / 12, LongerName12 / a CR LF b / -3.
  TClientDataSet* goods() {
    cds = qxtest::MakeDataSet(
        form,
        {{u"NAME", TFieldType::ftString, 20}, {u"NOTE", TFieldType::ftString, 20}, {u"QTY", TFieldType::ftInteger, 0}},
        {{Variant(u"茶葉"), Variant(u"說\"好\""), Variant(5)},
         {Variant(u""), Variant(u""), Variant(12)},
         {Variant(u"LongerName12"), Variant(u"a\r\nb"), Variant(-3)}});
    const char16_t* labels[] = {u"品名", u"說明", u"數量"};
    const Integer widths[] = {6, 8, 4};
    for (Integer i = 0; i < 3; ++i) {
      cds->Fields()->Fields(i)->SetDisplayLabel(labels[i]);
      cds->Fields()->Fields(i)->SetDisplayWidth(widths[i]);
    }
    source->SetDataSet(cds);
    return cds;
  }
  // The goods in a grid on the shown form (the grid maps its fields as its
  // window is made).
  TqxDBGrid* goodsGrid() {
    goods();
    TqxDBGrid* g = makeGrid();
    show(form);
    return g;
  }
  static TqxExportOptions* options(TqxDBGrid* g) { return DynCast<TqxExportOptions>(g->ExportOptions()); }
  // The bytes of one export into a stream.
  static std::string run(TqxDBGrid* g) {
    TMemoryStream ms;
    options(g)->ExportToStream(&ms);
    return std::string(static_cast<const char*>(ms.Memory()), static_cast<std::size_t>(ms.Size()));
  }
  static std::string ansi(const String& Text) { return EncodeCodePage(Text, CP_ACP); }
  static String text(const std::string& Bytes) { return DecodeCodePage(Bytes, CP_ACP); }
  static String sp(Integer N) { return String(static_cast<std::size_t>(N), u' '); }
};
