// The filter form: showing it, its texts, and its handlers.
#include "platform/core/SysRoutines.h"
#include "platform/db/DB.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/dialogs/qxfltdlgFormInternal.h"
#include "source/windows/edits/Qxdbcomb.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/foundation/QxLists.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/foundation/qxdbedit.h"

using qxdialogs::ClearEntry;

namespace {

using O = TqxFilterDialogOption;

void FocusIfPossible(TWinControl* Control) {
  if (Control->CanFocus()) Control->SetFocus();
}

void NoCriteriaBox() {
  MessageDlg(qxGlobalIntl->UserMessages()->FilterDlgNoCriteria(), TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK}, 0);
}

}  // namespace

// ---- Showing the form --------------------------------------------------------------------------------------

void TqxFilterDlg::FormShow(TObject*) {
  // Options and property options are read once and drive the layout steps that follow. Controls
  // are hidden or resized before the height and field list are set. A field is selected before
  // SelectPage and SelectFocus run. Texts are applied after the match-type item may have been
  // removed. DoInitDialog runs near the end, once the form is laid out.
  const TqxFilterDialogOptions options = DlgComponent->Options();
  const TqxFilterPropertyOptions* prop = DlgComponent->FilterPropertyOptions();
  // Without fdShowOKCancel, both buttons move down to top 1000, below the visible area. The form
  // narrows by the OK button's width plus an 8 pixel gap, and the button panel shrinks to 10.
  if (!options.Contains(O::fdShowOKCancel)) {
    OKBtn->SetTop(1000);
    CancelBtn->SetTop(1000);
    SetWidth(Width() - (OKBtn->Width() + 8));
    OKCancelPanel->SetWidth(10);
  }
  // When filtering goes through the Filter property without the LIKE operator, the third match
  // type is removed just as fdHidePartialAnywhere would remove it.
  const bool noLike = DlgComponent->FilterMethod() == TqxFilterMethod::fdByFilter &&
                      prop->DatasetFilterType == TqxDatasetFilterType::fdUseFilterProp && !prop->UseLikeOperator;
  // The count check means item 2 is deleted only while it still exists.
  if ((options.Contains(O::fdHidePartialAnywhere) || noLike) && MatchTypeGroup->Items()->Count() > 2) {
    MatchTypeGroup->Items()->Delete(2);
    // The group loses 10 pixels to take up the removed item's space.
    MatchTypeGroup->SetHeight(MatchTypeGroup->Height() - 10);
  }
  if (!options.Contains(O::fdShowFieldOrder)) {
    FieldOrder->Hide();
    FieldOrderPanel->Hide();
  }
  if (!options.Contains(O::fdShowViewSummary)) {
    ViewButton->Hide();
    // The new-search button moves into the hidden view button's place.
    ClearSearchButton->SetLeft(ViewButton->Left());
  }
  // Every filter type except fdUseOnFilter counts as an expression. For an expression, the
  // case-sensitive box is shown only when LIKE is used and it supports the upper keyword.
  const bool expression = prop->DatasetFilterType != TqxDatasetFilterType::fdUseOnFilter;
  if (!options.Contains(O::fdShowCaseSensitive) ||
      (expression && !(prop->UseLikeOperator && prop->LikeSupportsUpperKeyword)))
    CaseSensitive->Hide();
  // Panel1 is 41 high with both check boxes, 26 with one, and hidden with none. A lone Nonmatching
  // box moves up to top 5.
  if (!options.Contains(O::fdShowNonMatching)) {
    Nonmatching->Hide();
    if (CaseSensitive->Visible()) Panel1->SetHeight(26);
    else Panel1->Hide();
  } else {
    Panel1->SetHeight(CaseSensitive->Visible() ? 41 : 26);
    if (!CaseSensitive->Visible()) Nonmatching->SetTop(5);
  }
  // The stored height is in 96 dpi units. For example, 400 at 144 pixels per inch becomes
  // 400*144/96 = 600.
  SetHeight(MulDiv(DlgComponent->DlgHeight(), PixelsPerInch(), 96));
  // The notebook is 4 pixels narrower than its panel. FieldCriteriaPanelResize then sets its
  // height.
  SelectNotebook->SetWidth(FieldCriteriaPanel->Width() - 4);
  FieldCriteriaPanelResize(this);
  // Item 0 orders fields by name, and item 1 orders them logically.
  FieldOrder->SetItemIndex(DlgComponent->SortBy == TqxFilterDialogSort::fdSortByFieldName ? 0 : 1);

  // With no criteria, DefaultField is looked up by its display label, case-insensitively. A name
  // that matches no field is searched as written, and a miss selects the first item. With
  // criteria, the searched-fields tab is shown and its first field selected.
  if (FieldInfo->Count() == 0) {
    String wanted = DlgComponent->DefaultField;
    if (DlgDataSet && !wanted.empty())
      if (TField* field = DlgDataSet->FindField(wanted)) wanted = field->DisplayLabel();
    const Integer at = wanted.empty() ? -1 : qxIndexOfTextCI(FieldsListBox->Items(), wanted);
    if (FieldsListBox->Items()->Count() > 0) FieldsListBox->SetItemIndex(at >= 0 ? at : 0);
  } else {
    FieldTabSet->SetTabIndex(1);
    RefreshFieldList(false);
    if (FieldsListBox->Items()->Count() > 0) FieldsListBox->SetItemIndex(0);
  }
  // SelectField(true) loads the selected field before SelectPage picks the value or range page for
  // it.
  SelectField(true);
  SelectPage();
  if (options.Contains(O::fdTabsAtTop)) {
    FieldTabSet->SetTabPosition(TTabPosition::tpTop);
    SelectNotebook->SetTabPosition(TTabPosition::tpTop);
  }
  SelectFocus();
  ApplyIntlTexts();
  DlgComponent->DoInitDialog();
  // FilterChanged starts true when there is no data set or it is closed.
  FilterChanged = !DlgDataSet || !DlgDataSet->Active();
}

// Item 2 of the match-type group gets its text only if FormShow has not deleted it.
void TqxFilterDlg::ApplyIntlTexts() {
  const TqxFilterDialogIntl* t = qxGlobalIntl->FilterDialog();
  Font()->SetStyle(qxGlobalIntl->DialogFontStyle());
  FieldTabSet->Font()->SetStyle(qxGlobalIntl->DialogFontStyle());
  ViewButton->SetCaption(t->BtnViewSummary());
  ViewButton->SetHint(t->BtnViewSummaryHint());
  ClearSearchButton->SetCaption(t->BtnNewSearch());
  ClearSearchButton->SetHint(t->BtnNewSearchHint());
  FieldOrder->SetCaption(t->FieldOrderLabel());
  FieldOrder->Items()->SetStrings(0, t->AlphabeticLabel());
  FieldOrder->Items()->SetStrings(1, t->LogicalLabel());
  FieldOrder->SetHint(t->FieldOrderHint());
  FieldTabSet->Tabs()->SetStrings(0, t->AllFieldsLabel());
  FieldTabSet->Tabs()->SetStrings(1, t->SearchedFieldsLabel());
  FieldTabSet->SetHint(t->AllSearchedTabHint());
  StartingRangeLbl->SetCaption(t->StartingRangeLabel());
  EndingRangeLbl->SetCaption(t->EndingRangeLabel());
  MinValueEdit->SetHint(t->StartingRangeHint());
  MinDateEdit->SetHint(t->StartingRangeHint());
  MaxValueEdit->SetHint(t->EndingRangeHint());
  MaxDateEdit->SetHint(t->EndingRangeHint());
  MinValueClearButton->SetCaption(t->BtnClearMin());
  MinValueClearButton->SetHint(t->BtnClearMinHint());
  MaxValueClearButton->SetCaption(t->BtnClearMax());
  MaxValueClearButton->SetHint(t->BtnClearMaxHint());
  FilterValueClearButton->SetCaption(t->BtnClearFilterValue());
  FilterValueClearButton->SetHint(t->BtnClearFilterValueHint());
  TabSheet1->SetCaption(t->ByValueLabel());
  TabSheet2->SetCaption(t->ByRangeLabel());
  FieldValueLbl->SetCaption(t->FieldValueLabel());
  FilterValueEdit->SetHint(t->FieldValueHint());
  FilterValueCombo->SetHint(t->FieldValueHint());
  MatchTypeGroup->SetCaption(t->SearchTypeLabel());
  MatchTypeGroup->Items()->SetStrings(0, t->MatchExactLabel());
  MatchTypeGroup->Items()->SetStrings(1, t->MatchStartLabel());
  if (MatchTypeGroup->Items()->Count() > 2) MatchTypeGroup->Items()->SetStrings(2, t->MatchAnyLabel());
  MatchTypeGroup->SetHint(t->SearchTypeHint());
  CaseSensitive->SetCaption(t->CaseSensitiveLabel());
  CaseSensitive->SetHint(t->CaseSensitiveHint());
  Nonmatching->SetCaption(t->NonMatchingLabel());
  Nonmatching->SetHint(t->NonMatchingHint());
  FieldsLbl->SetCaption(t->FieldsLabel());
}

// ---- Handlers -----------------------------------------------------------------------------------------------

void TqxFilterDlg::FormActivate(TObject*) { FormActivated = true; }

// Only an OK close commits the current entry through SelectField(true). A refused entry keeps the
// form open, while other results close without the check.
void TqxFilterDlg::FormCloseQuery(TObject*, bool& CanClose) {
  if (ModalResult() == mrOk && !SelectField(true)) CanClose = false;
}

// The target is clamped to 0..last. For example, last 9, from 8 and Delta 5 give 9. With no
// selection (-1) and Delta -1, the result is 0, so the first item is selected. It returns false on
// an empty list or when the index would not change.
bool TqxFilterDlg::MoveFieldList(Integer Delta) {
  const Integer last = FieldsListBox->Items()->Count() - 1;
  const Integer from = FieldsListBox->ItemIndex();
  const Integer to = std::max<Integer>(0, std::min<Integer>(last, from + Delta));
  if (last < 0 || to == from) return false;
  FieldsListBox->SetItemIndex(to);
  return true;
}

// Inside the field list, only Delete on the searched tab (1) is handled. It clears the selected
// field's criterion by setting fdMatchNone with empty values, rebuilds the list and reselects.
// Anywhere else, PgUp/PgDn/Up/Down move the field list unless Alt is held.
void TqxFilterDlg::FormKeyDown(TObject*, Word& Key, TShiftState Shift) {
  TWinControl* active = ActiveControl();
  if (active == FieldsListBox) {
    if (Key != VK_DELETE || FieldTabSet->TabIndex() != 1) return;
    if (FieldsListBox->ItemIndex() >= 0)
      SetFilterfield(SelectedLabel(), TqxFilterMatchType::fdMatchNone, String(), String(), String(), false, false);
    RefreshFieldList(false);
    LastItemIndex = -1;
    if (FieldsListBox->Items()->Count() > 0) FieldsListBox->SetItemIndex(0);
    SelectField(true);
    SelectPage();
    FocusIfPossible(FieldsListBox);
    Key = 0;
    return;
  }
  if (Shift.Contains(ssAlt)) return;
  // A page is the number of whole visible rows: client height 200 with items 16 high gives 12. The
  // max with 1 keeps the division off zero.
  const Integer itemHeight = std::max<Integer>(1, FieldsListBox->ItemHeight());
  const Integer page = FieldsListBox->ClientHeight() / itemHeight;
  Integer delta;
  switch (Key) {
    case VK_PRIOR: delta = -page; break;
    case VK_NEXT: delta = page; break;
    case VK_UP: delta = -1; break;
    case VK_DOWN: delta = 1; break;
    default: return;
  }
  // Up and Down inside a date picker that holds text are left to the picker.
  if ((Key == VK_UP || Key == VK_DOWN))
    if (auto* picker = DynCast<TqxDBCustomDateTimePicker>(active); picker && !picker->Text().empty()) return;
  // Once the list has moved, Key is cleared even if SelectField refuses the entry, so the focused
  // control does not also handle the key.
  if (!MoveFieldList(delta)) return;
  if (SelectField(true)) {
    SelectPage();
    SelectFocus();
  }
  Key = 0;
}

// A click that SelectField refuses leaves the page and focus as they are.
void TqxFilterDlg::FieldsListBoxClick(TObject*) {
  if (!SelectField(true)) return;
  SelectPage();
  FocusIfPossible(FieldsListBox);
}

// The list is rebuilt in the new order, and the previous field is reselected by its label when it
// is still present.
void TqxFilterDlg::FieldOrderClick(TObject*) {
  if (!FieldsListBox) return;
  const String previous = SelectedLabel();
  RefreshFieldList(FieldTabSet->TabIndex() == 0);
  const Integer at = previous.empty() ? -1 : FieldsListBox->Items()->IndexOf(previous);
  if (at >= 0) FieldsListBox->SetItemIndex(at);
  FocusIfPossible(FieldsListBox);
  LastItemIndex = FieldsListBox->ItemIndex();
}

// Switching tabs is refused while the current entry cannot be committed.
void TqxFilterDlg::FieldTabSetChanging(TObject*, bool& AllowChange) { AllowChange = SelectField(false); }

// Asking for the searched tab with no criteria shows the information box and falls back to the
// all-fields tab.
void TqxFilterDlg::FieldTabSetChange(TObject*) {
  if (FieldTabSet->TabIndex() == 1 && FieldInfo->Count() == 0) {
    NoCriteriaBox();
    FieldTabSet->SetTabIndex(0);
  }
  AdjustFieldTabSet(FieldTabSet->TabIndex());
}

// Tab 0 rebuilds the list with all fields, and any other tab rebuilds it with the searched fields
// only. The previous label is kept when present, and LastItemIndex is reset to -1.
void TqxFilterDlg::AdjustFieldTabSet(Integer NewTab) {
  const String previous = SelectedLabel();
  RefreshFieldList(NewTab == 0);
  const Integer at = previous.empty() ? -1 : FieldsListBox->Items()->IndexOf(previous);
  if (at >= 0) FieldsListBox->SetItemIndex(at);
  LastItemIndex = -1;
  SelectPage();
  SelectField(true);
  FocusIfPossible(FieldsListBox);
}

void TqxFilterDlg::ValueRangeTabSetChange(TObject*) {}

void TqxFilterDlg::MatchTypeGroupClick(TObject*) { UpdateValueControl(); }

// Each criterion object is freed before Clear, because the list only holds the pointers. The match
// type returns to item 1, and the view goes back to all fields.
void TqxFilterDlg::ClearSearchButtonClick(TObject*) {
  for (Integer i = 0; i < FieldInfo->Count(); ++i) static_cast<TqxFieldInfo*>(FieldInfo->Items(i))->Free();
  FieldInfo->Clear();
  FilterChanged = true;
  ClearEntry(FilterValueEditControl);
  ClearEntry(MinValueEditControl);
  ClearEntry(MaxValueEditControl);
  ClearSearchButton->SetEnabled(false);
  MatchTypeGroup->SetItemIndex(1);
  FieldTabSet->SetTabIndex(0);
  AdjustFieldTabSet(0);
}

// The summary needs the pending entry committed first and at least one criterion.
void TqxFilterDlg::ViewButtonClick(TObject*) {
  // A refused entry already holds the focus on the bad text.
  if (!SelectField(false)) return;
  if (FieldInfo->Count() == 0) {
    NoCriteriaBox();
    return;
  }
  DlgComponent->DoDialogSummary(FieldInfo);
  // Focus returns to the value entry on the by-value page, and to the minimum entry otherwise.
  FocusIfPossible(SelectNotebook->ActivePage() == TabSheet1 ? FilterValueEditControl : MinValueEditControl);
}

// The guard covers resize events that fire before these controls exist. The notebook then reaches
// down to 5 pixels above the button panel.
void TqxFilterDlg::FieldCriteriaPanelResize(TObject*) {
  if (!SelectNotebook || !ButtonPanel) return;
  SelectNotebook->SetHeight(ButtonPanel->Top() - 5 - SelectNotebook->Top());
}

// The guard covers change events that fire before the OK button exists.
void TqxFilterDlg::EntryChange(TObject*) {
  if (!OKBtn) return;
  UpdateButtons();
  OKBtn->SetEnabled(true);
}

// The clear buttons empty their entry through ClearEntry and then disable themselves.
void TqxFilterDlg::FilterValueClearButtonClick(TObject*) {
  ClearEntry(FilterValueEditControl);
  FilterValueClearButton->SetEnabled(false);
}

void TqxFilterDlg::MinValueClearButtonClick(TObject*) {
  ClearEntry(MinValueEditControl);
  MinValueClearButton->SetEnabled(false);
}

void TqxFilterDlg::MaxValueClearButtonClick(TObject*) {
  ClearEntry(MaxValueEditControl);
  MaxValueClearButton->SetEnabled(false);
}
