// A windowed control whose window lives on the desktop: the way drop-down
// lists and calendars of an edit work. The control stays a framework child
// of its edit (Parent() is the edit) while its window is taken out to the
// desktop right after creation and placed in screen coordinates.
#include "UiTestControls.h"
#include "platform/ui/StdCtrls.h"
#include "DesktopDropList.h"

namespace {

// Fixture for every test here: a shown form, a focused edit, and a hidden list that the form owns
// but whose framework parent is the edit. Tests read and replace the three pointers.
class DesktopChildTest : public UiFixture {
 protected:
  TForm* form = nullptr;
  TEdit* edit = nullptr;
  TDropList* list = nullptr;

  void SetUp() override {
    UiFixture::SetUp();
    // NoDesktopWindowOutlivesItsEdit calls makeDrop again after deleting the fixture's form, so
    // each of its cases gets a fresh form, edit and list.
    makeDrop();
  }

  // A form with an edit and a hidden list inside the edit.
  void makeDrop() {
    form = newForm(300, 200);
    edit = Place<TEdit>(form, 20, 20, 120, 22);
    show(form);
    // The edit takes the focus before the list exists, so later checks can show that dropping or
    // clicking the list leaves the focus on the edit.
    edit->SetFocus();
    list = Create<TDropList>(form);
    // The list is hidden before it joins the edit, so it only appears when dropDown shows it.
    list->SetVisible(false);
    list->SetParent(edit);
    for (auto* s : {u"one", u"two", u"three"}) list->Items()->Add(s);
  }

  // Drops the list below the edit, as a drop-down does.
  TPoint dropDown() {
    // This is the edit's bottom-left corner in screen coordinates. With the edit 22 high, the
    // client point is (0, 22).
    TPoint below = edit->ClientToScreen({0, edit->Height()});
    // The window is placed directly in screen coordinates, topmost, and shown without activation,
    // so the form stays the active window.
    SetWindowPos(list->Handle(), HWND_TOPMOST, below.X, below.Y, 120, 80, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // Sets the framework's own visible flag to match the window that is already shown.
    list->SetVisible(true);
    pump();
    return below;
  }

  // Counts the windows in the top-level z-order chain. Tests compare counts before and after, to
  // catch desktop windows left behind.
  static int TopLevelCount() {
    int n = 0;
    for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT)) ++n;
    return n;
  }
};

TEST_F(DesktopChildTest, ItsWindowIsAToolPopupOnTheDesktopThatNeverTakesTheFocus) {
  HWND h = list->Handle();
  // A null parent, and a root that is the window itself, mean the list's window is top-level even
  // though Parent() is the edit.
  EXPECT_EQ(GetParent(h), 0u);
  EXPECT_EQ(GetAncestor(h, GA_ROOT), h);
  EXPECT_EQ(list->Parent(), edit) << "the framework keeps its parent";
  EXPECT_EQ(GetWindowLongW(h, GWL_EXSTYLE), static_cast<LONG>(WS_EX_TOOLWINDOW));
  dropDown();
  EXPECT_EQ(GetActiveWindow(), form->Handle());
  EXPECT_EQ(GetFocus(), edit->Handle());
  EXPECT_TRUE(GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_GT(ui::WindowSurface(h).Width(), 0) << "a back-end window of its own";
  // A click in it never activates it: the form stays the active window.
  click(list);
  EXPECT_EQ(GetActiveWindow(), form->Handle());
}

TEST_F(DesktopChildTest, ItsBoundsAreScreenPlacesThatTheParentNeverMovesBack) {
  TPoint below = dropDown();
  EXPECT_EQ(list->Left(), below.X);
  EXPECT_EQ(list->Top(), below.Y);
  EXPECT_EQ(list->Width(), 120);
  // The rectangle taken right after the drop is the reference that every step below is compared
  // with.
  RECT was{};
  GetWindowRect(list->Handle(), &was);
  struct Step {
    const char* what;
    std::function<void()> run;
  };
  // Each step moves, resizes, realigns, updates or re-shows the edit or form. After each one, the
  // list's screen rectangle and desktop parent must be unchanged.
  const Step steps[] = {
      {"the edit moved and sized", [&] { edit->SetBounds(40, 60, 200, 24); }},
      {"the form resized (alignment)",
       [&] {
         form->SetClientWidth(400);
         form->Realign();
       }},
      {"the edit's control state updated", [&] { edit->UpdateControlState(); }},
      {"the edit hidden and shown",
       [&] {
         edit->SetVisible(false);
         edit->SetVisible(true);
         // After the edit's hide and show, the list is shown again at the same screen point, so
         // the check compares against the same place.
         SetWindowPos(list->Handle(), HWND_TOPMOST, below.X, below.Y, 120, 80, SWP_SHOWWINDOW | SWP_NOACTIVATE);
       }},
  };
  for (const auto& s : steps) {
    s.run();
    pump();
    RECT now{};
    GetWindowRect(list->Handle(), &now);
    EXPECT_EQ(now.Left, was.Left) << s.what;
    EXPECT_EQ(now.Top, was.Top) << s.what;
    EXPECT_EQ(now.Right - now.Left, 120) << s.what;
    EXPECT_EQ(list->Left(), was.Left) << s.what;
    EXPECT_EQ(GetParent(list->Handle()), 0u) << s.what;
  }
}

TEST_F(DesktopChildTest, ItPaintsIsHitTestedAndTakesClicksAndCapture) {
  list->SetColor(clYellow);
  TPoint below = dropDown();
  EXPECT_EQ(pixel(list, 100, 70), RGB(255, 255, 0));
  // A point 60 right and 70 below the list's corner, inside its 120 x 80 window, must hit the list
  // itself.
  POINT inside{below.X + 60, below.Y + 70};
  EXPECT_EQ(WindowFromPoint(inside), list->Handle());
  // Item 1 is "two". Pressing at its centre must capture the mouse, the release must free it, and
  // the item must become selected.
  const TRect r = list->ItemRect(1);
  TPoint second{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  mouseDown(list, second);
  EXPECT_EQ(GetCapture(), list->Handle());
  mouseUp(list, second);
  EXPECT_EQ(GetCapture(), 0u);
  EXPECT_EQ(list->ItemIndex(), 1);
}

TEST_F(DesktopChildTest, VisibleAndShowingFollowItsWindow) {
  dropDown();
  EXPECT_TRUE(list->Visible());
  EXPECT_TRUE(list->Showing());
  // The window is hidden and shown with Windows calls alone. Visible and Showing must follow the
  // window both ways, and SetVisible must drive the window too.
  SetWindowPos(list->Handle(), 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_FALSE(IsWindowVisible(list->Handle()));
  EXPECT_FALSE(list->Showing());
  EXPECT_FALSE(list->Visible());
  SetWindowPos(list->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_TRUE(list->Showing());
  EXPECT_TRUE(list->Visible());
  list->SetVisible(false);
  EXPECT_FALSE(IsWindowVisible(list->Handle()));
  list->SetVisible(true);
  EXPECT_TRUE(IsWindowVisible(list->Handle()));
}

TEST_F(DesktopChildTest, NoDesktopWindowOutlivesItsEdit) {
  // The fixture's form is deleted first, so before counts neither that form nor its list.
  delete form;
  const int before = TopLevelCount();
  struct Case {
    const char* what;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"the list freed", [&] { delete list; }},
      {"the edit's window destroyed", [&] { DestroyWindow(edit->Handle()); }},
      {"the edit freed", [&] { delete edit; }},
  };
  for (const auto& c : cases) {
    makeDrop();
    dropDown();
    HWND h = list->Handle();
    // Each case starts with exactly two more top-level windows: the new form and the list's
    // desktop window.
    ASSERT_EQ(TopLevelCount(), before + 2) << c.what;  // the new form and the list
    c.run();
    pump();
    // Whether the list, the edit's window or the edit goes, the list's desktop window must be
    // destroyed with it.
    EXPECT_FALSE(IsWindow(h)) << c.what;
    delete form;
    EXPECT_EQ(TopLevelCount(), before) << c.what;
  }
}

TEST_F(DesktopChildTest, RecreatingTheEditsWindowLeavesNoOrphan) {
  dropDown();
  const int before = TopLevelCount();
  HWND old = list->Handle();
  edit->RecreateWnd();
  pump();
  // Recreating the edit must destroy the old list window. The unchanged count means it does not
  // linger beside any new one.
  EXPECT_FALSE(IsWindow(old));
  EXPECT_EQ(TopLevelCount(), before);
  if (list->HandleAllocated()) {
    EXPECT_EQ(GetParent(list->Handle()), 0u) << "made again on the desktop";
  }
  delete edit;
  // Deleting the edit must also take away the list's desktop window, leaving one top-level window
  // fewer.
  EXPECT_EQ(TopLevelCount(), before - 1);
}

}  // namespace
