// The GTK fixture of the rich text tests: the edits and rich text libraries
// started (and stopped after each test), printing to the recording printer,
// and a window that is up only inside a modal loop (a dialog, the editor
// window) put up once headless and once under GTK, with what the X server
// shows of it held against the headless picture.
#pragma once

#include <glib.h>
#include <functional>
#include <memory>
#include <string>

#include "QxGridGtkFixture.h"
#include "platform/graphics/Printers.h"
#include "platform/ui/headless/Headless.h"
#include "source/windows/edits/QxEdits.h"
#include "source/windows/richtext/QxRichText.h"
#include "source/windows/richtext/qxriched.h"
#include "tests/support_gtk/TimedSteps.h"
#include "tests/support_ui/UiFixture.h"

class QxRichTextGtkFixture : public QxGridGtkFixture {
 protected:
  void SetUp() override {
    QxGridGtkFixture::SetUp();
    if (IsSkipped()) return;
    InitializeQxEdits();
    InitializeQxRichText();
    // The font dialog lists the printer's faces beside the screen's.
    SetPrinterOutput(u"recording");
  }
  void TearDown() override {
    SetPrinterOutput(String());
    QxGridGtkFixture::TearDown();
    FinalizeQxRichText();
    FinalizeQxEdits();
  }

  // The visible form of that class, else null.
  static TCustomForm* formOfClass(const String& ClassName) {
    for (Integer i = 0; i < Screen->CustomFormCount(); ++i) {
      TCustomForm* f = Screen->CustomForms(i);
      if (f->ClassName() == ClassName && f->Visible()) return f;
    }
    return nullptr;
  }

  // Runs Step from GLib's loop at its next turn, outside the timed step
  // that asks for it: a command that runs a modal loop of its own (a
  // dialog, the preview) must not run inside a step, whose source GLib does
  // not enter again while it runs.
  static void later(std::function<void()> Step) {
    auto* held = new std::function<void()>(std::move(Step));
    g_timeout_add(
        0,
        [](gpointer p) -> gboolean {
          std::unique_ptr<std::function<void()>> s(static_cast<std::function<void()>*>(p));
          (*s)();
          return G_SOURCE_REMOVE;
        },
        held);
  }

  // A window up only while Open runs (a modal one runs its loop inside it)
  // or after it (a modeless one).
  struct TModalCase {
    std::string name;                                                 // the pictures' name
    std::function<TqxDBRichEdit*()> make;                             // a shown rich edit to open it over
    std::function<void(TqxDBRichEdit*)> open;                         // puts the window up
    std::function<TCustomForm*(TqxDBRichEdit*)> find;                 // the window once it is up, else null
    std::function<void(TqxDBRichEdit*, TCustomForm*)> close;          // takes it down
    std::function<void(TqxDBRichEdit*, TCustomForm*)> onServer = {};  // run under GTK once it is drawn
    String byHand = {};  // a common dialog's kind, shown headless as a window rather than answered by script
  };

  // The case's window put up headless, then under GTK over a fresh edit,
  // its picture taken once it is up and drawn.
  TScreenComparison compareModal(const TModalCase& c) {
    DropAllWindows();
    ui::SetBackend(ui::MakeHeadlessBackend());
    THeadlessPicture want;
    bool taken = false;
    TqxDBRichEdit* e = c.make();
    Application->ProcessMessages();
    auto take = [&] {
      TCustomForm* d = c.find(e);
      if (!d || taken) return;
      taken = true;
      want = headlessPicture(d, c.name);
      c.close(e, d);
    };
    if (!c.byHand.empty()) ui::HeadlessBackend()->ScriptAnswer(c.byHand, mrNone);
    ui::HeadlessBackend()->WhenIdle(
        [&](HWND w) {
          TCustomForm* d = c.find(e);
          return d && d->HandleAllocated() && d->Handle() == w;
        },
        take);
    c.open(e);
    Application->ProcessMessages();
    take();
    DropAllWindows();
    ui::SetBackend(ui::MakeGtkBackend());
    if (want.Pixels.empty()) return TScreenComparison{};

    e = c.make();
    showAndWait(static_cast<TCustomForm*>(e->Owner()));
    TScreenComparison out;
    TCustomForm* shown = nullptr;
    gtktest::TTimedSteps steps;
    steps.Until([&] {
      shown = c.find(e);
      return shown && gdkWindow(shown) && gdk_window_is_viewable(gdkWindow(shown)) &&
             !gtk().DrawPending(shown->Handle());
    });
    steps.Then([&] {
      out = compareShown(shown, want, c.name);
      if (c.onServer) c.onServer(e, shown);
    });
    steps.Finally([&] {
      if (shown) c.close(e, shown);
    });
    steps.Start();
    c.open(e);
    EXPECT_TRUE(pumpUntil([&] { return steps.Over(); }));
    EXPECT_TRUE(steps.Done()) << "the window was mapped and drawn in time";
    return out;
  }

  // The window under GTK is what it is headless, and the server shows it.
  static void expectAlike(const TScreenComparison& Shot, Integer MinDark) {
    ASSERT_GT(Shot.Width, 0) << "the window came up headless";
    EXPECT_EQ(Shot.SurfaceDiffers, 0) << "the window's surface under GTK differs from the headless one";
    EXPECT_GE(Shot.ServerDiffers, 0) << "the server showed the window";
    EXPECT_LT(Shot.ServerDiffers, Shot.Width * Shot.Height / 100) << "what the server shows";
    EXPECT_GT(Shot.Dark, MinDark) << "texts drawn on the server";
  }
};
