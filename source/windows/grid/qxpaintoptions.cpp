/*
 * Builds the grid's background and the tinted copies that cell painters copy rectangles from, and
 * publishes the paint options with their streaming defaults. Each setter stores a changed value
 * and either only repaints the grid or flags a rebuild through Rebuild. InitBlendBitmaps later
 * does the rebuild: it sizes the shared paint bitmap to the grid, paints white, draws the picture
 * through RenderBackground, and then derives the untinted and tinted copies from those pixels. The
 * grid must call InitBlendBitmaps before painting from the copies, because the setters never touch
 * them directly.
 */
#include "source/windows/grid/qxpaintoptions.h"

#include <cstring>

#include "platform/core/TypInfo.h"
#include "platform/grids/Grids.h"
#include "source/windows/grid/qxbitmap.h"

IMPLEMENT_ENUM_INFO(TqxBackgroundOption, u"coFillDataCells", u"coBlendFixedRow", u"coBlendFixedColumn",
                    u"coBlendActiveRecord", u"coBlendAlternatingRow")
IMPLEMENT_ENUM_INFO(TqxBackgroundDrawStyle, u"bdsTile", u"bdsStretch", u"bdsTopLeft", u"bdsCenter")
IMPLEMENT_ENUM_INFO(TqxAlternatingRowRegion, u"arrFixedColumns", u"arrDataColumns", u"arrActiveDataColumn")

namespace {

// The same three regions the header gives FAlternatingRowRegions, so the published default equals
// the initial value.
const TqxAlternatingRowRegions kAllRegions{TqxAlternatingRowRegion::arrFixedColumns,
                                           TqxAlternatingRowRegion::arrDataColumns,
                                           TqxAlternatingRowRegion::arrActiveDataColumn};

// Bits per pixel times planes: 8 bits on 1 plane gives 8, which is a palette display, while 32 on
// 1 gives 32, which is not. The screen DC is queried on every call.
bool PaletteDisplay() {
  HDC screen = GetDC(0);
  const int bits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
  ReleaseDC(0, screen);
  return bits <= 8;
}

// ColorToRGB turns system colours into a plain COLORREF (0x00BBGGRR), so 0x00FF8040 passes red
// 0x40, green 0x80 and blue 0xFF to Colorize.
void Tint(TqxBitmap* Bitmap, TColor Color) {
  const COLORREF c = ColorToRGB(Color);
  Bitmap->Colorize(static_cast<Integer>(c & 0xFF), static_cast<Integer>((c >> 8) & 0xFF),
                   static_cast<Integer>((c >> 16) & 0xFF));
}

}  // namespace

// Each default matches the member's initial value in the header: bdsTile, all regions, true,
// clNone, clNone and an empty option set. BackgroundBitmap has no default.
static void PublishPaintOptions(TClassInfo& ci) {
  TClassBuilder<TqxGridPaintOptions> b(ci);
  b.Property(u"BackgroundBitmap", &TqxGridPaintOptions::BackgroundBitmap, &TqxGridPaintOptions::SetBackgroundBitmap);
  b.Property(u"BackgroundDrawStyle", &TqxGridPaintOptions::BackgroundDrawStyle,
             &TqxGridPaintOptions::SetBackgroundDrawStyle)
      .Default(TqxBackgroundDrawStyle::bdsTile);
  b.Property(u"AlternatingRowRegions", &TqxGridPaintOptions::AlternatingRowRegions,
             &TqxGridPaintOptions::SetAlternatingRowRegions)
      .Default(kAllRegions);
  b.Property(u"FastRecordScrolling", &TqxGridPaintOptions::FastRecordScrolling,
             &TqxGridPaintOptions::SetFastRecordScrolling)
      .Default(true);
  b.Property(u"AlternatingRowColor", &TqxGridPaintOptions::AlternatingRowColor,
             &TqxGridPaintOptions::SetAlternatingRowColor)
      .Type(TypeInfoColor())
      .Default(clNone);
  b.Property(u"ActiveRecordColor", &TqxGridPaintOptions::ActiveRecordColor, &TqxGridPaintOptions::SetActiveRecordColor)
      .Type(TypeInfoColor())
      .Default(clNone);
  b.Property(u"BackgroundOptions", &TqxGridPaintOptions::BackgroundOptions, &TqxGridPaintOptions::SetBackgroundOptions)
      .Default(TqxBackgroundOptions{});
}
IMPLEMENT_CLASS_WITH(TqxGridPaintOptions, TPersistent, PublishPaintOptions)

TqxGridPaintOptions::TqxGridPaintOptions(TComponent* Owner, TBitmap* APaintBitmap)
    : Grid(DynCast<TCustomGrid>(Owner)), FPaintBitmap(APaintBitmap) {
  FBackgroundBitmap = Create<TPicture>();
  FBackgroundBitmap->OnChange = TNotifyEvent(this, &TqxGridPaintOptions::PictureChanged);
}

TqxGridPaintOptions::~TqxGridPaintOptions() {
  FBackgroundBitmap->Free();
  FreeAndNil(OrigBitmap);
  FreeAndNil(AlternatingColorBitmap);
  FreeAndNil(Column1Bitmap);
  FreeAndNil(Row1Bitmap);
  FreeAndNil(ActiveRecordBitmap);
}

void TqxGridPaintOptions::PictureChanged(TObject*) {}

void TqxGridPaintOptions::Rebuild() {
  if (!Grid) return;
  InitBlendBitmapsFlag = true;
  Grid->Invalidate();
}

// Invalidates without setting InitBlendBitmapsFlag. Whether AlternatingColorBitmap is wanted also
// depends on this set being non-empty, so that copy follows the new set only at the next rebuild
// that something else triggers.
void TqxGridPaintOptions::SetAlternatingRowRegions(TqxAlternatingRowRegions Value) {
  if (Value == FAlternatingRowRegions) return;
  FAlternatingRowRegions = Value;
  if (Grid) Grid->Invalidate();
}

void TqxGridPaintOptions::SetAlternatingRowColor(TColor Value) {
  if (Value == FAlternatingRowColor) return;
  FAlternatingRowColor = Value;
  Rebuild();
}

void TqxGridPaintOptions::SetActiveRecordColor(TColor Value) {
  if (Value == FActiveRecordColor) return;
  FActiveRecordColor = Value;
  Rebuild();
}

void TqxGridPaintOptions::SetBackgroundOptions(TqxBackgroundOptions Value) {
  if (Value == FBackgroundOptions) return;
  FBackgroundOptions = Value;
  Rebuild();
}

void TqxGridPaintOptions::SetBackgroundDrawStyle(TqxBackgroundDrawStyle Value) {
  if (Value == FBackgroundDrawStyle) return;
  FBackgroundDrawStyle = Value;
  Rebuild();
}

// There is no equality check, so every write copies the picture and rebuilds, even when the same
// picture is assigned again.
void TqxGridPaintOptions::SetBackgroundBitmap(TPicture* Value) {
  FBackgroundBitmap->Assign(Value);
  Rebuild();
}

TCanvas* TqxGridPaintOptions::Canvas() const { return FPaintBitmap->Canvas(); }

// OrigBitmap exists only if the last rebuild had a picture and ran on a display above 8 bits per
// pixel.
bool TqxGridPaintOptions::HaveBackgroundForDataCells() const {
  return OrigBitmap && FBackgroundOptions.Contains(TqxBackgroundOption::coFillDataCells);
}

bool TqxGridPaintOptions::HasPicture() const {
  return FBackgroundBitmap->Width() > 0 && FBackgroundBitmap->Height() > 0;
}

// Callers reach this only when HasPicture holds, so pw and ph are positive. For tiling with
// Bounds.Right 250 and pw 100, i runs 0..2 and draws at 0, 100 and 200; the last tile is clipped.
// For centring, a 100x50 picture in 300x200 lands at (100,75), and a larger picture gets negative
// offsets and is cropped on both sides.
void TqxGridPaintOptions::RenderBackground(const TRect& Bounds) {
  TCanvas* c = FPaintBitmap->Canvas();
  TGraphic* picture = FBackgroundBitmap->Graphic();
  const Integer pw = FBackgroundBitmap->Width(), ph = FBackgroundBitmap->Height();
  switch (FBackgroundDrawStyle) {
    case TqxBackgroundDrawStyle::bdsTile:
      for (Integer i = 0; i <= Bounds.Right / pw; ++i)
        for (Integer j = 0; j <= Bounds.Bottom / ph; ++j) c->Draw(i * pw, j * ph, picture);
      break;
    case TqxBackgroundDrawStyle::bdsStretch: c->StretchDraw(Bounds, picture); break;
    case TqxBackgroundDrawStyle::bdsTopLeft: c->Draw(0, 0, picture); break;
    case TqxBackgroundDrawStyle::bdsCenter: c->Draw((Bounds.Right - pw) / 2, (Bounds.Bottom - ph) / 2, picture); break;
  }
}

void TqxGridPaintOptions::InitBlendBitmaps(bool ForceInit) {
  // Without force or flag the cached copies are kept as they are.
  if (!ForceInit && !InitBlendBitmapsFlag) return;
  // The flag goes down on every way out, an exception's included.
  struct ClearFlag {
    bool& Flag;
    ~ClearFlag() { Flag = false; }
  } clear{InitBlendBitmapsFlag};
  // With no grid only the flag is cleared.
  if (!Grid) return;

  const TRect bounds{0, 0, Grid->Width(), Grid->Height()};
  FPaintBitmap->SetSize(bounds.Right, bounds.Bottom);
  TCanvas* c = FPaintBitmap->Canvas();
  // The white fill shows where the picture does not cover the grid (top-left and centre styles),
  // and the copies tint that white too.
  c->Brush()->SetColor(clWhite);
  c->FillRect(bounds);
  const bool picture = HasPicture();
  if (picture) RenderBackground(bounds);
  if (PaletteDisplay()) return;

  if (picture) {
    if (!OrigBitmap) OrigBitmap = Create<TBitmap>();
    // OrigBitmap is a snapshot of the background alone, taken before any cell is painted over it.
    OrigBitmap->Assign(FPaintBitmap);
  } else {
    FreeAndNil(OrigBitmap);
  }
  const TqxBackgroundOptions o = FBackgroundOptions;
  // Target binds a reference to the member pointer, so the loops create, resize or free the member
  // itself. Row1Bitmap is only the first row's height. Column1Bitmap stays untinted unless the
  // grid has a FixedColor.
  struct Blend {
    TqxBitmap*& Target;
    bool Wanted;
    Integer Height;
    bool Tint;
    TColor Color;
  } blends[] = {
      {ActiveRecordBitmap,
       FActiveRecordColor != clNone && picture && o.Contains(TqxBackgroundOption::coBlendActiveRecord), bounds.Bottom,
       true, FActiveRecordColor},
      {AlternatingColorBitmap,
       FAlternatingRowColor != clNone && !FAlternatingRowRegions.Empty() && picture &&
           o.Contains(TqxBackgroundOption::coBlendAlternatingRow),
       bounds.Bottom, true, FAlternatingRowColor},
      {Row1Bitmap, picture && o.Contains(TqxBackgroundOption::coBlendFixedRow), Grid->RowHeights(0), true, Row1Color},
      {Column1Bitmap, picture && o.Contains(TqxBackgroundOption::coBlendFixedColumn), bounds.Bottom,
       Grid->FixedColor() != clNone, Column1Color},
  };
  // Each wanted copy is made when missing (kept while its size holds: every
  // pixel is written again) and filled with the paint bitmap's top rows. The
  // paint bitmap is converted to 24 bits once, into the tallest copy; the
  // others take the same bytes.
  TqxBitmap* untinted = nullptr;
  for (Blend& b : blends) {
    if (!b.Wanted) {
      FreeAndNil(b.Target);
      continue;
    }
    if (!b.Target) b.Target = Create<TqxBitmap>();
    // LoadBlank runs only on a size change, because every pixel is overwritten below anyway.
    if (b.Target->Width() != bounds.Right || b.Target->Height() != b.Height) b.Target->LoadBlank(bounds.Right, b.Height);
    // Strict > keeps the first of equal heights: with Row1 at 20 and the others at 400,
    // ActiveRecordBitmap (if wanted) becomes the source.
    if (!b.Target->Empty() && (!untinted || b.Height > untinted->Height())) untinted = b.Target;
  }
  if (untinted)
    BitBlt(untinted->Canvas()->Handle(), 0, 0, bounds.Right, untinted->Height(), FPaintBitmap->Canvas()->Handle(), 0,
           0, SRCCOPY);
  for (Blend& b : blends) {
    if (!b.Target || b.Target->Empty()) continue;
    // Every copy shares bounds.Right as its width and untinted is the tallest, so its buffer
    // covers each target's Size() bytes.
    if (b.Target != untinted) std::memcpy(b.Target->Bits(), untinted->Bits(), static_cast<std::size_t>(b.Target->Size()));
  }
  // Tinting waits until all copies are made, so tinting the source cannot leak into the others.
  for (Blend& b : blends)
    if (b.Target && !b.Target->Empty() && b.Tint) Tint(b.Target, b.Color);
}
