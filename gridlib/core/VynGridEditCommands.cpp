// TVynStringGrid: WM_COMMAND from the cell editors. An edit's change is
// written into the cell as it is typed; the combo editor's selection,
// typing and closing are reported; commands of other windows go back to
// them before the platform's own handling.
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Windows.h"

namespace {

bool IsWindowOf(TWinControl* Control, HWND Wnd) {
  // A control without a window never matches, nor does a null window.
  return Control && Wnd && Control->HandleAllocated() && Control->Handle() == Wnd;
}

// The text of the list item Index of a combo window, empty for none.
String ComboItemText(HWND Combo, Integer Index) {
  if (Index < 0) return String();
  // A negative index or a non-positive length (an error or an empty item) gives an empty string.
  const LRESULT len = SendMessage(Combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(Index), 0);
  if (len <= 0) return String();
  // The buffer has room for the terminating null; the text is then cut at the first null.
  String text(static_cast<std::size_t>(len) + 1, Char(0));
  SendMessage(Combo, CB_GETLBTEXT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::char_traits<Char>::length(text.c_str()));
  return text;
}

}  // namespace

void TVynStringGrid::HandleCommandMessage(TWMCommand& Message) {
  const Word code = Message.NotifyCode();
  const HWND from = Message.Ctl();
  // Edit changes take their own path and skip the forwarding and the inherited handling below.
  if (code == EN_CHANGE) {
    CommandEditChange(Message);
    return;
  }
  // Another window's command is first sent back to that window, then reported, and then handled by
  // the platform.
  if (from && HandleAllocated() && from != Handle()) SendMessage(from, WM_COMMAND, Message.WParam, Message.LParam);
  if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE) CommandComboChange(Message);
  if (code == CBN_CLOSEUP && IsWindowOf(St().EditCombo, from)) CommandComboCloseUp();
  if (code == CBN_EDITCHANGE && OnComboChange)
    OnComboChange(this, Col(), Row(), -1, St().EditCombo ? St().EditCombo->Text() : String());
  InheritedMessage(Message);
}

void TVynStringGrid::CommandEditChange(TWMCommand& Message) {
  // The edit hears its own change first (as a reflected command).
  if (TWinControl* edit = FindControl(Message.Ctl()); edit && edit != this)
    Message.Result = edit->Perform(CN_COMMAND, Message.WParam, Message.LParam);
  TInplaceEdit* plain = InplaceEditor();
  // Redraw of the plain editor is switched off around the write and switched back on after, on
  // both the normal and the exception path.
  const bool redrawOff = St().FShowEditProcess && plain && plain->HandleAllocated();
  if (redrawOff) SendMessage(plain->Handle(), WM_SETREDRAW, 0, 0);
  try {
    // The text is written only while an edit is active and not during edit start. Editor kinds not
    // listed below write nothing.
    if (!St().FEditStart && St().EditMode) {
      TWinControl* source = nullptr;
      switch (St().EditControl) {
        case TEditorType::edNormal:
        case TEditorType::edNumeric:
        case TEditorType::edPositiveNumeric:
        case TEditorType::edFloat:
        case TEditorType::edCapital:
        case TEditorType::edMixedCase:
        case TEditorType::edPassword:
        case TEditorType::edLowerCase:
        case TEditorType::edUpperCase: source = plain; break;
        case TEditorType::edSpinEdit:
        case TEditorType::edFloatSpinEdit:
        case TEditorType::edTimeSpinEdit:
        case TEditorType::edDateSpinEdit: source = St().EditSpin; break;
        case TEditorType::edEditBtn:
        case TEditorType::edNumericEditBtn:
        case TEditorType::edFloatEditBtn: source = St().EditBtn; break;
        default: break;
      }
      if (source) SetEditText(Col(), Row(), source->Text());
    }
  } catch (...) {
    if (redrawOff) SendMessage(plain->Handle(), WM_SETREDRAW, 1, 0);
    throw;
  }
  if (redrawOff) SendMessage(plain->Handle(), WM_SETREDRAW, 1, 0);
}

void TVynStringGrid::CommandComboChange(TWMCommand& Message) {
  const HWND from = Message.Ctl();
  if (auto* combo = dynamic_cast<TCustomComboBox*>(St().EditCombo); combo && IsWindowOf(combo, from)) {
    const Integer index = combo->ItemIndex();
    const bool listed = index >= 0 && index < combo->Items()->Count();
    // A listed item reports its item string; otherwise the typed text is reported.
    const String text = listed ? combo->Items()->Strings(index) : combo->Text();
    const Integer realCol = RealColIndex(Col());
    if (OnComboChange) OnComboChange(this, realCol, Row(), index, text);
    if (OnComboObjectChange)
      OnComboObjectChange(this, realCol, Row(), index, text, listed ? combo->Items()->Objects(index) : nullptr);
    return;
  }
  // A custom link's own combo box is read through its window.
  if (St().EditControl == TEditorType::edCustom && IsWindowOf(St().EditCtrl, from) && OnComboChange) {
    // CB_GETCURSEL may return a negative index for no selection, which ComboItemText turns into
    // empty text.
    const Integer index = static_cast<Integer>(SendMessage(from, CB_GETCURSEL, 0, 0));
    OnComboChange(this, Col(), Row(), index, ComboItemText(from, index));
  }
}

void TVynStringGrid::CommandComboCloseUp() {
  // With direct close, the selected item's text is put into the combo before the editor is hidden.
  if (St().FMouseActions->DirectComboClose()) {
    if (auto* combo = dynamic_cast<TCustomComboBox*>(St().EditCombo)) {
      const Integer index = combo->ItemIndex();
      if (index >= 0 && index < combo->Items()->Count()) combo->SetText(combo->Items()->Strings(index));
    }
    HideInplaceEdit();
  }
  // The close-up event fires with or without direct close, and gets the row first and then the
  // real column.
  if (OnComboCloseUp) OnComboCloseUp(this, Row(), RealColIndex(Col()));
}
