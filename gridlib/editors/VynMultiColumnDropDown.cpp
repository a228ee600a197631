/*
 * The multi-column picker: a drop-down edit whose window holds a grid (TVynColGrid) with one
 * header row and one row per item, each item's texts split over the defined columns. At each
 * opening BeforeDropDown has the grid copy the picker's columns, colours and sizes through
 * LoadFromDropDown and hooks the grid's events. Grid row r always shows item r - 1. A key or a
 * click in the grid reaches GridSelect through DoSelect, which chooses, closes and fires OnSelect;
 * a cancelled close puts back the item of the opening. SetItemIndex writes the item's
 * lookup-column text into the edit, and typed text is matched case-insensitively against a lookup
 * list built in Loaded.
 */
#include "gridlib/editors/VynMultiColumnDropDown.h"

#include <algorithm>
#include <cmath>

#include "gridlib/editors/DropDownCompletion.h"
#include "gridlib/editors/DropDownParts.h"
#include "platform/core/FlagScope.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/ImgList.h"

// Class information only; their items' properties are published with the items.
IMPLEMENT_CLASS(TDropDownColumns, TCollection)
IMPLEMENT_CLASS(TDropDownItems, TCollection)

namespace {

bool IsDesigning(const TComponent* C) { return C->ComponentState().Contains(TComponentStateItem::csDesigning); }

// The rows of the list in the order the style table gives them.
struct TMultiColumnStyle {
  TZUVStyle Style;
  TColor HeaderColor, HeaderColorTo;
  // When false the header font keeps its colour and FontColor is ignored.
  bool SetFontColor;
  TColor FontColor;
  // Passed to SetSelectionColorStyle, whose line colours the row's own LineColor and
  // FixedLineColor then overwrite.
  TSelectionColorStyle Selection;
  bool SystemSelection;  // scCustom with both selection colours the highlight
  TColor SelectionTextColor;
  TColor LineColor, FixedLineColor;
};

// The only system colours of the table, used by the two rows with SystemSelection.
constexpr TColor kSysHighlight = clHighlight, kSysHighlightText = clHighlightText, kSysBtnFace = clBtnFace;

// A style with no row here leaves everything but what the inherited SetComponentStyle sets
// untouched.
const TMultiColumnStyle kStyles[] = {
    {TZUVStyle::tsOffice2003Blue, 0xD68759, 0x933803, true, 0xFFFFFF, TSelectionColorStyle::scOffice2007, false, 0,
     0x962D00, 0x962D00},
    {TZUVStyle::tsOffice2003Silver, 0xBDA4A5, 0x957475, false, 0, TSelectionColorStyle::scOffice2007, false, 0,
     0x947C7C, 0x947C7C},
    {TZUVStyle::tsOffice2003Olive, 0x82C0AF, 0x447A63, false, 0, TSelectionColorStyle::scOffice2007, false, 0, 0x588060,
     0x588060},
    {TZUVStyle::tsOffice2003Classic, 0x808080, 0x808080, false, 0, TSelectionColorStyle::scOffice2007, false, 0,
     0x808080, 0x808080},
    {TZUVStyle::tsOffice2007Luna, 0xFFEFE3, 0xFFD2AF, true, 0x723708, TSelectionColorStyle::scOffice2007, false, 0,
     0xFFD2AF, 0xFFD2AF},
    {TZUVStyle::tsOffice2007Obsidian, 0xF2F1F0, 0xC9C2BD, true, 0x433C37, TSelectionColorStyle::scOffice2007, false, 0,
     0x5C534C, 0x5C534C},
    {TZUVStyle::tsWindowsXP, kSysBtnFace, kSysBtnFace, true, 0, TSelectionColorStyle::scCustom, true, kSysHighlightText,
     0xC0C0C0, 0},
    {TZUVStyle::tsWhidbey, 0xEBEEEF, 0x7E9898, true, 0xFFFFFF, TSelectionColorStyle::scOffice2007, false, 0, 0x962D00,
     0x962D00},
    {TZUVStyle::tsOffice2007Silver, 0xF8F7F6, 0xE8E0DB, true, 0x8B4215, TSelectionColorStyle::scOffice2007, false, 0,
     0x74706F, 0x74706F},
    {TZUVStyle::tsWindowsVista, 0xFFFDF9, 0xFFFAF0, true, 0, TSelectionColorStyle::scWindowsVista, false, 0, 0xFCF2DA,
     0xFCF2DA},
    {TZUVStyle::tsWindows7, 0xFDFBFA, 0xFDF3EB, true, 0, TSelectionColorStyle::scWindows7, false, 0, 0xFBD6B8,
     0xFBD6B8},
    {TZUVStyle::tsTerminal, kSysBtnFace, kSysBtnFace, true, 0, TSelectionColorStyle::scCustom, true, kSysHighlightText,
     0x808080, 0x808080},
};

// Text drawn with DrawText in R (or measured with DT_CALCRECT).
void CanvasDrawText(TCanvas* Canvas, const String& S, TRect& R, UINT Flags) {
  // DT_CALCRECT callers rely on DrawTextW writing the measured size back into R, which is why R is
  // passed by reference.
  DrawTextW(Canvas->Handle(), S.c_str(), static_cast<int>(S.size()), &R, Flags);
}

}  // namespace

// ---- Columns and items -----------------------------------------------------------------------------

TDropDownColumn::TDropDownColumn(TCollection* Collection) : TCollectionItem(Collection), FFont(new TFont()) {}

TDropDownColumn::~TDropDownColumn() { delete FFont; }

void TDropDownColumn::SetFont(TFont* Value) { FFont->Assign(Value); }

// Copies every field from another column, the font by value; any other source goes to the
// inherited assignment.
void TDropDownColumn::Assign(TPersistent* Source) {
  auto* c = DynCast<TDropDownColumn>(Source);
  if (!c) {
    TCollectionItem::Assign(Source);
    return;
  }
  FWidth = c->FWidth;
  FColor = c->FColor;
  FAlignment = c->FAlignment;
  FEllipsis = c->FEllipsis;
  FWordwrap = c->FWordwrap;
  FAutoSize = c->FAutoSize;
  FFont->Assign(c->FFont);
  FColumnType = c->FColumnType;
  FHeader = c->FHeader;
}

TDropDownItem::TDropDownItem(TCollection* Collection) : TCollectionItem(Collection), FText(new TStringList()) {}

TDropDownItem::~TDropDownItem() { delete FText; }

// Copies the image index and all column texts; any other source goes to the inherited assignment.
void TDropDownItem::Assign(TPersistent* Source) {
  auto* i = DynCast<TDropDownItem>(Source);
  if (!i) {
    TCollectionItem::Assign(Source);
    return;
  }
  FImageIndex = i->FImageIndex;
  FText->Assign(i->FText);
}

// False for a negative column or one past the item's last string, so TextOf then gives an empty
// text.
bool TDropDownItem::HasText(Integer Col) const { return Col >= 0 && Col < FText->Count(); }

String TDropDownItem::TextOf(Integer Col) const { return HasText(Col) ? FText->Strings(Col) : String(); }

// ---- The list ---------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TVynColGrid)
  MESSAGE_HANDLER(WM_KEYDOWN, HandleKeyDownMessage)
  MESSAGE_HANDLER(WM_GETDLGCODE, HandleGetDlgCodeMessage)
END_MESSAGE_MAP

TVynColGrid::TVynColGrid(TComponent* AOwner)
    : TStringGrid(AOwner), FColumns(new TDropDownColumns(this)), FHeaderFont(new TFont()) {
  // Row 0 is the header and there are no fixed columns; with DefaultDrawing off DrawCell paints
  // every cell.
  SetFixedRows(1);
  SetFixedCols(0);
  SetDefaultDrawing(false);
  SetBorderStyle(TBorderStyle::bsNone);
  SetCtl3D(false);
  SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect});
  // The base grid keeps no line spacing; DrawCell draws the lines inside each cell with
  // FGridLineWidth.
  TCustomGrid::SetGridLineWidth(0);
}

TVynColGrid::~TVynColGrid() {
  delete FHeaderFont;
  delete FColumns;
}

void TVynColGrid::SetHeaderFont(TFont* Value) { FHeaderFont->Assign(Value); }

// Re-setting the same list returns early, so the free notification is neither removed nor
// registered twice.
void TVynColGrid::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (FImages) FImages->FreeNotification(this);
}

void TVynColGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TStringGrid::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FImages) FImages = nullptr;
}

// True only while the grid sits on the drop-down window, whose canvas the autosizing measures
// with.
bool TVynColGrid::OnDropDownForm() const { return DynCast<TDropDownForm>(Parent()) != nullptr; }

// Works on the grid's own copy of the columns, so widths set by autosizing never reach the
// picker's Columns.
void TVynColGrid::LoadFromDropDown() {
  TVynMultiColumnDropDown* d = FDropDown;
  if (!d) return;
  FColumns->Assign(d->Columns());
  // At least one column even when the picker defines none; such a column draws with the header
  // font and no text.
  SetColCount(std::max(1, FColumns->Count()));
  // One row per item plus the header row.
  SetRowCount(d->Items()->Count() + 1);
  for (Integer i = 0; i < FColumns->Count(); ++i) SetColWidths(i, FColumns->Items(i)->Width());
  FLineColor = d->LineColor();
  FFixedLineColor = d->FixedLineColor();
  FHeaderColor = d->HeaderColor();
  FHeaderColorTo = d->HeaderColorTo();
  FHeaderHeight = d->HeaderHeight();
  FHeaderFont->Assign(d->HeaderFont());
  SetImages(d->Images());
  SetDefaultRowHeight(d->DropDownRowHeight());
  // Row 0 takes the header height; the item rows keep DropDownRowHeight unless AutoSizeRows
  // changes them.
  SetRowHeights(0, d->HeaderHeight());
  TGridOptions o = Options();
  if (d->ColumnSizing()) o.Include(goColSizing);
  else o.Exclude(goColSizing);
  SetOptions(o);
  // Columns are sized before rows because wrapped text is measured against the columns' widths.
  AutoSizeColumns();
  AutoSizeRows();
}

void TVynColGrid::AutoSizeColumns() {
  for (Integer i = 0; i < FColumns->Count(); ++i)
    if (FColumns->Items(i)->AutoSize()) AutoSizeColumn(i);
}

// Each row needs its image width + 4 (image column with an image) plus its text width + 6; the
// column takes the widest. Example: 16-wide images and a 50-pixel text give 16 + 4 + 50 + 6 = 76.
// With no items the width becomes 0.
void TVynColGrid::AutoSizeColumn(Integer Col) {
  if (!OnDropDownForm() || !FDropDown) return;
  TCanvas* canvas = static_cast<TDropDownForm*>(Parent())->Canvas();
  TDropDownColumn* column = FColumns->Items(Col);
  canvas->Font()->Assign(column->Font());
  TDropDownItems* items = FDropDown->Items();
  const bool imageColumn = column->ColumnType() == TColumnType::ctImage && FImages;
  Integer widest = 0;
  for (Integer r = 0; r < items->Count(); ++r) {
    TDropDownItem* item = items->Items(r);
    // A row without text in the column takes the image of the row before;
    // the first row has none before it.
    Integer image = item->ImageIndex();
    if (!item->HasText(Col)) image = r > 0 ? items->Items(r - 1)->ImageIndex() : -1;
    // The image counts only in a ctImage column and only when the grid has images.
    Integer w = imageColumn && image >= 0 ? FImages->Width() + 4 : 0;
    const String text = item->TextOf(Col);
    if (!text.empty()) {
      // A large box for single-line measuring; DT_CALCRECT replaces its size with the text's.
      TRect box{0, 0, 1000, 500};
      CanvasDrawText(canvas, text, box, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
      w += box.Width() + 6;
    }
    widest = std::max(widest, w);
  }
  column->SetWidth(widest);
  if (Col < ColCount()) SetColWidths(Col, widest);
}

// Runs only when some column wraps, and then sizes every item row from its wrapping columns alone.
void TVynColGrid::AutoSizeRows() {
  if (!OnDropDownForm() || !FDropDown) return;
  bool wrapped = false;
  for (Integer i = 0; i < FColumns->Count(); ++i) wrapped = wrapped || FColumns->Items(i)->Wordwrap();
  if (!wrapped) return;
  TCanvas* canvas = static_cast<TDropDownForm*>(Parent())->Canvas();
  TDropDownItems* items = FDropDown->Items();
  for (Integer r = 0; r < items->Count(); ++r) {
    TDropDownItem* item = items->Items(r);
    // 24 is the least height of an item row here, whatever DropDownRowHeight says. Example: a text
    // wrapping to two 13-pixel lines gives max(24, 26 + 6) = 32.
    Integer h = 24;
    for (Integer c = 0; c < FColumns->Count(); ++c) {
      TDropDownColumn* column = FColumns->Items(c);
      if (!column->Wordwrap()) continue;
      if (column->ColumnType() == TColumnType::ctImage && FImages && item->ImageIndex() >= 0)
        h = std::max(h, FImages->Height() + 6);
      canvas->Font()->Assign(column->Font());
      TRect box{0, 0, std::max(0, ColWidths(c)), 0};
      CanvasDrawText(canvas, item->TextOf(c), box, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
      h = std::max(h, box.Height() + 6);
    }
    // Row r + 1, since row 0 is the header.
    SetRowHeights(r + 1, h);
  }
}

// Sum of column widths, plus one border pixel each side for a single border, plus the scroll bar
// width when not every row is visible. Example: columns 80 and 120, no border, all rows visible:
// 200.
Integer TVynColGrid::GetNeededWidth() {
  const Integer border = BorderStyle() == TBorderStyle::bsSingle ? 1 : 0;
  Integer w = 2 * border;
  for (Integer i = 0; i < ColCount(); ++i) w += std::max(0, ColWidths(i));
  if (VisibleRowCount() + FixedRows() < RowCount()) w += GetSystemMetrics(SM_CXVSCROLL);
  return w;
}

void TVynColGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  TVynMultiColumnDropDown* d = FDropDown;
  TCanvas* canvas = Canvas();
  if (d && d->OnDropDownDrawItem) {
    d->OnDropDownDrawItem(d, ACol, ARow, canvas, ARect);
    return;
  }
  // Cell rectangle and sides
  TRect r{ARect.Left, ARect.Top, ARect.Left + std::max(0, ColWidths(ACol)), ARect.Top + std::max(0, RowHeights(ARow))};
  // Where the cell lies in the row for DrawSelectionBackground: 0 sole column, 1 first, 2 last, 3
  // in between.
  Integer sides = 3;
  if (ColCount() == 1) sides = 0;
  else if (ACol == 0) sides = 1;
  else if (ACol == ColCount() - 1) sides = 2;
  // Defaults of the item's look
  TColor background = Color();
  TAlignment alignment = TAlignment::taLeftJustify;
  bool wordwrap = false, ellipsis = false;
  // Defaults used for a cell with no matching column, such as the single column made when none are
  // defined.
  TFont* font = FHeaderFont;
  Integer image = -1;
  String text;
  TDropDownItem* item = nullptr;
  // Row 0 and rows past the items have no item; the check keeps ARow - 1 inside the items.
  if (d && ARow > 0 && ARow - 1 < d->Items()->Count()) item = d->Items()->Items(ARow - 1);
  TDropDownColumn* column = ACol < FColumns->Count() ? FColumns->Items(ACol) : nullptr;
  if (column) {
    background = column->Color();
    alignment = column->Alignment();
    wordwrap = column->Wordwrap();
    ellipsis = column->Ellipsis();
    font = column->Font();
    if (item) {
      if (column->ColumnType() == TColumnType::ctImage) image = item->ImageIndex();
      text = item->TextOf(ACol);
    }
  }
  // Item text event
  if (d && d->OnDropDownGetItemText) d->OnDropDownGetItemText(d, ACol, ARow, text);
  // Header or selected look
  const bool header = ARow == 0;
  const bool selected = !header && AState.Contains(gdSelected);
  if (header) {
    text = column ? column->Header() : String();
    image = -1;
    // A clNone in either header colour gives a flat fill with HeaderColor; otherwise a vertical
    // gradient, drawn by the picker or, without one, by DrawGradient.
    if (FHeaderColor == clNone || FHeaderColorTo == clNone) {
      canvas->Brush()->SetColor(FHeaderColor);
      canvas->FillRect(r);
    } else if (d) {
      d->DrawGradientBackground(canvas, FHeaderColor, FHeaderColorTo, 80, r, TGradientDirection::gdVertical);
    } else {
      DrawGradient(canvas, FHeaderColor, FHeaderColorTo, 80, r, false);
    }
  } else if (selected) {
    // Without a picker the selection is a plain fill in the active caption colour.
    if (d) {
      d->DrawSelectionBackground(canvas, r, background, sides);
    } else {
      canvas->Brush()->SetColor(clActiveCaption);
      canvas->FillRect(r);
    }
  } else {
    // Pen and brush share the background colour, so the rectangle fills the whole cell with no
    // visible frame.
    canvas->Brush()->SetColor(background);
    canvas->Pen()->SetColor(background);
    canvas->Pen()->SetWidth(1);
    canvas->Rectangle(r);
  }
  // Grid lines
  const TGridOptions o = Options();
  Integer c;
  bool horz, vert;
  if (header) {
    canvas->Pen()->SetColor(FFixedLineColor);
    canvas->Pen()->SetWidth(1);
    c = 1;
    horz = o.Contains(goFixedHorzLine);
    vert = o.Contains(goFixedVertLine);
  } else {
    if (FGridLineWidth > 0) {
      canvas->Pen()->SetColor(FLineColor);
      canvas->Pen()->SetWidth(FGridLineWidth);
    }
    // Half the line width rounded up, so a line of width w lies inside the cell's bottom and right
    // edges. Example: width 1 gives c = 1, the line on the last pixel row; width 3 gives c = 2.
    c = (FGridLineWidth + 1) / 2;
    horz = o.Contains(goHorzLine);
    vert = o.Contains(goVertLine);
  }
  // The header always gets its 1-pixel fixed lines (as the options allow); item rows only when
  // FGridLineWidth is above 0.
  if (header || FGridLineWidth > 0) {
    if (horz) {
      canvas->MoveTo(r.Left - c + 1, r.Bottom - c);
      canvas->LineTo(r.Right - c + 1, r.Bottom - c);
    }
    if (vert) {
      const Integer x = r.Right - c + (UseRightToLeftAlignment() ? 1 : 0);
      canvas->MoveTo(x, r.Bottom - c);
      canvas->LineTo(x, r.Top - c);
    }
  }
  // Inset by the lines
  r.Left += FGridLineWidth;
  r.Top += FGridLineWidth;
  r.Right -= FGridLineWidth;
  r.Bottom -= FGridLineWidth;
  if (image >= 0 && FImages) {
    // Centred vertically when the image is shorter than the cell, else at its top. Example: 20
    // high inside, 16-high image: drawn 2 below the top.
    const Integer y = FImages->Height() < r.Height() ? r.Top + (r.Height() - FImages->Height()) / 2 : r.Top;
    FImages->Draw(canvas, r.Left + 2, y, image, true);
    // Text starts 4 pixels after the image, or 2 from the edge when there is none.
    r.Left += FImages->Width() + 4;
  } else {
    r.Left += 2;
  }
  // Draw the text
  if (text.empty()) return;
  canvas->Font()->Assign(header ? FHeaderFont : font);
  if (selected && d) canvas->Font()->SetColor(d->SelectionTextColor());
  // A clear brush keeps the text from painting over the background just drawn; the brush is set
  // back to solid after.
  canvas->Brush()->SetStyle(TBrushStyle::bsClear);
  // DrawText applies DT_VCENTER only with DT_SINGLELINE, so wrapped text starts at the top of the
  // cell.
  UINT flags = DT_NOPREFIX | DT_EXPANDTABS | DT_VCENTER;
  if (alignment == TAlignment::taRightJustify) flags |= DT_RIGHT;
  else if (alignment == TAlignment::taCenter) flags |= DT_CENTER;
  else flags |= DT_LEFT;
  flags |= wordwrap ? (DT_WORDBREAK | DT_EDITCONTROL) : DT_SINGLELINE;
  if (ellipsis) flags |= DT_END_ELLIPSIS;
  CanvasDrawText(canvas, text, r, flags);
  canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
}

// Any key makes the current row count as chosen when the window closes accepted (see
// DoHideDropDown).
void TVynColGrid::KeyDown(Word& Key, TShiftState Shift) {
  FConfirmSelection = true;
  if (Shift.Contains(ssAlt) && (Key == VK_UP || Key == VK_DOWN)) {
    // Alt+Up/Down is handed to the picker's edit as its own key and then used up here.
    if (FDropDown && FDropDown->HandleAllocated()) SendMessageW(FDropDown->Handle(), WM_KEYDOWN, Key, 0);
    Key = 0;
    return;
  }
  // Saved because the grid's own handling may clear Key before Enter is checked.
  const Word key = Key;
  TStringGrid::KeyDown(Key, Shift);
  if (key == VK_RETURN) DoSelect();
}

void TVynColGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  FConfirmSelection = true;
  TStringGrid::MouseDown(Button, Shift, X, Y);
}

// Only a release over an item row selects; the header row and points outside the rows do nothing.
void TVynColGrid::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TStringGrid::MouseUp(Button, Shift, X, Y);
  Integer col = -1, row = -1;
  MouseToCell(X, Y, col, row);
  if (row >= FixedRows() && row < RowCount()) DoSelect();
}

// Turns off confirmation and, just while the grid scrolls, marks the move as the wheel's, so
// GridSelectCell leaves ItemIndex alone and an accepted close keeps the old item.
bool TVynColGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  FConfirmSelection = false;
  TFlagScope wheel(FMouseWheelSelection);
  return TStringGrid::DoMouseWheelDown(Shift, MousePos);
}

bool TVynColGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  FConfirmSelection = false;
  TFlagScope wheel(FMouseWheelSelection);
  return TStringGrid::DoMouseWheelUp(Shift, MousePos);
}

void TVynColGrid::DoSelect() {
  if (OnSelect) OnSelect(this);
}

void TVynColGrid::HandleKeyDownMessage(TWMKey& Message) {
  // Tab stays with the edit.
  if (Message.CharCode() == VK_TAB) return;
  InheritedMessage(Message);
}

// Asks for arrows and Tab so that dialog navigation does not take them from the grid.
void TVynColGrid::HandleGetDlgCodeMessage(TWMGetDlgCode& Message) {
  InheritedMessage(Message);
  Message.Result = Message.Result | DLGC_WANTARROWS | DLGC_WANTTAB;
}

// ---- The picker -----------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TVynMultiColumnDropDown)
  MESSAGE_HANDLER(WM_KEYDOWN, WMKeyDown)
END_MESSAGE_MAP

TVynMultiColumnDropDown::TVynMultiColumnDropDown(TComponent* AOwner)
    : TVynPickerDropDown(AOwner),
      FColumns(new TDropDownColumns(this)),
      FItems(new TDropDownItems(this)),
      FHeaderFont(new TFont()),
      FCompletion(std::make_unique<grideditors::TTypedCompletion>()) {
  // Defaults matching the published ones; the selection style also sets the line colours to
  // 0xF1EDEB and 0xD1BBA4.
  SetDropDownColor(0xFFFFFF);
  SetDropDownHeight(200);
  SetAutoSelect(true);
  SetSelectionColorStyle(TSelectionColorStyle::scOffice2007);
  // The framework's constructor made the window with its own version.
  if (!IsDesigning(this)) CreateDropDownForm();
}

// The grid is owned by the picker as a component and freed by the inherited destruction
// afterwards; clearing its events and back pointer keeps it from calling this picker once its
// members are deleted.
TVynMultiColumnDropDown::~TVynMultiColumnDropDown() {
  if (FGrid) {
    FGrid->OnSelect = TNotifyEvent();
    FGrid->OnSelectCell = TSelectCellEvent();
    FGrid->SetDropDown(nullptr);
  }
  delete FHeaderFont;
  delete FItems;
  delete FColumns;
}

void TVynMultiColumnDropDown::SetHeaderFont(TFont* Value) { FHeaderFont->Assign(Value); }

// The grid is made once and reused by later windows; 180 is only its first height.
void TVynMultiColumnDropDown::CreateDropDownForm() {
  TVynCustomDropDown::CreateDropDownForm();
  if (!DropDownForm()) return;
  if (!FGrid) {
    FGrid = new TVynColGrid(this);
    FGrid->SetParent(DropDownForm());
  }
  FGrid->SetDropDown(this);
  FGrid->SetBounds(0, 0, FGrid->Width(), 180);
  FGrid->SetColor(DropDownColor());
  FGrid->SetDoubleBuffered(true);
}

void TVynMultiColumnDropDown::BeforeDropDown() {
  TVynCustomDropDown::BeforeDropDown();
  if (DropDownForm()) DropDownForm()->SetCancelOnDeActivate(false);
  if (FGrid) {
    FGrid->LoadFromDropDown();
    FGrid->SetColor(DropDownColor());
    FGrid->OnSelectCell = TSelectCellEvent(this, &TVynMultiColumnDropDown::GridSelectCell);
    FGrid->OnSelect = TNotifyEvent(this, &TVynMultiColumnDropDown::GridSelect);
    // The grid row of the chosen item is ItemIndex + 1, past the header.
    const Integer row = FItemIndex + 1;
    if (row >= 0 && row < FGrid->RowCount()) FGrid->SetRow(row);
    TGridOptions o = FGrid->Options();
    o.Include(goThumbTracking);
    FGrid->SetOptions(o);
  }
  // The item put back when the window closes cancelled.
  FOldItemIndex = FItemIndex;
}

// With DropDownAutoWidth the window takes the grid's needed width plus both borders; the grid is
// freed from client alignment while it is sized and then fills the window again.
void TVynMultiColumnDropDown::UpdateDropDownSize() {
  TVynCustomDropDown::UpdateDropDownSize();
  if (!FDropDownAutoWidth || !DropDownForm() || !FGrid) return;
  FGrid->SetAlign(TAlign::alNone);
  FGrid->SetWidth(FGrid->GetNeededWidth());
  DropDownForm()->SetWidth(FGrid->Width() + 2 * DropDownBorderWidth());
  FGrid->SetAlign(TAlign::alClient);
}

void TVynMultiColumnDropDown::AdaptDropDownControl() {
  // The grid becomes the window's control before the inherited adaptation runs on it.
  SetControl(FGrid);
  TVynCustomDropDown::AdaptDropDownControl();
}

void TVynMultiColumnDropDown::DoShowDropDown() {
  TVynCustomDropDown::DoShowDropDown();
  SizeColumnsToDropDown();
}

// When the window is not showing only the inherited hide runs and ItemIndex is not touched.
void TVynMultiColumnDropDown::DoHideDropDown(bool Cancel) {
  if (!DropDownForm() || !DropDownForm()->Visible()) {
    TVynCustomDropDown::DoHideDropDown(Cancel);
    return;
  }
  TVynCustomDropDown::DoHideDropDown(Cancel);
  if (Cancel) {
    SetItemIndex(FOldItemIndex);
    return;
  }
  // The grid row becomes the item only after a key or click in the grid; after wheel-only moves
  // the old item stays. Either way it becomes the item a later cancel returns to.
  if (FGrid && FGrid->ConfirmSelection()) SetItemIndex(FGrid->Row() - 1);
  FOldItemIndex = FItemIndex;
}

// Without Alt these keys belong to the grid, which moves its own row.
void TVynMultiColumnDropDown::DropDownControlKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
  // The list pages and steps itself.
  if (!Shift.Contains(ssAlt) && (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN)) return;
  TVynCustomDropDown::DropDownControlKeyDown(Sender, Key, Shift);
}

void TVynMultiColumnDropDown::DropDownControlKeyUp(TObject* Sender, Word& Key, TShiftState Shift) {
  if (!Shift.Contains(ssAlt) && (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN)) return;
  TVynCustomDropDown::DropDownControlKeyUp(Sender, Key, Shift);
}

// The column widths follow the window while it is resized.
void TVynMultiColumnDropDown::DropDownFormSizing(TObject* Sender) {
  TVynCustomDropDown::DropDownFormSizing(Sender);
  SizeColumnsToDropDown();
}

void TVynMultiColumnDropDown::StepNext() {
  TVynCustomDropDown::StepNext();
  SelectNext();
}

void TVynMultiColumnDropDown::StepPrevious() {
  TVynCustomDropDown::StepPrevious();
  SelectPrevious();
}

// Sets only the line colours here; scCustom keeps them as they are.
void TVynMultiColumnDropDown::SetSelectionColorStyle(TSelectionColorStyle Value) {
  switch (Value) {
    case TSelectionColorStyle::scOffice2007:
      FLineColor = 0xF1EDEB;
      FFixedLineColor = 0xD1BBA4;
      break;
    case TSelectionColorStyle::scWindowsVista:
    case TSelectionColorStyle::scWindows7:
      FLineColor = 0xECECF0;
      FFixedLineColor = 0xD4D2D1;
      break;
    case TSelectionColorStyle::scCustom: break;
  }
  TVynCustomDropDown::SetSelectionColorStyle(Value);
}

// The row's line colours are written after SetSelectionColorStyle, so they win over the ones it
// sets.
void TVynMultiColumnDropDown::SetComponentStyle(TZUVStyle AStyle) {
  TVynCustomDropDown::SetComponentStyle(AStyle);
  for (const TMultiColumnStyle& s : kStyles) {
    if (s.Style != AStyle) continue;
    FHeaderColor = s.HeaderColor;
    FHeaderColorTo = s.HeaderColorTo;
    if (s.SetFontColor) FHeaderFont->SetColor(s.FontColor);
    SetSelectionColorStyle(s.Selection);
    // Both selection colours become the system highlight.
    if (s.SystemSelection) {
      SetSelectionColor(kSysHighlight);
      SetSelectionColorTo(kSysHighlight);
    }
    FSelectionTextColor = s.SelectionTextColor;
    FLineColor = s.LineColor;
    FFixedLineColor = s.FixedLineColor;
    return;
  }
}

// ---- Choosing -----------------------------------------------------------------------------------------

void TVynMultiColumnDropDown::SetItemIndex(Integer Value) {
  // An index at or past the item count is ignored; a negative one is stored as it is and empties
  // the edit. Example: with 3 items, 3 is ignored and -5 is stored.
  if (Value == FItemIndex || Value >= FItems->Count()) return;
  FItemIndex = Value;
  // An item with fewer texts than the lookup column writes an empty text.
  if (Value >= 0 && FLookupColumn >= 0) SetText(FItems->Items(Value)->TextOf(FLookupColumn));
  else SetText(String());
}

void TVynMultiColumnDropDown::SelectFirst() {
  if (FItems->Count() > 0) SetItemIndex(0);
}

void TVynMultiColumnDropDown::SelectLast() {
  if (FItems->Count() > 0) SetItemIndex(FItems->Count() - 1);
}

void TVynMultiColumnDropDown::SelectNext() {
  if (FItemIndex < 0) SelectFirst();
  else if (FItemIndex + 1 < FItems->Count()) SetItemIndex(FItemIndex + 1);
}

void TVynMultiColumnDropDown::SelectPrevious() {
  if (FItemIndex < 0) SelectFirst();
  else if (FItemIndex > 0) SetItemIndex(FItemIndex - 1);
}

// Ten items down, stopping at the last. Example: 15 items, index 8 moves to 14.
void TVynMultiColumnDropDown::SelectPageDown() {
  if (FItems->Count() == 0) return;
  if (FItemIndex < 0) SelectFirst();
  else SetItemIndex(std::min(FItemIndex + 10, FItems->Count() - 1));
}

// Ten items up, or the first when fewer than ten lie above. Example: 12 moves to 2, 7 moves to 0.
void TVynMultiColumnDropDown::SelectPageUp() {
  if (FItems->Count() == 0) return;
  if (FItemIndex < 10) SelectFirst();
  else SetItemIndex(FItemIndex - 10);
}

void TVynMultiColumnDropDown::GridSelectCell(TObject*, Integer, Integer ARow, bool&) {
  // The wheel moves only the highlight.
  if (FGrid && FGrid->MouseWheelSelection()) return;
  // Grid row ARow shows item ARow - 1.
  SetItemIndex(ARow - 1);
}

// DoHideDropDown applies the confirmed row again; OnSelect fires even when the item did not
// change.
void TVynMultiColumnDropDown::GridSelect(TObject*) {
  if (FGrid && FGrid->ConfirmSelection()) SetItemIndex(FGrid->Row() - 1);
  DoHideDropDown(false);
  if (OnSelect) OnSelect(this);
}

// Spreads the window's width over the columns in the ratio of their defined widths. Example:
// widths 80 and 120, window 402, no scroll bar: total 201, factor 2, widths 160 and 240.
void TVynMultiColumnDropDown::SizeColumnsToDropDown() {
  if (!FColumnSizeWithDropDown || !FGrid || !DropDownForm()) return;
  FGrid->SetScrollBars(TScrollStyle::ssVertical);
  if (FColumns->Count() == 0) return;
  // Starts at 1, so the factor is a little below room / sum of widths.
  double total = 1;
  for (Integer i = 0; i < FColumns->Count(); ++i) total += FColumns->Items(i)->Width();
  Integer room = DropDownForm()->Width();
  if (FGrid->VisibleRowCount() + FGrid->FixedRows() < FGrid->RowCount()) room -= GetSystemMetrics(SM_CXVSCROLL);
  // A sum of negative widths leaves nothing to spread by.
  if (total == 0) return;
  const double factor = room / total;
  double carry = 0;
  // Stops at whichever runs out first, the grid's columns or the picker's.
  for (Integer i = 0; i < FGrid->ColCount() && i < FColumns->Count(); ++i) {
    const double exact = factor * FColumns->Items(i)->Width();
    Integer w = grideditors::RoundHalfEven(exact);
    // Rounding losses add up in carry; once it passes 1 the column gets one more pixel.
    carry += exact - w;
    if (carry > 1) {
      ++w;
      carry -= 1;
    }
    FGrid->SetColWidths(i, std::max(0, w));
  }
}

// ---- Typing --------------------------------------------------------------------------------------------

void TVynMultiColumnDropDown::UpdateLookupList() {
  // With no lookup column or no items the list is left as it was.
  if (FLookupColumn < 0 || FItems->Count() == 0) return;
  FLookupItems.clear();
  FCompletion->Reset();
  FLookupItems.reserve(FItems->Count());
  // In item order, so an index into the list is also the item's index.
  for (Integer i = 0; i < FItems->Count(); ++i) FLookupItems.push_back(FItems->Items(i)->TextOf(FLookupColumn));
}

void TVynMultiColumnDropDown::Loaded() {
  TVynCustomDropDown::Loaded();
  UpdateLookupList();
}

// The first entry equal to S ignoring case, or -1. Example: "berlin" finds "Berlin".
Integer TVynMultiColumnDropDown::LookupIndexOf(const String& S) const {
  const String key = AnsiUpperCase(S);
  for (std::size_t i = 0; i < FLookupItems.size(); ++i)
    if (AnsiUpperCase(FLookupItems[i]) == key) return static_cast<Integer>(i);
  return -1;
}

void TVynMultiColumnDropDown::Change() {
  TVynCustomDropDown::Change();
  // Completion runs only in work mode, that is while typing.
  if (IsDesigning(this) || !FWorkMode) return;
  SetModifiedState(TCustomMaskEdit::GetText() != FOldValue);
  FCompletion->Run(this, FLookupItems, FMatchCase, FItemIndex);
}

void TVynMultiColumnDropDown::KeyDown(Word& Key, TShiftState Shift) {
  if (FLookupColumn < 0 || FItems->Count() == 0) {
    TVynCustomDropDown::KeyDown(Key, Shift);
    return;
  }
  // Backspace, Delete and Escape leave work mode so Change runs no completion for them; Enter
  // leaves the mode as it was.
  if (Key == VK_BACK || Key == VK_DELETE || Key == VK_ESCAPE) FWorkMode = false;
  else if (Key != VK_RETURN) FWorkMode = true;
  if (Key == VK_RETURN) EnterLookup();
  TVynCustomDropDown::KeyDown(Key, Shift);
  // After Escape the item becomes the one whose lookup text equals the edit's text, or -1.
  if (Key == VK_ESCAPE) SetItemIndex(LookupIndexOf(TCustomMaskEdit::GetText()));
}

// On an exact match ignoring case the edit takes the item's own spelling, the item is chosen and
// Change runs for the new text.
void TVynMultiColumnDropDown::EnterLookup() {
  if (FLookupColumn < 0 || FItems->Count() == 0) return;
  const Integer i = LookupIndexOf(TCustomMaskEdit::GetText());
  if (i < 0) return;
  SetText(FLookupItems[i]);
  SetItemIndex(i);
  Change();
}

void TVynMultiColumnDropDown::KeyPress(Char& Key) {
  // With ReturnIsTab the Enter character is used up here and goes no further.
  if (ReturnIsTab() && Key == u'\r') {
    Key = 0;
    return;
  }
  TVynCustomDropDown::KeyPress(Key);
}

void TVynMultiColumnDropDown::KeyUp(Word& Key, TShiftState Shift) {
  if (Key == VK_RETURN && ReturnIsTab()) return;
  TVynCustomDropDown::KeyUp(Key, Shift);
}

void TVynMultiColumnDropDown::WMKeyDown(TWMKey& Message) {
  const Word key = Message.CharCode();
  // With ReturnIsTab the framework's key handling turns Enter into a Tab
  // (posted to the edit) before KeyDown sees it: the lookup runs first.
  if (key == VK_RETURN && ReturnIsTab() && GetKeyState(VK_CONTROL) >= 0) {
    FWorkMode = true;
    EnterLookup();
  }
  HandleKeyDownMessage(Message);
  // Nothing moves while the picker is disabled or Alt is held.
  if (!Enabled() || GetKeyState(VK_MENU) < 0) return;
  switch (key) {
    case VK_PRIOR: SelectPageUp(); break;
    case VK_NEXT: SelectPageDown(); break;
    case VK_END:
      // Home and End choose only when the editor is off; otherwise they stay with the edit's
      // caret.
      if (!EditorEnabled()) SelectLast();
      break;
    case VK_HOME:
      if (!EditorEnabled()) SelectFirst();
      break;
    case VK_UP: SelectPrevious(); break;
    case VK_DOWN: SelectNext(); break;
    default: break;
  }
}
