// Running the lookup form: the executor both lookup components call, and
// the lookup combo whose button opens the form.
#include <memory>

#include "platform/core/TypInfo.h"
#include "platform/ui/Dialogs.h"
#include "source/windows/dialogs/Qxdbdlg.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxLists.h"
#include "source/windows/foundation/QxText.h"

using LDO = TqxDBLookupDlgOption;

// ---- The executor ---------------------------------------------------------------------------

namespace {

// The form's data source lets go of the data set on every way out.
struct TDetachOnExit {
  TDataSource* Source;
  ~TDetachOnExit() { Source->SetDataSet(nullptr); }
};

// The caller's Selected list wins when it has lines. Otherwise the columns are built from an
// active data set's fields. With neither, only a message is shown and the grid keeps whatever
// columns it had.
void FillColumns(TqxDBGrid* Grid, TStrings* Selected, TDataSet* DataSet) {
  if (Selected && Selected->Count() > 0) {
    Grid->SetSelected(Selected);
  } else if (DataSet && DataSet->Active()) {
    TStringList lines;
    qxBuildSelectedFields(DataSet, &lines);
    Grid->SetSelected(&lines);
  } else {
    MessageDlg(u"DataSet for this component must be active.", TMsgDlgType::mtInformation,
               TMsgDlgButtons{TMsgDlgBtn::mbOK}, 0);
  }
}

// The calling component's picture masks and control types, or its data
// set's where the component says so and the data set has them.
void TakeCellSettings(TqxDBGrid* Grid, TComponent* CallingComponent) {
  // Without a calling component the grid keeps its own masks and control types.
  if (!CallingComponent) return;
  // Masks and control types are each set only when their getter returns a list, so one can be
  // taken without the other.
  if (TStrings* masks = qxGetPictureMasksProp(qxPictureMaskSource(CallingComponent, nullptr)))
    Grid->SetPictureMasks(masks);
  if (TStrings* types = qxGetControlTypeProp(qxControlInfoSource(CallingComponent, nullptr)))
    Grid->SetControlType(types);
}

}  // namespace

bool qxExecuteLookupDlg(TCustomForm* ActiveForm, TComponent* CallingComponent, TStrings* Selected,
                        bool PictureMaskFromField, bool UseTFields, const String& SearchText,
                        TqxUserButtonEvent OnUserButton1Click, TqxUserButtonEvent OnUserButton2Click,
                        TqxOnInitDialogEvent OnInitDialog, TqxOnInitDialogEvent OnCloseDialog,
                        TNotifyEvent OnSortChange, const String& UserButton1Caption,
                        const String& UserButton2Caption, TEditCharCase CharCase, Integer MaxHeight, Integer MaxWidth,
                        const String& Caption, TAlignment GridTitleAlignment, TColor GridColor,
                        TqxDBGridOptions GridOptions, TqxDBLookupDlgOptions Options, TDataSet* DataSet) {
  // Application owns the form, but TFreePtr frees it when this function returns, so nothing
  // outlives the call.
  TFreePtr<TqxLookupDlg> dlg(Create<TqxLookupDlg>(Application));
  // Declared after dlg, so it is destroyed first, while the form and its DataSource1 still exist.
  // Its destructor also runs when ShowModal or any setup step throws.
  TDetachOnExit detach{dlg->DataSource1};
  dlg->SetCaption(Caption);
  // The form takes the stay-on-top style only from an active form that has it; otherwise it keeps
  // its own style.
  if (ActiveForm && ActiveForm->FormStyle() == TFormStyle::fsStayOnTop) dlg->SetFormStyle(TFormStyle::fsStayOnTop);
  TqxDBGrid* grid = dlg->qxDBGrid1;
  FillColumns(grid, Selected, DataSet);
  dlg->PictureMaskFromField = PictureMaskFromField;
  dlg->CallingComponent = CallingComponent;
  // Runs after FillColumns and after CallingComponent is stored, so the cell settings apply to the
  // columns just set.
  TakeCellSettings(grid, CallingComponent);

  grid->SetUseTFields(UseTFields);
  grid->SetOptions(GridOptions);
  // Auto-unselect and shift-select are added only when the caller's grid options contain
  // dgMultiSelect.
  if (GridOptions.Contains(TqxDBGridOption::dgMultiSelect))
    grid->SetMultiSelectOptions(TqxMultiSelectOptions{TqxMultiSelectOption::msoAutoUnselect,
                                                      TqxMultiSelectOption::msoShiftSelect});
  grid->SetColor(GridColor);
  grid->SetTitleAlignment(GridTitleAlignment);
  // opFixFirstColumn fixes exactly one column; without it no column is fixed.
  grid->SetFixedCols(Options.Contains(LDO::opFixFirstColumn) ? 1 : 0);
  dlg->ThisDataSet = DataSet;
  // Selected fields are written back to the data set only when the caller gave columns, UseTFields
  // is on and there is a data set. grid->Selected() is the list FillColumns just set.
  if (Selected && Selected->Count() > 0 && UseTFields && DataSet) qxApplySelectedFields(DataSet, grid->Selected());

  dlg->Options = Options;
  dlg->MaxWidth = MaxWidth;
  dlg->MaxHeight = MaxHeight;
  dlg->qxIncrementalSearch1->SetCharCase(CharCase);
  dlg->InitialSearchText = SearchText;
  dlg->FOnUserButton1Click = OnUserButton1Click;
  dlg->FOnUserButton2Click = OnUserButton2Click;
  dlg->FOnInitDialog = OnInitDialog;
  dlg->FOnCloseDialog = OnCloseDialog;
  dlg->FOnSortChange = OnSortChange;
  dlg->UserButton1->SetCaption(UserButton1Caption);
  dlg->UserButton2->SetCaption(UserButton2Caption);
  // True only for mrOk; cancel or any other modal result gives false.
  return dlg->ShowModal() == mrOk;
}

// ---- TqxDBLookupComboDlg --------------------------------------------------------------------

namespace {

// Registers the combo's published properties and events with their defaults. The inherited combo
// properties are reached through B, and the dialog's own through C.
void PublishLookupComboDlg(TClassInfo& ci) {
  using C = TqxDBLookupComboDlg;
  using B = TqxDBCustomLookupCombo;
  TClassBuilder<C> b(ci);
  // The lookup combo's settings a form places.
  b.Property(u"LookupTable", &B::LookupTable, &B::SetLookupTable);
  b.Property(u"LookupField", &B::LookupField, &B::SetLookupField);
  b.Property(u"Selected", &B::Selected, &B::SetSelected);
  b.Property(u"Style", &B::Style, &B::SetStyle).Default(TqxDBLookupComboStyle::csDropDown);
  b.Property(u"ButtonStyle", &B::ButtonStyle, &B::SetButtonStyle).Default(TqxComboButtonStyle::cbsEllipsis);
  b.Property(u"SearchDelay", &B::SearchDelay, &B::SetSearchDelay).Default(0);
  b.Property(u"AutoDropDown", &B::AutoDropDown, &B::SetAutoDropDown).Default(false);
  b.Property(u"ShowMatchText", &B::ShowMatchText, &B::SetShowMatchText).Default(false);
  b.Property(u"OrderByDisplay", &B::OrderByDisplay, &B::SetOrderByDisplay).Default(true);
  b.Property(u"UseTFields", &B::UseTFields, &B::SetUseTFields).Default(true);
  b.Property(u"ControlType", &B::ControlType, &B::SetControlType);
  b.Property(u"ControlInfoInDataset", &B::ControlInfoInDataset, &B::SetControlInfoInDataset).Default(true);
  b.Property(u"CharCase", &TCustomEdit::CharCase, &TCustomEdit::SetCharCase).Default(TEditCharCase::ecNormal);
  // The dialog's own.
  b.Property(u"Options", &C::Options, &C::SetOptions).Default(DefaultQxLookupDlgOptions);
  b.Property(u"GridOptions", &C::GridOptions, &C::SetGridOptions).Default(DefaultQxLookupGridOptions);
  // GridColor is published with the color type information, while its default is given as an
  // integer.
  b.Property(u"GridColor", &C::GridColor, &C::SetGridColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clWhite));
  b.Property(u"GridTitleAlignment", &C::GridTitleAlignment, &C::SetGridTitleAlignment)
      .Default(TAlignment::taLeftJustify);
  b.Property(u"Caption", &C::Caption, &C::SetCaption);
  b.Property(u"MaxWidth", &C::MaxWidth, &C::SetMaxWidth).Default(0);
  b.Property(u"MaxHeight", &C::MaxHeight, &C::SetMaxHeight).Default(209);
  b.Property(u"UserButton1Caption", &C::UserButton1Caption, &C::SetUserButton1Caption);
  b.Property(u"UserButton2Caption", &C::UserButton2Caption, &C::SetUserButton2Caption);
  b.Property(u"PictureMaskFromField", &C::PictureMaskFromField, &C::SetPictureMaskFromField).Default(false);
  b.Property(u"PictureMasks", &C::PictureMasks, &C::SetPictureMasks);
  b.Property(u"PictureMaskFromDataSet", &C::PictureMaskFromDataSet, &C::SetPictureMaskFromDataSet).Default(true);
  b.Event(u"OnUserButton1Click", &C::OnUserButton1Click);
  b.Event(u"OnUserButton2Click", &C::OnUserButton2Click);
  b.Event(u"OnInitDialog", &C::OnInitDialog);
  b.Event(u"OnCloseDialog", &C::OnCloseDialog);
  b.Event(u"OnSortChange", &C::OnSortChange);
  b.Event(u"OnDropDown", &B::OnDropDown);
  b.Event(u"OnCloseUp", &B::OnCloseUp);
}

// The column line of a field: name, display width and label.
String ColumnLine(TField* Field) {
  // Tab-separated, for example a field CustNo of width 10 labelled Customer gives
  // "CustNo\t10\tCustomer".
  return Field->FieldName() + u"\t" + IntToStr(Field->DisplayWidth()) + u"\t" + Field->DisplayLabel();
}

// Only the first ";"-separated token: "A;B" gives "A".
String FirstName(const String& Names) {
  Integer pos = 1;
  String first;
  qxStrNextToken(Names, u";", pos, first);
  return first;
}

// The loop stops once qxStrNextToken makes pos non-positive. Empty tokens are not counted, so
// "A;;B" gives 2.
Integer NameCount(const String& Names) {
  Integer n = 0;
  for (Integer pos = 1; pos > 0;) {
    String name;
    qxStrNextToken(Names, u";", pos, name);
    if (!name.empty()) ++n;
  }
  return n;
}

}  // namespace

IMPLEMENT_CLASS_WITH(TqxDBLookupComboDlg, TqxDBCustomLookupCombo, PublishLookupComboDlg)

TqxDBLookupComboDlg::TqxDBLookupComboDlg(TComponent* AOwner) : TqxDBCustomLookupCombo(AOwner) {
  // Owned by the combo and freed in the destructor. SetPictureMasks copies the lines with Assign,
  // so the caller keeps its own list.
  FPictureMasks = new TStringList;
  // The button shows an ellipsis because it opens the form rather than a list.
  SetButtonStyle(TqxComboButtonStyle::cbsEllipsis);
  Grid()->SetSkipDataChange(true);
}

TqxDBLookupComboDlg::~TqxDBLookupComboDlg() { delete FPictureMasks; }

void TqxDBLookupComboDlg::SetPictureMasks(TStrings* Value) { FPictureMasks->Assign(Value); }

// Passes this combo as the calling component, its Selected columns as the form's columns and
// LookupTable as the data set.
bool TqxDBLookupComboDlg::RunDialog(const String& SearchText) {
  return qxExecuteLookupDlg(Screen->ActiveCustomForm(), this, Selected(), FPictureMaskFromField, UseTFields(),
                            SearchText, OnUserButton1Click, OnUserButton2Click, OnInitDialog, OnCloseDialog,
                            OnSortChange, FUserButton1Caption, FUserButton2Caption, CharCase(), FMaxHeight, FMaxWidth,
                            FCaption, FGridTitleAlignment, FGridColor, FGridOptions, FOptions, LookupTable());
}

// The index is changed only for a table of the TqxTable kind that has no master source, and only
// when OrderByDisplay is on.
void TqxDBLookupComboDlg::OrderBySelected(TDataSet* Table) {
  if (qxIsKindOfNamed(Table, u"TqxTable") && !LookupTableHasMasterSource() && OrderByDisplay())
    SetLookupIndexForFields(Selected());
}

void TqxDBLookupComboDlg::DropDown() {
  // A read-only combo does nothing, not even OnDropDown.
  if (ReadOnly()) return;
  if (OnDropDown) OnDropDown(this);
  bool modified = false;
  // EndDropDown runs exactly once on every path. The no-table branch calls it and returns before
  // the end, and an exception calls it with the flag reached so far, then rethrows.
  try {
    TDataSet* table = LookupTable();
    if (!table || !table->Active()) {
      MessageDlg(u"No lookup table specified!", TMsgDlgType::mtWarning, TMsgDlgButtons{TMsgDlgBtn::mbOK}, 0);
      EndDropDown(false);
      return;
    }
    const bool calculated = IsDataFieldCalculated();
    // With no columns chosen, one column is added: the grid's display field for a calculated
    // field, else the first lookup field. Nothing is added when that field is not found.
    if (Selected()->Count() == 0) {
      TField* column = calculated ? Grid()->DisplayFld() : table->FindField(FirstName(LookupField()));
      if (column) Selected()->Add(ColumnLine(column));
    }
    String searchText;
    // A search text exists only during an automatic drop-down. With ShowMatchText only the text
    // before the caret is used: text "Smithson" with SelStart 5 gives "Smith".
    if (AutoDropDown() && InAutoDropDown)
      searchText = ShowMatchText() ? Text().substr(0, static_cast<std::size_t>(SelStart())) : Text();
    TDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
    // The calculated path needs the data source's data set. A calculated field without one takes
    // the data-field path.
    if (calculated && dataSet) DropDownCalculated(searchText, modified);
    else DropDownDataField(searchText);
  } catch (...) {
    EndDropDown(modified);
    throw;
  }
  EndDropDown(modified);
}

void TqxDBLookupComboDlg::DropDownCalculated(const String& SearchText, bool& Modified) {
  TDataSet* table = LookupTable();
  TDataSet* dataSet = DataSource()->DataSet();
  // The grid lookup runs only outside an automatic drop-down.
  if (!InAutoDropDown) Grid()->DoLookup(true);
  OrderBySelected(table);
  const bool ok = RunDialog(SearchText);
  {
    // Controls stay off until the end of this block, which covers the field updates and OnCloseUp.
    // OnCloseUp runs even when the form was cancelled, with Modified as UpdateDataSetFields left
    // it.
    TControlsOff off(dataSet);
    if (ok) {
      InList = true;
      if (IsLookupDataField()) FetchLookupValues();
      UpdateDataSetFields(table, Modified);
      SetText(Grid()->DisplayValue());
    }
    if (OnCloseUp) OnCloseUp(this, table, dataSet, Modified);
  }
}

void TqxDBLookupComboDlg::PositionOnComboValues(TDataSet* Table) {
  // No repositioning when the combo has a value and the lookup record already matches it.
  if (!LookupValue().empty() && !LookupRecordDiffers()) return;
  if (qxIsKindOfNamed(Table, u"TqxTable") && !LookupTableHasMasterSource() && !LookupField().empty())
    SetLookupIndexForField(FirstName(LookupField()));
  // The count of lookup field names picks the search. One name uses FindKey on an indexed table
  // (unless sequential search is on), else LookupSearch. Two names search on Value2 as well, and
  // three or more on two refreshed values: "A;B" gives 2.
  const Integer fields = NameCount(LookupField());
  if (fields <= 1) {
    Variant indexFields;
    qxGetVariable(Table, u"IndexFieldCount", indexFields);
    // A null or empty IndexFieldCount, or zero, counts as not indexed.
    const bool indexed = !indexFields.IsNull() && !indexFields.IsEmpty() && indexFields.AsInteger() != 0;
    if (!UseSeqSearch() && indexed)
      LookupFindKey({Variant(LookupValue())}, 0);
    else
      LookupSearch(LookupValue(), LookupField(), false,
                   SeqSearchOptions().Contains(TqxSeqSearchOption::ssoCaseSensitive), false);
  } else if (fields == 2) {
    LookupFindKey({Variant(LookupValue()), Variant(Value2())}, 1);
  } else {
    LookupFindKey({Variant(LookupValue()), Variant(RefreshValue2()), Variant(RefreshValue3())}, 2);
  }
}

void TqxDBLookupComboDlg::DropDownDataField(const String& SearchText) {
  TDataSet* table = LookupTable();
  TDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
  PositionOnComboValues(table);
  OrderBySelected(table);
  const bool ok = RunDialog(SearchText);
  // Lasts until the function returns, so OnCloseUp also runs with controls off.
  TControlsOff off(dataSet);
  // Cleared again by EndDropDown after this returns.
  SkipDataChange = true;
  if (ok) {
    InList = true;
    if (!LookupField().empty()) {
      // Read from the lookup record the form left current, before EditField changes anything.
      const String taken = table->FieldByName(FirstName(LookupField()))->Text();
      EditField();
      TField* field = Field();
      // Without a data set only the combo's lookup values and text are updated.
      if (!dataSet) {
        FetchLookupValues();
        SetText(Grid()->DisplayValue());
      } else if (field && (dataSet->State() == TDataSetState::dsEdit ||
                           dataSet->State() == TDataSetState::dsInsert || IsDataFieldCalculated())) {
        // The link is marked modified before the text is set, and the record is written only after
        // the display text is refreshed.
        FieldLink()->Modified();
        field->SetText(taken);
        FetchLookupValues();
        if (Grid()->DisplayFld()) SetText(Grid()->DisplayFld()->Text());
        FieldLink()->UpdateRecord();
      }
    }
  } else if (InAutoDropDown && Style() == TqxDBLookupComboStyle::csDropDownList) {
    // A cancelled automatic drop-down in drop-down-list style sends itself an Escape keystroke.
    Perform(WM_CHAR, VK_ESCAPE, 0);
  }
  // Here OnCloseUp receives the form's result as its modified flag.
  if (OnCloseUp) OnCloseUp(this, table, dataSet, ok);
}

void TqxDBLookupComboDlg::EndDropDown(bool Modified) {
  // The text is selected except in drop-down-list style without AutoDropDown.
  if (Style() != TqxDBLookupComboStyle::csDropDownList || AutoDropDown()) SelectAll();
  FLastSearchKey.clear();
  if (Button()) Button()->Invalidate();
  SkipDataChange = false;
  TDataSet* table = LookupTable();
  // The lookup table is resynchronised only after a modification and only while it is still
  // active.
  if (Modified && table && table->Active()) {
    table->CursorPosChanged();
    table->Resync(TResyncMode{});
  }
}
