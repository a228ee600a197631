// The multi-column picker: a drop-down edit whose window lists items in
// several columns under a header row (TVynColGrid, a string grid made and
// owned by the picker). One column, the lookup column, links the list and
// the edit: choosing an item writes its text there, and typing completes
// the text from the lookup texts and selects the matching item.
//
// What it promises:
//  - ItemIndex ignores a value equal to the current one or not below the
//    item count; any negative value means no choice and empties the edit.
//  - Completion uses the lookup list, rebuilt only by EndUpdate and Loaded
//    (BeginUpdate does nothing): items added without EndUpdate show in the
//    list but are not completed. The user's letters keep their case; at
//    most 255 units of an entry are added, never half a surrogate pair; a
//    typed start that matches nothing cuts the text at the caret. Texts of
//    any content complete or not without failing.
//  - Backspace, Delete and Escape stop completion until the next other
//    key; Enter takes the entry's letter case (with ReturnIsTab it becomes
//    a Tab); Escape looks the text up again.
//  - The wheel over the open list moves only the highlight; a key or a
//    click in the list makes the highlighted row the choice. Cancelling
//    restores the item chosen at opening.
//  - Item heights, DropDownRowHeight and HeaderHeight of 0 or less lay out
//    without dividing by them; the first item of an auto-sized column has
//    no row before it and so no image width of another row.
//  - With ColumnSizeWithDropDown the window's width is spread over the
//    columns in proportion to their Width, the rounding carried on.
//
// Layouts name the events' types TDrawCellEvent and TGetCellTextEvent;
// the platform grid's cell event is TGridDrawCellEvent.
#pragma once

#include <memory>
#include <vector>

#include "gridlib/editors/VynDropDown.h"
#include "platform/grids/Grids.h"

class TVynMultiColumnDropDown;
namespace grideditors {
class TTypedCompletion;
}

enum class TColumnType { ctText, ctImage };
DECLARE_ENUM_INFO(TColumnType)

// Rows count the header as row 0: item i is row i + 1.
using TDrawCellEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, TCanvas* ACanvas, TRect ARect)>;
using TGetCellTextEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, String& AValue)>;

class TDropDownColumn : public TCollectionItem {
  DECLARE_CLASS(TDropDownColumn, TCollectionItem)
 public:
  explicit TDropDownColumn(TCollection* Collection);
  ~TDropDownColumn() override;
  // All nine properties from another column.
  void Assign(TPersistent* Source) override;
  Integer Width() const { return FWidth; }
  void SetWidth(Integer Value) { FWidth = Value; }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value) { FAlignment = Value; }
  bool Ellipsis() const { return FEllipsis; }
  void SetEllipsis(bool Value) { FEllipsis = Value; }
  bool Wordwrap() const { return FWordwrap; }
  void SetWordwrap(bool Value) { FWordwrap = Value; }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value) { FAutoSize = Value; }
  TFont* Font() const { return FFont; }
  void SetFont(TFont* Value);
  TColumnType ColumnType() const { return FColumnType; }
  void SetColumnType(TColumnType Value) { FColumnType = Value; }
  const String& Header() const { return FHeader; }
  void SetHeader(const String& Value) { FHeader = Value; }

 private:
  Integer FWidth = 80;
  TColor FColor = 0xFFFFFF;
  TAlignment FAlignment = TAlignment::taLeftJustify;
  bool FEllipsis = false, FWordwrap = false, FAutoSize = false;
  TFont* FFont;
  TColumnType FColumnType = TColumnType::ctText;
  String FHeader;
};

class TDropDownColumns : public TCollection {
  DECLARE_CLASS(TDropDownColumns, TCollection)
 public:
  explicit TDropDownColumns(TPersistent* AOwner) : TCollection(TDropDownColumn::StaticClass()), FOwner(AOwner) {}
  TPersistent* GetOwner() override { return FOwner; }
  TDropDownColumn* Add() { return static_cast<TDropDownColumn*>(TCollection::Add()); }
  TDropDownColumn* Insert(Integer Index) { return static_cast<TDropDownColumn*>(TCollection::Insert(Index)); }
  TDropDownColumn* Items(Integer Index) const { return static_cast<TDropDownColumn*>(GetItem(Index)); }

 private:
  TPersistent* FOwner;
};

class TDropDownItem : public TCollectionItem {
  DECLARE_CLASS(TDropDownItem, TCollectionItem)
 public:
  explicit TDropDownItem(TCollection* Collection);
  ~TDropDownItem() override;
  // ImageIndex and Text from another item.
  void Assign(TPersistent* Source) override;
  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer Value) { FImageIndex = Value; }
  TStrings* Text() const { return FText; }
  void SetText(TStrings* Value) { FText->Assign(Value); }
  // The text in column Col; empty when the item has fewer texts.
  String TextOf(Integer Col) const;
  bool HasText(Integer Col) const;

 private:
  Integer FImageIndex = -1;
  TStringList* FText;
};

class TDropDownItems : public TCollection {
  DECLARE_CLASS(TDropDownItems, TCollection)
 public:
  explicit TDropDownItems(TPersistent* AOwner) : TCollection(TDropDownItem::StaticClass()), FOwner(AOwner) {}
  TPersistent* GetOwner() override { return FOwner; }
  TDropDownItem* Add() { return static_cast<TDropDownItem*>(TCollection::Add()); }
  TDropDownItem* Insert(Integer Index) { return static_cast<TDropDownItem*>(TCollection::Insert(Index)); }
  TDropDownItem* Items(Integer Index) const { return static_cast<TDropDownItem*>(GetItem(Index)); }

 private:
  TPersistent* FOwner;
};

// The list in the picker's window. Without a picker it draws its header
// gradient itself and fills selected cells with the active caption colour.
class TVynColGrid : public TStringGrid {
  DECLARE_CLASS(TVynColGrid, TStringGrid)
  DECLARE_MESSAGE_MAP
 public:
  explicit TVynColGrid(TComponent* AOwner);
  ~TVynColGrid() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // Columns, sizes, colours, fonts and images from the picker, then the
  // auto-sized columns and the word-wrapped rows.
  void LoadFromDropDown();
  void AutoSizeColumns();
  void AutoSizeRows();
  // Borders, columns and, when not every row shows, the scroll bar.
  Integer GetNeededWidth();

  TVynMultiColumnDropDown* DropDown() const { return FDropDown; }
  void SetDropDown(TVynMultiColumnDropDown* Value) { FDropDown = Value; }
  TDropDownColumns* Columns() const { return FColumns; }
  void SetColumns(TDropDownColumns* Value) { FColumns->Assign(Value); }
  TColor HeaderColor() const { return FHeaderColor; }
  void SetHeaderColor(TColor Value) { FHeaderColor = Value; }
  TColor HeaderColorTo() const { return FHeaderColorTo; }
  void SetHeaderColorTo(TColor Value) { FHeaderColorTo = Value; }
  TColor LineColor() const { return FLineColor; }
  void SetLineColor(TColor Value) { FLineColor = Value; }
  TColor FixedLineColor() const { return FFixedLineColor; }
  void SetFixedLineColor(TColor Value) { FFixedLineColor = Value; }
  Integer HeaderHeight() const { return FHeaderHeight; }
  void SetHeaderHeight(Integer Value) { FHeaderHeight = Value; }
  TFont* HeaderFont() const { return FHeaderFont; }
  void SetHeaderFont(TFont* Value);
  // The list's own line width; the platform grid's stays 0.
  Integer GridLineWidth() const { return FGridLineWidth; }
  void SetGridLineWidth(Integer Value) { FGridLineWidth = Value; }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TNotifyEvent OnSelect;

  // A key or a mouse press in the list makes the row the choice; the
  // wheel clears it.
  bool ConfirmSelection() const { return FConfirmSelection; }
  // Set while a wheel step moves the row.
  bool MouseWheelSelection() const { return FMouseWheelSelection; }

 protected:
  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  void DoSelect();

 private:
  bool OnDropDownForm() const;
  void AutoSizeColumn(Integer Col);
  void HandleKeyDownMessage(TWMKey& Message);
  void HandleGetDlgCodeMessage(TWMGetDlgCode& Message);
  TVynMultiColumnDropDown* FDropDown = nullptr;
  TDropDownColumns* FColumns;
  TColor FHeaderColor = 0xFFFFFF, FHeaderColorTo = 0x808080;
  TColor FLineColor = 0x808080, FFixedLineColor = 0x808080;
  Integer FHeaderHeight = 25;
  TFont* FHeaderFont;
  Integer FGridLineWidth = 1;
  TCustomImageList* FImages = nullptr;
  bool FConfirmSelection = false;
  bool FMouseWheelSelection = false;
};

class TVynMultiColumnDropDown : public TVynPickerDropDown {
  DECLARE_CLASS(TVynMultiColumnDropDown, TVynCustomDropDown)
  DECLARE_MESSAGE_MAP
 public:
  explicit TVynMultiColumnDropDown(TComponent* AOwner);
  ~TVynMultiColumnDropDown() override;

  // The grid fills Items between these two; EndUpdate rebuilds the lookup
  // list.
  void BeginUpdate() {}
  void EndUpdate() { UpdateLookupList(); }
  void UpdateLookupList();
  void Loaded() override;

  void SelectFirst();
  void SelectLast();
  void SelectNext();
  void SelectPrevious();
  void SelectPageDown();
  void SelectPageUp();
  // The spread of the window's width over the columns.
  void SizeColumnsToDropDown();

  Integer ItemIndex() const { return FItemIndex; }
  void SetItemIndex(Integer Value);
  Integer RowCount() const { return FItems->Count(); }
  bool MatchCase() const { return FMatchCase; }
  void SetMatchCase(bool Value) { FMatchCase = Value; }
  const std::vector<String>& LookupItems() const { return FLookupItems; }
  TVynColGrid* ColGrid() const { return FGrid; }
  bool WorkMode() const { return FWorkMode; }

  TDropDownColumns* Columns() const { return FColumns; }
  void SetColumns(TDropDownColumns* Value) { FColumns->Assign(Value); }
  TDropDownItems* Items() const { return FItems; }
  void SetItems(TDropDownItems* Value) { FItems->Assign(Value); }
  Integer LookupColumn() const { return FLookupColumn; }
  void SetLookupColumn(Integer Value) { FLookupColumn = Value; }
  TColor HeaderColor() const { return FHeaderColor; }
  void SetHeaderColor(TColor Value) { FHeaderColor = Value; }
  TColor HeaderColorTo() const { return FHeaderColorTo; }
  void SetHeaderColorTo(TColor Value) { FHeaderColorTo = Value; }
  Integer HeaderHeight() const { return FHeaderHeight; }
  void SetHeaderHeight(Integer Value) { FHeaderHeight = Value; }
  TFont* HeaderFont() const { return FHeaderFont; }
  void SetHeaderFont(TFont* Value);
  TColor LineColor() const { return FLineColor; }
  void SetLineColor(TColor Value) { FLineColor = Value; }
  TColor FixedLineColor() const { return FFixedLineColor; }
  void SetFixedLineColor(TColor Value) { FFixedLineColor = Value; }
  TColor SelectionTextColor() const { return FSelectionTextColor; }
  void SetSelectionTextColor(TColor Value) { FSelectionTextColor = Value; }
  bool ColumnSizing() const { return FColumnSizing; }
  void SetColumnSizing(bool Value) { FColumnSizing = Value; }
  bool ColumnSizeWithDropDown() const { return FColumnSizeWithDropDown; }
  void SetColumnSizeWithDropDown(bool Value) { FColumnSizeWithDropDown = Value; }
  bool DropDownAutoWidth() const { return FDropDownAutoWidth; }
  void SetDropDownAutoWidth(bool Value) { FDropDownAutoWidth = Value; }
  Integer DropDownRowHeight() const { return FDropDownRowHeight; }
  void SetDropDownRowHeight(Integer Value) { FDropDownRowHeight = Value; }

  TNotifyEvent OnSelect;
  TGetCellTextEvent OnDropDownGetItemText;
  TDrawCellEvent OnDropDownDrawItem;

  void SetComponentStyle(TZUVStyle AStyle) override;
  void SetSelectionColorStyle(TSelectionColorStyle Value) override;

 protected:
  void CreateDropDownForm() override;
  void BeforeDropDown() override;
  void UpdateDropDownSize() override;
  void AdaptDropDownControl() override;
  void DoShowDropDown() override;
  void DoHideDropDown(bool Cancel) override;
  void DropDownControlKeyDown(TObject* Sender, Word& Key, TShiftState Shift) override;
  void DropDownControlKeyUp(TObject* Sender, Word& Key, TShiftState Shift) override;
  void DropDownFormSizing(TObject* Sender) override;
  void StepNext() override;
  void StepPrevious() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void Change() override;

 private:
  friend class TVynColGrid;
  void WMKeyDown(TWMKey& Message);
  void GridSelectCell(TObject* Sender, Integer ACol, Integer ARow, bool& CanSelect);
  void GridSelect(TObject* Sender);
  // Enter: a text found in the lookup list (case ignored) takes the
  // entry's case and chooses it.
  void EnterLookup();
  // The lookup entry equal to S ignoring case; -1 when there is none.
  Integer LookupIndexOf(const String& S) const;

  TDropDownColumns* FColumns;
  TDropDownItems* FItems;
  TVynColGrid* FGrid = nullptr;
  Integer FItemIndex = -1;
  Integer FLookupColumn = 0;
  TColor FHeaderColor = 0xFFFFFF, FHeaderColorTo = 0x808080;
  Integer FHeaderHeight = 25;
  TFont* FHeaderFont;
  TColor FLineColor = 0x808080, FFixedLineColor = 0x808080;
  TColor FSelectionTextColor = 0;
  bool FColumnSizing = false, FColumnSizeWithDropDown = true, FDropDownAutoWidth = true;
  Integer FDropDownRowHeight = 22;
  bool FMatchCase = false;
  // The lookup texts, index-aligned with Items.
  std::vector<String> FLookupItems;
  std::unique_ptr<grideditors::TTypedCompletion> FCompletion;
  bool FWorkMode = true;
  Integer FOldItemIndex = -1;
  // The comparison text of the modified state; it stays empty.
  String FOldValue;
};
