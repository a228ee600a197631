// The rich edit window ("RICHEDIT20W"): its text as a rich text document,
// the selection as a range of positions, character formats of the
// selection, the size its text asks for, formatting ranges onto any DC and
// painting. Typing, the caret, the mouse, undo and the clipboard are not
// its business yet.
#include "platform/ui/richedit/RichEditWindow.h"

#include <algorithm>
#include <unordered_map>

#include "platform/ui/WindowMessageTable.h"
#include "platform/ui/common/ControlText.h"

namespace ui {
namespace {

using gdi::rich::TCharFormat;
using gdi::rich::TFormatField;
using gdi::rich::TFormatFields;
using gdi::rich::TLayout;

struct TRichWindow {
  std::shared_ptr<TRichEditState> S;
  HWND Wnd = 0;
  const TRichEditHost* Host = nullptr;  // set when there is no window
};

std::unordered_map<HWND, std::unique_ptr<TRichWindow>>& Windows() {
  static std::unordered_map<HWND, std::unique_ptr<TRichWindow>> m;
  return m;
}

thread_local std::shared_ptr<TRichEditState> g_creating;

// ---- The window or the host ---------------------------------------------------------------

bool Wraps(const TRichWindow& r) {
  if (r.Host) return r.Host->WordWrap;
  return !(static_cast<DWORD>(GetWindowLongW(r.Wnd, GWL_STYLE)) & ES_AUTOHSCROLL);
}

TRect FormatRect(const TRichWindow& r) {
  if (r.Host) return r.Host->Client;
  RECT c{};
  GetClientRect(r.Wnd, &c);
  return c;
}

void Notify(const TRichWindow& r, NMHDR& h) {
  if (r.Host) {
    if (r.Host->Notify) r.Host->Notify(h);
    return;
  }
  h.hwndFrom = r.Wnd;
  h.idFrom = static_cast<UINT_PTR>(GetWindowLongPtrW(r.Wnd, GWL_ID));
  SendMessageW(GetParent(r.Wnd), WM_NOTIFY, h.idFrom, reinterpret_cast<LPARAM>(&h));
}

TPoint ScreenDpi() {
  HDC dc = GetDC(0);
  const TPoint dpi = gdi::rich::DeviceResolution(dc);
  ReleaseDC(0, dc);
  return dpi;
}

Integer ToTwips(Integer Pixels, Integer Dpi) {
  return static_cast<Integer>((static_cast<Int64>(Pixels) * gdi::rich::kTwipsPerInch + Dpi / 2) / Dpi);
}
// Twips to pixels, rounded up: room for all of it.
Integer ToPixelsUp(Integer Twips, Integer Dpi) {
  return static_cast<Integer>((static_cast<Int64>(Twips) * Dpi + gdi::rich::kTwipsPerInch - 1) /
                              gdi::rich::kTwipsPerInch);
}

void Changed(TRichWindow& r, bool Replaced) {
  RichEditTextChanged(*r.S, Replaced);
  if (r.Wnd) InvalidateRect(r.Wnd, nullptr, TRUE);
}

// ---- Formats and CHARFORMAT -------------------------------------------------------------------

// The record behind lParam when its size is one of the two known ones.
CHARFORMATW* CharFormatOf(const TWindowMessage& m) {
  auto* cf = reinterpret_cast<CHARFORMATW*>(m.LParam);
  if (!cf || (cf->cbSize != sizeof(CHARFORMATW) && cf->cbSize != sizeof(CHARFORMAT2W))) return nullptr;
  return cf;
}

struct TMaskRow {
  DWORD Mask;
  TFormatField Field;
};
constexpr TMaskRow kMasks[] = {
    {CFM_FACE, TFormatField::Face},           {CFM_SIZE, TFormatField::Size},
    {CFM_BOLD, TFormatField::Bold},           {CFM_ITALIC, TFormatField::Italic},
    {CFM_UNDERLINE, TFormatField::Underline}, {CFM_STRIKEOUT, TFormatField::StrikeOut},
    {CFM_COLOR, TFormatField::Color},         {CFM_OFFSET, TFormatField::Offset},
};

// What typing at the caret would get: the format EM_SETCHARFORMAT gave it
// while the text and the caret stayed, else the text's own there.
TCharFormat TypingFormat(const TRichEditState& s) {
  if (s.HasInsertion && s.InsertionVersion == s.Doc.Version()) return s.Insertion;
  return s.Doc.FormatAt(s.SelMin);
}

void Fill(CHARFORMATW& cf, const TCharFormat& f, TFormatFields same) {
  cf.dwMask = 0;
  for (const TMaskRow& row : kMasks)
    if (same.Contains(row.Field)) cf.dwMask |= row.Mask;
  cf.dwEffects = (f.Bold ? CFE_BOLD : 0) | (f.Italic ? CFE_ITALIC : 0) | (f.Underline ? CFE_UNDERLINE : 0) |
                 (f.StrikeOut ? CFE_STRIKEOUT : 0) | (f.AutoColor ? CFE_AUTOCOLOR : 0);
  cf.yHeight = f.Size;
  cf.yOffset = f.Offset;
  cf.crTextColor = f.AutoColor ? GetSysColor(COLOR_WINDOWTEXT) : f.Color;
  cf.bCharSet = f.CharSet;
  std::fill(std::begin(cf.szFaceName), std::end(cf.szFaceName), Char(0));
  std::copy_n(f.Face.begin(), std::min<std::size_t>(f.Face.size(), LF_FACESIZE - 1), cf.szFaceName);
}

TCharFormat FormatOf(const CHARFORMATW& cf, TFormatFields& fields) {
  TCharFormat f;
  fields = {};
  for (const TMaskRow& row : kMasks)
    if (cf.dwMask & row.Mask) fields += row.Field;
  f.Face.assign(cf.szFaceName, std::find(cf.szFaceName, cf.szFaceName + LF_FACESIZE, Char(0)));
  f.Size = cf.yHeight;
  f.Bold = (cf.dwEffects & CFE_BOLD) != 0;
  f.Italic = (cf.dwEffects & CFE_ITALIC) != 0;
  f.Underline = (cf.dwEffects & CFE_UNDERLINE) != 0;
  f.StrikeOut = (cf.dwEffects & CFE_STRIKEOUT) != 0;
  f.AutoColor = (cf.dwEffects & CFE_AUTOCOLOR) != 0;
  f.Color = cf.crTextColor;
  f.Offset = cf.yOffset;
  return f;
}

// ---- Handlers ---------------------------------------------------------------------------------

LRESULT WMSetText(TRichWindow& r, const TWindowMessage& m) {
  const Char* t = reinterpret_cast<const Char*>(m.LParam);
  RichEditLoadText(*r.S, t ? StringView(t) : StringView());
  Changed(r, true);
  return TRUE;
}

LRESULT WMGetText(TRichWindow& r, const TWindowMessage& m) {
  auto* buf = reinterpret_cast<Char*>(m.LParam);
  const Integer size = m.WParamInt();
  if (!buf || size <= 0) return 0;
  const String text = r.S->Doc.PlainText();
  const Integer n = std::min<Integer>(static_cast<Integer>(text.size()), size - 1);
  std::copy_n(text.data(), n, buf);
  buf[n] = 0;
  return n;
}

LRESULT WMGetTextLength(TRichWindow& r, const TWindowMessage&) {
  return static_cast<LRESULT>(r.S->Doc.PlainText().size());
}

LRESULT WMSetFont(TRichWindow& r, const TWindowMessage& m) {
  if (!r.S->FollowsWindowFont) return 0;
  LOGFONTW lf;
  if (GetObjectW(reinterpret_cast<HGDIOBJ>(FontOr(reinterpret_cast<HFONT>(m.WParam))), sizeof lf, &lf) != sizeof lf)
    return 0;
  r.S->Doc.SetDefaultFormat(FormatOfLogFont(lf, ScreenDpi().Y));
  if (m.LParam) InvalidateRect(m.Wnd, nullptr, TRUE);
  return 0;
}

LRESULT WMPaint(TRichWindow& r, const TWindowMessage& m) {
  PAINTSTRUCT ps;
  HDC dc = m.DC() ? m.DC() : BeginPaint(m.Wnd, &ps);
  if (dc && IsWindowVisible(m.Wnd)) {
    const TRect c = FormatRect(r);
    const TPoint dpi = gdi::rich::DeviceResolution(dc);
    const Integer width = ToTwips(c.Width(), dpi.X);
    const TLayout layout = TLayout::Make(r.S->Doc, Wraps(r) ? std::max(1, width) : 0, width);
    gdi::rich::DrawLines(dc, r.S->Doc, layout, 0, layout.Lines.size(), {ToTwips(c.Left, dpi.X), ToTwips(c.Top, dpi.Y)});
  }
  if (!m.DC()) EndPaint(m.Wnd, &ps);
  return 0;
}

// The wrapping width depends on the size and the style.
LRESULT WMRelayout(TRichWindow&, const TWindowMessage& m) {
  InvalidateRect(m.Wnd, nullptr, TRUE);
  return m.Default();
}

LRESULT EMExGetSel(TRichWindow& r, const TWindowMessage& m) {
  if (auto* cr = reinterpret_cast<CHARRANGE*>(m.LParam)) *cr = CHARRANGE{r.S->SelMin, r.S->SelMax};
  return 0;
}

LRESULT EMExSetSel(TRichWindow& r, const TWindowMessage& m) {
  TRichEditState& s = *r.S;
  const auto* cr = reinterpret_cast<const CHARRANGE*>(m.LParam);
  if (!cr) return s.SelMax;
  const Integer n = s.Doc.Length();
  Integer a = s.SelMax, b = s.SelMax;  // cpMin -1: no selection, at its end
  if (cr->cpMin != -1) {
    a = std::clamp<Integer>(cr->cpMin, 0, n);
    b = cr->cpMax == -1 ? n : std::clamp<Integer>(cr->cpMax, 0, n);
  }
  s.SelMin = std::min(a, b);
  s.SelMax = std::max(a, b);
  s.HasInsertion = false;
  return s.SelMax;
}

LRESULT EMGetCharFormat(TRichWindow& r, const TWindowMessage& m) {
  CHARFORMATW* cf = CharFormatOf(m);
  if (!cf || m.WParam != SCF_SELECTION) return 0;
  const TRichEditState& s = *r.S;
  TFormatFields same = gdi::rich::kAllFormatFields;
  const TCharFormat f = s.SelMin == s.SelMax ? TypingFormat(s) : s.Doc.RangeFormat(s.SelMin, s.SelMax, same);
  Fill(*cf, f, same);
  return cf->dwMask;
}

LRESULT EMSetCharFormat(TRichWindow& r, const TWindowMessage& m) {
  const CHARFORMATW* cf = CharFormatOf(m);
  if (!cf || m.WParam != SCF_SELECTION) return FALSE;
  TRichEditState& s = *r.S;
  TFormatFields fields;
  const TCharFormat f = FormatOf(*cf, fields);
  const bool caret = s.SelMin == s.SelMax;
  // Taken before the change: a second call at the caret adds to the first.
  const TCharFormat typing = caret ? TypingFormat(s) : TCharFormat();
  s.Doc.ApplyFormat(s.SelMin, s.SelMax, f, fields);
  Changed(r, false);
  if (caret) {
    // An empty selection keeps the format for what is typed there.
    s.Insertion = gdi::rich::MergeFormat(typing, f, fields);
    s.HasInsertion = true;
    s.InsertionVersion = s.Doc.Version();
  }
  return TRUE;
}

LRESULT EMSetEventMask(TRichWindow& r, const TWindowMessage& m) {
  const DWORD old = r.S->EventMask;
  r.S->EventMask = static_cast<DWORD>(m.LParam);
  return old;
}

LRESULT EMRequestResize(TRichWindow& r, const TWindowMessage&) {
  const TRect c = FormatRect(r);
  const TPoint dpi = ScreenDpi();
  const bool wrap = Wraps(r);
  const Integer width = ToTwips(std::max(0, c.Width()), dpi.X);
  const TLayout layout = TLayout::Make(r.S->Doc, wrap ? std::max(1, width) : 0, width);
  REQRESIZE req;
  req.nmhdr.code = EN_REQUESTRESIZE;
  const Integer w = wrap ? c.Width() : ToPixelsUp(layout.Width(), dpi.X);
  req.rc = RECT{c.Left, c.Top, c.Left + w, c.Top + ToPixelsUp(layout.Height(), dpi.Y)};
  if (r.S->EventMask & ENM_REQUESTRESIZE) Notify(r, req.nmhdr);
  return 0;
}

LRESULT EMFormatRange(TRichWindow& r, const TWindowMessage& m) {
  TRichEditState& s = *r.S;
  const auto* fr = reinterpret_cast<const FORMATRANGE*>(m.LParam);
  if (!fr) return 0;  // the layout stays for the same text and rectangle
  if (!fr->hdc) return 0;
  const Integer align = std::max(0, fr->rc.Width());
  const Integer wrap = Wraps(r) ? std::max(1, align) : 0;
  const Integer from = std::max(0, fr->chrg.cpMin);
  const Integer to = fr->chrg.cpMax < 0 ? -1 : fr->chrg.cpMax;
  auto& c = s.Cache;
  if (!c.Valid || c.Version != s.Doc.Version() || c.Wrap != wrap || c.Align != align || c.From != from || c.To != to)
    c = TRichEditState::TFormatCache{
        true, s.Doc.Version(), wrap, align, from, to, TLayout::Make(s.Doc, wrap, align, from, to)};
  return gdi::rich::FormatRange(fr->hdc, s.Doc, c.Layout, fr->rc, m.WParam != 0);
}

// The messages a control without a window answers itself.
constexpr UINT kDocumentMessages[] = {WM_SETTEXT,       WM_GETTEXT,       WM_GETTEXTLENGTH, EM_EXGETSEL,
                                      EM_EXSETSEL,      EM_GETCHARFORMAT, EM_SETCHARFORMAT, EM_SETEVENTMASK,
                                      EM_REQUESTRESIZE, EM_FORMATRANGE};

// Unlisted messages go to DefWindowProcW.
constexpr auto kRichEditMessages = WindowMessageTable<TRichWindow>({
    {WM_SETTEXT, WMSetText},
    {WM_GETTEXT, WMGetText},
    {WM_GETTEXTLENGTH, WMGetTextLength},
    {WM_SETFONT, WMSetFont},
    {WM_PAINT, WMPaint},
    {WM_SIZE, WMRelayout},
    {WM_STYLECHANGED, WMRelayout},
    {EM_EXGETSEL, EMExGetSel},
    {EM_EXSETSEL, EMExSetSel},
    {EM_GETCHARFORMAT, EMGetCharFormat},
    {EM_SETCHARFORMAT, EMSetCharFormat},
    {EM_SETEVENTMASK, EMSetEventMask},
    {EM_REQUESTRESIZE, EMRequestResize},
    {EM_FORMATRANGE, EMFormatRange},
});

TRichWindow& Make(HWND wnd) {
  auto w = std::make_unique<TRichWindow>();
  w->Wnd = wnd;
  if (g_creating) {
    w->S = std::move(g_creating);
    g_creating = nullptr;
  } else {
    w->S = std::make_shared<TRichEditState>();
    LOGFONTW lf;
    if (GetObjectW(reinterpret_cast<HGDIOBJ>(DefaultControlFont()), sizeof lf, &lf) == sizeof lf)
      w->S->Doc.SetDefaultFormat(FormatOfLogFont(lf, ScreenDpi().Y));
  }
  TRichWindow& ref = *w;
  Windows()[wnd] = std::move(w);
  return ref;
}

}  // namespace

void RichEditLoadText(TRichEditState& State, StringView Text) {
  TRichEditState& s = State;
  if (s.LoadedVersion == s.Doc.Version() && s.LoadedDefaults == s.Doc.DefaultFormat() && s.LoadedText == Text) return;
  if (gdi::rich::IsRtf(Text)) gdi::rich::ReadRtf(s.Doc, Text);
  else s.Doc.SetPlainText(Text);
  s.LoadedText.assign(Text);
  s.LoadedVersion = s.Doc.Version();
  s.LoadedDefaults = s.Doc.DefaultFormat();
}

void RichEditTextChanged(TRichEditState& State, bool Replaced) {
  const Integer n = State.Doc.Length();
  if (Replaced) State.SelMin = State.SelMax = 0;
  State.SelMin = std::clamp(State.SelMin, 0, n);
  State.SelMax = std::clamp(State.SelMax, State.SelMin, n);
  State.HasInsertion = false;
}

TRichEditCreation::TRichEditCreation(std::shared_ptr<TRichEditState> State) { g_creating = std::move(State); }
TRichEditCreation::~TRichEditCreation() { g_creating = nullptr; }

gdi::rich::TCharFormat FormatOfLogFont(const LOGFONTW& Font, Integer Dpi) {
  TCharFormat f;
  f.Face.assign(Font.lfFaceName, std::find(Font.lfFaceName, Font.lfFaceName + LF_FACESIZE, Char(0)));
  const Integer px = Font.lfHeight == 0 ? 13 : std::abs(Font.lfHeight);
  f.Size = ToTwips(px, Dpi > 0 ? Dpi : 96);
  f.Bold = Font.lfWeight >= FW_SEMIBOLD;
  f.Italic = Font.lfItalic != 0;
  f.Underline = Font.lfUnderline != 0;
  f.StrikeOut = Font.lfStrikeOut != 0;
  f.CharSet = Font.lfCharSet;
  return f;
}

bool RichEditMessage(const std::shared_ptr<TRichEditState>& State, const TRichEditHost& Host, TMessage& Message) {
  if (std::find(std::begin(kDocumentMessages), std::end(kDocumentMessages), Message.Msg) == std::end(kDocumentMessages))
    return false;
  TRichWindow r{State, 0, &Host};
  Message.Result =
      kRichEditMessages.Dispatch(r, TWindowMessage(0, Message.Msg, Message.WParam, Message.LParam), nullptr);
  return true;
}

LRESULT RichEditWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCDESTROY) {
    Windows().erase(wnd);
    return DefWindowProcW(wnd, msg, wParam, lParam);
  }
  auto it = Windows().find(wnd);
  TRichWindow* r = it == Windows().end() ? nullptr : it->second.get();
  if (!r) {
    if (!IsWindow(wnd)) return 0;
    r = &Make(wnd);
  }
  // Keeps the state alive while a handler runs, whatever the window does.
  const std::shared_ptr<TRichEditState> keep = r->S;
  return kRichEditMessages.Dispatch(*r, TWindowMessage(wnd, msg, wParam, lParam));
}

void RegisterRichEditClass() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSW wc;
  wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
  wc.lpfnWndProc = RichEditWindowProc;
  wc.hCursor = LoadCursorW(0, IDC_IBEAM);
  wc.lpszClassName = RICHEDIT_CLASSW;
  RegisterClassW(&wc);
}

}  // namespace ui
