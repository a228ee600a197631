// Showing a special editor over the current cell and reading its value
// back. Every editor is reached through its family's interface
// (VynGridEditorSeam.h); a missing control or one without the interface is a
// kind without an editor: edit mode without anything shown or written.
#include <limits>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"

namespace {

using E = TEditorType;

// The cell text as an integer: a whole integer (saturated at the integer
// range when it overflows), else the digits it starts with (after a sign,
// which is dropped), saturated, else 0.
Integer ReadCellInteger(const String& Text) {
  // The integer type's bounds are held as Int64, so the digit loop can run one past the top bound
  // before the final clamp without overflowing.
  constexpr Int64 hi = std::numeric_limits<Integer>::max();
  constexpr Int64 lo = std::numeric_limits<Integer>::min();
  size_t i = 0;
  while (i < Text.size() && Text[i] == u' ') ++i;
  bool negative = false;
  // Only one sign is taken, and only directly after the leading spaces. " -7" is negative, while
  // "- 7" has no digits after the sign and reads as 0.
  if (i < Text.size() && (Text[i] == u'-' || Text[i] == u'+')) negative = Text[i++] == u'-';
  const size_t first = i;
  Int64 v = 0;
  while (i < Text.size() && Text[i] >= u'0' && Text[i] <= u'9') {
    // Capping at hi + 1 stops v from growing with more digits. hi + 1 still saturates both ways:
    // min with hi gives hi, and negated it is clamped by max with lo.
    v = std::min<Int64>(v * 10 + (Text[i] - u'0'), hi + 1);
    ++i;
  }
  size_t end = i;
  while (end < Text.size() && Text[end] == u' ') ++end;
  // The text counts as whole only if it has at least one digit and nothing but spaces after them.
  // "  42  " is whole and gives 42. "-12abc" is not whole, so the sign is dropped and it gives 12.
  // "" and "-" give 0.
  const bool whole = i > first && end == Text.size();
  if (whole && negative) return static_cast<Integer>(std::max(-v, lo));
  return static_cast<Integer>(std::min(v, hi));
}

// Parses with the given Try function. Empty text or a failed parse gives the current moment
// instead. The 0 only serves as the output slot.
TDateTime ReadDateOr(const String& Text, bool (*Try)(StringView, TDateTime&)) {
  TDateTime v = 0;
  if (Text.empty() || !Try(Text, v)) return Now();
  return v;
}

// True for every look except the three named ones. The combo editor uses the same answer for both
// flat and etched.
bool FlatLook(TGridLook L) {
  return L != TGridLook::glStandard && L != TGridLook::glClassic && L != TGridLook::glCustom;
}

// Puts the long time format back however the read ends.
class TLongTimeFormatSwap {
 public:
  // The current format is saved even when Format is empty. The setting is then left alone, but the
  // destructor still writes the saved value back.
  explicit TLongTimeFormatSwap(const String& Format) : saved_(FormatSettings().LongTimeFormat) {
    if (!Format.empty()) FormatSettings().LongTimeFormat = Format;
  }
  ~TLongTimeFormatSwap() { FormatSettings().LongTimeFormat = saved_; }
  // Copying is deleted, so the saved format is restored by exactly one destructor.
  TLongTimeFormatSwap(const TLongTimeFormatSwap&) = delete;
  TLongTimeFormatSwap& operator=(const TLongTimeFormatSwap&) = delete;

 private:
  String saved_;
};

// A null control is ignored. Otherwise it is disabled and then hidden, which is how every
// read-back path puts its editor away.
void Retire(TWinControl* C) {
  if (!C) return;
  C->SetEnabled(false);
  C->Hide();
}

}  // namespace

// ---- The frame -----------------------------------------------------------------------------------

void TVynStringGrid::ShowEditControl(Integer ACol, Integer ARow) {
  // Editing, special-editor and edit-active are all raised before any editor exists.
  // HideEditControl lowers the last two again.
  St().FEditing = St().FSpecialEditor = St().FEditActive = true;
  TEditPlace p;
  p.R = CellRect(ACol, ARow);
  // In right-to-left layout the editor starts one pixel further right.
  if (UseRightToLeftAlignment()) p.R.Left += 1;
  // Width and height are one less than the cell rectangle. A cell from Left 10 to Right 110 gives
  // W = 99.
  p.W = p.R.Right - p.R.Left - 1;
  p.H = p.R.Bottom - p.R.Top - 1;
  p.RealCol = RealColIndex(ACol);
  p.Row = ARow;
  // The colours and font the cell would be painted with are the editor's.
  GetEditorLook(ACol, Canvas()->Brush(), Canvas()->Font());
  // The brush colour left by GetEditorLook is the colour every show method paints its editor with.
  p.Color = Canvas()->Brush()->Color();
  SetGridState(TGridState::gsNormal);
  // Cleared so a family that fails leaves no editor recorded. ShowCheckEditor and
  // ShowDateTimeEditor never set it, so it stays nullptr for those kinds too.
  St().EditCtrl = nullptr;
  // The last-validation flag is reset to true for every kind except the custom one.
  if (St().EditControl != E::edCustom) St().FLastValidation = true;
  p.Text = GetEditText(ACol, ARow);

  using TShow = bool (TVynStringGrid::*)(const TEditPlace&);
  struct TKindShow {
    E Kind;
    TShow Show;
  };
  // Maps each kind to the show method of its family. Several kinds share a method, which then
  // branches on EditControl itself. A kind missing from the table, such as edNormal, finds no
  // method and leaves shown false.
  static const TKindShow shows[] = {
      {E::edSpinEdit, &TVynStringGrid::ShowSpinEditor},
      {E::edFloatSpinEdit, &TVynStringGrid::ShowSpinEditor},
      {E::edTimeSpinEdit, &TVynStringGrid::ShowSpinEditor},
      {E::edDateSpinEdit, &TVynStringGrid::ShowSpinEditor},
      {E::edComboEdit, &TVynStringGrid::ShowComboEditor},
      {E::edComboList, &TVynStringGrid::ShowComboEditor},
      {E::edEditBtn, &TVynStringGrid::ShowTextEditor},
      {E::edNumericEditBtn, &TVynStringGrid::ShowTextEditor},
      {E::edFloatEditBtn, &TVynStringGrid::ShowTextEditor},
      {E::edCheckBox, &TVynStringGrid::ShowCheckEditor},
      {E::edDateEdit, &TVynStringGrid::ShowDateEditor},
      {E::edDateEditUpDown, &TVynStringGrid::ShowDateEditor},
      {E::edTimeEdit, &TVynStringGrid::ShowDateEditor},
      {E::edButton, &TVynStringGrid::ShowButtonEditor},
      {E::edUnitEditBtn, &TVynStringGrid::ShowUnitEditor},
      {E::edDateTimeEdit, &TVynStringGrid::ShowDateTimeEditor},
      {E::edTrackbarDropDown, &TVynStringGrid::ShowDropDownEditor},
      {E::edMemoDropDown, &TVynStringGrid::ShowDropDownEditor},
      {E::edCalculatorDropDown, &TVynStringGrid::ShowDropDownEditor},
      {E::edTimePickerDropDown, &TVynStringGrid::ShowDropDownEditor},
      {E::edDetailDropDown, &TVynStringGrid::ShowDropDownEditor},
      {E::edGridDropDown, &TVynStringGrid::ShowDropDownEditor},
      {E::edColorPickerDropDown, &TVynStringGrid::ShowDropDownEditor},
      {E::edImagePickerDropDown, &TVynStringGrid::ShowDropDownEditor},
      {E::edRichEdit, &TVynStringGrid::ShowRichEditor},
  };
  // Filling an editor is no edit: its change notifications write nothing
  // into the cell until it is shown.
  struct TFilling {
    // Holds a reference to FEditStart and its value on entry. The destructor restores that value
    // when this function returns or throws.
    bool& Flag;
    bool Kept;
    ~TFilling() { Flag = Kept; }
  } filling{St().FEditStart, St().FEditStart};
  St().FEditStart = true;
  bool shown = false;
  if (St().EditControl == E::edCustom) {
    ShowLinkEditor(ACol, ARow);
    // The custom path counts as shown only if ShowLinkEditor left a link in place.
    shown = St().FEditLink != nullptr;
  } else {
    // Linear search that stops at the first entry for the current kind.
    for (const TKindShow& k : shows)
      if (k.Kind == St().EditControl) {
        shown = (this->*k.Show)(p);
        break;
      }
  }
  // Nothing to end it from inside: leaving the cell does (AllowSelectCell).
  St().FEditWithoutEditor = !shown;
  // The start character has already been posted by the show method, if at all. Clearing it keeps
  // the next editor from receiving it again.
  St().FStartEditChar = 0;
}

void TVynStringGrid::HideEditControl(Integer ACol, Integer ARow) {
  St().FSpecialEditor = false;
  // FBlockKill stays raised for the whole read-back. TClear lowers it together with FEditActive.
  St().FBlockKill = true;
  // Cleared however the read-back ends.
  struct TClear {
    TVynStringGrid* G;
    // Runs on every exit, including an exception from the read-back. FEditActive is therefore only
    // lowered after the check below.
    ~TClear() { G->St().FBlockKill = G->St().FEditActive = false; }
  } clear{this};
  // Editors are read back and stored against the real column, not the displayed one.
  const Integer realCol = RealColIndex(ACol);
  St().FStartEditChar = 0;
  St().FEditWithoutEditor = false;
  ReadBackSpecialEditor(realCol, ARow);
  // FEditActive is still true here unless something during the read-back cleared it. That makes
  // the editing-done post depend on the read-back, not on TClear.
  if (St().EditControl != E::edNormal && St().FEditActive) PostEditingDone(realCol, ARow);
}

void TVynStringGrid::FocusEditor(TWinControl* C) {
  // An editor that cannot take focus, for example one that is hidden or disabled, is left
  // unfocused without error.
  if (C->CanFocus()) C->SetFocus();
}

// Posted after the focus, so that the character lands in the editor's own
// text, behind nothing typed before it.
void TVynStringGrid::PostStartChar(TWinControl* C) {
  // Nothing is posted without a pending start character or before the control has a window handle.
  // Posting queues the character behind the focus change instead of delivering it at once.
  if (St().FStartEditChar != 0 && C->HandleAllocated()) PostMessageW(C->Handle(), WM_CHAR, St().FStartEditChar, 0);
}

// ---- Show, by family ---------------------------------------------------------------------------------

// A rich-text cell is edited in the grid's own rich edit, loaded from the
// cell with its change processing held, so that loading grows no row.
bool TVynStringGrid::ShowRichEditor(const TEditPlace& P) {
  TVynRichEdit* rich = St().FInplaceRichEdit;
  // Without the grid's rich edit this kind has no editor and edit mode stays off.
  if (!rich) return false;
  St().EditMode = true;
  rich->ReCreate();
  rich->SetParent(this);
  rich->SetBorderStyle(TBorderStyle::bsNone);
  rich->SetHideSelection(false);
  rich->SetBounds(P.R.Left, P.R.Top, P.W, P.H);
  // Locked before CellToRich. TUnlock unlocks it when this method returns or throws, after the
  // rest of the setup below.
  rich->Lock();
  struct TUnlock {
    TVynRichEdit* R;
    ~TUnlock() { R->Unlock(); }
  } unlock{rich};
  CellToRich(P.RealCol, P.Row, rich);
  if (St().FNavigation->EditSelectAll()) rich->SelectAll();
  rich->Show();
  rich->SetEnabled(true);
  // Formatting rectangle inset two pixels on every side, in the control's own coordinates. A 100
  // by 20 cell gives {2, 2, 98, 18}.
  RECT fmt{2, 2, P.R.Right - P.R.Left - 2, P.R.Bottom - P.R.Top - 2};
  rich->Perform(EM_SETRECT, 0, reinterpret_cast<LPARAM>(&fmt));
  rich->SetColor(P.Color);
  FocusEditor(rich);
  PostStartChar(rich);
  St().EditCtrl = rich;
  return true;
}

bool TVynStringGrid::ShowSpinEditor(const TEditPlace& P) {
  // The control must implement the spin interface. Bounds, visibility and colour go through the
  // control itself, while values go through the interface.
  auto* spin = dynamic_cast<IGridSpinEditor*>(St().EditSpin);
  if (!spin) return false;
  St().EditMode = true;
  spin->ReCreate();
  St().EditSpin->SetBounds(P.R.Left, P.R.Top, P.W, P.H);
  St().EditSpin->Show();
  St().EditSpin->SetEnabled(true);
  St().EditSpin->SetColor(P.Color);
  spin->SetExcelStyleDecimalSeparator(ExcelStyleDecimalSeparator());
  GetEditorProp(P.RealCol, P.Row, St().FEditLink);
  switch (St().EditControl) {
    case E::edFloatSpinEdit: {
      double v = 0;
      // The text is normalised before parsing, and any failure gives 0.
      if (!TryStrToFloat(NormalizeNumberText(P.Text), v)) v = 0;
      spin->SetFloatValue(v);
      spin->SetSpinType(TSpinType::sptFloat);
      break;
    }
    case E::edTimeSpinEdit:
      spin->SetText(P.Text);
      spin->SetSpinType(TSpinType::sptTime);
      break;
    case E::edDateSpinEdit:
      // An empty or unreadable date opens the spinner at the current moment.
      spin->SetDateValue(ReadDateOr(P.Text, TryStrToDate));
      spin->SetSpinType(TSpinType::sptDate);
      break;
    // Plain spin edit. The integer comes from ReadCellInteger, so "12 kg" starts at 12 and "abc"
    // at 0.
    default: spin->SetValue(ReadCellInteger(P.Text)); spin->SetSpinType(TSpinType::sptNormal);
  }
  FocusEditor(St().EditSpin);
  PostStartChar(St().EditSpin);
  // A click on the always-visible spin buttons steps once; the flags are
  // spent by this opening.
  if (St().FSpinUpClick) spin->Increment();
  if (St().FSpinDnClick) spin->Decrement();
  St().FSpinUpClick = St().FSpinDnClick = false;
  St().EditCtrl = St().EditSpin;
  return true;
}

bool TVynStringGrid::ShowComboEditor(const TEditPlace& P) {
  auto* seam = dynamic_cast<IGridComboEditor*>(St().EditCombo);
  // Both the interface and the combo box it returns are required.
  TCustomComboBox* cb = seam ? seam->ComboBox() : nullptr;
  if (!cb) return false;
  const bool list = St().EditControl == E::edComboList;
  St().EditMode = true;
  GetEditorProp(P.RealCol, P.Row, St().FEditLink);
  // Placed with zero size first. Width and height are set later, per style.
  St().EditCombo->SetBounds(P.R.Left, P.R.Top, 0, 0);
  St().EditCombo->SetEnabled(true);
  // Closed before the style and selection are changed.
  cb->SetDroppedDown(false);
  bool firstTaken = false;
  if (list) {
    cb->SetStyle(TComboBoxStyle::csDropDownList);
    const Integer count = cb->Items()->Count();
    // The match uses the stored cell through TBaseGrid::GetCell, not the edit text in P.Text.
    const Integer match = cb->Items()->IndexOf(TBaseGrid::GetCell(P.RealCol, P.Row));
    if (match >= 0) {
      cb->SetItemIndex(match);
    } else if (St().FComboIdx == -1) {
      if (count > 0) {
        cb->SetItemIndex(0);
        seam->Change();
        firstTaken = true;
      }
    } else if (St().FComboIdx < count) {
      cb->SetItemIndex(St().FComboIdx);
    }
    St().EditCombo->SetWidth(P.W);
    // Room for the drop-down items plus the cell. Item height 16, drop count 8 and H 20 give 16 *
    // 9 + 20 = 164.
    St().EditCombo->SetHeight(cb->ItemHeight() * (cb->DropDownCount() + 1) + P.H);
    // A list takes only texts among its items; another text would undo
    // the selection just made.
    if (match >= 0) cb->SetText(P.Text);
    St().EditCombo->SetColor(P.Color);
  } else {
    cb->SetStyle(TComboBoxStyle::csDropDown);
    // An item index of -1 sets the height of the selection field rather than of the items. Here
    // that is six pixels less than the cell.
    if (cb->HandleAllocated()) SendMessageW(cb->Handle(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), P.H - 6);
    St().EditCombo->SetWidth(P.W);
    St().EditCombo->SetHeight(cb->ItemHeight() * (cb->DropDownCount() + 1) + P.H);
    cb->SetText(P.Text);
    // The preset index is only applied when the text just set selected no item.
    if (St().FComboIdx >= 0 && St().FComboIdx < cb->Items()->Count() && cb->ItemIndex() == -1)
      cb->SetItemIndex(St().FComboIdx);
    St().EditCombo->SetColor(P.Color);
    cb->SetMaxLength(MaxComboLength());
  }
  St().EditCombo->Show();
  seam->SetFlat(FlatLook(Look()));
  seam->SetEtched(FlatLook(Look()));
  // The drop width is sized automatically, or a fixed positive DropWidth is sent once a handle
  // exists. With neither, the width is left alone.
  if (St().FNavigation->AutoComboDropSize()) seam->SizeDropDownWidth();
  else if (seam->DropWidth() > 0 && cb->HandleAllocated())
    SendMessageW(cb->Handle(), CB_SETDROPPEDWIDTH, seam->DropWidth(), 0);
  FocusEditor(St().EditCombo);
  // Dropped after focusing, either on direct mouse drop or when the drop-down is always visible.
  if (St().FMouseActions->DirectComboDrop() || St().FControlLook->DropDownAlwaysVisible()) cb->SetDroppedDown(true);
  // The first-item events fire only after the list is shown and focused, with index 0 and its
  // text. The item count is checked again before reading item 0.
  if (firstTaken && cb->Items()->Count() > 0) {
    const String first = cb->Items()->Strings(0);
    if (OnComboChange) OnComboChange(this, P.RealCol, P.Row, 0, first);
    if (OnComboObjectChange) OnComboObjectChange(this, P.RealCol, P.Row, 0, first, cb->Items()->Objects(0));
  }
  PostStartChar(St().EditCombo);
  St().EditCtrl = St().EditCombo;
  return true;
}

// Shared by the plain, numeric and float button edits. The kind does not change anything here.
bool TVynStringGrid::ShowTextEditor(const TEditPlace& P) {
  auto* seam = dynamic_cast<IGridTextEditor*>(St().EditBtn);
  if (!seam) return false;
  St().EditMode = true;
  seam->ReCreate();
  // Placed with the control's current height. It only takes the cell height after focusing.
  St().EditBtn->SetBounds(P.R.Left, P.R.Top, P.W, St().EditBtn->Height());
  seam->SetText(P.Text);
  seam->SetMaxLength(GetEditorLimit());
  St().EditBtn->Show();
  St().EditBtn->SetEnabled(true);
  St().EditBtn->SetColor(P.Color);
  FocusEditor(St().EditBtn);
  St().EditBtn->SetHeight(P.H);
  PostStartChar(St().EditBtn);
  St().EditCtrl = St().EditBtn;
  return true;
}

// The cell text becomes the check box caption, and the box always opens unchecked whatever that
// text says. No start character is posted and EditCtrl is not set.
bool TVynStringGrid::ShowCheckEditor(const TEditPlace& P) {
  auto* seam = dynamic_cast<IGridCheckEditor*>(St().EditCheck);
  if (!seam) return false;
  St().EditMode = true;
  seam->ReCreate();
  St().EditCheck->SetBounds(P.R.Left, P.R.Top, P.W, P.H);
  seam->SetText(P.Text);
  St().EditCheck->SetEnabled(true);
  seam->SetChecked(false);
  seam->SetState(TCheckBoxState::cbUnchecked);
  St().EditCheck->Show();
  FocusEditor(St().EditCheck);
  return true;
}

bool TVynStringGrid::ShowButtonEditor(const TEditPlace& P) {
  // The grid button is driven through the text-editor interface. The cell text becomes its caption
  // and no start character is posted.
  auto* seam = dynamic_cast<IGridTextEditor*>(St().GridButton);
  if (!seam) return false;
  St().EditMode = true;
  seam->ReCreate();
  // One pixel beyond the cell on every side.
  St().GridButton->SetBounds(P.R.Left - 1, P.R.Top - 1, P.W + 2, P.H + 2);
  seam->SetText(P.Text);
  St().GridButton->Show();
  St().GridButton->SetEnabled(true);
  FocusEditor(St().GridButton);
  St().EditCtrl = St().GridButton;
  return true;
}

bool TVynStringGrid::ShowUnitEditor(const TEditPlace& P) {
  auto* seam = dynamic_cast<IGridUnitEditor*>(St().UnitEditBtn);
  if (!seam) return false;
  St().EditMode = true;
  seam->ReCreate();
  St().UnitEditBtn->SetBounds(P.R.Left, P.R.Top, P.W, St().UnitEditBtn->Height());
  seam->SetMaxLength(GetEditorLimit());
  // The number's characters make the value, every other one the unit.
  const TFormatSettings& fs = FormatSettings();
  String number, unit;
  // Characters are sorted one by one, so interleaved text is split. "kg12" gives number "12" and
  // unit "kg", and read-back joins them as "12kg". A space or '+' goes to the unit.
  for (Char ch : P.Text) {
    const bool numeric =
        (ch >= u'0' && ch <= u'9') || ch == u'-' || ch == fs.ThousandSeparator || ch == fs.DecimalSeparator;
    (numeric ? number : unit).push_back(ch);
  }
  seam->SetUnitID(unit);
  seam->SetText(number);
  St().UnitEditBtn->Show();
  St().UnitEditBtn->SetEnabled(true);
  St().UnitEditBtn->SetColor(P.Color);
  FocusEditor(St().UnitEditBtn);
  St().UnitEditBtn->SetHeight(P.H);
  PostStartChar(St().UnitEditBtn);
  St().EditCtrl = St().UnitEditBtn;
  return true;
}

bool TVynStringGrid::ShowDateEditor(const TEditPlace& P) {
  auto* seam = dynamic_cast<IGridDateEditor*>(St().EditDate);
  // Both the date interface and available date pickers are required. Otherwise the kind shows
  // nothing.
  if (!seam || !VynGridDatePickersAvailable()) return false;
  St().EditMode = true;
  // The time branch does not reparent the control, drop a calendar or post the start character.
  if (St().EditControl == E::edTimeEdit) {
    seam->ReCreate();
    seam->SetTime(ReadDateOr(P.Text, TryStrToTime));
    seam->SetKind(TDateTimeKind::dtkTime);
    St().EditDate->SetBounds(P.R.Left, P.R.Top, P.W, P.H);
    St().EditDate->SetEnabled(true);
    St().EditDate->Show();
    St().EditDate->SetColor(P.Color);
    GetEditorProp(P.RealCol, P.Row, St().FEditLink);
    FocusEditor(St().EditDate);
    St().EditCtrl = St().EditDate;
    return true;
  }
  St().EditDate->SetParent(this);
  seam->ReCreate();
  TDateTime date = Now();
  if (!P.Text.empty()) {
    try {
      // A custom conversion handler replaces the standard parse entirely. Its result is used even
      // if it leaves date at the current moment.
      if (OnCustomStrToDate) {
        OnCustomStrToDate(this, P.Text, date);
      } else if (!TryStrToDateTime(P.Text, date)) {
        date = Now();
      }
    } catch (const std::exception&) {
      date = Now();  // a handler's conversion error does not reach the user
    }
  }
  seam->SetDate(date);
  seam->SetKind(TDateTimeKind::dtkDate);
  // Only the up-down kind uses up-down mode. The plain date edit uses the combo-box mode.
  seam->SetDateMode(St().EditControl == E::edDateEditUpDown ? TDTDateMode::dmUpDown : TDTDateMode::dmComboBox);
  GetEditorProp(P.RealCol, P.Row, St().FEditLink);
  St().EditDate->SetBounds(P.R.Left, P.R.Top, P.W, P.H);
  St().EditDate->SetEnabled(true);
  St().EditDate->Show();
  St().EditDate->SetColor(P.Color);
  FocusEditor(St().EditDate);
  // Simulates pressing F4, the key that drops the picker's calendar, when the mouse settings ask
  // for a direct drop.
  if (St().FMouseActions->DirectDateDrop() && St().EditDate->HandleAllocated())
    SendMessageW(St().EditDate->Handle(), WM_KEYDOWN, VK_F4, 0);
  PostStartChar(St().EditDate);
  St().EditCtrl = St().EditDate;
  return true;
}

bool TVynStringGrid::ShowDateTimeEditor(const TEditPlace& P) {
  auto* seam = dynamic_cast<IGridDateTimeEditor*>(St().EditDateTime);
  if (!seam || !VynGridDatePickersAvailable()) return false;
  St().EditMode = true;
  // An empty or unreadable cell opens at the current moment, and that moment is also what Escape
  // restores.
  const TDateTime value = ReadDateOr(P.Text, TryStrToDateTime);
  // Its Escape puts this back.
  St().FOriginalDateTime = value;
  seam->SetDateTime(value);
  seam->SetDateTimeKindNoBorder();
  // The editor is never made shorter than its own current height.
  St().EditDateTime->SetBounds(P.R.Left, P.R.Top, P.W, std::max(St().EditDateTime->Height(), P.H));
  St().EditDateTime->SetEnabled(true);
  St().EditDateTime->Show();
  St().EditDateTime->SetColor(P.Color);
  FocusEditor(St().EditDateTime);
  return true;
}

// Covers the eight drop-down kinds. Any other kind gives nullptr, which ReadBackSpecialEditor uses
// to decide whether ReadBackDropDown runs.
TWinControl* TVynStringGrid::DropDownControl(TEditorType Kind) const {
  switch (Kind) {
    case E::edTrackbarDropDown: return St().EditTrackBar;
    case E::edMemoDropDown: return St().EditMemo;
    case E::edCalculatorDropDown: return St().EditCalculator;
    case E::edTimePickerDropDown: return St().EditTimePicker;
    case E::edDetailDropDown: return St().EditDetailPicker;
    case E::edGridDropDown: return St().EditGridPicker;
    case E::edColorPickerDropDown: return St().EditColorPicker;
    case E::edImagePickerDropDown: return St().EditImagePicker;
    default: return nullptr;
  }
}

bool TVynStringGrid::ShowDropDownEditor(const TEditPlace& P) {
  TWinControl* c = DropDownControl(St().EditControl);
  // A kind without a control gives a null cast, so the same check covers both a missing control
  // and a missing interface.
  auto* seam = dynamic_cast<IGridDropDownEditor*>(c);
  if (!seam) return false;
  St().EditMode = true;
  seam->ApplyGridLook(this);
  GetEditorProp(P.RealCol, P.Row, St().FEditLink);
  auto* gridPicker = dynamic_cast<IGridGridDropDown*>(c);
  if (St().EditControl == E::edGridDropDown && gridPicker) {
    gridPicker->BeginUpdate();
    gridPicker->EndUpdate();
  }
  // Placed with zero size, then given the cell's width and height after the border is removed.
  c->SetBounds(P.R.Left, P.R.Top, 0, 0);
  c->SetEnabled(true);
  seam->SetNoBorder();
  c->SetWidth(P.W);
  c->SetHeight(P.H);
  // The colour and image pickers keep their own colour. Every other picker takes the cell colour.
  bool colored = true;
  switch (St().EditControl) {
    case E::edTrackbarDropDown:
      if (auto* t = dynamic_cast<IGridTrackBarDropDown*>(c)) t->SetPosition(ReadCellInteger(P.Text));
      break;
    case E::edGridDropDown:
      // An empty cell selects the grid picker's first item before the empty text is set.
      if (P.Text.empty() && gridPicker) gridPicker->SetItemIndex(0);
      seam->SetText(P.Text);
      seam->SetEditorEnabled(true);
      break;
    case E::edTimePickerDropDown:
    case E::edDetailDropDown:
      seam->SetText(P.Text);
      seam->SetEditorEnabled(true);
      break;
    case E::edColorPickerDropDown:
      colored = false;
      if (auto* k = dynamic_cast<IGridColorDropDown*>(c))
        k->SetSelectedColor(GetCellType(P.RealCol, P.Row) == TCellType::ctShape ? GetShapeColor(P.RealCol, P.Row)
                                                                                : GetCellBrushColor(P.RealCol, P.Row));
      break;
    case E::edImagePickerDropDown:
      colored = false;
      if (auto* k = dynamic_cast<IGridImageDropDown*>(c)) {
        const TCellType type = GetCellType(P.RealCol, P.Row);
        // The picker's index is only loaded from image-list and data-image cells. For other cell
        // types it keeps whatever index it already had.
        if (type == TCellType::ctImageList || type == TCellType::ctDataImage) {
          k->SetImages(GridImages());
          // The list's images are only added while the picker has no items.
          if (k->ItemCount() == 0) k->AddImagesFromImageList();
          Integer index = -1;
          if (type == TCellType::ctImageList) {
            GetImageIdx(P.RealCol, P.Row, index);
          } else {
            try {
              // A data-image cell that cannot be read as an integer selects nothing (-1).
              index = GetCellInt(P.RealCol, P.Row);
            } catch (const EVynGridError&) {
              index = -1;
            }
          }
          k->SetImageIndex(index);
        }
        // An index outside the items names nothing.
        const Integer shown = k->ImageIndex();
        seam->SetText(shown >= 0 && shown < k->ItemCount() ? k->ItemCaption(shown) : String());
      }
      break;
    default:  // memo, calculator
      seam->SetText(P.Text);
  }
  if (colored) c->SetColor(P.Color);
  c->Show();
  FocusEditor(c);
  if (St().EditControl == E::edDetailDropDown)
    if (auto* d = dynamic_cast<IGridDetailDropDown*>(c)) d->SelectItemByText();
  PostStartChar(c);
  // Uses the same direct-drop setting as the combo editor.
  if (St().FMouseActions->DirectComboDrop()) seam->DoShowDropDown();
  St().EditCtrl = c;
  return true;
}

// ---- Read back ----------------------------------------------------------------------------------------

void TVynStringGrid::ReadBackSpecialEditor(Integer RealCol, Integer ARow) {
  // A cancelled edit writes nothing: the stored text is already back.
  const bool write = !St().FEditCancelled;
  auto store = [&](const String& V) {
    if (write) StoreEditorText(RealCol, ARow, V);
  };
  switch (St().EditControl) {
    case E::edSpinEdit:
    case E::edFloatSpinEdit:
    case E::edTimeSpinEdit:
    case E::edDateSpinEdit: {
      // A missing spin interface skips both the store and the retiring, and leaves EditMode as it
      // was.
      auto* spin = dynamic_cast<IGridSpinEditor*>(St().EditSpin);
      if (!spin) break;
      if (!write) {
      } else if (St().EditControl == E::edSpinEdit) {
        // Integer, float and date spins are written through typed setters. Only the time spin goes
        // through text.
        SetCellInt(RealCol, ARow, spin->Value());
      } else if (St().EditControl == E::edFloatSpinEdit) {
        SetCellFloat(RealCol, ARow, spin->FloatValue());
      } else if (St().EditControl == E::edTimeSpinEdit) {
        store(spin->Text());
      } else {
        SetCellDate(RealCol, ARow, spin->DateValue());
      }
      Retire(St().EditSpin);
      St().EditMode = false;
      break;
    }
    case E::edComboEdit:
    case E::edComboList: {
      auto* seam = dynamic_cast<IGridComboEditor*>(St().EditCombo);
      // Combo, button-edit and rich-edit read-backs also require EditMode. Without it nothing is
      // stored or retired.
      if (!seam || !seam->ComboBox() || !St().EditMode) break;
      store(seam->ComboBox()->Text());
      Retire(St().EditCombo);
      St().EditMode = false;
      break;
    }
    case E::edEditBtn:
    case E::edNumericEditBtn:
    case E::edFloatEditBtn: {
      auto* seam = dynamic_cast<IGridTextEditor*>(St().EditBtn);
      if (!seam || !St().EditMode) break;
      store(seam->Text());
      Retire(St().EditBtn);
      St().EditMode = false;
      break;
    }
    case E::edUnitEditBtn: {
      auto* seam = dynamic_cast<IGridUnitEditor*>(St().UnitEditBtn);
      if (!seam) break;
      // The number comes first, then the unit, whatever order the cell text had when shown.
      store(seam->Text() + seam->UnitID());
      Retire(St().UnitEditBtn);
      St().EditMode = false;
      break;
    }
    case E::edCheckBox:
    case E::edButton: {
      // Nothing is stored: a check box toggled here stays in the control.
      TWinControl* c = St().EditControl == E::edCheckBox ? St().EditCheck : St().GridButton;
      // Only retired if the control implements the base editor interface.
      if (!dynamic_cast<IGridEditor*>(c)) break;
      Retire(c);
      St().EditMode = false;
      break;
    }
    case E::edDateEdit:
    case E::edDateEditUpDown:
    case E::edTimeEdit: {
      auto* seam = dynamic_cast<IGridDateEditor*>(St().EditDate);
      if (!seam || !VynGridDatePickersAvailable()) break;
      if (!write) {
      } else if (St().EditControl == E::edTimeEdit) {
        String text;
        {
          // The picker's own format is in effect only while its text is read. The setting is
          // restored at the closing brace, before store runs.
          TLongTimeFormatSwap swap(seam->Format());
          text = seam->PickerText();
        }
        store(text);
      } else {
        // A date picker whose check box is cleared stores empty text.
        store(seam->Checked() ? seam->PickerText() : String());
      }
      Retire(St().EditDate);
      St().EditMode = false;
      if (St().EditControl != E::edTimeEdit)
        if (HWND cal = seam->CalendarHandle()) ShowWindow(cal, SW_HIDE);
      break;
    }
    case E::edDateTimeEdit: {
      auto* seam = dynamic_cast<IGridDateTimeEditor*>(St().EditDateTime);
      if (!seam || !VynGridDatePickersAvailable()) break;
      // The date-time editor's own check box decides, not the date editor's
      // left from earlier cells.
      const TFormatSettings& fs = FormatSettings();
      if (write)
        store(seam->Checked() ? FormatDateTime(fs.ShortDateFormat + u" " + fs.ShortTimeFormat, seam->DateTime())
                              : String());
      Retire(St().EditDateTime);
      St().EditMode = false;
      break;
    }
    case E::edCustom: {
      // The link stores the text from the edit's start when cancelled.
      const bool kept = St().FLinkCancelled;
      // Raised if it was already raised or this edit was cancelled. The earlier value comes back
      // after HideLinkEditor, on a throw as well.
      St().FLinkCancelled = kept || !write;
      try {
        // The link is handed the displayed column, converted back from the real one.
        HideLinkEditor(RealToDisplayCol(RealCol), ARow);
      } catch (...) {
        St().FLinkCancelled = kept;
        throw;
      }
      St().FLinkCancelled = kept;
      break;
    }
    case E::edRichEdit:
      if (!St().FInplaceRichEdit || !St().EditMode) break;
      store(RichToString(St().FInplaceRichEdit));
      Retire(St().FInplaceRichEdit);
      St().EditMode = false;
      break;
    default:
      // Only the drop-down kinds reach ReadBackDropDown. edNormal and any other kind do nothing.
      if (DropDownControl(St().EditControl)) ReadBackDropDown(RealCol, ARow);
  }
}

void TVynStringGrid::ReadBackDropDown(Integer RealCol, Integer ARow) {
  TWinControl* c = DropDownControl(St().EditControl);
  auto* seam = dynamic_cast<IGridDropDownEditor*>(c);
  // Nothing is stored or retired unless the control implements the interface and edit mode is on.
  if (!seam || !St().EditMode) return;
  auto store = [&](const String& V) { StoreEditorText(RealCol, ARow, V); };
  // Cancelled: the picker's text, colour or image is not taken.
  switch (St().FEditCancelled ? E::edNormal : St().EditControl) {
    case E::edNormal: break;
    case E::edMemoDropDown:
      if (auto* m = dynamic_cast<IGridMemoDropDown*>(c)) store(m->MemoText());
      break;
    case E::edColorPickerDropDown:
      if (auto* k = dynamic_cast<IGridColorDropDown*>(c)) {
        TColor color = k->SelectedColor();
        String text = k->GetSelectedColorText();
        // The handler is called with the chosen colour and its text before either is written.
        if (OnColorSelected) OnColorSelected(this, RealCol, ARow, color, text);
        store(text);
        if (GetCellType(RealCol, ARow) == TCellType::ctShape) SetShapeColor(RealCol, ARow, color);
        else SetCellBrushColor(RealCol, ARow, color);
      }
      break;
    case E::edImagePickerDropDown:
      if (auto* k = dynamic_cast<IGridImageDropDown*>(c)) {
        Integer index = k->ImageIndex();
        if (OnImageSelected) OnImageSelected(this, RealCol, ARow, index);
        const TCellType type = GetCellType(RealCol, ARow);
        // An image-list cell gets the index. A data-image cell gets it as text, so 3 becomes "3".
        // Other cell types store nothing.
        if (type == TCellType::ctImageList) SetImageIdx(RealCol, ARow, index);
        else if (type == TCellType::ctDataImage) store(IntToStr(index));
      }
      break;
    // Trackbar, calculator, time, detail and grid pickers all store the picker's text.
    default: store(seam->Text());
  }
  // Runs whether the edit was cancelled or not.
  Retire(c);
  St().EditMode = false;
}
