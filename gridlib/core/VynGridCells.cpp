// TVynStringGrid: counts, fixed areas, footer calculation, typed cells,
// headers, cell access and per-cell attributes.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/QyrHTMLE.h"
#include "gridlib/render/VynUtil.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Windows.h"

// ---- Counts -----------------------------------------------------------------------------

void TVynStringGrid::SetRowCount(Integer Value) {
  // When the grid holds only its fixed rows, the fixed row is kept and the selection is hidden,
  // the selection is shown again before the count changes.
  if (RowCount() == FixedRows() && FixedRowAlways() && St().FSelHidden) UnHideSelection();
  const Integer old = RowCount();
  // The footer row's texts and records are taken before the count changes
  // (a store without rows beyond the count would lose them otherwise). The
  // row operations place it themselves.
  const bool footer = St().FFloatingFooter && St().FFloatingFooter->Visible() && Value != old && !St().FPlacingRows;
  // One text and one object per column of the old last row, captured for every column of
  // AllColCount. The loop below walks the same number of columns, even if the count changes
  // meanwhile.
  std::vector<String> texts;
  std::vector<TObject*> objects;
  if (footer) {
    for (Integer c = 0; c < AllColCount(); ++c) {
      texts.push_back(GetCellsDirect(c, old - 1));
      objects.push_back(GetObjectsDirect(c, old - 1));
    }
  }
  // From here RowCount() reports the new count, so old keeps the footer row's previous index (old
  // - 1).
  TCustomGrid::SetRowCount(Value);
  // Growing past the remembered minimum puts the fixed rows back to FFixedRowsMin, so a grid kept
  // at one fixed row regains the requested number.
  if (FixedRowAlways() && RowCount() > St().FFixedRowsMin)
    TCustomGrid::SetFixedRows(std::min(St().FFixedRowsMin, RowCount() - 1));
  // FMaxRowCount only grows, so it holds the largest count ever requested. FNormalRowCount takes
  // the requested Value, not the RowCount() the base class settled on.
  St().FMaxRowCount = std::max(St().FMaxRowCount, Value);
  FNormalRowCount = Value;
  InvalidateFooterPanel();
  UpdateScrollBarsAlways(false);
  if (footer) MoveFooterRow(old, RowCount());
  if (footer) {
    const Integer last = RowCount() - 1;
    // Each column's footer cell moves from old - 1 to the new last row. For example, shrinking
    // from 10 to 6 rows moves row 9's texts and records to row 5.
    for (Integer c = 0; c < static_cast<Integer>(texts.size()); ++c) {
      // The old row drops its references; a record the new last row held
      // is freed unless it is the one moving in.
      SetObjectsDirect(c, old - 1, nullptr);
      SetCellsDirect(c, old - 1, String());
      TObject* moving = objects[c];
      if (TCellProperties* there = CellRecord(c, last); there && there != moving) ClearCellProperties(c, last);
      SetObjectsDirect(c, last, moving);
      SetCellsDirect(c, last, texts[c]);
    }
    // All footer columns are recomputed, because the data rows above the footer changed.
    CalcFooter(-1);
  }
}

void TVynStringGrid::MoveFooterRow(Integer, Integer) {}

void TVynStringGrid::SetColCount(Integer Value) {
  TCustomGrid::SetColCount(Value);
  if (FixedColAlways() && ColCount() > St().FFixedColsMin)
    TCustomGrid::SetFixedCols(std::min(St().FFixedColsMin, ColCount() - 1));
  // FMaxColCount only grows, like FMaxRowCount.
  St().FMaxColCount = std::max(St().FMaxColCount, Value);
  InvalidateFooterPanel();
  SetBounds(Left(), Top(), Width(), Height());
  UpdateScrollBarsAlways(false);
}

Integer TVynStringGrid::FixedRows() const {
  const Integer n = TCustomGrid::FixedRows();
  // With FixedRowAlways, a base count of 0 is reported as 1. A base count of 2 is reported as 2.
  return n == 0 && FixedRowAlways() ? 1 : n;
}

void TVynStringGrid::SetFixedRows(Integer Value) {
  // With FixedRowAlways, at least one non-fixed row stays. For example, RowCount 3 and Value 5
  // give 2 fixed rows.
  if (Value >= RowCount() && FixedRowAlways()) TCustomGrid::SetFixedRows(RowCount() - 1);
  else TCustomGrid::SetFixedRows(Value);
  // The requested Value, not the clamped one, becomes the minimum that SetRowCount restores.
  // Values streamed in while loading are not recorded.
  if (!ComponentState().Contains(TComponentStateItem::csLoading)) St().FFixedRowsMin = Value;
}

Integer TVynStringGrid::FixedCols() const {
  const Integer n = TCustomGrid::FixedCols();
  return n == 0 && FixedColAlways() ? 1 : n;
}

void TVynStringGrid::SetFixedCols(Integer Value) {
  TCustomGrid::SetFixedCols(Value);
  if (!ComponentState().Contains(TComponentStateItem::csLoading)) St().FFixedColsMin = Value;
}

void TVynStringGrid::SetFixedColWidth(Integer Value) {
  if (ComponentState().Contains(TComponentStateItem::csLoading) || Value == DefaultColWidth()) return;
  // The loop uses the base class's fixed-column count, so the reported extra column under
  // FixedColAlways gets no width. A value equal to DefaultColWidth changes nothing here.
  for (Integer c = 0; c < TCustomGrid::FixedCols(); ++c) SetColWidths(c, Value);
}

void TVynStringGrid::SetFixedRowHeight(Integer Value) {
  // The height is stored even while loading, so it is available after loading ends.
  St().FFixedRowHeight = Value;
  if (ComponentState().Contains(TComponentStateItem::csLoading)) return;
  if (Value == DefaultRowHeight()) {
    // A height equal to the default goes through SetDefaultRowHeight, which also resizes the
    // floating footer, instead of setting each fixed row.
    SetDefaultRowHeight(Value);
    return;
  }
  for (Integer r = 0; r < TCustomGrid::FixedRows(); ++r) SetRowHeights(r, Value);
}

void TVynStringGrid::SetDefaultRowHeight(Integer Value) {
  TCustomGrid::SetDefaultRowHeight(Value);
  // At design time the fixed-row height follows the default height.
  if (ComponentState().Contains(TComponentStateItem::csDesigning)) St().FFixedRowHeight = Value;
  if (St().FFloatingFooter) {
    St().FFloatingFooter->SetHeight(Value);
    // The footer panel's height follows only while the floating footer is visible. The footer
    // itself always follows.
    if (St().FFloatingFooter->Visible()) St().FFooterPanel->SetHeight(Value);
  }
}

void TVynStringGrid::SetFixedFooters(Integer Value) {
  St().FFixedFooters = Value;
  Invalidate();
}

void TVynStringGrid::SetFixedRightCols(Integer Value) {
  St().FFixedRightCols = Value;
  Invalidate();
}

void TVynStringGrid::InvalidateFooterPanel() {
  if (St().FFooterPanel) St().FFooterPanel->Invalidate();
}

void TVynStringGrid::LastRowCellChanged() { InvalidateFooterPanel(); }

// ---- Footer ----------------------------------------------------------------------------------

void TVynStringGrid::CalcFooter(Integer ACol) { CalcFloatingFooter(ACol); }

void TVynStringGrid::CalcFloatingFooter(Integer ACol) {
  // Calculation happens only for a visible footer in the fsFixedLastRow style with calculation
  // enabled. The other styles keep their text.
  if (!St().FFloatingFooter->Visible() || St().FFloatingFooter->FooterStyle() != TFooterStyle::fsFixedLastRow ||
      !St().FFloatingFooter->EnableCalculation())
    return;
  // ACol -1 means every column from 0 to AllColCount() - 1. Any other value limits the work to
  // that one column.
  const Integer first = ACol == -1 ? 0 : ACol;
  const Integer lastCol = ACol == -1 ? AllColCount() - 1 : ACol;
  const Integer last = RowCount() - 1;
  for (Integer c = first; c <= lastCol; ++c) {
    TCellProperties* p = CellRecord(c, last);
    // The calculation type lives in the footer cell's record, so a footer cell without a record is
    // left alone.
    if (!p) continue;
    const Integer h = St().FFloatingFooter->CalculateHiddenRows() ? NumHiddenRows() : 0;
    // The rows above the footer, real rows when the hidden ones count: the
    // range says so, rather than being guessed from its end.
    const Integer from = FixedRows(), to = RowCount() - 2 + h;
    auto calc = [&](TColumnCalc kind) { return ColumnCalc(c, from, to, kind, h > 0); };
    switch (p->CalcType()) {
      case TColumnCalcType::acSUM: SetCellFloat(c, last, calc(TColumnCalc::Sum)); break;
      case TColumnCalcType::acAVG:
        // The average is the sum divided by the row count of the range, for example sum 40 over
        // rows 1..8 gives 5. An empty range (to < from) yields 0 instead of a division by zero.
        SetCellFloat(c, last, to < from ? 0.0 : calc(TColumnCalc::Sum) / (to - from + 1));
        break;
      case TColumnCalcType::acMIN: SetCellFloat(c, last, calc(TColumnCalc::Min)); break;
      case TColumnCalcType::acMAX: SetCellFloat(c, last, calc(TColumnCalc::Max)); break;
      // The count is the number of data rows, for example 10 - 1 - 1 + 0 = 8.
      case TColumnCalcType::acCOUNT: SetCellInt(c, last, RowCount() - 1 - FixedRows() + h); break;
      case TColumnCalcType::acCUSTOM: {
        String value;
        // The grid's own handler takes precedence over the footer's. When neither handler is set,
        // the value stays empty and the footer cell is cleared.
        if (OnCalcFooter) OnCalcFooter(this, c, RowCount() - 1 + h, value);
        else if (St().FFloatingFooter->OnCalcFooter)
          St().FFloatingFooter->OnCalcFooter(this, c, RowCount() - 1 + h, value);
        SetCell(c, last, value);
        break;
      }
      default:
        // acNONE and acSPREAD keep their text.
        break;
    }
  }
}

// ---- Typed cells ------------------------------------------------------------------------------

namespace {

// The text as ASCII bytes; false when it is empty, holds anything beyond
// ASCII or starts with a blank (no number then).
bool NumberBytes(const String& S, std::string& Out) {
  if (S.empty()) return false;
  Out.clear();
  for (Char ch : S) {
    // Any character above 127 rejects the text, so a number is never narrowed from wider
    // characters.
    if (ch > 127) return false;
    Out.push_back(static_cast<char>(ch));
  }
  // A leading blank is rejected because strtoll and strtod would otherwise skip it silently.
  return !std::isspace(static_cast<unsigned char>(Out[0]));
}

bool ParseInteger(const String& S, Integer& Out) {
  std::string a;
  if (!NumberBytes(S, a)) return false;
  // errno is reset first because strtoll reports overflow only through errno.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(a.c_str(), &end, 10);
  // Trailing characters fail the parse (for example "12a"), as do values outside 32 bits (for
  // example "2147483648").
  if (errno || *end || v < INT32_MIN || v > INT32_MAX) return false;
  Out = static_cast<Integer>(v);
  return true;
}

bool ParseFloat(const String& S, double& Out) {
  std::string a;
  if (!NumberBytes(S, a)) return false;
  // Plain decimal notation only (no hexadecimal, infinities or NaN).
  for (char ch : a)
    if (!(std::isdigit(static_cast<unsigned char>(ch)) || ch == '.' || ch == '-' || ch == '+' || ch == 'e' ||
          ch == 'E'))
      return false;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(a.c_str(), &end);
  // strtod also reports a result in the subnormal range as out of range;
  // that value is still the number written, as the editors read it. Only
  // overflow and underflow to zero lose it.
  if ((errno == ERANGE && v == 0) || *end || !std::isfinite(v)) return false;
  Out = v;
  return true;
}

}  // namespace

Integer TVynStringGrid::GetCellInt(Integer ACol, Integer ARow) {
  String s = Trim(GetCell(ACol, ARow));
  // The text is trimmed first. A blank cell or a lone minus sign reads as 0 rather than raising.
  if (s.empty() || s == u"-") return 0;
  Integer v = 0;
  // Text such as "4.2" raises instead of being truncated.
  if (!ParseInteger(s, v)) throw EVynGridError(u"Cell does not contain integer value");
  return v;
}

void TVynStringGrid::SetCellInt(Integer ACol, Integer ARow, Integer Value) {
  SetCell(ACol, ARow, IntToStr(Value));
  // With hidden columns, the real index differs from the displayed one, so the displayed cell is
  // repainted explicitly.
  if (NumHiddenColumns() > 0) RepaintCell(DisplColIndex(ACol), ARow);
}

namespace {
double CellTextToFloat(const String& Text) {
  const String t = Trim(Text);
  if (t.empty() || t == u"-") return 0;
  // Text that normalises to nothing (letters only) is no number.
  const String s = NormalizeNumberText(t);
  double v = 0;
  if (!ParseFloat(s, v)) throw EVynGridError(u"Cell does not contain a float value");
  return v;
}
}  // namespace

double TVynStringGrid::GetCellFloat(Integer ACol, Integer ARow) { return CellTextToFloat(GetCell(ACol, ARow)); }

// Unlike GetCellFloat, this reads through GetAllCell, so the row index may name a hidden row.
double TVynStringGrid::GetAllCellFloat(Integer ACol, Integer ARow) { return CellTextToFloat(GetAllCell(ACol, ARow)); }

void TVynStringGrid::SetCellFloat(Integer ACol, Integer ARow, double Value) {
  // Formatted first: an unfit format raises before anything is written.
  const String text = Format(FloatFormat(), {Value});
  SetCell(ACol, ARow, text);
}

String TVynStringGrid::GetFormattedCellText(Integer ACol, Integer ARow) {
  String text = GetCell(ACol, ARow);
  // Without the handler, the stored text is returned unchanged.
  if (!OnGetFloatFormat) return text;
  bool isFloat = NumberTextKind(text) != ntkNotANumber;
  String format = FloatFormat();
  // The handler can change both the format and whether the text counts as a number.
  OnGetFloatFormat(this, ACol, ARow, isFloat, format);
  if (!isFloat) return text;
  try {
    // A format containing the letter 'd' anywhere formats the cell as an integer. Any other format
    // formats it as a float.
    if (format.find(u'd') == String::npos) return Format(format, {GetCellFloat(ACol, ARow)});
    return Format(format, {GetCellInt(ACol, ARow)});
  } catch (Exception&) {
    // Any parse or format failure falls back to the raw text. For example, "3.5" under an integer
    // format fails in GetCellInt and stays "3.5".
    return text;
  }
}

// ---- Used cells, borders, points -----------------------------------------------------------------

TGridRect TVynStringGrid::GetUsedCells() {
  // Per column, the first non-empty cell from the top and the last from the
  // bottom: a filled column costs two reads, an empty one a full scan.
  Integer minC = -1, minR = -1, maxC = -1, maxR = -1;
  for (Integer c = 0; c < ColCount(); ++c) {
    Integer first = 0;
    while (first < RowCount() && GetCell(c, first).empty()) ++first;
    // A column with no text adds nothing to the bounds.
    if (first == RowCount()) continue;
    Integer last = RowCount() - 1;
    while (last > first && GetCell(c, last).empty()) --last;
    if (minC < 0) minC = c;
    maxC = c;
    minR = minR < 0 ? first : std::min(minR, first);
    maxR = std::max(maxR, last);
  }
  // A grid with no text at all yields the rectangle 0,0,0,0.
  if (minC < 0) return {0, 0, 0, 0};
  return {minC, minR, maxC, maxR};
}

bool TVynStringGrid::IsOnFixedSizingBorder(Integer X, Integer Y) {
  Integer c = -1, r = -1;
  MouseToCell(X, Y, c, r);
  if (c < 0 || r < 0) return false;
  const TRect R = CellRect(c, r);
  bool result = false;
  // The test includes the row at index FixedRows(), one past the fixed rows. Being within 4 pixels
  // of the cell's left or right edge counts as on the border.
  if (r <= FixedRows() && Options().Contains(goColSizing))
    result = std::abs(X - R.Left) < 4 || std::abs(X - R.Right) < 4;
  // When both tests apply, the row-sizing result replaces the column-sizing one.
  if (c <= FixedCols() && Options().Contains(goRowSizing))
    result = std::abs(Y - R.Top) < 4 || std::abs(Y - R.Bottom) < 4;
  return result;
}

void TVynStringGrid::ScreenToCell(TPoint pt, Integer& ACol, Integer& ARow) {
  const TPoint p = ScreenToClient(pt);
  MouseToCell(p.X, p.Y, ACol, ARow);
}

// ---- Headers --------------------------------------------------------------------------------------

void TVynStringGrid::SetColumnHeaders(TStrings* Value) {
  // Row 0 is cleared first, so headers from a longer previous list do not remain.
  if (FixedRows() > 0) ClearColumnHeaders();
  St().FColumnHeaders->Assign(Value);  // the list's change handler shows them
  ShowColumnHeaders();
}

void TVynStringGrid::SetRowHeaders(TStrings* Value) {
  // Row headers are cleared beforehand only at design time.
  if (ComponentState().Contains(TComponentStateItem::csDesigning) && FixedCols() > 0) ClearRowHeaders();
  St().FRowHeaders->Assign(Value);
  ShowRowHeaders();
}

void TVynStringGrid::ClearColumnHeaders() {
  for (Integer c = 0; c < ColCount(); ++c) SetCell(c, 0, String());
}

void TVynStringGrid::ShowColumnHeaders() {
  if (FixedRows() <= 0) return;
  // The loop stops at the shorter of the list and the column count. Extra headers are ignored.
  for (Integer i = 0; i < St().FColumnHeaders->Count() && i < AllColCount(); ++i)
    SetCell(i, 0, BackslashNToCR(St().FColumnHeaders->Strings(i)));
}

void TVynStringGrid::ClearRowHeaders() {
  for (Integer r = 0; r < RowCount(); ++r) SetCell(0, r, String());
}

void TVynStringGrid::ShowRowHeaders() {
  if (FixedCols() <= 0) return;
  // The loop stops at the shorter of the list and the row count.
  for (Integer i = 0; i < St().FRowHeaders->Count() && i < RowCount(); ++i)
    SetCell(0, i, BackslashNToCR(St().FRowHeaders->Strings(i)));
}

void TVynStringGrid::ColumnHeadersListChanged(TObject*) { ShowColumnHeaders(); }
void TVynStringGrid::RowHeadersListChanged(TObject*) { ShowRowHeaders(); }

// ---- Cell access ------------------------------------------------------------------------------------

String TVynStringGrid::GetEditText(Integer ACol, Integer ARow) {
  St().FNoEditChange = true;
  const Integer real = RealColIndex(ACol);
  // The plain editor is right-aligned for right-aligned cells (its window
  // is made again when that changes).
  if (TVynInplaceEdit* e = NormalEdit()) {
    // Only the low byte of the cell alignment is compared with right justification.
    const bool right = (GetCellAlignment(real, ARow) & 0xFF) == static_cast<Word>(TAlignment::taRightJustify);
    // The alignment is set only when it differs, since changing it rebuilds the editor's window.
    if (e->VAlign() != right) e->SetVAlign(right);
  }
  const TPoint b = BaseCell(real, ARow);
  String text = TBaseGrid::GetEditText(b.X, b.Y);
  // Markup tags are stripped from the edit text unless EditWithTags is set.
  if (!EditWithTags()) text = MarkupToPlainText(text);
  return text;
}

void TVynStringGrid::SetEditText(Integer ACol, Integer ARow, const String& Value) {
  // The displayed column is mapped to its real index and then to its base cell before writing.
  const TPoint b = BaseCell(RealColIndex(ACol), ARow);
  TBaseGrid::SetEditText(b.X, b.Y, Value);
}

String TVynStringGrid::GetEditMask(Integer ACol, Integer ARow) {
  String mask = EditMask();
  if (OnGetEditMask) OnGetEditMask(this, ACol, ARow, mask);
  return mask;
}

String TVynStringGrid::GetCurrentCell() {
  const TPoint b = BaseCell(RealColIndex(Col()), Row());
  // This returns the stored text. GetCurrentDisplText below goes through GetCell instead.
  return GetCellsDirect(b.X, b.Y);
}

void TVynStringGrid::SetCurrentCell(const String& Value) {
  const TPoint b = BaseCell(RealColIndex(Col()), Row());
  SetCell(b.X, b.Y, Value);
}

String TVynStringGrid::GetCurrentDisplText() {
  const TPoint b = BaseCell(RealColIndex(Col()), Row());
  return GetCell(b.X, b.Y);
}

void TVynStringGrid::SetCurrentEditText(const String& Value) {
  const TPoint b = BaseCell(RealColIndex(Col()), Row());
  // SetEditText expects a displayed column and maps it to a real one again, so the real base
  // column is converted back to its display index first.
  SetEditText(RealToDisplayCol(b.X), b.Y, Value);
}

TStrings* TVynStringGrid::GetHiddenRowStrings(Integer ARow) {
  TGridItems* items = HiddenItems();
  // A linear search over the hidden items. It returns nullptr when ARow is not hidden.
  for (Integer i = 0; i < items->Count(); ++i) {
    auto* item = static_cast<TGridItem*>(items->Items(i));
    if (item->Idx() == ARow) return item->Items();
  }
  return nullptr;
}

String TVynStringGrid::GetAllCell(Integer ACol, Integer ARow) {
  if (IsHiddenRow(ARow)) {
    TStrings* s = GetHiddenRowStrings(ARow);
    // A hidden row's column outside its stored strings reads as empty.
    if (!s || ACol < 0 || ACol >= s->Count()) return String();
    String v = s->Strings(ACol);
    GetDisplText(ACol, ARow, v);
    return v;
  }
  // ARow is a real row index, so a visible row is first mapped to its displayed position.
  return GetCell(ACol, RealToDisplayRow(ARow));
}

TObject* TVynStringGrid::GetAllObject(Integer ACol, Integer ARow) {
  if (IsHiddenRow(ARow)) {
    TStrings* s = GetHiddenRowStrings(ARow);
    return s && ACol >= 0 && ACol < s->Count() ? s->Objects(ACol) : nullptr;
  }
  return GetObjectsDirect(ACol, RealToDisplayRow(ARow));
}

String TVynStringGrid::GetCellPlainText(Integer ACol, Integer ARow) { return MarkupToPlainText(GetCell(ACol, ARow)); }

TColor TVynStringGrid::GetCellBrushColor(Integer ACol, Integer ARow) const {
  TCellProperties* p = CellRecord(ACol, ARow);
  // Reads without creating a record. A cell without one reports clNone.
  return p ? p->BrushColor() : clNone;
}

void TVynStringGrid::SetCellBrushColor(Integer ACol, Integer ARow, TColor Value) {
  TCellProperties* p = GetCellProperties(ACol, ARow);
  if (St().FUpdateCount == 0) {
    p->SetBrushColor(Value);
  } else {
    // Under the lock the colour is stored without a repaint.
    const Integer c = p->OwnerCol();
    p->SetOwnerCol(-1);
    p->SetBrushColor(Value);
    p->SetOwnerCol(c);
  }
}

void TVynStringGrid::SetCellBrushColorTo(Integer ACol, Integer ARow, TColor Value) {
  GetCellProperties(ACol, ARow)->SetBrushColorTo(Value);
  RepaintCell(DisplColIndex(ACol), ARow);
}

void TVynStringGrid::SetCellFontColor(Integer ACol, Integer ARow, TColor Value) {
  GetCellProperties(ACol, ARow)->SetFontColor(Value);
  RepaintCell(DisplColIndex(ACol), ARow);
}

void TVynStringGrid::SetCellHAlignment(Integer ACol, Integer ARow, TAlignment Value) {
  GetCellProperties(ACol, ARow)->SetAlignment(Value);
  RepaintCell(DisplColIndex(ACol), ARow);
}

// Unlike the colour getters, this reads through GetCellProperties rather than CellRecord.
bool TVynStringGrid::GetCellReadOnly(Integer ACol, Integer ARow) { return GetCellProperties(ACol, ARow)->ReadOnly(); }

TControl* TVynStringGrid::GetCellControl(Integer ACol, Integer ARow) const {
  TCellProperties* p = CellRecord(ACol, ARow);
  return p ? p->Control() : nullptr;
}

void TVynStringGrid::SetRowBrush(Integer ARow, TColor Value, void (TCellProperties::*Set)(TColor)) {
  // Fixed columns are skipped, so row headers keep their look.
  for (Integer c = FixedCols(); c < AllColCount(); ++c) {
    // clNone drops the cell's whole record, including any font colour or alignment, rather than
    // resetting only the brush.
    if (Value == clNone) ClearCellProperties(c, ARow);
    else (GetCellProperties(c, ARow)->*Set)(Value);
  }
  InvalidateRow(ARow);
}

void TVynStringGrid::SetRowColor(Integer ARow, TColor Value) {
  SetRowBrush(ARow, Value, &TCellProperties::SetBrushColor);
}

void TVynStringGrid::SetRowColorTo(Integer ARow, TColor Value) {
  SetRowBrush(ARow, Value, &TCellProperties::SetBrushColorTo);
}

void TVynStringGrid::SetRowFontColor(Integer ARow, TColor Value) {
  for (Integer c = FixedCols(); c < AllColCount(); ++c) {
    if (Value == clNone) {
      // clNone clears a record only when the cell has no brush colour. Otherwise the record, and
      // its font colour, is kept.
      if (GetCellBrushColor(c, ARow) == clNone) ClearCellProperties(c, ARow);
    } else {
      GetCellProperties(c, ARow)->SetFontColor(Value);
    }
  }
  InvalidateRow(ARow);
}

Integer TVynStringGrid::SortedRowIndex(Integer ARow) {
  // An index outside the sort cross-reference passes through unsorted before the display-to-real
  // mapping.
  if (ARow >= 0 && ARow < St().FSortRowXRef->Count()) ARow = St().FSortRowXRef->Items(ARow);
  return DisplayToRealRow(ARow);
}

Integer TVynStringGrid::UnSortedRowIndex(Integer ARow) {
  // Without a sort, the index maps to itself.
  if (St().FSortRowXRef->Count() == 0) return ARow;
  const Integer i = St().FSortRowXRef->IndexOf(ARow);
  // This is the inverse lookup. For example, with the cross-reference [2, 0, 1], row 0 maps to 1.
  // A row not found maps to Count().
  return i >= 0 ? i : St().FSortRowXRef->Count();
}

// ---- Clearing -------------------------------------------------------------------------------------------

void TVynStringGrid::ClearRect(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2) {
  const bool destroying = Destroying();
  for (Integer r = ARow1; r <= ARow2; ++r)
    for (Integer c0 = ACol1; c0 <= ACol2; ++c0) {
      // With SaveHiddenCells, the loop's columns are displayed indices, so each one is converted
      // to its real column.
      const Integer c = SaveHiddenCells() ? DisplayToRealCol(c0) : c0;
      // FClearTextOnly keeps the records. Otherwise a record is either detached (FNilObjects) or
      // freed.
      if (!St().FClearTextOnly && HasCellProperties(c, r)) {
        if (St().FNilObjects) SetObjectsDirect(c, r, nullptr);  // a moved record: its new slot owns it
        else ClearCellProperties(c, r);
      }
      // Only non-empty cells are written, and no text is written while the grid is being
      // destroyed.
      if (!destroying && !GetCellsDirect(c, r).empty()) {
        SetCell(c, r, String());
        // When the real column differs from the displayed one, the displayed cell is repainted
        // explicitly.
        if (c != c0) RepaintCell(c0, r);
      }
    }
  // Only a full clear that freed records resets FHasCellProps.
  if (ACol1 <= 0 && ARow1 <= 0 && ACol2 >= ColCount() - 1 && ARow2 >= RowCount() - 1 && !St().FClearTextOnly &&
      !St().FNilObjects)
    FHasCellProps = false;
  // The change is reported with real column bounds, unless changes are blocked or the grid is
  // being destroyed.
  if (!destroying && !St().FBlockCellChange)
    CellsChanged({DisplayToRealCol(ACol1), ARow1, DisplayToRealCol(ACol2), ARow2});
}

void TVynStringGrid::ClearRows(Integer RowIndex, Integer RCount) {
  // An empty grid or a count of zero or less does nothing.
  if (RowCount() == 0 || ColCount() == 0 || RCount <= 0) return;
  // The range covers rows RowIndex..RowIndex + RCount - 1 across all columns. For example,
  // RowIndex 3 and RCount 2 clear rows 3 and 4.
  ClearRect(0, RowIndex, AllColCount() - 1, RowIndex + RCount - 1);
}

// ---- Notifications ----------------------------------------------------------------------------------------

void TVynStringGrid::CellValidated(Integer ACol, Integer) { CalcFooter(ACol); }

void TVynStringGrid::CellsChanged(TGridRect R) {
  if (OnCellsChanged) OnCellsChanged(this, R);
  // Each notifier gets its own copy; one that unregisters during the call
  // does not make the next one missed.
  std::vector<TGridChangeNotifier*> list;
  for (Integer i = 0; i < St().FNotifierList->Count(); ++i)
    list.push_back(static_cast<TGridChangeNotifier*>(St().FNotifierList->Items(i)));
  for (TGridChangeNotifier* n : list)
    if (St().FNotifierList->IndexOf(n) >= 0) n->NotifyCellsChanged(R);
  // Every reported change recomputes all footer columns.
  CalcFooter(-1);
}

void TVynStringGrid::BulkChangeDone() { CalcFooter(-1); }

void TVynStringGrid::CellEntered(Integer ACol, Integer ARow) {
  St().FOldCol = ACol;
  St().FOldRow = ARow;
  // The stored text of the real column is kept, so the value before editing can be restored or
  // compared later.
  St().FOldCellText = GetCellsDirect(RealColIndex(ACol), ARow);
  St().FOldCellTextWide = DecodeUnicodeText(St().FOldCellText);
  St().FOldModifiedValue = St().FModified;
}

void TVynStringGrid::LoadCell(Integer ACol, Integer ARow, const String& Value) {
  if (!OnLoadCell) {
    SetCellsDirect(ACol, ARow, Value);
    return;
  }
  String v = Value;
  // The handler may rewrite the loaded text before it is stored.
  OnLoadCell(this, ACol, ARow, v);
  SetCellsDirect(ACol, ARow, v);
}

void TVynStringGrid::SaveCell(Integer ACol, Integer ARow, String& Value) {
  // With SaveVirtCells, the saved value is the text as displayed through OnGetFloatFormat.
  // Otherwise it is the stored text.
  Value = SaveVirtCells() ? GetFormattedCellText(ACol, ARow) : GetCellsDirect(ACol, ARow);
  // An empty check-box cell is saved as its checked or unchecked text, read by the cell's real
  // row.
  if (Value.empty() && GetCellType(ACol, ARow) == TCellType::ctCheckBox) {
    if (IsChecked(ACol, RealRowIndex(ARow))) GetCheckTrue(ACol, ARow, Value);
    else GetCheckFalse(ACol, ARow, Value);
  }
  const Integer kind = CellTextKind(Value, EnableHTML());
  // Markup is reduced to plain text unless SaveWithHTML is set.
  if (kind == ctkMarkup && !SaveWithHTML()) Value = MarkupToPlainText(Value);
  // Rich text becomes the rich editor's plain text, but only when a rich editor exists and
  // SaveWithRTF is off.
  if (kind == ctkRichText && !SaveWithRTF() && St().FRichEdit) {
    CellToRich(ACol, ARow, St().FRichEdit);
    Value = St().FRichEdit->Text();
  }
  // The handler sees, and may change, the final value.
  if (OnSaveCell) OnSaveCell(this, ACol, ARow, Value);
}

void TVynStringGrid::GetCalcCellText(Integer ACol, Integer ARow, String& Value) { Value = GetCell(ACol, ARow); }
