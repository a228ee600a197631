// The add, get, has and remove family of each kind of graphic, and the
// in-cell controls: check boxes (texts, columns, hidden rows, toggling,
// undo), radio groups and buttons, cell buttons, scroll bars, markers,
// balloons and the check-box hit test.
#include <gtest/gtest.h>

#include <functional>

#include "CoreFixture.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/ImgList.h"

namespace {

// Every test here builds its own grid through the fixture's makeGrid, which takes a column count,
// a row count and optionally a pixel width and height; makeGrid(6, 8) gives columns 0 to 5 and
// rows 0 to 7.
class GraphicOperationsTest : public CoreFixture {};

TEST_F(GraphicOperationsTest, EachKindIsAddedReadAndRemovedWithItsType) {
  TProbeVynGrid* g = makeGrid(6, 8);
  TImageList images(16, 16);
  g->SetGridImages(&images);
  TBitmap bitmap;
  TPicture picture;
  TFilePicture filePicture;
  TIcon icon;
  TStringList options;
  options.Add(u"a");
  TInterfacedPersistent drawer;
  // The record of the cell, when there is one of that type.
  auto record = [&](TCellType t) {
    TCellGraphic* r = g->GetCellGraphic(1, 1);
    return r && r->CellType() == t ? r : nullptr;
  };
  // Each case adds one kind of graphic at cell (1, 1), reads it back through that kind's own
  // accessors, and removes it again. The cases run one after another on the same cell, so each
  // remove must leave the cell empty for the next add.
  struct Case {
    const char* name;
    TCellType type;
    std::function<void()> add;
    std::function<bool()> read;  // the kind's Get / Is / Has answers
    std::function<void()> remove;
  } cases[] = {
      {"bitmap", TCellType::ctBitmap, [&] { g->AddBitmap(1, 1, &bitmap, true, haLeft, vaTop); },
       [&] { return g->GetBitmap(1, 1) == &bitmap; }, [&] { g->RemoveBitmap(1, 1); }},
      {"picture", TCellType::ctPicture,
       [&] { g->AddPicture(1, 1, &picture, false, TStretchMode::Stretch, 2, haLeft, vaTop); },
       [&] { return g->GetPicture(1, 1) == &picture; }, [&] { g->RemovePicture(1, 1); }},
      {"file_picture", TCellType::ctFilePicture,
       [&] { g->AddFilePicture(1, 1, &filePicture, false, TStretchMode::noStretch, 0, haLeft, vaTop); },
       [&] { return g->GetFilePicture(1, 1) == &filePicture; }, [&] { g->RemoveFilePicture(1, 1); }},
      {"icon", TCellType::ctIcon, [&] { g->AddIcon(1, 1, &icon, haLeft, vaTop); },
       [&] { return record(TCellType::ctIcon) && record(TCellType::ctIcon)->CellIcon() == &icon; }, [&] { g->RemoveIcon(1, 1); }},
      {"interfaced", TCellType::ctInterface, [&] { g->AddInterfacedCell(1, 1, &drawer); },
       [&] { return g->GetInterfacedCell(1, 1) == &drawer; }, [&] { g->RemoveInterfacedCell(1, 1); }},
      {"image_index", TCellType::ctImageList, [&] { g->AddImageIdx(1, 1, 3, haLeft, vaTop); },
       [&] {
         // It starts at -1 so that a getter which returns true without writing the index still
         // fails the check.
         Integer i = -1;
         // Changing the index from 3 to 4 tests the setter as well as the value that AddImageIdx
         // stored.
         g->SetImageIdx(1, 1, 4);
         return g->GetImageIdx(1, 1, i) && i == 4;
       },
       [&] { g->RemoveImageIdx(1, 1); }},
      {"data_image", TCellType::ctDataImage, [&] { g->AddDataImage(1, 1, 2, haLeft, vaTop); },
       [&] { return g->HasDataImage(1, 1); }, [&] { g->RemoveDataImage(1, 1); }},
      {"multi_image", TCellType::ctImages, [&] { g->AddMultiImage(1, 1, 0, haLeft, vaTop); },
       [&] {
         TIntList* list = g->GetCellImages(1, 1);
         // The comma expression appends 5 and then counts. A count of 1 shows the list was empty
         // after AddMultiImage. Once the image is removed the list is null, so the read returns
         // false.
         return list && (list->Add(5), list->Count() == 1);
       },
       [&] { g->RemoveMultiImage(1, 1); }},
      {"progress", TCellType::ctProgress, [&] { g->AddProgressEx(1, 1, clRed, clWhite, clBlue, clBlack); },
       [&] { return record(TCellType::ctProgress) && record(TCellType::ctProgress)->CellBitmapColor() == clRed; }, [&] { g->RemoveProgress(1, 1); }},
      {"xp_progress", TCellType::ctXPProgress, [&] { g->AddVynProgress(1, 1, 0, 10); },
       [&] { return record(TCellType::ctXPProgress) && record(TCellType::ctXPProgress)->CellErrLen() == 10; }, [&] { g->RemoveVynProgress(1, 1); }},
      {"progress_pie", TCellType::ctProgressPie, [&] { g->AddProgressPie(1, 1, clRed, 10); },
       [&] {
         // The angle is written after the add, so a reading of 60 tests SetProgressPie rather than
         // the value AddProgressPie put in.
         g->SetProgressPie(1, 1, 60);
         return record(TCellType::ctProgressPie) && record(TCellType::ctProgressPie)->CellAngle() == 60;
       },
       [&] { g->RemoveProgressPie(1, 1); }},
      {"range_indicator", TCellType::ctRangeIndicator, [&] { g->AddRangeIndicator(1, 1, 50, clRed, clGreen, true); },
       [&] {
         // The record stores the second colour passed to AddRangeIndicator (clGreen) as its icon
         // colour.
         return record(TCellType::ctRangeIndicator) && record(TCellType::ctRangeIndicator)->CellIconColor() == clGreen;
       }, [&] { g->RemoveRangeIndicator(1, 1); }},
      {"comment", TCellType::ctComment, [&] { g->AddColorComment(1, 1, u"look", clBlue); },
       [&] {
         String c;
         return g->IsComment(1, 1, c) && c == u"look";
       },
       [&] { g->RemoveComment(1, 1); }},
      {"shape", TCellType::ctShape, [&] { g->AddShape(1, 1, TCellShape::csCircle, clRed, clBlack, haLeft, vaTop); },
       [&] {
         g->SetShapeColor(1, 1, clLime);
         return g->GetShapeColor(1, 1) == clLime;
       },
       [&] { g->RemoveShape(1, 1); }},
      {"rating", TCellType::ctRating, [&] { g->AddRating(1, 1, 5, clYellow, clGray); },
       [&] { return g->HasRating(1, 1); }, [&] { g->RemoveRating(1, 1); }},
      {"balloon", TCellType::ctBalloon, [&] { g->AddBalloon(1, 1, u"Title", u"Text", TBalloonIcon::biWarning); },
       [&] {
         String t, x;
         // It starts at biNone so the check passes only if IsBalloon really writes the icon.
         TBalloonIcon i = TBalloonIcon::biNone;
         return g->HasBalloon(1, 1) && g->IsBalloon(1, 1, t, x, i) && t == u"Title" && x == u"Text" &&
                i == TBalloonIcon::biWarning;
       },
       [&] { g->RemoveBalloon(1, 1); }},
      {"rotated", TCellType::ctRotated, [&] { g->AddRotated(1, 1, -90, u"up"); },
       [&] {
         Integer a = 0;
         // The angle is given as -90 and is expected back as 270. The same call also puts the text
         // "up" in the cell.
         return g->IsRotated(1, 1, a) && a == 270 && g->Cells(1, 1) == u"up";
       },
       [&] { g->RemoveRotated(1, 1); }},
      {"radio_group", TCellType::ctRadio, [&] { g->AddRadio(1, 1, 0, 0, &options); },
       [&] { return g->IsRadio(1, 1) && g->GetRadioStrings(1, 1) == &options; }, [&] { g->RemoveRadio(1, 1); }},
      {"button", TCellType::ctButton, [&] { g->AddButton(1, 1, 20, 10, u"Go", haLeft, vaTop); },
       [&] { return g->HasButton(1, 1) && g->HasCellControl(1, 1); }, [&] { g->RemoveButton(1, 1); }},
      {"bit_button", TCellType::ctBitButton, [&] { g->AddBitButton(1, 1, 20, 10, u"Go", &bitmap, haLeft, vaTop); },
       [&] { return g->HasButton(1, 1) && !g->HasCellControl(1, 1); }, [&] { g->RemoveButton(1, 1); }},
      {"check_box", TCellType::ctCheckBox, [&] { g->AddCheckBox(1, 1, true, false); },
       [&] { return g->HasCheckBox(1, 1) && !g->HasDataCheckBox(1, 1) && g->IsChecked(1, 1); },
       [&] { g->RemoveCheckBox(1, 1); }},
      {"data_check_box", TCellType::ctDataCheckBox, [&] { g->AddCheckBox(1, 1, true, true); },
       [&] { return g->HasDataCheckBox(1, 1) && g->IsDataControlCell(1, 1) && g->IsChecked(1, 1); },
       [&] { g->RemoveCheckBox(1, 1); }},
      {"radio_button", TCellType::ctRadioButton, [&] { g->AddRadioButton(1, 1, true); },
       [&] { return g->HasRadioButton(1, 1) && g->IsRadioButtonChecked(1, 1); },
       [&] { g->RemoveRadioButton(1, 1); }},
      {"scroll_bar", TCellType::ctScrollbar, [&] { g->AddScrollBar(1, 1, false); },
       [&] { return g->HasScrollBar(1, 1) && !g->HasAutoRangeScrollBar(1, 1) && g->GetScrollPosition(1, 1) == 0; },
       [&] { g->RemoveScrollBar(1, 1); }},
  };
  // After each add, removing a different type (ctValue) must leave the record alone. Only the
  // kind's own remove empties the cell, and after that the read must fail.
  for (const Case& c : cases) {
    c.add();
    EXPECT_EQ(g->GetCellType(1, 1), c.type) << c.name;
    EXPECT_TRUE(c.read()) << c.name;
    g->RemoveCellGraphicOfType(1, 1, TCellType::ctValue);  // another type: stays
    EXPECT_EQ(g->GetCellType(1, 1), c.type) << c.name;
    c.remove();
    EXPECT_EQ(g->GetCellType(1, 1), TCellType::ctEmpty) << c.name;
    EXPECT_FALSE(c.read()) << c.name << ": nothing read once removed";
  }
  // With no image list attached, AddImageIdx and AddMultiImage create nothing, so the cell type
  // stays ctEmpty.
  g->SetGridImages(nullptr);
  g->AddImageIdx(2, 2, 1, haLeft, vaTop);
  g->AddMultiImage(2, 2, 0, haLeft, vaTop);
  EXPECT_EQ(g->GetCellType(2, 2), TCellType::ctEmpty) << "no image list, no image";
}

TEST_F(GraphicOperationsTest, CreateOperationsMakeOwnedObjects) {
  TProbeVynGrid* g = makeGrid(6, 8);
  const struct {
    const char* name;
    std::function<TObject*()> create;
  } cases[] = {
      {"bitmap", [&] { return g->CreateBitmap(1, 1, false, haLeft, vaTop); }},
      {"picture", [&] { return g->CreatePicture(1, 1, false, TStretchMode::Stretch, 0, haLeft, vaTop); }},
      {"file_picture", [&] { return g->CreateFilePicture(1, 1, false, TStretchMode::Stretch, 0, haLeft, vaTop); }},
      {"icon", [&] { return g->CreateIcon(1, 1, haLeft, vaTop); }},
      {"radio", [&] { return g->CreateRadio(1, 1, 1, -1); }},
      {"glyph", [&] { return g->CreateBitButton(1, 1, 20, 20, u"x", haLeft, vaTop); }},
  };
  // Each create call replaces the record at (1, 1) made by the previous case. The returned object
  // must be the one held in the record's bitmap slot or its icon slot, and the record must own it.
  for (const auto& c : cases) {
    TObject* made = c.create();
    TCellGraphic* record = g->GetCellGraphic(1, 1);
    ASSERT_TRUE(made) << c.name;
    EXPECT_TRUE(record->CellCreated()) << c.name;
    EXPECT_TRUE(record->CellBitmap() == made || record->CellIcon() == made) << c.name;
    EXPECT_TRUE(record->OwnsCellBitmap() || record->OwnsCellIcon()) << c.name;
  }
  // Every one made was freed by the record that replaced it or is freed with
  // the grid (the sanitizer build checks both).
}

TEST_F(GraphicOperationsTest, DataCheckBoxesKeepACheckTextAndReplaceAnyOther) {
  TProbeVynGrid* g = makeGrid(6, 8);
  const struct {
    String before;
    bool state;
    String after;
  } cases[] = {{u"other", true, u"Y"}, {u"other", false, u"N"}, {u"", true, u"Y"}, {u"N", true, u"N"}, {u"Y", false, u"Y"}};
  for (const auto& c : cases) {
    g->SetCells(2, 2, c.before);
    g->AddCheckBox(2, 2, c.state, true);
    EXPECT_EQ(g->Cells(2, 2), c.after) << Text(c.before) << " " << c.state;
  }
  g->SetCells(3, 3, u"maybe");
  g->AddCheckBox(3, 3, false, true);
  // AddCheckBox has just replaced "maybe" with "N", so the odd text is written again to test
  // toggling from a text that is neither.
  g->SetCells(3, 3, u"maybe");
  EXPECT_TRUE(g->ToggleCheckBox(3, 3));
  EXPECT_EQ(g->Cells(3, 3), u"Y") << "a text that is neither becomes checked";
}

TEST_F(GraphicOperationsTest, CheckBoxColumnsReachTheFixedRowsWithCheckAllCheck) {
  TProbeVynGrid* g = makeGrid(6, 8);
  // The column gets check boxes in rows 1 to 7 only. Row 0 is left without one unless the
  // check-all option is set, as it is further down.
  g->AddCheckBoxColumn(2);
  EXPECT_FALSE(g->HasCheckBox(2, 0));
  EXPECT_TRUE(g->HasCheckBox(2, 7));
  g->CheckAll(2);
  for (Integer r = 1; r < 8; ++r) EXPECT_TRUE(g->IsChecked(2, r));
  g->UnCheckAll(2);
  EXPECT_FALSE(g->IsChecked(2, 4));
  g->RemoveCheckBoxColumn(2);
  EXPECT_FALSE(g->HasCheckBox(2, 4));
  g->MouseActions()->SetCheckAllCheck(true);
  // With SetCheckAllCheck on, the column's row 0 gets a box too, and it takes the checked state
  // passed here.
  g->AddCheckBoxColumn(3, true, false);
  EXPECT_TRUE(g->IsChecked(3, 0)) << "the fixed row too";
  // Column 6 is one past the last column (0 to 5), and row 8 below is one past the last row (0 to
  // 7).
  EXPECT_THROW(g->AddCheckBox(6, 1, true, false), Exception) << "past the columns";
  try {
    g->AddRadioButton(1, 8, true);
    ADD_FAILURE() << "no exception";
  } catch (EInvalidGridOperation&) {
    ADD_FAILURE() << "the grid's own message was expected";
  } catch (Exception& e) {
    EXPECT_EQ(e.Message, u"Invalid cell");
  }
}

TEST_F(GraphicOperationsTest, CheckStatesOfHiddenRowsAreReadAndWrittenInTheirItems) {
  TProbeVynGrid* g = makeGrid(6, 10);
  g->AddCheckBox(1, 5, true, false);
  g->AddCheckBox(2, 5, false, true);
  // Once row 5 is hidden, state is read and written through the hidden row's stored item rather
  // than the visible cell.
  g->HideRow(5);
  bool state = false;
  EXPECT_TRUE(g->GetCheckBoxState(1, 5, state));
  EXPECT_TRUE(state);
  EXPECT_TRUE(g->GetCheckBoxState(2, 5, state));
  EXPECT_FALSE(state);
  EXPECT_TRUE(g->SetCheckBoxState(2, 5, true));
  EXPECT_TRUE(g->SetCheckBoxState(1, 5, false));
  EXPECT_TRUE(g->IsChecked(2, 5));
  EXPECT_FALSE(g->IsChecked(1, 5));
  g->UnHideRow(5);
  // The data check box kept its state as text, and the "Y" written while the row was hidden is
  // visible once the row returns.
  EXPECT_EQ(g->Cells(2, 5), u"Y") << "the text written while hidden comes back";
  EXPECT_FALSE(g->IsChecked(1, 5));
  EXPECT_FALSE(g->GetCheckBoxState(3, 5, state)) << "no check box";
}

TEST_F(GraphicOperationsTest, TogglingAsksTheCellUnlessChecksAreAlwaysActive) {
  TProbeVynGrid* g = makeGrid(6, 8);
  // Editing is switched on and the cell is made read-only, so only the read-only flag can refuse
  // the toggle.
  g->SetOptions(g->Options() + goEditing);
  g->AddCheckBox(1, 1, false, false);
  g->GetCellProperties(1, 1)->SetReadOnly(true);
  std::vector<bool> changes;
  // The handler derives from TObject so that its member function can be bound into a
  // TCheckBoxChangeEvent. It records each state it is given.
  struct Handler : TObject {
    std::vector<bool>* Log = nullptr;
    void Changed(TObject*, Integer, Integer, bool State) { Log->push_back(State); }
  } h;
  h.Log = &changes;
  g->OnCheckBoxChange = TCheckBoxChangeEvent(&h, &Handler::Changed);
  // Passing true means the toggle comes from a click, which the read-only cell refuses. Passing
  // false, as in the next call, toggles anyway.
  EXPECT_FALSE(g->ToggleCheckBoxCell(1, 1, true)) << "a read-only cell refuses the click";
  EXPECT_FALSE(g->IsChecked(1, 1));
  EXPECT_TRUE(g->ToggleCheckBoxCell(1, 1, false)) << "code toggles anyway";
  g->ControlLook()->SetCheckAlwaysActive(true);
  EXPECT_TRUE(g->ToggleCheckBoxCell(1, 1, true));
  // The refused click fires no event. The code toggle reports true, and the toggle allowed by
  // SetCheckAlwaysActive reports false, giving {true, false}.
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_FALSE(g->ToggleCheckBox(2, 2)) << "no check box";
}

TEST_F(GraphicOperationsTest, OnlyTextCheckBoxesRegisterUndoAndTheRowCheckBoxWritesNoText) {
  TProbeVynGrid* g = makeGrid(6, 8);
  // The undo object is created with the fixture's form as its owner and is detached at the end of
  // the test.
  auto* undo = new TVynGridUndoRedo(form);
  g->SetUndoRedo(undo);
  g->SetCells(1, 1, u"caption");
  g->AddCheckBox(1, 1, false, false);
  g->ToggleCheckBox(1, 1);
  EXPECT_EQ(undo->Items()->Count(), 0) << "a box keeps its state in the record: nothing to undo in the text";
  // Undo runs with nothing registered, so both the caption and the checked state are left
  // unchanged.
  undo->Undo();
  EXPECT_EQ(g->Cells(1, 1), u"caption");
  EXPECT_TRUE(g->IsChecked(1, 1));
  g->AddCheckBox(2, 2, false, true);
  g->ToggleCheckBox(2, 2);
  ASSERT_EQ(undo->Items()->Count(), 1);
  // The data check box was added unchecked, so its toggle registers one change from "N" to "Y",
  // and undoing it writes "N" back.
  EXPECT_EQ(undo->Items()->Items(0)->OrigValue, u"N");
  EXPECT_EQ(undo->Items()->Items(0)->Value, u"Y");
  undo->Undo();
  EXPECT_EQ(g->Cells(2, 2), u"N");

  // Hotmail mode: the row check box's state is the row's selection.
  g->MouseActions()->SetHotmailRowSelect(true);
  // Both row-select options are set before toggling the check box in column 0 of row 3.
  g->MouseActions()->SetDisjunctRowSelect(true);
  g->SetCells(0, 3, u"name");
  bool reported = false;
  struct Handler : TObject {
    bool* Out = nullptr;
    void Changed(TObject*, Integer, Integer, bool State) { *Out = State; }
  } h;
  h.Out = &reported;
  g->OnCheckBoxChange = TCheckBoxChangeEvent(&h, &Handler::Changed);
  // The returned true and the event value both give the selection the row will have. The cell text
  // stays "name" and the undo count stays at the 1 item from before.
  EXPECT_TRUE(g->ToggleCheckBox(0, 3));
  EXPECT_EQ(g->Cells(0, 3), u"name") << "no check text in column 0";
  EXPECT_TRUE(reported) << "the selection the row will have";
  EXPECT_EQ(undo->Items()->Count(), 1) << "nothing registered";
  g->SetUndoRedo(nullptr);
}

TEST_F(GraphicOperationsTest, RadioGroupsAdvanceFromTheirIndexOrTheirText) {
  TProbeVynGrid* g = makeGrid(6, 8);
  TStringList options;
  options.Add(u"red");
  options.Add(u"green");
  options.Add(u"blue");
  // The group starts at index 2 ("blue"). With three options, advancing wraps it to index 0 and
  // writes "red" into the cell.
  g->AddRadio(1, 1, 0, 2, &options);
  g->AdvanceRadioCell(1, 1, false);
  Integer idx = -9;
  EXPECT_TRUE(g->GetRadioIdx(1, 1, idx));
  EXPECT_EQ(idx, 0);
  EXPECT_EQ(g->Cells(1, 1), u"red");
  g->AddRadio(2, 2, 0, -1, &options);
  g->SetCells(2, 2, u"green");
  // With index -1 the group follows its text: "green" is option 1, so advancing gives option 2,
  // "blue". GetRadioIdx still reports -1, while the record's CellVar holds 2.
  g->AdvanceRadioCell(2, 2, false);
  EXPECT_EQ(g->Cells(2, 2), u"blue");
  EXPECT_TRUE(g->GetRadioIdx(2, 2, idx));
  EXPECT_EQ(idx, -1) << "a group that follows its text keeps -1";
  EXPECT_EQ(g->GetCellGraphic(2, 2)->CellVar.AsInteger(), 2);
  // CreateRadio returns an empty string list for the group. Advancing with no options neither
  // throws nor touches the cell text.
  TStrings* none = g->CreateRadio(3, 3, 0, 0);
  EXPECT_EQ(none->Count(), 0);
  g->SetCells(3, 3, u"kept");
  EXPECT_NO_THROW(g->AdvanceRadioCell(3, 3, false));
  EXPECT_EQ(g->Cells(3, 3), u"kept") << "a group without options does nothing";
  EXPECT_TRUE(g->SetRadioIdx(1, 1, 1));
  // Cell (4, 4) has no radio group, so both the set and the get return false.
  EXPECT_FALSE(g->SetRadioIdx(4, 4, 1));
  EXPECT_FALSE(g->GetRadioIdx(4, 4, idx));
}

TEST_F(GraphicOperationsTest, RadioButtonColumnsKeepOneButtonChecked) {
  TProbeVynGrid* g = makeGrid(6, 8);
  g->AddRadioButtonColumn(2);
  EXPECT_FALSE(g->HasRadioButton(2, 0));
  // Setting the column index checks row 5 and leaves every other row of the column unchecked.
  g->SetRadioButtonColumnIndex(2, 5);
  for (Integer r = 1; r < 8; ++r) EXPECT_EQ(g->IsRadioButtonChecked(2, r), r == 5) << r;
  EXPECT_EQ(g->GetRadioButtonColumnIndex(2), 5);
  EXPECT_TRUE(g->SelectRadioButtonCell(2, 5, false)) << "already checked: true, nothing changes";
  EXPECT_EQ(g->GetRadioButtonColumnIndex(2), 5);
  // Selecting row 3 moves the column index to 3 and clears row 5. Selecting a row that is already
  // checked returns true and changes nothing.
  EXPECT_TRUE(g->SelectRadioButtonCell(2, 3, false));
  EXPECT_EQ(g->GetRadioButtonColumnIndex(2), 3);
  EXPECT_FALSE(g->IsRadioButtonChecked(2, 5));
  EXPECT_FALSE(g->SelectRadioButtonCell(3, 3, false)) << "no radio button";
  EXPECT_FALSE(g->SetRadioButtonState(3, 3, true));
  g->RemoveRadioButtonColumn(2);
  // Once the column is removed, it reports -1 as its index.
  EXPECT_EQ(g->GetRadioButtonColumnIndex(2), -1);
}

TEST_F(GraphicOperationsTest, CellButtonsAreHitWhereTheyWereDrawn) {
  TProbeVynGrid* g = makeGrid(6, 8);
  g->AddButton(2, 2, 30, 20, u"Go", haLeft, vaTop);
  // The value is packed as 2 * 65536 + 5 = 131077. The expected rect shows the high part (2) as
  // the top offset and the low part (5) as the left offset, so a 30 by 20 button spans Left+5 to
  // Left+35 and Top+2 to Top+22.
  g->GetCellGraphic(2, 2)->SetCellValue(2 * 65536 + 5);
  const TRect R = g->CellRect(2, 2);
  EXPECT_EQ(g->GetCellControlRect(2, 2), Rect(R.Left + 5, R.Top + 2, R.Left + 35, R.Top + 22));
  g->GetCellGraphic(2, 2)->SetCellHAlign(haFull);
  g->GetCellGraphic(2, 2)->SetCellVAlign(vaFull);
  // With full alignment on both axes, the control rect is the whole cell rect.
  EXPECT_EQ(g->GetCellControlRect(2, 2), R);
  // A cell with no record gives an empty rect.
  EXPECT_EQ(g->GetCellControlRect(3, 3), TRect{}) << "no record";
  g->SetButtonText(2, 2, u"Stop");
  EXPECT_EQ(g->GetButtonText(2, 2), u"Stop");
  g->PushButton(2, 2, true);
  EXPECT_TRUE(g->GetCellGraphic(2, 2)->CellBoolean());
  // The node record that AddNode(3, 2) creates sits in column 0 of row 3. Pushing it leaves its
  // pushed flag false.
  g->AddNode(3, 2);
  g->PushButton(0, 3, true);
  EXPECT_FALSE(g->GetCellGraphic(0, 3)->CellBoolean()) << "a node is never pushed";
}

TEST_F(GraphicOperationsTest, AnAutoRangeScrollBarFollowsItsText) {
  TProbeVynGrid* g = makeGrid(6, 8);
  g->SetCells(1, 1, u"one");
  g->AddScrollBar(1, 1, true);
  EXPECT_TRUE(g->HasAutoRangeScrollBar(1, 1));
  const TScrollProp first = g->GetScrollProp(1, 1);
  // An auto-range bar's page size equals the height of its row.
  EXPECT_EQ(first.PageSize, g->RowHeights(1));
  // The text grows from one line to four, and the bar's range grows with it.
  g->SetCells(1, 1, u"one\r\ntwo\r\nthree\r\nfour");
  const TScrollProp later = g->GetScrollProp(1, 1);
  EXPECT_GT(later.Range, first.Range) << "more lines, a larger range";
  g->SetScrollPosition(1, 1, 7);
  EXPECT_EQ(g->GetScrollPosition(1, 1), 7);
  g->AddScrollBar(2, 2, false);
  // A scroll bar without auto range starts at the pair {0, 100}, and SetScrollProp replaces the
  // whole pair.
  EXPECT_EQ(g->GetScrollProp(2, 2), (TScrollProp{0, 100}));
  g->SetScrollProp(2, 2, {5, 60});
  EXPECT_EQ(g->GetScrollProp(2, 2), (TScrollProp{5, 60}));
  // A cell without a scroll bar reads position -1, and setting its position creates no record.
  EXPECT_EQ(g->GetScrollPosition(3, 3), -1);
  g->SetScrollPosition(3, 3, 4);
  EXPECT_EQ(g->GetCellType(3, 3), TCellType::ctEmpty) << "only a scroll-bar cell changes";
}

TEST_F(GraphicOperationsTest, MarkersLiveOnAnyRecordAndOnlyAMarkerOnlyRecordGoesWithThem) {
  TProbeVynGrid* g = makeGrid(6, 8);
  TBitmap bitmap;
  // A marker on an empty cell creates a record whose cell type is still ctEmpty.
  g->AddMarker(1, 1, 2, 3);
  EXPECT_EQ(g->GetCellType(1, 1), TCellType::ctEmpty);
  ASSERT_NE(g->GetCellGraphic(1, 1), nullptr) << "a record that carries only the marker";
  g->AddBitmap(2, 2, &bitmap, false, haLeft, vaTop);
  g->AddMarker(2, 2, 4, 1);
  Integer pos = -1, len = -1;
  g->GetMarker(2, 2, pos, len);
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(len, 1);
  // Removing the marker from the bitmap's record keeps the record and its bitmap. Only the marker
  // values go back to a zero sum.
  g->RemoveMarker(2, 2);
  EXPECT_EQ(g->GetBitmap(2, 2), &bitmap) << "the bitmap stays";
  g->GetMarker(2, 2, pos, len);
  EXPECT_EQ(pos + len, 0);
  // A record that carried only the marker is deleted together with the marker.
  g->RemoveMarker(1, 1);
  EXPECT_EQ(g->GetCellGraphic(1, 1), nullptr);
  g->AddMarker(3, 3, 1, 1);
  g->AddComment(4, 4, u"c");
  g->AddComment(4, 5, u"c");
  // RemoveAllMarkers deletes the marker-only record at (3, 3), and RemoveAllComments leaves the
  // comment cells empty.
  g->RemoveAllMarkers();
  g->RemoveAllComments();
  EXPECT_EQ(g->GetCellGraphic(3, 3), nullptr);
  EXPECT_EQ(g->GetCellType(4, 5), TCellType::ctEmpty);
  g->GetMarker(5, 5, pos, len);
  EXPECT_EQ(pos + len, 0) << "(0, 0) without a record";
}

TEST_F(GraphicOperationsTest, PreciseCheckBoxHitsFollowThePlacement) {
  // The fixed size of 400 by 250 pixels, together with an 80-wide column and a 40-high row, gives
  // the check box room to move inside its cell.
  TProbeVynGrid* g = makeGrid(6, 8, 400, 250);
  g->SetColWidths(2, 80);
  g->SetRowHeights(2, 40);
  g->AddCheckBox(2, 2, false, false);
  const TRect R = g->CellRect(2, 2);
  const Integer s = g->ControlLook()->CheckSize();
  // Without the precise check, any point in the cell counts as a hit, even its bottom-right pixel.
  EXPECT_TRUE(g->IsInCheckBox(2, 2, R.Right - 1, R.Bottom - 1)) << "anywhere without the precise check";
  g->MouseActions()->SetPreciseCheckBoxCheck(true);
  // Each case sets a placement and gives the expected top-left corner of the box. Edges are inset
  // by 2 pixels, and centring uses (size - s) / 2; for example, a cell 80 wide and a box 16 wide
  // would put the box 32 from the left. The above-text, under-text and full vertical alignments
  // read as top, bottom and centre.
  struct Case {
    const char* name;
    TCellVAlign valign;
    TAlignment halign;
    TPoint topLeft;
  } cases[] = {
      {"top_left", vaTop, TAlignment::taLeftJustify, {R.Left + 2, R.Top + 2}},
      {"above_text_reads_as_top", vaAboveText, TAlignment::taLeftJustify, {R.Left + 2, R.Top + 2}},
      {"bottom", vaBottom, TAlignment::taLeftJustify, {R.Left + 2, R.Bottom - s - 2}},
      {"under_text_reads_as_bottom", vaUnderText, TAlignment::taLeftJustify, {R.Left + 2, R.Bottom - s - 2}},
      {"centre", vaCenter, TAlignment::taCenter, {R.Left + (R.Width() - s) / 2, R.Top + (R.Height() - s) / 2}},
      {"full_reads_as_centre", vaFull, TAlignment::taLeftJustify, {R.Left + 2, R.Top + (R.Height() - s) / 2}},
      {"right", vaTop, TAlignment::taRightJustify, {R.Right - s - 2, R.Top + 2}},
  };
  for (const Case& c : cases) {
    g->GetCellGraphic(2, 2)->SetCellVAlign(c.valign);
    g->SetCellHAlignment(2, 2, c.halign);
    const TPoint p = c.topLeft;
    EXPECT_TRUE(g->IsInCheckBox(2, 2, p.X, p.Y)) << c.name;
    EXPECT_TRUE(g->IsInCheckBox(2, 2, p.X + s - 1, p.Y + s - 1)) << c.name;
    // The box covers s pixels from its corner, from p to p + s - 1 on each axis. The column at p.X
    // + s and the row at p.Y - 1 are outside it.
    EXPECT_FALSE(g->IsInCheckBox(2, 2, p.X + s, p.Y)) << c.name << ": the right edge is outside";
    EXPECT_FALSE(g->IsInCheckBox(2, 2, p.X, p.Y - 1)) << c.name;
  }
  g->AddComment(3, 3, u"x");
  // A cell that holds only a comment has no check box, so no point in it is a hit.
  EXPECT_FALSE(g->IsInCheckBox(3, 3, 0, 0)) << "no check box";
}

TEST_F(GraphicOperationsTest, AProgressBarRightAlignsItsCellWithAutoNumAlign) {
  TProbeVynGrid* g = makeGrid(6, 8);
  // With auto number alignment on, adding a progress bar right-aligns the cell. AddProgress leaves
  // the record's boolean false and sets its CellErrLen to 100.
  g->SetAutoNumAlign(true);
  g->AddProgress(2, 2, clRed, clWhite);
  EXPECT_EQ(g->GetCellProperties(2, 2)->Alignment(), TAlignment::taRightJustify);
  EXPECT_FALSE(g->GetCellGraphic(2, 2)->CellBoolean()) << "AddProgress: the text colours do not apply";
  EXPECT_EQ(g->GetCellGraphic(2, 2)->CellErrLen(), 100);
}

}  // namespace
