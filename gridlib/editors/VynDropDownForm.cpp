// The drop-down's window (TDropDownForm) and its button
// (TDropDownEditButton with TVynDropDownSpeedButton).
#include "gridlib/editors/DropDownParts.h"
#include "gridlib/render/ATXPVS.h"
#include "gridlib/render/VynXPVS.h"
#include "platform/core/Clock.h"
#include "platform/core/SysRoutines.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Themes.h"

using namespace grideditors;

// ---- TDropDownForm ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TDropDownForm)
  MESSAGE_HANDLER(WM_ACTIVATE, WMActivate)
  MESSAGE_HANDLER(WM_NCHITTEST, WMNCHitTest)
  MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode)
  MESSAGE_HANDLER(CM_WANTSPECIALKEY, CMWantSpecialKey)
  MESSAGE_HANDLER(WM_SIZING, WMSizing)
  MESSAGE_HANDLER(WM_SIZE, WMSize)
END_MESSAGE_MAP

// The window never scrolls: its control is aligned to it.
TDropDownForm::TDropDownForm(TComponent* AOwner, Integer Dummy) : TForm(AOwner, Dummy) { SetAutoScroll(false); }

TDropDownForm::TDropDownForm(TComponent* AOwner) : TDropDownForm(AOwner, 0) {}

// Topmost is requested only when the platform id is the NT one. When the picker sits on a form,
// that form's window becomes this window's owner. Without a picker or a parent form, WndParent
// keeps the value the base class put there.
void TDropDownForm::CreateParams(TCreateParams& Params) {
  TForm::CreateParams(Params);
  if (SystemProfile().PlatformId == VER_PLATFORM_WIN32_NT) Params.ExStyle |= WS_EX_TOPMOST;
  if (FVynDropDown)
    if (TCustomForm* owner = GetParentForm(FVynDropDown)) Params.WndParent = owner->Handle();
}

// A negative border width from the picker counts as 0, and so does having no picker. For example,
// -3 gives 0 and 2 gives 2.
Integer TDropDownForm::BorderSize() const {
  return FVynDropDown ? std::max(0, FVynDropDown->DropDownBorderWidth()) : 0;
}

// Shrinks the client area by the border on every side, so aligned children (header, footer,
// control) stay inside the painted border. For example, b = 2 turns 0,0,100,50 into 2,2,98,48.
void TDropDownForm::AdjustClientRect(TRect& Rect) {
  TForm::AdjustClientRect(Rect);
  const Integer b = BorderSize();
  Rect = {Rect.Left + b, Rect.Top + b, Rect.Right - b, Rect.Bottom - b};
}

// The background and border are drawn after the base paint, so they lie on top of whatever the
// base class drew.
void TDropDownForm::Paint() {
  TForm::Paint();
  PaintBackground();
}

// The fill covers the client area minus the border band, and the border is drawn afterwards with a
// pen as wide as the band.
void TDropDownForm::PaintBackground() {
  TVynCustomDropDown* dd = FVynDropDown;
  if (!dd) return;
  TCanvas* c = Canvas();
  const TRect client = ClientRect();
  const Integer b = BorderSize();
  const TRect r{client.Left + b, client.Top + b, client.Right - b, client.Bottom - b};
  // A gradient needs both colours. If only the first colour is set, the area is filled solid. If
  // the first colour is clNone, nothing is filled and the form's own paint shows through.
  if (dd->DropDownColor() != clNone && dd->DropDownColorTo() != clNone) {
    DrawGradient(c, dd->DropDownColor(), dd->DropDownColorTo(), 80, r,
                 dd->DropDownGradient() == TGradientDirection::gdHorizontal);
  } else if (dd->DropDownColor() != clNone) {
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    c->Brush()->SetColor(dd->DropDownColor());
    c->FillRect(r);
  }
  // A border of no colour is no border (the styles that switch it off).
  // The wide pen is centred on the outline: its right and bottom edges
  // stand in by half the width too, so that the border is as wide on
  // every side as on the left and top.
  if (b > 0 && dd->DropDownBorderColor() != clNone) {
    c->Brush()->SetStyle(TBrushStyle::bsClear);
    c->Pen()->SetStyle(TPenStyle::psSolid);
    c->Pen()->SetColor(dd->DropDownBorderColor());
    c->Pen()->SetWidth(b);
    // Worked example: b = 3 gives insets of 1 on every side. b = 4 gives insets of 2 on the left
    // and top but 1 on the right and bottom.
    c->Rectangle(client.Left + b / 2, client.Top + b / 2, client.Right - (b - 1) / 2, client.Bottom - (b - 1) / 2);
    // The shared canvas pen goes back to width 1, so later drawing on this canvas is not drawn
    // wide.
    c->Pen()->SetWidth(1);
  }
}

// The border's position depends on the size, so it is repainted straight away after a resize. This
// happens only while a handle exists and the window is showing.
void TDropDownForm::WMSize(TWMSize& Message) {
  InheritedMessage(Message);
  if (HandleAllocated() && Showing()) PaintBackground();
}

// When the window loses activation while visible, the time is recorded and the picker is asked to
// hide it. FCancelOnDeActivate tells the picker whether this counts as a cancel. Without a picker,
// the window simply hides.
void TDropDownForm::WMActivate(TWMActivate& Message) {
  InheritedMessage(Message);
  if (Message.Active() != WA_INACTIVE) {
    // The application's window keeps its active caption while the
    // drop-down holds the activation.
    if (FVynDropDown && FVynDropDown->HandleAllocated())
      SendMessageW(GetAncestor(FVynDropDown->Handle(), GA_ROOT), WM_NCACTIVATE, TRUE, 0);
  } else if (Visible()) {
    FDeActivateTime = GetTickCount();
    if (FVynDropDown) FVynDropDown->DoHideDropDown(FCancelOnDeActivate);
    else Hide();
  }
}

// Only a 10×10 corner at the bottom right answers HTBOTTOMRIGHT, and only when FSizeable. The
// system then runs its corner-resize there. Every other point answers HTNOWHERE, so there is no
// caption drag and no edge sizing. For example, at 200×150 the corner starts at X 190, Y 140.
void TDropDownForm::WMNCHitTest(TWMNCHitTest& Message) {
  const TPoint p = ScreenToClient(Message.Point());
  if (FSizeable && p.X >= Width() - 10 && p.Y >= Height() - 10) Message.Result = HTBOTTOMRIGHT;
  else Message.Result = HTNOWHERE;
}

// The window asks for every key, arrows included, so dialog navigation does not consume them
// before the key events do.
void TDropDownForm::WMGetDlgCode(TWMGetDlgCode& Message) { Message.Result = DLGC_WANTARROWS | DLGC_WANTALLKEYS; }

// Tab pressed while the window itself holds the focus is its drop-down's,
// as every other key is: the framework would otherwise take it for the
// form's move to its next control before the key events see it (the
// calculator closes on it).
void TDropDownForm::CMWantSpecialKey(TMessage& Message) {
  if (Message.WParam == VK_TAB) Message.Result = 1;
  else InheritedMessage(Message);
}

// The inherited handling runs first, then the optional OnSizing hook is told that the user is
// dragging the size.
void TDropDownForm::WMSizing(TMessage& Message) {
  InheritedMessage(Message);
  if (OnSizing) OnSizing(this);
}

// The header and footer are owned by this form. When they are destroyed, the pointers are cleared
// so InitializeAndUpdate creates fresh panels instead of touching freed ones.
void TDropDownForm::Notification(TComponent* AComponent, TOperation Operation) {
  TForm::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  if (AComponent == FHeader) FHeader = nullptr;
  if (AComponent == FFooter) FFooter = nullptr;
}

// Brings the header and footer in line with the picker's settings. An existing panel is re-bound,
// its buttons are rebuilt and its visibility follows the settings. A missing panel is created only
// when its settings say it is visible. Nothing happens without a picker.
void TDropDownForm::InitializeAndUpdate() {
  TVynCustomDropDown* dd = FVynDropDown;
  if (!dd) return;
  // The lambda is generic, so the same code builds a panel of FHeader's class or of FFooter's
  // class; P is the pointed-to type.
  auto prepare = [&](auto*& panel, auto* settings, TAlign align) {
    using P = std::remove_reference_t<decltype(*panel)>;
    if (panel) {
      panel->SetDropDown(dd);
      panel->BuildButtons();
      panel->SetVisible(settings->Visible());
    } else if (settings->Visible()) {
      // The panel is owned by the form, and Notification clears the field when the panel is
      // destroyed.
      panel = new P(this);
      panel->SetParent(this);
      panel->SetHeight(settings->Height());
      panel->SetDropDown(dd);
      panel->BuildButtons();
      // Align is set after the height, so the height is kept. alTop and alBottom pin the panel to
      // the edge inside the bordered client area.
      panel->SetAlign(align);
    }
  };
  prepare(FHeader, dd->DropDownHeader(), TAlign::alTop);
  if (FHeader) {
    // The drawing and text handlers are copied from the picker on every call, so a handler changed
    // on the picker reaches the strip the next time this runs.
    FHeader->OnDrawBackGround = dd->OnDrawHeader;
    FHeader->OnGetText = dd->OnGetHeaderText;
  }
  prepare(FFooter, dd->DropDownFooter(), TAlign::alBottom);
  if (FFooter) {
    FFooter->OnDrawBackGround = dd->OnDrawFooter;
    FFooter->OnGetText = dd->OnGetFooterText;
  }
}

// ---- TVynDropDownSpeedButton ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TVynDropDownSpeedButton)
  MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter)
  MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
END_MESSAGE_MAP

TVynDropDownSpeedButton::TVynDropDownSpeedButton(TComponent* AOwner) : TSpeedButton(AOwner), FIsWinXP(ComCtl6()) {}

// Unlike the other setters, this one repaints even when the style is unchanged.
void TVynDropDownSpeedButton::SetButtonStyle(TDropDownButtonStyle Value) {
  FButtonStyle = Value;
  Invalidate();
}

void TVynDropDownSpeedButton::SetEtched(bool Value) {
  if (FEtched == Value) return;
  FEtched = Value;
  Invalidate();
}

void TVynDropDownSpeedButton::SetFocused(bool Value) {
  if (FFocused == Value) return;
  FFocused = Value;
  Invalidate();
}

// Once FUp is set, ThemeState reports the button as not pressed whatever its State.
void TVynDropDownSpeedButton::SetUp() { FUp = true; }

// FHot feeds the theme state, so entering or leaving repaints the button with the hot look.
void TVynDropDownSpeedButton::CMMouseEnter(TMessage& Message) {
  InheritedMessage(Message);
  FHot = true;
  Invalidate();
}

void TVynDropDownSpeedButton::CMMouseLeave(TMessage& Message) {
  InheritedMessage(Message);
  FHot = false;
  Invalidate();
}

// Counts the button as pressed when it is down or exclusive and FUp is not set. ButtonThemeState
// turns the enabled, pressed and hot flags into the theme's state number.
Integer TVynDropDownSpeedButton::ThemeState() const {
  const bool pressed = (State() == TButtonState::bsDown || State() == TButtonState::bsExclusive) && !FUp;
  return ButtonThemeState(Enabled(), pressed, FHot);
}

// The drop-down style draws as a combobox arrow. Every other style draws as a push button with a
// glyph and caption.
void TVynDropDownSpeedButton::Paint() {
  if (FButtonStyle == TDropDownButtonStyle::bsDropDown) PaintDropDownStyle();
  else PaintButtonStyle();
}

void TVynDropDownSpeedButton::PaintDropDownStyle() {
  // The button follows its edit: disabled or read-only, it looks disabled.
  if (auto* edit = DynCast<TCustomEdit>(Owner() ? Owner()->Owner() : nullptr)) {
    const bool enabled = edit->Enabled() && !edit->ReadOnly();
    // Enabled is changed only when it differs, so painting does not trigger an enable change on
    // every pass.
    if (enabled != Enabled()) SetEnabled(enabled);
  }
  // The themed path is used only when the look is themed and all three theme functions were found.
  if (ThemedLook(FIsWinXP) && ATXPVS::OpenThemeData && ATXPVS::DrawThemeBackground && ATXPVS::CloseThemeData) {
    HTHEME theme = ATXPVS::OpenThemeData(Parent() ? Parent()->Handle() : 0, u"combobox");
    TRect r = ClientRect();
    // The theme part is moved one pixel right. Before Vista it also grows one pixel up and down.
    // For example, 0,0,17,21 becomes 1,0,18,21, or 1,-1,18,22 on earlier systems.
    if (IsVistaOrLater()) r = {r.Left + 1, r.Top, r.Right + 1, r.Bottom};
    else r = {r.Left + 1, r.Top - 1, r.Right + 1, r.Bottom + 1};
    RECT rc = r;
    ATXPVS::DrawThemeBackground(theme, Canvas()->Handle(), CP_DROPDOWNBUTTON, ThemeState(), &rc, nullptr);
    // The theme handle is opened and closed on each paint, so no handle is held between paints.
    ATXPVS::CloseThemeData(theme);
    return;
  }
  // In the classic look, a button-face line runs along the outer top and left edges with a white
  // line just inside. For example, at w 17 and h 21 the face line goes (15,0)→(0,0)→(0,20) and the
  // white line goes (14,1)→(1,1)→(1,19).
  TSpeedButton::Paint();
  TCanvas* c = Canvas();
  const Integer w = Width(), h = Height();
  c->Pen()->SetWidth(1);
  c->Pen()->SetColor(clBtnFace);
  c->MoveTo(w - 2, 0);
  c->LineTo(0, 0);
  c->LineTo(0, h - 1);
  c->Pen()->SetColor(clWhite);
  c->MoveTo(w - 3, 1);
  c->LineTo(1, 1);
  c->LineTo(1, h - 2);
}

// The glyph sits in Bounds inset by 2. It is centred horizontally only when there is no caption
// and it fits; otherwise it starts 2 px in. For example, with Bounds 0,0,75,25, a 16×16 glyph and
// no caption, the glyph lands at (29,4), or at (30,5) while the button is down.
void TVynDropDownSpeedButton::DrawGlyphAndCaption(const TRect& Bounds, bool Themed) {
  TCanvas* c = Canvas();
  const bool down = State() == TButtonState::bsDown || State() == TButtonState::bsExclusive;
  TBitmap* glyph = Glyph();
  const String caption = Caption();
  TPoint gp{};
  Integer gw = 0;
  if (glyph && !glyph->Empty()) {
    const TRect r{Bounds.Left + 2, Bounds.Top + 2, Bounds.Right - 2, Bounds.Bottom - 2};
    gw = glyph->Width();
    gp.X = caption.empty() && gw < r.Width() ? r.Left + (r.Width() - gw) / 2 : r.Left + 2;
    gp.Y = glyph->Height() < r.Height() ? r.Top + (r.Height() - glyph->Height()) / 2 : r.Top;
    if (down) gp = {gp.X + 1, gp.Y + 1};
    if (Themed) {
      glyph->SetTransparentMode(TTransparentMode::tmAuto);
      glyph->SetTransparent(true);
      c->Draw(gp.X, gp.Y, glyph);
    } else {
      // The unthemed glyph is drawn into Bounds inset by 3, shifted one pixel when down, with
      // clBtnFace passed as the transparent colour.
      TRect g{Bounds.Left + 3, Bounds.Top + 3, Bounds.Right - 3, Bounds.Bottom - 3};
      if (down) g = {g.Left + 1, g.Top + 1, g.Right + 1, g.Bottom + 1};
      DrawTransparentBitmap(c, glyph, clBtnFace, g);
    }
  }
  // Without a glyph, the caption is centred in Bounds inset 3 sideways and 1 vertically. With a
  // glyph, it starts 2 px after the glyph and is left-aligned. A glyph of width 0 counts as no
  // glyph.
  if (caption.empty()) return;
  c->Brush()->SetStyle(TBrushStyle::bsClear);
  TRect t;
  UINT flags = DT_SINGLELINE | DT_VCENTER;
  if (gw == 0) {
    t = {Bounds.Left + 3, Bounds.Top + 1, Bounds.Right - 3, Bounds.Bottom - 1};
    if (down) t = {t.Left + 1, t.Top + 1, t.Right + 1, t.Bottom + 1};
    flags |= DT_CENTER;
  } else {
    t = {gp.X + gw + 2, Bounds.Top - 1, Bounds.Right, Bounds.Bottom - 1};
  }
  RECT rc = t;
  DrawTextW(c->Handle(), caption.c_str(), static_cast<int>(caption.size()), &rc, flags);
}

void TVynDropDownSpeedButton::PaintButtonStyle() {
  TCanvas* c = Canvas();
  // The caption takes the font of the owner's owner whenever that is a control.
  if (auto* edit = DynCast<TControl>(Owner() ? Owner()->Owner() : nullptr)) c->Font()->Assign(edit->Font());
  const TRect bounds{0, 0, Width(), Height()};
  if (ThemedLook(FIsWinXP) && ATXPVS::OpenThemeData && ATXPVS::DrawThemeBackground && ATXPVS::CloseThemeData) {
    c->FillRect(bounds);
    HTHEME theme = ATXPVS::OpenThemeData(Parent() ? Parent()->Handle() : 0, u"button");
    // The push-button theme is drawn one pixel wider and taller than the button.
    RECT rc{0, 0, Width() + 1, Height() + 1};
    ATXPVS::DrawThemeBackground(theme, c->Handle(), BP_PUSHBUTTON, ThemeState(), &rc, nullptr);
    ATXPVS::CloseThemeData(theme);
    DrawGlyphAndCaption(bounds, true);
    return;
  }
  if (Flat()) {
    c->FillRect(bounds);
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(bounds);
    const bool down = State() == TButtonState::bsDown || State() == TButtonState::bsExclusive;
    RECT rc{0, 0, Width() + 1, Height() + 1};
    // The flat look uses an etched or raised edge, drawn flat while pressed.
    DrawEdge(c->Handle(), &rc, FEtched ? EDGE_ETCHED : EDGE_RAISED, BF_RECT | (down ? BF_FLAT : 0));
    DrawGlyphAndCaption(bounds, false);
    return;
  }
  TSpeedButton::Paint();
}

// ---- TDropDownEditButton ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TDropDownEditButton)
  MESSAGE_HANDLER(WM_SIZE, WMSize)
  MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged)
END_MESSAGE_MAP

TDropDownEditButton::TDropDownEditButton(TComponent* AOwner) : TWinControl(AOwner) {
  // The control takes no child controls in the designer and draws all of its own area.
  controlStyle_ -= TControlStyleItem::csAcceptsControls;
  controlStyle_ -= TControlStyleItem::csSetCaption;
  controlStyle_ += TControlStyleItem::csOpaque;
  FButton = new TVynDropDownSpeedButton(this);
  FButton->SetParent(this);
  // The click and the left-button release are both routed through this control. ButtonMouseUp
  // turns a left release into this control's OnClick.
  FButton->OnClick = TNotifyEvent(this, &TDropDownEditButton::ButtonClick);
  FButton->OnMouseUp = TMouseEvent(this, &TDropDownEditButton::ButtonMouseUp);
  FButton->SetVisible(true);
  FButton->SetEnabled(Enabled());
  FButton->SetCaption(String());
  FButton->SetButtonStyle(TDropDownButtonStyle::bsDropDown);
  FButton->Glyph()->Assign(nullptr);
  // While not loading, SetBounds swaps the 16 for FButtonWidth. FButton already exists here, so it
  // is sized too.
  SetBounds(0, 0, 16, 25);
}

// The base SetBounds is called directly to avoid this class's override. The inner button always
// fills the whole control.
void TDropDownEditButton::ApplyBoundsRule() {
  if (Width() != FButtonWidth) TWinControl::SetBounds(Left(), Top(), FButtonWidth, Height());
  FButton->SetBounds(0, 0, FButtonWidth, Height());
}

// While a form is loading at run time, the stored bounds are taken as they are, and Loaded
// enforces the width afterwards. Otherwise AWidth is ignored. For example, SetBounds(10,5,40,21)
// with FButtonWidth 17 gives 10,5,17,21.
void TDropDownEditButton::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  const bool loading = ComponentState().Contains(TComponentStateItem::csLoading) &&
                       !ComponentState().Contains(TComponentStateItem::csDesigning);
  if (loading) {
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    return;
  }
  TWinControl::SetBounds(ALeft, ATop, FButtonWidth, AHeight);
  // FButton is checked for null before it is resized.
  if (FButton) FButton->SetBounds(0, 0, FButtonWidth, AHeight);
}

void TDropDownEditButton::Loaded() {
  TWinControl::Loaded();
  ApplyBoundsRule();
}

// Any resize reapplies the width rule, except while loading. A result of 0 marks the message
// handled.
void TDropDownEditButton::WMSize(TWMSize& Message) {
  InheritedMessage(Message);
  if (!ComponentState().Contains(TComponentStateItem::csLoading)) ApplyBoundsRule();
  Message.Result = 0;
}

void TDropDownEditButton::CMEnabledChanged(TMessage& Message) {
  InheritedMessage(Message);
  FButton->SetEnabled(Enabled());
}

// The width rule is reapplied even when the value is unchanged.
void TDropDownEditButton::SetButtonWidth(Integer Value) {
  FButtonWidth = Value;
  ApplyBoundsRule();
}

// FreeNotification lets Notification clear FFocusControl when that control is destroyed.
void TDropDownEditButton::SetFocusControl(TWinControl* Value) {
  if (FFocusControl == Value) return;
  FFocusControl = Value;
  if (Value) Value->FreeNotification(this);
}

void TDropDownEditButton::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

// Only the left button raises this control's OnClick; other buttons are ignored.
void TDropDownEditButton::ButtonMouseUp(TObject*, TMouseButton Button, TShiftState, Integer, Integer) {
  if (Button == TMouseButton::mbLeft && OnClick) OnClick(this);
}

// The glyph, glyph count and caption are kept on the inner speed button; this control only passes
// them through.
TBitmap* TDropDownEditButton::GetGlyph() const { return FButton->Glyph(); }
void TDropDownEditButton::SetGlyph(TBitmap* Value) { FButton->SetGlyph(Value); }
TNumGlyphs TDropDownEditButton::GetNumGlyphs() const { return FButton->NumGlyphs(); }
void TDropDownEditButton::SetNumGlyphs(TNumGlyphs Value) { FButton->SetNumGlyphs(Value); }
String TDropDownEditButton::GetButtonCaption() { return FButton->Caption(); }
void TDropDownEditButton::SetButtonCaption(const String& Value) { FButton->SetCaption(Value); }
