// The image picker: a drop-down edit for choosing one item of a list, each
// item its own picture or an image of the picker's image list, with an
// optional markup caption. The window shows the items in an item selector
// (the list shared with the colour and detail pickers, TSelectorEmbedding);
// the edit face shows the chosen item's picture or image, centred. The
// edit itself is not editable.
//
// What it promises:
//  - A click in the list chooses and closes with one OnSelect; Enter on the
//    hot item does the same without a second OnSelect; clicking the item
//    already chosen closes without OnSelect. Keys and the wheel move the
//    choice and keep the window open; Escape puts back the item of the
//    opening (OnSelect when it differs).
//  - SetItemIndex ignores an index at or past the item count and stores a
//    negative one as it is (ImageIndex then reads -1, the face is empty).
//  - An item's picture, when it holds a graphic, wins over its ImageIndex,
//    in the list and on the face.
//  - AddImagesFromFolder adds one item per entry the mask finds, in the
//    order found ("." and ".." too when the mask matches them). Only regular
//    files are read: a folder, a FIFO or a device gives an empty item and
//    never blocks; a file that does not load as a picture gives an empty
//    item without caption. Nothing is reported.
//  - Items(i) outside the items raises the platform's list index error.
#pragma once

#include "gridlib/editors/VynDropDown.h"

class TVynImagePickerDropDown;

// Replaces the drawing of the chosen item on the edit face.
using TOnDrawSelectedItem = TEvent<void(TObject* Sender, TCanvas* Canvas, TRect R)>;

class TImageItem : public TCollectionItem {
  DECLARE_CLASS(TImageItem, TCollectionItem)
 public:
  explicit TImageItem(TCollection* Collection);
  ~TImageItem() override;
  // From a TImageItem: caption and image index through the setters, the
  // picture, Enabled and Hint; else the platform's assignment error.
  void Assign(TPersistent* Source) override;
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer Value);
  TPicture* Image() const { return FImage; }
  void SetImage(TPicture* Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  const String& Hint() const { return FHint; }
  void SetHint(const String& Value) { FHint = Value; }

 private:
  friend class TVynImagePickerDropDown;
  void Notify();
  String FCaption;
  Integer FImageIndex = -1;
  TPicture* FImage;
  bool FEnabled = true;
  String FHint;
};

class TImageItems : public TCollection {
  DECLARE_CLASS(TImageItems, TCollection)
 public:
  explicit TImageItems(TPersistent* AOwner) : TCollection(TImageItem::StaticClass()), FOwner(AOwner) {}
  TPersistent* GetOwner() override { return FOwner; }
  TImageItem* Add() { return static_cast<TImageItem*>(TCollection::Add()); }
  TImageItem* Insert(Integer Index) { return static_cast<TImageItem*>(TCollection::Insert(Index)); }
  // The platform's list index error outside the items.
  TImageItem* Items(Integer Index) const { return static_cast<TImageItem*>(GetItem(Index)); }
  // Called by the caption and image index setters.
  TNotifyEvent OnChange;

 private:
  TPersistent* FOwner;
};

class TVynImagePickerDropDown : public TVynPickerDropDown, public ISelectorHost {
  DECLARE_CLASS(TVynImagePickerDropDown, TVynCustomDropDown)
  DECLARE_MESSAGE_MAP
 public:
  explicit TVynImagePickerDropDown(TComponent* AOwner);
  ~TVynImagePickerDropDown() override;

  TImageItems* Items() const { return FItems; }
  void SetItems(TImageItems* Value) { FItems->Assign(Value); }
  Integer ItemIndex() const { return FItemIndex; }
  void SetItemIndex(Integer Value);
  // The chosen item's image index; -1 when none is chosen.
  Integer GetImageIndex() const;
  // Chooses the first item with that image index, or none.
  void SetImageIndex(Integer Value);
  Integer Columns() const { return FColumns; }
  void SetColumns(Integer Value) { FColumns = Value; }
  TItemLayout Layout() const { return FLayout; }
  void SetLayout(TItemLayout Value) { FLayout = Value; }
  TItemAppearance* ItemAppearance() const { return FItemAppearance; }
  void SetItemAppearance(TItemAppearance* Value) { FItemAppearance->Assign(Value); }

  // Nothing without Images; else one item per image (item i shows image
  // i), after the items there are.
  void AddImagesFromImageList();
  // AFolder is a folder followed by a file mask.
  void AddImagesFromFolder(const String& AFolder, bool SetImageCaption);
  void SelectFirst();
  void SelectLast();
  void SelectNext();
  void SelectPrevious();
  void SetComponentStyle(TZUVStyle AStyle) override;

  // The list in the window (made with the window; nullptr while designing).
  TVynCustomItemSelector* ItemSelector() const { return FEmbedding ? FEmbedding->List() : nullptr; }
  TSelectorEmbedding* Embedding() const { return FEmbedding; }

  TNotifyEvent OnSelect;
  TOnDrawSelectedItem OnDrawSelectedImage;
  TSelectorDrawItemEvent OnDrawItem;

  // The list's view of the picker (TSelectorEmbedding).
  Integer HostItemCount() override { return FItems->Count(); }
  Integer HostItemIndex() override { return FItemIndex; }
  void HostSetItemIndex(Integer Index) override { SetItemIndex(Index); }
  void HostTransfer(TVynCustomItemSelector* List) override;
  void HostSelectFirst() override { SelectFirst(); }
  void HostSelectLast() override { SelectLast(); }
  void HostSelectNext() override { SelectNext(); }
  void HostSelectPrevious() override { SelectPrevious(); }
  void HostSelect() override;
  bool HostHasDrawItem() override { return static_cast<bool>(OnDrawItem); }
  void HostDrawItem(TCanvas* Canvas, TRect R, Integer Index) override;

 protected:
  void CreateDropDownForm() override;
  void BeforeDropDown() override;
  void UpdateDropDownSize() override;
  void DoHideDropDown(bool Cancel) override;
  void StepNext() override;
  void StepPrevious() override;
  void DrawFocusFrame() override;
  void SetSelectionColorStyle(TSelectionColorStyle Value) override;

 private:
  void WMKeyDown(TWMKey& Message);
  void ItemsChange(TObject*) {}
  void DrawSelectedImage();
  void AddImageFile(const String& FileName, bool SetImageCaption);
  TImageItems* FItems;
  TItemAppearance* FItemAppearance;
  Integer FItemIndex = -1;
  Integer FColumns = 1;
  TItemLayout FLayout = TItemLayout::ilCaptionRight;
  TSelectorEmbedding* FEmbedding = nullptr;
};
