// The popup button (the floating header of a moved column or row) and the
// grid button of the search footer.
#include <algorithm>

#include "gridlib/render/DrawCommon.h"
#include "gridlib/render/QyrHTMLE.h"
#include "gridlib/render/VynObj.h"
#include "gridlib/render/VynUtil.h"
#include "gridlib/render/VynXPVS.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/ImgList.h"
#include "platform/ui/Menus.h"

using namespace render;

// Implements the floating header shown while a column or row is moved, the search footer's push
// button, its action link, and the streaming registration for both, starting with the style enum's
// names. TPopupButton is a passive topmost popup: its setters store a value and invalidate, and
// Paint draws a bevel, a mirror gradient and the caption. TVynGridButton keeps its look in colour
// fields, set one by one or all at once by SetLook and ThemeAdapt. Its interaction state lives in
// FState, FDown, FDragging and FMouseInControl; the mouse handlers update these and Paint reads
// them to choose fills, glyph and offsets. Buttons with the same non-zero GroupIndex coordinate by
// broadcasting CM_BUTTONPRESSED through their parent.
IMPLEMENT_ENUM_INFO(TVynGridButtonStyle, u"tasButton", u"tasCheck")

// ---- TPopupButton ----

TPopupButton::TPopupButton(TComponent* AOwner) : TCustomControl(AOwner) { SetDoubleBuffered(true); }

// Skips the repaint when the caption is unchanged.
void TPopupButton::SetCaption(const String& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  Invalidate();
}

void TPopupButton::SetImages(TCustomImageList* Value) {
  FImages = Value;
  // Registers for the removal notice so that Notification can clear FImages before the image list
  // is destroyed.
  if (Value) Value->FreeNotification(this);
  Invalidate();
}

void TPopupButton::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  // Drops the reference only when the image list being removed is the one in use. Other removals
  // pass through to the inherited handling.
  if (Operation == TOperation::opRemove && AComponent == FImages) FImages = nullptr;
}

// Each generated setter returns early on an equal value, so repeated assignments cause no repaint.
#define POPUP_SETTER(Name, Field, Type) \
  void TPopupButton::Set##Name(Type Value) { \
    if (Field == Value) return;              \
    Field = Value;                           \
    Invalidate();                            \
  }
POPUP_SETTER(Flat, FFlat, bool)
POPUP_SETTER(GradFrom, FGradFrom, TColor)
POPUP_SETTER(GradTo, FGradTo, TColor)
POPUP_SETTER(GradMirrorFrom, FGradMirrorFrom, TColor)
POPUP_SETTER(GradMirrorTo, FGradMirrorTo, TColor)
#undef POPUP_SETTER

void TPopupButton::CreateParams(TCreateParams& Params) {
  // The style below replaces the inherited one rather than adding to it, so child or caption
  // styles set by the base class are dropped.
  TCustomControl::CreateParams(Params);
  // A popup that never takes input: the drag loop looks through it.
  Params.Style = WS_POPUP | WS_DISABLED | WS_BORDER;
  // CS_SAVEBITS asks the system to keep the screen pixels under the popup, so moving or hiding it
  // can restore them without repainting the grid underneath.
  Params.WindowClass.style |= CS_SAVEBITS;
  SetColor(clBtnFace);
}

void TPopupButton::CreateWnd() {
  TCustomControl::CreateWnd();
  // Makes the popup topmost once its window exists. The flags keep its position and size and leave
  // activation where it is, so focus stays with the grid during the drag.
  SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TPopupButton::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  // When not flat, draws a one-pixel bevel (white on top and left, a second pen colour on right
  // and bottom), then shrinks the rectangle so the gradient stays inside it.
  if (!FFlat) {
    c->Pen()->SetColor(clWhite);
    DrawLine(c, r.Left, r.Bottom - 1, r.Left, r.Top);
    DrawLine(c, r.Left, r.Top, r.Right - 1, r.Top);
    c->Pen()->SetColor(static_cast<TColor>(0x808080));
    DrawLine(c, r.Right - 1, r.Top, r.Right - 1, r.Bottom - 1);
    DrawLine(c, r.Right - 1, r.Bottom - 1, r.Left - 1, r.Bottom - 1);
    InflateRect(&r, -1, -1);
  }
  // The gradient and its mirror half fill the area inside any bevel, using the four gradient
  // colours as stored, even when they are clNone.
  DrawMirrorGradient(c, r, FGradFrom, FGradTo, FGradMirrorFrom, FGradMirrorTo, true, clNone, false, true);
  // A clear brush lets the caption draw over the gradient without a background box.
  c->Brush()->SetStyle(TBrushStyle::bsClear);
  c->Font()->Assign(Font());
  // A caption containing "</" is treated as markup and drawn with the popup's image list and a
  // 2-pixel shadow. Any other caption is drawn as plain text.
  if (FCaption.find(u"</") != String::npos) {
    TDrawMarkupParams p;
    p.Text = FCaption;
    p.R = r;
    p.Images = FImages;
    p.ShadowOffset = 2;
    p.WordWrap = false;
    p.URLColor = 0x00FF0000;
    p.ShadowColor = 0x808080;
    p.Handle = Handle();
    DrawMarkup(c, p);
  } else {
    HDC dc = FontDC(c);
    SetBkMode(dc, TRANSPARENT);
    // Plain captions are centred on one line and cut with an ellipsis when too wide. DT_NOPREFIX
    // shows "&" literally instead of as an accelerator underline.
    DrawTextW(dc, FCaption.c_str(), static_cast<int>(FCaption.size()), &r,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
}

// ---- TVynGridButton ----

BEGIN_MESSAGE_MAP(TVynGridButton)
  MESSAGE_HANDLER(WM_LBUTTONDBLCLK, WMLButtonDblClk)
  MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged)
  MESSAGE_HANDLER(CM_BUTTONPRESSED, CMButtonPressed)
  MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar)
  MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
  MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged)
  MESSAGE_HANDLER(CM_SYSCOLORCHANGE, CMSysColorChange)
  MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter)
  MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
END_MESSAGE_MAP

namespace {

// Reads the version resource of COMCTL32.DLL and reports whether its major version (the high word
// of dwFileVersionMS) is at least 6. Any failed step gives false.
bool ComCtl6() {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSize(u"COMCTL32.DLL", &handle);
  if (!size) return false;
  std::vector<Byte> block(size);
  if (!GetFileVersionInfo(u"COMCTL32.DLL", handle, size, block.data())) return false;
  void* info = nullptr;
  UINT len = 0;
  if (!VerQueryValue(block.data(), u"\\", &info, &len) || !info) return false;
  // Example: a file version of 6.0.x.y has 6 in the high word, so this returns true, while 5.82
  // returns false.
  return HIWORD(static_cast<VS_FIXEDFILEINFO*>(info)->dwFileVersionMS) >= 6;
}

bool ThemeActive() {
  // The entry point is tested before it is called, so a system without it counts as having no
  // active theme.
  return IsWinXPOrLater() && VynXPVS::IsThemeActive && VynXPVS::IsThemeActive() != 0;
}

// Both the pressed state and the exclusive (held down in a group) state count as pressed for
// drawing and content offsets.
bool Pressed(TButtonState S) { return S == TButtonState::bsDown || S == TButtonState::bsExclusive; }

}  // namespace

TVynGridButton::TVynGridButton(TComponent* AOwner)
    : TGraphicControl(AOwner),
      FGlyph(Create<TBitmap>()),
      FGlyphDisabled(Create<TBitmap>()),
      FGlyphHot(Create<TBitmap>()),
      FGlyphDown(Create<TBitmap>()),
      FGlyphShade(Create<TBitmap>()) {
  // Checked once per button, when it is constructed. Paint uses the result to decide whether
  // themed drawing is possible.
  FIsComCtl6 = ComCtl6();
  // Only the main glyph notifies changes. Changes to the hot, down and disabled bitmaps repaint
  // only through their setters.
  FGlyph->OnChange = TNotifyEvent(this, &TVynGridButton::GlyphChanged);
  // Gives a new button a default size of 22 by 23 pixels.
  SetBounds(0, 0, 22, 23);
  controlStyle_ = TControlStyle{TControlStyleItem::csCaptureMouse, TControlStyleItem::csDoubleClicks,
                                TControlStyleItem::csSetCaption};
  color_ = clBtnFace;
  parentColor_ = false;
}

TVynGridButton::~TVynGridButton() {
  // The five bitmaps are created in the constructor's initialiser list and owned by the button, so
  // all of them are freed here.
  for (TBitmap* b : {FGlyph, FGlyphDisabled, FGlyphHot, FGlyphDown, FGlyphShade}) b->Free();
}

void TVynGridButton::Loaded() {
  TGraphicControl::Loaded();
  // SetGlyph and SetShaded skip the shadow while streaming, so it is built once here, after all
  // properties have loaded.
  if (FShaded) BuildShade();
  // Runs after loading so that the scheme's look replaces any streamed colours.
  if (FAutoThemeAdapt) ThemeAdapt();
}

void TVynGridButton::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  // Forgets the drop-down menu when that component is destroyed, so MouseDown never pops up a
  // freed menu.
  if (Operation == TOperation::opRemove && AComponent == FDropDownMenu) FDropDownMenu = nullptr;
}

void TVynGridButton::GlyphChanged(TObject*) { Invalidate(); }

void TVynGridButton::SetGlyph(TBitmap* Value) {
  FGlyph->Assign(Value);
  // The disabled glyph is derived only while it is empty. Once it is assigned or derived it is
  // kept, even when a later glyph replaces the main one.
  if (FGlyphDisabled->Empty() && !FGlyph->Empty()) {
    // The disabled glyph: every pixel a light grey of its brightness.
    const Integer w = FGlyph->Width(), h = FGlyph->Height();
    FGlyphDisabled->SetSize(w, h);
    TCanvas* src = FGlyph->Canvas();
    TCanvas* dst = FGlyphDisabled->Canvas();
    for (Integer y = 0; y < h; ++y)
      for (Integer x = 0; x < w; ++x) {
        const TRgb c = SplitColor(src->Pixels(x, y));
        // Averages the three channels, halves the average and adds 96, so every pixel falls
        // between 96 and 223. Example: black gives 96; white gives 255/2 = 127, plus 96, which is
        // 223.
        const Integer g = ((c.R + c.G + c.B) / 3) / 2 + 96;
        dst->SetPixels(x, y, JoinColor(g, g, g));
      }
  }
  // The shadow is rebuilt after every glyph change except while loading. Loaded builds it then.
  if (FShaded && !ComponentState().Contains(TComponentStateItem::csLoading)) BuildShade();
  Invalidate();
}

// Makes the shadow a flat silhouette of the glyph: every pixel that differs from the bottom-left
// pixel gets one single colour.
void TVynGridButton::BuildShade() {
  FGlyphShade->Assign(FGlyph);
  // With an empty glyph the shadow stays empty, and Paint then draws no shadow.
  if (FGlyphShade->Empty()) return;
  const Integer w = FGlyphShade->Width(), h = FGlyphShade->Height();
  TCanvas* c = FGlyphShade->Canvas();
  // The bottom-left pixel is taken as the background colour of the glyph.
  const TColor transparent = c->Pixels(0, h - 1);
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x)
      if (c->Pixels(x, y) != transparent) c->SetPixels(x, y, static_cast<TColor>(0x808080));
}

void TVynGridButton::SetShaded(bool Value) {
  FShaded = Value;
  // Turning shading off keeps the old shadow bitmap. Paint stops using it because raised requires
  // FShaded.
  if (Value && !ComponentState().Contains(TComponentStateItem::csLoading)) BuildShade();
}

void TVynGridButton::SetDown(bool Value) {
  // A plain button outside any group can never stay down, so any request is turned into false.
  if (FStyle == TVynGridButtonStyle::tasButton && FGroupIndex == 0) Value = false;
  // Check style stores the value and repaints on every call, with no group logic.
  if (FStyle == TVynGridButtonStyle::tasCheck) {
    FDown = Value;
    Repaint();
    return;
  }
  if (Value == FDown) return;
  // A grouped button that is down can be released only when AllowAllUp is set. Otherwise the call
  // is ignored.
  if (FDown && !FAllowAllUp) return;
  FDown = Value;
  if (Value) {
    // Repaints only when coming from the up state, then tells the other group members so they
    // release.
    if (FState == TButtonState::bsUp) Invalidate();
    FState = TButtonState::bsExclusive;
    UpdateExclusive();
  } else {
    FState = TButtonState::bsUp;
    Repaint();
  }
}

void TVynGridButton::SetGroupIndex(Integer Value) {
  FGroupIndex = Value;
  // Broadcasts on every change so the group can reconcile. A group index of 0 sends nothing.
  UpdateExclusive();
}

void TVynGridButton::SetAllowAllUp(bool Value) {
  FAllowAllUp = Value;
  // The broadcast also carries the new AllowAllUp to the other members, which copy it in
  // CMButtonPressed.
  UpdateExclusive();
}

void TVynGridButton::UpdateExclusive() {
  // Buttons in group 0, or without a parent, have no group to notify.
  if (FGroupIndex == 0 || !Parent()) return;
  // WParam carries the group index and LParam the sending button. The broadcast reaches every
  // control of the parent, including the sender.
  TMessage m(CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this));
  Parent()->Broadcast(m);
}

void TVynGridButton::CMButtonPressed(TMessage& Message) {
  // Members of other groups ignore the notice.
  if (static_cast<Integer>(Message.WParam) != FGroupIndex) return;
  auto* sender = DynCast<TVynGridButton>(reinterpret_cast<TObject*>(Message.LParam));
  // Ignores a sender that is not a grid button, and ignores its own broadcast.
  if (!sender || sender == this) return;
  // When the sender is down, this member is released. The linked action is unchecked as well, so
  // it does not force the button down again.
  if (sender->FDown && FDown) {
    FDown = false;
    FState = TButtonState::bsUp;
    if (auto* action = DynCast<TCustomAction>(Action())) action->SetChecked(false);
    Invalidate();
  }
  // Copies the sender's AllowAllUp so every member of the group follows the latest setting.
  FAllowAllUp = sender->FAllowAllUp;
}

// Unlike the popup's setters, these always store the value and invalidate, even when nothing
// changed.
#define STORE_INVALIDATE(Name, Field, Type) \
  void TVynGridButton::Set##Name(Type Value) { \
    Field = Value;                             \
    Invalidate();                              \
  }
STORE_INVALIDATE(Flat, FFlat, bool)
STORE_INVALIDATE(Layout, FLayout, TButtonLayout)
STORE_INVALIDATE(Spacing, FSpacing, Integer)
STORE_INVALIDATE(ShowCaption, FShowCaption, bool)
STORE_INVALIDATE(ColorTo, FColorTo, TColor)
STORE_INVALIDATE(ColorChecked, FColorChecked, TColor)
STORE_INVALIDATE(ColorCheckedTo, FColorCheckedTo, TColor)
STORE_INVALIDATE(Style, FStyle, TVynGridButtonStyle)
STORE_INVALIDATE(Rounded, FRounded, bool)
STORE_INVALIDATE(DropDownButton, FDropDownButton, bool)
STORE_INVALIDATE(BorderColor, FBorderColor, TColor)
#undef STORE_INVALIDATE

void TVynGridButton::SetMargin(Integer Value) {
  // -1 means automatic margin in LayoutContent. Values below -1 are ignored, so the automatic
  // value is the only negative one.
  if (Value < -1) return;
  FMargin = Value;
  Invalidate();
}

void TVynGridButton::SetDropDownMenu(TPopupMenu* Value) {
  FDropDownMenu = Value;
  // Registers for the menu's removal so that Notification can clear the pointer.
  if (Value) Value->FreeNotification(this);
}

void TVynGridButton::SetAutoThemeAdapt(bool Value) {
  FAutoThemeAdapt = Value;
  // Turning the option on applies the current scheme at once. Turning it off leaves the current
  // look in place.
  if (Value) ThemeAdapt();
}

void TVynGridButton::ThemeAdapt() {
  // Look 1 is used when no theme is active, when the name query fails, or when the colour scheme
  // name is not one of the three listed.
  Integer look = 1;
  if (ThemeActive() && VynXPVS::GetCurrentThemeName) {
    WCHAR file[MAX_PATH] = {}, scheme[MAX_PATH] = {}, size[MAX_PATH] = {};
    // Only the colour scheme name is used; the theme file and size names are ignored.
    if (SUCCEEDED(VynXPVS::GetCurrentThemeName(file, MAX_PATH, scheme, MAX_PATH, size, MAX_PATH))) {
      const String name(scheme);
      if (name == u"NormalColor") look = 2;
      else if (name == u"HomeStead") look = 3;
      else if (name == u"Metallic") look = 4;
    }
  }
  SetLook(look);
}

void TVynGridButton::SetLook(Integer Value) {
  struct TPreset {
    TColor Color, ColorTo, Hot, HotTo, Down, DownTo, Checked, CheckedTo, Border;
  };
  static const TPreset presets[] = {
      {0x00EDF1F1, 0x00DFEBEB, 0x00FAFCFC, 0x00E5ECED, 0x00E0E6E7, 0x00D8E0E1, 0x00FFFFFF, clNone, clNone},
      {clBtnFace, clNone, 0x00EED2C1, clNone, 0x00E2B598, clNone, 0x00E8E6E1, clNone, 0x00C56A31},
      {0x00FDEADA, 0x00E4AE88, 0x00CCF4FF, 0x0091D0FF, 0x004E91FE, 0x008ED3FF, 0x008ED3FF, 0x0055ADFF, 0x00000000},
      {0x00CFF0EA, 0x008CC0B1, 0x00CCF4FF, 0x0091D0FF, 0x004E91FE, 0x008ED3FF, 0x008ED3FF, 0x0055ADFF, 0x00000000},
      {0x00ECE2E1, 0x00B39698, 0x00CCF4FF, 0x0091D0FF, 0x004E91FE, 0x008ED3FF, 0x008ED3FF, 0x0055ADFF, 0x00000000},
      {clBtnFace, clNone, clBtnFace, clNone, 0x00D8D3D2, clNone, 0x00CAC7C7, clNone, clNone},
      {0x00CAFFFF, 0x00A6FFFF, 0x00A8F0FD, 0x007CE9FC, 0x004DE0FB, 0x007AE9FC, 0x00B5E6F2, 0x009CDDED, 0x00808080},
  };
  // Values outside 0 to 6 are ignored and leave every colour and FLook unchanged.
  if (Value < 0 || Value > 6) return;
  const TPreset& p = presets[Value];
  // Fields are assigned directly rather than through their setters, so a single Invalidate at the
  // end covers the whole change.
  FFlat = true;
  SetColor(p.Color);
  FColorTo = p.ColorTo;
  FColorHot = p.Hot;
  FColorHotTo = p.HotTo;
  FColorDown = p.Down;
  FColorDownTo = p.DownTo;
  FColorChecked = p.Checked;
  FColorCheckedTo = p.CheckedTo;
  // Every preset clears the normal border colour, so only the hot and down frames come from the
  // preset.
  FBorderColor = clNone;
  // Look 0 is the only rounded preset and has its own pair of hot and down border colours. The
  // other looks use the preset's Border for both.
  if (Value == 0) {
    FRounded = true;
    FBorderDownColor = 0x00AF987A;
    FBorderHotColor = 0x00C3CECE;
  } else {
    FRounded = false;
    FBorderDownColor = FBorderHotColor = p.Border;
  }
  FLook = Value;
  Invalidate();
}

void TVynGridButton::WndProc(TMessage& Message) {
  // The scheme is reapplied before the inherited handling, while AutoThemeAdapt is on. Every other
  // message passes straight through.
  if ((Message.Msg == WM_THEMECHANGED || Message.Msg == CM_WININICHANGE) && FAutoThemeAdapt) ThemeAdapt();
  TGraphicControl::WndProc(Message);
}

// Makes actions assigned to the button use the link below, which maps Checked to Down.
TClass TVynGridButton::GetActionLinkClass() { return TVynGridButtonActionLink::StaticClass(); }

void TVynGridButton::Click() { TGraphicControl::Click(); }

// ---- Painting ----

void TVynGridButton::FillGradient(TColor From, TColor To, TColor Frame, const TRect& R) {
  TCanvas* c = Canvas();
  c->Brush()->SetStyle(TBrushStyle::bsSolid);
  // Without an end colour the area is one solid rectangle. With no frame colour the pen takes the
  // fill colour, so no edge shows.
  if (To == clNone) {
    c->Brush()->SetColor(From);
    c->Pen()->SetColor(Frame == clNone ? From : Frame);
    c->Rectangle(R);
    return;
  }
  // 16 bands from top to bottom, then the frame.
  DrawGradientSteps(c, From, To, 16, R, false);
  // The frame is drawn afterwards with a clear brush, so it does not cover the gradient.
  if (Frame != clNone) {
    c->Pen()->SetColor(Frame);
    c->Brush()->SetStyle(TBrushStyle::bsClear);
    c->Rectangle(R);
  }
}

void TVynGridButton::LayoutContent(const TRect& R, TPoint& GlyphPos, TRect& TextBounds) {
  const TPoint s{R.Width(), R.Height()};
  // An empty glyph counts as size 0 in both directions.
  const TPoint g{FGlyph->Empty() ? 0 : FGlyph->Width(), FGlyph->Empty() ? 0 : FGlyph->Height()};
  const String caption = Caption();
  TPoint t{0, 0};
  const UINT bidi = UseRightToLeftReading() ? DT_RTLREADING : 0;
  if (!caption.empty()) {
    // DT_CALCRECT only measures the caption's single-line width and height; nothing is drawn.
    TRect calc = Rect(0, 0, s.X, 0);
    Canvas()->Font()->Assign(Font());
    DrawTextW(FontDC(Canvas()), caption.c_str(), static_cast<int>(caption.size()), &calc,
              DT_CALCRECT | DT_SINGLELINE | bidi);
    t = {calc.Width(), calc.Height()};
  }
  TButtonLayout layout = FLayout;
  // In right-to-left reading, glyph-left and glyph-right swap. Top and bottom layouts stay as they
  // are.
  if (UseRightToLeftReading()) {
    if (layout == TButtonLayout::blGlyphLeft) layout = TButtonLayout::blGlyphRight;
    else if (layout == TButtonLayout::blGlyphRight) layout = TButtonLayout::blGlyphLeft;
  }
  const bool horizontal = layout == TButtonLayout::blGlyphLeft || layout == TButtonLayout::blGlyphRight;
  // Along the layout axis (a) and across it (b).
  auto along = [&](TPoint p) { return horizontal ? p.X : p.Y; };
  auto across = [&](TPoint p) { return horizontal ? p.Y : p.X; };
  Integer margin = FMargin, spacing = FSpacing;
  // With only a glyph or only a caption there is nothing to space apart, so spacing is 0. This
  // also overrides a spacing of -1.
  if (caption.empty() || FGlyph->Empty()) spacing = 0;
  const Integer S = along(s), G = along(g), T = along(t);
  if (margin == -1 && spacing == -1) {
    // Both automatic: the free length is split into three equal parts. Example: S=60, G=16, T=20
    // gives margin = spacing = 24/3 = 8.
    margin = (S - (G + T)) / 3;
    spacing = margin;
  } else if (margin == -1) {
    // Automatic margin centres glyph, spacing and text as a block. Example: S=60, G=16, spacing 4,
    // T=20 gives (60-40+1)/2 = 10.
    margin = (S - (G + spacing + T) + 1) / 2;
  } else if (spacing == -1) {
    // Automatic spacing takes half of what is left after margin, glyph and text. Example: S=60,
    // margin 4, G=16, T=20 gives 20/2 = 10.
    spacing = (S - margin - G - T) / 2;
  }
  Integer glyphA, textA;
  // Glyph-first layouts place the glyph at the margin and the text after it. Example: margin 10,
  // G=16, spacing 4 puts the text at 30.
  if (layout == TButtonLayout::blGlyphLeft || layout == TButtonLayout::blGlyphTop) {
    glyphA = margin;
    textA = margin + G + spacing;
  } else {
    // Glyph-last layouts measure the margin from the far edge and put the text before the glyph.
    // Example: S=60, margin 10, G=16, spacing 4, T=20 gives glyph 34 and text 10.
    glyphA = S - margin - G;
    textA = glyphA - spacing - T;
  }
  // Across the axis both items are centred, and the +1 rounds an odd leftover up. Example: height
  // 23 and glyph 16 gives (7+1)/2 = 4.
  const Integer glyphB = (across(s) - across(g) + 1) / 2, textB = (across(s) - across(t) + 1) / 2;
  GlyphPos = horizontal ? TPoint{glyphA, glyphB} : TPoint{glyphB, glyphA};
  const TPoint tp = horizontal ? TPoint{textA, textB} : TPoint{textB, textA};
  GlyphPos.X += R.Left;
  GlyphPos.Y += R.Top;
  // TextBounds has exactly the measured text size, at the computed place moved into R.
  TextBounds = Rect(R.Left + tp.X, R.Top + tp.Y, R.Left + tp.X + t.X, R.Top + tp.Y + t.Y);
}

void TVynGridButton::Paint() {
  TCanvas* c = Canvas();
  // The state.
  if (!Enabled()) {
    // A disabled button is always drawn as disabled, and any drag in progress is cancelled.
    FState = TButtonState::bsDisabled;
    FDragging = false;
  } else if (FState == TButtonState::bsDisabled) {
    // On re-enabling, a grouped button that is down returns to exclusive; any other button returns
    // to up.
    FState = FDown && FGroupIndex != 0 ? TButtonState::bsExclusive : TButtonState::bsUp;
  }
  const bool check = FStyle == TVynGridButtonStyle::tasCheck;
  // A check-style button that is down is always drawn pressed.
  if (check && FDown) FState = TButtonState::bsDown;
  // Font and rectangle
  c->Font()->Assign(Font());
  TRect r = Rect(0, 0, Width(), Height());
  const bool designing = ComponentState().Contains(TComponentStateItem::csDesigning);
  const bool hot = FMouseInControl && Enabled() && !designing;
  // Flat.
  if (FFlat) {
    // The rectangle shrinks by one when there is no down border or the button is rounded. The
    // rounded frame is then drawn on the grown copy, around the fill.
    if (FBorderDownColor == clNone || FRounded) InflateRect(&r, -1, -1);
    TRect grown = r;
    InflateRect(&grown, 1, 1);
    if (!hot) {
      if (check && FDown) {
        FillGradient(FColorChecked, FColorCheckedTo, FBorderDownColor, r);
      } else {
        // Rounded buttons get their frame from RoundRect below rather than from the fill.
        // Otherwise the frame colour depends on whether the button is pressed.
        const TColor frame = FRounded ? clNone : (FState == TButtonState::bsDown ? FBorderDownColor : FBorderColor);
        // A frame is passed only with a gradient. With a solid fill the border is drawn just
        // below, only when BorderColor is set.
        FillGradient(Color(), FColorTo, FColorTo == clNone ? clNone : frame, r);
        if (FBorderColor != clNone) {
          c->Pen()->SetColor(FBorderColor);
          c->Brush()->SetStyle(TBrushStyle::bsClear);
          if (FRounded) c->RoundRect(grown.Left, grown.Top, grown.Right, grown.Bottom, 8, 8);
          else c->Rectangle(r);
        }
      }
    } else {
      TColor from = FColorHot, to = FColorHotTo, pen = FBorderHotColor;
      // Hot colours are the default. A pressed button uses the down colours and the down border.
      if (FState == TButtonState::bsDown) {
        from = FColorDown;
        to = FColorDownTo;
        pen = FBorderDownColor;
      }
      if (check && FDown && FState != TButtonState::bsDown) {
        from = FColorChecked;
        to = FColorCheckedTo;
        pen = FBorderDownColor;
      }
      FillGradient(from, to, FRounded ? clNone : pen, r);
      if (FRounded) {
        c->Pen()->SetColor(pen);
        c->Brush()->SetStyle(TBrushStyle::bsClear);
        c->RoundRect(grown.Left, grown.Top, grown.Right, grown.Bottom, 8, 8);
      }
      if (FDropDownButton) {
        c->Pen()->SetColor(pen == clNone ? from : pen);
        DrawLine(c, r.Right - 12, 0, r.Right - 12, Height());
      }
    }
    // Shrinks once more so the content stays inside the frame.
    InflateRect(&r, -1, -1);
  } else {
    // Not flat.
    const bool themed = IsWinXPOrLater() && FAutoXPStyle && FIsComCtl6 && ThemeActive() && VynXPVS::OpenThemeData;
    // A graphic control has no window of its own, so the theme data is opened against the parent's
    // handle, and only when a parent exists.
    HTHEME theme = themed && Parent() ? VynXPVS::OpenThemeData(Parent()->Handle(), u"button") : 0;
    if (theme) {
      const int state = Pressed(FState) ? PBS_PRESSED : FMouseInControl ? PBS_HOT : PBS_NORMAL;
      VynXPVS::DrawThemeBackground(theme, c->Handle(), BP_PUSHBUTTON, state, &r, nullptr);
      // The theme handle is opened and closed for each paint, so no handle is kept between paints.
      VynXPVS::CloseThemeData(theme);
    } else {
      // DFCS_ADJUSTRECT shrinks r to the face inside the drawn edge, so the content below is laid
      // out within it.
      DrawFrameControl(c->Handle(), &r, DFC_BUTTON,
                       DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (Pressed(FState) ? DFCS_PUSHED : 0));
    }
  }
  // The content offset.
  TPoint offset{0, 0};
  if (Pressed(FState)) {
    // A classic pressed button shifts its content one pixel down and right, except in the
    // designer.
    if (!FFlat && !designing) offset = {1, 1};
    // The exclusive state is filled with the checked colours, except on a flat button under the
    // mouse, which keeps its hot fill.
    if (FState == TButtonState::bsExclusive && (!FFlat || !hot)) {
      TRect grown = r;
      InflateRect(&grown, 1, 1);
      FillGradient(FColorChecked, FColorCheckedTo, FDown ? FBorderDownColor : FBorderColor, grown);
    }
  }
  // A flat, shaded, enabled button under the mouse that is not pressed draws its glyph lifted one
  // pixel, with the shadow under it.
  const bool raised = hot && Enabled() && FShaded && FFlat && FState != TButtonState::bsDown;
  if (raised) offset = {-1, -1};
  // The drop-down part.
  if (FDropDownButton) {
    const Integer m = r.Top + r.Height() / 2;
    const TColor fc = Font()->Color();
    SetPenBrush(c, fc);
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    // A small solid triangle in the font colour marks the drop-down part. r then loses those 12
    // pixels, so the glyph and caption are centred in the rest.
    c->Polygon({{r.Right - 8, m - 1}, {r.Right - 4, m - 1}, {r.Right - 6, m + 1}});
    r.Right -= 12;
  }
  // Glyph and caption.
  TBitmap* glyph = FGlyph;
  // Under the mouse, a pressed button uses GlyphDown and otherwise GlyphHot, each only when set.
  // Away from the mouse, a pressed button uses GlyphDown when set.
  if (hot) {
    if (Pressed(FState)) {
      if (!FGlyphDown->Empty()) glyph = FGlyphDown;
    } else if (!FGlyphHot->Empty()) {
      glyph = FGlyphHot;
    }
  } else if (Pressed(FState) && !FGlyphDown->Empty()) {
    glyph = FGlyphDown;
  }
  // A disabled button always uses the disabled glyph, which may have been derived from Glyph, or
  // Glyph itself when that is empty.
  if (!Enabled()) glyph = FGlyphDisabled->Empty() ? FGlyph : FGlyphDisabled;
  TPoint glyphPos;
  TRect textBounds;
  LayoutContent(r, glyphPos, textBounds);
  if (Caption().empty()) glyphPos = TPoint{0, 0};
  glyphPos.X += offset.X;
  glyphPos.Y += offset.Y;
  OffsetRect(&textBounds, offset.X, offset.X);
  auto drawGlyph = [&](TBitmap* b, TPoint at) {
    if (b->Empty()) return;
    // Each bitmap is drawn transparent, with the transparent colour picked automatically by the
    // bitmap.
    b->SetTransparentMode(TTransparentMode::tmAuto);
    b->SetTransparent(true);
    c->Draw(at.X, at.Y, b);
  };
  // The shadow sits two pixels right and down of the lifted glyph, so it ends one pixel beyond the
  // glyph's unlifted place.
  if (raised && !FGlyphShade->Empty()) drawGlyph(FGlyphShade, {glyphPos.X + 2, glyphPos.Y + 2});
  drawGlyph(glyph, glyphPos);
  const String caption = Caption();
  if (FShowCaption && !caption.empty()) {
    c->Brush()->SetStyle(TBrushStyle::bsClear);
    // With the -1,-1 offset of the raise already applied, this returns the caption to its unlifted
    // place, so only the glyph rises.
    if (raised) OffsetRect(&textBounds, 1, 1);
    const UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | (UseRightToLeftReading() ? DT_RTLREADING : 0);
    HDC dc = FontDC(c);
    SetBkMode(dc, TRANSPARENT);
    auto text = [&](TRect at, TColor color) {
      SetTextColor(dc, ColorToRGB(color));
      DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &at, flags);
    };
    // Disabled text is drawn twice: first in the highlight colour one pixel down and right, then
    // in the shadow colour on top, which gives an embossed look.
    if (!Enabled()) {
      TRect light = textBounds;
      OffsetRect(&light, 1, 1);
      text(light, clBtnHighlight);
      text(textBounds, clBtnShadow);
    } else {
      text(textBounds, Font()->Color());
    }
  }
}

// ---- Mouse ----

void TVynGridButton::MouseEnter() {
  // Entering does not light the button while it uses automatic dragging or while any window holds
  // the mouse capture.
  if (!FMouseInControl && Enabled() && DragMode() != TDragMode::dmAutomatic && GetCapture() == 0) {
    FMouseInControl = true;
    Repaint();
  }
}

void TVynGridButton::MouseLeave() {
  // Leaving is ignored during a press, so the button stays hot while the mouse is held down, even
  // outside it.
  if (FMouseInControl && Enabled() && !FDragging) {
    FMouseInControl = false;
    Invalidate();
  }
}

void TVynGridButton::CMMouseEnter(TMessage& Message) {
  // Reacts only when LParam is 0, as in the messages UpdateTracking sends, and always passes the
  // message on.
  if (Message.LParam == 0) MouseEnter();
  InheritedMessage(Message);
}

void TVynGridButton::CMMouseLeave(TMessage& Message) {
  if (Message.LParam == 0) MouseLeave();
  InheritedMessage(Message);
}

void TVynGridButton::UpdateTracking() {
  // Tracking is used only by flat, enabled buttons, the only ones with a hot look.
  if (!FFlat || !Enabled()) return;
  bool inside = false;
  if (Parent() && Parent()->HandleAllocated() && Showing()) {
    POINT p;
    GetCursorPos(&p);
    const TPoint c = ScreenToClient(TPoint{p.X, p.Y});
    // The cursor counts as inside only within the bounds, and only when the parent's topmost
    // control at that point is this button, so an overlapping sibling blocks it.
    inside = c.X >= 0 && c.X < Width() && c.Y >= 0 && c.Y < Height() &&
             Parent()->ControlAtPos(TPoint{c.X + Left(), c.Y + Top()}, false, true) == this;
  }
  // Sends enter or leave only when the answer differs from the current hot state.
  if (inside != FMouseInControl) Perform(inside ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, 0);
}

void TVynGridButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != TMouseButton::mbLeft || !Enabled()) return;
  // A press in the right 12 pixels of a drop-down button fires OnDropDown and pops up the menu at
  // the bottom-left corner. No drag starts, so MouseUp does nothing and no Click follows.
  if (FDropDownButton && X > ClientWidth() - 12) {
    FState = TButtonState::bsUp;
    if (OnDropDown) OnDropDown(this);
    if (FDropDownMenu) {
      const TPoint p = ClientToScreen(TPoint{0, Height()});
      FDropDownMenu->Popup(p.X, p.Y);
    }
    return;
  }
  // A button that is not yet down shows pressed at once. Check style is always shown pressed until
  // release.
  if (!FDown) {
    FState = TButtonState::bsDown;
    Invalidate();
  }
  if (FStyle == TVynGridButtonStyle::tasCheck) {
    FState = TButtonState::bsDown;
    Repaint();
  }
  FDragging = true;
}

void TVynGridButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!FDragging) {
    // While not dragging, each move over a button that is not hot rechecks the cursor, which
    // catches an entry with no enter message.
    if (!FMouseInControl) UpdateTracking();
    return;
  }
  // Y = ClientHeight still counts as inside while dragging.
  const bool inside = X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight();
  // Inside, the button shows pressed, or exclusive when it is already down. Outside, it springs up
  // unless it is down.
  TButtonState s = inside ? (FDown ? TButtonState::bsExclusive : TButtonState::bsDown)
                          : (FDown ? TButtonState::bsExclusive : TButtonState::bsUp);
  // A check-style button that is down stays pressed wherever the mouse moves.
  if (FStyle == TVynGridButtonStyle::tasCheck && FDown) s = TButtonState::bsDown;
  if (s != FState) {
    FState = s;
    Invalidate();
  }
}

void TVynGridButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  // Only a release that follows this button's own press does anything.
  if (!FDragging) return;
  FDragging = false;
  const bool inside = X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight();
  // Outside a group the button always returns to up and loses its hot state. Check style toggles
  // Down even when released outside.
  if (FGroupIndex == 0) {
    FState = TButtonState::bsUp;
    FMouseInControl = false;
    if (FStyle == TVynGridButtonStyle::tasCheck) {
      SetDown(!FDown);
      FState = TButtonState::bsUp;
    }
    if (inside) Invalidate();
  } else if (inside) {
    // Inside a group, releasing toggles Down through SetDown, which refuses to release the button
    // unless AllowAllUp is set.
    SetDown(!FDown);
    if (FDown) Repaint();
  } else {
    // Released outside, a grouped button that is down goes back to exclusive.
    if (FDown) FState = TButtonState::bsExclusive;
    Repaint();
  }
  // Click fires only for a release inside the bounds, the same test used while dragging.
  if (inside) Click();
  // Rechecks the cursor, since the hot state may have been cleared above while the mouse is still
  // over the button.
  UpdateTracking();
}

void TVynGridButton::WMLButtonDblClk(TWMMouse& Message) {
  InheritedMessage(Message);
  // A double click is reported only while the button is down.
  if (FDown) DblClick();
}

void TVynGridButton::CMDialogChar(TCMDialogChar& Message) {
  // The accelerator key comes from the caption. It clicks only while the button is enabled,
  // visible and on a showing parent.
  if (IsAccel(Message.CharCode(), Caption()) && Enabled() && Visible() && Parent() && Parent()->Showing()) {
    Click();
    // A result of 1 marks the key as handled, so no other control acts on it.
    Message.Result = 1;
  } else {
    InheritedMessage(Message);
  }
}

void TVynGridButton::CMEnabledChanged(TMessage& Message) {
  InheritedMessage(Message);
  Repaint();
}
void TVynGridButton::CMFontChanged(TMessage& Message) {
  InheritedMessage(Message);
  Repaint();
}
void TVynGridButton::CMTextChanged(TMessage& Message) {
  InheritedMessage(Message);
  Repaint();
}
void TVynGridButton::CMSysColorChange(TMessage& Message) {
  InheritedMessage(Message);
  Repaint();
}

// ---- TVynGridButtonActionLink ----

TVynGridButtonActionLink::TVynGridButtonActionLink(TObject* AClient) : TControlActionLink(AClient) {
  // Sets FClient as well as the inherited client. A client that is not a grid button leaves
  // FClient null, and every link test below then fails.
  AssignClient(AClient);
}

void TVynGridButtonActionLink::AssignClient(TObject* AClient) {
  TControlActionLink::AssignClient(AClient);
  FClient = DynCast<TVynGridButton>(AClient);
}

bool TVynGridButtonActionLink::IsCaptionLinked() {
  auto* a = DynCast<TCustomAction>(Action());
  // The caption follows the action only while it already matches the action's caption.
  return TControlActionLink::IsCaptionLinked() && FClient && a && FClient->Caption() == a->Caption();
}

bool TVynGridButtonActionLink::IsCheckedLinked() {
  auto* a = DynCast<TCustomAction>(Action());
  // Checked maps to Down only for grouped buttons that allow all up and whose Down still matches
  // the action.
  return TControlActionLink::IsCheckedLinked() && FClient && a && FClient->GroupIndex() != 0 &&
         FClient->AllowAllUp() && FClient->Down() == a->Checked();
}

bool TVynGridButtonActionLink::IsGroupIndexLinked() {
  auto* a = DynCast<TCustomAction>(Action());
  // The group index follows only when the action's group already equals the button's.
  return FClient && a && a->GroupIndex() == FClient->GroupIndex();
}

void TVynGridButtonActionLink::SetCaption(const String& Value) {
  // Each setter forwards the action's change only while its link test holds.
  if (IsCaptionLinked()) FClient->SetCaption(Value);
}

void TVynGridButtonActionLink::SetChecked(bool Value) {
  if (IsCheckedLinked()) FClient->SetDown(Value);
}

void TVynGridButtonActionLink::SetGroupIndex(Integer Value) {
  if (IsGroupIndexLinked()) FClient->SetGroupIndex(Value);
}

// ---- Registration ----

namespace {

void PublishPopupButton(TClassInfo& ci) {
  TClassBuilder<TPopupButton> b(ci);
  b.Property(u"Caption", &TPopupButton::Caption, &TPopupButton::SetCaption);
  // Each Default matches the field's initial value in the header.
  b.Property(u"Flat", &TPopupButton::Flat, &TPopupButton::SetFlat).Default(false);
  b.Property(u"GradFrom", &TPopupButton::GradFrom, &TPopupButton::SetGradFrom).Type(TypeInfoColor());
  b.Property(u"GradTo", &TPopupButton::GradTo, &TPopupButton::SetGradTo).Type(TypeInfoColor());
  // Colour properties are typed as colours so they stream as colour values.
  b.Property(u"GradMirrorFrom", &TPopupButton::GradMirrorFrom, &TPopupButton::SetGradMirrorFrom).Type(TypeInfoColor());
  b.Property(u"GradMirrorTo", &TPopupButton::GradMirrorTo, &TPopupButton::SetGradMirrorTo).Type(TypeInfoColor());
}

TBitmap* GetGlyph(TVynGridButton* b) { return b->Glyph(); }
void SetGlyphProp(TVynGridButton* b, TBitmap* v) { b->SetGlyph(v); }
TComponent* GetDropDownMenu(TVynGridButton* b) { return b->DropDownMenu(); }
// The property is typed as a component. A component that is not a popup menu becomes a null menu.
void SetDropDownMenuProp(TVynGridButton* b, TComponent* v) { b->SetDropDownMenu(DynCast<TPopupMenu>(v)); }

void PublishGridButton(TClassInfo& ci) {
  using B = TVynGridButton;
  TClassBuilder<B> b(ci);
  b.Property(u"AllowAllUp", &B::AllowAllUp, &B::SetAllowAllUp).Default(false);
  // AutoThemeAdapt, AutoXPStyle, DropDownMenu, the colour properties and the glyphs are published
  // without a default value.
  b.Property(u"AutoThemeAdapt", &B::AutoThemeAdapt, &B::SetAutoThemeAdapt);
  b.Property(u"AutoXPStyle", &B::AutoXPStyle, &B::SetAutoXPStyle);
  b.Property(u"BorderColor", &B::BorderColor, &B::SetBorderColor).Type(TypeInfoColor());
  b.Property(u"BorderDownColor", &B::BorderDownColor, &B::SetBorderDownColor).Type(TypeInfoColor());
  b.Property(u"BorderHotColor", &B::BorderHotColor, &B::SetBorderHotColor).Type(TypeInfoColor());
  b.Property(u"ColorTo", &B::ColorTo, &B::SetColorTo).Type(TypeInfoColor());
  b.Property(u"ColorHot", &B::ColorHot, &B::SetColorHot).Type(TypeInfoColor());
  b.Property(u"ColorHotTo", &B::ColorHotTo, &B::SetColorHotTo).Type(TypeInfoColor());
  b.Property(u"ColorDown", &B::ColorDown, &B::SetColorDown).Type(TypeInfoColor());
  b.Property(u"ColorDownTo", &B::ColorDownTo, &B::SetColorDownTo).Type(TypeInfoColor());
  b.Property(u"ColorChecked", &B::ColorChecked, &B::SetColorChecked).Type(TypeInfoColor());
  b.Property(u"ColorCheckedTo", &B::ColorCheckedTo, &B::SetColorCheckedTo).Type(TypeInfoColor());
  b.Property(u"Down", &B::Down, &B::SetDown).Default(false);
  b.Property(u"DropDownButton", &B::DropDownButton, &B::SetDropDownButton).Default(false);
  b.Property(u"DropDownMenu", &GetDropDownMenu, &SetDropDownMenuProp);
  b.Property(u"Flat", &B::Flat, &B::SetFlat).Default(true);
  // Glyph goes through SetGlyph, so loading a glyph also derives the disabled glyph while it is
  // empty.
  b.Property(u"Glyph", &GetGlyph, &SetGlyphProp);
  b.Property(u"GlyphDisabled", &B::GlyphDisabled, &B::SetGlyphDisabled);
  b.Property(u"GlyphHot", &B::GlyphHot, &B::SetGlyphHot);
  b.Property(u"GlyphDown", &B::GlyphDown, &B::SetGlyphDown);
  b.Property(u"GroupIndex", &B::GroupIndex, &B::SetGroupIndex).Default(0);
  b.Property(u"Layout", &B::Layout, &B::SetLayout).Default(TButtonLayout::blGlyphLeft);
  b.Property(u"Margin", &B::Margin, &B::SetMargin).Default(-1);
  b.Property(u"Rounded", &B::Rounded, &B::SetRounded).Default(false);
  // Shaded defaults to on, as FShaded does, so Loaded builds the shadow for a loaded glyph.
  b.Property(u"Shaded", &B::Shaded, &B::SetShaded).Default(true);
  b.Property(u"ShowCaption", &B::ShowCaption, &B::SetShowCaption).Default(true);
  b.Property(u"Spacing", &B::Spacing, &B::SetSpacing).Default(4);
  b.Property(u"Style", &B::Style, &B::SetStyle).Default(TVynGridButtonStyle::tasButton);
  // OnDropDown is published as an event and is fired by MouseDown for presses in the drop-down
  // part.
  b.Event(u"OnDropDown", &B::OnDropDown);
}

}  // namespace

// Binds each class to its publishing function. The action link publishes no properties.
IMPLEMENT_CLASS_WITH(TPopupButton, TCustomControl, PublishPopupButton)
IMPLEMENT_CLASS_WITH(TVynGridButton, TGraphicControl, PublishGridButton)
IMPLEMENT_CLASS(TVynGridButtonActionLink, TControlActionLink)

void RegisterObjClasses() {
  // Only the two controls are registered for streaming. The action link is created through
  // GetActionLinkClass.
  RegisterClass(TPopupButton::StaticClass());
  RegisterClass(TVynGridButton::StaticClass());
}
