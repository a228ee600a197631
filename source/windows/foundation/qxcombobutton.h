// The small buttons the library's editors carry inside their client area
// (drop-down arrow, ellipsis, spin halves) and the glyph objects they draw.
//
// Glyphs: a button's strip (NumGlyphs cells side by side: up, disabled,
// down, stays down) is turned into state images on first need. The images
// of every glyph of one cell size live in one shared image list; a freed
// slot is reused before the list grows, a list that holds no image is
// freed, and the process-wide cache goes with the last glyph object that
// leaves it empty.
// - A strip whose width is a whole multiple of its height sets NumGlyphs to
//   the quotient; a quotient above 4 counts as 1; other strips leave it.
// - With fewer than three cells the down state shows the up image; a state
//   beyond the strip shows cell 0. A one-cell strip's disabled image is
//   embossed from its black pixels (white ones for a monochrome strip); a
//   strip with a disabled cell gets that cell with white, grey and the
//   transparent colour mapped to the 3D highlight, shadow and face.
// - An empty strip makes no image (-1) and draws nothing.
//
// TqxComboButton is a speed-button-like graphic control: grouping (Down,
// GroupIndex, AllowAllUp), flat hot tracking, classic or themed faces.
// What callers rely on:
// - A release clicks when 0 <= X < ClientWidth and 0 <= Y <= ClientHeight
//   (the bottom edge counts as inside, the right edge does not).
// - Down stays False without a group index; a down group button cannot be
//   released by a click unless AllowAllUp.
// - A double click fires OnDblClick only while the button is down.
// - The four query operations answer False here; the editors' own buttons
//   answer from their edit and set FEllipsis before painting.
#pragma once

#include <vector>

#include "platform/core/Events.h"
#include "platform/graphics/ImgList.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"

// An image list whose slots are taken and freed through a bit set; a freed
// slot keeps its image until it is taken again.
class TGlyphList : public TImageList {
  DECLARE_CLASS(TGlyphList, TImageList)
 public:
  TGlyphList(Integer AWidth, Integer AHeight);
  // The lowest free slot, taken; the list grows by one blank image when
  // every slot is taken.
  Integer TakeFreeSlot();
  // Takes a slot and puts Image there, masked by MaskColor.
  Integer AddMasked(TBitmap* Image, TColor MaskColor);
  // Frees a taken slot; the image stays for reuse.
  void Delete(Integer Index);
  // The taken slots.
  Integer TakenCount() const { return FCount; }

 private:
  std::vector<bool> Used;
  Integer FCount = 0;
};

class TGlyphCache : public TObject {
  DECLARE_CLASS(TGlyphCache, TObject)
 public:
  ~TGlyphCache() override;
  // The list of that image size (the newest first); a new one when none.
  TGlyphList* GetList(Integer AWidth, Integer AHeight);
  // Frees a list that holds no image.
  void ReturnList(TGlyphList* List);
  bool Empty() const { return GlyphLists.empty(); }

  std::vector<TGlyphList*> GlyphLists;
};

// The face of an edit's embedded button: ellipsis dots, the combo
// drop-down arrow, or the button's own glyph. Shared by every button edit.
enum class TqxComboButtonStyle : Byte { cbsEllipsis, cbsDownArrow, cbsCustom };
DECLARE_ENUM_INFO(TqxComboButtonStyle)

// The process-wide cache serving every glyph object; nil while no glyph
// object exists.
TGlyphCache* qxGlyphCache();

class TqxComboButtonGlyph : public TObject {
  DECLARE_CLASS(TqxComboButtonGlyph, TObject)
 public:
  explicit TqxComboButtonGlyph(TControl* AComboButton);
  ~TqxComboButtonGlyph() override;

  TBitmap* Glyph() const { return FOriginal; }
  // Copies Value (nil empties the strip).
  void SetGlyph(TBitmap* Value);
  Integer NumGlyphs() const { return FNumGlyphs; }
  // Values below 1 are ignored.
  void SetNumGlyphs(Integer Value);
  void ReleaseStateImages();
  // The state's slot in the shared list, made when missing; -1 for an
  // empty strip.
  Integer MakeStateImage(TButtonState State);
  // Lays out the glyph and Caption in Client (Margin -1: centred; Spacing
  // below 0: shared), draws both and answers the caption's rectangle.
  TRect Draw(TCanvas* Canvas, const TRect& Client, TPoint Offset, const String& Caption, TButtonLayout Layout,
             Integer Margin, Integer Spacing, TButtonState State, bool Transparent, Integer BiDiFlags);

  TGlyphList* GlyphList() const { return FGlyphList; }
  Integer StateIndex(TButtonState State) const { return FIndexs[static_cast<int>(State)]; }
  TColor TransparentColor() const { return FTransparentColor; }

  TNotifyEvent OnChange;

 private:
  void StripChanged(TObject* Sender);
  void CalcLayout(TCanvas* Canvas, const TRect& Client, TPoint Offset, const String& Caption, TButtonLayout Layout,
                  Integer Margin, Integer Spacing, TPoint& GlyphPos, TRect& TextBounds, Integer BiDiFlags);
  void DrawStateImage(TCanvas* Canvas, TPoint At, TButtonState State, bool Transparent);
  void DrawCaption(TCanvas* Canvas, const String& Caption, TRect Bounds, TButtonState State, Integer BiDiFlags);

  TBitmap* FOriginal;
  TGlyphList* FGlyphList = nullptr;
  Integer FIndexs[4] = {-1, -1, -1, -1};
  TColor FTransparentColor = clOlive;
  Integer FNumGlyphs = 1;
  TControl* FComboButton;
};

class TqxComboButton : public TGraphicControl {
  DECLARE_CLASS(TqxComboButton, TGraphicControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TqxComboButton(TComponent* AOwner);
  ~TqxComboButton() override;

  void Loaded() override;
  void Click() override;
  HPALETTE GetPalette() override;

  // ---- Introduced virtual operations, in slot order (False here) ----
  virtual bool UseThemedHotTrack() { return false; }
  virtual bool UseThemedButtonFace() { return false; }
  virtual bool OwnerMouseInControl() { return false; }
  virtual bool OwnerDroppedDown() { return false; }

  // Settles the hot flag from the control under the cursor (flat, enabled
  // buttons only).
  void RefreshHotState();
  // Tells the parent's other buttons of the group that this one changed.
  void NotifyGroup();

  // ---- Published ----
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value);
  Integer GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(Integer Value);
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  TBitmap* Glyph() const { return FGlyph->Glyph(); }
  void SetGlyph(TBitmap* Value);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout Value);
  Integer Margin() const { return FMargin; }
  void SetMargin(Integer Value);
  Integer NumGlyphs() const { return FGlyph->NumGlyphs(); }
  void SetNumGlyphs(Integer Value);
  Integer Spacing() const { return FSpacing; }
  void SetSpacing(Integer Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);

  TButtonState State() const { return FState; }
  bool MouseInControl() const { return FMouseInControl; }
  bool Dragging() const { return FDragging; }
  TqxComboButtonGlyph* GlyphObject() const { return FGlyph; }

 protected:
  void Paint() override;
  // Disabled buttons show bsDisabled and stop dragging; an enabled button
  // left disabled comes back up (or latched down in a group).
  void NormaliseState();
  void PaintClassic();
  void PaintThemed();
  bool HasGlyph() const { return !FGlyph->Glyph()->Empty(); }
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  bool InsideForClick(Integer X, Integer Y);
  void ActionChange(TObject* Sender, bool CheckDefaults) override;
  TClass GetActionLinkClass() override;

  void CMButtonPressed(TMessage& Message);
  void CMDialogChar(TCMDialogChar& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMSysColorChange(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMTextChanged(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void WMLButtonDblClk(TWMMouse& Message);
  void GlyphChanged(TObject* Sender);

  Integer FGroupIndex = 0;
  bool FDown = false;
  bool FDragging = false;
  bool FAllowAllUp = false;
  TButtonLayout FLayout = TButtonLayout::blGlyphLeft;
  Integer FSpacing = 4;
  bool FTransparent = true;
  Integer FMargin = -1;
  bool FFlat = false;
  bool FMouseInControl = false;
  bool FEllipsis = false;
  TqxComboButtonGlyph* FGlyph;
  TButtonState FState = TButtonState::bsUp;
};

// Links a combo button's Down and GroupIndex to its action.
class TqxComboButtonActionLink : public TControlActionLink {
  DECLARE_CLASS(TqxComboButtonActionLink, TControlActionLink)
 public:
  explicit TqxComboButtonActionLink(TObject* AClient);
  bool IsCheckedLinked() override;
  bool IsGroupIndexLinked() override;
  void SetChecked(bool Value) override;
  void SetGroupIndex(Integer Value) override;

 protected:
  void AssignClient(TObject* AClient) override;
  TqxComboButton* FClient = nullptr;
};
