// Custom hints: the balloon window, showing at a point, below a control or
// a rectangle, and the controls' CustomHint links used by the
// application's hint handling.
#include "platform/ui/CustomHints.h"

#include <map>

#include "platform/core/RegisterOnce.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/Forms.h"
#include "platform/ui/comctrls/TipDrawing.h"
#include "platform/ui/winsys/ClassRegistration.h"

IMPLEMENT_ENUM_INFO(TBalloonHintStyle, u"bhsBalloon", u"bhsStandard")

namespace {

constexpr const Char* kHintClass = u"TCustomHintWindow";
// Id of the auto-hide timer; WM_TIMER hides the hint only for this id, and ShowHint kills it
// before setting it again, so a new show restarts the countdown.
constexpr UINT_PTR kHideTimer = 1;

// Maps each hint window to the hint that made it, so the shared window procedure can reach the
// component. ShowHint adds the entry right after creation, and the destructor erases it before
// destroying the window.
std::map<HWND, TCustomHint*>& Windows() {
  static std::map<HWND, TCustomHint*> m;
  return m;
}

// Holds each control's linked hint: one hint per control, while one hint may serve many controls.
// An entry goes when its hint is destroyed or when the control's removal reaches Notification.
std::map<TControl*, TCustomHint*>& Links() {
  static std::map<TControl*, TCustomHint*> m;
  return m;
}

// Records the hint shown through ShowForApplication, so the next one can hide it first. HideHint
// and the destructor clear it.
TCustomHint* ShownForApplication = nullptr;

// Measuring in ShowHint and painting both read this record, so the fixed 300-pixel width keeps the
// window size and the drawn text in step.
ui::tips::TTipLook LookOf(TCustomHint* h) {
  ui::tips::TTipLook l;
  l.Title = h->Title();
  l.Text = h->Description();
  l.Balloon = h->Style() == TBalloonHintStyle::bhsBalloon;
  l.MaxWidth = 300;
  return l;
}

void RegisterHintClass();

}  // namespace

LRESULT CustomHintProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Messages that arrive before ShowHint records the window, such as those sent during
  // CreateWindowExW, find no owner, so every case below checks h.
  auto it = Windows().find(wnd);
  TCustomHint* h = it == Windows().end() ? nullptr : it->second;
  switch (msg) {
    case WM_MOUSEACTIVATE:
      // A click never activates the hint, so the focus stays where it was; the press itself then
      // hides the hint.
      return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      if (h) h->HideHint();
      return 0;
    case WM_TIMER:
      if (h && wParam == kHideTimer) h->HideHint();
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as erased, leaving all drawing to WM_PAINT.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(wnd, &ps);
      if (h) {
        RECT r;
        GetClientRect(wnd, &r);
        ui::tips::TTipLook l = LookOf(h);
        // The image is drawn only for an index inside the list's count. It is drawn after the tip,
        // so it lands on top, inset 8 pixels.
        bool image = h->Images() && h->ImageIndex() >= 0 && h->ImageIndex() < h->Images()->Count();
        ui::tips::Draw(dc, r, l);
        if (image) {
          TCanvas c;
          c.SetHandle(dc);
          h->Images()->Draw(&c, r.Left + 8, r.Top + 8, h->ImageIndex());
          c.SetHandle(nullptr);
        }
      }
      EndPaint(wnd, &ps);
      return 0;
    }
    default:
      return DefWindowProcW(wnd, msg, wParam, lParam);
  }
}

namespace {
void RegisterHintClass() {
  ui::RegisterClassOnce({.style = CS_SAVEBITS | CS_DROPSHADOW,
                         .lpfnWndProc = CustomHintProc,
                         .hCursor = LoadCursorW(0, IDC_ARROW),
                         .lpszClassName = kHintClass});
}
}  // namespace

namespace {
bool ShowForApplication(TControl* control, THintInfo& info);
void HideForApplication();
}  // namespace

TCustomHint::TCustomHint(TComponent* AOwner) : TComponent(AOwner) {
  // Creating any hint points the application's custom-hint hooks at this file, as
  // RegisterCustomHintClasses also does.
  CustomHintShowProc = &ShowForApplication;
  CustomHintHideProc = &HideForApplication;
}

TCustomHint::~TCustomHint() {
  // Every global reference to this hint is dropped first. The map entry is erased before
  // DestroyWindow, so messages sent while destroying find no owner.
  if (ShownForApplication == this) ShownForApplication = nullptr;
  for (auto it = Links().begin(); it != Links().end();)
    it = it->second == this ? Links().erase(it) : std::next(it);
  if (window_) {
    Windows().erase(window_);
    DestroyWindow(window_);
    window_ = 0;
  }
}

void TCustomHint::SetImages(TCustomImageList* V) {
  if (images_ == V) return;
  if (images_) images_->RemoveFreeNotification(this);
  images_ = V;
  if (V) V->FreeNotification(this);
}

void TCustomHint::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  if (AComponent == images_) images_ = nullptr;
  // Controls linked by SetControlCustomHint asked for free notification, so their removal arrives
  // here. The link is dropped only if it still points at this hint.
  if (auto* c = DynCast<TControl>(AComponent)) {
    auto it = Links().find(c);
    if (it != Links().end() && it->second == this) Links().erase(it);
  }
}

void TCustomHint::ShowHint(TPoint Point) {
  RegisterHintClass();
  // The window is made lazily, and made again if something outside destroyed it. If creation
  // fails, nothing is shown.
  if (!window_ || !IsWindow(window_)) {
    window_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kHintClass, u"", WS_POPUP, 0, 0, 10,
                              10, 0, 0, 0, nullptr);
    if (!window_) return;
    Windows()[window_] = this;
  }
  ui::tips::TTipLook l = LookOf(this);
  TSize s = ui::tips::Measure(l);
  if (images_ && imageIndex_ >= 0) {
    s.cx += images_->Width() + 8;
    s.cy = std::max<Integer>(s.cy, images_->Height() + 16);
  }
  bool balloon = style_ == TBalloonHintStyle::bhsBalloon;
  // A balloon starts 16 pixels left of Point, a standard hint at it.
  TRect r = Bounds(Point.X - (balloon ? 16 : 0), Point.Y, s.cx, s.cy);
  RECT wa{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
  // Keeps the hint inside the work area: with a right edge of 1920, a 300-wide hint at 1800 moves
  // left by 180 to 1620. The left check runs after, so a hint wider than the area starts at the
  // area's left edge.
  if (r.Right > wa.Right) OffsetRect(&r, wa.Right - r.Right, 0);
  if (r.Left < wa.Left) OffsetRect(&r, wa.Left - r.Left, 0);
  // A hint that runs past the bottom flips above Point: with Point.Y 1050 and height 60, the
  // rectangle moves to 990..1050.
  if (r.Bottom > wa.Bottom) OffsetRect(&r, 0, Point.Y - s.cy - r.Top);
  SetWindowPos(window_, HWND_TOPMOST, r.Left, r.Top, r.Width(), r.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(window_, nullptr, TRUE);
  KillTimer(window_, kHideTimer);
  // A negative HideAfter keeps the hint up until it is hidden; any other value hides it after at
  // least 10 ms.
  if (hideAfter_ >= 0) SetTimer(window_, kHideTimer, static_cast<UINT>(std::max(hideAfter_, 10)), nullptr);
  // OnShow fires only on the change from hidden to shown; showing again while up just moves and
  // repaints.
  bool was = showing_;
  showing_ = true;
  if (!was && OnShow) OnShow(this);
}

void TCustomHint::ShowHint(TControl* Control) {
  if (!Control) return;
  String hint = Control->Hint();
  // Text with '|' gives a title and a description; plain text becomes the description with no
  // title. Either way it replaces any Title or Description set before.
  if (hint.find(u'|') != String::npos) {
    title_ = GetShortHint(hint);
    description_ = GetLongHint(hint);
  } else {
    title_.clear();
    description_ = hint;
  }
  TRect r = Control->ClientRect();
  TPoint tl = Control->ClientToScreen({r.Left, r.Top});
  // Passes the client rectangle in screen terms to the TRect overload: a 100x20 client at (200,
  // 300) hangs the hint from (250, 320).
  ShowHint(Bounds(tl.X, tl.Y, r.Width(), r.Height()));
}

void TCustomHint::ShowHint(const TRect& Rect) { ShowHint(TPoint{(Rect.Left + Rect.Right) / 2, Rect.Bottom}); }

void TCustomHint::HideHint() {
  // Returning early while hidden makes OnHide fire once per show.
  if (!showing_) return;
  showing_ = false;
  if (window_ && IsWindow(window_)) {
    KillTimer(window_, kHideTimer);
    ShowWindow(window_, SW_HIDE);
  }
  if (ShownForApplication == this) ShownForApplication = nullptr;
  if (OnHide) OnHide(this);
}

TRect TCustomHint::HintRect() {
  if (!showing_ || !window_) return {};
  RECT r;
  GetWindowRect(window_, &r);
  return r;
}

TCustomHint* ControlCustomHint(TControl* Control) {
  auto it = Links().find(Control);
  return it == Links().end() ? nullptr : it->second;
}

void SetControlCustomHint(TControl* Control, TCustomHint* Hint) {
  if (!Control) return;
  TCustomHint* old = ControlCustomHint(Control);
  if (old == Hint) return;
  if (old) Links().erase(Control);
  if (Hint) {
    Links()[Control] = Hint;
    Control->FreeNotification(Hint);
  }
}

namespace {

bool ShowForApplication(TControl* control, THintInfo& info) {
  TCustomHint* h = ControlCustomHint(control);
  // Returning false leaves the hint to the application's default handling when the control has no
  // linked hint or no hint text.
  if (!h || control->Hint().empty()) return false;
  if (ShownForApplication && ShownForApplication != h) ShownForApplication->HideHint();
  ShownForApplication = h;
  if (h->HideAfter() >= 0) info.HideTimeout = h->HideAfter();
  h->ShowHint(control);
  return true;
}

void HideForApplication() {
  if (ShownForApplication) ShownForApplication->HideHint();
}

void PublishCustomHint(TClassInfo& ci) {
  TClassBuilder<TCustomHint> b(ci);
  b.Property(u"Title", &TCustomHint::Title, &TCustomHint::SetTitle);
  b.Property(u"Description", &TCustomHint::Description, &TCustomHint::SetDescription);
  b.Property(u"ImageIndex", &TCustomHint::ImageIndex, &TCustomHint::SetImageIndex).Default(-1);
  b.Property(u"Images", &TCustomHint::Images, &TCustomHint::SetImages);
  b.Property(u"Style", &TCustomHint::Style, &TCustomHint::SetStyle).Default(TBalloonHintStyle::bhsBalloon);
  b.Property(u"Delay", &TCustomHint::Delay, &TCustomHint::SetDelay).Default(500);
  b.Property(u"HideAfter", &TCustomHint::HideAfter, &TCustomHint::SetHideAfter).Default(-1);
  b.Event(u"OnShow", &TCustomHint::OnShow);
  b.Event(u"OnHide", &TCustomHint::OnHide);
}

}  // namespace

IMPLEMENT_CLASS_WITH(TCustomHint, TComponent, PublishCustomHint)
IMPLEMENT_CLASS(TBalloonHint, TCustomHint)

void RegisterCustomHintClasses() {
  static TRegisterOnce once;
  // Only the first call registers both classes and installs the hooks, so application hints reach
  // custom hints even before any TCustomHint is built.
  if (!once.First()) return;
  RegisterClasses({TCustomHint::StaticClass(), TBalloonHint::StaticClass()});
  CustomHintShowProc = &ShowForApplication;
  CustomHintHideProc = &HideForApplication;
}
