// The framework's control classes: TControl (every visual component),
// TWinControl (controls with a window handle), TCustomControl and
// TGraphicControl (controls that paint themselves with a canvas), the
// message maps that route messages to handlers by number, and the mouse.
//
// How a control handles messages:
//
//   class TMyControl : public TCustomControl {
//     DECLARE_CLASS(TMyControl, TCustomControl)
//     DECLARE_MESSAGE_MAP
//    public:
//     explicit TMyControl(TComponent* AOwner);
//    protected:
//     void WndProc(TMessage& Message) override;     // optional: sees every message
//    private:
//     void WMKeyDown(TWMKey& Message);               // a handler by number
//   };
//   BEGIN_MESSAGE_MAP(TMyControl)
//     MESSAGE_HANDLER(WM_KEYDOWN, WMKeyDown)
//   END_MESSAGE_MAP
//   void TMyControl::WMKeyDown(TWMKey& Message) {
//     ...
//     InheritedMessage(Message);   // the base classes' handler, or DefaultHandler
//   }
//
// A message travels: WindowProc (replaceable; initially WndProc) -> the
// virtual WndProc -> Dispatch: the handler registered for its number by the
// most derived class that has one -> DefaultHandler (TWinControl: the
// window's default procedure, i.e. the standard control's own behaviour).
// Perform(Msg, W, L) sends straight to WindowProc and lets exceptions out;
// messages that arrive through the window (SendMessage, the queue) are
// guarded: an exception goes to Application->HandleException.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Components.h"
#include "platform/core/Events.h"
#include "platform/core/Sets.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Windows.h"

class TControl;
class TWinControl;
class TCustomForm;
class TControlCanvas;
class TPopupMenu;
class TBasicAction;
class TBasicActionLink;
class TControlActionLink;
class TDragObject;
class THintWindow;
namespace ui {
void AttachControl(HWND Handle, TWinControl* Control);
}

// ---- Message maps -------------------------------------------------------

using TMessageHandler = void (*)(TObject* self, TMessage& message);
struct TMessageMapEntry {
  UINT Msg;
  TMessageHandler Handler;
};
namespace fw {
struct TFlatMessageTable;
}
struct TMessageMap {
  const TMessageMap* Base;
  std::vector<TMessageMapEntry> Entries;
  mutable fw::TFlatMessageTable* Flat = nullptr;  // built on first use
  TMessageMap(const TMessageMap* base, std::initializer_list<TMessageMapEntry> entries)
      : Base(base), Entries(entries) {}
  // The handler of Msg in this map or its bases, or nullptr.
  TMessageHandler Find(UINT msg) const;
  const fw::TFlatMessageTable* Table() const;
};
namespace fw {
template <class C, void (C::*M)(TMessage&)>
void MessageThunk(TObject* self, TMessage& m) {
  (static_cast<C*>(self)->*M)(m);
}
}  // namespace fw

// In the class body (after DECLARE_CLASS).
#define DECLARE_MESSAGE_MAP                                                             \
 public:                                                                                \
  static const TMessageMap* StaticMessageMap();                                         \
  const TMessageMap* GetMessageMap() const override { return StaticMessageMap(); }     \
                                                                                        \
 protected:                                                                             \
  /* The handler the base classes have for this message, or DefaultHandler. */          \
  void InheritedMessage(TMessage& Message) { DispatchFrom(inherited::StaticMessageMap(), Message); } \
                                                                                        \
 private:

#define BEGIN_MESSAGE_MAP(C)                                           \
  const TMessageMap* C::StaticMessageMap() {                           \
    using ThisClass = C;                                               \
    static const TMessageMap map(inherited::StaticMessageMap(), {
#define MESSAGE_HANDLER(MSG, METHOD) {(MSG), &fw::MessageThunk<ThisClass, &ThisClass::METHOD>},
#define END_MESSAGE_MAP \
  });                   \
  return &map;          \
  }

// ---- Enumerations and sets ------------------------------------------------

enum class TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
DECLARE_ENUM_INFO(TShiftStateItem)
using TShiftState = TSet<TShiftStateItem>;
constexpr TShiftStateItem ssShift = TShiftStateItem::ssShift, ssAlt = TShiftStateItem::ssAlt,
                          ssCtrl = TShiftStateItem::ssCtrl, ssLeft = TShiftStateItem::ssLeft,
                          ssRight = TShiftStateItem::ssRight, ssMiddle = TShiftStateItem::ssMiddle,
                          ssDouble = TShiftStateItem::ssDouble;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
DECLARE_ENUM_INFO(TMouseButton)

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
DECLARE_ENUM_INFO(TAlign)
using TAlignSet = TSet<TAlign>;

enum class TAnchorKind { akLeft, akTop, akRight, akBottom };
DECLARE_ENUM_INFO(TAnchorKind)
using TAnchors = TSet<TAnchorKind>;
// The bevel of a windowed control (BevelKind other than bkNone): drawn in
// the non-client area, on the sides BevelEdges names, each side as wide as
// the inner and the outer cut that are not bvNone, BevelWidth each.
enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
DECLARE_ENUM_INFO(TBevelCut)
enum class TBevelEdge { beLeft, beTop, beRight, beBottom };
DECLARE_ENUM_INFO(TBevelEdge)
using TBevelEdges = TSet<TBevelEdge>;
enum class TBevelKind { bkNone, bkTile, bkSoft, bkFlat };
DECLARE_ENUM_INFO(TBevelKind)

enum class TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };
DECLARE_ENUM_INFO(TVerticalAlignment)

enum class TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
DECLARE_ENUM_INFO(TBiDiMode)

enum class TBorderStyle { bsNone, bsSingle };
DECLARE_ENUM_INFO(TBorderStyle)

// The input method a window control asks for; kept and streamed only (the
// input method of the system decides).
enum class TImeMode {
  imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata, imChinese,
  imSHanguel, imHanguel
};
DECLARE_ENUM_INFO(TImeMode)
using TImeName = String;

enum class TDragMode { dmManual, dmAutomatic };
DECLARE_ENUM_INFO(TDragMode)
enum class TDragKind { dkDrag, dkDock };
DECLARE_ENUM_INFO(TDragKind)
enum class TDragState { dsDragEnter, dsDragLeave, dsDragMove };

enum class TControlStyleItem {
  csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed, csSetCaption,
  csOpaque, csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible, csReplicatable,
  csNoStdEvents, csDisplayDragImage, csReflector, csActionClient, csMenuEvents,
  csNeedsBorderPaint, csParentBackground, csPannable, csAlignWithMargins, csGestures
};
DECLARE_ENUM_INFO(TControlStyleItem)
using TControlStyle = TSet<TControlStyleItem>;

enum class TControlStateItem {
  csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing, csCreating,
  csPaintCopy, csCustomPaint, csDestroyingHandle, csDocking, csDesignerHide, csPanning,
  csRecreating, csAligning, csGlassPaint, csPrintClient
};
DECLARE_ENUM_INFO(TControlStateItem)
using TControlState = TSet<TControlStateItem>;

// Cursors: the framework's numbers (0 default, negative built-in, positive
// the program's own, registered in Screen->Cursors).
using TCursor = SmallInt;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4,
                  crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10,
                  crHourGlass = -11, crDrag = -12, crNoDrop = -13, crHSplit = -14, crVSplit = -15,
                  crMultiDrag = -16, crSQLWait = -17, crNo = -18, crAppStart = -19, crHelp = -20,
                  crHandPoint = -21, crSizeAll = -22, crSize = -22;

// Keyboard shortcuts: a virtual key with scShift/scCtrl/scAlt bits.
using TShortCut = Word;
constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000, scNone = 0;

// Modal results.
using TModalResult = Integer;
constexpr TModalResult mrNone = 0, mrOk = IDOK, mrCancel = IDCANCEL, mrAbort = IDABORT,
                       mrRetry = IDRETRY, mrIgnore = IDIGNORE, mrYes = IDYES, mrNo = IDNO,
                       mrAll = mrNo + 1, mrNoToAll = mrAll + 1, mrYesToAll = mrNoToAll + 1,
                       mrClose = mrYesToAll + 1;

using TCaption = String;
using TImageIndex = Integer;
using THelpContext = Integer;

// ---- Event types --------------------------------------------------------

using TMouseEvent = TEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y)>;
using TMouseMoveEvent = TEvent<void(TObject* Sender, TShiftState Shift, Integer X, Integer Y)>;
using TKeyEvent = TEvent<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = TEvent<void(TObject* Sender, Char& Key)>;
using TMouseWheelEvent =
    TEvent<void(TObject* Sender, TShiftState Shift, Integer WheelDelta, TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent = TEvent<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
using TCanResizeEvent = TEvent<void(TObject* Sender, Integer& NewWidth, Integer& NewHeight, bool& Resize)>;
using TConstrainedResizeEvent =
    TEvent<void(TObject* Sender, Integer& MinWidth, Integer& MinHeight, Integer& MaxWidth, Integer& MaxHeight)>;
using TContextPopupEvent = TEvent<void(TObject* Sender, TPoint MousePos, bool& Handled)>;
using TDragOverEvent =
    TEvent<void(TObject* Sender, TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept)>;
using TDragDropEvent = TEvent<void(TObject* Sender, TObject* Source, Integer X, Integer Y)>;
using TStartDragEvent = TEvent<void(TObject* Sender, TDragObject*& DragObject)>;
using TEndDragEvent = TEvent<void(TObject* Sender, TObject* Target, Integer X, Integer Y)>;
using TWndMethod = TEvent<void(TMessage& Message)>;

// ---- Helpers ------------------------------------------------------------

// The shift state of the mouse key flags (MK_), and of key data (Alt from
// bit 29; Shift and Ctrl from the key-state table).
TShiftState KeysToShiftState(Word Keys);
TShiftState KeyDataToShiftState(LongInt KeyData);
TShiftState KeyboardStateToShiftState();
TShiftState KeyboardStateToShiftState(const BYTE* KeyboardState);
// "Short|Long" hints: the part before and after the bar.
String GetShortHint(const String& Hint);
String GetLongHint(const String& Hint);
// Our control for a window handle (nullptr for other or dead windows).
TWinControl* FindControl(HWND Handle);
// The control under a screen point: a window control or one of its
// graphic children (AllowDisabled also finds disabled ones).
TControl* FindDragTarget(TPoint Pos, bool AllowDisabled);
TWinControl* FindVCLWindow(TPoint Pos);
TCustomForm* GetParentForm(TControl* Control, bool TopForm = true);
TCustomForm* ValidParentForm(TControl* Control, bool TopForm = true);  // raises without a form
bool IsAccel(Word VK, const String& Str);
// The control that holds the mouse capture (graphic controls included).
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);
void CancelDrag();

// ---- TSizeConstraints ---------------------------------------------------

class TSizeConstraints : public TPersistent {
  DECLARE_CLASS(TSizeConstraints, TPersistent)
 public:
  explicit TSizeConstraints(TControl* Control) : control_(Control) {}
  void Assign(TPersistent* Source) override;
  Integer MaxHeight() const { return maxHeight_; }
  Integer MaxWidth() const { return maxWidth_; }
  Integer MinHeight() const { return minHeight_; }
  Integer MinWidth() const { return minWidth_; }
  void SetMaxHeight(Integer V);
  void SetMaxWidth(Integer V);
  void SetMinHeight(Integer V);
  void SetMinWidth(Integer V);
  TControl* Control() const { return control_; }
  TNotifyEvent OnChange;

 protected:
  virtual void Change();

 private:
  TControl* control_;
  Integer maxHeight_ = 0, maxWidth_ = 0, minHeight_ = 0, minWidth_ = 0;
};

// ---- TCreateParams --------------------------------------------------------

struct TCreateParams {
  String Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  Integer X = 0, Y = 0, Width = 0, Height = 0;
  HWND WndParent = 0;
  void* Param = nullptr;
  WNDCLASSW WindowClass;
  String WinClassName;
};

// ---- THintInfo ------------------------------------------------------------

using THintWindowClass = TClass;
struct THintInfo {
  TControl* HintControl = nullptr;
  THintWindowClass HintWindowClass = nullptr;
  TPoint HintPos{};           // screen
  Integer HintMaxWidth = 0;
  TColor HintColor = clInfoBk;
  TRect CursorRect{};         // control's client coordinates
  TPoint CursorPos{};         // control's client coordinates
  Integer ReshowTimeout = 0;
  Integer HideTimeout = 0;
  String HintStr;
  void* HintData = nullptr;
};
using PHintInfo = THintInfo*;

// ---- TControlCanvas ---------------------------------------------------------

// A canvas over a control: outside painting it takes a DC of the control's
// window (a graphic control: of its parent's, moved to the control) when
// first drawn on, and lets it go once the message being handled is done.
// While a control paints, its canvas draws on the paint DC instead.
class TControlCanvas : public TCanvas {
  DECLARE_CLASS(TControlCanvas, TCanvas)
 public:
  TControlCanvas() = default;
  ~TControlCanvas() override;
  TControl* Control() const { return control_; }
  void SetControl(TControl* Value);
  void FreeHandle() override;
  void UpdateTextFlags();

 protected:
  void CreateHandle() override;

 private:
  TControl* control_ = nullptr;
  HDC deviceContext_ = nullptr;
  HWND windowHandle_ = 0;
};
// Lets go of every control canvas's window DC (the end of each message).
void FreeDeviceContexts();

// ---- TControl -------------------------------------------------------------

class TControl : public TComponent {
  DECLARE_CLASS(TControl, TComponent)
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;
  void BeforeDestruction() override;

  // ---- Messages ----
  // The replaceable entry; initially this control's WndProc. Components
  // that hook a control save it, put their own method in, and call the
  // saved one (and put it back when they let go).
  TWndMethod WindowProc;
  LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
  LRESULT Perform(TMessage& Message);
  virtual void WndProc(TMessage& Message);
  // Runs the handler for Message.Msg (most derived first), else DefaultHandler.
  virtual void Dispatch(TMessage& Message);
  virtual void DefaultHandler(TMessage& Message);
  virtual const TMessageMap* GetMessageMap() const { return StaticMessageMap(); }
  static const TMessageMap* StaticMessageMap();

  // ---- Parent and bounds ----
  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* AParent);
  TComponent* GetParentComponent() const override;
  bool HasParent() const override { return true; }
  void SetParentComponent(TComponent* Value) override;
  Integer Left() const { return left_; }
  Integer Top() const { return top_; }
  Integer Width() const { return width_; }
  Integer Height() const { return height_; }
  void SetLeft(Integer V) { SetBounds(V, top_, width_, height_); }
  void SetTop(Integer V) { SetBounds(left_, V, width_, height_); }
  void SetWidth(Integer V) { SetBounds(left_, top_, V, height_); }
  void SetHeight(Integer V) { SetBounds(left_, top_, width_, V); }
  virtual void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
  TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
  virtual TRect ClientRect();
  Integer ClientWidth() { return ClientRect().Right; }
  Integer ClientHeight() { return ClientRect().Bottom; }
  void SetClientWidth(Integer V);
  void SetClientHeight(Integer V);
  void SetClientSize(TPoint V);
  // Screen position of the client area's top-left corner.
  virtual TPoint ClientOrigin();
  TPoint ClientToScreen(TPoint P);
  TPoint ScreenToClient(TPoint P);
  TPoint ClientToParent(TPoint P, TWinControl* AParent = nullptr);
  TPoint ParentToClient(TPoint P, TWinControl* AParent = nullptr);

  TAlign Align() const { return align_; }
  void SetAlign(TAlign V);
  TAnchors Anchors() const { return anchors_; }
  void SetAnchors(TAnchors V);
  TSizeConstraints* Constraints() const { return constraints_; }
  void SetConstraints(TSizeConstraints* V) { constraints_->Assign(V); }
  bool AutoSize() const { return autoSize_; }
  virtual void SetAutoSize(bool V);

  // ---- Appearance and state ----
  bool Visible() const { return visible_; }
  void SetVisible(bool V);
  void Show();
  void Hide();
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool V);
  virtual bool Showing() const;   // visible here and every parent (TWinControl: window shown)
  TFont* Font() const { return font_; }
  void SetFont(TFont* V);  // copies V
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool V);
  TColor Color() const { return color_; }
  void SetColor(TColor V);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool V);
  // Caption and Text read and write the same text (WM_GETTEXT/WM_SETTEXT).
  String Caption() { return GetText(); }
  void SetCaption(const String& V) { SetText(V); }
  String Text() { return GetText(); }
  void SetTextProp(const String& V) { SetText(V); }
  virtual String GetText();
  virtual void SetText(const String& V);
  Integer GetTextLen();
  Integer GetTextBuf(Char* Buffer, Integer BufSize);
  void SetTextBuf(const Char* Buffer);
  const String& Hint() const { return hint_; }
  void SetHint(const String& V) { hint_ = V; }
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool V);
  bool ParentShowHint() const { return parentShowHint_; }
  void SetParentShowHint(bool V);
  TPopupMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TPopupMenu* V);
  // The menu WM_CONTEXTMENU shows: PopupMenu here; a control may build or
  // adjust one first.
  virtual TPopupMenu* GetPopupMenu() { return popupMenu_; }
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor V);
  TBiDiMode BiDiMode() const { return biDiMode_; }
  void SetBiDiMode(TBiDiMode V);
  bool ParentBiDiMode() const { return parentBiDiMode_; }
  void SetParentBiDiMode(bool V);
  bool UseRightToLeftAlignment();
  bool UseRightToLeftReading();
  bool UseRightToLeftScrollBar();
  // DrawText flags in this control's reading order: with right-to-left
  // alignment DT_RIGHT is dropped and a left alignment becomes DT_RIGHT
  // (DT_CENTER stays); DT_RTLREADING is added when it reads right to left.
  Integer DrawTextBiDiModeFlags(Integer Flags);
  TControlStyle ControlStyle() const { return controlStyle_; }
  void SetControlStyle(TControlStyle V) { controlStyle_ = V; }
  TControlState ControlState() const { return controlState_; }
  void SetControlState(TControlState V) { controlState_ = V; }
  THelpContext HelpContext() const { return helpContext_; }
  void SetHelpContext(THelpContext V) { helpContext_ = V; }
  bool IsRightToLeft();
  bool MouseCapture();
  void SetMouseCapture(bool V);
  TDragMode DragMode() const { return dragMode_; }
  void SetDragMode(TDragMode V) { dragMode_ = V; }
  TDragKind DragKind() const { return dragKind_; }
  void SetDragKind(TDragKind V) { dragKind_ = V; }
  TCursor DragCursor() const { return dragCursor_; }
  void SetDragCursor(TCursor V) { dragCursor_ = V; }
  bool Dragging() const { return false; }

  // ---- Actions ----
  TBasicAction* Action() const;
  void SetAction(TBasicAction* V);
  TControlActionLink* ActionLink() const { return actionLink_; }
  virtual void InitiateAction();

  // ---- Painting and z-order ----
  virtual void Invalidate();
  virtual void Update();
  virtual void Repaint();
  void Refresh() { Repaint(); }
  void BringToFront();
  void SendToBack();
  // Paints this control into a DC at its position (graphic controls).
  virtual HPALETTE GetPalette() { return nullptr; }

  // ---- Drag (the virtuals only: nothing starts a drag here) ----
  void BeginDrag(bool Immediate, Integer Threshold = -1);
  void EndDrag(bool Drop);
  virtual void DragDrop(TObject* Source, Integer X, Integer Y);

  // ---- Events ----
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TMouseWheelEvent OnMouseWheel;
  TMouseWheelUpDownEvent OnMouseWheelDown;
  TMouseWheelUpDownEvent OnMouseWheelUp;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnResize;
  TCanResizeEvent OnCanResize;
  TConstrainedResizeEvent OnConstrainedResize;
  TContextPopupEvent OnContextPopup;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TStartDragEvent OnStartDrag;
  TEndDragEvent OnEndDrag;

  // ---- Streaming ----
  void Loaded() override;
  void SetName(const String& NewName) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // The mouse-wheel route: to the form's focused control, then up its parents.
  virtual void MouseWheelHandler(TMessage& Message);
  // Reports a change of the control to its own message handlers
  // (CM_CHANGED, LParam the control).
  virtual void Changed();
  virtual void Click();
  virtual void DblClick();

 protected:
  // Runs the handler found from Map upward, else DefaultHandler.
  void DispatchFrom(const TMessageMap* Map, TMessage& Message);
  // In TControl's own handlers: the default handling.
  void InheritedMessage(TMessage& Message) { DefaultHandler(Message); }

  virtual void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  virtual void MouseMove(TShiftState Shift, Integer X, Integer Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  virtual bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos);
  virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
  virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
  virtual void DoContextPopup(TPoint MousePos, bool& Handled);
  virtual void Resize();
  virtual bool CanResize(Integer& NewWidth, Integer& NewHeight);
  virtual bool CanAutoSize(Integer& NewWidth, Integer& NewHeight);
  virtual void ConstrainedResize(Integer& MinWidth, Integer& MinHeight, Integer& MaxWidth, Integer& MaxHeight);
  virtual void AdjustSize();
  virtual void RequestAlign();
  virtual void VisibleChanging() {}
  virtual void SetZOrder(bool TopMost);
  // Run by the parent's ScaleBy for each control: scales the bounds by
  // M / D, and the font size unless the font comes from the parent.
  virtual void ApplyScale(Integer M, Integer D);
  virtual void UpdateBoundsRect(const TRect& R);
  virtual void ActionChange(TObject* Sender, bool CheckDefaults);
  virtual TClass GetActionLinkClass();
  virtual void DoActionChange(TObject* Sender);
  virtual bool GetEnabled() { return enabled_; }
  virtual void DoStartDrag(TDragObject*& DragObject);
  virtual void DoEndDrag(TObject* Target, Integer X, Integer Y);
  virtual void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept);
  void SendCancelMode(TControl* Sender);

 public:
  // The device context the control paints in (its parent's for a graphic
  // control, moved to its position); release with ReleaseDC on WindowHandle.
  virtual HDC GetDeviceContext(HWND& WindowHandle);

 protected:
  bool CheckNewSize(Integer& NewWidth, Integer& NewHeight);
  bool DoCanAutoSize(Integer& NewWidth, Integer& NewHeight);
  bool DoCanResize(Integer& NewWidth, Integer& NewHeight);
  void DoConstrainedResize(Integer& NewWidth, Integer& NewHeight);
  bool IsCaptionStored();
  bool IsColorStored() { return !parentColor_; }
  bool IsFontStored() { return !parentFont_; }

 public:
  bool IsFontStoredProp() const { return !parentFont_; }

 protected:
  bool IsHintStored();
  bool IsShowHintStored() { return !parentShowHint_; }
  bool IsEnabledStored();
  bool IsVisibleStored();
  bool IsOnClickStored();
  bool IsHelpContextStored();
  void FontChanged(TObject* Sender);
  void DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift);
  void DoMouseUp(TMessage& Message, TMouseButton Button);

  // Handlers.
  void WMLButtonDown(TWMMouse& Message);
  void WMRButtonDown(TWMMouse& Message);
  void WMMButtonDown(TWMMouse& Message);
  void WMLButtonDblClk(TWMMouse& Message);
  void WMRButtonDblClk(TWMMouse& Message);
  void WMMButtonDblClk(TWMMouse& Message);
  void WMMouseMove(TWMMouse& Message);
  void WMLButtonUp(TWMMouse& Message);
  void WMRButtonUp(TWMMouse& Message);
  void WMMButtonUp(TWMMouse& Message);
  void WMMouseWheel(TWMMouseWheel& Message);
  void WMCancelMode(TWMCancelMode& Message);
  void WMWindowPosChanged(TWMWindowPosChanged& Message);
  void WMContextMenu(TWMContextMenu& Message);
  void CMVisibleChanged(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMColorChanged(TMessage& Message);
  void CMParentFontChanged(TMessage& Message);
  void CMParentColorChanged(TMessage& Message);
  void CMParentShowHintChanged(TMessage& Message);
  void CMParentBiDiModeChanged(TMessage& Message);
  void CMHitTest(TCMHitTest& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void CMMouseWheel(TCMMouseWheel& Message);
  void CMHintShow(TCMHintShow& Message);
  void WMGetText(TMessage& Message);
  void WMGetTextLength(TMessage& Message);
  void WMSetText(TMessage& Message);

  TControlStyle controlStyle_;
  TControlState controlState_;
  // The text of a control without a window (graphic controls, or a window
  // control before its window exists).
  String text_;
  Integer left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  Integer explicitLeft_ = 0, explicitTop_ = 0, explicitWidth_ = 0, explicitHeight_ = 0;
  TAlign align_ = TAlign::alNone;
  TAnchors anchors_{TAnchorKind::akLeft, TAnchorKind::akTop};
  // Anchor rules: the distances kept from the parent's right and bottom.
  TPoint anchorRules_{};
  TPoint originalParentSize_{};
  bool anchorMove_ = false;
  bool visible_ = true;
  bool enabled_ = true;
  bool autoSize_ = false;
  bool parentFont_ = true;
  bool parentColor_ = true;
  bool parentShowHint_ = true;
  bool showHint_ = false;
  bool parentBiDiMode_ = true;
  bool isControl_ = false;
  TBiDiMode biDiMode_ = TBiDiMode::bdLeftToRight;
  TColor color_ = clWindow;
  TCursor cursor_ = crDefault;
  TCursor dragCursor_ = crDrag;
  TDragMode dragMode_ = TDragMode::dmManual;
  TDragKind dragKind_ = TDragKind::dkDrag;
  THelpContext helpContext_ = 0;
  String hint_;
  TFont* font_ = nullptr;
  TPopupMenu* popupMenu_ = nullptr;
  TSizeConstraints* constraints_ = nullptr;
  TControlActionLink* actionLink_ = nullptr;
  Integer wheelAccumulator_ = 0;
  const fw::TFlatMessageTable* dispatchTable_ = nullptr;
  const std::type_info* dispatchType_ = nullptr;

 private:
  friend class TWinControl;
  friend class TScrollingWinControl;
  TWinControl* parent_ = nullptr;
  void DoSetParent(TWinControl* AParent);
  void UpdateAnchorRules();
  void SetAnchorsFromAlign();
  void InvalidateControl(bool IsVisible, bool IsOpaque);
};

// ---- TWinControl ------------------------------------------------------------

class TWinControl : public TControl {
  DECLARE_CLASS(TWinControl, TControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TWinControl(TComponent* AOwner);
  // A control that lives in a window that is not ours (ParentWindow).
  static TWinControl* CreateParented(TClass Class, HWND ParentWindow);
  ~TWinControl() override;
  void BeforeDestruction() override;

  // ---- The window ----
  // The handle, created (with the parents' windows) on first use.
  HWND Handle();
  bool HandleAllocated() const { return handle_ != 0; }
  void HandleNeeded();
  HWND ParentWindow() const { return parentWindow_; }
  void SetParentWindow(HWND V);
  // Frees the window; it is made again when next needed (text, bounds and
  // children are kept, and children get new windows too).
  void RecreateWnd();
  WNDPROC DefWndProc() const { return defWndProc_; }
  void SetDefWndProc(WNDPROC V) { defWndProc_ = V; }

  // ---- Children ----
  // The graphic children first, then the window children.
  Integer ControlCount() const { return static_cast<Integer>(controls_.size() + winControls_.size()); }
  TControl* Controls(Integer Index) const {
    auto i = static_cast<std::size_t>(Index);
    if (i < controls_.size()) return controls_[i];
    return winControls_.at(i - controls_.size());
  }
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  // The topmost visible child at a client point: graphic and (with
  // AllowWinControls) window children; AllowDisabled includes disabled ones.
  TControl* ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls = false,
                         bool AllLevels = false);
  bool ContainsControl(TControl* Control);
  TControl* FindChildControl(const String& ControlName);
  // Sends the message to each child until one answers with a nonzero result.
  void Broadcast(TMessage& Message);
  void NotifyControls(UINT Msg);
  void GetChildren(TGetChildProc Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, Integer Order) override;

  // ---- Focus ----
  virtual bool CanFocus();
  bool Focused();
  virtual void SetFocus();
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool V);
  Integer TabOrder();
  void SetTabOrder(Integer V);
  void GetTabOrderList(std::vector<TWinControl*>& List);
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent);
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
  void SelectFirst();

  // ---- Layout ----
  void DisableAlign();
  void EnableAlign();
  void Realign();
  bool AlignDisabled() const { return alignLevel_ != 0; }
  void ScaleBy(Integer M, Integer D);
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  TRect ClientRect() override;
  TPoint ClientOrigin() override;
  bool Showing() const override { return showing_; }
  void UpdateControlState();
  Integer BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(Integer V);
  TBevelEdges BevelEdges() const { return bevelEdges_; }
  void SetBevelEdges(TBevelEdges V);
  TBevelCut BevelInner() const { return bevelInner_; }
  void SetBevelInner(TBevelCut V);
  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut V);
  TBevelKind BevelKind() const { return bevelKind_; }
  void SetBevelKind(TBevelKind V);
  Integer BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(Integer V);
  bool Ctl3D() const { return ctl3D_; }
  void SetCtl3D(bool V);
  bool ParentCtl3D() const { return parentCtl3D_; }
  void SetParentCtl3D(bool V);
  bool DoubleBuffered() const { return doubleBuffered_; }
  TImeMode ImeMode() const { return imeMode_; }
  void SetImeMode(TImeMode V) { imeMode_ = V; }
  const TImeName& ImeName() const { return imeName_; }
  void SetImeName(const TImeName& V) { imeName_ = V; }
  void SetDoubleBuffered(bool V) { doubleBuffered_ = V; }
  bool ParentBackground() const;
  void SetParentBackground(bool V);

  // ---- Painting ----
  void Invalidate() override;
  void Update() override;
  void Repaint() override;
  // Paints this control and its children into DC with its top-left at X, Y.
  void PaintTo(HDC DC, Integer X, Integer Y);

  // ---- Events ----
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;

  void WndProc(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  void SetParent(TWinControl* AParent) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // Key processing, as the framework runs it for WM_KEYDOWN/WM_CHAR/WM_KEYUP:
  // the form's key preview first, then this control's virtuals.
  bool DoKeyDown(TWMKey& Message);
  bool DoKeyPress(TWMKey& Message);
  bool DoKeyUp(TWMKey& Message);
  // The window's own entry: the one that catches exceptions.
  void MainWndProc(TMessage& Message);

 protected:
  virtual void CreateParams(TCreateParams& Params);
  virtual void CreateWnd();
  virtual void CreateWindowHandle(const TCreateParams& Params);
  virtual void DestroyWnd();
  virtual void DestroyWindowHandle();
  virtual void CreateHandle();
  virtual void DestroyHandle();
  // Takes the default window procedure of a registered class (the standard
  // controls) for this control's window.
  void CreateSubClass(TCreateParams& Params, const Char* ControlClassName);
  virtual void AlignControls(TControl* AControl, TRect& Rect);
  virtual void AdjustClientRect(TRect& Rect);
  virtual void DoEnter();
  virtual void DoExit();
  virtual void KeyDown(Word& Key, TShiftState Shift);
  virtual void KeyPress(Char& Key);
  virtual void KeyUp(Word& Key, TShiftState Shift);
  virtual void PaintHandler(TWMPaint& Message);
  virtual void PaintWindow(HDC DC);
  void PaintControls(HDC DC, TControl* First);
  virtual void ShowControl(TControl* AControl);
  virtual void SetZOrder(bool TopMost) override;
  virtual void UpdateShowing();
  void UpdateBounds();
  virtual bool IsControlMouseMsg(TWMMouse& Message);
  virtual void SetZOrderPosition(Integer Position);
  virtual void SelectFirstChild() {}
  virtual void ControlsAligned() {}
  virtual void DoAddDockClient(TControl*, const TRect&) {}
  void InvalidateFrame();
  HWND PrecedingWindow(TWinControl* Control);
  bool DoHandleStyleMessage(TMessage&) { return false; }
  void UpdateUIState(Word CharCode);

 public:
  HDC GetDeviceContext(HWND& WindowHandle) override;

 protected:

  // Handlers.
  void WMPaint(TWMPaint& Message);
  void WMEraseBkgnd(TWMEraseBkgnd& Message);
  void WMCommand(TWMCommand& Message);
  void WMNotify(TWMNotify& Message);
  void WMHScroll(TWMScroll& Message);
  void WMVScroll(TWMScroll& Message);
  void WMCtlColor(TMessage& Message);
  void WMDrawItem(TMessage& Message);
  void WMMeasureItem(TMessage& Message);
  void WMDeleteItem(TMessage& Message);
  void WMCompareItem(TMessage& Message);
  void WMCharToItem(TMessage& Message);
  void WMSize(TWMSize& Message);
  // The sizing loop's limits from Constraints (those above 0).
  void WMGetMinMaxInfo(TMessage& Message);
  void WMMove(TWMMove& Message);
  void WMWindowPosChanged(TWMWindowPosChanged& Message);
  void WMSetCursor(TWMSetCursor& Message);
  void WMKeyDown(TWMKey& Message);
  void WMSysKeyDown(TWMKey& Message);
  void WMKeyUp(TWMKey& Message);
  void WMSysKeyUp(TWMKey& Message);
  void WMChar(TWMKey& Message);
  void WMSysChar(TWMKey& Message);
  void WMSetFocus(TWMSetFocus& Message);
  void WMKillFocus(TWMKillFocus& Message);
  void WMNCDestroy(TMessage& Message);
  void WMNCHitTest(TWMNCHitTest& Message);
  void WMContextMenu(TWMContextMenu& Message);
  void CNKeyDown(TWMKey& Message);
  void CNKeyUp(TWMKey& Message);
  void CNChar(TWMKey& Message);
  void CNSysKeyDown(TWMKey& Message);
  void CNSysChar(TWMKey& Message);
  void CMEnter(TCMEnter& Message);
  void CMExit(TCMExit& Message);
  void CMDialogKey(TCMDialogKey& Message);
  void CMDialogChar(TCMDialogChar& Message);
  void CMFocusChanged(TMessage& Message);
  void CMVisibleChanged(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMShowingChanged(TMessage& Message);
  void CMShowHintChanged(TMessage& Message);
  // A new Cursor shows at once while the pointer is over the window (and
  // no window holds the capture): WM_SETCURSOR is asked for again.
  void CMCursorChanged(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMColorChanged(TMessage& Message);
  void CMCtl3DChanged(TMessage& Message);
  void CMBorderChanged(TMessage& Message);
  // The bevel narrows the client area and is drawn around it.
  void WMNCCalcSize(TMessage& Message);
  void WMNCPaint(TMessage& Message);
  Integer BevelSize() const;
  void CMRecreateWnd(TMessage& Message);
  void CMInvalidate(TMessage& Message);
  void CMChildKey(TMessage& Message);
  void CMBiDiModeChanged(TMessage& Message);
  void CMTabStopChanged(TMessage& Message);
  void CMSysColorChange(TMessage& Message);

  HWND handle_ = 0;
  HWND parentWindow_ = 0;
  WNDPROC defWndProc_ = nullptr;
  std::vector<TControl*> controls_;     // graphic children, in z-order (last on top)
  std::vector<TWinControl*> winControls_;  // window children, in z-order (last on top)
  std::vector<TControl*> tabList_;      // window children in tab order
  bool tabStop_ = false;
  bool showing_ = false;
  bool ctl3D_ = true;
  bool parentCtl3D_ = true;
  bool doubleBuffered_ = false;
  TImeMode imeMode_ = TImeMode::imDontCare;
  TImeName imeName_;
  Integer borderWidth_ = 0;
  TBevelEdges bevelEdges_{TBevelEdge::beLeft, TBevelEdge::beTop, TBevelEdge::beRight, TBevelEdge::beBottom};
  TBevelCut bevelInner_ = TBevelCut::bvRaised;
  TBevelCut bevelOuter_ = TBevelCut::bvLowered;
  TBevelKind bevelKind_ = TBevelKind::bkNone;
  Integer bevelWidth_ = 1;
  Integer alignLevel_ = 0;
  String recreateText_;   // the text kept while the window is being re-created
  bool textKeptForRecreate_ = false;

 private:
  friend class TControl;
  friend class TCustomForm;
  friend LRESULT ControlWindowProc(HWND, UINT, WPARAM, LPARAM);
  friend void ui::AttachControl(HWND, TWinControl*);
  void RemoveFocus(bool Removing);
  void FixupTabList();
  HBRUSH BackgroundBrush();
  HBRUSH brush_ = nullptr;
  TColor brushColor_ = clNone;
  Integer tabOrderRead_ = -1;
  void AlignControl(TControl* AControl);
  void UpdateTabOrder(Integer Value);
  bool IsMenuKey(TWMKey& Message);
  bool DoControlMsg(HWND ControlHandle, TMessage& Message);
};

// ---- TCustomControl and TGraphicControl --------------------------------------

class TCustomControl : public TWinControl {
  DECLARE_CLASS(TCustomControl, TWinControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  // The canvas painted on in Paint (a control canvas over this window).
  TCanvas* Canvas() const { return canvas_; }
  void PaintWindow(HDC DC) override;

 protected:
  virtual void Paint() {}
  // The DC Paint draws on (the window's paint DC) while Paint runs.
  HDC PaintDC() const { return paintDC_; }
  void WMPaint(TWMPaint& Message);
  TControlCanvas* canvas_ = nullptr;
  HDC paintDC_ = nullptr;
};

class TGraphicControl : public TControl {
  DECLARE_CLASS(TGraphicControl, TControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  TCanvas* Canvas() const { return canvas_; }

 protected:
  virtual void Paint() {}
  // The parent's DC for this control, moved to its position (WM_PAINT's DC
  // when painting, else a window DC) while Paint runs.
  HDC PaintDC() const { return paintDC_; }
  void WMPaint(TWMPaint& Message);
  TControlCanvas* canvas_ = nullptr;
  HDC paintDC_ = nullptr;
};

// ---- Mouse ------------------------------------------------------------------

class TMouse {
 public:
  TPoint CursorPos();
  void SetCursorPos(TPoint P);
  TControl* Capture();
  void SetCapture(TControl* V);
  bool DragImmediate() const { return true; }
  Integer DragThreshold() const { return 5; }
  bool MousePresent() const { return true; }
  bool WheelPresent() const { return true; }
  Integer WheelScrollLines();
};
extern TMouse* Mouse;

// Shows a control's popup menu at a screen point (installed by the menus);
// true when the menu was shown.
using TPopupMenuProc = bool (*)(TPopupMenu* Menu, TControl* Control, TPoint ScreenPos);
extern TPopupMenuProc PopupMenuProc;
// The shortcut test of a popup menu (CN_KEYDOWN), installed by the menus.
using TPopupShortCutProc = bool (*)(TPopupMenu* Menu, TWMKey& Message);
extern TPopupShortCutProc PopupShortCutProc;
// The shortcut test of a form's main menu, installed by the menus.
using TMenuShortCutProc = bool (*)(TObject* Menu, TWMKey& Message);
extern TMenuShortCutProc MenuShortCutProc;

// Registers the framework's control classes (and their enumerations) with
// the class registry so layouts can make them. Calling it again does nothing.
void RegisterUiClasses();
