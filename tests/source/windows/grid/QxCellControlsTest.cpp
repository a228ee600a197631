// The published grid's cell controls and cell texts: control-type lines
// written by SetControlType, an embedded edit following the current cell,
// which cells have controls, and the texts of memo, rich-text, URL and
// control-mapped cells.
#include <gtest/gtest.h>

#include "QxCellControlsSupport.h"
#include "platform/core/Layout.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/Qxdbspin.h"
#include "source/windows/foundation/qxdbedit.h"

namespace {

using QO = TqxDBGridOption;
using ECO = TqxEditControlOption;
using FCT = TqxFieldControlType;

// A client data set with its own control-type list.
class TControlTypeSet : public TClientDataSet {
  DECLARE_CLASS(TControlTypeSet, TClientDataSet)
 public:
  // The data set owns List from construction on and frees it in the destructor, so the list exists
  // before any published property is read or written.
  explicit TControlTypeSet(TComponent* AOwner) : TClientDataSet(AOwner), List(new TStringList) {}
  ~TControlTypeSet() override { List->Free(); }
  TStringList* GetList() const { return List; }
  // Copies the given lines into the owned list rather than taking the pointer, so List stays owned
  // by the data set and the caller keeps its own list.
  void SetList(TStringList* Value) { List->Assign(Value); }
  // Public so the first test can read exactly the lines the grid writes when control info lives in
  // the data set.
  TStringList* List;
};
// ControlType is published by name; the first test shows the grid writes into this list once
// SetControlInfoInDataset is on.
void PublishControlTypeSet(TClassInfo& ci) {
  TClassBuilder<TControlTypeSet> b(ci);
  b.Property(u"ControlType", &TControlTypeSet::GetList, &TControlTypeSet::SetList);
}
IMPLEMENT_CLASS_WITH(TControlTypeSet, TClientDataSet, PublishControlTypeSet)

// An edit showing its field's codes as names.
class TMappingEdit : public TqxDBEdit {
  DECLARE_CLASS(TMappingEdit, TqxDBEdit)
 public:
  explicit TMappingEdit(TComponent* AOwner) : TqxDBEdit(AOwner) {}
  // Only the stored value "臺北" maps, to "台北市"; any other value returns false with DisplayText
  // untouched, which the URL test reads as the field's own display text.
  bool GetFieldMapText(const String& StoreValue, String& DisplayText) override {
    if (StoreValue != u"臺北") return false;
    DisplayText = u"台北市";
    return true;
  }
};
IMPLEMENT_CLASS(TMappingEdit, TqxDBEdit)

// A form placed by a layout: a data source, an edit and a grid naming it.
class TCellsForm : public TForm {
  DECLARE_CLASS(TCellsForm, TForm)
 public:
  explicit TCellsForm(TComponent* o) : TForm(o) {}
};
IMPLEMENT_CLASS(TCellsForm, TForm)

const char kCellsLayout[] = R"(object CellsForm: TCellsForm
  ClientWidth = 500
  ClientHeight = 300
  object DataSource1: TDataSource
  end
  object edCity: TqxDBEdit
    Left = 10
    Top = 260
    Width = 100
    Height = 22
  end
  object Grid1: TqxDBGrid
    Width = 480
    Height = 240
    DataSource = DataSource1
    ControlType.Strings = ('CITY;CustomEdit;edCity' 'CORP_ID;CustomEdit;edGone')
    EditControlOptions = [ecoSearchOwnerForm]
  end
end
)";

// Adds a CITY-bound edit setup to the cell-control fixture, whose creators supply the test picker
// and rich edit.
class QxCellControls : public QxCellControlsFixture {
 protected:
  // A data-aware edit on the form named for CITY, the grid focused on the
  // first record's CORP_ID.
  void withCityEdit(TqxDBGridOptions Add = {}) {
    // Eight customer records, so moving down from the first record still lands on a visible row.
    customers(8);
    grid = makeGrid(600, 280);
    grid->SetOptions(grid->Options() + Add);
    // The edit must exist on the form before the line naming it is added, or the grid has nothing
    // to take in under that name.
    edit = named<TqxDBEdit>(u"edCity");
    edit->SetBounds(10, 320, 100, 22);
    grid->ControlType()->Add(u"CITY;CustomEdit;edCity");
    show(form);
    // RefreshDisplay after show lets the grid read the new control-type line and take the edit in.
    grid->RefreshDisplay();
    grid->SetFocus();
    pump();
  }
  // Index of the CITY column in the grid made over customers(); tests assert it against
  // grid->Col() before relying on it.
  Integer cityCol() const { return 3; }

  TqxDBGrid* grid = nullptr;
  TqxDBEdit* edit = nullptr;
};

}  // namespace

TEST_F(QxCellControls, SetControlTypeWritesEachTypeTextIntoTheListInUse) {
  struct Case {
    const char* what;
    FCT type;
    const char16_t* line;  // nullptr: no line for the field
  } cases[] = {
      {"check box", FCT::fctCheckBox, u"AMOUNT;CheckBox;Y;N"},
      {"bitmap", FCT::fctBitmap, u"AMOUNT;Bitmap;Y;N"},
      {"image index", FCT::fctImageIndex, u"AMOUNT;ImageIndex;Y;N"},
      {"URL", FCT::fctURLLink, u"AMOUNT;URL-Link;Y;N"},
      {"custom", FCT::fctCustom, u"AMOUNT;CustomEdit;Y;N"},
      {"lookup combo writes CustomEdit", FCT::fctLookupCombo, u"AMOUNT;CustomEdit;Y;N"},
      {"combo box writes CustomEdit", FCT::fctComboBox, u"AMOUNT;CustomEdit;Y;N"},
      {"rich edit", FCT::fctRichEdit, u"AMOUNT;RichEdit;Y;N"},
      {"field removes the line", FCT::fctField, nullptr},
      {"none removes the line", FCT::fctNone, nullptr},
  };
  // The customers set only serves the grid's own list; AMOUNT is defined in the control-type set
  // so both lists can name the same field.
  customers(3);
  auto* grid = makeGrid();
  auto* set = new TControlTypeSet(form);
  set->FieldDefs()->Add(u"AMOUNT", TFieldType::ftFloat, 0);
  set->CreateDataSet();
  for (bool inDataSet : {false, true}) {
    // Each pass binds the grid to the data set whose list is meant to be in use, so the grid's
    // list is exercised while the plain customers set is bound, and the control-type set's list
    // while it is bound.
    source->SetDataSet(inDataSet ? static_cast<TDataSet*>(set) : cds);
    grid->SetControlInfoInDataset(inDataSet);
    TStrings* list = inDataSet ? static_cast<TStrings*>(set->List) : grid->ControlType();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (inDataSet ? " (data set's list)" : " (grid's list)"));
      // Writing a check-box line first means every case starts with one existing line: typed cases
      // must replace it (count stays 1), and field or none must remove it (count 0).
      grid->SetControlType(u"AMOUNT", FCT::fctCheckBox, u"Y;N");
      // Lookup combo and combo box have no text of their own and are written as "CustomEdit", as
      // the cases expect.
      grid->SetControlType(u"AMOUNT", c.type, u"Y;N");
      if (c.line) {
        ASSERT_EQ(list->Count(), 1);
        EXPECT_EQ(Narrow(list->Strings(0)), Narrow(c.line));
      } else {
        EXPECT_EQ(list->Count(), 0);
      }
      // Whichever list is not in use must stay empty through all ten cases of the pass.
      EXPECT_EQ((inDataSet ? grid->ControlType() : static_cast<TStrings*>(set->List))->Count(), 0)
          << "the other list is left alone";
    }
  }
}

TEST_F(QxCellControls, SetControlTypePreparesTheNamedControlAndSkipsAMissingOne) {
  customers(3);
  auto* grid = makeGrid();
  auto* memo = named<TqxDBEdit>(u"edName");
  // A single border is set so the test can see the grid strip it to none when it takes the edit
  // in.
  memo->SetBorderStyle(TBorderStyle::bsSingle);
  // The grid's font is changed so the control's font size, 13, shows it was copied from the grid.
  grid->Font()->SetName(u"Noto Sans CJK TC");
  grid->Font()->SetSize(13);
  show(form);
  // Naming edName makes the grid reparent it into itself, hide it and bind it to the grid's data
  // source and the CORP_NAME field.
  grid->SetControlType(u"CORP_NAME", FCT::fctCustom, u"edName");
  EXPECT_EQ(memo->Parent(), grid);
  EXPECT_FALSE(memo->Visible());
  EXPECT_EQ(memo->DataSource(), source);
  EXPECT_EQ(Narrow(memo->DataField()), "CORP_NAME");
  EXPECT_EQ(memo->BorderStyle(), TBorderStyle::bsNone);
  EXPECT_EQ(memo->Font()->Size(), 13);
  // CITY is written after the CORP_NAME line, hence index 1; edMissing is on no form.
  grid->SetControlType(u"CITY", FCT::fctCustom, u"edMissing");
  EXPECT_EQ(Narrow(grid->ControlType()->Strings(1)), "CITY;CustomEdit;edMissing") << "the line is written";
  // Column 3 is CITY, row 1 its first data row: with no control found there the cell has no
  // control.
  EXPECT_FALSE(grid->HasCellControl(3, 1)) << "but names no control";
}

TEST_F(QxCellControls, ALoadedGridPreparesItsNamedControlsOnceItHasData) {
  // Registered so the layout reader can create the root object by its class name TCellsForm.
  RegisterClass(TCellsForm::StaticClass());
  auto* f = new TCellsForm(Application);
  ReadLayout(f, kCellsLayout, u"CellsForm.layout");
  auto* g = DynCast<TqxDBGrid>(f->FindComponent(u"Grid1"));
  auto* e = DynCast<TqxDBEdit>(f->FindComponent(u"edCity"));
  auto* s = DynCast<TDataSource>(f->FindComponent(u"DataSource1"));
  ASSERT_TRUE(g && e && s);
  // Without a data set nothing is bound, so the edit is still parented to the form where the
  // layout put it.
  EXPECT_EQ(e->Parent(), f) << "nothing to bind yet";
  customers(3);
  // Giving the data source a data set is what triggers preparing the named edit; edGone is named
  // by the layout but exists nowhere.
  s->SetDataSet(cds);
  EXPECT_EQ(e->Parent(), g);
  EXPECT_FALSE(e->Visible());
  EXPECT_EQ(e->DataSource(), s);
  EXPECT_EQ(Narrow(e->DataField()), "CITY");
  EXPECT_EQ(e->BorderStyle(), TBorderStyle::bsNone);
  // The form is owned by Application, not by the fixture's form, so it is freed here.
  f->Free();
}

TEST_F(QxCellControls, AnEmbeddedEditFollowsTheCurrentCellAndHidesWhenTheColumnIsLeft) {
  withCityEdit();
  grid->SetActiveField(u"CITY");
  pump();
  ASSERT_EQ(grid->Col(), cityCol());
  EXPECT_TRUE(edit->Visible());
  EXPECT_EQ(edit->Parent(), grid);
  // The edit's bounds equal the current cell's rectangle, so it covers exactly the cell being
  // edited.
  EXPECT_EQ(edit->BoundsRect(), grid->CellRect(cityCol(), grid->Row())) << "placed on the current cell";
  EXPECT_EQ(Narrow(edit->Text()), Narrow(cds->FieldByName(u"CITY")->AsString()));

  // One row down moves the data set to record 2 and the edit must follow to the new current row
  // and show that record's CITY.
  key(VK_DOWN);
  pump();
  EXPECT_EQ(cds->RecNo(), 2);
  EXPECT_EQ(edit->BoundsRect(), grid->CellRect(cityCol(), grid->Row())) << "moved with the cell";
  EXPECT_EQ(Narrow(edit->Text()), Narrow(cds->FieldByName(u"CITY")->AsString()));

  // The edit has the focus when the column is left, so the grid must both move it away and take
  // the focus back.
  edit->SetFocus();
  ASSERT_TRUE(edit->Focused());
  grid->SetActiveField(u"AMOUNT");
  pump();
  // Either a hidden edit or one parked beyond the client width passes.
  EXPECT_FALSE(edit->Visible() && edit->Left() < grid->ClientWidth()) << "out of sight or hidden";
  EXPECT_TRUE(grid->Focused()) << "the focus is back in the grid";
}

TEST_F(QxCellControls, TheEmbeddedEditWritesItsTextWhenTheGridFlushesChanges) {
  withCityEdit();
  grid->SetActiveField(u"CITY");
  pump();
  edit->SetFocus();
  edit->SelectAll();
  // Typing replaces the whole selected text, so the field must hold exactly "新竹" after the flush.
  type(u"新竹");
  grid->SetFocus();
  // FlushChanges after the grid regains focus is what writes the edit's text into the record.
  grid->FlushChanges();
  EXPECT_EQ(Narrow(cds->FieldByName(u"CITY")->AsString()), "新竹");
}

TEST_F(QxCellControls, ColExitRunsOnColExitAfterHidingUnlessPatchSlotFourAsksFirst) {
  withCityEdit();
  grid->SetActiveField(u"CITY");
  pump();
  // Patch element 4 picks the order: false runs OnColExit after the edit is hidden, true runs it
  // before, so the handler sees the edit visible only in the second pass.
  for (bool first : {false, true}) {
    SCOPED_TRACE(first ? "Patch[4] set: before" : "after");
    // Each pass comes back to CITY first so the edit is shown again before the column is left.
    grid->SetActiveField(u"CITY");
    pump();
    ASSERT_TRUE(edit->Visible());
    grid->Patch.PutElement(4, Variant(first));
    bool visibleInEvent = false;
    QxGridHooks hooks;
    hooks.notify = [&](TObject*) { visibleInEvent = edit->Visible(); };
    // The hooks object lives only inside this pass, so the event is cleared right after the move
    // that fires it.
    grid->OnColExit = TNotifyEvent(&hooks, &QxGridHooks::Notify);
    grid->SetActiveField(u"AMOUNT");
    grid->OnColExit = nullptr;
    EXPECT_EQ(visibleInEvent, first);
    EXPECT_FALSE(edit->Visible());
  }
}

TEST_F(QxCellControls, ScrollingWhileTheControlHasTheFocusGivesItBackToTheGridFirst) {
  withCityEdit();
  grid->SetActiveField(u"CITY");
  pump();
  edit->SetFocus();
  ASSERT_TRUE(edit->Focused());
  // A wheel step of -1 scrolls down; the focus must move from the edit to the grid before the
  // record changes, leaving RecNo past 1.
  wheel(grid, -1);
  pump();
  EXPECT_TRUE(grid->Focused());
  EXPECT_GT(cds->RecNo(), 1);
}

TEST_F(QxCellControls, LeavingTheGridHidesItsControlAndItsEditor) {
  // dgAlwaysShowEditor keeps the in-place editor up by itself, so hiding it on exit is the grid's
  // own doing.
  withCityEdit({QO::dgAlwaysShowEditor});
  auto* other = new TEdit(form);
  other->SetParent(form);
  other->SetBounds(300, 320, 100, 22);
  grid->SetActiveField(u"CITY");
  pump();
  ASSERT_TRUE(edit->Visible());
  other->SetFocus();
  pump();
  EXPECT_TRUE(other->Focused());
  EXPECT_FALSE(edit->Visible());
  // A missing in-place editor or a hidden one both pass.
  EXPECT_FALSE(grid->InplaceEditor() && grid->InplaceEditor()->Visible());
}

TEST_F(QxCellControls, ScrollingSidewaysTakesTheControlAlongWithItsCell) {
  withCityEdit();
  // Widening columns 1 and 2 to 150 makes the grid wide enough that LeftCol 2 scrolls CITY to the
  // left.
  grid->SetColWidths(1, 150);
  grid->SetColWidths(2, 150);
  grid->SetActiveField(u"CITY");
  grid->SetLeftCol(1);
  pump();
  ASSERT_TRUE(edit->Visible());
  const TRect before = grid->CellRect(grid->Col(), grid->Row());
  grid->SetLeftCol(2);
  pump();
  const TRect after = grid->CellRect(grid->Col(), grid->Row());
  // The scroll must really move the cell, else comparing the edit's bounds with it would prove
  // nothing.
  ASSERT_LT(after.Left, before.Left);
  EXPECT_EQ(edit->BoundsRect(), after);
}

TEST_F(QxCellControls, DisableSizingGrowsTheControlAndRightToLeftMirrorsIt) {
  withCityEdit();
  // AutoSize is turned off so the edit keeps the 40-pixel height set next, which only a column
  // with sizing disabled leaves alone.
  edit->SetAutoSize(false);
  edit->SetHeight(40);
  grid->ColumnByName(u"CITY")->SetDisableSizing(true);
  grid->SetActiveField(u"CITY");
  pump();
  const TRect cell = grid->CellRect(cityCol(), grid->Row());
  EXPECT_EQ(edit->Left(), cell.Left);
  EXPECT_EQ(edit->Height(), 40) << "the control keeps its own height";
  EXPECT_EQ(edit->Top(), cell.Top);

  grid->ColumnByName(u"CITY")->SetDisableSizing(false);
  // Right-to-left mirrors the cell's place across the client width: with width 580 and a cell from
  // 200 to 300, the edit's rect runs from 580-300+1 = 281 to 580-200 = 380.
  grid->SetBiDiMode(TBiDiMode::bdRightToLeft);
  grid->Invalidate();
  pump();
  const Integer w = grid->ClientWidth();
  EXPECT_EQ(edit->BoundsRect(), (TRect{w - cell.Right + 1, cell.Top, w - cell.Left, cell.Bottom}))
      << "on the mirrored cell";
  // UpdateWindow paints whatever is pending; an empty update rect after it means placing the
  // control asked for no further paint.
  UpdateWindow(grid->Handle());
  EXPECT_FALSE(GetUpdateRect(grid->Handle(), nullptr, FALSE)) << "and left there by the next paint";
  // The focused control's place is copied from the window into the new
  // picture: at the mirrored place, so the cell left of it keeps its own.
  grid->Invalidate();
  // A fresh full paint is needed so the probed pixel comes from the new picture, not from what was
  // left on screen.
  pump();
  EXPECT_EQ(pixel(grid, cell.Left + cell.Width() / 2, cell.Top + 3), ColorToRGB(grid->Color()))
      << "the unmirrored place belongs to another cell";
}

TEST_F(QxCellControls, HasCellControlAndCanShowEditorByKindOfCell) {
  struct Case {
    const char* what;
    // When line is null the cell kind comes from the field itself, as for the date field OPENED.
    const char16_t* line;  // for CORP_NAME, or the field's own type
    const char16_t* field;
    TqxEditControlOptions options;
    bool pickerEntry;
    bool hasControl;
  } cases[] = {
      {"plain text", nullptr, u"CORP_NAME", {ECO::ecoSearchOwnerForm}, true, false},
      {"check box", u"CORP_NAME;CheckBox;Y;N", u"CORP_NAME", {ECO::ecoSearchOwnerForm}, true, true},
      {"bitmap", u"CORP_NAME;Bitmap", u"CORP_NAME", {ECO::ecoSearchOwnerForm}, true, true},
      {"image index", u"CORP_NAME;ImageIndex", u"CORP_NAME", {ECO::ecoSearchOwnerForm}, true, true},
      {"URL is text", u"CORP_NAME;URL-Link", u"CORP_NAME", {ECO::ecoSearchOwnerForm}, true, false},
      {"custom edit on the form", u"CORP_NAME;CustomEdit;edName", u"CORP_NAME", {ECO::ecoSearchOwnerForm}, true,
       true},
      {"custom edit missing", u"CORP_NAME;CustomEdit;edGone", u"CORP_NAME", {ECO::ecoSearchOwnerForm}, true, false},
      {"custom edit disabled", u"CORP_NAME;CustomEdit;edName", u"CORP_NAME",
       {ECO::ecoSearchOwnerForm, ECO::ecoDisableCustomControls}, true, false},
      {"date without a picker entry", nullptr, u"OPENED", {ECO::ecoSearchOwnerForm}, false, false},
      {"date with a picker", nullptr, u"OPENED", {ECO::ecoSearchOwnerForm}, true, true},
      {"date, picker disabled", nullptr, u"OPENED", {ECO::ecoSearchOwnerForm, ECO::ecoDisableDateTimePicker}, true,
       false},
  };
  customers(3);
  auto* grid = makeGrid();
  // dgAlwaysShowEditor means ShowEditor would show the in-place editor unless a cell control stops
  // it.
  grid->SetOptions(grid->Options() + QO::dgAlwaysShowEditor);
  named<TqxDBEdit>(u"edName");
  show(form);
  grid->SetFocus();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The list is cleared each case so only the case's own line decides the cell's kind.
    grid->ControlType()->Clear();
    if (c.line) grid->ControlType()->Add(c.line);
    grid->SetEditControlOptions(c.options);
    // Removing the creators leaves the date cell with no picker to make.
    if (!c.pickerEntry) withoutEntries();
    grid->RefreshDisplay();
    grid->SetActiveField(c.field);
    pump();
    const Integer col = grid->Col();
    // Row 1 is the first data row of the active column; row 0 holds titles, which never carry a
    // control.
    EXPECT_EQ(grid->HasCellControl(col, 1), c.hasControl);
    EXPECT_FALSE(grid->HasCellControl(col, 0)) << "titles never";
    // Hiding first makes ShowEditor decide afresh for the new cell and options.
    grid->HideEditor();
    grid->ShowEditor();
    EXPECT_EQ(grid->InplaceEditor() && grid->InplaceEditor()->Visible(), !c.hasControl)
        << "the in-place editor only without a cell control";
    // Puts back only the picker creator for the next case; the rich-edit creator stays removed.
    SetQxGridDateTimePickerCreator(&MakePicker);
  }
}

TEST_F(QxCellControls, MemoCellsShowTheirTextOnlyWithGridShow) {
  blobs({{u"第一筆備註", u"body", u"備忘一"}, {u"第二筆", u"x", u"備忘二"}});
  auto* grid = makeGrid();
  show(form);
  // Data column indexes count from ID as 0: NOTE is 1, BODY 2, TXT 3.
  const Integer note = 1, txt = 3;
  EXPECT_EQ(Narrow(grid->GetFieldValue(note)), "(Memo)");
  EXPECT_EQ(Narrow(grid->GetFieldValue(txt)), "(Memo)");
  // mGridShow switches both the wide memo and the plain memo from the "(Memo)" placeholder to
  // their text.
  grid->SetMemoAttributes(grid->MemoAttributes() + TqxMemoAttribute::mGridShow);
  EXPECT_EQ(Narrow(grid->GetFieldValue(note)), "第一筆備註");
  EXPECT_EQ(Narrow(grid->GetFieldValue(txt)), "備忘一");
  cds->Next();
  EXPECT_EQ(Narrow(grid->GetFieldValue(txt)), "備忘二");
  // With no records left the memo text is empty rather than the placeholder.
  cds->EmptyDataSet();
  EXPECT_EQ(Narrow(grid->GetFieldValue(txt)), "") << "an empty data set shows nothing";
}

TEST_F(QxCellControls, URLCellsShowTheirDisplayPartAndMappedControlsTheirMappedText) {
  customers(3);
  auto* grid = makeGrid();
  named<TMappingEdit>(u"edMap");
  grid->ControlType()->Add(u"CITY;CustomEdit;edMap");
  grid->ControlType()->Add(u"CORP_NAME;URL-Link");
  show(form);
  cds->First();
  cds->Edit();
  // A URL value is split at '#': the part before it, "客戶網站", is what the cell shows.
  cds->FieldByName(u"CORP_NAME")->SetAsString(u"客戶網站#https://example.com.tw/");
  cds->FieldByName(u"CITY")->SetAsString(u"臺北");
  cds->Post();
  grid->RefreshDisplay();
  pump();
  // Data column 1 is CORP_NAME and 2 is CITY.
  EXPECT_EQ(Narrow(grid->GetFieldValue(1)), "客戶網站");
  EXPECT_EQ(Narrow(grid->GetFieldValue(2)), "台北市");
  cds->Next();
  EXPECT_EQ(Narrow(grid->GetFieldValue(2)), Narrow(cds->FieldByName(u"CITY")->DisplayText())) << "not mapped";
  // With custom controls disabled the grid has no control to ask, so the stored "臺北" is shown
  // unmapped.
  grid->SetEditControlOptions(grid->EditControlOptions() + ECO::ecoDisableCustomControls);
  cds->First();
  EXPECT_EQ(Narrow(grid->GetFieldValue(2)), "臺北") << "no control, no mapping";
}

TEST_F(QxCellControls, RichTextCellsShowPlainTextThroughTheRichEdit) {
  const String rtf = u"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 \\b Hello\\b0  world\\par}";
  blobs({{rtf, rtf, u""}, {u"平凡的備註", u"plain\nlines", u""}});
  auto* grid = makeGrid();
  // Both lines end with an empty control name, so no named rich edit exists and the grid relies on
  // its creator.
  grid->ControlType()->Add(u"NOTE;RichEdit;");
  grid->ControlType()->Add(u"BODY;RichEdit;");
  show(form);
  // Starts non-null so the test sees IsRichEditCell overwrite it with nullptr when the line names
  // no control.
  TWinControl* control = reinterpret_cast<TWinControl*>(1);
  EXPECT_TRUE(grid->IsRichEditCell(2, 1, control));
  EXPECT_EQ(control, nullptr) << "a line without a control still makes a rich-edit cell";
  // Grid column 4 is TXT, which has no RichEdit line.
  EXPECT_FALSE(grid->IsRichEditCell(4, 1, control));

  struct Case {
    const char* what;
    bool loadAll;
    Integer col;  // data column
    const char* load;
  } cases[] = {
      {"wide memo, blob loader", false, 1, "start 2"},
      {"blob, blob loader", false, 2, "start 2"},
      {"wide memo, all at once", true, 1, "stream"},
      {"blob, all at once", true, 2, "copy"},
  };
  TTestRichEdit* rich = nullptr;
  // The creator's rich edit is found among the grid's components; the last match is kept.
  for (Integer i = 0; i < grid->ComponentCount(); ++i)
    if (auto* r = DynCast<TTestRichEdit>(grid->Components(i))) rich = r;
  ASSERT_NE(rich, nullptr) << "made by the first paint, owned by the grid";
  EXPECT_FALSE(rich->Visible());
  EXPECT_EQ(rich->Parent(), grid);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cds->First();
    grid->SetLoadAllRTF(c.loadAll);
    // Cleared per case so each value read must cause exactly one load.
    rich->Loads.clear();
    const String text = grid->GetFieldValue(c.col);
    EXPECT_NE(text.find(u"Hello world"), String::npos) << Narrow(text);
    // The result is the rich edit's plain text, so no RTF control word such as "rtf" may remain.
    EXPECT_EQ(text.find(u"rtf"), String::npos);
    ASSERT_EQ(rich->Loads.size(), 1u);
    EXPECT_EQ(Narrow(rich->Loads[0]), c.load);
  }
  // Note() sets this flag whenever the protect handler leaves allow false, so every load happened
  // with a handler that allowed the change.
  EXPECT_FALSE(rich->LoadedWithoutHandler) << "changes allowed during every load";
  EXPECT_FALSE(static_cast<bool>(rich->Protect)) << "and the handler detached after";

  // Load-all is still on from the last case for these plain records.
  cds->Next();
  rich->Loads.clear();
  EXPECT_EQ(Narrow(grid->GetFieldValue(1)), "平凡的備註");
  const String body = grid->GetFieldValue(2);
  EXPECT_EQ(Narrow(body), Narrow(rich->Text()));
  // The lines load "plain\nlines" and hand the text back with CRLF breaks.
  EXPECT_EQ(Narrow(body), "plain\r\nlines");
  std::vector<std::string> loads;
  for (const String& l : rich->Loads) loads.push_back(Narrow(l));
  // Between the two reads, the record's plain cells load once through a stream and once by
  // assigning the field.
  EXPECT_EQ(loads, (std::vector<std::string>{"stream", "assign"})) << "plain text loaded as plain lines";
}

TEST_F(QxCellControls, WithoutARichEditPlainBlobsShowTheirLinesAndRichOnesTheMemoText) {
  const String rtf = u"{\\rtf1\\ansi Hello\\par}";
  blobs({{rtf, rtf, u""}, {u"平凡的備註", u"第一行\n第二行", u""}});
  auto* grid = makeGrid();
  grid->ControlType()->Add(u"NOTE;RichEdit;");
  grid->ControlType()->Add(u"BODY;RichEdit;");
  show(form);
  cds->Next();
  // The first grid's plain-blob text is taken while the creators are still installed.
  const String withRichEdit = grid->GetFieldValue(2);
  auto* other = makeGrid();
  other->ControlType()->Assign(grid->ControlType());
  // The creators are removed before the second grid reads any value, so it must show the cells
  // without a rich edit.
  withoutEntries();
  EXPECT_EQ(Narrow(other->GetFieldValue(2)), Narrow(withRichEdit)) << "as the rich edit shows them";
  EXPECT_EQ(Narrow(other->GetFieldValue(1)), "平凡的備註");
  cds->First();
  // Back on the RTF record the second grid falls back to the memo placeholder for both columns.
  EXPECT_EQ(Narrow(other->GetFieldValue(1)), "(Memo)");
  EXPECT_EQ(Narrow(other->GetFieldValue(2)), "(Memo)");
}

TEST_F(QxCellControls, AControlWithoutADataFieldIsPlacedUnboundAndThePaintSettles) {
  customers(3);
  auto* grid = makeGrid();
  // A plain TEdit has no data source or field, so the grid can only place it, not bind it.
  auto* plain = named<TEdit>(u"edPlain");
  grid->ControlType()->Add(u"CITY;CustomEdit;edPlain");
  show(form);
  grid->SetFocus();
  grid->SetActiveField(u"CITY");
  UpdateWindow(grid->Handle());
  // An empty update rect after painting means placing an unbound control did not keep invalidating
  // the grid.
  EXPECT_FALSE(GetUpdateRect(grid->Handle(), nullptr, FALSE)) << "no repaint asked again";
  pump();
  EXPECT_TRUE(plain->Visible());
  EXPECT_EQ(plain->Parent(), grid);
  EXPECT_EQ(plain->BoundsRect(), grid->CellRect(grid->Col(), grid->Row()));
}

TEST_F(QxCellControls, F2OnARichEditCellGoesToItsRichEdit) {
  blobs({{u"a", u"b", u"c"}});
  auto* grid = makeGrid();
  auto* rich = named<TTestRichEdit>(u"reNote");
  TKeyCounter keys;
  // TKeyCounter records each key the rich edit receives, so the test sees F2 handed on.
  rich->OnKeyDown = keys.Event();
  grid->ControlType()->Add(u"NOTE;RichEdit;reNote");
  show(form);
  grid->SetFocus();
  grid->SetActiveField(u"NOTE");
  pump();
  key(VK_F2);
  EXPECT_EQ(keys.Keys, std::vector<Word>{VK_F2});
  // Shown, the rich edit covers the current cell and takes the clicks
  // itself: double-click the cell with the control kept off it.
  grid->SetEditControlOptions(grid->EditControlOptions() + ECO::ecoDisableCustomControls);
  rich->Hide();
  doubleClick(grid, centre(grid, grid->Col(), grid->Row()));
  EXPECT_EQ(keys.Keys, (std::vector<Word>{VK_F2, VK_F2}));
}

TEST_F(QxCellControls, ASpinEditNamedForAColumnHandsUpAndDownToTheGrid) {
  customers(6);
  auto* grid = makeGrid();
  auto* spin = named<TqxDBSpinEdit>(u"seAmount");
  grid->ControlType()->Add(u"AMOUNT;CustomEdit;seAmount");
  show(form);
  grid->RefreshDisplay();
  grid->SetFocus();
  grid->SetActiveField(u"AMOUNT");
  pump();
  ASSERT_TRUE(spin->Visible());
  spin->SetFocus();
  // With the whole text selected, Down is handed to the grid, which moves to record 2 without
  // spinning its 21.0.
  spin->SelectAll();
  key(VK_DOWN);
  pump();
  EXPECT_EQ(cds->RecNo(), 2) << "the grid moved on";
  EXPECT_EQ(spin->BoundsRect(), grid->CellRect(grid->Col(), grid->Row())) << "and the spin edit with it";
  EXPECT_DOUBLE_EQ(cds->FieldByName(u"AMOUNT")->AsFloat(), 21.0) << "nothing spun";
  spin->SetFocus();
  // An empty selection at position 1 puts the caret inside the text, so Up now spins 21 to 22 and
  // the record stays 2.
  SendMessage(spin->Handle(), EM_SETSEL, 1, 1);
  key(VK_UP);
  EXPECT_EQ(cds->RecNo(), 2);
  EXPECT_DOUBLE_EQ(spin->Value(), 22.0) << "a caret inside the text spins";
}

TEST_F(QxCellControls, ASpinEditMarkedToPaintShowsItsCopyInEveryOtherRow) {
  customers(6);
  auto* grid = makeGrid();
  named<TqxDBSpinEdit>(u"seCode");
  // The trailing T marks the spin edit to paint its copy into rows other than the current one.
  grid->ControlType()->Add(u"CORP_ID;CustomEdit;seCode;T");
  show(form);
  grid->RefreshDisplay();
  grid->SetFocus();
  // CITY is made active so CORP_ID's own control sits only in row 1 and rows 2 to 6 show copies.
  grid->SetActiveField(u"CITY");
  pump();
  for (Integer row = 2; row <= 6; ++row) {
    SCOPED_TRACE(row);
    const TRect r = grid->CellRect(1, row);
    // The 12-pixel strip at the cell's right edge must be in view for the button pixels to be
    // counted.
    ASSERT_LT(r.Right, grid->ClientWidth());
    Integer face = 0;
    for (Integer x = r.Right - 12; x < r.Right - 1; ++x)
      for (Integer y = r.Top + 1; y < r.Bottom - 1; ++y)
        if (pixel(grid, x, y) == ColorToRGB(clBtnFace)) ++face;
    EXPECT_GT(face, 0) << "the spin buttons of the copy";
  }
}
