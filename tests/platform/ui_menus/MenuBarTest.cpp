// The form's menu bar: the client area it takes, its painting, the mouse
// (open, switch along the bar, choose, leaf items), the keyboard (Alt+letter,
// lone Alt, F10, arrows, Esc) and items changed at run time.
#include "MenuTestSupport.h"
#include "platform/core/SysUtils.h"

namespace {

struct TBarClicks : TObject {
  std::vector<std::string> log;
  std::function<void(const std::string&)> also;
  void Click(TObject* s) {
    log.push_back(StringToUtf8(static_cast<TMenuItem*>(s)->Name()));
    if (also) also(log.back());
  }
};

class MenuBarTest : public FormFixture {
 protected:
  TBarClicks clicks;
  TMainMenu* mm = nullptr;
  TMenuItem *file = nullptr, *view = nullptr, *help = nullptr;

  TMenuItem* add(TMenuItem* parent, const String& name, const String& caption) {
    auto* i = new TMenuItem(form);
    i->SetName(name);
    i->SetCaption(caption);
    i->OnClick = TNotifyEvent(&clicks, &TBarClicks::Click);
    parent->Add(i);
    return i;
  }
  // File (Open, Save), View (Zoom), Help (a leaf on the bar).
  void makeMenu() {
    mm = new TMainMenu(form);
    file = add(mm->Items(), u"File", u"&File");
    add(file, u"Open", u"&Open");
    add(file, u"Save", u"&Save");
    view = add(mm->Items(), u"View", u"&View");
    add(view, u"Zoom", u"&Zoom");
    help = add(mm->Items(), u"Help", u"&Help");
    form->SetMenu(mm);
    pump();
    clicks.log.clear();
  }
  TRect barItem(int i) {
    RECT r{};
    EXPECT_TRUE(GetMenuBarItemRect(form->Handle(), i, &r)) << "bar item " << i;
    return r;
  }
  TPoint barCenter(int i) {
    TRect r = barItem(i);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  void clickScreen(TPoint p) {
    screenMove(p);
    screenDown(p);
    screenUp(p);
  }
  TPoint itemCenter(HMENU m, int pos) {
    RECT r{};
    EXPECT_TRUE(GetMenuItemRect(0, m, static_cast<UINT>(pos), &r)) << "item " << pos << " is not shown";
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // Pixels of a colour (or, with Not, of any other colour) inside a screen
  // rectangle of the form's bar.
  int countColour(TRect screen, COLORREF colour, bool Not = false) {
    POINT o{0, 0};
    ClientToScreen(form->Handle(), &o);
    int n = 0;
    for (Integer y = screen.Top; y < screen.Bottom; ++y)
      for (Integer x = screen.Left; x < screen.Right; ++x)
        if ((pixel(form, x - o.X, y - o.Y) == colour) != Not) ++n;
    return n;
  }
};

TEST_F(MenuBarTest, TheBarTakesItsRowsFromTheClientAreaAndGivesThemBack) {
  Integer h0 = form->ClientHeight(), w0 = form->ClientWidth(), outer = form->Height();
  Integer row = GetSystemMetrics(SM_CYMENU);
  makeMenu();
  EXPECT_EQ(form->ClientHeight(), h0 - row);
  EXPECT_EQ(form->ClientWidth(), w0);
  EXPECT_EQ(form->Height(), outer);
  EXPECT_EQ(GetMenu(form->Handle()), mm->Handle());
  // The bar sits right above the client area, items left to right.
  POINT o{0, 0};
  ClientToScreen(form->Handle(), &o);
  EXPECT_EQ(barItem(0).Bottom, o.Y);
  EXPECT_EQ(barItem(0).Left, o.X);
  EXPECT_EQ(barItem(1).Left, barItem(0).Right);
  // Items that do not fit go to a second row.
  for (int i = 0; i < 12; ++i) add(mm->Items(), u"More" + IntToStr(i), u"Another item");
  pump();
  EXPECT_GE(form->ClientHeight(), 0);
  EXPECT_LE(form->ClientHeight(), h0 - 2 * row);
  EXPECT_GT(barItem(14).Top, barItem(0).Top);
  form->SetMenu(nullptr);
  pump();
  EXPECT_EQ(form->ClientHeight(), h0);
  EXPECT_EQ(GetMenu(form->Handle()), HMENU(0));
  // A menu freed while shown takes its bar with it.
  form->SetMenu(mm);
  pump();
  EXPECT_EQ(form->ClientHeight() < h0, true);
  mm->Free();
  pump();
  EXPECT_EQ(form->Menu(), nullptr);
  EXPECT_EQ(form->ClientHeight(), h0);
}

TEST_F(MenuBarTest, CaptionsArePaintedAndRunTimeChangesRedrawTheBar) {
  makeMenu();
  COLORREF text = GetSysColor(COLOR_MENUTEXT), back = GetSysColor(COLOR_MENU);
  EXPECT_GT(countColour(barItem(0), text), 0);
  EXPECT_GT(countColour(barItem(0), back, true), 10);
  Integer wide = barItem(2).Width();
  help->SetCaption(u"&Help and more");
  pump();
  EXPECT_GT(barItem(2).Width(), wide);
  WCHAR buf[64]{};
  GetMenuStringW(GetMenu(form->Handle()), 2, buf, 64, MF_BYPOSITION);
  EXPECT_EQ(String(buf), u"&Help and more");
  // Disabled: drawn grey; hidden: gone from the bar.
  TRect fileRect = barItem(0);
  file->SetEnabled(false);
  pump();
  EXPECT_EQ(countColour(fileRect, text), 0);
  EXPECT_GT(countColour(fileRect, GetSysColor(COLOR_GRAYTEXT)), 0);
  EXPECT_GT(countColour(fileRect, back, true), 10);
  file->SetVisible(false);
  pump();
  EXPECT_EQ(GetMenuItemCount(GetMenu(form->Handle())), 2);
  EXPECT_EQ(barItem(0).Left, fileRect.Left);  // View moved to the front
  mm->Items()->Remove(help);
  pump();
  EXPECT_EQ(GetMenuItemCount(GetMenu(form->Handle())), 1);
  help->Free();
}

TEST_F(MenuBarTest, AClickOpensTheSubmenuMovingAlongTheBarSwitchesAndAnItemRunsItsOnClick) {
  makeMenu();
  bool fileOpen = false, viewOpen = false, fileClosed = false;
  whenIdle({[&] {
              screenUp(barCenter(0));
              fileOpen = MenuWindowOf(file->Handle()) != 0;
              screenMove(barCenter(1));
            },
            [&] {
              viewOpen = MenuWindowOf(view->Handle()) != 0;
              fileClosed = MenuWindowOf(file->Handle()) == 0;
              clickScreen(itemCenter(view->Handle(), 0));
            }});
  screenMove(barCenter(0));
  screenDown(barCenter(0));
  pump();
  EXPECT_TRUE(fileOpen);
  EXPECT_TRUE(viewOpen);
  EXPECT_TRUE(fileClosed);
  EXPECT_FALSE(MenuLoopActive());
  // Opening a bar item's submenu runs that item's OnClick first.
  EXPECT_EQ(clicks.log, (std::vector<std::string>{"File", "View", "Zoom"}));
  EXPECT_EQ(headless().PendingSteps(), 0u);

  // A leaf on the bar runs at once; a second click on an open item closes it.
  clicks.log.clear();
  whenIdle({[&] { screenUp(barCenter(2)); }});
  screenMove(barCenter(2));
  screenDown(barCenter(2));
  pump();
  EXPECT_EQ(clicks.log, (std::vector<std::string>{"Help"}));
  clicks.log.clear();
  whenIdle({[&] {
    screenUp(barCenter(0));
    clickScreen(barCenter(0));
  }});
  screenMove(barCenter(0));
  screenDown(barCenter(0));
  pump();
  EXPECT_FALSE(MenuLoopActive());
  EXPECT_EQ(clicks.log, (std::vector<std::string>{"File"}));
}

TEST_F(MenuBarTest, KeyboardReachesTheBar) {
  struct TCase {
    const char* name;
    std::function<void(MenuBarTest&)> enter;
    std::vector<Word> keys;  // pressed while the menu is open
    std::vector<std::string> clicked;
  };
  auto altLetter = [](Word vk) { return [vk](MenuBarTest& t) { t.key(vk, {ssAlt}); }; };
  auto loneAlt = [](MenuBarTest& t) {
    t.keyDown(VK_MENU);
    t.keyUp(VK_MENU);
  };
  auto f10 = [](MenuBarTest& t) { t.key(VK_F10); };
  std::vector<TCase> cases = {
      {"Alt+F opens File on its first item", altLetter('F'), {VK_RETURN}, {"File", "Open"}},
      {"F10 then Down opens File, Down moves", f10, {VK_DOWN, VK_DOWN, VK_RETURN}, {"File", "Save"}},
      {"lone Alt, arrows along the bar to a leaf", loneAlt, {VK_RIGHT, VK_RIGHT, VK_RETURN}, {"Help"}},
      {"Right past a submenu's end opens the next", altLetter('F'), {VK_RIGHT, VK_RETURN}, {"File", "View", "Zoom"}},
      {"Left wraps to the last bar item", f10, {VK_LEFT, VK_RETURN}, {"Help"}},
      {"letter while on the bar opens that item", f10, {'V', VK_RETURN}, {"View", "Zoom"}},
      {"Esc goes back to the bar", altLetter('F'), {VK_ESCAPE, VK_RIGHT, VK_RIGHT, VK_RETURN}, {"File", "Help"}},
      {"Esc on the bar leaves", altLetter('F'), {VK_ESCAPE, VK_ESCAPE, VK_RETURN}, {"File"}},
      {"Alt leaves from a submenu", altLetter('V'), {VK_MENU}, {"View"}},
  };
  makeMenu();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    clicks.log.clear();
    whenIdle({[&] {
      for (Word k : c.keys) key(k);
    }});
    c.enter(*this);
    pump();
    EXPECT_FALSE(MenuLoopActive());
    EXPECT_EQ(clicks.log, c.clicked);
    EXPECT_EQ(headless().PendingSteps(), 0u);
  }
  // Alt+letter of a leaf runs it without opening anything.
  clicks.log.clear();
  key('H', {ssAlt});
  pump();
  EXPECT_EQ(clicks.log, (std::vector<std::string>{"Help"}));
}

TEST_F(MenuBarTest, ChangesMadeWhileTheMenuIsOpenWaitForItToClose) {
  makeMenu();
  // Filling a submenu from its parent's OnClick is the usual pattern: the
  // menu must stay open and the bar show the change afterwards.
  clicks.also = [this](const std::string& name) {
    if (name == "File") help->SetCaption(u"&Help!");
  };
  whenIdle({[&] { key(VK_RETURN); }});
  key('F', {ssAlt});
  pump();
  EXPECT_EQ(clicks.log, (std::vector<std::string>{"File", "Open"}));
  WCHAR buf[64]{};
  GetMenuStringW(GetMenu(form->Handle()), 2, buf, 64, MF_BYPOSITION);
  EXPECT_EQ(String(buf), u"&Help!");
}

}  // namespace
