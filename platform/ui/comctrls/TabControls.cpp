// The tab strips: TCustomTabControl lays out and draws the tabs and takes
// the user's changes (clicks, arrows, Ctrl+Tab, accelerators) through
// OnChanging and OnChange; TTabControl keeps its tabs as strings,
// TPageControl as sheets.
#include <algorithm>

#include "platform/core/TypInfo.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/common/ControlText.h"

IMPLEMENT_ENUM_INFO(TTabPosition, u"tpTop", u"tpBottom")

namespace {

// A tab's padding beside its caption and above and below it; the selected
// tab stands out by kRaise pixels on each side; the frame around the display
// area is kFrame pixels wide, the content kMargin inside it.
constexpr Integer kPadX = 6, kPadY = 3, kRaise = 2, kFrame = 2, kMargin = 2, kFirstTab = 2;

// The brush is created and freed on each call.
void Fill(HDC dc, const TRect& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  RECT rr = r;
  FillRect(dc, &rr, b);
  DeleteObject(b);
}

}  // namespace

// ---- TCustomTabControl ----------------------------------------------------------------

BEGIN_MESSAGE_MAP(TCustomTabControl)
  MESSAGE_HANDLER(CM_DIALOGKEY, CMDialogKey)
  MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar)
  MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
  MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode)
END_MESSAGE_MAP

TCustomTabControl::TCustomTabControl(TComponent* AOwner) : TCustomControl(AOwner) {
  // The control can take child controls, which is how sheets and other controls sit in its display
  // area.
  controlStyle_ += TControlStyleItem::csAcceptsControls;
  SetBounds(Left(), Top(), 289, 193);
  SetTabStop(true);
}

void TCustomTabControl::SetTabPosition(TTabPosition V) {
  if (V == tabPosition_) return;
  tabPosition_ = V;
  TabsChanged();
}

// Every change to tab layout repaints; realigning is skipped while loading because the children
// are laid out once loading ends.
void TCustomTabControl::TabsChanged() {
  Invalidate();
  if (!ComponentState().Contains(TComponentStateItem::csLoading)) Realign();
}

// The strip is one caption line tall (measured on "Ag"), plus kPadY above and below, plus kRaise
// for the selected tab: a 13-pixel caption gives 13 + 6 + 2 = 21.
Integer TCustomTabControl::TabStripHeight() {
  return ui::CaptionHeight(ui::ControlFont(this), u"Ag") + 2 * kPadY + kRaise;
}

// Tabs run left to right from kFirstTab, each as wide as its caption plus kPadX on both sides;
// captions 30 and 40 wide give tab 0 from 2 to 44 and tab 1 from 44 to 96; the loop always ends
// because Index is checked against the count first, and an out-of-range index gives a zero rect.
TRect TCustomTabControl::TabRect(Integer Index) {
  const Integer count = ShownTabCount();
  if (Index < 0 || Index >= count) return TRect{0, 0, 0, 0};
  HFONT font = ui::ControlFont(this);
  const Integer tabHeight = TabStripHeight() - kRaise;
  Integer x = kFirstTab;
  for (Integer i = 0;; ++i) {
    // Measured with the prefix rule: "&&" is one "&", a single "&" nothing.
    const Integer w = ui::TextSize(font, ShownTabCaption(i), DT_SINGLELINE).cx + 2 * kPadX;
    if (i == Index) {
      const Integer strip = TabStripHeight();
      // Top tabs sit at the bottom of the strip, leaving kRaise above them for the selected tab;
      // bottom tabs start right below the display area.
      if (tabPosition_ == TTabPosition::tpTop) return TRect{x, strip - tabHeight, x + w, strip};
      const Integer top = height_ - strip;
      return TRect{x, top, x + w, top + tabHeight};
    }
    x += w;
  }
}

// Returns the shown-tab index under the point, or -1; the selected tab is tested with the kRaise
// margin that PaintTab draws it with.
Integer TCustomTabControl::IndexOfTabAt(Integer X, Integer Y) {
  const TPoint p{X, Y};
  // The selected tab first: it stands out over its neighbours.
  const Integer selected = ShownTabIndex();
  auto hit = [&](Integer i) {
    TRect r = TabRect(i);
    if (i == selected) r = TRect{r.Left - kRaise, r.Top - kRaise, r.Right + kRaise, r.Bottom + kRaise};
    return PtInRect(&r, p) != 0;
  };
  if (selected >= 0 && hit(selected)) return selected;
  for (Integer i = 0, n = ShownTabCount(); i < n; ++i)
    if (hit(i)) return i;
  return -1;
}

// The display area is the client minus the tab strip, inset kFrame + kMargin (4 pixels) on each
// side and never inverted: a 289 x 193 control with a 21-pixel strip on top gives {4, 25, 285,
// 189}.
TRect TCustomTabControl::DisplayRect() {
  const Integer strip = TabStripHeight();
  TRect r{0, 0, width_, height_};
  if (tabPosition_ == TTabPosition::tpTop) r.Top += strip;
  else r.Bottom -= strip;
  const Integer in = kFrame + kMargin;
  r = TRect{r.Left + in, r.Top + in, r.Right - in, r.Bottom - in};
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

// Aligned children, such as sheets set to fill the client, are laid out inside the display area,
// not over the tabs.
void TCustomTabControl::AdjustClientRect(TRect& Rect) { Rect = DisplayRect(); }

// The OnChanging handler may set the flag to false to veto the change.
bool TCustomTabControl::CanChange() {
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  return allow;
}

void TCustomTabControl::Change() {
  if (OnChange) OnChange(this);
}

// All changes made by the user pass here: out-of-range or already selected tabs and vetoed changes
// return false, and OnChange fires only after the selection has moved.
bool TCustomTabControl::UserSelect(Integer Index) {
  if (Index < 0 || Index >= ShownTabCount() || Index == ShownTabIndex()) return false;
  if (!CanChange()) return false;
  SelectShownTab(Index);
  Change();
  return true;
}

void TCustomTabControl::PaintTab(HDC dc, THandle theme, Integer Index, bool Selected) {
  TRect r = TabRect(Index);
  const bool top = tabPosition_ == TTabPosition::tpTop;
  // The selected tab grows kRaise sideways and away from the pane, and kFrame towards the pane so
  // it covers the frame line there.
  if (Selected) {
    // Raised over its neighbours and joined to the frame below it.
    r = TRect{r.Left - kRaise, top ? r.Top - kRaise : r.Top - kFrame, r.Right + kRaise,
              top ? r.Bottom + kFrame : r.Bottom + kRaise};
  }
  if (theme) {
    // Disabled wins over selected when choosing the theme state.
    const int state = !enabled_ ? TIS_DISABLED : Selected ? TIS_SELECTED : TIS_NORMAL;
    if (top) {
      RECT rr = r;
      DrawThemeBackground(theme, dc, TABP_TABITEM, state, &rr, nullptr);
    } else {
      // The theme draws tabs for the top; below the pane they are mirrored.
      HDC mem = CreateCompatibleDC(dc);
      HBITMAP bmp = CreateCompatibleBitmap(dc, r.Width(), r.Height());
      HGDIOBJ oldBmp = SelectObject(mem, bmp);
      RECT rr{0, 0, r.Width(), r.Height()};
      // The bitmap is first filled with the control colour so any parts the theme leaves undrawn
      // match the background.
      Fill(mem, rr, ColorToRGB(color_));
      DrawThemeBackground(theme, mem, TABP_TABITEM, state, &rr, nullptr);
      // A negative destination height flips the bitmap vertically; starting at r.Bottom - 1 keeps
      // the flipped rows inside r.
      StretchBlt(dc, r.Left, r.Bottom - 1, r.Width(), -r.Height(), mem, 0, 0, r.Width(), r.Height(), SRCCOPY);
      SelectObject(mem, oldBmp);
      DeleteObject(bmp);
      DeleteDC(mem);
    }
  } else {
    Fill(dc, r, ColorToRGB(color_));
    // Raised on three sides: the fourth opens onto the display area.
    RECT rr = r;
    DrawEdge(dc, &rr, EDGE_RAISED,
             top ? BF_LEFT | BF_TOP | BF_RIGHT | BF_SOFT : BF_LEFT | BF_BOTTOM | BF_RIGHT | BF_SOFT);
  }
  // The caption is centred in the unraised tab rect, nudged one pixel away from the pane when
  // selected.
  TRect text = TabRect(Index);
  if (Selected) OffsetRect(&text, 0, top ? -1 : 1);
  ui::DrawStateText(dc, ShownTabCaption(Index), text, DT_SINGLELINE | DT_CENTER | DT_VCENTER, enabled_,
                    ColorToRGB(font_->Color()));
  // The focus rectangle marks only the selected tab, and only while the control has focus.
  if (Selected && Focused()) {
    RECT f{text.Left + 2, text.Top + 2, text.Right - 2, text.Bottom - 1};
    DrawFocusRect(dc, &f);
  }
}

// The pane is drawn first, then every unselected tab, then the selected one so its raised edges
// lie over its neighbours; the theme handle is opened and closed on each paint, and without a
// theme classic edges are drawn.
void TCustomTabControl::Paint() {
  HDC dc = PaintDC();
  if (!dc) return;
  const TRect client{0, 0, width_, height_};
  Fill(dc, client, ColorToRGB(color_));
  HTHEME theme = OpenThemeData(Handle(), u"tab");
  const Integer strip = TabStripHeight();
  TRect frame = client;
  if (tabPosition_ == TTabPosition::tpTop) frame.Top += strip;
  else frame.Bottom -= strip;
  RECT fr = frame;
  if (theme) DrawThemeBackground(theme, dc, TABP_PANE, 0, &fr, nullptr);
  else DrawEdge(dc, &fr, EDGE_RAISED, BF_RECT | BF_SOFT);
  HGDIOBJ old = SelectObject(dc, ui::ControlFont(this));
  SetBkMode(dc, TRANSPARENT);
  const Integer selected = ShownTabIndex();
  for (Integer i = 0, n = ShownTabCount(); i < n; ++i)
    if (i != selected) PaintTab(dc, theme, i, false);
  if (selected >= 0) PaintTab(dc, theme, selected, true);
  SelectObject(dc, old);
  if (theme) CloseThemeData(theme);
}

void TCustomTabControl::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  // Only Left and Right are handled here; other keys keep the inherited handling.
  if (Key != VK_LEFT && Key != VK_RIGHT) return;
  const Integer count = ShownTabCount();
  if (count == 0) return;
  const Integer from = ShownTabIndex();
  // Arrows stop at the ends rather than wrapping: with no selection both Right and Left pick tab
  // 0, and Left on tab 0 stays on 0 so UserSelect does nothing.
  const Integer to = Key == VK_RIGHT ? std::min(from + 1, count - 1) : std::max(from - 1, 0);
  UserSelect(to);
  // The key is consumed even when the selection did not move.
  Key = 0;
}

void TCustomTabControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != TMouseButton::mbLeft) return;
  const Integer i = IndexOfTabAt(X, Y);
  if (i < 0) return;
  // Focus moves to the strip before the selection changes, even when the change is then vetoed.
  if (CanFocus() && !Focused()) SetFocus();
  UserSelect(i);
}

void TCustomTabControl::CMDialogKey(TCMDialogKey& Message) {
  // Ctrl+Tab and Ctrl+Shift+Tab belong to the strip the focus is in.
  if (Message.CharCode() == VK_TAB && GetKeyState(VK_CONTROL) < 0 && HandleAllocated() &&
      (Focused() || IsChild(Handle(), GetFocus()))) {
    const Integer count = ShownTabCount();
    if (count > 0) {
      const bool forward = GetKeyState(VK_SHIFT) >= 0;
      const Integer from = ShownTabIndex();
      // Ctrl+Tab wraps round: with 3 tabs, forward from 2 gives 0 and backward from 0 gives ((-1 %
      // 3) + 3) % 3 = 2; with no selection forward picks the first tab and backward the last.
      const Integer to = from < 0 ? (forward ? 0 : count - 1) : ((from + (forward ? 1 : -1)) % count + count) % count;
      UserSelect(to);
    }
    // The key counts as handled even with no tabs, so Ctrl+Tab goes no further while the focus is
    // in the strip.
    Message.Result = 1;
    return;
  }
  InheritedMessage(Message);
}

void TCustomTabControl::CMDialogChar(TCMDialogChar& Message) {
  if (CanFocus()) {
    for (Integer i = 0, n = ShownTabCount(); i < n; ++i) {
      // The first tab whose caption has this accelerator wins.
      if (!IsAccel(Message.CharCode(), ShownTabCaption(i))) continue;
      Message.Result = 1;
      // Focus moves only if the tab was selected now or already was; a vetoed change leaves the
      // focus where it is.
      if (UserSelect(i) || i == ShownTabIndex()) SetFocus();
      return;
    }
  }
  InheritedMessage(Message);
}

// Left and Right move between the tabs, not to the next control.
void TCustomTabControl::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS; }

// A new font changes the strip height and every tab width.
void TCustomTabControl::CMFontChanged(TMessage& Message) {
  InheritedMessage(Message);
  TabsChanged();
}

// ---- TTabControl ----------------------------------------------------------------------

TTabControl::TTabControl(TComponent* AOwner) : TCustomTabControl(AOwner) {
  // The control owns the list; any change to it comes back through TabsChange.
  tabs_ = new TStringList;
  tabs_->OnChange = TNotifyEvent(this, &TTabControl::TabsChange);
}

TTabControl::~TTabControl() {
  // The handler is cleared first so the list cannot call back into this control while it is freed.
  tabs_->OnChange = TNotifyEvent();
  delete tabs_;
}

// While loading the value is kept for Loaded, since the tabs may not be read yet; otherwise -1
// clears the selection, other out-of-range values are ignored, and OnChanging and OnChange are not
// fired.
void TTabControl::SetTabIndex(Integer V) {
  if (ComponentState().Contains(TComponentStateItem::csLoading)) {
    loadedTabIndex_ = V;
    return;
  }
  if (V < -1 || V >= tabs_->Count() || V == tabIndex_) return;
  tabIndex_ = V;
  Invalidate();
}

void TTabControl::Loaded() {
  TCustomTabControl::Loaded();
  // A stored index that fits is used; any other, including -1, selects the first tab when there
  // are tabs.
  if (loadedTabIndex_ >= 0 && loadedTabIndex_ < tabs_->Count()) tabIndex_ = loadedTabIndex_;
  else if (tabs_->Count() > 0) tabIndex_ = 0;
  TabsChanged();
}

void TTabControl::TabsChange(TObject*) {
  // A new first tab is selected, as the common control does; a removed
  // selected tab leaves the selection on the last one.
  if (tabIndex_ < 0 && tabs_->Count() > 0 && !ComponentState().Contains(TComponentStateItem::csLoading)) tabIndex_ = 0;
  // Worked example: with 3 tabs and tab 2 selected, deleting one leaves index 1; deleting all
  // leaves -1.
  if (tabIndex_ >= tabs_->Count()) tabIndex_ = tabs_->Count() - 1;
  TabsChanged();
}

// ---- TTabSheet ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TTabSheet)
  MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged)
END_MESSAGE_MAP

TTabSheet::TTabSheet(TComponent* AOwner) : TCustomControl(AOwner) {
  // A sheet fills the page control's display area and stays hidden until it becomes the active
  // page.
  controlStyle_ += TControlStyleItem::csAcceptsControls;
  SetAlign(TAlign::alClient);
  SetVisible(false);
}

TTabSheet::~TTabSheet() {
  // A sheet freed on its own leaves its page control's list first.
  if (pageControl_) pageControl_->RemovePage(this);
}

// The old control lets go first, then the parent changes, then the new control adds the sheet;
// InsertPage and RemovePage are what set and clear pageControl_.
void TTabSheet::SetPageControl(TPageControl* V) {
  if (V == pageControl_) return;
  if (pageControl_) pageControl_->RemovePage(this);
  SetParent(V);
  if (V) V->InsertPage(this);
}

void TTabSheet::SetParentComponent(TComponent* Value) {
  // When a layout is read, a sheet whose parent component is a page control joins its list of
  // pages instead of only being parented.
  if (auto* pc = DynCast<TPageControl>(Value)) SetPageControl(pc);
  else TCustomControl::SetParentComponent(Value);
}

// Position among all sheets, hidden tabs included; -1 without a page control.
Integer TTabSheet::PageIndex() {
  if (!pageControl_) return -1;
  const auto& pages = pageControl_->pages_;
  return static_cast<Integer>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(Integer V) {
  if (!pageControl_) return;
  auto& pages = pageControl_->pages_;
  // The clamp uses the size before the erase, so the top index is the end of the shortened list:
  // with 3 pages, 7 becomes 2 and the sheet goes last.
  V = std::clamp<Integer>(V, 0, static_cast<Integer>(pages.size()) - 1);
  pages.erase(pages.begin() + PageIndex());
  pages.insert(pages.begin() + V, this);
  pageControl_->TabsChanged();
}

// Counts only sheets with a visible tab before this one: with A shown, B hidden and C shown, C's
// tab index is 1; a hidden tab gives -1.
Integer TTabSheet::TabIndex() {
  if (!pageControl_ || !tabVisible_) return -1;
  Integer shown = 0;
  for (TTabSheet* p : pageControl_->pages_) {
    if (p == this) return shown;
    if (p->tabVisible_) ++shown;
  }
  return -1;
}

// Hiding a tab does not change the active page.
void TTabSheet::SetTabVisible(bool V) {
  if (V == tabVisible_) return;
  tabVisible_ = V;
  if (pageControl_) pageControl_->TabsChanged();
}

void TTabSheet::Paint() {
  HDC dc = PaintDC();
  if (!dc) return;
  const TRect r{0, 0, width_, height_};
  // Under a theme the sheet takes the pane's face, as the tab does.
  HTHEME theme = OpenThemeData(Handle(), u"tab");
  // Without a theme the sheet uses its own colour.
  COLORREF face = ColorToRGB(color_);
  if (theme) {
    GetThemeColor(theme, TABP_PANE, 0, TMT_FILLCOLOR, &face);
    CloseThemeData(theme);
  }
  Fill(dc, r, face);
}

void TTabSheet::CMTextChanged(TMessage& Message) {
  InheritedMessage(Message);
  // The caption is the tab text, so the tabs must be laid out again.
  if (pageControl_) pageControl_->TabsChanged();
}

// ---- TPageControl ---------------------------------------------------------------------

TPageControl::TPageControl(TComponent* AOwner) : TCustomTabControl(AOwner) {}

TPageControl::~TPageControl() {
  // The sheets are freed as components or children; they must not call back.
  for (TTabSheet* p : pages_) p->pageControl_ = nullptr;
  pages_.clear();
  activePage_ = nullptr;
}

void TPageControl::InsertPage(TTabSheet* Page) {
  // New sheets go to the end of the list.
  pages_.push_back(Page);
  Page->pageControl_ = this;
  // This makes Notification hear when the sheet is freed.
  FreeNotification(Page);
  // The first sheet with a tab shows until another is chosen (a layout
  // names its active page and is settled in Loaded).
  if (!activePage_ && Page->tabVisible_ && !ComponentState().Contains(TComponentStateItem::csLoading))
    SetActivePage(Page);
  TabsChanged();
}

void TPageControl::Loaded() {
  TCustomTabControl::Loaded();
  // A layout that named no active page shows the first sheet with a visible tab; with no such
  // sheet none shows.
  if (!activePage_) SetActivePage(FindNextPage(nullptr, true, true));
}

void TPageControl::RemovePage(TTabSheet* Page) {
  auto it = std::find(pages_.begin(), pages_.end(), Page);
  if (it == pages_.end()) return;
  // The next sheet with a tab takes the place of an active one that leaves.
  TTabSheet* next = activePage_ == Page ? FindNextPage(Page, true, true) : activePage_;
  // If the leaving sheet is the only one with a visible tab the search comes back to it, and no
  // sheet is left active.
  if (next == Page) next = nullptr;
  pages_.erase(it);
  Page->pageControl_ = nullptr;
  if (activePage_ == Page) {
    activePage_ = nullptr;
    // No new sheet is activated while the page control itself is being destroyed.
    if (!ComponentState().Contains(TComponentStateItem::csDestroying)) SetActivePage(next);
  }
  TabsChanged();
}

void TPageControl::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomTabControl::Notification(AComponent, Operation);
  // A freed sheet that still lists this control is removed from the pages.
  if (Operation == TOperation::opRemove)
    if (auto* sheet = DynCast<TTabSheet>(AComponent); sheet && sheet->pageControl_ == this) RemovePage(sheet);
}

void TPageControl::SetActivePage(TTabSheet* V) {
  // A sheet of another page control is ignored; nullptr is allowed and hides every sheet.
  if (V && V->pageControl_ != this) return;
  if (V == activePage_) return;
  // Moving the focus out of a sheet that hides keeps it off a hidden control.
  TCustomForm* form = GetParentForm(this);
  const bool hadFocus =
      activePage_ && form && form->ActiveControl() && activePage_->ContainsControl(form->ActiveControl());
  if (V) {
    // The new sheet is brought in front of its sibling sheets and shown before the old one is
    // hidden.
    V->BringToFront();
    V->SetVisible(true);
  }
  if (activePage_) activePage_->SetVisible(false);
  activePage_ = V;
  // If the focus was inside the old sheet, it moves to the page control itself; OnChanging and
  // OnChange are not fired here, only through UserSelect.
  if (hadFocus && form && CanFocus()) form->SetActiveControl(this);
  Invalidate();
}

void TPageControl::SetActivePageIndex(Integer V) {
  // An out-of-range index hides every sheet.
  SetActivePage(V >= 0 && V < PageCount() ? pages_[static_cast<std::size_t>(V)] : nullptr);
}

// Walks the pages circularly, skipping hidden tabs when asked; a Current not in the list starts
// from the end going forward or the start going back, so the first step gives the first or last
// sheet: with 3 pages, forward from index 2 gives 0, and Current itself is returned when it is the
// only match.
TTabSheet* TPageControl::FindNextPage(TTabSheet* Current, bool GoForward, bool CheckTabVisible) {
  const Integer n = PageCount();
  if (n == 0) return nullptr;
  auto at = std::find(pages_.begin(), pages_.end(), Current);
  Integer start = at == pages_.end() ? (GoForward ? n - 1 : 0) : static_cast<Integer>(at - pages_.begin());
  Integer i = start;
  for (Integer step = 0; step < n; ++step) {
    i = ((i + (GoForward ? 1 : -1)) % n + n) % n;
    TTabSheet* p = pages_[static_cast<std::size_t>(i)];
    if (!CheckTabVisible || p->tabVisible_) return p;
  }
  return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward) {
  TTabSheet* next = FindNextPage(activePage_, GoForward, true);
  // Goes through UserSelect, so the user's page change can be vetoed and fires OnChange.
  if (next) UserSelect(next->TabIndex());
}

// The base class works in shown-tab indexes, which count only sheets whose tab is visible; these
// methods map between them and the sheets.
Integer TPageControl::ShownTabCount() {
  return static_cast<Integer>(std::count_if(pages_.begin(), pages_.end(), [](TTabSheet* p) { return p->tabVisible_; }));
}

TTabSheet* TPageControl::ShownTab(Integer Index) {
  for (TTabSheet* p : pages_)
    if (p->tabVisible_ && Index-- == 0) return p;
  return nullptr;
}

String TPageControl::ShownTabCaption(Integer Index) {
  TTabSheet* p = ShownTab(Index);
  // An index past the shown tabs gives an empty caption.
  return p ? p->Caption() : String();
}

// -1 when no sheet is active or the active sheet's tab is hidden.
Integer TPageControl::ShownTabIndex() { return activePage_ ? activePage_->TabIndex() : -1; }

void TPageControl::SelectShownTab(Integer Index) { SetActivePage(ShownTab(Index)); }

void TPageControl::ShowControl(TControl* AControl) {
  // A control on a hidden sheet that is to be shown (focused) shows its sheet.
  if (auto* sheet = DynCast<TTabSheet>(AControl); sheet && sheet->pageControl_ == this) SetActivePage(sheet);
  TCustomTabControl::ShowControl(AControl);
}

// ---- Registration ---------------------------------------------------------------------

namespace {

TStrings* GetTabs(TTabControl* t) { return t->Tabs(); }
void SetTabs(TTabControl* t, TStrings* v) { t->SetTabs(v); }
// ActivePage is a reference to a sheet by name, set once the layout is read.
TTabSheet* GetActivePage(TPageControl* p) { return p->ActivePage(); }
void SetActivePage(TPageControl* p, TTabSheet* v) { p->SetActivePage(v); }

void PublishCustomTabControl(TClassInfo& ci) {
  TClassBuilder<TCustomTabControl> b(ci);
  b.Property(u"TabPosition", &TCustomTabControl::TabPosition, &TCustomTabControl::SetTabPosition)
      .Default(TTabPosition::tpTop);
  // OnChanging runs before a user's change and may veto it; OnChange runs after it.
  b.Event(u"OnChange", &TCustomTabControl::OnChange);
  b.Event(u"OnChanging", &TCustomTabControl::OnChanging);
}

void PublishTabControl(TClassInfo& ci) {
  TClassBuilder<TTabControl> b(ci);
  b.Property(u"Tabs", &GetTabs, &SetTabs);
  // -1 means no tab selected.
  b.Property(u"TabIndex", &TTabControl::TabIndex, &TTabControl::SetTabIndex).Default(-1);
}

void PublishTabSheet(TClassInfo& ci) {
  TClassBuilder<TTabSheet> b(ci);
  b.Property(u"TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible).Default(true);
}

void PublishPageControl(TClassInfo& ci) {
  TClassBuilder<TPageControl> b(ci);
  b.Property(u"ActivePage", &GetActivePage, &SetActivePage);
}

}  // namespace

IMPLEMENT_CLASS_WITH(TCustomTabControl, TCustomControl, PublishCustomTabControl)
IMPLEMENT_CLASS_WITH(TTabControl, TCustomTabControl, PublishTabControl)
IMPLEMENT_CLASS_WITH(TTabSheet, TCustomControl, PublishTabSheet)
IMPLEMENT_CLASS_WITH(TPageControl, TCustomTabControl, PublishPageControl)
