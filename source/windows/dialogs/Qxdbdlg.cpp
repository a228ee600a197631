// The lookup form: showing, the search order, sizing, the status header,
// keys, mouse and closing; its key combo; the unit's registrations.
#include "source/windows/dialogs/Qxdbdlg.h"

#include <algorithm>

#include "platform/core/FlagScope.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Dialogs.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/grid/QxGrid.h"
#include "source/windows/foundation/QxIndexes.h"
#include "source/windows/foundation/QxLists.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/foundation/Qxintl.h"

using LDO = TqxDBLookupDlgOption;

// The names follow the enumerators' declaration order, one name per value.
IMPLEMENT_ENUM_INFO(TqxDBLookupDlgOption, u"opShowOKCancel", u"opShowSearchBy", u"opGroupControls",
                    u"opFixFirstColumn", u"opShowStatusBar", u"opDisableReorderColumns")

namespace qxdialogs {
namespace {

// Binds the layout's component fields and handlers to the names the layout uses.
void PublishLookupDlg(TClassInfo& ci) {
  using F = TqxLookupDlg;
  TClassBuilder<F> b(ci);
  b.Field(u"SearchCharacterLabel", &F::SearchCharacterLabel);
  b.Field(u"qxIncrementalSearch1", &F::qxIncrementalSearch1);
  b.Field(u"SortByLabel", &F::SortByLabel);
  b.Field(u"qxDBGrid1", &F::qxDBGrid1);
  b.Field(u"StatusHeader", &F::StatusHeader);
  b.Field(u"UserButtonPanel", &F::UserButtonPanel);
  b.Field(u"UserButton1", &F::UserButton1);
  b.Field(u"UserButton2", &F::UserButton2);
  b.Field(u"DataSource1", &F::DataSource1);
  b.Method(u"FormKeyDown", &F::FormKeyDown);
  b.Method(u"FormKeyUp", &F::FormKeyUp);
  b.Method(u"FormCloseQuery", &F::FormCloseQuery);
  b.Method(u"qxDBGrid1DblClick", &F::qxDBGrid1DblClick);
  b.Method(u"qxDBGrid1MouseDown", &F::qxDBGrid1MouseDown);
  b.Method(u"qxDBGrid1ColumnMoved", &F::qxDBGrid1ColumnMoved);
  b.Method(u"DataSource1DataChange", &F::DataSource1DataChange);
  b.Method(u"UserButton1Click", &F::UserButton1Click);
  b.Method(u"UserButton2Click", &F::UserButton2Click);
}

// A sort order can be chosen for the data set: a "TTable" or
// "TClientDataSet" kind, IndexDefs published, or all fields offered.
bool SortOrderKnown(TDataSet* DataSet, TqxKeyCombo* Combo) {
  // The tests run in order and the first that passes answers, so a "TTable" or "TClientDataSet"
  // kind never reaches qxGetIndexDefs or UseAllFields; defs only receives the out-value.
  TIndexDefs* defs = nullptr;
  return qxIsKindOfNamed(DataSet, u"TTable") || qxIsKindOfNamed(DataSet, u"TClientDataSet") ||
         qxGetIndexDefs(DataSet, defs) || Combo->UseAllFields(DataSet);
}

}  // namespace
}  // namespace qxdialogs

IMPLEMENT_CLASS_WITH(TqxLookupDlg, TForm, qxdialogs::PublishLookupDlg)
IMPLEMENT_CLASS(TqxTempKeyCombo, TqxKeyCombo)

// ---- TqxTempKeyCombo ------------------------------------------------------------------------

TqxTempKeyCombo::TqxTempKeyCombo(TComponent* AOwner) : TqxKeyCombo(AOwner) {
  // DynCast gives null for any other owner, and Change then notifies no form.
  LookupDlg = DynCast<TqxLookupDlg>(AOwner);
}

void TqxTempKeyCombo::KeyDown(Word& Key, TShiftState Shift) {
  // Setting Key to 0 before returning keeps the base combo from handling the same Down press as
  // well; Alt+Down and every other key go to the base class.
  if (Key == VK_DOWN && !Shift.Contains(TShiftStateItem::ssAlt) && !DroppedDown()) {
    if (CanFocus() && !Focused()) SetFocus();
    SetDroppedDown(true);
    Key = 0;
    return;
  }
  TqxKeyCombo::KeyDown(Key, Shift);
}

void TqxTempKeyCombo::Change() {
  // The base change runs first, so the form reads the combo's new text in KeyComboChange.
  TqxKeyCombo::Change();
  if (LookupDlg) LookupDlg->KeyComboChange();
}

// ---- TqxLookupDlg ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TqxLookupDlg)
  MESSAGE_HANDLER(CM_SHOWINGCHANGED, CMShowingChanged)
END_MESSAGE_MAP

TqxLookupDlg::TqxLookupDlg(TComponent* AOwner) : TForm(AOwner) {
  // Starts with OK/Cancel and "Search By" on.
  Options = DefaultQxLookupDlgOptions;
  // OK and Cancel are made in code, not by the layout, with tab orders 4 and 5; OK is the default
  // button.
  OKBtn = qxCreateDialogButton(this, TBitBtnKind::bkOK);
  OKBtn->SetTabOrder(4);
  OKBtn->SetDefault(true);
  CancelBtn = qxCreateDialogButton(this, TBitBtnKind::bkCancel);
  CancelBtn->SetTabOrder(5);
}

void TqxLookupDlg::DoCreate() {
  // The layout is read: the key combo joins its data source and label.
  qxKeyCombo1 = Create<TqxTempKeyCombo>(this);
  qxKeyCombo1->SetName(u"qxKeyCombo1");
  qxKeyCombo1->SetParent(this);
  qxKeyCombo1->SetVisible(false);
  qxKeyCombo1->SetDataSource(DataSource1);
  qxKeyCombo1->SetShowHint(true);
  SortByLabel->SetFocusControl(qxKeyCombo1);
  TForm::DoCreate();
}

// The NT family answers the form's first change of visibility with a new
// window; every later one takes the normal course. The new window shows
// itself (a nested change of visibility that shows the form), so the first
// one is then done.
void TqxLookupDlg::CMShowingChanged(TMessage& Message) {
  // ShowingHandled counts handled changes. If the nested change during RecreateWnd raised it, that
  // change already showed the form and this outer one stops; otherwise it falls through and is
  // handled normally. ShowingChanged limits this to once.
  if (!ShowingChanged && SystemProfile().PlatformId == VER_PLATFORM_WIN32_NT && HandleAllocated()) {
    ShowingChanged = true;
    const Integer before = ShowingHandled;
    RecreateWnd();
    if (ShowingHandled != before) return;
  }
  ++ShowingHandled;
  InheritedMessage(Message);
}

bool TqxLookupDlg::KeyComboShown() { return Options.Contains(LDO::opShowSearchBy); }

void TqxLookupDlg::PlaceInWorkArea(bool Left, bool Top) {
  TRect work;
  qxGetWorkArea(work);
  // The vertical centre uses MaxHeight plus 200 and is clamped at 0. For example, a work area from
  // 0 to 1040 with MaxHeight 360 gives (1040 - 560) / 2 = 240.
  if (Top) SetTop(std::max<Integer>(0, (work.Top + work.Bottom - (MaxHeight + 200)) / 2));
  if (Left) SetLeft((work.Left + work.Right - (MaxWidth + 40)) / 2);
}

namespace {

// The size limits: 0 or anything larger than the screen allows (less 40 x
// 200 pixels) is the screen's.
void LimitToScreen(Integer& MaxWidth, Integer& MaxHeight) {
  // For example, on a 1280 x 1024 screen the limits are 1240 and 824. MaxWidth 0 or 2000 becomes
  // 1240, and 600 stays 600.
  const Integer w = Screen->Width() - 40, h = Screen->Height() - 200;
  MaxWidth = MaxWidth == 0 ? w : std::min(MaxWidth, w);
  MaxHeight = MaxHeight == 0 ? h : std::min(MaxHeight, h);
}

}  // namespace

void TqxLookupDlg::DoShow() {
  // InShow stays true until DoShow returns, so a combo change during showing does not empty the
  // search edit.
  TFlagScope showing(InShow);
  // The option is removed from Options itself, so KeyComboShown answers false for the rest of the
  // form's life.
  if (KeyComboShown() && !qxdialogs::SortOrderKnown(ThisDataSet, qxKeyCombo1)) Options -= LDO::opShowSearchBy;
  LimitToScreen(MaxWidth, MaxHeight);
  PlaceInWorkArea(true, true);
  OrigLeft = Left();
  if (auto* combo = DynCast<TqxDBLookupComboDlg>(CallingComponent))
    qxIncrementalSearch1->SetSearchDelay(combo->SearchDelay());
  qxIncrementalSearch1->OnPerformCustomSearch =
      TqxPerformSearchEvent::FromMethod(qxGetOnPerformCustomSearch(CallingComponent));
  // OnInitDialog runs only before the first activation. Afterwards each axis is re-centred only
  // where the handler changed that limit but left the position alone.
  if (FOnInitDialog && !initialized) {
    const Integer width = MaxWidth, height = MaxHeight, left = Left(), top = Top();
    FOnInitDialog(this);
    PlaceInWorkArea(MaxWidth != width && Left() == left, MaxHeight != height && Top() == top);
    TRect work;
    qxGetWorkArea(work);
    // A left edge still at the centred position is stored as -1, so SizeForm re-centres it after
    // the width changes; any other left is kept.
    OrigLeft = Left() == (work.Left + work.Right - (MaxWidth + 40)) / 2 ? -1 : Left();
  } else {
    OrigLeft = -1;
  }
  // Without the key combo its data source is cut, so the hidden combo is not bound to the data.
  if (!KeyComboShown()) qxKeyCombo1->SetDataSource(nullptr);
  // The data set is attached only after the options are trimmed. Texts, search order, sizing and
  // the combo's columns follow in that order.
  DataSource1->SetDataSet(ThisDataSet);
  ApplyTexts();
  ApplySearchOrder();
  qxIncrementalSearch1->SetPictureMaskFromField(PictureMaskFromField);
  SizeForm(false);
  if (KeyComboShown()) qxKeyCombo1->InitComboWithGrid(qxDBGrid1);
  TForm::DoShow();
}

void TqxLookupDlg::ApplyTexts() {
  // Without the intl object the layout's own texts and font stay.
  if (!qxGlobalIntl) return;
  TqxSearchDialogIntl* t = qxGlobalIntl->SearchDialog();
  Font()->SetStyle(qxGlobalIntl->DialogFontStyle());
  SearchCharacterLabel->SetCaption(t->SearchCharLabel());
  SortByLabel->SetCaption(t->SearchByLabel());
  qxIncrementalSearch1->SetHint(t->SearchCharHint());
  qxKeyCombo1->SetHint(t->SearchByHint());
}

void TqxLookupDlg::Activate() {
  TForm::Activate();
  // Only the first activation sets the focus, the status and the initial search text. Later
  // activations only run the base class.
  if (initialized) return;
  if (qxIncrementalSearch1->Visible() && qxIncrementalSearch1->CanFocus()) qxIncrementalSearch1->SetFocus();
  UpdateStatus();
  initialized = true;
  qxIncrementalSearch1->SetText(InitialSearchText);
  if (qxIncrementalSearch1->Text().empty()) return;
  // With ShowMatchText the initial text is searched at once; otherwise the caret goes after it.
  if (qxIncrementalSearch1->ShowMatchText()) qxIncrementalSearch1->FindValue();
  else qxIncrementalSearch1->SetSelStart(static_cast<Integer>(qxIncrementalSearch1->Text().size()));
}

// ---- The search order -----------------------------------------------------------------------

void TqxLookupDlg::SetDefaultSearchField() {
  if (qxDBGrid1->UseTFields()) return;
  // A "TTable" with active index fields keeps its search field unchanged.
  if (qxIsKindOfNamed(ThisDataSet, u"TTable") && qxActiveIndexFieldCount(ThisDataSet) > 0) return;
  if (qxDBGrid1->FieldCount() > 0 && qxDBGrid1->Fields(0))
    qxIncrementalSearch1->SetSearchField(qxDBGrid1->Fields(0)->FieldName());
}

void TqxLookupDlg::SearchOrderFields(TStrings* List) {
  TDataSet* ds = ThisDataSet;
  auto byComboText = [&] {
    const String name = qxFieldNameByDisplayLabel(ds, qxKeyCombo1->Text());
    if (!name.empty()) List->Add(name);
  };
  TIndexDefs* defs = nullptr;
  // A "TTable" gives its active index fields in index order; a client data set gives the field
  // whose display label is the combo's text.
  if (qxIsKindOfNamed(ds, u"TTable")) {
    for (Integer i = 0, n = qxActiveIndexFieldCount(ds); i < n; ++i)
      if (TField* f = qxActiveIndexField(ds, i)) List->Add(f->FieldName());
  } else if (qxIsKindOfNamed(ds, u"TClientDataSet")) {
    byComboText();
  } else if (qxGetIndexDefs(ds, defs) && defs && !qxKeyCombo1->UseAllFields(ds)) {
    // The current index name is looked up among the IndexDefs, and an unknown name adds nothing.
    // Its field list is split at ";", and the loop ends when qxStrNextToken leaves pos at 0 or
    // below. For example, "Name;City" adds both names when the data set has them.
    const Integer i = defs->IndexOf(qxGetIndexName(ds));
    if (i < 0) return;
    const String fields = defs->Items(i)->Fields();
    for (Integer pos = 1; pos > 0;) {
      String name;
      qxStrNextToken(fields, u";", pos, name);
      if (!name.empty() && ds->FindField(name)) List->Add(name);
    }
  } else {
    byComboText();
  }
}

void TqxLookupDlg::ApplySearchOrder() {
  SetDefaultSearchField();
  TDataSet* ds = ThisDataSet;
  if (!ds || !qxdialogs::SortOrderKnown(ds, qxKeyCombo1)) return;
  TStringList fields;
  SearchOrderFields(&fields);
  // No order chosen yet (a client data set without IndexFieldNames): the
  // search keeps the first column rather than falling back to the data
  // set's first field, which the columns may not even show first.
  if (fields.Count() == 0) return;
  // Cleared first so that when no listed field matches, the search field stays empty.
  qxIncrementalSearch1->SetSearchField(String());
  const bool reorder = !Options.Contains(LDO::opDisableReorderColumns);
  TControlsOff off(ds);
  // With UseTFields the grid's Selected list is applied to the fields before they are reordered.
  if (fields.Count() > 0 && qxDBGrid1->UseTFields()) qxApplySelectedFields(ds, qxDBGrid1->Selected());
  bool first = true;
  if (qxDBGrid1->UseTFields()) {
    Integer index = 0;
    for (Integer i = 0; i < fields.Count(); ++i) {
      TField* f = ds->FindField(fields.Strings(i));
      if (!f || !f->Visible()) continue;
      // Only visible fields take the consecutive indexes 0, 1, …; a hidden field uses no index.
      // The first visible field becomes the search field.
      if (reorder) f->SetIndex(index++);
      if (first) qxIncrementalSearch1->SetSearchField(f->FieldName());
      first = false;
    }
  } else {
    TStrings* selected = qxDBGrid1->Selected();
    for (Integer i = 0; i < fields.Count(); ++i) {
      Integer line = -1;
      // Finds the Selected line whose field name matches, ignoring case. A field without a line is
      // skipped.
      for (Integer j = 0; j < selected->Count() && line < 0; ++j)
        if (SameText(qxGetSelectedAttribute(selected, selected->Strings(j), qxsaFieldName), fields.Strings(i)))
          line = j;
      if (line < 0) continue;
      // The matched line moves to position i, the field's place in the order list.
      if (reorder && i < selected->Count()) selected->Move(line, i);
      if (first) qxIncrementalSearch1->SetSearchField(fields.Strings(i));
      first = false;
    }
    // The Selected list is reordered first and then applied to the grid in one step.
    qxDBGrid1->ApplySelected();
  }
}

void TqxLookupDlg::KeyComboChange() {
  // Outside showing, a change of order empties the search text.
  if (!InShow) qxIncrementalSearch1->Clear();
  ApplySearchOrder();
  SizeForm(true);
  // The focus stays in the combo while its list is still open.
  if (!qxKeyCombo1->DroppedDown() && qxIncrementalSearch1->CanFocus()) qxIncrementalSearch1->SetFocus();
  if (FOnSortChange) FOnSortChange(this);
}

// ---- Sizing ---------------------------------------------------------------------------------

Integer TqxLookupDlg::MinimumWidth() {
  const bool caption1 = !UserButton1->Caption().empty(), caption2 = !UserButton2->Caption().empty();
  Integer w;
  if (Options.Contains(LDO::opShowOKCancel)) {
    // For example, 75-pixel OK and Cancel buttons need 168 pixels, plus each captioned user
    // button's width and 30.
    w = OKBtn->Width() + CancelBtn->Width() + 18;
    if (caption1) w += UserButton1->Width() + 30;
    if (caption2) w += UserButton2->Width() + 30;
  } else {
    // Without OK/Cancel, the width is what the "Search By" label reaches, or the user buttons with
    // 35 to spare, whichever is larger.
    w = SortByLabel->Width() + SortByLabel->Left() + 3;
    if (caption1 && caption2) w = std::max(w, UserButton1->Width() + UserButton2->Width() + 35);
    else if (caption1) w = std::max(w, UserButton1->Width() + 35);
    else if (caption2) w = std::max(w, UserButton2->Width() + 35);
  }
  if (Options.Contains(LDO::opShowStatusBar)) w = std::max(w, StatusHeader->Width());
  return w;
}

Integer TqxLookupDlg::FitColumns(Integer MinWidth) {
  TqxDBGrid* grid = qxDBGrid1;
  // The scroll-thumb width plus 4 leaves room for the vertical scroll bar; each column adds its
  // width and one grid line.
  Integer c = GetSystemMetrics(SM_CXHTHUMB) + 4;
  for (Integer i = 0; i < grid->ColCount(); ++i) c += grid->ColWidths(i) + grid->GridLineWidth();
  // For example, columns totalling 300 with MinWidth 400 widen the last column by 100, and 400 is
  // returned.
  if (c < MinWidth && grid->ColCount() > 0) {
    grid->SetColWidths(grid->ColCount() - 1, grid->ColWidths(grid->ColCount() - 1) + MinWidth - c);
    c = MinWidth;
  }
  return c;
}

void TqxLookupDlg::SizeForm(bool ColumnsOnly) {
  const bool okCancel = Options.Contains(LDO::opShowOKCancel);
  const bool caption1 = !UserButton1->Caption().empty(), caption2 = !UserButton2->Caption().empty();
  // The narrowest the buttons allow; the last column takes what the
  // columns leave of it.
  const Integer w = MinimumWidth();
  const Integer c = FitColumns(w);
  // A change of sort order only refits the columns and keeps the form's size and position.
  if (ColumnsOnly) return;

  // The grid within the limits; the form follows its width.
  TqxDBGrid* grid = qxDBGrid1;
  LimitToScreen(MaxWidth, MaxHeight);
  grid->SetHeight(MaxHeight);
  const Integer oldWidth = grid->Width();
  // The grid keeps its columns' width when that fits between w and MaxWidth. For example, c 900
  // with MaxWidth 700 and w 250 gives 700.
  grid->SetWidth(std::max(std::min(c, MaxWidth), w));
  // The horizontal scroll bar goes only when every column fits.
  if (grid->Width() >= c) grid->SetShowHorzScrollBar(false);
  grid->DoPerfectFit();
  // The form grows or shrinks by the grid's change in width, keeping its margins.
  SetWidth(Width() + grid->Width() - oldWidth);
  SetLeft(OrigLeft >= 0 ? OrigLeft : (Screen->Width() - Width()) / 2);

  // Label, search edit and grid from the top.
  TqxIncrementalSearch* edit = qxIncrementalSearch1;
  SearchCharacterLabel->SetTop(8);
  // The edit sits under the label, with the 13-pixel gap scaled to the form's PPI.
  edit->SetTop(qxScaleByPPI(13, PixelsPerInch()) + SearchCharacterLabel->Top() + 3);
  grid->SetTop(edit->Top() + edit->Height() + 8);
  Integer y = grid->Top() + grid->Height();

  // The status header, for sequenced tables only.
  const bool header = Options.Contains(LDO::opShowStatusBar) && qxIsKindOfNamed(ThisDataSet, u"TTable") &&
                      qxHasDatabaseProp(ThisDataSet) && ThisDataSet->IsSequenced();
  StatusHeader->SetVisible(header);
  if (header) {
    // The header touches the grid (y - 1) when buttons follow and sits 10 pixels lower when none
    // do.
    StatusHeader->SetBounds(grid->Left(), okCancel || caption1 || caption2 ? y - 1 : y + 10, grid->Width(),
                            StatusHeader->Height());
    y = StatusHeader->Top() + StatusHeader->Height();
  }

  // The search controls.
  if (!KeyComboShown()) {
    edit->SetWidth(grid->Width());
  } else if (Options.Contains(LDO::opGroupControls)) {
    // Grouped controls share the grid's width with a 20-pixel gap. For example, a 420-pixel grid
    // gives an edit and a combo of 200 each, with the combo 220 pixels right of the edit's left.
    const Integer half = (grid->Width() - 20) / 2;
    edit->SetWidth(half);
    qxKeyCombo1->SetBounds(edit->Left() + half + 20, edit->Top(), half, qxKeyCombo1->Height());
    SortByLabel->SetLeft(qxKeyCombo1->Left());
    SortByLabel->SetTop(SearchCharacterLabel->Top());
    qxKeyCombo1->SetTabOrder(edit->TabOrder() + 1);
  } else {
    edit->SetWidth(grid->Width());
    // Ungrouped, the label and the combo stack under the grid or header, and y moves below them.
    SortByLabel->SetBounds(grid->Left(), y + 8, SortByLabel->Width(), SortByLabel->Height());
    qxKeyCombo1->SetBounds(grid->Left(), SortByLabel->Top() + SortByLabel->Height() + 3, grid->Width(),
                           qxKeyCombo1->Height());
    y = qxKeyCombo1->Top() + qxKeyCombo1->Height();
  }
  SortByLabel->SetVisible(KeyComboShown());
  qxKeyCombo1->SetVisible(KeyComboShown());

  // The user buttons, on a panel beside OK and Cancel.
  Integer panelBottom = y;
  if (caption1 || caption2) {
    UserButtonPanel->SetTop(y + 5);
    UserButtonPanel->SetLeft(grid->Left());
    TButton* last = nullptr;
    for (TButton* b : {UserButton1, UserButton2}) {
      if (b->Caption().empty()) continue;
      // The first captioned button sits 10 pixels in and each later one 15 pixels after the
      // previous one. last is never null afterwards, because at least one caption is set.
      b->SetLeft(last ? last->Left() + last->Width() + 15 : 10);
      b->Show();
      last = b;
    }
    // Beside OK/Cancel the panel is only as wide as its buttons; alone it spans the grid.
    UserButtonPanel->SetWidth(okCancel ? last->Left() + last->Width() + 10 : grid->Width());
    UserButtonPanel->Show();
    panelBottom = UserButtonPanel->Top() + UserButtonPanel->Height();
  }

  // OK and Cancel, and the height.
  const Integer allowance = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME) + 9;
  if (okCancel) {
    // The buttons move 5 pixels right when the grid is at its minimum width.
    const Integer shift = grid->Width() == w ? 5 : 0;
    OKBtn->SetTop(y + 13);
    CancelBtn->SetTop(y + 13);
    // The pair is right-aligned to the form. For example, a 500-wide form with 75-pixel buttons
    // puts OK at 314 and Cancel at 402.
    OKBtn->SetLeft(Width() - 2 * OKBtn->Width() - 36 + shift);
    CancelBtn->SetLeft(Width() - OKBtn->Width() - 23 + shift);
    OKBtn->Show();
    CancelBtn->Show();
    SetHeight(OKBtn->Top() + OKBtn->Height() + allowance);
  } else {
    SetHeight(panelBottom + allowance);
  }

  // A short label over a half-width edit.
  if (KeyComboShown() && Options.Contains(LDO::opGroupControls) && edit->Width() < SearchCharacterLabel->Width() &&
      qxGlobalIntl)
    SearchCharacterLabel->SetCaption(qxGlobalIntl->SearchDialog()->SearchCharShortLabel());
}

// ---- Status ---------------------------------------------------------------------------------

void TqxLookupDlg::UpdateStatus() {
  TDataSet* ds = ThisDataSet;
  // The data set must be sequenced and the header must have two sections. A negative RecNo or
  // RecordCount leaves the header as it was.
  if (!ds || !ds->IsSequenced() || StatusHeader->Sections()->Count() < 2) return;
  const Integer recNo = ds->RecNo(), count = ds->RecordCount();
  if (recNo < 0 || count < 0) return;
  const TqxSearchDialogIntl* t = qxGlobalIntl ? qxGlobalIntl->SearchDialog() : nullptr;
  StatusHeader->Sections()->Items(0)->SetText(TrimRight(qxGetTableName(ds)));
  // Without the intl object the English "Rec #" and "of" are used, for example "Rec # 3 of 120".
  StatusHeader->Sections()->Items(1)->SetText((t ? t->StatusRecLabel() : String(u"Rec #")) + u" " +
                                              IntToStr(recNo) + u" " + (t ? t->StatusOfLabel() : String(u"of")) +
                                              u" " + IntToStr(count));
}

void TqxLookupDlg::DataSource1DataChange(TObject*, TField*) {
  // A hidden header is not updated.
  if (StatusHeader->Visible()) UpdateStatus();
}

// ---- Keys, mouse and closing -----------------------------------------------------------------

void TqxLookupDlg::FormKeyDown(TObject*, Word& Key, TShiftState Shift) {
  // While the key combo has the focus its keys are its own; FormKeyUp handles closing its list.
  if (ActiveControl() == qxKeyCombo1) return;
  if (Key == VK_RETURN) {
    if (OKBtn->CanFocus()) OKBtn->SetFocus();
    SetModalResult(mrOk);
    Key = 0;
  } else if (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN) {
    // The grid takes the focus for its own page and line keys; typing goes
    // on in the control that had it.
    TWinControl* typing = ActiveControl();
    // Each forwarded key is consumed, and the control that had the focus gets it back if the grid
    // took it.
    qxDBGrid1->KeyDown(Key, Shift);
    Key = 0;
    if (typing && ActiveControl() != typing && typing->CanFocus()) typing->SetFocus();
  }
}

void TqxLookupDlg::FormKeyUp(TObject*, Word& Key, TShiftState) {
  // Only Enter or Escape in the key combo closes its list and returns to the search edit.
  if (ActiveControl() != qxKeyCombo1 || (Key != VK_RETURN && Key != VK_ESCAPE)) return;
  qxKeyCombo1->SetDroppedDown(false);
  if (qxIncrementalSearch1->CanFocus()) qxIncrementalSearch1->SetFocus();
}

void TqxLookupDlg::qxDBGrid1DblClick(TObject*) {
  // An editable grid keeps its double click for editing.
  if (qxDBGrid1->CanEditGrid()) return;
  // On a memo cell whose memo dialog is enabled, the form stays open.
  if (ClickedMemoField && !qxDBGrid1->MemoAttributes().Contains(TqxMemoAttribute::mDisableDialog)) return;
  SetModalResult(mrOk);
}

void TqxLookupDlg::qxDBGrid1MouseDown(TObject*, TMouseButton, TShiftState, Integer X, Integer Y) {
  const TGridCoord cell = qxDBGrid1->MouseCoord(X, Y);
  // Set on mouse down and read by the double click that follows.
  ClickedMemoField = qxDBGrid1->IsMemoField(cell.X, cell.Y);
}

// A column move may change the first column and therefore the default search field.
void TqxLookupDlg::qxDBGrid1ColumnMoved(TObject*, Integer, Integer) { SetDefaultSearchField(); }

void TqxLookupDlg::UserButton1Click(TObject*) {
  if (FOnUserButton1Click) FOnUserButton1Click(this, DataSource1->DataSet());
}

void TqxLookupDlg::UserButton2Click(TObject*) {
  if (FOnUserButton2Click) FOnUserButton2Click(this, DataSource1->DataSet());
}

void TqxLookupDlg::FormCloseQuery(TObject*, bool& CanClose) {
  // An open list turns the close into closing the list only.
  if (qxKeyCombo1->DroppedDown()) {
    CanClose = false;
    return;
  }
  // A pending incremental search runs before OnCloseDialog, so the handler sees the searched
  // record.
  qxIncrementalSearch1->OnEditTimerEvent(this);
  if (FOnCloseDialog) FOnCloseDialog(this);
}

// ---- Registration ---------------------------------------------------------------------------

namespace qxdialogs {

void RegisterLookupDialogClasses() {
  // What the lookup form's layout places.
  RegisterDBClasses();
  RegisterQxGridClasses();
  RegisterKeyComboClasses();
  RegisterComCtrlClasses();
  RegisterClasses({TqxLookupDlg::StaticClass(), TqxTempKeyCombo::StaticClass(),
                   TqxDBLookupComboDlg::StaticClass()});
  // Gives the event types names for look-up, one per signature.
  RegisterEventTypeName(TqxUserButtonEvent::StaticSignature(), u"TqxUserButtonEvent");
  RegisterEventTypeName(TqxOnInitDialogEvent::StaticSignature(), u"TqxOnInitDialogEvent");
  RegisterEventTypeName(TqxSyncDataSetsEvent::StaticSignature(), u"TqxSyncDataSetsEvent");
}

}  // namespace qxdialogs
