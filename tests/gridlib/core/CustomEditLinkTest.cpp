// The custom editor link: showing it in place and in its pop-up form, the
// routed window procedure, the keys that end its edit and the pop-up forms
// of several links.
#include <algorithm>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/StdCtrls.h"

namespace {

// A grid that lets the test open and close the custom editor directly.
class TLinkGrid : public TProbeVynGrid {
  DECLARE_CLASS(TLinkGrid, TProbeVynGrid)
 public:
  explicit TLinkGrid(TComponent* AOwner) : TProbeVynGrid(AOwner) {}
  using TVynStringGrid::HideLinkEditor;
  using TVynStringGrid::ShowLinkEditor;
};

// A link over a plain edit that logs every virtual the grid calls.
class TRecLink : public TEditLink {
  DECLARE_CLASS(TRecLink, TEditLink)
 public:
  // With WithControl false the link never makes a control and GetEditControl returns null.
  explicit TRecLink(TComponent* AOwner, bool WithControl = true) : TEditLink(AOwner), FWithControl(WithControl) {}
  std::vector<std::string> Log;
  TEdit* Edit = nullptr;
  TWinControl* Parent = nullptr;
  TRect LastRect{};

  TWinControl* GetEditControl() override { return FWithControl ? Edit : nullptr; }
  // Records the parent it is given. The edit is made only on the first call, so each later show
  // reuses the same control.
  void CreateEditor(TWinControl* AParent) override {
    Log.push_back("CreateEditor");
    Parent = AParent;
    if (!FWithControl || Edit) return;
    Edit = new TEdit(AParent);
    Edit->SetParent(AParent);
  }
  // Only logs and keeps Edit alive, so the same control comes back on the next show.
  void DestroyEditor() override { Log.push_back("DestroyEditor"); }
  void SetFocus(bool Value) override {
    Log.push_back(Value ? "SetFocus(1)" : "SetFocus(0)");
    TEditLink::SetFocus(Value);
  }
  // Keeps the rectangle the grid passes so tests can compare it with the cell.
  void SetRect(TRect R) override {
    Log.push_back("SetRect");
    LastRect = R;
    TEditLink::SetRect(R);
  }
  void SetVisible(bool Value) override {
    Log.push_back(Value ? "SetVisible(1)" : "SetVisible(0)");
    TEditLink::SetVisible(Value);
  }
  void SetProperties() override { Log.push_back("SetProperties"); }
  void SetCellProps(TColor, TFont*) override { Log.push_back("SetCellProps"); }
  // Returns an empty string when the link has no control.
  String GetEditorValue() override {
    Log.push_back("GetEditorValue");
    return Edit ? Edit->Text() : String();
  }
  void SetEditorValue(const String& Value) override {
    Log.push_back("SetEditorValue " + Text(Value));
    if (Edit) Edit->SetText(Value);
  }

 private:
  bool FWithControl;
};

}  // namespace

IMPLEMENT_CLASS(TLinkGrid, TProbeVynGrid)
IMPLEMENT_CLASS(TRecLink, TEditLink)

class CustomEditLinkTest : public CoreFixture {
 protected:
  TLinkGrid* grid = nullptr;
  TRecLink* link = nullptr;

  // Builds its own 5 by 10 grid with the text "c,r" in each cell. It is shown without scroll bars,
  // with the recording link attached and cell (2,3) focused.
  void SetUp() override {
    CoreFixture::SetUp();
    form = newForm(440, 280);
    grid = new TLinkGrid(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 400, 250);
    grid->SetColCount(5);
    grid->SetRowCount(10);
    grid->SetScrollBars(TScrollStyle::ssNone);
    for (Integer c = 0; c < 5; ++c)
      for (Integer r = 0; r < 10; ++r) grid->SetCells(c, r, IntToStr(c) + u"," + IntToStr(r));
    show(form);
    pump();
    link = new TRecLink(form);
    grid->SetEditLink(link);
    grid->FocusCell(2, 3);
  }

  void TearDown() override {
    // The pop-up forms belong to the application.
    while (TComponent* f = Application->FindComponent(u"gridform")) f->Free();
    CoreFixture::TearDown();
  }

  // The message goes to the control's window, so it is answered by whatever window procedure is
  // currently in place, the grid's while it routes the control.
  LRESULT dlgCode(TWinControl* c) { return SendMessage(c->Handle(), WM_GETDLGCODE, 0, 0); }
};

TEST_F(CustomEditLinkTest, InPlaceLinkIsShownInTheDocumentedOrderOverTheCell) {
  // FCellCache holds the text the editor receives through SetEditorValue.
  GridStateOf(*grid).FCellCache = u"2,3";
  grid->ShowLinkEditor(2, 3);
  const std::vector<std::string> expected{
      "CreateEditor", "SetRect", "SetVisible(1)", "SetCellProps", "SetProperties", "SetEditorValue 2,3", "SetFocus(1)"};
  EXPECT_EQ(link->Log, expected);
  EXPECT_EQ(link->Parent, grid);
  EXPECT_EQ(link->Grid(), grid);
  EXPECT_EQ(link->EditCell, (TPoint{2, 3}));
  const TRect cell = grid->CellRect(2, 3);
  EXPECT_EQ(link->LastRect, cell);
  // The control covers the cell less the grid line on its right and bottom.
  EXPECT_EQ(link->Edit->BoundsRect(),
            (TRect{cell.Left, cell.Top, cell.Right - grid->GridLineWidth(), cell.Bottom - grid->GridLineWidth()}));
  EXPECT_TRUE(GridStateOf(*grid).EditMode);
  EXPECT_TRUE(GridStateOf(*grid).FEditActive);
  EXPECT_EQ(GridStateOf(*grid).EditCtrl, link->Edit);
  EXPECT_TRUE(link->Edit->Focused());

  link->Edit->SetText(u"typed");
  link->Log.clear();
  grid->HideLinkEditor(2, 3);
  // Hiding reads the value before hiding the control, and the value read is stored in the cell.
  EXPECT_EQ(link->Log, (std::vector<std::string>{"GetEditorValue", "SetVisible(0)"}));
  EXPECT_EQ(Text(grid->Cells(2, 3)), "typed");
  EXPECT_FALSE(link->Edit->Visible());
}

TEST_F(CustomEditLinkTest, TheStartCharacterSurvivesFocusingAndReachesTheControl) {
  GridStateOf(*grid).FStartEditChar = u'x';
  grid->ShowLinkEditor(2, 3);
  // Showing leaves the start character pending. It reaches the control only once pumped messages
  // run.
  EXPECT_EQ(GridStateOf(*grid).FStartEditChar, u'x');
  pump();
  // Posted after the focus: it replaces the selected cell text.
  EXPECT_EQ(Text(link->Edit->Text()), "x");
}

TEST_F(CustomEditLinkTest, WithTabsTheRoutedControlWantsEveryKeyUntilItsProcedureIsRestored) {
  grid->ShowLinkEditor(2, 3);
  TEdit* edit = link->Edit;
  // The control's own answer, taken with goTabs off, contains no tab request.
  const LRESULT own = [&] {
    grid->SetOptions(grid->Options() - goTabs);
    return dlgCode(edit);
  }();
  EXPECT_EQ(own & DLGC_WANTTAB, 0);
  grid->SetOptions(grid->Options() + goTabs);
  // Answered by the grid alone: the control's own answer is not asked.
  EXPECT_EQ(dlgCode(edit), DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTARROWS);

  // Restoring the procedure brings back the control's own answer, clears the grid's routed control
  // and hides the control.
  link->RestoreWinProc();
  EXPECT_EQ(dlgCode(edit), own);
  EXPECT_EQ(GridStateOf(*grid).FGridControl, nullptr);
  EXPECT_FALSE(IsWindowVisible(edit->Handle()));
}

TEST_F(CustomEditLinkTest, WithTabsATypedTabReachesTheLinksControlInsteadOfMovingTheFocus) {
  auto* next = new TEdit(form);
  next->SetParent(form);
  next->SetBounds(0, 255, 100, 20);
  // The same shown link is tested first with goTabs and then without, restoring its procedure
  // between passes.
  for (bool tabs : {true, false}) {
    SCOPED_TRACE(tabs ? "goTabs" : "no goTabs");
    grid->SetOptions(tabs ? grid->Options() + goTabs : grid->Options() - goTabs);
    grid->ShowLinkEditor(2, 3);
    std::vector<Word> keys;
    auto h = Handle(link->Edit->OnKeyDown, [&](TObject*, Word& Key, TShiftState) { keys.push_back(Key); });
    key(VK_TAB);
    // With goTabs the control receives the tab once and keeps the focus. Without it the control
    // never sees the tab and the focus moves on.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), Word(VK_TAB)), tabs ? 1 : 0);
    EXPECT_EQ(link->Edit->Focused(), tabs);
    link->Edit->OnKeyDown = nullptr;
    link->RestoreWinProc();
  }
}

TEST_F(CustomEditLinkTest, AControlFreedWhileRoutedLeavesNothingBehindInTheGrid) {
  // Showing routes the link's control through the grid.
  grid->ShowLinkEditor(2, 3);
  ASSERT_EQ(GridStateOf(*grid).FGridControl, link->Edit);
  // Freeing the routed control clears both the grid's control pointer and its saved procedure.
  link->Edit->Free();
  link->Edit = nullptr;
  EXPECT_EQ(GridStateOf(*grid).FGridControl, nullptr);
  EXPECT_FALSE(GridStateOf(*grid).FGridControlWndProc);
  link->RestoreWinProc();
  // Routing another control afterwards works as the first time.
  grid->ShowLinkEditor(2, 3);
  // The second routing answers with the tab request again once goTabs is on.
  grid->SetOptions(grid->Options() + goTabs);
  EXPECT_NE(dlgCode(link->Edit) & DLGC_WANTTAB, 0);
}

TEST_F(CustomEditLinkTest, AGridFreedWhileRoutingGivesTheControlItsOwnProcedureBack) {
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  link->Edit = edit;
  grid->ShowLinkEditor(2, 3);
  // While routed, the edit's window procedure belongs to the grid.
  ASSERT_EQ(edit->WindowProc.Data(), grid);
  grid->Free();
  grid = nullptr;
  // Freeing the grid hands the edit its own procedure back, which still answers for characters.
  EXPECT_EQ(edit->WindowProc.Data(), edit);
  EXPECT_NE(edit->Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS, 0);
}

TEST_F(CustomEditLinkTest, ALinkWithoutAControlOpensNothingAndNeverCrashes) {
  auto* bare = new TRecLink(form, false);
  grid->SetEditLink(bare);
  GridStateOf(*grid).FStartEditChar = u'q';
  // A start character is set so the show path for a pending character runs without a control.
  grid->ShowLinkEditor(2, 3);
  // With no control there is nothing to edit or route.
  EXPECT_EQ(GridStateOf(*grid).EditCtrl, nullptr);
  EXPECT_EQ(GridStateOf(*grid).FGridControl, nullptr);
  grid->HideLinkEditor(2, 3);
  bare->RestoreWinProc();
  Word key = VK_ESCAPE;
  // Escape is consumed (the key becomes 0) even with a null sender and no control.
  bare->EditKeyDown(nullptr, key, {});
  EXPECT_EQ(key, 0);
}

TEST_F(CustomEditLinkTest, TheGridForgetsAFreedLink) {
  // Freeing the link clears the grid's pointer to it, and a later show does not enter edit mode.
  link->Free();
  link = nullptr;
  EXPECT_EQ(grid->EditLink(), nullptr);
  grid->ShowLinkEditor(2, 3);
  EXPECT_FALSE(GridStateOf(*grid).EditMode);
}

// ---- Keys ----

struct LinkKeyCase {
  // Case label for the trace.
  const char* name;
  Word key;
  // Setter that makes the link want the key, or null when the key has none.
  void (TEditLink::*want)(bool);
  // Whether the key ends the edit when the link does not want it.
  bool endsWithoutWant;
};

TEST_F(CustomEditLinkTest, NavigationKeysEndTheEditUnlessTheLinkWantsThem) {
  const std::vector<LinkKeyCase> cases{
      {"Tab", VK_TAB, nullptr, true},
      {"Return", VK_RETURN, &TEditLink::SetWantKeyReturn, true},
      {"Escape", VK_ESCAPE, &TEditLink::SetWantKeyEscape, true},
      {"Prior", VK_PRIOR, &TEditLink::SetWantKeyPriorNext, true},
      {"Next", VK_NEXT, &TEditLink::SetWantKeyPriorNext, true},
      {"End", VK_END, &TEditLink::SetWantKeyHomeEnd, true},
      {"Home", VK_HOME, &TEditLink::SetWantKeyHomeEnd, false},
      {"Left", VK_LEFT, &TEditLink::SetWantKeyLeftRight, true},
      {"Right", VK_RIGHT, &TEditLink::SetWantKeyLeftRight, true},
      {"Up", VK_UP, &TEditLink::SetWantKeyUpDown, true},
      {"Down", VK_DOWN, &TEditLink::SetWantKeyUpDown, true},
      {"Letter", 'A', nullptr, false},
  };
  // Each key is tried unwanted, and wanted too when it has a setter, each time on a fresh link for
  // cell (2,3).
  for (const auto& c : cases) {
    for (bool wanted : {false, true}) {
      if (wanted && !c.want) continue;
      SCOPED_TRACE(std::string(c.name) + (wanted ? " wanted" : ""));
      auto* l = new TRecLink(form);
      if (c.want) (l->*c.want)(wanted);
      grid->SetEditLink(l);
      grid->FocusCell(2, 3);
      grid->ShowLinkEditor(2, 3);
      ASSERT_TRUE(GridStateOf(*grid).EditMode);
      Word key = c.key;
      l->EditKeyDown(l->Edit, key, {});
      // The edit ends only when the key ends it by default and the link has not asked for it.
      const bool ends = c.endsWithoutWant && !wanted;
      EXPECT_EQ(!GridStateOf(*grid).EditMode, ends);
      if (!ends) {
        // When the edit goes on, the key passes through unchanged and the control stays enabled.
        EXPECT_EQ(key, c.key);
        EXPECT_TRUE(l->Edit->Enabled());
      }
      // Edit mode is cleared by hand and the link detached before it is freed.
      GridStateOf(*grid).EditMode = false;
      grid->SetEditLink(nullptr);
      l->Free();
    }
  }
}

TEST_F(CustomEditLinkTest, EscapePutsBackTheTextOfTheEditStartAndIsConsumed) {
  // The text cached when the edit began is what Escape puts back.
  GridStateOf(*grid).FCellCache = u"before";
  grid->ShowLinkEditor(2, 3);
  link->Edit->SetText(u"changed");
  link->Log.clear();
  Word key = VK_ESCAPE;
  link->EditKeyDown(link->Edit, key, {});
  // Escape sets the key to 0, writes the cached text to the editor first and gives the focus back
  // to the grid.
  EXPECT_EQ(key, 0);
  ASSERT_FALSE(link->Log.empty());
  EXPECT_EQ(link->Log.front(), "SetEditorValue before");
  EXPECT_EQ(Text(link->Edit->Text()), "before");
  EXPECT_TRUE(grid->Focused());
}

TEST_F(CustomEditLinkTest, EscapeLeavesTheStoredValueAsItWasUnderADisplayHandler) {
  // The display handler brackets every shown value, so the editor shows "[raw]" while the cell
  // stores "raw".
  auto h = Handle(grid->OnGetDisplText, [](TObject*, Integer, Integer, String& Value) { Value = u"[" + Value + u"]"; });
  grid->SetCells(2, 3, u"raw");
  GridStateOf(*grid).FCellCache = u"[raw]";  // what the editor showed when the edit began
  grid->ShowLinkEditor(2, 3);
  // The application wires its control's exit to the link, as links do.
  link->Edit->OnExit = TNotifyEvent(link, &TEditLink::EditExit);
  link->Edit->SetText(u"changed");
  Word key = VK_ESCAPE;
  link->EditKeyDown(link->Edit, key, {});
  // The control shows the displayed text again, and the stored cell keeps the raw value, not the
  // bracketed one.
  EXPECT_EQ(Text(link->Edit->Text()), "[raw]");
  EXPECT_EQ(Text(grid->GetCellsDirect(2, 3)), "raw");
  // The closing store of the grid keeps it too.
  grid->ShowLinkEditor(2, 3);
  link->Edit->OnExit = nullptr;
  link->Edit->SetText(u"changed");
  // With the link marked cancelled, hiding the editor stores nothing.
  GridStateOf(*grid).FLinkCancelled = true;
  grid->HideLinkEditor(2, 3);
  EXPECT_EQ(Text(grid->GetCellsDirect(2, 3)), "raw");
  // Without Escape the edited value is stored.
  GridStateOf(*grid).FLinkCancelled = false;
  grid->ShowLinkEditor(2, 3);
  link->Edit->SetText(u"kept");
  // Without cancellation, hiding stores the control's text.
  grid->HideLinkEditor(2, 3);
  EXPECT_EQ(Text(grid->GetCellsDirect(2, 3)), "kept");
}

TEST_F(CustomEditLinkTest, TabEndsTheEditDisablesTheControlAndMovesTheGrid) {
  grid->SetOptions(grid->Options() + goTabs);
  grid->ShowLinkEditor(2, 3);
  Word key = VK_TAB;
  link->EditKeyDown(link->Edit, key, {});
  // With goTabs the tab stays in the key. The control is disabled, the grid takes the focus and
  // moves from column 2 to 3 in row 3.
  EXPECT_EQ(key, VK_TAB);
  EXPECT_FALSE(link->Edit->Enabled());
  EXPECT_TRUE(grid->Focused());
  EXPECT_EQ(grid->Col(), 3);
  EXPECT_EQ(grid->Row(), 3);
}

TEST_F(CustomEditLinkTest, AKeyAfterARefusedValidationReopensInsteadOfMovingOn) {
  grid->SetOptions(grid->Options() + goTabs);
  grid->ShowLinkEditor(2, 3);
  // A refused last validation makes the next key reset the flag to true and keep the edit open.
  // The key stays, the control stays enabled and the column stays 2.
  GridStateOf(*grid).FLastValidation = false;
  Word key = VK_TAB;
  link->EditKeyDown(link->Edit, key, {});
  EXPECT_TRUE(GridStateOf(*grid).FLastValidation);
  EXPECT_EQ(key, VK_TAB);
  EXPECT_TRUE(link->Edit->Enabled());
  EXPECT_EQ(grid->Col(), 2);
}

// ---- The pop-up form ----

TEST_F(CustomEditLinkTest, APopupLinkOpensInAStayOnTopFormAtTheCell) {
  link->SetEditStyle(esPopup);
  link->SetPopupWidth(120);
  link->SetPopupHeight(80);
  // With PopupLeft at -1 the form goes to the cell's top-left corner on screen, and the PopupTop
  // of 100 does not apply.
  link->SetPopupLeft(-1);
  link->SetPopupTop(100);
  grid->ShowLinkEditor(2, 3);
  TForm* f = link->PopupForm();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Owner(), Application);
  EXPECT_EQ(Text(f->Name()), "gridform");
  EXPECT_EQ(f->FormStyle(), TFormStyle::fsStayOnTop);
  EXPECT_EQ(f->BorderStyle(), TFormBorderStyle::bsNone);
  const TRect cell = grid->CellRect(2, 3);
  const TPoint at = grid->ClientToScreen(TPoint{cell.Left, cell.Top});
  EXPECT_EQ(f->Left(), at.X);
  EXPECT_EQ(f->Top(), at.Y);
  EXPECT_EQ(f->Width(), 120);
  EXPECT_EQ(f->Height(), 80);
  EXPECT_EQ(link->Parent, f);
  // Inside the pop-up the editor covers the whole form from 0,0 at the pop-up size.
  EXPECT_EQ(link->LastRect, (TRect{0, 0, 120, 80}));
  EXPECT_EQ(link->GetParent(), f);
  // A pop-up control is not routed through the grid.
  EXPECT_EQ(GridStateOf(*grid).FGridControl, nullptr);

  // Leaving the pop-up stores the value, frees the editor and hides the form.
  link->Edit->SetText(u"from popup");
  grid->FocusCell(2, 3);
  // Leaving the form stores the control's text in the focused cell, destroys the editor, hides the
  // form and marks a focus change the grid set off itself.
  link->FormExit(f);
  EXPECT_EQ(Text(grid->Cells(2, 3)), "from popup");
  EXPECT_NE(std::find(link->Log.begin(), link->Log.end(), "DestroyEditor"), link->Log.end());
  EXPECT_FALSE(f->Visible());
  EXPECT_TRUE(GridStateOf(*grid).InvokedFocusChange);
  // The flag is reset by hand so it does not affect the next show.
  GridStateOf(*grid).InvokedFocusChange = false;

  // The form is reused for the next edit.
  grid->ShowLinkEditor(2, 4);
  EXPECT_EQ(link->PopupForm(), f);
}

TEST_F(CustomEditLinkTest, AutoPopupWidthTakesTheCellWidthAndKeepsTheHeight) {
  link->SetEditStyle(esPopup);
  // With auto width the cell's width replaces the PopupWidth of 10. Height, left and top stay as
  // set.
  link->SetAutoPopupWidth(true);
  link->SetPopupWidth(10);
  link->SetPopupHeight(90);
  link->SetPopupLeft(30);
  link->SetPopupTop(40);
  grid->ShowLinkEditor(2, 3);
  const TRect cell = grid->CellRect(2, 3);
  EXPECT_EQ(link->PopupForm()->Width(), cell.Width());
  EXPECT_EQ(link->PopupForm()->Height(), 90);
  EXPECT_EQ(link->PopupForm()->Left(), 30);
  EXPECT_EQ(link->PopupForm()->Top(), 40);
}

TEST_F(CustomEditLinkTest, TwoPopupLinksNeverKeepAFreedForm) {
  auto* other = new TRecLink(form);
  // Both links use pop-up forms of the same size.
  for (TRecLink* l : {link, other}) {
    l->SetEditStyle(esPopup);
    l->SetPopupWidth(50);
    l->SetPopupHeight(20);
  }
  grid->ShowLinkEditor(2, 3);
  TForm* first = link->PopupForm();
  ASSERT_NE(first, nullptr);
  // The second link's form replaces the first by name: the first link
  // forgets its form instead of keeping a freed one.
  grid->SetEditLink(other);
  grid->ShowLinkEditor(2, 4);
  // The second link's form takes the name "gridform" and the first link's form is gone, so the
  // first link reports none.
  EXPECT_EQ(link->PopupForm(), nullptr);
  ASSERT_NE(other->PopupForm(), nullptr);
  EXPECT_EQ(Application->FindComponent(u"gridform"), other->PopupForm());
  // And the other way round, the first link making a new one.
  link->Edit = nullptr;
  grid->SetEditLink(link);
  grid->ShowLinkEditor(2, 3);
  EXPECT_EQ(other->PopupForm(), nullptr);
  ASSERT_NE(link->PopupForm(), nullptr);
  // A form freed by the application is forgotten too.
  link->PopupForm()->Free();
  EXPECT_EQ(link->PopupForm(), nullptr);
}

TEST_F(CustomEditLinkTest, AFreedLinkHidesItsPopupFormAndIsNeverCalledFromIt) {
  link->SetEditStyle(esPopup);
  link->SetPopupWidth(80);
  link->SetPopupHeight(60);
  grid->ShowLinkEditor(2, 3);
  TForm* f = link->PopupForm();
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->Visible());
  // The form belongs to the application and outlives the link: its
  // deactivation used to reach the freed link.
  link->Free();
  link = nullptr;
  EXPECT_FALSE(f->Visible());
  EXPECT_FALSE(f->OnDeactivate);
  f->Free();
  EXPECT_EQ(grid->EditLink(), nullptr);
}

TEST_F(CustomEditLinkTest, TheLinkAndTheCompanionsAreKnownByNameAndAFreshLinkStoresNothing) {
  // The link and its companion classes must be registered to be found by name.
  for (const char16_t* name : {u"TEditLink", u"TControlEdit", u"TGridTransEdit", u"TDropList"})
    EXPECT_NE(GetClass(name), nullptr) << Text(name);
  auto* fresh = new TEditLink(form);
  for (const char16_t* name :
       {u"WantKeyLeftRight", u"WantKeyUpDown", u"WantKeyHomeEnd", u"WantKeyPriorNext", u"WantKeyReturn",
        u"WantKeyEscape", u"EditStyle", u"PopupWidth", u"PopupHeight", u"AutoPopupWidth", u"PopupLeft", u"PopupTop"}) {
    SCOPED_TRACE(Text(name));
    PPropInfo p = GetPropInfo(fresh, name);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->HasDefault());
    // Each published property of a fresh link has a default and holds it, so streaming a fresh
    // link writes none of them.
    EXPECT_EQ(GetOrdProp(fresh, p), p->Default);
  }
  EXPECT_NE(GetPropInfo(GetClass(u"TDropList"), u"OnSelect"), nullptr);
  EXPECT_NE(GetPropInfo(grid, u"OnControlComboList"), nullptr);
}
