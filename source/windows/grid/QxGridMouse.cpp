// TqxCustomDBGrid: the mouse. A press is handled by where it lands: a double
// press (column auto-size on a title border with dgDblClickColSizing, else
// OnDblClick), a sizing border (the platform sizes), outside the cells, the
// title row (the title press, then the title drag loop, QxGridDrag.cpp;
// the search cell), or the data area, where the
// click moves the column and the record, opens a URL cell and picks records
// of a multi-selection.
//
// OnMouseDown fires exactly once for every press the grid handles, whichever
// branch fires it (the platform's MouseDown fires it on the sizing branch
// and for a fixed title), never after a failed AcquireFocus, after the
// title menu opened, or for a double press. After a title drag it fires
// when the loop ends, so a title click reports OnTitleButtonClick first.
//
// A data-set error while a click moves (a refused post) reaches the caller
// with DisableCellChangedEvent and SuppressShowEditor lowered, so
// OnCellChanged keeps firing afterwards. Opening a URL always ends with the
// default screen cursor, also when the opener raises.
#include "platform/core/Shell.h"
#include "platform/db/DB.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/grid/Qxdbgrid.h"

namespace {

using QO = TqxDBGridOption;

bool Contains(const TRect& R, Integer X, Integer Y) { return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom; }

// Lowers a flag when the scope ends, however it ends.
class TFlagGuard {
 public:
  explicit TFlagGuard(bool& Flag) : FFlag(Flag) {}
  ~TFlagGuard() { FFlag = false; }
  TFlagGuard(const TFlagGuard&) = delete;
  TFlagGuard& operator=(const TFlagGuard&) = delete;

 private:
  bool& FFlag;
};

// A link made of a user name, an at-sign and a host with a full stop is
// a mail address: "MailTo:" goes in front unless it names the scheme.
String qxMailToLink(const String& Link) {
  if (UpperCase(Link).find(u"MAILTO:") != String::npos) return Link;
  const std::size_t at = Link.find(u'@');
  const std::size_t dot = Link.rfind(u'.');
  if (at == String::npos || at == 0 || dot == String::npos || dot < at) return Link;
  return u"MailTo:" + Link;
}

}  // namespace

void TqxCustomDBGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  FSizingIndex = -1;
  FPriorSizingWidth = 0;
  FreeHintWindow();
  const Integer oldRow = Row();
  if (Button == TMouseButton::mbLeft && Shift.Contains(ssDouble)) {
    if (!AcquireFocus()) return;
    if (!DoubleClickSizing(X, Y)) DblClick();
    return;
  }

  TGridDrawInfo info;
  CalcDrawInfo(info);
  TGridState sizing = gsNormal;
  Integer index = -1, pos = 0, ofs = 0;
  ComputeSizingState(X, Y, sizing, index, pos, ofs, info);
  if (sizing == gsColSizing || sizing == gsRowSizing) {
    if (FOptions.Contains(QO::dgRowResize) || IsProportionalColResize()) {
      FSizingIndex = index;
      if (sizing == gsColSizing) FPriorSizingWidth = ColWidths(index);
    }
    if (auto* published = DynCast<TqxDBGrid>(this))
      published->Patch.PutElement(2, Variant(MouseCoord(X - 8, Y).X));
    FDataLink->UpdateRecord();
    TCustomGrid::MouseDown(Button, Shift, X, Y);
    return;
  }

  const TGridCoord c = MouseCoord(X, Y);
  if (c.Y < 0) {
    if (AcquireFocus()) TControl::MouseDown(Button, Shift, X, Y);
    return;
  }
  if (c.Y < FTitleOffset) {
    if (!TitleAreaMouseDown(Button, Shift, X, Y, c)) return;
  } else if (FDataLink->Active()) {
    if (!DataAreaMouseDown(Button, Shift, X, Y, c, oldRow)) return;
  }
  if (HandleAllocated()) UpdateWindow(Handle());
  TControl::MouseDown(Button, Shift, X, Y);
  if (CurrentCustomEdit && qxIsKindOfNamed(CurrentCustomEdit, u"TqxDBRichEdit"))
    qxSetOrdPropByName(CurrentCustomEdit, u"ClickTime", GetMessageTime());
}

// True when the press on a title border auto-sized its column.
bool TqxCustomDBGrid::DoubleClickSizing(Integer X, Integer Y) {
  if (!FOptions.Contains(QO::dgDblClickColSizing)) return false;
  const Integer x = X - 5;
  const TGridCoord c = MouseCoord(x, Y);
  if (c.X < FIndicatorOffset || c.Y < 0 || c.Y >= FTitleOffset) return false;
  if (TitleCellRect(c.X, c.Y).Right - 8 > x) return false;
  AutoSizeColumn(c.X);
  return true;
}

// The title row. False when the press ends here without OnMouseDown (focus
// refused, the title menu opened, or the platform fired it).
bool TqxCustomDBGrid::TitleAreaMouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y,
                                         const TGridCoord& C) {
  const bool onTitle = Contains(TitleCellRect(C.X, C.Y, true), X, Y);
  const bool onSearch = FShowSearchRow && Contains(SearchCellRect(C.X, C.Y), X, Y);
  const bool designing = ComponentState().Contains(TComponentStateItem::csDesigning);
  if (onTitle && (designing || TCustomGrid::Options().Contains(goColMoving))) {
    if (!AcquireFocus() || TitlePress(Button, X, Y)) return false;
    if (C.X < TCustomGrid::FixedCols()) {
      TCustomGrid::MouseDown(Button, Shift, X, Y);
      return false;
    }
    if (Button == TMouseButton::mbLeft) TitleDrag(X, Y);
    return true;
  }
  if (onTitle) return AcquireFocus() && !TitlePress(Button, X, Y);
  if (onSearch) {
    if (!AcquireFocus()) return false;
    HideControls();
    ShowSearchEditor(C.X - FIndicatorOffset);
  }
  return true;
}

// The title press: the title menu when its image was hit (True: the menu
// opened and the press is over), else the pressed title is remembered.
bool TqxCustomDBGrid::TitlePress(TMouseButton Button, Integer X, Integer Y) {
  const bool menu = FTitleMenuAttributes->SortOrFilterEnabled();
  if (!(FTitleButtons || menu) || Button != TMouseButton::mbLeft ||
      ComponentState().Contains(TComponentStateItem::csDesigning))
    return false;
  const TGridCoord c = MouseCoord(X, Y);
  if (c.X < FIndicatorOffset || c.Y < 0 || c.Y >= FTitleOffset) return false;
  if (menu && FDataLink->Active() && FormGridFilterTypes) {
    const TRect image = GetTitleImageRect(c.X);
    if (Contains(image, X, Y)) {
      FormGridFilterTypes->SetColumn(ColumnByName(FieldName(c.X)));
      const TPoint at = ClientToScreen(TPoint{image.Left, TitleCellRect(c.X, c.Y).Bottom - 1});
      SetControlState(ControlState() - TControlStateItem::csLButtonDown);
      FormGridFilterTypes->PopupFilterMenu()->Popup(at.X, at.Y);
      return true;
    }
  }
  TitleClickColumn = c.X;
  TitleClickRow = c.Y;
  InvalidateCell(c.X, c.Y);
  TitleClickGroupTitle = false;
  if (ColumnByName(FieldName(c.X))->GroupName().empty() || !HandleAllocated()) return false;
  Integer first = 0, last = 0;
  TRect group = GroupNameCellRect(c.X, c.Y, first, last, true);
  TRect repaint = group;
  if (Y >= group.Bottom) {
    repaint = TitleCellRect(c.X, c.Y, true);
  } else {
    TitleClickGroupTitle = true;
  }
  repaint.Right += 1;
  repaint.Bottom += 1;
  ::InvalidateRect(Handle(), &repaint, FALSE);
  return false;
}

// The data area: move to the clicked cell and record, URL cells, the
// multi-selection, the cell painted at once and the click handed through
// to an embedded control. False when the focus was refused.
bool TqxCustomDBGrid::DataAreaMouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y,
                                        const TGridCoord& C, Integer OldRow) {
  const TGridCoord current{Col(), Row()};
  // As the platform grid does, a grid without editing never enters editor
  // mode (it would report an editor that cannot show).
  if (C == current && TCustomGrid::Options().Contains(goEditing) && !HasCellControl(C.X, C.Y) &&
      !IsMemoField(C.X, C.Y) && Button != TMouseButton::mbRight)
    ShowEditorUnlessReadOnly();
  const bool rowChanges = C.Y != OldRow;
  const bool newCell = !(C == current) && C.X >= FIndicatorOffset;
  const Integer oldLeft = LeftCol();
  {
    TFlagGuard suppress(SuppressShowEditor), disable(DisableCellChangedEvent);
    if (rowChanges) SuppressShowEditor = true;
    DisableCellChangedEvent = true;
    if (newCell && CurrentCustomEdit) CurrentCustomEdit->SetLeft(ClientWidth() + 10);
    if (!AcquireFocus()) return false;
    const bool fixed = C.X < TCustomGrid::FixedCols();
    if (!FOptions.Contains(QO::dgRowSelect) && C.X >= FIndicatorOffset &&
        (!fixed || FOptions.Contains(QO::dgFixedEditable)))
      MoveCol(C.X - FIndicatorOffset);
    SuppressShowEditor = false;
    if (rowChanges) FDataLink->DataSet()->MoveBy(C.Y - OldRow);
  }
  if (newCell) DoCellChanged();
  if (Button == TMouseButton::mbLeft) OpenURLCell(C);
  ClickSelect(Button, Shift, C);
  PaintCurrentCellNow();
  if (newCell && LeftCol() == oldLeft && !Shift.Contains(ssCtrl)) ClickThrough(X, Y);
  return true;
}

void TqxCustomDBGrid::OpenURLCell(const TGridCoord& C) {
  TqxCacheColInfoItem* item = CacheItem(C.X);
  TField* field = C.X >= FIndicatorOffset ? FDataLink->GetField(C.X - FIndicatorOffset) : nullptr;
  if (!item || !field || !SameText(item->ControlType, u"URL-Link")) return;
  String display, link;
  GetURLLink(field->Text(), display, link);
  bool useDefault = true;
  DoURLOpen(link, field, useDefault);
  if (!useDefault) return;
  link = qxMailToLink(link);
  TBusyCursor busy(crDefault);
  ShellExecute(Handle(), u"OPEN", link, u"", u"", SW_SHOWNORMAL);
}

// Ctrl or Shift toggles the clicked record; a plain left press with
// msoAutoUnselect picks it alone. With msoShiftSelect the record becomes
// the anchor of a later Shift range.
void TqxCustomDBGrid::ClickSelect(TMouseButton Button, TShiftState Shift, const TGridCoord& C) {
  if (!FOptions.Contains(QO::dgMultiSelect)) return;
  const bool ctrlOrShift = Shift.Contains(ssCtrl) || Shift.Contains(ssShift);
  const bool autoUnselect = FMultiSelectOptions.Contains(TqxMultiSelectOption::msoAutoUnselect);
  if (!IsSelectionCheckBoxColumn(C.X)) {
    if (ctrlOrShift) {
      if (IsSelected()) UnselectRecord();
      else SelectRecord();
    } else if (autoUnselect && Button == TMouseButton::mbLeft) {
      UnselectAll();
      SelectRecord();
    }
  }
  if (FMultiSelectOptions.Contains(TqxMultiSelectOption::msoShiftSelect) && (ctrlOrShift || autoUnselect)) {
    const TBookmark before = ShiftSelectBookmark;
    ShiftSelectMode = true;
    FDataLink->DataSet()->CheckBrowseMode();
    if (ShiftSelectBookmark.SameAs(before)) ShiftSelectBookmark = FDataLink->DataSet()->GetBookmark();
  }
}

// The current cell is painted before the rest of a pending repaint, so the
// click shows at once on a slow paint.
void TqxCustomDBGrid::PaintCurrentCellNow() {
  if (!HandleAllocated()) return;
  RECT pending{};
  const bool any = ::GetUpdateRect(Handle(), &pending, FALSE);
  ::ValidateRect(Handle(), nullptr);
  InvalidateCell(Col(), Row());
  UpdateWindow(Handle());
  if (any) ::InvalidateRect(Handle(), &pending, FALSE);
}

// A click that lands on an embedded control which is not an edit reaches
// the control under the point, as if the control had been clicked.
void TqxCustomDBGrid::ClickThrough(Integer X, Integer Y) {
  TWinControl* control = CurrentCustomEdit;
  if (!control || DynCast<TCustomEdit>(control) || !control->HandleAllocated()) return;
  const TPoint inControl{X - control->Left(), Y - control->Top()};
  TControl* inner = control->ControlAtPos(inControl, true, true);
  if (inner && inner != control) {
    const TPoint p{inControl.X - inner->Left(), inControl.Y - inner->Top()};
    inner->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.X, p.Y));
    inner->Perform(WM_LBUTTONUP, 0, MAKELPARAM(p.X, p.Y));
    return;
  }
  control->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inControl.X, inControl.Y));
}

void TqxCustomDBGrid::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  const TGridState state = GridState();
  TCustomGrid::MouseUp(Button, Shift, X, Y);
  auto* published = DynCast<TqxDBGrid>(this);
  if (state == gsColSizing && published && OnColWidthChanged)
    OnColWidthChanged(this, published->Patch.GetElement(2).AsInteger());
  if (state == gsRowSizing && published && FOptions.Contains(QO::dgRowResize) && FSizingIndex >= 0)
    RowSized(FSizingIndex);
  if (TitleClickColumn >= 0) TitleRelease(X, Y);
  TitleClickColumn = -1;
  TitleClickRow = -1;
  SkipTitleButtonClick = false;
  FSizingIndex = -1;
}

// A sized row sets RowHeightPercent for all data rows; a size that gives the
// same percent sets the row to the minimum height instead.
void TqxCustomDBGrid::RowSized(Integer ARow) {
  FPaintCanvas->Font()->Assign(Font());
  Integer h = FPaintCanvas->TextHeight(u"W") + 2;
  if (HaveAnyRowLines()) h += 1;
  Integer limit = ClientHeight() - 1;
  if (FOptions.Contains(QO::dgTitles)) limit -= RowHeights(0);
  const Integer height = std::min(RowHeights(ARow), limit);
  const Integer percent = std::max(height * 100 / std::max(h, 1), MinRowHeightPercent);
  if (percent == FRowHeightPercent) SetRowHeights(ARow, h * MinRowHeightPercent / 100);
  FRowHeightPercent = percent;
  LayoutModified();
}

// The release of a title press: a click on the pressed title (not after a
// drag) reports the field, or the group when the group part was released.
void TqxCustomDBGrid::TitleRelease(Integer X, Integer Y) {
  const TGridCoord c = MouseCoord(X, Y);
  const Integer col = TitleClickColumn, row = TitleClickRow;
  TitleClickColumn = -1;
  TitleClickGroupTitle = false;
  InvalidateTitles();
  if (c.X != col || c.Y != row || Y < 0 || SkipTitleButtonClick) return;
  if (!FDataLink->Active() || !FDataLink->GetField(col - FIndicatorOffset)) return;
  const String field = FieldName(col);
  const String group = ColumnByName(field)->GroupName();
  const TRect title = TitleCellRect(col, row);
  if (!group.empty() && Y < title.Top) {
    DoTitleButtonClick(group);
    return;
  }
  if (FShowSearchRow && Y >= SearchCellRect(col, row).Top) return;
  DoTitleButtonClick(field);
}

void TqxCustomDBGrid::DoTitleButtonClick(const String& AFieldName) {
  if (OnTitleButtonClick) OnTitleButtonClick(this, AFieldName);
}
