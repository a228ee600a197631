// The two strips under the string grid: the floating footer's panel
// (painting in its three styles, the template filling, hints and clicks)
// and the search footer's panel with its edit, buttons and check box, and
// the grid's reaction to a change of SearchFooter.
#include <algorithm>

#include "Resources_gridlib.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/QyrHTMLE.h"
#include "gridlib/render/VynUtil.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Windows.h"

// ---- TFooterPanel -------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TFooterPanel)
  MESSAGE_HANDLER(CM_HINTSHOW, HandleHintShow)
  MESSAGE_HANDLER(CM_MOUSELEAVE, HandleMouseLeave)
END_MESSAGE_MAP

TFooterPanel::TFooterPanel(TComponent* AOwner) : TCustomPanel(AOwner) {
  // The panel starts collapsed; CreateWnd sets the real height from the floating footer.
  SetAlign(TAlign::alBottom);
  SetHeight(0);
  SetBorderWidth(0);
}

// This is null when the owner is not a string grid; Paint then falls back to the plain panel
// painting.
TVynStringGrid* TFooterPanel::Grid() const { return DynCast<TVynStringGrid>(Owner()); }

void TFooterPanel::CreateWnd() {
  TCustomPanel::CreateWnd();
  TVynStringGrid* g = Grid();
  if (!g) return;
  // A hidden floating footer keeps the panel at zero height. The created-footer event fires after
  // each window creation.
  SetHeight(g->FloatingFooter()->Visible() ? g->FloatingFooter()->Height() : 0);
  if (g->OnCreatedFloatingFooter) g->OnCreatedFloatingFooter(g);
}

// Each <#N> tag becomes the text of column N in the grid's current row. Example: "Sum <#2> EUR"
// with Cells(2, Row) "15" gives "Sum 15 EUR". A tag whose number does not parse or is out of range
// is dropped. A "<#" without a closing ">" ends the scan, so the rest is copied as it is.
String TFooterPanel::FillTemplate(const String& Template) {
  TVynStringGrid* g = Grid();
  String out;
  std::size_t at = 0;
  for (;;) {
    const std::size_t open = Template.find(u"<#", at);
    if (open == String::npos) break;
    const std::size_t close = Template.find(u'>', open + 2);
    if (close == String::npos) break;
    out += Template.substr(at, open - at);
    Integer col = 0;
    if (TryStrToInt(Template.substr(open + 2, close - open - 2), col) && g && col >= 0 && col < g->ColCount() &&
        g->Row() >= 0 && g->Row() < g->RowCount())
      out += g->Cells(col, g->Row());
    at = close + 1;
  }
  return out + Template.substr(at);
}

// This walks the fixed columns and then the columns from LeftCol, as the grid shows them. Example:
// with a 20-pixel fixed column and a 50-pixel column 3 at LeftCol 3, X 30 gives column 3. In
// right-to-left layout X is measured from the right edge. The result is -1 past the last column or
// without a grid.
Integer TFooterPanel::FooterColumnAt(Integer X) {
  TVynStringGrid* g = Grid();
  if (!g) return -1;
  if (g->UseRightToLeftAlignment()) X = ClientWidth() - X;
  Integer sum = 0;
  for (Integer c = 0; c < g->FixedCols(); ++c) {
    sum += g->ColWidths(c);
    if (X < sum) return c;
  }
  for (Integer c = g->LeftCol(); c < g->ColCount(); ++c) {
    sum += g->ColWidths(c);
    if (X < sum) return c;
  }
  return -1;
}

namespace {

// The width the grid's columns cover under the footer: the fixed ones and
// those from LeftCol on.
Integer CoveredWidth(TVynStringGrid* G) {
  Integer w = 0;
  for (Integer c = 0; c < G->FixedCols(); ++c) w += G->ColWidths(c);
  for (Integer c = G->LeftCol(); c < G->ColCount(); ++c) w += G->ColWidths(c);
  return w;
}

// Example: with Width 200, a rectangle from 10 to 50 becomes one from 150 to 190.
TRect Mirrored(const TRect& R, Integer Width, bool RightToLeft) {
  return RightToLeft ? TRect{Width - R.Right, R.Top, Width - R.Left, R.Bottom} : R;
}

void Line(TCanvas* C, TColor Color, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  C->Pen()->SetColor(Color);
  C->MoveTo(X1, Y1);
  C->LineTo(X2, Y2);
}

}  // namespace

void TFooterPanel::Paint() {
  TVynStringGrid* g = Grid();
  if (!g) {
    TCustomPanel::Paint();
    return;
  }
  if (ClientWidth() <= 0 || ClientHeight() <= 0) return;
  TCanvas* C = Canvas();
  const bool rtl = g->UseRightToLeftAlignment();
  const Integer cw = ClientWidth(), ch = ClientHeight();
  // The footer colour reaches only as far as the grid's columns; the rest of the panel keeps the
  // grid colour.
  const Integer w = std::min(CoveredWidth(g), cw);
  C->Brush()->SetStyle(TBrushStyle::bsSolid);
  C->Brush()->SetColor(g->Color());
  C->FillRect(TRect{0, 0, cw, ch});
  C->Brush()->SetColor(g->FloatingFooter()->Color());
  C->FillRect(Mirrored(TRect{0, 0, w, ch}, cw, rtl));
  // Cells drawn here take no selection colour and are not mirrored by the
  // grid's cell painter (the rectangles are mirrored here).
  const TColor selText = GridStateOf(*g).FSelectionTextColor;
  const bool noRtl = GridStateOf(*g).FNoRTLOrientation;
  GridStateOf(*g).FSelectionTextColor = 0;
  GridStateOf(*g).FNoRTLOrientation = true;
  // The saved selection colour and orientation flag are restored both after normal drawing and
  // before rethrowing. So an exception from a handler still leaves the grid's own painting as it
  // was.
  try {
    switch (g->FloatingFooter()->FooterStyle()) {
      case TFooterStyle::fsFixedLastRow: PaintLastRow(C, cw, rtl); break;
      case TFooterStyle::fsColumnPreview: {
        PaintFrame(C, w);
        const Integer col = g->FloatingFooter()->Column();
        const TRect r = Mirrored(TRect{1, 1, w - 1, ch - 1}, cw, rtl);
        // The configured column's cell of the grid's current row is shown. An out-of-range column
        // or row draws only the frame, and an assigned OnFooterPaint replaces the grid's cell
        // drawing.
        if (col >= 0 && col < g->AllColCount() && g->Row() >= 0 && g->Row() < g->RowCount()) {
          if (g->OnFooterPaint) g->OnFooterPaint(this, col, C, r);
          else g->DrawCellContent(C, col, g->Row(), r, TGridDrawState());
        }
        break;
      }
      case TFooterStyle::fsCustomPreview: {
        PaintFrame(C, w);
        const TRect r = Mirrored(TRect{2, 2 + 2, w - 2, ch}, cw, rtl);
        C->Font()->Assign(g->Font());
        C->Brush()->SetStyle(TBrushStyle::bsClear);
        // At design time the raw template is shown. At run time its tags are filled in and the
        // text is drawn as markup with the grid's images and picture sources.
        if (g->ComponentState().Contains(TComponentStateItem::csDesigning)) {
          C->TextOut(r.Left, r.Top, g->FloatingFooter()->CustomTemplate());
        } else {
          TDrawMarkupParams m;
          m.Text = FillTemplate(g->FloatingFooter()->CustomTemplate());
          m.R = r;
          m.Images = g->GridImages();
          m.URLColor = g->URLColor();
          m.PicCache = g->ImageCache();
          m.PicContainer = g->PictureContainer();
          DrawMarkup(C, m);
        }
        break;
      }
    }
  } catch (...) {
    GridStateOf(*g).FSelectionTextColor = selText;
    GridStateOf(*g).FNoRTLOrientation = noRtl;
    throw;
  }
  GridStateOf(*g).FSelectionTextColor = selText;
  GridStateOf(*g).FNoRTLOrientation = noRtl;
  // The top border spans only the covered width, mirrored like the fill.
  if (g->FloatingFooter()->BorderColor() != clNone) {
    const TRect top = Mirrored(TRect{0, 0, w, 1}, cw, rtl);
    Line(C, g->FloatingFooter()->BorderColor(), top.Left, 0, top.Right, 0);
  }
}

// The frame is raised: white left and top edges, grey right and bottom edges, over the first Width
// pixels.
void TFooterPanel::PaintFrame(TCanvas* C, Integer Width) {
  TVynStringGrid* g = Grid();
  const bool rtl = g->UseRightToLeftAlignment();
  const Integer cw = ClientWidth(), ch = ClientHeight();
  const TRect r = Mirrored(TRect{0, 0, Width, ch}, cw, rtl);
  Line(C, clWhite, r.Left, ch - 1, r.Left, 0);
  Line(C, clWhite, r.Left, 0, r.Right - 1, 0);
  Line(C, 0x808080, r.Right - 1, 0, r.Right - 1, ch - 1);
  Line(C, 0x808080, r.Right - 1, ch - 1, r.Left, ch - 1);
}

void TFooterPanel::PaintLastRow(TCanvas* C, Integer Width, bool RightToLeft) {
  TVynStringGrid* g = Grid();
  // The footer repeats the grid's last row; a grid without rows draws nothing.
  const Integer row = g->RowCount() - 1;
  if (row < 0) return;
  const Integer ch = ClientHeight();
  const bool vert = g->Options().Contains(goFixedVertLine), horz = g->Options().Contains(goFixedHorzLine);
  const TGridLook look = g->Look();
  // When fixed vertical lines are on and the grid is not flat, the listed looks give each column a
  // white left edge.
  const bool whiteEdge =
      vert && !g->Flat() &&
      (look == TGridLook::glSoft || look == TGridLook::glZUV || look == TGridLook::glXP || look == TGridLook::glVista);
  std::vector<Integer> cols;
  for (Integer c = 0; c < g->FixedCols() && c < g->ColCount(); ++c) cols.push_back(c);
  // Columns between the fixed ones and LeftCol are skipped, the same as in FooterColumnAt and
  // CoveredWidth.
  for (Integer c = std::max(g->LeftCol(), g->FixedCols()); c < g->ColCount(); ++c) cols.push_back(c);
  // The lines first, under the cells.
  Integer x = 0;
  for (const Integer c : cols) {
    const Integer right = x + g->ColWidths(c);
    const TRect r = Mirrored(TRect{x, 0, right, ch}, Width, RightToLeft);
    if (whiteEdge) Line(C, clWhite, r.Left, 0, r.Left, ch);
    if (horz) Line(C, g->GridLineColor(), r.Left, 0, r.Right, 0);
    // Fixed columns and the glVista look use the grid line colour; other columns get a grey line.
    if (vert)
      Line(C, c < g->FixedCols() || look == TGridLook::glVista ? g->GridLineColor() : TColor(0x808080), r.Right - 1, 0,
           r.Right - 1, ch);
    x = right;
  }
  x = 0;
  for (std::size_t i = 0; i < cols.size();) {
    const Integer c = cols[i];
    // c is the displayed column; merging, colours and content are looked up on the real column.
    const Integer real = g->DisplayToRealCol(c);
    const bool fixed = c < g->FixedCols();
    // A merged last-row cell spans the widths of its area.
    Integer span = 1;
    // A merged cell covers span displayed columns; a CellSpan X of 2 gives 3. The width sum stops
    // at the last listed column, and i then skips the covered columns.
    if (g->IsMergedCell(real, row)) span = std::max(1, g->CellSpan(real, row).X + 1);
    Integer right = x;
    for (Integer k = 0; k < span && i + static_cast<std::size_t>(k) < cols.size(); ++k)
      right += g->ColWidths(cols[i + static_cast<std::size_t>(k)]);
    // The cell is inset below the top line, past the white edge and before the right line.
    TRect cell{x + (horz && whiteEdge ? 1 : 0), horz ? 1 : 0, right - 1, ch};
    cell = Mirrored(cell, Width, RightToLeft);
    if (!fixed) {
      // A non-fixed cell is coloured by OnGetCellColor first. The handler is given a clNone brush,
      // so nothing is filled unless it picks a colour. The cell's own brush colour, when set, then
      // paints over it.
      if (g->OnGetCellColor) {
        auto brush = std::make_unique<TBrush>();
        brush->SetColor(clNone);
        auto font = std::make_unique<TFont>();
        font->Assign(g->Font());
        g->OnGetCellColor(g, row, real, TGridDrawState{gdFixed}, brush.get(), font.get());
        if (brush->Color() != clNone) {
          C->Brush()->SetColor(brush->Color());
          C->FillRect(cell);
        }
      }
      const TColor bc = g->GetCellBrushColor(real, row);
      if (bc != clNone) {
        C->Brush()->SetColor(bc);
        C->FillRect(cell);
      }
    }
    // Only the base cell of a merged area draws content. OnFooterPaint gets the displayed column,
    // while the grid's drawing uses the real one, and fixed cells always use the grid's drawing.
    if (g->IsBaseCell(real, row)) {
      if (!fixed && g->OnFooterPaint) g->OnFooterPaint(this, c, C, cell);
      else g->DrawCellContent(C, real, row, cell, TGridDrawState{gdFixed});
    }
    x = right;
    i += static_cast<std::size_t>(span);
  }
}

void TFooterPanel::HandleHintShow(TMessage& Message) {
  TVynStringGrid* g = Grid();
  auto* info = Message.LParamAs<THintInfo>();
  if (!g || !info) return;
  // The hint is asked from OnGridHint as for the grid's last row and the column under the pointer.
  // FLastHintX keeps that column, or -1 when hints are off or the pointer is past the columns.
  const Integer col = FooterColumnAt(info->CursorPos.X);
  if (col >= 0 && g->OnGridHint) {
    String hint = info->HintStr;
    g->OnGridHint(g, g->RowCount() - 1, col, hint);
    info->HintStr = hint;
  }
  FLastHintX = ShowHint() && col >= 0 ? col : -1;
  Message.Result = ShowHint() ? 0 : 1;
}

void TFooterPanel::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomPanel::MouseMove(Shift, X, Y);
  const Integer col = FooterColumnAt(X);
  // Moving onto another column cancels the shown hint, so the next hint is asked for the new
  // column. With FLastHintX at -1 nothing is cancelled.
  if (ShowHint() && FLastHintX != -1 && FLastHintX != col) {
    if (Application) Application->CancelHint();
    FLastHintX = col;
  }
}

void TFooterPanel::HandleMouseLeave(TMessage& Message) {
  // Forgetting the column on leaving means re-entering the panel does not cancel a hint.
  FLastHintX = -1;
  InheritedMessage(Message);
}

void TFooterPanel::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomPanel::MouseUp(Button, Shift, X, Y);
  TVynStringGrid* g = Grid();
  if (!g) return;
  // A footer click reaches the grid as OnClick and then as OnClickCell on the last row. Past the
  // columns, the reported column is ColCount.
  if (g->OnClick) g->OnClick(g);
  const Integer col = FooterColumnAt(X);
  if (g->OnClickCell) g->OnClickCell(g, g->RowCount() - 1, col < 0 ? g->ColCount() : col);
}

// ---- TRetEdit -----------------------------------------------------------------------------------------

void TRetEdit::CreateParams(TCreateParams& Params) {
  TEdit::CreateParams(Params);
  // The window gets the multi-line style; KeyPress below still keeps the text on one line.
  Params.Style |= ES_MULTILINE;
}

void TRetEdit::KeyDown(Word& Key, TShiftState Shift) {
  TEdit::KeyDown(Key, Shift);
  // Ctrl+Return goes to OnCtrlReturn and plain Return to OnReturn. The search panel wires these to
  // backward and forward search.
  if (Key != VK_RETURN) return;
  if (Shift.Contains(ssCtrl)) {
    if (OnCtrlReturn) OnCtrlReturn(this);
  } else if (OnReturn) {
    OnReturn(this);
  }
}

void TRetEdit::KeyPress(Char& Key) {
  // Enter and line feed fire the key-press event only: a search text is
  // one line.
  if (Key == u'\r' || Key == u'\n') {
    if (OnKeyPress) OnKeyPress(this, Key);
    // Clearing the key after the event keeps the edit from inserting it.
    Key = 0;
    return;
  }
  TEdit::KeyPress(Key);
}

// ---- TSearchPanel ---------------------------------------------------------------------------------------

TSearchPanel::TSearchPanel(TComponent* AOwner) : TCustomPanel(AOwner) {
  SetAlign(TAlign::alBottom);
  SetHeight(0);
  SetBorderWidth(0);
}

void TSearchPanel::SetColorTo(TColor Value) {
  FColorTo = Value;
  Invalidate();
}

void TSearchPanel::Place(TControl* C, Integer Left, Integer Top, Integer Width, Integer Height) {
  // In right-to-left layout, Left is measured from the right edge. Example: a 110-pixel control at
  // 25 on a 500-pixel panel lands at 365.
  if (UseRightToLeftAlignment()) Left = this->Width() - Width - Left;
  C->SetBounds(Left, Top, Width, Height);
}

namespace {

void LoadGlyph(TBitmap* Target, const Char* Name) {
  try {
    // Resources are registered before each glyph load.
    RegisterResources_gridlib();
    Target->LoadFromResourceName(HInstance, Name);
  } catch (const Exception&) {
    // A missing glyph leaves the button without a picture.
  }
}

TVynGridButton* MakeButton(TSearchPanel* Panel, const String& Caption, const String& Hint, const Char* Glyph,
                           const Char* Disabled) {
  auto* b = new TVynGridButton(Panel);
  b->SetParent(Panel);
  b->SetCaption(Caption);
  b->SetHint(Hint);
  // The hint shows only when there is hint text, and the disabled glyph is optional.
  b->SetShowHint(!Hint.empty());
  LoadGlyph(b->Glyph(), Glyph);
  if (Disabled) LoadGlyph(b->GlyphDisabled(), Disabled);
  b->SetParentFont(true);
  return b;
}

}  // namespace

void TSearchPanel::CreateWnd() {
  TCustomPanel::CreateWnd();
  // CreateWnd can run again for the same panel; this check keeps the children from being created
  // twice.
  if (EditControl) return;  // the children outlive a re-created window
  EditControl = new TRetEdit(this);
  EditControl->SetParent(this);
  Place(EditControl, 25, 6, 110, EditControl->Height());
  EditControl->OnChange = TNotifyEvent(this, &TSearchPanel::EditChanged);
  // Return in the edit searches forward and Ctrl+Return backward, the same as the two buttons.
  EditControl->OnReturn = TNotifyEvent(this, &TSearchPanel::ForwardClicked);
  EditControl->OnCtrlReturn = TNotifyEvent(this, &TSearchPanel::BackwardClicked);

  ForwardButton = MakeButton(this, FindNextCaption, HintFindNext, u"QYRARDOWN", u"QYRARDOWND");
  Place(ForwardButton, 140, 5, 90, 23);
  // The search and highlight buttons start disabled; EditChanged enables them once the edit holds
  // text.
  ForwardButton->SetEnabled(false);
  ForwardButton->OnClick = TNotifyEvent(this, &TSearchPanel::ForwardClicked);

  BackwardButton = MakeButton(this, FindPrevCaption, HintFindPrev, u"QYRARUP", u"QYRARUPD");
  Place(BackwardButton, 235, 5, 90, 23);
  BackwardButton->SetEnabled(false);
  BackwardButton->OnClick = TNotifyEvent(this, &TSearchPanel::BackwardClicked);

  // The close button has no caption and no disabled glyph, but it gets hot and pressed glyphs.
  ExitButton = MakeButton(this, String(), HintClose, u"QYRCLOSE", nullptr);
  LoadGlyph(ExitButton->GlyphHot(), u"QYRCLOSEH");
  LoadGlyph(ExitButton->GlyphDown(), u"QYRCLOSED");
  Place(ExitButton, 5, 7, 14, 14);
  ExitButton->OnClick = TNotifyEvent(this, &TSearchPanel::ExitClicked);

  HiliteButton = MakeButton(this, HighLightCaption, HintHighlight, u"QYRHI", u"QYRHID");
  HiliteButton->SetStyle(TVynGridButtonStyle::tasCheck);
  Place(HiliteButton, 330, 5, 90, 23);
  HiliteButton->SetEnabled(false);
  HiliteButton->OnClick = TNotifyEvent(this, &TSearchPanel::HighlightClicked);

  MatchCase = new TCheckBox(this);
  MatchCase->SetParent(this);
  MatchCase->SetCaption(MatchCaseCaption);
  // This first position depends on the highlight button's initial visibility; UpdateSearchFooter
  // moves the box by ShowHighLight.
  Place(MatchCase, HiliteButton->Visible() ? 425 : 330, 8, MatchCase->Width(), MatchCase->Height());

  if (auto* g = DynCast<TVynStringGrid>(Owner())) {
    // Settings changed before the children existed reach them now.
    g->UpdateSearchFooter(g->SearchFooter());
    if (g->OnCreatedSearchFooter) g->OnCreatedSearchFooter(g);
  }
}

void TSearchPanel::Paint() {
  TCustomPanel::Paint();
  TCanvas* C = Canvas();
  const TRect r = ClientRect();
  // Without ColorTo the panel is filled with Color; otherwise a gradient from Color to ColorTo is
  // drawn.
  if (FColorTo == clNone) {
    C->Brush()->SetStyle(TBrushStyle::bsSolid);
    C->Brush()->SetColor(Color());
    C->FillRect(r);
  } else {
    DrawGradient(C, Color(), FColorTo, 32, r, false);
  }
  auto* g = DynCast<TVynStringGrid>(Owner());
  // A top line separates the panel from the grid: the grid line colour, or grey without a grid.
  C->Pen()->SetColor(g ? g->GridLineColor() : clGray);
  C->MoveTo(r.Left, r.Top);
  C->LineTo(r.Right, r.Top);
}

void TSearchPanel::EditChanged(TObject*) {
  // The close button is not in this list, so it stays usable while the edit is empty.
  const bool any = !EditControl->Text().empty();
  for (TVynGridButton* b : {ForwardButton, BackwardButton, HiliteButton}) b->SetEnabled(any);
  if (OnEditChange) OnEditChange(this);
}

void TSearchPanel::ForwardClicked(TObject*) {
  if (OnForwardClick) OnForwardClick(this);
}
void TSearchPanel::BackwardClicked(TObject*) {
  if (OnBackwardClick) OnBackwardClick(this);
}
void TSearchPanel::HighlightClicked(TObject*) {
  if (OnHighlightClick) OnHighlightClick(this);
}
void TSearchPanel::ExitClicked(TObject*) {
  if (OnExitClick) OnExitClick(this);
}

// ---- The grid's reaction to its search footer ---------------------------------------------------------

void TVynStringGrid::SearchPanelEditChange(TObject* Sender) {
  // Each of these handlers forwards to the grid services entry for the search footer. An unset
  // entry does nothing.
  if (const auto& f = RequiredGridServices(u"the search footer").SearchPanelEditChange) f(this, Sender);
}
void TVynStringGrid::SearchPanelBackwardClick(TObject* Sender) {
  if (const auto& f = RequiredGridServices(u"the search footer").SearchPanelBackwardClick) f(this, Sender);
}
void TVynStringGrid::SearchPanelForwardClick(TObject* Sender) {
  if (const auto& f = RequiredGridServices(u"the search footer").SearchPanelForwardClick) f(this, Sender);
}
void TVynStringGrid::SearchPanelCloseClick(TObject* Sender) {
  if (const auto& f = RequiredGridServices(u"the search footer").SearchPanelCloseClick) f(this, Sender);
}
void TVynStringGrid::SearchPanelHighlightClick(TObject* Sender) {
  if (const auto& f = RequiredGridServices(u"the search footer").SearchPanelHighlightClick) f(this, Sender);
}

void TVynStringGrid::UpdateSearchFooter(TObject*) {
  TSearchFooter* f = St().FSearchFooter;
  TSearchPanel* p = St().FSearchPanel;
  // Hiding the footer while highlighting removes the highlight.
  if (p->HiliteButton && p->HiliteButton->Down() && p->Visible() && !f->Visible()) UnHilightInGrid(false);
  // Panel colours
  p->SetColor(f->Color());
  p->SetColorTo(f->ColorTo());
  p->SetVisible(f->Visible());
  // Captions and hints are stored on the panel even before its children exist, so CreateWnd builds
  // the buttons with them.
  p->FindNextCaption = f->FindNextCaption();
  p->FindPrevCaption = f->FindPrevCaption();
  p->HighLightCaption = f->HighLightCaption();
  p->MatchCaseCaption = f->MatchCaseCaption();
  p->HintClose = f->HintClose();
  p->HintFindNext = f->HintFindNext();
  p->HintFindPrev = f->HintFindPrev();
  p->HintHighlight = f->HintHighlight();
  p->SetFont(f->Font());
  // The children exist only after CreateWnd; until then only the panel itself is updated.
  if (p->ForwardButton) {
    p->ForwardButton->SetCaption(p->FindNextCaption);
    p->BackwardButton->SetCaption(p->FindPrevCaption);
    p->HiliteButton->SetCaption(p->HighLightCaption);
    p->MatchCase->SetCaption(p->MatchCaseCaption);
    // The buttons' look by the control style.
    for (TVynGridButton* b : {p->ForwardButton, p->BackwardButton, p->HiliteButton}) {
      // With AutoThemeAdapt, the buttons follow the theme and are flat, whatever ControlStyle
      // says.
      if (AutoThemeAdapt()) {
        b->SetAutoThemeAdapt(true);
        b->SetFlat(true);
        continue;
      }
      switch (St().FControlLook->ControlStyle()) {
        case TGridControlStyle::csFlat: b->SetFlat(true); break;
        case TGridControlStyle::csWinXP:
        case TGridControlStyle::csTheme:
          b->SetAutoXPStyle(true);
          b->SetFlat(false);
          break;
        case TGridControlStyle::csClassic:
          b->SetAutoXPStyle(false);
          b->SetFlat(false);
          break;
        default: break;
      }
    }
    // Button visibility
    p->HiliteButton->SetVisible(f->ShowHighLight());
    p->ExitButton->SetVisible(f->ShowClose());
    p->MatchCase->SetVisible(f->ShowMatchCase());
    p->BackwardButton->SetVisible(f->ShowFindPrev());
    p->ForwardButton->SetVisible(f->ShowFindNext());
    // The table holds references to the panel's hint strings, which outlive the loop.
    const struct {
      TControl* Control;
      const String& Hint;
    } hints[] = {{p->ForwardButton, p->HintFindNext},
                 {p->BackwardButton, p->HintFindPrev},
                 {p->HiliteButton, p->HintHighlight},
                 {p->ExitButton, p->HintClose}};
    for (const auto& h : hints) {
      h.Control->SetHint(h.Hint);
      h.Control->SetShowHint(!h.Hint.empty());
    }
    // Place the match-case box
    p->MatchCase->SetLeft(p->UseRightToLeftAlignment()
                              ? p->Width() - p->MatchCase->Width() - (f->ShowHighLight() ? 425 : 330)
                              : (f->ShowHighLight() ? 425 : 330));
    // The match-case box above sits at 425 only when the highlight button is shown, else at 330,
    // mirrored for right-to-left. Hidden buttons get zero height, visible ones 23, and the box 17.
    for (TVynGridButton* b : {p->ForwardButton, p->BackwardButton, p->HiliteButton})
      b->SetHeight(b->Visible() ? 23 : 0);
    p->MatchCase->SetHeight(p->MatchCase->Visible() ? 17 : 0);
  }
  // The panel is 32 pixels tall when shown and collapses to 0 when hidden.
  p->SetHeight(f->Visible() ? 32 : 0);
  // Keep the last row above the panel
  if (f->Visible()) ScrollLastRowAboveSearchPanel();
}
