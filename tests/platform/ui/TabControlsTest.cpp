// The tab strips driven as a user drives them: clicks on tabs at the top
// and at the bottom, Left and Right, Ctrl+Tab and Ctrl+Shift+Tab, "&"
// accelerators, an OnChanging veto; sheets without a tab; a form placing
// both strips from its layout; and both looks, classic and themed.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UiTestControls.h"
#include "platform/core/Layout.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/StdCtrls.h"

namespace {

// Events of a strip handed to functions of the test.
class TTabEvents : public TObject {
 public:
  // Both are std::function slots that a test may set or replace at any time. An empty slot makes
  // the matching event do nothing.
  std::function<void(bool&)> Changing;
  std::function<void()> Changed;
  // Allow is passed on by reference, so a handler's veto reaches the strip. With no Changing
  // handler, Allow is left as the strip passed it.
  void DoChanging(TObject*, bool& Allow) {
    if (Changing) Changing(Allow);
  }
  void DoChange(TObject*) {
    if (Changed) Changed();
  }
  // Both events hold a pointer to this object, so it must stay alive as long as the control can
  // fire them.
  void Attach(TCustomTabControl* c) {
    c->OnChanging = TTabChangingEvent(this, &TTabEvents::DoChanging);
    c->OnChange = TNotifyEvent(this, &TTabEvents::DoChange);
  }
};

class TabControlsTest : public UiFixture {
 protected:
  // The theme scheme is reset before the fixture's own teardown, so a themed case does not change
  // the look of later tests.
  void TearDown() override {
    SetThemeScheme(std::nullopt);
    UiFixture::TearDown();
  }

  // A form with a page control of three sheets ("&Value", "&Range",
  // "&Options"), a button on the first, an edit on the last, and a button
  // outside the page control.
  struct Pages {
    TForm* Form = nullptr;
    TPageControl* Control = nullptr;
    TTabSheet* Sheet[3] = {};
    TButton* OnFirst = nullptr;
    TEdit* OnLast = nullptr;
    TButton* Outside = nullptr;
    // Filled by the default handlers: "changing from N" while page N is still active, then "change
    // to M" once page M is shown.
    std::vector<std::string> Log;
    TTabEvents Events;
  };
  // Each call replaces pages_, so a reference returned by an earlier call is no longer valid. The
  // loops below call DropAllWindows before calling this again.
  Pages& makePages(TTabPosition Position) {
    pages_ = std::make_unique<Pages>();
    Pages& p = *pages_;
    p.Form = newForm(320, 240);
    p.Control = new TPageControl(p.Form);
    p.Control->SetParent(p.Form);
    p.Control->SetBounds(8, 8, 300, 180);
    // The tab position is set before any sheet exists, so every tab is laid out on that side from
    // the start.
    p.Control->SetTabPosition(Position);
    const char16_t* captions[] = {u"&Value", u"&Range", u"&Options"};
    for (int i = 0; i < 3; ++i) {
      p.Sheet[i] = new TTabSheet(p.Form);
      p.Sheet[i]->SetCaption(captions[i]);
      // Attaching a sheet to the control adds its tab. The first sheet attached becomes the active
      // page, as the check below expects.
      p.Sheet[i]->SetPageControl(p.Control);
    }
    EXPECT_EQ(p.Control->ActivePage(), p.Sheet[0]) << "the first sheet shows";
    p.OnFirst = new TButton(p.Form);
    p.OnFirst->SetParent(p.Sheet[0]);
    p.OnFirst->SetBounds(10, 10, 80, 24);
    p.OnLast = new TEdit(p.Form);
    p.OnLast->SetParent(p.Sheet[2]);
    p.OnLast->SetBounds(10, 10, 120, 24);
    p.Outside = new TButton(p.Form);
    p.Outside->SetParent(p.Form);
    p.Outside->SetBounds(8, 200, 80, 24);
    // The lambdas capture p by reference. This holds because p lives in pages_ until the next
    // makePages call.
    p.Events.Changing = [&p](bool&) {
      // The index is read before the switch, so this entry names the page being left.
      p.Log.push_back("changing from " + std::to_string(p.Control->ActivePageIndex()));
    };
    // The index is read after the switch, so this entry names the page now shown.
    p.Events.Changed = [&p] { p.Log.push_back("change to " + std::to_string(p.Control->ActivePageIndex())); };
    // The events are attached only after every sheet exists, so the first sheet becoming active
    // during setup leaves nothing in Log.
    p.Events.Attach(p.Control);
    show(p.Form);
    return p;
  }
  // Clicks the middle of tab Index. TabRect gives a zero-width rectangle for a tab that is not
  // shown, and the assertion reports that instead of clicking on nothing. For example, a rectangle
  // from (10,2) to (60,22) is clicked at (35,12).
  void clickTab(TCustomTabControl* c, Integer Index) {
    const TRect r = c->TabRect(Index);
    ASSERT_GT(r.Width(), 0) << "no tab " << Index;
    clickAt(c, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  }
  std::unique_ptr<Pages> pages_;
};

TEST_F(TabControlsTest, AClickOnATabShowsItsSheetAtTheTopAndAtTheBottom) {
  for (TTabPosition position : {TTabPosition::tpTop, TTabPosition::tpBottom}) {
    SCOPED_TRACE(position == TTabPosition::tpTop ? "top" : "bottom");
    Pages& p = makePages(position);
    const TRect display = p.Control->DisplayRect();
    // Tab 1 is the middle tab. Its edge must lie outside the display rectangle, on the side where
    // the strip is.
    const TRect tab = p.Control->TabRect(1);
    // The strip is on its side, the sheets fill the rest.
    if (position == TTabPosition::tpTop) EXPECT_LT(tab.Bottom, display.Top + 1);
    else EXPECT_GT(tab.Top, display.Bottom - 1);
    // The active sheet covers exactly the display rectangle, which is the control's area minus the
    // strip.
    EXPECT_EQ(p.Sheet[0]->BoundsRect(), display);
    clickTab(p.Control, 1);
    EXPECT_EQ(p.Sheet[1]->BoundsRect(), display);
    EXPECT_EQ(p.Control->ActivePage(), p.Sheet[1]);
    EXPECT_EQ(p.Control->ActivePageIndex(), 1);
    EXPECT_TRUE(p.Sheet[1]->Visible());
    EXPECT_FALSE(p.Sheet[0]->Visible());
    EXPECT_FALSE(p.Sheet[0]->Showing());
    // The child's own window must be hidden, not just the sheet marked invisible.
    EXPECT_FALSE(IsWindowVisible(p.OnFirst->Handle()));
    // OnChanging fires while page 0 is still active. OnChange fires after page 1 has taken over.
    EXPECT_EQ(p.Log, (std::vector<std::string>{"changing from 0", "change to 1"}));
    // A click on the selected tab or beside the tabs changes nothing.
    p.Log.clear();
    clickTab(p.Control, 1);
    const TRect last = p.Control->TabRect(2);
    // 20 pixels right of the last tab is still on the strip's row but over no tab.
    clickAt(p.Control, {last.Right + 20, (last.Top + last.Bottom) / 2});
    EXPECT_EQ(p.Control->ActivePageIndex(), 1);
    EXPECT_TRUE(p.Log.empty());
    // This round's form is destroyed before the next makePages call replaces pages_.
    DropAllWindows();
  }
}

// Each way of switching pages must ask OnChanging exactly once. When refused, the first sheet and
// its button must stay shown.
TEST_F(TabControlsTest, OnChangingVetoesEveryWayOfChangingTheTab) {
  Pages& p = makePages(TTabPosition::tpTop);
  // The flag is shared with the handler, so flipping it later turns the veto into a permit without
  // reattaching anything.
  bool allow = false;
  // This replaces the logging handler from makePages, so Log now gets "asked" for each request.
  // Changed still logs "change to N".
  p.Events.Changing = [&](bool& Allow) {
    p.Log.push_back("asked");
    Allow = allow;
  };
  p.OnFirst->SetFocus();
  const struct {
    const char* Name;
    std::function<void()> Do;
  } ways[] = {
      {"click", [&] { clickTab(p.Control, 2); }},
      {"ctrl+tab", [&] { key(VK_TAB, {TShiftStateItem::ssCtrl}); }},
      {"ctrl+shift+tab",
       [&] {
         key(VK_TAB, {TShiftStateItem::ssCtrl, TShiftStateItem::ssShift});
       }},
      {"accelerator", [&] { key('R', {TShiftStateItem::ssAlt}); }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.Name);
    p.Log.clear();
    // Focus returns to the first sheet's button each round, so every way starts with the focus
    // inside the page control.
    p.OnFirst->SetFocus();
    w.Do();
    EXPECT_EQ(p.Log, (std::vector<std::string>{"asked"}));
    EXPECT_EQ(p.Control->ActivePage(), p.Sheet[0]);
    EXPECT_TRUE(p.OnFirst->Showing());
  }
  // Allowed, the same click goes through; a program's change asks nobody.
  allow = true;
  p.Log.clear();
  clickTab(p.Control, 2);
  EXPECT_EQ(p.Control->ActivePage(), p.Sheet[2]);
  // A change made by the program fires neither event, so Log ends with just the click's two
  // entries.
  p.Control->SetActivePageIndex(0);
  EXPECT_EQ(p.Control->ActivePage(), p.Sheet[0]);
  EXPECT_EQ(p.Log, (std::vector<std::string>{"asked", "change to 2"}));
}

// Sheet 1's tab is hidden, and every key must skip past it.
TEST_F(TabControlsTest, KeysMoveThroughTheTabsThatAreShown) {
  Pages& p = makePages(TTabPosition::tpBottom);
  p.Sheet[1]->SetTabVisible(false);
  // TabIndex counts only shown tabs. Sheet 1 has none (-1), sheet 2 moves down to tab 1, and so
  // TabRect(2) is empty.
  EXPECT_EQ(p.Sheet[1]->TabIndex(), -1);
  EXPECT_EQ(p.Sheet[2]->TabIndex(), 1);
  EXPECT_EQ(p.Control->TabRect(2).Width(), 0) << "two tabs are shown";
  p.OnFirst->SetFocus();
  const TShiftState ctrl{TShiftStateItem::ssCtrl};
  const TShiftState ctrlShift{TShiftStateItem::ssCtrl, TShiftStateItem::ssShift};
  const struct {
    const char* Name;
    Word Key;
    TShiftState Shift;
    Integer Page;  // the page shown afterwards
  } steps[] = {
      {"ctrl+tab skips the sheet without a tab", VK_TAB, ctrl, 2},
      {"ctrl+tab wraps to the first", VK_TAB, ctrl, 0},
      {"ctrl+shift+tab wraps to the last", VK_TAB, ctrlShift, 2},
      {"ctrl+shift+tab skips back over the hidden tab", VK_TAB, ctrlShift, 0},
      {"the hidden sheet's accelerator does nothing", 'R', {TShiftStateItem::ssAlt}, 0},
      {"an accelerator of a shown tab", 'O', {TShiftStateItem::ssAlt}, 2},
      {"left on the focused strip", VK_LEFT, {}, 0},
      {"left stops at the first tab", VK_LEFT, {}, 0},
      {"right on the focused strip", VK_RIGHT, {}, 2},
  };
  // Each step starts from the page the previous step left. The pages run 2, 0, 2, 0, 0, 2, 0, 0,
  // 2. Left from page 2 lands on 0 because the hidden sheet 1 is skipped.
  for (const auto& s : steps) {
    SCOPED_TRACE(s.Name);
    key(s.Key, s.Shift);
    EXPECT_EQ(p.Control->ActivePageIndex(), s.Page);
  }
  // The accelerator put the focus on the strip; the arrows kept it there.
  EXPECT_EQ(Screen->ActiveControl(), p.Control);
  // Focus outside the page control: Ctrl+Tab is not its business.
  p.Outside->SetFocus();
  key(VK_TAB, ctrl);
  // The page is still 2, where the last arrow step left it.
  EXPECT_EQ(p.Control->ActivePageIndex(), 2);
  // A program may still show the sheet without a tab.
  p.Control->SetActivePage(p.Sheet[1]);
  EXPECT_TRUE(p.Sheet[1]->Visible());
  EXPECT_EQ(p.Control->ActivePageIndex(), 1);
}

TEST_F(TabControlsTest, FocusOnAHiddenSheetMovesToTheStripAndAFreedSheetLeavesNoTrace) {
  Pages& p = makePages(TTabPosition::tpTop);
  // Ctrl+Tab from the first sheet's button hides that button along with its sheet.
  p.OnFirst->SetFocus();
  key(VK_TAB, {TShiftStateItem::ssCtrl});
  EXPECT_EQ(p.Control->ActivePageIndex(), 1);
  EXPECT_EQ(Screen->ActiveControl(), p.Control) << "the focus does not stay on a hidden button";
  // Freeing the active sheet shows the next one with a tab.
  delete p.Sheet[1];
  EXPECT_EQ(p.Control->PageCount(), 2);
  EXPECT_EQ(p.Control->ActivePage(), p.Sheet[2]);
  EXPECT_EQ(p.Sheet[2]->PageIndex(), 1);
  // Moved to no page control: gone from the strip.
  p.Sheet[0]->SetPageControl(nullptr);
  EXPECT_EQ(p.Control->PageCount(), 1);
  EXPECT_EQ(p.Control->Pages(0), p.Sheet[2]);
}

TEST_F(TabControlsTest, ATabControlKeepsItsTabsAsStrings) {
  TForm* f = newForm(300, 200);
  auto* tabs = new TTabControl(f);
  tabs->SetParent(f);
  tabs->SetBounds(8, 8, 280, 160);
  tabs->SetTabPosition(TTabPosition::tpBottom);
  auto* list = new TListBox(f);
  list->SetParent(tabs);
  list->SetAlign(TAlign::alClient);
  // With no tabs yet, the index is -1.
  EXPECT_EQ(tabs->TabIndex(), -1);
  tabs->Tabs()->Add(u"&All");
  tabs->Tabs()->Add(u"&Searched");
  EXPECT_EQ(tabs->TabIndex(), 0) << "the first tab added is selected";
  std::vector<Integer> seen;
  bool allow = true;
  TTabEvents events;
  // The flag is read on each request, so the veto can be turned on between keys.
  events.Changing = [&](bool& Allow) { Allow = allow; };
  events.Changed = [&] { seen.push_back(tabs->TabIndex()); };
  events.Attach(tabs);
  show(f);
  // The list fills what the strip leaves.
  EXPECT_EQ(list->BoundsRect(), tabs->DisplayRect());
  clickTab(tabs, 1);
  EXPECT_EQ(tabs->TabIndex(), 1);
  // The focus is placed in the list, inside the tab control, for the keys that follow.
  list->SetFocus();
  key('A', {TShiftStateItem::ssAlt});
  EXPECT_EQ(tabs->TabIndex(), 0);
  allow = false;
  // Ctrl+Tab from tab 0 would move to tab 1, but OnChanging refuses it.
  key(VK_TAB, {TShiftStateItem::ssCtrl});
  EXPECT_EQ(tabs->TabIndex(), 0);
  // seen records TabIndex after each allowed change: 1 from the click, then 0 from Alt+A.
  EXPECT_EQ(seen, (std::vector<Integer>{1, 0}));
  // Programs: out of range refused, -1 allowed, a removed tab clamps.
  tabs->SetTabIndex(5);
  EXPECT_EQ(tabs->TabIndex(), 0);
  tabs->SetTabIndex(1);
  // Deleting the selected last tab clamps the index to the new last tab, 0.
  tabs->Tabs()->Delete(1);
  EXPECT_EQ(tabs->TabIndex(), 0);
  tabs->SetTabIndex(-1);
  EXPECT_EQ(tabs->TabIndex(), -1);
  // None of the program's changes fired OnChange, so seen still holds only the two user changes.
  EXPECT_EQ(seen.size(), 2u);
}

// The layout fills these published fields by name, and the form's OnChanging is bound to
// SelectNotebookChanging by name.
class TTabsForm : public TForm {
  DECLARE_CLASS(TTabsForm, TForm)
 public:
  explicit TTabsForm(TComponent* o) : TForm(o) {}
  TTabControl* FieldTabSet = nullptr;
  TPageControl* SelectNotebook = nullptr;
  TTabSheet* TabSheet1 = nullptr;
  TTabSheet* TabSheet2 = nullptr;
  TEdit* MinValueEdit = nullptr;
  std::vector<std::string> Log;
  // Vetoes leaving the page while MinValueEdit holds any text. Every call is logged, whether it is
  // allowed or not.
  void SelectNotebookChanging(TObject*, bool& AllowChange) {
    Log.push_back("changing");
    AllowChange = MinValueEdit->Text().empty();
  }
};

// Publishes the five fields and the handler under the names the layout uses for them.
void PublishTabsForm(TClassInfo& ci) {
  TClassBuilder<TTabsForm> b(ci);
  b.Field(u"FieldTabSet", &TTabsForm::FieldTabSet);
  b.Field(u"SelectNotebook", &TTabsForm::SelectNotebook);
  b.Field(u"TabSheet1", &TTabsForm::TabSheet1);
  b.Field(u"TabSheet2", &TTabsForm::TabSheet2);
  b.Field(u"MinValueEdit", &TTabsForm::MinValueEdit);
  b.Method(u"SelectNotebookChanging", &TTabsForm::SelectNotebookChanging);
}

IMPLEMENT_CLASS_WITH(TTabsForm, TForm, PublishTabsForm)

const char kTabsLayout[] = R"(object TabsForm: TTabsForm
  Caption = '搜尋'
  ClientWidth = 420
  ClientHeight = 240
  object FieldTabSet: TTabControl
    Left = 4
    Top = 4
    Width = 190
    Height = 230
    TabPosition = tpBottom
    Tabs = ('&All' '&Searched')
    TabIndex = 1
  end
  object SelectNotebook: TPageControl
    Left = 200
    Top = 4
    Width = 207
    Height = 200
    ActivePage = TabSheet2
    TabPosition = tpBottom
    OnChanging = SelectNotebookChanging
    object TabSheet1: TTabSheet
      Caption = 'By &Value'
    end
    object TabSheet2: TTabSheet
      Caption = 'By &Range'
      object MinValueEdit: TEdit
        Left = 8
        Top = 8
        Width = 120
        Height = 22
      end
    end
  end
  object OtherTabs: TTabControl
    Left = 200
    Top = 206
    Width = 100
    Height = 30
    Tabs = ('One' 'Two')
  end
  object OtherPages: TPageControl
    Left = 310
    Top = 206
    Width = 100
    Height = 30
    object NoTabSheet: TTabSheet
      Caption = 'Hidden'
      TabVisible = False
    end
    object TabbedSheet: TTabSheet
      Caption = 'Shown'
    end
  end
end
)";

TEST_F(TabControlsTest, ALayoutPlacesBothStripsWithSheetsAndControls) {
  // Registering the class lets the layout's TTabsForm resolve to it.
  RegisterClasses({TTabsForm::StaticClass()});
  // The static flag registers the layout data only on this test's first run in a process, so the
  // same name is never registered twice when tests repeat.
  static bool registered = false;
  if (!registered) {
    // sizeof minus 1 leaves out the string's terminating null, passing only the text.
    RegisterLayoutData(kTabsLayout, sizeof(kTabsLayout) - 1, u"TabsForm.layout");
    registered = true;
  }
  TTabsForm* f = loadForm<TTabsForm>();
  ASSERT_NE(f->SelectNotebook, nullptr);
  ASSERT_NE(f->TabSheet2, nullptr);
  EXPECT_EQ(f->FieldTabSet->Tabs()->Count(), 2);
  EXPECT_EQ(f->FieldTabSet->TabIndex(), 1);
  EXPECT_EQ(f->FieldTabSet->TabPosition(), TTabPosition::tpBottom);
  EXPECT_EQ(f->SelectNotebook->PageCount(), 2);
  EXPECT_EQ(f->TabSheet1->PageControl(), f->SelectNotebook);
  EXPECT_EQ(f->MinValueEdit->Parent(), f->TabSheet2);
  // TabSheet2 is active because the layout names it in ActivePage, not because it was the first
  // sheet.
  EXPECT_EQ(f->SelectNotebook->ActivePage(), f->TabSheet2);
  show(f);
  EXPECT_EQ(f->TabSheet2->BoundsRect(), f->SelectNotebook->DisplayRect());
  // The form's own handler vetoes leaving a page with a value in it.
  f->MinValueEdit->SetFocus();
  // Typing "12" into the edit makes the form's handler refuse any change of page.
  type(u"12");
  // Alt+V is the accelerator of "By &Value". With text in the edit, the handler vetoes the change.
  key('V', {TShiftStateItem::ssAlt});
  EXPECT_EQ(f->SelectNotebook->ActivePage(), f->TabSheet2);
  // Once the text is emptied in code, the same key is allowed.
  f->MinValueEdit->SetText(u"");
  key('V', {TShiftStateItem::ssAlt});
  EXPECT_EQ(f->SelectNotebook->ActivePage(), f->TabSheet1);
  EXPECT_EQ(f->Log, (std::vector<std::string>{"changing", "changing"}));
  // GetEnumProp reads the published property by name and returns the enum's name, not its number.
  EXPECT_EQ(GetEnumProp(f->SelectNotebook, u"TabPosition"), u"tpBottom");
  // Without a TabIndex or an ActivePage: the first tab, the first sheet with a tab.
  EXPECT_EQ(static_cast<TTabControl*>(f->FindComponent(u"OtherTabs"))->TabIndex(), 0);
  EXPECT_EQ(static_cast<TPageControl*>(f->FindComponent(u"OtherPages"))->ActivePage(),
            f->FindComponent(u"TabbedSheet"));
}

TEST_F(TabControlsTest, BothLooksDrawTheSelectedTabJoinedToItsPane) {
  const struct {
    const char* Name;
    TThemeScheme Scheme;
    TTabPosition Position;
  } looks[] = {
      {"tabs-classic-top", TThemeScheme::Off, TTabPosition::tpTop},
      {"tabs-classic-bottom", TThemeScheme::Off, TTabPosition::tpBottom},
      {"tabs-themed-top", TThemeScheme::NormalColor, TTabPosition::tpTop},
      {"tabs-themed-bottom", TThemeScheme::NormalColor, TTabPosition::tpBottom},
  };
  // Filled in by the loop with the sheet colour seen under each scheme, then compared after it.
  COLORREF classicSheet = 0, themedSheet = 0;
  for (const auto& l : looks) {
    SCOPED_TRACE(l.Name);
    SetThemeScheme(l.Scheme);
    Pages& p = makePages(l.Position);
    clickTab(p.Control, 1);
    pump();
    const TRect sel = p.Control->TabRect(1);
    const TRect other = p.Control->TabRect(0);
    const Integer midX = (sel.Left + sel.Right) / 2;
    // Between the selected tab and the pane no frame line runs; under the
    // other tab it does.
    const Integer edge = l.Position == TTabPosition::tpTop ? sel.Bottom : sel.Top - 1;
    // On that row, the selected tab must show the same colour as sheet 1 at (4,4), inside the
    // sheet.
    EXPECT_EQ(pixel(p.Control, midX, edge), pixel(p.Sheet[1], 4, 4)) << "the selected tab opens onto its sheet";
    EXPECT_NE(pixel(p.Control, (other.Left + other.Right) / 2, edge), pixel(p.Sheet[1], 4, 4))
        << "the frame runs along the other tabs";
    // The caption is drawn in the tab.
    Integer dark = 0;
    // Pixels in the selected tab with a red channel below 80 count as caption ink. More than 10
    // means text was drawn.
    for (Integer y = sel.Top; y < sel.Bottom; ++y)
      for (Integer x = sel.Left; x < sel.Right; ++x)
        if (GetRValue(pixel(p.Control, x, y)) < 80) ++dark;
    EXPECT_GT(dark, 10);
    (l.Scheme == TThemeScheme::Off ? classicSheet : themedSheet) = pixel(p.Sheet[1], 4, 4);
    // When the environment variable names a directory, each look is also saved there as a PNG
    // named after its case.
    if (const char* dir = std::getenv("FERROWICK_SHOT_DIR")) {
      EXPECT_TRUE(screenshot(p.Form, Utf8ToString(std::string(dir) + "/" + l.Name + ".png")));
    }
    DropAllWindows();
  }
  // Classic sheets are filled with the button face colour, and themed sheets with something else.
  EXPECT_EQ(classicSheet, GetSysColor(COLOR_BTNFACE));
  EXPECT_NE(themedSheet, classicSheet) << "the themed sheet takes the pane's face";
}

}  // namespace
