// TControl: bounds, alignment and anchors, visibility, colour and font
// inheritance, text, hints, the mouse and wheel handling every control
// shares, message dispatch by number, and the helper routines.
#include <algorithm>
#include <array>
#include <typeinfo>

#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/GdiText.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/NewStyleControls.h"
#include "platform/ui/winsys/WindowCore.h"

// ---- Message maps -----------------------------------------------------------------

namespace fw {
// Every handler of a class and its bases, found by direct index for the
// ranges messages mostly come from (WM_ up to WM_USER + 0x3FF, CM_, CN_)
// and by binary search for the rest.
struct TFlatMessageTable {
  // Messages below this bound are looked up in Wm by their own number. That covers all WM_ numbers
  // and the first 0x400 numbers from WM_USER on, so WM_USER + 0x3FF is the last message found by
  // direct index.
  static constexpr UINT kWmEnd = WM_USER + 0x400;
  // Index 0 holds nullptr, so a slot still zero in Wm, Cm or Cn yields no handler in Find without
  // a separate check. Each Set appends, and a slot stores the index of its handler in this vector.
  std::vector<TMessageHandler> Handlers{nullptr};  // index 0: none
  std::array<Word, kWmEnd> Wm{};
  std::array<Word, 0x100> Cm{};
  std::array<Word, 0x400> Cn{};
  // Messages outside the three direct ranges go here, kept sorted by Msg so that Find and Set can
  // binary search it.
  std::vector<TMessageMapEntry> Other;  // sorted by number
  // Gives the direct-index slot for msg, or nullptr when msg lies in none of the three ranges. For
  // example, CM_BASE + 5 gives &Cm[5]. The WM range is checked first.
  Word* Slot(UINT msg) {
    if (msg < kWmEnd) return &Wm[msg];
    if (msg >= CM_BASE && msg < CM_BASE + 0x100) return &Cm[msg - CM_BASE];
    if (msg >= CN_BASE && msg < CN_BASE + 0x400) return &Cn[msg - CN_BASE];
    return nullptr;
  }
  // Mirrors Slot. In a direct range, an unset slot is index 0 and so gives nullptr; otherwise
  // lower_bound finds the first entry not below msg, which counts only if its number is equal.
  TMessageHandler Find(UINT msg) const {
    if (msg < kWmEnd) return Handlers[Wm[msg]];
    if (msg >= CM_BASE && msg < CM_BASE + 0x100) return Handlers[Cm[msg - CM_BASE]];
    if (msg >= CN_BASE && msg < CN_BASE + 0x400) return Handlers[Cn[msg - CN_BASE]];
    auto it = std::lower_bound(Other.begin(), Other.end(), msg,
                               [](const TMessageMapEntry& e, UINT m) { return e.Msg < m; });
    return it != Other.end() && it->Msg == msg ? it->Handler : nullptr;
  }
  // For a direct slot, setting the same message again appends the new handler and repoints the
  // slot, and the earlier handler stays in Handlers unreferenced. In Other, an existing entry is
  // overwritten, otherwise the new one is inserted at its sorted place. Because Table applies base
  // maps first, a derived class's entry replaces its base's entry for the same message.
  void Set(UINT msg, TMessageHandler h) {
    if (Word* slot = Slot(msg)) {
      Handlers.push_back(h);
      *slot = static_cast<Word>(Handlers.size() - 1);
      return;
    }
    auto it = std::lower_bound(Other.begin(), Other.end(), msg,
                               [](const TMessageMapEntry& e, UINT m) { return e.Msg < m; });
    if (it != Other.end() && it->Msg == msg) it->Handler = h;
    else Other.insert(it, {msg, h});
  }
};
}  // namespace fw

// Builds the flattened table on the first call and caches it in Flat. Later calls reuse it, so the
// maps of this class and its bases are walked once per map.
const fw::TFlatMessageTable* TMessageMap::Table() const {
  if (!Flat) {
    auto* t = new fw::TFlatMessageTable;
    std::vector<const TMessageMap*> chain;
    // Collects this map and every map reached through Base links, ending at the map whose Base is
    // null.
    for (const TMessageMap* m = this; m; m = m->Base) chain.push_back(m);
    // Walks from the root map down to this one, so an entry of a more derived class is set last
    // and wins for its message.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      for (const auto& e : (*it)->Entries) t->Set(e.Msg, e.Handler);
    Flat = t;
  }
  return Flat;
}

// Each lookup goes through the flattened table, built on first use.
TMessageHandler TMessageMap::Find(UINT msg) const { return Table()->Find(msg); }

// ---- Helpers ------------------------------------------------------------------------

TShiftState KeysToShiftState(Word Keys) {
  // Shift, Ctrl and the three buttons come from the MK_ bits of Keys. Alt is not among those bits,
  // so it is read from the current key state, where a negative GetKeyState value means the key is
  // down.
  TShiftState s;
  if (Keys & MK_SHIFT) s += ssShift;
  if (Keys & MK_CONTROL) s += ssCtrl;
  if (Keys & MK_LBUTTON) s += ssLeft;
  if (Keys & MK_RBUTTON) s += ssRight;
  if (Keys & MK_MBUTTON) s += ssMiddle;
  if (GetKeyState(VK_MENU) < 0) s += ssAlt;
  return s;
}

// Shift and Ctrl come from the current key state, while Alt comes from the AltMask bit of the
// keystroke's key data.
TShiftState KeyDataToShiftState(LongInt KeyData) {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s += ssShift;
  if (GetKeyState(VK_CONTROL) < 0) s += ssCtrl;
  if (KeyData & AltMask) s += ssAlt;
  return s;
}

// k is indexed by virtual-key code, as GetKeyboardState fills it, so it needs at least 256
// entries. The high bit 0x80 of an entry marks that key as down.
TShiftState KeyboardStateToShiftState(const BYTE* k) {
  TShiftState s;
  if (k[VK_SHIFT] & 0x80) s += ssShift;
  if (k[VK_CONTROL] & 0x80) s += ssCtrl;
  if (k[VK_MENU] & 0x80) s += ssAlt;
  if (k[VK_LBUTTON] & 0x80) s += ssLeft;
  if (k[VK_RBUTTON] & 0x80) s += ssRight;
  if (k[VK_MBUTTON] & 0x80) s += ssMiddle;
  return s;
}

TShiftState KeyboardStateToShiftState() {
  // Sized for the 256 entries GetKeyboardState writes.
  BYTE k[256];
  GetKeyboardState(k);
  return KeyboardStateToShiftState(k);
}

// The short hint is the text before the first '|'. For example, "Open|Open a file" gives "Open"; a
// hint with no bar is returned whole.
String GetShortHint(const String& Hint) {
  auto p = Hint.find(u'|');
  return p == String::npos ? Hint : Hint.substr(0, p);
}

// The long hint is the text after the first '|'. For example, "Open|Open a file" gives "Open a
// file" and "Open|" gives an empty string; a hint with no bar is returned whole.
String GetLongHint(const String& Hint) {
  auto p = Hint.find(u'|');
  return p == String::npos ? Hint : Hint.substr(p + 1);
}

namespace {
// Process-wide setting returned by NewStyleControls; it is true until SetNewStyleControls changes
// it.
bool newStyleControls = true;
}

bool NewStyleControls() { return newStyleControls; }
void SetNewStyleControls(bool Value) { newStyleControls = Value; }

// Gives nullptr when ui::Get has no window record for Handle or the record has no control.
TWinControl* FindControl(HWND Handle) {
  ui::TWindow* w = ui::Get(Handle);
  return w ? w->Control : nullptr;
}

// Starts at the window under Pos and climbs its parent windows until one of them belongs to a
// control, so a point over a foreign child window still finds the control that contains it.
TWinControl* FindVCLWindow(TPoint Pos) {
  HWND h = WindowFromPoint(Pos);
  while (h) {
    if (TWinControl* c = FindControl(h)) return c;
    h = GetParent(h);
  }
  return nullptr;
}

// Within the windowed control, a child control at the point wins, else the windowed control itself
// is the target. ControlAtPos takes client coordinates, hence the conversion from screen
// coordinates.
TControl* FindDragTarget(TPoint Pos, bool AllowDisabled) {
  TWinControl* w = FindVCLWindow(Pos);
  if (!w) return nullptr;
  TControl* c = w->ControlAtPos(w->ScreenToClient(Pos), AllowDisabled);
  return c ? c : w;
}

// With TopForm false the walk stops at the nearest form; with TopForm true it climbs to the top of
// the parent chain and returns that control only if it is a form. A null Control, or a chain whose
// stopping point is not a form, gives nullptr.
TCustomForm* GetParentForm(TControl* Control, bool TopForm) {
  TControl* c = Control;
  while (c && c->Parent()) {
    if (!TopForm && c->Is<TCustomForm>()) break;
    c = c->Parent();
  }
  return c && c->Is<TCustomForm>() ? static_cast<TCustomForm*>(c) : nullptr;
}

// Same search, but a missing form throws EInvalidOperation naming the control; a null Control
// gives an empty name in the message.
TCustomForm* ValidParentForm(TControl* Control, bool TopForm) {
  TCustomForm* f = GetParentForm(Control, TopForm);
  if (!f) throw EInvalidOperation(u"Control '" + (Control ? Control->Name() : String()) + u"' has no parent form");
  return f;
}

// Looks for the first single '&'. A "&&" pair is a literal ampersand and is skipped as a whole,
// and the character after the single '&' is compared with VK case-insensitively. For example,
// "Save &As" with VK 'A' is true, while "R&&D" has no accelerator and is false. A '&' in the last
// position is never examined.
bool IsAccel(Word VK, const String& Str) {
  for (std::size_t i = 0; i + 1 < Str.size(); ++i) {
    if (Str[i] != u'&') continue;
    if (Str[i + 1] == u'&') {
      ++i;
      continue;
    }
    return UpperCase(String(1, Str[i + 1])) == UpperCase(String(1, static_cast<Char>(VK)));
  }
  return false;
}

namespace {
// A non-windowed control that has mouse capture through its parent's window; the system capture
// itself sits on the parent's handle.
TControl* captureControl = nullptr;
}

// Goes by the window that really holds capture. When no control owns that window, the remembered
// control is dropped and nullptr returned. The remembered non-windowed control is reported only
// while its parent holds capture; otherwise the windowed control is.
TControl* GetCaptureControl() {
  TWinControl* w = FindControl(GetCapture());
  if (!w) {
    captureControl = nullptr;
    return nullptr;
  }
  if (captureControl && captureControl->Parent() == w) return captureControl;
  return w;
}

// Any current capture is released first. A non-windowed control without a parent cannot capture
// and ends with none. For any other non-windowed control, capture goes to its parent's handle and
// the control is remembered.
void SetCaptureControl(TControl* Control) {
  ReleaseCapture();
  captureControl = nullptr;
  if (!Control) return;
  if (!Control->Is<TWinControl>()) {
    if (!Control->Parent()) return;
    captureControl = Control;
    Control = Control->Parent();
  }
  SetCapture(static_cast<TWinControl*>(Control)->Handle());
}

void CancelDrag() {}

namespace ui {
// Called from TControl's destructor and BeforeDestruction so that a control being destroyed is no
// longer remembered as the capture control.
void ForgetCaptureControl(TControl* c) {
  if (captureControl == c) captureControl = nullptr;
}
}  // namespace ui

// ---- TSizeConstraints ---------------------------------------------------------------

void TSizeConstraints::Assign(TPersistent* Source) {
  // Copies all four limits straight into the fields, without the setters' adjustment of min
  // against max, then reports one change. Any other source goes to the base Assign.
  if (auto* s = DynCast<TSizeConstraints>(Source)) {
    minHeight_ = s->minHeight_;
    maxHeight_ = s->maxHeight_;
    minWidth_ = s->minWidth_;
    maxWidth_ = s->maxWidth_;
    Change();
    return;
  }
  TPersistent::Assign(Source);
}

// A negative value becomes 0, meaning no bound. A positive maximum below the minimum pulls the
// minimum down with it: with min 100, SetMaxHeight(50) leaves both at 50.
void TSizeConstraints::SetMaxHeight(Integer V) {
  if (V == maxHeight_) return;
  maxHeight_ = std::max(0, V);
  if (maxHeight_ > 0 && maxHeight_ < minHeight_) minHeight_ = maxHeight_;
  Change();
}
void TSizeConstraints::SetMaxWidth(Integer V) {
  if (V == maxWidth_) return;
  maxWidth_ = std::max(0, V);
  if (maxWidth_ > 0 && maxWidth_ < minWidth_) minWidth_ = maxWidth_;
  Change();
}
// A minimum above a positive maximum pushes the maximum up with it: with max 50, SetMinHeight(80)
// leaves both at 80. A maximum of 0 stays unbounded.
void TSizeConstraints::SetMinHeight(Integer V) {
  if (V == minHeight_) return;
  minHeight_ = std::max(0, V);
  if (maxHeight_ > 0 && minHeight_ > maxHeight_) maxHeight_ = minHeight_;
  Change();
}
void TSizeConstraints::SetMinWidth(Integer V) {
  if (V == minWidth_) return;
  minWidth_ = std::max(0, V);
  if (maxWidth_ > 0 && minWidth_ > maxWidth_) maxWidth_ = minWidth_;
  Change();
}
// Reapplies the control's current bounds so SetBounds runs the size check against the new limits.
// This is skipped while the control is loading; OnChange fires in every case.
void TSizeConstraints::Change() {
  if (control_ && !control_->ComponentState().Contains(TComponentStateItem::csLoading))
    control_->SetBounds(control_->Left(), control_->Top(), control_->Width(), control_->Height());
  if (OnChange) OnChange(this);
}

// ---- TControlCanvas ----------------------------------------------------------------------

namespace {
// Registry of every canvas that currently holds a device context; FreeDeviceContexts walks it.
std::vector<TControlCanvas*>& CanvasList() {
  static std::vector<TControlCanvas*> l;
  return l;
}
}  // namespace

// A canvas gives back its device context when it is destroyed.
TControlCanvas::~TControlCanvas() { FreeHandle(); }

// Switching controls releases the context taken for the old control; the next CreateHandle asks
// the new control for one.
void TControlCanvas::SetControl(TControl* Value) {
  if (control_ == Value) return;
  FreeHandle();
  control_ = Value;
}

// The context is obtained once and reused. GetDeviceContext also fills windowHandle_, which
// FreeHandle passes to ReleaseDC. A canvas joins the registry only when it newly obtains a
// context. When the control gives none, the canvas stays without a handle.
void TControlCanvas::CreateHandle() {
  if (!control_) return;
  if (!deviceContext_) {
    deviceContext_ = control_->GetDeviceContext(windowHandle_);
    if (!deviceContext_) return;
    CanvasList().push_back(this);
  }
  SetHandle(deviceContext_);
  UpdateTextFlags();
}

// The canvas lets go of the handle before the context is released, so it never holds a released
// context, and then leaves the registry.
void TControlCanvas::FreeHandle() {
  if (!deviceContext_) return;
  SetHandle(nullptr);
  ReleaseDC(windowHandle_, deviceContext_);
  deviceContext_ = nullptr;
  auto& l = CanvasList();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

// ETO_RTLREADING is set or cleared to follow the control's reading order each time a handle is
// taken.
void TControlCanvas::UpdateTextFlags() {
  if (!control_) return;
  if (control_->UseRightToLeftReading()) SetTextFlags(TextFlags() | static_cast<Integer>(ETO_RTLREADING));
  else SetTextFlags(TextFlags() & ~static_cast<Integer>(ETO_RTLREADING));
}

// Iterates over a copy because FreeHandle erases canvases from the registry during the loop. A
// canvas that TryLock cannot lock keeps its context.
void FreeDeviceContexts() {
  if (CanvasList().empty()) return;
  for (TControlCanvas* c : std::vector<TControlCanvas*>(CanvasList()))
    if (c->TryLock()) {
      c->FreeHandle();
      c->Unlock();
    }
}

// ---- TControl -------------------------------------------------------------------------

const TMessageMap* TControl::StaticMessageMap() {
  using ThisClass = TControl;
  // TControl's handler map has a null base, so it is the root of every chain that Table flattens
  // for classes built on TControl.
  static const TMessageMap map(nullptr, {
    MESSAGE_HANDLER(WM_LBUTTONDOWN, WMLButtonDown)
    MESSAGE_HANDLER(WM_RBUTTONDOWN, WMRButtonDown)
    MESSAGE_HANDLER(WM_MBUTTONDOWN, WMMButtonDown)
    MESSAGE_HANDLER(WM_LBUTTONDBLCLK, WMLButtonDblClk)
    MESSAGE_HANDLER(WM_RBUTTONDBLCLK, WMRButtonDblClk)
    MESSAGE_HANDLER(WM_MBUTTONDBLCLK, WMMButtonDblClk)
    MESSAGE_HANDLER(WM_MOUSEMOVE, WMMouseMove)
    MESSAGE_HANDLER(WM_LBUTTONUP, WMLButtonUp)
    MESSAGE_HANDLER(WM_RBUTTONUP, WMRButtonUp)
    MESSAGE_HANDLER(WM_MBUTTONUP, WMMButtonUp)
    MESSAGE_HANDLER(WM_MOUSEWHEEL, WMMouseWheel)
    MESSAGE_HANDLER(WM_CANCELMODE, WMCancelMode)
    MESSAGE_HANDLER(WM_WINDOWPOSCHANGED, WMWindowPosChanged)
    MESSAGE_HANDLER(WM_CONTEXTMENU, WMContextMenu)
    MESSAGE_HANDLER(WM_GETTEXT, WMGetText)
    MESSAGE_HANDLER(WM_GETTEXTLENGTH, WMGetTextLength)
    MESSAGE_HANDLER(WM_SETTEXT, WMSetText)
    MESSAGE_HANDLER(CM_VISIBLECHANGED, CMVisibleChanged)
    MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged)
    MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
    MESSAGE_HANDLER(CM_COLORCHANGED, CMColorChanged)
    MESSAGE_HANDLER(CM_PARENTFONTCHANGED, CMParentFontChanged)
    MESSAGE_HANDLER(CM_PARENTCOLORCHANGED, CMParentColorChanged)
    MESSAGE_HANDLER(CM_PARENTSHOWHINTCHANGED, CMParentShowHintChanged)
    MESSAGE_HANDLER(CM_PARENTBIDIMODECHANGED, CMParentBiDiModeChanged)
    MESSAGE_HANDLER(CM_HITTEST, CMHitTest)
    MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter)
    MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
    MESSAGE_HANDLER(CM_MOUSEWHEEL, CMMouseWheel)
    MESSAGE_HANDLER(CM_HINTSHOW, CMHintShow)
  });
  return &map;
}

// WindowProc starts as this control's own WndProc, and Perform always goes through WindowProc. The
// font's change event is routed to FontChanged, which ends font inheritance. The default style
// gives mouse capture, click events, caption from name and double clicks.
TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  WindowProc = TWndMethod(this, &TControl::WndProc);
  font_ = new TFont;
  font_->OnChange = TNotifyEvent(this, &TControl::FontChanged);
  controlStyle_ = {TControlStyleItem::csCaptureMouse, TControlStyleItem::csClickEvents,
                   TControlStyleItem::csSetCaption, TControlStyleItem::csDoubleClicks};
  constraints_ = new TSizeConstraints(this);
}

// Capture, application and screen bookkeeping are cleared and the control leaves its parent before
// the objects it owns are freed.
TControl::~TControl() {
  ui::ForgetCaptureControl(this);
  if (Application) Application->ControlDestroyed(this);
  if (Screen) Screen->ControlDestroyed(this);
  if (parent_) parent_->RemoveControl(this);
  delete actionLink_;
  actionLink_ = nullptr;
  delete constraints_;
  delete font_;
}

void TControl::BeforeDestruction() {
  TComponent::BeforeDestruction();
  ui::ForgetCaptureControl(this);
  if (Application) Application->ControlDestroyed(this);
  if (Screen) Screen->ControlDestroyed(this);
}

// Messages sent from code go through WindowProc rather than straight to Dispatch, so whatever
// WindowProc is set to sees them as well.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage m(Msg, WParam, LParam);
  WindowProc(m);
  return m.Result;
}

LRESULT TControl::Perform(TMessage& Message) {
  WindowProc(Message);
  return Message.Result;
}

// Keyboard messages are offered to the parent form first, and when WantChildKey claims one, it is
// not dispatched. Mouse messages feed the hint logic and track whether the left button is down,
// which WMCancelMode relies on.
void TControl::WndProc(TMessage& Message) {
  UINT msg = Message.Msg;
  if (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) {
    TCustomForm* form = GetParentForm(this);
    if (form && form->WantChildKey(this, Message)) return;
  } else if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) {
    // Without csDoubleClicks, a double-click is turned into the matching button-down by
    // subtracting the fixed distance between the two messages, the same for left, right and
    // middle. Handlers then see a plain press.
    if (!controlStyle_.Contains(TControlStyleItem::csDoubleClicks) &&
        (msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK))
      Message.Msg = msg - (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
    switch (Message.Msg) {
      case WM_MOUSEMOVE:
        if (Application) Application->HintMouseMessage(this, Message);
        break;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        controlState_ += TControlStateItem::csLButtonDown;
        break;
      case WM_LBUTTONUP:
        controlState_ -= TControlStateItem::csLButtonDown;
        break;
    }
  }
  Dispatch(Message);
}

void TControl::Dispatch(TMessage& Message) {
  // The table is kept per dynamic type: while a base class's constructor
  // runs, the object is of that class, and its table is that class's.
  const std::type_info* type = &typeid(*this);
  // The cached table is fetched again whenever the dynamic type differs from the one it was
  // fetched for.
  if (dispatchType_ != type) {
    dispatchTable_ = GetMessageMap()->Table();
    dispatchType_ = type;
  }
  // A found handler takes the whole message; DefaultHandler runs only when the flattened table has
  // no handler for it.
  if (TMessageHandler h = dispatchTable_->Find(Message.Msg)) {
    h(this, Message);
    return;
  }
  DefaultHandler(Message);
}

// Looks only in the given map (flattened with its bases); a null Map or a missing handler goes to
// DefaultHandler.
void TControl::DispatchFrom(const TMessageMap* Map, TMessage& Message) {
  if (Map)
    if (TMessageHandler h = Map->Find(Message.Msg)) {
      h(this, Message);
      return;
    }
  DefaultHandler(Message);
}

// The text of a control is held in text_. Any message other than the three handled here leaves
// Result as it was.
void TControl::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    // WParam is the buffer size in characters, terminator included, and LParam the buffer. At most
    // size - 1 characters are copied and then terminated, with Result the count copied. For
    // example, text "Hello" with size 4 gives "Hel" and Result 3. A null buffer or a size of 0 or
    // less writes nothing and gives 0.
    case WM_GETTEXT: {
      auto* buf = reinterpret_cast<Char*>(Message.LParam);
      Integer size = static_cast<Integer>(Message.WParam);
      if (!buf || size <= 0) {
        Message.Result = 0;
        return;
      }
      Integer n = std::min<Integer>(static_cast<Integer>(text_.size()), size - 1);
      std::copy_n(text_.data(), n, buf);
      buf[n] = 0;
      Message.Result = n;
      return;
    }
    // The length excludes the terminator.
    case WM_GETTEXTLENGTH:
      Message.Result = static_cast<LRESULT>(text_.size());
      return;
    // A null LParam clears the text. The change is announced here with CM_TEXTCHANGED, and Result
    // is 1.
    case WM_SETTEXT: {
      auto* t = reinterpret_cast<const Char*>(Message.LParam);
      text_ = t ? String(t) : String();
      Perform(CM_TEXTCHANGED, 0, 0);
      Message.Result = 1;
      return;
    }
  }
}

void TControl::WMGetText(TMessage& Message) { InheritedMessage(Message); }
void TControl::WMGetTextLength(TMessage& Message) { InheritedMessage(Message); }
void TControl::WMSetText(TMessage& Message) { InheritedMessage(Message); }

// Asks for the length first, then reads into a buffer with room for the terminator. It then trims
// to the count actually copied, so a negative count gives an empty string.
String TControl::GetText() {
  Integer n = GetTextLen();
  if (n <= 0) return String();
  String s(static_cast<std::size_t>(n) + 1, u'\0');
  Integer got = GetTextBuf(s.data(), n + 1);
  s.resize(static_cast<std::size_t>(std::max(0, got)));
  return s;
}

// Equal text sends nothing, so no change notice fires.
void TControl::SetText(const String& V) {
  if (GetText() != V) SetTextBuf(V.c_str());
}

Integer TControl::GetTextLen() { return static_cast<Integer>(Perform(WM_GETTEXTLENGTH, 0, 0)); }
Integer TControl::GetTextBuf(Char* Buffer, Integer BufSize) {
  return static_cast<Integer>(Perform(WM_GETTEXT, static_cast<WPARAM>(BufSize), reinterpret_cast<LPARAM>(Buffer)));
}
void TControl::SetTextBuf(const Char* Buffer) {
  // Without a window the default handler tells of the change itself; a
  // window that a handler of that change makes has the text already, and
  // the change is not told a second time.
  auto* w = DynCast<TWinControl>(this);
  const bool windowed = w && w->HandleAllocated();
  Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Buffer));
  // The second notice is sent only for a control whose window existed before WM_SETTEXT.
  if (windowed) Perform(CM_TEXTCHANGED, 0, 0);
}

// The caption follows the name only with csSetCaption, when neither this control nor an owning
// control is loading, and while the text still equals the old name. It is changed only at design
// time, after the rename. For example, renaming Button1 to OkButton while the caption reads
// "Button1" makes the caption "OkButton". The condition is computed before TComponent::SetName
// changes Name().
void TControl::SetName(const String& NewName) {
  String old = Name();
  bool change = controlStyle_.Contains(TControlStyleItem::csSetCaption) &&
                !ComponentState().Contains(TComponentStateItem::csLoading) && GetText() == old &&
                (!Owner() || !Owner()->Is<TControl>() ||
                 !Owner()->ComponentState().Contains(TComponentStateItem::csLoading));
  TComponent::SetName(NewName);
  if (change && ComponentState().Contains(TComponentStateItem::csDesigning)) SetText(NewName);
}

TComponent* TControl::GetParentComponent() const { return parent_; }

// A parent component that is not a windowed control is ignored.
void TControl::SetParentComponent(TComponent* Value) {
  if (auto* w = DynCast<TWinControl>(Value)) SetParent(w);
}

// Setting the same parent does nothing, and a control cannot be its own parent. The old parent
// drops the control before the new parent inserts it. The anchor rules are then recomputed against
// the new parent's client size.
void TControl::SetParent(TWinControl* AParent) {
  if (parent_ == AParent) return;
  if (AParent == this) throw EInvalidOperation(u"A control cannot have itself as its parent");
  if (parent_) parent_->RemoveControl(this);
  if (AParent) {
    AParent->InsertControl(this);
    UpdateAnchorRules();
  }
}

// Only stores the pointer; the parent's control list is kept by RemoveControl and InsertControl.
void TControl::DoSetParent(TWinControl* AParent) { parent_ = AParent; }

// Works on copies, so a refused resize leaves the caller's width and height untouched. When the
// resize is allowed, the auto-size and constraint adjustments are written back.
bool TControl::CheckNewSize(Integer& NewWidth, Integer& NewHeight) {
  Integer w = NewWidth, h = NewHeight;
  bool ok = DoCanResize(w, h);
  if (ok) {
    DoConstrainedResize(w, h);
    NewWidth = w;
    NewHeight = h;
  }
  return ok;
}

// OnCanResize may veto or change the size first. With AutoSize on, an accepted auto-size proposal
// then replaces it, while a refused one leaves the size as OnCanResize left it without vetoing.
bool TControl::DoCanResize(Integer& NewWidth, Integer& NewHeight) {
  bool r = CanResize(NewWidth, NewHeight);
  if (r && autoSize_) {
    Integer w = NewWidth, h = NewHeight;
    if (DoCanAutoSize(w, h)) {
      NewWidth = w;
      NewHeight = h;
    }
  }
  return r;
}

// The dimension an alignment governs is not taken from the auto-size proposal. alTop, alBottom and
// alClient keep the width; alLeft, alRight and alClient keep the height. For example, an alTop
// control takes only its height from CanAutoSize.
bool TControl::DoCanAutoSize(Integer& NewWidth, Integer& NewHeight) {
  Integer w = NewWidth, h = NewHeight;
  bool r = CanAutoSize(w, h);
  if (r) {
    if (align_ != TAlign::alTop && align_ != TAlign::alBottom && align_ != TAlign::alClient) NewWidth = w;
    if (align_ != TAlign::alLeft && align_ != TAlign::alRight && align_ != TAlign::alClient) NewHeight = h;
  }
  return r;
}

// The limits are first offered to ConstrainedResize, which may change them for this call only;
// constraints_ is unchanged. A limit of 0 means no bound, and the maximum is checked first. With
// MinWidth 50 and MaxWidth 200, a width of 300 becomes 200, 20 becomes 50, and 120 stays.
void TControl::DoConstrainedResize(Integer& NewWidth, Integer& NewHeight) {
  Integer minW = constraints_->MinWidth(), minH = constraints_->MinHeight();
  Integer maxW = constraints_->MaxWidth(), maxH = constraints_->MaxHeight();
  ConstrainedResize(minW, minH, maxW, maxH);
  if (maxW > 0 && NewWidth > maxW) NewWidth = maxW;
  else if (minW > 0 && NewWidth < minW) NewWidth = minW;
  if (maxH > 0 && NewHeight > maxH) NewHeight = maxH;
  else if (minH > 0 && NewHeight < minH) NewHeight = minH;
}

bool TControl::CanResize(Integer& NewWidth, Integer& NewHeight) {
  bool r = true;
  if (OnCanResize) OnCanResize(this, NewWidth, NewHeight, r);
  return r;
}

bool TControl::CanAutoSize(Integer&, Integer&) { return true; }

void TControl::ConstrainedResize(Integer& MinWidth, Integer& MinHeight, Integer& MaxWidth, Integer& MaxHeight) {
  if (OnConstrainedResize) OnConstrainedResize(this, MinWidth, MinHeight, MaxWidth, MaxHeight);
}

// Runs only when the size check passes and something changes. The old rectangle is invalidated
// before the fields change and the new one after, so both areas repaint. Then the parent is told
// and asked to realign; Resize is skipped while loading.
void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  if (CheckNewSize(AWidth, AHeight) && (ALeft != left_ || ATop != top_ || AWidth != width_ || AHeight != height_)) {
    InvalidateControl(visible_, false);
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
    UpdateAnchorRules();
    Invalidate();
    Perform(WM_WINDOWPOSCHANGED, 0, 0);
    RequestAlign();
    if (!ComponentState().Contains(TComponentStateItem::csLoading)) Resize();
  }
}

// Stores the rectangle with no size check, notice or repaint.
void TControl::UpdateBoundsRect(const TRect& R) {
  left_ = R.Left;
  top_ = R.Top;
  width_ = R.Width();
  height_ = R.Height();
}

// A non-windowed control's client area is its whole extent, starting at 0,0.
TRect TControl::ClientRect() { return {0, 0, width_, height_}; }

// Keeps the difference between outer and client width. With Width 120 and ClientWidth 100,
// SetClientWidth(150) gives Width 170.
void TControl::SetClientWidth(Integer V) { SetWidth(width_ - ClientWidth() + V); }
void TControl::SetClientHeight(Integer V) { SetHeight(height_ - ClientHeight() + V); }
void TControl::SetClientSize(TPoint V) {
  TRect r = ClientRect();
  SetBounds(left_, top_, width_ - r.Right + V.X, height_ - r.Bottom + V.Y);
}

// Adds this control's offset to the parent's client origin, climbing parent by parent; it throws
// when there is no parent.
TPoint TControl::ClientOrigin() {
  if (!parent_) throw EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
  TPoint p = parent_->ClientOrigin();
  return {p.X + left_, p.Y + top_};
}

TPoint TControl::ClientToScreen(TPoint P) {
  TPoint o = ClientOrigin();
  return {P.X + o.X, P.Y + o.Y};
}

TPoint TControl::ScreenToClient(TPoint P) {
  TPoint o = ClientOrigin();
  return {P.X - o.X, P.Y - o.Y};
}

// Sums each control's left and top up the chain until AParent, which defaults to the parent. A
// control at (10,5) in a panel at (20,30) on a form gives (31,36) for point (1,1) relative to the
// form. It throws when the walk ends without meeting AParent.
TPoint TControl::ClientToParent(TPoint P, TWinControl* AParent) {
  if (!AParent) AParent = parent_;
  TControl* c = this;
  TPoint r = P;
  while (c && c != AParent) {
    r.X += c->left_;
    r.Y += c->top_;
    c = c->parent_;
  }
  if (c != AParent) throw EInvalidOperation(u"Control '" + Name() + u"' is not a child of that parent");
  return r;
}

// The inverse: subtracts this control's origin as measured in AParent.
TPoint TControl::ParentToClient(TPoint P, TWinControl* AParent) {
  TPoint z = ClientToParent({0, 0}, AParent);
  return {P.X - z.X, P.Y - z.Y};
}

// A new alignment resets the anchors to left and top, then adds those the alignment implies; any
// alignment not listed in SetAnchorsFromAlign keeps left and top.
void TControl::SetAlign(TAlign V) {
  if (align_ == V) return;
  align_ = V;
  anchors_ = {TAnchorKind::akLeft, TAnchorKind::akTop};
  SetAnchorsFromAlign();
  RequestAlign();
}

// Each alignment anchors the control to the edges it is aligned along.
void TControl::SetAnchorsFromAlign() {
  using A = TAnchorKind;
  switch (align_) {
    case TAlign::alTop:
      anchors_ = {A::akLeft, A::akTop, A::akRight};
      break;
    case TAlign::alBottom:
      anchors_ = {A::akLeft, A::akRight, A::akBottom};
      break;
    case TAlign::alLeft:
      anchors_ = {A::akLeft, A::akTop, A::akBottom};
      break;
    case TAlign::alRight:
      anchors_ = {A::akRight, A::akTop, A::akBottom};
      break;
    case TAlign::alClient:
      anchors_ = {A::akLeft, A::akTop, A::akRight, A::akBottom};
      break;
    default:
      break;
  }
}

// Rules are recomputed at once except while loading.
void TControl::SetAnchors(TAnchors V) {
  if (anchors_ == V) return;
  anchors_ = V;
  if (!ComponentState().Contains(TComponentStateItem::csLoading)) UpdateAnchorRules();
}

// Nothing is recomputed while anchorMove_ is set or while loading. With the default left and top
// anchors, the reference size is cleared and no rule is kept.
void TControl::UpdateAnchorRules() {
  if (anchorMove_ || ComponentState().Contains(TComponentStateItem::csLoading)) return;
  using A = TAnchorKind;
  if (anchors_ == TAnchors{A::akLeft, A::akTop}) {
    originalParentSize_ = {0, 0};
    return;
  }
  // Each axis keeps one number. With both edges anchored it keeps the size; with only the far
  // edge, the near position; with neither, the centre. For example, left 10 and width 80 give 10
  // with only akRight, and 10 + 40 = 50 with neither akLeft nor akRight.
  if (anchors_.Contains(A::akRight)) anchorRules_.X = anchors_.Contains(A::akLeft) ? width_ : left_;
  else anchorRules_.X = left_ + width_ / 2;
  if (anchors_.Contains(A::akBottom)) anchorRules_.Y = anchors_.Contains(A::akTop) ? height_ : top_;
  else anchorRules_.Y = top_ + height_ / 2;
  // The parent's client size at this moment is the reference the rules were taken against.
  if (parent_) {
    TRect r = parent_->ClientRect();
    originalParentSize_ = {r.Right, r.Bottom};
  }
}

// Turning AutoSize on resizes at once through AdjustSize; turning it off keeps the current size.
void TControl::SetAutoSize(bool V) {
  if (autoSize_ == V) return;
  autoSize_ = V;
  if (V) AdjustSize();
}

// Reapplying the current bounds runs the auto-size path in DoCanResize.
void TControl::AdjustSize() {
  if (!ComponentState().Contains(TComponentStateItem::csLoading)) SetBounds(left_, top_, width_, height_);
}

void TControl::RequestAlign() {
  if (parent_) parent_->AlignControl(this);
}

// VisibleChanging runs before the field changes. CM_VISIBLECHANGED carries the new value in
// WParam, and the parent then realigns.
void TControl::SetVisible(bool V) {
  if (visible_ == V) return;
  VisibleChanging();
  visible_ = V;
  Perform(CM_VISIBLECHANGED, V ? 1 : 0, 0);
  RequestAlign();
}

// The parent's ShowControl runs first. At design time a control without a parent is not made
// visible.
void TControl::Show() {
  if (parent_) parent_->ShowControl(this);
  if (!ComponentState().Contains(TComponentStateItem::csDesigning) || Parent()) SetVisible(true);
}

void TControl::Hide() { SetVisible(false); }

void TControl::SetEnabled(bool V) {
  if (enabled_ == V) return;
  enabled_ = V;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

// Needs this control and every ancestor visible, and the parent itself showing; a control with no
// parent is not showing.
bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return parent_ && parent_->Showing();
}

// The font's contents are copied; the control keeps its own TFont object. A null or identical font
// is ignored.
void TControl::SetFont(TFont* V) {
  if (V && V != font_) font_->Assign(V);
}

// Turning inheritance on asks for the parent's font through CM_PARENTFONTCHANGED; while reading
// this waits, and Loaded sends it.
void TControl::SetParentFont(bool V) {
  if (parentFont_ == V) return;
  parentFont_ = V;
  if (parent_ && !ComponentState().Contains(TComponentStateItem::csReading)) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

// Any change to the control's own font ends inheritance of the parent's font.
void TControl::FontChanged(TObject*) {
  parentFont_ = false;
  Perform(CM_FONTCHANGED, 0, 0);
}

// An explicit colour ends colour inheritance.
void TControl::SetColor(TColor V) {
  if (color_ == V) return;
  color_ = V;
  parentColor_ = false;
  Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool V) {
  if (parentColor_ == V) return;
  parentColor_ = V;
  if (parent_ && !ComponentState().Contains(TComponentStateItem::csReading)) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

// An explicit setting ends ShowHint inheritance.
void TControl::SetShowHint(bool V) {
  if (showHint_ == V) return;
  showHint_ = V;
  parentShowHint_ = false;
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool V) {
  if (parentShowHint_ == V) return;
  parentShowHint_ = V;
  if (parent_ && !ComponentState().Contains(TComponentStateItem::csReading)) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

// FreeNotification lets Notification clear popupMenu_ when the menu is removed.
void TControl::SetPopupMenu(TPopupMenu* V) {
  popupMenu_ = V;
  if (V) FreeNotification(reinterpret_cast<TComponent*>(V));
}

void TControl::SetCursor(TCursor V) {
  if (cursor_ == V) return;
  cursor_ = V;
  Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetBiDiMode(TBiDiMode V) {
  if (biDiMode_ == V) return;
  biDiMode_ = V;
  parentBiDiMode_ = false;
  Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool V) {
  if (parentBiDiMode_ == V) return;
  parentBiDiMode_ = V;
  if (parent_ && !ComponentState().Contains(TComponentStateItem::csReading)) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

// Any mode other than bdLeftToRight reads right to left. Only bdRightToLeft mirrors alignment, and
// bdRightToLeft or bdRightToLeftNoAlign move the scroll bar.
bool TControl::IsRightToLeft() { return biDiMode_ != TBiDiMode::bdLeftToRight; }
bool TControl::UseRightToLeftAlignment() { return biDiMode_ == TBiDiMode::bdRightToLeft; }
bool TControl::UseRightToLeftReading() { return biDiMode_ != TBiDiMode::bdLeftToRight; }
bool TControl::UseRightToLeftScrollBar() {
  return biDiMode_ == TBiDiMode::bdRightToLeft || biDiMode_ == TBiDiMode::bdRightToLeftNoAlign;
}

// Under right-to-left alignment the horizontal alignment is mirrored. DT_RIGHT is removed, giving
// left since DT_LEFT is 0; left alignment gains DT_RIGHT; centred text stays. For example, DT_LEFT
// | DT_VCENTER gains DT_RIGHT.
Integer TControl::DrawTextBiDiModeFlags(Integer Flags) {
  if (UseRightToLeftAlignment()) {
    if ((Flags & DT_RIGHT) == DT_RIGHT) Flags &= ~static_cast<Integer>(DT_RIGHT);
    else if ((Flags & DT_CENTER) != DT_CENTER) Flags |= DT_RIGHT;
  }
  if (UseRightToLeftReading()) Flags |= DT_RTLREADING;
  return Flags;
}

// True only when GetCaptureControl resolves to this control.
bool TControl::MouseCapture() { return GetCaptureControl() == this; }
void TControl::SetMouseCapture(bool V) {
  if (MouseCapture() == V) return;
  if (V) SetCaptureControl(this);
  else SetCaptureControl(nullptr);
}

// ---- Painting -----------------------------------------------------------------------------

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
  // Invalidates the control's bounds in its parent's window, or does nothing without a parent
  // handle or when hidden outside design time. The background is erased only for a control that is
  // not opaque on a parent that is not double-buffered.
  if ((IsVisible || ComponentState().Contains(TComponentStateItem::csDesigning)) && parent_ &&
      parent_->HandleAllocated()) {
    RECT r = BoundsRect();
    InvalidateRect(parent_->Handle(), &r, !(IsOpaque || parent_->DoubleBuffered()));
  }
}

void TControl::Invalidate() { InvalidateControl(visible_, controlStyle_.Contains(TControlStyleItem::csOpaque)); }

// A non-windowed control paints as part of its parent, so updating means updating the parent.
void TControl::Update() {
  if (parent_) parent_->Update();
}

// An opaque control paints at once into the parent's context, clipped to its own bounds. Any other
// control is invalidated and then flushed through Update.
void TControl::Repaint() {
  if ((visible_ || ComponentState().Contains(TComponentStateItem::csDesigning)) && parent_ && parent_->HandleAllocated()) {
    if (controlStyle_.Contains(TControlStyleItem::csOpaque)) {
      // Paint straight away into the parent's window.
      HDC dc = GetDC(parent_->Handle());
      if (dc) {
        IntersectClipRect(dc, left_, top_, left_ + width_, top_ + height_);
        parent_->PaintControls(dc, this);
        ReleaseDC(parent_->Handle(), dc);
      }
    } else {
      Invalidate();
      Update();
    }
  }
}

void TControl::BringToFront() { SetZOrder(true); }
void TControl::SendToBack() { SetZOrder(false); }

// The z-order of these controls is their position in the parent's controls_ list: the end is front
// and the start is back. A control not in the list is left alone.
void TControl::SetZOrder(bool TopMost) {
  if (!parent_) return;
  auto& list = parent_->controls_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  if (TopMost) list.push_back(this);
  else list.insert(list.begin(), this);
  Invalidate();
}

// Returns the parent window's context with its viewport origin moved to the control's left and top
// and clipped to its size, so drawing at 0,0 lands on the control. WindowHandle is filled even
// when no context is returned. The caller releases the context with that handle, as
// TControlCanvas::FreeHandle does.
HDC TControl::GetDeviceContext(HWND& WindowHandle) {
  if (!parent_) throw EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
  HDC dc = parent_->Is<TWinControl>() ? GetDC(parent_->Handle()) : nullptr;
  WindowHandle = parent_->Handle();
  if (dc) {
    SetViewportOrgEx(dc, left_, top_, nullptr);
    IntersectClipRect(dc, 0, 0, width_, height_);
  }
  return dc;
}

// ---- Actions ---------------------------------------------------------------------------------

TBasicAction* TControl::Action() const { return actionLink_ ? actionLink_->Action() : nullptr; }

// A null action frees the link and clears csActionClient.
void TControl::SetAction(TBasicAction* V) {
  if (!V) {
    delete actionLink_;
    actionLink_ = nullptr;
    controlStyle_ -= TControlStyleItem::csActionClient;
    return;
  }
  controlStyle_ += TControlStyleItem::csActionClient;
  // The link is made once. It uses the class from GetActionLinkClass when that class is a proper
  // descendant of TControlActionLink with a factory, and a plain TControlActionLink otherwise.
  if (!actionLink_) {
    TClass c = GetActionLinkClass();
    if (c && c->InheritsFrom(TControlActionLink::StaticClass()) && c != TControlActionLink::StaticClass() &&
        c->Factory) {
      TObject* o = c->Factory(this);
      actionLink_ = DynCast<TControlActionLink>(o);
    }
    if (!actionLink_) actionLink_ = new TControlActionLink(this);
  }
  // Attaches the action and routes its change notices to DoActionChange. It then copies the
  // action's properties, keeping non-default ones while loading, and asks to be told when the
  // action goes away.
  actionLink_->SetAction(V);
  actionLink_->OnChange = TNotifyEvent(this, &TControl::DoActionChange);
  ActionChange(V, ComponentState().Contains(TComponentStateItem::csLoading));
  V->FreeNotification(this);
}

TClass TControl::GetActionLinkClass() { return TControlActionLink::StaticClass(); }

// Notices from anything but the current action are ignored.
void TControl::DoActionChange(TObject* Sender) {
  if (Sender == Action()) ActionChange(Sender, false);
}

// Senders that are not TCustomAction are ignored. With CheckDefaults false every property is
// copied. With it true, a property is copied only while it still looks unset: caption empty or
// equal to Name, enabled, hint empty, visible, no OnClick, help context 0.
void TControl::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* a = DynCast<TCustomAction>(Sender);
  if (!a) return;
  if (!CheckDefaults || Caption().empty() || Caption() == Name()) SetCaption(a->Caption());
  if (!CheckDefaults || enabled_) SetEnabled(a->Enabled());
  if (!CheckDefaults || hint_.empty()) SetHint(a->Hint());
  if (!CheckDefaults || visible_) SetVisible(a->Visible());
  if (!CheckDefaults || !OnClick) OnClick = a->OnExecute();
  if (!CheckDefaults || helpContext_ == 0) SetHelpContext(a->HelpContext());
}

// Lets the action refresh itself through the link.
void TControl::InitiateAction() {
  if (actionLink_) actionLink_->Update();
}

// Properties supplied by a linked action are not stored, since they come from the action.
bool TControl::IsCaptionStored() { return !actionLink_ || !actionLink_->IsCaptionLinked(); }
bool TControl::IsHintStored() { return !actionLink_ || !actionLink_->IsHintLinked(); }
bool TControl::IsEnabledStored() { return !actionLink_ || !actionLink_->IsEnabledLinked(); }
bool TControl::IsVisibleStored() { return !actionLink_ || !actionLink_->IsVisibleLinked(); }
bool TControl::IsOnClickStored() { return !actionLink_ || !actionLink_->IsOnExecuteLinked(); }
bool TControl::IsHelpContextStored() { return !actionLink_ || !actionLink_->IsHelpContextLinked(); }

// ---- Events -------------------------------------------------------------------------------------

void TControl::Click() {
  // An OnClick that differs from the action's OnExecute runs directly. Otherwise, at run time, the
  // link executes the action, and at design time OnClick runs if it is set.
  if (OnClick && (!actionLink_ || !(OnClick == actionLink_->Action()->OnExecute()))) OnClick(this);
  else if (actionLink_ && !ComponentState().Contains(TComponentStateItem::csDesigning)) actionLink_->Execute(this);
  else if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

// Scales position and size by M/D with MulDiv, and the font only when it is not inherited. With M
// 120 and D 96, Left 40 becomes 50, Width 80 becomes 100, and font size 8 becomes 10. A D of 0 is
// ignored.
void TControl::ApplyScale(Integer M, Integer D) {
  if (D == 0) return;
  SetBounds(MulDiv(left_, M, D), MulDiv(top_, M, D), MulDiv(width_, M, D), MulDiv(height_, M, D));
  if (!parentFont_ && M != D) font_->SetSize(MulDiv(font_->Size(), M, D));
}

// CM_CHANGED carries this control in LParam.
void TControl::Changed() { Perform(CM_CHANGED, 0, reinterpret_cast<LPARAM>(this)); }

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}
void TControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

// csNoStdEvents suppresses the mouse events. The state from the message's key bits is merged with
// Shift, which adds ssDouble for double-clicks.
void TControl::DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift) {
  if (controlStyle_.Contains(TControlStyleItem::csNoStdEvents)) return;
  MouseDown(Button, KeysToShiftState(Message.Keys()) + Shift, Message.XPos(), Message.YPos());
}

void TControl::DoMouseUp(TMessage& Message, TMouseButton Button) {
  if (controlStyle_.Contains(TControlStyleItem::csNoStdEvents)) return;
  MouseUp(Button, KeysToShiftState(Message.Keys()), Message.XPos(), Message.YPos());
}

// Finds the nearest enclosing form, tells its active control to cancel any mode with Sender in
// LParam, and stops there.
void TControl::SendCancelMode(TControl* Sender) {
  for (TControl* c = this; c; c = c->parent_)
    if (auto* f = DynCast<TCustomForm>(c)) {
      if (f->ActiveControl()) f->ActiveControl()->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(Sender));
      break;
    }
}

// Capture makes the release arrive here even outside the control. csClicked marks a press that
// WMLButtonUp may turn into Click.
void TControl::WMLButtonDown(TWMMouse& Message) {
  SendCancelMode(this);
  InheritedMessage(Message);
  if (controlStyle_.Contains(TControlStyleItem::csCaptureMouse)) SetMouseCapture(true);
  if (controlStyle_.Contains(TControlStyleItem::csClickEvents)) controlState_ += TControlStateItem::csClicked;
  DoMouseDown(Message, TMouseButton::mbLeft, {});
}

void TControl::WMRButtonDown(TWMMouse& Message) {
  InheritedMessage(Message);
  DoMouseDown(Message, TMouseButton::mbRight, {});
}

void TControl::WMMButtonDown(TWMMouse& Message) {
  InheritedMessage(Message);
  DoMouseDown(Message, TMouseButton::mbMiddle, {});
}

// DblClick fires before OnMouseDown with ssDouble. csClicked is not set here, so the following
// release raises no Click.
void TControl::WMLButtonDblClk(TWMMouse& Message) {
  SendCancelMode(this);
  InheritedMessage(Message);
  if (controlStyle_.Contains(TControlStyleItem::csCaptureMouse)) SetMouseCapture(true);
  if (controlStyle_.Contains(TControlStyleItem::csClickEvents)) DblClick();
  DoMouseDown(Message, TMouseButton::mbLeft, {ssDouble});
}

void TControl::WMRButtonDblClk(TWMMouse& Message) {
  InheritedMessage(Message);
  DoMouseDown(Message, TMouseButton::mbRight, {ssDouble});
}

void TControl::WMMButtonDblClk(TWMMouse& Message) {
  InheritedMessage(Message);
  DoMouseDown(Message, TMouseButton::mbMiddle, {ssDouble});
}

void TControl::WMMouseMove(TWMMouse& Message) {
  InheritedMessage(Message);
  if (!controlStyle_.Contains(TControlStyleItem::csNoStdEvents))
    MouseMove(KeysToShiftState(Message.Keys()), Message.XPos(), Message.YPos());
}

// Capture is released first. Click fires only for a press that began here and is released inside
// the client rectangle; csClicked is cleared either way.
void TControl::WMLButtonUp(TWMMouse& Message) {
  InheritedMessage(Message);
  if (controlStyle_.Contains(TControlStyleItem::csCaptureMouse)) SetMouseCapture(false);
  if (controlState_.Contains(TControlStateItem::csClicked)) {
    controlState_ -= TControlStateItem::csClicked;
    TRect r = ClientRect();
    if (PtInRect(&r, Message.Point())) Click();
  }
  DoMouseUp(Message, TMouseButton::mbLeft);
}

void TControl::WMRButtonUp(TWMMouse& Message) {
  InheritedMessage(Message);
  DoMouseUp(Message, TMouseButton::mbRight);
}

void TControl::WMMButtonUp(TWMMouse& Message) {
  InheritedMessage(Message);
  DoMouseUp(Message, TMouseButton::mbMiddle);
}

void TControl::WMMouseWheel(TWMMouseWheel& Message) {
  // The shift state goes in the low word for CM_MOUSEWHEEL.
  TShiftState shift = KeysToShiftState(Message.Keys());
  // WParam is rebuilt with the shift state in its low word and the original wheel delta in its
  // high word; LParam, the position, is kept. A zero Result means nobody took the wheel, and the
  // inherited handling follows.
  TMessage m(Message.Msg, MAKEWPARAM(static_cast<Word>(shift.ToInt()), Message.WParamHi()), Message.LParam);
  MouseWheelHandler(m);
  Message.Result = m.Result;
  if (Message.Result == 0) InheritedMessage(Message);
}

// The parent form gets the message first. A form itself, or a control with no form, sends
// CM_MOUSEWHEEL to itself.
void TControl::MouseWheelHandler(TMessage& Message) {
  TCustomForm* form = GetParentForm(this);
  if (form && form != static_cast<TControl*>(this)) form->MouseWheelHandler(Message);
  else Message.Result = Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

// When this control does not take the wheel, the same message goes to the parent, so it climbs the
// chain until some control takes it or the chain ends.
void TControl::CMMouseWheel(TCMMouseWheel& Message) {
  Message.Result = 0;
  TShiftState shift = TShiftState::FromInt(Message.WParamLo());
  if (DoMouseWheel(shift, Message.WheelDelta(), Message.Point())) Message.Result = 1;
  else if (parent_) Message.Result = parent_->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

// OnMouseWheel goes first. When it leaves the event unhandled, the delta accumulates and each full
// WHEEL_DELTA fires one up or down step, with the remainder kept, sign included, for the next
// message. For example, +60 then +90 gives one up step leaving 30, and -250 from 0 gives two down
// steps leaving -10. The result is that of the last step fired.
bool TControl::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  bool result = false;
  if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, result);
  if (!result) {
    wheelAccumulator_ += WheelDelta;
    while (std::abs(wheelAccumulator_) >= WHEEL_DELTA) {
      bool neg = wheelAccumulator_ < 0;
      wheelAccumulator_ = std::abs(wheelAccumulator_) - WHEEL_DELTA;
      if (neg) {
        if (wheelAccumulator_ != 0) wheelAccumulator_ = -wheelAccumulator_;
        result = DoMouseWheelDown(Shift, MousePos);
      } else {
        result = DoMouseWheelUp(Shift, MousePos);
      }
    }
  }
  return result;
}

bool TControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  bool r = false;
  if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, r);
  return r;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  bool r = false;
  if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, r);
  return r;
}

// With capture, it is dropped. If the left button was down, a release at (-1,-1) is performed so
// the release handling runs; that point lies outside the client rectangle, so no Click fires.
// Without capture only the flag is cleared.
void TControl::WMCancelMode(TWMCancelMode& Message) {
  InheritedMessage(Message);
  if (MouseCapture()) {
    SetMouseCapture(false);
    if (controlState_.Contains(TControlStateItem::csLButtonDown)) {
      controlState_ -= TControlStateItem::csLButtonDown;
      TMessage up(WM_LBUTTONUP, 0, PointToLParam({-1, -1}));
      Perform(up);
    }
  } else {
    controlState_ -= TControlStateItem::csLButtonDown;
  }
}

// Outside reading and loading, the size is clamped to positive maxima straight in the fields,
// without events.
void TControl::WMWindowPosChanged(TWMWindowPosChanged& Message) {
  InheritedMessage(Message);
  if (ComponentState().Contains(TComponentStateItem::csReading) || ComponentState().Contains(TComponentStateItem::csLoading))
    return;
  if (constraints_->MaxWidth() > 0 && width_ > constraints_->MaxWidth()) width_ = constraints_->MaxWidth();
  if (constraints_->MaxHeight() > 0 && height_ > constraints_->MaxHeight()) height_ = constraints_->MaxHeight();
}

void TControl::DoContextPopup(TPoint MousePos, bool& Handled) {
  if (OnContextPopup) OnContextPopup(this, MousePos, Handled);
}

// A nonzero Result means the message was already handled. A keyboard invocation at (-1,-1) reaches
// DoContextPopup as it is; other points are made client-relative.
void TControl::WMContextMenu(TWMContextMenu& Message) {
  if (Message.Result != 0) return;
  TPoint pt = Message.Point();
  TPoint temp = pt;
  if (pt.X == -1 && pt.Y == -1) temp = {-1, -1};
  else temp = ScreenToClient(pt);
  bool handled = false;
  DoContextPopup(temp, handled);
  Message.Result = handled ? 1 : 0;
  if (handled) return;
  // Unhandled, the popup menu is shown through PopupMenuProc: at the mouse point, or at the
  // control's top-left corner in screen terms for a keyboard invocation. Without a menu or
  // procedure, inherited handling runs.
  TPopupMenu* menu = GetPopupMenu();
  if (menu && PopupMenuProc) {
    if (pt.X == -1 && pt.Y == -1) pt = ClientToScreen({0, 0});
    Message.Result = PopupMenuProc(menu, this, pt) ? 1 : 0;
    return;
  }
  InheritedMessage(Message);
}

void TControl::CMVisibleChanged(TMessage& Message) {
  (void)Message;
  // Repaints the control's area whichever way visibility changed, treating it as opaque only when
  // it is now visible; nothing happens at design time.
  if (!ComponentState().Contains(TComponentStateItem::csDesigning)) InvalidateControl(true, visible_ && controlStyle_.Contains(TControlStyleItem::csOpaque));
}

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }
void TControl::CMFontChanged(TMessage&) { Invalidate(); }
void TControl::CMColorChanged(TMessage&) { Invalidate(); }

// Acts only while inheriting. A nonzero WParam supplies the font in LParam, otherwise the parent's
// font is used. The flag is restored afterwards because FontChanged clears it whenever the font
// reports a change.
void TControl::CMParentFontChanged(TMessage& Message) {
  if (!parentFont_) return;
  if (Message.WParam) SetFont(reinterpret_cast<TFont*>(Message.LParam));
  else if (parent_) SetFont(parent_->Font());
  parentFont_ = true;
}

// The colour is taken from LParam when WParam is nonzero, else from the parent. It is stored
// directly rather than through SetColor, so inheritance survives, and it is announced only when it
// differs.
void TControl::CMParentColorChanged(TMessage& Message) {
  if (parentColor_ && parent_) {
    TColor c = Message.WParam ? static_cast<TColor>(Message.LParam) : parent_->Color();
    if (c != color_) {
      color_ = c;
      Perform(CM_COLORCHANGED, 0, 0);
    }
    parentColor_ = true;
  }
}

// Copies the parent's ShowHint without announcing a change.
void TControl::CMParentShowHintChanged(TMessage&) {
  if (parentShowHint_ && parent_) {
    showHint_ = parent_->ShowHint();
    parentShowHint_ = true;
  }
}

// Copies the parent's mode and announces it, so text flags and children can follow.
void TControl::CMParentBiDiModeChanged(TMessage&) {
  if (parentBiDiMode_ && parent_) {
    biDiMode_ = parent_->BiDiMode();
    parentBiDiMode_ = true;
    Perform(CM_BIDIMODECHANGED, 0, 0);
  }
}

// Every point of the control counts as client area.
void TControl::CMHitTest(TCMHitTest& Message) { Message.Result = HTCLIENT; }

// The notice is passed to the parent with this control in LParam. OnMouseEnter fires only for a
// notice about the control itself (LParam 0), so ancestors hear of a child's entry without firing
// their own events.
void TControl::CMMouseEnter(TMessage& Message) {
  if (parent_) parent_->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(this));
  if (Message.LParam == 0 && OnMouseEnter) OnMouseEnter(this);
}

// Same relaying as CMMouseEnter, with OnMouseLeave.
void TControl::CMMouseLeave(TMessage& Message) {
  if (parent_) parent_->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(this));
  if (Message.LParam == 0 && OnMouseLeave) OnMouseLeave(this);
}

// With an action link, Result becomes 1 when the link's DoShowHint returns false for the hint
// text.
void TControl::CMHintShow(TCMHintShow& Message) {
  if (actionLink_) {
    auto* info = Message.LParamAs<THintInfo>();
    if (info && !actionLink_->DoShowHint(info->HintStr)) Message.Result = 1;
  }
}

// ---- Drag virtuals -------------------------------------------------------------------------------

void TControl::BeginDrag(bool, Integer) {}
void TControl::EndDrag(bool) {}
void TControl::DragDrop(TObject* Source, Integer X, Integer Y) {
  if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}
void TControl::DoStartDrag(TDragObject*& DragObject) {
  if (OnStartDrag) OnStartDrag(this, DragObject);
}
void TControl::DoEndDrag(TObject* Target, Integer X, Integer Y) {
  if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}
// Without OnDragOver a drop is refused. With it, Accept starts true and the handler may clear it.
void TControl::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
  Accept = false;
  if (OnDragOver) {
    Accept = true;
    OnDragOver(this, Source, X, Y, State, Accept);
  }
}

// ---- Streaming --------------------------------------------------------------------------------

void TControl::Loaded() {
  TComponent::Loaded();
  // Inherited values were not passed on while the layout was read.
  if (parent_) {
    Perform(CM_PARENTCOLORCHANGED, 0, 0);
    Perform(CM_PARENTFONTCHANGED, 0, 0);
    Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
    Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
  }
  // Copies the action's properties with CheckDefaults, so values read from the stream that differ
  // from the defaults stay.
  if (actionLink_) ActionChange(actionLink_->Action(), true);
  UpdateAnchorRules();
}

// Drops references to a popup menu or action that is being removed.
void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove) {
    if (reinterpret_cast<TComponent*>(popupMenu_) == AComponent) popupMenu_ = nullptr;
    if (actionLink_ && AComponent == actionLink_->Action()) SetAction(nullptr);
  }
}

// ---- Mouse ----------------------------------------------------------------------------------------

TPoint TMouse::CursorPos() {
  POINT p;
  GetCursorPos(&p);
  return p;
}
void TMouse::SetCursorPos(TPoint P) { ::SetCursorPos(P.X, P.Y); }
TControl* TMouse::Capture() { return GetCaptureControl(); }
void TMouse::SetCapture(TControl* V) { SetCaptureControl(V); }
Integer TMouse::WheelScrollLines() {
  // Starts at 3, the value returned when the call leaves n unchanged.
  UINT n = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &n, 0);
  return static_cast<Integer>(n);
}

namespace {
// The single TMouse that Mouse points to.
TMouse theMouse;
}
TMouse* Mouse = &theMouse;
// While null, WMContextMenu shows no popup menu itself.
TPopupMenuProc PopupMenuProc = nullptr;
