// Showing a special editor over the current cell and reading its value
// back. Every editor is reached through its family's interface
// (VynGridEditorSeam.h); a missing control or one without the interface is a
// kind without an editor: edit mode without anything shown or written.
#include <limits>

#include "gridlib/core/VynGrid.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"

namespace {

using E = TEditorType;

// The cell text as an integer: a whole integer (saturated at the integer
// range when it overflows), else the digits it starts with (after a sign,
// which is dropped), saturated, else 0.
Integer ReadCellInteger(const String& Text) {
  constexpr Int64 hi = std::numeric_limits<Integer>::max();
  constexpr Int64 lo = std::numeric_limits<Integer>::min();
  size_t i = 0;
  while (i < Text.size() && Text[i] == u' ') ++i;
  bool negative = false;
  if (i < Text.size() && (Text[i] == u'-' || Text[i] == u'+')) negative = Text[i++] == u'-';
  const size_t first = i;
  Int64 v = 0;
  while (i < Text.size() && Text[i] >= u'0' && Text[i] <= u'9') {
    v = std::min<Int64>(v * 10 + (Text[i] - u'0'), hi + 1);
    ++i;
  }
  size_t end = i;
  while (end < Text.size() && Text[end] == u' ') ++end;
  const bool whole = i > first && end == Text.size();
  if (whole && negative) return static_cast<Integer>(std::max(-v, lo));
  return static_cast<Integer>(std::min(v, hi));
}

TDateTime ReadDateOr(const String& Text, bool (*Try)(StringView, TDateTime&)) {
  TDateTime v = 0;
  if (Text.empty() || !Try(Text, v)) return Now();
  return v;
}

bool FlatLook(TGridLook L) {
  return L != TGridLook::glStandard && L != TGridLook::glClassic && L != TGridLook::glCustom;
}

// Puts the long time format back however the read ends.
class TLongTimeFormatSwap {
 public:
  explicit TLongTimeFormatSwap(const String& Format) : saved_(FormatSettings().LongTimeFormat) {
    if (!Format.empty()) FormatSettings().LongTimeFormat = Format;
  }
  ~TLongTimeFormatSwap() { FormatSettings().LongTimeFormat = saved_; }
  TLongTimeFormatSwap(const TLongTimeFormatSwap&) = delete;
  TLongTimeFormatSwap& operator=(const TLongTimeFormatSwap&) = delete;

 private:
  String saved_;
};

void Retire(TWinControl* C) {
  if (!C) return;
  C->SetEnabled(false);
  C->Hide();
}

}  // namespace

// ---- The frame -----------------------------------------------------------------------------------

void TVynStringGrid::ShowEditControl(Integer ACol, Integer ARow) {
  FEditing = FSpecialEditor = FEditActive = true;
  TEditPlace p;
  p.R = CellRect(ACol, ARow);
  if (UseRightToLeftAlignment()) p.R.Left += 1;
  p.W = p.R.Right - p.R.Left - 1;
  p.H = p.R.Bottom - p.R.Top - 1;
  p.RealCol = RealColIndex(ACol);
  p.Row = ARow;
  // The colours and font the cell would be painted with are the editor's.
  GetEditorLook(ACol, Canvas()->Brush(), Canvas()->Font());
  p.Color = Canvas()->Brush()->Color();
  SetGridState(TGridState::gsNormal);
  EditCtrl = nullptr;
  if (EditControl != E::edCustom) FLastValidation = true;
  p.Text = GetEditText(ACol, ARow);

  using TShow = bool (TVynStringGrid::*)(const TEditPlace&);
  struct TKindShow {
    E Kind;
    TShow Show;
  };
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
    bool& Flag;
    bool Kept;
    ~TFilling() { Flag = Kept; }
  } filling{FEditStart, FEditStart};
  FEditStart = true;
  bool shown = false;
  if (EditControl == E::edCustom) {
    ShowLinkEditor(ACol, ARow);
    shown = FEditLink != nullptr;
  } else {
    for (const TKindShow& k : shows)
      if (k.Kind == EditControl) {
        shown = (this->*k.Show)(p);
        break;
      }
  }
  // Nothing to end it from inside: leaving the cell does (AllowSelectCell).
  FEditWithoutEditor = !shown;
  FStartEditChar = 0;
}

void TVynStringGrid::HideEditControl(Integer ACol, Integer ARow) {
  FSpecialEditor = false;
  FBlockKill = true;
  // Cleared however the read-back ends.
  struct TClear {
    TVynStringGrid* G;
    ~TClear() { G->FBlockKill = G->FEditActive = false; }
  } clear{this};
  const Integer realCol = RealColIndex(ACol);
  FStartEditChar = 0;
  FEditWithoutEditor = false;
  ReadBackSpecialEditor(realCol, ARow);
  if (EditControl != E::edNormal && FEditActive) PostEditingDone(realCol, ARow);
}

void TVynStringGrid::FocusEditor(TWinControl* C) {
  if (C->CanFocus()) C->SetFocus();
}

// Posted after the focus, so that the character lands in the editor's own
// text, behind nothing typed before it.
void TVynStringGrid::PostStartChar(TWinControl* C) {
  if (FStartEditChar != 0 && C->HandleAllocated()) PostMessageW(C->Handle(), WM_CHAR, FStartEditChar, 0);
}

// ---- Show, by family ---------------------------------------------------------------------------------

// A rich-text cell is edited in the grid's own rich edit, loaded from the
// cell with its change processing held, so that loading grows no row.
bool TVynStringGrid::ShowRichEditor(const TEditPlace& P) {
  TVynRichEdit* rich = FInplaceRichEdit;
  if (!rich) return false;
  EditMode = true;
  rich->ReCreate();
  rich->SetParent(this);
  rich->SetBorderStyle(TBorderStyle::bsNone);
  rich->SetHideSelection(false);
  rich->SetBounds(P.R.Left, P.R.Top, P.W, P.H);
  rich->Lock();
  struct TUnlock {
    TVynRichEdit* R;
    ~TUnlock() { R->Unlock(); }
  } unlock{rich};
  CellToRich(P.RealCol, P.Row, rich);
  if (FNavigation->EditSelectAll()) rich->SelectAll();
  rich->Show();
  rich->SetEnabled(true);
  RECT fmt{2, 2, P.R.Right - P.R.Left - 2, P.R.Bottom - P.R.Top - 2};
  rich->Perform(EM_SETRECT, 0, reinterpret_cast<LPARAM>(&fmt));
  rich->SetColor(P.Color);
  FocusEditor(rich);
  PostStartChar(rich);
  EditCtrl = rich;
  return true;
}

bool TVynStringGrid::ShowSpinEditor(const TEditPlace& P) {
  auto* spin = dynamic_cast<IGridSpinEditor*>(EditSpin);
  if (!spin) return false;
  EditMode = true;
  spin->ReCreate();
  EditSpin->SetBounds(P.R.Left, P.R.Top, P.W, P.H);
  EditSpin->Show();
  EditSpin->SetEnabled(true);
  EditSpin->SetColor(P.Color);
  spin->SetExcelStyleDecimalSeparator(ExcelStyleDecimalSeparator());
  GetEditorProp(P.RealCol, P.Row, FEditLink);
  switch (EditControl) {
    case E::edFloatSpinEdit: {
      double v = 0;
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
      spin->SetDateValue(ReadDateOr(P.Text, TryStrToDate));
      spin->SetSpinType(TSpinType::sptDate);
      break;
    default:
      spin->SetValue(ReadCellInteger(P.Text));
      spin->SetSpinType(TSpinType::sptNormal);
  }
  FocusEditor(EditSpin);
  PostStartChar(EditSpin);
  // A click on the always-visible spin buttons steps once; the flags are
  // spent by this opening.
  if (FSpinUpClick) spin->Increment();
  if (FSpinDnClick) spin->Decrement();
  FSpinUpClick = FSpinDnClick = false;
  EditCtrl = EditSpin;
  return true;
}

bool TVynStringGrid::ShowComboEditor(const TEditPlace& P) {
  auto* seam = dynamic_cast<IGridComboEditor*>(EditCombo);
  TCustomComboBox* cb = seam ? seam->ComboBox() : nullptr;
  if (!cb) return false;
  const bool list = EditControl == E::edComboList;
  EditMode = true;
  GetEditorProp(P.RealCol, P.Row, FEditLink);
  EditCombo->SetBounds(P.R.Left, P.R.Top, 0, 0);
  EditCombo->SetEnabled(true);
  cb->SetDroppedDown(false);
  bool firstTaken = false;
  if (list) {
    cb->SetStyle(TComboBoxStyle::csDropDownList);
    const Integer count = cb->Items()->Count();
    const Integer match = cb->Items()->IndexOf(TBaseGrid::GetCell(P.RealCol, P.Row));
    if (match >= 0) {
      cb->SetItemIndex(match);
    } else if (FComboIdx == -1) {
      if (count > 0) {
        cb->SetItemIndex(0);
        seam->Change();
        firstTaken = true;
      }
    } else if (FComboIdx < count) {
      cb->SetItemIndex(FComboIdx);
    }
    EditCombo->SetWidth(P.W);
    EditCombo->SetHeight(cb->ItemHeight() * (cb->DropDownCount() + 1) + P.H);
    // A list takes only texts among its items; another text would undo
    // the selection just made.
    if (match >= 0) cb->SetText(P.Text);
    EditCombo->SetColor(P.Color);
  } else {
    cb->SetStyle(TComboBoxStyle::csDropDown);
    if (cb->HandleAllocated()) SendMessageW(cb->Handle(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), P.H - 6);
    EditCombo->SetWidth(P.W);
    EditCombo->SetHeight(cb->ItemHeight() * (cb->DropDownCount() + 1) + P.H);
    cb->SetText(P.Text);
    if (FComboIdx >= 0 && FComboIdx < cb->Items()->Count() && cb->ItemIndex() == -1) cb->SetItemIndex(FComboIdx);
    EditCombo->SetColor(P.Color);
    cb->SetMaxLength(MaxComboLength());
  }
  EditCombo->Show();
  seam->SetFlat(FlatLook(Look()));
  seam->SetEtched(FlatLook(Look()));
  if (FNavigation->AutoComboDropSize())
    seam->SizeDropDownWidth();
  else if (seam->DropWidth() > 0 && cb->HandleAllocated())
    SendMessageW(cb->Handle(), CB_SETDROPPEDWIDTH, seam->DropWidth(), 0);
  FocusEditor(EditCombo);
  if (FMouseActions->DirectComboDrop() || FControlLook->DropDownAlwaysVisible()) cb->SetDroppedDown(true);
  if (firstTaken && cb->Items()->Count() > 0) {
    const String first = cb->Items()->Strings(0);
    if (OnComboChange) OnComboChange(this, P.RealCol, P.Row, 0, first);
    if (OnComboObjectChange) OnComboObjectChange(this, P.RealCol, P.Row, 0, first, cb->Items()->Objects(0));
  }
  PostStartChar(EditCombo);
  EditCtrl = EditCombo;
  return true;
}

bool TVynStringGrid::ShowTextEditor(const TEditPlace& P) {
  auto* seam = dynamic_cast<IGridTextEditor*>(EditBtn);
  if (!seam) return false;
  EditMode = true;
  seam->ReCreate();
  EditBtn->SetBounds(P.R.Left, P.R.Top, P.W, EditBtn->Height());
  seam->SetText(P.Text);
  seam->SetMaxLength(GetEditorLimit());
  EditBtn->Show();
  EditBtn->SetEnabled(true);
  EditBtn->SetColor(P.Color);
  FocusEditor(EditBtn);
  EditBtn->SetHeight(P.H);
  PostStartChar(EditBtn);
  EditCtrl = EditBtn;
  return true;
}

bool TVynStringGrid::ShowCheckEditor(const TEditPlace& P) {
  auto* seam = dynamic_cast<IGridCheckEditor*>(EditCheck);
  if (!seam) return false;
  EditMode = true;
  seam->ReCreate();
  EditCheck->SetBounds(P.R.Left, P.R.Top, P.W, P.H);
  seam->SetText(P.Text);
  EditCheck->SetEnabled(true);
  seam->SetChecked(false);
  seam->SetState(TCheckBoxState::cbUnchecked);
  EditCheck->Show();
  FocusEditor(EditCheck);
  return true;
}

bool TVynStringGrid::ShowButtonEditor(const TEditPlace& P) {
  auto* seam = dynamic_cast<IGridTextEditor*>(GridButton);
  if (!seam) return false;
  EditMode = true;
  seam->ReCreate();
  // One pixel beyond the cell on every side.
  GridButton->SetBounds(P.R.Left - 1, P.R.Top - 1, P.W + 2, P.H + 2);
  seam->SetText(P.Text);
  GridButton->Show();
  GridButton->SetEnabled(true);
  FocusEditor(GridButton);
  EditCtrl = GridButton;
  return true;
}

bool TVynStringGrid::ShowUnitEditor(const TEditPlace& P) {
  auto* seam = dynamic_cast<IGridUnitEditor*>(UnitEditBtn);
  if (!seam) return false;
  EditMode = true;
  seam->ReCreate();
  UnitEditBtn->SetBounds(P.R.Left, P.R.Top, P.W, UnitEditBtn->Height());
  seam->SetMaxLength(GetEditorLimit());
  // The number's characters make the value, every other one the unit.
  const TFormatSettings& fs = FormatSettings();
  String number, unit;
  for (Char ch : P.Text) {
    const bool numeric = (ch >= u'0' && ch <= u'9') || ch == u'-' || ch == fs.ThousandSeparator ||
                         ch == fs.DecimalSeparator;
    (numeric ? number : unit).push_back(ch);
  }
  seam->SetUnitID(unit);
  seam->SetText(number);
  UnitEditBtn->Show();
  UnitEditBtn->SetEnabled(true);
  UnitEditBtn->SetColor(P.Color);
  FocusEditor(UnitEditBtn);
  UnitEditBtn->SetHeight(P.H);
  PostStartChar(UnitEditBtn);
  EditCtrl = UnitEditBtn;
  return true;
}

bool TVynStringGrid::ShowDateEditor(const TEditPlace& P) {
  auto* seam = dynamic_cast<IGridDateEditor*>(EditDate);
  if (!seam || !VynGridDatePickersAvailable()) return false;
  EditMode = true;
  if (EditControl == E::edTimeEdit) {
    seam->ReCreate();
    seam->SetTime(ReadDateOr(P.Text, TryStrToTime));
    seam->SetKind(TDateTimeKind::dtkTime);
    EditDate->SetBounds(P.R.Left, P.R.Top, P.W, P.H);
    EditDate->SetEnabled(true);
    EditDate->Show();
    EditDate->SetColor(P.Color);
    GetEditorProp(P.RealCol, P.Row, FEditLink);
    FocusEditor(EditDate);
    EditCtrl = EditDate;
    return true;
  }
  EditDate->SetParent(this);
  seam->ReCreate();
  TDateTime date = Now();
  if (!P.Text.empty()) {
    try {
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
  seam->SetDateMode(EditControl == E::edDateEditUpDown ? TDTDateMode::dmUpDown : TDTDateMode::dmComboBox);
  GetEditorProp(P.RealCol, P.Row, FEditLink);
  EditDate->SetBounds(P.R.Left, P.R.Top, P.W, P.H);
  EditDate->SetEnabled(true);
  EditDate->Show();
  EditDate->SetColor(P.Color);
  FocusEditor(EditDate);
  if (FMouseActions->DirectDateDrop() && EditDate->HandleAllocated())
    SendMessageW(EditDate->Handle(), WM_KEYDOWN, VK_F4, 0);
  PostStartChar(EditDate);
  EditCtrl = EditDate;
  return true;
}

bool TVynStringGrid::ShowDateTimeEditor(const TEditPlace& P) {
  auto* seam = dynamic_cast<IGridDateTimeEditor*>(EditDateTime);
  if (!seam || !VynGridDatePickersAvailable()) return false;
  EditMode = true;
  const TDateTime value = ReadDateOr(P.Text, TryStrToDateTime);
  // Its Escape puts this back.
  FOriginalDateTime = value;
  seam->SetDateTime(value);
  seam->SetDateTimeKindNoBorder();
  EditDateTime->SetBounds(P.R.Left, P.R.Top, P.W, std::max(EditDateTime->Height(), P.H));
  EditDateTime->SetEnabled(true);
  EditDateTime->Show();
  EditDateTime->SetColor(P.Color);
  FocusEditor(EditDateTime);
  return true;
}

TWinControl* TVynStringGrid::DropDownControl(TEditorType Kind) const {
  switch (Kind) {
    case E::edTrackbarDropDown: return EditTrackBar;
    case E::edMemoDropDown: return EditMemo;
    case E::edCalculatorDropDown: return EditCalculator;
    case E::edTimePickerDropDown: return EditTimePicker;
    case E::edDetailDropDown: return EditDetailPicker;
    case E::edGridDropDown: return EditGridPicker;
    case E::edColorPickerDropDown: return EditColorPicker;
    case E::edImagePickerDropDown: return EditImagePicker;
    default: return nullptr;
  }
}

bool TVynStringGrid::ShowDropDownEditor(const TEditPlace& P) {
  TWinControl* c = DropDownControl(EditControl);
  auto* seam = dynamic_cast<IGridDropDownEditor*>(c);
  if (!seam) return false;
  EditMode = true;
  seam->ApplyGridLook(this);
  GetEditorProp(P.RealCol, P.Row, FEditLink);
  auto* gridPicker = dynamic_cast<IGridGridDropDown*>(c);
  if (EditControl == E::edGridDropDown && gridPicker) {
    gridPicker->BeginUpdate();
    gridPicker->EndUpdate();
  }
  c->SetBounds(P.R.Left, P.R.Top, 0, 0);
  c->SetEnabled(true);
  seam->SetNoBorder();
  c->SetWidth(P.W);
  c->SetHeight(P.H);
  bool colored = true;
  switch (EditControl) {
    case E::edTrackbarDropDown:
      if (auto* t = dynamic_cast<IGridTrackBarDropDown*>(c)) t->SetPosition(ReadCellInteger(P.Text));
      break;
    case E::edGridDropDown:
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
        k->SetSelectedColor(GetCellType(P.RealCol, P.Row) == TCellType::ctShape
                                ? GetShapeColor(P.RealCol, P.Row)
                                : GetCellBrushColor(P.RealCol, P.Row));
      break;
    case E::edImagePickerDropDown:
      colored = false;
      if (auto* k = dynamic_cast<IGridImageDropDown*>(c)) {
        const TCellType type = GetCellType(P.RealCol, P.Row);
        if (type == TCellType::ctImageList || type == TCellType::ctDataImage) {
          k->SetImages(GridImages());
          if (k->ItemCount() == 0) k->AddImagesFromImageList();
          Integer index = -1;
          if (type == TCellType::ctImageList) {
            GetImageIdx(P.RealCol, P.Row, index);
          } else {
            try {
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
  if (EditControl == E::edDetailDropDown)
    if (auto* d = dynamic_cast<IGridDetailDropDown*>(c)) d->SelectItemByText();
  PostStartChar(c);
  if (FMouseActions->DirectComboDrop()) seam->DoShowDropDown();
  EditCtrl = c;
  return true;
}

// ---- Read back ----------------------------------------------------------------------------------------

void TVynStringGrid::ReadBackSpecialEditor(Integer RealCol, Integer ARow) {
  // A cancelled edit writes nothing: the stored text is already back.
  const bool write = !FEditCancelled;
  auto store = [&](const String& V) {
    if (write) StoreEditorText(RealCol, ARow, V);
  };
  switch (EditControl) {
    case E::edSpinEdit:
    case E::edFloatSpinEdit:
    case E::edTimeSpinEdit:
    case E::edDateSpinEdit: {
      auto* spin = dynamic_cast<IGridSpinEditor*>(EditSpin);
      if (!spin) break;
      if (!write) {
      } else if (EditControl == E::edSpinEdit) {
        SetCellInt(RealCol, ARow, spin->Value());
      } else if (EditControl == E::edFloatSpinEdit) {
        SetCellFloat(RealCol, ARow, spin->FloatValue());
      } else if (EditControl == E::edTimeSpinEdit) {
        store(spin->Text());
      } else {
        SetCellDate(RealCol, ARow, spin->DateValue());
      }
      Retire(EditSpin);
      EditMode = false;
      break;
    }
    case E::edComboEdit:
    case E::edComboList: {
      auto* seam = dynamic_cast<IGridComboEditor*>(EditCombo);
      if (!seam || !seam->ComboBox() || !EditMode) break;
      store(seam->ComboBox()->Text());
      Retire(EditCombo);
      EditMode = false;
      break;
    }
    case E::edEditBtn:
    case E::edNumericEditBtn:
    case E::edFloatEditBtn: {
      auto* seam = dynamic_cast<IGridTextEditor*>(EditBtn);
      if (!seam || !EditMode) break;
      store(seam->Text());
      Retire(EditBtn);
      EditMode = false;
      break;
    }
    case E::edUnitEditBtn: {
      auto* seam = dynamic_cast<IGridUnitEditor*>(UnitEditBtn);
      if (!seam) break;
      store(seam->Text() + seam->UnitID());
      Retire(UnitEditBtn);
      EditMode = false;
      break;
    }
    case E::edCheckBox:
    case E::edButton: {
      // Nothing is stored: a check box toggled here stays in the control.
      TWinControl* c = EditControl == E::edCheckBox ? EditCheck : GridButton;
      if (!dynamic_cast<IGridEditor*>(c)) break;
      Retire(c);
      EditMode = false;
      break;
    }
    case E::edDateEdit:
    case E::edDateEditUpDown:
    case E::edTimeEdit: {
      auto* seam = dynamic_cast<IGridDateEditor*>(EditDate);
      if (!seam || !VynGridDatePickersAvailable()) break;
      if (!write) {
      } else if (EditControl == E::edTimeEdit) {
        String text;
        {
          TLongTimeFormatSwap swap(seam->Format());
          text = seam->PickerText();
        }
        store(text);
      } else {
        store(seam->Checked() ? seam->PickerText() : String());
      }
      Retire(EditDate);
      EditMode = false;
      if (EditControl != E::edTimeEdit)
        if (HWND cal = seam->CalendarHandle()) ShowWindow(cal, SW_HIDE);
      break;
    }
    case E::edDateTimeEdit: {
      auto* seam = dynamic_cast<IGridDateTimeEditor*>(EditDateTime);
      if (!seam || !VynGridDatePickersAvailable()) break;
      // The date-time editor's own check box decides, not the date editor's
      // left from earlier cells.
      const TFormatSettings& fs = FormatSettings();
      if (write)
        store(seam->Checked() ? FormatDateTime(fs.ShortDateFormat + u" " + fs.ShortTimeFormat, seam->DateTime())
                              : String());
      Retire(EditDateTime);
      EditMode = false;
      break;
    }
    case E::edCustom: {
      // The link stores the text from the edit's start when cancelled.
      const bool kept = FLinkCancelled;
      FLinkCancelled = kept || !write;
      try {
        HideLinkEditor(RealToDisplayCol(RealCol), ARow);
      } catch (...) {
        FLinkCancelled = kept;
        throw;
      }
      FLinkCancelled = kept;
      break;
    }
    case E::edRichEdit:
      if (!FInplaceRichEdit || !EditMode) break;
      store(RichToString(FInplaceRichEdit));
      Retire(FInplaceRichEdit);
      EditMode = false;
      break;
    default:
      if (DropDownControl(EditControl)) ReadBackDropDown(RealCol, ARow);
  }
}

void TVynStringGrid::ReadBackDropDown(Integer RealCol, Integer ARow) {
  TWinControl* c = DropDownControl(EditControl);
  auto* seam = dynamic_cast<IGridDropDownEditor*>(c);
  if (!seam || !EditMode) return;
  auto store = [&](const String& V) { StoreEditorText(RealCol, ARow, V); };
  // Cancelled: the picker's text, colour or image is not taken.
  switch (FEditCancelled ? E::edNormal : EditControl) {
    case E::edNormal: break;
    case E::edMemoDropDown:
      if (auto* m = dynamic_cast<IGridMemoDropDown*>(c)) store(m->MemoText());
      break;
    case E::edColorPickerDropDown:
      if (auto* k = dynamic_cast<IGridColorDropDown*>(c)) {
        TColor color = k->SelectedColor();
        String text = k->GetSelectedColorText();
        if (OnColorSelected) OnColorSelected(this, RealCol, ARow, color, text);
        store(text);
        if (GetCellType(RealCol, ARow) == TCellType::ctShape)
          SetShapeColor(RealCol, ARow, color);
        else
          SetCellBrushColor(RealCol, ARow, color);
      }
      break;
    case E::edImagePickerDropDown:
      if (auto* k = dynamic_cast<IGridImageDropDown*>(c)) {
        Integer index = k->ImageIndex();
        if (OnImageSelected) OnImageSelected(this, RealCol, ARow, index);
        const TCellType type = GetCellType(RealCol, ARow);
        if (type == TCellType::ctImageList) SetImageIdx(RealCol, ARow, index);
        else if (type == TCellType::ctDataImage) store(IntToStr(index));
      }
      break;
    default:
      store(seam->Text());
  }
  Retire(c);
  EditMode = false;
}
