// TGraphicsObject, TFont, TPen and TBrush.
#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/ColorIdents.h"
#include "platform/core/Filer.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/Graphics.h"

IMPLEMENT_ENUM_INFO(TFontStyle, u"fsBold", u"fsItalic", u"fsUnderline", u"fsStrikeOut")
IMPLEMENT_ENUM_INFO(TFontPitch, u"fpDefault", u"fpVariable", u"fpFixed")
IMPLEMENT_ENUM_INFO(TPenStyle, u"psSolid", u"psDash", u"psDot", u"psDashDot", u"psDashDotDot", u"psClear",
                    u"psInsideFrame")
IMPLEMENT_ENUM_INFO(TPenMode, u"pmBlack", u"pmWhite", u"pmNop", u"pmNot", u"pmCopy", u"pmNotCopy",
                    u"pmMergePenNot", u"pmMaskPenNot", u"pmMergeNotPen", u"pmMaskNotPen", u"pmMerge",
                    u"pmNotMerge", u"pmMask", u"pmNotMask", u"pmXor", u"pmNotXor")
IMPLEMENT_ENUM_INFO(TBrushStyle, u"bsSolid", u"bsClear", u"bsHorizontal", u"bsVertical", u"bsFDiagonal",
                    u"bsBDiagonal", u"bsCross", u"bsDiagCross")

int PenModeToRop2(TPenMode Mode) {
  // The table follows the TPenMode order, so a mode's ordinal is its index; for example, pmXor has
  // ordinal 14 and maps to R2_XORPEN.
  static constexpr int kRop2[] = {R2_BLACK,       R2_WHITE,     R2_NOP,         R2_NOT,
                                  R2_COPYPEN,     R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
                                  R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,    R2_NOTMERGEPEN,
                                  R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};
  auto i = static_cast<std::size_t>(Mode);
  // An ordinal past the end of the table, for example one cast from a bad integer, falls back to
  // R2_COPYPEN instead of reading outside the array.
  return i < std::size(kRop2) ? kRop2[i] : R2_COPYPEN;
}

namespace {

PTypeInfo ColorType() { return TypeInfoColor(); }

// Character sets stream by their names (Font.Charset = CHINESEBIG5_CHARSET).
constexpr TIdentMapEntry kCharsets[] = {
    {0, u"ANSI_CHARSET"},        {1, u"DEFAULT_CHARSET"},    {2, u"SYMBOL_CHARSET"},
    {77, u"MAC_CHARSET"},        {128, u"SHIFTJIS_CHARSET"}, {129, u"HANGEUL_CHARSET"},
    {130, u"JOHAB_CHARSET"},     {134, u"GB2312_CHARSET"},   {136, u"CHINESEBIG5_CHARSET"},
    {161, u"GREEK_CHARSET"},     {162, u"TURKISH_CHARSET"},  {163, u"VIETNAMESE_CHARSET"},
    {177, u"HEBREW_CHARSET"},    {178, u"ARABIC_CHARSET"},   {186, u"BALTIC_CHARSET"},
    {204, u"RUSSIAN_CHARSET"},   {222, u"THAI_CHARSET"},     {238, u"EASTEUROPE_CHARSET"},
    {255, u"OEM_CHARSET"}};

void PublishFont(TClassInfo& ci) {
  // Charset gets its own named unsigned-byte integer type, and the table is registered on that
  // type. This lets a Charset value read and write as a name such as DEFAULT_CHARSET, while the
  // Height, Orientation and other plain integers stay numeric.
  PTypeInfo charset = NamedIntegerTypeInfo(u"TFontCharset", TOrdType::otUByte);
  RegisterIntegerConsts(charset, kCharsets);
  TClassBuilder<TFont> b(ci);
  b.Property(u"Charset", &TFont::Charset, &TFont::SetCharset).Type(charset).Default(DEFAULT_CHARSET);
  b.Property(u"Color", &TFont::Color, &TFont::SetColor).Type(ColorType());
  b.Property(u"Height", &TFont::Height, &TFont::SetHeight);
  b.Property(u"Name", &TFont::Name, &TFont::SetName);
  b.Property(u"Orientation", &TFont::Orientation, &TFont::SetOrientation).Default(0);
  b.Property(u"Pitch", &TFont::Pitch, &TFont::SetPitch).Default(TFontPitch::fpDefault);
  // Size is not stored because it is only Height read at the current PixelsPerInch. Streaming both
  // would write the same fact twice.
  b.Property(u"Size", &TFont::Size, &TFont::SetSize).Stored(false);
  b.Property(u"Style", &TFont::Style, &TFont::SetStyle).Default(TFontStyles{});
}

void PublishPen(TClassInfo& ci) {
  TClassBuilder<TPen> b(ci);
  b.Property(u"Color", &TPen::Color, &TPen::SetColor).Type(ColorType()).Default(clBlack);
  b.Property(u"Mode", &TPen::Mode, &TPen::SetMode).Default(TPenMode::pmCopy);
  b.Property(u"Style", &TPen::Style, &TPen::SetStyle).Default(TPenStyle::psSolid);
  b.Property(u"Width", &TPen::Width, &TPen::SetWidth).Default(1);
}

void PublishBrush(TClassInfo& ci) {
  TClassBuilder<TBrush> b(ci);
  b.Property(u"Color", &TBrush::Color, &TBrush::SetColor).Type(ColorType()).Default(clWhite);
  b.Property(u"Style", &TBrush::Style, &TBrush::SetStyle).Default(TBrushStyle::bsSolid);
}

}  // namespace

IMPLEMENT_CLASS(TGraphicsObject, TPersistent)
IMPLEMENT_CLASS_WITH(TFont, TGraphicsObject, PublishFont)
IMPLEMENT_CLASS_WITH(TPen, TGraphicsObject, PublishPen)
IMPLEMENT_CLASS_WITH(TBrush, TGraphicsObject, PublishBrush)

void TGraphicsObject::Changed() {
  // OnChange is optional, so a change with no listener only updates the fields.
  if (OnChange) OnChange(this);
}

// ---- TFont ----

TFont::TFont() = default;

TFont::~TFont() {
  // The font owns its cached GDI font, so the object is deleted with it.
  if (handle_) DeleteObject(handle_);
}

// Every setter that changes how the glyphs look goes through here. Dropping the cached handle
// makes the next Handle() call build a new font from the current fields, and then listeners are
// told.
void TFont::DescriptionChanged() {
  if (handle_) {
    DeleteObject(handle_);
    handle_ = nullptr;
  }
  Changed();
}

// The target keeps its own resolution: a font of another one comes over at
// its point size, so a screen font given to a printer's canvas prints as
// large as it shows; at the same resolution the Height comes over as it is.
void TFont::Assign(TPersistent* Source) {
  if (auto* f = DynCast<TFont>(Source)) {
    if (f == this) return;
    // Worked case: the source is at 96 dpi with Height -16, so its Size is 12. A target at 144 dpi
    // gets -MulDiv(12, 144, 72) = -24, so the text keeps its point size. At equal resolutions the
    // raw height is copied, which avoids rounding through Size.
    const Integer height = pixelsPerInch_ == f->pixelsPerInch_ ? f->height_ : -MulDiv(f->Size(), pixelsPerInch_, 72);
    // same is true when only the colour can differ. Colour is not part of the GDI font, so in that
    // case the cached handle can stay.
    bool same = name_ == f->name_ && height_ == height && style_ == f->style_ && charset_ == f->charset_ &&
                pitch_ == f->pitch_ && orientation_ == f->orientation_;
    if (same && color_ == f->color_) return;
    name_ = f->name_;
    height_ = height;
    style_ = f->style_;
    charset_ = f->charset_;
    pitch_ = f->pitch_;
    orientation_ = f->orientation_;
    color_ = f->color_;
    // Only the colour changed here, so listeners are told but the handle is kept. Any other
    // difference rebuilds the font.
    if (same) Changed();
    else DescriptionChanged();
    return;
  }
  // Sources that are not fonts go to the base class to handle or reject.
  TGraphicsObject::Assign(Source);
}

LOGFONTW TFont::LogFont() const {
  // Every field that GDI reads is set below, so the uninitialised struct never leaks garbage into
  // CreateFontIndirectW.
  LOGFONTW lf;
  lf.lfHeight = height_;
  lf.lfWidth = 0;
  // Escapement and orientation both take the one Orientation value, in tenths of a degree, so the
  // baseline and each glyph rotate together.
  lf.lfEscapement = orientation_;
  lf.lfOrientation = orientation_;
  lf.lfWeight = style_.Contains(TFontStyle::fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = style_.Contains(TFontStyle::fsItalic) ? 1 : 0;
  lf.lfUnderline = style_.Contains(TFontStyle::fsUnderline) ? 1 : 0;
  lf.lfStrikeOut = style_.Contains(TFontStyle::fsStrikeOut) ? 1 : 0;
  lf.lfCharSet = charset_;
  lf.lfQuality = DEFAULT_QUALITY;
  switch (pitch_) {
    case TFontPitch::fpFixed: lf.lfPitchAndFamily = FIXED_PITCH; break;
    case TFontPitch::fpVariable: lf.lfPitchAndFamily = VARIABLE_PITCH; break;
    default: lf.lfPitchAndFamily = DEFAULT_PITCH; break;
  }
  // The face name field holds at most 31 characters and a terminator.
  std::size_t n = std::min<std::size_t>(name_.size(), LF_FACESIZE - 1);
  // For example, a 40-character name keeps its first 31 characters and lfFaceName[31] becomes the
  // terminator.
  std::copy_n(name_.data(), n, lf.lfFaceName);
  lf.lfFaceName[n] = 0;
  return lf;
}

HFONT TFont::Handle() {
  // The font is built lazily and cached until DescriptionChanged or SetHandle replaces it.
  if (!handle_) {
    LOGFONTW lf = LogFont();
    handle_ = CreateFontIndirectW(&lf);
  }
  return handle_;
}

void TFont::SetHandle(HFONT Value) {
  if (Value == handle_) return;
  LOGFONTW lf;
  // The fields are read back only when GetObject fills the whole LOGFONTW. For a null or
  // unreadable handle the font still takes the handle but keeps its old properties.
  bool ok = Value && GetObject(Value, sizeof(lf), &lf) == static_cast<int>(sizeof(lf));
  // The font takes ownership of Value and deletes the handle it held before.
  if (handle_) DeleteObject(handle_);
  handle_ = Value;
  if (ok) {
    std::size_t n = 0;
    while (n < LF_FACESIZE && lf.lfFaceName[n]) ++n;
    // An empty face name leaves the current Name, so Name never becomes empty, matching SetName.
    if (n) name_.assign(lf.lfFaceName, n);
    height_ = lf.lfHeight;
    TFontStyles st;
    // Any weight from semibold up reads as fsBold, so a handle made at FW_SEMIBOLD comes back as
    // bold.
    if (lf.lfWeight >= FW_SEMIBOLD) st += TFontStyle::fsBold;
    if (lf.lfItalic) st += TFontStyle::fsItalic;
    if (lf.lfUnderline) st += TFontStyle::fsUnderline;
    if (lf.lfStrikeOut) st += TFontStyle::fsStrikeOut;
    style_ = st;
    charset_ = lf.lfCharSet;
    orientation_ = lf.lfEscapement;
    // Only the two low bits hold the pitch; the remaining bits hold the family.
    switch (lf.lfPitchAndFamily & 3) {
      case FIXED_PITCH: pitch_ = TFontPitch::fpFixed; break;
      case VARIABLE_PITCH: pitch_ = TFontPitch::fpVariable; break;
      default: pitch_ = TFontPitch::fpDefault; break;
    }
  }
  // The fields now describe the adopted handle, so Changed is called instead of
  // DescriptionChanged, which would delete that handle.
  Changed();
}

void TFont::SetName(const String& Value) {
  // An empty name is ignored, so Name always keeps a face to pass to GDI.
  if (Value.empty() || Value == name_) return;
  name_ = Value;
  DescriptionChanged();
}

// A negative Height is a character height in pixels. For example, Height -16 at 96 dpi reads as
// -MulDiv(-16, 72, 96) = 12 points.
Integer TFont::Size() const { return -MulDiv(height_, 72, pixelsPerInch_); }

// Setting Size 12 at 96 dpi stores Height -MulDiv(12, 96, 72) = -16.
void TFont::SetSize(Integer Value) { SetHeight(-MulDiv(Value, pixelsPerInch_, 72)); }

void TFont::SetHeight(Integer Value) {
  if (Value == height_) return;
  height_ = Value;
  DescriptionChanged();
}

void TFont::SetStyle(TFontStyles Value) {
  if (Value == style_) return;
  style_ = Value;
  DescriptionChanged();
}

void TFont::SetColor(TColor Value) {
  if (Value == color_) return;
  color_ = Value;
  // Colour is applied to the canvas as the text colour, not through the font object.
  Changed();  // the handle stays: the colour is the canvas's text colour
}

void TFont::SetCharset(TFontCharset Value) {
  if (Value == charset_) return;
  charset_ = Value;
  DescriptionChanged();
}

void TFont::SetPitch(TFontPitch Value) {
  if (Value == pitch_) return;
  pitch_ = Value;
  DescriptionChanged();
}

void TFont::SetOrientation(Integer Value) {
  if (Value == orientation_) return;
  orientation_ = Value;
  DescriptionChanged();
}

void TFont::SetPixelsPerInch(Integer Value) {
  if (Value <= 0 || Value == pixelsPerInch_) return;
  // Because Height is kept, the same font at 96 and then 192 dpi reads as Size 12 and then 6. No
  // change event fires because nothing drawn is different.
  pixelsPerInch_ = Value;  // Height stays; only the reading of Size changes
}

void SaveFont(TFont* Saved, TFont* Font) {
  // Matching the resolution first makes Assign take its equal-dpi branch, so Saved gets Font's
  // exact Height rather than one rounded through Size.
  Saved->SetPixelsPerInch(Font->PixelsPerInch());
  Saved->Assign(Font);
}

// ---- TPen ----

TPen::TPen() = default;

TPen::~TPen() {
  if (handle_) DeleteObject(handle_);
}

// Width, style and colour are part of the GDI pen, so their setters rebuild it through here.
void TPen::DescriptionChanged() {
  if (handle_) {
    DeleteObject(handle_);
    handle_ = nullptr;
  }
  Changed();
}

void TPen::Assign(TPersistent* Source) {
  if (auto* p = DynCast<TPen>(Source)) {
    if (p == this) return;
    // Mode is left out of same because it is a raster operation applied at the canvas (see
    // PenModeToRop2), not part of the pen object.
    bool same = color_ == p->color_ && width_ == p->width_ && style_ == p->style_;
    if (same && mode_ == p->mode_) return;
    color_ = p->color_;
    width_ = p->width_;
    style_ = p->style_;
    mode_ = p->mode_;
    if (same) Changed();
    else DescriptionChanged();
    return;
  }
  TGraphicsObject::Assign(Source);
}

HPEN TPen::Handle() {
  if (!handle_) {
    static constexpr int kStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
    // kStyles lists the styles in TPenStyle order, so the style's ordinal selects the GDI style.
    handle_ = CreatePen(kStyles[static_cast<int>(style_)], width_, ColorToRGB(color_));
  }
  return handle_;
}

void TPen::SetHandle(HPEN Value) {
  if (Value == handle_) return;
  LOGPEN lp;
  // As with fonts, the pen takes ownership of Value, and the fields are read back only when
  // GetObject fills a whole LOGPEN.
  bool ok = Value && GetObject(Value, sizeof(lp), &lp) == static_cast<int>(sizeof(lp));
  if (handle_) DeleteObject(handle_);
  handle_ = Value;
  if (ok) {
    color_ = static_cast<TColor>(lp.lopnColor);
    width_ = lp.lopnWidth.X;
    UINT st = lp.lopnStyle & PS_STYLE_MASK;
    // GDI styles beyond PS_INSIDEFRAME have no TPenStyle and read as psSolid. Mode is not held by
    // a pen handle, so it stays unchanged.
    style_ = st <= PS_INSIDEFRAME ? static_cast<TPenStyle>(st) : TPenStyle::psSolid;
  }
  Changed();
}

void TPen::SetColor(TColor Value) {
  if (Value == color_) return;
  color_ = Value;
  DescriptionChanged();
}

void TPen::SetWidth(Integer Value) {
  // A negative width is ignored; zero is accepted.
  if (Value < 0 || Value == width_) return;
  width_ = Value;
  DescriptionChanged();
}

void TPen::SetStyle(TPenStyle Value) {
  if (Value == style_) return;
  style_ = Value;
  DescriptionChanged();
}

void TPen::SetMode(TPenMode Value) {
  if (Value == mode_) return;
  mode_ = Value;
  // The GDI pen does not depend on the mode, so the cached handle stays.
  Changed();
}

// ---- TBrush ----

TBrush::TBrush() = default;

TBrush::~TBrush() {
  if (handle_) DeleteObject(handle_);
}

void TBrush::DescriptionChanged() {
  if (handle_) {
    DeleteObject(handle_);
    handle_ = nullptr;
  }
  Changed();
}

void TBrush::Assign(TPersistent* Source) {
  if (auto* b = DynCast<TBrush>(Source)) {
    if (b == this) return;
    // The bitmap is compared by pointer, so two different bitmaps with the same picture still
    // count as a change.
    if (color_ == b->color_ && style_ == b->style_ && bitmap_ == b->bitmap_) return;
    color_ = b->color_;
    style_ = b->style_;
    bitmap_ = b->bitmap_;
    DescriptionChanged();
    return;
  }
  TGraphicsObject::Assign(Source);
}

HBRUSH TBrush::Handle() {
  if (!handle_) {
    // A non-empty bitmap takes priority: the brush becomes a pattern brush, and Color and Style
    // play no part.
    if (bitmap_ && !bitmap_->Empty()) {
      handle_ = CreatePatternBrush(bitmap_->Handle());
    } else {
      LOGBRUSH lb;
      lb.lbColor = ColorToRGB(color_);
      switch (style_) {
        case TBrushStyle::bsSolid: lb.lbStyle = BS_SOLID; break;
        case TBrushStyle::bsClear: lb.lbStyle = BS_HOLLOW; break;
        default:
          lb.lbStyle = BS_HATCHED;
          // Hatch styles follow bsHorizontal in the same order as the GDI hatch indices. For
          // example, bsCross has ordinal 6, which gives 6 - 2 = 4, HS_CROSS.
          lb.lbHatch = static_cast<ULONG_PTR>(static_cast<int>(style_) - static_cast<int>(TBrushStyle::bsHorizontal));
          break;
      }
      handle_ = CreateBrushIndirect(&lb);
    }
  }
  return handle_;
}

void TBrush::SetHandle(HBRUSH Value) {
  if (Value == handle_) return;
  LOGBRUSH lb;
  bool ok = Value && GetObject(Value, sizeof(lb), &lb) == static_cast<int>(sizeof(lb));
  if (handle_) DeleteObject(handle_);
  handle_ = Value;
  // An adopted handle cannot be tied back to a TBitmap, so the pattern bitmap is dropped.
  bitmap_ = nullptr;
  if (ok) {
    color_ = static_cast<TColor>(lb.lbColor);
    if (lb.lbStyle == BS_HOLLOW) style_ = TBrushStyle::bsClear;
    else if (lb.lbStyle == BS_HATCHED && lb.lbHatch <= static_cast<ULONG_PTR>(HS_DIAGCROSS))
      style_ = static_cast<TBrushStyle>(static_cast<int>(TBrushStyle::bsHorizontal) + static_cast<int>(lb.lbHatch));
    else style_ = TBrushStyle::bsSolid;
  }
  Changed();
}

void TBrush::SetColor(TColor Value) {
  // Setting a colour on a clear brush makes it solid, even if the colour is the same. This gives
  // the brush a visible fill.
  if (Value == color_ && style_ != TBrushStyle::bsClear) return;
  color_ = Value;
  if (style_ == TBrushStyle::bsClear) style_ = TBrushStyle::bsSolid;
  DescriptionChanged();
}

void TBrush::SetStyle(TBrushStyle Value) {
  if (Value == style_) return;
  style_ = Value;
  DescriptionChanged();
}

void TBrush::SetBitmap(TBitmap* Value) {
  if (Value == bitmap_) return;
  bitmap_ = Value;
  // Only the pointer is kept; the brush does not copy the bitmap.
  DescriptionChanged();
}
