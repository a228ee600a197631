// The item selectors: the items (TSelectorItem, TSelectorItems), their look
// (TItemAppearance), the panel that lays out, paints and hit-tests them
// (TCustomItemSelector), the scrolling container (TVynCustomItemSelector),
// and the embedding of a container in a picker's window
// (TSelectorEmbedding).
#include <algorithm>

#include "gridlib/editors/DropDownParts.h"
#include "gridlib/render/QyrHTMLE.h"
#include "platform/core/FlagScope.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/ImgList.h"

using namespace grideditors;

// ---- Items --------------------------------------------------------------------------------------------

TSelectorItem::TSelectorItem(TCollection* Collection) : TCollectionItem(Collection), FImage(new TPicture) {}

// The item owns its picture: it is made in the constructor and deleted here, and SetImage and
// Assign copy into it rather than replace it, so a caller keeps ownership of the picture it
// passes.
TSelectorItem::~TSelectorItem() { delete FImage; }

// Item edits reach the panel only through a TSelectorItems owner; an item in another collection,
// or in none, changes its field and tells no one.
void TSelectorItem::Notify() {
  auto* items = DynCast<TSelectorItems>(Collection());
  if (items) items->ItemChanged();
}

// Each setter returns early on an unchanged value, so setting a caption, index or colour to what
// it already is never leads to another layout.
void TSelectorItem::SetCaption(const String& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  Notify();
}

void TSelectorItem::SetImageIndex(Integer Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  Notify();
}

void TSelectorItem::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  Notify();
}

void TSelectorItem::SetImage(TPicture* Value) { FImage->Assign(Value); }

// Caption, colour and image index go through their setters, so each one that differs notifies the
// collection, up to three times unless an update is open; picture, Enabled and Hint are copied
// directly without a notification. A source that is not a TSelectorItem goes to the base Assign.
void TSelectorItem::Assign(TPersistent* Source) {
  auto* s = DynCast<TSelectorItem>(Source);
  if (!s) {
    TCollectionItem::Assign(Source);
    return;
  }
  SetCaption(s->FCaption);
  SetColor(s->FColor);
  SetImageIndex(s->FImageIndex);
  FImage->Assign(s->FImage);
  FEnabled = s->FEnabled;
  FHint = s->FHint;
}

// Every collection notification, such as an item added or removed, calls Touch, as ItemChanged
// does for item edits; the panel's lookup texts and row-order check compare Generation() against
// what they stored and rebuild on a difference.
void TSelectorItems::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  TCollection::Notify(Item, Action);
  Touch();
}

// Outside an update OnChange runs at once; the container sets it to ItemsChange, which lays the
// panel out again. Example: three captions changed between BeginUpdate and EndUpdate give three
// Touch calls, one pending flag and no layout yet.
void TSelectorItems::ItemChanged() {
  Touch();
  // Within an update the panel is laid out once, at its end.
  if (UpdateCount() > 0) {
    FChangePending = true;
    return;
  }
  if (OnChange) OnChange(this);
}

// Only an update with no item releases a pending change; per-item updates only pass through to the
// base. So the three captions above give one OnChange, and one layout, when the collection calls
// Update with no item.
void TSelectorItems::Update(TCollectionItem* Item) {
  TCollection::Update(Item);
  if (Item || !FChangePending) return;
  // The flag is cleared before OnChange runs, so a handler that throws leaves no stale pending
  // change behind.
  FChangePending = false;
  if (OnChange) OnChange(this);
}

// ---- TItemAppearance -------------------------------------------------------------------------------------

TItemAppearance::TItemAppearance(TPersistent* AOwner) : FOwner(AOwner), FFont(new TFont) {
  // The font name is set before the preset; the two text colours are set to 0 after it, whatever
  // value the preset left in them.
  FFont->SetName(u"Tahoma");
  SetColorStyle(TSelectionColorStyle::scOffice2007);
  FColorSelectedText = 0;
  FColorHotText = 0;
}

TItemAppearance::~TItemAppearance() { delete FFont; }

void TItemAppearance::SetFont(TFont* Value) { FFont->Assign(Value); }

// The preset runs only on a change of style, so setting the current style again keeps any colours
// edited since the preset was applied.
void TItemAppearance::SetColorStyle(TSelectionColorStyle Value) {
  if (FColorStyle == Value) return;
  FColorStyle = Value;
  ApplyItemAppearancePreset(this, Value);
}

// SetColorStyle runs after the colours are copied, so when the source's style differs from this
// one's, its preset is applied after the copied colours; the two text colours are copied last and
// always end up as the source's.
void TItemAppearance::Assign(TPersistent* Source) {
  auto* s = DynCast<TItemAppearance>(Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  FColorHot = s->FColorHot;
  FColorHotTo = s->FColorHotTo;
  FColorMirrorHot = s->FColorMirrorHot;
  FColorMirrorHotTo = s->FColorMirrorHotTo;
  FColorSelected = s->FColorSelected;
  FColorSelectedTo = s->FColorSelectedTo;
  FColorMirrorSelected = s->FColorMirrorSelected;
  FColorMirrorSelectedTo = s->FColorMirrorSelectedTo;
  FBorderColor = s->FBorderColor;
  FBorderColorTop = s->FBorderColorTop;
  FBorderColorBottom = s->FBorderColorBottom;
  FEdgeColor = s->FEdgeColor;
  FFont->Assign(s->FFont);
  SetColorStyle(s->FColorStyle);
  FColorSelectedText = s->FColorSelectedText;
  FColorHotText = s->FColorHotText;
}

// ---- The panel --------------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TCustomItemSelector)
  MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
END_MESSAGE_MAP

namespace {

TComponent* SelectorOwner(TComponent* AOwner) {
  // Runs in the member-initialiser list, before the control base is built: an owner that is not a
  // TVynCustomItemSelector throws before anything is made, and the static_cast that sets
  // FVynItemSelector relies on this check.
  if (!DynCast<TVynCustomItemSelector>(AOwner)) throw Exception(u"Invalid parent");
  return AOwner;
}

// Measuring needs no window: a memory canvas gives the same text sizes.
TCanvas* MeasureCanvas() {
  // Made once on first use and shared by every panel; 1 by 1 is enough because it is only measured
  // on and never shown.
  static TBitmap* probe = [] {
    auto* b = new TBitmap;
    b->SetSize(1, 1);
    return b;
  }();
  return probe->Canvas();
}

}  // namespace

TCustomItemSelector::TCustomItemSelector(TComponent* AOwner)
    : TCustomControl(SelectorOwner(AOwner)), FVynItemSelector(static_cast<TVynCustomItemSelector*>(AOwner)) {
  // ParentColor makes the panel take the container's colour, which is the colour DrawItem fills
  // behind items that are neither hot nor selected.
  SetParentColor(true);
}

// The panel keeps no copies of these settings: each getter reads the container, so a container
// setter is seen by the next layout or paint.
Integer TCustomItemSelector::Columns() const { return FVynItemSelector->Columns(); }
TSelectorItems* TCustomItemSelector::Items() const { return FVynItemSelector->Items(); }
TSelectorType TCustomItemSelector::SelectorType() const { return FVynItemSelector->SelectorType(); }
TItemLayout TCustomItemSelector::ItemLayout() const { return FVynItemSelector->ItemLayout(); }
TCustomImageList* TCustomItemSelector::Images() const { return FVynItemSelector->Images(); }
Integer TCustomItemSelector::ColorBoxHeight() const { return FVynItemSelector->ColorBoxHeight(); }
Integer TCustomItemSelector::ColorBoxWidth() const { return FVynItemSelector->ColorBoxWidth(); }
TSelectionColorStyle TCustomItemSelector::ItemColorStyle() const {
  return FVynItemSelector->ItemAppearance()->ColorStyle();
}
TColor TCustomItemSelector::ItemColorHot() const { return FVynItemSelector->ItemAppearance()->ColorHot(); }
TColor TCustomItemSelector::ItemColorHotTo() const { return FVynItemSelector->ItemAppearance()->ColorHotTo(); }
TColor TCustomItemSelector::ItemColorSelected() const { return FVynItemSelector->ItemAppearance()->ColorSelected(); }
TColor TCustomItemSelector::ItemColorSelectedTo() const {
  return FVynItemSelector->ItemAppearance()->ColorSelectedTo();
}

bool TCustomItemSelector::ValidIndex(Integer Index) const { return Index >= 0 && Index < Items()->Count(); }

// One item's box: colour boxes all share the container's size, with negative sizes read as 0;
// otherwise a loaded picture wins over the image list, so an item with a 16 by 16 picture and
// ImageIndex 3 in a 24 by 24 list gets 16 by 16, and an item with neither gets 0 by 0.
TSize TCustomItemSelector::BoxSize(Integer Index) {
  if (SelectorType() == TSelectorType::stColor) return {std::max(0, ColorBoxWidth()), std::max(0, ColorBoxHeight())};
  TSelectorItem* item = Items()->Items(Index);
  if (TGraphic* g = item->Image()->Graphic(); g && !g->Empty()) return {g->Width(), g->Height()};
  if (Images() && item->ImageIndex() >= 0) return {Images()->Width(), Images()->Height()};
  return {0, 0};
}

// Every item gets the same cell size, built from the largest box and caption over all items. An
// OnItemSize handler replaces the measuring completely: its answer is used without offsets or gaps
// added.
void TCustomItemSelector::GetItemSize(TSize& Size) {
  if (FVynItemSelector->OnItemSize) {
    FVynItemSelector->OnItemSize(this, Size);
    return;
  }
  Size = {0, 0};
  TSize box{0, 0};
  // For colour selectors the box is fixed; for image selectors it grows to the largest picture or,
  // for an item without one, the image list's size.
  if (SelectorType() == TSelectorType::stColor) box = {std::max(0, ColorBoxWidth()), std::max(0, ColorBoxHeight())};
  TCanvas* c = MeasureCanvas();
  c->Font()->Assign(FVynItemSelector->ItemAppearance()->Font());
  // With no window handle yet, 0 is passed as the window.
  const HWND wnd = HandleAllocated() ? Handle() : 0;
  Integer textW = 0, textH = 0;
  TSelectorItems* items = Items();
  for (Integer i = 0; i < items->Count(); ++i) {
    TSelectorItem* item = items->Items(i);
    if (SelectorType() == TSelectorType::stImage) {
      if (TGraphic* g = item->Image()->Graphic(); g && !g->Empty()) {
        box.cx = std::max<Integer>(box.cx, g->Width());
        box.cy = std::max<Integer>(box.cy, g->Height());
      } else if (Images() && item->ImageIndex() >= 0) {
        box.cx = std::max<Integer>(box.cx, Images()->Width());
        box.cy = std::max<Integer>(box.cy, Images()->Height());
      }
    }
    TSize t;
    // Measures only, as the false argument asks, in a fixed 1000 by 500 rectangle; t receives the
    // caption's size and the widest and tallest are kept.
    DrawMarkupText(c, item->Caption(), TRect{0, 0, 1000, 500}, Images(), false, wnd, t);
    textW = std::max<Integer>(textW, t.cx);
    textH = std::max<Integer>(textH, t.cy);
  }
  // Four pixels of room are added to the text width only when some caption has width, so a list
  // without captions gets none.
  if (textW > 0) textW += 4;
  const TItemLayout layout = ItemLayout();
  // Example with offsets of 4, a gap of 3, a 16 by 16 box and a widest caption of 50 by 13: textW
  // becomes 54, a side layout gives 4+4+16+3+54 = 81 by max(13, 16)+8 = 24, and a top or bottom
  // layout gives max(54, 16)+8 = 62 by 8+16+3+13 = 40. The gap counts only when both box and
  // caption are there.
  if (layout == TItemLayout::ilCaptionLeft || layout == TItemLayout::ilCaptionRight) {
    Size.cx = 2 * FItemOffSetX + (box.cx > 0 ? box.cx : 0) + (textW > 0 && box.cx > 0 ? FCaptionGap : 0) +
              (textW > 0 ? textW : 0);
    Size.cy = std::max<Integer>(textH, box.cy) + 2 * FItemOffSetY;
  } else {
    Size.cx = std::max<Integer>(textW, box.cx) + 2 * FItemOffSetX;
    Size.cy = 2 * FItemOffSetY + (box.cy > 0 ? box.cy : 0) + (textH > 0 && box.cy > 0 ? FCaptionGap : 0) +
              (textH > 0 ? textH : 0);
  }
}

void TCustomItemSelector::GetItemsRect(TRect& R) {
  const TRect c = ClientRect();
  // Items are laid inside the client rectangle less FOffSetX on the left and right and FOffSetY on
  // the top and bottom.
  R = {c.Left + FOffSetX, c.Top + FOffSetY, c.Right - FOffSetX, c.Bottom - FOffSetY};
}

void TCustomItemSelector::UpdateItemsPosition() {
  // FLayouts counts layouts so RowsOrdered can tell its cached answer is stale. An empty list
  // gives a fixed 100 by 50 panel, the size GetSelectorPanelSize reports with no panel; otherwise
  // the hot item is dropped because every rectangle may move.
  ++FLayouts;
  TSelectorItems* items = Items();
  if (items->Count() == 0) {
    SetHeight(50);
    SetWidth(100);
    return;
  }
  FItemHot = -1;
  TSize size{0, 0};
  GetItemSize(size);
  const Integer w = size.cx, h = size.cy;
  TRect r;
  GetItemsRect(r);
  // Widest is the left edge of the rightmost item: the panel ends one item
  // width (and the margin) after it, however full the last row is.
  Integer x = r.Left, y = r.Top, column = 0, widest = 0;
  const Integer last = items->Count() - 1;
  // Example: 5 items, 2 columns, 40 by 20 cells and offsets of 2 land at (2,2), (42,2), (2,22),
  // (42,22) and (2,42); widest is 42, so the panel is 42+20+2 = 64 high and 42+40+2 = 84 wide. The
  // i != last test keeps a full last row from moving y onto an empty row below it.
  for (Integer i = 0; i <= last; ++i) {
    items->Items(i)->SetRect({x, y, x + w, y + h});
    widest = std::max(widest, x);
    ++column;
    if (i != last && column >= Columns()) {
      x = r.Left;
      y += h;
      column = 0;
    } else {
      x += w;
    }
  }
  // The far-side margin repeats r.Top and r.Left, so the margin is the same on both sides.
  SetHeight(y + h + r.Top);
  SetWidth(widest + w + r.Left);
}

void TCustomItemSelector::Paint() {
  TCustomControl::Paint();
  // The base paint runs first, then only items in the area being painted are drawn.
  DrawItems(Canvas());
}

// Tells whether item tops and bottoms never go up along the list, which DrawItems needs for its
// search and early stop. The answer is kept with the layout count, generation, count and first and
// last rectangles, and reused only while all five are unchanged; an empty list answers false.
bool TCustomItemSelector::RowsOrdered() {
  TSelectorItems* items = Items();
  const Integer n = items->Count();
  if (n == 0) return false;
  const TRect& first = items->Items(0)->Rect();
  const TRect& last = items->Items(n - 1)->Rect();
  if (FOrder.Layouts == FLayouts && FOrder.Generation == items->Generation() && FOrder.Count == n &&
      FOrder.First == first && FOrder.Last == last)
    return FOrder.Ordered;
  bool ordered = true;
  for (Integer i = 1; i < n && ordered; ++i) {
    const TRect& a = items->Items(i - 1)->Rect();
    const TRect& b = items->Items(i)->Rect();
    ordered = b.Top >= a.Top && b.Bottom >= a.Bottom;
  }
  FOrder = {FLayouts, items->Generation(), n, first, last, ordered};
  return ordered;
}

void TCustomItemSelector::DrawItems(TCanvas* Canvas) {
  if (!Canvas) return;
  // Items outside the area being painted are left alone: the pixels are
  // the same, a paint costs what is shown.
  RECT clip{};
  // When the clip box cannot be read nothing is skipped and every item is drawn.
  const bool clipped = GetClipBox(Canvas->Handle(), &clip) != ERROR;
  const bool rows = clipped && RowsOrdered();
  Integer i = 0;
  if (rows) {
    // The first item whose bottom is below the area's top.
    Integer hi = Items()->Count();
    while (i < hi) {
      const Integer mid = i + (hi - i) / 2;
      // Lower-bound search: with bottoms 22, 22, 42, 42, 62 and clip.Top 45, i ends at 4, the
      // first item whose bottom lies below 45.
      if (Items()->Items(mid)->Rect().Bottom <= clip.Top) i = mid + 1;
      else hi = mid;
    }
  }
  for (; i < Items()->Count(); ++i) {
    const TRect& r = Items()->Items(i)->Rect();
    // Since tops never go up in ordered rows, the first item starting at or below the area's
    // bottom ends the loop; items beside the area in the same rows are skipped one by one by the
    // next test.
    if (rows && r.Top >= clip.Bottom) break;
    if (clipped && (r.Right <= clip.Left || r.Left >= clip.Right || r.Bottom <= clip.Top || r.Top >= clip.Bottom))
      continue;
    DrawItem(i, Canvas);
  }
}

// Colour boxes are drawn as a one-pixel black outline filled with the item's colour, pictures at
// their own size, and list images with the item's Enabled state passed to the list's Draw.
void TCustomItemSelector::DrawBox(TCanvas* Canvas, TSelectorItem* Item, const TSize& Box, Integer X, Integer Y) {
  if (SelectorType() == TSelectorType::stColor) {
    Canvas->Pen()->SetStyle(TPenStyle::psSolid);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetColor(clBlack);
    Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    Canvas->Brush()->SetColor(Item->Color());
    Canvas->Rectangle(X, Y, X + Box.cx, Y + Box.cy);
  } else if (TGraphic* g = Item->Image()->Graphic(); g && !g->Empty()) {
    Canvas->Draw(X, Y, g);
  } else if (Images() && Item->ImageIndex() >= 0) {
    Images()->Draw(Canvas, X, Y, Item->ImageIndex(), Item->Enabled());
  }
}

void TCustomItemSelector::DrawItem(Integer Index, TCanvas* Canvas) {
  if (!ValidIndex(Index) || !Canvas || !FVynItemSelector) return;
  TSelectorItem* item = Items()->Items(Index);
  const TRect r = item->Rect();
  // A rectangle whose left and right are both below 0 is not drawn.
  if (r.Left < 0 && r.Right < 0) return;
  TItemAppearance* a = FVynItemSelector->ItemAppearance();
  // The state's background (selection wins over hot).
  const bool selected = Index == FItemIndex, hot = !selected && Index == FItemHot;
  if (!selected && !hot) {
    Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    Canvas->Brush()->SetColor(Color());
    Canvas->FillRect(r);
  } else {
    const TColor top = selected ? a->ColorSelected() : a->ColorHot();
    const TColor bottom = selected ? a->ColorSelectedTo() : a->ColorHotTo();
    const TColor mirror = selected ? a->ColorMirrorSelected() : a->ColorMirrorHot();
    const TColor mirrorTo = selected ? a->ColorMirrorSelectedTo() : a->ColorMirrorHotTo();
    // With no top border colour the background is a plain vertical gradient with a one-pixel
    // BorderColor frame; otherwise the selection gradient also gets the mirror colours and the
    // top, bottom, edge and panel colours.
    if (a->BorderColorTop() == clNone)
      DrawBackground(Canvas, r, top, bottom, a->BorderColor(), 1, TGradientDirection::gdVertical);
    else
      DrawSelectionGradient(Canvas, top, bottom, mirror, mirrorTo, a->BorderColorTop(), a->BorderColorBottom(),
                            a->BorderColor(), a->EdgeColor(), Color(), r, 0);
  }
  // A drawing handler takes over the content.
  if (FVynItemSelector->OnDrawItem) {
    // The state's background is already drawn, so the handler draws only the content, in the
    // item's full rectangle rather than the inset one.
    FVynItemSelector->OnDrawItem(this, Canvas, r, Index);
    return;
  }
  // The item's box and caption in the state's font colour.
  const TSize box = BoxSize(Index);
  // t is the inset content area and is narrowed per layout; b keeps it unchanged for centring.
  TRect t{r.Left + FItemOffSetX, r.Top + FItemOffSetY, r.Right - FItemOffSetX, r.Bottom - FItemOffSetY};
  const TRect b = t;
  Canvas->Font()->Assign(a->Font());
  // Text colours are set after the font is copied; for an item in neither state the appearance
  // font's own colour stays.
  if (hot) Canvas->Font()->SetColor(a->ColorHotText());
  if (selected) Canvas->Font()->SetColor(a->ColorSelectedText());
  Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
  const HWND wnd = HandleAllocated() ? Handle() : 0;
  const String& caption = item->Caption();
  const bool hasCaption = !caption.empty();
  const bool colorBox = SelectorType() == TSelectorType::stColor;
  // Colour selectors always draw a box, even one of size 0; image selectors only when the item has
  // an image.
  const bool drawsBox = colorBox || box.cx > 0 || box.cy > 0;
  // The caption in a rectangle: measured, optionally centred vertically.
  auto measure = [&](const TRect& rect) {
    TSize s;
    DrawMarkupText(Canvas, caption, rect, Images(), false, wnd, s);
    return s;
  };
  // Measures first so a centred caption can be moved down by half the spare height (a 20-high
  // rectangle and 13-high text move it down 3), then draws; it returns the measured size, which
  // the layouts use to place the box.
  auto drawCaption = [&](TRect rect, bool centred) {
    if (!hasCaption) return TSize{0, 0};
    const TSize s = measure(rect);
    if (centred && s.cy < rect.Height()) rect.Top += (rect.Height() - s.cy) / 2;
    TSize drawn;
    DrawMarkupText(Canvas, caption, rect, Images(), true, wnd, drawn);
    return s;
  };
  // Colour boxes sit at the top of the content area; images are centred vertically, so a 20-high
  // area and a 16-high image put it 2 down.
  auto boxY = [&] { return colorBox ? b.Top : b.Top + (b.Height() - box.cy) / 2; };
  const Integer centredX = b.Left + (b.Width() - box.cx) / 2;
  // By layout.
  switch (ItemLayout()) {
    case TItemLayout::ilCaptionLeft:
      if (hasCaption) {
        // The caption's room loses the box width, and the box goes right after the caption's
        // measured width plus the gap, not at the right edge: t.Left 4, a caption 54 wide and a
        // gap of 3 put it at x 61.
        t.Right -= box.cx;
        const TSize s = drawCaption(t, true);
        if (drawsBox) DrawBox(Canvas, item, box, t.Left + s.cx + FCaptionGap, boxY());
      } else if (drawsBox) {
        DrawBox(Canvas, item, box, t.Left, boxY());
      }
      break;
    case TItemLayout::ilCaptionRight: {
      // The box sits at the left and the caption starts after it and the gap; with no box the
      // caption gets the whole content area.
      const Integer x = b.Left;
      if (drawsBox) {
        DrawBox(Canvas, item, box, x, boxY());
        t.Left = x + box.cx + FCaptionGap;
      }
      drawCaption(t, true);
      break;
    }
    case TItemLayout::ilCaptionTop:
      // Captions above or below the box are not centred vertically; the box is centred across and
      // placed under the caption's measured height plus the gap. With no caption the box is
      // centred both ways.
      if (hasCaption) {
        t.Bottom -= box.cy;
        const TSize s = drawCaption(t, false);
        if (drawsBox) DrawBox(Canvas, item, box, centredX, t.Top + s.cy + FCaptionGap);
      } else if (drawsBox) {
        DrawBox(Canvas, item, box, centredX, b.Top + (b.Height() - box.cy) / 2);
      }
      break;
    case TItemLayout::ilCaptionBottom:
      if (hasCaption) {
        // The box goes first at the top, the caption after it and the gap.
        const Integer y = b.Top;
        if (drawsBox) {
          DrawBox(Canvas, item, box, centredX, y);
          t.Top = y + box.cy + FCaptionGap;
        }
        drawCaption(t, false);
      } else if (drawsBox) {
        DrawBox(Canvas, item, box, centredX, b.Top + (b.Height() - box.cy) / 2);
      }
      break;
  }
}

void TCustomItemSelector::InvalidateItem(Integer Index) {
  // Marks the item's rectangle for repainting with the background erased; without a window handle
  // there is nothing on screen to mark.
  if (!ValidIndex(Index) || !HandleAllocated()) return;
  const RECT r = Items()->Items(Index)->Rect();
  InvalidateRect(Handle(), &r, TRUE);
}

void TCustomItemSelector::GetItemRect(Integer Index, TRect& R) {
  // Rectangles are in panel coordinates; ScrollItemInView adds the panel's position itself.
  if (ValidIndex(Index)) R = Items()->Items(Index)->Rect();
  else R = {-1, -1, -1, -1};
}

// A linear scan in list order: the first item whose rectangle contains the point wins, and -1
// comes back when none does.
Integer TCustomItemSelector::ItemAtPos(Integer X, Integer Y) {
  for (Integer i = 0; i < Items()->Count(); ++i)
    if (Contains(Items()->Items(i)->Rect(), TPoint{X, Y})) return i;
  return -1;
}

void TCustomItemSelector::SetItemIndex(Integer Value) {
  // A disabled item cannot be selected and the call changes nothing. The old item is invalidated
  // for a later repaint while the new one is drawn at once when in view. A negative value clears
  // the selection without OnItemSelect, and selecting the current item again fires OnItemSelect
  // again, which is how a click on the already selected item still closes a picker.
  if (ValidIndex(Value) && !Items()->Items(Value)->Enabled()) return;
  const Integer old = FItemIndex;
  if (old >= 0 && old != Value) {
    FItemIndex = -1;
    InvalidateItem(old);
  }
  FItemIndex = Value;
  if (Value < 0) return;
  if (HandleAllocated() && ItemShown(Value)) DrawItem(Value, Canvas());
  if (OnItemSelect) OnItemSelect(this);
}

void TCustomItemSelector::SetItemHot(Integer Value) {
  // Setting the current hot item, or a disabled one, changes nothing; -1 clears it. The old item
  // is invalidated, the new one drawn at once when shown.
  if (Value == FItemHot || (ValidIndex(Value) && !Items()->Items(Value)->Enabled())) return;
  const Integer old = FItemHot;
  FItemHot = Value;
  if (old >= 0) InvalidateItem(old);
  if (Value >= 0 && HandleAllocated() && ItemShown(Value)) DrawItem(Value, Canvas());
}

bool TCustomItemSelector::ItemShown(Integer Index) {
  // Item rectangles are in panel coordinates; adding the panel's Left and Top, negative once it is
  // scrolled, gives the parent's client coordinates to test against. Invalid indices and a panel
  // with no parent count as shown.
  if (!ValidIndex(Index)) return true;
  TWinControl* parent = Parent();
  if (!parent) return true;
  const TRect& r = Items()->Items(Index)->Rect();
  const TRect client = parent->ClientRect();
  return r.Right + Left() > client.Left && r.Left + Left() < client.Right && r.Bottom + Top() > client.Top &&
         r.Top + Top() < client.Bottom;
}

void TCustomItemSelector::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  const Integer i = ItemAtPos(X, Y);
  if (i >= 0 && i != FItemHot) {
    TSelectorItem* item = Items()->Items(i);
    // A disabled item under the mouse clears the hot item, but its hint is still taken.
    SetItemHot(item->Enabled() ? i : -1);
    // Each item's hint once, when the mouse comes onto it.
    if (i != FHintItem) {
      FHintItem = i;
      SetHint(item->Hint());
      // Cancelling the current hint lets the new item's hint show instead of the previous one.
      Application->CancelHint();
    }
  } else if (i < 0) {
    // Off every item both the hint item and the hot item are reset, so coming back onto the same
    // item shows its hint again.
    FHintItem = -1;
    if (FItemHot >= 0) SetItemHot(-1);
  }
}

void TCustomItemSelector::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  const Integer i = ItemAtPos(X, Y);
  // Any mouse button on an enabled item selects it.
  if (i >= 0 && Items()->Items(i)->Enabled()) SetItemIndex(i);
}

void TCustomItemSelector::CMMouseLeave(TMessage& Message) {
  InheritedMessage(Message);
  // Leaving the panel resets hint and hot item as moving off every item does.
  FHintItem = -1;
  if (FItemHot >= 0) SetItemHot(-1);
}

// The select moves stop at the ends without wrapping; with no selection both next and previous
// select item 0.
void TCustomItemSelector::SelectFirst() {
  if (Items()->Count() > 0) SetItemIndex(0);
}

void TCustomItemSelector::SelectLast() {
  if (Items()->Count() > 0) SetItemIndex(Items()->Count() - 1);
}

void TCustomItemSelector::SelectNext() {
  if (Items()->Count() == 0) return;
  if (FItemIndex < 0) SetItemIndex(0);
  else if (FItemIndex + 1 < Items()->Count()) SetItemIndex(FItemIndex + 1);
}

void TCustomItemSelector::SelectPrevious() {
  if (Items()->Count() == 0) return;
  if (FItemIndex < 0) SetItemIndex(0);
  else if (FItemIndex - 1 >= 0) SetItemIndex(FItemIndex - 1);
}

// The same moves for the hot item, which only highlights and selects nothing.
void TCustomItemSelector::HotNext() {
  if (Items()->Count() == 0) return;
  if (FItemHot < 0) SetItemHot(0);
  else if (FItemHot + 1 < Items()->Count()) SetItemHot(FItemHot + 1);
}

void TCustomItemSelector::HotPrevious() {
  if (Items()->Count() == 0) return;
  if (FItemHot < 0) SetItemHot(0);
  else if (FItemHot - 1 >= 0) SetItemHot(FItemHot - 1);
}

bool TCustomItemSelector::LookupItem(const String& S) {
  // Prefix match of S, as given, against each caption turned from markup to plain text, trimmed
  // and passed through MatchCaseText; the first match in list order is selected. An empty S
  // matches nothing.
  if (S.empty()) return false;
  TSelectorItems* items = Items();
  // The compared texts are made once and kept while the items stay as
  // they are.
  if (FLookupGeneration != items->Generation() || FLookupTexts.size() != static_cast<std::size_t>(items->Count())) {
    // The cache is rebuilt when the generation or the item count differs from when it was made.
    FLookupTexts.clear();
    FLookupTexts.reserve(static_cast<std::size_t>(items->Count()));
    for (Integer i = 0; i < items->Count(); ++i)
      FLookupTexts.push_back(MatchCaseText(Trim(MarkupToPlainText(items->Items(i)->Caption())), false));
    FLookupGeneration = items->Generation();
  }
  for (Integer i = 0; i < items->Count(); ++i) {
    const String& text = FLookupTexts[static_cast<std::size_t>(i)];
    if (text.size() >= S.size() && text.compare(0, S.size(), S) == 0) {
      SetItemIndex(i);
      return true;
    }
  }
  return false;
}

// ---- The container ---------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TVynCustomItemSelector)
  MESSAGE_HANDLER(WM_GETDLGCODE, HandleGetDlgCodeMessage)
  MESSAGE_HANDLER(WM_VSCROLL, HandleVertScrollMessage)
END_MESSAGE_MAP

TVynCustomItemSelector::TVynCustomItemSelector(TComponent* AOwner)
    : TScrollingWinControl(AOwner), FItems(new TSelectorItems(this)), FItemAppearance(new TItemAppearance(this)) {
  // Item changes relay out the panel through ItemsChange. The panel is made last, after items,
  // appearance and sizes are set, because UpdateItemsPosition reads them all through the
  // container.
  FItems->OnChange = TNotifyEvent(this, &TVynCustomItemSelector::ItemsChange);
  FItemLayout = TItemLayout::ilCaptionRight;
  FColumns = 1;
  FColorBoxHeight = FColorBoxWidth = 14;
  FItemAppearance->OnChange = TNotifyEvent(this, &TVynCustomItemSelector::AppearanceChange);
  FItemAppearance->SetColorStyle(TSelectionColorStyle::scOffice2007);
  SetAutoScroll(true);
  SetAutoSize(false);
  CreateSelectorPanel();
  UpdateSelectorPanel();
}

TVynCustomItemSelector::~TVynCustomItemSelector() {
  // The panel reads the items while it goes: it goes first.
  if (FItemSelectorPanel) {
    // Clearing the handler first keeps the panel from calling back into a container being
    // destroyed.
    FItemSelectorPanel->OnItemSelect = TNotifyEvent();
    FItemSelectorPanel->Free();
    FItemSelectorPanel = nullptr;
  }
  // Items and appearance are owned by the container and freed after the panel.
  delete FItems;
  delete FItemAppearance;
}

void TVynCustomItemSelector::Notification(TComponent* AComponent, TOperation Operation) {
  TScrollingWinControl::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  // Freeing the panel elsewhere clears the pointer; every forwarding method below checks it for
  // null.
  if (AComponent == FItemSelectorPanel) FItemSelectorPanel = nullptr;
  // The image list may be anybody's: its freeing clears the reference.
  if (AComponent == FImages) FImages = nullptr;
}

void TVynCustomItemSelector::CreateSelectorPanel() {
  if (FItemSelectorPanel) return;
  // Made once; the panel is owned and parented by the container, so it scrolls with it, and its
  // selection is relayed through PanelItemSelect.
  FItemSelectorPanel = new TCustomItemSelector(this);
  FItemSelectorPanel->SetParent(this);
  FItemSelectorPanel->OnItemSelect = TNotifyEvent(this, &TVynCustomItemSelector::PanelItemSelect);
}

void TVynCustomItemSelector::UpdateSelectorPanel() {
  if (FItemSelectorPanel) FItemSelectorPanel->UpdateItemsPosition();
}

void TVynCustomItemSelector::PanelItemSelect(TObject*) {
  // Passes the panel's selection on with the container, not the panel, as sender.
  if (OnItemSelect) OnItemSelect(this);
}

void TVynCustomItemSelector::ItemsChange(TObject*) { UpdateSelectorPanel(); }

void TVynCustomItemSelector::SetColumns(Integer Value) {
  // Values below 1 are ignored, so Columns stays at least 1 and each row holds at least one item.
  if (Value <= 0 || Value == FColumns) return;
  FColumns = Value;
  UpdateSelectorPanel();
}

void TVynCustomItemSelector::SetSelectorType(TSelectorType Value) {
  if (Value == FSelectorType) return;
  FSelectorType = Value;
  UpdateSelectorPanel();
}

void TVynCustomItemSelector::SetColorBoxHeight(Integer Value) {
  if (Value == FColorBoxHeight) return;
  // Box sizes are stored as given, negative ones too; the panel reads negatives as 0.
  FColorBoxHeight = Value;
  UpdateSelectorPanel();
}

void TVynCustomItemSelector::SetColorBoxWidth(Integer Value) {
  if (Value == FColorBoxWidth) return;
  FColorBoxWidth = Value;
  UpdateSelectorPanel();
}

void TVynCustomItemSelector::SetImages(TCustomImageList* Value) {
  if (Value == FImages) return;
  FImages = Value;
  // FreeNotification makes the list's freeing reach Notification, which clears FImages.
  if (Value) Value->FreeNotification(this);
  UpdateSelectorPanel();
}

Integer TVynCustomItemSelector::ItemIndex() const { return FItemSelectorPanel ? FItemSelectorPanel->ItemIndex() : -1; }

Integer TVynCustomItemSelector::ItemHot() const { return FItemSelectorPanel ? FItemSelectorPanel->ItemHot() : -1; }

void TVynCustomItemSelector::SetItemIndex(Integer Value) {
  if (!FItemSelectorPanel) return;
  FItemSelectorPanel->SetItemIndex(Value);
  // Scrolls to the index the panel ended with, which is still the old one when the requested item
  // is disabled.
  ScrollItemInView(FItemSelectorPanel->ItemIndex());
}

void TVynCustomItemSelector::SelectFirst() {
  if (!FItemSelectorPanel) return;
  FItemSelectorPanel->SelectFirst();
  ScrollItemInView(FItemSelectorPanel->ItemIndex());
}

void TVynCustomItemSelector::SelectLast() {
  if (!FItemSelectorPanel) return;
  FItemSelectorPanel->SelectLast();
  ScrollItemInView(FItemSelectorPanel->ItemIndex());
}

void TVynCustomItemSelector::SelectNext() {
  if (!FItemSelectorPanel) return;
  FItemSelectorPanel->SelectNext();
  ScrollItemInView(FItemSelectorPanel->ItemIndex());
}

void TVynCustomItemSelector::SelectPrevious() {
  if (!FItemSelectorPanel) return;
  FItemSelectorPanel->SelectPrevious();
  ScrollItemInView(FItemSelectorPanel->ItemIndex());
}

void TVynCustomItemSelector::HotNext() {
  if (!FItemSelectorPanel) return;
  FItemSelectorPanel->HotNext();
  // Hot moves scroll to the hot item instead of the selection.
  ScrollItemInView(FItemSelectorPanel->ItemHot());
}

void TVynCustomItemSelector::HotPrevious() {
  if (!FItemSelectorPanel) return;
  FItemSelectorPanel->HotPrevious();
  ScrollItemInView(FItemSelectorPanel->ItemHot());
}

bool TVynCustomItemSelector::LookupItem(const String& S) {
  return FItemSelectorPanel ? FItemSelectorPanel->LookupItem(S) : false;
}

void TVynCustomItemSelector::ScrollItemInView(Integer Index) {
  // Acts only while the vertical bar shows. The rectangle is widened by the bar's margin and moved
  // from panel to container coordinates; above the view it scrolls up by the overshoot, below it
  // scrolls down so the bottom aligns. Example: client 150 and an item from 140 to 160 scroll down
  // 10; an item from 100 to 300 is cut to 100 to 250, so its top lands at 0.
  if (!FItemSelectorPanel || Index < 0 || Index >= FItems->Count() || !VertScrollBar()->IsScrollBarVisible()) return;
  TRect r;
  FItemSelectorPanel->GetItemRect(Index, r);
  const Integer margin = VertScrollBar()->Margin();
  r.Top -= margin;
  r.Bottom += margin;
  r = {r.Left + FItemSelectorPanel->Left(), r.Top + FItemSelectorPanel->Top(), r.Right + FItemSelectorPanel->Left(),
       r.Bottom + FItemSelectorPanel->Top()};
  const Integer client = ClientHeight();
  if (r.Top < 0) {
    VertScrollBar()->SetPosition(VertScrollBar()->Position() + r.Top);
  } else if (r.Bottom > client) {
    if (r.Height() > client) r.Bottom = r.Top + client;
    VertScrollBar()->SetPosition(VertScrollBar()->Position() + r.Bottom - client);
  }
}

Integer TVynCustomItemSelector::GetVisibleItemCount() {
  if (!FItemSelectorPanel || FItems->Count() == 0) return 0;
  // 20 is taken off when the horizontal bar shows; the result is whole rows times columns, so a
  // 150-high container with 24-high items and 2 columns gives 6 * 2 = 12.
  const Integer height = Height() - (HorzScrollBar()->IsScrollBarVisible() ? 20 : 0);
  TRect first;
  FItemSelectorPanel->GetItemRect(0, first);
  // Items of no height (an item-size handler may answer 0) fit nowhere.
  if (first.Height() <= 0) return 0;
  return height / first.Height() * FColumns;
}

void TVynCustomItemSelector::GetSelectorPanelSize(TSize& Size) {
  // Without a panel the size is 100 by 50, the same an empty panel is given.
  if (FItemSelectorPanel) Size = {FItemSelectorPanel->Width(), FItemSelectorPanel->Height()};
  else Size = {100, 50};
}

void TVynCustomItemSelector::HandleGetDlgCodeMessage(TWMGetDlgCode& Message) {
  // Asks the dialog manager for arrow keys and all other keys, so they reach the selector instead
  // of moving focus.
  Message.Result = DLGC_WANTARROWS | DLGC_WANTALLKEYS;
}

void TVynCustomItemSelector::HandleVertScrollMessage(TWMScroll& Message) {
  InheritedMessage(Message);
  // The content follows the thumb while it is dragged.
  if (Message.ScrollCode() == SB_THUMBTRACK) VertScrollBar()->SetPosition(Message.ScrollPos());
}

// ---- The embedding in a picker --------------------------------------------------------------------------

TSelectorEmbedding::TSelectorEmbedding(TVynCustomDropDown* Picker, ISelectorHost* Host)
    : FPicker(Picker), FHost(Host), FKeyTimer(new TTimer(nullptr)) {
  // The timer has no owner and is freed in the destructor; it starts disabled and, once a key
  // enables it, clears the typed text after 500 ms.
  FKeyTimer->SetEnabled(false);
  FKeyTimer->SetInterval(500);
  FKeyTimer->SetOnTimer(TNotifyEvent(this, &TSelectorEmbedding::KeyTimerTick));
}

TSelectorEmbedding::~TSelectorEmbedding() {
  FKeyTimer->SetEnabled(false);
  FKeyTimer->Free();
  // The list is not freed here, since it was made with the picker as owner; its handlers into this
  // object are cleared so the list does not call into it once it is gone.
  if (FList) {
    FList->OnItemSelect = TNotifyEvent();
    FList->OnDrawItem = TSelectorDrawItemEvent();
  }
}

void TSelectorEmbedding::CreateList(TSelectorType Type, bool Reposition) {
  TDropDownForm* form = FPicker->FDropDownForm;
  // The list is made once, owned by the picker and placed in its drop-down window when there is
  // one. Type, position and the 150 height are set only on creation or when Reposition asks; the
  // colour and layout are refreshed on every call, and the list is handed to the picker as its
  // control.
  const bool made = !FList;
  if (made) {
    FList = new TVynCustomItemSelector(FPicker);
    if (form) FList->SetParent(form);
  }
  if (made || Reposition) {
    FList->SetSelectorType(Type);
    FList->SetLeft(0);
    FList->SetTop(0);
    FList->SetHeight(150);
  }
  FList->SetColor(FPicker->FDropDownColor);
  FList->UpdateSelectorPanel();
  FPicker->SetControl(FList);
}

void TSelectorEmbedding::Transfer() {
  if (!FList) return;
  // OnItemSelect is off while the host refills the list, so filling and selecting do not report
  // back to the host; the filling runs inside one update, giving at most one layout from item
  // changes, and the update is closed even when the host throws.
  FList->OnItemSelect = TNotifyEvent();
  FList->SetColor(FPicker->FDropDownColor);
  FList->Items()->BeginUpdate();
  try {
    FHost->HostTransfer(FList);
  } catch (...) {
    FList->Items()->EndUpdate();
    throw;
  }
  FList->Items()->EndUpdate();
  // Laid out again even when the update left no change pending.
  FList->UpdateSelectorPanel();
  FList->SetItemIndex(FHost->HostItemIndex());
  FList->OnItemSelect = TNotifyEvent(this, &TSelectorEmbedding::ListItemSelect);
  FList->SetShowHint(FPicker->ShowHint());
  FList->OnDrawItem = FHost->HostHasDrawItem() ? TSelectorDrawItemEvent(this, &TSelectorEmbedding::ListDrawItem)
                                               : TSelectorDrawItemEvent();
  // FOldItemIndex is the index a cancelled drop-down returns to.
  FOldItemIndex = FHost->HostItemIndex();
}

void TSelectorEmbedding::UpdateSize() {
  // Without a list the picker sizes itself. The qualified call runs TVynCustomDropDown's own
  // UpdateDropDownSize without virtual dispatch. A picker width or height below 1 lets the list
  // take the panel's size.
  if (!FList) {
    FPicker->TVynCustomDropDown::UpdateDropDownSize();
    return;
  }
  FList->SetAlign(TAlign::alNone);
  TSize panel;
  FList->GetSelectorPanelSize(panel);
  if (FPicker->FDropDownWidth < 1) FList->SetWidth(panel.cx);
  if (FPicker->FDropDownHeight < 1) FList->SetHeight(panel.cy);
  FPicker->TVynCustomDropDown::UpdateDropDownSize();
  TDropDownForm* form = FPicker->FDropDownForm;
  if (!form) return;
  // The list fills the window inside its border, between the header and
  // the footer; whether it scrolls is known from that room, before the
  // list's window has been laid out at its new size.
  const Integer border = 2 * std::max(0, FPicker->FDropDownBorderWidth);
  Integer room = form->Height() - border;
  if (TVynHeader* header = form->Header(); header && header->Visible()) room -= header->Height();
  if (TVynFooter* footer = form->Footer(); footer && footer->Visible()) room -= footer->Height();
  // Example: a 200-high window with border width 1 and a visible 22-high header leaves 200 - 2 -
  // 22 = 176; a 300-high panel exceeds it, so the system scroll bar width is added to the window.
  const Integer bar = panel.cy > room ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  // Unless the picker asks for a width, the window is as wide as the edit
  // and never narrower than its items, border and scroll bar, so that no
  // caption is cut and no sideways scroll bar shows.
  if (FPicker->FDropDownWidth > 0) form->SetWidth(form->Width() + bar);
  else form->SetWidth(std::max(panel.cx + border + bar, FPicker->Width()));
}

void TSelectorEmbedding::ListItemSelect(TObject*) {
  // The host learns the list's new index first; if it throws, TellHost puts the list back on the
  // host's index before the exception goes on.
  TellHost(FList->ItemIndex());
  // A click chooses and closes; keys and the wheel only move.
  if (!FInternalCall) FPicker->DoHideDropDown(false);
}

void TSelectorEmbedding::ListDrawItem(TObject*, TCanvas* Canvas, TRect R, Integer Index) {
  FHost->HostDrawItem(Canvas, R, Index);
}

void TSelectorEmbedding::AfterHide(bool Cancelled) {
  // A cancelled drop-down puts the host back on the index it had at the last Transfer.
  if (Cancelled && FList) TellHost(FOldItemIndex);
}

void TSelectorEmbedding::Step(bool Next) {
  // Disabled, read-only or listless pickers ignore steps. Open, only the hot item moves and Enter
  // selects it; closed, the selection moves with FInternalCall held, so the host is told but no
  // hide is requested.
  if (!FPicker->Enabled() || FPicker->ReadOnly() || !FList) return;
  if (FPicker->DroppedDown()) {
    if (Next) FList->HotNext();
    else FList->HotPrevious();
    return;
  }
  TFlagScope internal(FInternalCall);
  if (Next) FList->SelectNext();
  else FList->SelectPrevious();
}

bool TSelectorEmbedding::KeyDownBefore(Word Key) {
  // Enter on an open picker with a hot item selects it; the list's OnItemSelect then reaches
  // ListItemSelect outside an internal call, so the host is told and the drop-down closes.
  // KeyDownAfter skips HostSelect for an Enter marked handled.
  if (!FPicker->Enabled() || !FPicker->DroppedDown() || Key != VK_RETURN || !FList || FList->ItemHot() < 0)
    return false;
  FList->SetItemIndex(FList->ItemHot());
  return true;
}

void TSelectorEmbedding::SelectInList(Integer Index) {
  // Indices at or past the end are ignored. The selection is internal, so the host is told but
  // nothing closes, and the list scrolls to what it ended on.
  if (!FList || Index >= FList->Items()->Count()) return;
  TFlagScope internal(FInternalCall);
  FList->SetItemIndex(Index);
  FList->ScrollItemInView(FList->ItemIndex());
}

void TSelectorEmbedding::KeyDownAfter(Word Key, bool Handled) {
  // Nothing happens while Alt is down; a negative GetKeyState means the key is pressed.
  if (!FPicker->Enabled() || GetKeyState(VK_MENU) < 0 || !FList) return;
  const bool dropped = FPicker->DroppedDown();
  switch (Key) {
    case VK_RETURN:
      if (!Handled) FHost->HostSelect();
      return;
    case VK_PRIOR:
    case VK_NEXT: {
      // Page keys re-transfer first when the host's item count differs from the list's. Example
      // with 12 visible, index 5 and 30 items: Page Down goes to min(17, 29) = 17 and Page Up to
      // max(0, -7) = 0; an empty host gives -1 and nothing is selected.
      if (FList->Items()->Count() != FHost->HostItemCount()) Transfer();
      const Integer n = FList->GetVisibleItemCount();
      if (n < 1) return;
      if (Key == VK_PRIOR) {
        SelectInList(std::max(0, FList->ItemIndex() - n));
      } else {
        const Integer i = std::min(FList->ItemIndex() + n, FHost->HostItemCount() - 1);
        if (i >= 0) SelectInList(i);
      }
      return;
    }
    case VK_END:
    case VK_HOME:
      // Open, Home and End move the list's selection internally; closed, the host moves its own.
      if (dropped) {
        TFlagScope internal(FInternalCall);
        if (Key == VK_END) FList->SelectLast();
        else FList->SelectFirst();
      } else if (Key == VK_END) {
        FHost->HostSelectLast();
      } else {
        FHost->HostSelectFirst();
      }
      return;
    case VK_LEFT:
    case VK_RIGHT:
      // Left and right step the list only when the edit cannot be typed into and the picker is
      // open.
      if (!FPicker->EditorEnabled() && dropped) {
        TFlagScope internal(FInternalCall);
        if (Key == VK_LEFT) FList->SelectPrevious();
        else FList->SelectNext();
      }
      return;
    case VK_UP:
    case VK_DOWN:
      if (dropped) {
        const Integer current = FList->ItemIndex();
        // Up and down move a whole row, by Columns: with 3 columns index 4 goes to 1 or 7; a
        // result below 0 is dropped, one past the end is ignored by SelectInList, and with no
        // selection both go to 0.
        const Integer i = current < 0 ? 0 : (Key == VK_UP ? current - FList->Columns() : current + FList->Columns());
        if (i >= 0) SelectInList(i);
      } else if (Key == VK_UP) {
        FHost->HostSelectPrevious();
      } else {
        FHost->HostSelectNext();
      }
      return;
    default: break;
  }
  // Other keys feed type-ahead unless Ctrl is down.
  if (GetKeyState(VK_CONTROL) < 0) return;
  TypeAhead(Key);
}

void TSelectorEmbedding::ListOperation(void (TVynCustomItemSelector::*Operation)()) {
  if (!FList) return;
  // Runs a list member function with FInternalCall held, so selections it makes reach the host
  // without closing the drop-down.
  TFlagScope internal(FInternalCall);
  (FList->*Operation)();
}

void TSelectorEmbedding::TellHost(Integer Index) {
  try {
    // If the host throws, the list is first set back to the host's index, then the exception goes
    // on.
    FHost->HostSetItemIndex(Index);
  } catch (...) {
    FollowHost();
    throw;
  }
}

void TSelectorEmbedding::FollowHost() {
  if (!FList) return;
  const Integer index = FHost->HostItemIndex();
  // Nothing to do when the list already shows the host's index or has too few items for it.
  // OnItemSelect is suspended around the change so it does not call TellHost again, and it is put
  // back even on an exception.
  if (index == FList->ItemIndex() || index >= FList->Items()->Count()) return;
  const TNotifyEvent select = FList->OnItemSelect;
  FList->OnItemSelect = TNotifyEvent();
  try {
    FList->SetItemIndex(index);
  } catch (...) {
    FList->OnItemSelect = select;
    throw;
  }
  FList->OnItemSelect = select;
}

void TSelectorEmbedding::TypeAhead(Word Key) {
  if (!FList) return;
  // Type-ahead by key codes: letters come upper-case. A timer already
  // running is not restarted. It runs before the lookup, so that a
  // handler that raises there leaves the text to be cleared.
  FCurSearch += static_cast<Char>(Key);
  FKeyTimer->SetEnabled(true);
  TFlagScope internal(FInternalCall);
  // The lookup is internal, so a match reaches the host but does not close the drop-down.
  FList->LookupItem(FCurSearch);
}

void TSelectorEmbedding::KeyTimerTick(TObject*) {
  // Ends the type-ahead sequence; the next key starts a new search.
  FKeyTimer->SetEnabled(false);
  FCurSearch.clear();
}
