// UiFixture: drives the window layer headless the way a user would.
//
//   class MyTest : public UiFixture {};
//   TEST_F(MyTest, Something) {
//     TForm* f = newForm(300, 200);        // or loadForm<TMyForm>()
//     show(f);
//     click(button);                       // input goes through the real
//     type(u"abc");                        // input path: hit tests, key
//     key(VK_TAB, {ssShift});              // state, focus, hooks...
//     imeCommit(u"中文");
//     advance(500);                        // virtual clock: due timers fire
//     whenModal(dialog, {[&] { click(ok); }});   // steps for a modal loop
//     answerNext(IDYES);                   // a scripted message box answer
//     EXPECT_EQ(pixel(panel, 2, 2), RGB(255, 0, 0));
//   }
//
// Input helpers enqueue the events and pump the queue, except inside a
// modal step, where the waiting loop takes them itself. Each test starts
// with no windows, empty queues and logs, and a fresh Application.
#pragma once

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/dragdrop/ExternalDrag.h"
#include "platform/ui/headless/Headless.h"

// Takes every window down quietly (no activation or focus moves run a
// test's handlers), then the forms, and empties the queues: what a test
// leaves behind, under any back end.
void DropAllWindows();

// The bytes of a data object's format (content aspect, global memory), the
// whole block as GlobalSize gives it; "<none>" when GetData fails.
std::string FormatBytes(IDataObject* Data, CLIPFORMAT Format);

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  ui::THeadlessBackend& headless();

  // ---- Forms ----
  // A form made without a layout, with that client size, not shown.
  TForm* newForm(Integer clientWidth = 300, Integer clientHeight = 200, TComponent* owner = nullptr);
  // A form of class T made from its layout (owned by Application).
  template <class T>
  T* loadForm() {
    T* f = nullptr;
    Application->CreateForm(f);
    return f;
  }
  // Shows a form (and pumps, so it is painted and active).
  void show(TCustomForm* form);

  // ---- Mouse (points in the control's client coordinates; default: its centre) ----
  void mouseMove(TControl* c, TPoint at);
  void mouseDown(TControl* c, TPoint at, TMouseButton button = TMouseButton::mbLeft);
  void mouseUp(TControl* c, TPoint at, TMouseButton button = TMouseButton::mbLeft);
  void click(TControl* c, TShiftState shift = {}, TMouseButton button = TMouseButton::mbLeft);
  void clickAt(TControl* c, TPoint at, TShiftState shift = {}, TMouseButton button = TMouseButton::mbLeft);
  void doubleClick(TControl* c, TPoint at);
  // Presses at From, moves in Steps to To, releases there.
  void drag(TControl* c, TPoint from, TPoint to, Integer steps = 4);
  // Notches of the wheel (positive: away from the user) with the pointer over c.
  void wheel(TControl* c, Integer notches, TShiftState shift = {});
  // Screen-coordinate forms.
  void screenMove(TPoint p);
  void screenDown(TPoint p, Integer button = 0);
  void screenUp(TPoint p, Integer button = 0);

  // ---- Keyboard ----
  void keyDown(Word vk);
  void keyUp(Word vk);
  // Presses and releases a key with the modifiers held.
  void key(Word vk, TShiftState shift = {});
  // Types text: keys for what the layout has, input-method commits for the rest.
  void type(const String& text);
  // A committed input-method composition, in the order the GTK back end
  // delivers it: the committing key pressed as VK_PROCESSKEY, one WM_CHAR
  // per UTF-16 unit, the composition's end, then the release of the key
  // that committed (Space, a digit, Enter... ; VK_PROCESSKEY by default).
  void imeCommit(const String& text, Word committingKey = VK_PROCESSKEY);
  // A composition opened and later closed without a commit: between the
  // two the input method is open (ImmGetOpenStatus), as while a person
  // composes, and keys pressed then are the input method's.
  void imeStart();
  void imeEnd();

  // ---- Time and the queue ----
  // Moves the virtual clock on by ms, firing due timers in deadline order
  // and handling the messages between them.
  void advance(UInt64 ms);
  // Handles every message waiting (paint included), without waiting.
  void pump();
  // Steps run, one each time, when the modal loop of Form waits with
  // nothing to do. A step's input is taken by that loop.
  void whenModal(TCustomForm* form, std::vector<std::function<void()>> steps);
  // Steps for a loop waiting outside modal forms (mouse capture loops...).
  void whenIdle(std::vector<std::function<void()>> steps);

  // ---- Drags of other programs ----
  // One step of another program's drag at a screen point, through the
  // input queue as a back end hands it over; the effect the program
  // answered (DROPEFFECT_NONE when nothing took it).
  DWORD externalDrag(ui::TExternalDragStep::Kind what, TPoint screen, const ui::TExternalClipboard& data = {},
                     DWORD allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE, DWORD keys = 0);

  // ---- Dialogs ----
  void answerNext(Integer result, const String& kind = String(), const String& value = String());
  const std::vector<ui::TDialogRecord>& dialogLog();

  // ---- Pixels ----
  // A pixel of the control's client area as 0x00BBGGRR (after painting).
  COLORREF pixel(TControl* c, Integer x, Integer y);
  // The form's surface as a PNG file.
  bool screenshot(TCustomForm* form, const String& fileName);

  // ---- Message spy ----
  struct SpiedMessage {
    HWND Wnd = 0;
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
  };
  // Records the messages a control's WindowProc sees (or those a window
  // procedure sees), passing them on; stops when destroyed.
  class MessageSpy : public TObject {
   public:
    explicit MessageSpy(TControl* c);
    explicit MessageSpy(HWND wnd);
    ~MessageSpy();
    MessageSpy(const MessageSpy&) = delete;
    MessageSpy& operator=(const MessageSpy&) = delete;
    std::vector<SpiedMessage> Messages;
    // The numbers of the recorded messages that are in the list.
    std::vector<UINT> Only(std::initializer_list<UINT> wanted) const;
    void Clear() { Messages.clear(); }

   private:
    void Hooked(TMessage& m);
    static LRESULT Proc(HWND, UINT, WPARAM, LPARAM);
    TControl* control_ = nullptr;
    TWndMethod saved_;
    HWND wnd_ = 0;
    WNDPROC savedProc_ = nullptr;
  };

 private:
  bool inStep_ = false;
  void afterInput();
  TPoint toScreen(TControl* c, TPoint at);
};
