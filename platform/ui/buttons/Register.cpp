// Type information of the standard buttons, panels, bars, menus and
// dialogs: the published properties and events layouts set, and the
// registration with the class registry.
#include "platform/core/RegisterOnce.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdButtons.h"

// The names follow the order of each enum's values; TButtonState's order bsUp, bsDisabled, bsDown,
// bsExclusive is also the order of the images in a glyph strip.
IMPLEMENT_ENUM_INFO(TTextLayout, u"tlTop", u"tlCenter", u"tlBottom")
IMPLEMENT_ENUM_INFO(TCheckBoxState, u"cbUnchecked", u"cbChecked", u"cbGrayed")
IMPLEMENT_ENUM_INFO(TButtonLayout, u"blGlyphLeft", u"blGlyphRight", u"blGlyphTop", u"blGlyphBottom")
IMPLEMENT_ENUM_INFO(TButtonState, u"bsUp", u"bsDisabled", u"bsDown", u"bsExclusive")
IMPLEMENT_ENUM_INFO(TButtonStyle, u"bsAutoDetect", u"bsWin31", u"bsNew")
IMPLEMENT_ENUM_INFO(TBitBtnKind, u"bkCustom", u"bkOK", u"bkCancel", u"bkHelp", u"bkYes", u"bkNo", u"bkClose", u"bkAbort",
                    u"bkRetry", u"bkIgnore", u"bkAll")
IMPLEMENT_ENUM_INFO(TBevelStyle, u"bsLowered", u"bsRaised")
IMPLEMENT_ENUM_INFO(TBevelShape, u"bsBox", u"bsFrame", u"bsTopLine", u"bsBottomLine", u"bsLeftLine", u"bsRightLine",
                    u"bsSpacer")
IMPLEMENT_ENUM_INFO(TShapeType, u"stRectangle", u"stSquare", u"stRoundRect", u"stRoundSquare", u"stEllipse", u"stCircle")
IMPLEMENT_ENUM_INFO(TScrollCode, u"scLineUp", u"scLineDown", u"scPageUp", u"scPageDown", u"scPosition", u"scTrack",
                    u"scTop", u"scBottom", u"scEndScroll")

namespace {

// Each Publish function receives the class info of one class and adds that class's published
// properties and events through a TClassBuilder typed to it. The function is passed as the last
// argument of IMPLEMENT_CLASS_WITH below.
void PublishButtonControl(TClassInfo& ci) {
  TClassBuilder<TButtonControl> b(ci);
  b.Property(u"WordWrap", &TButtonControl::WordWrap, &TButtonControl::SetWordWrap).Default(false);
}

// Cancel and Default both default to false; ModalResult defaults to 0.
void PublishButton(TClassInfo& ci) {
  TClassBuilder<TCustomButton> b(ci);
  b.Property(u"Cancel", &TCustomButton::Cancel, &TCustomButton::SetCancel).Default(false);
  b.Property(u"Default", &TCustomButton::Default, &TCustomButton::SetDefault).Default(false);
  b.Property(u"ModalResult", &TCustomButton::ModalResult, &TCustomButton::SetModalResult).Default(0);
}

// Property also takes free functions; this pair wraps Checked and SetCheckedProp, so a published
// write goes through SetCheckedProp.
bool GetCheckBoxChecked(TCustomCheckBox* c) { return c->Checked(); }
void SetCheckBoxChecked(TCustomCheckBox* c, bool v) { c->SetCheckedProp(v); }

void PublishCheckBox(TClassInfo& ci) {
  TClassBuilder<TCustomCheckBox> b(ci);
  b.Property(u"Alignment", &TCustomCheckBox::Alignment, &TCustomCheckBox::SetAlignment)
      .Default(TAlignment::taRightJustify);
  b.Property(u"AllowGrayed", &TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed).Default(false);
  // Checked is published but not stored, while State is published with its own default; a stored
  // check box thus keeps its mark through State alone.
  b.Property(u"Checked", &GetCheckBoxChecked, &SetCheckBoxChecked).Stored(false);
  b.Property(u"State", &TCustomCheckBox::State, &TCustomCheckBox::SetState).Default(TCheckBoxState::cbUnchecked);
}

// Same wrapping as for the check box, over TRadioButton's Checked and SetCheckedProp.
bool GetRadioChecked(TRadioButton* c) { return c->Checked(); }
void SetRadioChecked(TRadioButton* c, bool v) { c->SetCheckedProp(v); }

void PublishRadioButton(TClassInfo& ci) {
  TClassBuilder<TRadioButton> b(ci);
  b.Property(u"Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment).Default(TAlignment::taRightJustify);
  // Unlike the check box, the radio button has no State property, so its Checked is stored, with a
  // default of false.
  b.Property(u"Checked", &GetRadioChecked, &SetRadioChecked).Default(false);
}

// The focus control is a window-control reference, read and written through these wrappers.
TWinControl* GetFocusControl(TCustomLabel* l) { return l->FocusControl(); }
void SetFocusControl(TCustomLabel* l, TWinControl* c) { l->SetFocusControl(c); }

void PublishLabel(TClassInfo& ci) {
  TClassBuilder<TCustomLabel> b(ci);
  b.Property(u"Alignment", &TCustomLabel::Alignment, &TCustomLabel::SetAlignment).Default(TAlignment::taLeftJustify);
  b.Property(u"AutoSize", &TCustomLabel::AutoSize, &TCustomLabel::SetAutoSize).Default(true);
  // No Default is given for this object reference.
  b.Property(u"FocusControl", &GetFocusControl, &SetFocusControl);
  b.Property(u"Layout", &TCustomLabel::Layout, &TCustomLabel::SetLayout).Default(TTextLayout::tlTop);
  b.Property(u"ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar).Default(true);
  b.Property(u"Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent).Default(false);
  b.Property(u"WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap).Default(false);
}

// The defaults describe a horizontal bar over 0 to 100 at position 0, with steps of 1 and no page
// size.
void PublishScrollBar(TClassInfo& ci) {
  TClassBuilder<TScrollBar> b(ci);
  b.Property(u"Kind", &TScrollBar::Kind, &TScrollBar::SetKind).Default(TScrollBarKind::sbHorizontal);
  b.Property(u"LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange).Default(1);
  b.Property(u"Max", &TScrollBar::Max, &TScrollBar::SetMax).Default(100);
  b.Property(u"Min", &TScrollBar::Min, &TScrollBar::SetMin).Default(0);
  b.Property(u"PageSize", &TScrollBar::PageSize, &TScrollBar::SetPageSize).Default(0);
  b.Property(u"Position", &TScrollBar::Position, &TScrollBar::SetPosition).Default(0);
  b.Property(u"SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange).Default(1);
  // Events are published by member pointer, each under its own name.
  b.Event(u"OnChange", &TScrollBar::OnChange);
  b.Event(u"OnScroll", &TScrollBar::OnScroll);
}

// The glyph bitmap is reached through these wrappers around Glyph and SetGlyph.
TBitmap* GetSpeedGlyph(TSpeedButton* b) { return b->Glyph(); }
void SetSpeedGlyph(TSpeedButton* b, TBitmap* v) { b->SetGlyph(v); }
// Used as the Stored predicate of Glyph: a speed button stores its glyph only when the bitmap is
// not empty.
bool IsSpeedGlyphStored(TSpeedButton* b) { return !b->Glyph()->Empty(); }

void PublishSpeedButton(TClassInfo& ci) {
  TClassBuilder<TSpeedButton> b(ci);
  b.Property(u"AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp).Default(false);
  b.Property(u"GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex).Default(0);
  b.Property(u"Down", &TSpeedButton::Down, &TSpeedButton::SetDown).Default(false);
  b.Property(u"Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat).Default(false);
  b.Property(u"Glyph", &GetSpeedGlyph, &SetSpeedGlyph).Stored(&IsSpeedGlyphStored);
  b.Property(u"Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout).Default(TButtonLayout::blGlyphLeft);
  // -1 is the value TButtonGlyph::Draw treats as a computed margin, while Spacing defaults to a
  // fixed 4.
  b.Property(u"Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin).Default(-1);
  // The default of 1 matches TButtonGlyph's starting count and the value its SetNumGlyphs falls
  // back to.
  b.Property(u"NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs).Default(1);
  b.Property(u"Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing).Default(4);
  b.Property(u"Transparent", &TSpeedButton::Transparent, &TSpeedButton::SetTransparent).Default(true);
}

// The panel's defaults are a raised outer bevel one pixel wide, no inner bevel, no border and
// centred text.
void PublishPanel(TClassInfo& ci) {
  TClassBuilder<TCustomPanel> b(ci);
  b.Property(u"Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment).Default(TAlignment::taCenter);
  b.Property(u"BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner).Default(TBevelCut::bvNone);
  b.Property(u"BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter).Default(TBevelCut::bvRaised);
  b.Property(u"BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth).Default(1);
  b.Property(u"BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth).Default(0);
  b.Property(u"BorderStyle", &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle).Default(TBorderStyle::bsNone);
  b.Property(u"FullRepaint", &TCustomPanel::FullRepaint, &TCustomPanel::SetFullRepaint).Default(true);
}

void PublishBevel(TClassInfo& ci) {
  TClassBuilder<TBevel> b(ci);
  b.Property(u"Shape", &TBevel::Shape, &TBevel::SetShape).Default(TBevelShape::bsBox);
  b.Property(u"Style", &TBevel::Style, &TBevel::SetStyle).Default(TBevelStyle::bsLowered);
}

// Pen and brush are published as objects through these wrappers and carry no default.
TPen* GetShapePen(TShape* s) { return s->Pen(); }
void SetShapePen(TShape* s, TPen* v) { s->SetPen(v); }
TBrush* GetShapeBrush(TShape* s) { return s->Brush(); }
void SetShapeBrush(TShape* s, TBrush* v) { s->SetBrush(v); }

void PublishShape(TClassInfo& ci) {
  TClassBuilder<TShape> b(ci);
  b.Property(u"Brush", &GetShapeBrush, &SetShapeBrush);
  b.Property(u"Pen", &GetShapePen, &SetShapePen);
  b.Property(u"Shape", &TShape::Shape, &TShape::SetShape).Default(TShapeType::stRectangle);
}

// The picture is published through Picture and SetPicture.
TPicture* GetImagePicture(TImage* i) { return i->Picture(); }
void SetImagePicture(TImage* i, TPicture* v) { i->SetPicture(v); }

void PublishImage(TClassInfo& ci) {
  TClassBuilder<TImage> b(ci);
  b.Property(u"AutoSize", &TImage::AutoSize, &TImage::SetAutoSize).Default(false);
  b.Property(u"Center", &TImage::Center, &TImage::SetCenter).Default(false);
  b.Property(u"Picture", &GetImagePicture, &SetImagePicture);
  b.Property(u"Proportional", &TImage::Proportional, &TImage::SetProportional).Default(false);
  b.Property(u"Stretch", &TImage::Stretch, &TImage::SetStretch).Default(false);
  b.Property(u"Transparent", &TImage::Transparent, &TImage::SetTransparent).Default(false);
  b.Event(u"OnProgress", &TImage::OnProgress);
}

// The paint box publishes only its OnPaint event, which its Paint calls after preparing the
// canvas.
void PublishPaintBox(TClassInfo& ci) {
  TClassBuilder<TPaintBox> b(ci);
  b.Event(u"OnPaint", &TPaintBox::OnPaint);
}

// The items list is read and written through Items and SetItems.
TStrings* GetGroupItems(TCustomRadioGroup* g) { return g->Items(); }
void SetGroupItems(TCustomRadioGroup* g, TStrings* v) { g->SetItems(v); }

void PublishRadioGroup(TClassInfo& ci) {
  TClassBuilder<TCustomRadioGroup> b(ci);
  b.Property(u"Columns", &TCustomRadioGroup::Columns, &TCustomRadioGroup::SetColumns).Default(1);
  // The default of -1 is an ItemIndex with no item selected.
  b.Property(u"ItemIndex", &TCustomRadioGroup::ItemIndex, &TCustomRadioGroup::SetItemIndex).Default(-1);
  b.Property(u"Items", &GetGroupItems, &SetGroupItems);
}

TBitmap* GetBitBtnGlyph(TBitBtn* b) { return b->Glyph(); }
void SetBitBtnGlyph(TBitBtn* b, TBitmap* v) { b->SetGlyph(v); }
// The glyph of a stock kind comes with the kind.
bool IsBitBtnGlyphStored(TBitBtn* b) { return b->Kind() == TBitBtnKind::bkCustom && !b->Glyph()->Empty(); }

void PublishBitBtn(TClassInfo& ci) {
  TClassBuilder<TBitBtn> b(ci);
  // Stored only for bkCustom with a non-empty bitmap, so a stock kind is saved by its Kind value
  // alone.
  b.Property(u"Glyph", &GetBitBtnGlyph, &SetBitBtnGlyph).Stored(&IsBitBtnGlyphStored);
  b.Property(u"Kind", &TBitBtn::Kind, &TBitBtn::SetKind).Default(TBitBtnKind::bkCustom);
  b.Property(u"Layout", &TBitBtn::Layout, &TBitBtn::SetLayout).Default(TButtonLayout::blGlyphLeft);
  b.Property(u"Margin", &TBitBtn::Margin, &TBitBtn::SetMargin).Default(-1);
  b.Property(u"NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs).Default(1);
  b.Property(u"Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing).Default(4);
  // Layout, Margin, NumGlyphs and Spacing repeat the speed button's defaults.
  b.Property(u"Style", &TBitBtn::Style, &TBitBtn::SetStyle).Default(TButtonStyle::bsAutoDetect);
}

}  // namespace

// Each line names a class and its parent; the _WITH form also passes the Publish function that
// adds the class's own properties. Classes given with IMPLEMENT_CLASS, such as TPanel and TButton,
// publish nothing of their own.
IMPLEMENT_CLASS_WITH(TBitBtn, TButton, PublishBitBtn)
IMPLEMENT_CLASS_WITH(TCustomPanel, TCustomControl, PublishPanel)
IMPLEMENT_CLASS(TPanel, TCustomPanel)
IMPLEMENT_CLASS_WITH(TBevel, TGraphicControl, PublishBevel)
IMPLEMENT_CLASS_WITH(TShape, TGraphicControl, PublishShape)
IMPLEMENT_CLASS_WITH(TImage, TGraphicControl, PublishImage)
IMPLEMENT_CLASS_WITH(TPaintBox, TGraphicControl, PublishPaintBox)
IMPLEMENT_CLASS(TGroupButton, TRadioButton)
IMPLEMENT_CLASS_WITH(TCustomRadioGroup, TCustomGroupBox, PublishRadioGroup)
IMPLEMENT_CLASS(TRadioGroup, TCustomRadioGroup)
IMPLEMENT_CLASS_WITH(TSpeedButton, TGraphicControl, PublishSpeedButton)
IMPLEMENT_CLASS_WITH(TButtonControl, TWinControl, PublishButtonControl)
IMPLEMENT_CLASS_WITH(TCustomButton, TButtonControl, PublishButton)
IMPLEMENT_CLASS(TButton, TCustomButton)
IMPLEMENT_CLASS_WITH(TCustomCheckBox, TButtonControl, PublishCheckBox)
IMPLEMENT_CLASS(TCheckBox, TCustomCheckBox)
IMPLEMENT_CLASS_WITH(TRadioButton, TButtonControl, PublishRadioButton)
IMPLEMENT_CLASS(TCustomGroupBox, TCustomControl)
IMPLEMENT_CLASS(TGroupBox, TCustomGroupBox)
IMPLEMENT_CLASS_WITH(TCustomLabel, TGraphicControl, PublishLabel)
IMPLEMENT_CLASS(TLabel, TCustomLabel)
IMPLEMENT_CLASS_WITH(TScrollBar, TWinControl, PublishScrollBar)

void RegisterStdButtonClasses() {
  // The function-local static is built on the first call; First is checked so that later calls
  // return before registering anything again.
  static TRegisterOnce once;
  if (!once.First()) return;
  // Every class here comes after any parent of it that is also listed, for example TButton before
  // TBitBtn and TRadioButton before TGroupButton.
  RegisterClasses({TButtonControl::StaticClass(), TCustomButton::StaticClass(), TButton::StaticClass(),
                   TCustomCheckBox::StaticClass(), TCheckBox::StaticClass(), TRadioButton::StaticClass(),
                   TCustomGroupBox::StaticClass(), TGroupBox::StaticClass(), TCustomLabel::StaticClass(),
                   TLabel::StaticClass(), TScrollBar::StaticClass(), TSpeedButton::StaticClass(),
                   TCustomPanel::StaticClass(), TPanel::StaticClass(), TBevel::StaticClass(), TShape::StaticClass(),
                   TImage::StaticClass(), TGroupButton::StaticClass(), TCustomRadioGroup::StaticClass(),
                   TRadioGroup::StaticClass(), TBitBtn::StaticClass(), TPaintBox::StaticClass()});
  // Runs inside the same guard, so the name of the TScrollEvent signature is registered only once,
  // after the classes.
  RegisterEventTypeName(TScrollEvent::StaticSignature(), u"TScrollEvent");
}
