// The calculator's button panel: its items and colours, the calculator's 28
// buttons and their layout, hot and pressed tracking, and the glossy
// buttons drawn through GDI+.
#include <algorithm>
#include <memory>

#include "gridlib/editors/VynCalculatorDropdown.h"
#include "gridlib/render/VynGDIP.h"
#include "platform/core/FlagScope.h"
#include "platform/graphics/ImgList.h"

BEGIN_MESSAGE_MAP(TCustomButtonPanel)
  MESSAGE_HANDLER(WM_SIZE, WMSize)
  MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
END_MESSAGE_MAP

namespace {

// csDestroying is the flag checked here. Notification uses it to skip clearing references while
// this panel is itself being torn down.
bool BeingDestroyed(const TComponent* C) { return C->ComponentState().Contains(TComponentStateItem::csDestroying); }

// Measuring needs no window: a memory canvas gives the same text sizes.
TCanvas* MeasureCanvas() {
  // The 1×1 bitmap is created on the first call and then reused. Callers assign their own font
  // before measuring, so whatever font was left on it does not matter.
  static TBitmap* probe = [] {
    auto* b = new TBitmap;
    b->SetWidth(1);
    b->SetHeight(1);
    return b;
  }();
  return probe->Canvas();
}

// A colour's stored red, green and blue bytes with an alpha (no system
// colour resolved).
ARGB WithAlpha(TColor Color, Byte Alpha) {
  // A TColor keeps its low byte first. That byte, the next one and the third are passed to
  // ComposeARGB as red, green and blue, and the top byte is ignored.
  const auto c = static_cast<Cardinal>(Color);
  return ComposeARGB(Alpha, static_cast<Byte>(c & 0xFF), static_cast<Byte>((c >> 8) & 0xFF),
                     static_cast<Byte>((c >> 16) & 0xFF));
}

// The GDI+ wrappers are made with new (their memory is GDI+'s).
template <class T, class... A>
std::unique_ptr<T> Gp(A&&... Args) {
  return std::unique_ptr<T>(new T(std::forward<A>(Args)...));
}

// The brush spans exactly the filled rectangle, so the gradient runs from edge to edge of it, in
// the direction given by Mode.
void FillGradient(TGPGraphics& G, Single X, Single Y, Single W, Single H, ARGB From, ARGB To, LinearGradientMode Mode) {
  auto brush = Gp<TGPLinearGradientBrush>(MakeGPRectF(X, Y, W, H), From, To, Mode);
  G.FillRectangle(brush.get(), X, Y, W, H);
}

// The calculator's buttons: caption, name, tag, special.
struct TCalcButton {
  // Special buttons get their own caption colour in InitButtons and are drawn with
  // SpecialTextColor.
  const char16_t* Caption;
  const char16_t* Name;
  // The tag is what the calculator switches on when a button is clicked. It is not the button's
  // position in the table.
  Integer Tag;
  bool Special;
};
// The order of this table fixes each button's index. kCalcGrid and the top-row placement in
// ArrangeButtons both refer to buttons by that index.
constexpr TCalcButton kCalcButtons[28] = {
    {u"", u"BTN_ON", 30, false},      {u"Back", u"BTN_BACK", 31, true}, {u"CE", u"BTN_CE", 32, true},
    {u"C", u"BTN_C", 16, true},       {u"MC", u"BTN_MC", 33, true},     {u"MR", u"BTN_MR", 34, true},
    {u"MS", u"BTN_MS", 35, true},     {u"M+", u"BTN_M+", 36, true},     {u"0", u"BTN_0", 0, false},
    {u"1", u"BTN_1", 1, false},       {u"4", u"BTN_4", 4, false},       {u"7", u"BTN_7", 7, false},
    {u"8", u"BTN_8", 8, false},       {u"5", u"BTN_5", 5, false},       {u"2", u"BTN_2", 2, false},
    {u"+/-", u"BTN_+/-", 14, false},  {u".", u"BTN_.", 15, false},      {u"3", u"BTN_3", 3, false},
    {u"6", u"BTN_6", 6, false},       {u"9", u"BTN_9", 9, false},       {u"/", u"BTN_/", 13, true},
    {u"*", u"BTN_*", 12, true},       {u"-", u"BTN_-", 11, true},       {u"+", u"BTN_+", 10, true},
    {u"=", u"BTN_=", 17, true},       {u"1/x", u"BTN_1/x", 38, false},  {u"%", u"BTN_%", 18, false},
    {u"sqrt", u"BTN_sqrt", 37, true},
};

// The grid rows 1..4 (MC 7 8 9 / sqrt ...): the button index in each of the
// six columns.
constexpr Integer kCalcGrid[4][6] = {
    {4, 11, 12, 19, 20, 27},
    {5, 10, 13, 18, 21, 26},
    {6, 9, 14, 17, 22, 25},
    {7, 8, 15, 16, 23, 24},
};

}  // namespace

// ---- TButtonItem -------------------------------------------------------------------------------------

TButtonItem::TButtonItem(TCollection* Collection) : TCollectionItem(Collection), FImage(new TPicture) {}

// FImage is created in the constructor and owned by the item.
TButtonItem::~TButtonItem() { delete FImage; }

void TButtonItem::Assign(TPersistent* Source) {
  // Any other source type falls back to the base Assign.
  auto* src = DynCast<TButtonItem>(Source);
  if (!src) {
    TCollectionItem::Assign(Source);
    return;
  }
  // The bounds are not copied; ArrangeButtons sets them.
  FCaption = src->FCaption;
  FCaptionColor = src->FCaptionColor;
  FTag = src->FTag;
  FImageIndex = src->FImageIndex;
  // The picture contents are copied into this item's own TPicture, and the pointer is left alone.
  FImage->Assign(src->FImage);
  FEnabled = src->FEnabled;
  FName = src->FName;
}

// Assign copies into the owned picture, so the caller keeps ownership of Value.
void TButtonItem::SetImage(TPicture* Value) { FImage->Assign(Value); }

void TButtonItem::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
}

// ---- TButtonAppearance ----------------------------------------------------------------------------------

TButtonAppearance::TButtonAppearance() : FFont(new TFont) {
  // These are the default font settings for a new appearance. Assign and SetFont replace them.
  FFont->SetSize(10);
  FFont->SetStyle(TFontStyles{TFontStyle::fsBold});
  // A font change reaches the panel through FontChanged.
  FFont->OnChange = TNotifyEvent(this, &TButtonAppearance::FontChanged);
}

TButtonAppearance::~TButtonAppearance() {
  // The font handler is unhooked before the font is freed, so no later font event can call back
  // into this object.
  FFont->OnChange = TNotifyEvent();
  delete FFont;
}

void TButtonAppearance::Changed() {
  // Changes are not reported while Assign is running. Assign reports once when it is done.
  if (!FAssigning && OnChange) OnChange(this);
}

void TButtonAppearance::Change(TColor& Field, TColor Value) {
  // Setting the same colour again reports nothing.
  if (Field == Value) return;
  Field = Value;
  Changed();
}

// The font is copied, not adopted; the caller still owns Value.
void TButtonAppearance::SetFont(TFont* Value) { FFont->Assign(Value); }

void TButtonAppearance::Assign(TPersistent* Source) {
  auto* src = DynCast<TButtonAppearance>(Source);
  if (!src) {
    TPersistent::Assign(Source);
    return;
  }
  {
    // FAssigning stays set for the life of this scope, so each setter below changes its field
    // without notifying. This gives one notification instead of up to fourteen.
    TFlagScope assigning(FAssigning);
    SetBorderColor(src->FBorderColor);
    SetBorderColorHot(src->FBorderColorHot);
    SetBorderColorDown(src->FBorderColorDown);
    SetColor(src->FColor);
    SetColorTo(src->FColorTo);
    SetColorHot(src->FColorHot);
    SetColorHotTo(src->FColorHotTo);
    SetColorDown(src->FColorDown);
    SetColorDownTo(src->FColorDownTo);
    SetGlowColorHot(src->FGlowColorHot);
    SetGlowColorDown(src->FGlowColorDown);
    SetShineColor(src->FShineColor);
    SetTextColor(src->FTextColor);
    SetSpecialTextColor(src->FSpecialTextColor);
    FFont->Assign(src->FFont);
  }
  // One notification covers all the fields copied above.
  Changed();
}

// ---- TCustomButtonPanel: settings ---------------------------------------------------------------------

TCustomButtonPanel::TCustomButtonPanel(TComponent* AOwner)
    : TCustomControl(AOwner), FButtons(new TButtonItems(this)), FButtonAppearance(new TButtonAppearance) {
  // Any appearance change reaches AppearanceChanged and may repaint.
  FButtonAppearance->OnChange = TNotifyEvent(this, &TCustomButtonPanel::AppearanceChanged);
  // With double buffering, the gradients and halos are composed off-screen before they are shown.
  SetDoubleBuffered(true);
}

TCustomButtonPanel::~TCustomButtonPanel() {
  // The handler is unhooked first, so freeing the appearance cannot call back into a panel being
  // destroyed.
  FButtonAppearance->OnChange = TNotifyEvent();
  delete FButtonAppearance;
  FButtonAppearance = nullptr;
  delete FButtons;
  FButtons = nullptr;
}

void TCustomButtonPanel::Loaded() {
  TCustomControl::Loaded();
  // A standalone panel builds its buttons once it has been loaded. A panel hosted by the
  // calculator is built by the calculator in CreateDropDownForm.
  if (!FVynDropDown) InitButtons();
}

void TCustomButtonPanel::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove || BeingDestroyed(this)) return;
  // This drops the pointer to a removed image list or edit, so nothing later reaches a freed
  // component.
  if (AComponent == FImages) FImages = nullptr;
  if (FEdit && AComponent == static_cast<TComponent*>(FEdit)) FEdit = nullptr;
}

void TCustomButtonPanel::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  FImages = Value;
  // FreeNotification makes sure Notification runs when the list is freed.
  if (Value) Value->FreeNotification(this);
  // The calculator layout does not depend on images, and ArrangeButtons ignores other panel types.
  ArrangeButtons();
}

void TCustomButtonPanel::SetEdit(TCustomEdit* Value) {
  FEdit = Value;
  if (Value) Value->FreeNotification(this);
}

void TCustomButtonPanel::SetButtonPanelType(TButtonPanelType Value) {
  if (FButtonPanelType == Value) return;
  // ArrangeButtons does nothing unless the new type is plCalculator.
  FButtonPanelType = Value;
  ArrangeButtons();
}

void TCustomButtonPanel::AppearanceChanged(TObject*) {
  // The hosting calculator copies its appearance before each opening and
  // repaints by showing the window.
  if (!FVynDropDown) Invalidate();
}

void TCustomButtonPanel::WMSize(TWMSize& Message) {
  // The base handler runs first, so ClientRect already has the new size when the buttons are laid
  // out.
  InheritedMessage(Message);
  ArrangeButtons();
}

// ---- Buttons and layout -------------------------------------------------------------------------------

void TCustomButtonPanel::GetButtonsRect(TRect& R) {
  // The client area is shrunk by FOffSetX on the left and right and by FOffSetY on the top and
  // bottom.
  R = ClientRect();
  R.Left += FOffSetX;
  R.Top += FOffSetY;
  R.Right -= FOffSetX;
  R.Bottom -= FOffSetY;
}

TRect TCustomButtonPanel::GetButtonRect(Integer Index) const {
  // An invalid index gives the sentinel rectangle with every side at -1.
  if (!ValidIndex(Index)) return TRect{-1, -1, -1, -1};
  return FButtons->Items(Index)->BoundsRect();
}

Integer TCustomButtonPanel::ButtonAt(Integer X, Integer Y) const {
  // The first item whose rectangle holds the point wins. Right and bottom edges are exclusive. The
  // result is -1 when no button is hit.
  for (Integer i = 0; i < FButtons->Count(); ++i) {
    const TRect r = FButtons->Items(i)->BoundsRect();
    if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) return i;
  }
  return -1;
}

void TCustomButtonPanel::ClearButtons() { FButtons->Clear(); }

void TCustomButtonPanel::ResetButtons() {
  ClearButtons();
  // Clearing first lets InitButtons rebuild, because it only fills an empty list.
  InitButtons();
}

void TCustomButtonPanel::InitButtons() {
  // The list is filled only when it is empty, so calling this again does not add a second set of
  // buttons.
  if (FButtonPanelType == TButtonPanelType::plCalculator && FButtons->Count() == 0) {
    for (const TCalcButton& b : kCalcButtons) {
      TButtonItem* item = FButtons->Add();
      item->SetCaption(b.Caption);
      item->SetName(b.Name);
      item->SetTag(b.Tag);
      item->SetSpecial(b.Special);
      if (b.Special) item->SetCaptionColor(0x000080);
    }
  }
  // Layout runs even when the list was already filled.
  ArrangeButtons();
}

void TCustomButtonPanel::ArrangeButtons() {
  // Only a filled calculator panel is laid out; otherwise the buttons keep their bounds.
  if (FButtonPanelType != TButtonPanelType::plCalculator || FButtons->Count() == 0) return;
  TRect r;
  GetButtonsRect(r);
  const Integer g = 4;
  const Integer L = r.Left, T = r.Top;
  // Six columns share the width left after two 4-pixel gaps, and five rows share the height left
  // after one. Example: an area 230 wide and 150 high gives w = 222/6 = 37 and h = 146/5 = 29.
  const Integer w = (r.Right - L - 2 * g) / 6;
  const Integer h = (r.Bottom - T - g) / 5;
  // A 4-pixel gap after column 0 and after column 3, one shared pixel
  // between the others; rows share one pixel.
  const Integer x[6] = {L, L + w + 4, L + 2 * w + 3, L + 3 * w + 2, L + 4 * w + 6, L + 5 * w + 5};
  // With T = 0 and h = 29, the rows start at 33, 61, 89 and 117. That leaves 4 pixels below the
  // top row, which ends at 29.
  const Integer y[4] = {T + h + 4, T + 2 * h + 3, T + 3 * h + 2, T + 4 * h + 1};
  auto place = [&](Integer Index, Integer Left, Integer Top, Integer Width) {
    // Indices beyond the list are skipped, so a shorter list is laid out without error.
    if (ValidIndex(Index)) FButtons->Items(Index)->SetBounds(Left, Top, Width, h);
  };
  for (Integer row = 0; row < 4; ++row)
    for (Integer col = 0; col < 6; ++col) place(kCalcGrid[row][col], x[col], y[row], w);
  // The top row: the blank button, then Back, CE and C across the rest.
  place(0, L, T, w);
  // The top row runs from column 1 to the right edge of column 5. With the example above, s = 41,
  // e = 190 + 37 = 227 and w3 = (186 - 8)/3 = 59.
  const Integer e = x[5] + w, s = x[1];
  const Integer w3 = (e - s - 2 * g) / 3;
  place(1, s, T, w3);
  place(2, s + w3 + 4, T, w3);
  // C takes whatever width is left, so rounding cannot leave a gap at the right. In the example it
  // starts at 167 and is 60 wide.
  place(3, s + 2 * w3 + 8, T, e - (s + 2 * w3 + 8));
}

void TCustomButtonPanel::GetButtonSize(Integer& W, Integer& H) {
  // iw and ih hold the largest image size; cw and ch hold the largest caption size.
  Integer iw = 0, ih = 0, cw = 0, ch = 0;
  TCanvas* c = MeasureCanvas();
  c->Font()->Assign(FButtonAppearance->Font());
  for (Integer i = 0; i < FButtons->Count(); ++i) {
    TButtonItem* item = FButtons->Items(i);
    // An item's own non-empty picture is measured before the shared image list, and the list
    // counts only when ImageIndex is set.
    if (item->Image()->Graphic() && !item->Image()->Graphic()->Empty()) {
      iw = std::max(iw, item->Image()->Width());
      ih = std::max(ih, item->Image()->Height());
    } else if (FImages && item->ImageIndex() >= 0) {
      iw = std::max(iw, FImages->Width());
      ih = std::max(ih, FImages->Height());
    }
    const TSize t = GetTextSize(c, item->Caption());
    cw = std::max<Integer>(cw, t.cx);
    ch = std::max<Integer>(ch, t.cy);
  }
  // The gap is added only when both an image and a caption exist. Example: caption left, iw 16, cw
  // 20, gap 4 and FButtonOffSetX 2 give W = 4 + 16 + 4 + 20 = 44.
  const Integer gap = iw > 0 && cw > 0 ? FCaptionGap : 0;
  if (FButtonLayout == TItemLayout::ilCaptionLeft || FButtonLayout == TItemLayout::ilCaptionRight) {
    W = 2 * FButtonOffSetX + iw + gap + cw;
    H = std::max(ih, ch) + 2 * FButtonOffSetY;
  } else {
    W = std::max(iw, cw) + 2 * FButtonOffSetX;
    // In a vertical layout the width is the larger of image and caption, and the heights are
    // stacked.
    H = 2 * FButtonOffSetY + ih + (iw > 0 && ch > 0 ? FCaptionGap : 0) + ch;
  }
}

// ---- Hot and pressed -------------------------------------------------------------------------------------

void TCustomButtonPanel::InvalidateButton(Integer Index) {
  // Without a window handle there is nothing to invalidate. The next paint draws everything.
  if (!ValidIndex(Index) || !HandleAllocated()) return;
  TRect r = FButtons->Items(Index)->BoundsRect();
  // Room for the halo.
  const RECT grown{r.Left - 8, r.Top - 8, r.Right + 8, r.Bottom + 8};
  // The 8-pixel margin covers the halo bands DrawButton paints up to 8 pixels outside the button.
  // TRUE also erases the background there.
  InvalidateRect(Handle(), &grown, TRUE);
}

void TCustomButtonPanel::MoveMark(Integer& Field, Integer Index) {
  // Moving to the marked index again does nothing and repaints nothing.
  if (Index == Field) return;
  // A disabled button cannot be marked, and the old mark stays.
  if (ValidIndex(Index) && !FButtons->Items(Index)->Enabled()) return;
  const Integer old = Field;
  // Any out-of-range index, such as -1, clears the mark.
  Field = ValidIndex(Index) ? Index : -1;
  // Both the old and the new button are repainted. An old or new value of -1 is skipped by
  // InvalidateButton.
  InvalidateButton(old);
  InvalidateButton(Field);
  // The new look at once, not at the next idle paint.
  if (HandleAllocated() && Visible()) Update();
}

void TCustomButtonPanel::SetButtonHot(Integer Index) { MoveMark(FButtonHot, Index); }

void TCustomButtonPanel::SetButtonDown(Integer Index) { MoveMark(FButtonDown, Index); }

void TCustomButtonPanel::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  Integer i = ButtonAt(X, Y);
  // Hovering a disabled button clears the hot mark instead of keeping the previous one.
  if (i >= 0 && !FButtons->Items(i)->Enabled()) i = -1;
  SetButtonHot(i);
}

void TCustomButtonPanel::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  const Integer i = ButtonAt(X, Y);
  // Pressing outside any button, or on a disabled one, leaves the down mark as it was.
  if (i >= 0 && FButtons->Items(i)->Enabled()) SetButtonDown(i);
}

void TCustomButtonPanel::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  const Integer pressed = FButtonDown;
  // A release with no button pressed is ignored.
  if (pressed < 0) return;
  // The pressed look is cleared before the click handler runs.
  SetButtonDown(-1);
  // A click fires only when the mouse is released over the same button it went down on. Dragging
  // off and releasing elsewhere cancels it.
  if (ButtonAt(X, Y) == pressed) ButtonClick(pressed);
}

void TCustomButtonPanel::CMMouseLeave(TMessage& Message) {
  InheritedMessage(Message);
  // The hot mark is cleared when the mouse leaves the panel.
  SetButtonHot(-1);
}

void TCustomButtonPanel::ButtonClick(Integer Index) {
  // The index passed on is the button's position in the list; the calculator looks up the tag from
  // it.
  if (OnButtonClick) OnButtonClick(this, Index);
}

// ---- Painting ------------------------------------------------------------------------------------------------

void TCustomButtonPanel::Paint() {
  TCustomControl::Paint();
  TCanvas* c = Canvas();
  const TRect client = ClientRect();
  c->Brush()->SetStyle(TBrushStyle::bsSolid);
  c->Brush()->SetColor(Color());
  // The whole client area is painted in the control colour before the buttons.
  c->FillRect(client);
  if (!FVynDropDown) {
    // Only a standalone panel gets a black frame. Inside the calculator the drop-down window
    // surrounds it.
    c->Brush()->SetColor(clBlack);
    c->FrameRect(client);
  }
  for (Integer i = 0; i < FButtons->Count(); ++i)
    if (i != FButtonHot) DrawButton(i, c);
  // The hot button last: its halo lies on its neighbours.
  if (ValidIndex(FButtonHot)) DrawButton(FButtonHot, c);
}

void TCustomButtonPanel::DrawButton(Integer Index, TCanvas* Canvas) {
  // An invalid index or a missing canvas draws nothing.
  if (!ValidIndex(Index) || !Canvas) return;
  TButtonItem* item = FButtons->Items(Index);
  const TButtonAppearance* a = FButtonAppearance;
  TColor border = a->BorderColor(), face = a->Color(), faceTo = a->ColorTo(), halo = clNone;
  // Pressed takes precedence over hot. A button that is both uses the down colours and the down
  // glow.
  if (Index == FButtonDown) {
    border = a->BorderColorDown();
    face = a->ColorDown();
    faceTo = a->ColorDownTo();
    halo = a->GlowColorDown();
  } else if (Index == FButtonHot) {
    border = a->BorderColorHot();
    face = a->ColorHot();
    faceTo = a->ColorHotTo();
    halo = a->GlowColorHot();
  }
  const TRect r = item->BoundsRect();
  const Single L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
  // m is the vertical midpoint that splits the face. For a button from 33 to 62 it is 33 + 14 =
  // 47.
  const Integer m = r.Top + (r.Bottom - r.Top) / 2;
  const Single fillW = R - L - 1;
  {
    // The GDI+ graphics object is released at the closing brace, before the caption and image are
    // drawn with GDI on the same device context.
    auto graphics = Gp<TGPGraphics>(Canvas->Handle());
    TGPGraphics& g = *graphics;
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    // The lower half.
    FillGradient(g, L, m, fillW, B - 1 - m, ColorToARGB(face), ColorToARGB(faceTo), LinearGradientModeVertical);
    // The upper half with its gloss.
    g.FillRectangle(Gp<TGPSolidBrush>(ColorToARGB(face)).get(), L, T, fillW, m - T);
    // The shine is laid translucently over the solid upper half. Its alpha runs from 160 at the
    // top to 90 at the midpoint.
    FillGradient(g, L, T, fillW, m - T, WithAlpha(a->ShineColor(), 160), WithAlpha(a->ShineColor(), 90),
                 LinearGradientModeVertical);
    // The white line under the top edge and the inner line round the
    // rest.
    auto top = Gp<TGPGraphicsPath>(FillModeAlternate);
    top->AddLine(L, T + 1, R, T + 1);
    g.DrawPath(Gp<TGPPen>(ColorToARGB(clWhite), 1.0f).get(), top.get());
    auto inner = Gp<TGPGraphicsPath>(FillModeAlternate);
    inner->AddLine(L + 1, T + 2, L + 1, B - 2);
    inner->AddLine(L + 1, B - 2, R - 1, B - 2);
    inner->AddLine(R - 1, B - 2, R - 1, T + 1);
    // The inner line runs down the left, along the bottom and up the right. The top is left to the
    // white line drawn above it.
    g.DrawPath(Gp<TGPPen>(ColorToARGB(static_cast<TColor>(0xE7E0C7)), 1.0f).get(), inner.get());
    // The border.
    g.DrawRectangle(Gp<TGPPen>(ColorToARGB(border), 1.0f).get(), L, T, R - L, B - T - 1);
    // The halo: the border once more, then eight gradients fading out
    // from the button.
    if (halo != clNone) {
      g.DrawRectangle(Gp<TGPPen>(WithAlpha(halo, 100), 1.0f).get(), L, T, R - L, B - T - 1);
      // Each band fades from alpha 130 next to the button to fully transparent at its outer edge.
      const ARGB near = WithAlpha(halo, 130), far = WithAlpha(halo, 0);
      auto band = [&](Single X1, Single Y1, Single X2, Single Y2, ARGB From, ARGB To, LinearGradientMode Mode) {
        FillGradient(g, X1, Y1, X2 - X1, Y2 - Y1, From, To, Mode);
      };
      // The first four bands are the sides, reaching about 8 pixels out. The last four are corner
      // squares about 5 to 6 pixels wide, with diagonal gradients.
      band(L - 8, T, L, B, far, near, LinearGradientModeHorizontal);
      band(R - 1, T, R + 8, B, near, far, LinearGradientModeHorizontal);
      band(L, T - 8, R, T, far, near, LinearGradientModeVertical);
      band(L, B - 1, R, B + 7, near, far, LinearGradientModeVertical);
      band(L - 6, T - 6, L, T, far, near, LinearGradientModeForwardDiagonal);
      band(R, T - 6, R + 5, T, far, near, LinearGradientModeBackwardDiagonal);
      band(L - 6, B - 1, L, B + 5, near, far, LinearGradientModeBackwardDiagonal);
      band(R, B, R + 5, B + 5, near, far, LinearGradientModeForwardDiagonal);
    }
  }
  // The contents.
  TRect area{r.Left + FButtonOffSetX, r.Top + FButtonOffSetY, r.Right - FButtonOffSetX, r.Bottom - FButtonOffSetY};
  Canvas->Font()->Assign(a->Font());
  // Special buttons use the special text colour regardless of their own CaptionColor.
  Canvas->Font()->SetColor(item->Special() ? a->SpecialTextColor() : a->TextColor());
  Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
  TGraphic* picture = item->Image()->Graphic();
  // An empty picture counts as no picture, so the image list can be used instead.
  if (picture && picture->Empty()) picture = nullptr;
  // The image list is used only when there is no picture and ImageIndex is set.
  const bool listImage = !picture && FImages && item->ImageIndex() >= 0;
  const Integer iw = picture ? picture->Width() : listImage ? FImages->Width() : 0;
  const Integer ih = picture ? picture->Height() : listImage ? FImages->Height() : 0;
  auto drawImage = [&](Integer X, Integer Y) {
    if (picture) Canvas->Draw(X, Y, picture);
    else if (listImage) FImages->Draw(Canvas, X, Y, item->ImageIndex(), item->Enabled());
  };
  auto drawCaption = [&](TRect R, UINT Align) {
    const String& s = item->Caption();
    // An empty caption draws nothing; the blank top-left button relies on this.
    if (s.empty()) return;
    RECT rc = R;
    // The text is drawn on one line and centred vertically in the given rectangle. The horizontal
    // alignment comes from Align.
    DrawTextW(Canvas->Handle(), s.c_str(), static_cast<int>(s.size()), &rc, Align | DT_SINGLELINE | DT_VCENTER);
  };
  if (!picture && !listImage) {
    // With no image, the caption is simply centred in the padded area.
    drawCaption(area, DT_CENTER);
    return;
  }
  const TSize text = GetTextSize(Canvas, item->Caption());
  // midY centres the image vertically in the padded area.
  const Integer midY = area.Top + (area.Height() - ih) / 2;
  switch (FButtonLayout) {
    case TItemLayout::ilCaptionRight:
      drawImage(area.Left, midY);
      drawCaption(TRect{area.Left + iw + FCaptionGap, area.Top, area.Right, area.Bottom}, DT_LEFT);
      break;
    case TItemLayout::ilCaptionLeft:
      drawCaption(TRect{area.Left, area.Top, area.Right - iw, area.Bottom}, DT_LEFT);
      // The image follows the measured caption width plus the gap.
      drawImage(area.Left + text.cx + FCaptionGap, midY);
      break;
    case TItemLayout::ilCaptionTop:
      // The caption band is capped so that it does not reach into the image's height at the
      // bottom.
      drawCaption(TRect{area.Left, area.Top, area.Right, std::min(area.Bottom - ih, area.Top + text.cy)}, DT_CENTER);
      drawImage(area.Left + (area.Width() - iw) / 2, area.Top + text.cy + FCaptionGap);
      break;
    case TItemLayout::ilCaptionBottom:
      // A bottom-layout button with no caption has its image centred vertically instead of pinned
      // to the top.
      drawImage(area.Left + (area.Width() - iw) / 2, item->Caption().empty() ? midY : area.Top);
      drawCaption(TRect{area.Left, area.Top + ih + FCaptionGap, area.Right, area.Top + ih + FCaptionGap + text.cy},
                  DT_CENTER);
      break;
  }
}
