/*
 * Implements the combo button: a graphic control that paints a frame, a glyph and a caption,
 * classic or themed, and latches down within a group of sibling buttons. TqxComboButtonGlyph owns
 * the glyph strip, cuts one image per button state on demand and keeps it in an image list shared,
 * through a process-wide cache, by every glyph with the same cell size. Slots of those lists are
 * marked free and reused rather than removed. The button drives the glyph from Paint and its state
 * messages, and its action link ties an action's Checked and GroupIndex to Down and GroupIndex.
 */
#include "source/windows/foundation/qxcombobutton.h"

#include <algorithm>

#include "platform/core/TypInfo.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiText.h"
#include "platform/graphics/Themes.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxPlatform.h"

IMPLEMENT_ENUM_INFO(TqxComboButtonStyle, u"cbsEllipsis", u"cbsDownArrow", u"cbsCustom")

// ---- Glyph lists and the cache ---------------------------------------------------------------

IMPLEMENT_CLASS(TGlyphList, TImageList)
IMPLEMENT_CLASS(TGlyphCache, TObject)

namespace {
// The one cache for the process: created by the first glyph object and deleted by a glyph's
// destructor once the cache is empty.
TGlyphCache* Cache = nullptr;

TGlyphCache* CacheNeeded() {
  if (!Cache) Cache = new TGlyphCache;
  return Cache;
}
}  // namespace

// Never creates the cache; nil while no glyph object holds one.
TGlyphCache* qxGlyphCache() { return Cache; }

TGlyphList::TGlyphList(Integer AWidth, Integer AHeight) : TImageList(AWidth, AHeight) {}

// Used marks the image indexes holding a live glyph. Used = {true, false, true} returns 1 without
// growing; Used = {true, true} grows the list to three images and returns 2.
Integer TGlyphList::TakeFreeSlot() {
  auto free = std::find(Used.begin(), Used.end(), false);
  Integer slot = static_cast<Integer>(free - Used.begin());
  if (free == Used.end()) {
    // Every slot is taken: one blank image more.
    ImageList_SetImageCount(Handle(), static_cast<UINT>(Count() + 1));
    slot = Count() - 1;
    Used.resize(static_cast<std::size_t>(slot) + 1, false);
  }
  Used[static_cast<std::size_t>(slot)] = true;
  return slot;
}

// The image is written into the slot in place rather than appended, so indexes of other glyphs
// never shift. FCount rises by one per taken slot.
Integer TGlyphList::AddMasked(TBitmap* Image, TColor MaskColor) {
  const Integer slot = TakeFreeSlot();
  ReplaceMasked(slot, Image, MaskColor);
  ++FCount;
  return slot;
}

// Only marks the slot free: the image stays in the list until a later AddMasked overwrites it. An
// index out of range or already free is ignored, so deleting twice lowers FCount once.
void TGlyphList::Delete(Integer Index) {
  if (Index < 0 || Index >= static_cast<Integer>(Used.size()) || !Used[static_cast<std::size_t>(Index)]) return;
  --FCount;
  Used[static_cast<std::size_t>(Index)] = false;
}

TGlyphCache::~TGlyphCache() {
  for (TGlyphList* l : GlyphLists) delete l;
}

// Searches newest first and returns the first list whose image size matches, so every glyph with
// the same cell size shares one list.
TGlyphList* TGlyphCache::GetList(Integer AWidth, Integer AHeight) {
  for (auto it = GlyphLists.rbegin(); it != GlyphLists.rend(); ++it)
    if ((*it)->Width() == AWidth && (*it)->Height() == AHeight) return *it;
  auto* list = new TGlyphList(AWidth, AHeight);
  GlyphLists.push_back(list);
  return list;
}

void TGlyphCache::ReturnList(TGlyphList* List) {
  // A list that still has taken slots stays in the cache; nil is ignored.
  if (!List || List->TakenCount() != 0) return;
  GlyphLists.erase(std::remove(GlyphLists.begin(), GlyphLists.end(), List), GlyphLists.end());
  delete List;
}

// ---- The glyph object ----------------------------------------------------------------------------

IMPLEMENT_CLASS(TqxComboButtonGlyph, TObject)

TqxComboButtonGlyph::TqxComboButtonGlyph(TControl* AComboButton) : FOriginal(new TBitmap), FComboButton(AComboButton) {
  // Any change to the strip, also through Assign in SetGlyph, reaches StripChanged, which drops
  // the built images.
  FOriginal->OnChange = TNotifyEvent(this, &TqxComboButtonGlyph::StripChanged);
  CacheNeeded();
}

TqxComboButtonGlyph::~TqxComboButtonGlyph() {
  delete FOriginal;
  ReleaseStateImages();
  // The last glyph destroyed takes the cache with it once the cache reports empty; the next glyph
  // created makes a new one.
  if (Cache && Cache->Empty()) {
    delete Cache;
    Cache = nullptr;
  }
}

// Gives each built index back to its list, then offers the list to the cache, which deletes it
// only when no slot is taken. The glyph forgets the list either way and takes one afresh at the
// next MakeStateImage.
void TqxComboButtonGlyph::ReleaseStateImages() {
  for (Integer& index : FIndexs) {
    if (index == -1) continue;
    if (FGlyphList) FGlyphList->Delete(index);
    index = -1;
  }
  if (Cache) Cache->ReturnList(FGlyphList);
  FGlyphList = nullptr;
}

// Changes of any other object are ignored. The transparent colour is taken anew, the built images
// are dropped and the owner is told, which for the button means a repaint.
void TqxComboButtonGlyph::StripChanged(TObject* Sender) {
  if (Sender != FOriginal) return;
  FTransparentColor = FOriginal->TransparentColor();
  ReleaseStateImages();
  if (OnChange) OnChange(this);
}

void TqxComboButtonGlyph::SetGlyph(TBitmap* Value) {
  ReleaseStateImages();
  if (Value) FOriginal->Assign(Value);
  else FOriginal->SetSize(0, 0);
  // Without a height the cell count cannot be derived and NumGlyphs stays as it was.
  if (!Value || Value->Height() <= 0) return;
  FTransparentColor = Value->TransparentColor();
  // A width that is a whole multiple of the height gives the cell count: 64 x 16 gives 4; 80 x 16
  // gives 5, which is above 4 and becomes 1; 50 x 16 leaves NumGlyphs unchanged.
  if (Value->Width() % Value->Height() == 0) {
    Integer cells = Value->Width() / Value->Height();
    if (cells > 4) cells = 1;
    SetNumGlyphs(cells);
  }
}

void TqxComboButtonGlyph::SetNumGlyphs(Integer Value) {
  // Zero or negative counts are ignored. StripChanged follows so the owner repaints with cells of
  // the new width.
  if (Value == FNumGlyphs || Value <= 0) return;
  ReleaseStateImages();
  FNumGlyphs = Value;
  StripChanged(FOriginal);
}

namespace {

// ROP3 DSPDxax: the brush where the source is white, the destination kept
// where it is black.
constexpr DWORD RopBrushThroughMask = 0x00E20746;

// A one-bit mask of Source's pixels in Rect that have Colour (white), the
// others black, placed at (0, 0).
void MaskOfColour(TBitmap& Mask, TCanvas* Source, const TRect& Rect, COLORREF Colour) {
  // Built pixel by pixel with exact colour comparison, so only pixels of exactly Colour become
  // white.
  Mask.SetMonochrome(true);
  Mask.SetSize(Rect.Width(), Rect.Height());
  HDC dc = Mask.Canvas()->Handle();
  HDC src = Source->Handle();
  for (Integer y = 0; y < Rect.Height(); ++y)
    for (Integer x = 0; x < Rect.Width(); ++x)
      SetPixel(dc, x, y, GetPixel(src, Rect.Left + x, Rect.Top + y) == Colour ? RGB(255, 255, 255) : RGB(0, 0, 0));
}

// Paints Colour over Dest where Mask is white, at (X, Y).
void PaintThroughMask(TBitmap& Dest, TBitmap& Mask, Integer X, Integer Y, TColor Colour) {
  TCanvas* c = Dest.Canvas();
  c->Brush()->SetColor(Colour);
  HDC dc = c->Handle();
  SelectObject(dc, c->Brush()->Handle());
  // Black text and white background keep the mask's bits as they are during the blit, which the
  // ROP relies on.
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  BitBlt(dc, X, Y, Mask.Width(), Mask.Height(), Mask.Canvas()->Handle(), 0, 0, RopBrushThroughMask);
}

}  // namespace

// Returns the image-list index for State, building the image once and keeping it in FIndexs; -1
// when the strip has no pixels or its cells are narrower than one pixel. Down uses Up's image when
// the strip has fewer than three cells. The cell is the state's ordinal when below NumGlyphs, else
// cell 0: in a 64 x 16 strip of four cells, ordinal 2 copies x 32 to 48.
Integer TqxComboButtonGlyph::MakeStateImage(TButtonState State) {
  if (State == TButtonState::bsDown && FNumGlyphs < 3) State = TButtonState::bsUp;
  Integer& index = FIndexs[static_cast<int>(State)];
  if (index != -1) return index;
  // A strip without pixels in either direction has no image to give.
  if (FOriginal->Width() == 0 || FOriginal->Height() == 0) return -1;
  const Integer cellW = FOriginal->Width() / FNumGlyphs, h = FOriginal->Height();
  if (cellW == 0) return -1;
  // Taken on the first build, sized to one cell; all states of this glyph share it until
  // ReleaseStateImages.
  if (!FGlyphList) FGlyphList = CacheNeeded()->GetList(cellW, h);

  TBitmap work;
  work.SetSize(cellW, h);
  work.Canvas()->Brush()->SetColor(clBtnFace);
  // The strip's palette is carried over so the copied cell keeps its colours.
  work.SetPalette(FOriginal->Palette());
  const TRect cellRect{0, 0, cellW, h};
  const Integer ord = static_cast<Integer>(State);
  const Integer cell = ord < FNumGlyphs ? ord : 0;
  const TRect source{cell * cellW, 0, cell * cellW + cellW, h};

  if (State != TButtonState::bsDisabled) {
    work.Canvas()->CopyRect(cellRect, FOriginal->Canvas(), source);
    // In fixed transparent mode the strip's transparent colour becomes the mask; otherwise
    // clDefault is passed on.
    const TColor mask = FOriginal->TransparentMode() == TTransparentMode::tmFixed ? FTransparentColor : clDefault;
    index = FGlyphList->AddMasked(&work, mask);
  } else if (FNumGlyphs == 1) {
    // Embossed from the strip's dark pixels: highlight one pixel down and
    // right, shadow on top.
    work.Canvas()->FillRect(cellRect);
    TBitmap mono;
    // The strip's ink: white pixels in a monochrome strip, black ones otherwise.
    const COLORREF ink = FOriginal->Monochrome() ? RGB(255, 255, 255) : RGB(0, 0, 0);
    MaskOfColour(mono, FOriginal->Canvas(), source, ink);
    PaintThroughMask(work, mono, 1, 1, clBtnHighlight);
    // The shadow is painted second, at the cell origin, so it lies over the highlight and only its
    // lower-right edge shows.
    PaintThroughMask(work, mono, 0, 0, clBtnShadow);
    index = FGlyphList->AddMasked(&work, clDefault);
  } else {
    // A disabled cell of a multi-cell strip is recoloured into the system colours: white, gray and
    // the transparent colour each through its own mask.
    work.Canvas()->CopyRect(cellRect, FOriginal->Canvas(), source);
    const struct {
      COLORREF From;
      TColor To;
    } swaps[] = {{RGB(255, 255, 255), clBtnHighlight},
                 {ColorToRGB(clGray), clBtnShadow},
                 {ColorToRGB(FTransparentColor), clBtnFace}};
    for (const auto& s : swaps) {
      TBitmap mono;
      MaskOfColour(mono, work.Canvas(), cellRect, s.From);
      PaintThroughMask(work, mono, 0, 0, s.To);
    }
    index = FGlyphList->AddMasked(&work, clDefault);
  }
  // The strip may release its resources after each build; it is read again only at the next build.
  FOriginal->Dormant();
  return index;
}

// Themed drawing picks the push-button part from State; otherwise latched or transparent images
// are drawn without background and the rest blended on clBtnFace.
void TqxComboButtonGlyph::DrawStateImage(TCanvas* Canvas, TPoint At, TButtonState State, bool Transparent) {
  if (FOriginal->Width() == 0 || FOriginal->Height() == 0) return;
  const Integer index = MakeStateImage(State);
  if (index < 0) return;
  HDC dc = Canvas->Handle();
  if (qxThemesActive(FComboButton)) {
    TThemedButton part = TThemedButton::tbPushButtonNormal;
    if (State == TButtonState::bsDisabled) part = TThemedButton::tbPushButtonDisabled;
    else if (State == TButtonState::bsDown || State == TButtonState::bsExclusive)
      part = TThemedButton::tbPushButtonPressed;
    const TRect r{At.X, At.Y, At.X + FGlyphList->Width(), At.Y + FGlyphList->Height()};
    ThemeServices()->DrawIcon(dc, ThemeServices()->GetElementDetails(part), r, FGlyphList->Handle(), index);
  } else if (Transparent || State == TButtonState::bsExclusive) {
    ImageList_DrawEx(FGlyphList->Handle(), index, dc, At.X, At.Y, 0, 0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
  } else {
    ImageList_DrawEx(FGlyphList->Handle(), index, dc, At.X, At.Y, 0, 0, ColorToRGB(clBtnFace), CLR_NONE, ILD_NORMAL);
  }
}

void TqxComboButtonGlyph::DrawCaption(TCanvas* Canvas, const String& Caption, TRect Bounds, TButtonState State,
                                      Integer BiDiFlags) {
  if (Caption.empty()) return;
  Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
  HDC dc = Canvas->Handle();
  SelectObject(dc, Canvas->Font()->Handle());
  SetBkMode(dc, TRANSPARENT);
  const UINT flags = static_cast<UINT>(BiDiFlags) | DT_CENTER | DT_VCENTER;
  auto out = [&](TRect r, TColor colour) {
    SetTextColor(dc, ColorToRGB(colour));
    DrawText(dc, Caption.c_str(), static_cast<int>(Caption.size()), &r, flags);
  };
  // A disabled caption is drawn in highlight one pixel down and right, then in shadow over it,
  // matching the embossed glyph.
  if (State == TButtonState::bsDisabled) {
    TRect shifted = Bounds;
    OffsetRect(&shifted, 1, 1);
    out(shifted, clBtnHighlight);
    out(Bounds, clBtnShadow);
  } else {
    out(Bounds, Canvas->Font()->Color());
  }
}

// Lays out glyph and caption across the client rectangle. Example: client 23 x 22, no caption, a
// 16 x 16 one-cell glyph, glyph left, Margin -1, Spacing 4. Spacing becomes 0, glyph Y is (22 - 16
// + 1) / 2 = 3, Margin is (23 - 16 + 1) / 2 = 4, so the glyph goes to (4, 3) plus Client's corner
// and Offset.
void TqxComboButtonGlyph::CalcLayout(TCanvas* Canvas, const TRect& Client, TPoint Offset, const String& Caption,
                                     TButtonLayout Layout, Integer Margin, Integer Spacing, TPoint& GlyphPos,
                                     TRect& TextBounds, Integer BiDiFlags) {
  const TPoint S{Client.Width(), Client.Height()};
  TPoint G{0, 0};
  if (FOriginal->Width() > 0 && FOriginal->Height() > 0) G = {FOriginal->Width() / FNumGlyphs, FOriginal->Height()};
  TPoint T{0, 0};
  if (!Caption.empty()) {
    TRect r{0, 0, S.X, 0};
    HDC dc = Canvas->Handle();
    SelectObject(dc, Canvas->Font()->Handle());
    DrawText(dc, Caption.c_str(), static_cast<int>(Caption.size()), &r, DT_CALCRECT | static_cast<UINT>(BiDiFlags));
    T = {r.Width(), r.Height()};
  }
  // Right-to-left reading swaps left and right layouts; top and bottom stay.
  if (BiDiFlags & DT_RTLREADING) {
    if (Layout == TButtonLayout::blGlyphLeft) Layout = TButtonLayout::blGlyphRight;
    else if (Layout == TButtonLayout::blGlyphRight) Layout = TButtonLayout::blGlyphLeft;
  }
  const bool horizontal = Layout == TButtonLayout::blGlyphLeft || Layout == TButtonLayout::blGlyphRight;
  // The axis across the layout centres both parts.
  TPoint glyph{}, text{};
  if (horizontal) {
    glyph.Y = (S.Y - G.Y + 1) / 2;
    text.Y = (S.Y - T.Y + 1) / 2;
  } else {
    glyph.X = (S.X - G.X + 1) / 2;
    text.X = (S.X - T.X + 1) / 2;
  }
  // Spacing lies only between two parts; with the glyph or the caption missing it becomes 0, also
  // when it was negative.
  if (T.X == 0 || G.X == 0) Spacing = 0;
  const Integer s = horizontal ? S.X : S.Y, g = horizontal ? G.X : G.Y, t = horizontal ? T.X : T.Y;
  if (Margin == -1) {
    if (Spacing < 0) {
      // Margin and Spacing both -1 split the free length in three: s 40, g 16, t 8 gives 5 each.
      Margin = (s - (g + t)) / 3;
      Spacing = Margin;
    } else {
      Margin = (s - (g + Spacing + t) + 1) / 2;
    }
  } else if (Spacing < 0) {
    // A fixed Margin with negative Spacing centres the text in what remains after margin and
    // glyph.
    Spacing = (s - (Margin + g) - t) / 2;
  }
  Integer gAt, tAt;
  if (Layout == TButtonLayout::blGlyphLeft || Layout == TButtonLayout::blGlyphTop) {
    gAt = Margin;
    tAt = gAt + g + Spacing;
  } else {
    gAt = s - Margin - g;
    tAt = gAt - Spacing - t;
  }
  (horizontal ? glyph.X : glyph.Y) = gAt;
  (horizontal ? text.X : text.Y) = tAt;
  GlyphPos = {glyph.X + Client.Left + Offset.X, glyph.Y + Client.Top + Offset.Y};
  TextBounds = {text.X, text.Y, text.X + T.X, text.Y + T.Y};
  OffsetRect(&TextBounds, Client.Left, Client.Top);
  // Themed drawing keeps the caption still when pressed; the glyph always takes the offset.
  if (!qxThemesActive(FComboButton)) OffsetRect(&TextBounds, Offset.X, Offset.Y);
}

// Draws glyph and caption where CalcLayout puts them and returns the caption's rectangle.
TRect TqxComboButtonGlyph::Draw(TCanvas* Canvas, const TRect& Client, TPoint Offset, const String& Caption,
                                TButtonLayout Layout, Integer Margin, Integer Spacing, TButtonState State,
                                bool Transparent, Integer BiDiFlags) {
  TPoint glyphPos;
  TRect textBounds;
  CalcLayout(Canvas, Client, Offset, Caption, Layout, Margin, Spacing, glyphPos, textBounds, BiDiFlags);
  DrawStateImage(Canvas, glyphPos, State, Transparent);
  DrawCaption(Canvas, Caption, textBounds, State, BiDiFlags);
  return textBounds;
}

// ---- The button ------------------------------------------------------------------------------------

static bool IsComboGlyphStored(TqxComboButton* b) { return !b->Glyph()->Empty(); }

static void PublishComboButton(TClassInfo& ci) {
  using B = TqxComboButton;
  TClassBuilder<B> b(ci);
  b.Property(u"AllowAllUp", &B::AllowAllUp, &B::SetAllowAllUp).Default(false);
  b.Property(u"GroupIndex", &B::GroupIndex, &B::SetGroupIndex).Default(0);
  b.Property(u"Down", &B::Down, &B::SetDown).Default(false);
  b.Property(u"Flat", &B::Flat, &B::SetFlat).Default(false);
  // The strip is written to the layout only when it has pixels.
  b.Property(u"Glyph", &B::Glyph, &B::SetGlyph).Stored(&IsComboGlyphStored);
  b.Property(u"Layout", &B::Layout, &B::SetLayout).Default(TButtonLayout::blGlyphLeft);
  // The default -1 lets CalcLayout centre the glyph and caption.
  b.Property(u"Margin", &B::Margin, &B::SetMargin).Default(-1);
  b.Property(u"NumGlyphs", &B::NumGlyphs, &B::SetNumGlyphs).Default(1);
  b.Property(u"Spacing", &B::Spacing, &B::SetSpacing).Default(4);
  b.Property(u"Transparent", &B::Transparent, &B::SetTransparent).Default(true);
}
IMPLEMENT_CLASS_WITH(TqxComboButton, TGraphicControl, PublishComboButton)

BEGIN_MESSAGE_MAP(TqxComboButton)
  MESSAGE_HANDLER(CM_BUTTONPRESSED, CMButtonPressed)
  MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar)
  MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged)
  MESSAGE_HANDLER(CM_SYSCOLORCHANGE, CMSysColorChange)
  MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
  MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged)
  MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter)
  MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
  MESSAGE_HANDLER(WM_LBUTTONDBLCLK, WMLButtonDblClk)
END_MESSAGE_MAP

TqxComboButton::TqxComboButton(TComponent* AOwner) : TGraphicControl(AOwner), FGlyph(new TqxComboButtonGlyph(this)) {
  // Any change to the glyph strip repaints the button.
  FGlyph->OnChange = TNotifyEvent(this, &TqxComboButton::GlyphChanged);
  SetBounds(0, 0, 23, 22);
  // The style set is replaced, not extended; csOpaque is left out since Transparent starts true.
  controlStyle_ = TControlStyle{TControlStyleItem::csCaptureMouse, TControlStyleItem::csDoubleClicks};
  SetParentFont(true);
  color_ = clBtnFace;
  parentColor_ = false;
}

TqxComboButton::~TqxComboButton() {
  delete FGlyph;
  FGlyph = nullptr;
}

void TqxComboButton::GlyphChanged(TObject*) { Invalidate(); }

HPALETTE TqxComboButton::GetPalette() { return FGlyph->Glyph()->Palette(); }

void TqxComboButton::Click() { TGraphicControl::Click(); }

void TqxComboButton::Loaded() {
  TGraphicControl::Loaded();
  // Builds the image for the loaded enabled state ahead of the first paint.
  FGlyph->MakeStateImage(Enabled() ? TButtonState::bsUp : TButtonState::bsDisabled);
}

void TqxComboButton::SetAllowAllUp(bool Value) {
  if (FAllowAllUp == Value) return;
  FAllowAllUp = Value;
  NotifyGroup();
}

void TqxComboButton::SetGroupIndex(Integer Value) {
  if (FGroupIndex == Value) return;
  FGroupIndex = Value;
  NotifyGroup();
}

// Only a grouped button can be down: GroupIndex 0 forces false. A down button cannot be raised
// unless AllowAllUp. Going down tells the group, whose other down member pops up.
void TqxComboButton::SetDown(bool Value) {
  if (FGroupIndex == 0) Value = false;
  if (Value == FDown || (FDown && !FAllowAllUp)) return;
  FDown = Value;
  if (Value) {
    // Only a change from the up look needs a repaint; an already pressed look stays.
    if (FState == TButtonState::bsUp) Invalidate();
    FState = TButtonState::bsExclusive;
    NotifyGroup();
  } else {
    FState = TButtonState::bsUp;
    Repaint();
  }
}

void TqxComboButton::SetFlat(bool Value) {
  if (FFlat == Value) return;
  FFlat = Value;
  Invalidate();
}

void TqxComboButton::SetGlyph(TBitmap* Value) {
  FGlyph->SetGlyph(Value);
  Invalidate();
}

void TqxComboButton::SetLayout(TButtonLayout Value) {
  if (FLayout == Value) return;
  FLayout = Value;
  Invalidate();
}

void TqxComboButton::SetMargin(Integer Value) {
  if (Value == FMargin || Value < -1) return;
  FMargin = Value;
  Invalidate();
}

void TqxComboButton::SetNumGlyphs(Integer Value) {
  // Counts above 4 are cut to 4; counts below 1 pass on and are ignored by the glyph.
  Value = std::min(Value, 4);
  if (Value == FGlyph->NumGlyphs()) return;
  FGlyph->SetNumGlyphs(Value);
  Invalidate();
}

void TqxComboButton::SetSpacing(Integer Value) {
  if (FSpacing == Value) return;
  FSpacing = Value;
  Invalidate();
}

void TqxComboButton::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  // csOpaque tells the parent that the button covers its own area.
  if (Value) controlStyle_ -= TControlStyleItem::csOpaque;
  else controlStyle_ += TControlStyleItem::csOpaque;
  Invalidate();
}

// Broadcasts CM_BUTTONPRESSED with the group index and this button to the parent's controls; also
// called when AllowAllUp or GroupIndex change so the group follows.
void TqxComboButton::NotifyGroup() {
  if (FGroupIndex == 0 || !Parent()) return;
  TMessage m(CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this));
  Parent()->Broadcast(m);
}

// Reacts only to another button of the same group. When both are down this one pops up and
// unchecks its action; every member takes the sender's AllowAllUp, so the whole group agrees.
void TqxComboButton::CMButtonPressed(TMessage& Message) {
  if (static_cast<Integer>(Message.WParam) != FGroupIndex) return;
  auto* sender = reinterpret_cast<TqxComboButton*>(Message.LParam);
  if (!sender || sender == this) return;
  if (sender->Down() && FDown) {
    FDown = false;
    FState = TButtonState::bsUp;
    if (auto* a = DynCast<TCustomAction>(Action())) a->SetChecked(false);
    Invalidate();
  }
  FAllowAllUp = sender->AllowAllUp();
}

bool TqxComboButton::InsideForClick(Integer X, Integer Y) {
  return X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight();
}

void TqxComboButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  // A right press, or any press on a disabled button, starts no tracking.
  if (Button != TMouseButton::mbLeft || !Enabled()) return;
  if (!FDown) {
    FState = TButtonState::bsDown;
    Invalidate();
  }
  // FDragging holds the press until MouseUp, which only then acts.
  FDragging = true;
}

void TqxComboButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (FDragging) {
    // While pressed, the look follows the pointer: inside shows pressed, outside shows up, a
    // latched button shows latched either way; repaint only on a change.
    TButtonState s = FDown ? TButtonState::bsExclusive : TButtonState::bsUp;
    if (InsideForClick(X, Y)) s = FDown ? TButtonState::bsExclusive : TButtonState::bsDown;
    if (s != FState) {
      FState = s;
      Invalidate();
    }
  } else if (!FMouseInControl) {
    // Without a press, a move while not marked hot re-checks hover, catching an entry whose notice
    // was missed.
    RefreshHotState();
  }
}

void TqxComboButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!FDragging) return;
  FDragging = false;
  const bool inside = InsideForClick(X, Y);
  // Ungrouped: back to up. Grouped: releasing inside toggles Down through SetDown, so a latched
  // button without AllowAllUp stays down; releasing outside restores the latched look.
  if (FGroupIndex == 0) {
    FState = TButtonState::bsUp;
    FMouseInControl = false;
    if (inside) Invalidate();
  } else if (inside) {
    SetDown(!FDown);
    if (FDown) Repaint();
  } else {
    if (FDown) FState = TButtonState::bsExclusive;
    Repaint();
  }
  // Click fires only when the release lands inside.
  if (inside) Click();
  RefreshHotState();
}

void TqxComboButton::WMLButtonDblClk(TWMMouse& Message) {
  InheritedMessage(Message);
  // A double click is reported only while the button is latched down.
  if (FDown) DblClick();
}

void TqxComboButton::CMDialogChar(TCMDialogChar& Message) {
  // The caption's accelerator clicks the button only while it is enabled, visible and on a showing
  // parent.
  if (IsAccel(Message.CharCode(), Caption()) && Enabled() && Visible() && Parent() && Parent()->Showing()) {
    Click();
    Message.Result = 1;
  } else {
    InheritedMessage(Message);
  }
}

void TqxComboButton::CMEnabledChanged(TMessage& Message) {
  InheritedMessage(Message);
  // Builds the image for the new enabled state before the repaint.
  FGlyph->MakeStateImage(Enabled() ? TButtonState::bsUp : TButtonState::bsDisabled);
  RefreshHotState();
  Repaint();
}

void TqxComboButton::CMSysColorChange(TMessage& Message) {
  InheritedMessage(Message);
  // Built images contain system colours, so a colour change drops them all and rebuilds the
  // current state's image.
  FGlyph->ReleaseStateImages();
  FGlyph->MakeStateImage(FState);
}

void TqxComboButton::CMFontChanged(TMessage& Message) {
  InheritedMessage(Message);
  Invalidate();
}

void TqxComboButton::CMTextChanged(TMessage& Message) {
  InheritedMessage(Message);
  Invalidate();
}

void TqxComboButton::RefreshHotState() {
  // Hover is tracked here only for flat, enabled buttons.
  if (!FFlat || !Enabled()) return;
  bool over = false;
  if (Parent() && Parent()->HandleAllocated() && Showing()) {
    POINT p;
    GetCursorPos(&p);
    const TPoint c = ScreenToClient(TPoint{p.X, p.Y});
    // Over means the cursor is inside the bounds and this button is the control the parent finds
    // at that point.
    over = c.X >= 0 && c.X < Width() && c.Y >= 0 && c.Y < Height() &&
           Parent()->ControlAtPos(TPoint{c.X + Left(), c.Y + Top()}, false, true) == this;
  }
  // Set the opposite of the truth, so that the notice below settles it.
  FMouseInControl = !over;
  Perform(FMouseInControl ? CM_MOUSELEAVE : CM_MOUSEENTER, 0, 0);
}

void TqxComboButton::CMMouseEnter(TMessage& Message) {
  InheritedMessage(Message);
  // At design time hover is ignored.
  if (ComponentState().Contains(TComponentStateItem::csDesigning)) return;
  if (qxThemesActive(this) ||
      (FFlat && !FMouseInControl && Enabled() && DragMode() != TDragMode::dmAutomatic && GetCapture() == 0)) {
    FMouseInControl = true;
    if (Enabled()) Repaint();
  }
}

void TqxComboButton::CMMouseLeave(TMessage& Message) {
  InheritedMessage(Message);
  // A flat button leaving during a press keeps its hot look until released.
  if (qxThemesActive(this) || (FFlat && FMouseInControl && Enabled() && !FDragging)) {
    FMouseInControl = false;
    if (Enabled()) Invalidate();
  }
}

// ---- Painting ---------------------------------------------------------------------------------------

void TqxComboButton::NormaliseState() {
  // Disabling forces the disabled look and cancels a press; re-enabling returns to latched or up.
  // The font is copied to the canvas before each paint.
  if (!Enabled()) {
    FState = TButtonState::bsDisabled;
    FDragging = false;
  } else if (FState == TButtonState::bsDisabled) {
    FState = FDown && FGroupIndex != 0 ? TButtonState::bsExclusive : TButtonState::bsUp;
  }
  Canvas()->SetFont(Font());
}

void TqxComboButton::Paint() {
  NormaliseState();
  if (qxThemesActive(this)) PaintThemed();
  else PaintClassic();
}

namespace {

// One-pixel checks of the face and highlight colours: a button latched down.
void FillChecked(HDC DC, const TRect& R) {
  // An 8 x 8 pattern whose colour alternates on each pixel; the brush made from it is deleted
  // right after the fill.
  TBitmap pattern;
  pattern.SetSize(8, 8);
  const COLORREF face = ColorToRGB(clBtnFace), hi = ColorToRGB(clBtnHighlight);
  HDC p = pattern.Canvas()->Handle();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) SetPixel(p, x, y, ((x + y) & 1) ? hi : face);
  HBRUSH brush = CreatePatternBrush(pattern.Handle());
  FillRect(DC, &R, brush);
  DeleteObject(brush);
}

}  // namespace

void TqxComboButton::PaintClassic() {
  HDC dc = Canvas()->Handle();
  const bool pressed = FState == TButtonState::bsDown || FState == TButtonState::bsExclusive;
  TRect r{0, 0, Width(), Height()};
  // Raised frame, sunken when pressed; DFCS_ADJUSTRECT shrinks r to the inside of the frame.
  if (!FFlat) {
    UINT flags = DFCS_BUTTONPUSH | DFCS_ADJUSTRECT;
    if (pressed) flags |= DFCS_PUSHED;
    DrawFrameControl(dc, &r, DFC_BUTTON, flags);
  } else {
    const bool designing = ComponentState().Contains(TComponentStateItem::csDesigning);
    // A flat button draws an edge only when pressed, hovered and enabled, or at design time; the
    // contents then sit one pixel inside.
    if (pressed || (FMouseInControl && FState != TButtonState::bsDisabled) || designing) {
      UINT flags = BF_RECT;
      if (!FTransparent) flags |= BF_MIDDLE;
      DrawEdge(dc, &r, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, flags);
    } else if (!FTransparent) {
      Canvas()->Brush()->SetColor(Color());
      Canvas()->FillRect(r);
    }
    InflateRect(&r, -1, -1);
  }
  TPoint offset{0, 0};
  if (pressed) {
    // The latched button's checks are skipped on a hovered flat button; pressed contents move one
    // pixel down and right.
    if (FState == TButtonState::bsExclusive && (!FFlat || !FMouseInControl)) FillChecked(dc, r);
    offset = {1, 1};
  }
  FGlyph->Draw(Canvas(), r, offset, Caption(), FLayout, FMargin, FSpacing, FState, FTransparent,
               DrawTextBiDiModeFlags(0));
}

void TqxComboButton::PaintThemed() {
  TThemeServices* themes = ThemeServices();
  HDC dc = Canvas()->Handle();
  const TRect client = ClientRect();
  const bool pressed = FState == TButtonState::bsDown || FState == TButtonState::bsExclusive;
  // Hot also when the owning edit has the mouse and themed hot tracking is used.
  const bool hot = FMouseInControl || (OwnerMouseInControl() && UseThemedHotTrack());
  if (UseThemedHotTrack() && Parent() && Parent()->HandleAllocated())
    themes->DrawParentBackground(Parent()->Handle(), dc, nullptr, false, &client);

  const TThemedButton face = pressed ? TThemedButton::tbPushButtonPressed
                             : hot   ? TThemedButton::tbPushButtonHot
                                     : TThemedButton::tbPushButtonNormal;
  if (FEllipsis || HasGlyph()) {
    themes->DrawElement(dc, themes->GetElementDetails(face), client);
    if (!HasGlyph()) {
      // The ellipsis: three dots on the middle row.
      const Integer s = std::max(1, ClientWidth() / 8);
      const Integer cx = client.Left + (client.Right - client.Left) / 2 - 1;
      const Integer cy = client.Top + (client.Bottom - client.Top) / 2 - 1;
      for (Integer x : {cx - 2 * s, cx, cx + 2 * s}) PatBlt(dc, x, cy, s, s, BLACKNESS);
    }
  }
  // An ellipsis button without a glyph is done; every other button draws the drop-down arrow or
  // its glyph.
  if (FEllipsis && !HasGlyph()) return;

  TThemedComboBox arrow = TThemedComboBox::tcDropDownButtonNormal;
  if (!Enabled()) arrow = TThemedComboBox::tcDropDownButtonDisabled;
  else if (pressed || (OwnerDroppedDown() && UseThemedHotTrack())) arrow = TThemedComboBox::tcDropDownButtonPressed;
  else if (hot) arrow = TThemedComboBox::tcDropDownButtonHot;
  TRect r = client;
  const bool vista = qxIsVistaOrLater();
  TWinControl* edit = Parent();
  // Outside a grid the rectangle grows one pixel up, down and right while its left edge moves one
  // in (one out on Vista); inside a grid only the bottom grows, and on Vista the left moves one
  // out.
  if (edit && edit->Parent()) {
    if (!qxClassIsNamed(edit->Parent()->ClassType(), u"TCustomGrid")) {
      r.Top -= 1;
      r.Bottom += 1;
      r.Right += 1;
      r.Left += 1;
      if (vista) r.Left -= 2;
    } else {
      r.Bottom += 1;
      if (vista) r.Left -= 1;
    }
  }
  // A glyph is drawn in the theme's content rectangle of the face, instead of the arrow.
  if (HasGlyph()) {
    r = themes->ContentRect(dc, themes->GetElementDetails(face), r);
    FGlyph->Draw(Canvas(), r, TPoint{0, 0}, Caption(), FLayout, FMargin, FSpacing, FState, FTransparent,
                 DrawTextBiDiModeFlags(0));
    return;
  }
  TRect clip = r;
  bool clipped = false;
  const bool rtl = UseRightToLeftReading();
  // On Vista the arrow grows one pixel all round and four more to the right; without themed hot
  // tracking a clip rectangle cuts the added part on the side facing the edit.
  if (vista) {
    InflateRect(&r, 1, 1);
    r.Right += 4;
    clip = r;
    if (!UseThemedHotTrack()) {
      if (rtl) {
        r.Left = client.Left - 4;
        r.Right -= 5;
        clip.Right = r.Right - 2;
      } else {
        clip.Left += 5;
      }
      clipped = true;
    } else if (rtl) {
      r.Left = client.Left - 4;
      r.Right -= 4;
    }
  }
  TThemedElementDetails details = themes->GetElementDetails(arrow);
  // The themed button face uses the combo box's right-hand part, one pixel larger, instead of the
  // plain arrow.
  if (UseThemedButtonFace()) {
    // The Vista combo box's right-hand part: states 1 normal, 2 hot,
    // 3 pressed, 4 disabled.
    TThemedComboBox right = TThemedComboBox::tcDropDownButtonRightNormal;
    if (!Enabled()) right = TThemedComboBox::tcDropDownButtonRightDisabled;
    else if (pressed) right = TThemedComboBox::tcDropDownButtonRightPressed;
    else if (FMouseInControl) right = TThemedComboBox::tcDropDownButtonRightHot;
    details = themes->GetElementDetails(right);
    InflateRect(&r, 1, 1);
  }
  themes->DrawElement(dc, details, r, clipped ? &clip : nullptr);
}

// ---- Actions ----------------------------------------------------------------------------------------

TClass TqxComboButton::GetActionLinkClass() { return TqxComboButtonActionLink::StaticClass(); }

void TqxComboButton::ActionChange(TObject* Sender, bool CheckDefaults) {
  TGraphicControl::ActionChange(Sender, CheckDefaults);
  auto* action = DynCast<TCustomAction>(Sender);
  if (!action) return;
  // The action's group index is taken unless only defaults are applied to a button already
  // grouped.
  if (!CheckDefaults || FGroupIndex == 0) SetGroupIndex(action->GroupIndex());
  // An action's image is used only while the button has no glyph of its own.
  if (HasGlyph() || !action->ActionList()) return;
  auto* images = DynCast<TCustomImageList>(action->ActionList()->Images());
  const Integer index = action->ImageIndex();
  if (!images || index < 0 || index >= images->Count()) return;
  // The action's image on fuchsia, the colour a glyph strip treats as
  // transparent when its corner is that colour.
  TBitmap image;
  image.SetSize(images->Width(), images->Height());
  image.Canvas()->Brush()->SetColor(clFuchsia);
  image.Canvas()->FillRect(TRect{0, 0, images->Width(), images->Height()});
  images->Draw(image.Canvas(), 0, 0, index);
  // The drawn image becomes the strip; a square image gives one cell.
  SetGlyph(&image);
}

static TObject* MakeComboButtonActionLink(TObject* Client) { return new TqxComboButtonActionLink(Client); }
IMPLEMENT_CLASS_FACTORY(TqxComboButtonActionLink, TControlActionLink, &MakeComboButtonActionLink, nullptr)

TqxComboButtonActionLink::TqxComboButtonActionLink(TObject* AClient) : TControlActionLink(AClient) {
  FClient = DynCast<TqxComboButton>(AClient);
}

void TqxComboButtonActionLink::AssignClient(TObject* AClient) {
  TControlActionLink::AssignClient(AClient);
  FClient = DynCast<TqxComboButton>(AClient);
}

// Checked is linked only for a grouped button with AllowAllUp whose Down already equals the
// action's Checked.
bool TqxComboButtonActionLink::IsCheckedLinked() {
  auto* action = DynCast<TCustomAction>(Action());
  return TControlActionLink::IsCheckedLinked() && FClient && FClient->GroupIndex() != 0 && FClient->AllowAllUp() &&
         action && action->Checked() == FClient->Down();
}

bool TqxComboButtonActionLink::IsGroupIndexLinked() {
  auto* action = DynCast<TCustomAction>(Action());
  // Linked only while action and button already share the group index.
  return FClient && action && action->GroupIndex() == FClient->GroupIndex();
}

void TqxComboButtonActionLink::SetChecked(bool Value) {
  // The action's Checked reaches Down only while linked.
  if (IsCheckedLinked()) FClient->SetDown(Value);
}

void TqxComboButtonActionLink::SetGroupIndex(Integer Value) {
  if (IsGroupIndexLinked()) FClient->SetGroupIndex(Value);
}
