// TrackPopupMenu: the popup windows of an open menu, their painting, and
// the modal menu loop that takes the mouse and the keyboard while it runs.
#include <algorithm>

#include "platform/core/SysUtils.h"
#include "platform/ui/menus/MenuBar.h"
#include "platform/ui/menus/MenuCore.h"
#include "platform/ui/menus/MenuTable.h"
#include "platform/ui/winsys/Backend.h"
#include "platform/ui/winsys/ClassRegistration.h"

namespace ui::menus {

namespace {

String LabelOf(const String& text) {
  auto tab = text.find(u'\t');
  return tab == String::npos ? text : text.substr(0, tab);
}
// The text after the first tab, or an empty string when there is no tab.
String ShortCutPartOf(const String& text) {
  auto tab = text.find(u'\t');
  return tab == String::npos ? String() : text.substr(tab + 1);
}

Integer TextWidth(HDC dc, const String& s, UINT extra) {
  // Empty text measures 0 without calling DrawTextW. Shortcuts pass DT_NOPREFIX, so an '&' in them
  // counts as a character.
  if (s.empty()) return 0;
  RECT r{0, 0, 0, 0};
  DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &r, DT_CALCRECT | DT_SINGLELINE | extra);
  return r.Right - r.Left;
}

}  // namespace

// Width is check column + label + gap and shortcut (when present) + arrow column: a label of 60
// and a shortcut of 40 give 20 + 60 + 16 + 40 + 16 = 152. Height is at least the system menu
// height and at least the font height plus 4. A separator is 0 wide; the widest item of its column
// sets the real width.
TSize MeasureStandardItem(HDC dc, const String& text, bool separator, bool bold) {
  if (separator) return {0, kSeparatorHeight};
  HGDIOBJ old = SelectObject(dc, GuiFont(bold));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  Integer w = kCheckWidth + TextWidth(dc, LabelOf(text), 0);
  String sc = ShortCutPartOf(text);
  if (!sc.empty()) w += kShortCutGap + TextWidth(dc, sc, DT_NOPREFIX);
  w += kArrowWidth;
  SelectObject(dc, old);
  return {w, std::max<Integer>(GetSystemMetrics(SM_CYMENU), tm.tmHeight + 4)};
}

void DrawStandardItem(HDC dc, const TRect& rect, const String& text, bool separator, UINT state, bool radio,
                      bool subMenu, bool imageDrawn, bool rightToLeft) {
  RECT r = rect;
  // Every horizontal position is laid out left to right and mirrored inside
  // the item for a right-to-left menu.
  auto span = [&](int a, int b) {
    // Mirrors a horizontal range inside the item: with Left 10 and Right 110, span(30, 50) becomes
    // 70 to 90. Top and bottom are left at 0 and set by each caller.
    return rightToLeft ? RECT{r.Left + r.Right - b, 0, r.Left + r.Right - a, 0} : RECT{a, 0, b, 0};
  };
  if (separator) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_MENU));
    // Two one-pixel lines, shadow over highlight, centered in the item.
    int y = (r.Top + r.Bottom) / 2 - 1;
    RECT a{r.Left + 1, y, r.Right - 1, y + 1};
    RECT b{r.Left + 1, y + 1, r.Right - 1, y + 2};
    FillRect(dc, &a, GetSysColorBrush(COLOR_BTNSHADOW));
    FillRect(dc, &b, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    return;
  }
  bool selected = state & ODS_SELECTED;
  bool grayed = state & (ODS_GRAYED | ODS_DISABLED);
  FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
  COLORREF fore = GetSysColor(grayed ? COLOR_GRAYTEXT : (selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
  int cy = (r.Top + r.Bottom) / 2;
  auto fill = [&](HBRUSH br, int x0, int y0, int x1, int y1) {
    RECT p = span(x0, x1);
    p.Top = y0;
    p.Bottom = y1;
    FillRect(dc, &p, br);
  };
  // The check mark is skipped when an image already fills the check column.
  if ((state & ODS_CHECKED) && !imageDrawn) {
    // The brush takes the text color, so the mark turns gray or highlight-colored along with the
    // text; it is deleted after use.
    HBRUSH br = CreateSolidBrush(fore);
    if (radio) {
      RECT e = span(r.Left + 7, r.Left + 14);
      HGDIOBJ ob = SelectObject(dc, br);
      HGDIOBJ op = SelectObject(dc, GetStockObject(NULL_PEN));
      Ellipse(dc, e.Left, cy - 3, e.Right, cy + 4);
      SelectObject(dc, op);
      SelectObject(dc, ob);
    } else {
      // A tick: two strokes three pixels thick.
      int x = r.Left + 6;
      for (int i = 0; i < 3; ++i) fill(br, x + i, cy - 1 + i, x + i + 1, cy + 2 + i);
      for (int i = 0; i < 4; ++i) fill(br, x + 3 + i, cy + 1 - i, x + 4 + i, cy + 4 - i);
    }
    DeleteObject(br);
  }
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(dc, fore);
  // The default item is drawn in the bold font.
  HGDIOBJ oldFont = SelectObject(dc, GuiFont(state & ODS_DEFAULT));
  RECT tr = span(r.Left + kCheckWidth, r.Right - kArrowWidth);
  tr.Top = r.Top;
  tr.Bottom = r.Bottom;
  // Mirrored, the caption sits at the right and is read right to left, and the shortcut moves to
  // the left.
  UINT lead = rightToLeft ? DT_RIGHT | DT_RTLREADING : DT_LEFT;
  UINT trail = rightToLeft ? DT_LEFT | DT_RTLREADING : DT_RIGHT;
  String label = LabelOf(text);
  UINT hide = (state & ODS_NOACCEL) ? DT_HIDEPREFIX : 0;
  DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &tr, DT_SINGLELINE | DT_VCENTER | lead | hide);
  String sc = ShortCutPartOf(text);
  if (!sc.empty())
    DrawTextW(dc, sc.c_str(), static_cast<int>(sc.size()), &tr, DT_SINGLELINE | DT_VCENTER | trail | DT_NOPREFIX);
  SelectObject(dc, oldFont);
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  if (subMenu) {
    // The arrow points away from the text: right, or left when mirrored.
    HBRUSH br = CreateSolidBrush(fore);
    int x = r.Right - kArrowWidth / 2 - 2;
    // Four columns of heights 7, 5, 3 and 1 around cy form a triangle; fill mirrors it through
    // span.
    for (int i = 0; i < 4; ++i) fill(br, x + i, cy - 3 + i, x + i + 1, cy + 4 - i);
    DeleteObject(br);
  }
}

namespace {

constexpr const Char* kMenuClass = u"#32768";

// One open popup window. Sel -1 means no selection. Rects run parallel to the menu's items, and
// Dirty asks for a new measure before the loop takes its next message.
struct TLevel {
  HMENU Menu = 0;
  HWND Wnd = 0;
  int Sel = -1;
  std::vector<TRect> Rects;     // client coordinates; empty rect: not shown
  std::vector<Integer> BarLines;  // x of the lines of bar breaks
  TSize Size{};
  bool Dirty = false;
};

// State of one loop run. Done ends the loop; Chosen and ChosenId carry the result. Ending keeps
// the window's capture handling from ending the loop while it is torn down. Bar is set only for a
// bar item's submenu and receives how that submenu ended.
struct TTracker {
  HWND Owner = 0;
  UINT Flags = 0;
  std::vector<TLevel> Levels;
  bool Done = false;
  bool Chosen = false;
  UINT ChosenId = 0;
  bool Ending = false;
  TBarLink* Bar = nullptr;  // the submenu of a bar item
  bool SelectFirst = false;
  bool Notify() const { return !(Flags & TPM_NONOTIFY); }
};

// The one running loop, or null. TrackPopupMenu and TrackBarPopup refuse to start while it is set,
// so loops never nest; the window procedure and the public calls reach the loop through it.
TTracker* Tracking = nullptr;

TLevel* LevelOfWindow(HWND w) {
  if (!Tracking) return nullptr;
  for (auto& l : Tracking->Levels)
    if (l.Wnd == w) return &l;
  return nullptr;
}

bool Selectable(const TItemRec& r) { return !(r.Type & MFT_SEPARATOR); }
bool Disabled(const TItemRec& r) { return (r.State & (MF_GRAYED | MF_DISABLED)) != 0; }

void Measure(TTracker& t, TLevel& l) {
  TMenuRec* m = FindMenu(l.Menu);
  l.Rects.clear();
  l.BarLines.clear();
  if (!m) return;
  HDC dc = GetDC(0);
  struct TCell {
    TSize Size;
  };
  std::vector<TSize> sizes;
  for (auto& it : m->Items) {
    TSize s{};
    if (it.Type & MFT_OWNERDRAW) {
      MEASUREITEMSTRUCT mi;
      mi.CtlType = ODT_MENU;
      mi.itemID = it.Id;
      mi.itemData = it.Data;
      mi.itemHeight = static_cast<UINT>(GetSystemMetrics(SM_CYMENU));
      // Owner-drawn items take their size from the owner's WM_MEASUREITEM, with the system menu
      // height as the preset height.
      if (t.Owner) SendMessageW(t.Owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mi));
      s = {static_cast<Integer>(mi.itemWidth), static_cast<Integer>(mi.itemHeight)};
    } else {
      s = MeasureStandardItem(dc, it.Text, (it.Type & MFT_SEPARATOR) != 0, (it.State & MFS_DEFAULT) != 0);
    }
    sizes.push_back(s);
  }
  ReleaseDC(0, dc);
  // Columns: a break starts a new one.
  std::vector<std::pair<std::size_t, std::size_t>> cols;  // [first, last)
  std::size_t start = 0;
  for (std::size_t i = 1; i <= m->Items.size(); ++i)
    if (i == m->Items.size() || (m->Items[i].Type & (MFT_MENUBREAK | MFT_MENUBARBREAK))) {
      cols.push_back({start, i});
      start = i;
    }
  l.Rects.assign(m->Items.size(), TRect{});
  Integer x = kFrame, maxH = 0;
  for (std::size_t c = 0; c < cols.size(); ++c) {
    auto [a, b] = cols[c];
    // A bar break adds a 4-pixel gap and a line at x + 1, which Paint draws.
    if (c > 0 && (m->Items[a].Type & MFT_MENUBARBREAK)) {
      l.BarLines.push_back(x + 1);
      x += 4;
    }
    Integer w = 0, y = kFrame;
    // All items of a column share the width of its widest one.
    for (std::size_t i = a; i < b; ++i) w = std::max(w, sizes[i].cx);
    for (std::size_t i = a; i < b; ++i) {
      l.Rects[i] = {x, y, x + w, y + sizes[i].cy};
      y += sizes[i].cy;
    }
    maxH = std::max(maxH, y);
    x += w;
  }
  l.Size = {x + kFrame, maxH + kFrame};
  // A menu with no items still gets a small window, 46 by 8.
  if (m->Items.empty()) l.Size = {2 * kFrame + 40, 2 * kFrame + 2};
}

TRect ScreenArea() { return Backend().ScreenRect(); }

void Place(TRect& r, const TRect& area) {
  // Right and bottom are pushed in first and left and top last, so a menu larger than the screen
  // keeps its top-left corner visible.
  if (r.Right > area.Right) OffsetRect(&r, area.Right - r.Right, 0);
  if (r.Bottom > area.Bottom) OffsetRect(&r, 0, area.Bottom - r.Bottom);
  if (r.Left < area.Left) OffsetRect(&r, area.Left - r.Left, 0);
  if (r.Top < area.Top) OffsetRect(&r, 0, area.Top - r.Top);
}

void Paint(HWND wnd);
LRESULT MenuWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT:
      Paint(wnd);
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client area, so erasing is skipped.
      return 1;
    case WM_MOUSEACTIVATE:
      // A click on a popup does not activate it, so the owner keeps the focus.
      return MA_NOACTIVATE;
    case WM_CANCELMODE:
      if (Tracking && LevelOfWindow(wnd)) Tracking->Done = true;
      return 0;
    case WM_CAPTURECHANGED:
      // The capture going to a window that is not one of the levels ends the loop; finish sets
      // Ending so that its own release does not.
      if (Tracking && !Tracking->Ending && !LevelOfWindow(static_cast<HWND>(lParam))) Tracking->Done = true;
      return 0;
    default:
      return DefWindowProcW(wnd, msg, wParam, lParam);
  }
}

void RegisterMenuClass() {
  // Registered again on each OpenLevel, through RegisterClassOnce.
  RegisterClassOnce({.style = CS_DROPSHADOW | CS_SAVEBITS,
                     .lpfnWndProc = MenuWndProc,
                     .hCursor = LoadCursorW(0, IDC_ARROW),
                     .lpszClassName = kMenuClass});
}

void Paint(HWND wnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(wnd, &ps);
  TLevel* l = LevelOfWindow(wnd);
  RECT all;
  GetClientRect(wnd, &all);
  FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
  RECT frame = all;
  DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT);
  TMenuRec* m = l ? FindMenu(l->Menu) : nullptr;
  if (m) {
    for (Integer x : l->BarLines) {
      RECT a{x, kFrame, x + 1, all.Bottom - kFrame};
      RECT b{x + 1, kFrame, x + 2, all.Bottom - kFrame};
      FillRect(dc, &a, GetSysColorBrush(COLOR_BTNSHADOW));
      FillRect(dc, &b, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    }
    for (std::size_t i = 0; i < m->Items.size() && i < l->Rects.size(); ++i) {
      const TItemRec& it = m->Items[i];
      // The owner-draw state is built from the item's own flags and from the level's selection.
      UINT state = 0;
      if (static_cast<int>(i) == l->Sel) state |= ODS_SELECTED;
      if (it.State & MF_CHECKED) state |= ODS_CHECKED;
      if (it.State & MF_GRAYED) state |= ODS_GRAYED;
      if (it.State & MF_DISABLED) state |= ODS_DISABLED;
      if (it.State & MFS_DEFAULT) state |= ODS_DEFAULT;
      if (it.Type & MFT_OWNERDRAW) {
        DRAWITEMSTRUCT di;
        di.CtlType = ODT_MENU;
        di.itemID = it.Id;
        di.itemAction = ODA_DRAWENTIRE;
        di.itemState = state;
        // For ODT_MENU the menu handle goes in hwndItem.
        di.hwndItem = static_cast<HWND>(l->Menu);
        di.hDC = dc;
        di.rcItem = l->Rects[i];
        di.itemData = it.Data;
        // Saved and restored, so whatever the owner does to the DC does not carry over to the next
        // item.
        int saved = SaveDC(dc);
        if (Tracking && Tracking->Owner) SendMessageW(Tracking->Owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&di));
        RestoreDC(dc, saved);
      } else {
        // Standard items drawn by the loop are never mirrored and never have an image.
        DrawStandardItem(dc, l->Rects[i], it.Text, (it.Type & MFT_SEPARATOR) != 0, state,
                         (it.Type & MFT_RADIOCHECK) != 0, it.Sub != 0, false);
      }
    }
  }
  EndPaint(wnd, &ps);
}

void InvalidateItem(TLevel& l, int i) {
  // Ignores -1 and out-of-range indexes, so Select can invalidate the old and new selection
  // without checks.
  if (l.Wnd && i >= 0 && static_cast<std::size_t>(i) < l.Rects.size()) InvalidateRect(l.Wnd, &l.Rects[i], FALSE);
}

void NotifySelect(TTracker& t, TLevel& l) {
  if (!t.Notify() || !t.Owner) return;
  TMenuRec* m = FindMenu(l.Menu);
  if (!m || l.Sel < 0 || static_cast<std::size_t>(l.Sel) >= m->Items.size()) return;
  const TItemRec& it = m->Items[static_cast<std::size_t>(l.Sel)];
  // For a submenu item the low word carries its position rather than its id, and MF_POPUP is
  // added.
  UINT flags = MF_HILITE | (it.State & (MF_GRAYED | MF_DISABLED | MF_CHECKED)) | (it.Type & MFT_OWNERDRAW);
  Word id = static_cast<Word>(it.Id);
  if (it.Sub) {
    flags |= MF_POPUP;
    id = static_cast<Word>(l.Sel);
  }
  SendMessageW(t.Owner, WM_MENUSELECT, MAKEWPARAM(id, static_cast<Word>(flags)), static_cast<LPARAM>(l.Menu));
}

void Select(TTracker& t, std::size_t level, int index) {
  TLevel& l = t.Levels[level];
  // No repaint and no WM_MENUSELECT when the selection does not change.
  if (l.Sel == index) return;
  InvalidateItem(l, l.Sel);
  l.Sel = index;
  InvalidateItem(l, l.Sel);
  NotifySelect(t, l);
}

void CloseAfter(TTracker& t, std::size_t level) {
  while (t.Levels.size() > level + 1) {
    // A copy, because pop_back destroys the element. Levels close innermost first, each with its
    // own WM_UNINITMENUPOPUP.
    TLevel l = t.Levels.back();
    t.Levels.pop_back();
    if (l.Wnd) DestroyWindow(l.Wnd);
    if (t.Notify() && t.Owner) SendMessageW(t.Owner, WM_UNINITMENUPOPUP, static_cast<WPARAM>(l.Menu), 0);
  }
}

bool OpenLevel(TTracker& t, HMENU menu, TPoint pos, int parentIndex, const TRect* parentItem) {
  if (!FindMenu(menu)) return false;
  // WM_INITMENUPOPUP comes before the measure, so the owner can still change the items.
  if (t.Notify() && t.Owner)
    SendMessageW(t.Owner, WM_INITMENUPOPUP, static_cast<WPARAM>(menu),
                 MAKELPARAM(static_cast<Word>(std::max(parentIndex, 0)), 0));
  // The owner may have ended the loop or destroyed the menu while handling that message.
  if (t.Done || !FindMenu(menu)) return false;
  TLevel l;
  l.Menu = menu;
  Measure(t, l);
  TRect area = ScreenArea();
  TRect r{};
  if (parentItem) {
    // To the right of the parent item, or to its left when there is no room.
    r = Bounds(parentItem->Right - kFrame, parentItem->Top - kFrame, l.Size.cx, l.Size.cy);
    if (r.Right > area.Right) r = Bounds(parentItem->Left - l.Size.cx + kFrame, parentItem->Top - kFrame, l.Size.cx, l.Size.cy);
    if (r.Bottom > area.Bottom) OffsetRect(&r, 0, area.Bottom - r.Bottom);
  } else {
    Integer x = pos.X, y = pos.Y;
    // The alignment flags are measured from the point: TPM_RIGHTALIGN at x = 500 with a width of
    // 120 starts the menu at 380.
    if (t.Flags & TPM_CENTERALIGN) x -= l.Size.cx / 2;
    else if (t.Flags & TPM_RIGHTALIGN) x -= l.Size.cx;
    if (t.Flags & TPM_VCENTERALIGN) y -= l.Size.cy / 2;
    else if (t.Flags & TPM_BOTTOMALIGN) y -= l.Size.cy;
    r = Bounds(x, y, l.Size.cx, l.Size.cy);
    // A menu that does not fit opens on the other side of the point.
    if (r.Right > area.Right && x - l.Size.cx >= area.Left) OffsetRect(&r, -l.Size.cx, 0);
    if (r.Bottom > area.Bottom && y - l.Size.cy >= area.Top) OffsetRect(&r, 0, -l.Size.cy);
  }
  Place(r, area);
  RegisterMenuClass();
  // Owned by the owner's top-level window, with topmost and no-activate styles, so it shows above
  // the owner without taking the focus.
  HWND ownerRoot = t.Owner ? GetAncestor(t.Owner, GA_ROOT) : 0;
  l.Wnd = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kMenuClass, u"", WS_POPUP, r.Left, r.Top,
                          r.Width(), r.Height(), ownerRoot, 0, 0, nullptr);
  if (!l.Wnd) return false;
  t.Levels.push_back(l);
  SetWindowPos(l.Wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  return true;
}

// Opens the submenu of the selected item of a level (selecting its first
// item when asked).
void OpenSub(TTracker& t, std::size_t level, bool selectFirst) {
  // l stays valid here because closing levels only pops deeper ones; the selected position also
  // serves as the parent index for WM_INITMENUPOPUP.
  TLevel& l = t.Levels[level];
  TMenuRec* m = FindMenu(l.Menu);
  if (!m || l.Sel < 0 || static_cast<std::size_t>(l.Sel) >= m->Items.size()) return;
  const TItemRec& it = m->Items[static_cast<std::size_t>(l.Sel)];
  if (!it.Sub || Disabled(it)) return;
  // A submenu that is already open stays open; it only gets its first item selected when asked and
  // nothing is selected in it yet.
  if (t.Levels.size() > level + 1 && t.Levels[level + 1].Menu == it.Sub) {
    if (selectFirst && t.Levels[level + 1].Sel < 0) {
      TMenuRec* sm = FindMenu(it.Sub);
      for (std::size_t i = 0; sm && i < sm->Items.size(); ++i)
        if (Selectable(sm->Items[i])) {
          Select(t, level + 1, static_cast<int>(i));
          break;
        }
    }
    return;
  }
  // Any other deeper submenus are closed first.
  CloseAfter(t, level);
  RECT wr;
  GetWindowRect(l.Wnd, &wr);
  TRect item = l.Rects[static_cast<std::size_t>(l.Sel)];
  // The item's client rect becomes a screen rect, which OpenLevel uses for placement.
  OffsetRect(&item, wr.Left, wr.Top);
  if (!OpenLevel(t, it.Sub, {}, l.Sel, &item)) return;
  if (selectFirst) {
    TMenuRec* sm = FindMenu(it.Sub);
    for (std::size_t i = 0; sm && i < sm->Items.size(); ++i)
      if (Selectable(sm->Items[i])) {
        Select(t, t.Levels.size() - 1, static_cast<int>(i));
        break;
      }
  }
}

void Choose(TTracker& t, UINT id) {
  t.Chosen = true;
  t.ChosenId = id;
  t.Done = true;
}

// Acts on an item as Enter or its hotkey does.
void Activate(TTracker& t, std::size_t level, int index) {
  // The item is selected even when it is a separator or disabled, but only an enabled item opens
  // or is chosen.
  TMenuRec* m = FindMenu(t.Levels[level].Menu);
  if (!m || index < 0 || static_cast<std::size_t>(index) >= m->Items.size()) return;
  Select(t, level, index);
  const TItemRec& it = m->Items[static_cast<std::size_t>(index)];
  if (!Selectable(it) || Disabled(it)) return;
  if (it.Sub) OpenSub(t, level, true);
  else Choose(t, it.Id);
}

int LevelAt(TTracker& t, TPoint screen) {
  // The deepest level is checked first, since a submenu may cover its parent.
  for (int i = static_cast<int>(t.Levels.size()) - 1; i >= 0; --i) {
    RECT r;
    if (GetWindowRect(t.Levels[static_cast<std::size_t>(i)].Wnd, &r) && PtInRect(&r, screen)) return i;
  }
  return -1;
}

int ItemAt(TTracker& t, std::size_t level, TPoint screen) {
  TLevel& l = t.Levels[level];
  RECT wr;
  GetWindowRect(l.Wnd, &wr);
  TPoint p{screen.X - wr.Left, screen.Y - wr.Top};
  for (std::size_t i = 0; i < l.Rects.size(); ++i)
    if (PtInRect(&l.Rects[i], p)) return static_cast<int>(i);
  return -1;
}

bool IsMouseMessage(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}
bool IsButtonDown(UINT m) {
  switch (m) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN: case WM_NCMBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: case WM_NCRBUTTONDBLCLK: case WM_NCMBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

void HandleMouse(TTracker& t, const MSG& m) {
  TPoint pt = m.pt;
  int li = LevelAt(t, pt);
  // The bar is checked only when the point is not over a popup.
  if (t.Bar && li < 0) {
    // Over the bar: another item switches submenus, a press on the open
    // one closes the menu.
    int bi = MenuBarItemAt(t.Bar->Wnd, pt);
    if (bi >= 0) {
      bool move = m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE;
      if (move && bi != t.Bar->Sel) {
        t.Bar->SwitchTo = bi;
        t.Done = true;
      } else if (IsButtonDown(m.message)) {
        // A press on the open item's own bar entry leaves SwitchTo at -1 and ToBar unset, so
        // TrackBar ends tracking.
        if (bi != t.Bar->Sel) t.Bar->SwitchTo = bi;
        t.Done = true;
      }
      return;
    }
  }
  if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
    if (li < 0) {
      // Off the menus: the deepest level forgets its selection unless it
      // is the parent of an open submenu.
      std::size_t last = t.Levels.size() - 1;
      Select(t, last, -1);
      return;
    }
    auto level = static_cast<std::size_t>(li);
    int i = ItemAt(t, level, pt);
    TMenuRec* mr = FindMenu(t.Levels[level].Menu);
    // A separator under the mouse counts as no item.
    if (i >= 0 && mr && !Selectable(mr->Items[static_cast<std::size_t>(i)])) i = -1;
    if (i != t.Levels[level].Sel) {
      // Moving onto empty space in a parent level keeps its selection, so the open submenu stays;
      // only the deepest level deselects.
      if (i >= 0 || t.Levels.size() == level + 1) {
        CloseAfter(t, level);
        Select(t, level, i);
        if (i >= 0) OpenSub(t, level, false);
      }
    } else if (i >= 0) {
      // Hovering the already selected item closes everything below its own submenu: with levels 0,
      // 1 and 2 open, hovering level 0's selection closes level 2 and keeps level 1.
      CloseAfter(t, level + 1 < t.Levels.size() ? level + 1 : level);
    }
    return;
  }
  if (IsButtonDown(m.message)) {
    if (li < 0) {
      // Being the last check in this branch, nothing after it sees the click.
      t.Done = true;  // a click outside closes the menu and goes no further
      return;
    }
    auto level = static_cast<std::size_t>(li);
    int i = ItemAt(t, level, pt);
    if (i >= 0) {
      TMenuRec* mr = FindMenu(t.Levels[level].Menu);
      // A press selects and opens; choosing waits for the release.
      if (mr && Selectable(mr->Items[static_cast<std::size_t>(i)])) {
        Select(t, level, i);
        OpenSub(t, level, false);
      }
    }
    return;
  }
  bool up = m.message == WM_LBUTTONUP || m.message == WM_RBUTTONUP;
  if (!up || li < 0) return;
  // Only left and right releases choose, the right one only with TPM_RIGHTBUTTON; middle buttons
  // never do.
  if (m.message == WM_RBUTTONUP && !(t.Flags & TPM_RIGHTBUTTON)) return;
  auto level = static_cast<std::size_t>(li);
  int i = ItemAt(t, level, pt);
  TMenuRec* mr = FindMenu(t.Levels[level].Menu);
  if (i < 0 || !mr) return;
  const TItemRec& it = mr->Items[static_cast<std::size_t>(i)];
  if (!Selectable(it) || it.Sub || Disabled(it)) return;
  Choose(t, it.Id);
}

Char UpperChar(Char c) {
  String s = AnsiUpperCase(String(1, c));
  return s.empty() ? c : s[0];
}

void HandleChar(TTracker& t, Char ch) {
  // Only the deepest level answers characters.
  std::size_t level = t.Levels.size() - 1;
  TLevel& l = t.Levels[level];
  TMenuRec* m = FindMenu(l.Menu);
  if (!m) return;
  std::vector<int> hits;
  Char want = UpperChar(ch);
  for (std::size_t i = 0; i < m->Items.size(); ++i) {
    String hk = GetHotkey(LabelOf(m->Items[i].Text));
    if (!hk.empty() && UpperChar(hk[0]) == want && Selectable(m->Items[i])) hits.push_back(static_cast<int>(i));
  }
  if (hits.size() == 1) {
    Activate(t, level, hits[0]);
    return;
  }
  if (hits.size() > 1) {
    // Several matches cycle from the one after the current selection: hits {1, 4, 6} with Sel 4
    // select 6, Sel 6 wraps to 1, and Sel -1 selects 1.
    auto next = std::upper_bound(hits.begin(), hits.end(), l.Sel);
    Select(t, level, next == hits.end() ? hits.front() : *next);
    return;
  }
  if (t.Notify() && t.Owner) {
    // With no match the owner answers through WM_MENUCHAR, which carries the character and
    // MF_POPUP.
    LRESULT r = SendMessageW(t.Owner, WM_MENUCHAR, MAKEWPARAM(ch, MF_POPUP), static_cast<LPARAM>(l.Menu));
    Word how = HIWORD(static_cast<DWORD_PTR>(r)), index = LOWORD(static_cast<DWORD_PTR>(r));
    // The owner may have ended the loop or closed levels while handling that message.
    if (t.Done || t.Levels.size() <= level) return;
    if (how == MNC_EXECUTE) return Activate(t, level, index);
    if (how == MNC_SELECT) return Select(t, level, index);
    if (how == MNC_CLOSE) {
      t.Done = true;
      return;
    }
  }
  // Also reached when the owner gives MNC_IGNORE, or when there is no owner to ask.
  MessageBeep(0);
}

void MoveSelection(TTracker& t, int step) {
  std::size_t level = t.Levels.size() - 1;
  TLevel& l = t.Levels[level];
  TMenuRec* m = FindMenu(l.Menu);
  if (!m || m->Items.empty()) return;
  int n = static_cast<int>(m->Items.size());
  int i = l.Sel;
  // With nothing selected, Down starts from the first item and Up from the last. Separators are
  // skipped; disabled items can be selected.
  if (i < 0) i = step > 0 ? -1 : n;
  for (int k = 0; k < n; ++k) {
    i = ((i + step) % n + n) % n;
    if (Selectable(m->Items[static_cast<std::size_t>(i)])) {
      Select(t, level, i);
      return;
    }
  }
}

bool CanOpenSub(TTracker& t, std::size_t level) {
  TLevel& l = t.Levels[level];
  TMenuRec* m = FindMenu(l.Menu);
  if (!m || l.Sel < 0 || static_cast<std::size_t>(l.Sel) >= m->Items.size()) return false;
  const TItemRec& it = m->Items[static_cast<std::size_t>(l.Sel)];
  return it.Sub && !Disabled(it);
}

// Left/Right past the ends of a bar item's submenu: the next bar item.
void SwitchBar(TTracker& t, int step) {
  int n = MenuBarItemCount(t.Bar->Wnd);
  if (n <= 1) return;
  // Wraps over all bar positions: Sel 0 and step -1 with 4 items give 3. A bar with one item or
  // none does nothing.
  t.Bar->SwitchTo = ((t.Bar->Sel + step) % n + n) % n;
  t.Bar->SwitchByKey = true;
  t.Done = true;
}

void HandleKey(TTracker& t, const MSG& m) {
  if (m.message == WM_CHAR || m.message == WM_SYSCHAR) {
    HandleChar(t, static_cast<Char>(m.wParam));
    return;
  }
  if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) return;
  std::size_t last = t.Levels.size() - 1;
  switch (m.wParam) {
    case VK_ESCAPE:
      // Esc closes only the deepest submenu. At the top level it ends the loop and, for a bar
      // item's submenu, sends the bar back to bar mode.
      if (last > 0) CloseAfter(t, last - 1);
      else {
        if (t.Bar) t.Bar->ToBar = true;
        t.Done = true;
      }
      return;
    case VK_MENU:
    case VK_F10:
      // Alt and F10 end the whole menu; a bar also stops, since ToBar is not set.
      t.Done = true;
      return;
    case VK_UP:
      MoveSelection(t, -1);
      return;
    case VK_DOWN:
      MoveSelection(t, 1);
      return;
    case VK_LEFT:
      // Left closes the deepest submenu; at the top level of a bar submenu it moves to the
      // previous bar item.
      if (last > 0) CloseAfter(t, last - 1);
      else if (t.Bar) SwitchBar(t, -1);
      return;
    case VK_RIGHT:
      // Right opens the selected item's submenu with its first item selected; in a bar submenu
      // with nothing to open it moves to the next bar item.
      if (t.Bar && !CanOpenSub(t, last)) SwitchBar(t, 1);
      else OpenSub(t, last, true);
      return;
    case VK_RETURN:
      if (t.Levels[last].Sel >= 0) Activate(t, last, t.Levels[last].Sel);
      return;
    default:
      // Translated so characters come back as WM_CHAR and go to HandleChar.
      TranslateMessage(&m);
      return;
  }
}

void RefreshLevel(TTracker& t, TLevel& l) {
  Measure(t, l);
  RECT wr;
  GetWindowRect(l.Wnd, &wr);
  // Measured again with its top-left corner kept, then clamped to the screen.
  TRect r = Bounds(wr.Left, wr.Top, l.Size.cx, l.Size.cy);
  Place(r, ScreenArea());
  SetWindowPos(l.Wnd, 0, r.Left, r.Top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(l.Wnd, nullptr, TRUE);
  TMenuRec* m = FindMenu(l.Menu);
  // A selection beyond the new item count is dropped.
  if (m && l.Sel >= static_cast<int>(m->Items.size())) l.Sel = -1;
}

}  // namespace

void MenuChangedWhileOpen(HMENU menu) {
  if (!Tracking) return;
  for (auto& l : Tracking->Levels)
    if (l.Menu == menu) l.Dirty = true;
}

void MenuClosing(HMENU menu) {
  if (!Tracking) return;
  // A menu that is shown in any level ends the whole loop.
  for (auto& l : Tracking->Levels)
    if (l.Menu == menu) Tracking->Done = true;
}

}  // namespace ui::menus

using namespace ui::menus;

namespace ui::menus {
namespace {

// Set by TrackBar for the whole time a bar is tracked, including between its submenus.
bool BarLoop = false;  // a menu bar is being tracked

// Runs the menu loop of a tracker until it closes.
void RunTracker(TTracker& t, HMENU menu, int x, int y) {
  HWND owner = t.Owner;
  Tracking = &t;
  // Clears Tracking on every exit. MenuLoopEnded runs here only for a popup outside bar tracking,
  // since TrackBar calls it itself.
  struct TReset {
    ~TReset() {
      Tracking = nullptr;
      if (!BarLoop) MenuLoopEnded();
    }
  } reset;
  // The window that held the capture is told to cancel its mode before the menu takes the capture.
  if (HWND cap = GetCapture()) SendMessageW(cap, WM_CANCELMODE, 0, 0);
  ReleaseCapture();
  if (t.Notify() && owner) SendMessageW(owner, WM_ENTERMENULOOP, TRUE, 0);
  // Sets Ending before releasing the capture so the window procedure does not treat the release as
  // a reason to end. The owner is checked with IsWindow because it may be destroyed by now; a
  // WM_MENUSELECT with flags 0xFFFF and no menu announces the close.
  auto finish = [&] {
    t.Ending = true;
    if (!t.Levels.empty() && GetCapture() == t.Levels.front().Wnd) ReleaseCapture();
    if (!t.Levels.empty()) CloseAfter(t, 0);
    if (!t.Levels.empty()) {
      TLevel l = t.Levels.front();
      t.Levels.clear();
      if (l.Wnd) DestroyWindow(l.Wnd);
      if (t.Notify() && owner && IsWindow(owner)) SendMessageW(owner, WM_UNINITMENUPOPUP, static_cast<WPARAM>(l.Menu), 0);
    }
    if (t.Notify() && owner && IsWindow(owner)) {
      SendMessageW(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
      SendMessageW(owner, WM_EXITMENULOOP, TRUE, 0);
    }
  };
  try {
    // Stops at once if the first level could not open or the owner ended the loop during
    // WM_INITMENUPOPUP.
    if (OpenLevel(t, menu, {x, y}, 0, nullptr) && !t.Done) {
      if (t.SelectFirst) {
        TMenuRec* m = FindMenu(menu);
        for (std::size_t i = 0; m && i < m->Items.size(); ++i)
          if (Selectable(m->Items[i])) {
            Select(t, 0, static_cast<int>(i));
            break;
          }
      }
      // The first level holds the capture, so every mouse message comes to this loop.
      SetCapture(t.Levels.front().Wnd);
      ui::TModalScope scope(t.Levels.front().Wnd);
      while (!t.Done) {
        // Levels marked by MenuChangedWhileOpen are measured again before each message.
        for (auto& l : t.Levels)
          if (l.Dirty) {
            l.Dirty = false;
            RefreshLevel(t, l);
          }
        MSG m;
        if (!GetMessageW(&m, 0, 0, 0)) {
          PostQuitMessage(static_cast<int>(m.wParam));
          t.Done = true;
          break;
        }
        // The loop ends if the owner or the bar's window is destroyed.
        if (owner && !IsWindow(owner)) {
          t.Done = true;
          break;
        }
        if (t.Bar && !IsWindow(t.Bar->Wnd)) {
          t.Done = true;
          break;
        }
        // Wheel messages are dropped; other mouse and keyboard messages are handled here and never
        // dispatched.
        if (IsMouseMessage(m.message) && m.message != WM_MOUSEWHEEL && m.message != WM_MOUSEHWHEEL) {
          HandleMouse(t, m);
          continue;
        }
        if (m.message == WM_MOUSEWHEEL || m.message == WM_MOUSEHWHEEL) continue;
        if ((m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST)) {
          HandleKey(t, m);
          continue;
        }
        DispatchMessageW(&m);
      }
    }
  } catch (...) {
    // An exception throws away any choice, tears down the windows and goes on up.
    t.Chosen = false;
    finish();
    throw;
  }
  finish();
}

}  // namespace

bool& BarTracking() { return BarLoop; }

UINT TrackBarPopup(HMENU menu, TPoint at, HWND owner, bool selectFirst, TBarLink& link) {
  if (!FindMenu(menu) || Tracking) return 0;
  if (owner && !IsWindow(owner)) return 0;
  TTracker t;
  t.Owner = owner;
  // Fixed flags with TPM_RETURNCMD: the id is returned, never posted, and TrackBar posts it
  // itself.
  t.Flags = TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD;
  t.Bar = &link;
  t.SelectFirst = selectFirst;
  RunTracker(t, menu, at.X, at.Y);
  return t.Chosen ? t.ChosenId : 0;
}

}  // namespace ui::menus

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect) {
  (void)reserved;
  (void)rect;
  if (!FindMenu(menu) || Tracking) return FALSE;
  if (owner && !IsWindow(owner)) return FALSE;
  TTracker t;
  t.Owner = owner;
  t.Flags = flags;
  RunTracker(t, menu, x, y);
  // Nothing chosen gives FALSE. With TPM_RETURNCMD the id is the return value; otherwise the id is
  // posted to the owner as WM_COMMAND and the result is TRUE.
  if (!t.Chosen) return FALSE;
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(t.ChosenId);
  if (owner) PostMessageW(owner, WM_COMMAND, MAKEWPARAM(static_cast<Word>(t.ChosenId), 0), 0);
  return TRUE;
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const void* params) {
  (void)params;
  return TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr);
}

BOOL EndMenu() {
  if (!Tracking) return FALSE;
  // Only sets Done; the loop sees it once its current GetMessageW returns.
  Tracking->Done = true;
  return TRUE;
}

BOOL GetMenuItemRect(HWND wnd, HMENU menu, UINT item, RECT* rect) {
  (void)wnd;
  // Answers only for a menu shown in the running loop; item is a position, and the rect is in
  // screen coordinates.
  if (!Tracking || !rect) return FALSE;
  for (auto& l : Tracking->Levels)
    if (l.Menu == menu) {
      if (item >= l.Rects.size()) return FALSE;
      RECT wr;
      GetWindowRect(l.Wnd, &wr);
      *rect = l.Rects[item];
      OffsetRect(rect, wr.Left, wr.Top);
      return TRUE;
    }
  return FALSE;
}

HWND MenuWindowOf(HMENU menu) {
  if (!Tracking) return 0;
  for (auto& l : Tracking->Levels)
    if (l.Menu == menu) return l.Wnd;
  return 0;
}

// True during a popup loop or during bar tracking, including between a bar's submenus.
bool MenuLoopActive() { return Tracking != nullptr || BarLoop; }
