// TVynStringGrid: the surface around the cells (the edited cell's frame,
// the empty area, the themed border, sizing lines, the design-time box),
// rich-text cells through the hidden rich edit, and the notifications the
// grid answers (the date editor's change, balloon texts).
#include <cmath>

#include "Resources_gridlib.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/QyrHTMLE.h"
#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Gdi.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/Windows.h"

namespace {

// True while the component is in design mode; the rich-text drawing, the design box and its hit
// handling all check it.
bool Designing(const TComponent* C) { return C->ComponentState().Contains(TComponentStateItem::csDesigning); }

// Copies the part of B placed with its top-left at Origin that meets R,
// then whole copies to the right and down from there (Tiled).
void CopyBitmapInto(TCanvas* C, TBitmap* B, TPoint Origin, const TRect& R, bool Tiled) {
  const Integer bw = B->Width(), bh = B->Height();
  SetBkMode(C->Handle(), TRANSPARENT);
  // The loops start at Origin, not at R's corner, so a tiled copy covers R only if Origin already
  // lies at or before R.Left and R.Top; PaintBackgroundPictureTiled moves it there first.
  for (Integer y = Origin.Y; y < R.Bottom; y += bh) {
    for (Integer x = Origin.X; x < R.Right; x += bw) {
      // Each tile [x, x+bw) by [y, y+bh) is clipped to R, and the matching part of the bitmap is
      // copied: with Origin (10,10), a 32 by 32 bitmap and R.Left 20, the first tile copies source
      // columns 10 to 32 into 20 to 42.
      const TRect dst{std::max(x, R.Left), std::max(y, R.Top), std::min(x + bw, R.Right), std::min(y + bh, R.Bottom)};
      if (dst.Left < dst.Right && dst.Top < dst.Bottom)
        C->CopyRect(dst, B->Canvas(), Rect(dst.Left - x, dst.Top - y, dst.Right - x, dst.Bottom - y));
      // Without Tiled both loops stop after the first tile, so only the one copy at Origin is
      // drawn, clipped to R.
      if (!Tiled) break;
    }
    if (!Tiled) break;
  }
}

// A bitmap counts only when it exists, holds an image and has a positive size; the size check also
// keeps the tile steps bw and bh above zero in CopyBitmapInto.
bool UsableBitmap(TBitmap* B) { return B && !B->Empty() && B->Width() > 0 && B->Height() > 0; }

}  // namespace

// ---- The hidden rich edit ---------------------------------------------------------------------------

TVynRichEdit::TVynRichEdit(TComponent* AOwner) : TRichEdit(AOwner) {
  // RequestSize reads the grid's RichEdit and InplaceRichEdit through FGrid, so any owner that is
  // not the grid is refused with an exception.
  FGrid = DynCast<TVynStringGrid>(AOwner);
  if (!FGrid) throw EInvalidOperation(u"TVynRichEdit needs a TVynStringGrid owner");
  // ENM_REQUESTRESIZE is added to the existing event mask so that the control sends request-resize
  // notifications, which reach RequestSize.
  Perform(EM_SETEVENTMASK, 0, Perform(EM_GETEVENTMASK, 0, 0) | ENM_REQUESTRESIZE);
}

void TVynRichEdit::ReCreate() { RecreateWnd(); }

// For the grid's drawing rich edit, the wanted width and height are recorded. The row is grown for
// any rich edit except an in-place editor that has no handle yet. In design mode only the
// inherited handling runs.
void TVynRichEdit::RequestSize(const TRect& Rect) {
  if (!Designing(this)) {
    if (FGrid->RichEdit() == this) {
      FReqWidth = Rect.Width();
      FReqHeight = Rect.Height();
    }
    if (FGrid->InplaceRichEdit() == this && !HandleAllocated()) return;
    GrowInplaceRow(Rect);
  }
  TRichEdit::RequestSize(Rect);
}

void TVynStringGrid::CellToRich(Integer ACol, Integer ARow, TCustomRichEdit* RichEdit) {
  if (!RichEdit) return;
  const String text = GetCell(ACol, ARow);
  // The rich edit tells rich from plain text itself; the characters go in
  // whole, so text beyond Latin-1 stays as it is.
  if (text.empty()) RichEdit->Clear();
  else RichEdit->Lines()->SetText(text);
  // Only the grid's own rich edit type keeps the loaded text and the from-cell flag; its modified
  // flag is cleared so that loading does not count as an edit.
  if (auto* own = DynCast<TVynRichEdit>(RichEdit)) {
    own->FCellText = text;
    own->FFromCell = true;
    own->SetModified(false);
  }
}

// Renders a rich-text cell by loading it into the hidden rich edit, then letting that control
// format its content into the canvas DC.
void TVynStringGrid::DrawRichTextCell(Integer ACol, Integer ARow, const TRect& R, TCanvas* Canvas) {
  // Cell text into the rich edit
  if (Designing(this) || !St().FRichEdit) return;
  CellToRich(ACol, ARow, St().FRichEdit);
  // With persistent row selection the row-select flags are read by real row, so the display row is
  // mapped first.
  const Integer selRow = St().FMouseActions->RowSelectPersistent() ? DisplayToRealRow(ARow) : ARow;
  const HDC dc = Canvas->Handle();
  // The selected look, on screen only.
  const Integer dcol = RealToDisplayCol(ACol);
  // The current cell counts as focused only when the grid window has the focus and
  // goDrawFocusSelected is off; such a cell is not shown as selected through the selection range.
  const bool focusedCurrent = dcol == Col() && ARow == Row() && HandleAllocated() && GetFocus() == Handle() &&
                              !Options().Contains(goDrawFocusSelected);
  const TGridRect sel = Selection();
  const bool inSelection = dcol >= sel.Left && dcol <= sel.Right && ARow >= sel.Top && ARow <= sel.Bottom;
  const bool disjunctRows = St().FMouseActions->DisjunctRowSelect(),
             disjunctCols = St().FMouseActions->DisjunctColSelect();
  // A cell looks selected in one of three ways. It lies in the range while disjunct row selection
  // is off and it is not the focused current cell. Its real row is marked in disjunct row
  // selection. Or its display column is marked in disjunct column selection. The bounds checks
  // keep GetRowSelect and GetColSelect in range.
  const bool shownSelected = (inSelection && !focusedCurrent && !disjunctRows) ||
                             (disjunctRows && selRow >= 0 && selRow < AllRowCount() && GetRowSelect(selRow)) ||
                             (disjunctCols && dcol >= 0 && dcol < ColCount() && GetColSelect(dcol));
  // The selection colour is applied only when the RTF is not kept as it is and the DC uses
  // MM_TEXT; the text is selected from position 0 with a length of 65535.
  if (shownSelected && !SelectionRTFKeep() && GetMapMode(dc) == MM_TEXT) {
    St().FRichEdit->SetSelStart(0);
    St().FRichEdit->SetSelLength(65535);
    // With clNone the RTF keeps its own text colours.
    if (St().FSelectionTextColor != clNone) St().FRichEdit->SelAttributes()->SetColor(St().FSelectionTextColor);
  }
  // The rectangle in twips of the device; a DC without a resolution
  // counts as 96 dpi.
  POINT corners[2] = {{R.Left, R.Top}, {R.Right, R.Bottom}};
  // The logical cell corners become device pixels, because the twips rectangle below is computed
  // from device units.
  LPtoDP(dc, corners, 2);
  Integer dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
  if (dpiX <= 0) dpiX = 96;
  if (dpiY <= 0) dpiY = 96;
  // FXYOffset is an inset given at 96 dpi and scaled to the device: at 144 dpi an X offset of 2
  // becomes 3 pixels. The inset is taken off both sides of the width and height.
  const double mx = dpiX * St().FXYOffset.X / 96.0, my = dpiY * St().FXYOffset.Y / 96.0;
  // Pixels become twips at 1440 per inch: 150 pixels at 96 dpi give 2250 twips.
  auto twips = [](double v, Integer dpi) { return static_cast<LONG>(std::lround(v / dpi * 1440.0)); };
  FORMATRANGE fr;
  fr.hdc = dc;
  fr.hdcTarget = dc;
  fr.rc.Left = twips(corners[0].X + mx, dpiX);
  fr.rc.Top = twips(corners[0].Y + my, dpiY);
  // Right and bottom are left and top plus a rounded size, so the size is always the cell size
  // minus both insets.
  fr.rc.Right = fr.rc.Left + twips(corners[1].X - corners[0].X - 2 * mx, dpiX);
  fr.rc.Bottom = fr.rc.Top + twips(corners[1].Y - corners[0].Y - 2 * my, dpiY);
  // The page is the cell itself; cpMin 0 with cpMax -1 formats the whole text into it.
  fr.rcPage = fr.rc;
  fr.chrg.cpMin = 0;
  fr.chrg.cpMax = -1;
  // Draw in MM_TEXT
  const int mode = GetMapMode(dc);
  // EM_FORMATRANGE runs with the DC in MM_TEXT, the mode the device-pixel rectangle was worked out
  // for; the caller's mode is restored afterwards.
  SetMapMode(dc, MM_TEXT);
  St().FRichEdit->Perform(EM_FORMATRANGE, 1, reinterpret_cast<LPARAM>(&fr));
  // A second call with a null range frees the formatting data the rich edit caches after the first
  // call.
  St().FRichEdit->Perform(EM_FORMATRANGE, 0, 0);
  SetMapMode(dc, mode);
}

// ---- The surface ------------------------------------------------------------------------------------

void TVynStringGrid::Paint() {
  TCanvas* C = Canvas();
  // Solid pen, base paint
  C->Pen()->SetStyle(TPenStyle::psSolid);
  // The base grid paints the cells first; the edit frame, the empty area, the design box and
  // OnPainted follow on top, in that order.
  TBaseGrid::Paint();
  // The frame of the cell being edited.
  if (St().FEditing) {
    const bool lines = Options().Contains(goHorzLine) || Options().Contains(goVertLine);
    // The edited cell's frame uses the grid line colour. It uses the control colour instead when
    // lines are thinner than 1 or neither horizontal nor vertical lines are on.
    C->Pen()->SetColor(FGridLineWidth < 1 || !lines ? Color() : FGridLineColor);
    // A clear brush draws only the outline; the solid brush is set back for later painting.
    C->Brush()->SetStyle(TBrushStyle::bsClear);
    C->Rectangle(CellRect(Col(), Row()));
    C->Brush()->SetStyle(TBrushStyle::bsSolid);
  }
  // Empty area background
  C->Pen()->SetColor(clBlack);
  // The empty area is painted only with a usable background bitmap or a second gradient colour.
  if (UsableBitmap(St().FBackGround->Bitmap()) || St().FBackGround->ColorTo() != clNone) PaintEmptyArea();
  // The design-time helper, then OnPainted.
  PaintDesignHelper();
  if (OnPainted) OnPainted(this);
}

void TVynStringGrid::PaintEmptyArea() {
  // Nothing shows when rows and columns both run on past the view.
  if (TopRow() + VisibleRowCount() < RowCount() && LeftCol() + VisibleColCount() < ColCount()) return;
  const TBackGroundDisplay display = St().FBackGround->Display();
  const bool gradient = display == TBackGroundDisplay::bdGradientHorz || display == TBackGroundDisplay::bdGradientVert;
  TBitmap* bitmap = UsableBitmap(St().FBackGround->Bitmap()) ? St().FBackGround->Bitmap() : nullptr;
  // A gradient display needs its second colour; without it nothing is painted.
  if (gradient && St().FBackGround->ColorTo() == clNone) return;
  // The right and bottom areas.
  TRect Q = ClientRect();
  HRGN right = nullptr, bottom = nullptr, both = nullptr;
  TRect r = CellRect(ColCount() - 1, TopRow());
  // The last column's rectangle on the top row, widened by the line width, marks where the right
  // empty area begins. That area exists only when the last column is in view and ends before the
  // client edge.
  r = Rect(r.Left - FGridLineWidth, r.Top - FGridLineWidth, r.Right + FGridLineWidth, r.Bottom + FGridLineWidth);
  if (r.Right < Q.Right && LeftCol() + VisibleColCount() >= ColCount())
    right = CreateRectRgn(r.Right, 0, Q.Right, Q.Bottom);
  r = CellRect(LeftCol(), RowCount() - 1);
  r = Rect(r.Left - FGridLineWidth, r.Top - FGridLineWidth, r.Right + FGridLineWidth, r.Bottom + FGridLineWidth);
  // The bottom area is found the same way from the last row, and exists only when the last row is
  // in view.
  if (r.Bottom < Q.Bottom && TopRow() + VisibleRowCount() >= RowCount())
    bottom = CreateRectRgn(0, r.Bottom, Q.Right, Q.Bottom);
  if (right && bottom) {
    both = CreateRectRgn(0, 0, 0, 0);
    // With both areas the regions are united into one clip region; all three handles are deleted
    // at the end.
    CombineRgn(both, right, bottom, RGN_OR);
  }
  const HRGN region = both ? both : right ? right : bottom;
  // Leave out the footers
  if (St().FSearchFooter->Visible()) Q.Bottom -= 32;
  if (St().FFloatingFooter->Visible() && St().FFooterPanel) Q.Bottom -= St().FFooterPanel->Height();
  // Paint the region
  if (region) {
    TCanvas* C = Canvas();
    // Clipping to the empty region keeps the gradient or picture, drawn over all of Q, off the
    // cells.
    SelectClipRgn(C->Handle(), region);
    if (!bitmap) {
      if (gradient)
        DrawGradient(C, St().FBackGround->Color(), St().FBackGround->ColorTo(), 128, Q,
                     display == TBackGroundDisplay::bdGradientHorz);
    } else if (display != TBackGroundDisplay::bdTile) {
      // Any display other than bdTile places one copy of the picture; a tiled picture with bcFixed
      // cells paints nothing here.
      PaintBackgroundPictureFixed(Q);
    } else if (St().FBackGround->Cells() != TBackGroundCells::bcFixed) {
      PaintBackgroundPictureTiled(Q);
    }
    // Drop the clip
    SelectClipRgn(C->Handle(), nullptr);
  }
  // The combined region and both source regions are released; null handles are skipped.
  for (HRGN h : {both, right, bottom})
    if (h) DeleteObject(h);
}

void TVynStringGrid::PaintBackgroundPictureFixed(const TRect& R) {
  TBitmap* b = St().FBackGround->Bitmap();
  if (!UsableBitmap(b)) return;
  // One copy at the background's Left and Top, clipped to R.
  CopyBitmapInto(Canvas(), b, {St().FBackGround->Left(), St().FBackGround->Top()}, R, false);
}

void TVynStringGrid::PaintBackgroundPictureTiled(const TRect& R) {
  TBitmap* b = St().FBackGround->Bitmap();
  if (!UsableBitmap(b)) return;
  TPoint origin{R.Left, R.Top};
  if (St().FBackGround->Cells() == TBackGroundCells::bcNormal) {
    // With bcNormal the tiles align to the first non-fixed cell's corner; otherwise they start at
    // R's corner.
    const TRect first = CellRect(FixedCols(), FixedRows());
    origin = {first.Left, first.Top};
  }
  origin.X += St().FXYOffset.X - 1;
  origin.Y += St().FXYOffset.Y - 1;
  // Start at or before R's corner so that the tiles cover it.
  const Integer bw = b->Width(), bh = b->Height();
  // The origin moves back by whole tiles until it is at or before R's edge: origin.X 50, R.Left 0
  // and width 32 give 2 tiles, so origin.X becomes -14.
  if (origin.X > R.Left) origin.X -= ((origin.X - R.Left + bw - 1) / bw) * bw;
  if (origin.Y > R.Top) origin.Y -= ((origin.Y - R.Top + bh - 1) / bh) * bh;
  CopyBitmapInto(Canvas(), b, origin, R, true);
}

void TVynStringGrid::PaintXPBorder() {
  const TGridLook look = Look();
  // Looks from glZUV through glOffice2007 in enum order count as modern, together with glSoft.
  const bool modern = look == TGridLook::glSoft || (look >= TGridLook::glZUV && look <= TGridLook::glOffice2007);
  // Drawn only for a modern look with a single, non-flat border on an existing handle.
  if (!modern || BorderStyle() != TBorderStyle::bsSingle || St().FFlat || !HandleAllocated()) return;
  HDC dc = GetWindowDC(Handle());
  if (!dc) return;
  const Integer w = Width(), h = Height();
  HPEN pen = CreatePen(PS_SOLID, 1, St().FIsWinXP ? 0xB99D7F : 0x808080);
  HGDIOBJ old = SelectObject(dc, pen);
  // The inner frame is drawn one pixel in from the window edge.
  MoveToEx(dc, 1, h, nullptr);
  LineTo(dc, 1, 1);
  LineTo(dc, w - 2, 1);
  LineTo(dc, w - 2, h - 2);
  LineTo(dc, 1, h - 2);
  if (TWinControl* parent = Parent()) {
    HPEN outer = CreatePen(PS_SOLID, 1, ColorToRGB(parent->Color()));
    SelectObject(dc, outer);
    // The first pen is freed only after the outer pen has replaced it in the DC; the outer pen is
    // freed after the old object is restored, so a selected pen is never deleted.
    DeleteObject(pen);
    pen = outer;
    MoveToEx(dc, 0, h, nullptr);
    LineTo(dc, 0, 0);
    LineTo(dc, w - 1, 0);
    LineTo(dc, w - 1, h - 1);
    LineTo(dc, 0, h - 1);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
  ReleaseDC(Handle(), dc);
}

void TVynStringGrid::HandleFramePaint(TWMNCPaint& Message) {
  // The default frame is painted first and the border over it; while FUpdateCount is above 0 the
  // inherited result stands.
  InheritedMessage(Message);
  if (St().FUpdateCount <= 0) {
    PaintXPBorder();
    Message.Result = 0;
  }
}

namespace {
// A dotted black XOR line; the canvas pen is left as it was.
void XorLine(TCanvas* C, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  // The pen is saved in a temporary and assigned back, so callers keep their pen settings.
  auto kept = std::make_unique<TPen>();
  kept->Assign(C->Pen());
  C->Pen()->SetColor(clBlack);
  C->Pen()->SetStyle(TPenStyle::psDot);
  // With XOR, drawing the same line twice restores the pixels beneath it.
  C->Pen()->SetMode(TPenMode::pmXor);
  C->Pen()->SetWidth(1);
  C->MoveTo(X1, Y1);
  C->LineTo(X2, Y2);
  C->Pen()->Assign(kept.get());
}
}  // namespace

void TVynStringGrid::DrawColSizingLine(Integer X) {
  // The line runs to the larger of the control height and the last row's bottom.
  XorLine(Canvas(), X, 0, X, std::max(Height(), CellRect(0, RowCount() - 1).Bottom));
}

void TVynStringGrid::DrawRowSizingLine(Integer Y) {
  XorLine(Canvas(), 0, Y, std::max(Width(), CellRect(ColCount() - 1, 0).Right), Y);
}

// ---- Notifications ------------------------------------------------------------------------------------

void TVynStringGrid::HandleNotifyMessage(TWMNotify& Message) {
  // LParam holds the NMHDR; without one the message goes straight to the inherited handler.
  auto* hdr = reinterpret_cast<NMHDR*>(Message.LParam);
  if (!hdr) {
    InheritedMessage(Message);
    return;
  }
  if (hdr->code == DTN_DATETIMECHANGE) {
    // Only changes from the grid's own date editor, matched by window handle, are reported, and
    // only when OnDateTimeChange is set; the message goes on to the inherited handler either way.
    if (OnDateTimeChange && St().EditDate && St().EditDate->HandleAllocated() &&
        hdr->hwndFrom == St().EditDate->Handle()) {
      const auto* change = reinterpret_cast<NMDATETIMECHANGE*>(hdr);
      const SYSTEMTIME& st = change->st;
      // No date (or one that is no date) reports 0.
      TDateTime date = 0;
      // A zero year, month or day, or a date TryEncodeDate rejects such as 31 February, is
      // reported as 0.
      if (st.wYear == 0 || st.wMonth == 0 || st.wDay == 0 || !TryEncodeDate(st.wYear, st.wMonth, st.wDay, date))
        date = 0;
      OnDateTimeChange(this, Col(), Row(), date);
    }
    InheritedMessage(Message);
    return;
  }
  if (hdr->code == TTN_GETDISPINFOW) {
    // Tool tip text requests are answered only with balloons enabled, and are never passed on.
    if (St().FBalloonSettings->Enable()) AnswerBalloonRequest(*reinterpret_cast<NMTTDISPINFOW*>(hdr));
    return;
  }
  // TTN_SHOW and TTN_POP end here without the inherited handler.
  if (hdr->code == TTN_SHOW || hdr->code == TTN_POP) return;
  InheritedMessage(Message);
}

void TVynStringGrid::AnswerBalloonRequest(NMTTDISPINFOW& Info) {
  // The cell under the mouse.
  POINT pt{};
  // The cell comes from the current cursor position, not from the notification.
  GetCursorPos(&pt);
  const TPoint p = ScreenToClient(pt);
  Integer c = -1, r = -1;
  MouseToCell(p.X, p.Y, c, r);
  const bool valid = c >= 0 && r >= 0;
  // GetCell and IsBalloon get the real column; OnCellBalloon still receives the display indices c
  // and r.
  const Integer rc = valid ? RealColIndex(c) : -1;
  // The text made plain by its kind.
  String text;
  if (valid) {
    text = GetCell(rc, r);
    switch (CellTextKind(text, EnableHTML())) {
      case ctkMarkup: text = MarkupToPlainText(text); break;
      case ctkRichText:
        if (St().FRichEdit) {
          CellToRich(rc, r, St().FRichEdit);
          // Rich text is made plain by loading it into the hidden rich edit and reading its text.
          text = St().FRichEdit->Text();
        }
        break;
      case ctkWideText: text = DecodeUnicodeText(text); break;
      default: break;
    }
  }
  // Tabs as blanks; leading breaks and tabs dropped; long texts cut.
  for (Char& ch : text)
    if (ch == u'\t') ch = u' ';
  std::size_t skip = 0;
  while (skip < text.size() && (text[skip] == u'\r' || text[skip] == u'\n' || text[skip] == u'\t')) ++skip;
  // Over 2048 characters, 2045 are kept after the skipped leading ones and an ellipsis is added:
  // 3000 characters with 2 leading breaks keep characters 2 to 2046.
  if (text.size() > 2048) text = text.substr(skip, 2045) + u"...";
  else text.erase(0, skip);
  // Icon and title
  Integer icon = 1;
  String title = u" ";
  if (valid) {
    String ownTitle, ownText;
    TBalloonIcon ownIcon = TBalloonIcon::biInfo;
    // A cell with its own balloon replaces the title, text and icon entirely; OnCellBalloon may
    // then still change all three.
    if (IsBalloon(rc, r, ownTitle, ownText, ownIcon)) {
      title = ownTitle;
      text = ownText;
      icon = static_cast<Integer>(ownIcon);
    }
  }
  if (OnCellBalloon) OnCellBalloon(this, c, r, title, text, icon);
  // Into the grid's buffer, which the tool tip reads.
  St().FLastBalloonPos = {c, r};
  // The text goes into FTipBuffer, cut to the buffer size less one and zero-terminated, because
  // lpszText must stay valid after this handler returns.
  const std::size_t n = std::min(text.size(), St().FTipBuffer.size() - 1);
  std::copy_n(text.begin(), n, St().FTipBuffer.begin());
  St().FTipBuffer[n] = 0;
  Info.lpszText = St().FTipBuffer.data();
  // Titles over 100 characters become 97 characters plus an ellipsis.
  if (title.size() > 100) title = title.substr(0, 97) + u"...";
  // To the tool tip that asked.
  const HWND tip = Info.hdr.hwndFrom;
  if (St().FBalloonSettings->TextColor() != clNone)
    SendMessage(tip, TTM_SETTIPTEXTCOLOR, ColorToRGB(St().FBalloonSettings->TextColor()), 0);
  if (St().FBalloonSettings->BackgroundColor() != clNone)
    SendMessage(tip, TTM_SETTIPBKCOLOR, ColorToRGB(St().FBalloonSettings->BackgroundColor()), 0);
  // The icon and title are set on the tool tip that sent the request.
  SendMessage(tip, TTM_SETTITLEW, static_cast<WPARAM>(icon), reinterpret_cast<LPARAM>(title.c_str()));
}

// ---- The design-time box ------------------------------------------------------------------------------

namespace {
// The look menu: captions with their command ids (Look = id - 1).
constexpr struct {
  const Char* Caption;
  // The menu item's Tag holds Id; DesignLookClick sets Look to Id - 1, and the item whose Id - 1
  // equals the current Look is checked.
  Integer Id;
} kLookMenu[] = {{u"Standard", 1},    {u"Soft", 2},       {u"Classic", 3},       {u"ZUV", 4},      {u"ListView", 6},
                 {u"Office 2007", 9}, {u"Windows XP", 5}, {u"Windows Vista", 7}, {u"Windows 7", 8}};
}  // namespace

// Sets the canvas font for the box and returns its rectangle: 150 wide and three lines plus 16
// high, at the client's bottom right. Painting and hit testing both call it, so both measure text
// with the same font.
TRect TVynStringGrid::DesignHelperRect(Integer& LineHeight) {
  TCanvas* C = Canvas();
  C->Font()->SetName(u"Tahoma");
  C->Font()->SetSize(8);
  LineHeight = C->TextHeight(u"gh");
  const TRect cr = ClientRect();
  return Rect(cr.Right - 150, cr.Bottom - (3 * LineHeight + 16), cr.Right, cr.Bottom);
}

void TVynStringGrid::PaintDesignHelper() {
  if (!Designing(this) || !St().FShowDesignHelper) return;
  TCanvas* C = Canvas();
  Integer h = 0;
  const TRect box = DesignHelperRect(h);
  C->Brush()->SetColor(clInfoBk);
  C->Pen()->SetColor(static_cast<TColor>(0x808080));
  C->Font()->SetColor(static_cast<TColor>(0x800000));
  C->Rectangle(box);
  // FLastDesignChoice, set by the hit test, decides which item is underlined.
  const Integer choice = St().FLastDesignChoice;
  auto underlined = [&](bool on) { C->Font()->SetStyle(on ? TFontStyles{TFontStyle::fsUnderline} : TFontStyles{}); };
  C->Brush()->SetStyle(TBrushStyle::bsClear);
  underlined(false);
  C->TextOut(box.Left + 4, box.Top + 4, u"Quick config [v" + Version() + u"]");
  // If registering the resources or drawing the close glyph throws, the box is drawn without the
  // glyph.
  try {
    RegisterResources_gridlib();
    DrawBitmapResourceTransparent(C, clInfoBk, Rect(box.Right - 16, box.Top + 2, box.Right, box.Top + 18), u"QYRCLOSE");
  } catch (const Exception&) {
  }
  DrawCheckBox(Rect(box.Left + 4, box.Top + h + 4, box.Left + 20, box.Top + h + 20), Options().Contains(goEditing),
               TGridControlStyle::csWinXP, true);
  C->Brush()->SetStyle(TBrushStyle::bsClear);
  underlined(choice == 1);
  C->TextOut(box.Left + 22, box.Top + h + 6, u"Allow edit");
  String caption;
  GetLookCaption(Look(), caption);
  underlined(choice == 2);
  C->TextOut(box.Left + 4, box.Top + 2 * h + 8, u"Set look: " + caption);
  underlined(false);
  C->Brush()->SetStyle(TBrushStyle::bsSolid);
}

Integer TVynStringGrid::DesignHelperHitTest(Integer X, Integer Y) {
  Integer h = 0;
  DesignHelperRect(h);
  TCanvas* C = Canvas();
  const TRect cr = ClientRect();
  // The hit test rebuilds the box geometry: top is the box top and l is one line step, the height
  // plus 2. Result 3 is the close strip, 1 the Allow edit line and 2 the Set look line; a later
  // match overrides an earlier one, and -1 means none.
  const Integer r = cr.Right, b = cr.Bottom, l = h + 2, top = b - (3 * h + 16);
  String caption;
  GetLookCaption(Look(), caption);
  Integer result = -1;
  // With h 13 and a client bottom of 300, top is 245 and the close strip covers Y 246 to 260.
  if (X > r - 16 && top < Y && Y < b - 3 * h) result = 3;
  if (X > r - 150 && X < r - 132 + C->TextWidth(u"Allow edit") && b + l - (3 * h + 16) + 4 < Y &&
      Y < b + 2 * l - (3 * h + 16) + 4)
    result = 1;
  if (X > r - 150 && X < r - 150 + C->TextWidth(u"Set look: " + caption) && b + 2 * l - (3 * h + 16) + 4 < Y &&
      Y < b + 3 * l - (3 * h + 16) + 4)
    result = 2;
  return result;
}

void TVynStringGrid::HandleDesignHitTest(TMessage& Message) {
  InheritedMessage(Message);
  if (!Designing(this) || !St().FShowDesignHelper) return;
  POINT pt{};
  GetCursorPos(&pt);
  const TPoint p = ScreenToClient(pt);
  const Integer choice = DesignHelperHitTest(p.X, p.Y);
  // The bottom-right corner is repainted only when the hovered item changes, so the underline
  // follows the mouse.
  if (choice != St().FLastDesignChoice && HandleAllocated()) {
    const TRect cr = ClientRect();
    RECT r{cr.Right - 150, cr.Bottom - 70, cr.Right, cr.Bottom};
    ::InvalidateRect(Handle(), &r, FALSE);
  }
  St().FLastDesignChoice = choice;
  // Result 1 is set only over one of the three items.
  if (choice >= 1 && choice <= 3) Message.Result = 1;
}

void TVynStringGrid::DesignLookClick(TObject* Sender) {
  if (auto* item = DynCast<TMenuItem>(Sender)) SetLook(static_cast<TGridLook>(item->Tag() - 1));
}

void TVynStringGrid::DesignHelperClick(Integer X, Integer Y) {
  const Integer choice = DesignHelperHitTest(X, Y);
  switch (choice) {
    // Allow edit toggles goEditing in Options.
    case 1: SetOptions(Options().Contains(goEditing) ? Options() - goEditing : Options() + goEditing); break;
    case 2: {
      // The popup menu is built once, owned by the grid and reused; its check marks are refreshed
      // against the current look each time it opens.
      if (!St().FDesignMenu) {
        St().FDesignMenu = new TPopupMenu(this);
        for (const auto& m : kLookMenu) {
          auto* item = new TMenuItem(St().FDesignMenu);
          item->SetCaption(m.Caption);
          item->SetTag(m.Id);
          item->OnClick = TNotifyEvent(this, &TVynStringGrid::DesignLookClick);
          St().FDesignMenu->Items()->Add(item);
        }
      }
      for (Integer i = 0; i < St().FDesignMenu->Items()->Count(); ++i) {
        TMenuItem* item = St().FDesignMenu->Items()->Items(i);
        item->SetChecked(item->Tag() - 1 == static_cast<Integer>(Look()));
      }
      const TPoint s = ClientToScreen(TPoint{X, Y});
      // The menu opens at the click point in screen coordinates.
      St().FDesignMenu->Popup(s.X, s.Y);
      break;
    }
    case 3: SetShowDesignHelper(false); break;
    // Clicks outside the items return here, before the form width is touched.
    default: return;
  }
  // The designer notices a change of the form.
  if (TCustomForm* form = GetParentCustomForm(this)) {
    // The width goes down by one and back again, so the form ends up as it was.
    form->SetWidth(form->Width() - 1);
    form->SetWidth(form->Width() + 1);
  }
}
