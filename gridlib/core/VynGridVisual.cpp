// TVynStringGrid: what a cell looks like (font, colours, gradient,
// alignment, word wrap, the selected look), whether it acts as a fixed
// cell, and how much room its text needs.
#include <cmath>
#include <utility>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/QyrHTMLE.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/Windows.h"

namespace {

// Each field of the cell's record overrides the font only when it is set: colour other than
// clNone, a non-empty style, a non-zero size, a non-empty name. Callers assign the base font
// first, because this only overwrites.
void ApplyFontOverrides(TCellProperties* P, TFont* AFont) {
  if (P->FontColor() != clNone) AFont->SetColor(P->FontColor());
  if (!P->FontStyle().Empty()) AFont->SetStyle(P->FontStyle());
  if (P->FontSize() != 0) AFont->SetSize(P->FontSize());
  if (!P->FontName().empty()) AFont->SetName(P->FontName());
}

// A flag of a disjunct selection list, read without growing it.
bool FlagOf(TList* List, Integer Index) { return Index >= 0 && Index < List->Count() && List->Items(Index); }

}  // namespace

// Reads the left button's live state at the time of the call, where the high bit 0x8000 means
// pressed. It does not look at any mouse message, so painting can ask it mid-press.
bool TVynStringGrid::MouseIsDown() const { return (GetKeyState(VK_LBUTTON) & 0x8000) != 0; }

// Maps the display column to real, takes BaseCell of it and maps that back to display. Footer rows
// and right fixed columns are fixed by position. For example, with RowCount 10 and one footer, row
// 9 is fixed. Other cells are fixed only if the event says so. The top rows and left columns are
// not tested here, so callers add that check themselves.
bool TVynStringGrid::IsFixed(Integer ACol, Integer ARow) {
  TPoint b = BaseCell(DisplayToRealCol(ACol), ARow);
  b.X = RealToDisplayCol(b.X);
  if (b.Y >= RowCount() - St().FFixedFooters) return true;
  if (b.X >= ColCount() - St().FFixedRightCols && b.X < ColCount()) return true;
  bool fixed = false;
  IsFixedCellEvent(b.X, b.Y, fixed);
  return fixed;
}

// Fills the brush and font the current row's cell would paint with (Print and Select false, column
// remapped). The gradient, alignment and wrap outputs are thrown away.
void TVynStringGrid::GetEditorLook(Integer ACol, TBrush* ABrush, TFont* AFont) {
  TGridDrawState state;
  TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
  TAlignment hAlign = TAlignment::taLeftJustify;
  TVAlignment vAlign = vtaTop;
  bool wordWrap = false;
  TCellGradientDirection gradient{};
  GetVisualProperties(ACol, Row(), state, false, false, true, ABrush, colorTo, mirror, mirrorTo, AFont, hAlign, vAlign,
                      wordWrap, gradient);
}

// The order is: font, the cell's record, default or banded colour, fixed look, gradient event,
// cell or print colour event, then the selected look, word wrap and alignment. The colour events
// therefore see the colours before selection overrides them.
void TVynStringGrid::GetVisualProperties(Integer ACol, Integer ARow, TGridDrawState& AState, bool Print, bool Select,
                                         bool Remap, TBrush* ABrush, TColor& AColorTo, TColor& AMirrorColor,
                                         TColor& AMirrorColorTo, TFont* AFont, TAlignment& HA, TVAlignment& VA,
                                         bool& WordWrap, TCellGradientDirection& GD) {
  // Covers only the top fixed rows and left fixed columns; right columns and footers are tested
  // separately below.
  const bool fixedArea = ACol < FixedCols() || ARow < FixedRows();
  // The font.
  const bool printFonts = Print && !St().FPrintSettings->UseDisplayFont();
  // Printing with the print settings' own fonts; otherwise the screen fonts.
  if (!fixedArea) AFont->Assign(printFonts ? St().FPrintSettings->Font() : Font());
  else AFont->Assign(printFonts ? St().FPrintSettings->FixedFont() : St().FFixedFont);
  // The record's column and the row of the row flags.
  const Integer RCol = Remap ? DisplayToRealCol(ACol) : ACol;
  // With persistent disjunct row selection, the row flags are indexed by real row, so a flag stays
  // with its row when display rows shift.
  const Integer selRow = St().FMouseActions->DisjunctRowSelect() && St().FMouseActions->RowSelectPersistent()
                             ? DisplayToRealRow(ARow)
                             : ARow;
  // Clear the colours
  TColor brush = clNone;
  // All gradient outputs start at clNone, so values the caller passed in never leak through.
  AColorTo = AMirrorColor = AMirrorColorTo = clNone;
  bool ownColor = false;
  // The cell's record (of the real column, and its type with it).
  if (TCellProperties* p = CellRecord(RCol, ARow); p && St().FPrintSettings->UseDisplayFont()) {
    const TCellType t = GetCellType(RCol, ARow);
    // For plain, rotated and empty cells, a clNone brush leaves the default colouring, and a set
    // brush marks ownColor. Other cell types take the record's brush even when it is clNone, but
    // never set ownColor.
    if (t == TCellType::ctNone || t == TCellType::ctRotated || t == TCellType::ctEmpty) {
      if (p->BrushColor() != clNone) {
        brush = p->BrushColor();
        ownColor = true;
      }
    } else {
      brush = p->BrushColor();
    }
    ApplyFontOverrides(p, AFont);
    WordWrap = p->WordWrap();
    AColorTo = p->BrushColorTo();
    GD = p->GradientDirection();
  }
  // Selected cells' gradient direction
  if (AState.Contains(gdSelected)) GD = TCellGradientDirection::GradientVertical;
  // Default colouring; displayed columns against the displayed counts.
  if (brush == clNone) {
    // Bands apply only inside the scrolling area. With FixedRows 1, PrimaryLength 2 and
    // TotalLength 3, rows 1 and 2 take the primary colour, row 3 the secondary, and row 4 the
    // primary again.
    brush = Color();
    if (St().FBands->Active() && (!Print || St().FBands->Print()) && ACol >= FixedCols() &&
        ACol < ColCount() - St().FFixedRightCols && ARow >= FixedRows() && ARow < RowCount() - St().FFixedFooters &&
        St().FBands->TotalLength() > 0)
      brush = (ARow - FixedRows()) % St().FBands->TotalLength() < St().FBands->PrimaryLength()
                  ? St().FBands->PrimaryColor()
                  : St().FBands->SecondaryColor();
    // Fixed areas take FixedColor even where bands would apply.
    if (fixedArea || ACol >= ColCount() - St().FFixedRightCols || ARow >= RowCount() - St().FFixedFooters)
      brush = FixedColor();
  }
  // Fixed cells without their own colour.
  const bool fixed = IsFixed(ACol, ARow) || fixedArea;
  // A fixed cell with its own colour keeps it. On screen, other fixed cells get the fixed colour,
  // the fixed font and gdFixed.
  if (fixed && !ownColor) {
    if (!Print) {
      brush = FixedColor();
      AFont->Assign(St().FFixedFont);
      AState += gdFixed;
    }
    // Looks ordered after glClassic (glZUV onward, glCustom included) paint fixed cells with the
    // ZUV gradient, when printing too.
    if (Look() > TGridLook::glClassic) {
      brush = St().FZUVGradFrom;
      AColorTo = St().FZUVGradTo;
      AMirrorColor = St().FZUVGradMirrorFrom;
      AMirrorColorTo = St().FZUVGradMirrorTo;
    }
  }
  // Gradient event
  if (OnGetCellGradient) OnGetCellGradient(this, ARow, RCol, brush, AColorTo, AMirrorColor, AMirrorColorTo, GD);
  // Set before the colour events so they receive the computed brush and can change it.
  ABrush->SetColor(brush);
  // Cell or print colour
  if (Print) GetCellPrintColor(RCol, ARow, AState, ABrush, AFont);
  else GetCellColor(RCol, ARow, AState, ABrush, AFont);
  // The events' result, restored on the current cell when disjunct cell selection does not list
  // it.
  const TColor eventBrush = ABrush->Color(), eventFont = AFont->Color();
  // The selected look. A hidden selection shows on no cell.
  if (St().FSelHidden) AState -= gdSelected;
  // A hidden selection has already removed gdSelected above, so no branch below can show it.
  const bool show = FShowSelection && !St().FSelHidden;
  auto select = [&] {
    ABrush->SetColor(St().FSelectionColor);
    AColorTo = St().FSelectionColorTo;
    AMirrorColor = St().FSelectionMirrorColor;
    AMirrorColorTo = St().FSelectionMirrorColorTo;
    if (St().FSelectionTextColor != clNone) AFont->SetColor(St().FSelectionTextColor);
  };
  const bool mouseDown = MouseIsDown();
  const bool disjunctRows = St().FMouseActions->DisjunctRowSelect(),
             disjunctCols = St().FMouseActions->DisjunctColSelect();
  if (!fixed && !Print && Select && show) {
    if (disjunctRows) {
      const bool listed = FlagOf(St().FRowSelect, selRow);
      // A listed row shows selected, except the current row during a press. During a press, an
      // unlisted row already marked gdSelected also shows selected. The state is replaced by
      // gdSelected alone, dropping any other flags.
      if (((!mouseDown || ARow != Row()) && listed) || (mouseDown && !listed && AState.Contains(gdSelected))) {
        AState = TGridDrawState{gdSelected};
        select();
      }
    }
    if (disjunctCols) {
      const bool listed = FlagOf(St().FColSelect, ACol);
      // Same rule as the rows, keyed by display column.
      if (((!mouseDown || ACol != Col()) && listed) || (mouseDown && !listed && AState.Contains(gdSelected))) {
        AState = TGridDrawState{gdSelected};
        select();
      }
    }
  }
  // The plain range selection applies only when neither disjunct row nor column mode is on. Any
  // cell already marked selected also takes the look while the mouse is down, even a fixed one.
  if ((Select && !Print && show && !fixed && !disjunctRows && !disjunctCols && IsSelected(ACol, ARow)) ||
      (AState.Contains(gdSelected) && mouseDown && show)) {
    select();
    AState += gdSelected;
  }
  // The current cell, when not listed, loses the selected look and gets back the colours the
  // events gave it.
  if (St().FMouseActions->DisjunctCellSelect() && show) {
    if (IsDisjunctCellSelected(ACol, ARow)) {
      select();
      AState += gdSelected;
    } else if (ACol == Col() && ARow == Row()) {
      AState -= gdSelected;
      ABrush->SetColor(eventBrush);
      AFont->SetColor(eventFont);
    }
  }
  // Word wrap
  GetCellWordWrap(RCol, ARow, WordWrap);
  // Alignment
  const Word align = GetCellAlignment(RCol, ARow);
  // Unpacks GetCellAlignment's word: the low byte is horizontal, the high byte vertical.
  HA = static_cast<TAlignment>(align & 0xFF);
  VA = static_cast<TVAlignment>(align >> 8);
}

// A lighter path used for measuring: no bands, gradients or selection. Fixed cells end with the
// fixed font, so the record's font overrides do not survive on them.
void TVynStringGrid::GetFontProperties(Integer ACol, Integer RCol, Integer ARow, TGridDrawState& AState, TFont* AFont,
                                       TBrush* ABrush) {
  const bool fixedArea = ACol < FixedCols() || ARow < FixedRows();
  AFont->Assign(fixedArea ? St().FFixedFont : Font());
  if (TCellProperties* p = CellRecord(RCol, ARow)) ApplyFontOverrides(p, AFont);
  if (fixedArea || IsFixed(ACol, ARow)) AFont->Assign(St().FFixedFont);
  GetCellColor(RCol, ARow, AState, ABrush, AFont);
}

// Uses no remapping, so ACol is used as given. The brush and ColorTo come back as clNone for fixed
// cells, active bands, a background gradient or a selected state.
void TVynStringGrid::GetDefaultCellStyle(Integer ACol, Integer ARow, TFont* AFont, TBrush* ABrush, TColor& ColorTo,
                                         TColor& MirrorColor, TColor& MirrorColorTo, TAlignment& HAlign,
                                         TVAlignment& VAlign, bool& WordWrap,
                                         TCellGradientDirection& GradientDirection) {
  TGridDrawState state;
  GetVisualProperties(ACol, ARow, state, false, false, false, ABrush, ColorTo, MirrorColor, MirrorColorTo, AFont,
                      HAlign, VAlign, WordWrap, GradientDirection);
  const bool backgroundGradient = St().FBackGround->Display() == TBackGroundDisplay::bdGradientHorz ||
                                  St().FBackGround->Display() == TBackGroundDisplay::bdGradientVert;
  if (IsFixed(ACol, ARow) || St().FBands->Active() || backgroundGradient || state.Contains(gdSelected)) {
    ABrush->SetColor(clNone);
    ColorTo = clNone;
  }
}

// ---- Alignment and measuring -------------------------------------------------------------------------

Word TVynStringGrid::GetCellAlignment(Integer ACol, Integer ARow) {
  // Default is left alignment and the grid's vertical alignment. With AutoNumAlign the record's
  // alignment is ignored, and text that parses as a number goes right.
  TAlignment h = TAlignment::taLeftJustify;
  TVAlignment v = St().FVAlignment;
  if (AutoNumAlign()) {
    String text = GetCell(ACol, ARow);
    // A formula starts with '=' or has '=' fourth after a leading "|\", as in "|\2=B3". Its
    // calculated text is tested instead.
    const bool formula = (!text.empty() && text[0] == u'=') ||
                         (text.size() > 3 && text[0] == u'|' && text[1] == u'\\' && text[3] == u'=');
    if (formula) GetCalcCellText(ACol, ARow, text);
    if (NumberTextKind(Trim(text)) != ntkNotANumber) h = TAlignment::taRightJustify;
  } else if (TCellProperties* p = CellRecord(ACol, ARow)) {
    h = p->Alignment();
  }
  GetCellAlignmentEvent(ACol, ARow, h, v);
  // Packs the result, e.g. vertical ordinal 1 and horizontal ordinal 2 give 0x0102.
  return static_cast<Word>(static_cast<unsigned>(v) << 8 | static_cast<unsigned>(h));
}

TSize TVynStringGrid::GetCellTextSize(Integer ACol, Integer ARow, bool VS, bool SB) {
  // Takes a real column and supplies the display column CalcCellTextSize also needs.
  return CalcCellTextSize(ACol, RealToDisplayCol(ACol), ARow, VS, SB);
}

// Leaves the canvas's font and brush set to the cell's. The rectangle is the cell inset by the
// offsets. The size comes from the markup, wrapped-text or line-by-line path, then rotation, and
// for rich text is replaced by the rich edit's own size.
TSize TVynStringGrid::CalcCellTextSize(Integer ACol, Integer DisplCol, Integer ARow, bool VS, bool SB,
                                       Integer FontGrow) {
  String text = GetFormattedCellText(ACol, ARow);
  const Integer kind = CellTextKind(text, EnableHTML());
  TCanvas* canvas = Canvas();
  TGridDrawState state;
  GetFontProperties(DisplCol, ACol, ARow, state, canvas->Font(), canvas->Brush());
  if (FontGrow != 0) canvas->Font()->SetSize(canvas->Font()->Size() + FontGrow);
  if (kind == ctkFormula) GetCalcCellText(ACol, ARow, text);
  TRect R = CellRect(DisplCol, ARow);
  // The offsets inset either the top-left only or all four sides.
  if (St().FXYOffsetTopLeftOnly) {
    R.Left += St().FXYOffset.X;
    R.Top += St().FXYOffset.Y;
  } else {
    R = Rect(R.Left + St().FXYOffset.X, R.Top + St().FXYOffset.Y, R.Right - St().FXYOffset.X,
             R.Bottom - St().FXYOffset.Y);
  }
  // SB reserves 17 pixels for a scroll bar.
  if (SB) R.Right -= 17;
  if (kind == ctkMarkup) {
    // Markup is measured in an unbounded rectangle (width too unless VS), plus 2 each way.
    if (!VS) R.Right = 65535;
    R.Bottom = 65535;
    TDrawMarkupParams p;
    p.Text = text;
    p.R = R;
    p.Images = GridImages();
    p.FocusLink = -1;
    p.ShadowOffset = 1;
    p.CheckHeight = true;
    p.Selected = true;
    p.Blink = true;
    p.WordWrap = !EnhTextSize();
    p.URLColor = URLColor();
    p.ShadowColor = clGray;
    p.PicCache = St().FImageCache;
    p.PicContainer = St().FContainer;
    p.Handle = HandleAllocated() ? Handle() : 0;
    DrawMarkup(canvas, p);
    return {p.XSize + 2, p.YSize + 2};
  }
  // A rich-text cell measures with the rich edit's font and text.
  const bool rich =
      kind == ctkRichText && St().FRichEdit && !ComponentState().Contains(TComponentStateItem::csDesigning);
  // The grid's single rich edit is cleared and reused; its text and selection font replace the
  // cell's for measuring.
  if (rich) {
    St().FRichEdit->Clear();
    St().FRichEdit->SetBounds(0, 0, 0, 0);
    CellToRich(ACol, ARow, St().FRichEdit);
    canvas->Font()->SetName(St().FRichEdit->SelAttributes()->Name());
    canvas->Font()->SetSize(St().FRichEdit->SelAttributes()->Size());
    canvas->Font()->SetStyle(St().FRichEdit->SelAttributes()->Style());
    text = St().FRichEdit->Text();
  }
  Integer cx = 0, cy = 0;
  if (VS) {
    R = Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
    // While this cell is edited, a trailing newline gets "w" appended so DrawText counts the empty
    // last line.
    if (St().EditMode && ACol == RealCol() && ARow == Row() && !text.empty() && text.back() == u'\n') text += u"w";
    TRect calc = R;
    DrawText(canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &calc,
             DT_EDITCONTROL | DT_NOPREFIX | DT_CALCRECT | DT_WORDBREAK);
    cy = calc.Height();
    // DT_CALCRECT grows calc to fit; the width is measured from R.Left.
    cx = calc.Right - R.Left;
  } else {
    // Width is the widest line and height is "gh"'s height times the line count. Empty text still
    // counts one line. Without MultilineCells the whole text is one line.
    const bool stripLinks = URLShow() && !URLFull() && kind == ctkPlain;
    Integer lines = 0;
    String rest = text;
    do {
      String line = MultilineCells() ? CutFirstLine(rest, true) : std::exchange(rest, String());
      if (stripLinks) StripURLProtocol(line);
      cx = std::max(cx, canvas->TextWidth(line));
      ++lines;
    } while (!rest.empty());
    cy = canvas->TextHeight(u"gh") * lines;
  }
  Integer angle = 0;
  // Takes the difference of the projections, not their sum. For 90 degrees with w 50 and h 10: cx
  // = |10-0|+12 = 22, cy = |0-50|+12 = 62.
  if (IsRotated(ACol, ARow, angle)) {
    const double a = angle * M_PI / 180.0;
    const double w = cx, h = cy;
    const auto part = [](double v) { return static_cast<Integer>(std::lround(std::fabs(v))); };
    cx = std::abs(part(h * std::sin(a)) - part(w * std::cos(a))) + 12;
    cy = std::abs(part(h * std::cos(a)) - part(w * std::sin(a))) + 12;
  }
  // The rich edit's own size for the text, with the offsets.
  if (rich) {
    // The edit is sized to the rectangle and word wrap is left at FWordWrapEx. EM_REQUESTRESIZE
    // then has it report its required size, which replaces everything above. The offsets are added
    // once or twice, as they inset one side or two.
    St().FRichEdit->SetBounds(0, 0, R.Right - R.Left, R.Bottom - R.Top);
    St().FRichEdit->SetWordWrap(true);
    St().FRichEdit->SetWordWrap(false);
    St().FRichEdit->SetWordWrap(St().FWordWrapEx);
    St().FRichEdit->Perform(EM_REQUESTRESIZE, 0, 0);
    const Integer f = St().FXYOffsetTopLeftOnly ? 1 : 2;
    cx = f * St().FXYOffset.X + St().FRichEdit->ReqWidth();
    cy = f * St().FXYOffset.Y + St().FRichEdit->ReqHeight();
  }
  return {cx, cy};
}

void TVynStringGrid::SetPictureContainer(TPictureContainer* Value) {
  // Moves the free notification to the new container, so the grid hears when it is freed. The same
  // value returns without a repaint.
  if (St().FContainer == Value) return;
  if (St().FContainer) RemoveFreeNotification(St().FContainer);
  St().FContainer = Value;
  if (St().FContainer) FreeNotification(St().FContainer);
  Invalidate();
}
