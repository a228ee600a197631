// TVynStringGrid: the text step of a cell (selected colours, the filter
// glyph, the background picture or gradient, the selection frame, then
// markup, rich or plain text with links, error marks and the sort mark)
// and the sort indicator.
#include "Resources_gridlib.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridPaint.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/QyrHTMLE.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Gdi.h"
#include "platform/ui/Windows.h"

namespace {

// The DrawText flags of the alignments.
constexpr UINT kHorzFlags[] = {0, DT_RIGHT, DT_CENTER};    // taLeftJustify, taRightJustify, taCenter
// Both tables are indexed by the enum's ordinal, so their entries must stay in the order the enum
// declares. Zero is DrawText's left or top default.
constexpr UINT kVertFlags[] = {0, DT_VCENTER, DT_BOTTOM};  // vtaTop, vtaCenter, vtaBottom

UINT HorzFlag(TAlignment A) { return kHorzFlags[static_cast<int>(A)]; }
UINT VertFlag(TVAlignment A) { return kVertFlags[static_cast<int>(A)]; }

// The y of a sort mark in R by the vertical alignment.
Integer SortMarkY(const TRect& R, TVAlignment A) {
  // Top and bottom alignment keep the mark 8 pixels inside the edge, and the rest centre it. For
  // example, Top 10 and Bottom 30 give 20.
  switch (A) {
    case vtaTop: return R.Top + 8;
    case vtaBottom: return R.Bottom - 8;
    default: return R.Top + (R.Bottom - R.Top) / 2;
  }
}

// bcAll covers every cell, bcFixed covers only fixed cells, and bcNormal covers only the other
// cells.
bool CoversCell(TBackGroundCells Cells, bool Fixed) {
  return Cells == TBackGroundCells::bcAll ||
         (Fixed ? Cells == TBackGroundCells::bcFixed : Cells == TBackGroundCells::bcNormal);
}

}  // namespace

// Turns the out-parameter call into a return value. The flag starts false and stays false unless
// IsPasswordCell sets it.
bool TVynStringGrid::IsPasswordCellQuery(Integer ACol, Integer ARow) {
  bool password = false;
  IsPasswordCell(ACol, ARow, password);
  return password;
}

// True when sort marks are shown, the row is the sort row, the grid has more than two rows, and
// the column is either the sort column or in the multi-column sort index list.
bool TVynStringGrid::SortTest(Integer RealCol, Integer ARow) {
  return St().FSortSettings->Show() && ARow == St().FSortSettings->Row() && RowCount() > 2 &&
         (RealCol == St().FSortSettings->Column() || St().FSortIndexes->FindIndex(RealCol) != -1);
}

// FindIndex gives -1 for a column outside the list and 0 for its first entry, so both always pass.
// A column at index 1 or more shows its mark only when IndexShow is set.
bool TVynStringGrid::SortIndicatorShown(Integer RealCol) {
  return St().FSortIndexes->FindIndex(RealCol) < 1 || St().FSortSettings->IndexShow();
}

// Returns true and saves R in Saved only for right-to-left. With FNoRTLOrientation it just widens
// R by FXYOffset.X on each side. Otherwise it flips R across the client width and switches the
// grid mapping off. For example, width 200 and R 10..50 give 150..190. A true result must be
// undone with UndoMirror.
bool TVynStringGrid::MirrorForRightToLeft(TRect& R, TRect& Saved) {
  if (!UseRightToLeftAlignment()) return false;
  Saved = R;
  if (St().FNoRTLOrientation) {
    R.Left = Saved.Left - St().FXYOffset.X;
    R.Right = Saved.Right + St().FXYOffset.X;
  } else {
    const Integer w = ClientWidth();
    R.Left = w - Saved.Right;
    R.Right = w - Saved.Left;
    ChangeGridOrientation(false);
  }
  return true;
}

// Switches the mapping back on before restoring R, and does both only when MirrorForRightToLeft
// returned true.
void TVynStringGrid::UndoMirror(bool Mirrored, TRect& R, const TRect& Saved) {
  if (!Mirrored) return;
  if (!St().FNoRTLOrientation) ChangeGridOrientation(true);
  R = Saved;
}

// The order matters: colours are chosen first, then the background, the selection frame and the
// text, each drawing over the last. A clip region made for a scrolled cell is released at the end.
void TVynStringGrid::DrawCellText(TCellPaint& P) {
  TCanvas* C = P.Canvas;
  // Link colour
  TColor link = URLColor();
  // The selected look.
  const bool inRowSelect = Options().Contains(goRowSelect) && P.RealCol >= FixedCols() &&
                           P.RealCol <= ColCount() - St().FFixedRightCols - 1 && P.SelRow >= 0 &&
                           P.SelRow < RowCount() + NumHiddenRows() && GetRowSelect(P.SelRow);
  // Selected or row-selected non-fixed cells take the selection colours. With the selection
  // hidden, an unfocused grid or a checkbox cell returns to the colours saved in P. A focused grid
  // leaves them as they are.
  if ((P.State.Contains(gdSelected) || inRowSelect) && !IsFixed(RealToDisplayCol(P.RealCol), P.SelRow)) {
    if (FShowSelection) {
      if (St().FSelectionColor != clNone) C->Brush()->SetColor(St().FSelectionColor);
      if (St().FSelectionTextColor != clNone) C->Font()->SetColor(St().FSelectionTextColor);
      link = St().FSelectionTextColor;
    } else if (!HandleAllocated() || GetFocus() != Handle() || HasCheckBox(P.RealCol, P.Row)) {
      C->Brush()->SetColor(P.SavedBrush);
      C->Font()->SetColor(P.SavedFont);
      link = URLColor();
    }
  }
  // Formatted text and its kind
  String text = GetFormattedCellText(P.RealCol, P.Row);
  // A formula cell is replaced by its calculated text and classified again, because the result can
  // itself be markup or rich text.
  Integer kind = CellTextKind(text, EnableHTML());
  if (kind == ctkFormula) {
    GetCalcCellText(P.RealCol, P.Row, text);
    kind = CellTextKind(text, EnableHTML());
  }
  // Error marker
  Integer errPos = 0, errLen = 0;
  // errLen stays 0 when the cell has no marker, and that skips the error underline later.
  GetMarker(P.RealCol, P.Row, errPos, errLen);
  // Masking comes after the formula step, so a calculated value is hidden too.
  if (IsPasswordCellQuery(P.RealCol, P.Row)) FillStringChar(text, St().FPasswordChar);
  // The text rectangle; a scrolled cell moves its content up.
  TRect TR = P.R;
  // Fixed cells start inside their grid lines.
  if (IsFixed(P.DisplCol, P.Row)) {
    TR.Left += FGridLineWidth;
    TR.Top += FGridLineWidth;
  }
  HRGN clip = nullptr;
  // The clip keeps text that is moved up by ScrollOffset inside the cell, so it cannot paint over
  // the cell above.
  if (P.ScrollOffset > 0) {
    clip = CreateRectRgn(P.R.Left, P.R.Top, P.R.Right, P.R.Bottom);
    SelectClipRgn(C->Handle(), clip);
    TR.Top -= P.ScrollOffset;
  }
  // The filter glyph; a missing resource leaves it out.
  const bool filter = P.Row == FilterDropDownRow() && GetColumnFilterList(P.RealCol);
  // The glyph takes the rightmost 16 pixels. An exception while drawing the resource is swallowed,
  // so the cell still gets its text.
  if (filter) {
    TBitmap* glyph = St().FFilterDropDown->Glyph();
    if (!glyph || glyph->Empty()) {
      try {
        RegisterResources_gridlib();
        DrawBitmapResourceTransparent(C, FixedColor(), Rect(TR.Right - 16, TR.Top, TR.Right, TR.Bottom), u"QYRFILT");
      } catch (const Exception&) {
      }
    } else {
      glyph->SetTransparent(true);
      C->Draw(TR.Right - 16, TR.Top, glyph);
    }
  }
  // Cells outside a disjunct selection show unselected.
  const bool normal = P.RealCol >= FixedCols() && P.Row >= FixedRows();
  // Non-fixed cells that are not part of a disjunct row or column selection go back to the grid's
  // colours. GetCellColor may then change them, and the zoom factor is added to the font size
  // again.
  if (normal && !MouseIsDown() &&
      ((St().FMouseActions->DisjunctRowSelect() && !GetRowSelect(P.SelRow)) ||
       (St().FMouseActions->DisjunctColSelect() && P.DisplCol < ColCount() && !GetColSelect(P.DisplCol)))) {
    link = URLColor();
    C->Brush()->SetColor(Color());
    C->Font()->SetColor(Font()->Color());
    GetCellColor(P.RealCol, P.Row, P.State, C->Brush(), C->Font());
    if (St().FZoomFactor != 0) C->Font()->SetSize(C->Font()->Size() + St().FZoomFactor);
  }
  // The background picture or gradient.
  const bool fixedState = P.State.Contains(gdFixed);
  const bool covers = CoversCell(St().FBackGround->Cells(), fixedState);
  // A cell with its own brush colour keeps it: no picture is drawn, and no gradient either unless
  // the cell is a control.
  const bool ownBrush = GetCellBrushColor(P.RealCol, P.Row) != clNone;
  TBitmap* bg = St().FBackGround->Bitmap();
  if (bg && !bg->Empty() && !ownBrush && covers && (!FShowSelection || !P.State.Contains(gdSelected))) {
    // Grows the rectangle up and left by the line width minus one, so the picture meets the grid
    // lines. With 1-pixel lines, g is 0.
    const Integer g = FGridLineWidth - 1;
    const TRect r{TR.Left - g, TR.Top - g, TR.Right, TR.Bottom};
    if (St().FBackGround->Display() == TBackGroundDisplay::bdTile) PaintCellBackgroundTiled(C, r, P.DisplCol, P.Row);
    else PaintCellBackgroundFixed(C, r);
  }
  const TBackGroundDisplay display = St().FBackGround->Display();
  if (display == TBackGroundDisplay::bdGradientHorz || display == TBackGroundDisplay::bdGradientVert) {
    const TCellType t = P.Graphic ? P.Graphic->CellType() : TCellType::ctEmpty;
    const bool control = t == TCellType::ctCheckBox || t == TCellType::ctDataCheckBox || t == TCellType::ctRadio ||
                         t == TCellType::ctButton || t == TCellType::ctRadioButton;
    const bool sel = P.State.Contains(gdSelected), foc = P.State.Contains(gdFocused);
    // This reduces to ShowSelection and ((selected and not focused) or (focused and
    // goDrawFocusSelected)), the cases where the selection colour was painted and the gradient
    // must not cover it.
    const bool paintedSelected =
        FShowSelection && !((!sel || foc) && (!foc || !Options().Contains(goDrawFocusSelected)));
    if ((!ownBrush || control) && covers && !paintedSelected) {
      // The gradient changes the brush, so the chosen colour is put back for the text.
      const TColor brush = C->Brush()->Color();
      PaintCellBackgroundGradient(C, TR);
      C->Brush()->SetColor(brush);
    }
  }
  // The selection frame and its resizer.
  if (St().FSelectionRectangle) {
    TGridRect s = Selection();
    // The 2-pixel frame is drawn only on the edges of cells on the selection's border. In the
    // right column the lines stop one pixel short.
    if (P.DisplCol >= s.Left && P.DisplCol <= s.Right && P.Row >= s.Top && P.Row <= s.Bottom) {
      const Integer gw = FGridLineWidth;
      C->Pen()->SetColor(St().FSelectionRectangleColor);
      C->Pen()->SetWidth(2);
      const TRect& r = P.R;
      auto line = [&](Integer x1, Integer y1, Integer x2, Integer y2) {
        C->MoveTo(x1, y1);
        C->LineTo(x2, y2);
      };
      if (P.DisplCol == s.Left) line(r.Left - gw + 1, r.Bottom, r.Left - gw + 1, r.Top - gw);
      if (P.DisplCol == s.Right) line(r.Right - 1, r.Bottom, r.Right - 1, r.Top - gw);
      const Integer end = P.DisplCol == s.Right ? r.Right - 1 : r.Right;
      if (P.Row == s.Top) line(r.Left - gw, r.Top - gw + 1, end, r.Top - gw + 1);
      if (P.Row == s.Bottom) line(r.Left - gw, r.Bottom, end, r.Bottom);
      // The resizer is a 4x4 square in the bottom-right cell. It sits at the cell's bottom-left
      // corner in right-to-left mode.
      if (St().FSelectionResizer && P.DisplCol == s.Right && P.Row == s.Bottom) {
        const TColor brush = C->Brush()->Color();
        C->Brush()->SetColor(St().FSelectionRectangleColor);
        C->Pen()->SetWidth(1);
        const bool rtl = BiDiMode() == TBiDiMode::bdRightToLeft;
        const Integer x = rtl ? r.Left : r.Right - 4;
        C->FillRect(Rect(x, r.Bottom - 4, x + 4, r.Bottom));
        C->Brush()->SetColor(brush);
      }
      C->Pen()->SetWidth(1);
    }
  }
  // Only when the graphic leaves room for the text.
  if (P.TextDrawn) {
    // Apply the cell offset
    if (!St().FXYOffsetTopLeftOnly) TR.Right -= St().FXYOffset.X;
    // FXYOffsetTopLeftOnly keeps the right edge in place, so only the top and left are inset.
    TR.Left += St().FXYOffset.X;
    TR.Top += St().FXYOffset.Y;
    // Room for the graphic.
    Integer imageOffset = 0;
    if (P.Graphic) {
      const Integer gw = P.GraphicWidth, gh = P.GraphicHeight;
      const bool left = P.HAlign == TAlignment::taLeftJustify;
      // haBeforeText moves the text's left edge in every alignment, but counts as imageOffset only
      // for left-justified text. haLeft only sets imageOffset, which places the sort mark.
      // haAfterText trims the right edge.
      switch (P.GraphicHAlign) {
        case haBeforeText:
          TR.Left += gw;
          if (left) imageOffset = gw;
          break;
        case haLeft: imageOffset = gw; break;
        case haAfterText: TR.Right -= gw; break;
        default: break;
      }
      if (P.GraphicVAlign == vaAboveText) TR.Top += gh;
      else if (P.GraphicVAlign == vaUnderText) TR.Bottom -= gh;
    }
    // Rows under a node are indented.
    if (P.RealCol == 0 && HasNodes() && !IsNode(P.Row)) TR.Left += GetNodeIndent(P.Row);
    const bool sortTest = SortTest(P.RealCol, P.Row);
    if (kind == ctkMarkup) {
      DrawCellMarkupText(P, TR, text, link, filter, sortTest);
    } else if (kind == ctkRichText) {
      // Drawn over the cell's own fill.
      C->Pen()->SetColor(C->Brush()->Color());
      // The cell is filled in its brush colour unless it is selected, unfocused and has no
      // selection colour. Then the brush is cleared so the rich text draws transparently, and the
      // brush and font are reset afterwards.
      if (!(P.State.Contains(gdSelected) && !P.State.Contains(gdFocused) && St().FSelectionColor == clNone))
        C->Rectangle(TR);
      C->Brush()->SetStyle(TBrushStyle::bsClear);
      TRect saved;
      const bool mirrored = MirrorForRightToLeft(TR, saved);
      DrawRichTextCell(P.RealCol, P.Row, TR, C);
      C->Brush()->SetStyle(TBrushStyle::bsSolid);
      C->Font()->SetColor(clBlack);
      UndoMirror(mirrored, TR, saved);
    } else {
      // The error underline of a marked cell.
      DrawCellPlainText(P, TR, text, link, imageOffset, filter, sortTest);
      // The underline is drawn only when the cell has a graphic object whose type is ctEmpty.
      if (errLen > 0 && P.Graphic && P.Graphic->CellType() == TCellType::ctEmpty) {
        TRect er = TR;
        if (!St().FXYOffsetTopLeftOnly) er.Right -= St().FXYOffset.X;
        DrawErrorUnderline(this, C, text, er, C->TextHeight(u"hg"), errPos, errLen);
      }
    }
  }
  // Drop the text clip
  if (clip) {
    // The clip is deselected before the region is deleted, so the canvas never holds a deleted
    // region.
    SelectClipRgn(C->Handle(), nullptr);
    DeleteObject(clip);
  }
}

void TVynStringGrid::DrawCellMarkupText(TCellPaint& P, TRect& R, const String& Text, TColor LinkColor, bool Filter,
                                        bool SortTest) {
  TCanvas* C = P.Canvas;
  // a.
  const bool sortHeader = SortTest && FixedRows() > 0 && (P.RealCol >= FixedCols() || St().FSortSettings->FixedCols());
  // Reserves 18 pixels for the filter glyph and 10 for the sort mark, and pulls the left edge in
  // by one.
  if (Filter) R.Right -= 18;
  R.Left -= 1;
  if (sortHeader) R.Right -= 10;
  // b. to d.
  TRect saved;
  const bool mirrored = MirrorForRightToLeft(R, saved);
  TDrawMarkupParams m;
  m.Text = Text;
  m.R = R;
  m.Images = GridImages();
  m.XPos = R.Left;
  m.YPos = R.Top;
  m.FocusLink = -1;
  m.HoverLink = 0;
  m.ShadowOffset = 1;
  m.Blink = St().FGridBlink;
  // With EnhTextSize the markup is not wrapped.
  m.WordWrap = !EnhTextSize();
  m.Down = St().FCtrlDown;
  m.ResFactor = 0.0;
  m.URLColor = LinkColor;
  m.HoverColor = clNone;
  m.HoverFontColor = clNone;
  m.ShadowColor = static_cast<TColor>(0x808080);
  m.PicCache = St().FImageCache;
  m.PicContainer = St().FContainer;
  // 0 is passed while the window has no handle.
  m.Handle = HandleAllocated() ? Handle() : 0;
  DrawMarkup(C, m);
  UndoMirror(mirrored, R, saved);
  // e.
  if (sortHeader && SortIndicatorShown(P.RealCol)) DrawSortIndicator(C, P.RealCol, R.Right + 2, SortMarkY(R, P.VAlign));
  // f.
  P.TextWidth = m.XSize + 2;
}

// Text is taken by value so it can be stripped or cut without touching the caller's copy. working
// keeps R so the sort mark can be placed against it later.
void TVynStringGrid::DrawCellPlainText(TCellPaint& P, TRect& R, String Text, TColor LinkColor, Integer ImageOffset,
                                       bool Filter, bool SortTest) {
  TCanvas* C = P.Canvas;
  const TRect working = R;
  // a. and b.
  const bool sortColumn = P.RealCol == St().FSortSettings->Column();
  if (P.Row == St().FSortSettings->Row() && St().FSortSettings->Show() && sortColumn &&
      P.HAlign == TAlignment::taCenter)
    R.Left += 10;
  // The 14-pixel room is kept only in row 0, even when the sort row is a different row.
  const Integer sortRoom =
      P.Row == 0 && St().FSortSettings->Show() && (sortColumn || St().FSortIndexes->FindIndex(P.RealCol) != -1) ? 14
                                                                                                                : 0;
  // c. Links show without their scheme unless URLFull.
  const bool link = URLShow() && IsURL(Text);
  if (link) {
    if (!URLFull()) StripURLProtocol(Text);
    C->Font()->SetStyle(C->Font()->Style() + TFontStyle::fsUnderline);
    C->Font()->SetColor(LinkColor);
  }
  // d. and e.
  UINT flags = DT_EDITCONTROL;
  // Single-line text that does not wrap draws only its first line, with an ellipsis when
  // EnhTextSize is set.
  if (LineCount(Text, MultilineCells()) == 1 && !P.WordWrap) {
    Text = CutFirstLine(Text, false);
    flags = EnhTextSize() ? DT_SINGLELINE | DT_END_ELLIPSIS : DT_SINGLELINE;
  } else if (P.WordWrap && !MultilineCells() && EnhTextSize()) {
    flags |= DT_END_ELLIPSIS;
  }
  const UINT wrapFlag = P.WordWrap ? DT_WORDBREAK | DT_EDITCONTROL : (MultilineCells() ? 0 : DT_SINGLELINE);
  // The vertical flag is also stored in the grid state for other code to read.
  St().FVAlign = VertFlag(P.VAlign);
  flags |= DT_NOPREFIX | DT_EXPANDTABS | wrapFlag | HorzFlag(P.HAlign) | St().FVAlign;
  flags = static_cast<UINT>(DrawTextBiDiModeFlags(static_cast<Integer>(flags)));
  SetBkMode(C->Handle(), TRANSPARENT);
  // f.
  if (P.HAlign == TAlignment::taLeftJustify) R.Right -= sortRoom;
  else R.Left += sortRoom;
  if (Filter) R.Right -= 16;
  TRect saved;
  const bool mirrored = MirrorForRightToLeft(R, saved);
  // g. The width a graphic beside the text needs.
  if (P.Graphic && !Text.empty()) {
    TRect m = R;
    // DT_CALCRECT only measures into m. The measured width plus 2 tells the graphic how wide the
    // text is.
    DrawTextEx(C->Handle(), Text.data(), static_cast<int>(Text.size()), &m, flags | DT_CALCRECT, nullptr);
    P.TextWidth = m.Right - m.Left + 2;
  }
  // h.
  TRect r = R;
  // The text is drawn into a copy, because DrawTextEx may change the rectangle it is given.
  DrawTextEx(C->Handle(), Text.data(), static_cast<int>(Text.size()), &r, flags, nullptr);
  UndoMirror(mirrored, R, saved);
  // j.
  R = working;
  if (Filter) R.Right -= 16;
  // k.
  if (SortTest && FixedRows() > 0 && (P.RealCol >= FixedCols() || St().FSortSettings->FixedCols()) &&
      SortIndicatorShown(P.RealCol)) {
    // The text width is limited to the rectangle's width minus 16 and never goes below 0. For
    // example, a width of 100 with 120-pixel text gives 84, and a width of 10 gives 0.
    const Integer w = std::max<Integer>(0, std::min(R.Right - R.Left - 16, C->TextWidth(Text)));
    Integer x = R.Left + 8;
    // Left-justified text puts the mark 10 pixels after the text and the image. Right-justified
    // text puts it 10 pixels before the text. Centred text puts it 8 pixels from the left edge.
    if (P.HAlign == TAlignment::taLeftJustify) x = R.Left + w + ImageOffset + 10;
    else if (P.HAlign == TAlignment::taRightJustify) x = R.Right - w - 10;
    DrawSortIndicator(C, P.RealCol, x, SortMarkY(R, P.VAlign));
  }
  // l.
  if (link) C->Font()->SetStyle(C->Font()->Style() - TFontStyle::fsUnderline);
}

void TVynStringGrid::DrawSortIndicator(TCanvas* Canvas, Integer ACol, Integer X, Integer Y) {
  // On the grid's mirrored canvas the mark goes to the mirrored place but
  // is drawn with the mapping switched off, as the text is: its index
  // number then reads and sits as it does left to right, and the mark
  // keeps its light and shadow edges.
  const bool unmirrored = Canvas == this->Canvas() && UseRightToLeftAlignment() && gridcore::CanvasMirrored(Canvas);
  // For example, a client width of 200 and X 40 give 159.
  if (unmirrored) X = ClientWidth() - 1 - X;
  const gridcore::TMappingOff off(unmirrored, [this](bool On) { ChangeGridOrientation(On); });
  auto draw = [&] {
    TSortSettings* s = St().FSortSettings;
    auto glyphOk = [](TBitmap* b) { return b && !b->Empty() && b->Width() > 0 && b->Height() > 0; };
    auto drawGlyph = [&](TBitmap* b, Integer x, Integer y) {
      b->SetTransparentMode(TTransparentMode::tmAuto);
      b->SetTransparent(true);
      Canvas->Draw(x, y, b);
    };
    // The index marks of a multi-column sort.
    if (s->IndexShow()) {
      const Integer i = St().FSortIndexes->FindIndex(ACol);
      // In index mode, a column outside the sort list gets no mark at all.
      if (i == -1) return;
      Canvas->Brush()->SetColor(s->IndexColor());
      SetBkMode(Canvas->Handle(), TRANSPARENT);
      Canvas->Font()->SetColor(clBlack);
      Canvas->Font()->SetSize(6);
      const bool glyphs = glyphOk(s->IndexUpGlyph()) && glyphOk(s->IndexDownGlyph());
      const String number = IntToStr(i + 1);
      Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
      // A negative item draws a downward triangle or the up glyph, and the other items draw the
      // reverse. The 1-based index number is written over it in 6-point black.
      if (St().FSortIndexes->Items(i) < 0) {
        if (!glyphs) Canvas->Polygon({{X - 7, Y - 5}, {X + 7, Y - 5}, {X, Y + 8}});
        else drawGlyph(s->IndexUpGlyph(), X - 7, Y - 7);
        Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
        Canvas->TextOut(X - 2, Y - 4, number);
      } else {
        if (!glyphs) Canvas->Polygon({{X - 6, Y + 8}, {X + 6, Y + 8}, {X, Y - 4}});
        else drawGlyph(s->IndexDownGlyph(), X - 7, Y - 7);
        Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
        Canvas->TextOut(X - 2, Y - 2, number);
      }
      // The brush is set back to solid, because the number was written with a clear brush.
      Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
      return;
    }
    // One direction mark.
    const bool descending = s->Direction() == TSortDirection::sdDescending;
    // Without both glyphs, an 8x8 triangle is drawn with white and grey edges. Descending points
    // down and ascending points up.
    if (!glyphOk(s->UpGlyph()) || !glyphOk(s->DownGlyph())) {
      TPen* pen = Canvas->Pen();
      pen->SetWidth(1);
      if (descending) {
        pen->SetColor(clWhite);
        Canvas->MoveTo(X + 4, Y - 4);
        Canvas->LineTo(X, Y + 4);
        pen->SetColor(static_cast<TColor>(0x808080));
        Canvas->LineTo(X - 4, Y - 4);
        Canvas->LineTo(X + 4, Y - 4);
      } else {
        pen->SetColor(clWhite);
        Canvas->MoveTo(X - 4, Y + 4);
        Canvas->LineTo(X + 4, Y + 4);
        Canvas->LineTo(X, Y - 4);
        pen->SetColor(static_cast<TColor>(0x808080));
        Canvas->LineTo(X - 4, Y + 4);
      }
      pen->SetColor(clBlack);
      pen->SetWidth(1);
    } else {
      drawGlyph(descending ? s->DownGlyph() : s->UpGlyph(), X - 4, Y - 4);
      Canvas->Brush()->SetColor(FixedColor());
    }
  };
  draw();
}
