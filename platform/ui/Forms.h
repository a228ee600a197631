// Forms and the application: scrolling containers (TScrollingWinControl,
// TScrollBox), TCustomForm/TForm with modal showing and closing,
// TApplication (the message loop, exception handling, hints) with its one
// instance Application, TScreen (Screen: forms, cursors, active control,
// monitors), THintWindow, and TBusyCursor, the hourglass for the length of
// a piece of work.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/ui/Controls.h"

class TApplication;
class TScreen;
class TStrings;
class TMonitor;

// ---- Scrolling containers ---------------------------------------------------

enum class TScrollBarKind { sbHorizontal, sbVertical };
DECLARE_ENUM_INFO(TScrollBarKind)
using TScrollBarInc = SmallInt;

class TScrollingWinControl;

// One of the two window scroll bars of a scrolling container.
class TControlScrollBar : public TPersistent {
  DECLARE_CLASS(TControlScrollBar, TPersistent)
 public:
  TControlScrollBar(TScrollingWinControl* Control, TScrollBarKind Kind);
  void Assign(TPersistent* Source) override;
  void ChangeBiDiPosition() {}
  TScrollBarKind Kind() const { return kind_; }
  bool IsScrollBarVisible();
  Integer ScrollPos();
  TScrollBarInc Increment() const { return increment_; }
  void SetIncrement(TScrollBarInc V) { increment_ = V; }
  Integer Margin() const { return margin_; }
  void SetMargin(Integer V) { margin_ = V; }
  Integer Position() const { return position_; }
  void SetPosition(Integer V);
  Integer Range() const { return range_; }
  void SetRange(Integer V);
  bool Smooth() const { return smooth_; }
  void SetSmooth(bool V) { smooth_ = V; }
  bool Tracking() const { return tracking_; }
  void SetTracking(bool V) { tracking_ = V; }
  bool Visible() const { return visible_; }
  void SetVisible(bool V);
  Integer ButtonSize() const { return buttonSize_; }
  void SetButtonSize(Integer V) { buttonSize_ = V; }
  Integer Size() const { return size_; }
  void SetSize(Integer V) { size_ = V; }

 private:
  friend class TScrollingWinControl;
  Integer ControlSize(bool ControlSB, bool AssumeSB);
  void CalcAutoRange();
  void ScrollMessage(TWMScroll& Msg);
  void Update(bool ControlSB, bool AssumeSB);
  TScrollingWinControl* control_;
  TScrollBarKind kind_;
  TScrollBarInc increment_ = 8;
  Integer pageIncrement_ = 80;
  Integer position_ = 0;
  Integer range_ = 0;
  Integer calcRange_ = 0;
  Integer margin_ = 0;
  Integer buttonSize_ = 0;
  Integer size_ = 0;
  bool visible_ = true;
  bool tracking_ = false;
  bool smooth_ = false;
  bool scaled_ = true;
  bool updateNeeded_ = true;
};

class TScrollingWinControl : public TWinControl {
  DECLARE_CLASS(TScrollingWinControl, TWinControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TScrollingWinControl(TComponent* AOwner);
  ~TScrollingWinControl() override;
  TControlScrollBar* HorzScrollBar() const { return horzScrollBar_; }
  TControlScrollBar* VertScrollBar() const { return vertScrollBar_; }
  void SetHorzScrollBar(TControlScrollBar* V) { horzScrollBar_->Assign(V); }
  void SetVertScrollBar(TControlScrollBar* V) { vertScrollBar_->Assign(V); }
  bool AutoScroll() const { return autoScroll_; }
  void SetAutoScroll(bool V);
  // Scrolls so that AControl is in view.
  void ScrollInView(TControl* AControl);
  void DisableAutoRange();
  void EnableAutoRange();
  // Moves the children by DeltaX, DeltaY (and scrolls the window's pixels).
  void ScrollBy(Integer DeltaX, Integer DeltaY);

 protected:
  void AlignControls(TControl* AControl, TRect& ARect) override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void AdjustClientRect(TRect& Rect) override;
  virtual void AutoScrollInView(TControl* AControl);
  void CalcAutoRange();
  void UpdateScrollBars();
  void WMSize(TWMSize& Message);
  void WMHScroll(TWMScroll& Message);
  void WMVScroll(TWMScroll& Message);
  void CMBiDiModeChanged(TMessage& Message);

 private:
  friend class TCustomForm;
  friend class TControlScrollBar;
  TControlScrollBar* horzScrollBar_;
  TControlScrollBar* vertScrollBar_;
  bool autoScroll_ = false;
  Integer autoRangeCount_ = 0;
  bool updatingScrollBars_ = false;
};

class TScrollBox : public TScrollingWinControl {
  DECLARE_CLASS(TScrollBox, TScrollingWinControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TScrollBox(TComponent* AOwner);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle V);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void WMNCHitTest(TWMNCHitTest& Message);

 private:
  TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
};

// A frame: a windowed container that owns what is placed in it. A layout's
// objects inside a frame become the frame's components (not the form's),
// so they are found by name in the frame: the form finds "Frame1", the
// frame "Edit1". Freeing the frame frees them.
class TCustomFrame : public TScrollingWinControl {
  DECLARE_CLASS(TCustomFrame, TScrollingWinControl)
 public:
  explicit TCustomFrame(TComponent* AOwner);
  TComponent* GetChildOwner() override { return this; }
};

class TFrame : public TCustomFrame {
  DECLARE_CLASS(TFrame, TCustomFrame)
 public:
  explicit TFrame(TComponent* AOwner) : TCustomFrame(AOwner) {}
};

// ---- Forms -------------------------------------------------------------------

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
DECLARE_ENUM_INFO(TFormBorderStyle)
enum class TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
DECLARE_ENUM_INFO(TBorderIcon)
using TBorderIcons = TSet<TBorderIcon>;
enum class TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
DECLARE_ENUM_INFO(TFormStyle)
enum class TPosition {
  poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
  poMainFormCenter, poOwnerFormCenter
};
DECLARE_ENUM_INFO(TPosition)
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
DECLARE_ENUM_INFO(TWindowState)
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
DECLARE_ENUM_INFO(TCloseAction)
enum class TFormStateItem { fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated };
using TFormState = TSet<TFormStateItem>;
enum class TDefaultMonitor { dmDesktop, dmPrimary, dmMainForm, dmActiveForm };
DECLARE_ENUM_INFO(TDefaultMonitor)

using TCloseEvent = TEvent<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = TEvent<void(TObject* Sender, bool& CanClose)>;
using TShortCutEvent = TEvent<void(TWMKey& Msg, bool& Handled)>;

class TCustomForm : public TScrollingWinControl {
  DECLARE_CLASS(TCustomForm, TScrollingWinControl)
  DECLARE_MESSAGE_MAP
 public:
  // Reads the form's layout (the layouts of its class and ancestors below
  // TForm) after construction, then fires OnCreate.
  explicit TCustomForm(TComponent* AOwner);
  // A form made without reading any layout.
  TCustomForm(TComponent* AOwner, Integer Dummy);
  ~TCustomForm() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;

  // ---- Showing and closing ----
  void Show();
  // Runs a nested message loop until ModalResult is set or the form
  // closes; other top-level windows are disabled meanwhile; focus and
  // activation come back afterwards. Raises EInvalidOperation when the form
  // is already visible or modal, or disabled.
  virtual TModalResult ShowModal();
  void Close();
  virtual bool CloseQuery();
  // Frees the form once the messages already queued have been handled.
  void Release();
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult V) { modalResult_ = V; }
  TFormState FormState() const { return formState_; }
  bool Active() const { return active_; }
  virtual bool WantChildKey(TControl* Child, TMessage& Message);
  // Shortcut keys of the form's menus and actions (CN_KEYDOWN); OnShortCut first.
  virtual bool IsShortCut(TWMKey& Message);

  // ---- Focus ----
  TWinControl* ActiveControl() const { return activeControl_; }
  void SetActiveControl(TWinControl* Control);
  void FocusControl(TWinControl* Control);
  // Moves the focus within the form: CM_EXIT up from the control that had
  // it, CM_ENTER down to Control; false when a handler moved it elsewhere.
  virtual bool SetFocusedControl(TWinControl* Control);
  void DefocusControl(TWinControl* Control, bool Removing);
  void SetFocus() override;
  bool CanFocus() override;
  TWinControl* FocusedControl() const { return focusedControl_; }

  // ---- Properties ----
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool V) { keyPreview_ = V; }
  TPosition Position() const { return position_; }
  void SetPosition(TPosition V);
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle V);
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons V);
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle V);
  TWindowState WindowState() const { return windowState_; }
  void SetWindowState(TWindowState V);
  bool AlphaBlend() const { return alphaBlend_; }
  void SetAlphaBlend(bool V);
  Byte AlphaBlendValue() const { return alphaBlendValue_; }
  void SetAlphaBlendValue(Byte V);
  bool Scaled() const { return scaled_; }
  void SetScaled(bool V) { scaled_ = V; }
  Integer PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(Integer V) { pixelsPerInch_ = V; }
  TDefaultMonitor DefaultMonitor() const { return defaultMonitor_; }
  void SetDefaultMonitor(TDefaultMonitor V) { defaultMonitor_ = V; }
  bool ShowingModal() const { return formState_.Contains(TFormStateItem::fsModal); }
  // Visible as read from the layout: applied once the form is made.
  void SetLayoutVisible(bool V) {
    if (V) formState_ += TFormStateItem::fsVisible;
    else formState_ -= TFormStateItem::fsVisible;
  }
  TMonitor* Monitor();
  // Design size of the client area as stored in layouts.
  Integer GetClientWidthProp() { return ClientWidth(); }
  Integer GetClientHeightProp() { return ClientHeight(); }
  void SetClientWidthProp(Integer V);
  void SetClientHeightProp(Integer V);
  TObject* Menu() const { return menu_; }
  // A TMainMenu becomes the form's menu bar.
  void SetMenu(TObject* V);
  Integer OldCreateOrder() const { return 0; }
  void SetOldCreateOrder(Integer) {}

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TNotifyEvent OnDestroy;
  TShortCutEvent OnShortCut;

  void MouseWheelHandler(TMessage& Message) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TComponent* GetChildOwner() override { return this; }
  void GetChildren(TGetChildProc Proc, TComponent* Root) override;
  void SetParent(TWinControl* AParent) override;
  // The canvas the form's OnPaint draws on.
  TCanvas* Canvas() const { return canvas_; }

 protected:
  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& Action);
  virtual void Activate();
  virtual void Deactivate();
  virtual void Paint();
  void PaintWindow(HDC DC) override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void UpdateShowing() override;
  void VisibleChanging() override;
  void SetWindowFocus();
  void SetActive(bool Value);
  void CloseModal();
  void DoPosition();

  void WMActivate(TWMActivate& Message);
  // The form paints itself (Paint, OnPaint) with or without graphic
  // children, as a custom control does.
  void WMPaint(TWMPaint& Message);
  void WMClose(TWMClose& Message);
  void WMDestroy(TMessage& Message);
  void WMSysCommand(TMessage& Message);
  void WMShowWindow(TMessage& Message);
  // WM_NEXTDLGCTL with LOWORD(lParam) 0: the focus moves to the next
  // (wParam 0) or previous (wParam non-zero) tab stop, as Tab and
  // Shift+Tab move it.
  void WMNextDlgCtl(TMessage& Message);
  void WMMouseActivate(TMessage& Message);
  void WMNCCreate(TMessage& Message);
  void WMEraseBkgnd2(TWMEraseBkgnd& Message);
  void CMActivate(TMessage& Message);
  void CMDeactivate(TMessage& Message);
  void CMDialogKey(TCMDialogKey& Message);
  void CMShowingChanged(TMessage& Message);
  void CMRelease(TMessage& Message);
  void CMUIActivate(TMessage& Message);
  void CMIconChanged(TMessage& Message);

  TWinControl* activeControl_ = nullptr;
  TWinControl* focusedControl_ = nullptr;
  TWinControl* lastActiveControl_ = nullptr;
  TModalResult modalResult_ = mrNone;
  TFormState formState_;
  TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
  TBorderIcons borderIcons_{TBorderIcon::biSystemMenu, TBorderIcon::biMinimize, TBorderIcon::biMaximize};
  TFormStyle formStyle_ = TFormStyle::fsNormal;
  TPosition position_ = TPosition::poDesigned;
  TWindowState windowState_ = TWindowState::wsNormal;
  TDefaultMonitor defaultMonitor_ = TDefaultMonitor::dmActiveForm;
  bool keyPreview_ = false;
  bool active_ = false;
  bool alphaBlend_ = false;
  Byte alphaBlendValue_ = 255;
  bool scaled_ = true;
  Integer pixelsPerInch_ = 96;
  Integer focusCount_ = 0;
  TObject* menu_ = nullptr;
  TControlCanvas* canvas_ = nullptr;
  HWND modalPreviousActive_ = 0;
  bool positioned_ = false;
  bool created_ = false;

 private:
  friend class TApplication;
  friend class TScreen;
};

class TForm : public TCustomForm {
  DECLARE_CLASS(TForm, TCustomForm)
 public:
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
  TForm(TComponent* AOwner, Integer Dummy) : TCustomForm(AOwner, Dummy) {}
  // A form made without reading any layout (the framework's CreateNew).
  template <class T = TForm>
  static T* CreateNew(TComponent* AOwner) {
    T* f = new T(AOwner, 0);
    try {
      f->AfterConstruction();
    } catch (...) {
      f->Free();
      throw;
    }
    return f;
  }
};
using TFormClass = TClass;

// ---- Monitors -----------------------------------------------------------------

class TMonitor : public TObject {
  DECLARE_CLASS(TMonitor, TObject)
 public:
  HMONITOR Handle() const { return handle_; }
  Integer MonitorNum() const { return num_; }
  TRect BoundsRect();
  TRect WorkareaRect();
  Integer Left() { return BoundsRect().Left; }
  Integer Top() { return BoundsRect().Top; }
  Integer Width() { return BoundsRect().Width(); }
  Integer Height() { return BoundsRect().Height(); }
  bool Primary() const { return num_ == 0; }

 private:
  friend class TScreen;
  HMONITOR handle_ = 0;
  Integer num_ = 0;
};

// ---- Screen -------------------------------------------------------------------

class TScreen : public TComponent {
  DECLARE_CLASS(TScreen, TComponent)
 public:
  explicit TScreen(TComponent* AOwner);
  ~TScreen() override;

  // The cursor shown everywhere while it is not crDefault.
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor V);
  // The cursor handle for a cursor number (crDefault: the arrow); the
  // program's own cursors are put in with SetCursors.
  HCURSOR Cursors(Integer Index);
  void SetCursors(Integer Index, HCURSOR Handle);
  TWinControl* ActiveControl() const { return activeControl_; }
  TCustomForm* ActiveCustomForm() const { return activeCustomForm_; }
  TForm* ActiveForm() const { return activeForm_; }
  TCustomForm* FocusedForm() const { return focusedForm_; }
  Integer FormCount() const { return static_cast<Integer>(forms_.size()); }
  TForm* Forms(Integer Index) const { return forms_.at(static_cast<std::size_t>(Index)); }
  Integer CustomFormCount() const { return static_cast<Integer>(customForms_.size()); }
  TCustomForm* CustomForms(Integer Index) const { return customForms_.at(static_cast<std::size_t>(Index)); }
  Integer Width();
  Integer Height();
  TRect DesktopRect();
  TRect WorkAreaRect();
  // True when windows are shown on a display a person sees (the GTK back
  // end); false on the headless back end's virtual screen (tests, or no
  // display), where message boxes take their default answer at once.
  bool HasDisplay();
  Integer WorkAreaLeft() { return WorkAreaRect().Left; }
  Integer WorkAreaTop() { return WorkAreaRect().Top; }
  Integer WorkAreaWidth() { return WorkAreaRect().Width(); }
  Integer WorkAreaHeight() { return WorkAreaRect().Height(); }
  // The screen's resolution, which dialogs scale their sizes by: 96 unless
  // set (tests check other densities; a new Screen starts at 96).
  Integer PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(Integer V) { pixelsPerInch_ = V; }
  Integer MonitorCount();
  TMonitor* Monitors(Integer Index);
  TMonitor* MonitorFromPoint(TPoint P, TDefaultMonitor Default = TDefaultMonitor::dmPrimary);
  TMonitor* MonitorFromRect(const TRect& R, TDefaultMonitor Default = TDefaultMonitor::dmPrimary);
  TMonitor* MonitorFromWindow(HWND Handle, TDefaultMonitor Default = TDefaultMonitor::dmPrimary);
  TMonitor* PrimaryMonitor() { return Monitors(0); }
  TFont* IconFont() const { return iconFont_; }
  TFont* HintFont() const { return hintFont_; }
  // The font family names a user can choose, sorted and without repeats:
  // the Windows face names the project's font configuration maps and the
  // installed families. Read once, on first use.
  TStrings* Fonts();

  TNotifyEvent OnActiveControlChange;
  TNotifyEvent OnActiveFormChange;
  // Forgets a control that is being freed.
  void ControlDestroyed(TControl* Control);

 private:
  friend class TCustomForm;
  friend class TApplication;
  void AddForm(TCustomForm* Form);
  void RemoveForm(TCustomForm* Form);
  void UpdateLastActive();
  TCursor cursor_ = crDefault;
  std::vector<std::pair<Integer, HCURSOR>> cursors_;
  TWinControl* activeControl_ = nullptr;
  TWinControl* lastActiveControl_ = nullptr;
  TCustomForm* activeCustomForm_ = nullptr;
  TCustomForm* lastActiveCustomForm_ = nullptr;
  TForm* activeForm_ = nullptr;
  TCustomForm* focusedForm_ = nullptr;
  std::vector<TForm*> forms_;
  std::vector<TCustomForm*> customForms_;
  std::vector<std::unique_ptr<TMonitor>> monitors_;
  TFont* hintFont_ = nullptr;
  TFont* iconFont_ = nullptr;
  TStrings* fonts_ = nullptr;
  Integer pixelsPerInch_ = 96;
};

// ---- Hint window ---------------------------------------------------------------

// A top-level window that shows a hint: topmost, never activated.
class THintWindow : public TCustomControl {
  DECLARE_CLASS(THintWindow, TCustomControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit THintWindow(TComponent* AOwner);
  // Shows the window at Rect (screen) with the text, 4 pixels taller than
  // Rect for its frame and the margin above the text.
  virtual void ActivateHint(TRect Rect, const String& AHint);
  virtual void ActivateHintData(TRect Rect, const String& AHint, void* AData);
  // The screen rectangle the text needs (at 0, 0), at most MaxWidth wide.
  virtual TRect CalcHintRect(Integer MaxWidth, const String& AHint, void* AData);
  virtual bool IsHintMsg(TMsg& Msg);
  // Hides the window and frees its window handle.
  void ReleaseHandle();

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void PaintWindow(HDC DC) override;
  void WMNCHitTest(TWMNCHitTest& Message);
  void WMNCPaint(TMessage& Message);
  void WMMouseActivate(TMessage& Message);
};

// ---- Application ---------------------------------------------------------------

using TMessageEvent = TEvent<void(TMsg& Msg, bool& Handled)>;
using TExceptionEvent = TEvent<void(TObject* Sender, Exception* E)>;
using TIdleEvent = TEvent<void(TObject* Sender, bool& Done)>;
using TShowHintEvent = TEvent<void(String& HintStr, bool& CanShow, THintInfo& HintInfo)>;
using THelpEvent = TEvent<bool(Word Command, NativeInt Data, bool& CallHelp)>;

class TApplication : public TComponent {
  DECLARE_CLASS(TApplication, TComponent)
 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  void Initialize();
  // Makes a form (or data module) of InstanceClass owned by the
  // application and stores it in Reference before its OnCreate runs; the
  // first form made is the main form.
  template <class T>
  void CreateForm(T*& Reference) {
    CreateForm(T::StaticClass(), reinterpret_cast<TComponent**>(&Reference), [](TComponent* owner) -> TComponent* {
      return new T(owner);
    });
  }
  void CreateForm(TClass InstanceClass, TComponent** Reference);
  // Runs the message loop until the main form closes or Terminate.
  void Run();
  // Handles the messages waiting now (paint included) and returns.
  void ProcessMessages();
  // Handles one message, waiting for one when the queue is empty; idle
  // handling (OnIdle, hint and action updates) runs when the queue is empty.
  void HandleMessage();
  void Terminate();
  bool Terminated() const { return terminated_; }
  void Minimize() {}
  void Restore() {}
  void BringToFront();

  // The standard handling of an exception that reached the message loop:
  // OnException, else an error box with the exception's message. EAbort is
  // silent. Call inside a catch block.
  void HandleException(TObject* Sender);
  // The error box: the message with a full stop added, except after a
  // character whose code is below the full stop's or one that ends a
  // sentence already (".", "!", "?", "。", "！", "？", "…").
  void ShowException(Exception* E);
  // Message boxes through the installed dialog implementation.
  Integer MessageBox(const Char* Text, const Char* Caption, Integer Flags = MB_OK);

  TForm* MainForm() const { return mainForm_; }
  // A hidden top-level window of the layer, made on first use and never
  // shown: the owner of shell requests and a ParentWindow for controls
  // that must have a window without being placed on a form. Freed with the
  // application.
  HWND Handle();
  HWND MainFormHandle();
  HWND ActiveFormHandle();
  const String& Title() const { return title_; }
  void SetTitle(const String& V) { title_ = V; }
  // The program's path; tests may set another.
  String ExeName() const;
  void SetExeName(const String& V) { exeName_ = V; }
  bool Active() const { return active_; }
  bool ShowMainForm() const { return showMainForm_; }
  void SetShowMainForm(bool V) { showMainForm_ = V; }
  bool MainFormOnTaskBar() const { return mainFormOnTaskBar_; }
  void SetMainFormOnTaskBar(bool V) { mainFormOnTaskBar_ = V; }
  Integer ModalLevel() const { return modalLevel_; }
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool V);
  Integer HintPause() const { return hintPause_; }
  void SetHintPause(Integer V) { hintPause_ = V; }
  Integer HintShortPause() const { return hintShortPause_; }
  void SetHintShortPause(Integer V) { hintShortPause_ = V; }
  Integer HintHidePause() const { return hintHidePause_; }
  void SetHintHidePause(Integer V) { hintHidePause_ = V; }
  TColor HintColor() const { return hintColor_; }
  void SetHintColor(TColor V) { hintColor_ = V; }
  // The long part of the hint of the control under the mouse.
  const String& Hint() const { return hint_; }
  void SetHint(const String& V);
  void CancelHint();
  void ActivateHint(TPoint CursorPos);
  void HideHint();
  // Called for every mouse message a control gets: starts and stops hints.
  void HintMouseMessage(TControl* Control, TMessage& Message);
  THintWindow* HintWindow() const { return hintWindow_; }
  bool UpdateAction(TBasicAction* Action) override;
  bool ExecuteAction(TBasicAction* Action) override;
  void ModalStarted();
  void ModalFinished();
  // The application-wide shortcut handling (CM_APPKEYDOWN).
  bool IsShortCut(TWMKey& Message);

  TMessageEvent OnMessage;
  TExceptionEvent OnException;
  TIdleEvent OnIdle;
  TNotifyEvent OnHint;
  TShowHintEvent OnShowHint;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnModalBegin;
  TNotifyEvent OnModalEnd;
  TEvent<void(TBasicAction* Action, bool& Handled)> OnActionExecute;
  TEvent<void(TBasicAction* Action, bool& Handled)> OnActionUpdate;
  THelpEvent OnHelp;

  // Forgets a control that is being freed (mouse and hint tracking).
  void ControlDestroyed(TControl* Control);
  // Our additions for the loop of the framework's own modal loops.
  bool ProcessMessage(TMsg& Msg);
  void Idle(const TMsg& Msg);
  // The idle work without waiting (mouse enter and leave, the long hint,
  // OnIdle, action updates); true when OnIdle left Done set.
  bool DoIdle();

 private:
  void CreateForm(TClass InstanceClass, TComponent** Reference, TComponent* (*Make)(TComponent*));
  // A box's caption: Caption, else the title, else the program's name.
  String BoxCaption(const Char* Caption);
  bool IsKeyMsg(TMsg& Msg);
  bool IsDlgMsg(TMsg& Msg);
  bool IsHintMsg(TMsg& Msg);
  bool DoMouseIdle(TControl*& Control);
  void DoActionIdle();
  void UpdateMouseControl(TMsg& Msg);
  void StartHintTimer(Integer Value, Integer Kind);
  void StopHintTimer();
  static void HintTimerProc(HWND, UINT, UINT_PTR, DWORD);

  TForm* mainForm_ = nullptr;
  String title_;
  String exeName_;
  String hint_;
  bool terminated_ = false;
  bool active_ = true;
  bool showMainForm_ = true;
  bool mainFormOnTaskBar_ = false;
  bool showHint_ = true;
  bool handleCreated_ = false;
  bool runningMessageLoop_ = false;
  Integer modalLevel_ = 0;
  Integer hintPause_ = 500;
  Integer hintShortPause_ = 0;
  Integer hintHidePause_ = 2500;
  TColor hintColor_ = clInfoBk;
  TControl* mouseControl_ = nullptr;
  TControl* hintControl_ = nullptr;
  THintWindow* hintWindow_ = nullptr;
  HWND handle_ = 0;
  bool hintActive_ = false;
  bool showHintActive_ = false;
  TRect hintCursorRect_{};
  UINT_PTR hintTimer_ = 0;
  Integer hintTimerKind_ = 0;
  friend class TControl;
  friend class TWinControl;
};

// A control's own hint display (set by the custom hints): true when it
// showed the hint of the control instead of the application's hint window
// (it may change Info.HideTimeout); the hide call takes it down again.
using TCustomHintShowProc = bool (*)(TControl* Control, THintInfo& Info);
using TCustomHintHideProc = void (*)();
extern TCustomHintShowProc CustomHintShowProc;
extern TCustomHintHideProc CustomHintHideProc;

extern TApplication* Application;
extern TScreen* Screen;
extern THintWindowClass HintWindowClass;

// The hourglass as Screen's cursor from construction until Restore or the
// end of the object, whichever comes first; then the cursor shown before
// comes back (or RestoreTo, for work that ends on a set cursor whatever was
// shown before it), on every path out of the work (an exception's included).
// The program's one way of showing that it is busy. Without a Screen it
// does nothing.
class TBusyCursor {
 public:
  TBusyCursor();
  explicit TBusyCursor(TCursor RestoreTo);
  ~TBusyCursor() { Restore(); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
  // Puts the earlier cursor back now (before a message box, say); once.
  void Restore();

 private:
  TCursor saved_ = crDefault;
  bool restored_ = false;
};

// Frees every form and the application's components, then makes a fresh
// Application and Screen (tests use it between cases).
void ResetApplication();

// Ends the program's use of the window layer, as the last call of main:
// frees what the application owns (forms, data modules) and closes the
// back end (its windows, the display connection, the system clipboard's
// link) while everything it uses is still alive. Application and Screen
// stay; windows made afterwards are off-screen. A program that does not
// call it has the back end closed at exit all the same.
void DoneApplication();

// Writes a window's pixels as a PNG file: its window rectangle (frame
// included; the caption a display's window manager draws is not ours) as
// painted on its top-level window's surface, after the paint it is owed.
// The same headless and on a display. False when there is nothing to
// write (no such window, no surface yet, or the window lies outside its
// top-level window) or the file cannot be written.
bool SaveWindowToPng(HWND Wnd, const String& FileName);
