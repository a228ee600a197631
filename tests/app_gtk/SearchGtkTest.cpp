// The filter with a display, on a private Xvfb server: "條件篩選" clicked on
// the X server, a Chinese keyword committed by the input method into the
// keyword box, Enter searching, a row picked by Ctrl+click, "確定&Y"
// clicked, and the main list showing that customer. The dialog's picture
// comes from the X server's pixels.
//
// The dialog runs its own modal loop inside the click's handler, so the
// steps run from a timer, each once the screen shows what it waits for.
#include <gdk/gdk.h>
#include <gtk/gtk.h>

#include <X11/keysym.h>

#include "GtkWindowFixture.h"
#include "app/FrmSearch.h"
#include "platform/db/DB.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/gtk/GtkPrivate.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/grid/QxGrid.h"
#include "source/windows/grid/Qxdbgrid.h"
#include "tests/app/CaptionInk.h"

#include <optional>

namespace {

// Keeps the cursor the server shows when the list opens.
class TCursorWatch : public TObject {
 public:
  explicit TCursorWatch(gtktest::XPointer& X) : x_(X) {}
  std::optional<gtktest::TServerCursor> AtWork;
  void Opened(TDataSet*) {
    if (!AtWork) AtWork = x_.CursorImage();
  }

 private:
  gtktest::XPointer& x_;
};

class SearchGtkTest : public apptest::GtkWindowFixture {
 protected:
  void SetUp() override {
    GtkWindowFixture::SetUp();
    if (IsSkipped()) return;
    InitializeQxDialogs();
    InitializeQxIntl();
    RegisterQxGridClasses();
  }
  void TearDown() override {
    GtkWindowFixture::TearDown();
    FinalizeQxDialogs();
  }

  // The steps, each run by the timer until it answers true.
  static inline std::vector<std::function<bool()>> steps_;
  static inline std::size_t next_ = 0;
  // The screen point of the row to pick.
  TPoint row_;
  static void Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (next_ < steps_.size() && steps_[next_]()) ++next_;
  }

  void MoveTo(TControl* C) {
    const TPoint p = C->ClientToScreen(TPoint(C->Width() / 2, C->Height() / 2));
    x_.MoveTo(p.X, p.Y);
  }

  // Clicks "條件篩選" on the X server and runs the steps in the dialog's
  // modal loop until the last one is done and the dialog gone.
  void Filter(TFormFerrowick* F) {
    next_ = 0;
    const UINT_PTR timer = SetTimer(0, 0, 50, &Tick);
    MoveTo(F->SpeedButton2);
    const TPoint button =
        F->SpeedButton2->ClientToScreen(TPoint(F->SpeedButton2->Width() / 2, F->SpeedButton2->Height() / 2));
    ASSERT_TRUE(PumpUntil([&] { return Mouse->CursorPos() == button; }));
    x_.Click();
    EXPECT_TRUE(PumpUntil([&] { return next_ == steps_.size() && !FormSearchData; }, 1500))
        << "stopped at step " << next_;
    KillTimer(0, timer);
    steps_.clear();
  }
};

TEST_F(SearchGtkTest, AChineseKeywordSearchedAndAPickConfirmedListsThatCustomer) {
  auto db = morvektest::CreateBaseDatabase();
  db->RunScript(morvektest::ReadSourceFile("tests/app/data/search-fixture.sql"));
  TFormFerrowick* f = ShowWindow(*db);
  // The busy cursor as the server shows it over the main window.
  const TPoint inList = f->DBGrid1->ClientToScreen(TPoint(f->DBGrid1->Width() / 2, f->DBGrid1->Height() / 2));
  x_.MoveTo(inList.X, inList.Y);
  ASSERT_TRUE(PumpUntil([&] { return Mouse->CursorPos() == inList; }));
  gtktest::TServerCursor normal, busy;
  ASSERT_TRUE(LearnBusyCursor(normal, busy));
  // The search runs under the pointer left on "條件篩選", now under the
  // dialog; the pick is listed as soon as the dialog is gone, under the
  // pointer left where "確定&Y" was.
  TCursorWatch watch(x_), searching(x_);
  f->CDS_DataMaster->AfterOpen = TDataSetNotifyEvent(&watch, &TCursorWatch::Opened);
  String picked;
  bool shot = false;
  steps_ = {
      [&] {
        if (!FormSearchData || !IsWindowVisible(FormSearchData->Handle())) return false;
        TFormSearchData* d = FormSearchData;
        d->ComboBox1->SetItemIndex(d->ComboBox2->Items()->IndexOf(u"CORP_NAME"));
        d->RadioGroup1->SetItemIndex(2);
        d->Edit1->SetFocus();
        GtkIMContext* im = ui::GtkBackend()->ImContext(d->Handle());
        if (!im) return false;
        g_signal_emit_by_name(im, "preedit-start");
        g_signal_emit_by_name(im, "commit", "臺北");
        return true;
      },
      [&] {
        if (FormSearchData->Edit1->Text() != u"臺北") return false;
        FormSearchData->CDS_Query->AfterOpen = TDataSetNotifyEvent(&searching, &TCursorWatch::Opened);
        x_.Key(XK_Return);
        return true;
      },
      [&] {
        TFormSearchData* d = FormSearchData;
        if (d->DS->DataSet() != d->CDS_Query) return false;
        const TRect r = d->DBGrid1->CellRect(1, 1);
        row_ = d->DBGrid1->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
        x_.MoveTo(row_.X, row_.Y);
        return true;
      },
      [&] {
        if (Mouse->CursorPos() != row_) return false;
        x_.Click(true);
        return true;
      },
      [&] {
        TFormSearchData* d = FormSearchData;
        if (d->DBGrid1->SelectedList()->Count() != 1) return false;
        picked = d->GetMutiValue(u"CORP_ID").AsString();
        picked.resize(picked.size() - 2);  // its CR LF
        return true;
      },
      [&] {
        TFormSearchData* d = FormSearchData;
        if (const char* dir = std::getenv("FERROWICK_SHOT_DIR")) {
          gdk_display_sync(gdk_display_get_default());
          GdkWindow* window = gtk_widget_get_window(ui::GtkBackend()->Widget(d->Handle()));
          GdkPixbuf* png =
              gdk_pixbuf_get_from_window(window, 0, 0, gdk_window_get_width(window), gdk_window_get_height(window));
          if (png) {
            shot = gdk_pixbuf_save(png, (std::string(dir) + "/search-dialog-gtk.png").c_str(), "png", nullptr, nullptr);
            g_object_unref(png);
          }
        }
        MoveTo(d->BTCMDOK);
        return true;
      },
      [&] {
        const TPoint p = FormSearchData->BTCMDOK->ClientToScreen(
            TPoint(FormSearchData->BTCMDOK->Width() / 2, FormSearchData->BTCMDOK->Height() / 2));
        if (Mouse->CursorPos() != p) return false;
        x_.Click();
        return true;
      },
  };
  Filter(f);
  f->CDS_DataMaster->AfterOpen = nullptr;
  ASSERT_TRUE(searching.AtWork.has_value());
  EXPECT_TRUE(searching.AtWork->ShowsBusy(busy, normal)) << "no busy cursor on the screen while the dialog searched";
  ASSERT_TRUE(watch.AtWork.has_value());
  EXPECT_TRUE(watch.AtWork->ShowsBusy(busy, normal)) << "no busy cursor on the screen while the pick was listed";
  EXPECT_TRUE(PumpUntil([&] { return x_.CursorImage().SameImage(normal); })) << "the normal cursor did not come back";
  ASSERT_FALSE(picked.empty());
  std::vector<String> listed;
  for (f->CDS_DataMaster->First(); !f->CDS_DataMaster->Eof(); f->CDS_DataMaster->Next())
    listed.push_back(f->CDS_DataMaster->FieldByName(u"CORP_ID")->AsString());
  EXPECT_EQ(listed, std::vector<String>{picked});
  if (std::getenv("FERROWICK_SHOT_DIR")) {
    EXPECT_TRUE(shot);
  }
}

// Under GTK, from the X server's pixels: the match kinds' captions are
// whole at the dialog's size (each caption's ink as tall as the same
// caption with room to spare, off its button's top and bottom rows), and
// Escape pressed on the X server with the field list open closes only the
// list; the next Escape closes the dialog as a cancel.
TEST_F(SearchGtkTest, RadioCaptionsAreWholeAndEscapeClosesTheOpenListFirst) {
  auto db = morvektest::CreateBaseDatabase();
  TFormFerrowick* f = ShowWindow(*db);
  struct TInk {
    String Caption;
    morvektest::TInkRows Drawn, Want;
    Integer Height = 0;
  };
  std::vector<TInk> inks;
  bool closedOnlyTheList = false;
  Integer chosen = -1, afterEscape = -2;
  steps_ = {
      [&] {
        if (!FormSearchData || !IsWindowVisible(FormSearchData->Handle())) return false;
        TFormSearchData* d = FormSearchData;
        gdk_display_sync(gdk_display_get_default());
        GdkWindow* window = gtk_widget_get_window(ui::GtkBackend()->Widget(d->Handle()));
        GdkPixbuf* shot =
            gdk_pixbuf_get_from_window(window, 0, 0, gdk_window_get_width(window), gdk_window_get_height(window));
        if (!shot) return false;
        const int stride = gdk_pixbuf_get_rowstride(shot), channels = gdk_pixbuf_get_n_channels(shot);
        const guchar* px = gdk_pixbuf_get_pixels(shot);
        const TPoint origin = d->ClientToScreen(TPoint(0, 0));
        inks.clear();
        for (Integer i = 0; i < d->RadioGroup1->ButtonCount(); ++i) {
          TRadioButton* b = d->RadioGroup1->Buttons(i);
          const TPoint o = b->ClientToScreen(TPoint(0, 0));
          // Right of the radio's circle, in the window's pixels.
          const morvektest::TInkRows drawn =
              morvektest::InkRows(17, b->Width(), b->Height(), [&](Integer x, Integer y) {
                const guchar* p = px + (o.Y - origin.Y + y) * stride + (o.X - origin.X + x) * channels;
                return (p[0] << 16) | (p[1] << 8) | p[2];
              });
          inks.push_back({b->Caption(), drawn, {}, b->Height()});
        }
        g_object_unref(shot);
        // The server shows the dialog's picture a moment after it maps it.
        for (const TInk& ink : inks)
          if (ink.Drawn.First < 0) return false;
        // The references only once the picture is there: each reads a
        // bitmap pixel by pixel, slow under the sanitizers, and this step
        // runs again on every round until the server shows the dialog.
        for (Integer i = 0; i < d->RadioGroup1->ButtonCount(); ++i)
          inks[i].Want = morvektest::ReferenceInk(d->RadioGroup1->Buttons(i)->Font(), inks[i].Caption);
        chosen = d->ComboBox1->ItemIndex();
        d->ComboBox1->SetFocus();
        x_.Key(XK_F4);
        return true;
      },
      [&] {
        if (!FormSearchData->ComboBox1->DroppedDown()) return false;
        x_.Key(XK_Down);
        x_.Key(XK_Escape);
        return true;
      },
      [&] {
        TFormSearchData* d = FormSearchData;
        if (d->ComboBox1->DroppedDown()) return false;
        closedOnlyTheList = IsWindowVisible(d->Handle()) != FALSE;
        afterEscape = d->ComboBox1->ItemIndex();
        x_.Key(XK_Escape);
        return true;
      },
  };
  Filter(f);
  EXPECT_TRUE(closedOnlyTheList);
  EXPECT_EQ(afterEscape, chosen) << "the selection before the list opened";
  ASSERT_EQ(inks.size(), 3u);
  for (const TInk& ink : inks) {
    SCOPED_TRACE(StringToUtf8(ink.Caption));
    EXPECT_EQ(ink.Drawn.Height(), ink.Want.Height());
    EXPECT_GT(ink.Drawn.First, 0);
    EXPECT_LT(ink.Drawn.Last, ink.Height - 1);
  }
}

}  // namespace
