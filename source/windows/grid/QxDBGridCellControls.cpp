// TqxDBGrid: the cell controls and the text a data cell shows. The
// controls named in edit-control lines are prepared once per
// RefreshDisplay, the current cell's control is moved onto the cell while
// the cell is drawn, and hidden again when the view moves or the grid
// loses the focus. Cell texts: memo, rich text, URL and control-mapped
// values. Every step that moves the data link's active record puts it
// back, also when an exception passes.
#include <algorithm>

#include "platform/core/Encoding.h"
#include "platform/core/FlagScope.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DB.h"
#include "platform/ui/ComCtrls.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxFieldChecks.h"
#include "source/windows/foundation/QxLists.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/grid/QxGridRecords.h"
#include "source/windows/grid/Qxdbgrid.h"

using QO = TqxDBGridOption;
using ECO = TqxEditControlOption;

namespace {

// A tree combo of another library, recognised by its class name only;
// nothing here defines it, so its branch never runs.
constexpr const char16_t* kOutsideTreeCombo = u"TqxTreeCombo";

// Shown for a memo the grid does not display, one whose reading fails, and rich text when no rich
// edit can be created.
const char16_t* const kMemoText = u"(Memo)";

// Only these three types count as memos here; other blob types fall through to the control lookups
// and DisplayText.
bool IsMemoType(TFieldType T) {
  return T == TFieldType::ftMemo || T == TFieldType::ftOraClob || T == TFieldType::ftWideMemo;
}

// A blob's lines as a rich edit holding them shows them: joined by line
// breaks, without a trailing one.
String BlobLinesText(TField* Field) {
  // "a\r\nb\r\n" splits into the lines a and b and comes back as "a\r\nb", with no trailing break.
  TStringList lines;
  lines.SetText(Field->AsString());
  String text;
  for (Integer i = 0; i < lines.Count(); ++i) {
    if (i > 0) text += u"\r\n";
    text += lines.Strings(i);
  }
  return text;
}

}  // namespace

IMPLEMENT_CLASS(TRichProtectClass, TObject)

// ---- Control-type lines ---------------------------------------------------------------------------

void TqxDBGrid::SetControlType(const String& AFieldName, TqxFieldControlType AControlType,
                               const String& AParameters) {
  using T = TqxFieldControlType;
  String type;
  bool control = false;  // the kind names a control on the form
  switch (AControlType) {
    case T::fctCheckBox: type = u"CheckBox"; break;
    case T::fctBitmap: type = u"Bitmap"; break;
    case T::fctImageIndex: type = u"ImageIndex"; break;
    case T::fctURLLink: type = u"URL-Link"; break;
    case T::fctCustom:
    case T::fctLookupCombo:
    // Custom, lookup combo and combo box kinds are all stored as "CustomEdit"; a kind not listed
    // leaves the type empty.
    case T::fctComboBox: type = u"CustomEdit", control = true; break;
    case T::fctRichEdit: type = u"RichEdit", control = true; break;
    default: break;
  }
  if (control) {
    TWinControl* c = GetComponent(AParameters);
    // The control is prepared only when custom controls are to be shown, except that expand
    // buttons always are; a rich edit keeps its own font.
    if (c && (ShouldShowCustomControls() || qxIsKindOfNamed(c, u"TqxExpandButton")))
      PrepareCellControl(c, AFieldName, AControlType != T::fctRichEdit);
  }
  // The line is stored whether or not the named control was found.
  qxSetControlType(qxControlInfoSource(this, FDataLink->DataSet()), AFieldName, type, AParameters);
}

void TqxDBGrid::PrepareCellControl(TWinControl* Control, const String& AFieldName, bool GridFont) {
  // Hidden here; DrawCell and LoadCellControl show it over the current cell later.
  Control->SetVisible(false);
  Control->SetParent(this);
  qxSetDataSourceProp(Control, DataSource());
  qxSetDataFieldProp(Control, AFieldName);
  qxSetOrdPropByName(Control, u"ctl3D", 0);
  if (GridFont) Control->Font()->Assign(Font());
  // A data inspector gets its scroll bars turned off instead of its border style changed.
  if (qxIsKindOfNamed(Control, u"TqxDataInspector")) qxSetOrdPropByName(Control, u"ScrollBars", 0);
  else qxSetBorderStyleProp(Control, 0);
}

void TqxDBGrid::InitControls() {
  const bool designing = ComponentState().Contains(TComponentStateItem::csDesigning);
  TDataSet* ds = FDataLink->DataSet();
  // At run time this runs once; at design time it runs again on every call, as long as the other
  // conditions hold.
  if ((doneInitControls && !designing) || !ds || !GridIsLoaded ||
      ComponentState().Contains(TComponentStateItem::csLoading) ||
      FEditControlOptions.Contains(ECO::ecoDisableCustomControls))
    return;
  TStrings* list = qxGetControlTypeProp(qxControlInfoSource(this, ds));
  const bool sourceDesigning =
      DataSource() && DataSource()->ComponentState().Contains(TComponentStateItem::csDesigning);
  // Each line holds the field, the kind and the control name separated by semicolons, so
  // "Price;CustomEdit;Edit1" gives items[0] Price and items[2] Edit1.
  for (Integer i = 0; list && i < list->Count(); ++i) {
    const std::vector<String> items = qx::SplitItems(list->Strings(i), u";");
    if (items.size() < 2 || !(qxIsEditControlType(items[1]) || items[1] == u"RichEdit")) continue;
    TWinControl* c = GetComponent(qx::Item(items, 2));
    // Controls are not prepared while the data source itself is being designed.
    if (c && !sourceDesigning) PrepareCellControl(c, items[0], true);
  }
  // Marked done even when no control-type list exists.
  doneInitControls = true;
}

bool TqxDBGrid::HasCellControl(Integer ACol, Integer ARow) {
  TDataSet* ds = FDataLink->DataSet();
  if (!DataSource() || !ds || !IsDataCell(ACol, ARow)) return false;
  TField* f = FDataLink->GetField(GridToDataColumn(ACol));
  if (!f) return false;
  String type, data;
  GetControlInfo(f->FieldName(), type, data);
  // For edit-control kinds, the first item of the line's data is the control name; the cell counts
  // only if that component exists.
  if (qxIsEditControlType(type)) return GetComponent(qx::Item(qx::SplitItems(data, u";"), 0)) != nullptr;
  if (type == u"Bitmap" || type == u"ImageIndex" || type == u"CheckBox") return true;
  // A date-time field gets a picker unless pickers are disabled, and only when one exists or a
  // creator is registered.
  return qxgrid::IsDateTimeField(f) && !FEditControlOptions.Contains(ECO::ecoDisableDateTimePicker) &&
         (FDateTimePickerControl || qxgrid::HasDateTimePickerCreator());
}

bool TqxDBGrid::IsRichEditCell(Integer ACol, Integer ARow, TWinControl*& Control) {
  Control = nullptr;
  TDataSet* ds = FDataLink->DataSet();
  if (!DataSource() || !ds || !IsDataCell(ACol, ARow)) return false;
  TField* f = FDataLink->GetField(GridToDataColumn(ACol));
  if (!f) return false;
  TStrings* list = qxGetControlTypeProp(qxControlInfoSource(this, ds));
  for (Integer i = 0; list && i < list->Count(); ++i) {
    const std::vector<String> items = qx::SplitItems(list->Strings(i), u";");
    // The first line matching the field with the RichEdit kind decides; the answer is true even
    // when the named control is not found and Control stays null.
    if (qx::Item(items, 0) != f->FieldName() || qx::Item(items, 1) != u"RichEdit") continue;
    Control = GetComponent(qx::Item(items, 2));
    return true;
  }
  return false;
}

void TqxDBGrid::ClearControls() {
  qxClearControlTypes(this);
  RefreshDisplay();
}

bool TqxDBGrid::GridIsActiveControl() {
  // When the grid sits on a form, only the form's active control is checked; otherwise the focus
  // window's parent chain is walked.
  if (TCustomForm* form = GetParentForm(this)) return form->ActiveControl() == this;
  if (!HandleAllocated()) return false;
  for (HWND w = GetFocus(); w; w = GetParent(w))
    if (w == Handle()) return true;
  return false;
}

// ---- The editor and the drawing ------------------------------------------------------------------------

bool TqxDBGrid::CanShowEditor() {
  bool can = TqxCustomDBGrid::CanShowEditor();
  if (HasCellControl(Col(), Row()) || IsMemoField(Col(), Row())) can = false;
  // With dgAlwaysShowEditor, an unfocused grid whose in-place editor is hidden does not show it.
  if (FOptions.Contains(QO::dgAlwaysShowEditor) && !Focused() && InplaceEditor() && !InplaceEditor()->Visible())
    can = false;
  return can;
}

TRect TqxDBGrid::FitControlRect(TWinControl* Control, TRect R) {
  // Custom controls that need an inset lose one pixel on every side.
  if (InsetsCustomControl(Control)) R = TRect{R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1};
  const Integer bottom = R.Bottom, cellWidth = R.Width(), cellLeft = R.Left;
  // For a column with DisableSizing, the rect grows to the control's size but never shrinks. Cell
  // bottom 318 and a control 60 high give a bottom of 360; with parent height 340 it moves up to
  // top 258 and bottom 318.
  if (Columns(SelectedIndex())->DisableSizing()) {
    R.Right = std::max(R.Right, R.Left + Control->Width());
    R.Bottom = std::max(R.Bottom, R.Top + Control->Height());
    if (Parent() && R.Bottom > Parent()->ClientHeight()) {
      R.Top = bottom - R.Height();
      R.Bottom = bottom;
    }
  }
  // Cells are drawn in left-to-right coordinates and the picture mirrored
  // afterwards, so the control goes to the cell's mirrored place.
  if (UseRightToLeftAlignment()) {
    // With ClientWidth 500, a cell left of 100 and a width of 80, the control goes to left 321,
    // right 400.
    R.Right = ClientWidth() - cellLeft;
    R.Left = R.Right - cellWidth + 1;
  }
  return R;
}

void TqxDBGrid::LoadCellControl(TWinControl* Control, Integer ACol, Integer DataRow) {
  String text;
  {
    // The scope moves the data link's active record to the drawn row and puts it back when the
    // block ends, even when an exception passes.
    qxgrid::TRecordScope scope(FDataLink, DataRow + FRowOffset + FTopRecord);
    TField* f = FDataLink->GetField(GridToDataColumn(ACol));
    // A lookup combo gets the field's raw string; every other control gets the grid's display text
    // for the column.
    if (qxIsKindOfNamed(Control, u"TqxDBCustomLookupCombo")) text = f ? f->AsString() : String();
    else text = GetFieldValueWide(GridToDataColumn(ACol));
  }
  // Text is assigned only to plain edits; rich edits and the outside tree combo are left to load
  // their own content.
  if (DynCast<TCustomEdit>(Control) && !DynCast<TCustomRichEdit>(Control) &&
      !qxIsKindOfNamed(Control, u"TqxCustomRichEdit") && !qxIsKindOfNamed(Control, kOutsideTreeCombo))
    Control->SetText(text);
  // A control moved to another parent is taken back and its 3D look and border are turned off
  // again.
  if (Control->Parent() != this) {
    Control->SetParent(this);
    qxSetOrdPropByName(Control, u"ctl3D", 0);
    if (!qxIsKindOfNamed(Control, u"TqxDataInspector")) qxSetBorderStyleProp(Control, 0);
  }
  // The control is placed over the current cell, Col() and Row(), whatever row it was loaded from.
  const TRect r = FitControlRect(Control, CellRect(Col(), Row()));
  // Bounds are set only when they differ, so repeated paints do not keep moving it.
  if (!(Control->BoundsRect() == r)) Control->SetBoundsRect(r);
}

// Placed rectangles are compared with the place the control would go to, so
// that a mirrored or grown control is not moved (and the grid repainted) at
// every paint.
void TqxDBGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  // A draw that arrives while another draw is running is dropped entirely, including the inherited
  // cell drawing.
  if (drawingCell) return;
  TFlagScope busy(drawingCell);
  TWinControl* control = nullptr;
  // Only the current cell of a custom-edit column gets the control.
  if (ACol == Col() && ARow == Row() && IsCustomEditCell(ACol, ARow, control) && control &&
      (ShouldShowCustomControls() || qxIsKindOfNamed(control, u"TqxExpandButton"))) {
    // Remembered for HideControls, ScrollRecords, TopLeftMoved and ColExit.
    CurrentCustomEdit = control;
    MakeCustomControlVisible = true;
    const Integer dataRow = GridToDataRow(ARow);
    // The cell counts as highlighted when selected, or when it is in the active record's row and
    // an active-record colour is set.
    bool highlight = AState.Contains(gdSelected) ||
                     (dataRow == GridToDataRow(Row()) && FPaintOptions->ActiveRecordColor() != clNone);
    // Without dgAlwaysShowSelection, the highlight holds only while the grid has the focus and no
    // expanded child does.
    if (highlight && !FOptions.Contains(QO::dgAlwaysShowSelection)) highlight = FFocused && !ExpandedChildHasFocus();
    TCustomForm* form = GetParentForm(this);
    if (AState.Contains(gdSelected) && !ComponentState().Contains(TComponentStateItem::csDesigning)) {
      if (control->Parent() == this && form && form->ActiveControl() == control) {
        const TRect r = FitControlRect(control, ARect);
        // Only the left and right edges are compared, so a control that differs only vertically is
        // not moved.
        if (control->Left() != r.Left || control->Left() + control->Width() != r.Right) control->SetBoundsRect(r);
      } else if (highlight && form && form->ActiveControl() == this) {
        // When the grid itself is active the control is loaded and placed, and the cell's own
        // drawing is skipped.
        LoadCellControl(control, ACol, dataRow);
        return;
      }
    }
  }
  TqxCustomDBGrid::DrawCell(ACol, ARow, ARect, AState);
}

// ---- Hiding the controls ---------------------------------------------------------------------------------

void TqxDBGrid::HideControls() {
  TWinControl* c = CurrentCustomEdit;
  if (!c || !c->Visible() || c->Parent() != this) return;
  bool focused = false;
  // The focus window's parent chain is walked up to see whether the control or a child of it has
  // the focus.
  if (c->HandleAllocated())
    for (HWND w = GetFocus(); w && !focused; w = GetParent(w)) focused = w == c->Handle();
  if (!focused && Screen && Screen->ActiveControl() && Screen->ActiveControl() != c)
    focused = c->ContainsControl(Screen->ActiveControl());
  if (focused) {
    // A focused control is moved past the grid's right edge instead of hidden, and the focus is
    // taken back to the grid.
    c->SetLeft(ClientWidth() + 10);
    if (CanFocus()) SetFocus();
    // The grid hands its focus on to the in-place editor when that is shown.
    if (!Focused() && !(InplaceEditor() && InplaceEditor()->Focused())) Abort();
    return;
  }
  // SkipErase is raised only while the control is hidden and lowered again afterwards.
  TFlagScope skip(SkipErase);
  c->Hide();
}

void TqxDBGrid::ScrollRecords(Integer Distance) {
  TWinControl* c = CurrentCustomEdit;
  if (Visible() && c && c->Visible()) {
    TWinControl* active = Screen ? Screen->ActiveControl() : nullptr;
    TCustomForm* form = GetParentForm(this);
    TWinControl* formActive = form ? form->ActiveControl() : nullptr;
    // The control counts as focused if it is, or if the screen's or the form's active control is
    // it or lies inside it.
    const bool focused = c->Focused() || (active && (active == c || c->ContainsControl(active))) ||
                         (formActive && (formActive == c || c->ContainsControl(formActive)));
    // The focus is pulled back to the grid before the records scroll under the control.
    if (focused && CanFocus()) SetFocus();
  }
  TqxCustomDBGrid::ScrollRecords(Distance);
}

void TqxDBGrid::TopLeftMoved() {
  // Guards against reentry from the TopRow change below.
  if (inTopLeftChanged) return;
  TFlagScope busy(inTopLeftChanged);
  // With row select the top row is pinned to the first data row: 1 with titles, 0 without.
  if (FOptions.Contains(QO::dgRowSelect)) SetTopRow(FOptions.Contains(QO::dgTitles) ? 1 : 0);
  TqxCustomDBGrid::TopLeftMoved();
  TWinControl* c = CurrentCustomEdit;
  if (!c || !c->Visible()) return;
  const TRect r = CellRect(Col(), Row());
  // A cell scrolled out of view has an empty rect and the control is hidden; a cell that moved
  // also repaints, so DrawCell places the control again.
  if (r.Width() <= 0 || r.Height() <= 0) {
    HideControls();
  } else if (!(r == c->BoundsRect())) {
    HideControls();
    Invalidate();
  }
}

void TqxDBGrid::ColExit() {
  // Patch element 4 decides whether OnColExit fires before or after the control is hidden; either
  // way it fires once.
  const bool first = Patch.GetElement(4).AsBoolean();
  if (first && OnColExit) OnColExit(this);
  TCustomForm* form = GetParentForm(this);
  TWinControl* active = form ? form->ActiveControl() : nullptr;
  // At run time the control is hidden and forgotten only when the grid or the control is the
  // form's active control.
  if (!ComponentState().Contains(TComponentStateItem::csDesigning) && CurrentCustomEdit &&
      (active == this || active == CurrentCustomEdit)) {
    HideControls();
    CurrentCustomEdit = nullptr;
  }
  if (!first && OnColExit) OnColExit(this);
}

void TqxDBGrid::HandleExit(TMessage& Message) {
  // The control and the in-place editor are hidden before the inherited exit handling runs.
  HideControls();
  HideEditor();
  InheritedMessage(Message);
}

// ---- Cell texts --------------------------------------------------------------------------------------------

void TRichProtectClass::RichProtectChange(TObject*, Integer, Integer, bool& AllowChange) { AllowChange = true; }

String TqxDBGrid::RichEditText(TField* Field) {
  auto* blob = DynCast<TBlobField>(Field);
  const bool rich = qxBlobHoldsRichText(blob);
  // The rich edit is created once, on first need, then kept hidden and parented to the grid.
  if (!FRichEdit) {
    FRichEdit = qxgrid::CreateRichEdit(this);
    if (FRichEdit) {
      TempRichEdit = FRichEdit->Control();
      TempRichEdit->SetVisible(false);
      TempRichEdit->SetParent(this);
      qxSetBorderStyleProp(TempRichEdit, 0);
      // At design time it is moved to a top of -2000 with its height capped at 2000.
      if (ComponentState().Contains(TComponentStateItem::csDesigning)) {
        if (TempRichEdit->HandleAllocated()) ShowWindow(TempRichEdit->Handle(), SW_HIDE);
        TempRichEdit->SetTop(-2000);
        TempRichEdit->SetHeight(std::min<Integer>(TempRichEdit->Height(), 2000));
      }
    }
  }
  // Without a rich edit, rich text shows "(Memo)", a wide memo its string, and anything else its
  // joined lines.
  if (!FRichEdit) return rich ? String(kMemoText) : blob->DataType() == TFieldType::ftWideMemo ? blob->AsString()
                                                                                             : BlobLinesText(blob);
  if (!FRichProtect) FRichProtect = new TRichProtectClass;
  // The protect handler is attached only for the load and detached on both the normal and the
  // exception path.
  FRichEdit->SetOnProtectChange(TqxRichProtectChangeEvent(FRichProtect, &TRichProtectClass::RichProtectChange));
  auto detach = [this] { FRichEdit->SetOnProtectChange(TqxRichProtectChangeEvent()); };
  try {
    const bool wide = blob->DataType() == TFieldType::ftWideMemo;
    // Unless FLoadAllRTF is set, rich text goes through LoadBlobStart rather than
    // CopyRichEditFromBlob.
    if (rich && !FLoadAllRTF) {
      FRichEdit->LoadBlobStart(blob, 2);
    } else if (wide) {
      // A wide memo is loaded through a UTF-8 stream.
      TStringStream stream(blob->AsString(), TEncoding::UTF8());
      FRichEdit->LoadLinesFromStream(&stream);
    } else if (rich) {
      FRichEdit->CopyRichEditFromBlob(blob);
    } else {
      FRichEdit->AssignLinesFromField(blob);
    }
  } catch (...) {
    detach();
    throw;
  }
  detach();
  // The result is the rich edit's plain text, not its formatting.
  return FRichEdit->Text();
}

String TqxDBGrid::GetFieldValue(Integer ACol) {
  TField* f = FDataLink->Active() ? FDataLink->GetField(ACol) : nullptr;
  if (!f) return String();
  TWinControl* control = nullptr;
  // The data column plus FIndicatorOffset gives the grid column; row 1 is passed only to satisfy
  // the data-cell check.
  if (DynCast<TBlobField>(f) && IsRichEditCell(ACol + FIndicatorOffset, 1, control))
    return RichEditText(f);
  TDataSet* ds = FDataLink->DataSet();
  if (IsMemoType(f->DataType())) {
    // An empty data set that is not inserting shows nothing, not even "(Memo)".
    if (ds->IsEmpty() && ds->State() != TDataSetState::dsInsert) return String();
    if (!FMemoAttributes.Contains(TqxMemoAttribute::mGridShow)) return kMemoText;
    try {
      // The cursor is synced before reading; any Exception while reading gives "(Memo)".
      if (ds->ActivePosition() == ds->CurrentPosition()) ds->UpdateCursorPos();
      return f->AsString();
    } catch (const Exception&) {
      return kMemoText;
    }
  }
  const TqxCacheColInfoItem* item = CacheItem(ACol + FIndicatorOffset);
  // A URL cell shows only the display part; the address is discarded.
  if (item && item->ControlType == u"URL-Link") {
    String display, address;
    GetURLLink(f->DisplayText(), display, address);
    return display;
  }
  if (!FEditControlOptions.Contains(ECO::ecoDisableCustomControls)) {
    TStrings* list = qxGetControlTypeProp(qxControlInfoSource(this, ds));
    for (Integer i = 0; list && i < list->Count(); ++i) {
      const std::vector<String> items = qx::SplitItems(list->Strings(i), u";");
      // The first line naming the field decides; a kind that is not an edit control ends the
      // search.
      if (qx::Item(items, 0) != f->FieldName()) continue;
      if (!qxIsEditControlType(qx::Item(items, 1))) break;
      if (auto* edit = DynCast<TqxDBCustomEdit>(GetComponent(qx::Item(items, 2)))) {
        String mapped;
        if (edit->GetFieldMapText(f->AsString(), mapped)) {
          // Set only when a mapping applies; this method never clears it.
          FieldMappedText = true;
          return mapped;
        }
      }
      break;
    }
  }
  return f->DisplayText();
}

