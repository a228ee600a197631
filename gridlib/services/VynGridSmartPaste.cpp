// The paste into the selection: the pasted block, then with
// AllowSmartClipboard a single value repeated over the selection, a date,
// decimal or integer series continued, or the pasted values repeated, and
// the block pasted again down the rows or across the columns.
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"

namespace {

bool DateLike(const String& S) { return LooksLikeDate(S) || S.find(FormatSettings().TimeSeparator) != String::npos; }

// Calls F(x, r) for the selection's cells, column by column from the left,
// each column from the top; stops when F answers false.
template <typename F>
void ForEachCell(const TGridRect& S, F&& Cell) {
  for (Integer x = S.Left; x <= S.Right; ++x)
    for (Integer r = S.Top; r <= S.Bottom; ++r)
      if (!Cell(x, r)) return;
}

}  // namespace

// A smart value through the paste events; the selection's top-left cell
// takes its value without them.
void TVynStringGrid::PasteSmartCell(const TGridRect& S, Integer x, Integer r, String V, bool AfterAlways) {
  const bool corner = x == S.Left && r == S.Top;
  bool allow = true;
  if (!corner && OnClipboardBeforePasteCell) OnClipboardBeforePasteCell(this, x, r, V, allow);
  if (allow) PasteInCell(x, r, V);
  if (!corner && (allow || AfterAlways) && OnClipboardAfterPasteCell) OnClipboardAfterPasteCell(this, x, r, V);
}

void TVynStringGrid::PasteSingleValue(const TGridRect& S) {
  ForEachCell(S, [&](Integer x, Integer r) {
    if (!IsEditable(DisplayToRealCol(x), r) && !St().FNavigation->AllowClipboardAlways()) return true;
    // Read again for every cell: an event may have changed it.
    String v = GetCell(DisplayToRealCol(S.Left), S.Top);
    bool state = false;
    if (HasCheckBox(S.Left, S.Top)) v = GetCheckBoxState(S.Left, S.Top, state) && state ? CheckTrue() : CheckFalse();
    PasteSmartCell(S, x, r, v, true);
    MarkRowsModified(St().FClipTopLeft, TRect{x, r, x, r}, TClipOperation::coCopy);
    return true;
  });
}

// A series from the first two cells; false when they start none (the
// pasted values are then repeated). A value that does not convert ends the
// series there.
bool TVynStringGrid::PasteSeries(const TGridRect& S) {
  const bool oneRow = S.Top == S.Bottom;
  const String a = GetCell(S.Left, S.Top);
  const String b = oneRow ? GetCell(S.Left + 1, S.Top) : GetCell(S.Left, S.Top + 1);
  auto editable = [&](Integer x, Integer r) { return IsEditable(DisplayToRealCol(x), r); };
  try {
    if (DateLike(a) && DateLike(b)) {
      TDateTime d = StrToDateTime(a);
      const TDateTime e = StrToDateTime(b);
      Word y1, m1, d1, y2, m2, d2;
      DecodeDate(d, y1, m1, d1);
      DecodeDate(e, y2, m2, d2);
      const auto dy = static_cast<SmallInt>(y2 - y1), dm = static_cast<SmallInt>(m2 - m1),
                 dd = static_cast<SmallInt>(d2 - d1);
      const TFormatSettings& fs = FormatSettings();
      const String format = a.find(fs.DateSeparator) != String::npos ? fs.ShortDateFormat : fs.LongTimeFormat;
      const double diff = e - d;
      ForEachCell(S, [&](Integer x, Integer r) {
        if (editable(x, r)) PasteSmartCell(S, x, r, FormatDateTime(format, d), true);
        d = IncDateParts(dy, dm, dd, d, diff);
        return true;
      });
      return true;
    }
    const Char sep = FormatSettings().DecimalSeparator;
    if (a.find(sep) != String::npos || b.find(sep) != String::npos) {
      double v = StrToFloat(a);
      const double step = StrToFloat(b) - v;
      ForEachCell(S, [&](Integer x, Integer r) {
        if (editable(x, r)) PasteSmartCell(S, x, r, Format(FloatFormat(), {v}), false);
        v += step;
        return true;
      });
      return true;
    }
  } catch (EConvertError&) {
    return true;  // the cells before stay
  }
  Integer i = 0, j = 0;
  if (!TryStrToInt(a, i) || !TryStrToInt(b, j)) return false;
  Int64 v = i;
  const Int64 step = Int64(j) - i;
  ForEachCell(S, [&](Integer x, Integer r) {
    if (editable(x, r)) PasteSmartCell(S, x, r, IntToStr(v), false);
    v += step;
    return true;
  });
  return true;
}

// The pasted values again over the rest of a one-column or one-row
// selection.
void TVynStringGrid::RepeatPastedValues(const TGridRect& S, Integer N) {
  if (S.Left == S.Right)
    for (Integer r = S.Top + N - 1; r <= S.Bottom; ++r)
      if (IsEditable(DisplayToRealCol(S.Left), r)) PasteSmartCell(S, S.Left, r, GetCell(S.Left, r - N + 1), false);
  if (S.Top == S.Bottom)
    for (Integer x = S.Left + N; x <= S.Right; ++x)
      if (IsEditable(DisplayToRealCol(x), S.Top)) PasteSmartCell(S, x, S.Top, GetCell(x - N, S.Top), false);
}

void TVynStringGrid::PasteSelectionFromClipboard() {
  TUpdateScope lock(this);
  ImportNotification(TGridImportState::isImportStart, -1);
  St().FPasteAll = false;
  ExtendSelectionToMerged();
  const TGridRect S = Selection();
  Integer cols = 0, rows = 0;
  const Integer n = PasteFunc(Options().Contains(goRowSelect) ? FixedCols() : S.Left, S.Top, cols, rows);
  const Int64 cells = Int64(S.Right - S.Left + 1) * (S.Bottom - S.Top + 1);
  if (St().FNavigation->AllowSmartClipboard() && cells != n - 1) {
    BeforePaste();
    if (n == 1 && cells > 1) PasteSingleValue(S);
    AfterPaste();
    const bool line = S.Left == S.Right || S.Top == S.Bottom;
    bool extend = true;
    if (n >= 2 && line) {
      if (PasteSeries(S)) extend = false;
      else RepeatPastedValues(S, n);
    }
    if (extend && S.Bottom > S.Top && S.Left != S.Right && rows == 1)
      for (Integer r = S.Top + 1; r <= S.Bottom; ++r) {
        SetRow(r);
        PasteFunc(S.Left, r, cols, rows);
      }
    if (extend && S.Bottom != S.Top && S.Right > S.Left && cols == 1)
      for (Integer x = S.Left + 1; x <= S.Right; ++x) {
        SetCol(x);
        PasteFunc(x, S.Top, cols, rows);
      }
  }
  ImportNotification(TGridImportState::isImportDone, -1);
  BulkChangeDone();
}
