/*
 * Registers the published properties of a windowless push button and of its disabled-caption
 * colours, then implements both classes. Each setter stores a changed value and invalidates, so
 * all drawing is deferred to Paint. Paint reads the stored fields, the control state and the hover
 * flag that the mouse-enter and mouse-leave handlers keep. It picks a glyph from NumGlyphs, draws
 * a themed or classic face, then lays out the image-list glyph and the optional caption inside
 * that face. The image list is not owned: SetImageList registers for free notification so that
 * Notification can drop the pointer.
 */
#include "source/windows/dialogs/qxSpeedButton.h"

#include "platform/core/TypInfo.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/ImgList.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/EmbossedText.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxPlatform.h"

// ---- Class information ------------------------------------------------------------------------

namespace {

// The registered defaults match the field initialisers in the header.
void PublishDisabledTextColors(TClassInfo& ci) {
  using C = TqxDisabledTextColors;
  TClassBuilder<C> b(ci);
  b.Property(u"ShadeColor", &C::ShadeColor, &C::SetShadeColor).Type(TypeInfoColor()).Default(TColor(8421504));
  b.Property(u"HighlightColor", &C::HighlightColor, &C::SetHighlightColor)
      .Type(TypeInfoColor())
      .Default(clBtnHighlight);
}

// These free functions route the ImageIndex property through the virtual accessors, so streaming
// uses a descendant's overrides.
Integer GetImageIndexProp(TqxSpeedButton* b) { return b->GetImageIndex(); }
void SetImageIndexProp(TqxSpeedButton* b, Integer v) { b->SetImageIndex(v); }

void PublishSpeedButton(TClassInfo& ci) {
  using B = TqxSpeedButton;
  TClassBuilder<B> b(ci);
  // The stored default is the one a new button starts with: with any other
  // a transparent button would be written as the default and read back
  // opaque.
  b.Property(u"Transparent", &B::Transparent, &B::SetTransparent).Default(false);
  b.Property(u"Flat", &B::Flat, &B::SetFlat).Default(false);
  b.Property(u"ImageIndex", &GetImageIndexProp, &SetImageIndexProp).Default(-1);
  b.Property(u"ImageList", &B::ImageList, &B::SetImageList);
  b.Property(u"Margin", &B::Margin, &B::SetMargin).Default(-1);
  b.Property(u"NumGlyphs", &B::NumGlyphs, &B::SetNumGlyphs).Default(1);
  b.Property(u"ShowText", &B::ShowText, &B::SetShowText).Default(false);
  b.Property(u"Spacing", &B::Spacing, &B::SetSpacing).Default(4);
  b.Property(u"DisabledTextColors", &B::DisabledTextColors, &B::SetDisabledTextColors);
}

}  // namespace

IMPLEMENT_CLASS_WITH(TqxDisabledTextColors, TPersistent, PublishDisabledTextColors)
IMPLEMENT_CLASS_WITH(TqxSpeedButton, TGraphicControl, PublishSpeedButton)

BEGIN_MESSAGE_MAP(TqxSpeedButton)
  MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter)
  MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
END_MESSAGE_MAP

// ---- TqxDisabledTextColors ---------------------------------------------------------------------

TqxDisabledTextColors::TqxDisabledTextColors(TqxSpeedButton* AOwner) : FOwner(AOwner) {}

// Copies through the setters, so the owner repaints only when a colour actually changes. Any other
// source type goes to the base class.
void TqxDisabledTextColors::Assign(TPersistent* Source) {
  if (auto* s = DynCast<TqxDisabledTextColors>(Source)) {
    SetShadeColor(s->FShadeColor);
    SetHighlightColor(s->FHighlightColor);
    return;
  }
  TPersistent::Assign(Source);
}

void TqxDisabledTextColors::SetShadeColor(TColor Value) {
  if (FShadeColor == Value) return;
  FShadeColor = Value;
  // FOwner may be null; the value is then stored without a repaint.
  if (FOwner) FOwner->Invalidate();
}

void TqxDisabledTextColors::SetHighlightColor(TColor Value) {
  if (FHighlightColor == Value) return;
  FHighlightColor = Value;
  if (FOwner) FOwner->Invalidate();
}

// ---- TqxSpeedButton: settings -------------------------------------------------------------------

TqxSpeedButton::TqxSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  // Owned by the button and deleted in the destructor. SetDisabledTextColors copies into this
  // object rather than replacing it.
  FDisabledTextColors = new TqxDisabledTextColors(this);
  // No double-click style: a fast second click arrives as a click.
  controlStyle_ -= TControlStyleItem::csDoubleClicks;
  controlStyle_ += TControlStyleItem::csOpaque;
  SetBounds(0, 0, 25, 25);
}

TqxSpeedButton::~TqxSpeedButton() {
  delete FDisabledTextColors;
  FDisabledTextColors = nullptr;
}

void TqxSpeedButton::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  // Opaque tells the framework that the control covers its whole rectangle. A transparent button
  // drops it, because classic Paint then skips the background fill.
  if (Value) controlStyle_ -= TControlStyleItem::csOpaque;
  else controlStyle_ += TControlStyleItem::csOpaque;
  Invalidate();
}

void TqxSpeedButton::SetFlat(bool Value) {
  if (FFlat == Value) return;
  FFlat = Value;
  Invalidate();
}

Integer TqxSpeedButton::GetImageIndex() { return FImageIndex; }

void TqxSpeedButton::SetImageIndex(Integer Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  Invalidate();
}

void TqxSpeedButton::SetImageList(TCustomImageList* Value) {
  if (FImageList == Value) return;
  // Unregisters from the old list before switching, so that list's destruction no longer reaches
  // this button. Registering with the new list lets Notification clear the pointer.
  if (FImageList) FImageList->RemoveFreeNotification(this);
  FImageList = Value;
  if (FImageList) FImageList->FreeNotification(this);
  Invalidate();
}

void TqxSpeedButton::SetMargin(Integer Value) {
  if (FMargin == Value) return;
  FMargin = Value;
  Invalidate();
}

void TqxSpeedButton::SetNumGlyphs(Integer Value) {
  if (FNumGlyphs == Value) return;
  FNumGlyphs = Value;
  Invalidate();
}

void TqxSpeedButton::SetShowText(bool Value) {
  if (FShowText == Value) return;
  FShowText = Value;
  Invalidate();
}

void TqxSpeedButton::SetSpacing(Integer Value) {
  if (FSpacing == Value) return;
  FSpacing = Value;
  Invalidate();
}

// Only the colour values move; the button keeps its own instance, and Value stays with the caller.
void TqxSpeedButton::SetDisabledTextColors(TqxDisabledTextColors* Value) { FDisabledTextColors->Assign(Value); }

void TqxSpeedButton::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  // Clears the pointer only when the list being removed is this button's list, so Paint never
  // draws from a freed list.
  if (Operation == TOperation::opRemove && AComponent == FImageList) {
    FImageList = nullptr;
    Invalidate();
  }
}

HRESULT TqxSpeedButton::QueryInterface(const IID& iid, void** Object) {
  if (!Object) return E_POINTER;
  *Object = GetInterface(iid);
  return *Object ? S_OK : E_NOINTERFACE;
}

// Answers IUnknown with this object itself. A descendant can override this to add interfaces, and
// QueryInterface picks them up.
void* TqxSpeedButton::GetInterface(const IID& iid) { return iid == IID_IUnknown ? this : nullptr; }

void TqxSpeedButton::ActionChange(TObject* Sender, bool CheckDefaults) {
  TGraphicControl::ActionChange(Sender, CheckDefaults);
  auto* action = DynCast<TCustomAction>(Sender);
  // The action's image index is adopted only when the action belongs to an action list whose
  // images are this button's list.
  if (!action || !action->ActionList() || !FImageList) return;
  if (action->ActionList()->Images() != FImageList) return;
  const Integer index = action->ImageIndex();
  // For example, with a 10-image list, index 7 is taken, while -1 or 10 leave the current index
  // unchanged.
  if (index >= 0 && index < FImageList->Count()) SetImageIndex(index);
}

// ---- Mouse --------------------------------------------------------------------------------------

void TqxSpeedButton::CMMouseEnter(TMessage& Message) {
  // The hover flag drives both the glyph choice and the face state in Paint, so invalidating shows
  // the hot state at once.
  InheritedMessage(Message);
  FMouseInControl = true;
  Invalidate();
}

void TqxSpeedButton::CMMouseLeave(TMessage& Message) {
  InheritedMessage(Message);
  FMouseInControl = false;
  Invalidate();
}

void TqxSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // Repaints on press and release, because Paint reads the pressed state from csLButtonDown.
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  Invalidate();
}

void TqxSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  Invalidate();
}

// ---- Painting -----------------------------------------------------------------------------------

namespace {

// Has Parent paint its background under Control's rectangle on DC, whose
// origin is Control's top left.
void EraseParentUnder(TControl* Control, HDC DC) {
  // Nothing is erased without a parent that has a window handle.
  TWinControl* parent = Control->Parent();
  if (!parent || !parent->HandleAllocated()) return;
  const int saved = SaveDC(DC);
  // Moves the DC origin to the control's position in parent coordinates, so the parent paints the
  // matching part of its background. SaveDC and RestoreDC undo the shift.
  OffsetWindowOrgEx(DC, Control->Left(), Control->Top(), nullptr);
  parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), reinterpret_cast<LPARAM>(DC));
  RestoreDC(DC, saved);
}

TRect Centred(const TRect& Within, Integer Width, Integer Height) {
  // Integer division rounds the leftover down: a 16-wide glyph in a 25-wide rectangle starts 4
  // pixels in (9 / 2).
  const Integer left = Within.Left + (Within.Width() - Width) / 2;
  const Integer top = Within.Top + (Within.Height() - Height) / 2;
  return TRect{left, top, left + Width, top + Height};
}

}  // namespace

void TqxSpeedButton::Paint() {
  TCanvas* canvas = Canvas();
  HDC dc = canvas->Handle();
  // Pressed only while the left button is held and the pointer is still inside, so dragging off
  // shows the unpressed face.
  const bool pressed = ControlState().Contains(TControlStateItem::csLButtonDown) && FMouseInControl;
  const bool enabled = Enabled();
  // The stored index: a descendant's accessor may answer -1 for an image
  // it shows from a list of its own (the navigator's shared images).
  const Integer imageIndex = FImageIndex;

  Integer glyph = imageIndex;
  // The checks run in priority order. With NumGlyphs 4 and ImageIndex 8, disabled shows 9, pressed
  // 10, hot 11 and otherwise 8.
  if (!enabled && FNumGlyphs > 1) glyph += 1;
  else if (pressed && FNumGlyphs > 2) glyph += 2;
  else if (FMouseInControl && FNumGlyphs > 3) glyph += 3;

  TRect content = ClientRect();
  Integer offset = 0;
  if (qxThemesActive(this)) {
    // With a transparent parent the themed face is skipped entirely, leaving the parent's own
    // drawing visible.
    if (!Parent() || !qxIsTransparent(Parent())) {
      EraseParentUnder(this, dc);
      TThemeServices* themes = ThemeServices();
      TThemedElementDetails details;
      if (FFlat) {
        using T = TThemedToolBar;
        details = themes->GetElementDetails(!enabled ? T::ttbButtonDisabled
                                            : pressed ? T::ttbButtonPressed
                                            : FMouseInControl ? T::ttbButtonHot
                                                              : T::ttbButtonNormal);
      } else {
        using T = TThemedButton;
        details = themes->GetElementDetails(!enabled ? T::tbPushButtonDisabled
                                            : pressed ? T::tbPushButtonPressed
                                            : FMouseInControl ? T::tbPushButtonHot
                                                              : T::tbPushButtonNormal);
      }
      themes->DrawElement(dc, details, content);
    }
    // The press offset is set even when no themed face was drawn.
    offset = FFlat ? 1 : 2;
  } else {
    if (!FTransparent) {
      canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
      canvas->Brush()->SetColor(Color());
      canvas->FillRect(content);
    }
    if (FFlat) {
      if ((FMouseInControl && enabled) || qxIsDesigning(this)) {
        RECT edge = content;
        DrawEdge(dc, &edge, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
      }
      offset = 1;
    } else {
      RECT frame = content;
      // DFCS_ADJUSTRECT shrinks frame to the area inside the border, which then becomes the
      // content rectangle.
      DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (pressed ? DFCS_PUSHED : 0));
      content = frame;
      offset = 2;
    }
  }

  // The margin moves only the top-left corner; the right and bottom edges stay where the face left
  // them.
  if (FMargin != -1) {
    content.Left += FMargin;
    content.Top += FMargin;
  }
  // The pressed shift (1 for flat, 2 for raised) moves both glyph and caption, because they are
  // laid out from content.
  if (pressed) OffsetRect(&content, offset, offset);

  const bool hasGlyph = FImageList && imageIndex != -1;
  // With Margin -1 the glyph is centred using the list's image size; with a margin it starts at
  // content's top left.
  TRect glyphRect = FMargin == -1 && FImageList ? Centred(content, FImageList->Width(), FImageList->Height()) : content;
  // The glyph moves one pixel down, plus one to the right when the rectangle's width is odd.
  OffsetRect(&glyphRect, glyphRect.Width() % 2 != 0 ? 1 : 0, 1);

  const String caption = Caption();
  const bool hasText = FShowText && !caption.empty();
  canvas->Font()->Assign(Font());
  const TSize textSize = hasText ? canvas->TextExtent(caption) : TSize{0, 0};
  // Centred on the measured caption size, which is 0 x 0 when no text is shown.
  TRect textRect = FMargin == -1 ? Centred(content, textSize.cx, textSize.cy) : content;

  if (hasText && hasGlyph) {
    // The glyph moves up and the caption down by half the text height plus half the spacing. For
    // 14-pixel text and Spacing 4, each moves 9 pixels.
    const Integer shift = textSize.cy / 2 + FSpacing / 2;
    OffsetRect(&glyphRect, 0, -shift);
    OffsetRect(&textRect, 0, shift);
  }
  if (hasGlyph) FImageList->Draw(canvas, glyphRect.Left, glyphRect.Top, glyph);
  // The canvas font was still assigned above even when no caption is drawn.
  if (!hasText) return;
  canvas->Brush()->SetStyle(TBrushStyle::bsClear);
  // Selects the canvas font into the raw DC used by DrawTextW and DrawEmbossedText; it is restored
  // at the end.
  HGDIOBJ oldFont = SelectObject(dc, canvas->Font()->Handle());
  constexpr UINT kFormat = DT_SINGLELINE | DT_CENTER | DT_VCENTER;
  if (enabled) {
    // The transparent background mode and the font colour are set only around this call and then
    // restored.
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, ColorToRGB(Font()->Color()));
    RECT r = textRect;
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &r, kFormat);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
  } else {
    // A disabled caption uses the owned colour pair instead of the font colour.
    DrawEmbossedText(dc, caption, textRect, kFormat, ColorToRGB(FDisabledTextColors->HighlightColor()),
                     ColorToRGB(FDisabledTextColors->ShadeColor()));
  }
  SelectObject(dc, oldFont);
}
