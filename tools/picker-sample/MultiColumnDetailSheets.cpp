// multicolumn-picker.png: the multi-column picker open in three styles,
// an item chosen (the selected row) and a Chinese text in the list, the
// middle column auto-sized. detail-picker.png: the detail picker closed
// and open, items with pictures, Chinese captions and markup notes, one
// chosen and one without notes.
#include <memory>

#include "Sheets.h"
#include "gridlib/editors/VynDetailDropDown.h"
#include "gridlib/editors/VynMultiColumnDropDown.h"
#include "platform/graphics/ImgList.h"

namespace {

// Three columns of 330 pixels, one multi-column picker per style, each shown open.
bool MultiColumnSheet(const std::string& Folder) {
  using namespace toolsupport;
  const struct {
    const char16_t* Title;
    TZUVStyle Style;
  } scenes[] = {{u"Office 2007 Luna", TZUVStyle::tsOffice2007Luna},
                {u"Windows 7", TZUVStyle::tsWindows7},
                {u"Office 2003 Blue", TZUVStyle::tsOffice2003Blue}};
  // Six rows of three texts, one per column added below: Code, Name and City.
  const char16_t* rows[][3] = {{u"A01", u"Alder & Co.", u"Taipei"},   {u"B02", u"Birch Trading", u"臺中"},
                               {u"C03", u"Cedar", u"Tainan"},         {u"D04", u"大同公司", u"Kaohsiung"},
                               {u"E05", u"Elm Works", u"Hsinchu"},    {u"F06", u"Fir", u"Keelung"}};
  constexpr Integer kCell = 330, kHeight = 320;
  std::unique_ptr<TBitmap> shot(NewShot(3 * kCell, kHeight));
  for (Integer i = 0; i < 3; ++i) {
    TForm* f = NewForm(kCell - 20, 40);
    f->SetBorderStyle(TFormBorderStyle::bsNone);
    f->SetLeft(100);
    f->SetTop(100);
    auto* p = new TVynMultiColumnDropDown(f);
    p->SetParent(f);
    p->SetBounds(5, 8, 160, 22);
    // Code gets a fixed 50 pixels, Name sizes itself, and City is right-aligned.
    for (const char16_t* h : {u"Code", u"Name", u"City"}) p->Columns()->Add()->SetHeader(h);
    p->Columns()->Items(0)->SetWidth(50);
    p->Columns()->Items(1)->SetAutoSize(true);
    p->Columns()->Items(2)->SetAlignment(TAlignment::taRightJustify);
    p->SetColumnSizeWithDropDown(false);
    p->SetDropDownHeight(230);
    // The six items are added between BeginUpdate and EndUpdate.
    p->BeginUpdate();
    for (auto& r : rows) {
      TDropDownItem* item = p->Items()->Add();
      for (const char16_t* s : r) item->Text()->Add(s);
    }
    p->EndUpdate();
    p->SetComponentStyle(scenes[i].Style);
    // Each style chooses a different row: B02, C03 and D04 for i = 0, 1 and 2.
    p->SetItemIndex(i + 1);
    f->Show();
    p->SetFocus();
    p->ShowDropDown();
    Pump();
    Label(*shot, i * kCell + 4, 4, scenes[i].Title);
    const TPoint origin{f->Left() - 5, f->Top() - 24};
    GrabWindow(f->Handle(), *shot, origin, TPoint{i * kCell, 0});
    // The grab takes the grid's parent window and places it with the form's origin and offset.
    GrabWindow(p->ColGrid()->Parent()->Handle(), *shot, origin, TPoint{i * kCell, 0});
    p->HideDropDown(true);
    f->Free();
    Pump();
  }
  return Save(*shot, Folder + "/multicolumn-picker.png");
}

// A 20 by 20 white picture with a coloured disc from 1 to 19, the size of the image list it goes
// into.
void Square(TBitmap& B, TColor Color) {
  B.SetSize(20, 20);
  B.Canvas()->Brush()->SetColor(clWhite);
  B.Canvas()->FillRect(TRect{0, 0, 20, 20});
  B.Canvas()->Brush()->SetColor(Color);
  B.Canvas()->Pen()->SetColor(Color);
  B.Canvas()->Ellipse(1, 1, 19, 19);
}

bool DetailSheet(const std::string& Folder) {
  using namespace toolsupport;
  constexpr Integer kCell = 320, kHeight = 300;
  std::unique_ptr<TBitmap> shot(NewShot(2 * kCell, kHeight));
  const struct {
    const char16_t *Caption, *Notes;
    TColor Color;
  } items[] = {{u"臺北市", u"首都，<font color=\"#C00000\">人口最多</font>的城市", 0x3040D0},
               {u"高雄市", u"<b>港口</b>城市，<i>南部</i>", 0x20A040},
               {u"花蓮縣", u"", 0xC08020},
               {u"A very long caption that the list cuts with an ellipsis", u"notes in <u>markup</u>", 0x808080}};
  for (Integer i = 0; i < 2; ++i) {
    TForm* f = NewForm(kCell - 20, 40);
    f->SetBorderStyle(TFormBorderStyle::bsNone);
    f->SetLeft(100);
    f->SetTop(100);
    auto* images = new TImageList(f);
    images->SetWidth(20);
    images->SetHeight(20);
    auto* p = new TVynDetailDropDown(f);
    p->SetParent(f);
    p->SetBounds(5, 8, 200, 22);
    p->SetImages(images);
    p->SetItemHeight(42);
    p->SetDropDownWidth(280);
    // Room for the four 42-pixel items plus 56 pixels, 224 in all.
    p->SetDropDownHeight(4 * 42 + 56);
    for (const auto& it : items) {
      TBitmap b;
      Square(b, it.Color);
      TDetailItem* item = p->Items()->Add();
      item->SetCaption(it.Caption);
      item->SetNotes(it.Notes);
      // The index that the image list's Add returns becomes the item's picture index, so item and
      // picture stay paired in the order they were added.
      item->SetImageIndex(images->Add(&b, nullptr));
    }
    p->SetItemIndex(1);
    f->Show();
    p->SetFocus();
    // Only the second cell opens its drop-down and grabs the selector's parent; both cells call
    // HideDropDown before the form is freed.
    if (i == 1) p->ShowDropDown();
    Pump();
    Label(*shot, i * kCell + 4, 4, i == 0 ? u"closed" : u"open");
    const TPoint origin{f->Left() - 5, f->Top() - 24};
    GrabWindow(f->Handle(), *shot, origin, TPoint{i * kCell, 0});
    if (i == 1) GrabWindow(p->Selector()->Parent()->Handle(), *shot, origin, TPoint{i * kCell, 0});
    p->HideDropDown(true);
    f->Free();
    Pump();
  }
  return Save(*shot, Folder + "/detail-picker.png");
}

}  // namespace

bool MultiColumnDetailSheets(const std::string& Folder) {
  // The first result is kept before the second sheet is drawn, so the detail sheet is written even
  // when the multi-column sheet fails.
  const bool multi = MultiColumnSheet(Folder);
  return DetailSheet(Folder) && multi;
}
