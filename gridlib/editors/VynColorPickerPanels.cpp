// The colour picker's three panels: the palette, the cube and the spectrum.
#include <vector>

#include "gridlib/editors/VynColorPickerDropDown.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Icons.h"
#include "platform/ui/ExtCtrls.h"

// ---- TColorBoxItem, TColorBoxAppearance -----------------------------------------------------------

void TColorBoxItem::SetColor(TColor Value) {
  // Returning early on an unchanged colour means the owning collection's OnChange fires only for
  // real changes; it fires only when the item belongs to a TColorBoxItems collection that has a
  // handler.
  if (FColor == Value) return;
  FColor = Value;
  auto* items = DynCast<TColorBoxItems>(Collection());
  if (items && items->OnChange) items->OnChange(items);
}

// The colour goes through SetColor, so copying a different colour raises the collection's
// OnChange, while the enabled flag is copied without any notification; any other source type goes
// to the base Assign.
void TColorBoxItem::Assign(TPersistent* Source) {
  auto* s = DynCast<TColorBoxItem>(Source);
  if (!s) {
    TCollectionItem::Assign(Source);
    return;
  }
  SetColor(s->FColor);
  FEnabled = s->FEnabled;
}

// Only the five frame colours are copied; a source of another type is passed to the base Assign.
void TColorBoxAppearance::Assign(TPersistent* Source) {
  auto* s = DynCast<TColorBoxAppearance>(Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  FBorderColor = s->FBorderColor;
  FOuterBorderColorHot = s->FOuterBorderColorHot;
  FInnerBorderColorHot = s->FInnerBorderColorHot;
  FOuterBorderColorSelected = s->FOuterBorderColorSelected;
  FInnerBorderColorSelected = s->FInnerBorderColorSelected;
}

// Assigning from a default-constructed instance restores every frame colour to its initial value;
// the const_cast only fits Assign's parameter type, because Assign reads from the source.
void TColorBoxAppearance::Reset() {
  const TColorBoxAppearance initial;
  Assign(const_cast<TColorBoxAppearance*>(&initial));
}

void TVynCustomColorSelectorPanel::SetPanelSize(Integer AWidth, Integer AHeight) {
  SetHeight(AHeight);
  SetWidth(AWidth);
}

// ---- TCustomColorSelector: the palette ------------------------------------------------------------

BEGIN_MESSAGE_MAP(TCustomColorSelector)
  MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
END_MESSAGE_MAP

namespace {

// One palette row: ten colours that share a position, which sets the row's vertical spacing in
// UpdateItemsPosition and its border shape in DrawItem.
struct TPaletteRow {
  TItemPos Pos;
  TColor Colors[10];
};

// Six rows of ten: one stand-alone row, then a top row, three middle rows and a bottom row, which
// together draw as joined columns.
constexpr TPaletteRow kPalette[] = {
    {TItemPos::ipStandAlone,
     {0xFFFFFF, 0x000000, 0xE1ECEE, 0x7D491F, 0xBD814F, 0x4D50C0, 0x59BB9B, 0xA26480, 0xC6AC4B, 0x4696F7}},
    {TItemPos::ipTop,
     {0xF2F2F2, 0x7F7F7F, 0xC3D9DD, 0x8CD9C6, 0xF1E5DB, 0xDBDCF2, 0xDDF1EB, 0xECE0E5, 0xF3EEDB, 0xDAEAFD}},
    {TItemPos::ipMiddle,
     {0xD8D8D8, 0x595959, 0x97BDC4, 0xE2B38D, 0xE4CCB8, 0xB7B9E5, 0xBCE3D7, 0xD9C1CC, 0xE8DDB7, 0xB5D5FB}},
    {TItemPos::ipMiddle,
     {0xBFBFBF, 0x3F3F3F, 0x538993, 0xD48D54, 0xD7B395, 0x9496D9, 0x9BD6C3, 0xC7A2B2, 0xDCCD92, 0x8FC0FA}},
    {TItemPos::ipMiddle,
     {0xA5A5A5, 0x262626, 0x294449, 0x5D3617, 0x926036, 0x343795, 0x3C9276, 0x7A495F, 0x9B8531, 0x096CE3}},
    {TItemPos::ipBottom,
     {0x7F7F7F, 0x0C0C0C, 0x101B1D, 0x3E240F, 0x614024, 0x232463, 0x28614F, 0x51313F, 0x675820, 0x064897}},
};

// Draws a polyline through the points in order; it dereferences the first point, so the list must
// not be empty (every call here passes at least two).
void Line(TCanvas* C, std::initializer_list<TPoint> Points) {
  auto p = Points.begin();
  C->MoveTo(p->X, p->Y);
  for (++p; p != Points.end(); ++p) C->LineTo(p->X, p->Y);
}

// Clearing the brush draws only the outline and keeps the fill underneath; the brush is set back
// to solid so later fills are not left hollow, but the pen settings stay changed.
void ClearBrushOutline(TCanvas* C, const TRect& R, TColor Color) {
  C->Brush()->SetStyle(TBrushStyle::bsClear);
  C->Pen()->SetStyle(TPenStyle::psSolid);
  C->Pen()->SetWidth(1);
  C->Pen()->SetColor(Color);
  C->Rectangle(R);
  C->Brush()->SetStyle(TBrushStyle::bsSolid);
}

}  // namespace

// The selector owns both the appearance and the item collection and frees them in its destructor.
TCustomColorSelector::TCustomColorSelector(TComponent* AOwner)
    : TVynCustomColorSelectorPanel(AOwner),
      FColorBoxAppearance(new TColorBoxAppearance),
      FItems(new TColorBoxItems(this)) {
  SetParentColor(true);
  SetItemColorStyle(TSelectionColorStyle::scOffice2007);
}

TCustomColorSelector::~TCustomColorSelector() {
  delete FItems;
  FItems = nullptr;
  delete FColorBoxAppearance;
  FColorBoxAppearance = nullptr;
}

// Rebuilds the 60 boxes row by row, copying each row's position onto its boxes; their rectangles
// are not set here and come from UpdateItemsPosition.
void TCustomColorSelector::FillPalette() {
  FItems->Clear();
  for (const TPaletteRow& row : kPalette) {
    for (TColor c : row.Colors) {
      TColorBoxItem* box = FItems->Add();
      box->SetColor(c);
      box->SetColorBoxPos(row.Pos);
    }
  }
}

// This setter and the three below re-lay the boxes only when the value actually changes.
void TCustomColorSelector::SetColumnGap(Integer Value) {
  if (FColumnGap == Value) return;
  FColumnGap = Value;
  UpdateItemsPosition();
}

void TCustomColorSelector::SetColumns(Integer Value) {
  if (FColumns == Value) return;
  FColumns = Value;
  UpdateItemsPosition();
}

void TCustomColorSelector::SetColorBoxHeight(Integer Value) {
  if (FColorBoxHeight == Value) return;
  FColorBoxHeight = Value;
  UpdateItemsPosition();
}

void TCustomColorSelector::SetColorBoxWidth(Integer Value) {
  if (FColorBoxWidth == Value) return;
  FColorBoxWidth = Value;
  UpdateItemsPosition();
}

// Choosing scCustom keeps whatever frame colours were set; every other style restores the
// defaults.
void TCustomColorSelector::SetItemColorStyle(TSelectionColorStyle Value) {
  if (FItemColorStyle == Value) return;
  FItemColorStyle = Value;
  // The three named styles share one set of frame colours.
  if (Value != TSelectionColorStyle::scCustom) FColorBoxAppearance->Reset();
}

// The client rectangle, inset by FOffSetX on the left and right and by FOffSetY on the top and
// bottom.
void TCustomColorSelector::GetItemsRect(TRect& R) {
  R = ClientRect();
  R.Left += FOffSetX;
  R.Right -= FOffSetX;
  R.Top += FOffSetY;
  R.Bottom -= FOffSetY;
}

void TCustomColorSelector::GetItemSize(TSize& Size) { Size = {FColorBoxWidth, FColorBoxHeight}; }

// Worked example with 10 columns, 13x13 boxes, a gap of 2 and offsets of 4: the stand-alone row
// sits at y=4 with x running 4, 19, ... 139; the next row starts at y=4+13+2=19, and later rows
// follow every 13 pixels with no gap, so they touch. The last box is at (139, 71), which gives a
// height of 71+13+4=88 and a width of 139+13+4+1=157; the extra pixel leaves room for the right
// border line.
void TCustomColorSelector::UpdateItemsPosition() {
  // With no boxes the panel falls back to a fixed 100x50 size.
  if (FItems->Count() == 0) {
    SetPanelSize(100, 50);
    return;
  }
  // The boxes are about to move, so the hot index would no longer match the box under the pointer.
  FItemHot = -1;
  TSize size;
  GetItemSize(size);
  TRect r;
  GetItemsRect(r);
  Integer x = r.Left, y = r.Top, column = 0, widest = 0;
  // Whether the current row holds a stand-alone box: a gap follows it.
  bool standAlone = false;
  const Integer last = FItems->Count() - 1;
  for (Integer i = 0; i <= last; ++i) {
    TColorBoxItem* box = FItems->Items(i);
    box->SetRect(TRect{x, y, x + size.cx, y + size.cy});
    ++column;
    // Stopping before the position advances leaves x and y at the last box's origin, which the
    // size calculation below uses.
    if (i == last) break;
    if (box->ColorBoxPos() == TItemPos::ipStandAlone) standAlone = true;
    if (column >= FColumns) {
      widest = std::max(widest, x);
      x = r.Left;
      // FColumnGap also serves as the vertical gap, but only below a row that holds a stand-alone
      // box.
      y += size.cy + (standAlone ? FColumnGap : 0);
      standAlone = false;
      column = 0;
    } else {
      x += size.cx + FColumnGap;
    }
  }
  widest = std::max(widest, x);
  SetHeight(y + size.cy + r.Top);
  SetWidth(widest + size.cx + r.Left + 1);
}

// Without a window handle nothing is invalidated; with one, the box area is erased on the next
// paint, so a frame that was removed disappears.
void TCustomColorSelector::InvalidateItem(Integer Index) {
  if (!ValidIndex(Index) || !HandleAllocated()) return;
  const RECT r = FItems->Items(Index)->Rect();
  InvalidateRect(Handle(), &r, TRUE);
}

void TCustomColorSelector::GetItemRect(Integer Index, TRect& R) {
  if (ValidIndex(Index)) R = FItems->Items(Index)->Rect();
  else R = {-1, -1, -1, -1};
}

// Uses a half-open test on each box rectangle and returns the first hit, or -1; disabled boxes are
// also returned, so callers check Enabled themselves.
Integer TCustomColorSelector::ItemAtPos(Integer X, Integer Y) {
  for (Integer i = 0; i < FItems->Count(); ++i) {
    const TRect& r = FItems->Items(i)->Rect();
    if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) return i;
  }
  return -1;
}

void TCustomColorSelector::DrawItem(Integer Index, TCanvas* Canvas) {
  if (!ValidIndex(Index) || !Canvas) return;
  TColorBoxItem* box = FItems->Items(Index);
  const TRect r = box->Rect();
  // A box whose left and right edges are both negative, such as the {-1,...} rectangle, is not
  // drawn.
  if (r.Left < 0 && r.Right < 0) return;
  TColorBoxAppearance* a = FColorBoxAppearance;
  const bool hot = Index == FItemHot, selected = Index == FItemIndex;
  TColor outer = a->BorderColor(), inner = clNone;
  if (hot) {
    outer = a->OuterBorderColorHot();
    inner = a->InnerBorderColorHot();
  }
  // Checked after hot, so a box that is both hot and selected shows the selection frame.
  if (selected) {
    outer = a->OuterBorderColorSelected();
    inner = a->InnerBorderColorSelected();
  }
  Canvas->Pen()->SetStyle(TPenStyle::psSolid);
  Canvas->Pen()->SetWidth(1);
  // A box coloured clNone gets no fill, only its border.
  if (box->Color() != clNone) {
    Canvas->Pen()->SetColor(box->Color());
    Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    Canvas->Brush()->SetColor(box->Color());
    Canvas->Rectangle(r);
  }
  // Hot or selected boxes get an outer frame on the box edge and an inner frame one pixel inside
  // it, and skip the plain border.
  if (hot || selected) {
    if (outer != clNone) ClearBrushOutline(Canvas, r, outer);
    if (inner != clNone) ClearBrushOutline(Canvas, TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, inner);
    return;
  }
  // Right and bottom lines lie one pixel outside the filled box; joined
  // rows draw only the sides, the top and bottom rows close the column.
  Canvas->Pen()->SetColor(a->BorderColor());
  const Integer L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
  switch (box->ColorBoxPos()) {
    case TItemPos::ipStandAlone: Line(Canvas, {{L, B}, {L, T}, {R, T}, {R, B}, {L, B}}); break;
    case TItemPos::ipTop: Line(Canvas, {{L, B}, {L, T}, {R, T}, {R, B}}); break;
    case TItemPos::ipMiddle:
      Line(Canvas, {{L, T}, {L, B}});
      Line(Canvas, {{R, T}, {R, B}});
      break;
    case TItemPos::ipBottom:
      Line(Canvas, {{L, T}, {L, B}, {R, B}});
      // LineTo leaves out its end point, so the bottom line stops short of (R, B); running the
      // right side to B+1 fills that corner.
      Line(Canvas, {{R, T}, {R, B + 1}});
      break;
  }
}

void TCustomColorSelector::Paint() {
  TVynCustomColorSelectorPanel::Paint();
  for (Integer i = 0; i < FItems->Count(); ++i) DrawItem(i, Canvas());
}

// A disabled box cannot be selected, and an index of -1 clears the selection.
void TCustomColorSelector::SetItemIndex(Integer Value) {
  if (ValidIndex(Value) && !FItems->Items(Value)->Enabled()) return;
  // Checked before anything is stored: an index past the last box raises
  // the list index error and leaves the selection as it was.
  TColorBoxItem* box = Value >= 0 ? FItems->Items(Value) : nullptr;
  const Integer old = FItemIndex;
  if (old >= 0 && old != Value) {
    FItemIndex = -1;
    InvalidateItem(old);
  }
  FItemIndex = Value;
  // Clearing the selection stops here, so FSelectedColor keeps its last value and OnItemSelect
  // does not fire.
  if (!box) return;
  FSelectedColor = box->Color();
  if (HandleAllocated()) DrawItem(Value, Canvas());
  // There is no same-index check, so selecting the current box again still fires OnItemSelect.
  if (OnItemSelect) OnItemSelect(this);
}

// A disabled box never becomes hot; -1 removes the hot state.
void TCustomColorSelector::SetItemHot(Integer Value) {
  if (Value == FItemHot || (ValidIndex(Value) && !FItems->Items(Value)->Enabled())) return;
  const Integer old = FItemHot;
  FItemHot = -1;
  if (old >= 0) InvalidateItem(old);
  FItemHot = Value;
  if (Value >= 0 && HandleAllocated()) DrawItem(Value, Canvas());
}

// If no box has the colour, the selection is cleared but FSelectedColor still keeps the value,
// because SetItemIndex(-1) never writes it. If the first matching box is disabled, SetItemIndex
// refuses it and the old selection stays.
void TCustomColorSelector::SetSelectedColor(TColor Value) {
  if (Value == FSelectedColor) return;
  if (Value == clNone) SetItemIndex(-1);
  FSelectedColor = Value;
  // The first box of that colour (the palette holds 0x7F7F7F twice).
  for (Integer i = 0; i < FItems->Count(); ++i) {
    if (FItems->Items(i)->Color() == Value) {
      SetItemIndex(i);
      return;
    }
  }
  SetItemIndex(-1);
}

void TCustomColorSelector::SelectFirst() {
  if (FItems->Count() > 0) SetItemIndex(0);
}

void TCustomColorSelector::SelectLast() {
  if (FItems->Count() > 0) SetItemIndex(FItems->Count() - 1);
}

// With no selection this moves to the first box; at the last box it stays put.
void TCustomColorSelector::SelectNext() {
  if (FItemIndex < 0) {
    if (FItems->Count() > 0) SetItemIndex(0);
  } else if (FItemIndex + 1 < FItems->Count()) {
    SetItemIndex(FItemIndex + 1);
  }
}

// Stops at the first box and does nothing when no box is selected.
void TCustomColorSelector::SelectPrevious() {
  if (FItemIndex > 0) SetItemIndex(FItemIndex - 1);
}

// The same stepping as SelectNext and SelectPrevious, applied to the hot box.
void TCustomColorSelector::HotNext() {
  if (FItemHot < 0) {
    if (FItems->Count() > 0) SetItemHot(0);
  } else if (FItemHot + 1 < FItems->Count()) {
    SetItemHot(FItemHot + 1);
  }
}

void TCustomColorSelector::HotPrevious() {
  if (FItemHot > 0) SetItemHot(FItemHot - 1);
}

// Left and Right move one box unless the editor is enabled and the list is closed. Up and Down
// move one box while the list is closed and a whole row while it is dropped down: with 10 columns,
// Down from 15 goes to 25, and Down from 55 would reach 65 and is ignored. With no selection, both
// keys go to box 0.
void TCustomColorSelector::SelectorKeyDown(Word Key, bool EditorEnabled, bool DroppedDown) {
  if (!Enabled()) return;
  const Integer count = FItems->Count();
  switch (Key) {
    case VK_PRIOR:
    case VK_HOME: SelectFirst(); break;
    case VK_NEXT:
    case VK_END: SelectLast(); break;
    case VK_LEFT:
      if (!(EditorEnabled && !DroppedDown)) SelectPrevious();
      break;
    case VK_RIGHT:
      if (!(EditorEnabled && !DroppedDown)) SelectNext();
      break;
    case VK_UP:
    case VK_DOWN: {
      if (!DroppedDown) {
        if (Key == VK_UP) SelectPrevious();
        else SelectNext();
        break;
      }
      const Integer step = Key == VK_UP ? -FColumns : FColumns;
      const Integer i = FItemIndex < 0 ? 0 : FItemIndex + step;
      if (i >= 0 && i < count) SetItemIndex(i);
      break;
    }
    default: break;
  }
}

// A click outside every box, or on a disabled box, keeps the current selection.
void TCustomColorSelector::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TVynCustomColorSelectorPanel::MouseDown(Button, Shift, X, Y);
  const Integer i = ItemAtPos(X, Y);
  if (i >= 0 && FItems->Items(i)->Enabled()) SetItemIndex(i);
}

// Over a gap or a disabled box the hot state is cleared.
void TCustomColorSelector::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TVynCustomColorSelectorPanel::MouseMove(Shift, X, Y);
  const Integer i = ItemAtPos(X, Y);
  SetItemHot(i >= 0 && FItems->Items(i)->Enabled() ? i : -1);
}

// When the pointer leaves the panel, no box stays hot.
void TCustomColorSelector::CMMouseLeave(TMessage& Message) {
  InheritedMessage(Message);
  SetItemHot(-1);
}

// ---- TVynColorCubePanel -----------------------------------------------------------------------------

namespace {

// The cube's colours, row after row (rows of 7, 8, ... 13, ... 8, 7 cells).
constexpr TColor kCubeColors[TVynColorCubePanel::CellCount] = {
    0x663300, 0x996633, 0xCC6633, 0x993300, 0x990000, 0xCC0000, 0x660000,                                          //
    0x666600, 0x996600, 0xCC9900, 0xCC6600, 0xCC3300, 0xFF0000, 0xFF3333, 0x993333,                                //
    0x808000, 0x999900, 0xCCCC33, 0xFFCC00, 0xFF9900, 0xFF6600, 0xFF6633, 0xCC3333, 0x996666,                      //
    0x669933, 0x99CC00, 0xCCFF00, 0xFFFF00, 0xFFCC33, 0xFF9933, 0xFF9966, 0xFF6666, 0xFF0066, 0xCC0066,            //
    0x339933, 0x66CC00, 0x99FF00, 0xCCFF66, 0xFFFF66, 0xFFCC66, 0xFFCC99, 0xFF9999, 0xFF6699, 0xFF3399, 0xFF0099,  //
    0x006600, 0x00CC00, 0x00FF00, 0x99FF66, 0xCCFF99, 0xFFFFCC, 0xFFECCC, 0xFFCCCC, 0xFF99CC, 0xFF66CC, 0xFF00CC,
    0xCC0099,  //
    0x003300, 0x008000, 0x33CC33, 0x66FF66, 0x99FF99, 0xCCFFCC, 0xFFFFFF, 0xFFCCFF, 0xFF99FF, 0xFF66FF, 0xFF00FF,
    0xCC00CC, 0x660066,  //
    0x006633, 0x009900, 0x33FF66, 0x66FF99, 0x99FFCC, 0xCCFFFF, 0xCCCCFF, 0xCC99FF, 0xCC66FF, 0xCC33FF, 0x9900CC,
    0x800080,                                                                                                      //
    0x003333, 0x009966, 0x33FF99, 0x66FFCC, 0x99FFFF, 0x99CCFF, 0x9999FF, 0x9966FF, 0x9933FF, 0x9933CC, 0x990099,  //
    0x336666, 0x00CC99, 0x33FFCC, 0x66FFFF, 0x66CCFF, 0x6699FF, 0x807CFF, 0x6600FF, 0x9300D6, 0x663399,            //
    0x008080, 0x00CCCC, 0x00FFFF, 0x00CCFF, 0x3399FF, 0x0066FF, 0x5050FF, 0x6600CC, 0x330066,                      //
    0x336699, 0x0099CC, 0x0099FF, 0x0066CC, 0x0033FF, 0x0000FF, 0x0000CC, 0x330099,                                //
    0x003366, 0x006699, 0x0033CC, 0x003399, 0x000099, 0x000080, 0x2100A5,                                          //
};

// A hexagon with a point at the top and the bottom.
void DrawHexagon(TCanvas* C, TPoint Center, Integer W, Integer V) {
  // With W=6 and V=3 around (55, 20), the vertices are (49,17), (55,14), (61,17), (61,23), (55,26)
  // and (49,23): 12 pixels wide and 12 tall.
  const Integer x = Center.X, y = Center.Y;
  C->Polygon({{x - W, y - V}, {x, y - 2 * V}, {x + W, y - V}, {x + W, y + V}, {x, y + 2 * V}, {x - W, y + V}});
}

// Two nested outlines over the existing fill: the given colour at 5x3 and white at 4x2; afterwards
// the brush is solid again.
void DrawCellFrame(TCanvas* C, TPoint Center, TColor Outer) {
  C->Brush()->SetStyle(TBrushStyle::bsClear);
  C->Pen()->SetColor(Outer);
  DrawHexagon(C, Center, 5, 3);
  C->Pen()->SetColor(0xFFFFFF);
  DrawHexagon(C, Center, 4, 2);
  C->Brush()->SetStyle(TBrushStyle::bsSolid);
}

}  // namespace

TVynColorCubePanel::TVynColorCubePanel(TComponent* AOwner) : TVynCustomColorSelectorPanel(AOwner) {
  BuildCube();
  SetShowRGBHint(true);
}

// Row r holds r+6 cells up to row 7 and 20-r after it, 127 in total, placed 10 pixels apart in y
// and 12 apart in x, with each row shifted by half a cell. Row 1 has 7 cells at y=20 with x from
// 55 to 127; row 7 has 13 cells at y=80 with x from 19 to 163; row 13 repeats row 1 at y=140. The
// cells are stored from position 0, while other methods use cell numbers from 1 through Cell.
void TVynColorCubePanel::BuildCube() {
  FCubeSize = {6, 3};
  Integer n = 0;
  for (Integer row = 1; row <= 13; ++row) {
    const Integer cells = row <= 7 ? row + 6 : 20 - row;
    const Integer y = 20 + 10 * (row - 1);
    Integer x = row <= 7 ? 55 - FCubeSize.cx * (row - 1) : 19 + FCubeSize.cx * (row - 7);
    for (Integer i = 0; i < cells; ++i, ++n, x += 2 * FCubeSize.cx) {
      FCubeCells[n].Center = {x, y};
      FCubeCells[n].Color = kCubeColors[n];
    }
  }
}

// The 182x160 size encloses the outermost hexagons, which reach x=169 and y=146.
void TVynColorCubePanel::ResetHot() {
  FHotIndex = -1;
  SetPanelSize(182, 160);
}

// An index in the range 1..CellCount is stored as given, without checking its colour. Otherwise
// the first cell with that colour is chosen; when none matches, the index is -1 but the colour is
// still kept.
void TVynColorCubePanel::SetSelected(TColor Color, Integer Index) {
  FSelectedColor = Color;
  if (Index >= 1 && Index <= CellCount) {
    FSelectedIndex = Index;
    return;
  }
  FSelectedIndex = -1;
  for (Integer i = 1; i <= CellCount; ++i) {
    if (Cell(i).Color == Color) {
      FSelectedIndex = i;
      return;
    }
  }
}

void TVynColorCubePanel::SetShowRGBHint(bool Value) {
  FShowRGBHint = Value;
  SetShowHint(Value);
}

// The hit test uses a circle of radius FCubeSize.cx around the centre, not the hexagon, so
// neighbouring circles overlap: (61, 20) is 6 pixels from both (55, 20) and (67, 20) and falls in
// both.
bool TVynColorCubePanel::PointInCell(Integer I, TPoint P) const {
  const TPoint c = Cell(I).Center;
  const Integer dx = c.X - P.X, dy = c.Y - P.Y;
  return dx * dx + dy * dy <= FCubeSize.cx * FCubeSize.cx;
}

// The lowest-numbered cell wins where hit circles overlap; -1 means no cell.
Integer TVynColorCubePanel::CellAtPos(Integer X, Integer Y) const {
  for (Integer i = 1; i <= CellCount; ++i)
    if (PointInCell(i, {X, Y})) return i;
  return -1;
}

// The pen matches the fill so the hexagon has no visible edge; the selected frame is drawn after
// the hot one and covers it.
void TVynColorCubePanel::DrawCellOn(TCanvas* C, Integer I) {
  const TCubeCell& cell = Cell(I);
  C->Pen()->SetStyle(TPenStyle::psSolid);
  C->Pen()->SetWidth(1);
  C->Pen()->SetColor(cell.Color);
  C->Brush()->SetStyle(TBrushStyle::bsSolid);
  C->Brush()->SetColor(cell.Color);
  DrawHexagon(C, cell.Center, FCubeSize.cx, FCubeSize.cy);
  if (I == FHotIndex) DrawCellFrame(C, cell.Center, 0x0000FF);
  if (I == FSelectedIndex) DrawCellFrame(C, cell.Center, 0x000000);
}

// Draws straight onto the canvas, outside a paint cycle, and only for a valid cell number when a
// window handle exists.
void TVynColorCubePanel::DrawCell(Integer I) {
  if (I < 1 || I > CellCount || !HandleAllocated()) return;
  DrawCellOn(Canvas(), I);
}

void TVynColorCubePanel::Paint() {
  TVynCustomColorSelectorPanel::Paint();
  for (Integer i = 1; i <= CellCount; ++i) DrawCellOn(Canvas(), i);
}

// The index is cleared before the old cell is redrawn, because DrawCell reads FSelectedIndex;
// without that, the old cell would keep its frame.
void TVynColorCubePanel::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TVynCustomColorSelectorPanel::MouseDown(Button, Shift, X, Y);
  const Integer i = CellAtPos(X, Y);
  if (i < 1) return;
  if (FSelectedIndex > 0) {
    const Integer old = FSelectedIndex;
    FSelectedIndex = -1;
    DrawCell(old);
  }
  SetSelected(Cell(i).Color, i);
  DrawCell(i);
  if (OnSelect) OnSelect(this);
}

void TVynColorCubePanel::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TVynCustomColorSelectorPanel::MouseMove(Shift, X, Y);
  const Integer i = CellAtPos(X, Y);
  if (i >= 1) {
    if (i == FHotIndex) return;
    const Integer old = FHotIndex;
    // The hot index changes before the old cell is redrawn, so that cell is drawn without its hot
    // frame.
    FHotIndex = i;
    if (old > 0) DrawCell(old);
    DrawCell(i);
    if (FShowRGBHint) {
      const TColor c = Cell(i).Color;
      // TColor keeps red in the low byte, green in the next and blue in the third.
      SetHint(Format(u"Red: %d,  Green: %d,  Blue: %d", {c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF}));
      Application->CancelHint();
    }
  } else if (FShowRGBHint) {
    // The hot cell keeps its frame.
    SetHint(String());
    Application->CancelHint();
  }
}

// Every mouse release over the panel, even off a cell, asks the owner to hide it.
void TVynColorCubePanel::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TVynCustomColorSelectorPanel::MouseUp(Button, Shift, X, Y);
  if (OnShouldHide) OnShouldHide(this);
}

// ---- TVynColorSpectrumPanel -------------------------------------------------------------------------

TVynColorSpectrumPanel::TVynColorSpectrumPanel(TComponent* AOwner)
    : TVynCustomColorSelectorPanel(AOwner), FSpectrumImage(new TImage(this)) {
  FSpectrumImage->SetParent(this);
  FSpectrumImage->SetBounds(0, 0, 128, 128);
  // The 128x128 image shows a bitmap loaded from the module's resources; the three image mouse
  // handlers below drive the hot and selected swatches.
  FSpectrumImage->Picture()->Bitmap()->LoadFromResourceName(HInstance, u"ZUV_SPECTRUM");
  FSpectrumImage->OnMouseDown = TMouseEvent(this, &TVynColorSpectrumPanel::ImageMouseDown);
  FSpectrumImage->OnMouseMove = TMouseMoveEvent(this, &TVynColorSpectrumPanel::ImageMouseMove);
  FSpectrumImage->OnMouseUp = TMouseEvent(this, &TVynColorSpectrumPanel::ImageMouseUp);
  HCURSOR pipette = LoadCursor(HInstance, u"ZUV_POINTER");
  // A missing cursor resource aborts construction with EResNotFound; otherwise the cursor is
  // registered under PipetteCursor and used over the image.
  if (!pipette) throw EResNotFound(Format(u"Resource %s not found", {String(u"ZUV_POINTER")}));
  Screen->SetCursors(PipetteCursor, pipette);
  FSpectrumImage->SetCursor(PipetteCursor);
}

// With the 128-pixel image in a 150x174 panel: L=11, T=10, the selected swatch is {10,146,73,166}
// and the hot swatch is {77,146,140,166}, side by side under the image.
void TVynColorSpectrumPanel::UpdateLayout() {
  SetPanelSize(150, 174);
  TImage* p = FSpectrumImage;
  p->SetLeft((Width() - p->Width()) / 2);
  p->SetTop(10);
  const Integer L = p->Left(), T = p->Top(), W = p->Width(), H = p->Height();
  FSelectedRect = TRect{L - 1, T + H + 8, L + W / 2 - 2, T + H + 28};
  FHotRect = TRect{FSelectedRect.Right + 4, FSelectedRect.Top, L + W + 1, FSelectedRect.Bottom};
  FHotColor = clNone;
  Invalidate();
}

// A grey frame one pixel outside S, then a white-edged fill of S itself; clNone fills with the
// panel's colour.
void TVynColorSpectrumPanel::DrawSwatch(TCanvas* C, const TRect& S, TColor Color) {
  ClearBrushOutline(C, TRect{S.Left - 1, S.Top - 1, S.Right + 1, S.Bottom + 1}, 0x808080);
  C->Pen()->SetColor(0xFFFFFF);
  if (Color == clNone) {
    // No colour yet: the frame alone, over the panel's own colour.
    C->Brush()->SetColor(this->Color());
  } else {
    C->Brush()->SetColor(Color);
  }
  C->Brush()->SetStyle(TBrushStyle::bsSolid);
  C->Rectangle(S);
}

void TVynColorSpectrumPanel::DrawHotSwatch() {
  if (HandleAllocated()) DrawSwatch(Canvas(), FHotRect, FHotColor);
}

void TVynColorSpectrumPanel::DrawSelectedSwatch() {
  if (HandleAllocated()) DrawSwatch(Canvas(), FSelectedRect, FSelectedColor);
}

void TVynColorSpectrumPanel::Paint() {
  TVynCustomColorSelectorPanel::Paint();
  TCanvas* c = Canvas();
  const TImage* p = FSpectrumImage;
  const Integer L = p->Left(), T = p->Top(), W = p->Width(), H = p->Height();
  // A white frame just around the image, then a grey one a pixel further out.
  ClearBrushOutline(c, TRect{L - 1, T - 1, L + W + 1, T + H + 1}, 0xFFFFFF);
  ClearBrushOutline(c, TRect{L - 2, T - 2, L + W + 2, T + H + 2}, 0x808080);
  DrawSwatch(c, FSelectedRect, FSelectedColor);
  DrawSwatch(c, FHotRect, FHotColor);
}

void TVynColorSpectrumPanel::ImageMouseMove(TObject*, TShiftState, Integer X, Integer Y) {
  // The colour the panel shows there (the picture as drawn).
  FHotColor = Canvas()->Pixels(FSpectrumImage->Left() + X, FSpectrumImage->Top() + Y);
  DrawHotSwatch();
}

void TVynColorSpectrumPanel::ImageMouseDown(TObject*, TMouseButton, TShiftState, Integer, Integer) {
  // The selection takes the last hot colour, the one read by the most recent move over the image;
  // after UpdateLayout and before any move, this is clNone.
  FSelectedColor = FHotColor;
  DrawSelectedSwatch();
  if (OnSelect) OnSelect(this);
}

void TVynColorSpectrumPanel::ImageMouseUp(TObject*, TMouseButton, TShiftState, Integer, Integer) {
  // Both releasing over the image and releasing over the panel ask the owner to hide.
  if (OnShouldHide) OnShouldHide(this);
}

void TVynColorSpectrumPanel::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TVynCustomColorSelectorPanel::MouseUp(Button, Shift, X, Y);
  if (OnShouldHide) OnShouldHide(this);
}
