// The headless back end: a virtual 1920 x 1080 screen with a task bar at
// the bottom, off-screen surfaces, a virtual clock (installed as the
// process clock), and logs of beeps, dialogs and opened documents.
// Dialogs take scripted answers; message loops that would wait with
// nothing to do run the next scripted idle step, or raise EUiTestError
// naming the window whose loop is waiting.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "platform/ui/winsys/Backend.h"

namespace ui {

class THeadlessBackend : public IBackend, public IDialogScript {
 public:
  THeadlessBackend();
  ~THeadlessBackend() override;

  String Name() const override { return u"headless"; }
  bool Headless() const override { return true; }
  TRect ScreenRect() override { return screen_; }
  TRect WorkArea() override { return workArea_; }
  void CreateWindow(HWND Wnd, const TBackendWindowParams& Params) override;
  void DestroyWindow(HWND Wnd) override;
  void ShowWindow(HWND Wnd, bool Show, bool Activate) override;
  void SetWindowBounds(HWND Wnd, const TRect& SurfaceRect) override;
  void SetWindowTitle(HWND Wnd, const String& Title) override;
  void SetWindowAlpha(HWND Wnd, Byte Alpha) override;
  void SetWindowTopmost(HWND Wnd, bool Topmost) override;
  // Recorded in the window information (Params.DropShadow).
  void SetWindowShadow(HWND Wnd, bool Shadow) override;
  void SetWindowOwner(HWND Wnd, HWND Owner) override;
  void RaiseWindow(HWND) override {}
  void ActivateWindow(HWND) override {}
  void Present(HWND Wnd, const TSurface& Surface, const TRect& Dirty) override;
  void SetCursor(HCURSOR Cursor) override { cursor_ = Cursor; }
  void SetCursorPos(TPoint) override {}
  void GrabPointer(HWND, bool) override {}
  void SetImeCaret(HWND, const TRect& ScreenRect) override { imeCaret_ = ScreenRect; }
  void SetImeEnabled(HWND, bool) override {}
  void WaitForEvents(std::optional<UInt64> TimeoutMs, HWND ModalWnd) override;
  void PollEvents() override {}
  IClock& Clock() override { return clock_; }
  void Beep(UINT Type) override { beeps_.push_back(Type); }
  IDialogScript* Dialogs() override { return this; }
  bool OpenDocument(const String& Target) override {
    opened_.push_back(Target);
    return true;
  }
  // No other program takes drags, unless a test stands in for them.
  std::unique_ptr<IOutgoingDrag> BeginOutgoingDrag(HWND From, const std::function<TOutgoingOffers()>& Offers) override;

  // IDialogScript.
  bool TakeAnswer(const TDialogRecord& Request, Integer& Result, String& Value) override;
  void Log(const TDialogRecord& Record) override { dialogLog_.push_back(Record); }

  // ---- For tests ----
  TFakeClock& VirtualClock() { return clock_; }
  // Queues an answer for the next dialog of that kind ("" any kind).
  void ScriptAnswer(const String& Kind, Integer Result, const String& Value = String());
  std::size_t PendingAnswers() const { return answers_.size(); }
  const std::vector<TDialogRecord>& DialogLog() const { return dialogLog_; }
  const std::vector<UINT>& Beeps() const { return beeps_; }
  const std::vector<String>& OpenedDocuments() const { return opened_; }
  TRect ImeCaret() const { return imeCaret_; }
  HCURSOR Cursor() const { return cursor_; }
  // A step run when a message loop waits with nothing to do and Match
  // accepts the window of its innermost modal loop (0 outside modal loops).
  void WhenIdle(std::function<bool(HWND ModalWnd)> Match, std::function<void()> Step);
  std::size_t PendingSteps() const { return steps_.size(); }
  // Other programs that take the program's drags (tests stand in for them):
  // each drag asks Maker with the window it starts over and its offers.
  using TOtherPrograms = std::function<std::unique_ptr<IOutgoingDrag>(HWND From, const TOutgoingOffers& Offers)>;
  void SetOtherPrograms(TOtherPrograms Maker) { otherPrograms_ = std::move(Maker); }
  // Title, bounds, visibility of a back-end window as the back end knows it.
  struct TWindowInfo {
    TBackendWindowParams Params;
    bool Visible = false;
    Byte Alpha = 255;
    Integer Presents = 0;
  };
  const TWindowInfo* WindowInfo(HWND Wnd) const;
  // Forgets logs, scripts, steps, other programs and the back-end window
  // table.
  void Reset();

 private:
  struct TAnswer {
    String Kind;
    Integer Result = 0;
    String Value;
  };
  struct TStep {
    std::function<bool(HWND)> Match;
    std::function<void()> Run;
  };
  TFakeClock clock_;
  TRect screen_{0, 0, 1920, 1080};
  TRect workArea_{0, 0, 1920, 1040};
  std::map<HWND, TWindowInfo> windows_;
  std::deque<TAnswer> answers_;
  std::deque<TStep> steps_;
  std::vector<TDialogRecord> dialogLog_;
  std::vector<UINT> beeps_;
  std::vector<String> opened_;
  TRect imeCaret_{};
  HCURSOR cursor_ = 0;
  TOtherPrograms otherPrograms_;
};

// The headless back end in use, or nullptr under another back end.
THeadlessBackend* HeadlessBackend();
std::unique_ptr<IBackend> MakeHeadlessBackend();

}  // namespace ui
