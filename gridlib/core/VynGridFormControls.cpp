// Form controls in markup cells: the edit and combo box opened over an
// EDIT, PASSWORD, MASK or COMBO control, and its value written back into
// that control's tag.
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/QyrHTMLE.h"

namespace {
// These three types are edited through the text edit; COMBO uses the combo box.
bool IsEditType(const String& T) { return T == u"EDIT" || T == u"PASSWORD" || T == u"MASK"; }

// True when HTML holds a control with ID (a tag without one, or another
// cell's ID, opens nothing).
bool HasControl(const String& HTML, const String& ID) {
  if (ID.empty()) return false;
  // The lookup runs on a copy, so only its found-or-not result matters and HTML stays untouched.
  String probe = HTML;
  return SetMarkupControlValue(probe, ID, String());
}
}  // namespace

void TVynStringGrid::StartControlEdit(const String& HTML, const String& CtrlType, const String& CtrlID,
                                      const String& CtrlVal, TRect CtrlRect, Integer ACol, Integer RealCol,
                                      Integer ARow) {
  const bool isEdit = IsEditType(CtrlType);
  auto* combo = DynCast<TCustomComboBox>(St().FComboControl);
  // Nothing opens for other control types, for a COMBO without a combo box, or for an edit type
  // without an edit control.
  if (!isEdit && !(CtrlType == u"COMBO" && combo)) return;
  if (isEdit && !St().FEditControl) return;
  if (!HasControl(HTML, CtrlID)) return;
  // One form control at a time: an open one keeps its value.
  if (St().FCtrlEditing) ControlEditExit(this);
  const TRect& R = CtrlRect;
  // The real column and the row are kept so that ControlEditExit can write the value back into
  // this cell.
  St().FCtrlXY = TPoint{RealCol, ARow};
  St().FCtrlID = CtrlID;
  St().FCtrlType = CtrlType;
  St().FCtrlEditing = true;
  if (isEdit) {
    TControlEdit* e = St().FEditControl;
    e->SetWidth(0);
    // PASSWORD hides input with '*', and MASK takes its edit mask from the control's property in
    // the markup. Other types clear both, since the same edit is reused.
    e->SetPasswordChar(CtrlType == u"PASSWORD" ? u'*' : Char(0));
    e->SetEditMask(CtrlType == u"MASK" ? GetMarkupControlProp(HTML, CtrlID) : String());
    e->OnExit = TNotifyEvent(this, &TVynStringGrid::ControlEditExit);
    e->SetText(CtrlVal);
    e->SetBorderStyle(TBorderStyle::bsNone);
    e->SetBounds(R.Left + 1, R.Top + 8, R.Right - R.Left - 4, 14);
    e->SetMaxLength(GetMarkupControlMaxLen(HTML, CtrlID));
    e->SetParent(this);
    e->SetVisible(true);
    BringWindowToTop(e->Handle());
    e->SetFocus();
    return;
  }
  // These are defaults the OnControlComboList handler can change; edit false gives a pick-only
  // list.
  bool edit = true;
  Integer dropCount = 8;
  combo->SetWidth(0);
  combo->SetBounds(R.Left - 1, R.Top + 4, R.Right - R.Left, combo->Height());
  combo->OnSelect = TNotifyEvent(this, &TVynStringGrid::ControlComboSelect);
  combo->SetParent(this);
  // Items of an earlier control stay unless the handler clears them.
  if (OnControlComboList)
    OnControlComboList(this, ARow, ACol, CtrlID, CtrlType, CtrlVal, combo->Items(), edit, dropCount);
  combo->SetStyle(edit ? TComboBoxStyle::csDropDown : TComboBoxStyle::csDropDownList);
  const Integer found = combo->Items()->IndexOf(CtrlVal);
  if (found >= 0) combo->SetItemIndex(found);
  combo->SetText(CtrlVal);
  combo->SetDropDownCount(dropCount);
  combo->OnExit = TNotifyEvent(this, &TVynStringGrid::ControlEditExit);
  // The height leaves room for dropCount items plus two; an item height of 16 with 8 items gives
  // 160.
  combo->SetHeight(combo->ItemHeight() * (dropCount + 2));
  combo->SetMaxLength(GetMarkupControlMaxLen(HTML, CtrlID));
  combo->SetVisible(true);
  combo->SetDroppedDown(true);
  combo->SetFocus();
}

void TVynStringGrid::ControlEditExit(TObject*) {
  // The flag is cleared first, so a second call, such as the exit event of the editor being
  // hidden, returns at once.
  if (!St().FCtrlEditing) return;
  St().FCtrlEditing = false;
  TWinControl* editor = nullptr;
  if (IsEditType(St().FCtrlType)) editor = St().FEditControl;
  else if (St().FCtrlType == u"COMBO") editor = St().FComboControl;
  String value;
  if (editor) {
    value = editor->Text();
    String html = GetCell(St().FCtrlXY.X, St().FCtrlXY.Y);
    // The value goes back into the cell's markup only while the control's ID is still there. The
    // done event runs either way, with an empty value when no editor matched the type.
    if (SetMarkupControlValue(html, St().FCtrlID, value)) SetCell(St().FCtrlXY.X, St().FCtrlXY.Y, html);
    editor->SetVisible(false);
  }
  if (OnControlEditDone) OnControlEditDone(this, St().FCtrlXY.Y, St().FCtrlXY.X, St().FCtrlID, St().FCtrlType, value);
  St().FCtrlType.clear();
}

void TVynStringGrid::ControlComboSelect(TObject*) {
  auto* combo = DynCast<TCustomComboBox>(St().FComboControl);
  if (!combo || !OnControlComboSelect) return;
  const Integer i = combo->ItemIndex();
  // An index outside the items, such as -1 with nothing selected, gives empty text.
  const String text = i >= 0 && i < combo->Items()->Count() ? combo->Items()->Strings(i) : String();
  OnControlComboSelect(this, St().FCtrlXY.Y, St().FCtrlXY.X, i, St().FCtrlID, text);
}

bool TVynStringGrid::ControlEditorWantsKey(Word Key, bool IsEdit, LRESULT& Result) {
  // Tab is always claimed, with result 1. Return is claimed only for edits, with result 0, and
  // other keys get default handling.
  if (Key == VK_TAB) {
    Result = 1;
    return true;
  }
  if (Key == VK_RETURN && IsEdit) {
    Result = 0;
    return true;
  }
  return false;
}

void TVynStringGrid::ControlEditorKeyPress(Char& Key) {
  if (Key == VK_RETURN) {
    Key = 0;
    ControlEditExit(this);
    SetFocus();
    return;
  }
  if (Key != VK_TAB) return;
  Key = 0;
  // The ID is copied before closing, so the next control in the cell can be found after this one.
  // With AdvanceAuto, the grid moves on to the next cell instead.
  const String id = St().FCtrlID;
  ControlEditExit(this);
  if (Navigation()->AdvanceAuto()) AdvanceEdit(Col(), Row(), true, true, true, false, false);
  else FocusNextCellControl(Col(), Row(), id);
}

void TVynStringGrid::FilterDropDownSelect(TObject* Sender, Integer ItemIndex) {
  if (const auto& select = GridServices().FilterDropDownSelect) select(this, Sender, ItemIndex);
}

bool TVynStringGrid::MatchFilter(Integer ARow) {
  const auto& match = GridServices().MatchFilter;
  // Without a registered filter service, every row matches.
  return match ? match(this, ARow) : true;
}

void TVynStringGrid::SetFilterActive(bool Value) {
  // Without the service, the flag is only stored.
  if (const auto& set = GridServices().SetFilterActive) set(this, Value);
  else St().FFilterActive = Value;
}
