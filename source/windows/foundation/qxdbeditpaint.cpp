// The data-aware edit's painting: hot tracking of the mouse, and the edit
// painting itself where the window's own drawing would not show it right.
#include "platform/db/Fields.h"
#include "platform/graphics/Gdi.h"
#include "platform/ui/Controls.h"
#include "platform/ui/NewStyleControls.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxGridTypes.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/qxdbedit.h"

void TqxDBCustomEdit::CMMouseEnter(TMessage& Message) {
  // Default handling runs first, then the hot-tracking update.
  InheritedMessage(Message);
  DoMouseEnter();
}

void TqxDBCustomEdit::CMMouseLeave(TMessage& Message) {
  // The embedded button and other children cause a leave while the cursor
  // is still over the edit.
  if (qxCursorInClient(this)) return;
  InheritedMessage(Message);
  DoMouseLeave();
}

void TqxDBCustomEdit::DoMouseEnter() {
  // A true result means the frame helper has handled the hover, so the hot state is left
  // unchanged.
  if (qxEditFrameMouseOver(this, FFrame, FCanvas, Focused(), OnMouseEnter, true)) return;
  // PaintSelf passes this flag to the themed button drawing.
  FMouseInControl = true;
  if (UseThemedButtonHotTrack()) Invalidate();
}

void TqxDBCustomEdit::DoMouseLeave() {
  if (qxEditFrameMouseOver(this, FFrame, FCanvas, Focused(), OnMouseLeave, false)) return;
  FMouseInControl = false;
  if (UseThemedButtonHotTrack()) Invalidate();
}

// ---- Painting -------------------------------------------------------------------------------

bool TqxDBCustomEdit::IsInFocusedGrid() {
  TWinControl* p = Parent();
  // Only a TqxDBGrid parent that itself has focus counts.
  return p && qxIsKindOfNamed(p, u"TqxDBGrid") && p->Focused();
}

void TqxDBCustomEdit::WMPaint(TMessage& Message) {
  const bool copy = ControlState().Contains(TControlStateItem::csPaintCopy);
  // Own painting is used for several cases: unfocused edits that are not left-aligned or that have
  // an active frame, text that cannot be typed in, edits in a focused grid, and copy painting.
  // Everything else uses the window's default drawing.
  const bool own =
      ((GetEffectiveAlignment() != TAlignment::taLeftJustify || FFrame->IsFrameEffective()) && !FFocused) ||
      !IsTextEditable() || IsInFocusedGrid() || copy;
  if (own) {
    PaintOwn(Message);
    return;
  }
  InheritedMessage(Message);
  // After the default paint, extra drawing happens only for TqxImageCombo or for an active frame.
  if (!qxIsKindOfNamed(this, u"TqxImageCombo") && !FFrame->IsFrameEffective()) return;
  TControlCanvas* canvas = EditCanvas();
  canvas->SetHandle(reinterpret_cast<HDC>(Message.WParam));
  PaintAfterDefault();
  if (FFrame->IsFrameEffective()) DrawFrame(canvas);
  // The DC is detached so the canvas keeps no handle it does not own.
  canvas->SetHandle(nullptr);
}

TControlCanvas* TqxDBCustomEdit::EditCanvas() {
  // The canvas is created on first use and reused for later paints.
  if (!FCanvas) {
    FCanvas = new TControlCanvas;
    FCanvas->SetControl(this);
  }
  return FCanvas;
}

void TqxDBCustomEdit::PaintOwn(TMessage& Message) {
  TControlCanvas* canvas = EditCanvas();
  PAINTSTRUCT ps{};
  HDC given = reinterpret_cast<HDC>(Message.WParam);
  // A DC passed in WParam is drawn into directly. Otherwise BeginPaint supplies one, and EndPaint
  // must follow.
  canvas->SetHandle(given ? given : BeginPaint(Handle(), &ps));
  try {
    if (UseRightToLeftReading()) canvas->UpdateTextFlags();
    // LParam carries the row height that PaintSelf uses for grid copies.
    PaintSelf(canvas, given, static_cast<Integer>(Message.LParam));
  } catch (...) {
    // The DC is released before rethrowing, so a throwing paint still ends the paint cycle.
    canvas->SetHandle(nullptr);
    if (!given) EndPaint(Handle(), &ps);
    throw;
  }
  canvas->SetHandle(nullptr);
  if (!given) EndPaint(Handle(), &ps);
}

String TqxDBCustomEdit::PaintedText(bool Copy) {
  TField* field = Field();
  String text;
  if (Copy && field) {
    // For a copy, a mapped text for the field's value wins. Memo fields fall back to their raw
    // string, and other fields to their DisplayText.
    if (!GetFieldMapText(field->AsString(), text)) text = IsMemoField() ? field->AsString() : field->DisplayText();
  } else {
    text = IsMemoField() && field ? field->AsString() : EditText();
  }
  // With a password character, every character is masked, so a 5-character value paints as 5
  // password characters.
  if (PasswordChar() != 0) text.assign(text.size(), PasswordChar());
  return text;
}

void TqxDBCustomEdit::PaintSelf(TCanvas* Canvas, HDC GivenDC, Integer CopyHeight) {
  const bool copy = ControlState().Contains(TControlStateItem::csPaintCopy);
  const bool inGrid = qxParentIsGrid(this), inInspector = qxParentIsInspector(this);
  const bool gridCopy = copy && inGrid;
  // The grid chose the copy's text colour in its DC. Read it from the DC
  // itself before the canvas first uses the DC: that selects the canvas's
  // font and with it the font's colour.
  const TColor copyTextColor = GivenDC ? static_cast<TColor>(GetTextColor(GivenDC)) : clNone;
  const bool effective = FFrame->IsFrameEffective();
  const bool transparent = isTransparentEffective();
  const bool themedButton = UseThemedButtonHotTrack();
  // The font and its colour.
  Canvas->Font()->Assign(Font());
  // Colour precedence: grey when disabled, then the colour the grid set in its DC for a copy, then
  // the grid's font colour.
  if (!Enabled() && Color() != clGrayText) Canvas->Font()->SetColor(clGrayText);
  else if (gridCopy && GivenDC) Canvas->Font()->SetColor(copyTextColor);
  else if (inGrid) Canvas->Font()->SetColor(GridFontColor());
  TRect client = ClientRect();
  // The window frame line of an edit with a border.
  if (BorderStyle() != TBorderStyle::bsNone &&
      (!NewStyleControls() || !Ctl3D() || (!copy && Parent() && qxIsKindOfNamed(Parent(), u"TqxDBGrid")))) {
    Canvas->Brush()->SetColor(clWindowFrame);
    Canvas->FrameRect(client);
  }
  // The background.
  Canvas->Brush()->SetColor(Color());
  Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
  TRect r = client;
  // The background is inset by one pixel so it does not cover the frame line.
  InflateRect(&r, -1, -1);
  bool faceDrawn = false;
  if (!transparent && !gridCopy) {
    // A non-focus colour replaces the normal background only when the frame is enabled, the edit
    // is unfocused and the colour is set.
    if (!FFrame->Enabled() || FFocused || FFrame->NonFocusColor() == clNone) {
      if (qxThemesActive(this)) {
        // With themes, the full client rect is painted, then shrunk back. A drawn themed face
        // later stops the text from filling its background.
        InflateRect(&r, 1, 1);
        if (themedButton) {
          qxDrawThemedElement(GetDroppedDown(), FMouseInControl, r, Canvas);
          faceDrawn = true;
        } else {
          Canvas->FillRect(r);
        }
        InflateRect(&r, -1, -1);
      } else {
        Canvas->FillRect(r);
      }
    } else {
      Canvas->Brush()->SetColor(FFrame->NonFocusColor());
      Canvas->FillRect(client);
    }
  }
  // The text rectangle and the text.
  TRect textRect = client;
  // With a button shown, the text area ends where the edit's client area ends, before the button.
  if (GetShowButton() && !gridCopy) GetEditClientRect(textRect);
  InflateRect(&textRect, -1, -1);
  const String text = PaintedText(copy);
  // The highlight of a focused grid or of a list that cannot be typed in.
  const bool highlight = !copy && (IsInFocusedGrid() || (!IsTextEditable() && Focused() && !GetDroppedDown()));
  if (highlight) {
    if (!themedButton) {
      Canvas->Brush()->SetColor(clHighlight);
      Canvas->Font()->SetColor(clHighlightText);
    }
    if (IsInFocusedGrid()) {
      TMethod m{};
      // The grid's OnCalcCellColors handler, looked up by name, may change the highlight font and
      // brush.
      qxGetOnCalcCellColors(Parent(), m);
      if (auto ev = TCalcCellColorsEvent::FromMethod(m))
        ev(Parent(), Field(), TGridDrawState{}, true, Canvas->Font(), Canvas->Brush());
    }
  }
  // Where the text goes.
  Integer indent = inInspector ? 1 : inGrid ? (InRowLineGrid() ? 2 : 1) : NewStyleControls() ? 1 : 2;
  Integer left = indent + 1;
  if (inGrid) left = 2;
  if (effective) FFrame->GetFrameTextPosition(left, indent, FFocused);
  const TAlignment alignment = GetEffectiveAlignment();
  const Integer width = Canvas->TextWidth(text);
  if (alignment == TAlignment::taRightJustify) {
    const Integer right = gridCopy          ? client.Right
                          : GetShowButton() ? GetButtonLeft() - (FFrame->Transparent() ? 1 : 0)
                                            : textRect.Right;
    // Right alignment example: right 100, text width 40 and indent 1 give left = 100 - 40 - 1 - 1
    // = 58.
    left = right - width - indent - 1;
    if (effective) left -= FFrame->NonFocusTextOffsetX();
  } else if (alignment == TAlignment::taCenter) {
    // Centring example: Left 2, Right 102 and width 40 give left 32.
    left = (textRect.Left + textRect.Right - width) / 2;
  }
  Integer top = indent;
  if (copy && !NewStyleControls() && Field()) top = indent + 1;
  else if (copy && !(inGrid && !inInspector)) --left;
  // A grid copy with a nonzero row height is cut to that height; otherwise the text reaches the
  // client bottom.
  if (inGrid) textRect.Bottom = gridCopy && CopyHeight != 0 ? textRect.Top + CopyHeight : client.Bottom;
  // The colours of an unfocused edit.
  if (!FFocused) {
    // Unfocused, a transparent edit prefers its transparent font colour. Otherwise an enabled
    // frame's non-focus font colour applies, when one is set.
    if (transparent && FFrame->NonFocusTransparentFontColor() != clNone)
      Canvas->Font()->SetColor(FFrame->NonFocusTransparentFontColor());
    else if (FFrame->Enabled() && FFrame->NonFocusFontColor() != clNone)
      Canvas->Font()->SetColor(FFrame->NonFocusFontColor());
  }
  // The text.
  const bool noFill = faceDrawn || gridCopy || (transparent && !FFocused);
  const bool focusedFrame = effective && FFocused;
  if (focusedFrame) {
    // A focused frame takes 1 pixel per side for single border styles and 2 otherwise. The text is
    // then drawn at a fixed offset inside it.
    const Integer by = TqxEditFrame::IsSingleBorderStyle(FFrame->FocusStyle()) ? 1 : 2;
    InflateRect(&textRect, -by, -by);
  }
  if (IsOwnerDrawn() || UseCustomTextPaint()) {
    PaintText(Canvas, textRect, left - 1, top - 1, text, noFill);
  } else {
    Integer flags = (FWordWrap ? qxdtWordWrap : 0) | (noFill ? qxdtKeepBackground : 0);
    TAlignment a = alignment;
    // Right-to-left reading flips left alignment to right.
    if (UseRightToLeftReading() && a == TAlignment::taLeftJustify) a = TAlignment::taRightJustify;
    if (focusedFrame) qxDrawCellText(Canvas, textRect, 1, 0, text, static_cast<Integer>(a), flags);
    else qxDrawCellText(Canvas, textRect, left - 1, top - 1, text, static_cast<Integer>(a), flags);
  }
  // The frame.
  if (effective) DrawFrame(Canvas);
  // The focus of the highlight.
  if (highlight) {
    TRect f{};
    GetEditClientRect(f);
    // Inside a border, the focus rectangle moves in from the top, bottom and left. The right edge
    // moves in only without a focused frame and outside a grid.
    if (BorderStyle() != TBorderStyle::bsNone) {
      ++f.Top;
      --f.Bottom;
      ++f.Left;
    }
    if (!focusedFrame && !inGrid) --f.Right;
    Canvas->Pen()->SetColor(clHighlight);
    if (!themedButton) Canvas->FrameRect(f);
    // Fixed black and white DC colours make the focus rectangle draw the same whatever highlight
    // colours were set above.
    SetTextColor(Canvas->Handle(), RGB(0, 0, 0));
    SetBkColor(Canvas->Handle(), RGB(255, 255, 255));
    DrawFocusRect(Canvas, f);
  }
}

TColor TqxDBCustomEdit::GridFontColor() {
  // The parent's Font is read by property name. When it yields no TFont, the edit's own font
  // colour is used.
  const Variant font = qxGetObjectPropByName(Parent(), u"Font");
  if (auto* f = dynamic_cast<TFont*>(font.AsObject())) return f->Color();
  return Font()->Color();
}
