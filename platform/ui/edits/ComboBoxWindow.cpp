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
#include "platform/ui/edits/EditWindow.h"
#include "platform/ui/edits/TextMeasure.h"

namespace ui {
namespace {

constexpr int kListId = 1000, kEditId = 1001;

struct TCombo {
  HWND Wnd = 0;
  HWND Edit = 0;
  HWND List = 0;
  WNDPROC EditProc = nullptr;
  bool Dropped = false;
  bool Focus = false;
  Integer Cur = -1;        // the selection (the list's may differ while open)
  Integer MinVisible = 30;
  Integer FieldH = 0;      // 0: from the font
  Integer DroppedWidth = 0;
  HFONT Font = nullptr;
  TCharWidths Widths;
  bool ExtendedUI = false;
  bool Setting = false;    // the edit's text is being set from here, not typed
};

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
DWORD Kind(const TCombo& c) { return StyleOf(c) & 3; }
bool Simple(const TCombo& c) { return Kind(c) == CBS_SIMPLE; }
bool ListKind(const TCombo& c) { return Kind(c) == CBS_DROPDOWNLIST; }
bool OwnerDraw(const TCombo& c) { return (StyleOf(c) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }

LRESULT ToList(const TCombo& c, UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessageW(c.List, msg, w, l); }
Integer Count(const TCombo& c) { return static_cast<Integer>(ToList(c, LB_GETCOUNT)); }

Integer FieldHeight(TCombo& c) { return c.FieldH > 0 ? c.FieldH : c.Widths.Height() + 2; }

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

RECT ButtonRect(TCombo& c) {
  RECT r = ClientOf(c.Wnd);
  if (Simple(c)) return {r.Right, 0, r.Right, 0};
  Integer bw = GetSystemMetrics(SM_CXVSCROLL);
  return {std::max(r.Left + 2, r.Right - 2 - bw), r.Top + 2, r.Right - 2, r.Bottom - 2};
}

RECT FieldRect(TCombo& c) {
  RECT r = ClientOf(c.Wnd);
  if (Simple(c)) return {0, 0, r.Right, FieldHeight(c) + 4};
  RECT b = ButtonRect(c);
  return {r.Left + 2, r.Top + 2, b.Left, r.Bottom - 2};
}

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

bool Notify(HWND wnd, Word code) {
  NotifyParent(wnd, code);
  return Find(wnd) != nullptr;
}

// Sets the edit's text; the edit's change notes are not passed on as edits.
LRESULT SetEditText(HWND wnd, const Char* s) {
  TCombo* c = Find(wnd);
  if (!c || !c->Edit) return FALSE;
  HWND edit = c->Edit;
  c->Setting = true;
  LRESULT r = SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s ? s : u""));
  if ((c = Find(wnd))) c->Setting = false;
  return r;
}
void SetEditText(TCombo& c, const String& s) { SetEditText(c.Wnd, s.c_str()); }

// The selection follows item i: the list, the edit's text, the field.
void TakeSelection(TCombo& c, Integer i) {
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
  if (!c || c->Dropped || Simple(*c) || !IsWindowEnabled(wnd)) return;
  if (!Notify(wnd, CBN_DROPDOWN)) return;
  if (!(c = Find(wnd)) || c->Dropped) return;
  Integer n = Count(*c);
  Integer shown = std::clamp(n, 1, std::max(1, c->MinVisible));
  Integer h = 2;
  for (Integer i = 0; i < shown; ++i) h += static_cast<Integer>(ToList(*c, LB_GETITEMHEIGHT, static_cast<WPARAM>(i)));
  RECT wr{};
  GetWindowRect(wnd, &wr);
  Integer w = std::max<Integer>(c->DroppedWidth, wr.Width());
  MONITORINFO mi;
  GetMonitorInfoW(MonitorFromRect(&wr, MONITOR_DEFAULTTONEAREST), &mi);
  Integer x = wr.Left, y = wr.Bottom;
  if (y + h > mi.rcWork.Bottom && wr.Top - h >= mi.rcWork.Top) y = wr.Top - h;
  if (x + w > mi.rcMonitor.Right) x = std::max<Integer>(mi.rcMonitor.Left, wr.Right - w);
  ToList(*c, LB_SETCURSEL, static_cast<WPARAM>(c->Cur));
  c->Dropped = true;
  SetWindowPos(c->List, HWND_TOPMOST, x, y, w, h, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  if (!(c = Find(wnd))) return;
  SetCapture(c->List);
  Redraw(*c);
}

void CloseList(HWND wnd, bool accept) {
  TCombo* c = Find(wnd);
  if (!c || !c->Dropped) return;
  c->Dropped = false;
  ShowWindow(c->List, SW_HIDE);
  if (GetCapture() == c->List) ReleaseCapture();
  if (!(c = Find(wnd))) return;
  Integer chosen = static_cast<Integer>(ToList(*c, LB_GETCURSEL));
  bool changed = false;
  if (accept && chosen >= 0 && chosen != c->Cur) {
    TakeSelection(*c, chosen);
    changed = true;
  } else {
    ToList(*c, LB_SETCURSEL, static_cast<WPARAM>(c->Cur));
  }
  if (!(c = Find(wnd))) return;
  Redraw(*c);
  if (!Notify(wnd, accept ? CBN_SELENDOK : CBN_SELENDCANCEL)) return;
  if (!Notify(wnd, CBN_CLOSEUP)) return;
  if (changed) Notify(wnd, CBN_SELCHANGE);
}

// A step through the items by key (the list open or not).
void StepTo(HWND wnd, Integer i) {
  TCombo* c = Find(wnd);
  if (!c) return;
  Integer n = Count(*c);
  if (n == 0) return;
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
  if (Simple(*c)) {
    switch (vk) {
      case VK_UP: StepTo(wnd, c->Cur - 1); return true;
      case VK_DOWN: StepTo(wnd, c->Cur + 1); return true;
      default: return false;
    }
  }
  if (vk == VK_F4 || (alt && (vk == VK_DOWN || vk == VK_UP))) {
    if (c->Dropped) CloseList(wnd, true);
    else OpenList(wnd);
    return true;
  }
  if (c->Dropped) {
    switch (vk) {
      case VK_RETURN: CloseList(wnd, true); return true;
      case VK_ESCAPE: CloseList(wnd, false); return true;
      case VK_UP:
      case VK_DOWN:
      case VK_PRIOR:
      case VK_NEXT:
        SendMessageW(c->List, WM_KEYDOWN, vk, 0);
        return true;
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
    case VK_DOWN: StepTo(wnd, c->Cur < 0 ? 0 : c->Cur + 1); return true;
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

void Paint(TCombo& c) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(c.Wnd, &ps);
  if (!dc) return;
  HWND wnd = c.Wnd;
  RECT r = ClientOf(wnd);
  bool enabled = IsWindowEnabled(wnd) != FALSE;
  HBRUSH bg = ControlColors(wnd, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC, dc);
  if (!bg) bg = GetSysColorBrush(COLOR_WINDOW);
  COLORREF textColor = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
  if (Simple(c)) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    EndPaint(wnd, &ps);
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
    bool hot = c.Focus && !c.Dropped;
    if (OwnerDraw(c)) {
      DRAWITEMSTRUCT d;
      d.CtlType = ODT_COMBOBOX;
      d.CtlID = static_cast<UINT>(GetDlgCtrlID(wnd));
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
  EndPaint(wnd, &ps);
}

// ---- The inner edit --------------------------------------------------------------------------

LRESULT InnerEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam) {
  TCombo* c = ComboOfEdit(edit);
  WNDPROC next = c && c->EditProc ? c->EditProc : EditWindowProc;
  if (c) {
    HWND combo = c->Wnd;
    switch (msg) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        if (ComboKey(combo, static_cast<Word>(wParam), msg == WM_SYSKEYDOWN)) return 0;
        break;
      case WM_SETFOCUS:
        c->Focus = true;
        break;
      case WM_KILLFOCUS: {
        HWND to = static_cast<HWND>(wParam);
        c->Focus = false;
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

TCombo& Make(HWND wnd) {
  auto c = std::make_unique<TCombo>();
  c->Wnd = wnd;
  c->Widths.SetFont(DefaultControlFont());
  TCombo& ref = *c;
  Combos()[wnd] = std::move(c);
  return ref;
}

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
    list = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, u"ComboLBox", u"",
                           WS_POPUP | WS_BORDER | lbStyle, 0, 0, 0, 0, wnd, 0, 0, nullptr);
  }
  TCombo* again = Find(wnd);
  if (!again) return;
  again->List = list;
  AttachComboList(list, wnd, (st & 3) != CBS_SIMPLE);
  if ((st & 3) != CBS_DROPDOWNLIST) {
    DWORD es = WS_CHILD | WS_VISIBLE | ((st & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0);
    if (st & CBS_UPPERCASE) es |= ES_UPPERCASE;
    if (st & CBS_LOWERCASE) es |= ES_LOWERCASE;
    // The text the combo box was made with (its window's own).
    String text;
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

}  // namespace

LRESULT ComboBoxWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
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
  if (!found) {
    if (!IsWindow(wnd)) return 0;
    found = &Make(wnd);
    Create(*found);
    if (!(found = Find(wnd))) return 0;
  }
  TCombo& c = *found;
  Integer iw = static_cast<Integer>(static_cast<int32_t>(wParam));
  switch (msg) {
    case WM_CREATE:
      return 0;
    case WM_PAINT:
      Paint(c);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      Layout(c);
      Redraw(c);
      return 0;
    case WM_SETFONT:
      c.Font = reinterpret_cast<HFONT>(wParam);
      c.Widths.SetFont(c.Font ? c.Font : DefaultControlFont());
      if (c.Edit) SendMessageW(c.Edit, WM_SETFONT, wParam, lParam);
      if (c.List) SendMessageW(c.List, WM_SETFONT, wParam, lParam);
      if (TCombo* again = Find(wnd)) {
        Layout(*again);
        Redraw(*again);
      }
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(c.Font);
    case WM_SETTEXT: {
      if (c.Edit) return SetEditText(wnd, reinterpret_cast<const Char*>(lParam));
      // A list combo box shows an item: the text selects the item it names.
      String s = lParam ? String(reinterpret_cast<const Char*>(lParam)) : String();
      Integer i = static_cast<Integer>(ToList(c, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(s.c_str())));
      if (i < 0 && !s.empty()) return CB_ERR;
      TakeSelection(c, i);
      return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      if (c.Edit) return SendMessageW(c.Edit, msg, wParam, lParam);
      String t = c.Cur >= 0 ? ItemText(c, c.Cur) : String();
      if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(t.size());
      auto* buf = reinterpret_cast<Char*>(lParam);
      if (!buf || iw <= 0) return 0;
      Integer n = std::min<Integer>(static_cast<Integer>(t.size()), iw - 1);
      std::copy_n(t.data(), n, buf);
      buf[n] = 0;
      return n;
    }
    case WM_SETFOCUS:
      if (c.Edit) {
        SetFocus(c.Edit);
        if (TCombo* again = Find(wnd); again && again->Edit) SendMessageW(again->Edit, EM_SETSEL, 0, -1);
      } else {
        c.Focus = true;
        Redraw(c);
      }
      Notify(wnd, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS: {
      HWND to = static_cast<HWND>(wParam);
      if (to && (to == c.Edit || to == c.List)) return 0;
      c.Focus = false;
      CloseList(wnd, false);
      if (TCombo* again = Find(wnd)) {
        Redraw(*again);
        Notify(wnd, CBN_KILLFOCUS);
      }
      return 0;
    }
    case WM_ENABLE:
      if (c.Edit) EnableWindow(c.Edit, wParam ? TRUE : FALSE);
      if (!wParam) CloseList(wnd, false);
      if (TCombo* again = Find(wnd)) Redraw(*again);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_WANTARROWS | (c.Dropped ? DLGC_WANTALLKEYS : 0);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (ComboKey(wnd, static_cast<Word>(wParam), msg == WM_SYSKEYDOWN)) return 0;
      return msg == WM_SYSKEYDOWN ? DefWindowProcW(wnd, msg, wParam, lParam) : 0;
    case WM_CHAR: {
      if (c.Edit) return SendMessageW(c.Edit, msg, wParam, lParam);
      Char ch = static_cast<Char>(wParam);
      if (ch < 32) return 0;
      if (c.Dropped) {
        SendMessageW(c.List, WM_CHAR, wParam, lParam);
        return 0;
      }
      // Type-ahead: the next item that starts with the character.
      Integer i = static_cast<Integer>(ToList(c, LB_FINDSTRING, static_cast<WPARAM>(c.Cur), reinterpret_cast<LPARAM>(String(1, ch).c_str())));
      if (i >= 0) StepTo(wnd, i);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (Simple(c)) return 0;
      TPoint p = LParamToPoint(lParam);
      RECT b = ButtonRect(c);
      bool onButton = PtInRect(&b, p) != FALSE;
      if (!c.Edit || onButton) {
        if (GetFocus() != (c.Edit ? c.Edit : wnd)) SetFocus(wnd);
        TCombo* again = Find(wnd);
        if (!again) return 0;
        if (again->Dropped) CloseList(wnd, true);
        else OpenList(wnd);
      }
      return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC: {
      // The parts ask for the combo box's own colours.
      HWND target = NotifyTarget(wnd);
      LRESULT r = target ? SendMessageW(target, msg == WM_CTLCOLORSTATIC ? msg : WM_CTLCOLOREDIT, wParam,
                                        static_cast<LPARAM>(wnd))
                         : 0;
      return r ? r : DefWindowProcW(wnd, msg, wParam, lParam);
    }
    case WM_COMMAND: {
      // From the inner edit.
      if (static_cast<HWND>(lParam) == c.Edit && c.Edit && !c.Setting) {
        Word code = HIWORD(wParam);
        if (code == EN_UPDATE) Notify(wnd, CBN_EDITUPDATE);
        else if (code == EN_CHANGE) Notify(wnd, CBN_EDITCHANGE);
      }
      return 0;
    }
    case WM_MOUSEWHEEL:
      if (c.Dropped) return SendMessageW(c.List, msg, wParam, lParam);
      StepTo(wnd, c.Cur + (GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? -1 : 1));
      return 0;

    // ---- Items ----
    case CB_ADDSTRING: {
      LRESULT r = ToList(c, LB_ADDSTRING, 0, lParam);
      if (r >= 0 && c.Cur >= r && (StyleOf(c) & CBS_SORT)) ++c.Cur;
      return r;
    }
    case CB_INSERTSTRING: {
      LRESULT r = ToList(c, LB_INSERTSTRING, wParam, lParam);
      if (r >= 0 && c.Cur >= r) ++c.Cur;
      return r;
    }
    case CB_DELETESTRING: {
      LRESULT r = ToList(c, LB_DELETESTRING, wParam, 0);
      if (r >= 0) {
        if (c.Cur == iw) c.Cur = -1;
        else if (c.Cur > iw) --c.Cur;
        Redraw(c);
      }
      return r;
    }
    case CB_RESETCONTENT:
      ToList(c, LB_RESETCONTENT);
      c.Cur = -1;
      SetEditText(c, String());
      if (TCombo* again = Find(wnd)) Redraw(*again);
      return CB_OKAY;
    case CB_GETCOUNT:
      return Count(c);
    case CB_GETLBTEXT:
      return ToList(c, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
      return ToList(c, LB_GETTEXTLEN, wParam, 0);
    case CB_GETITEMDATA:
      return ToList(c, LB_GETITEMDATA, wParam, 0);
    case CB_SETITEMDATA:
      return ToList(c, LB_SETITEMDATA, wParam, lParam);
    case CB_FINDSTRING:
      return ToList(c, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
      return ToList(c, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
      LRESULT i = ToList(c, LB_FINDSTRING, wParam, lParam);
      if (i < 0) return CB_ERR;
      TakeSelection(c, static_cast<Integer>(i));
      return i;
    }
    case CB_SETCURSEL: {
      if (iw < -1 || iw >= Count(c)) iw = -1;
      TakeSelection(c, iw);
      if (iw < 0) {
        if (TCombo* again = Find(wnd)) SetEditText(*again, String());
        return CB_ERR;
      }
      return iw;
    }
    case CB_GETCURSEL:
      return c.Cur;
    case CB_SHOWDROPDOWN:
      if (wParam) OpenList(wnd);
      else CloseList(wnd, false);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return c.Dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
      if (auto* r = reinterpret_cast<RECT*>(lParam)) {
        RECT wr{};
        GetWindowRect(wnd, &wr);
        RECT lr{};
        if (c.Dropped) GetWindowRect(c.List, &lr);
        else lr = {wr.Left, wr.Bottom, wr.Right, wr.Bottom};
        *r = {wr.Left, wr.Top, std::max(wr.Right, lr.Right), std::max(wr.Bottom, lr.Bottom)};
      }
      return CB_OKAY;
    }
    case CB_SETDROPPEDWIDTH:
      c.DroppedWidth = std::max(0, iw);
      return c.DroppedWidth;
    case CB_GETDROPPEDWIDTH: {
      RECT wr{};
      GetWindowRect(wnd, &wr);
      return std::max<Integer>(c.DroppedWidth, wr.Width());
    }
    case 0x1701:  // CB_SETMINVISIBLE
      if (iw <= 0) return FALSE;
      c.MinVisible = iw;
      return TRUE;
    case 0x1702:  // CB_GETMINVISIBLE
      return c.MinVisible;
    case CB_SETITEMHEIGHT:
      if (iw == -1) {
        Integer h = LOWORD(static_cast<DWORD_PTR>(lParam));
        if (h <= 0) return CB_ERR;
        c.FieldH = h;
        Layout(c);
        Redraw(c);
        return CB_OKAY;
      }
      return ToList(c, LB_SETITEMHEIGHT, wParam, lParam);
    case CB_GETITEMHEIGHT:
      if (iw == -1) return FieldHeight(c);
      return ToList(c, LB_GETITEMHEIGHT, wParam, 0);
    case CB_SETTOPINDEX:
      return ToList(c, LB_SETTOPINDEX, wParam, 0);
    case CB_GETTOPINDEX:
      return ToList(c, LB_GETTOPINDEX);
    case CB_INITSTORAGE:
      return ToList(c, LB_INITSTORAGE, wParam, lParam);
    case CB_SETEXTENDEDUI:
      c.ExtendedUI = wParam != 0;
      return CB_OKAY;
    case CB_GETEXTENDEDUI:
      return c.ExtendedUI ? TRUE : FALSE;
    case CB_LIMITTEXT:
      if (!c.Edit) return FALSE;
      SendMessageW(c.Edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case CB_GETEDITSEL:
      if (!c.Edit) return CB_ERR;
      return SendMessageW(c.Edit, EM_GETSEL, wParam, lParam);
    case CB_SETEDITSEL:
      if (!c.Edit) return CB_ERR;
      SendMessageW(c.Edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)))),
                   static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam))));
      return TRUE;
    case CB_GETCOMBOBOXINFO: {
      auto* info = reinterpret_cast<COMBOBOXINFO*>(lParam);
      if (!info) return FALSE;
      RECT f = FieldRect(c);
      RECT b = ButtonRect(c);
      info->rcItem = c.Edit ? f : RECT{f.Left + 1, f.Top + 1, f.Right - 1, f.Bottom - 1};
      info->rcButton = b;
      info->stateButton = Simple(c) ? 0x8000 /* STATE_SYSTEM_INVISIBLE */ : (c.Dropped ? 0x0008 /* pressed */ : 0);
      info->hwndCombo = wnd;
      info->hwndItem = c.Edit ? c.Edit : wnd;
      info->hwndList = c.List;
      return TRUE;
    }
    case CB_GETLOCALE:
    case CB_SETLOCALE:
      return 0;
    default:
      return DefWindowProcW(wnd, msg, wParam, lParam);
  }
}

HWND ComboListWindow(HWND combo) {
  TCombo* c = Find(combo);
  return c ? c->List : 0;
}

void ComboListDismiss(HWND combo, bool accept) { CloseList(combo, accept); }

void ComboListSelChanged(HWND combo) {
  TCombo* c = Find(combo);
  if (!c) return;
  Integer i = static_cast<Integer>(ToList(*c, LB_GETCURSEL));
  if (i < 0 || i == c->Cur) return;
  TakeSelection(*c, i);
  if (Find(combo)) Notify(combo, CBN_SELCHANGE);
}

void RegisterComboBoxClass() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSW wc;
  wc.style = CS_DBLCLKS | CS_PARENTDC | CS_GLOBALCLASS;
  wc.lpfnWndProc = ComboBoxWindowProc;
  wc.hCursor = LoadCursorW(0, IDC_ARROW);
  wc.lpszClassName = u"COMBOBOX";
  RegisterClassW(&wc);
}

}  // namespace ui

BOOL GetComboBoxInfo(HWND Combo, COMBOBOXINFO* Info) {
  if (!Info || (Info->cbSize != 52 && Info->cbSize != sizeof(COMBOBOXINFO))) return FALSE;
  if (!ui::ComboListWindow(Combo)) return FALSE;
  return SendMessageW(Combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(Info)) ? TRUE : FALSE;
}
