// The standard list window ("LISTBOX", and "ComboLBox", the drop-down list
// of a combo box): items with data, single, multiple and extended
// selection, sorting, owner drawing, keys, type-ahead, mouse, scrolling and
// the LB_ messages.
#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/core/SysUtils.h"
#include "platform/ui/WindowMessageTable.h"
#include "platform/ui/edits/EditWindow.h"
#include "platform/ui/edits/TextMeasure.h"
#include "platform/ui/winsys/ClassRegistration.h"

namespace ui {
namespace {

// Data is the LB_SETITEMDATA value, handed to the owner with each owner-draw paint; Selected
// counts only in a multiple selection; Height 0 means the fixed height.
struct TItem {
  String Text;
  ULONG_PTR Data = 0;
  bool Selected = false;
  Integer Height = 0;  // owner-draw variable
};

// The state of one list window, held in Lists() under its handle from its first message until
// WM_NCDESTROY.
struct TList {
  HWND Wnd = 0;
  std::vector<TItem> Items;
  Integer Cur = -1;     // the selected item (single selection)
  Integer Caret = 0;    // the item with the focus (multiple selection)
  // The item a shift range is measured from; -1 when there is none.
  Integer Anchor = -1;
  // The first item shown at the top of the client area.
  Integer Top = 0;
  Integer ItemH = 0;  // 0: from the font (a row of Latin and Chinese text)
  // Stored for LB_GETHORIZONTALEXTENT only; nothing is scrolled sideways.
  Integer HExtent = 0;
  HFONT Font = nullptr;
  TCharWidths Widths;
  bool Focus = false;
  bool Tracking = false;
  HWND Combo = 0;       // a combo box's list
  bool Popup = false;   // the combo box's drop-down
  // Made with WS_VSCROLL: the bar shows whenever the items do not fit.
  // (Hiding the bar takes the style bit away, so the style cannot say.)
  bool VScroll = false;
  // Redrawing is off (WM_SETREDRAW): the scroll bar waits until it is on
  // again, so a list filled in one go sets it once, not once an item.
  bool Frozen = false;
};

// Any message sent out (focus, owner draw, notifications) may end in the window's destruction and
// the erasing of its entry, so handlers look their list up again by handle after sending, instead
// of using the old reference.
std::unordered_map<HWND, std::unique_ptr<TList>>& Lists() {
  static std::unordered_map<HWND, std::unique_ptr<TList>> m;
  return m;
}

TList* Find(HWND h) {
  auto it = Lists().find(h);
  return it == Lists().end() ? nullptr : it->second.get();
}

// The style is read at each use, so a style changed with SetWindowLong takes effect at the next
// message.
DWORD StyleOf(const TList& l) { return static_cast<DWORD>(GetWindowLongW(l.Wnd, GWL_STYLE)); }
bool MultiSel(const TList& l) { return (StyleOf(l) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool Extended(const TList& l) { return (StyleOf(l) & LBS_EXTENDEDSEL) != 0; }
bool OwnerDraw(const TList& l) { return (StyleOf(l) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
bool Variable(const TList& l) { return (StyleOf(l) & LBS_OWNERDRAWVARIABLE) != 0; }
Integer Count(const TList& l) { return static_cast<Integer>(l.Items.size()); }
bool Valid(const TList& l, Integer i) { return i >= 0 && i < Count(l); }

// The LB_SETITEMHEIGHT value when one was given, otherwise the font's line height.
Integer FixedHeight(TList& l) { return l.ItemH > 0 ? l.ItemH : l.Widths.LineHeight(); }
// A per-item height is used only in the variable style and only once it has been measured (above
// 0).
Integer HeightOf(TList& l, Integer i) {
  if (Variable(l) && Valid(l, i) && l.Items[i].Height > 0) return l.Items[i].Height;
  return FixedHeight(l);
}

RECT Client(const TList& l) {
  RECT r{};
  GetClientRect(l.Wnd, &r);
  return r;
}

// The item's rectangle in client coordinates (items above Top are above 0).
RECT ItemRect(TList& l, Integer i) {
  // Heights are added downwards from Top: with Top 2 and rows of 16, item 4 starts at 32 and item
  // 0 at -32.
  RECT c = Client(l);
  Integer y = 0;
  if (i >= l.Top)
    for (Integer k = l.Top; k < i; ++k) y += HeightOf(l, k);
  else
    for (Integer k = i; k < l.Top; ++k) y -= HeightOf(l, k);
  return {0, y, c.Right, y + HeightOf(l, i)};
}

// Items that fit wholly from Top.
Integer PageSize(TList& l) {
  // Counts the items that fit wholly below Top.
  Integer h = Client(l).Bottom, n = 0, y = 0;
  for (Integer i = l.Top; i < Count(l); ++i) {
    y += HeightOf(l, i);
    if (y > h) break;
    ++n;
  }
  // When none fit (Top past the last item, or a first row taller than the client area) the page
  // falls back to client height over row height: 40 over 16 gives 2.
  if (n == 0) n = std::max(1, h / std::max(1, FixedHeight(l)));
  return std::max(1, n);
}

Integer MaxTop(TList& l) {
  // Walks up from the end while rows still fit: with 10 rows of 16 in a client 50 high, three fit
  // (48), so the largest top is 7; an empty list gives 0.
  Integer h = Client(l).Bottom, y = 0, i = Count(l);
  while (i > 0 && y + HeightOf(l, i - 1) <= h) y += HeightOf(l, --i);
  return std::min(i, std::max(0, Count(l) - 1));
}

Integer ItemAt(TList& l, TPoint p, bool* outside = nullptr) {
  RECT c = Client(l);
  if (outside) *outside = !PtInRect(&c, p);
  if (Count(l) == 0) return -1;
  Integer y = 0;
  // Above the client area the walk goes back from Top to the row holding the point, so a drag
  // above the list reaches the items scrolled out of sight.
  if (p.Y < 0) {
    Integer i = l.Top;
    while (i > 0 && y > p.Y) y -= HeightOf(l, --i);
    return i;
  }
  for (Integer i = l.Top; i < Count(l); ++i) {
    y += HeightOf(l, i);
    if (p.Y < y) return i;
  }
  // A point below the last row maps to the last item.
  return Count(l) - 1;
}

void Redraw(TList& l) {
  // A hidden list is not invalidated; it paints in full when shown.
  if (IsWindowVisible(l.Wnd)) InvalidateRect(l.Wnd, nullptr, TRUE);
}

void UpdateScrollBar(TList& l) {
  // Lists made without WS_VSCROLL have no bar, and a frozen list waits for WM_SETREDRAW.
  if (!l.VScroll || l.Frozen) return;
  Integer page = PageSize(l);
  // The bar is needed when the items exceed a page or the list is already scrolled.
  bool need = Count(l) > page || l.Top > 0;
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | ((StyleOf(l) & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
  si.nMin = 0;
  si.nMax = std::max(0, Count(l) - 1);
  si.nPage = static_cast<UINT>(page);
  si.nPos = l.Top;
  SetScrollInfo(l.Wnd, SB_VERT, &si, TRUE);
  // With LBS_DISABLENOSCROLL the bar stays and is disabled instead of being hidden.
  if (!(StyleOf(l) & LBS_DISABLENOSCROLL)) ShowScrollBar(l.Wnd, SB_VERT, need ? TRUE : FALSE);
}

void SetTop(TList& l, Integer top) {
  // Top is held within 0 to MaxTop, so a list never scrolls past the point where its last row
  // reaches the bottom.
  top = std::clamp(top, 0, std::max(0, MaxTop(l)));
  if (top == l.Top) return;
  l.Top = top;
  Redraw(l);
  UpdateScrollBar(l);
}

void ShowItem(TList& l, Integer i) {
  if (!Valid(l, i)) return;
  // An item above the top becomes the top itself.
  if (i < l.Top) {
    SetTop(l, i);
    return;
  }
  Integer h = Client(l).Bottom;
  RECT r = ItemRect(l, i);
  if (r.Bottom <= h) return;
  Integer top = l.Top;
  Integer y = r.Bottom;
  while (top < i && y > h) y -= HeightOf(l, top++);
  SetTop(l, top);
}

void Notify(TList& l, Word code) {
  // A combo box's list tells the combo box of selection changes only; other lists tell their
  // parent, and only with LBS_NOTIFY.
  if (l.Combo) {
    if (code == LBN_SELCHANGE) ComboListSelChanged(l.Combo);
    return;
  }
  if (StyleOf(l) & LBS_NOTIFY) NotifyParent(l.Wnd, code);
}

// Case-insensitive, locale-aware order for sorted lists.
Integer CompareItems(const String& a, const String& b) { return AnsiCompareText(a, b); }

Integer InsertAt(TList& l, Integer index, const String& text, bool sorted) {
  if (sorted) {
    // upper_bound puts a new text after any equal ones: "b" into "a", "B", "c" lands at 2.
    auto it = std::upper_bound(l.Items.begin(), l.Items.end(), text,
                               [](const String& t, const TItem& it) { return CompareItems(t, it.Text) < 0; });
    index = static_cast<Integer>(it - l.Items.begin());
  } else if (index < 0 || index > Count(l)) {
    index = Count(l);
  }
  TItem item;
  item.Text = text;
  l.Items.insert(l.Items.begin() + index, std::move(item));
  // Indexes at or after the new item move down by one; the caret moves only if another item was
  // there before, so the first item of an empty list gets caret 0.
  if (l.Cur >= index) ++l.Cur;
  if (l.Caret >= index && Count(l) > 1) ++l.Caret;
  if (l.Anchor >= index) ++l.Anchor;
  if (Variable(l)) {
    // Owner-drawn items of their own height are measured by the owner.
    MEASUREITEMSTRUCT mi;
    // A combo box's list asks on the combo box's behalf, as an owner-drawn combo box item.
    HWND owner = l.Combo ? l.Combo : l.Wnd;
    mi.CtlType = l.Combo ? ODT_COMBOBOX : ODT_LISTBOX;
    mi.CtlID = static_cast<UINT>(GetDlgCtrlID(owner));
    mi.itemID = static_cast<UINT>(index);
    // The fixed height goes in first, so an owner that leaves the field untouched gets that
    // height.
    mi.itemHeight = static_cast<UINT>(FixedHeight(l));
    if (HWND target = NotifyTarget(owner)) SendMessageW(target, WM_MEASUREITEM, mi.CtlID, reinterpret_cast<LPARAM>(&mi));
    // The list is found again because the owner's handler may have destroyed it while the message
    // was out.
    if (TList* again = Find(l.Wnd); again && Valid(*again, index)) again->Items[index].Height = static_cast<Integer>(mi.itemHeight);
  }
  return index;
}

void DeleteAt(TList& l, Integer i) {
  l.Items.erase(l.Items.begin() + i);
  // The selected item, when deleted, leaves no selection.
  if (l.Cur == i) l.Cur = -1;
  else if (l.Cur > i) --l.Cur;
  // The caret moves back when it was after the deleted item, or on a deleted last item: with 3
  // items and the caret on 2, deleting 2 puts it on 1.
  if (l.Caret > i || (l.Caret == i && l.Caret >= Count(l))) l.Caret = std::max(0, l.Caret - 1);
  if (l.Anchor == i) l.Anchor = -1;
  else if (l.Anchor > i) --l.Anchor;
  // The top is pulled back so the shorter list still fills the client area.
  l.Top = std::min(l.Top, std::max(0, MaxTop(l)));
}

// Case-insensitive search from after `start`, wrapping round. A list may
// hold tens of thousands of items searched once for every entry added to it
// (a history merged into a combo's list), so the walk is two plain runs
// rather than an index taken modulo the count, and every candidate of the
// right length is upper-cased into one buffer instead of a new string.
Integer FindItem(TList& l, Integer start, StringView text, bool exact) {
  const Integer n = Count(l);
  // An empty list or an empty text finds nothing.
  if (n == 0 || text.empty()) return -1;
  // A start outside -1..n-1 searches the whole list from its first item.
  if (start < -1 || start >= n) start = -1;
  const String key = AnsiUpperCase(text);
  String upper;
  auto matches = [&](const String& t) {
    // An exact match needs the same length; a prefix match needs at least the key's length, and
    // only that many leading characters are upper-cased and compared.
    if (exact ? t.size() != key.size() : t.size() < key.size()) return false;
    upper.assign(t, 0, key.size());
    CharUpperBuff(upper.data(), static_cast<DWORD>(upper.size()));
    return upper == key;
  };
  // From start 3 of 5 items, the order is 4, then 0 to 3, so the start item itself comes last.
  for (Integer i = start + 1; i < n; ++i)
    if (matches(l.Items[i].Text)) return i;
  for (Integer i = 0; i <= start; ++i)
    if (matches(l.Items[i].Text)) return i;
  return -1;
}

void SelectOnly(TList& l, Integer i) {
  for (auto& it : l.Items) it.Selected = false;
  if (Valid(l, i)) l.Items[i].Selected = true;
}

// A user's choice of item (keys, mouse, type-ahead).
void UserSelect(TList& l, Integer i, bool shift, bool ctrl) {
  if (!Valid(l, i)) return;
  HWND wnd = l.Wnd;
  bool changed = false;
  // One selection: the chosen item becomes both the selection and the caret.
  if (!MultiSel(l)) {
    changed = l.Cur != i;
    l.Cur = i;
    l.Caret = i;
  } else if (Extended(l)) {
    // Shift with an anchor selects exactly the range from the anchor to the item and clears
    // everything else.
    if (shift && l.Anchor >= 0) {
      Integer a = std::min(l.Anchor, i), b = std::max(l.Anchor, i);
      for (Integer k = 0; k < Count(l); ++k) l.Items[k].Selected = k >= a && k <= b;
    } else if (!ctrl) {
      SelectOnly(l, i);
      l.Anchor = i;
    }
    changed = true;
    l.Caret = i;
  } else {
    // A plain multiple selection moves only the caret and sends no notification; the space key or
    // a click toggles items.
    l.Caret = i;
  }
  ShowItem(l, i);
  Redraw(l);
  if (changed) {
    // The notification goes through Find, so nothing is sent for a list that is no longer
    // registered.
    if (TList* again = Find(wnd)) Notify(*again, LBN_SELCHANGE);
  }
}

// ---- Painting -----------------------------------------------------------------------------

void PaintItem(TList& l, HDC dc, Integer i, const RECT& r, HBRUSH bg, COLORREF textColor) {
  bool selected = MultiSel(l) ? l.Items[i].Selected : l.Cur == i;
  // The focus rectangle is drawn only while the list has the focus, and never in a combo box's
  // list.
  bool focus = l.Focus && !l.Combo && (MultiSel(l) ? l.Caret == i : l.Cur == i);
  // An owner-drawn list paints nothing itself: each row goes to the owner's notify target as
  // WM_DRAWITEM, with the item's data.
  if (OwnerDraw(l)) {
    DRAWITEMSTRUCT d;
    HWND owner = l.Combo ? l.Combo : l.Wnd;
    d.CtlType = l.Combo ? ODT_COMBOBOX : ODT_LISTBOX;
    d.CtlID = static_cast<UINT>(GetDlgCtrlID(owner));
    d.itemID = static_cast<UINT>(i);
    d.itemAction = ODA_DRAWENTIRE;
    d.itemState = (selected ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) |
                  (IsWindowEnabled(l.Wnd) ? 0 : ODS_DISABLED);
    d.hwndItem = owner;
    d.hDC = dc;
    d.rcItem = r;
    d.itemData = l.Items[i].Data;
    if (HWND target = NotifyTarget(owner)) SendMessageW(target, WM_DRAWITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
    return;
  }
  FillRect(dc, &r, selected ? GetSysColorBrush(COLOR_HIGHLIGHT) : bg);
  SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColor);
  const String& t = l.Items[i].Text;
  // The font's line may be taller than its own height (Chinese drawn from a
  // fallback face that reaches higher and lower): the text stands in the
  // middle of that line, so that its glyphs keep clear of the row's edges.
  const Integer y = r.Top + (l.Widths.LineHeight() - l.Widths.Height()) / 2;
  // The text starts 2 pixels in and is clipped to the row.
  ExtTextOutW(dc, r.Left + 2, y, ETO_CLIPPED, &r, t.c_str(), static_cast<UINT>(t.size()), nullptr);
  if (focus) DrawFocusRect(dc, &r);
}

// Given draws into that DC (a paint copy or PaintTo) and validates nothing.
void Paint(TList& l, HDC Given) {
  PAINTSTRUCT ps;
  HDC dc = Given ? Given : BeginPaint(l.Wnd, &ps);
  if (!dc) return;
  RECT c = Client(l);
  // A combo box's list takes the combo box's colours.
  HBRUSH bg = l.Combo ? reinterpret_cast<HBRUSH>(SendMessageW(l.Combo, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                                                              static_cast<LPARAM>(l.Wnd)))
                      : ControlColors(l.Wnd, WM_CTLCOLORLISTBOX, dc);
  // With no brush from the colour message, the window colour is used.
  if (!bg) bg = GetSysColorBrush(COLOR_WINDOW);
  // Grey text is set before the text colour is read, so every row of a disabled list takes it.
  if (!IsWindowEnabled(l.Wnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  COLORREF textColor = GetTextColor(dc);
  FillRect(dc, &c, bg);
  HGDIOBJ oldFont = SelectObject(dc, l.Font ? l.Font : DefaultControlFont());
  SetBkMode(dc, TRANSPARENT);
  Integer y = 0;
  HWND wnd = l.Wnd;
  // Only rows that start inside the client area are painted.
  for (Integer i = l.Top; i < Count(l) && y < c.Bottom; ++i) {
    RECT r{0, y, c.Right, y + HeightOf(l, i)};
    PaintItem(l, dc, i, r, bg, textColor);
    // An owner's drawing may have destroyed the window; painting stops there.
    TList* again = Find(wnd);
    if (!again) break;
    y = r.Bottom;
  }
  SelectObject(dc, oldFont);
  if (!Given) EndPaint(wnd, &ps);
}

// ---- Keys and mouse -------------------------------------------------------------------------

bool KeyDown(Word vk) { return GetKeyState(vk) < 0; }

void OnKey(TList& l, Word vk) {
  if (Count(l) == 0) return;
  // The key moves from the caret in a multiple selection, from the selected item otherwise.
  Integer from = MultiSel(l) ? l.Caret : l.Cur;
  Integer to = from;
  switch (vk) {
    case VK_UP: to = from <= 0 ? 0 : from - 1; break;
    case VK_DOWN: to = from < 0 ? 0 : std::min(Count(l) - 1, from + 1); break;
    case VK_PRIOR: to = std::max(0, from - PageSize(l) + 1); break;
    // Page down goes to the last row of the next page: from 2 with a page of 5, to 6.
    case VK_NEXT: to = std::min(Count(l) - 1, std::max(0, from) + PageSize(l) - 1); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = Count(l) - 1; break;
    case VK_SPACE:
      // Space toggles the caret item's flag and anchors there; a single selection ignores it.
      if (MultiSel(l) && Valid(l, l.Caret)) {
        l.Items[l.Caret].Selected = !l.Items[l.Caret].Selected;
        l.Anchor = l.Caret;
        Redraw(l);
        Notify(l, LBN_SELCHANGE);
      }
      return;
    default:
      return;
  }
  // A key that lands where it started does nothing.
  if (to == from && !(from < 0)) return;
  UserSelect(l, to, KeyDown(VK_SHIFT), KeyDown(VK_CONTROL));
}

void OnChar(TList& l, Char c) {
  // Control characters are ignored.
  if (c < 32 || Count(l) == 0) return;
  Integer from = MultiSel(l) ? l.Caret : l.Cur;
  // A one-character prefix search from after the current item, so pressing the same letter again
  // steps through the items that start with it.
  Integer i = FindItem(l, from, StringView(&c, 1), false);
  if (i >= 0) UserSelect(l, i, false, false);
}

void OnMouseDown(TList& l, TPoint p, WPARAM keys) {
  bool outside = false;
  Integer i = ItemAt(l, p, &outside);
  // In a combo box's drop-down a press outside closes it without a choice; one inside only follows
  // the item under the pointer, without notifying.
  if (l.Popup) {
    if (outside) {
      ComboListDismiss(l.Combo, false);
      return;
    }
    l.Tracking = true;
    if (i != l.Cur) {
      l.Cur = i;
      Redraw(l);
    }
    return;
  }
  HWND wnd = l.Wnd;
  // A combo box's own list leaves the focus with the combo box, and a list
  // told it has the focus (a drop-down drawing its selection as focused
  // while its edit keeps the keyboard) does not take it.
  HWND focusTo = l.Combo ? l.Combo : wnd;
  if (!l.Focus && GetFocus() != focusTo && !(l.Combo && IsChild(l.Combo, GetFocus()))) SetFocus(focusTo);
  // The list is found again after SetFocus, whose focus messages may have destroyed it.
  TList* me = Find(wnd);
  if (!me || !Valid(*me, i)) return;
  // In a plain multiple selection, and in an extended one with ctrl, a click toggles the item and
  // puts caret and anchor there.
  if (MultiSel(*me) && !Extended(*me)) {
    me->Items[i].Selected = !me->Items[i].Selected;
    me->Caret = i;
    me->Anchor = i;
    Redraw(*me);
    Notify(*me, LBN_SELCHANGE);
  } else if (Extended(*me) && (keys & MK_CONTROL)) {
    me->Items[i].Selected = !me->Items[i].Selected;
    me->Caret = i;
    me->Anchor = i;
    Redraw(*me);
    Notify(*me, LBN_SELCHANGE);
  } else {
    UserSelect(*me, i, (keys & MK_SHIFT) != 0, false);
  }
  if ((me = Find(wnd))) {
    me->Tracking = true;
    // Capture keeps the moves and the release coming to the list when a drag leaves it.
    SetCapture(wnd);
  }
}

void OnMouseMove(TList& l, TPoint p) {
  // A drop-down follows the pointer with its selection, inside the list only.
  if (l.Popup) {
    bool outside = false;
    Integer i = ItemAt(l, p, &outside);
    if (!outside && i != l.Cur && Valid(l, i)) {
      l.Cur = i;
      Redraw(l);
    }
    return;
  }
  // A drag extends only while tracking, and never in a plain multiple selection.
  if (!l.Tracking || (MultiSel(l) && !Extended(l))) return;
  Integer i = ItemAt(l, p);
  // An extended list drags as with shift held, a range from the anchor.
  if (Valid(l, i) && i != (MultiSel(l) ? l.Caret : l.Cur)) UserSelect(l, i, Extended(l), false);
}

void OnMouseUp(TList& l, TPoint p) {
  bool outside = false;
  ItemAt(l, p, &outside);
  if (l.Popup) {
    // A release over the list chooses; one outside (after the press that
    // opened the list) leaves it open.
    l.Tracking = false;
    if (!outside) ComboListDismiss(l.Combo, true);
    return;
  }
  l.Tracking = false;
  if (GetCapture() == l.Wnd) ReleaseCapture();
}

TList& Make(HWND wnd) {
  auto l = std::make_unique<TList>();
  l->Wnd = wnd;
  // Whether there is a bar is taken from the creation style once, as the bar's hiding takes the
  // style bit away later.
  l->VScroll = (GetWindowLongW(wnd, GWL_STYLE) & WS_VSCROLL) != 0;
  l->Widths.SetFont(DefaultControlFont());
  TList& ref = *l;
  Lists()[wnd] = std::move(l);
  return ref;
}

// ---- Message handlers ------------------------------------------------------------------------

String TextArg(const TWindowMessage& m) { return m.LParam ? String(reinterpret_cast<const Char*>(m.LParam)) : String(); }

// The window.

LRESULT WMPaint(TList& l, const TWindowMessage& m) {
  // WM_PAINT's DC argument, when given, is painted into without validating anything.
  Paint(l, m.DC());
  return 0;
}

// Without LBS_NOINTEGRALHEIGHT a list of rows of one height keeps to whole
// rows: a height that would show part of a row is cut to the rows that fit.
bool CutToWholeRows(TList& l) {
  // Variable-height rows are never cut.
  if (StyleOf(l) & (LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWVARIABLE)) return false;
  const Integer h = Client(l).Bottom, row = FixedHeight(l);
  // A client area 100 high with rows of 16 has 4 to spare, so the window becomes 4 shorter; a
  // client no taller than one row is left as it is.
  const Integer spare = row > 0 && h > row ? h % row : 0;
  if (spare == 0) return false;
  RECT w{};
  GetWindowRect(l.Wnd, &w);
  // This resize sends WM_SIZE again, which finds nothing to cut and does the rest of the work.
  SetWindowPos(l.Wnd, 0, 0, 0, w.Width(), w.Height() - spare, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

LRESULT WMSize(TList& l, const TWindowMessage& m) {
  HWND wnd = m.Wnd;
  // After a cut the nested WM_SIZE has already run; the list is found again, since the resize may
  // have destroyed it.
  if (CutToWholeRows(l) && !Find(wnd)) return 0;
  TList* again = Find(wnd);
  if (!again) return 0;
  // A taller list may now hold more rows, so the top is pulled back to the largest top that still
  // fills it.
  again->Top = std::min(again->Top, std::max(0, MaxTop(*again)));
  UpdateScrollBar(*again);
  Redraw(*again);
  return 0;
}

LRESULT WMSetFont(TList& l, const TWindowMessage& m) {
  // The handle is only stored; the list does not delete it.
  l.Font = reinterpret_cast<HFONT>(m.WParam);
  l.Widths.SetFont(l.Font ? l.Font : DefaultControlFont());
  // The low word of LParam asks for a redraw.
  if (m.LParamLo()) Redraw(l);
  return 0;
}

LRESULT WMGetFont(TList& l, const TWindowMessage&) { return reinterpret_cast<LRESULT>(l.Font); }

LRESULT WMSetFocus(TList& l, const TWindowMessage&) {
  l.Focus = true;
  // The repaint draws or removes the focus rectangle.
  Redraw(l);
  Notify(l, LBN_SETFOCUS);
  return 0;
}

LRESULT WMKillFocus(TList& l, const TWindowMessage&) {
  l.Focus = false;
  // Losing the focus ends any drag.
  l.Tracking = false;
  Redraw(l);
  Notify(l, LBN_KILLFOCUS);
  return 0;
}

LRESULT WMEnable(TList& l, const TWindowMessage&) {
  Redraw(l);
  return 0;
}

// Keys, the mouse and scrolling.

LRESULT WMKeyDown(TList& l, const TWindowMessage& m) {
  OnKey(l, static_cast<Word>(m.WParam));
  return 0;
}

LRESULT WMChar(TList& l, const TWindowMessage& m) {
  OnChar(l, static_cast<Char>(m.WParam));
  return 0;
}

LRESULT WMLButtonDown(TList& l, const TWindowMessage& m) {
  OnMouseDown(l, m.Point(), m.WParam);
  return 0;
}

LRESULT WMMouseMove(TList& l, const TWindowMessage& m) {
  OnMouseMove(l, m.Point());
  return 0;
}

LRESULT WMLButtonUp(TList& l, const TWindowMessage& m) {
  OnMouseUp(l, m.Point());
  return 0;
}

LRESULT WMLButtonDblClk(TList& l, const TWindowMessage& m) {
  // In a drop-down a double click chooses and closes it.
  if (l.Popup) {
    ComboListDismiss(l.Combo, true);
    return 0;
  }
  // LBN_DBLCLK is sent only for a double click on an item.
  if (Valid(l, ItemAt(l, m.Point()))) Notify(l, LBN_DBLCLK);
  return 0;
}

LRESULT WMCaptureChanged(TList& l, const TWindowMessage& m) {
  l.Tracking = false;
  // A visible drop-down that loses the capture to another window closes without a choice.
  if (l.Popup && IsWindowVisible(m.Wnd) && static_cast<HWND>(m.LParam) != m.Wnd) ComboListDismiss(l.Combo, false);
  return 0;
}

LRESULT WMMouseWheel(TList& l, const TWindowMessage& m) {
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  // One wheel notch moves the set number of lines: a delta of 240 with 3 lines scrolls up 6 items.
  SetTop(l, l.Top - m.WheelDelta() / WHEEL_DELTA * static_cast<Integer>(lines));
  return 0;
}

LRESULT WMVScroll(TList& l, const TWindowMessage& m) {
  switch (m.WParamLo()) {
    case SB_LINEUP: SetTop(l, l.Top - 1); break;
    case SB_LINEDOWN: SetTop(l, l.Top + 1); break;
    case SB_PAGEUP: SetTop(l, l.Top - PageSize(l)); break;
    case SB_PAGEDOWN: SetTop(l, l.Top + PageSize(l)); break;
    case SB_TOP: SetTop(l, 0); break;
    // The bottom passes the count and lets SetTop clamp it to the largest top.
    case SB_BOTTOM: SetTop(l, Count(l)); break;
    case SB_THUMBTRACK:
    // The thumb position comes from the high word of WParam, so it holds only 16 bits.
    case SB_THUMBPOSITION: SetTop(l, m.WParamHi()); break;
    default: break;
  }
  return 0;
}

// Items.

LRESULT LBAddString(TList& l, const TWindowMessage& m) {
  // LBS_SORT decides where the text goes; the answer is its index.
  Integer i = InsertAt(l, -1, TextArg(m), (StyleOf(l) & LBS_SORT) != 0);
  if (TList* again = Find(m.Wnd)) {
    UpdateScrollBar(*again);
    Redraw(*again);
  }
  return i;
}

// -1 appends; an index past the count is refused; this never sorts, even in an LBS_SORT list.
LRESULT LBInsertString(TList& l, const TWindowMessage& m) {
  Integer iw = m.WParamInt();
  if (iw < -1 || iw > Count(l)) return LB_ERR;
  Integer i = InsertAt(l, iw, TextArg(m), false);
  if (TList* again = Find(m.Wnd)) {
    UpdateScrollBar(*again);
    Redraw(*again);
  }
  return i;
}

LRESULT LBDeleteString(TList& l, const TWindowMessage& m) {
  if (!Valid(l, m.WParamInt())) return LB_ERR;
  DeleteAt(l, m.WParamInt());
  UpdateScrollBar(l);
  Redraw(l);
  // The answer is the number of items left.
  return Count(l);
}

LRESULT LBResetContent(TList& l, const TWindowMessage&) {
  l.Items.clear();
  l.Cur = -1;
  l.Caret = 0;
  l.Anchor = -1;
  l.Top = 0;
  UpdateScrollBar(l);
  Redraw(l);
  return 0;
}

LRESULT LBInitStorage(TList& l, const TWindowMessage& m) {
  // The answer is the new capacity, not the count.
  l.Items.reserve(l.Items.size() + m.WParam);
  return static_cast<LRESULT>(l.Items.capacity());
}

LRESULT LBGetCount(TList& l, const TWindowMessage&) { return Count(l); }

LRESULT LBGetText(TList& l, const TWindowMessage& m) {
  Integer iw = m.WParamInt();
  if (!Valid(l, iw)) return LB_ERR;
  const String& t = l.Items[iw].Text;
  if (auto* buf = reinterpret_cast<Char*>(m.LParam)) {
    // The buffer receives the text and a terminating zero, size plus 1 characters; a null buffer
    // only gets the length.
    std::copy(t.begin(), t.end(), buf);
    buf[t.size()] = 0;
  }
  return static_cast<LRESULT>(t.size());
}

LRESULT LBGetTextLen(TList& l, const TWindowMessage& m) {
  Integer iw = m.WParamInt();
  return Valid(l, iw) ? static_cast<LRESULT>(l.Items[iw].Text.size()) : LB_ERR;
}

LRESULT LBGetItemData(TList& l, const TWindowMessage& m) {
  Integer iw = m.WParamInt();
  return Valid(l, iw) ? static_cast<LRESULT>(l.Items[iw].Data) : LB_ERR;
}

LRESULT LBSetItemData(TList& l, const TWindowMessage& m) {
  if (!Valid(l, m.WParamInt())) return LB_ERR;
  l.Items[m.WParamInt()].Data = static_cast<ULONG_PTR>(m.LParam);
  return 0;
}

// LB_FINDSTRING and LB_FINDSTRINGEXACT.
LRESULT LBFindString(TList& l, const TWindowMessage& m) {
  // WParam is the item the search starts after, -1 for the whole list.
  Integer i = FindItem(l, m.WParamInt(), TextArg(m), m.Msg == LB_FINDSTRINGEXACT);
  return i < 0 ? LB_ERR : i;
}

// The selection.

LRESULT LBSetCurSel(TList& l, const TWindowMessage& m) {
  Integer iw = m.WParamInt();
  // A multiple selection refuses it; an invalid index (-1 among them) clears the selection and
  // still answers LB_ERR; no notification is sent either way.
  if (MultiSel(l)) return LB_ERR;
  if (!Valid(l, iw)) {
    if (l.Cur != -1) {
      l.Cur = -1;
      Redraw(l);
    }
    return LB_ERR;
  }
  l.Cur = iw;
  l.Caret = iw;
  ShowItem(l, iw);
  Redraw(l);
  return iw;
}

LRESULT LBGetCurSel(TList& l, const TWindowMessage&) {
  // A multiple selection reports its caret instead.
  if (MultiSel(l)) return Valid(l, l.Caret) ? l.Caret : LB_ERR;
  return l.Cur;
}

LRESULT LBSetSel(TList& l, const TWindowMessage& m) {
  if (!MultiSel(l)) return LB_ERR;
  Integer i = m.LParamInt();
  // LParam -1 sets every flag and leaves caret and anchor; one item moves both to it.
  if (i == -1) {
    for (auto& it : l.Items) it.Selected = m.WParam != 0;
  } else {
    if (!Valid(l, i)) return LB_ERR;
    l.Items[i].Selected = m.WParam != 0;
    l.Caret = i;
    l.Anchor = i;
  }
  Redraw(l);
  return 0;
}

LRESULT LBGetSel(TList& l, const TWindowMessage& m) {
  Integer iw = m.WParamInt();
  if (!Valid(l, iw)) return LB_ERR;
  return MultiSel(l) ? (l.Items[iw].Selected ? 1 : 0) : (l.Cur == iw ? 1 : 0);
}

LRESULT LBGetSelCount(TList& l, const TWindowMessage&) {
  if (!MultiSel(l)) return LB_ERR;
  return std::count_if(l.Items.begin(), l.Items.end(), [](const TItem& it) { return it.Selected; });
}

LRESULT LBGetSelItems(TList& l, const TWindowMessage& m) {
  if (!MultiSel(l)) return LB_ERR;
  auto* out = reinterpret_cast<int*>(m.LParam);
  Integer n = 0;
  // At most WParam indexes are written; a null buffer still counts them.
  for (Integer i = 0; i < Count(l) && n < m.WParamInt(); ++i)
    if (l.Items[i].Selected) {
      if (out) out[n] = i;
      ++n;
    }
  return n;
}

// LB_SELITEMRANGE (a flag, a range in LParam's words) and LB_SELITEMRANGEEX
// (from WParam to LParam; backwards deselects).
LRESULT LBSelItemRange(TList& l, const TWindowMessage& m) {
  if (!MultiSel(l)) return LB_ERR;
  Integer a, b;
  bool sel = true;
  if (m.Msg == LB_SELITEMRANGE) {
    sel = m.WParam != 0;
    // The low and high words of LParam are the two ends, 2 and 5 for a range from 2 to 5, in
    // either order.
    a = m.LParamLo();
    b = m.LParamHi();
  } else {
    a = m.WParamInt();
    b = m.LParamInt();
    // LB_SELITEMRANGEEX with 5 and 2 deselects items 2 to 5.
    if (a > b) {
      std::swap(a, b);
      sel = false;
    }
  }
  // The range is clipped to the items present.
  for (Integer i = std::max(0, std::min(a, b)); i <= std::max(a, b) && i < Count(l); ++i) l.Items[i].Selected = sel;
  Redraw(l);
  return 0;
}

LRESULT LBSetAnchorIndex(TList& l, const TWindowMessage& m) {
  if (!Valid(l, m.WParamInt())) return LB_ERR;
  l.Anchor = m.WParamInt();
  return 0;
}

LRESULT LBGetAnchorIndex(TList& l, const TWindowMessage&) { return l.Anchor; }

LRESULT LBSetCaretIndex(TList& l, const TWindowMessage& m) {
  Integer iw = m.WParamInt();
  if (!Valid(l, iw)) return LB_ERR;
  l.Caret = iw;
  // In a single selection the caret index is the selection too.
  if (!MultiSel(l)) l.Cur = iw;
  ShowItem(l, iw);
  Redraw(l);
  return 0;
}

// A single selection with nothing selected reports 0.
LRESULT LBGetCaretIndex(TList& l, const TWindowMessage&) { return MultiSel(l) ? l.Caret : std::max(l.Cur, 0); }

LRESULT LBSelectString(TList& l, const TWindowMessage& m) {
  // A prefix search from after WParam; a multiple selection gains the item without losing the
  // others.
  Integer i = FindItem(l, m.WParamInt(), TextArg(m), false);
  if (i < 0) return LB_ERR;
  if (MultiSel(l)) {
    l.Items[i].Selected = true;
    l.Caret = i;
  } else {
    l.Cur = i;
    l.Caret = i;
  }
  ShowItem(l, i);
  Redraw(l);
  return i;
}

// Geometry.

LRESULT LBGetTopIndex(TList& l, const TWindowMessage&) { return l.Top; }

LRESULT LBSetTopIndex(TList& l, const TWindowMessage& m) {
  Integer iw = m.WParamInt();
  // An empty list takes any index of 0 or more, which SetTop turns into 0.
  if (iw < 0 || (iw >= Count(l) && Count(l) > 0)) return LB_ERR;
  SetTop(l, iw);
  return 0;
}

LRESULT LBGetItemRect(TList& l, const TWindowMessage& m) {
  Integer iw = m.WParamInt();
  // Index 0 on an empty list still writes the would-be first row's rectangle but answers LB_ERR;
  // the list box control reads its row height from that rectangle.
  if (iw < 0 || iw >= std::max(1, Count(l))) return LB_ERR;
  if (auto* r = reinterpret_cast<RECT*>(m.LParam)) *r = ItemRect(l, iw);
  return Valid(l, iw) ? 0 : LB_ERR;
}

LRESULT LBSetItemHeight(TList& l, const TWindowMessage& m) {
  Integer h = m.LParamLo();
  // Heights are taken from 1 to 255; a variable list sets the one item's height, other lists set
  // every row's.
  if (h <= 0 || h > 255) return LB_ERR;
  if (Variable(l)) {
    if (!Valid(l, m.WParamInt())) return LB_ERR;
    l.Items[m.WParamInt()].Height = h;
  } else {
    l.ItemH = h;
  }
  UpdateScrollBar(l);
  Redraw(l);
  return 0;
}

LRESULT LBGetItemHeight(TList& l, const TWindowMessage& m) {
  Integer iw = m.WParamInt();
  return Variable(l) && Valid(l, iw) ? HeightOf(l, iw) : FixedHeight(l);
}

LRESULT LBItemFromPoint(TList& l, const TWindowMessage& m) {
  bool outside = false;
  Integer i = ItemAt(l, m.Point(), &outside);
  // The low word is the item, the high word 1 when the point is outside the client area; an empty
  // list answers item 0, outside.
  if (i < 0) return MAKELRESULT(0, 1);
  return MAKELRESULT(static_cast<Word>(i), outside ? 1 : 0);
}

LRESULT LBSetHorizontalExtent(TList& l, const TWindowMessage& m) {
  l.HExtent = m.WParamInt();
  return 0;
}

LRESULT LBGetHorizontalExtent(TList& l, const TWindowMessage&) { return l.HExtent; }

LRESULT WMSetRedraw(TList& l, const TWindowMessage& m) {
  // The flag is set before the default handling, and the bar is brought up to date once redrawing
  // is turned back on.
  l.Frozen = m.WParam == 0;
  const HWND wnd = l.Wnd;
  const LRESULT r = DefWindowProcW(wnd, m.Msg, m.WParam, m.LParam);
  if (TList* again = Find(wnd); again && !again->Frozen) UpdateScrollBar(*again);
  return r;
}

// Unlisted messages (WM_CREATE, LB_GETLOCALE, LB_SETLOCALE...) go to
// DefWindowProcW, which answers 0.
constexpr auto kListMessages = WindowMessageTable<TList>({
    {WM_PAINT, WMPaint},
    {WM_ERASEBKGND, Answer<TList, 1>},
    {WM_SIZE, WMSize},
    {WM_SETREDRAW, WMSetRedraw},
    {WM_SETFONT, WMSetFont},
    {WM_GETFONT, WMGetFont},
    {WM_SETFOCUS, WMSetFocus},
    {WM_KILLFOCUS, WMKillFocus},
    {WM_ENABLE, WMEnable},
    {WM_GETDLGCODE, Answer<TList, DLGC_WANTARROWS | DLGC_WANTCHARS>},
    {WM_KEYDOWN, WMKeyDown},
    {WM_CHAR, WMChar},
    {WM_LBUTTONDOWN, WMLButtonDown},
    {WM_MOUSEMOVE, WMMouseMove},
    {WM_LBUTTONUP, WMLButtonUp},
    {WM_LBUTTONDBLCLK, WMLButtonDblClk},
    {WM_CAPTURECHANGED, WMCaptureChanged},
    {WM_MOUSEWHEEL, WMMouseWheel},
    {WM_VSCROLL, WMVScroll},
    {LB_ADDSTRING, LBAddString},
    {LB_INSERTSTRING, LBInsertString},
    {LB_DELETESTRING, LBDeleteString},
    {LB_RESETCONTENT, LBResetContent},
    {LB_INITSTORAGE, LBInitStorage},
    {LB_GETCOUNT, LBGetCount},
    {LB_GETTEXT, LBGetText},
    {LB_GETTEXTLEN, LBGetTextLen},
    {LB_GETITEMDATA, LBGetItemData},
    {LB_SETITEMDATA, LBSetItemData},
    {LB_SETCURSEL, LBSetCurSel},
    {LB_GETCURSEL, LBGetCurSel},
    {LB_SETSEL, LBSetSel},
    {LB_GETSEL, LBGetSel},
    {LB_GETSELCOUNT, LBGetSelCount},
    {LB_GETSELITEMS, LBGetSelItems},
    {LB_SELITEMRANGE, LBSelItemRange},
    {LB_SELITEMRANGEEX, LBSelItemRange},
    {LB_SETANCHORINDEX, LBSetAnchorIndex},
    {LB_GETANCHORINDEX, LBGetAnchorIndex},
    {LB_SETCARETINDEX, LBSetCaretIndex},
    {LB_GETCARETINDEX, LBGetCaretIndex},
    {LB_FINDSTRING, LBFindString},
    {LB_FINDSTRINGEXACT, LBFindString},
    {LB_SELECTSTRING, LBSelectString},
    {LB_GETTOPINDEX, LBGetTopIndex},
    {LB_SETTOPINDEX, LBSetTopIndex},
    {LB_GETITEMRECT, LBGetItemRect},
    {LB_SETITEMHEIGHT, LBSetItemHeight},
    {LB_GETITEMHEIGHT, LBGetItemHeight},
    {LB_ITEMFROMPOINT, LBItemFromPoint},
    {LB_SETHORIZONTALEXTENT, LBSetHorizontalExtent},
    {LB_GETHORIZONTALEXTENT, LBGetHorizontalExtent},
    // Columns and tab stops are not drawn; they are taken as set.
    {LB_SETCOLUMNWIDTH, Answer<TList, TRUE>},
    {LB_SETTABSTOPS, Answer<TList, TRUE>},
});

}  // namespace

LRESULT ListBoxWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The state goes on WM_NCDESTROY, the last message a window gets.
  if (msg == WM_NCDESTROY) {
    Lists().erase(wnd);
    return DefWindowProcW(wnd, msg, wParam, lParam);
  }
  TList* found = Find(wnd);
  // The first message for a live window makes its state; messages for a dead handle are answered
  // 0.
  if (!found) {
    if (!IsWindow(wnd)) return 0;
    found = &Make(wnd);
  }
  return kListMessages.Dispatch(*found, TWindowMessage(wnd, msg, wParam, lParam));
}

// May come before the list's first message, so it makes the state too; from then on colours,
// notifications and owner drawing go through the combo box.
void AttachComboList(HWND list, HWND combo, bool popup) {
  TList* l = Find(list);
  if (!l) {
    if (!IsWindow(list)) return;
    l = &Make(list);
  }
  l->Combo = combo;
  l->Popup = popup;
}

void RegisterListBoxClass() {
  const HCURSOR arrow = LoadCursorW(0, IDC_ARROW);
  // One window procedure serves both classes; the drop-down's class adds save bits and a drop
  // shadow for the popup.
  RegisterClassOnce({.style = CS_DBLCLKS | CS_PARENTDC | CS_GLOBALCLASS,
                     .lpfnWndProc = ListBoxWindowProc,
                     .hCursor = arrow,
                     .lpszClassName = u"LISTBOX"});
  RegisterClassOnce({.style = CS_DBLCLKS | CS_SAVEBITS | CS_DROPSHADOW | CS_GLOBALCLASS,
                     .lpfnWndProc = ListBoxWindowProc,
                     .hCursor = arrow,
                     .lpszClassName = u"ComboLBox"});
}

}  // namespace ui
