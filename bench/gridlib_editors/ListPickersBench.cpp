// The multi-column and the detail pickers, each against a reference
// measured in the same run (processor time, ratios through CpuRatios.h):
//  - opening the multi-column picker with 10^4 items of three columns, one
//    auto-sized, up to its first paint, against a plain TStringGrid on a
//    borderless form of the same size holding the same texts (filled before
//    the timing, as the picker's items are), its column measured the same
//    way, shown and painted (aim: at most 2x);
//  - typing ten characters into the multi-column picker with 10^4 lookup
//    entries (one completion per key), against a plain prefix scan of the
//    same list upper-cased, once per key (aim: at most 1.5x);
//  - painting the detail picker's list of 20 visible items with images and
//    markup notes, against DrawMarkup of the same notes and DrawText of the
//    same captions at the same places (aim: at most 1.5x).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/gridlib_editors/EditorUnits.h"
#include "bench/support/CpuRatios.h"
#include "gridlib/editors/VynDetailDropDown.h"
#include "gridlib/editors/VynMultiColumnDropDown.h"
#include "gridlib/render/QyrHTMLE.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/ImgList.h"
#include "platform/grids/Grids.h"
#include "platform/ui/Forms.h"

namespace {

String Cell(Integer Row, Integer Col) {
  static const char16_t* const words[] = {u"Entry", u"Customer name", u"Amount"};
  return String(words[Col]) + IntToStr(100000 + Row).substr(1);
}

struct FormAccess : TVynCustomDropDown {
  static TDropDownForm* Of(TVynCustomDropDown* D) { return (D->*&FormAccess::DropDownForm)(); }
};

// A shown form holding a focused multi-column picker with Count items.
TVynMultiColumnDropDown* MultiColumn(TForm*& Form, Integer Count) {
  Form = TForm::CreateNew<TForm>(Application);
  Form->SetBounds(0, 0, 400, 200);
  auto* p = new TVynMultiColumnDropDown(Form);
  p->SetParent(Form);
  p->SetBounds(10, 10, 200, 21);
  for (Integer c = 0; c < 3; ++c) p->Columns()->Add()->SetHeader(u"Column " + IntToStr(c));
  p->Columns()->Items(1)->SetAutoSize(true);
  p->BeginUpdate();
  for (Integer r = 0; r < Count; ++r) {
    TDropDownItem* item = p->Items()->Add();
    for (Integer c = 0; c < 3; ++c) item->Text()->Add(Cell(r, c));
  }
  p->EndUpdate();
  Form->Show();
  p->SetFocus();
  Application->ProcessMessages();
  return p;
}

void BM_MultiColumnOpening(benchmark::State& state) {
  StartEditorUnits();
  constexpr Integer count = 10000;
  TForm* form = nullptr;
  TVynMultiColumnDropDown* p = MultiColumn(form, count);
  p->ShowDropDown();
  TDropDownForm* dropForm = FormAccess::Of(p);
  const TRect bounds = dropForm->BoundsRect();
  const TRect gridBounds = p->ColGrid()->BoundsRect();
  p->HideDropDown(false);
  Application->ProcessMessages();

  TForm* plain = TForm::CreateNew<TForm>(Application);
  plain->SetBorderStyle(TFormBorderStyle::bsNone);
  plain->SetBoundsRect(bounds);
  auto* grid = new TStringGrid(plain);
  grid->SetParent(plain);
  grid->SetBoundsRect(gridBounds);
  grid->SetFixedCols(0);
  // The texts are in the grid before the timing, as the picker's items are
  // in the picker.
  grid->SetColCount(3);
  grid->SetRowCount(count + 1);
  for (Integer c = 0; c < 3; ++c) grid->SetCells(c, 0, u"Column " + IntToStr(c));
  for (Integer r = 0; r < count; ++r)
    for (Integer c = 0; c < 3; ++c) grid->SetCells(c, r + 1, Cell(r, c));
  const auto reference = [&] {
    TCanvas* canvas = plain->Canvas();
    Integer widest = 0;
    for (Integer r = 0; r < count; ++r) {
      const String s = grid->CellsRef(1, r + 1);
      TRect box{0, 0, 1000, 500};
      DrawTextW(canvas->Handle(), s.c_str(), static_cast<int>(s.size()), &box,
                DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
      widest = std::max(widest, box.Width() + 6);
    }
    grid->SetColWidths(1, widest);
    plain->Show();
    UpdateWindow(plain->Handle());
    UpdateWindow(grid->Handle());
    plain->Hide();
    Application->ProcessMessages();
  };
  const auto ours = [&] {
    p->ShowDropDown();
    UpdateWindow(dropForm->Handle());
    UpdateWindow(p->ColGrid()->Handle());
    p->HideDropDown(false);
    Application->ProcessMessages();
  };
  cpuratio::CompareAlternately(state, ours, reference);
  plain->Free();
  form->Free();
}
BENCHMARK(BM_MultiColumnOpening)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MultiColumnTyping(benchmark::State& state) {
  StartEditorUnits();
  constexpr Integer count = 10000;
  TForm* form = nullptr;
  TVynMultiColumnDropDown* p = MultiColumn(form, count);
  // The last entry's text: the later keys scan the whole list.
  const String typed = u"entry09999";
  std::vector<String> upper;
  for (const String& s : p->LookupItems()) upper.push_back(AnsiUpperCase(s));
  Integer found = -1, sink = 0;
  const auto ours = [&] {
    p->SetText(u"");
    const HWND h = p->Handle();
    for (Char c : typed) SendMessageW(h, WM_CHAR, c, 0);
    found = p->ItemIndex();
  };
  const auto reference = [&] {
    for (std::size_t n = 1; n <= typed.size(); ++n) {
      const String key = AnsiUpperCase(typed.substr(0, n));
      for (std::size_t i = 0; i < upper.size(); ++i)
        if (upper[i].compare(0, key.size(), key) == 0) {
          sink += static_cast<Integer>(i);
          break;
        }
    }
  };
  cpuratio::CompareAlternately(state, ours, reference);
  benchmark::DoNotOptimize(sink);
  if (found != count - 1) state.SkipWithError("the typed text did not complete to the last entry");
  form->Free();
}
BENCHMARK(BM_MultiColumnTyping)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_DetailPaint(benchmark::State& state) {
  StartEditorUnits();
  constexpr Integer count = 20, height = 30, width = 260;
  TForm* form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(0, 0, 400, 200);
  auto* images = new TImageList(form);
  TBitmap bmp;
  bmp.SetSize(16, 16);
  bmp.Canvas()->Brush()->SetColor(0x3070C0);
  bmp.Canvas()->FillRect(TRect{0, 0, 16, 16});
  images->Add(&bmp, nullptr);
  auto* p = new TVynDetailDropDown(form);
  p->SetParent(form);
  p->SetBounds(10, 10, 200, 21);
  p->SetImages(images);
  p->SetItemHeight(height);
  p->SetDropDownWidth(width);
  p->SetDropDownHeight(count * height + 20);
  p->DropDownHeader()->SetVisible(false);
  p->DropDownFooter()->SetVisible(false);
  for (Integer i = 0; i < count; ++i) {
    TDetailItem* item = p->Items()->Add();
    item->SetCaption(u"Item " + IntToStr(i));
    item->SetImageIndex(0);
    item->SetNotes(u"<b>Note</b> of <font color=\"clRed\">item " + IntToStr(i) + u"</font>, <i>kept short</i>");
  }
  form->Show();
  p->SetFocus();
  Application->ProcessMessages();
  p->ShowDropDown();
  TCustomItemSelector* panel = p->Selector()->SelectorPanel();
  if (p->Selector()->GetVisibleItemCount() < count) state.SkipWithError("not every item is in view");
  std::vector<TRect> rects;
  for (Integer i = 0; i < count; ++i) {
    TRect r;
    panel->GetItemRect(i, r);
    rects.push_back(r);
  }
  TSize panelSize{panel->Width(), panel->Height()};
  TBitmap target;
  target.SetSize(panelSize.cx, panelSize.cy);
  TCanvas* c = target.Canvas();
  const auto reference = [&] {
    for (Integer i = 0; i < count; ++i) {
      TRect r = rects[i];
      TDetailItem* item = p->Items()->Items(i);
      r.Left += 16 + 4 + 4;
      r.Top += 2;
      const String& caption = item->Caption();
      TRect t = r;
      DrawTextW(c->Handle(), caption.c_str(), static_cast<int>(caption.size()), &t,
                DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
      r.Top += c->TextHeight(u"gh");
      TDrawMarkupParams m;
      m.Text = item->Notes();
      m.R = r;
      m.WordWrap = true;
      DrawMarkup(c, m);
    }
  };
  const auto ours = [&] {
    panel->Invalidate();
    UpdateWindow(panel->Handle());
  };
  cpuratio::CompareAlternately(state, ours, reference);
  p->HideDropDown(true);
  form->Free();
}
BENCHMARK(BM_DetailPaint)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
