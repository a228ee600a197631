// The standard combo box window ("COMBOBOX"): a selection field (an edit
// for CBS_SIMPLE and CBS_DROPDOWN, a drawn field for CBS_DROPDOWNLIST),
// a button, and a list: a child list for CBS_SIMPLE, else a "ComboLBox"
// drop-down that is a top-level window which is never activated (the focus
// stays in the combo box or its edit) and holds the mouse while it is open,
// so that a click anywhere outside it closes it. Items live in the list;
// the CB_ messages forward to it.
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

// Child IDs of the simple style's list and of the edit; the drop-down list is a popup and gets
// none.
constexpr int kListId = 1000, kEditId = 1001;

// Each combo box window has one TCombo, owned by Combos() from its first message until
// WM_NCDESTROY.
struct TCombo {
  HWND Wnd = 0;
  HWND Edit = 0;
  HWND List = 0;
  WNDPROC EditProc = nullptr;
  bool Dropped = false;
  bool Focus = false;
  Integer Cur = -1;        // the selection (the list's may differ while open)
  Integer DropCur = -1;    // the selection when the list opened (Escape brings it back)
  // The most rows shown when the list opens.
  Integer MinVisible = 30;
  Integer FieldH = 0;      // 0: from the font
  // 0 makes the list as wide as the combo box.
  Integer DroppedWidth = 0;
  HFONT Font = nullptr;
  // Holds the current font; FieldHeight takes its height from here.
  TCharWidths Widths;
  bool ExtendedUI = false;
  bool Setting = false;    // the edit's text is being set from here, not typed
};

// Entries can be erased whenever code sends messages outward, because a parent may destroy the
// window. For that reason, callers look the record up again with Find after such calls instead of
// keeping a pointer.
std::unordered_map<HWND, std::unique_ptr<TCombo>>& Combos() {
  static std::unordered_map<HWND, std::unique_ptr<TCombo>> m;
  return m;
}

TCombo* Find(HWND h) {
  auto it = Combos().find(h);
  return it == Combos().end() ? nullptr : it->second.get();
}

// The combo box of an inner edit.
TCombo* ComboOfEdit(HWND edit) {
  HWND parent = GetParent(edit);
  TCombo* c = Find(parent);
  return c && c->Edit == edit ? c : nullptr;
}

DWORD StyleOf(const TCombo& c) { return static_cast<DWORD>(GetWindowLongW(c.Wnd, GWL_STYLE)); }
// The low two style bits hold the kind: CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST.
DWORD Kind(const TCombo& c) { return StyleOf(c) & 3; }
bool Simple(const TCombo& c) { return Kind(c) == CBS_SIMPLE; }
bool ListKind(const TCombo& c) { return Kind(c) == CBS_DROPDOWNLIST; }
bool OwnerDraw(const TCombo& c) { return (StyleOf(c) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }

LRESULT ToList(const TCombo& c, UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessageW(c.List, msg, w, l); }
Integer Count(const TCombo& c) { return static_cast<Integer>(ToList(c, LB_GETCOUNT)); }

// FieldH is set by CB_SETITEMHEIGHT -1; otherwise the font height plus 2.
Integer FieldHeight(TCombo& c) { return c.FieldH > 0 ? c.FieldH : c.Widths.Height() + 2; }

// An error length gives an empty string. The buffer has room for the terminator and is then cut to
// the length LB_GETTEXT returned.
String ItemText(const TCombo& c, Integer i) {
  LRESULT n = ToList(c, LB_GETTEXTLEN, static_cast<WPARAM>(i));
  if (n < 0) return String();
  String s(static_cast<std::size_t>(n) + 1, u'\0');
  n = ToList(c, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
  s.resize(static_cast<std::size_t>(std::max<LRESULT>(0, n)));
  return s;
}

RECT ClientOf(HWND h) {
  RECT r{};
  GetClientRect(h, &r);
  return r;
}

// A simple combo box has no button, only a zero-width rectangle at the right edge. Otherwise the
// button is a scroll-bar width inside the 2-pixel frame and never starts left of Left + 2.
RECT ButtonRect(TCombo& c) {
  RECT r = ClientOf(c.Wnd);
  if (Simple(c)) return {r.Right, 0, r.Right, 0};
  Integer bw = GetSystemMetrics(SM_CXVSCROLL);
  return {std::max(r.Left + 2, r.Right - 2 - bw), r.Top + 2, r.Right - 2, r.Bottom - 2};
}

// For a simple combo box, the field is the top strip, FieldHeight + 4 high; otherwise it is the
// space between the frame and the button.
RECT FieldRect(TCombo& c) {
  RECT r = ClientOf(c.Wnd);
  if (Simple(c)) return {0, 0, r.Right, FieldHeight(c) + 4};
  RECT b = ButtonRect(c);
  return {r.Left + 2, r.Top + 2, b.Left, r.Bottom - 2};
}

// The simple kind stacks the edit over the list, which takes the rest of the height and never less
// than 0. The other kinds place only the edit, 1 pixel inside the field; the popup list is placed
// when it opens.
void Layout(TCombo& c) {
  RECT r = ClientOf(c.Wnd);
  if (Simple(c)) {
    Integer eh = FieldHeight(c) + 4;
    if (c.Edit) SetWindowPos(c.Edit, 0, 0, 0, r.Right, eh, SWP_NOZORDER | SWP_NOACTIVATE);
    if (c.List) SetWindowPos(c.List, 0, 0, eh, r.Right, std::max(0, r.Bottom - eh), SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  if (c.Edit) {
    RECT f = FieldRect(c);
    SetWindowPos(c.Edit, 0, f.Left + 1, f.Top + 1, std::max(0, f.Right - f.Left - 2),
                 std::max(0, f.Bottom - f.Top - 2), SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void Redraw(TCombo& c) {
  if (IsWindowVisible(c.Wnd)) InvalidateRect(c.Wnd, nullptr, TRUE);
}

// Returns false when the parent's handling destroyed the combo box, so callers stop before
// touching it.
bool Notify(HWND wnd, Word code) {
  NotifyParent(wnd, code);
  return Find(wnd) != nullptr;
}

// Sets the edit's text; the edit's change notes are not passed on as edits.
LRESULT SetEditText(HWND wnd, const Char* s) {
  TCombo* c = Find(wnd);
  if (!c || !c->Edit) return FALSE;
  HWND edit = c->Edit;
  // Setting makes WMCommand drop the edit's EN_UPDATE and EN_CHANGE. It is cleared through a fresh
  // Find, because WM_SETTEXT may end in the window's destruction.
  c->Setting = true;
  LRESULT r = SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s ? s : u""));
  if ((c = Find(wnd))) c->Setting = false;
  return r;
}
void SetEditText(TCombo& c, const String& s) { SetEditText(c.Wnd, s.c_str()); }

// The selection follows item i: the list, the edit's text, the field.
void TakeSelection(TCombo& c, Integer i) {
  // No notification is sent here; callers send CBN_SELCHANGE where it applies. Index -1 clears the
  // list's selection but leaves the edit's text alone.
  c.Cur = i;
  ToList(c, LB_SETCURSEL, static_cast<WPARAM>(i));
  if (c.Edit && i >= 0) {
    SetEditText(c, ItemText(c, i));
    if (TCombo* again = Find(c.Wnd); again && again->Edit) SendMessageW(again->Edit, EM_SETSEL, 0, -1);
  }
  if (TCombo* again = Find(c.Wnd)) Redraw(*again);
}

// ---- Opening and closing the list ----------------------------------------------------------

void CloseList(HWND wnd, bool accept);

void OpenList(HWND wnd) {
  TCombo* c = Find(wnd);
  // Nothing happens when the list is already open, for the simple kind, or when disabled.
  // CBN_DROPDOWN comes before measuring, so the parent can fill the list in its handler; the state
  // is checked again after it.
  if (!c || c->Dropped || Simple(*c) || !IsWindowEnabled(wnd)) return;
  if (!Notify(wnd, CBN_DROPDOWN)) return;
  if (!(c = Find(wnd)) || c->Dropped) return;
  Integer n = Count(*c);
  // Rows shown: at least 1 and at most MinVisible. Example: 50 items with MinVisible 30 give 30
  // rows; 0 items give 1. The height is those rows' heights plus 2 for the border.
  Integer shown = std::clamp(n, 1, std::max(1, c->MinVisible));
  Integer h = 2;
  for (Integer i = 0; i < shown; ++i) h += static_cast<Integer>(ToList(*c, LB_GETITEMHEIGHT, static_cast<WPARAM>(i)));
  RECT wr{};
  GetWindowRect(wnd, &wr);
  Integer w = std::max<Integer>(c->DroppedWidth, wr.Width());
  MONITORINFO mi;
  GetMonitorInfoW(MonitorFromRect(&wr, MONITOR_DEFAULTTONEAREST), &mi);
  Integer x = wr.Left, y = wr.Bottom;
  // The list opens below and moves above only when it does not fit below but does fit above. If it
  // runs past the monitor's right edge, it aligns to the combo box's right edge, but not left of
  // the monitor.
  if (y + h > mi.rcWork.Bottom && wr.Top - h >= mi.rcWork.Top) y = wr.Top - h;
  if (x + w > mi.rcMonitor.Right) x = std::max<Integer>(mi.rcMonitor.Left, wr.Right - w);
  // An editable box's list opens on the item its text names (the list's
  // exact search, letter case aside): that item becomes the selection, the
  // text is left as typed and nothing is reported.
  if (c->Edit) {
    const String text = GetWindowTextOf(c->Edit);
    const Integer named = text.empty() ? -1
                                       : static_cast<Integer>(ToList(*c, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                                     reinterpret_cast<LPARAM>(text.c_str())));
    if (!(c = Find(wnd))) return;
    // Example: text "apple" while Cur is "Apple" keeps Cur, since the case-blind comparison
    // matches; with any other Cur, the matching item is taken.
    if (named >= 0 && (c->Cur < 0 || AnsiCompareText(ItemText(*c, c->Cur), text) != 0)) c->Cur = named;
  }
  ToList(*c, LB_SETCURSEL, static_cast<WPARAM>(c->Cur));
  // DropCur is what CancelList brings back. Capturing the mouse on the list below is what lets a
  // click outside it close the list.
  c->DropCur = c->Cur;
  c->Dropped = true;
  SetWindowPos(c->List, HWND_TOPMOST, x, y, w, h, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  if (!(c = Find(wnd))) return;
  SetCapture(c->List);
  Redraw(*c);
}

void CloseList(HWND wnd, bool accept) {
  TCombo* c = Find(wnd);
  if (!c || !c->Dropped) return;
  // Dropped is cleared first, so reentrant calls during the notifications return early.
  c->Dropped = false;
  ShowWindow(c->List, SW_HIDE);
  if (GetCapture() == c->List) ReleaseCapture();
  if (!(c = Find(wnd))) return;
  Integer chosen = static_cast<Integer>(ToList(*c, LB_GETCURSEL));
  bool changed = false;
  // Only an accepted, different item becomes the selection; otherwise the list's highlight goes
  // back to Cur.
  if (accept && chosen >= 0 && chosen != c->Cur) {
    TakeSelection(*c, chosen);
    changed = true;
  } else {
    ToList(*c, LB_SETCURSEL, static_cast<WPARAM>(c->Cur));
  }
  if (!(c = Find(wnd))) return;
  Redraw(*c);
  // Order: CBN_SELENDOK or CBN_SELENDCANCEL, then CBN_CLOSEUP, then CBN_SELCHANGE only if the
  // selection changed. It stops as soon as the window is gone.
  if (!Notify(wnd, accept ? CBN_SELENDOK : CBN_SELENDCANCEL)) return;
  if (!Notify(wnd, CBN_CLOSEUP)) return;
  if (changed) Notify(wnd, CBN_SELCHANGE);
}

// Escape on the open list: it closes, and the selection it had when it
// opened comes back (the arrow keys may have moved it meanwhile).
void CancelList(HWND wnd) {
  TCombo* c = Find(wnd);
  if (!c || !c->Dropped) return;
  // While open, list clicks can move Cur through ComboListSelChanged, so Cur may differ from
  // DropCur here.
  const Integer before = c->DropCur;
  CloseList(wnd, false);
  if (!(c = Find(wnd)) || before == c->Cur) return;
  TakeSelection(*c, before);
  if (Find(wnd)) Notify(wnd, CBN_SELCHANGE);
}

// A step through the items by key (the list open or not).
void StepTo(HWND wnd, Integer i) {
  TCombo* c = Find(wnd);
  if (!c) return;
  Integer n = Count(*c);
  if (n == 0) return;
  // Example with 5 items: i = -1 becomes 0 and i = 7 becomes 4. Reaching the current item sends
  // nothing.
  i = std::clamp(i, 0, n - 1);
  if (i == c->Cur) return;
  TakeSelection(*c, i);
  if ((c = Find(wnd))) {
    Notify(wnd, CBN_SELCHANGE);
  }
}

// Keys of the combo box (from itself or its edit). True when used.
bool ComboKey(HWND wnd, Word vk, bool alt) {
  TCombo* c = Find(wnd);
  if (!c) return false;
  // A simple combo box's list is always shown, so only Up and Down step it.
  if (Simple(*c)) {
    switch (vk) {
      case VK_UP: StepTo(wnd, c->Cur - 1); return true;
      case VK_DOWN: StepTo(wnd, c->Cur + 1); return true;
      default: return false;
    }
  }
  // F4 or Alt+Up/Down toggles the list, and closing this way accepts the highlighted item.
  if (vk == VK_F4 || (alt && (vk == VK_DOWN || vk == VK_UP))) {
    if (c->Dropped) CloseList(wnd, true);
    else OpenList(wnd);
    return true;
  }
  if (c->Dropped) {
    switch (vk) {
      case VK_RETURN: CloseList(wnd, true); return true;
      case VK_ESCAPE: CancelList(wnd); return true;
      case VK_UP:
      case VK_DOWN:
      case VK_PRIOR:
      case VK_NEXT:
        SendMessageW(c->List, WM_KEYDOWN, vk, 0);
        return true;
      // With an edit, Home and End stay with the edit's text.
      case VK_HOME:
      case VK_END:
        if (c->Edit) return false;
        SendMessageW(c->List, WM_KEYDOWN, vk, 0);
        return true;
      default:
        return false;
    }
  }
  Integer n = Count(*c);
  switch (vk) {
    case VK_UP: StepTo(wnd, c->Cur - 1); return true;
    // Down with nothing selected goes to the first item.
    case VK_DOWN: StepTo(wnd, c->Cur < 0 ? 0 : c->Cur + 1); return true;
    // The page keys step one page less one row. Example: MinVisible 30 makes PageUp move 29 items;
    // PageDown with 10 items moves min(10, 30) - 1 = 9.
    case VK_PRIOR: StepTo(wnd, c->Cur - static_cast<Integer>(std::max<Integer>(1, c->MinVisible) - 1)); return true;
    case VK_NEXT: StepTo(wnd, c->Cur + std::max<Integer>(1, std::min(n, c->MinVisible) - 1)); return true;
    case VK_HOME:
      if (c->Edit) return false;
      StepTo(wnd, 0);
      return true;
    case VK_END:
      if (c->Edit) return false;
      StepTo(wnd, n - 1);
      return true;
    default:
      return false;
  }
}

// ---- Painting ----------------------------------------------------------------------------

// The inner edit (and a simple combo box's list) drawn into a given DC at
// their own positions: a copy of the combo box shows its field text too.
void PaintChildrenInto(TCombo& c, HDC dc) {
  // The edit, if any, is always included. The list is included only for the simple kind, since the
  // drop-down list is a separate top-level window.
  for (HWND child : {c.Edit, Simple(c) ? c.List : HWND{}}) {
    if (!child || !IsWindowVisible(child)) continue;
    RECT r{};
    GetWindowRect(child, &r);
    POINT corner[2] = {{r.Left, r.Top}, {r.Right, r.Bottom}};
    MapWindowPoints(HWND{}, c.Wnd, corner, 2);
    int saved = SaveDC(dc);
    POINT org;
    GetWindowOrgEx(dc, &org);
    // Shifts the origin so the child's (0, 0) lands at its place and clips to its size. The DC
    // goes in wParam, the way this file's own WM_PAINT takes a given DC.
    SetWindowOrgEx(dc, org.X - corner[0].X, org.Y - corner[0].Y, nullptr);
    IntersectClipRect(dc, 0, 0, corner[1].X - corner[0].X, corner[1].Y - corner[0].Y);
    SendMessageW(child, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    RestoreDC(dc, saved);
  }
}

// Given draws into that DC (a paint copy or PaintTo) and validates nothing.
void Paint(TCombo& c, HDC Given) {
  PAINTSTRUCT ps;
  HDC dc = Given ? Given : BeginPaint(c.Wnd, &ps);
  if (!dc) return;
  HWND wnd = c.Wnd;
  RECT r = ClientOf(wnd);
  bool enabled = IsWindowEnabled(wnd) != FALSE;
  // The background comes from the parent through WM_CTLCOLOREDIT (WM_CTLCOLORSTATIC when
  // disabled); if none is returned, the window colour is used.
  HBRUSH bg = ControlColors(wnd, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC, dc);
  if (!bg) bg = GetSysColorBrush(COLOR_WINDOW);
  COLORREF textColor = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
  // The simple kind paints only the face colour behind its children; the edit and list paint
  // themselves.
  if (Simple(c)) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    if (Given) PaintChildrenInto(c, dc);
    else EndPaint(wnd, &ps);
    return;
  }
  FillRect(dc, &r, bg);
  RECT edge = r;
  DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
  RECT b = ButtonRect(c);
  DrawFrameControl(dc, &b, DFC_SCROLL,
                   DFCS_SCROLLCOMBOBOX | (c.Dropped ? DFCS_PUSHED | DFCS_FLAT : 0) | (enabled ? 0 : DFCS_INACTIVE));
  if (ListKind(c)) {
    RECT f = FieldRect(c);
    InflateRect(&f, -1, -1);
    // A focused, closed drop-down list shows its field highlighted with a focus rectangle.
    bool hot = c.Focus && !c.Dropped;
    if (OwnerDraw(c)) {
      DRAWITEMSTRUCT d;
      d.CtlType = ODT_COMBOBOX;
      d.CtlID = static_cast<UINT>(GetDlgCtrlID(wnd));
      // No selection sends itemID -1; TCustomComboBox::CNDrawItem takes that as an empty field.
      d.itemID = static_cast<UINT>(c.Cur);
      d.itemAction = ODA_DRAWENTIRE;
      d.itemState = ODS_COMBOBOXEDIT | (hot ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
      d.hwndItem = wnd;
      d.hDC = dc;
      d.rcItem = f;
      d.itemData = c.Cur >= 0 ? static_cast<ULONG_PTR>(ToList(c, LB_GETITEMDATA, static_cast<WPARAM>(c.Cur))) : 0;
      if (HWND target = NotifyTarget(wnd)) SendMessageW(target, WM_DRAWITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
    } else {
      FillRect(dc, &f, hot ? GetSysColorBrush(COLOR_HIGHLIGHT) : bg);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, hot ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColor);
      HGDIOBJ old = SelectObject(dc, c.Font ? c.Font : DefaultControlFont());
      if (c.Cur >= 0) {
        String t = ItemText(c, c.Cur);
        ExtTextOutW(dc, f.Left + 2, f.Top + 1, ETO_CLIPPED, &f, t.c_str(), static_cast<UINT>(t.size()), nullptr);
      }
      SelectObject(dc, old);
      if (hot) DrawFocusRect(dc, &f);
    }
  }
  if (!Given) {
    EndPaint(wnd, &ps);
    return;
  }
  // The children are drawn in last, over the field. The record is found again because WM_DRAWITEM
  // ran the parent's code.
  if (TCombo* again = Find(wnd)) PaintChildrenInto(*again, dc);
}

// ---- The inner edit --------------------------------------------------------------------------

LRESULT InnerEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam) {
  TCombo* c = ComboOfEdit(edit);
  // Without a record, messages still reach the plain edit procedure.
  WNDPROC next = c && c->EditProc ? c->EditProc : EditWindowProc;
  if (c) {
    HWND combo = c->Wnd;
    switch (msg) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        // ComboKey sees every key first, and keys it uses never reach the edit.
        if (ComboKey(combo, static_cast<Word>(wParam), msg == WM_SYSKEYDOWN)) return 0;
        break;
      case WM_SETFOCUS:
        c->Focus = true;
        break;
      case WM_KILLFOCUS: {
        HWND to = static_cast<HWND>(wParam);
        c->Focus = false;
        // The edit handles the loss first. Focus moving to the combo box or its list is not a loss
        // of the control; otherwise the list closes without accepting and CBN_KILLFOCUS is sent.
        LRESULT r = CallWindowProcW(next, edit, msg, wParam, lParam);
        if (to != combo && (!Find(combo) || to != Find(combo)->List)) {
          CloseList(combo, false);
          if (Find(combo)) Notify(combo, CBN_KILLFOCUS);
        }
        return r;
      }
      default:
        break;
    }
  }
  return CallWindowProcW(next, edit, msg, wParam, lParam);
}

// The record is in the map before Create runs, so messages sent while the parts are made find it.
TCombo& Make(HWND wnd) {
  auto c = std::make_unique<TCombo>();
  c->Wnd = wnd;
  c->Widths.SetFont(DefaultControlFont());
  TCombo& ref = *c;
  Combos()[wnd] = std::move(c);
  return ref;
}

// The list's style is derived from the combo box's style bits: sorting, owner draw and a scroll
// bar that stays visible.
void Create(TCombo& c) {
  RegisterEditClass();
  RegisterListBoxClass();
  DWORD st = StyleOf(c);
  HWND wnd = c.Wnd;
  DWORD lbStyle = LBS_NOTIFY | LBS_HASSTRINGS | WS_VSCROLL | LBS_NOINTEGRALHEIGHT;
  if (st & CBS_SORT) lbStyle |= LBS_SORT;
  if (st & CBS_OWNERDRAWFIXED) lbStyle |= LBS_OWNERDRAWFIXED;
  if (st & CBS_OWNERDRAWVARIABLE) lbStyle |= LBS_OWNERDRAWVARIABLE;
  if (st & CBS_DISABLENOSCROLL) lbStyle |= LBS_DISABLENOSCROLL;
  HWND list;
  if ((st & 3) == CBS_SIMPLE) {
    list = CreateWindowExW(WS_EX_CLIENTEDGE, u"LISTBOX", u"", WS_CHILD | WS_VISIBLE | lbStyle, 0, 0, 0, 0, wnd,
                           static_cast<HMENU>(kListId), 0, nullptr);
  } else {
    // For the drop-down kinds, the combo box is the popup list's owner; the list stays hidden
    // until OpenList shows it.
    list = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, u"ComboLBox", u"",
                           WS_POPUP | WS_BORDER | lbStyle, 0, 0, 0, 0, wnd, 0, 0, nullptr);
  }
  // Creating a window sends messages, so the record is looked up again before use.
  TCombo* again = Find(wnd);
  if (!again) return;
  again->List = list;
  AttachComboList(list, wnd, (st & 3) != CBS_SIMPLE);
  // A drop-down list has no edit; its field is drawn in Paint.
  if ((st & 3) != CBS_DROPDOWNLIST) {
    DWORD es = WS_CHILD | WS_VISIBLE | ((st & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0);
    if (st & CBS_UPPERCASE) es |= ES_UPPERCASE;
    if (st & CBS_LOWERCASE) es |= ES_LOWERCASE;
    // The text the combo box was made with (its window's own).
    String text;
    // The caption is read through DefWindowProcW because WM_GETTEXT on this window is routed to
    // the edit (WMGetText), which does not exist yet.
    if (Integer n = static_cast<Integer>(DefWindowProcW(wnd, WM_GETTEXTLENGTH, 0, 0)); n > 0) {
      text.resize(static_cast<std::size_t>(n) + 1);
      n = static_cast<Integer>(DefWindowProcW(wnd, WM_GETTEXT, static_cast<WPARAM>(n + 1), reinterpret_cast<LPARAM>(text.data())));
      text.resize(static_cast<std::size_t>(std::max(0, n)));
    }
    HWND edit = CreateWindowExW((st & 3) == CBS_SIMPLE ? WS_EX_CLIENTEDGE : 0, u"EDIT", text.c_str(), es, 0, 0, 0, 0,
                                wnd, static_cast<HMENU>(kEditId), 0, nullptr);
    if (!(again = Find(wnd))) return;
    again->Edit = edit;
    again->EditProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(InnerEditProc)));
  }
  if ((again = Find(wnd))) Layout(*again);
}

// ---- Message handlers ------------------------------------------------------------------------

constexpr UINT kSetMinVisible = 0x1701, kGetMinVisible = 0x1702;  // CB_SETMINVISIBLE, CB_GETMINVISIBLE

// The window.

LRESULT WMPaint(TCombo& c, const TWindowMessage& m) {
  Paint(c, m.DC());
  return 0;
}

LRESULT WMSize(TCombo& c, const TWindowMessage&) {
  Layout(c);
  Redraw(c);
  return 0;
}

LRESULT WMSetFont(TCombo& c, const TWindowMessage& m) {
  // A null font means the default control font for measuring; the edit and list are passed the
  // same wParam and lParam.
  c.Font = reinterpret_cast<HFONT>(m.WParam);
  c.Widths.SetFont(c.Font ? c.Font : DefaultControlFont());
  if (c.Edit) SendMessageW(c.Edit, WM_SETFONT, m.WParam, m.LParam);
  if (c.List) SendMessageW(c.List, WM_SETFONT, m.WParam, m.LParam);
  if (TCombo* again = Find(m.Wnd)) {
    Layout(*again);
    Redraw(*again);
  }
  return 0;
}

LRESULT WMGetFont(TCombo& c, const TWindowMessage&) { return reinterpret_cast<LRESULT>(c.Font); }

LRESULT WMEnable(TCombo& c, const TWindowMessage& m) {
  if (c.Edit) EnableWindow(c.Edit, m.WParam ? TRUE : FALSE);
  // Disabling closes an open list without accepting.
  if (!m.WParam) CloseList(m.Wnd, false);
  if (TCombo* again = Find(m.Wnd)) Redraw(*again);
  return 0;
}

// Text.

LRESULT WMSetText(TCombo& c, const TWindowMessage& m) {
  // With an edit, the text goes into it without CBN_EDIT notifications.
  if (c.Edit) return SetEditText(m.Wnd, reinterpret_cast<const Char*>(m.LParam));
  // A list combo box shows an item: the text selects the item it names.
  String s = m.LParam ? String(reinterpret_cast<const Char*>(m.LParam)) : String();
  Integer i = static_cast<Integer>(ToList(c, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(s.c_str())));
  // A non-empty text matching no item returns CB_ERR and keeps the selection; an empty text
  // matching none clears it.
  if (i < 0 && !s.empty()) return CB_ERR;
  TakeSelection(c, i);
  return TRUE;
}

// WM_GETTEXT and WM_GETTEXTLENGTH: the edit's text, else the chosen item's.
LRESULT WMGetText(TCombo& c, const TWindowMessage& m) {
  if (c.Edit) return SendMessageW(c.Edit, m.Msg, m.WParam, m.LParam);
  String t = c.Cur >= 0 ? ItemText(c, c.Cur) : String();
  if (m.Msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(t.size());
  auto* buf = reinterpret_cast<Char*>(m.LParam);
  Integer size = m.WParamInt();
  if (!buf || size <= 0) return 0;
  // Copies at most size - 1 characters and terminates them. Example: "Berlin" into a 4-character
  // buffer gives "Ber" and returns 3.
  Integer n = std::min<Integer>(static_cast<Integer>(t.size()), size - 1);
  std::copy_n(t.data(), n, buf);
  buf[n] = 0;
  return n;
}

// Focus and keys.

LRESULT WMSetFocus(TCombo& c, const TWindowMessage& m) {
  HWND wnd = m.Wnd;
  if (c.Edit) {
    // Focus passes on to the edit with its whole text selected. CBN_SETFOCUS is sent for both
    // kinds.
    SetFocus(c.Edit);
    if (TCombo* again = Find(wnd); again && again->Edit) SendMessageW(again->Edit, EM_SETSEL, 0, -1);
  } else {
    c.Focus = true;
    Redraw(c);
  }
  Notify(wnd, CBN_SETFOCUS);
  return 0;
}

LRESULT WMKillFocus(TCombo& c, const TWindowMessage& m) {
  HWND to = static_cast<HWND>(m.WParam);
  // Focus moving to the combo box's own edit or list is not a loss.
  if (to && (to == c.Edit || to == c.List)) return 0;
  c.Focus = false;
  CloseList(m.Wnd, false);
  if (TCombo* again = Find(m.Wnd)) {
    Redraw(*again);
    Notify(m.Wnd, CBN_KILLFOCUS);
  }
  return 0;
}

LRESULT WMGetDlgCode(TCombo& c, const TWindowMessage&) {
  // While the list is open, all keys are asked for, so a dialog does not take Return or Escape
  // away from it.
  return DLGC_WANTCHARS | DLGC_WANTARROWS | (c.Dropped ? DLGC_WANTALLKEYS : 0);
}

// WM_KEYDOWN and WM_SYSKEYDOWN.
LRESULT WMKeyDown(TCombo&, const TWindowMessage& m) {
  if (ComboKey(m.Wnd, static_cast<Word>(m.WParam), m.Msg == WM_SYSKEYDOWN)) return 0;
  // Unused plain keys are dropped; unused system keys go to default handling.
  return m.Msg == WM_SYSKEYDOWN ? m.Default() : 0;
}

LRESULT WMChar(TCombo& c, const TWindowMessage& m) {
  if (c.Edit) return SendMessageW(c.Edit, m.Msg, m.WParam, m.LParam);
  Char ch = static_cast<Char>(m.WParam);
  // Control characters are ignored.
  if (ch < 32) return 0;
  if (c.Dropped) {
    SendMessageW(c.List, WM_CHAR, m.WParam, m.LParam);
    return 0;
  }
  // Type-ahead: the next item that starts with the character.
  Integer i = static_cast<Integer>(ToList(c, LB_FINDSTRING, static_cast<WPARAM>(c.Cur), reinterpret_cast<LPARAM>(String(1, ch).c_str())));
  if (i >= 0) StepTo(m.Wnd, i);
  return 0;
}

// The mouse.

// WM_LBUTTONDOWN and WM_LBUTTONDBLCLK: the button (or a list combo box's
// field) opens and closes the list.
LRESULT WMLButtonDown(TCombo& c, const TWindowMessage& m) {
  if (Simple(c)) return 0;
  RECT b = ButtonRect(c);
  TPoint p = m.Point();
  bool onButton = PtInRect(&b, p) != FALSE;
  // With an edit, only the button toggles the list; a drop-down list's whole area does. The focus
  // is taken first.
  if (!c.Edit || onButton) {
    HWND wnd = m.Wnd;
    if (GetFocus() != (c.Edit ? c.Edit : wnd)) SetFocus(wnd);
    TCombo* again = Find(wnd);
    if (!again) return 0;
    if (again->Dropped) CloseList(wnd, true);
    else OpenList(wnd);
  }
  return 0;
}

LRESULT WMMouseWheel(TCombo& c, const TWindowMessage& m) {
  if (c.Dropped) return SendMessageW(c.List, m.Msg, m.WParam, m.LParam);
  // Wheel up steps to the previous item, wheel down to the next.
  StepTo(m.Wnd, c.Cur + (m.WheelDelta() > 0 ? -1 : 1));
  return 0;
}

// From the parts.

// WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX and WM_CTLCOLORSTATIC: the parts ask
// for the combo box's own colours.
LRESULT WMCtlColor(TCombo&, const TWindowMessage& m) {
  HWND target = NotifyTarget(m.Wnd);
  // List colour requests are forwarded as WM_CTLCOLOREDIT with the combo box in lParam, so the
  // parent colours one control. A zero answer falls back to default handling.
  LRESULT r = target ? SendMessageW(target, m.Msg == WM_CTLCOLORSTATIC ? m.Msg : WM_CTLCOLOREDIT, m.WParam,
                                    static_cast<LPARAM>(m.Wnd))
                     : 0;
  return r ? r : m.Default();
}

// From the inner edit.
LRESULT WMCommand(TCombo& c, const TWindowMessage& m) {
  // Only the edit's EN_UPDATE and EN_CHANGE are passed on, and not while SetEditText is writing.
  if (static_cast<HWND>(m.LParam) == c.Edit && c.Edit && !c.Setting) {
    Word code = m.NotifyCode();
    if (code == EN_UPDATE) Notify(m.Wnd, CBN_EDITUPDATE);
    else if (code == EN_CHANGE) Notify(m.Wnd, CBN_EDITCHANGE);
  }
  return 0;
}

// Items: the list keeps them; the combo box follows its selection.

LRESULT CBAddString(TCombo& c, const TWindowMessage& m) {
  LRESULT r = ToList(c, LB_ADDSTRING, 0, m.LParam);
  // A sorted list may place the new item at or before Cur, so Cur moves with its item. Example:
  // Cur 2 and a new item at 1 make Cur 3. Unsorted adds go last and need no shift.
  if (r >= 0 && c.Cur >= r && (StyleOf(c) & CBS_SORT)) ++c.Cur;
  return r;
}

LRESULT CBInsertString(TCombo& c, const TWindowMessage& m) {
  LRESULT r = ToList(c, LB_INSERTSTRING, m.WParam, m.LParam);
  // Inserting at or before the selection moves Cur to keep naming the same item.
  if (r >= 0 && c.Cur >= r) ++c.Cur;
  return r;
}

LRESULT CBDeleteString(TCombo& c, const TWindowMessage& m) {
  LRESULT r = ToList(c, LB_DELETESTRING, m.WParam, 0);
  if (r >= 0) {
    // Deleting the selected item clears the selection; deleting an earlier one shifts Cur down by
    // one.
    if (c.Cur == m.WParamInt()) c.Cur = -1;
    else if (c.Cur > m.WParamInt()) --c.Cur;
    Redraw(c);
  }
  return r;
}

LRESULT CBResetContent(TCombo& c, const TWindowMessage& m) {
  ToList(c, LB_RESETCONTENT);
  c.Cur = -1;
  // The edit's text is emptied as well, without edit notifications.
  SetEditText(c, String());
  if (TCombo* again = Find(m.Wnd)) Redraw(*again);
  return CB_OKAY;
}

LRESULT CBGetCount(TCombo& c, const TWindowMessage&) { return Count(c); }
LRESULT CBGetLbText(TCombo& c, const TWindowMessage& m) { return ToList(c, LB_GETTEXT, m.WParam, m.LParam); }
LRESULT CBGetLbTextLen(TCombo& c, const TWindowMessage& m) { return ToList(c, LB_GETTEXTLEN, m.WParam, 0); }
LRESULT CBGetItemData(TCombo& c, const TWindowMessage& m) { return ToList(c, LB_GETITEMDATA, m.WParam, 0); }
LRESULT CBSetItemData(TCombo& c, const TWindowMessage& m) { return ToList(c, LB_SETITEMDATA, m.WParam, m.LParam); }
LRESULT CBFindString(TCombo& c, const TWindowMessage& m) { return ToList(c, LB_FINDSTRING, m.WParam, m.LParam); }
LRESULT CBFindStringExact(TCombo& c, const TWindowMessage& m) {
  return ToList(c, LB_FINDSTRINGEXACT, m.WParam, m.LParam);
}
LRESULT CBSetTopIndex(TCombo& c, const TWindowMessage& m) { return ToList(c, LB_SETTOPINDEX, m.WParam, 0); }
LRESULT CBGetTopIndex(TCombo& c, const TWindowMessage&) { return ToList(c, LB_GETTOPINDEX); }
LRESULT CBInitStorage(TCombo& c, const TWindowMessage& m) { return ToList(c, LB_INITSTORAGE, m.WParam, m.LParam); }

// The selection.

LRESULT CBSelectString(TCombo& c, const TWindowMessage& m) {
  LRESULT i = ToList(c, LB_FINDSTRING, m.WParam, m.LParam);
  if (i < 0) return CB_ERR;
  TakeSelection(c, static_cast<Integer>(i));
  return i;
}

LRESULT CBSetCurSel(TCombo& c, const TWindowMessage& m) {
  Integer iw = m.WParamInt();
  // Any index below -1 or past the end clears the selection and the edit's text and returns
  // CB_ERR, as -1 itself does.
  if (iw < -1 || iw >= Count(c)) iw = -1;
  TakeSelection(c, iw);
  if (iw < 0) {
    if (TCombo* again = Find(m.Wnd)) SetEditText(*again, String());
    return CB_ERR;
  }
  return iw;
}

LRESULT CBGetCurSel(TCombo& c, const TWindowMessage&) { return c.Cur; }

// The drop-down list.

LRESULT CBShowDropDown(TCombo&, const TWindowMessage& m) {
  // FALSE closes without accepting the highlighted item.
  if (m.WParam) OpenList(m.Wnd);
  else CloseList(m.Wnd, false);
  return TRUE;
}

LRESULT CBGetDroppedState(TCombo& c, const TWindowMessage&) { return c.Dropped ? TRUE : FALSE; }

LRESULT CBGetDroppedControlRect(TCombo& c, const TWindowMessage& m) {
  if (auto* r = reinterpret_cast<RECT*>(m.LParam)) {
    RECT wr{};
    GetWindowRect(m.Wnd, &wr);
    RECT lr{};
    // A closed list counts as a zero-height strip at the bottom, so the result is the combo box's
    // own rectangle.
    if (c.Dropped) GetWindowRect(c.List, &lr);
    else lr = {wr.Left, wr.Bottom, wr.Right, wr.Bottom};
    *r = {wr.Left, wr.Top, std::max(wr.Right, lr.Right), std::max(wr.Bottom, lr.Bottom)};
  }
  return CB_OKAY;
}

LRESULT CBSetDroppedWidth(TCombo& c, const TWindowMessage& m) {
  // Negative widths become 0, which means the list takes the combo box's width.
  c.DroppedWidth = std::max(0, m.WParamInt());
  return c.DroppedWidth;
}

LRESULT CBGetDroppedWidth(TCombo& c, const TWindowMessage& m) {
  RECT wr{};
  GetWindowRect(m.Wnd, &wr);
  return std::max<Integer>(c.DroppedWidth, wr.Width());
}

LRESULT CBSetMinVisible(TCombo& c, const TWindowMessage& m) {
  // Counts of 0 or less are rejected and the old count stays.
  if (m.WParamInt() <= 0) return FALSE;
  c.MinVisible = m.WParamInt();
  return TRUE;
}

LRESULT CBGetMinVisible(TCombo& c, const TWindowMessage&) { return c.MinVisible; }

// Item heights: -1 is the selection field's.
LRESULT CBSetItemHeight(TCombo& c, const TWindowMessage& m) {
  // Any index other than -1 sets a list item's height; -1 sets the selection field's.
  if (m.WParamInt() != -1) return ToList(c, LB_SETITEMHEIGHT, m.WParam, m.LParam);
  Integer h = m.LParamLo();
  if (h <= 0) return CB_ERR;
  c.FieldH = h;
  Layout(c);
  Redraw(c);
  return CB_OKAY;
}

LRESULT CBGetItemHeight(TCombo& c, const TWindowMessage& m) {
  if (m.WParamInt() == -1) return FieldHeight(c);
  return ToList(c, LB_GETITEMHEIGHT, m.WParam, 0);
}

LRESULT CBSetExtendedUI(TCombo& c, const TWindowMessage& m) {
  c.ExtendedUI = m.WParam != 0;
  return CB_OKAY;
}

LRESULT CBGetExtendedUI(TCombo& c, const TWindowMessage&) { return c.ExtendedUI ? TRUE : FALSE; }

// The edit.

LRESULT CBLimitText(TCombo& c, const TWindowMessage& m) {
  if (!c.Edit) return FALSE;
  SendMessageW(c.Edit, EM_LIMITTEXT, m.WParam, 0);
  return TRUE;
}

LRESULT CBGetEditSel(TCombo& c, const TWindowMessage& m) {
  if (!c.Edit) return CB_ERR;
  return SendMessageW(c.Edit, EM_GETSEL, m.WParam, m.LParam);
}

LRESULT CBSetEditSel(TCombo& c, const TWindowMessage& m) {
  if (!c.Edit) return CB_ERR;
  // The word values are sign-extended, so 0xFFFF reaches EM_SETSEL as -1.
  SendMessageW(c.Edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(m.LParamLo())), static_cast<SHORT>(m.LParamHi()));
  return TRUE;
}

LRESULT CBGetComboBoxInfo(TCombo& c, const TWindowMessage& m) {
  auto* info = reinterpret_cast<COMBOBOXINFO*>(m.LParam);
  if (!info) return FALSE;
  RECT f = FieldRect(c);
  RECT b = ButtonRect(c);
  // The drop-down list's field is inset one more pixel, matching where Paint draws it.
  info->rcItem = c.Edit ? f : RECT{f.Left + 1, f.Top + 1, f.Right - 1, f.Bottom - 1};
  info->rcButton = b;
  info->stateButton = Simple(c) ? 0x8000 /* STATE_SYSTEM_INVISIBLE */ : (c.Dropped ? 0x0008 /* pressed */ : 0);
  info->hwndCombo = m.Wnd;
  info->hwndItem = c.Edit ? c.Edit : m.Wnd;
  info->hwndList = c.List;
  return TRUE;
}

// Unlisted messages (WM_CREATE, CB_GETLOCALE, CB_SETLOCALE...) go to
// DefWindowProcW, which answers 0.
constexpr auto kComboMessages = WindowMessageTable<TCombo>({
    {WM_PAINT, WMPaint},
    {WM_ERASEBKGND, Answer<TCombo, 1>},
    {WM_SIZE, WMSize},
    {WM_SETFONT, WMSetFont},
    {WM_GETFONT, WMGetFont},
    {WM_ENABLE, WMEnable},
    {WM_SETTEXT, WMSetText},
    {WM_GETTEXT, WMGetText},
    {WM_GETTEXTLENGTH, WMGetText},
    {WM_SETFOCUS, WMSetFocus},
    {WM_KILLFOCUS, WMKillFocus},
    {WM_GETDLGCODE, WMGetDlgCode},
    {WM_KEYDOWN, WMKeyDown},
    {WM_SYSKEYDOWN, WMKeyDown},
    {WM_CHAR, WMChar},
    {WM_LBUTTONDOWN, WMLButtonDown},
    {WM_LBUTTONDBLCLK, WMLButtonDown},
    {WM_MOUSEWHEEL, WMMouseWheel},
    {WM_CTLCOLOREDIT, WMCtlColor},
    {WM_CTLCOLORLISTBOX, WMCtlColor},
    {WM_CTLCOLORSTATIC, WMCtlColor},
    {WM_COMMAND, WMCommand},
    {CB_ADDSTRING, CBAddString},
    {CB_INSERTSTRING, CBInsertString},
    {CB_DELETESTRING, CBDeleteString},
    {CB_RESETCONTENT, CBResetContent},
    {CB_GETCOUNT, CBGetCount},
    {CB_GETLBTEXT, CBGetLbText},
    {CB_GETLBTEXTLEN, CBGetLbTextLen},
    {CB_GETITEMDATA, CBGetItemData},
    {CB_SETITEMDATA, CBSetItemData},
    {CB_FINDSTRING, CBFindString},
    {CB_FINDSTRINGEXACT, CBFindStringExact},
    {CB_SELECTSTRING, CBSelectString},
    {CB_SETCURSEL, CBSetCurSel},
    {CB_GETCURSEL, CBGetCurSel},
    {CB_SHOWDROPDOWN, CBShowDropDown},
    {CB_GETDROPPEDSTATE, CBGetDroppedState},
    {CB_GETDROPPEDCONTROLRECT, CBGetDroppedControlRect},
    {CB_SETDROPPEDWIDTH, CBSetDroppedWidth},
    {CB_GETDROPPEDWIDTH, CBGetDroppedWidth},
    {kSetMinVisible, CBSetMinVisible},
    {kGetMinVisible, CBGetMinVisible},
    {CB_SETITEMHEIGHT, CBSetItemHeight},
    {CB_GETITEMHEIGHT, CBGetItemHeight},
    {CB_SETTOPINDEX, CBSetTopIndex},
    {CB_GETTOPINDEX, CBGetTopIndex},
    {CB_INITSTORAGE, CBInitStorage},
    {CB_SETEXTENDEDUI, CBSetExtendedUI},
    {CB_GETEXTENDEDUI, CBGetExtendedUI},
    {CB_LIMITTEXT, CBLimitText},
    {CB_GETEDITSEL, CBGetEditSel},
    {CB_SETEDITSEL, CBSetEditSel},
    {CB_GETCOMBOBOXINFO, CBGetComboBoxInfo},
});

}  // namespace

LRESULT ComboBoxWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The record is erased at the window's last message. The popup list is not a child, so it is
  // destroyed here explicitly.
  if (msg == WM_NCDESTROY) {
    if (TCombo* c = Find(wnd)) {
      HWND list = c->List;
      Combos().erase(wnd);
      // The drop-down is a top-level window: it goes with its combo box.
      if (list && IsWindow(list) && !IsChild(wnd, list)) DestroyWindow(list);
    }
    return DefWindowProcW(wnd, msg, wParam, lParam);
  }
  TCombo* found = Find(wnd);
  // The first message to a new window builds its record and parts; a handle that is no longer a
  // window gets 0.
  if (!found) {
    if (!IsWindow(wnd)) return 0;
    found = &Make(wnd);
    Create(*found);
    if (!(found = Find(wnd))) return 0;
  }
  return kComboMessages.Dispatch(*found, TWindowMessage(wnd, msg, wParam, lParam));
}

HWND ComboListWindow(HWND combo) {
  TCombo* c = Find(combo);
  return c ? c->List : 0;
}

void ComboListDismiss(HWND combo, bool accept) { CloseList(combo, accept); }

// Called when the list reports a new highlight: if it differs from Cur, it becomes the selection
// and CBN_SELCHANGE follows.
void ComboListSelChanged(HWND combo) {
  TCombo* c = Find(combo);
  if (!c) return;
  Integer i = static_cast<Integer>(ToList(*c, LB_GETCURSEL));
  if (i < 0 || i == c->Cur) return;
  TakeSelection(*c, i);
  if (Find(combo)) Notify(combo, CBN_SELCHANGE);
}

void RegisterComboBoxClass() {
  // CS_DBLCLKS lets a second click arrive as WM_LBUTTONDBLCLK, which toggles the list like a
  // single click.
  RegisterClassOnce({.style = CS_DBLCLKS | CS_PARENTDC | CS_GLOBALCLASS,
                     .lpfnWndProc = ComboBoxWindowProc,
                     .hCursor = LoadCursorW(0, IDC_ARROW),
                     .lpszClassName = u"COMBOBOX"});
}

}  // namespace ui

BOOL GetComboBoxInfo(HWND Combo, COMBOBOXINFO* Info) {
  // Only the two accepted cbSize values pass; any other size returns FALSE.
  if (!Info || (Info->cbSize != 52 && Info->cbSize != sizeof(COMBOBOXINFO))) return FALSE;
  // Only windows with a record in this file answer; any other handle gets FALSE.
  if (!ui::ComboListWindow(Combo)) return FALSE;
  return SendMessageW(Combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(Info)) ? TRUE : FALSE;
}
