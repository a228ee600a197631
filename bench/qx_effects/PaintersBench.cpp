// The control-type painters on one screen: a data-aware grid of 1024 x 768
// (about 40 rows by 10 columns) whose "Bitmap" column decodes a 64 x 64 BMP
// blob in every row at every paint (pictures are not cached) and whose
// "CheckBox" column draws a box per row, against the same paint with the
// two columns shown as text, taken alternately on two grids over the same
// records. "ratio" is of processor time (bench/support/CpuRatios.h).
#include "bench/support/CpuRatios.h"
#include "bench/support/QxGridSets.h"
#include "platform/core/Streams.h"
#include "platform/core/StringList.h"

namespace {

using namespace qxgridsets;

// Eight text fields of the customer shapes, then PIC (a 64 x 64 BMP, in
// four colours) and FLAG ("Y" or "N").
TClientDataSet* PictureSet(TComponent* Owner, int Records) {
  auto* cds = new TClientDataSet(Owner);
  for (const char16_t* name : {u"CODE", u"NAME", u"ADDRESS", u"PHONE", u"CITY", u"CONTACT", u"NOTE", u"MORE"})
    cds->FieldDefs()->Add(name, TFieldType::ftWideString, 30);
  cds->FieldDefs()->Add(u"PIC", TFieldType::ftBlob, 0);
  cds->FieldDefs()->Add(u"FLAG", TFieldType::ftWideString, 1);
  cds->CreateDataSet();
  cds->SetLogChanges(false);
  std::vector<TBytes> pictures;
  for (TColor c : {clRed, clLime, clBlue, clYellow}) {
    TBitmap b;
    b.SetPixelFormat(TPixelFormat::pf24bit);
    b.SetSize(64, 64);
    b.Canvas()->Brush()->SetColor(c);
    b.Canvas()->FillRect(TRect{0, 0, 64, 64});
    b.Canvas()->Ellipse(8, 8, 56, 56);
    TBytesStream s;
    b.SaveToStream(&s);
    pictures.emplace_back(s.Bytes().Data(), static_cast<std::size_t>(s.Size()));
  }
  cds->DisableControls();
  for (int i = 0; i < Records; ++i) {
    cds->Append();
    for (int f = 0; f < 8; ++f) cds->Fields()->Fields(f)->SetAsString(u"客戶資料 " + IntToStr(i * 10 + f));
    static_cast<TBlobField*>(cds->FieldByName(u"PIC"))->SetAsBytes(pictures[static_cast<std::size_t>(i % 4)]);
    cds->FieldByName(u"FLAG")->SetAsString(i % 3 ? u"Y" : u"N");
    cds->Post();
  }
  cds->First();
  cds->EnableControls();
  return cds;
}

Bound PaintersGrid(TClientDataSet* Set, bool Painted) {
  Bound b = MakeBound<TqxDBGrid>();
  auto* g = static_cast<TqxDBGrid*>(b.Grid);
  TStringList selected;
  for (const char16_t* line : {u"CODE\t10\t代碼", u"NAME\t12\t名稱", u"ADDRESS\t16\t地址", u"PHONE\t11\t電話",
                               u"CITY\t8\t城市", u"CONTACT\t10\t聯絡人", u"NOTE\t10\t備註", u"MORE\t10\t其他",
                               u"PIC\t10\t圖片", u"FLAG\t6\t旗標"})
    selected.Add(line);
  g->SetSelected(&selected);
  if (Painted) {
    g->ControlType()->Add(u"PIC;Bitmap;Fit Height");
    g->ControlType()->Add(u"FLAG;CheckBox;Y;N");
  }
  b.Source->SetDataSet(Set);
  return b;
}

void BM_PaintersScreen(benchmark::State& state) {
  Holder();
  static TClientDataSet* set = PictureSet(Holder(), 200);
  static Bound painted = PaintersGrid(set, true);
  static Bound text = PaintersGrid(set, false);
  QxBound().Source->SetDataSet(nullptr);
  PlatformBound().Source->SetDataSet(nullptr);
  const auto paint = [](Bound& b) {
    return [&b] {
      for (int i = 0; i < 5; ++i) {
        b.Grid->Invalidate();
        b.Grid->Update();
      }
    };
  };
  painted.Form->Show();
  text.Form->Show();
  cpuratio::CompareAlternately(state, paint(painted), paint(text));
  state.counters["rows"] = static_cast<double>(painted.Grid->VisibleRowCount());
  painted.Form->Hide();
  text.Form->Hide();
}

}  // namespace

BENCHMARK(BM_PaintersScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
