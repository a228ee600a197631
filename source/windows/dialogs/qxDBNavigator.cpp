// The navigator, its button collection, the saved bookmarks and the unit's
// start-up (registrations and the shared image list). The button itself is
// in qxDBNavigatorButton.cpp.
#include "source/windows/dialogs/qxDBNavigator.h"

#include <algorithm>

#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/db/DBConsts.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImgList.h"
#include "platform/ui/Forms.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/Qxintl.h"

IMPLEMENT_ENUM_INFO(TqxNavButtonStyle, u"nbsFirst", u"nbsPrior", u"nbsNext", u"nbsLast", u"nbsInsert", u"nbsDelete",
                    u"nbsEdit", u"nbsPost", u"nbsCancel", u"nbsRefresh", u"nbsPriorPage", u"nbsNextPage",
                    u"nbsSaveBookmark", u"nbsRestoreBookmark", u"nbsFilterDialog", u"nbsRecordViewDialog",
                    u"nbsLocateDialog", u"nbsSearchDialog", u"nbsCustom")
IMPLEMENT_ENUM_INFO(TqxUpdateCause, u"usDataChanged", u"usEditingChanged", u"usActiveChanged", u"usOther")
IMPLEMENT_ENUM_INFO(TqxNavOption, u"noConfirmDelete", u"noUseInternationalText")
IMPLEMENT_ENUM_INFO(TqxNavAutoSizeStyle, u"asSizeNavigator", u"asSizeNavButtons", u"asNone")
IMPLEMENT_ENUM_INFO(TqxNavLayout, u"nlHorizontal", u"nlVertical")

String qxNavStyleName(TqxNavButtonStyle Style) {
  // Drops the three-letter prefix, so nbsPriorPage gives "PriorPage". Resource names and hint
  // property names are built from this, so the enum names must keep that prefix.
  return GetEnumName(TypeInfo<TqxNavButtonStyle>(), static_cast<Integer>(Style)).substr(3);
}

namespace qxdialogs {
namespace {

// The shared image list: made by StartNavigatorUnit, freed by StopNavigatorUnit, returned by
// qxNavigatorImages, and null outside those two calls.
TCustomImageList* navigatorImages = nullptr;

void PublishRepeatInterval(TClassInfo& ci) {
  TClassBuilder<TqxNavRepeatInterval> b(ci);
  b.Property(u"InitialDelay", &TqxNavRepeatInterval::InitialDelay).Default(500);
  b.Property(u"Interval", &TqxNavRepeatInterval::Interval).Default(100);
}

void PublishNavigator(TClassInfo& ci) {
  using N = TqxDBNavigator;
  TClassBuilder<TqxDBNavigator> b(ci);
  b.Property(u"Buttons", &N::Buttons);
  b.Property(u"DataSource", &N::DataSource, &N::SetDataSource);
  b.Property(u"Flat", &N::Flat, &N::SetFlat).Default(true);
  b.Property(u"ImageList", &N::ImageList, &N::SetImageList);
  b.Property(u"Layout", &N::Layout, &N::SetLayout).Default(TqxNavLayout::nlHorizontal);
  b.Property(u"AutosizeStyle", &N::AutosizeStyle, &N::SetAutosizeStyle)
      .Default(TqxNavAutoSizeStyle::asSizeNavigator);
  b.Property(u"MoveBy", &N::MoveBy, &N::SetMoveBy).Default(10);
  b.Property(u"Options", &N::Options, &N::SetOptions).Default(TqxNavOptions{TqxNavOption::noConfirmDelete});
  b.Property(u"ShowHint", &N::ShowHint, &N::SetShowHint).Default(false);
  b.Property(u"RepeatInterval", &N::RepeatInterval, &N::SetRepeatInterval);
  b.Property(u"Transparent", &N::Transparent, &N::SetTransparent).Default(false);
  b.Property(u"TransparentClearsBackground", &N::TransparentClearsBackground).Default(false);
  b.Property(u"DisableThemes", &N::DisableThemes).Default(false);
}

}  // namespace

// If loading the images throws, the new list is freed and navigatorImages keeps its earlier value.
void StartNavigatorUnit() {
  RegisterClasses({TqxNavButton::StaticClass(), TqxDBNavigator::StaticClass(), TqxNavRepeatInterval::StaticClass()});
  // The list holds 18x18 images.
  auto* list = new TCustomImageList(18, 18);
  try {
    AddNavigatorImages(list);
  } catch (...) {
    delete list;
    throw;
  }
  navigatorImages = list;
}

void AddNavigatorImages(TCustomImageList* List) {
  TBitmap bitmap;
  // Each style before nbsCustom adds an enabled image and then a disabled one. In a fresh list,
  // style s therefore has images 2*s and 2*s+1; for example nbsNext (2) uses 4 and 5.
  for (Integer s = 0; s < static_cast<Integer>(TqxNavButtonStyle::nbsCustom); ++s) {
    const String name = u"QX_DBN_" + UpperCase(qxNavStyleName(static_cast<TqxNavButtonStyle>(s)));
    for (const char16_t* look : {u"_ENABLED", u"_DISABLED"}) {
      // Resource names take the form QX_DBN_ plus the upper-cased style name plus the suffix, for
      // example QX_DBN_NEXT_ENABLED.
      bitmap.LoadFromResourceName(HInstance, name + look);
      List->AddMasked(&bitmap, clDefault);
    }
  }
}

// Reads the property named style plus "Hint", such as "FirstHint", by name from the intl
// navigator's Hints. Without an intl navigator it reads from a default TqxDBNavigatorIntlHints;
// nbsCustom has no default hint.
String NavDefaultHintText(TqxNavButtonStyle Style) {
  if (Style == TqxNavButtonStyle::nbsCustom) return String();
  const String property = qxNavStyleName(Style) + u"Hint";
  if (qxGlobalIntl && qxGlobalIntl->Navigator()) return GetStrProp(qxGlobalIntl->Navigator()->Hints(), property);
  TqxDBNavigatorIntlHints defaults;
  return GetStrProp(&defaults, property);
}

// Only the first "%d" is replaced: "Back %d" with 10 gives "Back 10", and a hint without "%d"
// comes back unchanged.
String FormatPageHint(const String& Hint, Integer Value) {
  const auto at = Hint.find(u"%d");
  if (at == String::npos) return Hint;
  return Hint.substr(0, at) + IntToStr(Value) + Hint.substr(at + 2);
}

// Resetting the pointer makes a repeated stop delete nothing.
void StopNavigatorUnit() {
  delete navigatorImages;
  navigatorImages = nullptr;
}

}  // namespace qxdialogs

TCustomImageList* qxNavigatorImages() { return qxdialogs::navigatorImages; }

IMPLEMENT_CLASS_WITH(TqxNavRepeatInterval, TPersistent, qxdialogs::PublishRepeatInterval)
IMPLEMENT_CLASS(TqxNavBookmark, TObject)
IMPLEMENT_CLASS(TqxNavDataLink, TDataLink)
IMPLEMENT_CLASS(TqxNavButtons, TPersistent)
IMPLEMENT_CLASS_WITH(TqxDBNavigator, TqxCustomTransparentPanel, qxdialogs::PublishNavigator)

// ---- Repeat timing, bookmarks, data link ---------------------------------------------

void TqxNavRepeatInterval::Assign(TPersistent* Source) {
  // Another interval's two timings are copied; any other source goes to the base Assign.
  if (auto* s = DynCast<TqxNavRepeatInterval>(Source)) {
    InitialDelay = s->InitialDelay;
    Interval = s->Interval;
    return;
  }
  TPersistent::Assign(Source);
}

TqxNavBookmark::~TqxNavBookmark() {
  // A bookmark is freed through the data set that made it, so entries must be deleted while that
  // data set exists, as ForgetBookmarks does on its removal.
  if (DataSet) DataSet->FreeBookmark(Bookmark);
}

// Each data-link event refreshes every button with its own cause.
void TqxNavDataLink::EditingChanged() { navigator_->LinkEditingChanged(); }
void TqxNavDataLink::DataSetChanged() { navigator_->DataChanged(); }
void TqxNavDataLink::ActiveChanged() { navigator_->LinkActiveChanged(); }

// ---- TqxNavButtons --------------------------------------------------------------------

TqxNavButtons::~TqxNavButtons() { delete FDesigner; }

// The collection owns its designer control: a new one deletes the old one, setting the same one
// again does nothing, and the destructor deletes the last one.
void TqxNavButtons::SetDesigner(TControl* Designer) {
  if (FDesigner == Designer) return;
  delete FDesigner;
  FDesigner = Designer;
}

// Updates nest as a counter; UpdateButtonsPos does nothing while it is above zero, and EndUpdate
// ignores an extra call once it reaches zero.
void TqxNavButtons::BeginUpdate() { ++FUpdateLock; }

void TqxNavButtons::EndUpdate() {
  if (FUpdateLock > 0) --FUpdateLock;
}

// Every child control counts as a button; InsertRemoveButton refuses any other control type.
Integer TqxNavButtons::GetCount() { return FNavigator->ControlCount(); }

TqxNavButton* TqxNavButtons::GetButton(Integer Index) {
  if (Index < 0 || Index >= GetCount()) throw EInvalidOperation(u"Index of Buttons[] out of range");
  return As<TqxNavButton>(FNavigator->Controls(Index));
}

// At design time a hidden button still counts as shown, as IsButtonHidden decides.
Integer TqxNavButtons::GetVisibleCount() {
  Integer n = 0;
  for (Integer i = 0; i < GetCount(); ++i)
    if (!IsButtonHidden(GetButton(i))) ++n;
  return n;
}

// With buttons A shown, B hidden and C shown, index 1 gives C. A negative or too large index
// throws.
TqxNavButton* TqxNavButtons::GetVisibleButton(Integer Index) {
  Integer n = 0;
  for (Integer i = 0; i < GetCount() && Index >= 0; ++i) {
    TqxNavButton* b = GetButton(i);
    if (IsButtonHidden(b)) continue;
    if (n++ == Index) return b;
  }
  throw EInvalidOperation(u"Index of VisibleButtons[] out of range");
}

bool TqxNavButtons::IsButtonHidden(TqxNavButton* Button) {
  return !Button->Visible() && !Button->ComponentState().Contains(TComponentStateItem::csDesigning);
}

// The button is owned by the navigator's owner. Holding the update lock keeps each setter from
// laying out again; if Add is itself called inside a lock, as from CreateDefaultButtons, the
// UpdateButtonsPos below also does nothing.
TqxNavButton* TqxNavButtons::Add(TqxNavButtonStyle Style, TComponent* Component) {
  BeginUpdate();
  TqxNavButton* b;
  try {
    b = new TqxNavButton(FNavigator->Owner());
    b->FCollection = this;
    b->SetParent(FNavigator);
    b->SetIndex(GetCount() - 1);
    b->SetStyle(Style);
    b->RefreshState(TqxUpdateCause::usOther);
    b->SetFlat(FNavigator->Flat());
    b->SetShowHint(FNavigator->GetShowHint());
    if (qxDialogStyles.Contains(Style)) b->SetDialog(As<TqxCustomDialog>(Component));
    b->SetHint(b->GetDefaultHint());
    if (FNavigator->ComponentState().Contains(TComponentStateItem::csDesigning)) b->SetDefaultName();
    b->RefreshState(TqxUpdateCause::usOther);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  UpdateButtonsPos();
  // For a button left outside the navigator, asSizeNavigator grows only the across size. For
  // example, a horizontal button at top 22 and height 22 with bevel 1 needs a height of at least
  // 45; other styles run AutoSizeNavigator.
  if (!b->IsVisible()) {
    if (FNavigator->AutosizeStyle() != TqxNavAutoSizeStyle::asSizeNavigator) {
      FNavigator->AutoSizeNavigator();
    } else {
      const Integer m = FNavigator->GetBevelCount();
      if (FNavigator->Layout() == TqxNavLayout::nlVertical)
        FNavigator->SetWidth(std::max(FNavigator->Width(), b->Left() + b->Width() + m));
      else
        FNavigator->SetHeight(std::max(FNavigator->Height(), b->Top() + b->Height() + m));
    }
  }
  return b;
}

// Adds the filter, record view, locate and search buttons in enum order, with a single layout pass
// at the end.
void TqxNavButtons::AddOrvandelDialogs() {
  BeginUpdate();
  try {
    for (Integer s = static_cast<Integer>(TqxNavButtonStyle::nbsFilterDialog);
         s <= static_cast<Integer>(TqxNavButtonStyle::nbsSearchDialog); ++s)
      Add(static_cast<TqxNavButtonStyle>(s));
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  UpdateButtonsRect();
}

void TqxNavButtons::Clear() {
  // Deleting from the end keeps every lower index naming an existing button as the list shrinks.
  for (Integer i = GetCount() - 1; i >= 0; --i) delete GetButton(i);
}

// Only styles in qxNavigationStyles are taken, in the order of qxDefaultButtonOrder.
void TqxNavButtons::CreateDefaultButtons() {
  BeginUpdate();
  try {
    for (TqxNavButtonStyle s : qxDefaultButtonOrder)
      if (qxNavigationStyles.Contains(s)) Add(s);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Only the first button of the style is shown. Without one, a new button goes to index min(style,
// last): nbsEdit (6) lands at 6 among 11 buttons and at the end among 5.
void TqxNavButtons::ShowButtonsOfStyle(TqxNavButtonStyle Style) {
  for (Integer i = 0; i < GetCount(); ++i) {
    TqxNavButton* b = GetButton(i);
    if (b->Style() != Style) continue;
    b->SetVisible(true);
    return;
  }
  Add(Style)->SetIndex(std::min(static_cast<Integer>(Style), GetCount() - 1));
}

// Every button of the style is hidden, unlike Show, which affects only the first.
void TqxNavButtons::HideButtonsOfStyle(TqxNavButtonStyle Style) {
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetButton(i)->Style() == Style) GetButton(i)->SetVisible(false);
}

// Returns Exclude when there are no buttons or the point lands on no other button, and null when
// the point is past the last shown button. Negative coordinates count as 0, and Exclude still
// counts as the last button when it ends the list.
TqxNavButton* TqxNavButtons::ButtonAtPos(TqxNavButton* Exclude, Integer X, Integer Y) {
  if (GetCount() == 0) return Exclude;
  const TPoint p{std::max(X, 0), std::max(Y, 0)};
  TqxNavButton* last = nullptr;
  for (Integer i = 0; i < GetCount(); ++i) {
    TqxNavButton* b = GetButton(i);
    if (IsButtonHidden(b)) continue;
    last = b;
    if (b == Exclude) continue;
    const TRect r = b->BoundsRect();
    if (PtInRect(&r, p)) return b;
  }
  // Beyond the last button: below it, or right of it on its own line (a
  // point right of an earlier, longer line is not beyond it).
  if (last && (p.Y >= last->Top() + last->Height() || (p.Y >= last->Top() && p.X >= last->Left() + last->Width())))
    return nullptr;
  return Exclude;
}

// The shown button whose edge reaches furthest (the first on ties).
static TqxNavButton* Furthest(TqxNavButtons* Buttons, Integer (*Edge)(TqxNavButton*)) {
  TqxNavButton* best = nullptr;
  for (Integer i = 0; i < Buttons->GetCount(); ++i) {
    TqxNavButton* b = Buttons->GetButton(i);
    // This returns null when every button is hidden.
    if (!Buttons->IsButtonHidden(b) && (!best || Edge(b) > Edge(best))) best = b;
  }
  return best;
}

TqxNavButton* TqxNavButtons::GetRightmostButton() {
  return Furthest(this, [](TqxNavButton* b) { return b->Left() + b->Width(); });
}

TqxNavButton* TqxNavButtons::GetBottomButton() {
  return Furthest(this, [](TqxNavButton* b) { return b->Top() + b->Height(); });
}

void TqxNavButtons::UpdateButtonsState(TqxUpdateCause Cause) {
  for (Integer i = 0; i < GetCount(); ++i) GetButton(i)->RefreshState(Cause);
}

// asSizeNavButtons first fits the buttons to the navigator and then places them; the other styles
// place the buttons first and then size the navigator around them.
void TqxNavButtons::UpdateButtonsRect() {
  if (FNavigator->AutosizeStyle() == TqxNavAutoSizeStyle::asSizeNavButtons) {
    FNavigator->AutoSizeNavigator();
    UpdateButtonsPos();
  } else {
    UpdateButtonsPos();
    FNavigator->AutoSizeNavigator();
  }
}

// Rows (horizontal) or columns (vertical) of the shown buttons, a new one
// where a button would cross the far edge or starts a line.
void TqxNavButtons::UpdateButtonsPos() {
  // Holding the lock during the loop makes any call that comes back in while buttons are being
  // moved return at once.
  if (FUpdateLock > 0 || FNavigator->ComponentState().Contains(TComponentStateItem::csDestroying)) return;
  BeginUpdate();
  const bool vertical = FNavigator->Layout() == TqxNavLayout::nlVertical;
  const Integer m = FNavigator->GetBevelCount();
  Integer x = m, y = m;
  TqxNavButton* previous = nullptr;
  for (Integer i = 0; i < GetCount(); ++i) {
    TqxNavButton* b = GetButton(i);
    if (IsButtonHidden(b)) continue;
    // Horizontal with width 100, bevel 0 and buttons 25 wide: four fit at x 0, 25, 50 and 75, and
    // a fifth would end at 125, so it starts a new row at x 0. The first button never wraps, and a
    // new line moves by the previous button's size only.
    if (previous) {
      if (vertical && (y + b->Height() > FNavigator->Height() || b->LineBreak())) {
        y = m;
        x += previous->Width();
      } else if (!vertical && (x + b->Width() > FNavigator->Width() || b->LineBreak())) {
        x = m;
        y += previous->Height();
      }
    }
    b->SetBounds(x, y, b->Width(), b->Height());
    (vertical ? y : x) += vertical ? b->Height() : b->Width();
    previous = b;
  }
  EndUpdate();
}

// ---- TqxDBNavigator ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TqxDBNavigator)
MESSAGE_HANDLER(CM_CONTROLLISTCHANGE, CMControlListChange)
MESSAGE_HANDLER(CM_CONTROLCHANGE, CMControlChange)
MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar)
END_MESSAGE_MAP

TqxDBNavigator::TqxDBNavigator(TComponent* AOwner) : TqxCustomTransparentPanel(AOwner) {
  FButtons = new TqxNavButtons(this);
  FDataLink = new TqxNavDataLink(this);
  FRepeatInterval = new TqxNavRepeatInterval();
  // The navigator takes no dropped controls and no caption.
  controlStyle_ -= TControlStyle{TControlStyleItem::csAcceptsControls, TControlStyleItem::csSetCaption};
  SetBevelOuter(TBevelCut::bvNone);
  SetBevelInner(TBevelCut::bvNone);
  // Width 1 marks a navigator not yet sized; Paint checks it to fit the navigator to its default
  // buttons.
  SetBounds(Left(), Top(), 1, Height());
}

TqxDBNavigator::~TqxDBNavigator() {
  Destroying();
  // The buttons belong to the owner; freeing them here spares their
  // references to a half-gone navigator.
  FButtons->Clear();
  // Each bookmark is freed through its data set, before the link, the buttons and the interval.
  for (TqxNavBookmark* b : FBookmarks) delete b;
  FBookmarks.clear();
  delete FDataLink;
  FDataLink = nullptr;
  delete FButtons;
  delete FRepeatInterval;
}

// On removal the data source is cleared, any data set's saved bookmarks are dropped, and the image
// list is cleared; SaveBookmark asks for these notices.
void TqxDBNavigator::Notification(TComponent* AComponent, TOperation Operation) {
  TqxCustomTransparentPanel::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  if (AComponent == FDataSource) SetDataSource(nullptr);
  if (auto* ds = DynCast<TDataSet>(AComponent)) ForgetBookmarks(ds);
  if (AComponent == FImageList) SetImageList(nullptr);
}

// After streaming, Flat and ImageList are reapplied to every button, and then the buttons are laid
// out.
void TqxDBNavigator::Loaded() {
  TqxCustomTransparentPanel::Loaded();
  SetFlat(FFlat);
  SetImageList(FImageList);
  FButtons->UpdateButtonsRect();
}

// At design time, buttons named with the old prefix take the new one, so "Nav1First" becomes
// "Nav2First" when "Nav1" is renamed "Nav2". An empty or unchanged old name renames nothing.
void TqxDBNavigator::SetName(const String& NewName) {
  const String old = Name();
  TqxCustomTransparentPanel::SetName(NewName);
  if (!ComponentState().Contains(TComponentStateItem::csDesigning) || old.empty() || old == NewName) return;
  for (Integer i = 0; i < FButtons->GetCount(); ++i) {
    TqxNavButton* b = FButtons->GetButton(i);
    if (b->Name().starts_with(old)) b->SetName(NewName + b->Name().substr(old.size()));
  }
}

void TqxDBNavigator::SetEnabled(bool Value) {
  TqxCustomTransparentPanel::SetEnabled(Value);
  for (Integer i = 0; i < FButtons->GetCount(); ++i) FButtons->GetButton(i)->SetEnabled(Value);
  // Enabling turns every button on and then refreshes each one's state from the data set.
  if (Value) FButtons->UpdateButtonsState(TqxUpdateCause::usOther);
}

// The child moves within the navigator's own list, with Order clamped to the size after removal,
// so Order 99 among 5 others goes to the end. A child not in this list goes to the base handler.
void TqxDBNavigator::SetChildOrder(TComponent* Child, Integer Order) {
  auto it = std::find(controls_.begin(), controls_.end(), Child);
  if (it == controls_.end()) return TqxCustomTransparentPanel::SetChildOrder(Child, Order);
  auto* control = *it;
  controls_.erase(it);
  Order = std::clamp<Integer>(Order, 0, static_cast<Integer>(controls_.size()));
  controls_.insert(controls_.begin() + Order, control);
  Invalidate();
}

// Inserting a control other than a TqxNavButton throws, and removing one is ignored.
void TqxDBNavigator::InsertRemoveButton(TControl* Control, bool Inserting) {
  if (Inserting && !DynCast<TqxNavButton>(Control))
    throw EInvalidOperation(u"TqxDBNavigator only accepts controls derived from TqxNavButton");
  if (auto* b = DynCast<TqxNavButton>(Control)) {
    if (Inserting) FButtons->ButtonInserted(b);
    else FButtons->ButtonRemoved(b);
  }
}

void TqxDBNavigator::CMControlListChange(TMessage& Message) {
  // WParam carries the control and a non-zero LParam means an insert. The check runs before the
  // base handler, so a refused control throws before the base sees it.
  InsertRemoveButton(reinterpret_cast<TControl*>(Message.WParam), Message.LParam != 0);
  InheritedMessage(Message);
  if (FButtons->Designer()) FButtons->Designer()->Changed();
}

void TqxDBNavigator::CMControlChange(TMessage& Message) {
  InheritedMessage(Message);
  if (FButtons->Designer()) FButtons->Designer()->Changed();
}

// Only when the parent is showing does the first enabled, visible button whose caption matches the
// accelerator get clicked, with the message marked handled.
void TqxDBNavigator::CMDialogChar(TCMDialogChar& Message) {
  if (Parent() && Parent()->Showing())
    for (Integer i = 0; i < FButtons->GetCount(); ++i) {
      TqxNavButton* b = FButtons->GetButton(i);
      if (b->Enabled() && b->Visible() && IsAccel(Message.CharCode(), b->Caption())) {
        b->Click();
        Message.Result = 1;
        return;
      }
    }
  InheritedMessage(Message);
}

void TqxDBNavigator::DataChanged() { FButtons->UpdateButtonsState(TqxUpdateCause::usDataChanged); }

void TqxDBNavigator::LinkEditingChanged() { FButtons->UpdateButtonsState(TqxUpdateCause::usEditingChanged); }

// When the data set becomes inactive, its saved bookmarks are discarded.
void TqxDBNavigator::LinkActiveChanged() {
  TDataSet* ds = GetDataSet(false);
  if (ds && !ds->Active()) ForgetBookmarks(ds);
  FButtons->UpdateButtonsState(TqxUpdateCause::usActiveChanged);
}

// The getter reads this stored copy, not the panel's.
bool TqxDBNavigator::GetShowHint() { return FShowHint; }

void TqxDBNavigator::SetShowHint(bool Value) {
  FShowHint = Value;
  TqxCustomTransparentPanel::SetShowHint(Value);
  for (Integer i = 0; i < FButtons->GetCount(); ++i) FButtons->GetButton(i)->SetShowHint(Value);
}

// Styles come from all buttons, hidden ones included, and are then limited to qxNavigationStyles.
TqxNavButtonNavStylesEx TqxDBNavigator::GetVisibleButtons() {
  TqxNavButtonNavStylesEx styles;
  for (Integer i = 0; i < FButtons->GetCount(); ++i) styles += FButtons->GetButton(i)->Style();
  return styles * qxNavigationStyles;
}

// This is ignored while loading. An empty navigator first gets its default buttons, then each
// style up to nbsCustom is shown (possibly added) or hidden under one lock, with one layout pass
// at the end.
void TqxDBNavigator::SetVisibleButtons(TqxNavButtonNavStylesEx Value) {
  if (ComponentState().Contains(TComponentStateItem::csLoading)) return;
  FButtons->BeginUpdate();
  try {
    if (FButtons->GetCount() == 0) FButtons->CreateDefaultButtons();
    for (Integer s = 0; s <= static_cast<Integer>(TqxNavButtonStyle::nbsCustom); ++s) {
      const auto style = static_cast<TqxNavButtonStyle>(s);
      if (Value.Contains(style)) FButtons->ShowButtonsOfStyle(style);
      else FButtons->HideButtonsOfStyle(style);
    }
  } catch (...) {
    FButtons->EndUpdate();
    throw;
  }
  FButtons->EndUpdate();
  FButtons->UpdateButtonsRect();
}

void TqxDBNavigator::SetLayout(TqxNavLayout Value) {
  if (FLayout == Value) return;
  FLayout = Value;
  FButtons->UpdateButtonsRect();
}

void TqxDBNavigator::SetAutosizeStyle(TqxNavAutoSizeStyle Value) {
  if (FAutosizeStyle == Value) return;
  FAutosizeStyle = Value;
  FButtons->UpdateButtonsRect();
}

// There is no early exit, so assigning the same source again re-links and refreshes, as CreateWnd
// does.
void TqxDBNavigator::SetDataSource(TDataSource* Value) {
  FDataSource = Value;
  if (Value) Value->FreeNotification(this);
  FDataLink->SetDataSource(Value);
  FButtons->UpdateButtonsState(TqxUpdateCause::usOther);
}

// A null component does nothing, and a component with no data source clears it only when AllowNil
// is set.
void TqxDBNavigator::SetDataSourceFromComponent(TComponent* Component, bool AllowNil) {
  if (!Component) return;
  TDataSource* source = qxGetComponentDataSource(Component);
  if (source || AllowNil) SetDataSource(source);
}

void TqxDBNavigator::SetFlat(bool Value) {
  FFlat = Value;
  for (Integer i = 0; i < FButtons->GetCount(); ++i) FButtons->GetButton(i)->SetFlat(Value);
}

// Only buttons with an image index of 0 or more get the list, set through the TqxSpeedButton
// setter.
void TqxDBNavigator::SetImageList(TCustomImageList* Value) {
  FImageList = Value;
  if (Value) Value->FreeNotification(this);
  for (Integer i = 0; i < FButtons->GetCount(); ++i) {
    TqxNavButton* b = FButtons->GetButton(i);
    if (b->GetImageIndex() >= 0) b->TqxSpeedButton::SetImageList(Value);
  }
}

void TqxDBNavigator::SetMoveBy(Integer Value) {
  if (FMoveBy == Value) return;
  const Integer old = FMoveBy;
  FMoveBy = Value;
  for (Integer i = 0; i < FButtons->GetCount(); ++i) {
    TqxNavButton* b = FButtons->GetButton(i);
    if (b->Style() != TqxNavButtonStyle::nbsPriorPage && b->Style() != TqxNavButtonStyle::nbsNextPage) continue;
    // A hint that holds the old number as the default text put it there
    // takes the new one; any other hint is formatted as it stands.
    const String template_ = qxdialogs::NavDefaultHintText(b->Style());
    // With MoveBy going from 10 to 20 and a default "Prior %d", a hint "Prior 10" becomes "Prior
    // 20"; a custom "Jump %d" becomes "Jump 20".
    if (b->Hint() == qxdialogs::FormatPageHint(template_, old)) b->SetHint(qxdialogs::FormatPageHint(template_, Value));
    else b->SetHint(qxdialogs::FormatPageHint(b->Hint(), Value));
  }
}

void TqxDBNavigator::SetOptions(TqxNavOptions Value) { FOptions = Value; }

// The margin is 0, 1 or 2 pixels, one for each bevel in use.
Integer TqxDBNavigator::GetBevelCount() {
  return (BevelInner() != TBevelCut::bvNone ? 1 : 0) + (BevelOuter() != TBevelCut::bvNone ? 1 : 0);
}

// Paint uses this sum of shown button widths to size a single-row navigator.
Integer TqxDBNavigator::GetButtonsWidth() {
  Integer w = 0;
  for (Integer i = 0; i < FButtons->GetCount(); ++i)
    if (!FButtons->IsButtonHidden(FButtons->GetButton(i))) w += FButtons->GetButton(i)->Width();
  return w;
}

// Without Required this returns null quietly. With it, a missing source and a source without a
// data set throw different messages.
TDataSet* TqxDBNavigator::GetDataSet(bool Required) {
  if (!FDataSource) {
    if (Required) throw EInvalidOperation(u"Error, DataSource not assigned");
    return nullptr;
  }
  if (!FDataSource->DataSet() && Required) throw EInvalidOperation(DBConsts::SDataSetMissing);
  return FDataSource->DataSet();
}

// Sizes along a line: Total over Count parts, the first Total mod Count one
// pixel more.
static Integer Share(Integer Total, Integer Count, Integer Position) {
  // Total 100 over 3 gives 34, 33 and 33.
  return Total / Count + (Position < Total % Count ? 1 : 0);
}

// A navigator sized to its buttons ends one bevel margin past the furthest right and bottom edges,
// matching the margin where the buttons start.
void TqxDBNavigator::AutoSizeNavigator() {
  if (FAutosizeStyle == TqxNavAutoSizeStyle::asNone || FButtons->GetVisibleCount() == 0) return;
  const Integer m = GetBevelCount();
  if (FAutosizeStyle == TqxNavAutoSizeStyle::asSizeNavigator) {
    TqxNavButton* right = FButtons->GetRightmostButton();
    TqxNavButton* bottom = FButtons->GetBottomButton();
    SetBounds(Left(), Top(), m + right->Left() + right->Width(), m + bottom->Top() + bottom->Height());
    return;
  }
  // asSizeNavButtons: the lines share the inner area across, the buttons
  // of a line share it along.
  const bool vertical = FLayout == TqxNavLayout::nlVertical;
  // A line break starts a new line only when the current one has buttons, so no line is empty and
  // Share never divides by zero.
  std::vector<std::vector<TqxNavButton*>> lines(1);
  for (Integer i = 0; i < FButtons->GetVisibleCount(); ++i) {
    TqxNavButton* b = FButtons->GetVisibleButton(i);
    if (b->LineBreak() && !lines.back().empty()) lines.emplace_back();
    lines.back().push_back(b);
  }
  // Horizontal 200x50 with bevel 1 and lines of 3 and 2 buttons: along is 198, giving 66 each and
  // then 99 each, and across is 48, giving 24 per line. Positions are set later by
  // UpdateButtonsRect.
  const Integer across = (vertical ? Width() : Height()) - 2 * m;
  const Integer along = (vertical ? Height() : Width()) - 2 * m;
  const auto count = static_cast<Integer>(lines.size());
  for (Integer l = 0; l < count; ++l) {
    const auto n = static_cast<Integer>(lines[l].size());
    for (Integer k = 0; k < n; ++k) {
      TqxNavButton* b = lines[l][k];
      const Integer a = Share(along, n, k), c = Share(across, count, l);
      if (vertical) b->SetBounds(b->Left(), b->Top(), c, a);
      else b->SetBounds(b->Left(), b->Top(), a, c);
    }
  }
}

// An empty navigator gets its default buttons on paint. FInPaint keeps a paint during that
// creation from creating them again.
void TqxDBNavigator::Paint() {
  if (FButtons->GetCount() == 0 && !FInPaint) {
    FInPaint = true;
    try {
      FButtons->CreateDefaultButtons();
    } catch (...) {
      FInPaint = false;
      throw;
    }
    FInPaint = false;
    // A navigator still 1 wide from the constructor becomes one row as wide as its shown buttons
    // and as tall as the first.
    if (Width() == 1 && FButtons->GetVisibleCount() > 0) {
      SetBounds(Left(), Top(), GetButtonsWidth(), FButtons->GetVisibleButton(0)->Height());
      FButtons->UpdateButtonsPos();
      if (Parent()) Parent()->Invalidate();
    } else {
      FButtons->UpdateButtonsRect();
    }
  }
  TqxCustomTransparentPanel::Paint();
}

// Setting the source again refreshes the buttons now that the window exists; at design time the
// buttons also get default names.
void TqxDBNavigator::CreateWnd() {
  TqxCustomTransparentPanel::CreateWnd();
  SetDataSource(FDataSource);
  if (ComponentState().Contains(TComponentStateItem::csDesigning)) NameButtons();
  FButtons->UpdateButtonsRect();
}

void TqxDBNavigator::NameButtons() {
  for (Integer i = 0; i < FButtons->GetCount(); ++i) FButtons->GetButton(i)->SetDefaultName();
}

// ---- Saved bookmarks --------------------------------------------------------------------

TqxNavBookmark* TqxDBNavigator::FindBookmark(TDataSet* DataSet) {
  // Searches newest first and returns the latest entry of that data set whose bookmark is
  // non-empty and still valid there.
  for (auto it = FBookmarks.rbegin(); it != FBookmarks.rend(); ++it)
    if ((*it)->DataSet == DataSet && !(*it)->Bookmark.Empty() && DataSet->BookmarkValid((*it)->Bookmark)) return *it;
  return nullptr;
}

// An existing entry takes the current position, newest first, stopping at the first one whose new
// bookmark is valid. Only a data set with no entry gets a new one plus a free notice, so
// Notification forgets it on removal.
void TqxDBNavigator::SaveBookmark(TDataSet* DataSet) {
  bool found = false;
  for (auto it = FBookmarks.rbegin(); it != FBookmarks.rend(); ++it) {
    TqxNavBookmark* b = *it;
    if (b->DataSet != DataSet) continue;
    found = true;
    DataSet->FreeBookmark(b->Bookmark);
    b->Bookmark = DataSet->GetBookmark();
    FButtons->UpdateButtonsState(TqxUpdateCause::usOther);
    if (DataSet->BookmarkValid(b->Bookmark)) break;
  }
  if (found) return;
  TBookmark bookmark = DataSet->GetBookmark();
  DataSet->FreeNotification(this);
  FBookmarks.push_back(new TqxNavBookmark(DataSet, bookmark));
  FButtons->UpdateButtonsState(TqxUpdateCause::usOther);
}

// The list is rebuilt without that data set's entries, which are deleted; the other entries keep
// their order.
void TqxDBNavigator::ForgetBookmarks(TDataSet* DataSet) {
  std::vector<TqxNavBookmark*> kept;
  for (TqxNavBookmark* b : FBookmarks) {
    if (b->DataSet == DataSet) delete b;
    else kept.push_back(b);
  }
  FBookmarks.swap(kept);
}
