// Menus: the popup menu's modal loop (mouse, keys, hotkeys, submenus, an
// outside click), OnClick from the posted command after Popup returned,
// TrackPopupMenu with and without TPM_RETURNCMD, owner drawing, automatic
// hotkeys and line reduction, shortcuts, context menus, layouts, and menu
// handles that are gone.
#include "MenuTestSupport.h"
#include "platform/core/Layout.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/winsys/WindowCore.h"

// The class registration that matches the DECLARE_CLASS in TMenuProbe's declaration sits in this
// source file, not in the shared header that other test files include.
IMPLEMENT_CLASS(TMenuProbe, TCustomControl)

namespace {

// A menu item class of its own that draws itself (as a library's item does).
class TOwnItem : public TMenuItem {
 public:
  explicit TOwnItem(TComponent* o) : TMenuItem(o) {}
  // Gets one entry per AdvancedDrawItem call: true when that call drew the item selected. The menu
  // test with images expects to find both a false entry and a true one.
  std::vector<bool> Drawn;  // selected, per call

 protected:
  // The base call comes after the record so that the standard look is still painted. Without it,
  // the highlight pixel that the images test reads would not be the system highlight.
  void AdvancedDrawItem(TCanvas* c, TRect r, TOwnerDrawState s, bool TopLevel) override {
    Drawn.push_back(s.Contains(TOwnerDrawStateItem::odSelected));
    TMenuItem::AdvancedDrawItem(c, r, s, TopLevel);
  }
};

// Derives from TObject so that TNotifyEvent can bind an instance and a member, as add does. The
// log holds the items' Name values in click order, so an item added with an empty name logs an
// empty string.
struct TClickLog : TObject {
  std::vector<std::string> log;
  // The cast assumes the sender is a menu item. In this file the handler is only bound to items,
  // in add.
  void Click(TObject* s) { log.push_back(StringToUtf8(static_cast<TMenuItem*>(s)->Name())); }
};

class MenusTest : public FormFixture {
 protected:
  TClickLog clicks;  // outlives the menus, which the form frees

  TPopupMenu* newPopup() { return new TPopupMenu(form); }
  // Creates the item with the form as its owner and points its OnClick at clicks before it joins
  // the parent. Every item built through here therefore logs its name when clicked.
  TMenuItem* add(TMenuItem* parent, const String& name, const String& caption) {
    auto* i = new TMenuItem(form);
    i->SetName(name);
    i->SetCaption(caption);
    i->OnClick = TNotifyEvent(&clicks, &TClickLog::Click);
    parent->Add(i);
    return i;
  }
  // GetMenuItemRect is given no window, and the result is passed to screenMove as a screen point.
  // If the item is not on screen, for example when its submenu is not open yet, the check fails
  // and the zeroed rect yields (0,0). Example: a rect of 300,200,420,230 gives the centre 360,215.
  TPoint itemCenter(HMENU m, int pos) {
    RECT r{};
    EXPECT_TRUE(GetMenuItemRect(0, m, static_cast<UINT>(pos), &r)) << "item " << pos << " is not shown";
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  void hoverItem(HMENU m, int pos) { screenMove(itemCenter(m, pos)); }
  // Moving before pressing lets the menu select the item under the pointer first, as a real
  // pointer would.
  void clickItem(HMENU m, int pos, Integer button = 0) {
    TPoint p = itemCenter(m, pos);
    screenMove(p);
    screenDown(p, button);
    screenUp(p, button);
  }
  // Returns captions as stored, with their & markers, so the hotkey tests can see which letter was
  // chosen.
  std::vector<std::string> captions(TMenuItem* parent) {
    std::vector<std::string> r;
    for (Integer i = 0; i < parent->Count(); ++i) r.push_back(StringToUtf8(parent->Items(i)->Caption()));
    return r;
  }
};

// "returned" is logged right after Popup and before pump. The expected order {"returned","Save"}
// therefore shows that OnClick only runs once the posted command is handled.
TEST_F(MenusTest, PopupReturnsFirstThenTheChosenItemsOnClickRunsFromThePostedCommand) {
  TPopupMenu* pm = newPopup();
  add(pm->Items(), u"Open", u"Open");
  add(pm->Items(), u"Save", u"Save");
  HWND focusWhileOpen = 0, activeWhileOpen = 0;
  // This step runs while the menu is open, so it records the focus and the active window of that
  // moment before choosing Save.
  whenIdle({[&] {
    focusWhileOpen = GetFocus();
    activeWhileOpen = GetActiveWindow();
    clickItem(pm->Handle(), 1);
  }});
  pm->Popup(300, 200);
  clicks.log.push_back("returned");
  // Popup has come back, so the menu loop must already have ended.
  EXPECT_FALSE(MenuLoopActive());
  pump();
  EXPECT_EQ(clicks.log, (std::vector<std::string>{"returned", "Save"}));
  // The menu never took the activation or the focus.
  EXPECT_EQ(focusWhileOpen, probe->Handle());
  EXPECT_EQ(activeWhileOpen, form->Handle());
  EXPECT_EQ(GetFocus(), probe->Handle());
}

// Each case closes the same one-item menu in its own way. Nothing may be clicked, the probe must
// log no mouse or key event, and no queued step may be left over.
TEST_F(MenusTest, EscapeAndAnOutsideClickCloseWithoutChoosingAndTheClickGoesNoFurther) {
  struct TCase {
    const char* name;
    std::function<void()> close;
  };
  const TCase cases[] = {
      {"escape", [this] { key(VK_ESCAPE); }},
      {"outside click", [this] { click(probe); }},
      {"outside right click", [this] { click(probe, {}, TMouseButton::mbRight); }},
  };
  // Each case builds a fresh popup and frees it at the end, so the cases share nothing but the
  // form and the probe.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TPopupMenu* pm = newPopup();
    add(pm->Items(), u"A", u"A");
    probe->Log.clear();
    clicks.log.clear();
    whenIdle({[&] { c.close(); }});
    pm->Popup(300, 200);
    pump();
    EXPECT_TRUE(clicks.log.empty());
    EXPECT_TRUE(probe->Log.empty()) << probe->Log.front();
    EXPECT_EQ(headless().PendingSteps(), 0u);
    pm->Free();
  }
}

// The items are: Open (hotkey O), a separator, Save, a disabled item, and Quit (caption E&xit).
// The first Down selects Open, the next skips the separator to Save, Up with nothing selected
// wraps to Quit. 'S' picks Save, which has no & of its own. Three Downs land on the disabled item,
// so Enter does nothing and Escape closes.
TEST_F(MenusTest, KeysMoveOverSeparatorsHotkeysChooseAndDisabledItemsDoNothing) {
  struct TCase {
    const char* name;
    std::vector<Word> keys;  // virtual keys, or letters for their characters
    std::vector<std::string> clicked;
  };
  const TCase cases[] = {
      {"down enter", {VK_DOWN, VK_RETURN}, {"Open"}},
      {"down twice skips the separator", {VK_DOWN, VK_DOWN, VK_RETURN}, {"Save"}},
      {"up wraps to the last item", {VK_UP, VK_RETURN}, {"Quit"}},
      {"hotkey of the caption", {'X'}, {"Quit"}},
      {"hotkey given automatically", {'S'}, {"Save"}},
      {"disabled item: enter does nothing", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE}, {}},
      {"unknown letter beeps and stays open", {'Z', VK_ESCAPE}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TPopupMenu* pm = newPopup();
    add(pm->Items(), u"Open", u"&Open");
    add(pm->Items(), u"N1", u"-");
    add(pm->Items(), u"Save", u"Save");
    add(pm->Items(), u"Disabled", u"Disabled")->SetEnabled(false);
    add(pm->Items(), u"Quit", u"E&xit");
    clicks.log.clear();
    whenIdle({[&] {
      for (Word k : c.keys) key(k);
    }});
    pm->Popup(300, 200);
    // Popup only returns once its loop has ended, so every queued key has already been handled.
    EXPECT_FALSE(MenuLoopActive());
    pump();
    EXPECT_EQ(clicks.log, c.clicked);
    pm->Free();
  }
}

// Opening a submenu fires its parent item's OnClick. Hovering File opens it, hovering Recent
// (position 1 of File's submenu) opens that, and clicking a.txt chooses it, giving File, Recent,
// ATxt.
TEST_F(MenusTest, SubmenusOpenOnHoverAndByKeysAndTheirParentsOnClickFiresOnOpening) {
  TPopupMenu* pm = newPopup();
  TMenuItem* file = add(pm->Items(), u"File", u"File");
  add(file, u"New", u"New");
  TMenuItem* recent = add(file, u"Recent", u"Recent");
  add(recent, u"ATxt", u"a.txt");
  add(pm->Items(), u"Quit", u"Quit");

  whenIdle({[&] { hoverItem(pm->Handle(), 0); },
            [&] { hoverItem(file->Handle(), 1); },
            [&] { clickItem(recent->Handle(), 0); }});
  pm->Popup(300, 200);
  pump();
  EXPECT_EQ(clicks.log, (std::vector<std::string>{"File", "Recent", "ATxt"}));

  // Right opens the submenu on its first item, Left closes it again, Enter
  // on a submenu's item opens it.
  clicks.log.clear();
  whenIdle({[&] {
    // Trace: Down selects File, Right opens it (File), Left closes it, Right opens it again
    // (File), Down moves from New to Recent, Enter opens Recent (Recent), Enter chooses a.txt
    // (ATxt).
    for (Word k : {VK_DOWN, VK_RIGHT, VK_LEFT, VK_RIGHT, VK_DOWN, VK_RETURN, VK_RETURN}) key(k);
  }});
  pm->Popup(300, 200);
  pump();
  EXPECT_EQ(clicks.log, (std::vector<std::string>{"File", "File", "Recent", "ATxt"}));

  // Escape closes one level at a time.
  clicks.log.clear();
  whenIdle({[&] {
    // Trace: Down selects File, Right opens it (File), Escape closes only the submenu and leaves
    // File selected, Down moves to Quit, Enter chooses it.
    for (Word k : {VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_DOWN, VK_RETURN}) key(k);
  }});
  pm->Popup(300, 200);
  pump();
  EXPECT_EQ(clicks.log, (std::vector<std::string>{"File", "Quit"}));
}

// The hint "Save|Saves the list" carries the long part after the bar. It is read while Save is
// hovered, and the application hint is read again once Popup has returned and expected to be
// empty.
TEST_F(MenusTest, TheSelectedItemsLongHintBecomesTheApplicationsHint) {
  TPopupMenu* pm = newPopup();
  add(pm->Items(), u"Save", u"Save")->SetHint(u"Save|Saves the list");
  add(pm->Items(), u"Quit", u"Quit");
  String during, after;
  whenIdle({[&] { hoverItem(pm->Handle(), 0); },
            [&] {
              during = Application->Hint();
              key(VK_ESCAPE);
            }});
  pm->Popup(300, 200);
  after = Application->Hint();
  EXPECT_EQ(during, u"Saves the list");
  EXPECT_EQ(after, u"");
}

// The first step clicks the disabled item and then the separator. The second step checks that the
// loop is still running and only then clicks On, which must be the only click logged.
TEST_F(MenusTest, ClickingADisabledItemOrASeparatorKeepsTheMenuOpen) {
  TPopupMenu* pm = newPopup();
  add(pm->Items(), u"Off", u"Off")->SetEnabled(false);
  add(pm->Items(), u"N1", u"-");
  add(pm->Items(), u"On", u"On");
  bool openAfter = false;
  whenIdle({[&] {
    clickItem(pm->Handle(), 0);
    clickItem(pm->Handle(), 1);
  },
            [&] {
              openAfter = MenuLoopActive();
              clickItem(pm->Handle(), 2);
            }});
  pm->Popup(300, 200);
  pump();
  EXPECT_TRUE(openAfter);
  EXPECT_EQ(clicks.log, (std::vector<std::string>{"On"}));
}

// With TPM_RETURNCMD the chosen id comes back as the result (102 for the second item) and no
// WM_COMMAND arrives, even after pump. The form still gets the enter, init, uninit and exit
// notifications in that order.
TEST_F(MenusTest, TrackPopupMenuReturnsTheCommandOrPostsIt) {
  HMENU m = CreatePopupMenu();
  AppendMenuW(m, MF_STRING, 101, u"One");
  AppendMenuW(m, MF_STRING, 102, u"Two");
  UiFixture::MessageSpy spy(form->Handle());

  whenIdle({[&] { clickItem(m, 1); }});
  EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 300, 200, 0, form->Handle(), nullptr), 102);
  pump();
  EXPECT_TRUE(spy.Only({WM_COMMAND}).empty());
  EXPECT_EQ(spy.Only({WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_UNINITMENUPOPUP, WM_EXITMENULOOP}),
            (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_UNINITMENUPOPUP, WM_EXITMENULOOP}));

  // Without TPM_RETURNCMD the call returns TRUE. The WM_COMMAND for id 101 is posted, so the spy
  // sees it only after pump, and the id is in the low word of wParam.
  spy.Clear();
  whenIdle({[&] { clickItem(m, 0); }});
  EXPECT_EQ(TrackPopupMenu(m, TPM_LEFTALIGN, 300, 200, 0, form->Handle(), nullptr), TRUE);
  EXPECT_TRUE(spy.Only({WM_COMMAND}).empty());  // posted, not yet handled
  pump();
  ASSERT_EQ(spy.Only({WM_COMMAND}).size(), 1u);
  for (auto& msg : spy.Messages)
    if (msg.Msg == WM_COMMAND) {
      EXPECT_EQ(LOWORD(msg.WParam), 101);
    }

  // Cancelled: 0 either way; TPM_NONOTIFY sends nothing.
  spy.Clear();
  // Escape cancels. With TPM_NONOTIFY the form gets neither the loop notifications nor a command.
  whenIdle({[&] { key(VK_ESCAPE); }});
  EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD | TPM_NONOTIFY, 300, 200, 0, form->Handle(), nullptr), 0);
  pump();
  EXPECT_TRUE(spy.Only({WM_COMMAND, WM_ENTERMENULOOP, WM_INITMENUPOPUP}).empty());
  DestroyMenu(m);
}

// The point lies 5 pixels inside the screen's bottom-right corner, so a menu opening down and to
// the right would not fit. The menu is expected to flip so that its right and bottom edges meet
// the point.
TEST_F(MenusTest, AMenuOpensOnTheOtherSideOfThePointWhenItDoesNotFit) {
  HMENU m = CreatePopupMenu();
  AppendMenuW(m, MF_STRING, 1, u"Item");
  TRect screen = headless().ScreenRect();
  RECT r{};
  whenIdle({[&] {
    GetWindowRect(MenuWindowOf(m), &r);
    key(VK_ESCAPE);
  }});
  TrackPopupMenu(m, 0, screen.Right - 5, screen.Bottom - 5, 0, form->Handle(), nullptr);
  EXPECT_EQ(r.Right, screen.Right - 5);
  EXPECT_EQ(r.Bottom, screen.Bottom - 5);
  DestroyMenu(m);
}

// OnMeasureItem sets every item to 120 by 30, and OnAdvancedDrawItem fills lime, or red when
// selected. The rects check the size and that item B starts where item A ends.
TEST_F(MenusTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheirItems) {
  TPopupMenu* pm = newPopup();
  pm->SetOwnerDraw(true);
  struct TDraw : TObject {
    std::vector<bool> selected;
    void Measure(TObject*, TCanvas*, Integer& w, Integer& h) {
      w = 120;
      h = 30;
    }
    void Draw(TObject*, TCanvas* c, TRect r, TOwnerDrawState s) {
      bool sel = s.Contains(TOwnerDrawStateItem::odSelected);
      selected.push_back(sel);
      c->Brush()->SetColor(sel ? clRed : clLime);
      c->FillRect(r);
    }
  } draw;
  for (const char16_t* n : {u"A", u"B"}) {
    TMenuItem* i = add(pm->Items(), n, n);
    i->OnMeasureItem = TMenuMeasureItemEvent(&draw, &TDraw::Measure);
    i->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent(&draw, &TDraw::Draw);
  }
  RECT r0{}, r1{};
  DWORD before = 0, after = 0;
  whenIdle({[&] {
    GetMenuItemRect(0, pm->Handle(), 0, &r0);
    GetMenuItemRect(0, pm->Handle(), 1, &r1);
    // The pixel at (10,10) of the menu window falls inside item A, which is 30 high. PixelRGB
    // packs the colour as 0xRRGGBB, so lime reads 0x00FF00 and red reads 0xFF0000.
    before = ui::WindowSurface(MenuWindowOf(pm->Handle())).PixelRGB(10, 10);
    hoverItem(pm->Handle(), 0);
  },
            [&] {
              after = ui::WindowSurface(MenuWindowOf(pm->Handle())).PixelRGB(10, 10);
              key(VK_ESCAPE);
            }});
  pm->Popup(300, 200);
  EXPECT_EQ(r0.Bottom - r0.Top, 30);
  EXPECT_EQ(r0.Right - r0.Left, 120);
  EXPECT_EQ(r1.Top, r0.Bottom);
  EXPECT_EQ(before, 0x00FF00u);
  EXPECT_EQ(after, 0xFF0000u);
  EXPECT_NE(std::find(draw.selected.begin(), draw.selected.end(), true), draw.selected.end());
}

// Both pixels lie 2 pixels inside their item's top-left corner, converted from screen to window
// coordinates by subtracting the window's origin. The hovered item B must show the system
// highlight and item A the menu colour.
TEST_F(MenusTest, StandardItemsDrawTheHighlightOfTheSelectedItemOnly) {
  TPopupMenu* pm = newPopup();
  add(pm->Items(), u"A", u"Alpha");
  add(pm->Items(), u"B", u"Beta");
  DWORD sel = 0, other = 0;
  whenIdle({[&] { hoverItem(pm->Handle(), 1); },
            [&] {
              RECT a{}, b{};
              GetMenuItemRect(0, pm->Handle(), 0, &a);
              GetMenuItemRect(0, pm->Handle(), 1, &b);
              RECT w{};
              GetWindowRect(MenuWindowOf(pm->Handle()), &w);
              TSurface s = ui::WindowSurface(MenuWindowOf(pm->Handle()));
              sel = s.PixelRGB(b.Left - w.Left + 2, b.Top - w.Top + 2);
              other = s.PixelRGB(a.Left - w.Left + 2, a.Top - w.Top + 2);
              key(VK_ESCAPE);
            }});
  pm->Popup(300, 200);
  COLORREF hl = GetSysColor(COLOR_HIGHLIGHT), menu = GetSysColor(COLOR_MENU);
  // GetSysColor returns a COLORREF with red in the low byte, so the channels are repacked as
  // 0xRRGGBB to compare with PixelRGB.
  EXPECT_EQ(sel, (DWORD(GetRValue(hl)) << 16) | (DWORD(GetGValue(hl)) << 8) | GetBValue(hl));
  EXPECT_EQ(other, (DWORD(GetRValue(menu)) << 16) | (DWORD(GetGValue(menu)) << 8) | GetBValue(menu));
}

TEST_F(MenusTest, AMenuWithImagesDrawsItsItemsThroughTheItemClasses) {
  // Images make the items owner-drawn: a derived item's drawing runs, and
  // the standard look it falls back on highlights the selected item.
  TPopupMenu* pm = newPopup();
  // An empty image list is enough to give the menu images, which makes its items owner-drawn and
  // routes them through TOwnItem's AdvancedDrawItem.
  auto* images = new TImageList(form);
  pm->SetImages(images);
  auto* own = new TOwnItem(form);
  own->SetCaption(u"Own");
  pm->Items()->Add(own);
  add(pm->Items(), u"Plain", u"Plain");
  DWORD sel = 0;
  whenIdle({[&] { hoverItem(pm->Handle(), 0); },
            [&] {
              RECT a{}, w{};
              GetMenuItemRect(0, pm->Handle(), 0, &a);
              GetWindowRect(MenuWindowOf(pm->Handle()), &w);
              // The hovered item's pixel is taken 4 pixels inside its right edge and 2 below its
              // top, in window coordinates.
              sel = ui::WindowSurface(MenuWindowOf(pm->Handle())).PixelRGB(a.Right - w.Left - 4, a.Top - w.Top + 2);
              clickItem(pm->Handle(), 0);
            }});
  pm->Popup(300, 200);
  EXPECT_NE(std::find(own->Drawn.begin(), own->Drawn.end(), false), own->Drawn.end());
  EXPECT_NE(std::find(own->Drawn.begin(), own->Drawn.end(), true), own->Drawn.end());
  COLORREF hl = GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_EQ(sel, (DWORD(GetRValue(hl)) << 16) | (DWORD(GetGValue(hl)) << 8) | GetBValue(hl));
}

// For each alignment, the chosen edge (left or right) or the centre of the menu window must be at
// x = 600, and the top at y = 200.
TEST_F(MenusTest, PopupAlignmentPutsTheMenusLeftRightOrCentreAtThePoint) {
  struct TCase {
    TPopupAlignment align;
    int expect;  // 0 left edge, 1 right edge, 2 centre at x
  };
  for (TCase c : {TCase{TPopupAlignment::paLeft, 0}, TCase{TPopupAlignment::paRight, 1},
                  TCase{TPopupAlignment::paCenter, 2}}) {
    TPopupMenu* pm = newPopup();
    add(pm->Items(), String(), u"Some item");
    pm->SetAlignment(c.align);
    RECT r{};
    whenIdle({[&] {
      GetWindowRect(MenuWindowOf(pm->Handle()), &r);
      key(VK_ESCAPE);
    }});
    pm->Popup(600, 200);
    // The centre is halved with integer division. Example: Left 540 and Right 661 give 600, so a
    // tolerance of 1 absorbs an odd width.
    Integer at = c.expect == 0 ? r.Left : c.expect == 1 ? r.Right : (r.Left + r.Right) / 2;
    EXPECT_NEAR(at, 600, 1);
    EXPECT_EQ(r.Top, 200);
    pm->Free();
  }
}

// Each caption gets the first letter not taken yet, ignoring case. Copy takes C. Cut, finding C
// taken, takes u. Paste takes P. &Delete keeps D. The separator is left alone. Dup finds D, u and
// p all taken and stays unmarked. The CJK caption also stays unmarked.
TEST_F(MenusTest, AutomaticHotkeysTakeAFreeLetterOfTheCaption) {
  TPopupMenu* pm = newPopup();
  for (const char16_t* c : {u"Copy", u"Cut", u"Paste", u"&Delete", u"-", u"Dup", u"大宗郵件"})
    add(pm->Items(), String(), c);
  pm->Items()->RethinkHotkeys();
  EXPECT_EQ(captions(pm->Items()),
            (std::vector<std::string>{"&Copy", "C&ut", "&Paste", "&Delete", "-", "Dup", "大宗郵件"}));

  // With the menu on maManual, nothing is marked, not even the item set to maAutomatic.
  TPopupMenu* manual = newPopup();
  manual->SetAutoHotkeys(TMenuAutoFlag::maManual);
  add(manual->Items(), String(), u"Copy");
  TMenuItem* forced = add(manual->Items(), String(), u"Cut");
  forced->SetAutoHotkeys(TMenuItemAutoFlag::maAutomatic);
  manual->Items()->RethinkHotkeys();
  EXPECT_EQ(captions(manual->Items()), (std::vector<std::string>{"Copy", "Cut"}));
}

// Case one hides the leading separator, the trailing one and one of the doubled pair, leaving A,
// -, B: 3 items. Case two has nothing to hide. Case three hides both separators. Under maManual
// every item shows again.
TEST_F(MenusTest, LineReductionHidesSeparatorsAtTheEndsAndDoubledOnes) {
  struct TCase {
    std::vector<const char16_t*> items;
    int shown;
  };
  const TCase cases[] = {
      {{u"-", u"A", u"-", u"-", u"B", u"-"}, 3},
      {{u"A", u"-", u"B"}, 3},
      {{u"-", u"-"}, 0},
  };
  for (const TCase& c : cases) {
    TPopupMenu* pm = newPopup();
    for (auto* t : c.items) add(pm->Items(), String(), t);
    pm->Items()->RethinkLines();
    EXPECT_EQ(GetMenuItemCount(pm->Handle()), c.shown);
    pm->SetAutoLineReduction(TMenuAutoFlag::maManual);
    pm->Items()->RethinkLines();
    EXPECT_EQ(GetMenuItemCount(pm->Handle()), static_cast<int>(c.items.size()));
    pm->Free();
  }
}

// Each text must map both ways: shortcut to text and text back to the same shortcut.
TEST_F(MenusTest, ShortCutTexts) {
  struct TCase {
    TShortCut sc;
    const char16_t* text;
  };
  const TCase cases[] = {
      {static_cast<TShortCut>(scCtrl | 'S'), u"Ctrl+S"},
      {static_cast<TShortCut>(scShift | scCtrl | VK_F5), u"Shift+Ctrl+F5"},
      {VK_DELETE, u"Del"},
      {static_cast<TShortCut>(scAlt | VK_RETURN), u"Alt+Enter"},
      {static_cast<TShortCut>(scCtrl | VK_NUMPAD3), u"Ctrl+Num 3"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(ShortCutToText(c.sc), c.text);
    EXPECT_EQ(TextToShortCut(c.text), c.sc);
  }
  // Modifier names parse without regard to case, and an unknown key name gives 0.
  EXPECT_EQ(TextToShortCut(u"ctrl+s"), scCtrl | 'S');
  EXPECT_EQ(TextToShortCut(u"Ctrl+Bogus"), 0);
  // A doubled && stands for a literal ampersand, so it is not taken as a hotkey marker. In
  // GetHotkey the && is skipped and x is found.
  EXPECT_EQ(StripHotkey(u"&Save && Exit"), u"Save & Exit");
  EXPECT_EQ(GetHotkey(u"Save && E&xit"), u"x");
}

// The focused probe's popup menu answers shortcuts, including those of items inside a submenu
// (Copy under Edit).
TEST_F(MenusTest, ShortcutsOfTheFocusedControlsPopupMenuRunTheEnabledItem) {
  TPopupMenu* pm = newPopup();
  add(pm->Items(), u"Save", u"Save")->SetShortCut(static_cast<TShortCut>(scCtrl | 'S'));
  TMenuItem* sub = add(pm->Items(), u"Edit", u"Edit");
  add(sub, u"Copy", u"Copy")->SetShortCut(static_cast<TShortCut>(scCtrl | 'C'));
  add(pm->Items(), u"Off", u"Off")->SetShortCut(static_cast<TShortCut>(scCtrl | 'D'));
  // Position 2 is the Off item (Save 0, Edit 1, Off 2). Because it is disabled, Ctrl+D reaches the
  // probe as a KeyDown of 68, the code of 'D'.
  pm->Items()->Items(2)->SetEnabled(false);
  probe->SetPopupMenu(pm);
  key('S', {ssCtrl});
  key('C', {ssCtrl});
  probe->Log.clear();
  key('D', {ssCtrl});
  EXPECT_EQ(clicks.log, (std::vector<std::string>{"Save", "Copy"}));
  // The disabled item's key reaches the control.
  EXPECT_NE(std::find(probe->Log.begin(), probe->Log.end(), "KeyDown 68"), probe->Log.end());
}

// A right click shows the probe's menu once. The menu records the probe as its PopupComponent and
// the click converted to screen coordinates as its PopupPoint.
TEST_F(MenusTest, ARightClickShowsTheControlsPopupMenuAtThePointer) {
  TPopupMenu* pm = newPopup();
  add(pm->Items(), u"A", u"A");
  int popups = 0;
  struct TPop : TObject {
    int* n;
    void Popup(TObject*) { ++*n; }
  } pop;
  pop.n = &popups;
  pm->OnPopup = TNotifyEvent(&pop, &TPop::Popup);
  probe->SetPopupMenu(pm);
  whenIdle({[&] { key(VK_ESCAPE); }});
  clickAt(probe, {5, 6}, {}, TMouseButton::mbRight);
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(pm->PopupComponent(), probe);
  EXPECT_EQ(pm->PopupPoint(), probe->ClientToScreen({5, 6}));
  // AutoPopup off: no menu.
  pm->SetAutoPopup(false);
  clickAt(probe, {5, 6}, {}, TMouseButton::mbRight);
  EXPECT_EQ(popups, 1);
}

// A control that prepares its menu for what lies under the pointer (as a
// rich edit adds an object's verbs): WM_CONTEXTMENU shows what it prepares,
// once per click, and a control that prepares none shows nothing.
class TPreparingProbe : public TMenuProbe {
 public:
  using TMenuProbe::TMenuProbe;
  TPopupMenu* Prepared = nullptr;  // nil: the control's PopupMenu
  bool Refuse = false;
  Integer Asked = 0;
  // Each call counts itself, including refused ones, and appends a new item numbered by that count
  // to the menu it returns. Items therefore pile up on the menu across calls, and returning null
  // means no menu is shown.
  TPopupMenu* GetPopupMenu() override {
    ++Asked;
    if (Refuse) return nullptr;
    TPopupMenu* m = Prepared ? Prepared : PopupMenu();
    auto* extra = new TMenuItem(m);
    extra->SetCaption(u"Under the pointer " + IntToStr(Asked));
    m->Items()->Add(extra);
    return m;
  }
};

// The first right click shows own plus "Under the pointer 1". After Prepared is set, the second
// shows other plus "Under the pointer 2". Each queued step records one menu and closes it.
TEST_F(MenusTest, TheContextMenuIsTheOneTheControlPreparesForTheClick) {
  auto* p = new TPreparingProbe(form);
  p->SetParent(form);
  p->SetBounds(120, 10, 80, 40);
  TPopupMenu* own = newPopup();
  add(own->Items(), u"Own", u"Own");
  TPopupMenu* other = newPopup();
  add(other->Items(), u"Other", u"Other");
  p->SetPopupMenu(own);
  std::vector<std::vector<std::string>> shown;
  whenIdle({[&] {
              shown.push_back(captions(own->Items()));
              key(VK_ESCAPE);
            },
            [&] {
              shown.push_back(captions(other->Items()));
              key(VK_ESCAPE);
            }});
  clickAt(p, {5, 6}, {}, TMouseButton::mbRight);
  EXPECT_EQ(p->Asked, 1);
  p->Prepared = other;
  clickAt(p, {5, 6}, {}, TMouseButton::mbRight);
  EXPECT_EQ(p->Asked, 2);
  // (Automatic hotkeys mark the first letters.)
  EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{{"&Own", "&Under the pointer 1"},
                                                          {"&Other", "&Under the pointer 2"}}));
  // Nothing prepared, nothing shown (no step is left to close a menu).
  p->Refuse = true;
  // The control refuses, so GetPopupMenu is still asked (Asked becomes 3) but no menu opens and no
  // third caption list is recorded.
  clickAt(p, {5, 6}, {}, TMouseButton::mbRight);
  EXPECT_EQ(p->Asked, 3);
  EXPECT_EQ(shown.size(), 2u);
}

// The choice is posted while the menu is open, but the menu is freed before pump handles the
// command, so no OnClick may run.
TEST_F(MenusTest, ACommandArrivingAfterTheMenuWasFreedDoesNothing) {
  TPopupMenu* pm = newPopup();
  add(pm->Items(), u"A", u"A");
  whenIdle({[&] { clickItem(pm->Handle(), 0); }});
  pm->Popup(300, 200);
  pm->Free();  // its items go with it
  EXPECT_EQ(form->FindComponent(u"A"), nullptr);
  pump();
  EXPECT_TRUE(clicks.log.empty());
}

// R1 to R3 share group 1, so checking R3 unchecks R1. Other, a radio item in group 0, stays
// checked.
TEST_F(MenusTest, RadioItemsOfAGroupUncheckEachOtherAndAutoCheckToggles) {
  TPopupMenu* pm = newPopup();
  std::vector<TMenuItem*> r;
  for (const char16_t* n : {u"R1", u"R2", u"R3"}) {
    TMenuItem* i = add(pm->Items(), n, n);
    i->SetRadioItem(true);
    i->SetGroupIndex(1);
    r.push_back(i);
  }
  TMenuItem* other = add(pm->Items(), u"Other", u"Other");
  other->SetRadioItem(true);
  other->SetChecked(true);
  r[0]->SetChecked(true);
  r[2]->SetChecked(true);
  EXPECT_FALSE(r[0]->Checked());
  EXPECT_TRUE(r[2]->Checked());
  EXPECT_TRUE(other->Checked());  // group 0 is no group
  TMenuItem* toggle = add(pm->Items(), u"Toggle", u"Toggle");
  toggle->SetAutoCheck(true);
  // AutoCheck makes each Click flip Checked, on and then off.
  toggle->Click();
  EXPECT_TRUE(toggle->Checked());
  toggle->Click();
  EXPECT_FALSE(toggle->Checked());
  // The native menu also shows R3 as checked, looked up by its Command id.
  EXPECT_EQ(GetMenuState(pm->Handle(), r[2]->Command(), MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
}

// The layout nests N2 inside N1 inside the popup. A top-level item's parent component is the menu,
// and a nested item's is the item above it, while GetParentMenu still returns the popup.
TEST_F(MenusTest, MenusReadFromALayoutKeepTheirItemTree) {
  RegisterUiClasses();
  TForm* f = TForm::CreateNew<TForm>(Application);
  ReadLayout(f,
             "object Form2: TForm\n"
             "  object PopupMenu1: TPopupMenu\n"
             "    AutoHotkeys = maManual\n"
             "    object N4: TMenuItem\n"
             "      Caption = '大宗郵件'\n"
             "    end\n"
             "    object N1: TMenuItem\n"
             "      Caption = 'Sub'\n"
             "      object N2: TMenuItem\n"
             "        Caption = 'Inner'\n"
             "        ShortCut = 16467\n"
             "        Checked = True\n"
             "      end\n"
             "    end\n"
             "  end\n"
             "end\n",
             u"test");
  auto* pm = DynCast<TPopupMenu>(f->FindComponent(u"PopupMenu1"));
  ASSERT_NE(pm, nullptr);
  EXPECT_EQ(pm->AutoHotkeys(), TMenuAutoFlag::maManual);
  ASSERT_EQ(pm->Items()->Count(), 2);
  EXPECT_EQ(pm->Items()->Items(0)->Caption(), u"大宗郵件");
  TMenuItem* inner = pm->Items()->Items(1)->Items(0);
  EXPECT_EQ(inner->Name(), u"N2");
  EXPECT_EQ(inner->ShortCut(), scCtrl | 'S');
  EXPECT_TRUE(inner->Checked());
  EXPECT_EQ(inner->GetParentMenu(), pm);
  EXPECT_EQ(inner->GetParentComponent(), pm->Items()->Items(1));
  EXPECT_EQ(pm->Items()->Items(0)->GetParentComponent(), pm);
}

TEST_F(MenusTest, CallsOnGoneMenusFailCleanly) {
  HMENU m = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  HMENU kept = CreatePopupMenu();
  AppendMenuW(m, MF_POPUP, sub, u"Sub");
  AppendMenuW(m, MF_POPUP, kept, u"Kept");
  AppendMenuW(kept, MF_STRING, 7, u"x");
  // Removing by position detaches Kept from m without destroying it, so Kept survives m's
  // DestroyMenu while Sub, still attached, is destroyed with m.
  EXPECT_TRUE(RemoveMenu(m, 1, MF_BYPOSITION));  // keeps the submenu
  EXPECT_TRUE(IsMenu(kept));
  EXPECT_TRUE(DestroyMenu(m));
  EXPECT_FALSE(IsMenu(sub));  // went with its menu
  // On the destroyed handle m: the second DestroyMenu and AppendMenuW return false, the count and
  // the state read -1, and TrackPopupMenu returns 0.
  EXPECT_FALSE(DestroyMenu(m));
  EXPECT_FALSE(AppendMenuW(m, MF_STRING, 1, u"a"));
  EXPECT_EQ(GetMenuItemCount(m), -1);
  EXPECT_EQ(GetMenuState(m, 0, MF_BYPOSITION), static_cast<UINT>(-1));
  EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 0, 0, 0, form->Handle(), nullptr), 0);
  // Appending the destroyed m to Kept as a submenu fails and leaves Kept unchanged: id 7 at
  // position 0 and -1 for position 5, which is past its end.
  EXPECT_FALSE(AppendMenuW(kept, MF_POPUP, m, u"gone"));
  EXPECT_EQ(GetMenuItemID(kept, 0), 7u);
  EXPECT_EQ(GetMenuItemID(kept, 5), static_cast<UINT>(-1));
  // A second menu loop while one runs is refused.
  BOOL nested = TRUE;
  // This step runs inside the outer TrackPopupMenu's loop, so its own call is expected to return
  // FALSE before Escape closes the outer menu.
  whenIdle({[&] {
    nested = TrackPopupMenu(kept, TPM_RETURNCMD, 0, 0, 0, form->Handle(), nullptr);
    key(VK_ESCAPE);
  }});
  TrackPopupMenu(kept, TPM_RETURNCMD, 300, 200, 0, form->Handle(), nullptr);
  EXPECT_EQ(nested, FALSE);
  DestroyMenu(kept);
}

TEST_F(MenusTest, MenuItemInfoRoundTrip) {
  HMENU m = CreatePopupMenu();
  MENUITEMINFOW mi;
  mi.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE | MIIM_DATA | MIIM_FTYPE;
  Char text[] = u"Hello";
  mi.dwTypeData = text;
  mi.wID = 42;
  mi.fState = MFS_CHECKED | MFS_DEFAULT;
  mi.dwItemData = 99;
  ASSERT_TRUE(InsertMenuItemW(m, 0, TRUE, &mi));
  // The buffer holds 4 chars, so only "Hel" plus a terminator fits, while cch comes back as 5, the
  // full length of "Hello".
  Char buf[4];
  MENUITEMINFOW out;
  out.fMask = mi.fMask;
  out.dwTypeData = buf;
  out.cch = 4;
  ASSERT_TRUE(GetMenuItemInfoW(m, 42, FALSE, &out));
  EXPECT_EQ(String(buf), u"Hel");  // cut to the buffer
  EXPECT_EQ(out.cch, 5u);
  EXPECT_EQ(out.wID, 42u);
  EXPECT_EQ(out.dwItemData, 99u);
  EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), 42u);
  // CheckMenuItem and EnableMenuItem return the state before the change: checked, then 0 for
  // enabled. The final state keeps MFS_DEFAULT next to MF_GRAYED.
  EXPECT_EQ(CheckMenuItem(m, 42, MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(EnableMenuItem(m, 0, MF_BYPOSITION | MF_GRAYED), 0);
  EXPECT_EQ(GetMenuState(m, 42, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED | MFS_DEFAULT));
  DestroyMenu(m);
}

}  // namespace
