// The GTK back end on a real X server (Xvfb under ctest): a form from its
// layout shows the pixels it has headless, on its surface and on the
// screen; a timer fires on the real clock; keys, input-method commits,
// clicks, the wheel and the close button reach the controls through
// GTK's event path; text goes both ways through the system clipboard;
// the file chooser keeps the layer's loop running.
// Every wait pumps the toolkit until a condition holds, a bounded number
// of times.
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/core/Layout.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/gtk/GtkPrivate.h"
#include "platform/ui/headless/Headless.h"
#include "platform/ui/winsys/WindowCore.h"
#include "tests/support/TempFolder.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_ui/UiFixture.h"

namespace {

// A focusable control painted in one colour with a line of text; records
// the mouse and wheel reaching it.
class TTile : public TCustomControl {
  DECLARE_CLASS(TTile, TCustomControl)
 public:
  explicit TTile(TComponent* o) : TCustomControl(o) { SetTabStop(true); }
  std::vector<std::string> Log;

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(TColor(RGB(0, 128, 255)));
    Canvas()->FillRect(ClientRect());
    Canvas()->Font()->SetColor(clWhite);
    Canvas()->TextOut(4, 4, u"客戶 Abc");
  }
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override {
    Log.push_back("Down " + std::to_string(X) + "," + std::to_string(Y));
    TCustomControl::MouseDown(Button, Shift, X, Y);
  }
  bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override {
    Log.push_back("Wheel " + std::to_string(WheelDelta));
    TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos);
    return true;
  }
};

class TGtkSample : public TForm {
  DECLARE_CLASS(TGtkSample, TForm)
 public:
  explicit TGtkSample(TComponent* o) : TForm(o) {}
  TTile* Tile1 = nullptr;
  TEdit* Edit1 = nullptr;
  TTimer* Timer1 = nullptr;
  Integer Ticks = 0;
  Integer Closes = 0;
  std::vector<Word> KeysDown;
  void Timer1Timer(TObject*) { ++Ticks; }
  void Edit1KeyDown(TObject*, Word& Key, TShiftState) { KeysDown.push_back(Key); }
  void FormClose(TObject*, TCloseAction& Action) {
    ++Closes;
    Action = TCloseAction::caHide;
  }
};

void PublishSample(TClassInfo& ci) {
  TClassBuilder<TGtkSample> b(ci);
  b.Field(u"Tile1", &TGtkSample::Tile1);
  b.Field(u"Edit1", &TGtkSample::Edit1);
  b.Field(u"Timer1", &TGtkSample::Timer1);
  b.Method(u"Timer1Timer", &TGtkSample::Timer1Timer);
  b.Method(u"Edit1KeyDown", &TGtkSample::Edit1KeyDown);
  b.Method(u"FormClose", &TGtkSample::FormClose);
}

IMPLEMENT_CLASS(TTile, TCustomControl)
IMPLEMENT_CLASS_WITH(TGtkSample, TForm, PublishSample)

const char kLayout[] = R"(object GtkSample: TGtkSample
  Left = 200
  Top = 150
  Caption = '客戶搜尋'
  ClientWidth = 240
  ClientHeight = 120
  Color = clWhite
  OnClose = FormClose
  object Tile1: TTile
    Left = 10
    Top = 10
    Width = 120
    Height = 40
    TabOrder = 0
  end
  object Edit1: TEdit
    Left = 10
    Top = 60
    Width = 150
    Height = 24
    TabOrder = 1
    Text = '編號 12'
    OnKeyDown = Edit1KeyDown
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 10
    OnTimer = Timer1Timer
  end
end
)";

class GtkSmokeTest : public GtkFixture {
 protected:
  void SetUp() override {
    GtkFixture::SetUp();
    RegisterClasses({TTile::StaticClass(), TGtkSample::StaticClass()});
    static bool registered = false;
    if (!registered) {
      RegisterLayoutData(kLayout, sizeof(kLayout) - 1, u"GtkSample.layout");
      registered = true;
    }
  }

  TGtkSample* showSample() {
    TGtkSample* f = nullptr;
    Application->CreateForm(f);
    showAndWait(f);
    return f;
  }
};

std::vector<DWORD> Pixels(const TSurface& s) {
  std::vector<DWORD> out;
  for (Integer y = 0; y < s.Height(); ++y)
    for (Integer x = 0; x < s.Width(); ++x) out.push_back(s.PixelRGB(x, y) & 0xFFFFFF);
  return out;
}

TEST_F(GtkSmokeTest, FormFromItsLayoutShowsTheHeadlessPixels) {
  // The same form headless first.
  DropAllWindows();
  ui::SetBackend(ui::MakeHeadlessBackend());
  TGtkSample* f = nullptr;
  Application->CreateForm(f);
  f->Show();
  Application->ProcessMessages();
  TSurface headless = ui::WindowSurface(f->Handle());
  ASSERT_FALSE(headless.IsNull());
  std::vector<DWORD> want = Pixels(headless);
  Integer width = headless.Width(), height = headless.Height();
  ASSERT_EQ(width, 240);
  ASSERT_EQ(height, 120);
  DropAllWindows();
  ui::SetBackend(ui::MakeGtkBackend());

  f = showSample();
  TSurface ours = ui::WindowSurface(f->Handle());
  ASSERT_EQ(ours.Width(), width);
  ASSERT_EQ(ours.Height(), height);
  EXPECT_TRUE(Pixels(ours) == want) << "the surface under GTK differs from the headless one";
  EXPECT_EQ(ours.PixelRGB(20, 45) & 0xFFFFFF, 0x0080FFu);  // the tile (0x00RRGGBB)
  EXPECT_EQ(ours.PixelRGB(200, 100) & 0xFFFFFF, 0xFFFFFFu);

  // What the X server shows in the window is that surface.
  gdk_display_sync(gdk_display_get_default());
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdkWindow(f), 0, 0, width, height);
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(gdk_pixbuf_get_n_channels(shot), gdk_pixbuf_get_has_alpha(shot) ? 4 : 3);
  const guchar* px = gdk_pixbuf_read_pixels(shot);
  int stride = gdk_pixbuf_get_rowstride(shot), channels = gdk_pixbuf_get_n_channels(shot);
  Integer differing = 0;
  for (Integer y = 0; y < height; ++y)
    for (Integer x = 0; x < width; ++x) {
      const guchar* p = px + y * stride + x * channels;
      DWORD rgb = (DWORD(p[0]) << 16) | (DWORD(p[1]) << 8) | p[2];
      differing += rgb != want[static_cast<std::size_t>(y * width + x)];
    }
  g_object_unref(shot);
  EXPECT_EQ(differing, 0) << "pixels on the screen differ from the surface";
}

TEST_F(GtkSmokeTest, TimerFiresOnTheRealClock) {
  TGtkSample* f = showSample();
  DWORD before = GetTickCount();
  f->Timer1->SetEnabled(true);
  EXPECT_TRUE(pumpUntil([&] { return f->Ticks > 0; })) << "the timer never fired";
  EXPECT_GE(GetTickCount() - before, 10u);
}

TEST_F(GtkSmokeTest, KeysAndInputMethodCommitsReachAnEdit) {
  TGtkSample* f = showSample();
  TEdit* e = f->Edit1;
  e->SetFocus();
  ASSERT_TRUE(e->Focused());
  e->SetText(String());
  // Typed keys: WM_KEYDOWN with the virtual key, then the character.
  putKey(f, GDK_KEY_a, true);
  putKey(f, GDK_KEY_a, false);
  putKey(f, GDK_KEY_b, true);
  putKey(f, GDK_KEY_b, false);
  EXPECT_TRUE(pumpUntil([&] { return e->Text() == u"ab"; })) << StringToUtf8(e->Text());
  EXPECT_EQ(f->KeysDown, (std::vector<Word>{'A', 'B'}));
  // An input-method composition: open while composing; the commit comes
  // as a WM_CHAR per UTF-16 unit (a character outside the basic plane as
  // its two surrogates) and ends it.
  GtkIMContext* im = gtk().ImContext(f->Handle());
  ASSERT_NE(im, nullptr);
  HIMC imc = ImmGetContext(e->Handle());
  g_signal_emit_by_name(im, "preedit-start");
  EXPECT_TRUE(pumpUntil([&] { return ImmGetOpenStatus(imc) != FALSE; })) << "composing, the input method is open";
  g_signal_emit_by_name(im, "commit", "中文𠀀");
  String want = u"ab中文\U00020000";
  EXPECT_TRUE(pumpUntil([&] { return e->Text() == want; })) << StringToUtf8(e->Text());
  EXPECT_FALSE(ImmGetOpenStatus(imc)) << "the commit ended the composition";
  // A composition given up: open, then closed with nothing typed.
  imeStart(f);
  EXPECT_TRUE(pumpUntil([&] { return ImmGetOpenStatus(imc) != FALSE; }));
  imeEnd(f);
  EXPECT_TRUE(pumpUntil([&] { return ImmGetOpenStatus(imc) == FALSE; }));
  EXPECT_EQ(e->Text(), want);
  ImmReleaseContext(e->Handle(), imc);
}

TEST_F(GtkSmokeTest, ClicksWheelAndCloseButtonReachTheForm) {
  TGtkSample* f = showSample();
  TPoint at = f->Tile1->ClientToScreen({7, 9});
  putButton(f, at, true);
  putButton(f, at, false);
  EXPECT_TRUE(pumpUntil([&] { return !f->Tile1->Log.empty(); }));
  ASSERT_FALSE(f->Tile1->Log.empty());
  EXPECT_EQ(f->Tile1->Log[0], "Down 7,9");
  f->Tile1->SetFocus();
  f->Tile1->Log.clear();
  putScroll(f, at, GDK_SCROLL_DOWN);
  putScroll(f, at, GDK_SCROLL_UP);
  EXPECT_TRUE(pumpUntil([&] { return f->Tile1->Log.size() >= 2; }));
  EXPECT_EQ(f->Tile1->Log, (std::vector<std::string>{"Wheel -120", "Wheel 120"}));
  // The window manager's close button: the form's OnClose runs, and
  // closing the main form ends the program.
  GdkEvent* e = gdk_event_new(GDK_DELETE);
  e->any.window = GDK_WINDOW(g_object_ref(gdkWindow(f)));
  e->any.send_event = TRUE;
  gdk_display_put_event(gdk_display_get_default(), e);
  gdk_event_free(e);
  EXPECT_TRUE(pumpUntil([&] { return f->Closes == 1; }));
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(GtkSmokeTest, TextGoesBothWaysThroughTheSystemClipboard) {
  TGtkSample* f = showSample();
  GtkClipboard* system = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  // The program's text, as another program pastes it: lines end in LF.
  Clipboard()->SetAsText(u"客戶\r\n第二行");
  gchar* pasted = gtk_clipboard_wait_for_text(system);
  ASSERT_NE(pasted, nullptr);
  EXPECT_STREQ(pasted, "客戶\n第二行");
  g_free(pasted);
  // Another program's text, as the program pastes it: CR LF, in
  // AsText and in an edit.
  gtk_clipboard_set_text(system, "外部 text\nline2", -1);
  String want = u"外部 text\r\nline2";
  EXPECT_TRUE(pumpUntil([&] { return Clipboard()->AsText() == want; })) << StringToUtf8(Clipboard()->AsText());
  f->Edit1->SetText(String());
  gtk_clipboard_set_text(system, "貼上", -1);
  EXPECT_TRUE(pumpUntil([&] { return Clipboard()->AsText() == u"貼上"; }));
  SendMessage(f->Edit1->Handle(), WM_PASTE, 0, 0);
  EXPECT_EQ(f->Edit1->Text(), u"貼上");
}

TEST_F(GtkSmokeTest, FileChooserKeepsTimersRunningAndAnswers) {
  TGtkSample* f = showSample();
  f->Timer1->SetEnabled(true);
  // The answers come from a timer of the layer's own loop while the
  // chooser is up, after the form's timer ticked there.
  Integer ticksUnder = 0;
  struct TAnswer : TObject {
    std::function<void()> Run;
    void OnTimer(TObject*) { Run(); }
  } answer;
  TTimer* t = new TTimer(f);
  t->SetInterval(15);
  t->SetOnTimer(TNotifyEvent(&answer, &TAnswer::OnTimer));
  answer.Run = [&] {
    if (!gtk().FileChooser() || f->Ticks < 2) return;
    ticksUnder = f->Ticks;
    EXPECT_FALSE(IsWindowEnabled(f->Handle())) << "the owner is disabled under the chooser";
    gtk().RespondFileChooser(GTK_RESPONSE_CANCEL);
  };
  // An empty folder of its own: the chooser reads what it shows, and
  // reading a crowded folder would outlast the answers.
  testsupport::TempFolder folder("ferrowick-chooser");
  const String dir = Utf8ToString(folder.Path());
  TSaveDialog* d = new TSaveDialog(f);
  d->SetInitialDir(dir);
  d->SetFileName(u"kept.txt");
  EXPECT_FALSE(d->Execute());
  EXPECT_EQ(d->FileName(), u"kept.txt");
  EXPECT_GE(ticksUnder, 2);
  EXPECT_TRUE(IsWindowEnabled(f->Handle()));
  EXPECT_EQ(gtk().FileChooser(), nullptr);

  // Saving: the proposed name in the initial folder, the default
  // extension added, the chosen filter reported.
  d->SetFileName(u"report");
  d->SetDefaultExt(u"csv");
  d->SetFilter(u"Text|*.txt|Comma separated|*.CSV;*.tsv");
  d->SetFilterIndex(2);
  answer.Run = [&] {
    if (GtkFileChooser* c = gtk().FileChooser()) {
      gchar* folder = gtk_file_chooser_get_current_folder(c);
      bool ready = folder != nullptr;
      g_free(folder);
      if (ready) gtk().RespondFileChooser(GTK_RESPONSE_ACCEPT);
    }
  };
  ASSERT_TRUE(d->Execute());
  EXPECT_EQ(d->FileName(), dir + u"/report.csv");
  EXPECT_EQ(d->FilterIndex(), 2);
}

}  // namespace

// A busy loop that takes no input: each position of a progress bar is on
// the X server when SetPosition returns.
TEST_F(GtkSmokeTest, AProgressBarShowsEachPositionWithoutTheLoopRunning) {
  TGtkSample* f = showSample();
  auto* bar = new TProgressBar(f);
  bar->SetParent(f);
  bar->SetBounds(10, 90, 200, 16);
  bar->SetSmooth(true);  // no gaps between blocks
  bar->SetBarColor(clRed);
  bar->SetBackgroundColor(clWhite);
  bar->SetMax(100);
  ASSERT_TRUE(pumpUntil([&] { return !gtk().DrawPending(f->Handle()); }));
  const TPoint origin = bar->ClientOrigin(), formOrigin = f->ClientOrigin();
  // The colour the server shows at a point of the bar's client area.
  auto serverPixel = [&](Integer x) {
    GdkPixbuf* shot =
        gdk_pixbuf_get_from_window(gdkWindow(f), origin.X - formOrigin.X + x, origin.Y - formOrigin.Y + 8, 1, 1);
    const guchar* p = gdk_pixbuf_read_pixels(shot);
    const DWORD rgb = (DWORD(p[0]) << 16) | (DWORD(p[1]) << 8) | p[2];
    g_object_unref(shot);
    return rgb;
  };
  for (Integer position : {25, 60, 90}) {
    SCOPED_TRACE(position);
    bar->SetPosition(position);
    const Integer filled = bar->ClientWidth() * position / 100;
    EXPECT_EQ(serverPixel(filled - 6), 0xFF0000u) << "inside the filled part";
    EXPECT_NE(serverPixel(filled + 6), 0xFF0000u) << "beyond it";
  }
}
