/*
 * Keeps a collection of picture items, each with a caption, an image-list index, an owned picture,
 * an enabled flag and a hint, and a drop-down control that picks one of them. Changing an item's
 * caption or image index raises the collection's OnChange, while the control's selection lives in
 * FItemIndex and SetItemIndex fires OnSelect when it changes. A TSelectorEmbedding made in the
 * constructor is handed the drop-down's steps: transfer before opening, sizing, hiding, stepping
 * and key presses. HostTransfer fills a selector list from the items, and the closed control
 * paints the selected item centred in its edit rectangle.
 */
#include "gridlib/editors/VynImagePickerDropDown.h"

#include <sys/stat.h>

#include <exception>

#include "gridlib/editors/DropDownParts.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/ImgList.h"

BEGIN_MESSAGE_MAP(TVynImagePickerDropDown)
  MESSAGE_HANDLER(WM_KEYDOWN, WMKeyDown)
END_MESSAGE_MAP

// ---- TImageItem ---------------------------------------------------------------------------------

TImageItem::TImageItem(TCollection* Collection) : TCollectionItem(Collection), FImage(new TPicture) {}

// The item owns its picture, created in the constructor.
TImageItem::~TImageItem() { delete FImage; }

void TImageItem::Notify() {
  auto* items = DynCast<TImageItems>(Collection());
  if (items && items->OnChange) items->OnChange(items);
}

void TImageItem::SetCaption(const String& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  Notify();
}

void TImageItem::SetImageIndex(Integer Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  Notify();
}

// The given picture is copied into the owned one, with no change notification.
void TImageItem::SetImage(TPicture* Value) { FImage->Assign(Value); }

// Other sources go to the base Assign. Caption and index go through the setters, so each real
// change notifies the collection; picture, enabled flag and hint are copied without notification.
void TImageItem::Assign(TPersistent* Source) {
  auto* s = DynCast<TImageItem>(Source);
  if (!s) {
    TCollectionItem::Assign(Source);
    return;
  }
  SetCaption(s->FCaption);
  SetImageIndex(s->FImageIndex);
  FImage->Assign(s->FImage);
  FEnabled = s->FEnabled;
  FHint = s->FHint;
}

// ---- TVynImagePickerDropDown ----------------------------------------------------------------------

namespace {
bool Designing(const TComponent* C) { return C->ComponentState().Contains(TComponentStateItem::csDesigning); }

// Only regular files are opened: a FIFO or a device would block or never
// end, a folder is no picture.
bool RegularFile(const String& FileName) {
  struct stat st {};
  return ::stat(StringToUtf8(FileName).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

TVynImagePickerDropDown::TVynImagePickerDropDown(TComponent* AOwner)
    : TVynPickerDropDown(AOwner), FItems(new TImageItems(this)), FItemAppearance(new TItemAppearance(this)) {
  FItems->OnChange = TNotifyEvent(this, &TVynImagePickerDropDown::ItemsChange);
  // FEmbedding must exist before CreateDropDownForm below, which creates the image list only when
  // FEmbedding is set.
  FEmbedding = new TSelectorEmbedding(this, this);
  // The framework's constructor made the window with its own version.
  if (!Designing(this)) CreateDropDownForm();
  SetAutoSize(false);
  SetEditorEnabled(false);
  SetDropDownEnabled(true);
  SetCursor(crArrow);
}

TVynImagePickerDropDown::~TVynImagePickerDropDown() {
  delete FEmbedding;
  FEmbedding = nullptr;
  delete FItems;
  FItems = nullptr;
  delete FItemAppearance;
  FItemAppearance = nullptr;
}

void TVynImagePickerDropDown::SetItemIndex(Integer Value) {
  // A value at or past the item count is ignored and an equal value fires nothing; a negative
  // value is stored, -1 leaving nothing selected.
  if (Value == FItemIndex || Value >= FItems->Count()) return;
  FItemIndex = Value;
  Invalidate();
  if (OnSelect) OnSelect(this);
}

Integer TVynImagePickerDropDown::GetImageIndex() const {
  // Without a selection the image index is -1.
  if (FItemIndex < 0) return -1;
  return FItems->Items(FItemIndex)->ImageIndex();
}

void TVynImagePickerDropDown::SetImageIndex(Integer Value) {
  // The first item with that image-list index is selected; with none the selection is cleared to
  // -1.
  for (Integer i = 0; i < FItems->Count(); ++i) {
    if (FItems->Items(i)->ImageIndex() == Value) {
      SetItemIndex(i);
      return;
    }
  }
  SetItemIndex(-1);
}

void TVynImagePickerDropDown::AddImagesFromImageList() {
  if (!Images()) return;
  const Integer n = Images()->Count();
  // One captionless item per image is appended after the present items.
  for (Integer i = 0; i < n; ++i) FItems->Add()->SetImageIndex(i);
}

void TVynImagePickerDropDown::AddImagesFromFolder(const String& AFolder, bool SetImageCaption) {
  const String folder = ExtractFilePath(AFolder);
  TSearchRec found;
  // AFolder is the FindFirst search pattern, and its path part is put before each name found;
  // FindClose runs on both the normal and the throwing path.
  if (FindFirst(AFolder, faAnyFile, found) != 0) return;
  try {
    do {
      AddImageFile(folder + found.Name, SetImageCaption);
    } while (FindNext(found) == 0);
  } catch (...) {
    FindClose(found);
    throw;
  }
  FindClose(found);
}

void TVynImagePickerDropDown::AddImageFile(const String& FileName, bool SetImageCaption) {
  // The item is added before the check, so a name that is not a regular file still leaves an item
  // with an empty picture.
  TImageItem* item = FItems->Add();
  if (!RegularFile(FileName)) return;
  try {
    item->FImage->LoadFromFile(FileName);
    // Stored directly: no change notification.
    if (SetImageCaption) item->FCaption = ExtractFileName(FileName);
  } catch (const Exception&) {
    // A file that fails to load leaves its item with no graphic instead of ending a folder scan.
    item->FImage->SetGraphic(nullptr);
  } catch (const std::exception&) {
    item->FImage->SetGraphic(nullptr);
  }
}

void TVynImagePickerDropDown::SelectFirst() {
  if (FItems->Count() > 0) SetItemIndex(0);
}

void TVynImagePickerDropDown::SelectLast() {
  if (FItems->Count() > 0) SetItemIndex(FItems->Count() - 1);
}

void TVynImagePickerDropDown::SelectNext() {
  // With no selection both steps go to the first item, and at either end the selection stays; with
  // no items, SetItemIndex(0) is ignored.
  if (FItemIndex < 0) SetItemIndex(0);
  else if (FItemIndex + 1 < FItems->Count()) SetItemIndex(FItemIndex + 1);
}

void TVynImagePickerDropDown::SelectPrevious() {
  if (FItemIndex < 0) SetItemIndex(0);
  else if (FItemIndex > 0) SetItemIndex(FItemIndex - 1);
}

void TVynImagePickerDropDown::SetComponentStyle(TZUVStyle AStyle) {
  TVynCustomDropDown::SetComponentStyle(AStyle);
  SetItemAppearanceStyle(FItemAppearance, AStyle);
}

void TVynImagePickerDropDown::HostTransfer(TVynCustomItemSelector* List) {
  List->SetColumns(FColumns);
  List->SetImages(Images());
  List->SetItemLayout(FLayout);
  List->ItemAppearance()->Assign(FItemAppearance);
  TSelectorItems* items = List->Items();
  // The list is cleared and refilled in order, so its indices match the picker's.
  items->Clear();
  for (Integer i = 0; i < FItems->Count(); ++i) {
    TImageItem* from = FItems->Items(i);
    TSelectorItem* to = items->Add();
    to->SetCaption(from->Caption());
    to->SetImage(from->Image());
    to->SetImageIndex(from->ImageIndex());
    to->SetHint(from->Hint());
  }
}

void TVynImagePickerDropDown::HostSelect() {
  if (OnSelect) OnSelect(this);
}

void TVynImagePickerDropDown::HostDrawItem(TCanvas* Canvas, TRect R, Integer Index) {
  if (OnDrawItem) OnDrawItem(this, Canvas, R, Index);
}

void TVynImagePickerDropDown::CreateDropDownForm() {
  TVynCustomDropDown::CreateDropDownForm();
  if (FEmbedding) FEmbedding->CreateList(TSelectorType::stImage);
}

void TVynImagePickerDropDown::BeforeDropDown() {
  TVynCustomDropDown::BeforeDropDown();
  FEmbedding->Transfer();
}

void TVynImagePickerDropDown::UpdateDropDownSize() { FEmbedding->UpdateSize(); }

void TVynImagePickerDropDown::DoHideDropDown(bool Cancel) {
  TVynCustomDropDown::DoHideDropDown(Cancel);
  FEmbedding->AfterHide(Cancel);
}

void TVynImagePickerDropDown::StepNext() { FEmbedding->Step(true); }

void TVynImagePickerDropDown::StepPrevious() { FEmbedding->Step(false); }

void TVynImagePickerDropDown::WMKeyDown(TWMKey& Message) {
  const Word key = Message.CharCode();
  // The embedding sees the key before and after the standard handling and is told whether it took
  // the key first.
  const bool handled = FEmbedding->KeyDownBefore(key);
  HandleKeyDownMessage(Message);
  FEmbedding->KeyDownAfter(key, handled);
}

void TVynImagePickerDropDown::SetSelectionColorStyle(TSelectionColorStyle Value) {
  TVynCustomDropDown::SetSelectionColorStyle(Value);
  if (TVynCustomItemSelector* list = ItemSelector()) list->ItemAppearance()->SetColorStyle(Value);
}

void TVynImagePickerDropDown::DrawFocusFrame() {
  TVynCustomDropDown::DrawFocusFrame();
  DrawSelectedImage();
}

void TVynImagePickerDropDown::DrawSelectedImage() {
  if (!HandleAllocated()) return;
  grideditors::TWindowDCCanvas dc(Handle());
  if (!dc.Valid()) return;
  TCanvas* c = dc.Canvas();
  const TRect r = GetEditRect();
  // An OnDrawSelectedImage handler replaces the default drawing entirely.
  if (OnDrawSelectedImage) {
    OnDrawSelectedImage(this, c, r);
    return;
  }
  if (FItemIndex < 0 || FItemIndex >= FItems->Count()) return;
  TImageItem* item = FItems->Items(FItemIndex);
  // The item's own picture wins over the image list, and either is centred: a 16-pixel image in a
  // 40-pixel rectangle starts 12 pixels in.
  if (TGraphic* g = item->Image()->Graphic(); g && !g->Empty()) {
    c->Draw(r.Left + (r.Width() - g->Width()) / 2, r.Top + (r.Height() - g->Height()) / 2, g);
  } else if (Images() && item->ImageIndex() >= 0) {
    Images()->Draw(c, r.Left + (r.Width() - Images()->Width()) / 2, r.Top + (r.Height() - Images()->Height()) / 2,
                   item->ImageIndex(), true);
  }
}
