// render-sample [folder]: writes PNG sheets of the grid rendering library
// for a person to look at, drawn headless:
//   render-drawing-classic.png, render-drawing-themed.png  every drawing routine
//   render-markup-96.png, render-markup-192.png            the markup sampler
//   render-gridbuttons.png                                 the grid button's looks and states
//   render-popup.png                                       the popup button's captions
// render-sample --drops: a window (under FERROWICK_UI=gtk, a real one) whose
// registered drop target lists the files, text, rich text and links other
// programs drop on it (see README: "Drops from other programs").
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "gridlib/render/GridRenderUnits.h"
#include "gridlib/render/PictureContainer.h"
#include "gridlib/render/QyrHTMLE.h"
#include "gridlib/render/VynObj.h"
#include "gridlib/render/VynUtil.h"
#include "gridlib/render/qyrdd.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/ImgList.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace {

// ---- A sheet of labelled cells ----

struct Cell {
  // The label printed above the cell.
  String Name;
  // Paints the cell's content into the rectangle it is given.
  std::function<void(TCanvas*, TRect)> Draw;
};

// Lays cells out Columns wide, each slot W + 16 by H + 30, with rows rounded up. DrawingCells
// gives 45 cells; with 8 columns that is (45 + 7) / 8 = 6 rows, and at 90 x 44 a bitmap of 848 x
// 444. The Dpi is set on the canvas's DC before anything is drawn.
bool Sheet(const std::string& File, const std::vector<Cell>& Cells, Integer Columns, Integer W, Integer H,
           Integer Dpi = 96) {
  const Integer rows = (static_cast<Integer>(Cells.size()) + Columns - 1) / Columns;
  const Integer cw = W + 16, ch = H + 30;
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetSize(Columns * cw, rows * ch);
  TCanvas* c = bmp->Canvas();
  SetDCResolution(c->Handle(), Dpi, Dpi);
  c->Brush()->SetColor(clWhite);
  c->FillRect(Rect(0, 0, Columns * cw, rows * ch));
  for (std::size_t i = 0; i < Cells.size(); ++i) {
    // A slot's origin: the label is drawn at y and the frame starts at y + 16.
    const Integer x = static_cast<Integer>(i % Columns) * cw + 8, y = static_cast<Integer>(i / Columns) * ch + 6;
    c->Font()->SetName(u"Tahoma");
    c->Font()->SetSize(8);
    c->Font()->SetColor(clGray);
    c->Brush()->SetStyle(TBrushStyle::bsClear);
    c->TextOut(x, y, Cells[i].Name);
    const TRect r = Rect(x, y + 16, x + W, y + 16 + H);
    // A light grey frame one pixel outside r.
    c->Pen()->SetColor(0xE0E0E0);
    c->Rectangle(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
    // The brush, pen and font are reset before every Draw, so no cell inherits what the previous
    // one left on the canvas.
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    c->Brush()->SetColor(clWhite);
    c->Pen()->SetColor(clBlack);
    c->Pen()->SetWidth(1);
    c->Font()->SetColor(clBlack);
    // The clip is r grown by 2 pixels, which keeps a cell's drawing out of its neighbours.
    // RestoreDC removes the clip before the next label is drawn.
    const int saved = SaveDC(c->Handle());
    IntersectClipRect(c->Handle(), r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 2);
    Cells[i].Draw(c, r);
    RestoreDC(c->Handle(), saved);
    // RestoreDC has put back the objects selected at SaveDC. Refresh makes the canvas select its
    // own pen, brush and font again.
    c->Refresh();
  }
  return SaveBitmapToPng(bmp->Handle(), Utf8ToString(File));
}

// ---- Every drawing routine ----

std::vector<Cell> DrawingCells() {
  std::vector<Cell> v;
  // Sixteen steps from left to right; the next cell uses eight steps from top to bottom.
  v.push_back({u"gradient →", [](TCanvas* c, TRect r) { DrawGradientSteps(c, clNavy, clAqua, 16, r, true); }});
  v.push_back({u"gradient ↓", [](TCanvas* c, TRect r) { DrawGradientSteps(c, clMaroon, clYellow, 8, r, false); }});
  // The last argument, ends, runs from 0 to 3, and each value gets its own labelled cell.
  for (Integer ends = 0; ends < 4; ++ends)
    v.push_back({u"selection " + IntToStr(ends), [ends](TCanvas* c, TRect r) {
                   DrawSelectionGradient(c, 0xFDF5E6, 0xFAE8C4, 0xF7DDA5, 0xFBEBCB, 0xFFFFFF, 0xF5E9D3, 0xD8A465,
                                         0xE8C9A0, 0xF0E0C8, Rect(r.Left, r.Top + 10, r.Right, r.Top + 32), ends);
                 }});
  v.push_back({u"mirror", [](TCanvas* c, TRect r) {
                 DrawMirrorGradient(c, r, 0xF6E4D9, 0xE8CBB8, 0xDDB896, 0xF0DBC8, true, 0xA0A0A0, false, true);
               }});
  v.push_back({u"mirror sides", [](TCanvas* c, TRect r) {
                 DrawMirrorGradient(c, r, clWhite, clSilver, clNone, clNone, false, clGray, true, true);
               }});
  v.push_back({u"blend / darker", [](TCanvas* c, TRect r) {
                 // Ten strips 9 pixels wide, stepping i from 0 to 9 between red and blue. The
                 // lower row shows DarkerColor of the same step.
                 for (Integer i = 0; i < 10; ++i) {
                   FillRectColor(c, Rect(r.Left + i * 9, r.Top, r.Left + i * 9 + 9, r.Top + 20),
                                 BlendColorStep(clRed, clBlue, 0, 9, i));
                   FillRectColor(c, Rect(r.Left + i * 9, r.Top + 24, r.Left + i * 9 + 9, r.Top + 44),
                                 DarkerColor(BlendColorStep(clRed, clBlue, 0, 9, i)));
                 }
               }});
  v.push_back({u"drop triangle", [](TCanvas* c, TRect r) { DrawDropTriangle(c, r.Left + 45, r.Top + 20, clBlack); }});
  v.push_back({u"progress 42%", [](TCanvas* c, TRect r) {
                 DrawProgressBar(c, Rect(r.Left, r.Top + 12, r.Right, r.Top + 32), clNavy, clWhite, clWhite, clNavy,
                                 42, 0, 0, 0, 100, u"", clGray, false);
               }});
  v.push_back({u"progress %d 件", [](TCanvas* c, TRect r) {
                 DrawProgressBar(c, Rect(r.Left, r.Top + 12, r.Right, r.Top + 32), clGreen, clWhite, clWhite,
                                 clGreen, 7, 0, 0, 0, 10, u"%d 件", clGray, false);
               }});
  // One appearance shared by the four variants. Each lambda captures its own copy and is mutable,
  // so the flags set while drawing never reach the other cells.
  TProgressAppearance a;
  a.Level0Color = 0x00CC00;
  a.Level0ColorTo = 0x88FF88;
  a.Level1Color = 0x00CCCC;
  a.Level1ColorTo = 0x88FFFF;
  a.Level2Color = 0x0088FF;
  a.Level2ColorTo = 0x88CCFF;
  a.Level3Color = 0x0000CC;
  a.Level3ColorTo = 0x8888FF;
  a.BackgroundColor = clWhite;
  a.BorderColor = clGray;
  a.ShowBorder = true;
  a.ShowPercentage = true;
  a.ShowGradient = true;
  // Variant 0 is stacked at 95, 1 is smooth at 60, 2 has neither flag at 75, and 3 is vertical at
  // 80. The vertical bar is a 20-pixel-wide strip from r.Left + 40.
  for (Integer variant = 0; variant < 4; ++variant)
    v.push_back({variant == 0   ? u"XP stacked 95%"
                 : variant == 1 ? u"XP smooth 60%"
                 : variant == 2 ? u"XP blocks 75%"
                                : u"XP vertical 80%",
                 [a, variant](TCanvas* c, TRect r) mutable {
                   a.Stacked = variant == 0;
                   a.CompletionSmooth = variant == 1;
                   a.Vertical = variant == 3;
                   const TRect bar = a.Vertical ? Rect(r.Left + 40, r.Top, r.Left + 60, r.Bottom)
                                                : Rect(r.Left, r.Top + 12, r.Right, r.Top + 32);
                   DrawGradientProgressBar(c, bar, variant == 0 ? 95 : variant == 1 ? 60 : variant == 2 ? 75 : 80, a);
                 }});
  // Balance values of -40 and 25 against a range of 50, one on each side of zero.
  for (Integer value : {-40, 25})
    v.push_back({u"balance " + IntToStr(value), [value](TCanvas* c, TRect r) {
                   DrawBalanceBar(c, Rect(r.Left, r.Top + 8, r.Right, r.Top + 36), value, 50, true, clRed, clGreen);
                 }});
  // The percentages include both ends, 0 and 100.
  for (Integer p : {0, 8, 25, 60, 100})
    v.push_back({u"pie " + IntToStr(p) + u"%", [p](TCanvas* c, TRect r) {
                   c->Brush()->SetColor(clWhite);
                   DrawPie(c, Rect(r.Left + 25, r.Top, r.Left + 65, r.Top + 40), clRed, p, false);
                 }});
  // Casts each value from 0 to 18 to TCellShape, one cell for each.
  for (Integer s = 0; s < 19; ++s)
    v.push_back({u"shape " + IntToStr(s), [s](TCanvas* c, TRect r) {
                   DrawCellShape(c, r.Left + 25, r.Top + 2, 40, 40, static_cast<TCellShape>(s), clYellow, clNavy);
                 }});
  v.push_back({u"combo button", [](TCanvas* c, TRect r) {
                 DrawComboButton(c, 0, Rect(r.Left, r.Top + 8, r.Right, r.Top + 30), true);
               }});
  v.push_back({u"spin buttons", [](TCanvas* c, TRect r) {
                 DrawSpinButtons(c, 0, Rect(r.Left, r.Top + 8, r.Right, r.Top + 30), true);
               }});
  // The bitmap is rebuilt on every call: a blue circle on fuchsia, drawn with clYellow as the
  // colour argument.
  v.push_back({u"transparent bitmap", [](TCanvas* c, TRect r) {
                 auto b = std::make_unique<TBitmap>();
                 b->SetSize(24, 24);
                 b->Canvas()->Brush()->SetColor(clFuchsia);
                 b->Canvas()->FillRect(Rect(0, 0, 24, 24));
                 b->Canvas()->Brush()->SetColor(clBlue);
                 b->Canvas()->Ellipse(2, 2, 22, 22);
                 DrawBitmapTransparent(c, b.get(), clYellow, Rect(r.Left + 30, r.Top + 10, r.Right, r.Bottom));
               }});
  return v;
}

// ---- The markup sampler ----

std::vector<Cell> MarkupCells(TCustomImageList* Images, TPictureContainer* Container, THTMLPictureCache* Cache) {
  // Ten markup texts, laid out two per row by main.
  const char16_t* texts[] = {
      u"<B>Bold</B>, <I>italic</I>, <U>underline</U>, <S>strike</S>, <FONT color=\"clRed\">red</FONT> "
      u"<FONT bgcolor=\"clYellow\">marked</FONT> x<SUB>2</SUB> y<SUP>3</SUP> &copy; &euro; &amp;",
      u"<A href=\"http://example.com\">A link</A> and <A href=\"next\">another one</A> across the lines of this cell",
      u"<FONT face=\"新細明體\" size=\"4\">客戶資料匯出匯入輔助工具</FONT><BR><B>粗體</B>與<A href=\"x\">中文連結</A>",
      u"這是一段很長的中文句子，用來檢查自動換行時標點符號（例如逗號、句號。）不會出現在行首，"
      u"而括號「引號」也不會留在行尾。",
      u"<UL><LI>First item<LI>Second item<UL><LI>Nested 巢狀</UL><LI>Third</UL>",
      u"<IMG src=\"idx:0\"> image list <IMG src=\"logo\" align=\"middle\"> container <IMG src=\"res://markuplogo\"> "
      u"cache <IMG src=\"ssys:notes.txt\"> shell",
      u"<CONTROL TYPE=\"EDIT\" ID=\"e\" VALUE=\"編輯\" WIDTH=\"70\"> <CONTROL TYPE=\"COMBO\" ID=\"c\" "
      u"VALUE=\"選擇\" WIDTH=\"80\"><BR><CONTROL TYPE=\"CHECK\" ID=\"k\" VALUE=\"TRUE\" WIDTH=\"16\">checked "
      u"<CONTROL TYPE=\"RADIO\" ID=\"r\" VALUE=\"TRUE\" WIDTH=\"16\">radio <CONTROL TYPE=\"BUTTON\" ID=\"b\" "
      u"VALUE=\"按鈕\" WIDTH=\"60\">",
      u"<P align=\"center\" bgcolor=\"#E0F0FF\">centred paragraph</P><HR><P align=\"right\">right 靠右</P>",
      u"<SH>shadow 陰影</SH> <E>errror markk</E> <HI>highlight</HI> <R a=\"20\">turned</R>",
      u"no word wrap: a long line that ends with an ellipsis because it does not fit",
  };
  std::vector<Cell> v;
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    const String text = texts[i];
    // Only the last text is drawn without word wrap.
    const bool wrap = i + 1 < std::size(texts);
    // The lambda captures Images, Container and Cache as pointers. They are used only while Sheet
    // runs inside main, where all three still exist.
    v.push_back({u"markup " + IntToStr(static_cast<Int64>(i + 1)), [=](TCanvas* c, TRect r) {
                   c->Font()->SetName(u"Tahoma");
                   c->Font()->SetSize(9);
                   TDrawMarkupParams p;
                   p.Text = text;
                   p.R = r;
                   p.Images = Images;
                   p.PicContainer = Container;
                   p.PicCache = Cache;
                   p.WordWrap = wrap;
                   p.ShadowOffset = 1;
                   // Only the second text has a focused link, its link 1; every other cell passes
                   // -1.
                   p.FocusLink = i == 1 ? 1 : -1;
                   DrawMarkup(c, p);
                 }});
  }
  return v;
}

// ---- Windows: the grid button and the popup button ----

bool WriteForm(TForm* Form, const std::string& File) {
  Application->ProcessMessages();
  auto shot = std::make_unique<TBitmap>();
  shot->SetSize(Form->ClientWidth(), Form->ClientHeight());
  HDC dc = GetDC(Form->Handle());
  BitBlt(shot->Canvas()->Handle(), 0, 0, shot->Width(), shot->Height(), dc, 0, 0, SRCCOPY);
  ReleaseDC(Form->Handle(), dc);
  return SaveBitmapToPng(shot->Handle(), Utf8ToString(File));
}

// The caller owns the glyph. Its fuchsia background matches the mask colour main uses for the
// image list.
TBitmap* Glyph() {
  auto* g = new TBitmap;
  g->SetSize(16, 16);
  g->Canvas()->Brush()->SetColor(clFuchsia);
  g->Canvas()->FillRect(Rect(0, 0, 16, 16));
  g->Canvas()->Brush()->SetColor(0x2060C0);
  g->Canvas()->Pen()->SetColor(0x103060);
  g->Canvas()->Ellipse(2, 2, 11, 11);
  g->Canvas()->Pen()->SetWidth(2);
  g->Canvas()->MoveTo(9, 9);
  g->Canvas()->LineTo(14, 14);
  return g;
}

// Forty-two buttons: 7 looks down the rows, 46 pixels apart, and 6 states across the columns at x
// = 10 + 112 * s, each with a label 28 pixels below it.
bool GridButtons(const std::string& File) {
  TForm* f = TForm::CreateNew<TForm>(Application);
  f->SetBounds(0, 0, 720, 360);
  f->SetClientWidth(700);
  f->SetClientHeight(340);
  f->SetColor(clWhite);
  std::unique_ptr<TBitmap> glyph(Glyph());
  const char16_t* states[] = {u"normal", u"hot", u"down", u"disabled", u"check down", u"drop-down"};
  for (Integer look = 0; look <= 6; ++look)
    for (Integer s = 0; s < 6; ++s) {
      auto* b = new TVynGridButton(f);
      b->SetParent(f);
      b->SetBounds(10 + s * 112, 10 + look * 46, 100, 26);
      b->SetGlyph(glyph.get());
      b->SetLook(look);
      b->SetCaption(look == 3 ? u"尋找" : u"Find");
      if (s == 3) b->SetEnabled(false);
      if (s == 4) {
        b->SetStyle(TVynGridButtonStyle::tasCheck);
        b->SetDown(true);
      }
      if (s == 5) b->SetDropDownButton(true);
      // Each row gets its own group index, look + 1, so no two rows share one, and the button is
      // set down within it.
      if (s == 2) {
        b->SetGroupIndex(look + 1);
        b->SetDown(true);
      }
      auto* label = new TLabel(f);
      label->SetParent(f);
      label->SetBounds(10 + s * 112, 38 + look * 46, 100, 12);
      label->SetCaption(u"look " + IntToStr(look) + u" " + states[s]);
    }
  f->Show();
  Application->ProcessMessages();
  // The hot column: each button told that the pointer came in.
  for (Integer i = 0; i < f->ControlCount(); ++i)
    if (auto* b = DynCast<TVynGridButton>(f->Controls(i)); b && b->Left() == 10 + 112) b->Perform(CM_MOUSEENTER, 0, 0);
  Application->ProcessMessages();
  const bool ok = WriteForm(f, File);
  f->Free();
  return ok;
}

// The buttons sit at 600, outside the form's 320 x 120 bounds. Each one's own window DC is copied
// into the shot at (10, 10 + 40 * i), after messages have let it paint.
bool Popups(const std::string& File) {
  TForm* f = TForm::CreateNew<TForm>(Application);
  f->SetBounds(0, 0, 320, 120);
  f->SetColor(clWhite);
  f->Show();
  auto shot = std::make_unique<TBitmap>();
  shot->SetSize(300, 90);
  shot->Canvas()->Brush()->SetColor(clWhite);
  shot->Canvas()->FillRect(Rect(0, 0, 300, 90));
  const String captions[] = {u"客戶名稱", u"<B>客戶</B> <A href=\"x\">Name</A> <FONT color=\"clRed\">*</FONT>"};
  for (int i = 0; i < 2; ++i) {
    auto* b = new TPopupButton(f);
    b->SetParent(f);
    b->SetBounds(600, 600 + i * 40, 140, 26);
    b->SetGradFrom(0xFBF3EC);
    b->SetGradTo(0xEEDDCC);
    b->SetGradMirrorFrom(0xE4CDB4);
    b->SetGradMirrorTo(0xF4E8DA);
    b->SetCaption(captions[i]);
    b->Show();
    Application->ProcessMessages();
    HDC dc = GetDC(b->Handle());
    BitBlt(shot->Canvas()->Handle(), 10, 10 + i * 40, 140, 26, dc, 0, 0, SRCCOPY);
    ReleaseDC(b->Handle(), dc);
  }
  const bool ok = SaveBitmapToPng(shot->Handle(), Utf8ToString(File));
  f->Free();
  return ok;
}

// ---- Drops from other programs ----

class ListingTarget : public TQYRDropTarget {
 public:
  // Column drops are accepted as well as the other kinds.
  explicit ListingTarget(TListBox* List) : list_(List) {
    SetAcceptCols(true);
  }

 protected:
  // Each drop is shown in the list and echoed to standard output.
  void Add(const String& S) {
    list_->Items()->Add(S);
    std::cout << StringToUtf8(S) << std::endl;
  }
  void DropText(TPoint, const String& T) override { Add(u"DropText: " + T); }
  void DropCol(TPoint, Integer C) override { Add(u"DropCol: " + IntToStr(C)); }
  // Rich text is cut to its first 80 characters.
  void DropRTF(TPoint, const String& R) override { Add(u"DropRTF: " + R.substr(0, 80)); }
  void DropFiles(TPoint, TStrings* F) override {
    for (Integer i = 0; i < F->Count(); ++i) Add(u"DropFiles: " + F->Strings(i));
  }
  void DropURL(TPoint, const String& U) override { Add(u"DropURL: " + U); }

 private:
  TListBox* list_;
};

// Rich-text drops are turned on before the window exists. The target is registered on the form's
// handle after Show. Application->Run then blocks until the program ends, and 0 is returned.
int Drops() {
  SetAcceptRTFDrop(true);
  TForm* f = TForm::CreateNew<TForm>(Application);
  f->SetBounds(100, 100, 600, 400);
  f->SetCaption(u"拖放到這裡 — drop files, text and links here");
  auto* list = new TListBox(f);
  list->SetParent(f);
  list->SetAlign(TAlign::alClient);
  // The TComPtr holds the target's reference for as long as Drops runs.
  TComPtr<ListingTarget> target(new ListingTarget(list));
  f->Show();
  RegisterDragDrop(f->Handle(), target.get());
  Application->Run();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  InitGridRenderUnits();
  RegisterUiClasses();
  const std::string arg = argc > 1 ? argv[1] : ".";
  // The drop window is chosen before the headless setting is made, so it uses whatever UI backend
  // the environment picks.
  if (arg == "--drops") {
    Application->Initialize();
    const int rc = Drops();
    FinalizeGridRenderUnits();
    return rc;
  }
  // Drawn offscreen whatever display there is.
  setenv("FERROWICK_UI", "headless", 1);
  const std::string folder = arg;
  bool ok = true;
  // The classic sheet comes first, then the themed one.
  for (bool themed : {false, true}) {
    SetThemeScheme(themed ? TThemeScheme::NormalColor : TThemeScheme::Off);
    ok = Sheet(folder + (themed ? "/render-drawing-themed.png" : "/render-drawing-classic.png"), DrawingCells(), 8, 90,
               44) && ok;
  }
  auto images = std::make_unique<TCustomImageList>(16, 16);
  std::unique_ptr<TBitmap> glyph(Glyph());
  // The glyph becomes image index 0, with fuchsia as its transparent colour.
  images->AddMasked(glyph.get(), clFuchsia);
  std::unique_ptr<TPictureContainer> container(Create<TPictureContainer>(nullptr));
  TPictureItem* item = container->Items()->Add();
  item->SetName(u"Logo");
  {
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetPixelFormat(TPixelFormat::pf24bit);
    bmp->SetSize(24, 16);
    bmp->Canvas()->Brush()->SetColor(0x40A040);
    bmp->Canvas()->FillRect(Rect(0, 0, 24, 16));
    bmp->Canvas()->Brush()->SetColor(clWhite);
    bmp->Canvas()->Ellipse(4, 2, 20, 14);
    auto s = std::make_unique<TMemoryStream>();
    bmp->SaveToStream(s.get());
    // The same BMP bytes are registered as an RCDATA resource and loaded into the container item.
    // The stream's position is reset first because SaveToStream left it at the end.
    RegisterResource(RT_RCDATA, u"MARKUPLOGO", TBytes(static_cast<const Byte*>(s->Memory()), static_cast<std::size_t>(s->Size())));
    s->SetPosition(0);
    item->Picture()->LoadFromStream(s.get());
  }
  // One picture cache is used by both markup sheets.
  THTMLPictureCache cache;
  for (Integer dpi : {96, 192}) {
    SetThemeScheme(dpi == 192 ? TThemeScheme::NormalColor : TThemeScheme::Off);
    // At 192 dpi the cells are twice as large, 600 x 128. The label and frame offsets in Sheet
    // stay unscaled.
    const Integer scale = dpi / 96;
    ok = Sheet(folder + "/render-markup-" + std::to_string(dpi) + ".png",
               MarkupCells(images.get(), container.get(), &cache), 2, 300 * scale, 64 * scale, dpi) &&
         ok;
  }
  // The theme is cleared and Application initialized before the pictures that need real forms.
  SetThemeScheme(std::nullopt);
  Application->Initialize();
  ok = GridButtons(folder + "/render-gridbuttons.png") && ok;
  ok = Popups(folder + "/render-popup.png") && ok;
  FinalizeGridRenderUnits();
  // A single message covers any failure; the output does not say which picture failed.
  if (!ok) {
    std::cerr << "render-sample: could not write the pictures to " << folder << "\n";
    return 1;
  }
  std::cout << "wrote render-drawing-classic.png, render-drawing-themed.png, render-markup-96.png, "
               "render-markup-192.png, render-gridbuttons.png and render-popup.png to "
            << folder << "\n";
  return 0;
}
