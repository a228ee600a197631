// The busy cursor as the X server shows it (read through XFixes on a
// connection of the test's own, so nothing the program keeps unsent is
// seen): long work runs on the program's thread without handling events,
// so Screen->Cursor must reach the server before the work goes on, over
// whichever window of the program the pointer is, however the pointer
// came there; and the normal pointer must come back when the work ends.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/XPointer.h"

namespace {

class GtkBusyCursorTest : public GtkFixture {
 protected:
  void SetUp() override {
    GtkFixture::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(x_.Open());
    main_ = TForm::CreateNew<TForm>(Application);
    main_->SetBounds(100, 100, 400, 300);
    showAndWait(main_);
    // The pointer's cursor over the program's window, then the busy one,
    // both as the server shows them once the program has settled.
    restAt(main_->ClientToScreen({200, 150}));
    normal_ = x_.CursorImage();
    ASSERT_NE(normal_.Serial, 0u) << "the X server tells no cursor";
    Screen->SetCursor(crHourGlass);
    ASSERT_TRUE(pumpUntil([&] {
      busy_ = x_.CursorImage();
      return !busy_.SameImage(normal_) && !busy_.AnimationStandIn();
    })) << "no busy cursor at all";
    Screen->SetCursor(crDefault);
    ASSERT_TRUE(pumpUntil([&] { return x_.CursorImage().SameImage(normal_); }));
  }

  // The pointer at P, the program having seen it come.
  void restAt(TPoint P) {
    x_.MoveTo(P.X, P.Y);
    ASSERT_TRUE(pumpUntil([&] { return Mouse->CursorPos() == P; }));
  }

  TForm* formAt(Integer Left, Integer Top) {
    TForm* f = TForm::CreateNew<TForm>(Application);
    f->SetBounds(Left, Top, 200, 150);
    return f;
  }

  gtktest::XPointer x_;
  TForm* main_ = nullptr;
  gtktest::TServerCursor normal_, busy_;
};

TEST_F(GtkBusyCursorTest, TheServerShowsTheBusyCursorThroughoutLongWorkWhereverThePointerCameFrom) {
  const TPoint inMain = main_->ClientToScreen({200, 150});
  const TPoint outside{40, 40};
  const struct {
    const char* Name;
    std::function<void()> Before;  // what happened just before the work, nothing pumped after it
    std::function<void()> Step;    // part of the work, between two looks at the cursor
  } cases[] = {
      {"the pointer rests over the window", [&] { restAt(inMain); }, [] {}},
      {"the pointer came over the window just before",
       [&] {
         restAt(outside);
         x_.MoveTo(inMain.X, inMain.Y);
         x_.CursorImage();  // the move has reached the server
       },
       [] {}},
      {"a window under the pointer was closed just before",
       [&] {
         TForm* box = formAt(inMain.X - 100, inMain.Y - 75);
         showAndWait(box);
         restAt(inMain);
         delete box;
       },
       [] {}},
      {"a window under the pointer was hidden just before",
       [&] {
         TForm* box = formAt(inMain.X - 100, inMain.Y - 75);
         showAndWait(box);
         restAt(inMain);
         box->Hide();
       },
       [] {}},
      {"the pointer rests over a second window of the program",
       [&] {
         TForm* other = formAt(600, 450);
         showAndWait(other);
         restAt(other->ClientToScreen({100, 75}));
       },
       [] {}},
      {"the work fills a progress bar",
       [&] {
         auto* bar = new TProgressBar(main_);
         bar->SetBounds(10, 10, 300, 20);
         bar->SetParent(main_);
         bar->SetMax(10);
         restAt(inMain);
       },
       [&] {
         auto* bar = static_cast<TProgressBar*>(main_->Controls(main_->ControlCount() - 1));
         bar->SetPosition(bar->Position() + 1);
         bar->Update();
       }},
      {"the work runs from a click, the mouse still captured",
       [&] {
         restAt(inMain);
         SetCapture(main_->Handle());
       },
       [] {}},
      {"the work handles what is waiting now and then", [&] { restAt(inMain); },
       [&] {
         x_.MoveTo(inMain.X + 5, inMain.Y + 5);
         Application->ProcessMessages();
         x_.MoveTo(inMain.X, inMain.Y);
         Application->ProcessMessages();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Before();
    {
      TBusyCursor work;
      for (int i = 0; i < 6; ++i) {
        c.Step();
        EXPECT_TRUE(x_.CursorImage().ShowsBusy(busy_, normal_)) << "look " << i;
      }
    }
    ReleaseCapture();
    restAt(inMain);
    EXPECT_TRUE(pumpUntil([&] { return x_.CursorImage().SameImage(normal_); })) << "the pointer did not come back";
    for (Integer i = Screen->FormCount() - 1; i >= 0; --i)
      if (Screen->Forms(i) != main_) delete Screen->Forms(i);
  }
}

}  // namespace
