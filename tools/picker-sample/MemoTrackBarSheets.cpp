// memo-picker.png: the memo picker's edit line for two lines, a long Latin
// line and a long Chinese line (closed), and the picker open with its memo.
// trackbar-picker.png: the track-bar picker closed and open with its track
// bar.
#include <memory>

#include "Sheets.h"
#include "gridlib/editors/VynMemoDropDown.h"
#include "gridlib/editors/VynTrackBarDropDown.h"

namespace {

constexpr Integer kCell = 300;

// A borderless form of one picker, at the screen position the sheets use.
TForm* PickerForm() {
  TForm* f = toolsupport::NewForm(kCell - 20, 40);
  f->SetBorderStyle(TFormBorderStyle::bsNone);
  f->SetLeft(100);
  f->SetTop(100);
  return f;
}

void SetLines(TVynMemoDropDown* P, std::initializer_list<String> Lines) {
  TStringList l;
  for (const String& s : Lines) l.Add(s);
  P->SetMemoText(&l);
}

}  // namespace

bool MemoTrackBarSheets(const std::string& Folder) {
  using namespace toolsupport;
  // The memo picker: three edit lines, then open.
  const struct {
    const char16_t* Title;
    std::initializer_list<String> Lines;
  } lines[] = {
      {u"two lines", {u"First line", u"second line"}},
      {u"a long Latin line", {u"The quick brown fox jumps over the lazy dog and keeps running"}},
      {u"a long Chinese line", {u"客戶資料匯出匯入輔助工具的備註說明很長很長很長"}},
  };
  std::unique_ptr<TBitmap> memo(NewShot(2 * kCell, 200));
  Integer row = 0;
  for (const auto& l : lines) {
    TForm* f = PickerForm();
    auto* p = new TVynMemoDropDown(f);
    p->SetParent(f);
    p->SetBounds(5, 8, 180, 21);
    f->Show();
    SetLines(p, l.Lines);
    Pump();
    const TPoint origin{f->Left() - 5, f->Top() - 24 - row * 64};
    Label(*memo, 4, 4 + row * 64, l.Title);
    GrabWindow(f->Handle(), *memo, origin, TPoint{0, 0});
    f->Free();
    Pump();
    ++row;
  }
  TForm* f = PickerForm();
  auto* p = new TVynMemoDropDown(f);
  p->SetParent(f);
  p->SetBounds(5, 8, 180, 21);
  p->SetComponentStyle(TZUVStyle::tsOffice2003Blue);
  f->Show();
  SetLines(p, {u"Deliver to the back door", u"送貨請走後門", u"Call before noon"});
  p->SetFocus();
  p->ShowDropDown();
  Pump();
  TPoint origin{f->Left() - 5, f->Top() - 24};
  Label(*memo, kCell + 4, 4, u"open, with its memo");
  GrabWindow(f->Handle(), *memo, origin, TPoint{kCell, 0});
  GrabWindow(p->DropDownForm()->Handle(), *memo, origin, TPoint{kCell, 0});
  p->HideDropDown(true);
  f->Free();
  Pump();
  bool ok = Save(*memo, Folder + "/memo-picker.png");

  // The track-bar picker, closed and open.
  std::unique_ptr<TBitmap> track(NewShot(2 * kCell, 130));
  f = PickerForm();
  auto* t = new TVynTrackBarDropDown(f);
  t->SetParent(f);
  t->SetBounds(5, 8, 180, 21);
  t->SetComponentStyle(TZUVStyle::tsOffice2003Blue);
  t->SetMax(20);
  t->SetPosition(7);
  f->Show();
  t->SetFocus();
  Pump();
  origin = TPoint{f->Left() - 5, f->Top() - 24};
  Label(*track, 4, 4, u"closed, position 7 of 0..20");
  GrabWindow(f->Handle(), *track, origin, TPoint{0, 0});
  t->ShowDropDown();
  Pump();
  Label(*track, kCell + 4, 4, u"open, with its track bar");
  GrabWindow(f->Handle(), *track, origin, TPoint{kCell, 0});
  GrabWindow(t->DropDownForm()->Handle(), *track, origin, TPoint{kCell, 0});
  t->HideDropDown(true);
  f->Free();
  Pump();
  return Save(*track, Folder + "/trackbar-picker.png") && ok;
}
