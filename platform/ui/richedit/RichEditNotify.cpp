// The rich edit's notifications that ask or tell its parent about text:
// EN_PROTECTED before a change of protected characters, and links
// (EM_AUTOURLDETECT) with EN_LINK for mouse messages over them.
//
// Links are runs starting with "http:", "https:", "ftp:", "mailto:",
// "file:" or "www." (any case) where no Latin letter or digit stands
// before, up to a blank, a line end, a closing bracket or quote, or a
// full-width punctuation mark (so a link in Chinese text ends at its
// "。"), with trailing punctuation left out. They are shown underlined in the link
// colour with a hand cursor, but are no formatting of the text: the
// document, its formats and its RTF never hold them.
#include <algorithm>
#include <array>

#include "platform/core/AsciiCase.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Icons.h"
#include "platform/ui/richedit/RichEditOps.h"

namespace ui::richedit {
namespace {

using gdi::rich::TDocument;

constexpr std::array<StringView, 6> kLinkStarts = {u"http:", u"https:", u"ftp:", u"mailto:", u"file:", u"www."};

bool LatinWordChar(Char c) {
  if (c < 0x80) return (c >= u'0' && c <= u'9') || ((c | 0x20) >= u'a' && (c | 0x20) <= u'z');
  return c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7;
}

// What ends a link: blanks, line ends, closing brackets and quotes,
// full-width punctuation.
bool EndsLink(Char c) {
  static constexpr StringView kEnds =
      u" \t\u000B\u00A0\u3000)]}>\"'\u2019\u201D\u300B\u300D\u300F\u3011\uFF09\uFF3D\uFF5D"
      u"\u3001\u3002\uFF0C\uFF1A\uFF1B\uFF01\uFF1F";
  return c < 0x20 || kEnds.find(c) != StringView::npos || c == gdi::rich::kAnchorChar;
}

// Punctuation that may follow a link but is not part of it.
bool TrailingPunctuation(Char c) {
  static constexpr StringView kPunctuation = u".,;:!?";
  return kPunctuation.find(c) != StringView::npos;
}

bool StartsWithNoCase(StringView Text, std::size_t At, StringView Prefix) {
  if (Text.size() - At < Prefix.size()) return false;
  for (std::size_t i = 0; i < Prefix.size(); ++i) {
    if (fw::AsciiLower(Text[At + i]) != Prefix[i]) return false;
  }
  return true;
}

using TParaLinks = std::vector<std::pair<Integer, Integer>>;

// The links of one paragraph's text, as ranges from its start.
TParaLinks FindLinks(StringView T) {
  TParaLinks out;
  for (std::size_t i = 0; i < T.size();) {
    std::size_t prefix = 0;
    if (i == 0 || !LatinWordChar(T[i - 1]))
      for (StringView s : kLinkStarts)
        if (StartsWithNoCase(T, i, s)) {
          prefix = s.size();
          break;
        }
    if (!prefix) {
      ++i;
      continue;
    }
    std::size_t end = i + prefix;
    while (end < T.size() && !EndsLink(T[end])) ++end;
    std::size_t last = end;
    while (last > i + prefix && TrailingPunctuation(T[last - 1])) --last;
    if (last > i + prefix) out.emplace_back(static_cast<Integer>(i), static_cast<Integer>(last));
    i = std::max(end, i + 1);
  }
  return out;
}

// The links brought up to date with the text: the paragraphs changed
// since they were last found looked at again, or every paragraph when
// those changes are not known (a load, detection just turned on).
void UpdateLinks(TRichEditState& S) {
  TRichEditOps& o = S.Ops;
  const TDocument& d = S.Doc;
  if (!o.AutoUrl) {
    o.Links.clear();
    o.LinksVersion = -1;
    return;
  }
  if (o.LinksVersion == d.Version()) return;
  std::vector<TDocument::TParaChange> changes;
  std::vector<Integer> look;
  const bool known = o.LinksVersion >= 0 && d.ChangesSince(o.LinksVersion, changes);
  if (known)
    look = gdi::rich::ChangedParagraphs(changes, [&](const TDocument::TParaChange& c) {
      // Paragraphs both sides have in common are looked at again; the
      // others go, or come in empty.
      const auto first = static_cast<std::size_t>(
          std::clamp<Integer>(c.First + std::min(c.Removed, c.Added), 0, static_cast<Integer>(o.Links.size())));
      if (c.Added < c.Removed) {
        o.Links.erase(first,
                      std::min<std::size_t>(static_cast<std::size_t>(c.Removed - c.Added), o.Links.size() - first));
      } else {
        std::vector<TParaLinks> added(static_cast<std::size_t>(c.Added - c.Removed));
        o.Links.insert(first, added.data(), added.size());
      }
    });
  if (!known || static_cast<Integer>(o.Links.size()) != d.ParagraphCount()) {
    o.Links.clear();
    std::vector<TParaLinks> all(static_cast<std::size_t>(d.ParagraphCount()));
    o.Links.insert(0, all.data(), all.size());
    look.resize(all.size());
    for (std::size_t i = 0; i < look.size(); ++i) look[i] = static_cast<Integer>(i);
  }
  for (Integer p : look)
    if (p < d.ParagraphCount()) o.Links[static_cast<std::size_t>(p)] = FindLinks(d.Paragraph(p).Text);
  o.LinksVersion = d.Version();
}

bool IsMouseMessage(UINT Msg) {
  return Msg == WM_MOUSEMOVE || Msg == WM_LBUTTONDOWN || Msg == WM_LBUTTONUP || Msg == WM_LBUTTONDBLCLK ||
         Msg == WM_RBUTTONDOWN || Msg == WM_RBUTTONUP || Msg == WM_SETCURSOR;
}

}  // namespace

bool MayChange(TRichWindow& R, Integer From, Integer To, bool Touches) {
  const TRichEditState& s = *R.S;
  if (!(s.EventMask & ENM_PROTECTED) || !(Touches || s.Doc.IsProtected(From, To))) return true;
  ENPROTECTED p;
  p.nmhdr.code = EN_PROTECTED;
  if (R.Current) {
    p.msg = R.Current->Msg;
    p.wParam = R.Current->WParam;
    p.lParam = R.Current->LParam;
  }
  p.chrg = CHARRANGE{From, To};
  return Notify(R, p.nmhdr) == 0;
}

bool LinkAt(TRichEditState& S, Integer Pos, CHARRANGE& Link) {
  UpdateLinks(S);
  if (!S.Ops.AutoUrl) return false;
  const TDocument& d = S.Doc;
  const Integer p = d.ParagraphOf(Pos), start = d.ParagraphStart(p);
  for (const auto& [a, b] : S.Ops.Links[static_cast<std::size_t>(p)])
    if (start + a <= Pos && Pos < start + b) {
      Link = CHARRANGE{start + a, start + b};
      return true;
    }
  return false;
}

std::vector<gdi::rich::TLinkRange> LinkRanges(TRichEditState& S, Integer From, Integer To) {
  std::vector<gdi::rich::TLinkRange> out;
  UpdateLinks(S);
  if (!S.Ops.AutoUrl || From > To) return out;
  const TDocument& d = S.Doc;
  for (Integer p = d.ParagraphOf(From), last = d.ParagraphOf(To); p <= last; ++p) {
    const Integer start = d.ParagraphStart(p);
    for (const auto& [a, b] : S.Ops.Links[static_cast<std::size_t>(p)])
      out.push_back(gdi::rich::TLinkRange{start + a, start + b});
  }
  return out;
}

COLORREF LinkColor() { return static_cast<COLORREF>(ColorToRGB(clHotLight)); }

bool LinkMessage(TRichWindow& R, const TWindowMessage& M, LRESULT& Result) {
  TRichEditState& s = *R.S;
  if (!R.Wnd || !s.Ops.AutoUrl || !IsMouseMessage(M.Msg) || s.Ops.DragPending) return false;
  POINT p{0, 0};
  if (M.Msg == WM_SETCURSOR) {
    if (reinterpret_cast<HWND>(M.WParam) != R.Wnd || LOWORD(M.LParam) != HTCLIENT) return false;
    GetCursorPos(&p);
    ScreenToClient(R.Wnd, &p);
  } else {
    p = LParamToPoint(M.LParam);
  }
  const gdi::rich::TLiveLayout& layout = View(R);
  const TPoint at = ToLayout(R, p);
  const Integer pos = layout.PositionAt(at);
  // The character under the point: the one after the nearest boundary, or
  // the one before it when the point lies left of that boundary.
  const Integer ch = pos > 0 && at.X < layout.CaretPoint(pos).X ? pos - 1 : pos;
  CHARRANGE link{};
  if (!LinkAt(s, ch, link) || at.Y < 0 || at.Y >= layout.Height()) return false;
  if (s.EventMask & ENM_LINK) {
    ENLINK l;
    l.nmhdr.code = EN_LINK;
    l.msg = M.Msg;
    l.wParam = M.WParam;
    l.lParam = M.LParam;
    l.chrg = link;
    if (Notify(R, l.nmhdr) != 0) {
      Result = 0;
      return true;
    }
  }
  if (M.Msg == WM_SETCURSOR) {
    SetCursor(LoadCursorW(0, IDC_HAND));
    Result = TRUE;
    return true;
  }
  return false;
}

// wParam: on (non-zero) or off.
LRESULT EMAutoUrlDetect(TRichWindow& R, const TWindowMessage& M) {
  R.S->Ops.AutoUrl = M.WParam != 0;
  R.S->Ops.LinksVersion = -1;
  if (R.Wnd) InvalidateRect(R.Wnd, nullptr, TRUE);
  return 0;
}

LRESULT EMGetAutoUrlDetect(TRichWindow& R, const TWindowMessage&) { return R.S->Ops.AutoUrl ? TRUE : FALSE; }

}  // namespace ui::richedit
