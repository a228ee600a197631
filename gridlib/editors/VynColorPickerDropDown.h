// The colour picker and its three colour panels.
//
// TVynColorPickerDropDown is a drop-down edit for choosing a colour. Its
// edit is not editable: the face shows a box of the chosen colour and a
// text (the item's caption in the list style, else the colour written as
// ColorValueText says). The window offers colours in one of four styles:
// the picker's named colours in an item selector (csList, the list shared
// with the image picker), the 60-colour palette (csDiscrete,
// TCustomColorSelector), the hexagonal cube of 127 colours (csColorCube,
// TVynColorCubePanel) and a 128 x 128 spectrum picture (csSpectrum,
// TVynColorSpectrumPanel).
//
// What it promises:
//  - The colour travels as SelectedColor; the picker never reads a text back.
//    A colour taken from the palette, the cube or the spectrum keeps no item
//    index, even when it equals a named colour.
//  - SetItemIndex ignores an index at or past the count of Colors and fires
//    OnSelect otherwise, also for the same index and for -1.
//  - Escape (or a loss of activation) puts back the item of the opening in
//    the list style and the colour of the opening in the palette style when
//    the palette holds it; otherwise the colour last moved to stays.
//  - In the panel styles the window takes the panel's size plus borders,
//    header and footer; DropDownWidth and DropDownHeight do not count.
//  - The palette's SetItemIndex checks the index before storing anything:
//    one past the last box raises the list index error and changes nothing.
//  - The spectrum panel loads the bitmap "ZUV_SPECTRUM" and the cursor
//    "ZUV_POINTER" (screen cursor 54) from the grid library's resources; a
//    missing one raises the resource error from the panel's constructor,
//    that is from the first opening in the spectrum style.
#pragma once

#include "gridlib/editors/VynDropDown.h"

class TVynColorPickerDropDown;

// Replaces the drawing of the chosen item on the edit face.
using TOnDrawSelectedItem = TEvent<void(TObject* Sender, TCanvas* Canvas, TRect R)>;

enum class TColorSelectionStyle { csList, csDiscrete, csColorCube, csSpectrum };
DECLARE_ENUM_INFO(TColorSelectionStyle)
enum class TColorValueText { cvtNone, cvtHex, cvtWebName, cvtRGB };
DECLARE_ENUM_INFO(TColorValueText)
// Which frame lines a palette box gets in the normal state.
enum class TItemPos { ipStandAlone, ipTop, ipMiddle, ipBottom };
DECLARE_ENUM_INFO(TItemPos)

// ---- The named colours ------------------------------------------------------------------------

class TColorItem : public TCollectionItem {
  DECLARE_CLASS(TColorItem, TCollectionItem)
 public:
  explicit TColorItem(TCollection* Collection) : TCollectionItem(Collection) {}
  // From a TColorItem: caption and colour through the setters, Enabled and
  // Hint; else the platform's assignment error.
  void Assign(TPersistent* Source) override;
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  const String& Hint() const { return FHint; }
  void SetHint(const String& Value) { FHint = Value; }

 private:
  void Notify();
  String FCaption;
  TColor FColor = clNone;
  bool FEnabled = true;
  String FHint;
};

class TColorItems : public TCollection {
  DECLARE_CLASS(TColorItems, TCollection)
 public:
  explicit TColorItems(TPersistent* AOwner) : TCollection(TColorItem::StaticClass()), FOwner(AOwner) {}
  TPersistent* GetOwner() override { return FOwner; }
  TColorItem* Add() { return static_cast<TColorItem*>(TCollection::Add()); }
  TColorItem* Insert(Integer Index) { return static_cast<TColorItem*>(TCollection::Insert(Index)); }
  TColorItem* Items(Integer Index) const { return static_cast<TColorItem*>(GetItem(Index)); }
  TNotifyEvent OnChange;

 private:
  TPersistent* FOwner;
};

// ---- The panels ---------------------------------------------------------------------------------

class TColorBoxItem : public TCollectionItem {
  DECLARE_CLASS(TColorBoxItem, TCollectionItem)
 public:
  explicit TColorBoxItem(TCollection* Collection) : TCollectionItem(Collection) {}
  void Assign(TPersistent* Source) override;
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TItemPos ColorBoxPos() const { return FColorBoxPos; }
  void SetColorBoxPos(TItemPos Value) { FColorBoxPos = Value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  // The box's place in the palette, written by the palette's layout (or a
  // descendant palette's own).
  const TRect& Rect() const { return FRect; }
  void SetRect(const TRect& Value) { FRect = Value; }

 private:
  TRect FRect{};
  TColor FColor = clNone;
  TItemPos FColorBoxPos = TItemPos::ipStandAlone;
  bool FEnabled = true;
};

class TColorBoxItems : public TCollection {
  DECLARE_CLASS(TColorBoxItems, TCollection)
 public:
  explicit TColorBoxItems(TPersistent* AOwner) : TCollection(TColorBoxItem::StaticClass()), FOwner(AOwner) {}
  TPersistent* GetOwner() override { return FOwner; }
  TColorBoxItem* Add() { return static_cast<TColorBoxItem*>(TCollection::Add()); }
  TColorBoxItem* Insert(Integer Index) { return static_cast<TColorBoxItem*>(TCollection::Insert(Index)); }
  TColorBoxItem* Items(Integer Index) const { return static_cast<TColorBoxItem*>(GetItem(Index)); }
  TNotifyEvent OnChange;

 private:
  TPersistent* FOwner;
};

// The frame colours of the palette's boxes.
class TColorBoxAppearance : public TPersistent {
  DECLARE_CLASS(TColorBoxAppearance, TPersistent)
 public:
  TColorBoxAppearance() = default;
  void Assign(TPersistent* Source) override;
  // Back to the initial colours.
  void Reset();
#define VYN_BOX_COLOR(N)            \
  TColor N() const { return F##N; } \
  void Set##N(TColor Value) { F##N = Value; }
  VYN_BOX_COLOR(BorderColor)
  VYN_BOX_COLOR(OuterBorderColorHot)
  VYN_BOX_COLOR(InnerBorderColorHot)
  VYN_BOX_COLOR(OuterBorderColorSelected)
  VYN_BOX_COLOR(InnerBorderColorSelected)
#undef VYN_BOX_COLOR
  TNotifyEvent OnChange;

 private:
  TColor FBorderColor = 0xC5C5C5;
  TColor FOuterBorderColorHot = 0x3694F2, FInnerBorderColorHot = 0x94E2FF;
  TColor FOuterBorderColorSelected = 0x0000FF, FInnerBorderColorSelected = 0x94E2FF;
};

// The base of the three panels: OnShouldHide, fired by the cube and the
// spectrum when a mouse button is released over them.
class TVynCustomColorSelectorPanel : public TCustomControl {
  DECLARE_CLASS(TVynCustomColorSelectorPanel, TCustomControl)
 public:
  explicit TVynCustomColorSelectorPanel(TComponent* AOwner) : TCustomControl(AOwner) {}
  TNotifyEvent OnShouldHide;

 protected:
  // Height first, then width.
  void SetPanelSize(Integer AWidth, Integer AHeight);
};

// The 60-colour palette: a row of ten stand-alone colours above five rows
// of joined tints and shades, boxes repainted one at a time.
class TCustomColorSelector : public TVynCustomColorSelectorPanel {
  DECLARE_CLASS(TCustomColorSelector, TVynCustomColorSelectorPanel)
  DECLARE_MESSAGE_MAP
 public:
  explicit TCustomColorSelector(TComponent* AOwner);
  ~TCustomColorSelector() override;

  // Clears the boxes and adds the 60 palette colours.
  void FillPalette();
  Integer ItemIndex() const { return FItemIndex; }
  // Checks the index first: past the last box raises the list index error
  // and nothing changes.
  void SetItemIndex(Integer Value);
  Integer ItemHot() const { return FItemHot; }
  void SetItemHot(Integer Value);
  TColor SelectedColor() const { return FSelectedColor; }
  void SetSelectedColor(TColor Value);
  // The picker's keys (Page Up/Down, Home, End, arrows).
  void SelectorKeyDown(Word Key, bool EditorEnabled, bool DroppedDown);
  void SelectFirst();
  void SelectLast();
  void SelectNext();
  void SelectPrevious();
  void HotNext();
  void HotPrevious();
  void GetItemRect(Integer Index, TRect& R);
  Integer ItemAtPos(Integer X, Integer Y);

  Integer ColumnGap() const { return FColumnGap; }
  void SetColumnGap(Integer Value);
  Integer Columns() const { return FColumns; }
  void SetColumns(Integer Value);
  Integer ColorBoxHeight() const { return FColorBoxHeight; }
  void SetColorBoxHeight(Integer Value);
  Integer ColorBoxWidth() const { return FColorBoxWidth; }
  void SetColorBoxWidth(Integer Value);
  TColorBoxAppearance* ColorBoxAppearance() const { return FColorBoxAppearance; }
  void SetColorBoxAppearance(TColorBoxAppearance* Value) { FColorBoxAppearance->Assign(Value); }
  TColorBoxItems* Items() const { return FItems; }
  void SetItems(TColorBoxItems* Value) { FItems->Assign(Value); }
  TSelectionColorStyle ItemColorStyle() const { return FItemColorStyle; }
  void SetItemColorStyle(TSelectionColorStyle Value);

  TNotifyEvent OnItemSelect;

  virtual void DrawItem(Integer Index, TCanvas* Canvas);
  virtual void GetItemsRect(TRect& R);
  virtual void GetItemSize(TSize& Size);
  virtual void UpdateItemsPosition();
  virtual void InvalidateItem(Integer Index);

 protected:
  // The margin between the panel's edge and the boxes.
  Integer FOffSetX = 4, FOffSetY = 4;

  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;

 private:
  bool ValidIndex(Integer Index) const { return Index >= 0 && Index < FItems->Count(); }
  void CMMouseLeave(TMessage& Message);
  Integer FItemIndex = -1;
  Integer FItemHot = -1;
  Integer FColumnGap = 4;
  Integer FColumns = 10;
  Integer FColorBoxHeight = 12, FColorBoxWidth = 12;
  TColorBoxAppearance* FColorBoxAppearance;
  TColorBoxItems* FItems;
  TSelectionColorStyle FItemColorStyle = TSelectionColorStyle::scCustom;
  TColor FSelectedColor = clNone;
};

// 127 hexagonal cells forming one large hexagon, white at its centre.
class TVynColorCubePanel : public TVynCustomColorSelectorPanel {
  DECLARE_CLASS(TVynColorCubePanel, TVynCustomColorSelectorPanel)
 public:
  static constexpr Integer CellCount = 127;
  struct TCubeCell {
    TPoint Center;
    TColor Color = clNone;
  };

  explicit TVynColorCubePanel(TComponent* AOwner);
  // The cells' centres and colours.
  void BuildCube();
  // The hot cell cleared; 182 x 160.
  void ResetHot();
  // SelectedColor := Color; the selected cell Index when 1 to 127, else the
  // first cell of that colour, else none.
  void SetSelected(TColor Color, Integer Index);
  TColor SelectedColor() const { return FSelectedColor; }
  void SetSelectedColor(TColor Value) { SetSelected(Value, -1); }
  bool ShowRGBHint() const { return FShowRGBHint; }
  void SetShowRGBHint(bool Value);
  Integer SelectedIndex() const { return FSelectedIndex; }
  Integer HotIndex() const { return FHotIndex; }
  // Cell I (1 to 127).
  const TCubeCell& Cell(Integer I) const { return FCubeCells[static_cast<std::size_t>(I - 1)]; }
  // The first cell, from 1 up, whose circle holds the point; -1 for none.
  Integer CellAtPos(Integer X, Integer Y) const;

  TNotifyEvent OnSelect;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

 private:
  bool PointInCell(Integer I, TPoint P) const;
  void DrawCell(Integer I);
  void DrawCellOn(TCanvas* Canvas, Integer I);
  TCubeCell FCubeCells[CellCount];
  TSize FCubeSize{6, 3};
  TColor FSelectedColor = clNone;
  Integer FSelectedIndex = -1;
  Integer FHotIndex = -1;
  bool FShowRGBHint = true;
};

// The spectrum picture (hue across, white to full colour to black down);
// the colour under the mouse is read from the panel's own pixels.
class TVynColorSpectrumPanel : public TVynCustomColorSelectorPanel {
  DECLARE_CLASS(TVynColorSpectrumPanel, TVynCustomColorSelectorPanel)
 public:
  // The screen cursor the picture shows (the pipette).
  static constexpr Integer PipetteCursor = 54;

  explicit TVynColorSpectrumPanel(TComponent* AOwner);
  // 150 x 174, the picture centred 10 from the top, the two swatches below.
  void UpdateLayout();
  TColor SelectedColor() const { return FSelectedColor; }
  void SetSelectedColor(TColor Value) { FSelectedColor = Value; }
  TColor HotColor() const { return FHotColor; }
  TImage* SpectrumImage() const { return FSpectrumImage; }
  TRect HotRect() const { return FHotRect; }
  TRect SelectedRect() const { return FSelectedRect; }

  TNotifyEvent OnSelect;

 protected:
  void Paint() override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

 private:
  void ImageMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  void ImageMouseMove(TObject* Sender, TShiftState Shift, Integer X, Integer Y);
  void ImageMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  void DrawSwatch(TCanvas* Canvas, const TRect& S, TColor Color);
  void DrawHotSwatch();
  void DrawSelectedSwatch();
  TImage* FSpectrumImage;
  TColor FHotColor = clNone;
  TColor FSelectedColor = 0xFFFFFF;
  TRect FHotRect{}, FSelectedRect{};
};

// ---- The picker ---------------------------------------------------------------------------------

class TVynColorPickerDropDown : public TVynPickerDropDown, public ISelectorHost {
  DECLARE_CLASS(TVynColorPickerDropDown, TVynCustomDropDown)
  DECLARE_MESSAGE_MAP
 public:
  explicit TVynColorPickerDropDown(TComponent* AOwner);
  ~TVynColorPickerDropDown() override;

  // Appends the 16 named colours (Black to White).
  void AddDefaultColors();
  TColor SelectedColor() const { return FSelectedColor; }
  void SetSelectedColor(TColor Value);
  Integer ItemIndex() const { return FItemIndex; }
  void SetItemIndex(Integer Value);
  // The text of the chosen colour: the item's caption in the list style,
  // else as ColorValueText says.
  virtual String GetSelectedColorText();
  String SelectedColorText() { return GetSelectedColorText(); }
  void SelectFirst();
  void SelectLast();
  void SelectNext();
  void SelectPrevious();
  void SetComponentStyle(TZUVStyle AStyle) override;
  void CreateWnd() override;

  TColorSelectionStyle ColorSelectionStyle() const { return FColorSelectionStyle; }
  void SetColorSelectionStyle(TColorSelectionStyle Value);
  TColorItems* Colors() const { return FColors; }
  void SetColors(TColorItems* Value) { FColors->Assign(Value); }
  TColorValueText ColorValueText() const { return FColorValueText; }
  void SetColorValueText(TColorValueText Value) { FColorValueText = Value; }
  bool ShowText() const { return FShowText; }
  void SetShowText(bool Value);
  Integer Columns() const { return FColumns; }
  void SetColumns(Integer Value) { FColumns = Value; }
  TItemLayout Layout() const { return FLayout; }
  void SetLayout(TItemLayout Value) { FLayout = Value; }
  Integer ColorBoxWidth() const { return FColorBoxWidth; }
  void SetColorBoxWidth(Integer Value) { FColorBoxWidth = Value; }
  Integer ColorBoxHeight() const { return FColorBoxHeight; }
  void SetColorBoxHeight(Integer Value) { FColorBoxHeight = Value; }
  TItemAppearance* ItemAppearance() const { return FItemAppearance; }
  void SetItemAppearance(TItemAppearance* Value) { FItemAppearance->Assign(Value); }

  // The content controls (each made on first need; nullptr before).
  TVynCustomItemSelector* ItemSelector() const { return FEmbedding ? FEmbedding->List() : nullptr; }
  TCustomColorSelector* ColorSelector() const { return FColorSelector; }
  TVynColorCubePanel* ColorCubePanel() const { return FColorCubePanel; }
  TVynColorSpectrumPanel* SpectrumPanel() const { return FSpectrumPanel; }
  TSelectorEmbedding* Embedding() const { return FEmbedding; }

  TNotifyEvent OnSelect;
  TOnDrawSelectedItem OnDrawSelectedColor;
  TSelectorDrawItemEvent OnDrawColor;

  // The list's view of the picker (TSelectorEmbedding).
  Integer HostItemCount() override { return FColors->Count(); }
  Integer HostItemIndex() override { return FItemIndex; }
  void HostSetItemIndex(Integer Index) override { SetItemIndex(Index); }
  void HostTransfer(TVynCustomItemSelector* List) override;
  void HostSelectFirst() override { SelectFirst(); }
  void HostSelectLast() override { SelectLast(); }
  void HostSelectNext() override { SelectNext(); }
  void HostSelectPrevious() override { SelectPrevious(); }
  void HostSelect() override;
  bool HostHasDrawItem() override { return static_cast<bool>(OnDrawColor); }
  void HostDrawItem(TCanvas* Canvas, TRect R, Integer Index) override;

 protected:
  void CreateDropDownForm() override;
  void BeforeDropDown() override;
  void AdaptDropDownControl() override;
  void UpdateDropDownSize() override;
  void DoHideDropDown(bool Cancel) override;
  void DropDownFormDestroy(TObject* Sender) override;
  void StepNext() override;
  void StepPrevious() override;
  void DrawFocusFrame() override;
  void SetSelectionColorStyle(TSelectionColorStyle Value) override;

 private:
  void WMKeyDown(TWMKey& Message);
  void ColorsChange(TObject*) {}
  void CreateListSelector();
  void CreateDiscreteSelector();
  void CreateCubePanel();
  void CreateSpectrumPanel();
  // Makes the style's content, hides the others and prepares it (the
  // opening's and the style change's shared part).
  void PrepareContent();
  void PlacePanel(TControl* Panel);
  void SizePanelForm();
  TControl* PanelControl() const;
  void DrawSelectedColor();
  void DiscreteSelect(TObject* Sender);
  void CubeSelect(TObject* Sender);
  void SpectrumSelect(TObject* Sender);

  TColorSelectionStyle FColorSelectionStyle = TColorSelectionStyle::csList;
  TColorItems* FColors;
  TItemAppearance* FItemAppearance;
  Integer FItemIndex = -1;
  TColor FSelectedColor = clNone;
  TColor FOldSelectedColor = clNone;
  TColorValueText FColorValueText = TColorValueText::cvtNone;
  bool FShowText = true;
  Integer FColumns = 1;
  TItemLayout FLayout = TItemLayout::ilCaptionRight;
  Integer FColorBoxWidth = 14, FColorBoxHeight = 14;
  bool FInternalCall = false;
  bool FDesignTime = false;
  TSelectorEmbedding* FEmbedding = nullptr;
  TCustomColorSelector* FColorSelector = nullptr;
  TVynColorCubePanel* FColorCubePanel = nullptr;
  TVynColorSpectrumPanel* FSpectrumPanel = nullptr;
};
