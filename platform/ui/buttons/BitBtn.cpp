/*
 * Implements a push button that shows a picture beside its caption. A stock kind sets the caption,
 * modal result, default and cancel roles and a generated two-image glyph in one step. Reading Kind
 * later reports bkCustom once any of those has been changed. The window is made owner-drawn, so
 * each paint arrives as CN_DRAWITEM, and DrawItem renders the face either through the theme
 * library or in the classic look before the glyph object draws image and caption together.
 */
#include "platform/ui/Buttons.h"
#include "platform/ui/buttons/Glyph.h"
#include "platform/ui/buttons/ButtonWindow.h"

namespace {

// One row per kind: the caption SetKind gives the button and the modal result Kind() expects it to
// keep.
struct TKindInfo {
  const char16_t* Caption;
  TModalResult Result;
};

// Indexes the table by the kind's integer value, so the rows must stay in the order of TBitBtnKind
// and Kind must be one of its members.
const TKindInfo& KindInfo(TBitBtnKind Kind) {
  static const TKindInfo infos[] = {
      {u"", mrNone},          {u"OK", mrOk},          {u"Cancel", mrCancel}, {u"&Help", mrNone},
      {u"&Yes", mrYes},       {u"&No", mrNo},         {u"&Close", mrNone},   {u"Abort", mrAbort},
      {u"&Retry", mrRetry},   {u"&Ignore", mrIgnore}, {u"&All", mrAll},
  };
  return infos[static_cast<int>(Kind)];
}

// The kinds SetKind makes the default button; CancelKind below gives the kinds it makes the cancel
// button.
bool DefaultKind(TBitBtnKind k) { return k == TBitBtnKind::bkOK || k == TBitBtnKind::bkYes; }
bool CancelKind(TBitBtnKind k) { return k == TBitBtnKind::bkCancel || k == TBitBtnKind::bkNo; }

// The stock glyphs, drawn here: two 18 x 18 images (normal and disabled) on
// olive, the transparent colour.
constexpr Integer kSide = 18;
// Pixels left in this colour count as background: MakeStockGlyph fills with it first, and the
// emboss step treats any other colour as ink.
constexpr TColor kKey = static_cast<TColor>(RGB(128, 128, 0));

// Draws one kind's shape into the left 18 x 18 cell. pen() also clears the brush, so outlines stay
// unfilled until a case sets a solid brush for its filled part. bkCustom draws nothing and leaves
// the cell in the key colour.
void DrawStockImage(TCanvas* c, TBitBtnKind kind) {
  auto pen = [&](COLORREF col, Integer w) {
    c->Pen()->SetColor(static_cast<TColor>(col));
    c->Pen()->SetWidth(w);
    c->Brush()->SetStyle(TBrushStyle::bsClear);
  };
  auto line = [&](Integer x1, Integer y1, Integer x2, Integer y2) {
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
  };
  const COLORREF green = RGB(0, 128, 0), red = RGB(192, 0, 0), blue = RGB(0, 0, 160);
  switch (kind) {
    case TBitBtnKind::bkOK:
    case TBitBtnKind::bkYes:
    case TBitBtnKind::bkAll:
      pen(green, 3);
      c->Polyline({TPoint{3, 9}, TPoint{7, 13}, TPoint{14, 4}});
      if (kind == TBitBtnKind::bkAll) line(9, 14, 15, 8);
      break;
    case TBitBtnKind::bkCancel:
    case TBitBtnKind::bkAbort:
      pen(red, 3);
      line(4, 4, 14, 14);
      line(14, 4, 4, 14);
      break;
    case TBitBtnKind::bkNo:
      pen(red, 2);
      c->Ellipse(3, 3, 15, 15);
      line(5, 13, 13, 5);
      break;
    case TBitBtnKind::bkHelp:
      pen(blue, 2);
      c->Polyline({TPoint{5, 5}, TPoint{6, 3}, TPoint{8, 2}, TPoint{10, 2}, TPoint{12, 3}, TPoint{13, 5},
                   TPoint{12, 7}});
      line(12, 7, 9, 10);
      line(9, 10, 9, 12);
      c->Brush()->SetStyle(TBrushStyle::bsSolid);
      c->Brush()->SetColor(static_cast<TColor>(blue));
      c->FillRect(TRect{8, 13, 11, 16});
      break;
    case TBitBtnKind::bkClose:
      pen(RGB(0, 96, 96), 1);
      c->Brush()->SetStyle(TBrushStyle::bsSolid);
      c->Brush()->SetColor(static_cast<TColor>(RGB(0, 128, 128)));
      c->Rectangle(5, 2, 13, 16);
      c->SetPixels(11, 9, clYellow);
      break;
    case TBitBtnKind::bkRetry:
      pen(green, 2);
      c->Polyline({TPoint{9, 3}, TPoint{5, 4}, TPoint{3, 8}, TPoint{4, 12}, TPoint{8, 15}, TPoint{12, 14},
                   TPoint{15, 10}});
      c->Brush()->SetStyle(TBrushStyle::bsSolid);
      c->Brush()->SetColor(static_cast<TColor>(green));
      c->Polygon({TPoint{8, 0}, TPoint{12, 3}, TPoint{8, 6}});
      break;
    case TBitBtnKind::bkIgnore:
      pen(blue, 2);
      line(3, 9, 14, 9);
      c->Brush()->SetStyle(TBrushStyle::bsSolid);
      c->Brush()->SetColor(static_cast<TColor>(blue));
      c->Polygon({TPoint{11, 5}, TPoint{15, 9}, TPoint{11, 13}});
      break;
    case TBitBtnKind::bkCustom: break;
  }
}

// Leaves the bitmap 36 x 18, with the normal image in the left cell and the disabled image in the
// right, which is why SetKind then sets NumGlyphs to 2.
void MakeStockGlyph(TBitmap* b, TBitBtnKind kind) {
  b->SetSize(2 * kSide, kSide);
  TCanvas* c = b->Canvas();
  c->Brush()->SetStyle(TBrushStyle::bsSolid);
  c->Brush()->SetColor(kKey);
  // Fills both cells with the key colour before drawing, so whatever the bitmap held before is
  // gone.
  c->FillRect(TRect{0, 0, 2 * kSide, kSide});
  DrawStockImage(c, kind);
  // The disabled image: the shape embossed in shadow and highlight.
  TColor shadow = static_cast<TColor>(GetSysColor(COLOR_BTNSHADOW)),
         hi = static_cast<TColor>(GetSysColor(COLOR_BTNHIGHLIGHT));
  // True for a pixel of the left cell that is not the key colour. Coordinates outside the cell
  // count as background, so the x - 1 and y - 1 lookups at the edges are harmless. Only the low 24
  // bits are compared.
  auto ink = [&](Integer x, Integer y) {
    return x >= 0 && y >= 0 && x < kSide && y < kSide &&
           (ColorToRGB(c->Pixels(x, y)) & 0xFFFFFF) != (ColorToRGB(kKey) & 0xFFFFFF);
  };
  for (Integer y = 0; y < kSide - 1; ++y)  // the bottom row keeps the key colour
    for (Integer x = 0; x < kSide; ++x) {
      // Ink becomes shadow in the right cell, and a background pixel whose upper-left neighbour is
      // ink becomes highlight, so each stroke gets a light edge one pixel down and right. For
      // example, ink at (3, 9) gives shadow at (21, 9), and if (4, 10) is background, highlight at
      // (22, 10).
      if (ink(x, y)) c->SetPixels(kSide + x, y, shadow);
      else if (ink(x - 1, y - 1)) c->SetPixels(kSide + x, y, hi);
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(TBitBtn)
  MESSAGE_HANDLER(CN_DRAWITEM, CNDrawItem)
  MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
  MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged)
END_MESSAGE_MAP

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {
  glyph_ = new ui::TButtonGlyph;
  // Every change to the glyph bitmap, including the one SetKind makes, reaches GlyphChanged.
  glyph_->Glyph()->OnChange = TNotifyEvent(this, &TBitBtn::GlyphChanged);
}

TBitBtn::~TBitBtn() {
  delete glyph_;
  glyph_ = nullptr;
}

TBitmap* TBitBtn::Glyph() const { return glyph_->Glyph(); }

void TBitBtn::SetGlyph(TBitmap* Value) {
  if (Value) glyph_->Glyph()->Assign(Value);
  else glyph_->Glyph()->SetSize(0, 0);
  // Marks the glyph as chosen by the user, so Kind() reports bkCustom from then on.
  modifiedGlyph_ = true;
}

TNumGlyphs TBitBtn::NumGlyphs() const { return glyph_->NumGlyphs(); }

void TBitBtn::SetNumGlyphs(TNumGlyphs Value) {
  // Values outside 1..4 fall back to 1, not to the nearest bound: 0 and 5 both give 1.
  if (Value < 1 || Value > 4) Value = 1;
  if (Value == glyph_->NumGlyphs()) return;
  glyph_->SetNumGlyphs(Value);
  Invalidate();
}

void TBitBtn::GlyphChanged(TObject*) {
  glyph_->Changed();
  TBitmap* g = glyph_->Glyph();
  // Infers the image count from a strip of square cells: 72 x 18 gives 4 and 36 x 18 gives 2. A 40
  // x 18 bitmap, or a ratio above 4, leaves NumGlyphs as it was.
  if (!g->Empty() && g->Height() > 0 && g->Width() % g->Height() == 0) {
    Integer n = g->Width() / g->Height();
    if (n >= 1 && n <= 4) glyph_->SetNumGlyphs(n);
  }
  // The stock glyph drawn by SetKind is not a user change; settingKind_ is set only around that
  // drawing.
  if (!settingKind_) modifiedGlyph_ = true;
  Invalidate();
}

// Demotes the stored kind lazily. If the default, cancel, modal result or glyph no longer match
// what SetKind set, kind_ is overwritten with bkCustom and stays so. For example, a bkOK button
// whose ModalResult becomes mrCancel reads bkCustom, and restoring mrOk does not bring bkOK back.
TBitBtnKind TBitBtn::Kind() {
  if (kind_ != TBitBtnKind::bkCustom &&
      (DefaultKind(kind_) != default_ || CancelKind(kind_) != cancel_ || modalResult_ != KindInfo(kind_).Result ||
       modifiedGlyph_))
    kind_ = TBitBtnKind::bkCustom;
  return kind_;
}

void TBitBtn::SetKind(TBitBtnKind Value) {
  if (Value == kind_) return;
  if (Value != TBitBtnKind::bkCustom) {
    // Each matching property is set here, so that Kind() finds every value in line with the new
    // kind. Choosing bkCustom changes none of them.
    SetDefault(DefaultKind(Value));
    SetCancel(CancelKind(Value));
    // A layout read sets Kind after Caption: a caption given there stays.
    bool loading = ComponentState().Contains(TComponentStateItem::csLoading) ||
                   ComponentState().Contains(TComponentStateItem::csReading);
    if (!loading || Caption().empty()) SetCaption(KindInfo(Value).Caption);
    SetModalResult(KindInfo(Value).Result);
    // Suppresses the modified mark in GlyphChanged while the stock glyph is drawn; the catch
    // clears the flag again if drawing throws.
    settingKind_ = true;
    try {
      MakeStockGlyph(glyph_->Glyph(), Value);
    } catch (...) {
      settingKind_ = false;
      throw;
    }
    settingKind_ = false;
    glyph_->SetNumGlyphs(2);
    // Cleared last, so an earlier SetGlyph does not make Kind() demote the new kind at once.
    modifiedGlyph_ = false;
  }
  kind_ = Value;
  Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout Value) {
  if (layout_ == Value) return;
  layout_ = Value;
  Invalidate();
}

void TBitBtn::SetMargin(Integer Value) {
  if (Value < -1) Value = -1;
  if (margin_ == Value) return;
  margin_ = Value;
  Invalidate();
}

void TBitBtn::SetSpacing(Integer Value) {
  if (Value < -1) Value = -1;
  if (spacing_ == Value) return;
  spacing_ = Value;
  Invalidate();
}

void TBitBtn::SetStyle(TButtonStyle Value) {
  if (style_ == Value) return;
  style_ = Value;
  Invalidate();
}

void TBitBtn::Click() {
  // A bkClose button on a form closes that form and skips the inherited click; without a parent
  // form it clicks like any other button.
  if (kind_ == TBitBtnKind::bkClose) {
    if (TCustomForm* form = GetParentForm(this)) {
      form->Close();
      return;
    }
  }
  TButton::Click();
}

void TBitBtn::CreateParams(TCreateParams& Params) {
  TButton::CreateParams(Params);
  // Replaces the button type in the low four style bits with BS_OWNERDRAW, so each paint reaches
  // DrawItem through CN_DRAWITEM.
  Params.Style = (Params.Style & ~DWORD(0xF)) | BS_OWNERDRAW;
}

void TBitBtn::SetButtonStyle(bool ADefault) {
  // active_ records whether the button currently draws as the default one; only a change repaints.
  if (ADefault == active_) return;
  active_ = ADefault;
  Invalidate();
}

void TBitBtn::CNDrawItem(TMessage& Message) {
  auto* d = Message.LParamAs<DRAWITEMSTRUCT>();
  if (d) DrawItem(*d);
  // Reports the drawing as handled even when LParam holds no structure.
  Message.Result = 1;
}

void TBitBtn::DrawItem(const DRAWITEMSTRUCT& DrawItemStruct) {
  HDC dc = DrawItemStruct.hDC;
  TRect r = DrawItemStruct.rcItem;
  TRect client = r;
  bool isDown = (DrawItemStruct.itemState & ODS_SELECTED) != 0;
  bool hasFocus = (DrawItemStruct.itemState & ODS_FOCUS) != 0;
  TButtonState state = !Enabled() ? TButtonState::bsDisabled : isDown ? TButtonState::bsDown : TButtonState::bsUp;
  // In the themed path, the parent's background goes in first so the part's transparent corners
  // show it. The glyph draws inside the part's content rectangle, shifted one pixel right and down
  // while pressed.
  if (ui::ThemedFor(handle_, u"button")) {
    HTHEME t = OpenThemeData(handle_, u"button");
    int st = state == TButtonState::bsDisabled ? PBS_DISABLED
             : isDown                          ? PBS_PRESSED
             : active_                         ? PBS_DEFAULTED
                                               : PBS_NORMAL;
    FillRect(dc, &r, ui::ParentBrush(handle_, dc, WM_CTLCOLORBTN));
    DrawThemeBackground(t, dc, BP_PUSHBUTTON, st, &r, nullptr);
    TRect content = r;
    GetThemeBackgroundContentRect(t, dc, BP_PUSHBUTTON, st, &r, &content);
    CloseThemeData(t);
    HGDIOBJ old = SelectObject(dc, ui::ControlFont(this));
    glyph_->Draw(dc, content, isDown ? TPoint{1, 1} : TPoint{0, 0}, Caption(), layout_, margin_, spacing_, state,
                 ColorToRGB(font_->Color()));
    SelectObject(dc, old);
    if (hasFocus) {
      TRect f = client;
      InflateRect(&f, -4, -4);
      DrawFocusRect(dc, &f);
    }
    return;
  }
  // The button that answers Enter has a dark frame outside its face.
  if (active_ || hasFocus) {
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    FrameRect(dc, &r, frame);
    DeleteObject(frame);
    InflateRect(&r, -1, -1);
  }
  // Pressed draws a flat face with a shadow frame. Otherwise DrawFrameControl draws the raised
  // face, and DFCS_ADJUSTRECT shrinks r to the area inside its edges.
  if (isDown) {
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(dc, &r, face);
    DeleteObject(face);
    HBRUSH edge = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    FrameRect(dc, &r, edge);
    DeleteObject(edge);
    InflateRect(&r, -1, -1);
  } else {
    UINT flags = DFCS_BUTTONPUSH | DFCS_ADJUSTRECT;
    if (DrawItemStruct.itemState & ODS_DISABLED) flags |= DFCS_INACTIVE;
    DrawFrameControl(dc, &r, DFC_BUTTON, flags);
  }
  // The default button places its content from the client rectangle inset by one, whatever the
  // frames above took off.
  if (active_) {
    r = client;
    InflateRect(&r, -1, -1);
  }
  if (isDown) OffsetRect(&r, 1, 1);
  HGDIOBJ old = SelectObject(dc, ui::ControlFont(this));
  glyph_->Draw(dc, r, TPoint{0, 0}, Caption(), layout_, margin_, spacing_, state, ColorToRGB(font_->Color()));
  SelectObject(dc, old);
  // In both paths the focus rectangle sits four pixels inside the whole item.
  if (hasFocus) {
    TRect f = client;
    InflateRect(&f, -4, -4);
    DrawFocusRect(dc, &f);
  }
}

void TBitBtn::CMFontChanged(TMessage& Message) {
  InheritedMessage(Message);
  Invalidate();
}

void TBitBtn::CMEnabledChanged(TMessage& Message) {
  InheritedMessage(Message);
  Invalidate();
}
