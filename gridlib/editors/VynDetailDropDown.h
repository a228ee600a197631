// The detail picker: a drop-down edit whose window lists items with a
// picture, a caption and a line of notes in markup, in a one-column item
// selector it fills from its own items at every opening. Choosing an item
// writes its caption into the edit; typing completes the text from the
// captions; keys step through the items and, with the window open, typed
// letters jump to the first item whose caption starts with them (the
// search starts afresh 500 ms after its first key).
//
// What it promises:
//  - Items.IndexOf is exact (letter case counts); ItemIndex ignores a value
//    equal to the current one or not below the item count, and -1 clears
//    the choice and the text.
//  - A click in the list chooses and closes; keys and type-ahead only
//    move the choice; cancelling restores the item chosen at opening.
//  - An item's own picture wins over its image index; empty notes draw
//    only the caption, cut with an ellipsis; notes are drawn as markup.
//  - Texts of any content complete or not without failing (at most 255
//    units of a caption are added, never half a surrogate pair). An item
//    width that comes out negative counts as 0.
//
// The list and its type-ahead are the shared embedding's (TSelectorEmbedding);
// the key table is this picker's.
#pragma once

#include <memory>
#include <vector>

#include "gridlib/editors/VynDropDown.h"

namespace grideditors {
class TTypedCompletion;
}

// Layouts name its type TOnDrawSelectedItem.
using TOnDrawSelectedItem = TEvent<void(TObject* Sender, TCanvas* Canvas, TRect R)>;

class TDetailItem : public TCollectionItem {
  DECLARE_CLASS(TDetailItem, TCollectionItem)
 public:
  explicit TDetailItem(TCollection* Collection);
  ~TDetailItem() override;
  // Caption, ImageIndex, Image and Notes from another item.
  void Assign(TPersistent* Source) override;
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  const String& Notes() const { return FNotes; }
  void SetNotes(const String& Value) { FNotes = Value; }
  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer Value);
  TPicture* Image() const { return FImage; }
  void SetImage(TPicture* Value);

 private:
  String FCaption, FNotes;
  Integer FImageIndex = -1;
  TPicture* FImage;
};

class TDetailItems : public TCollection {
  DECLARE_CLASS(TDetailItems, TCollection)
 public:
  explicit TDetailItems(TPersistent* AOwner) : TCollection(TDetailItem::StaticClass()), FOwner(AOwner) {}
  TPersistent* GetOwner() override { return FOwner; }
  TDetailItem* Add() { return static_cast<TDetailItem*>(TCollection::Add()); }
  TDetailItem* Insert(Integer Index) { return static_cast<TDetailItem*>(TCollection::Insert(Index)); }
  TDetailItem* Items(Integer Index) const { return static_cast<TDetailItem*>(GetItem(Index)); }
  // The first item whose caption equals Value exactly; -1 when none does.
  Integer IndexOf(const String& Value) const;
  // After any change of the items (added, removed, moved, a caption).
  TNotifyEvent OnChange;

 protected:
  void Update(TCollectionItem* Item) override;

 private:
  TPersistent* FOwner;
};

class TVynDetailDropDown : public TVynPickerDropDown, public ISelectorHost {
  DECLARE_CLASS(TVynDetailDropDown, TVynCustomDropDown)
  DECLARE_MESSAGE_MAP
 public:
  explicit TVynDetailDropDown(TComponent* AOwner);
  ~TVynDetailDropDown() override;

  void SelectFirst();
  void SelectLast();
  void SelectNext();
  void SelectPrevious();

  TDetailItems* Items() const { return FItems; }
  void SetItems(TDetailItems* Value) { FItems->Assign(Value); }
  Integer ItemIndex() const { return FItemIndex; }
  void SetItemIndex(Integer Value);
  Integer ItemHeight() const { return FItemHeight; }
  void SetItemHeight(Integer Value) { FItemHeight = Value; }
  TItemLayout Layout() const { return FLayout; }
  void SetLayout(TItemLayout Value) { FLayout = Value; }
  TItemAppearance* ItemAppearance() const { return FItemAppearance; }
  void SetItemAppearance(TItemAppearance* Value) { FItemAppearance->Assign(Value); }
  TFont* CaptionFont() const { return FCaptionFont; }
  void SetCaptionFont(TFont* Value);
  TFont* NotesFont() const { return FNotesFont; }
  void SetNotesFont(TFont* Value);
  bool MatchCase() const { return FMatchCase; }
  void SetMatchCase(bool Value) { FMatchCase = Value; }
  // The list in the window and its type-ahead.
  TSelectorEmbedding* Embedding() const { return FEmbedding; }
  TVynCustomItemSelector* Selector() const { return FEmbedding ? FEmbedding->List() : nullptr; }

  TNotifyEvent OnSelect;
  TOnDrawSelectedItem OnDrawSelectedImage;

  void SetComponentStyle(TZUVStyle AStyle) override;
  void SetSelectionColorStyle(TSelectionColorStyle Value) override;

  // The embedding's view of the picker.
  Integer HostItemCount() override { return FItems->Count(); }
  Integer HostItemIndex() override { return FItemIndex; }
  void HostSetItemIndex(Integer Index) override;
  void HostTransfer(TVynCustomItemSelector* List) override;
  void HostSelectFirst() override { SelectFirst(); }
  void HostSelectLast() override { SelectLast(); }
  void HostSelectNext() override { SelectNext(); }
  void HostSelectPrevious() override { SelectPrevious(); }
  void HostSelect() override {}
  bool HostHasDrawItem() override { return true; }
  void HostDrawItem(TCanvas* Canvas, TRect R, Integer Index) override { DrawDetailItem(Canvas, R, Index); }

 protected:
  void CreateDropDownForm() override;
  void BeforeDropDown() override;
  void UpdateDropDownSize() override;
  void DoHideDropDown(bool Cancel) override;
  void DropDownFormSizing(TObject* Sender) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void Change() override;

 private:
  void LoadSelector();
  void DrawDetailItem(TCanvas* Canvas, TRect R, Integer Index);
  void DetailItemSize(TObject* Sender, TSize& Size);
  void SelectorResize(TObject* Sender);
  void WMKeyDown(TWMKey& Message);
  // Moves the list's choice to Index (kept in the list) and shows it.
  void MoveInList(Integer Index);
  void ItemsChanged(TObject* Sender);

  TDetailItems* FItems;
  Integer FItemIndex = -1;
  Integer FItemHeight = 22;
  TItemLayout FLayout = TItemLayout::ilCaptionRight;
  TItemAppearance* FItemAppearance;
  TFont* FCaptionFont;
  TFont* FNotesFont;
  bool FMatchCase = false;
  TSelectorEmbedding* FEmbedding = nullptr;
  Integer FOldItemIndex = -1;
  bool FWorkMode = true;
  // The comparison text of the modified state; it stays empty.
  String FOldValue;
  // The captions completion looks through, made again after the items
  // changed.
  std::vector<String> FCaptions;
  bool FCaptionsValid = false;
  std::unique_ptr<grideditors::TTypedCompletion> FCompletion;
};
