// The combo box: translation between shown texts and stored values, the
// field's value shown per style, the list with its history and most recent
// block, the drop-down's size and place, the ways of closing it, the saved
// history, owner drawing and two columns, and placing one from a layout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/core/FileUtils.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Layout.h"
#include "platform/graphics/TextLineHeight.h"
#include "tests/source/windows/edits/QxComboTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

using CS = TComboBoxStyle;

// The tests use QxComboFixture's form, its orders data set with STATUS and KIND fields, and the
// helpers combo, key, down, listed and field.
class QxComboBox : public QxComboFixture {};

TEST_F(QxComboBox, MapListAndTwoColumnsTranslateBetweenShownTextsAndStoredValues) {
  struct Case {
    const char* what;
    bool mapList, twoColumns;
    std::vector<const char16_t*> lines;
    const char16_t* shown;
    const char16_t* storedValue;  // GetComboValue(shown)
    const char16_t* value;
    const char16_t* display;  // GetComboDisplay(value)
  };
  // Lines read "display, tab, value". With the map list on, shown text matches a display part
  // ignoring case ("yES" gives 1), but values match exactly ("Y" finds no "y" line, so the display
  // is empty). With two columns, the value part is itself the entry. With neither, text passes
  // through unchanged. A line without a tab maps to an empty value.
  const Case cases[] = {
      {"map list: 是 stores 1", true, false, {u"是\t1", u"否\t0"}, u"是", u"1", u"0", u"否"},
      {"map list: display parts ignore case", true, false, {u"Yes\t1", u"No\t0"}, u"yES", u"1", u"1", u"Yes"},
      {"map list: values are exact", true, false, {u"Yes\ty", u"No\tn"}, u"No", u"n", u"Y", u""},
      {"map list: a text in no line stores nothing", true, false, {u"是\t1", u"否\t0"}, u"也許", u"", u"9", u""},
      {"two columns: the entry is its own value",
       false,
       true,
       {u"蘋果\tA1", u"香蕉\tB2"},
       u"A1",
       u"A1",
       u"B2",
       u"香蕉"},
      {"two columns: a text in no line keeps itself", false, true, {u"蘋果\tA1"}, u"梨", u"梨", u"C3", u""},
      {"neither: the text is the value", false, false, {u"蘋果\tA1"}, u"蘋果", u"蘋果", u"A1", u"A1"},
      {"a line without a tab has an empty value", true, false, {u"客戶"}, u"客戶", u"", u"", u"客戶"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case builds a fresh combo and deletes it, so no items or flags carry over to the next
    // case.
    auto* box = combo({});
    for (const char16_t* l : c.lines) box->Items()->Add(l);
    box->SetMapList(c.mapList);
    box->SetTwoColumnDisplay(c.twoColumns);
    EXPECT_EQ(box->GetComboValue(c.shown), String(c.storedValue));
    EXPECT_EQ(box->GetComboDisplay(c.value), String(c.display));
    String mapped = u"?";
    // GetFieldMapText returns whether the map list is on. Mapped is compared only when it is.
    EXPECT_EQ(box->GetFieldMapText(c.value, mapped), c.mapList);
    if (c.mapList) {
      EXPECT_EQ(mapped, String(c.display));
    }
    delete box;
  }
}

TEST_F(QxComboBox, SetValueShowsTheLineOfAStoredValue) {
  struct Case {
    const char* what;
    bool mapList;
    const char16_t* value;
    const char16_t* text;
    Integer index;
  };
  const Case cases[] = {
      {"map list, a value of a line", true, u"N", u"停用", 1},
      {"map list, values are exact", true, u"n", u"", -1},
      {"map list, a value in no line", true, u"Z", u"", -1},
      {"plain, a shown entry (a line's second part)", false, u"N", u"N", 1},
      {"plain, any text", false, u"別的", u"別的", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* box = combo({u"有效\tY", u"停用\tN"});
    box->SetMapList(c.mapList);
    box->SetValue(c.value);
    EXPECT_EQ(box->Text(), String(c.text));
    EXPECT_EQ(box->ItemIndex(), c.index);
    delete box;
  }
}

TEST_F(QxComboBox, ChangedItemsRebuildTheListWhenItIsNextNeeded) {
  // A drop-down list combo with one item: Down selects that item.
  auto* box = combo({u"客戶"}, String(), CS::csDropDownList);
  key(VK_DOWN);
  EXPECT_EQ(box->Text(), u"客戶");
  box->Items()->Add(u"廠商");
  // Adding an item only marks the list dirty. The next Down rebuilds the list, which picks up the
  // new item and clears the mark.
  EXPECT_TRUE(box->DirtyListBox);
  key(VK_DOWN);
  EXPECT_EQ(box->Text(), u"廠商");
  EXPECT_FALSE(box->DirtyListBox);
  box->FItems->Sort();
  EXPECT_FALSE(box->DirtyListBox) << "sorting alone does not mark the list";
  EXPECT_TRUE(box->FItems->ListBoxReady());
}

TEST_F(QxComboBox, TheFieldsValueShowsPerStyleAndAMappedValueInNoLineShowsEmpty) {
  struct Case {
    CS style;
    bool mapList;
    Integer record;  // 1: Y, 2: N, 3: X (in no item)
    const char16_t* text;
  };
  // Without the map list, the raw field value shows in both styles, even X, which no item holds.
  // With the map list, Y and N show their display parts and X shows empty.
  const Case cases[] = {
      {CS::csDropDown, false, 1, u"Y"},       {CS::csDropDown, false, 3, u"X"},   {CS::csDropDownList, false, 2, u"N"},
      {CS::csDropDownList, false, 3, u"X"},   {CS::csDropDown, true, 1, u"有效"}, {CS::csDropDown, true, 3, u""},
      {CS::csDropDownList, true, 2, u"停用"}, {CS::csDropDownList, true, 3, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << static_cast<int>(c.style) << (c.mapList ? " map list" : "")
                                    << " record " << c.record);
    // Moves to record 1, 2 or 3 before the combo binds to it.
    orders->First();
    orders->MoveBy(c.record - 1);
    auto* box = combo({}, String(), c.style);
    if (c.mapList) {
      box->SetMapList(true);
      box->Items()->Add(u"有效\tY");
      box->Items()->Add(u"停用\tN");
    } else {
      box->Items()->Add(u"Y");
      box->Items()->Add(u"N");
    }
    box->SetDataSource(source);
    box->SetDataField(u"STATUS");
    // Focus moves away and messages are pumped, so the text is checked as an unfocused combo shows
    // it.
    other->SetFocus();
    pump();
    EXPECT_EQ(box->Text(), String(c.text));
    delete box;
  }
}

TEST_F(QxComboBox, ChoosingFromAMapListStoresTheValueAndTypedTextInNoLineStoresNothing) {
  auto* box = combo({u"有效\tY", u"停用\tN"}, String());
  box->SetMapList(true);
  box->SetDataSource(source);
  box->SetDataField(u"STATUS");
  // The current record's STATUS is Y, shown as its display part.
  EXPECT_EQ(box->Text(), u"有效");
  key(VK_F4);
  ASSERT_TRUE(down(box));
  EXPECT_EQ(selectedEntry(box), u"有效");
  key(VK_DOWN);
  EXPECT_EQ(selectedEntry(box), u"停用");
  // Enter accepts the highlighted line, closes the list and marks the combo modified. Post then
  // writes the value N, not the display text.
  key(VK_RETURN);
  EXPECT_EQ(box->Text(), u"停用");
  EXPECT_FALSE(down(box));
  EXPECT_TRUE(box->Modified());
  orders->Post();
  EXPECT_EQ(field(u"STATUS"), u"N");

  // Typed text that is no display part stores an empty value.
  box->SetFocus();
  // Selecting all lets the typed text replace the whole display text.
  box->SelectAll();
  type(u"也許");
  EXPECT_EQ(box->Value(), u"");
  // Leaving the combo writes its empty value into the field before Post.
  other->SetFocus();
  orders->Post();
  EXPECT_EQ(field(u"STATUS"), u"");
}

TEST_F(QxComboBox, TheListShowsTheItemsThenTheHistoryWithTheMostRecentBlockNewestFirst) {
  testsupport::TempFolder dir("qxcombo-history");
  const String ini = dir.File(u"history.ini");
  struct Case {
    const char* what;
    bool sorted, mru;
    std::vector<String> list;
  };
  // The history keys 0 to 2 hold x, y and z. The recent block lists the newest first, so with room
  // for two it is z, y. Sorting applies to the items and history together, not to the block.
  const Case cases[] = {
      {"no recent block", false, false, {u"臺北", u"高雄", u"x", u"y", u"z"}},
      {"recent block of two", false, true, {u"z", u"y", u"臺北", u"高雄", u"x", u"y", u"z"}},
      {"recent block, sorted", true, true, {u"z", u"y", u"x", u"y", u"z", u"高雄", u"臺北"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // The block frees the ini file object before the combo opens the same file.
      TFreePtr<TIniFile> file(new TIniFile(ini));
      file->EraseSection(u"城市");
      file->WriteString(u"城市", u"0", u"x");
      file->WriteString(u"城市", u"1", u"y");
      file->WriteString(u"城市", u"2", u"z");
    }
    auto* box = combo({u"臺北", u"高雄"});
    box->SetSorted(c.sorted);
    box->HistoryList()->SetEnabled(true);
    box->HistoryList()->SetFileName(ini);
    box->HistoryList()->SetSection(u"城市");
    box->HistoryList()->SetMRUEnabled(c.mru);
    box->HistoryList()->SetMRUMaxSize(2);
    // ApplyList rebuilds the list from items, history and recent block, so listed and MRUCount see
    // the new settings.
    box->ApplyList();
    EXPECT_EQ(listed(box), c.list);
    EXPECT_EQ(box->MRUCount(), c.mru ? 2 : 0);
    delete box;
  }
}

// A history kept in memory joins the list after the items, each entry once
// however its letters are cased; the most recent block goes on top. The
// dropped list scrolls over every entry.
TEST_F(QxComboBox, AHistoryInMemoryJoinsTheListOnceIgnoringCase) {
  struct Case {
    const char* what;
    bool mru;
    std::vector<String> list;
  };
  // TAIPEI and éBÈNE repeat items in another case, and the second 嘉義 and X0 repeat history
  // entries, so all four are dropped. This leaves ten entries, plus x5 and x4 on top when the
  // recent block is on.
  const Case cases[] = {
      {"no recent block", false, {u"Taipei", u"高雄", u"Ébène", u"嘉義", u"x0", u"x1", u"x2", u"x3", u"x4", u"x5"}},
      {"recent block of two",
       true,
       {u"x5", u"x4", u"Taipei", u"高雄", u"Ébène", u"嘉義", u"x0", u"x1", u"x2", u"x3", u"x4", u"x5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* box = combo({u"Taipei", u"高雄", u"Ébène"});
    TqxHistoryList* history = box->HistoryList();
    history->SetEnabled(true);
    history->SetMRUEnabled(c.mru);
    history->SetMRUMaxSize(2);
    for (const char16_t* s : {u"TAIPEI", u"嘉義", u"éBÈNE", u"嘉義", u"x0", u"x1", u"X0", u"x2", u"x3", u"x4", u"x5"})
      history->List()->Add(s);
    box->ApplyList();
    EXPECT_EQ(listed(box), c.list);
    // Dropped twice: the second time the list keeps its window.
    for (int drop = 0; drop < 2; ++drop) {
      key(VK_F4);
      ASSERT_TRUE(down(box));
      SCROLLINFO si{};
      si.cbSize = sizeof si;
      si.fMask = SIF_RANGE | SIF_PAGE;
      GetScrollInfo(box->Listbox()->Handle(), SB_VERT, &si);
      // nMax is one less than the entry count and a page is 8 rows, so every entry can be reached
      // by scrolling.
      EXPECT_EQ(si.nMax, static_cast<int>(c.list.size()) - 1) << "drop " << drop;
      EXPECT_EQ(si.nPage, 8u) << "drop " << drop;
      key(VK_ESCAPE);
    }
    delete box;
  }
}

// The list's rows hold a line of Chinese names in the combo's font, drawn
// from the face those names fall back to, whichever kind of list the
// combo's style makes, at the default size and a larger one; the list
// shows its three rows whole.
TEST_F(QxComboBox, TheListsRowsAreAsHighAsALineOfChineseNamesInEveryStyle) {
  struct {
    const char* Name;
    TComboBoxStyle Style;
    bool TwoColumns;
  } kinds[] = {
      {"standard", TComboBoxStyle::csDropDownList, false},
      {"owner-drawn, two columns", TComboBoxStyle::csDropDownList, true},
      {"owner-drawn rows of their own height", TComboBoxStyle::csOwnerDrawVariable, false},
  };
  const String names = u"臺北市";
  for (const Integer size : {8, 14})
    for (const auto& k : kinds) {
      SCOPED_TRACE(std::string(k.Name) + " at " + std::to_string(size) + " points");
      auto* box = combo({u"臺北市\tTPE", u"高雄市\tKHH", u"花蓮縣\tHUA"}, String(), k.Style);
      box->Font()->SetName(u"Tahoma");
      box->Font()->SetSize(size);
      box->SetTwoColumnDisplay(k.TwoColumns);
      key(VK_F4);
      ASSERT_TRUE(down(box));
      TqxPopupListbox* list = box->Listbox();
      // The names' line height is measured with the list's own font in the list's DC. The old
      // object is selected back before the DC is released.
      HDC dc = GetDC(list->Handle());
      HGDIOBJ old = SelectObject(dc, list->Font()->Handle());
      const Integer line = GetTextLineHeightW(dc, names.c_str(), static_cast<int>(names.size()));
      SelectObject(dc, old);
      ReleaseDC(list->Handle(), dc);
      // LB_GETITEMHEIGHT reads the row height actually set on the list window.
      const Integer row = static_cast<Integer>(SendMessageW(list->Handle(), LB_GETITEMHEIGHT, 0, 0));
      EXPECT_GE(row, line);
      EXPECT_GE(list->ClientHeight(), 3 * row) << "three whole rows";
      key(VK_ESCAPE);
      delete box;
    }
}

TEST_F(QxComboBox, TheDropDownIsAToolWindowOnTheDesktopSizedByItsEntriesBelowTheCombo) {
  struct Case {
    const char* what;
    Integer entries, dropDownWidth, column1Width;
    Integer height, width;
  };
  // Placed rows x 16 + 4 high; a list of whole rows (integral height) keeps
  // of the 2 pixels inside its border no part of a row.
  const Case cases[] = {
      {"more entries than DropDownCount", 12, 0, 0, 8 * 16 + 2, 160},
      {"fewer entries", 3, 0, 0, 3 * 16 + 2, 160},
      {"no entries", 0, 0, 0, 4, 160},
      {"DropDownWidth", 3, 230, 100, 3 * 16 + 2, 230},
      {"one and a half first columns", 3, 0, 100, 3 * 16 + 2, 150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* box = combo({});
    for (Integer i = 1; i <= c.entries; ++i) box->Items()->Add(u"客戶" + IntToStr(i));
    box->SetItemHeight(16);
    box->SetDropDownWidth(c.dropDownWidth);
    box->SetColumn1Width(c.column1Width);
    box->SetShowHint(true);
    key(VK_F4);
    ASSERT_TRUE(down(box));
    TqxPopupListbox* list = box->Listbox();
    EXPECT_EQ(list->Parent(), box);
    EXPECT_EQ(GetParent(list->Handle()), 0u) << "its window is on the desktop";
    // With the topmost flag masked off, the extended style must be exactly a tool window.
    EXPECT_EQ(GetWindowLongW(list->Handle(), GWL_EXSTYLE) & ~WS_EX_TOPMOST, static_cast<LONG>(WS_EX_TOOLWINDOW));
    EXPECT_TRUE(GetWindowLongW(list->Handle(), GWL_STYLE) & WS_BORDER);
    EXPECT_EQ(GetFocus(), box->Handle()) << "the edit keeps the keyboard";
    EXPECT_FALSE(box->ShowHint()) << "no hints over an open list";
    EXPECT_NE(qxedits::ComboMouseHook, 0u);
    const RECT r = windowRect(list), e = windowRect(box);
    EXPECT_EQ(r.Bottom - r.Top, c.height);
    EXPECT_EQ(r.Right - r.Left, c.width);
    EXPECT_EQ(r.Left, e.Left);
    // The list starts one pixel above the combo's bottom edge, so the two borders overlap.
    EXPECT_EQ(r.Top, e.Top + box->Height() - 1);
    key(VK_ESCAPE);
    EXPECT_FALSE(down(box));
    EXPECT_TRUE(box->ShowHint()) << "hints come back";
    EXPECT_NE(qxedits::ComboMouseHook, 0u) << "the hook stays after a close-up";
    delete box;
    EXPECT_EQ(qxedits::ComboMouseHook, 0u) << "a combo's destructor removes it";
  }
}

TEST_F(QxComboBox, AListWithoutRoomBelowOpensAboveAndOneWithoutRoomRightIsRightAligned) {
  TRect work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  const Integer screenWidth = GetSystemMetrics(SM_CXSCREEN);
  auto* box = combo({u"臺北", u"臺中", u"高雄", u"花蓮"});
  box->SetItemHeight(16);
  box->SetDropDownWidth(240);
  // Four rows of 16 plus 4 for the frame: 68 pixels.
  const Integer height = 4 * 16 + 4;
  // The form near the bottom right corner of the work area.
  form->SetBounds(screenWidth - 200, work.Bottom - 120, 640, 400);
  pump();
  box->SetFocus();
  key(VK_F4);
  ASSERT_TRUE(down(box));
  const RECT r = windowRect(box->Listbox()), e = windowRect(box);
  // These guards confirm there really is no room below and no room to the right, so the two
  // placements checked next are the fallbacks.
  ASSERT_GT(e.Top + box->Height() - 1 + height, work.Bottom);
  EXPECT_EQ(r.Top, e.Top - height) << "opens upwards";
  ASSERT_GE(e.Left + 240, screenWidth);
  // Right edges aligned within the shared pixel: left = combo left + 160 - 1 - 240, which is 81
  // pixels left of the combo.
  EXPECT_EQ(r.Left, e.Left + 160 - 1 - 240) << "right-aligned with the combo";
}

TEST_F(QxComboBox, DisableDropDownListShowsNoListWithOrWithoutOnDropDown) {
  for (bool handler : {false, true}) {
    SCOPED_TRACE(handler ? "with OnDropDown" : "without");
    auto* box = combo({u"臺北", u"高雄"});
    TComboEvents events;
    if (handler) box->OnDropDown = TNotifyEvent(&events, &TComboEvents::DropDown);
    box->SetDisableDropDownList(true);
    key(VK_F4);
    click(box->Button());
    EXPECT_FALSE(box->DroppedDown());
    EXPECT_FALSE(box->Listbox() && IsWindowVisible(box->Listbox()->Handle()));
    // F4 and the button each still raise OnDropDown, so the handler counts two, but no list shows.
    EXPECT_EQ(events.DropDowns, handler ? 2 : 0);
    delete box;
  }
}

TEST_F(QxComboBox, EveryWayOfClosingAcceptsButEscape) {
  struct Case {
    const char* how;
    std::function<void(TqxDBComboBox*)> close;
    bool accepted;
    const char16_t* text;
  };
  // A click on the form well away from the combo.
  auto outside = [&](TqxDBComboBox*) {
    clickAt(form, {300, 200});
    pump();
  };
  auto listClick = [&](TqxDBComboBox* b) {
    // Item 2 is 花蓮, which this way of closing picks instead of the highlighted 高雄.
    const TRect item = b->Listbox()->ItemRect(2);
    clickAt(b->Listbox(), {item.Left + 5, (item.Top + item.Bottom) / 2});
  };
  const Case cases[] = {
      {"Enter", [&](TqxDBComboBox*) { key(VK_RETURN); }, true, u"高雄"},
      {"Escape (the text at the focus entry back)", [&](TqxDBComboBox*) { key(VK_ESCAPE); }, false, u"臺北"},
      {"Tab", [&](TqxDBComboBox*) { key(VK_TAB); }, true, u"高雄"},
      {"a click in the list", listClick, true, u"花蓮"},
      {"the focus leaving", [&](TqxDBComboBox*) { other->SetFocus(); }, true, u"高雄"},
      {"a click outside", outside, true, u"高雄"},
      {"DroppedDown := False", [&](TqxDBComboBox* b) { b->SetDroppedDown(false); }, true, u"高雄"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    auto* box = combo({u"臺北", u"高雄", u"花蓮"});
    TComboEvents events;
    events.Wire(box);
    box->SetText(u"臺北");
    // Focus goes away and back, so the combo is freshly focused on 臺北 before the list opens.
    other->SetFocus();
    box->SetFocus();
    pump();
    key(VK_F4);
    ASSERT_TRUE(down(box));
    EXPECT_EQ(selectedEntry(box), u"臺北");
    key(VK_DOWN);
    EXPECT_EQ(box->Text(), u"高雄") << "the text follows the list";
    c.close(box);
    pump();
    EXPECT_FALSE(down(box));
    // CloseUps records each close-up's accepted flag, and exactly one close-up is expected. Only
    // Escape reports false and restores 臺北.
    EXPECT_EQ(events.CloseUps, std::vector<bool>{c.accepted});
    EXPECT_EQ(box->Text(), String(c.text));
    EXPECT_EQ(box->Modified(), c.accepted);
    delete box;
  }
}

TEST_F(QxComboBox, AnAcceptedChoiceIsSavedToTheHistoryUnlessOnAddHistoryItemRefuses) {
  testsupport::TempFolder dir("qxcombo-history");
  const String ini = dir.File(u"history.ini");
  for (bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "accepted" : "refused");
    auto* box = combo({u"臺北", u"高雄", u"花蓮"});
    TComboEvents events;
    events.Wire(box);
    events.AcceptHistory = accept;
    box->HistoryList()->SetEnabled(true);
    box->HistoryList()->SetFileName(ini);
    // Each pass writes its own section, so the refused pass cannot read what the accepted pass
    // saved.
    box->HistoryList()->SetSection(accept ? u"城市" : u"拒絕");
    key(VK_F4);
    key(VK_DOWN);
    key(VK_DOWN);
    key(VK_RETURN);
    EXPECT_EQ(box->Text(), u"高雄");
    // OnAddHistoryItem is asked once, with the chosen text. When it refuses, nothing reaches the
    // file.
    EXPECT_EQ(events.Asked, std::vector<String>{u"高雄"});
    TFreePtr<TIniFile> file(new TIniFile(ini));
    TFreePtr<TStringList> saved(new TStringList());
    file->ReadSectionValues(accept ? u"城市" : u"拒絕", saved.get());
    EXPECT_EQ(saved->Count(), accept ? 1 : 0);
    if (accept) {
      EXPECT_EQ(saved->ValueFromIndex(0), u"高雄");
    }
    delete box;
  }
}

TEST_F(QxComboBox, AddItemMovesAnEntryToTheNewestAndDeleteItemRemovesBothListCopies) {
  auto* box = combo({u"臺北", u"高雄"});
  box->HistoryList()->SetEnabled(true);
  box->HistoryList()->SetMRUEnabled(true);
  box->HistoryList()->SetMRUMaxSize(2);
  // Trailing blanks and tabs are trimmed, so the first and third adds are the same text and the
  // third moves it to newest. The all-blank fourth add adds nothing.
  box->AddItem(u"花蓮 \t", true);
  box->AddItem(u"臺中", true);
  box->AddItem(u"花蓮", true);
  box->AddItem(u"  ", true);
  TStringList* history = box->HistoryList()->List();
  EXPECT_EQ(history->Text(), u"臺中\r\n花蓮\r\n") << "trailing blanks and tabs go; the newest is last";
  box->ApplyList();
  // The recent block of two, newest first (花蓮, 臺中), then the items, then the history oldest first.
  EXPECT_EQ(listed(box), (std::vector<String>{u"花蓮", u"臺中", u"臺北", u"高雄", u"臺中", u"花蓮"}));
  // With true, the entry leaves the history and both of its list copies.
  box->DeleteItem(u"花蓮", true);
  EXPECT_EQ(listed(box), (std::vector<String>{u"臺中", u"臺北", u"高雄", u"臺中"}));
  EXPECT_EQ(history->Text(), u"臺中\r\n");
  // With false, only the item 臺北 goes; the history is left as it is.
  box->DeleteItem(u"臺北", false);
  EXPECT_EQ(listed(box), (std::vector<String>{u"臺中", u"高雄", u"臺中"}));
}

TEST_F(QxComboBox, EscapeWhileClosedRestoresTheTextAndItsItem) {
  auto* box = combo({u"客戶", u"廠商", u"訪客"});
  box->SetItemIndex(1);
  other->SetFocus();
  box->SetFocus();
  pump();
  // From item 1 with the list closed, Down moves to item 2.
  key(VK_DOWN);
  EXPECT_EQ(box->Text(), u"訪客");
  EXPECT_EQ(box->ItemIndex(), 2);
  key(VK_ESCAPE);
  // Escape while closed restores the text the combo had when it took focus, along with that text's
  // index.
  EXPECT_EQ(box->Text(), u"廠商");
  EXPECT_EQ(box->ItemIndex(), 1) << "the item of the restored text";
  EXPECT_FALSE(box->Patch.GetElement(5).AsBoolean());
  EXPECT_FALSE(box->Modified());
}

TEST_F(QxComboBox, CancelModeFromTheCombosOwnPartsLeavesItOpen) {
  auto* box = combo({u"客戶", u"廠商"});
  key(VK_F4);
  ASSERT_TRUE(down(box));
  for (TControl* own : std::initializer_list<TControl*>{box, box->Listbox(), box->Button()}) {
    // CM_CANCELMODE's lParam names the control that caused it. The combo, its list and its button
    // all count as the combo's own and leave the list open.
    SendMessageW(box->Handle(), CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(own));
    EXPECT_TRUE(down(box)) << StringToUtf8(own->ClassName());
  }
  // Any other control closes the list.
  SendMessageW(box->Handle(), CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(other));
  EXPECT_FALSE(down(box));
}

TEST_F(QxComboBox, ASimpleComboHasNoButtonAndNeverDropsDown) {
  auto* box = combo({u"客戶", u"廠商"});
  box->SetStyle(CS::csSimple);
  EXPECT_FALSE(box->ShowButton());
  key(VK_F4);
  // Neither F4 nor setting DroppedDown drops a simple combo. Switching back to csDropDown brings
  // back both the button and F4.
  box->SetDroppedDown(true);
  EXPECT_FALSE(box->DroppedDown());
  box->SetStyle(CS::csDropDown);
  EXPECT_TRUE(box->ShowButton());
  key(VK_F4);
  EXPECT_TRUE(down(box));
}

TEST_F(QxComboBox, EnterAddsTheTextToTheHistoryAndLeavingModifiedSavesIt) {
  testsupport::TempFolder dir("qxcombo-history");
  const String ini = dir.File(u"history.ini");
  auto* box = combo({u"臺北", u"高雄"});
  box->HistoryList()->SetEnabled(true);
  box->HistoryList()->SetFileName(ini);
  box->HistoryList()->SetSection(u"城市");
  type(u"嘉義");
  // Enter adds the typed text only to the history kept in memory.
  key(VK_RETURN);
  EXPECT_EQ(box->HistoryList()->List()->Text(), u"嘉義\r\n");
  EXPECT_FALSE(FileExists(ini)) << "Enter does not save";
  other->SetFocus();
  // Focus leaving a modified combo writes its history to the ini file, where the text is stored
  // under key 0.
  pump();
  TFreePtr<TIniFile> file(new TIniFile(ini));
  EXPECT_EQ(file->ReadString(u"城市", u"0", String()), u"嘉義");
  delete box;
}

TEST_F(QxComboBox, NewItemsShowTheFieldsValueAgain) {
  auto* box = combo({u"有效\tY", u"停用\tN"});
  box->SetMapList(true);
  box->SetDataSource(source);
  box->SetDataField(u"STATUS");
  EXPECT_EQ(box->Text(), u"有效");
  TFreePtr<TStringList> lines(new TStringList());
  lines->Add(u"啟用\tY");
  lines->Add(u"關閉\tN");
  // SetItems maps the field's Y again, now through the new lines.
  box->SetItems(lines.get());
  EXPECT_EQ(box->Text(), u"啟用");
  EXPECT_EQ(listed(box), (std::vector<String>{u"啟用", u"關閉"}));
}

// ComboMouseHook is one value shared by every combo. Deleting a fresh combo clears it while
// another's list is open, and that list must still close when the focus leaves.
TEST_F(QxComboBox, AnyCombosDestructorRemovesTheHookYetTheOpenOneStillClosesOnTheFocusLeaving) {
  auto* open = combo({u"客戶", u"廠商"});
  key(VK_F4);
  ASSERT_TRUE(down(open));
  ASSERT_NE(qxedits::ComboMouseHook, 0u);
  delete new TqxDBComboBox(form);
  EXPECT_EQ(qxedits::ComboMouseHook, 0u);
  EXPECT_TRUE(down(open));
  other->SetFocus();
  pump();
  EXPECT_FALSE(down(open));
}

// Handlers that fail: the event named, or the data set's edit.
struct TFailing : TObject {
  // Each handler throws, so the combo must report the error and recover.
  void Fail(TObject*) { throw Exception(u"處理失敗"); }
  void FailCloseUp(TqxDBComboBox*, bool) { throw Exception(u"處理失敗"); }
  void FailEdit(TDataSet*) { throw Exception(u"無法編輯"); }
};

TEST_F(QxComboBox, AFailingHandlerOrARefusedEditLeavesTheComboClosedWithItsHintsAndText) {
  struct Case {
    const char* what;
    bool opens;  // the list was shown before the failure
  };
  // OnDropDown fails before any list shows. The other two fail on the Enter that accepts the
  // second line.
  const Case cases[] = {{"OnDropDown", false}, {"OnCloseUp", true}, {"the data set's edit", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    orders->First();
    auto* box = combo({u"客戶", u"廠商"}, u"KIND", CS::csDropDownList);
    box->SetShowHint(true);
    TFailing failing;
    const std::string what = c.what;
    if (what == "OnDropDown") box->OnDropDown = TNotifyEvent(&failing, &TFailing::Fail);
    if (what == "OnCloseUp") box->OnCloseUp = TqxComboCloseUpEvent(&failing, &TFailing::FailCloseUp);
    if (what == "the data set's edit") orders->BeforeEdit = TDataSetNotifyEvent(&failing, &TFailing::FailEdit);
    // Counted before this case, so only the error boxes this case raises are compared.
    const Integer boxesBefore = errorBoxes();
    // Queues the answer for the error box ahead of time, so the box does not block the test.
    answerNext(IDOK);
    key(VK_F4);
    if (c.opens) {
      ASSERT_TRUE(down(box));
      EXPECT_FALSE(box->ShowHint());
      key(VK_DOWN);
      answerNext(IDOK);
      key(VK_RETURN);
    }
    EXPECT_FALSE(down(box));
    EXPECT_EQ(errorBoxes(), boxesBefore + 1) << "reported once";
    EXPECT_TRUE(box->ShowHint()) << "hints back";
    EXPECT_FALSE(box->Patch.GetElement(1).AsBoolean());
    if (what == "the data set's edit") {
      EXPECT_EQ(box->Text(), u"客戶") << "the old text stays";
      EXPECT_FALSE(box->Modified());
    }
    // Removes the failing handler and cancels any pending edit, so the next case starts in browse
    // mode.
    orders->BeforeEdit = nullptr;
    if (orders->State() != TDataSetState::dsBrowse) orders->Cancel();
    delete box;
  }
}

// The pixels of a row of the list between two columns that are not the
// background (text or lines).
Integer Inked(UiFixture& F, TControl* List, Integer Y, Integer From, Integer To, COLORREF Background) {
  // Counts the pixels in columns From up to To - 1 of row Y that differ from Background. For
  // example, 0 to 100 covers the first column.
  Integer n = 0;
  for (Integer x = From; x < To; ++x)
    if (F.pixel(List, x, Y) != Background) ++n;
  return n;
}

TEST_F(QxComboBox, TwoColumnsShowTheEntryAndItsOtherPartWithLinesUnderTheRecentBlock) {
  auto* box = combo({u"蘋果\tA1", u"香蕉\tB2", u"櫻桃\tC3"});
  box->SetTwoColumnDisplay(true);
  box->SetColumn1Width(100);
  box->SetItemHeight(18);
  box->HistoryList()->SetEnabled(true);
  box->HistoryList()->SetMRUEnabled(true);
  box->HistoryList()->SetMRUMaxSize(1);
  box->AddItem(u"B2", true);
  key(VK_F4);
  ASSERT_TRUE(down(box));
  EXPECT_EQ(box->Listbox()->Style(), TListBoxStyle::lbOwnerDrawFixed);
  // Recent block of one (B2) above the three items, so the rows are B2, A1, B2, C3.
  EXPECT_EQ(listed(box), (std::vector<String>{u"B2", u"A1", u"B2", u"C3"}));
  TqxPopupListbox* list = box->Listbox();
  // Sampled near the right edge of the last row, where no text reaches, as the background colour.
  const COLORREF back = pixel(list, list->ClientWidth() - 2, 3 * 18 + 9);
  for (Integer row = 1; row < 4; ++row) {
    SCOPED_TRACE(row);
    // Rows are 18 pixels high, so row r's middle line is r * 18 + 9.
    const Integer y = row * 18 + 9;
    EXPECT_GT(Inked(*this, list, y, 0, 100, back), 0) << "the entry in the first column";
    EXPECT_GT(Inked(*this, list, y, 100, 150, back), 0) << "its other part from the column width on";
  }
  // The two lines around the most recent block, across the list.
  const COLORREF shadow = ColorToRGB(clBtnShadow);
  for (Integer x : {2, 120, list->ClientWidth() - 2}) {
    // The recent block ends at pixel 18, so the lines lie at 17 and 19. Row 2's top at 37 has no
    // line.
    EXPECT_EQ(pixel(list, x, 18 - 1), shadow) << x;
    EXPECT_EQ(pixel(list, x, 18 + 1), shadow) << x;
  }
  EXPECT_NE(pixel(list, list->ClientWidth() - 2, 2 * 18 + 1), shadow) << "no line elsewhere";
}

TEST_F(QxComboBox, OwnerDrawingPaintsTheListAndTheTextAndAFailingHandlerBreaksNothing) {
  for (bool raises : {false, true}) {
    SCOPED_TRACE(raises ? "raising" : "drawing");
    orders->First();
    auto* box = combo({u"客戶", u"廠商"}, u"KIND", CS::csOwnerDrawFixed);
    TComboEvents events;
    events.DrawRaises = raises;
    box->OnDrawItem = TDrawItemEvent(&events, &TComboEvents::DrawItem);
    EXPECT_EQ(box->ItemIndex(), 0) << "bound and owner-drawn: the index follows the field";
    other->SetFocus();
    pump();
    box->Invalidate();
    pump();
    EXPECT_GT(events.Drawn, 0);
    // The handler paints the text red, so a red pixel proves the unfocused text was owner-drawn.
    EXPECT_EQ(pixel(box, 6, 8), ColorToRGB(clRed)) << "the unfocused text is the handler's";
    box->SetFocus();
    key(VK_F4);
    ASSERT_TRUE(down(box));
    pump();
    // The open list's rows are drawn by the same handler.
    EXPECT_EQ(pixel(box->Listbox(), 10, 5), ColorToRGB(clRed));
    key(VK_DOWN);
    key(VK_RETURN);
    EXPECT_FALSE(down(box));
    EXPECT_EQ(box->ItemIndex(), 1);
    delete box;
  }
}

// Layout text for ReadLayout: a form with a data source, a bound combo box and an edit. #9 puts a
// tab between each item's display part and its value.
const char kComboLayout[] = R"(object ComboForm: TForm
  ClientWidth = 400
  ClientHeight = 200
  object DataSource1: TDataSource
  end
  object Kind: TqxDBComboBox
    Left = 10
    Top = 10
    Width = 160
    DataSource = DataSource1
    DataField = 'STATUS'
    Style = csDropDownList
    MapList = True
    Items.Strings = (
      '有效'#9'Y'
      '停用'#9'N')
    HistoryList.Enabled = True
    HistoryList.Section = '狀態'
    HistoryList.MRUEnabled = True
    ButtonEffects.Flat = True
    DropDownCount = 5
    ShowMatchText = True
  end
  object Plain: TEdit
    Left = 10
    Top = 100
    Width = 100
  end
end
)";

TEST_F(QxComboBox, ALayoutPlacesAComboBoxWithItsMapListHistoryAndEffects) {
  // Both classes must be registered, or ReadLayout cannot create the combo from its class name.
  ASSERT_NE(GetClass(u"TqxDBComboBox"), nullptr);
  ASSERT_NE(GetClass(u"TqxDBCustomComboBox"), nullptr);
  auto* f = new TForm(Application);
  ReadLayout(f, kComboLayout, u"ComboForm.layout");
  auto* box = DynCast<TqxDBComboBox>(f->FindComponent(u"Kind"));
  auto* source = DynCast<TDataSource>(f->FindComponent(u"DataSource1"));
  ASSERT_TRUE(box && source);
  EXPECT_EQ(box->Style(), CS::csDropDownList);
  EXPECT_TRUE(box->MapList());
  EXPECT_EQ(box->Items()->Count(), 2);
  EXPECT_EQ(box->HistoryList()->Section(), u"狀態");
  EXPECT_TRUE(box->ButtonEffects()->Flat());
  EXPECT_EQ(box->DropDownCount(), 5);
  EXPECT_EQ(box->ButtonStyle(), TqxComboButtonStyle::cbsDownArrow);
  EXPECT_NE(GetPropInfo(box, u"OnAddHistoryItem"), nullptr);
  EXPECT_EQ(EventTypeName(TqxComboCloseUpEvent::StaticSignature()), u"TqxComboCloseUpEvent");

  testsupport::TempFolder dir("qxcombo-layout");
  box->HistoryList()->SetFileName(dir.File(u"h.ini"));
  // The source is bound after reading, so the combo shows orders' current STATUS Y as 有效 once
  // shown.
  source->SetDataSet(orders);
  f->Show();
  pump();
  EXPECT_EQ(box->Text(), u"有效");
  box->SetFocus();
  pump();
  click(box->Button());
  ASSERT_TRUE(down(box));
  key(VK_DOWN);
  key(VK_RETURN);
  EXPECT_EQ(box->Text(), u"停用");
  // Tab leaves the combo, which writes N into the field before Post.
  key(VK_TAB);
  orders->Post();
  EXPECT_EQ(field(u"STATUS"), u"N");
  f->Free();
}

// Draws a coloured square before each entry's text.
struct TSwatches : TObject {
  // A negative Index only fills the background. Otherwise a swatch, with colours repeating every
  // three entries, is drawn at 2 to 14 pixels, and the text at 18.
  void Draw(TWinControl* Control, Integer Index, TRect Rect, TOwnerDrawState State) {
    auto* c = static_cast<TqxDBCustomComboBox*>(Control);
    TCanvas* canvas = c->Canvas();
    static const TColor colours[] = {clRed, clGreen, clBlue};
    canvas->Brush()->SetColor(State.Contains(TOwnerDrawStateItem::odSelected) ? clHighlight : clWindow);
    canvas->FillRect(Rect);
    if (Index < 0) return;
    canvas->Brush()->SetColor(colours[Index % 3]);
    canvas->FillRect(TRect(Rect.Left + 2, Rect.Top + 2, Rect.Left + 14, Rect.Bottom - 2));
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    canvas->TextOut(Rect.Left + 18, Rect.Top + 1, c->Listbox()->Items()->Strings(Index));
    canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
  }
};

// With FERROWICK_SHOT_DIR set: the open list of a combo box with a most
// recent block, two columns and owner drawing, for a person to look at.
TEST_F(QxComboBox, PictureOfAnOpenCombo) {
  const char* shots = std::getenv("FERROWICK_SHOT_DIR");
  // The pictures are only for a person to look at, so without a place to save them the test is
  // skipped.
  if (!shots) GTEST_SKIP() << "FERROWICK_SHOT_DIR not set";
  testsupport::TempFolder dir("qxcombo-picture");
  auto* box = combo({u"臺北市\tTPE", u"臺中市\tTXG", u"高雄市\tKHH", u"花蓮縣\tHUA", u"臺東縣\tTTT"});
  box->SetTwoColumnDisplay(true);
  box->SetColumn1Width(90);
  box->HistoryList()->SetEnabled(true);
  box->HistoryList()->SetMRUEnabled(true);
  box->HistoryList()->SetFileName(dir.File(u"h.ini"));
  box->HistoryList()->SetSection(u"城市");
  // Two recent entries, saved to the ini file, so the picture shows a recent block of two above
  // the items.
  box->AddItem(u"KHH", true);
  box->AddItem(u"TXG", true);
  box->HistoryList()->Save();
  key(VK_F4);
  key(VK_DOWN);
  ASSERT_TRUE(down(box));
  pump();
  EXPECT_TRUE(SaveWindowToPng(box->Listbox()->Handle(), Utf8ToString(std::string(shots) + "/qx-combo-open.png")));
  EXPECT_TRUE(screenshot(form, Utf8ToString(std::string(shots) + "/qx-combo-form.png")));
  key(VK_ESCAPE);

  auto* drawn = combo({u"客戶", u"廠商", u"訪客"}, String(), CS::csOwnerDrawFixed, 200, 10);
  TSwatches swatches;
  drawn->OnDrawItem = TDrawItemEvent(&swatches, &TSwatches::Draw);
  key(VK_F4);
  ASSERT_TRUE(down(drawn));
  pump();
  EXPECT_TRUE(
      SaveWindowToPng(drawn->Listbox()->Handle(), Utf8ToString(std::string(shots) + "/qx-combo-ownerdrawn.png")));
  delete box;
}

}  // namespace
