// Writes, into the folder given (default "."):
//   qx-bitmap.png   a library bitmap drawn one to one, stretched, smooth,
//                   tiled and transparent;
//   qx-drawing.png  cell text in three alignments with an ellipsis and with
//                   word wrap, button faces up and pressed, the combo button,
//                   the focus frame, the themed push button off and on;
//   qx-buttons.png  a form with the dialog buttons, bitmapped and plain;
//   qx-blend.png    a draw grid's blend bitmaps from a stretched picture,
//                   with the light yellow alternating colour 0x80FFFF.
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/graphics/Gdi.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Themes.h"
#include "platform/grids/Grids.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/grid/QxGrid.h"
#include "source/windows/grid/qxbitmap.h"
#include "source/windows/grid/qxpaintoptions.h"

namespace {

std::string folder = ".";

// Writes the bitmap as a PNG under the shared folder and reports the outcome on stdout or stderr.
// It returns that outcome so main can combine the results, and it never frees the bitmap: each
// caller does that after saving.
bool Save(TBitmap* b, const char* name) {
  const bool ok = SaveBitmapToPng(b->Handle(), Utf8ToString(folder + "/" + name));
  if (ok) std::cout << "wrote " << folder << "/" << name << "\n";
  else std::cerr << "qx-foundation-sample: could not write " << folder << "/" << name << "\n";
  return ok;
}

// The caller owns the returned bitmap and must Free it. It is 32-bit and filled edge to edge with
// the given colour, so it has no undefined pixels.
TBitmap* Sheet(Integer w, Integer h, TColor color) {
  auto* b = Create<TBitmap>();
  b->SetPixelFormat(TPixelFormat::pf32bit);
  b->SetSize(w, h);
  b->Canvas()->Brush()->SetColor(color);
  b->Canvas()->FillRect(TRect{0, 0, w, h});
  return b;
}

void Label(TCanvas* c, Integer x, Integer y, const String& text) {
  // A clear brush keeps TextOut from painting a background box over the panels behind the label.
  c->Brush()->SetStyle(TBrushStyle::bsClear);
  c->Font()->SetColor(clBlack);
  c->TextOut(x, y, text);
  // The solid brush is restored because later FillRect and FrameRect calls on the same canvas use
  // the brush.
  c->Brush()->SetStyle(TBrushStyle::bsSolid);
}

// A 24 x 16 picture: a diagonal blend with a magenta frame (the transparent
// colour of the last panel).
TqxBitmap* Picture() {
  auto* b = Create<TqxBitmap>();
  b->LoadBlank(24, 16);
  for (Integer y = 0; y < 16; ++y)
    for (Integer x = 0; x < 24; ++x) {
      // The outer two pixels on every side form the magenta frame. Inside, x runs 2..21 and y runs
      // 2..13, so the first component falls from 235 to 45, the second rises from 32 to 208, and
      // the third rises from 20 to 210; no value leaves the byte range.
      const bool frame = x < 2 || y < 2 || x > 21 || y > 13;
      b->Pixels[y][x] = frame ? qxColor(clFuchsia)
                              : TqxColor{static_cast<Byte>(255 - x * 10), static_cast<Byte>(y * 16),
                                         static_cast<Byte>(x * 10)};
    }
  return b;
}

bool BitmapSheet() {
  // There are five 110-pixel columns plus a 10-pixel margin, so the sheet is 560 wide; titles sit
  // at y 4 and pictures at y 24.
  TBitmap* sheet = Sheet(5 * 110 + 10, 140, clBtnFace);
  TCanvas* c = sheet->Canvas();
  TqxBitmap* b = Picture();
  const char16_t* titles[] = {u"Draw", u"StretchDraw", u"SmoothStretchDraw", u"TileDraw", u"Transparent"};
  for (int i = 0; i < 5; ++i) Label(c, 10 + i * 110, 4, titles[i]);
  const Integer top = 24;
  c->Draw(10, top, b);
  b->StretchDraw(c, TRect{120, top, 220, top + 100});
  // Smooth stretching is on only for the canvas StretchDraw of the third panel. It is switched off
  // again so that the later tile and transparent panels draw unsmoothed.
  b->SetSmoothStretching(true);
  c->StretchDraw(TRect{230, top, 330, top + 100}, b);
  b->SetSmoothStretching(false);
  // Tiles start at the canvas's origin: a tile sheet of the panel's size.
  TBitmap* tiles = Sheet(100, 100, clWhite);
  b->TileDraw(tiles->Canvas(), TRect{0, 0, 100, 100});
  c->Draw(340, top, tiles);
  // Transparency is set after the first four panels, so only the last panel drops the magenta
  // frame. The yellow fill underneath shows where the frame was left out, both one to one and
  // stretched.
  b->SetTransparent(true);
  c->Brush()->SetColor(clYellow);
  c->FillRect(TRect{450, top, 550, top + 100});
  c->Draw(460, top + 10, b);
  b->StretchDraw(c, TRect{460, top + 40, 540, top + 95});
  tiles->Free();
  b->Free();
  const bool ok = Save(sheet, "qx-bitmap.png");
  sheet->Free();
  return ok;
}

bool DrawingSheet() {
  TBitmap* sheet = Sheet(560, 250, clWhite);
  TCanvas* c = sheet->Canvas();
  c->Font()->SetName(u"Tahoma");
  const String longText = u"客戶資料匯出匯入輔助工具 — a long cell text that does not fit";
  const char16_t* aligns[] = {u"left", u"right", u"centre"};
  for (int a = 0; a < 3; ++a) {
    // Each of the three alignment columns is 170 wide at a 180 step; for example, a = 1 gives x
    // 190..360. The index a itself is passed as the alignment, matching the order of the labels in
    // aligns.
    const TRect cell{10 + a * 180, 10, 180 + a * 180, 30};
    c->Brush()->SetColor(a == 1 ? clInfoBk : clWindow);
    qxDrawCellText(c, cell, 2, 3, String(aligns[a]) + u": 客戶名稱", a, 0);
    const TRect ellipsis{10 + a * 180, 40, 180 + a * 180, 60};
    c->Brush()->SetColor(clBtnFace);
    qxDrawCellText(c, ellipsis, 2, 3, longText, a, qxdtEndEllipsis);
    const TRect wrap{10 + a * 180, 70, 180 + a * 180, 110};
    c->Brush()->SetColor(clWindow);
    qxDrawCellText(c, wrap, 2, 2, longText, a, qxdtWordWrap);
    // The frames are drawn after the text; FrameRect takes its colour from the brush, hence the
    // switch to silver.
    c->Brush()->SetColor(clSilver);
    c->FrameRect(cell);
    c->FrameRect(ellipsis);
    c->FrameRect(wrap);
  }
  Label(c, 10, 122, u"ellipsis buttons: up, pressed, pressed painted as a copy; combo up, pressed, disabled");
  // The csPaintCopy state is given only to the third ellipsis button, to contrast with the plain
  // pressed one beside it.
  const TControlState copy{TControlStateItem::csPaintCopy};
  qxDrawButtonEdge(c, TRect{10, 140, 30, 160}, TButtonState::bsUp, false, false, {});
  qxDrawButtonEdge(c, TRect{40, 140, 60, 160}, TButtonState::bsDown, false, false, {});
  qxDrawButtonEdge(c, TRect{70, 140, 90, 160}, TButtonState::bsDown, false, false, copy);
  // The two flags pick the three faces named in the label above: false, true for up; true, true
  // for pressed; and false, false for disabled.
  qxDrawComboButton(c, TRect{110, 140, 127, 160}, false, true, {});
  qxDrawComboButton(c, TRect{137, 140, 154, 160}, true, true, {});
  qxDrawComboButton(c, TRect{164, 140, 181, 160}, false, false, {});
  Label(c, 200, 142, u"focus frame:");
  qxDrawFocusFrame(c, TRect{280, 138, 380, 162});
  Label(c, 10, 180, u"themed push button: themes off (nothing), on (normal, hot, pressed)");
  // The theme scheme is forced off and then on around these calls. It is reset to nullopt
  // afterwards so the following sheets draw under the default scheme.
  SetThemeScheme(TThemeScheme::Off);
  qxDrawThemedElement(false, false, TRect{13, 203, 67, 227}, c);
  SetThemeScheme(TThemeScheme::NormalColor);
  qxDrawThemedElement(false, false, TRect{93, 203, 147, 227}, c);
  qxDrawThemedElement(false, true, TRect{173, 203, 227, 227}, c);
  qxDrawThemedElement(true, false, TRect{253, 203, 307, 227}, c);
  SetThemeScheme(std::nullopt);
  c->Brush()->SetColor(clSilver);
  // The themes-off element draws nothing, so this silver frame marks the place where it would have
  // been.
  c->FrameRect(TRect{10, 200, 70, 230});
  const bool ok = Save(sheet, "qx-drawing.png");
  sheet->Free();
  return ok;
}

bool ButtonsForm() {
  TForm* form = TForm::CreateNew<TForm>(Application);
  form->SetCaption(u"Dialog buttons");
  form->SetClientWidth(300);
  form->SetClientHeight(90);
  Integer top = 10;
  for (bool bitmapped : {true, false}) {
    // The global flag is read when each button is created, so it must be set before that row's
    // buttons are made: bitmapped for the top row, plain for the bottom.
    qxGlobalIntl->SetOKCancelBitmapped(bitmapped);
    Integer left = 10;
    for (TBitBtnKind kind : {TBitBtnKind::bkOK, TBitBtnKind::bkCancel, TBitBtnKind::bkHelp}) {
      TButton* b = qxCreateDialogButton(form, kind);
      b->SetLeft(left);
      b->SetTop(top);
      b->SetVisible(true);
      // Buttons advance by their own width plus an 8-pixel gap, so a row adapts to whatever size
      // qxCreateDialogButton returns.
      left += b->Width() + 8;
    }
    top += 40;
  }
  form->Show();
  // Messages are processed once so that the form is shown and laid out before PaintTo copies it.
  Application->ProcessMessages();
  TBitmap* shot = Sheet(form->ClientWidth(), form->ClientHeight(), clBtnFace);
  form->PaintTo(shot->Canvas()->Handle(), 0, 0);
  const bool ok = Save(shot, "qx-buttons.png");
  shot->Free();
  return ok;
}

bool BlendSheet() {
  constexpr Integer w = 320, h = 200;
  TForm* form = TForm::CreateNew<TForm>(Application);
  auto* grid = new TDrawGrid(form);
  grid->SetParent(form);
  grid->SetBounds(0, 0, w, h);
  grid->SetRowHeights(0, 24);
  TBitmap* paint = Create<TBitmap>();
  auto* options = new TqxGridPaintOptions(grid, paint);
  TqxBitmap* b = Picture();
  TPicture* picture = Create<TPicture>();
  picture->SetGraphic(b);
  options->SetBackgroundBitmap(picture);
  options->SetBackgroundDrawStyle(TqxBackgroundDrawStyle::bdsStretch);
  options->SetAlternatingRowColor(TColor(0x80FFFF));
  options->SetActiveRecordColor(clSkyBlue);
  options->SetBackgroundOptions({TqxBackgroundOption::coFillDataCells, TqxBackgroundOption::coBlendFixedRow,
                                 TqxBackgroundOption::coBlendFixedColumn, TqxBackgroundOption::coBlendActiveRecord,
                                 TqxBackgroundOption::coBlendAlternatingRow});
  // Both fixed colours must be assigned before InitBlendBitmaps, which builds the blend bitmaps
  // read into the panels below.
  options->Column1Color = clBtnFace;
  options->Row1Color = clBtnFace;
  options->InitBlendBitmaps(true);

  TBitmap* sheet = Sheet(3 * (w + 10) + 10, 2 * (h + 30) + 10, clWhite);
  TCanvas* c = sheet->Canvas();
  struct Panel {
    const char16_t* Title;
    TGraphic* Graphic;
  } panels[] = {{u"background (OrigBitmap)", options->OrigBitmap},
                {u"alternating rows, 0x80FFFF", options->AlternatingColorBitmap},
                {u"active record, clSkyBlue", options->ActiveRecordBitmap},
                {u"fixed column, clBtnFace", options->Column1Bitmap},
                {u"title row, clBtnFace", options->Row1Bitmap}};
  for (int i = 0; i < 5; ++i) {
    // Panels fill three per row: for example, i = 3 lands at x 10, y 240, and i = 4 at x 340, y
    // 240.
    const Integer x = 10 + (i % 3) * (w + 10), y = 10 + (i / 3) * (h + 30);
    Label(c, x, y, panels[i].Title);
    // A blend bitmap that is still null is skipped, leaving only its title.
    if (panels[i].Graphic) c->Draw(x, y + 20, panels[i].Graphic);
  }
  const bool ok = Save(sheet, "qx-blend.png");
  sheet->Free();
  picture->Free();
  b->Free();
  delete options;
  paint->Free();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // Headless mode is requested before any UI class is registered or any form is created.
  setenv("FERROWICK_UI", "headless", 1);
  if (argc > 1) folder = argv[1];
  RegisterUiClasses();
  RegisterGridClasses();
  InitializeQxIntl();
  RegisterQxGridClasses();
  bool ok = BitmapSheet();
  // Each sheet call comes before && ok, so every sheet is still drawn after an earlier failure,
  // and the exit code reports whether any of them failed.
  ok = DrawingSheet() && ok;
  ok = ButtonsForm() && ok;
  ok = BlendSheet() && ok;
  // This frees the forms owned by Application, which ButtonsForm and BlendSheet leave alive.
  Application->DestroyComponents();
  FinalizeQxIntl();
  return ok ? 0 : 1;
}
