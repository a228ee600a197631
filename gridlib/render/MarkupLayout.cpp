// The markup renderer's layout: the line loop, the line pass, tags,
// anchors, pictures and controls.
#include "gridlib/render/MarkupLayout.h"

#include <algorithm>
#include <cmath>

#include "gridlib/render/DrawCommon.h"
#include "gridlib/render/PictureContainer.h"
#include "gridlib/render/PicturePaths.h"
#include "gridlib/render/VynXPVS.h"
#include "platform/core/AsciiCase.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Utf16.h"
#include "platform/graphics/GdiText.h"
#include "platform/graphics/ImgList.h"

namespace render {

namespace {

// Sizes taken from markup reach the canvas within these bounds.
constexpr Integer kMaxExtent = 16384;
// Upper bound for a FONT SIZE value that is outside the 1..5 table.
constexpr Integer kMaxFontSize = 1000;
// Largest number of BODY BACKGROUND tiles drawn; larger tilings are skipped.
constexpr Integer kMaxTiles = 65536;

// Example: 20000 becomes 16384, and -20000 becomes -16384.
Integer ClampExtent(Int64 V) { return static_cast<Integer>(std::clamp<Int64>(V, -kMaxExtent, kMaxExtent)); }

// The first occurrence of Name (ASCII case ignored) in S from From.
std::size_t FindNoCase(StringView S, StringView Name, std::size_t From = 0) {
  // An empty name, or a From past the last possible start, gives npos.
  if (Name.empty() || S.size() < Name.size()) return StringView::npos;
  for (std::size_t i = From; i + Name.size() <= S.size(); ++i) {
    std::size_t k = 0;
    while (k < Name.size() && fw::AsciiUpper(S[i + k]) == fw::AsciiUpper(Name[k])) ++k;
    if (k == Name.size()) return i;
  }
  return StringView::npos;
}

// The value of an attribute: the text between the first double quote after
// the name and the next one (to the end without a closing quote).
String AttrValue(StringView Attr, StringView Name) {
  const std::size_t at = FindNoCase(Attr, Name);
  if (at == StringView::npos) return String();
  const std::size_t q = Attr.find(u'"', at + Name.size());
  if (q == StringView::npos) return String();
  const std::size_t e = Attr.find(u'"', q + 1);
  // The name may match inside a longer word: "COLOR" is found inside "BGCOLOR". Callers that need
  // to tell them apart search for " COLOR" with a leading space.
  return String(Attr.substr(q + 1, e == StringView::npos ? StringView::npos : e - q - 1));
}

// The leading decimal integer of S (after blanks and a sign); Ok false
// when there is none.
Int64 LeadingInt(StringView S, bool* Ok = nullptr) {
  std::size_t i = 0;
  while (i < S.size() && S[i] == u' ') ++i;
  bool neg = false;
  if (i < S.size() && (S[i] == u'-' || S[i] == u'+')) neg = S[i++] == u'-';
  Int64 v = 0;
  bool any = false;
  while (i < S.size() && S[i] >= u'0' && S[i] <= u'9') {
    // Once v reaches 2^40, further digits are still consumed but no longer added, so long digit
    // strings cannot overflow. Example: "  -12px" gives -12 with Ok true, and "+" alone gives 0
    // with Ok false.
    if (v < Int64(1) << 40) v = v * 10 + (S[i] - u'0');
    any = true;
    ++i;
  }
  if (Ok) *Ok = any;
  return neg ? -v : v;
}

// A whole text that is a decimal integer (blanks around allowed).
bool StrictInt(StringView S, Int64& V) {
  std::size_t b = 0, e = S.size();
  while (b < e && S[b] == u' ') ++b;
  while (e > b && S[e - 1] == u' ') --e;
  S = S.substr(b, e - b);
  if (S.empty()) return false;
  std::size_t i = S[0] == u'-' || S[0] == u'+' ? 1 : 0;
  if (i == S.size()) return false;
  for (std::size_t k = i; k < S.size(); ++k)
    if (S[k] < u'0' || S[k] > u'9') return false;
  // Examples: " 42 " gives 42, while "4 2", "-" and "" are all rejected and leave V untouched.
  V = LeadingInt(S);
  return true;
}

TColor TagColor(const String& V) {
  // A leading "#" means hex notation; anything else is looked up as a lower-cased colour name.
  if (!V.empty() && V[0] == u'#') return MarkupHexColor(V);
  return MarkupColorByName(LowerCase(V));
}

// "&nbsp;", "&lt;" and "&gt;" (any case) of a run.
String RunText(StringView Raw) {
  // Text with no "&" is returned as it stands.
  if (Raw.find(u'&') == StringView::npos) return String(Raw);
  String out;
  out.reserve(Raw.size());
  for (std::size_t i = 0; i < Raw.size(); ++i) {
    if (Raw[i] == u'&') {
      auto is = [&](StringView name) {
        return Raw.size() - i >= name.size() && FindNoCase(Raw.substr(i, name.size()), name) == 0;
      };
      if (is(u"&nbsp;")) {
        out += u' ';
        // The skip is one less than the entity's length because the loop's ++i consumes its last
        // character. Example: "a&LT;b" gives "a<b".
        i += 5;
        continue;
      }
      if (is(u"&lt;")) {
        out += u'<';
        i += 3;
        continue;
      }
      if (is(u"&gt;")) {
        out += u'>';
        i += 3;
        continue;
      }
    }
    out += Raw[i];
  }
  return out;
}

// 0 stands for "no character", the value TLine::LastChar uses for an empty line.
char32_t FirstCodePoint(StringView S) { return S.empty() ? 0 : CodePointAt(S, 0); }
char32_t LastCodePoint(StringView S) { return S.empty() ? 0 : CodePointBefore(S, S.size()); }

enum class TAlign { Left, Right, Center };

// What a pass starts from and carries on: the second pass of a line starts
// from a copy of the state the first pass started from. No text in it.
struct TState {
  TMarkupFont Font;
  TColor Bg = clNone;
  TColor SaveAnchorBg = clNone, SaveAnchorFont = clNone;
  TColor SaveHiBg = clNone, SaveHiFont = clNone;
  TColor SaveFontBg = clNone;  // the body colour after BODY BGCOLOR
  TColor SaveParaBg = clNone;
  bool InAnchor = false;
  String Href;
  bool Shadow = false, Sub = false, Sup = false, Hidden = false, Error = false, BandFill = false;
  bool HoverPending = false;
  // AnchorCount is the number of anchors opened so far. It is compared 0-based (AnchorCount - 1)
  // with FocusLink and 1-based with HoverLink.
  Integer AnchorCount = 0, PictureCount = 0, ListLevel = 0;
  // AnchorStartX is line-relative like TLine::X, and AnchorStartTop is the canvas top of the line
  // where the anchor opened.
  Integer AnchorStartX = 0, AnchorStartTop = 0;
  bool AnchorOnThisLine = false;
  bool FocusOpen = false;
  TRect Focus{};
  TAlign Align = TAlign::Left;
  Integer Indent = 0;
};

// The measures of one line, left as the first pass made them.
struct TLine {
  Integer Height = 0, SubExtra = 0, SupExtra = 0, TextShift = 0;
  Integer X = 0;              // the current x, from the line's left
  Integer Left = 0;           // the current left edge (canvas)
  Integer Gh = 0;             // the height of "gh" at the line's start
  bool Ended = false, NotFit = false, ListItemSeen = false;
  Integer TrailingSpace = 0;  // noted width of the last run's final space
  char32_t LastChar = 0;      // of the text taken on this line (0: none)
  bool OnAnchorText = false, OnObject = false;
};

// Lays out one markup text line by line. Each line gets a measuring pass that decides how much
// text it takes, then a second pass over exactly that text that draws it or hit-tests it.
class TLayout {
 public:
  TLayout(TMarkupDevice& D, const TMarkupEntry& E, TDrawMarkupParams& P) : d_(D), e_(E), p_(P) {}
  bool Run();

 private:
  struct TPass {
    bool Draw = false;   // drawing (second pass, not hit-testing)
    bool First = false;  // the first (measuring) pass of a line
    bool Measure() const { return !Draw; }
  };

  void LinePass(TState& St, TLine& L, TRect LR, const TPass& Pass, std::size_t& Pos, std::size_t End);
  // Takes the next run at Pos; false when it stays for the next line.
  bool TakeRun(TState& St, TLine& L, const TRect& LR, const TPass& Pass, std::size_t& Pos, std::size_t& End);
  // Applies the tag at Pos (complete, ending at Close); false when its
  // object did not fit.
  bool ApplyTag(TState& St, TLine& L, const TRect& LR, const TPass& Pass, StringView Tag);
  bool Picture(TState& St, TLine& L, const TRect& LR, const TPass& Pass, StringView Attr);
  bool Control(TState& St, TLine& L, const TRect& LR, const TPass& Pass, StringView Tag);
  void OpenAnchor(TState& St, TLine& L, const TRect& LR, const TPass& Pass, StringView Attr);
  void CloseAnchor(TState& St, TLine& L, const TRect& LR, const TPass& Pass);
  // Fit of an object of width W: false when it must go to the next line.
  bool Fits(const TLine& L, const TRect& LR, Integer W) const;
  void EndLine(TState& St, TLine& L, const TRect& LR, const TPass& Pass);
  // Caches the device font, so the device is only called when one of the compared fields differs
  // from the last font sent.
  void SetFont(const TMarkupFont& F) {
    if (!haveFont_ || !(F.Name == font_.Name && F.Size == font_.Size && F.Height == font_.Height &&
                        F.Style == font_.Style && F.Color == font_.Color && F.Angle == font_.Angle)) {
      d_.SetFont(F);
      font_ = F;
      haveFont_ = true;
    }
  }
  Integer Gh(const TState& St) {
    SetFont(St.Font);
    return d_.TextHeight(u"gh");
  }
  THTMLPicture* FindNamedPicture(const String& Src);
  // Scales a 96-DPI size to the device DPI. Example: 16 at 144 DPI gives 24, clamped to the extent
  // bounds.
  Integer ScaleX(Integer V) { return ClampExtent(static_cast<Int64>(V) * d_.DpiX() / 96); }
  Integer ScaleY(Integer V) { return ClampExtent(static_cast<Int64>(V) * d_.DpiY() / 96); }
  bool PointIn(const TLine& L, const TRect& LR, Integer W, Integer H) const {
    // Strict inequalities: a point on the object's edge is not inside it. X is taken relative to
    // the line's left edge and Y from the line's top.
    const Integer px = p_.XPos - LR.Left, py = p_.YPos;
    return px > L.X && px < L.X + W && py > LR.Top && py < LR.Top + H;
  }

  TMarkupDevice& d_;
  const TMarkupEntry& e_;
  TDrawMarkupParams& p_;
  String text_;
  // Caches the next "<" so that TakeRun does not rescan the text for every word of a long run.
  std::size_t nextLt_ = 0;  // the next "<" at or after the last run start
  UINT flags_ = 0;
  TMarkupFont font_;
  bool haveFont_ = false;
  bool themes_ = false;
};

bool TLayout::Run() {
  // Every run is drawn as a single bottom-aligned line. Without word wrap an overflowing run is
  // cut with an ellipsis.
  flags_ = DT_SINGLELINE | DT_BOTTOM | DT_EXPANDTABS | DT_EXTERNALLEADING | DT_NOPREFIX;
  if (!p_.WordWrap) flags_ |= DT_END_ELLIPSIS;
  themes_ = d_.ThemesActive();
  p_.CtrlRect = TRect{};
  p_.CV.clear();
  p_.CT.clear();
  // In a hot-spot check CID is kept, so Control can recognise the control with that ID.
  if (!p_.CheckHotSpot) p_.CID.clear();
  p_.StripVal.clear();
  p_.FocusAnchor.clear();
  p_.AnchorHint.clear();
  p_.XSize = p_.YSize = p_.HyperLinks = 0;
  p_.MouseLink = -1;
  // The measuring pass can shorten text_ when word wrap is off, which ends the line loop early.
  text_ = PreprocessMarkup(p_.Text);

  TState st;
  st.Font = e_.Font;
  bool result = false;
  Integer top = p_.R.Top;
  Integer total = 0;
  std::size_t pos = 0;
  while (pos < text_.size()) {
    TRect lr = Rect(p_.R.Left + 1, top, p_.R.Right, p_.R.Bottom);
    TLine line;
    line.Gh = Gh(st);
    line.Height = line.Gh;
    line.Left = lr.Left;
    // This copy is the starting state of the second pass, so tags are applied twice, once in each
    // pass.
    const TState start = st;
    const std::size_t lineStart = pos;
    LinePass(st, line, lr, TPass{false, true}, pos, text_.size());
    // Guarantees the loop always moves forward even when the first pass takes nothing.
    if (pos == lineStart && pos < text_.size()) {
      // Nothing taken (the fit rules never leave a line empty, but a line
      // must always consume markup): the next character goes.
      ++pos;
    }
    // Place the line.
    const Integer width = line.X;
    Integer left = lr.Left;
    // Example: R.Right 200, left 1, width 80. Right alignment moves left to 120; centring on a
    // 199-wide line adds (199 - 80) / 2 = 59, giving 60. The indent is added after either case.
    if (st.Align == TAlign::Right && p_.R.Right - width > left) left = p_.R.Right - width;
    if (st.Align == TAlign::Center && lr.Width() - width > 0) left += (lr.Width() - width) / 2;
    left += st.Indent;
    const Integer bottom = top + line.Height + line.SubExtra + line.SupExtra;
    // A height check only measures: no second pass, and the first pass's state goes on to the next
    // line.
    if (!p_.CheckHeight) {
      TState second = start;
      TLine l2 = line;
      l2.X = 0;
      l2.Left = left;
      l2.Ended = l2.NotFit = l2.ListItemSeen = false;
      l2.TrailingSpace = 0;
      l2.LastChar = 0;
      l2.OnAnchorText = l2.OnObject = false;
      std::size_t p2 = lineStart;
      // This pass draws unless it is a hot-spot check, in which case it only hit-tests. It stops
      // at pos, where the first pass stopped, so it covers the same markup.
      LinePass(second, l2, Rect(left, top, p_.R.Right, bottom), TPass{!p_.CheckHotSpot, false}, p2, pos);
      const Integer base = bottom - line.TextShift;
      // Anchor text counts as hit only when Y lies inside the text band just above the line's
      // baseline; any hit object counts whatever its height.
      if ((l2.OnAnchorText && p_.YPos > base - line.Gh && p_.YPos < base) || l2.OnObject) result = true;
      // The state after the second pass, including its drawing-only changes such as anchor
      // colours, starts the next line.
      st = second;
    }
    top += line.Height + line.SubExtra + line.SupExtra;
    total += line.Height + line.SubExtra + line.SupExtra;
    // Stops as soon as another line of the current font's height would pass the rectangle's
    // bottom.
    if (!p_.CheckHeight && top + Gh(st) > p_.R.Bottom) break;
  }
  // Empty text still reports the height of one line.
  if (total == 0) total = Gh(st);
  p_.YSize = total;
  p_.HyperLinks = st.AnchorCount;
  return result && !p_.CheckHeight;
}

void TLayout::LinePass(TState& St, TLine& L, TRect LR, const TPass& Pass, std::size_t& Pos, std::size_t End) {
  // Raising the bottom by SubExtra leaves room below the baseline for subscripts.
  LR.Bottom -= L.SubExtra;
  L.X = 0;
  // A paragraph background is filled across the whole width of the rectangle, not only behind the
  // text.
  if (St.BandFill && Pass.Draw) d_.FillRect(Rect(p_.R.Left, LR.Top, p_.R.Right, LR.Top + L.Height), St.Bg);
  if (Pass.Draw && St.FocusOpen) St.Focus.Left = LR.Left + 1;
  if (St.InAnchor) St.AnchorOnThisLine = false;
  // Forces TakeRun to look for the next "<" again from this line's start.
  nextLt_ = Pos;
  std::size_t end = End;
  while (Pos < end && !L.Ended && !L.NotFit) {
    if (text_[Pos] != u'<') {
      if (!TakeRun(St, L, LR, Pass, Pos, end)) {
        L.Ended = true;
        break;
      }
      continue;
    }
    // A "<" as one of the last two characters is dropped.
    if (end - Pos <= 2) {
      if (Pass.First) end = Pos;
      Pos = end;
      break;
    }
    const std::size_t close = text_.find(u'>', Pos);
    if (close == String::npos || close >= end) {
      // A tag without ">" ends the text.
      if (Pass.First) end = Pos;
      Pos = end;
      break;
    }
    const StringView tag(text_.data() + Pos, close - Pos + 1);
    if (!ApplyTag(St, L, LR, Pass, tag)) {
      // In the first pass an object that does not fit ends the line with Pos still at its tag, so
      // the next line starts with that tag. The second pass never sees that tag, because its End
      // is where the first pass stopped.
      if (Pass.First) {
        L.NotFit = true;
        break;
      }
    }
    Pos = close + 1;
  }
  // Word wrap off drops what follows an overflowing run (first pass).
  if (Pass.First && end < End) text_.resize(end);
  EndLine(St, L, LR, Pass);
}

bool TLayout::TakeRun(TState& St, TLine& L, const TRect& LR, const TPass& Pass, std::size_t& Pos, std::size_t& End) {
  // The run: up to the next "<"; with word wrap up to and including the
  // next space, or to a place where the line may break between characters.
  if (nextLt_ < Pos || (nextLt_ < End && text_[nextLt_] != u'<')) {
    nextLt_ = text_.find(u'<', Pos);
    if (nextLt_ == String::npos || nextLt_ > End) nextLt_ = End;
  }
  std::size_t stop = std::min(nextLt_, End);
  // With word wrap the run also stops after its first space or at the first allowed break between
  // characters. Example: "hello world<b>" gives the runs "hello " and "world".
  if (p_.WordWrap) {
    const StringView all(text_.data(), End);
    for (std::size_t i = Pos; i < stop; ++i) {
      if (text_[i] == u' ') {
        stop = i + 1;
        break;
      }
      if (i + 1 < stop && TextBreakAllowedAt(all, i + 1)) {
        stop = i + 1;
        break;
      }
    }
  }
  const StringView raw(text_.data() + Pos, stop - Pos);
  const String run = RunText(raw);
  if (run.empty()) {
    Pos = stop;
    return true;
  }
  SetFont(St.Font);
  // Measured against the line (measuring) or the run's own rectangle
  // (drawing): the same size, but for an ellipsis.
  TRect dr = Rect(L.Left, LR.Top, LR.Right, LR.Bottom);
  if (St.Sup) dr.Bottom -= L.SupExtra;
  if (St.Sub) dr.Bottom += L.SubExtra;
  dr.Bottom -= L.TextShift;
  // Measuring uses the whole line. Drawing uses the run's own rectangle, where DT_END_ELLIPSIS can
  // shorten the run.
  const TSize ext = d_.MeasureRun(run, Pass.Draw ? dr : LR, flags_);
  L.Height = std::max(L.Height, ext.cy);
  if (St.Sub) L.SubExtra = std::max(L.SubExtra, ext.cy / 4);
  // Example: a subscript run 16 high makes SubExtra at least 4.
  if (St.Sup) L.SupExtra = std::max(L.SupExtra, ext.cy / 4);
  // The plain text is collected only once, in the first pass, and hidden runs are included.
  if (Pass.First) p_.StripVal += run;
  // Hidden text still raises the line height but takes no width and is not drawn.
  if (St.Hidden) {
    Pos = stop;
    return true;
  }
  const Integer width = ext.cx;
  const Integer before = L.X;
  if (Pass.Draw) {
    if (St.Shadow) {
      TRect sr = dr;
      OffsetRect(&sr, p_.ShadowOffset, p_.ShadowOffset);
      d_.DrawRun(run, sr, flags_, p_.ShadowColor, clNone);
    }
    d_.DrawRun(run, dr, flags_, St.Font.Color, St.Bg);
    if (St.InAnchor && St.AnchorCount - 1 == p_.FocusLink) p_.FocusAnchor = St.Href;
    if (St.Error) {
      std::vector<TPoint> zig;
      // The wavy underline starts on an even x and steps 2 pixels at a time, alternating one pixel
      // below and one pixel above the run's bottom.
      Integer x = L.Left & ~1;
      bool low = x % 4 == 0;
      const Integer b = dr.Bottom;
      zig.push_back({x, low ? b + 1 : b - 1});
      while (x < L.Left + width) {
        x += 2;
        low = !low;
        zig.push_back({x, low ? b + 1 : b - 1});
      }
      d_.Polyline(zig, static_cast<TColor>(0x0000FF));
    }
  } else if (St.InAnchor) {
    // Hit-testing: the point counts as on the anchor when its X lies within this run's width,
    // edges included.
    const Integer px = p_.XPos - LR.Left;
    if (px >= before && px <= before + width) {
      L.OnAnchorText = true;
      if (p_.YPos > LR.Top) {
        p_.AnchorVal = St.Href;
        St.HoverPending = true;
      }
    }
  }
  L.X += width;
  if (Pass.First) {
    const Integer avail = LR.Width();
    // A run wider than the whole line always fits, so a long word cannot loop forever. Example:
    // avail 100 with X going from 70 to 110 does not fit, but a 120-wide run on an empty line
    // fits.
    bool fits = L.X < avail || width >= avail;
    // A word is never split at a tag: a run that continues the line's last
    // word goes with it.
    if (!fits && L.LastChar != 0 && L.LastChar != U' ' && !TextBreakAllowed(L.LastChar, FirstCodePoint(run)))
      fits = true;
    if (!fits) {
      if (p_.WordWrap) {
        // The width is undone and Pos stays put, so the run starts the next line.
        L.X -= width;
        return false;
      }
      // Word wrap off: the run is taken (cut by its ellipsis when drawn) and
      // the rest of the text goes.
      End = stop;
    }
  }
  L.Left += width;
  L.LastChar = LastCodePoint(run);
  L.TrailingSpace = 0;
  // The width of a trailing space is noted so EndLine can remove it from the line's width. This
  // keeps right and centre alignment flush with the visible text.
  if (L.LastChar == U' ') {
    SetFont(St.Font);
    L.TrailingSpace = d_.MeasureRun(u" ", LR, flags_).cx;
  }
  Pos = stop;
  return true;
}

void TLayout::EndLine(TState& St, TLine& L, const TRect& LR, const TPass& Pass) {
  // Only the last run's trailing space is removed, because each new run resets it.
  L.X -= L.TrailingSpace;
  L.TrailingSpace = 0;
  p_.XSize = std::max(p_.XSize, L.X);
  // An anchor with focus that runs past the line's end gets its focus rectangle drawn for this
  // line. The next line's LinePass restarts it at the left edge.
  if (Pass.Draw && St.FocusOpen) {
    const Integer bottom = LR.Bottom - L.TextShift;
    TRect f = Rect(St.Focus.Left, bottom - L.Gh, L.Left, bottom);
    InflateRect(&f, 1, 0);
    d_.FocusRect(f);
  }
}

bool TLayout::Fits(const TLine& L, const TRect& LR, Integer W) const {
  // An object wider than the line always fits. Example: line width 100, X 80 and W 30 give false,
  // while W 120 gives true.
  return !(L.X + W > LR.Width() && LR.Width() > W);
}

THTMLPicture* TLayout::FindNamedPicture(const String& Src) {
  // A name without ":" is looked up in the picture container. A name with "://" goes to the cache.
  // Any other name with a colon finds nothing.
  if (Src.find(u':') == String::npos) return p_.PicContainer ? p_.PicContainer->FindPicture(Src) : nullptr;
  if (Src.find(u"://") == String::npos || !p_.PicCache) return nullptr;
  if (THTMLPicture* found = p_.PicCache->FindPicture(Src)) return found;
  // A URL picture is loaded synchronously the first time it is used, then served from the cache
  // afterwards.
  THTMLPicture* pic = p_.PicCache->AddPicture();
  pic->SetAsynch(false);
  try {
    pic->LoadFromURL(Src);
  } catch (const Exception&) {
    // A resource that does not decode stays an empty entry.
  }
  // Giving the entry Src as its ID lets the lookup below and later calls find it, even when the
  // load failed.
  if (pic->ID().empty()) pic->SetID(Src);
  return p_.PicCache->FindPicture(Src);
}

bool TLayout::Picture(TState& St, TLine& L, const TRect& LR, const TPass& Pass, StringView Attr) {
  ++St.PictureCount;
  // Because the whole tag is upper-cased, SRC values and prefixes such as "idx:" match in any
  // case.
  const String attr = UpperCase(Attr);
  const String src = AttrValue(attr, u"SRC");
  Integer w = 0, h = 0;
  TCanvas* canvas = Pass.Draw ? d_.Canvas() : nullptr;
  if (src.starts_with(u"IDX:")) {
    Int64 index = 0;
    // Example: "IDX:3" draws image 3. A negative, out-of-range or non-numeric index draws nothing,
    // and the picture then takes no room.
    if (p_.Images && StrictInt(StringView(src).substr(4), index) && index >= 0 && index < p_.Images->Count()) {
      w = ScaleX(p_.Images->Width());
      h = ScaleY(p_.Images->Height());
      if (canvas) {
        // When printing, the bitmap is stretched by ResFactor; on screen the image list draws at
        // its own size.
        if (p_.Print) {
          auto bmp = std::make_unique<TBitmap>();
          p_.Images->GetBitmap(static_cast<Integer>(index), bmp.get());
          StretchDrawBitmap(canvas,
                            Rect(L.Left, LR.Top, L.Left + RoundInt(p_.Images->Width() * p_.ResFactor),
                                 LR.Top + RoundInt(p_.Images->Height() * p_.ResFactor)),
                            bmp.get());
        } else {
          p_.Images->Draw(canvas, L.Left, LR.Top, static_cast<Integer>(index));
        }
      }
    }
  } else if (src.starts_with(u"SSYS:") || src.starts_with(u"LSYS:")) {
    // The "L" prefix selects the large icon. The icon is drawn only when a canvas is present, but
    // is always measured.
    const TSize s = DrawSystemIcon(canvas, L.Left, LR.Top, src.substr(5), src[0] == u'L', canvas != nullptr, p_.Print,
                                   p_.ResFactor);
    w = ScaleX(s.cx);
    h = ScaleY(s.cy);
  } else if (THTMLPicture* pic = FindNamedPicture(src); pic && !pic->Empty()) {
    bool okW = false, okH = false;
    const Int64 aw = LeadingInt(AttrValue(attr, u"WIDTH"), &okW);
    const Int64 ah = LeadingInt(AttrValue(attr, u"HEIGHT"), &okH);
    // Both WIDTH and HEIGHT must be positive for the picture to be stretched. The picture's own
    // Stretch setting is restored afterwards.
    if (okW && okH && aw > 0 && ah > 0) {
      w = ScaleX(static_cast<Integer>(std::min<Int64>(aw, kMaxExtent)));
      h = ScaleY(static_cast<Integer>(std::min<Int64>(ah, kMaxExtent)));
      if (canvas) {
        const bool stretch = pic->Stretch();
        pic->SetStretch(true);
        canvas->StretchDraw(Rect(L.Left, LR.Top, L.Left + w, LR.Top + h), pic);
        pic->SetStretch(stretch);
      }
    } else {
      w = ScaleX(pic->MaxWidth());
      h = ScaleY(pic->MaxHeight());
      if (canvas) {
        // For animated pictures the entry background is filled first, so an earlier frame does not
        // show through.
        if (pic->FrameCount() > 1) d_.FillRect(Rect(L.Left, LR.Top, L.Left + w, LR.Top + h), e_.EntryBackground);
        canvas->Draw(L.Left, LR.Top, pic);
      }
    }
  }
  if (PointIn(L, LR, w, h) && St.InAnchor) {
    L.OnObject = true;
    p_.AnchorVal = St.Href;
    (void)AttrValue(attr, u"ALT");  // read for the picture under the point; not shown
  }
  // The fit check comes after the hit test, so a picture that moves to the next line can still be
  // reported as hit in this pass.
  if (Pass.First && !Fits(L, LR, w)) return false;
  L.X += w;
  L.Left += w;
  // A space as the last character lets the line break straight after the object.
  L.LastChar = U' ';
  L.Height = std::max(L.Height, h);
  // The quote before TOP and MIDDLE matches only a value that starts with that word, such as
  // ALIGN="TOP". Example: Height 40 and Gh 16 give a shift of 24 for TOP and 12 for MIDDLE.
  if (attr.find(u"\"TOP") != String::npos) L.TextShift = L.Height - L.Gh;
  else if (attr.find(u"\"MIDDLE") != String::npos) L.TextShift = (L.Height - L.Gh) / 2;
  return true;
}

bool TLayout::Control(TState& St, TLine& L, const TRect& LR, const TPass& Pass, StringView Tag) {
  const TMarkupControlTag c = ParseControlTag(Tag);
  Int64 width = 0;
  // Returning true lets layout go on past the ignored tag.
  if (!StrictInt(c.Width, width)) return true;  // no usable WIDTH: ignored
  const Integer w = static_cast<Integer>(std::clamp<Int64>(width, 0, kMaxExtent));
  const Integer gh = Gh(St);
  // Edits take the text height plus 10, buttons and combos take 25, and check and radio boxes take
  // 16 by 16. Every control makes the line at least 23 high.
  Integer bw = w, bh = gh + 10;
  L.Height = std::max(L.Height, 23);
  const bool buttonLike = c.Type == u"BUTTON" || c.Type == u"COMBO";
  const bool box = c.Type == u"CHECK" || c.Type == u"RADIO";
  if (buttonLike) bh = 25;
  if (box) bw = bh = 16;
  TCanvas* canvas = Pass.Draw ? d_.Canvas() : nullptr;
  if (canvas) {
    const Integer B = LR.Bottom - L.TextShift, Lx = L.Left;
    const Integer px = p_.XPos, py = p_.YPos;
    // The mouse-over test uses the given width and the control's height above the baseline B, with
    // a 2-pixel inset.
    const bool over = px > Lx - 2 && px < Lx + w - 2 && py > B - bh - 2 && py < B - 2;
    const bool checked = SameText(c.Value, u"TRUE");
    HDC dc = canvas->Handle();
    // When themes are off or unavailable, this returns false and the caller draws the classic
    // frame control instead.
    auto themed = [&](const char16_t* cls, int part, int state, TRect r) {
      if (!themes_ || !VynXPVS::OpenThemeData) return false;
      HTHEME t = VynXPVS::OpenThemeData(p_.Handle, cls);
      if (!t) return false;
      VynXPVS::DrawThemeBackground(t, dc, part, state, &r, nullptr);
      VynXPVS::CloseThemeData(t);
      return true;
    };
    auto frame = [&]() {
      canvas->Pen()->SetColor(themes_ ? static_cast<TColor>(0xB99D7F) : static_cast<TColor>(0x808080));
      canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
      canvas->Brush()->SetColor(clWhite);
      canvas->Rectangle(Lx, B - 19, Lx + w, B + 2);
    };
    auto value = [&](const String& v, TRect r, UINT f) {
      SetFont(St.Font);
      d_.DrawRun(v, r, f | DT_SINGLELINE | DT_NOPREFIX, St.Font.Color, clNone);
    };
    if (c.Type == u"EDIT" || c.Type == u"MASK" || c.Type == u"PASSWORD") {
      frame();
      value(c.Type == u"PASSWORD" ? PasswordMask(c.Value) : c.Value, Rect(Lx + 2, B - 19, Lx + w, B), DT_VCENTER);
    } else if (c.Type == u"COMBO") {
      frame();
      value(c.Value, Rect(Lx + 4, B - 19, Lx + w - 18, B), DT_VCENTER);
      TRect br = Rect(Lx + w - 18, B - 18, Lx + w - 1, B + 1);
      if (!themed(u"combobox", CP_DROPDOWNBUTTON, over ? CBXS_HOT : CBXS_NORMAL, br))
        DrawFrameControl(dc, &br, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
    } else if (c.Type == u"CHECK") {
      TRect br = Rect(Lx + 2, B - 15, Lx + 15, B);
      if (!themed(u"button", BP_CHECKBOX, checked ? CBS_CHECKEDNORMAL : CBS_UNCHECKEDNORMAL, br))
        DrawFrameControl(dc, &br, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (checked ? DFCS_CHECKED : 0));
    } else if (c.Type == u"RADIO") {
      TRect br = Rect(Lx + 2, B - 14, Lx + 14, B);
      if (!themed(u"button", BP_RADIOBUTTON, checked ? RBS_CHECKEDNORMAL : RBS_UNCHECKEDNORMAL, br))
        DrawFrameControl(dc, &br, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_FLAT | (checked ? DFCS_CHECKED : 0));
    } else if (c.Type == u"BUTTON") {
      TRect br = Rect(Lx + 2, B - 25, Lx + w - 2, B);
      if (!themed(u"button", BP_PUSHBUTTON, p_.Down ? PBS_PRESSED : over ? PBS_HOT : PBS_NORMAL, br))
        DrawFrameControl(dc, &br, DFC_BUTTON, DFCS_BUTTONPUSH | (over && p_.Down ? DFCS_PUSHED : 0));
      InflateRect(&br, -2, -2);
      value(c.Value, br, DT_CENTER | DT_VCENTER);
    }
  }
  // In a hot-spot check a control also counts as hit when its ID equals the CID kept from earlier.
  const bool hit = PointIn(L, LR, bw, bh) || (p_.CheckHotSpot && !p_.CID.empty() && c.ID == p_.CID);
  if (hit) {
    L.OnObject = true;
    p_.AnchorVal = u"ctrl";
    // The rectangle is built from the line-relative X, so it starts where the control begins on
    // the line.
    p_.CtrlRect = Rect(LR.Left + L.X, LR.Top, LR.Left + L.X + bw, LR.Top + bh);
    p_.CV = c.Value;
    p_.CID = c.ID;
    p_.CT = c.Type;
  }
  if (Pass.First && !Fits(L, LR, bw)) return false;
  L.X += bw;
  L.Left += bw;
  L.LastChar = U' ';
  L.Height = std::max(L.Height, bh);
  return true;
}

void TLayout::OpenAnchor(TState& St, TLine& L, const TRect& LR, const TPass& Pass, StringView Attr) {
  // The test comes before the increment, so FocusLink 0 names the first anchor.
  if (Pass.Draw && St.AnchorCount == p_.FocusLink) {
    St.FocusOpen = true;
    St.Focus.Left = L.Left;
    St.Focus.Top = LR.Top;
  }
  ++St.AnchorCount;
  // With HoverStyle off every anchor is styled; with it on, only the anchor whose 1-based number
  // equals HoverLink.
  const bool styled = !p_.HoverStyle || St.AnchorCount == p_.HoverLink;
  if (styled && Pass.Draw) {
    St.Font.Style += TFontStyle::fsUnderline;
    if (p_.HoverColor != clNone) {
      St.SaveAnchorBg = St.Bg;
      St.Bg = p_.HoverColor;
    }
    if (p_.HoverFontColor != clNone) {
      St.SaveAnchorFont = St.Font.Color;
      St.Font.Color = p_.HoverFontColor;
    }
  }
  const bool hovered = p_.HoverStyle && St.AnchorCount == p_.HoverLink;
  // Anchors take the URL colour unless the entry is selected or the hovered anchor has its own
  // hover font colour.
  if (!p_.Selected && !(hovered && p_.HoverFontColor != clNone)) St.Font.Color = p_.URLColor;
  St.InAnchor = true;
  St.Href = AttrValue(Attr, u"HREF");
  // TITLE is copied only when the attribute is present, so one anchor's hint is not cleared by a
  // later anchor without a title.
  if (FindNoCase(Attr, u"TITLE") != StringView::npos) p_.AnchorHint = AttrValue(Attr, u"TITLE");
  St.AnchorStartX = L.X;
  St.AnchorStartTop = LR.Top;
  St.AnchorOnThisLine = true;
}

void TLayout::CloseAnchor(TState& St, TLine& L, const TRect& LR, const TPass& Pass) {
  const bool styled = !p_.HoverStyle || St.AnchorCount == p_.HoverLink;
  if (styled && Pass.Draw) {
    St.Font.Style -= TFontStyle::fsUnderline;
    if (p_.HoverColor != clNone) St.Bg = St.SaveAnchorBg;
    if (p_.HoverFontColor != clNone) St.Font.Color = St.SaveAnchorFont;
  }
  if (!p_.Selected) St.Font.Color = e_.Font.Color;
  St.InAnchor = false;
  if (St.HoverPending) {
    St.HoverPending = false;
    // The hover rectangle starts at the anchor's start when the anchor opened on this line,
    // otherwise at the line's left edge. It ends at the current X.
    p_.HoverRect = Rect(St.AnchorOnThisLine ? LR.Left + St.AnchorStartX : LR.Left,
                        St.AnchorOnThisLine ? St.AnchorStartTop : LR.Top, LR.Left + L.X, LR.Bottom);
    p_.MouseLink = St.AnchorCount;
  }
  // Only the anchor with focus closes its focus rectangle, which runs from where it began on this
  // line to the current left edge.
  if (St.FocusOpen && St.AnchorCount - 1 == p_.FocusLink) {
    St.FocusOpen = false;
    const Integer bottom = LR.Bottom - L.TextShift;
    TRect f = Rect(St.Focus.Left, bottom - L.Gh, L.Left, bottom);
    InflateRect(&f, 1, 0);
    if (Pass.Draw) d_.FocusRect(f);
  }
}

bool TLayout::ApplyTag(TState& St, TLine& L, const TRect& LR, const TPass& Pass, StringView Tag) {
  // Tag is "<...>". Letters select it (case ignored).
  const std::size_t n = Tag.size();
  auto at = [&](std::size_t i) { return i < n ? fw::AsciiUpper(Tag[i]) : Char(0); };
  // Each tag is chosen by its first one or two letters, so any longer tag that shares them is
  // handled the same way.
  if (at(1) == u'/') {
    // Closing tags shorter than four characters, such as "</>", are ignored.
    if (n < 4) return true;
    const Char c = at(2), c2 = at(3);
    switch (c) {
      case u'A': CloseAnchor(St, L, LR, Pass); break;
      case u'B':
        if (c2 == u'>') St.Font.Style -= TFontStyle::fsBold;
        else St.Font.Color = e_.Font.Color;
        break;
      case u'E': St.Error = false; break;
      case u'F':
        St.Font.Name = e_.Font.Name;
        St.Font.Size = e_.Font.Size;
        St.Font.Height = e_.Font.Height;
        if (!p_.Selected) {
          St.Font.Color = e_.Font.Color;
          St.Bg = St.SaveFontBg;
        }
        break;
      case u'H':
        St.Bg = St.SaveHiBg;
        St.Font.Color = St.SaveHiFont;
        break;
      case u'I':
        if (c2 == u'>') St.Font.Style -= TFontStyle::fsItalic;
        break;
      case u'L': L.Ended = true; break;
      case u'P':
        L.Ended = true;
        St.Bg = St.SaveParaBg;
        St.BandFill = false;
        break;
      case u'R': St.Font.Angle = 0; break;
      case u'S':
        if (c2 == u'H') St.Shadow = false;
        else if (c2 == u'U') St.Sub = St.Sup = false;
        else St.Font.Style -= TFontStyle::fsStrikeOut;
        break;
      case u'U':
        if (c2 == u'>') St.Font.Style -= TFontStyle::fsUnderline;
        else if (St.ListLevel > 0) --St.ListLevel;
        else St.Font.Style -= TFontStyle::fsUnderline;
        break;
      case u'Z': St.Hidden = false; break;
      default: break;
    }
    return true;
  }
  if (n < 3) return true;
  const Char c = at(1), c2 = at(2);
  std::size_t nameEnd = 1;
  while (nameEnd < n && Tag[nameEnd] != u' ' && Tag[nameEnd] != u'>') ++nameEnd;
  // attr is everything after the tag name, up to the ">" but not including it.
  const StringView attr = Tag.substr(nameEnd, n - 1 - nameEnd);
  switch (c) {
    case u'A': OpenAnchor(St, L, LR, Pass, attr); break;
    case u'B':
      if (c2 == u'>') {
        St.Font.Style += TFontStyle::fsBold;
      } else if (c2 == u'R') {
        L.Ended = true;
        // Line breaks reach the plain text as carriage returns.
        if (Pass.First) p_.StripVal += u'\r';
      } else if (c2 == u'L') {
        // When Blink is false, blinking text takes the background colour and so is hidden.
        if (!p_.Blink) St.Font.Color = e_.EntryBackground;
      } else if (c2 == u'O') {
        const String a = UpperCase(attr);
        const String bg = AttrValue(a, u"BGCOLOR");
        if (bg.find(u"CL") != String::npos || bg.find(u'#') != String::npos) {
          const TColor color = bg.find(u"CL") != String::npos ? MarkupColorByName(LowerCase(bg)) : MarkupHexColor(bg);
          if (Pass.Draw) d_.FillRect(p_.R, color);
          St.SaveFontBg = color;
        }
        if (Pass.Draw && d_.Canvas()) {
          THTMLPicture* pic = FindNamedPicture(AttrValue(a, u"BACKGROUND"));
          const Integer w = pic && !pic->Empty() ? pic->Width() : 0, h = pic && !pic->Empty() ? pic->Height() : 0;
          // Example: a 200 by 100 rectangle with a 10 by 10 tile needs 21 * 11 = 231 tiles, well
          // under the limit.
          if (w > 0 && h > 0 && (static_cast<Int64>(p_.R.Width() / w + 1) * (p_.R.Height() / h + 1)) <= kMaxTiles) {
            TCanvas* cv = d_.Canvas();
            HDC dc = cv->Handle();
            // The saved DC state removes the clip again after tiling.
            const int saved = SaveDC(dc);
            IntersectClipRect(dc, p_.R.Left, p_.R.Top, p_.R.Right, p_.R.Bottom);
            for (Integer y = p_.R.Top; y < p_.R.Bottom; y += h)
              for (Integer x = p_.R.Left; x < p_.R.Right; x += w) cv->Draw(x, y, pic);
            RestoreDC(dc, saved);
          }
        }
      }
      break;
    case u'C': {
      const String tagText(Tag);
      if (FindNoCase(Tag, u"<CONTROL") == 0) return Control(St, L, LR, Pass, tagText);
      break;
    }
    case u'E': St.Error = true; break;
    case u'F': {
      const String a = UpperCase(attr);
      const String face = AttrValue(a, u"FACE");
      if (!face.empty()) St.Font.Name = face;
      if (!p_.Selected) {
        // The leading space keeps BGCOLOR from matching as COLOR.
        if (a.find(u" COLOR") != String::npos) St.Font.Color = TagColor(AttrValue(a, u" COLOR"));
        if (a.find(u"BGCOLOR") != String::npos) {
          St.SaveFontBg = St.Bg;
          St.Bg = TagColor(AttrValue(a, u"BGCOLOR"));
        }
      }
      const std::size_t s = a.find(u"SIZE");
      if (s != String::npos) {
        std::size_t i = a.find(u'=', s);
        if (i != String::npos) {
          ++i;
          if (i < a.size() && a[i] == u'"') ++i;
          bool ok = false;
          const Int64 v = LeadingInt(StringView(a).substr(i), &ok);
          if (ok) {
            static constexpr Integer sizes[] = {8, 10, 12, 14, 16};
            // Examples: SIZE="3" gives 12 and SIZE="24" gives 24. Height is reset so that the size
            // takes effect.
            St.Font.Size = v >= 1 && v <= 5 ? sizes[v - 1] : static_cast<Integer>(std::clamp<Int64>(v, 1, kMaxFontSize));
            St.Font.Height = 0;
          }
        }
      }
      break;
    }
    case u'H':
      if (c2 == u'I') {
        St.SaveHiBg = St.Bg;
        St.SaveHiFont = St.Font.Color;
        St.Bg = clHighlight;
        St.Font.Color = clHighlightText;
      } else if (c2 == u'R') {
        if (Pass.Draw) {
          // The rule is drawn just below the baseline and across the full line, and it ends the
          // line.
          const Integer y = LR.Bottom - L.TextShift + 1;
          d_.Line(LR.Left, y, LR.Right, y, clBlack, d_.PenWidth());
        }
        L.Ended = true;
      }
      break;
    case u'I':
      if (c2 == u'>') {
        St.Font.Style += TFontStyle::fsItalic;
      } else if (c2 == u'N') {
        Int64 v = 0;
        if (StrictInt(AttrValue(attr, u"X"), v)) {
          const Integer x = ClampExtent(v);
          // The position only moves forward: a tab to an X already passed is ignored.
          if (L.X < x) {
            L.X = x;
            L.Left = p_.R.Left + x;
          }
        }
      } else if (c2 == u'M') {
        return Picture(St, L, LR, Pass, attr);
      }
      break;
    case u'L': {
      // A second list item in one first pass ends the line there, so each item starts its own
      // line.
      if (L.ListItemSeen && Pass.First) return false;
      L.ListItemSeen = true;
      // Example: at level 2, X gains 24, and Left gains 12 before the 12-wide bullet and 12 after
      // it.
      L.X += St.ListLevel * 12;
      L.Left += (St.ListLevel - 1) * 12;
      if (Pass.Draw) {
        TMarkupFont bullet = St.Font;
        bullet.Name = u"Symbol";
        SetFont(bullet);
        // Odd levels use one bullet character and even levels use "o", both in the Symbol font.
        const String mark = St.ListLevel % 2 ? String(1, Char(0xB7)) : String(u"o");
        d_.DrawRun(mark, Rect(L.Left, LR.Top, L.Left + 12, LR.Bottom - L.TextShift), flags_, St.Font.Color, clNone);
      }
      L.Left += 12;
      L.LastChar = U' ';
      break;
    }
    case u'P': {
      const String a = UpperCase(attr);
      const String align = AttrValue(a, u"ALIGN");
      // When several words appear, the later checks win, so CENTER overrides RIGHT and LEFT.
      if (align.find(u"RIGHT") != String::npos) St.Align = TAlign::Right;
      if (align.find(u"LEFT") != String::npos) St.Align = TAlign::Left;
      if (align.find(u"CENTER") != String::npos) St.Align = TAlign::Center;
      if (a.find(u"INDENT") != String::npos) St.Indent = ClampExtent(LeadingInt(AttrValue(a, u"INDENT")));
      if (a.find(u"BGCOLOR") != String::npos) {
        St.SaveParaBg = St.Bg;
        St.Bg = TagColor(AttrValue(a, u"BGCOLOR"));
        // BandFill makes each later line of the paragraph fill its band again, until "</P>".
        if (Pass.Draw) d_.FillRect(Rect(p_.R.Left, LR.Top, p_.R.Right, LR.Bottom), St.Bg);
        St.BandFill = true;
      }
      break;
    }
    case u'R': {
      const std::size_t a = FindNoCase(Tag.substr(2), u"A");
      if (a != StringView::npos) {
        Int64 v = 0;
        // Example: A="450" gives 90. A negative value keeps its sign, so -30 stays -30.
        if (StrictInt(AttrValue(Tag.substr(2 + a), u"A"), v)) St.Font.Angle = static_cast<Integer>(v % 360);
      }
      break;
    }
    case u'S':
      if (c2 == u'>') St.Font.Style += TFontStyle::fsStrikeOut;
      else if (c2 == u'H') St.Shadow = true;
      else if (UpperCase(Tag) == u"<SUB>") St.Sub = true;
      else if (UpperCase(Tag) == u"<SUP>") St.Sup = true;
      break;
    case u'U':
      if (c2 == u'>') {
        St.Font.Style += TFontStyle::fsUnderline;
      } else {
        // A list opens on a new line, one level deeper.
        ++St.ListLevel;
        L.Ended = true;
      }
      break;
    case u'Z': St.Hidden = true; break;
    default: break;
  }
  return true;
}

}  // namespace

// Decodes the named entities in one pass over the text, then hands the result to UnwrapHashTags
// and LineBreaksToBR.
String PreprocessMarkup(StringView Text) {
  struct TEntity {
    StringView Name;
    Char Value;
  };
  static constexpr TEntity entities[] = {{u"&amp;", u'&'},        {u"&quot;", u'"'},      {u"&sect;", 0x00A7},
                                         {u"&permil;", 0x2030},   {u"&reg;", 0x00AE},     {u"&copy;", 0x00A9},
                                         {u"&para;", 0x00B6},     {u"&trade;", 0x2122},   {u"&euro;", 0x20AC}};
  // Replacing the first occurrence again and again until none is left: a
  // replacement can only make a new occurrence start at the "&" it wrote,
  // so completing occurrences as the output grows gives the same text.
  String out;
  out.reserve(Text.size());
  std::size_t amp = String::npos;  // the last "&" of the output that may start an entity
  for (Char c : Text) {
    out += c;
    if (c == u'&') {
      amp = out.size() - 1;
      continue;
    }
    if (c != u';' || amp == String::npos) continue;
    const StringView tail = StringView(out).substr(amp);
    // Eight characters is the length of the longest name, "&permil;".
    if (tail.size() > 8) continue;
    for (const TEntity& e : entities) {
      if (tail.size() != e.Name.size() || FindNoCase(tail, e.Name) != 0) continue;
      out.resize(amp);
      out += e.Value;
      // A decoded "&" can start a new entity. Example: "&amp;amp;" becomes "&" and then "&" again.
      amp = e.Value == u'&' ? out.size() - 1 : String::npos;
      break;
    }
  }
  return LineBreaksToBR(UnwrapHashTags(out), true);
}

bool LayoutMarkup(TMarkupDevice& Device, const TMarkupEntry& Entry, TDrawMarkupParams& Params) {
  // Each call builds a fresh layout, so no cached font or text carries over from one call to the
  // next.
  TLayout layout(Device, Entry, Params);
  return layout.Run();
}

}  // namespace render
