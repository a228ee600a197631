// DrawMarkup on a canvas, and the renderer's small drawing routines.
#include <memory>

#include "gridlib/render/DrawCommon.h"
#include "gridlib/render/MarkupLayout.h"
#include "gridlib/render/PicturePaths.h"
#include "gridlib/render/VynXPVS.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/ImgList.h"
#include "platform/graphics/ShellIcons.h"

using namespace render;

namespace {

// Written only by InitWinXPOrLaterFlag. Until that runs, ThemesActive reports false whatever the
// system's theme state.
bool winXPOrLater = false;

// Drawing device that the markup layout draws through. It turns font, run, fill and line requests
// into canvas and GDI calls, and hands back the pen width the canvas had when the device was
// built.
class TCanvasMarkupDevice : public TMarkupDevice {
 public:
  // The pen width is captured here, so PenWidth keeps returning the caller's width after Line and
  // Polyline have changed the pen.
  explicit TCanvasMarkupDevice(TCanvas* C) : c_(C), penWidth_(C->Pen()->Width()) {}

  Integer DpiX() override { return GetDeviceCaps(c_->Handle(), LOGPIXELSX); }
  Integer DpiY() override { return GetDeviceCaps(c_->Handle(), LOGPIXELSY); }
  void SetFont(const TMarkupFont& F) override {
    TFont* f = c_->Font();
    f->SetName(F.Name);
    // A non-zero Height takes precedence over Size; a Height of 0 falls back to the point size.
    if (F.Height) f->SetHeight(F.Height);
    else f->SetSize(F.Size);
    f->SetStyle(F.Style);
    // A font colour of clNone is drawn black.
    f->SetColor(F.Color == clNone ? clBlack : F.Color);
    // Orientation is in tenths of a degree, so an Angle of 90 becomes 900.
    f->SetOrientation(F.Angle * 10);
  }
  Integer TextHeight(StringView Text) override { return c_->TextHeight(String(Text)); }
  // With DT_CALCRECT, DrawTextW only fits the copy r to the text and draws nothing; the run's size
  // is read from that rectangle.
  TSize MeasureRun(StringView Text, const TRect& R, UINT Flags) override {
    TRect r = R;
    DrawTextW(FontDC(c_), Text.data(), static_cast<int>(Text.size()), &r, Flags | DT_CALCRECT);
    return {r.Right - r.Left, r.Bottom - r.Top};
  }
  void DrawRun(StringView Text, const TRect& R, UINT Flags, TColor Color, TColor Background) override {
    if (Color == clNone) return;  // blinking text in its invisible phase with no colour to hide in
    HDC dc = FontDC(c_);
    SetTextColor(dc, ColorToRGB(Color));
    // A clNone background draws the run transparently; any other colour fills the run's cell
    // behind the glyphs.
    if (Background == clNone) {
      SetBkMode(dc, TRANSPARENT);
    } else {
      SetBkMode(dc, OPAQUE);
      SetBkColor(dc, ColorToRGB(Background));
    }
    TRect r = R;
    DrawTextW(dc, Text.data(), static_cast<int>(Text.size()), &r, Flags);
    // The mode goes back to transparent after each run, so later text never inherits an opaque
    // background.
    SetBkMode(dc, TRANSPARENT);
  }
  void FillRect(const TRect& R, TColor Color) override {
    if (Color == clNone) return;
    c_->Brush()->SetColor(Color);
    c_->FillRect(R);
    // The brush is left clear so that shapes drawn afterwards through the canvas are not filled.
    c_->Brush()->SetStyle(TBrushStyle::bsClear);
  }
  void Line(Integer X1, Integer Y1, Integer X2, Integer Y2, TColor Color, Integer Width) override {
    c_->Pen()->SetColor(Color);
    c_->Pen()->SetWidth(Width);
    DrawLine(c_, X1, Y1, X2, Y2);
  }
  void Polyline(const std::vector<TPoint>& Points, TColor Color) override {
    c_->Pen()->SetColor(Color);
    c_->Pen()->SetWidth(1);
    c_->Polyline(Points);
  }
  void FocusRect(const TRect& R) override { c_->DrawFocusRect(R); }
  Integer PenWidth() override { return penWidth_; }
  TCanvas* Canvas() override { return c_; }
  // IsThemeActive is a resolved entry-point variable. It is called only when non-null, and only
  // once the XP flag has been set.
  bool ThemesActive() override {
    return winXPOrLater && VynXPVS::IsThemeActive && VynXPVS::IsThemeActive() != 0;
  }

 private:
  TCanvas* c_;
  Integer penWidth_;
};

}  // namespace

// Saves the pen colour and width, the brush colour and style, and a copy of the font, then lays
// the markup out through a TCanvasMarkupDevice and puts all of them back. The restore also runs
// when layout throws, and the exception then propagates. A null canvas returns false and leaves P
// untouched.
bool DrawMarkup(TCanvas* Canvas, TDrawMarkupParams& P) {
  if (!Canvas) return false;
  TPen* pen = Canvas->Pen();
  TBrush* brush = Canvas->Brush();
  const TColor penColor = pen->Color();
  const Integer penWidth = pen->Width();
  const TColor brushColor = brush->Color();
  const TBrushStyle brushStyle = brush->Style();
  std::unique_ptr<TFont> font(Create<TFont>());
  SaveFont(font.get(), Canvas->Font());

  TMarkupEntry entry;
  entry.Font.Name = font->Name();
  entry.Font.Size = font->Size();
  entry.Font.Height = font->Height();
  entry.Font.Style = font->Style();
  entry.Font.Color = font->Color();
  // Orientation comes back from tenths to degrees: 450 gives 45.
  entry.Font.Angle = font->Orientation() / 10;
  // The caller's brush colour becomes the entry background, read before the brush is switched to
  // clear below.
  entry.EntryBackground = brushColor;
  brush->SetStyle(TBrushStyle::bsClear);
  SetBkMode(Canvas->Handle(), TRANSPARENT);

  // Built after the saves, so its remembered pen width is the caller's width.
  TCanvasMarkupDevice device(Canvas);
  bool result = false;
  try {
    result = LayoutMarkup(device, entry, P);
  } catch (...) {
    Canvas->Font()->Assign(font.get());
    pen->SetColor(penColor);
    pen->SetWidth(penWidth);
    brush->SetColor(brushColor);
    brush->SetStyle(brushStyle);
    throw;
  }
  Canvas->Font()->Assign(font.get());
  pen->SetColor(penColor);
  pen->SetWidth(penWidth);
  brush->SetColor(brushColor);
  brush->SetStyle(brushStyle);
  SetBkMode(Canvas->Handle(), TRANSPARENT);
  return result;
}

// Copies in the inputs plus AnchorVal, HoverRect and CID. Every other output starts from the
// record's defaults (for example MouseLink -1, XSize 0), and all outputs are copied back to the
// caller's variables afterwards.
bool DrawMarkup(TCanvas* Canvas, const String& S, const TRect& R, TCustomImageList* Images, Integer XPos,
                Integer YPos, Integer FocusLink, Integer HoverLink, Integer ShadowOffset, bool CheckHotSpot,
                bool CheckHeight, bool Print, bool Selected, bool Blink, bool HoverStyle, bool WordWrap, bool Down,
                double ResFactor, TColor URLColor, TColor HoverColor, TColor HoverFontColor, TColor ShadowColor,
                String& AnchorVal, String& StripVal, String& FocusAnchor, String& AnchorHint, Integer& XSize,
                Integer& YSize, Integer& HyperLinks, Integer& MouseLink, TRect& HoverRect, TRect& CtrlRect,
                String& CID, String& CV, String& CT, THTMLPictureCache* PicCache, TPictureContainer* PicContainer,
                HWND Handle) {
  TDrawMarkupParams p;
  p.Text = S;
  p.R = R;
  p.Images = Images;
  p.XPos = XPos;
  p.YPos = YPos;
  p.FocusLink = FocusLink;
  p.HoverLink = HoverLink;
  p.ShadowOffset = ShadowOffset;
  p.CheckHotSpot = CheckHotSpot;
  p.CheckHeight = CheckHeight;
  p.Print = Print;
  p.Selected = Selected;
  p.Blink = Blink;
  p.HoverStyle = HoverStyle;
  p.WordWrap = WordWrap;
  p.Down = Down;
  p.ResFactor = ResFactor;
  p.URLColor = URLColor;
  p.HoverColor = HoverColor;
  p.HoverFontColor = HoverFontColor;
  p.ShadowColor = ShadowColor;
  p.AnchorVal = AnchorVal;
  p.HoverRect = HoverRect;
  p.CID = CID;
  p.PicCache = PicCache;
  p.PicContainer = PicContainer;
  p.Handle = Handle;
  const bool result = DrawMarkup(Canvas, p);
  AnchorVal = p.AnchorVal;
  StripVal = p.StripVal;
  FocusAnchor = p.FocusAnchor;
  AnchorHint = p.AnchorHint;
  XSize = p.XSize;
  YSize = p.YSize;
  HyperLinks = p.HyperLinks;
  MouseLink = p.MouseLink;
  HoverRect = p.HoverRect;
  CtrlRect = p.CtrlRect;
  CID = p.CID;
  CV = p.CV;
  CT = p.CT;
  return result;
}

// ---- The small routines ----

void StretchDrawBitmap(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap) {
  // Nothing is drawn for a null canvas, a null bitmap or an empty bitmap.
  if (!Canvas || !Bitmap || Bitmap->Empty()) return;
  const Integer w = Bitmap->Width(), h = Bitmap->Height();
  BITMAPINFO info{};
  info.bmiHeader.biWidth = w;
  // A negative height requests a top-down DIB, so bits[0] is the top row and the stretched copy is
  // not flipped.
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // One DWORD per pixel at 32 bits: a 16 by 16 bitmap takes 256 entries.
  std::vector<DWORD> bits(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  HDC screen = GetDC(0);
  GetDIBits(screen, Bitmap->Handle(), 0, static_cast<UINT>(h), bits.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(0, screen);
  StretchDIBits(Canvas->Handle(), R.Left, R.Top, R.Width(), R.Height(), 0, 0, w, h, bits.data(), &info,
                DIB_RGB_COLORS, SRCCOPY);
}

TSize DrawSystemIcon(TCanvas* Canvas, Integer X, Integer Y, const String& Path, bool Large, bool Draw, bool Print,
                     double Factor) {
  Int64 number = 0;
  int index = 0;
  const UINT size = Large ? SHGFI_LARGEICON : SHGFI_SMALLICON;
  SHFILEINFOW info;
  // A path that trims to an integer is used directly as a system image-list index, so " 3 " draws
  // icon 3.
  if (TryStrToInt64(Trim(Path), number)) {
    index = static_cast<int>(number);
  } else {
    const String found = ResolvePathIgnoringCase(Path);
    // An existing file, located ignoring case, gets its own icon. Otherwise the shell is asked by
    // name with normal file attributes, so a missing file still gets its type's icon. If both
    // calls fail, index stays 0.
    if (!found.empty() && SHGetFileInfoW(found.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | size))
      index = info.iIcon;
    else if (SHGetFileInfoW(Path.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                            SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES | size))
      index = info.iIcon;
  }
  HIMAGELIST large = 0, small = 0;
  Shell_GetImageLists(&large, &small);
  HIMAGELIST list = Large ? large : small;
  int w = 0, h = 0;
  // The icon size is returned whether or not anything is drawn.
  ImageList_GetIconSize(list, &w, &h);
  if (Draw && Canvas) {
    if (!Print) {
      ImageList_Draw(list, index, Canvas->Handle(), X, Y, ILD_TRANSPARENT);
    } else {
      // When printing, the icon is drawn at list size into a bitmap and then stretched by Factor:
      // a 16-pixel icon with Factor 4 covers 64 pixels.
      auto bmp = std::make_unique<TBitmap>();
      bmp->SetSize(w, h);
      ImageList_Draw(list, index, bmp->Canvas()->Handle(), 0, 0, ILD_TRANSPARENT);
      StretchDrawBitmap(Canvas, Rect(X, Y, X + RoundInt(w * Factor), Y + RoundInt(h * Factor)), bmp.get());
    }
  }
  return {w, h};
}

void SelectRotatedFont(TCanvas* Canvas, Integer Angle, HFONT& Slot) {
  LOGFONTW lf = Canvas->Font()->LogFont();
  // Escapement and orientation are both in tenths of a degree, so an Angle of 30 gives 300.
  lf.lfEscapement = lf.lfOrientation = Angle * 10;
  HFONT turned = CreateFontIndirectW(&lf);
  // Slot holds a single replaced font, so each select needs its own restore before the next
  // select.
  Slot = static_cast<HFONT>(SelectObject(FontDC(Canvas), turned));
}

void RestoreRotatedFont(TCanvas* Canvas, HFONT& Slot) {
  // When this follows SelectRotatedFont, SelectObject returns the turned font, which is deleted
  // here once the saved font is back in place.
  HGDIOBJ turned = SelectObject(Canvas->Handle(), Slot);
  DeleteObject(turned);
  Slot = nullptr;
}

bool IsWinXPOrLater() {
  const Integer major = Win32MajorVersion(), minor = Win32MinorVersion();
  // 5.0 gives false; 5.1, 5.2 and every 6.x or later give true.
  return major > 5 || (major == 5 && minor >= 1);
}

bool WinXPOrLaterFlag() { return winXPOrLater; }
void InitWinXPOrLaterFlag() { winXPOrLater = IsWinXPOrLater(); }
