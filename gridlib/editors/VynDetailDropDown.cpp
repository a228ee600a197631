/*
 * Implements the detail picker and its item collection. Changes to an item's caption or image
 * index call Changed, which reaches TDetailItems::Update and its OnChange; the picker sets that
 * handler to mark its completion captions stale. The picker owns an embedding that creates a
 * one-column image selector in the drop-down form. Each opening rebuilds that list from the items
 * and remembers the choice, so that a cancel can restore it, and HostDrawItem sends row drawing
 * back to DrawDetailItem by index. Every change of choice goes through SetItemIndex, which writes
 * the caption, repaints, brings the embedding's list in line and fires OnSelect.
 */
#include "gridlib/editors/VynDetailDropDown.h"

#include <algorithm>

#include "gridlib/editors/DropDownCompletion.h"
#include "gridlib/render/QyrHTMLE.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/ImgList.h"

IMPLEMENT_CLASS(TDetailItems, TCollection)

namespace {
bool IsDesigning(const TComponent* C) { return C->ComponentState().Contains(TComponentStateItem::csDesigning); }
bool HasPicture(const TPicture* P) { return P && P->Graphic() && !P->Graphic()->Empty(); }
}  // namespace

// ---- Items ---------------------------------------------------------------------------------------------

TDetailItem::TDetailItem(TCollection* Collection) : TCollectionItem(Collection), FImage(new TPicture()) {}

// The picture is owned by the item, created in the constructor and released only here.
TDetailItem::~TDetailItem() { delete FImage; }

void TDetailItem::Assign(TPersistent* Source) {
  auto* d = DynCast<TDetailItem>(Source);
  if (!d) {
    TCollectionItem::Assign(Source);
    return;
  }
  // Caption and image index go through their setters so that Changed fires. The notes and the
  // picture are copied without any notification.
  SetCaption(d->FCaption);
  SetImageIndex(d->FImageIndex);
  FImage->Assign(d->FImage);
  FNotes = d->FNotes;
}

void TDetailItem::SetCaption(const String& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  // Changed(false) reports only this item, which reaches TDetailItems::Update and so OnChange.
  Changed(false);
}

void TDetailItem::SetImageIndex(Integer Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  Changed(false);
}

// The picture's content is copied; FImage itself stays the item's own object.
void TDetailItem::SetImage(TPicture* Value) { FImage->Assign(Value); }

// A linear search with exact, case-sensitive comparison, so among duplicate captions the lowest
// index wins.
Integer TDetailItems::IndexOf(const String& Value) const {
  for (Integer i = 0; i < Count(); ++i)
    if (Items(i)->Caption() == Value) return i;
  return -1;
}

void TDetailItems::Update(TCollectionItem* Item) {
  // The base update runs first, so the collection is current when OnChange runs.
  TCollection::Update(Item);
  if (OnChange) OnChange(this);
}

// ---- The picker ---------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TVynDetailDropDown)
  MESSAGE_HANDLER(WM_KEYDOWN, WMKeyDown)
END_MESSAGE_MAP

TVynDetailDropDown::TVynDetailDropDown(TComponent* AOwner)
    : TVynPickerDropDown(AOwner),
      FItems(new TDetailItems(this)),
      FItemAppearance(new TItemAppearance(this)),
      FCaptionFont(new TFont()),
      FNotesFont(new TFont()),
      FCompletion(std::make_unique<grideditors::TTypedCompletion>()) {
  FCaptionFont->Assign(Font());
  FNotesFont->Assign(Font());
  SetAutoSize(false);
  SetEditorEnabled(true);
  SetDropDownEnabled(true);
  // Any item change clears FCaptionsValid, so the next Change rebuilds the captions that
  // completion uses.
  FItems->OnChange = TNotifyEvent(this, &TVynDetailDropDown::ItemsChanged);
  // The embedding must exist before CreateDropDownForm, which returns early without it.
  FEmbedding = new TSelectorEmbedding(this, this);
  // The framework's constructor made the window with its own version.
  if (!IsDesigning(this)) CreateDropDownForm();
}

TVynDetailDropDown::~TVynDetailDropDown() {
  // The list's callbacks are cleared first, so nothing that is torn down later can call back into
  // this half-destroyed picker.
  if (TVynCustomItemSelector* list = Selector()) {
    list->OnItemSize = TItemSizeEvent();
    list->OnResize = TNotifyEvent();
  }
  delete FEmbedding;
  FEmbedding = nullptr;
  delete FNotesFont;
  delete FCaptionFont;
  delete FItemAppearance;
  // OnChange is cleared before the items are deleted, so their removal does not reach
  // ItemsChanged.
  FItems->OnChange = TNotifyEvent();
  delete FItems;
}

void TVynDetailDropDown::SetCaptionFont(TFont* Value) { FCaptionFont->Assign(Value); }
void TVynDetailDropDown::SetNotesFont(TFont* Value) { FNotesFont->Assign(Value); }

void TVynDetailDropDown::CreateDropDownForm() {
  TVynCustomDropDown::CreateDropDownForm();
  if (!FEmbedding || !DropDownForm()) return;
  // Whether the list existed before CreateList decides whether handlers are wired. On a second
  // call the list already exists, made is false, and the handlers are not set again.
  const bool made = !FEmbedding->List();
  FEmbedding->CreateList(TSelectorType::stImage);
  TVynCustomItemSelector* list = FEmbedding->List();
  if (made) {
    list->SetDoubleBuffered(true);
    list->OnItemSize = TItemSizeEvent(this, &TVynDetailDropDown::DetailItemSize);
    list->OnResize = TNotifyEvent(this, &TVynDetailDropDown::SelectorResize);
  }
}

void TVynDetailDropDown::SelectorResize(TObject*) {
  if (TVynCustomItemSelector* list = Selector()) list->UpdateSelectorPanel();
}

void TVynDetailDropDown::LoadSelector() { FEmbedding->Transfer(); }

// The list is cleared and refilled in item order, so a list index equals an index into FItems. The
// notes are not copied, because DrawDetailItem reads them from FItems by that index.
void TVynDetailDropDown::HostTransfer(TVynCustomItemSelector* List) {
  List->SetColumns(1);
  List->SetImages(Images());
  List->SetItemLayout(FLayout);
  List->SetColor(DropDownColor());
  List->ItemAppearance()->Assign(FItemAppearance);
  List->Items()->Clear();
  for (Integer i = 0; i < FItems->Count(); ++i) {
    TDetailItem* d = FItems->Items(i);
    TSelectorItem* s = List->Items()->Add();
    s->SetCaption(d->Caption());
    s->SetImage(d->Image());
    s->SetImageIndex(d->ImageIndex());
  }
}

void TVynDetailDropDown::BeforeDropDown() {
  TVynCustomDropDown::BeforeDropDown();
  LoadSelector();
  // Remembered after the list is loaded; DoHideDropDown restores it on cancel.
  FOldItemIndex = FItemIndex;
}

void TVynDetailDropDown::UpdateDropDownSize() {
  if (TVynCustomItemSelector* list = Selector()) {
    list->SetAlign(TAlign::alNone);
    // Without a set drop-down width the list takes the edit's width, and without a set height it
    // takes 100. Both are set before the base sizing runs.
    if (DropDownWidth() <= 0) list->SetWidth(Width());
    if (DropDownHeight() <= 0) list->SetHeight(100);
  }
  TVynCustomDropDown::UpdateDropDownSize();
}

void TVynDetailDropDown::DoHideDropDown(bool Cancel) {
  TVynCustomDropDown::DoHideDropDown(Cancel);
  // A cancel restores the choice only when an item was chosen at opening. An opening with no
  // choice (-1) leaves whatever was chosen meanwhile.
  if (Cancel && FOldItemIndex != -1) SetItemIndex(FOldItemIndex);
}

void TVynDetailDropDown::DropDownFormSizing(TObject* Sender) {
  TVynCustomDropDown::DropDownFormSizing(Sender);
  if (TVynCustomItemSelector* list = Selector()) list->UpdateSelectorPanel();
}

void TVynDetailDropDown::SetSelectionColorStyle(TSelectionColorStyle Value) {
  TVynCustomDropDown::SetSelectionColorStyle(Value);
  if (TVynCustomItemSelector* list = Selector()) list->ItemAppearance()->SetColorStyle(Value);
}

void TVynDetailDropDown::SetComponentStyle(TZUVStyle AStyle) {
  TVynCustomDropDown::SetComponentStyle(AStyle);
  SetItemAppearanceStyle(FItemAppearance, AStyle);
}

// ---- Drawing -------------------------------------------------------------------------------------------

void TVynDetailDropDown::DetailItemSize(TObject*, TSize& Size) {
  // Row width is the set drop-down width, else the form's width, else 0, less the scroll bar and
  // the borders. For example, a 200-pixel form with a 17-pixel scroll bar and 1-pixel borders
  // gives 200 − 17 − 6 = 177.
  Integer w = DropDownWidth() > 0 ? DropDownWidth() : (DropDownForm() ? DropDownForm()->Width() : 0);
  TVynCustomItemSelector* list = Selector();
  if (list && list->VertScrollBar()->IsScrollBarVisible()) w -= GetSystemMetrics(SM_CXVSCROLL);
  w -= 2 * GetSystemMetrics(SM_CXBORDER) + 4;
  // A window narrower than its borders leaves no room, not less.
  Size.cx = std::max(0, w);
  Size.cy = FItemHeight;
}

void TVynDetailDropDown::DrawDetailItem(TCanvas* Canvas, TRect R, Integer Index) {
  // A handler replaces the whole row drawing, including the picture and the text.
  if (OnDrawSelectedImage) {
    OnDrawSelectedImage(this, Canvas, R);
    return;
  }
  if (Index < 0 || Index >= FItems->Count()) return;
  TDetailItem* item = FItems->Items(Index);
  // The picture: the item's own, else the image list's.
  TCustomImageList* images = Images();
  // An item without a caption centres its picture; otherwise the picture sits 2 pixels from the
  // left.
  const bool centred = item->Caption().empty();
  if (HasPicture(item->Image())) {
    TGraphic* g = item->Image()->Graphic();
    // This sets the item's own bitmap to transparent, and the setting stays on the picture.
    if (auto* bitmap = DynCast<TBitmap>(g)) bitmap->SetTransparent(true);
    const Integer x = centred ? R.Left + (R.Width() - g->Width()) / 2 : R.Left + 2;
    Canvas->Draw(x, R.Top + (R.Height() - g->Height()) / 2, g);
    R.Left += g->Width() + 4;
  } else if (images && item->ImageIndex() >= 0) {
    const Integer x = centred ? R.Left + (R.Width() - images->Width()) / 2 : R.Left + 2;
    images->Draw(Canvas, x, R.Top + (R.Height() - images->Height()) / 2, item->ImageIndex(), true);
    R.Left += images->Width() + 4;
  }
  // The caption, coloured for the hot and the chosen item (chosen wins).
  TVynCustomItemSelector* list = Selector();
  auto colour = [&](TFont* font) {
    Canvas->Font()->Assign(font);
    // The chosen item is tested first, so an item that is both chosen and hot gets the selected
    // text colour.
    if (Index == FItemIndex) Canvas->Font()->SetColor(FItemAppearance->ColorSelectedText());
    else if (list && list->ItemHot() == Index) Canvas->Font()->SetColor(FItemAppearance->ColorHotText());
  };
  colour(FCaptionFont);
  // A clear brush lets the text lie over the row background that is already drawn.
  Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
  R.Left += 4;
  R.Right -= 4;
  R.Top += 2;
  TRect rc = R;
  const String& caption = item->Caption();
  // Single line, ellipsis at the end, and DT_NOPREFIX so that "&" is shown as it is.
  DrawTextW(Canvas->Handle(), caption.c_str(), static_cast<int>(caption.size()), &rc,
            DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX | DT_LEFT | DT_TOP);
  // The notes under a line of the caption font, as markup.
  if (!item->Notes().empty()) {
    // The canvas still holds the caption font here, because the notes font is applied only on the
    // next line, so the offset is one caption line.
    R.Top += Canvas->TextHeight(u"gh");
    colour(FNotesFont);
    TDrawMarkupParams p;
    p.Text = item->Notes();
    p.R = R;
    p.Images = images;
    p.XPos = -1;
    p.YPos = -1;
    p.FocusLink = -1;
    p.HoverLink = -1;
    p.ShadowOffset = 2;
    p.WordWrap = true;
    p.ResFactor = 1.0;
    p.URLColor = 0xFF0000;
    p.HoverColor = clNone;
    p.HoverFontColor = clNone;
    p.ShadowColor = 0x808080;
    // The notes wrap inside what remains of the row below the caption, at scale 1.0.
    DrawMarkup(Canvas, p);
  }
  // The solid brush is restored for later drawing on the same canvas.
  Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
}

// ---- Choosing --------------------------------------------------------------------------------------------

void TVynDetailDropDown::SetItemIndex(Integer Value) {
  // Values equal to the current one or not below the count are ignored. Any negative value is
  // stored and clears the text.
  if (Value == FItemIndex || Value >= FItems->Count()) return;
  FItemIndex = Value;
  SetText(Value >= 0 ? FItems->Items(Value)->Caption() : String());
  SelectAll();
  Invalidate();
  if (TVynCustomItemSelector* list = Selector()) list->Invalidate();
  // The list shows the choice however it was made (a restore on cancel, a
  // step while closed), before a handler that raises can leave them apart.
  if (FEmbedding) FEmbedding->FollowHost();
  if (OnSelect) OnSelect(this);
}

void TVynDetailDropDown::HostSetItemIndex(Integer Index) {
  SetItemIndex(Index);
  // SetItemIndex skips an unchanged index, so the caption is written here anyway. When the list
  // confirms the current item after the user has typed, the text goes back to that item's caption.
  if (FItemIndex >= 0 && FItemIndex == Index) {
    SetText(FItems->Items(Index)->Caption());
    SelectAll();
  }
}

void TVynDetailDropDown::SelectFirst() {
  if (FItems->Count() > 0) SetItemIndex(0);
}

void TVynDetailDropDown::SelectLast() {
  if (FItems->Count() > 0) SetItemIndex(FItems->Count() - 1);
}

void TVynDetailDropDown::SelectNext() {
  // With no choice, both Next and Previous go to the first item. At either end the choice stays
  // where it is.
  if (FItemIndex < 0) SelectFirst();
  else if (FItemIndex + 1 < FItems->Count()) SetItemIndex(FItemIndex + 1);
}

void TVynDetailDropDown::SelectPrevious() {
  if (FItemIndex < 0) SelectFirst();
  else if (FItemIndex > 0) SetItemIndex(FItemIndex - 1);
}

// ---- Typing and keys ----------------------------------------------------------------------------------

void TVynDetailDropDown::Change() {
  TVynCustomDropDown::Change();
  // Nothing completes while designing, or after Backspace, Delete or Escape turned FWorkMode off,
  // so deleted text is not filled in again.
  if (IsDesigning(this) || !FWorkMode) return;
  SetModifiedState(TCustomMaskEdit::GetText() != FOldValue);
  // The captions are rebuilt and the completion state is reset only after the items changed.
  if (!FCaptionsValid) {
    FCaptions.clear();
    FCaptions.reserve(FItems->Count());
    for (Integer i = 0; i < FItems->Count(); ++i) FCaptions.push_back(FItems->Items(i)->Caption());
    FCompletion->Reset();
    FCaptionsValid = true;
  }
  FCompletion->Run(this, FCaptions, FMatchCase, FItemIndex);
}

void TVynDetailDropDown::ItemsChanged(TObject*) { FCaptionsValid = false; }

void TVynDetailDropDown::KeyDown(Word& Key, TShiftState Shift) {
  // Without items every key goes to the base handling alone.
  if (FItems->Count() == 0) {
    TVynCustomDropDown::KeyDown(Key, Shift);
    return;
  }
  // Return leaves FWorkMode as it was; every other key turns it on.
  if (Key == VK_BACK || Key == VK_DELETE || Key == VK_ESCAPE) FWorkMode = false;
  else if (Key != VK_RETURN) FWorkMode = true;
  if (Key == VK_RETURN) {
    // Return with text that exactly matches a caption chooses that item, then runs Change again
    // for completion.
    const Integer i = FItems->IndexOf(TCustomMaskEdit::GetText());
    if (i >= 0) {
      SetText(FItems->Items(i)->Caption());
      SetItemIndex(i);
      Change();
    }
  }
  TVynCustomDropDown::KeyDown(Key, Shift);
  // After the base has handled Escape, text that exactly matches a caption chooses that item.
  if (Key == VK_ESCAPE) {
    const Integer i = FItems->IndexOf(TCustomMaskEdit::GetText());
    if (i >= 0) SetItemIndex(i);
  }
}

void TVynDetailDropDown::MoveInList(Integer Index) {
  // A negative index, such as Up from the first row, moves nothing.
  if (Index < 0) return;
  FEmbedding->SelectInList(Index);
}

void TVynDetailDropDown::WMKeyDown(TWMKey& Message) {
  const Word key = Message.CharCode();
  TVynCustomItemSelector* list = Selector();
  const bool open = DroppedDown();
  // GetKeyState is negative while a key is down, so these keys are handled only with Alt up. A
  // list must exist.
  if (Enabled() && GetKeyState(VK_MENU) >= 0 && list) {
    switch (key) {
      case VK_PRIOR:
      case VK_NEXT: {
        // The list is refilled when its count differs from the items, so the page step runs over
        // the current items.
        if (list->Items()->Count() != FItems->Count()) LoadSelector();
        const Integer n = list->GetVisibleItemCount();
        if (n < 1) break;
        // Page steps are clamped to the items. From index 3 with 10 visible rows, PageUp gives
        // max(0, −7) = 0; with 8 items, PageDown gives min(13, 7) = 7.
        if (key == VK_PRIOR) MoveInList(std::max(0, list->ItemIndex() - n));
        else MoveInList(std::min(list->ItemIndex() + n, FItems->Count() - 1));
        break;
      }
      case VK_END:
      case VK_HOME:
        // With the window closed, Home and End choose items only when the edit is disabled;
        // otherwise they stay with the edit.
        if (open)
          FEmbedding->ListOperation(key == VK_END ? &TVynCustomItemSelector::SelectLast
                                                  : &TVynCustomItemSelector::SelectFirst);
        else if (!EditorEnabled() && key == VK_END) SelectLast();
        else if (!EditorEnabled()) SelectFirst();
        break;
      case VK_LEFT:
      case VK_RIGHT:
        if (open && !EditorEnabled())
          FEmbedding->ListOperation(key == VK_LEFT ? &TVynCustomItemSelector::SelectPrevious
                                                   : &TVynCustomItemSelector::SelectNext);
        break;
      case VK_UP:
      case VK_DOWN:
        if (open) {
          const Integer current = list->ItemIndex();
          // With no choice in the list, both arrows go to row 0; otherwise they step one row up or
          // down.
          MoveInList(current < 0 ? 0 : (key == VK_UP ? current - 1 : current + 1));
          Invalidate();
        } else if (key == VK_UP) {
          SelectPrevious();
        } else {
          SelectNext();
        }
        break;
      default:
        // Any other key feeds type-ahead unless Ctrl is held.
        if (GetKeyState(VK_CONTROL) >= 0) FEmbedding->TypeAhead(key);
        break;
    }
    // The list's own moves stay with it while it is open.
    if (open &&
        (key == VK_PRIOR || key == VK_NEXT || key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN))
      return;
  }
  HandleKeyDownMessage(Message);
}
