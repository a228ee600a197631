/*
 * Records what the window layer asks of each back-end window without drawing anything. It keeps
 * each window's parameters, visibility, alpha and a count of presents, and setters for a handle
 * not in the table do nothing. Dialogs take answers from a queue of scripted answers matched by
 * kind. A message loop that would block runs the first queued idle step that accepts its modal
 * window, or throws EUiTestError describing what is waiting. HeadlessBackend() creates the process
 * back end on first use and hands it out only when it is this kind.
 */
#include "platform/ui/headless/Headless.h"

#include "platform/core/SysUtils.h"
#include "platform/ui/winsys/WindowCore.h"

namespace ui {

THeadlessBackend::THeadlessBackend() = default;
THeadlessBackend::~THeadlessBackend() = default;

// A handle already in the table gets a fresh record, so Visible, Alpha and Presents go back to
// their defaults.
void THeadlessBackend::CreateWindow(HWND wnd, const TBackendWindowParams& params) {
  TWindowInfo info;
  info.Params = params;
  windows_[wnd] = info;
}

void THeadlessBackend::DestroyWindow(HWND wnd) { windows_.erase(wnd); }

// The activation flag plays no part here; only the visibility is recorded.
void THeadlessBackend::ShowWindow(HWND wnd, bool show, bool) {
  auto it = windows_.find(wnd);
  if (it != windows_.end()) it->second.Visible = show;
}

void THeadlessBackend::SetWindowBounds(HWND wnd, const TRect& r) {
  auto it = windows_.find(wnd);
  if (it != windows_.end()) it->second.Params.Bounds = r;
}

void THeadlessBackend::SetWindowTitle(HWND wnd, const String& title) {
  auto it = windows_.find(wnd);
  if (it != windows_.end()) it->second.Params.Title = title;
}

void THeadlessBackend::SetWindowAlpha(HWND wnd, Byte alpha) {
  auto it = windows_.find(wnd);
  if (it != windows_.end()) it->second.Alpha = alpha;
}

void THeadlessBackend::SetWindowTopmost(HWND wnd, bool topmost) {
  auto it = windows_.find(wnd);
  if (it != windows_.end()) it->second.Params.Topmost = topmost;
}

void THeadlessBackend::SetWindowShadow(HWND wnd, bool shadow) {
  auto it = windows_.find(wnd);
  if (it != windows_.end()) it->second.Params.DropShadow = shadow;
}

void THeadlessBackend::SetWindowOwner(HWND wnd, HWND owner) {
  auto it = windows_.find(wnd);
  if (it != windows_.end()) it->second.Params.Owner = owner;
}

// Pixels are not kept, only counted: after a window's first Present its Presents goes from 0 to 1.
void THeadlessBackend::Present(HWND wnd, const TSurface&, const TRect&) {
  auto it = windows_.find(wnd);
  if (it != windows_.end()) ++it->second.Presents;
}

// The pointer stays valid until that window is destroyed; creating it again replaces the contents
// in place.
const THeadlessBackend::TWindowInfo* THeadlessBackend::WindowInfo(HWND wnd) const {
  auto it = windows_.find(wnd);
  return it == windows_.end() ? nullptr : &it->second;
}

// Answers are taken in the order queued, the first whose kind is empty or equals the request's
// kind ignoring case. With ("", 1) queued before ("Message", 2), a "Message" request takes 1. When
// nothing matches, Result and Value are left untouched.
bool THeadlessBackend::TakeAnswer(const TDialogRecord& request, Integer& result, String& value) {
  for (auto it = answers_.begin(); it != answers_.end(); ++it)
    if (it->Kind.empty() || SameText(it->Kind, request.Kind)) {
      result = it->Result;
      value = it->Value;
      answers_.erase(it);
      return true;
    }
  return false;
}

void THeadlessBackend::ScriptAnswer(const String& kind, Integer result, const String& value) {
  answers_.push_back({kind, result, value});
}

void THeadlessBackend::WhenIdle(std::function<bool(HWND)> match, std::function<void()> step) {
  steps_.push_back({std::move(match), std::move(step)});
}

// Runs at most one step per call and returns, so the loop checks its own exit condition again. The
// step is moved out and erased before it runs, so it may queue steps or wait again without meeting
// itself. A step with no Match accepts any window.
void THeadlessBackend::WaitForEvents(std::optional<UInt64> timeoutMs, HWND modalWnd) {
  for (auto it = steps_.begin(); it != steps_.end(); ++it)
    if (!it->Match || it->Match(modalWnd)) {
      auto run = std::move(it->Run);
      steps_.erase(it);
      run();
      return;
    }
  // With no step to run, a real wait would never end, so the test fails. The timeout is only
  // reported, and the virtual clock is not advanced.
  std::string what = "a headless message loop waits with no scripted step, due timer or input";
  HWND w = modalWnd ? modalWnd : GetCapture();
  if (w) {
    what += " (window " + StringToUtf8(GetClassNameOf(w));
    String text = GetWindowTextOf(w);
    if (!text.empty()) what += " \"" + StringToUtf8(text) + "\"";
    what += modalWnd ? ", modal loop)" : ", mouse capture)";
  }
  if (timeoutMs) what += "; the next timer is due in " + std::to_string(*timeoutMs) + " ms";
  throw EUiTestError(what);
}

void THeadlessBackend::Reset() {
  answers_.clear();
  steps_.clear();
  dialogLog_.clear();
  beeps_.clear();
  opened_.clear();
  imeCaret_ = {};
  otherPrograms_ = nullptr;
}

std::unique_ptr<IOutgoingDrag> THeadlessBackend::BeginOutgoingDrag(HWND From,
                                                                   const std::function<TOutgoingOffers()>& Offers) {
  return otherPrograms_ ? otherPrograms_(From, Offers()) : nullptr;
}

// The cast yields nullptr when the back end in use is of another kind.
THeadlessBackend* HeadlessBackend() {
  if (!BackendCreated()) Backend();
  return dynamic_cast<THeadlessBackend*>(&Backend());
}

std::unique_ptr<IBackend> MakeHeadlessBackend() { return std::make_unique<THeadlessBackend>(); }

}  // namespace ui
