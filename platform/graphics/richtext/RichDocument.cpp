// The rich text document: paragraphs of runs over a pool of formats, the
// positions of its characters, formats of ranges, and replacing text.
#include <algorithm>

#include "platform/core/Utf16.h"
#include "platform/graphics/richtext/RichInternal.h"

namespace gdi::rich {
namespace {

TCharFormat Clamped(TCharFormat F) {
  F.Size = std::clamp(F.Size, kMinFontTwips, kMaxFontTwips);
  F.Offset = std::clamp(F.Offset, -kMaxOffset, kMaxOffset);
  return F;
}

}  // namespace

TCharFormat MergeFormat(const TCharFormat& Base, const TCharFormat& F, TFormatFields Fields) {
  TCharFormat out = Base;
  using enum TFormatField;
  if (Fields.Contains(Face)) out.Face = F.Face;
  if (Fields.Contains(CharSet)) out.CharSet = F.CharSet;
  if (Fields.Contains(Size)) out.Size = F.Size;
  if (Fields.Contains(Bold)) out.Bold = F.Bold;
  if (Fields.Contains(Italic)) out.Italic = F.Italic;
  if (Fields.Contains(Underline)) out.Underline = F.Underline;
  if (Fields.Contains(StrikeOut)) out.StrikeOut = F.StrikeOut;
  if (Fields.Contains(Color)) {
    out.AutoColor = F.AutoColor;
    out.Color = F.Color;
  }
  if (Fields.Contains(BackColor)) {
    out.AutoBackColor = F.AutoBackColor;
    out.BackColor = F.BackColor;
  }
  if (Fields.Contains(Offset)) out.Offset = F.Offset;
  if (Fields.Contains(Script)) out.Script = F.Script;
  return Clamped(out);
}

namespace {

// The fields in which two formats agree.
TFormatFields Agreeing(const TCharFormat& A, const TCharFormat& B) {
  using enum TFormatField;
  TFormatFields s;
  if (A.Face == B.Face) s += Face;
  if (A.CharSet == B.CharSet) s += CharSet;
  if (A.Size == B.Size) s += Size;
  if (A.Bold == B.Bold) s += Bold;
  if (A.Italic == B.Italic) s += Italic;
  if (A.Underline == B.Underline) s += Underline;
  if (A.StrikeOut == B.StrikeOut) s += StrikeOut;
  if (A.AutoColor == B.AutoColor && (A.AutoColor || A.Color == B.Color)) s += Color;
  if (A.AutoBackColor == B.AutoBackColor && (A.AutoBackColor || A.BackColor == B.BackColor)) s += BackColor;
  if (A.Offset == B.Offset) s += Offset;
  if (A.Script == B.Script) s += Script;
  return s;
}

void CopyParagraphProperties(TParagraph& To, const TParagraph& From) {
  To.Align = From.Align;
  To.LeftIndent = From.LeftIndent;
  To.RightIndent = From.RightIndent;
  To.FirstIndent = From.FirstIndent;
}

// Characters [A, B) of a paragraph as a paragraph of their own (its end
// mark and alignment as P's).
TParagraph Slice(const TParagraph& P, Integer A, Integer B) {
  TParagraph out;
  out.EndFormat = P.EndFormat;
  CopyParagraphProperties(out, P);
  if (A >= B) return out;
  out.Text = P.Text.substr(static_cast<std::size_t>(A), static_cast<std::size_t>(B - A));
  Integer at = 0;
  for (const TRun& r : P.Runs) {
    const Integer s = std::max(at, A), e = std::min(at + r.Length, B);
    if (s < e) out.Runs.push_back(TRun{e - s, r.Format});
    at += r.Length;
  }
  for (const TAnchor& a : P.Anchors)
    if (a.Pos >= A && a.Pos < B) out.Anchors.push_back(TAnchor{a.Pos - A, a.Bytes});
  return out;
}

// Appends Q's text to P (P keeps its end mark and alignment).
void Append(TParagraph& P, TParagraph&& Q) {
  const Integer shift = static_cast<Integer>(P.Text.size());
  P.Text += Q.Text;
  for (const TRun& r : Q.Runs) {
    if (!P.Runs.empty() && P.Runs.back().Format == r.Format) P.Runs.back().Length += r.Length;
    else P.Runs.push_back(r);
  }
  for (TAnchor& a : Q.Anchors) P.Anchors.push_back(TAnchor{a.Pos + shift, std::move(a.Bytes)});
}

// Plain text for a paragraph: tab kept, other control characters and the
// anchor character dropped.
String Cleaned(StringView S) {
  String out;
  out.reserve(S.size());
  for (Char c : S) {
    if (c == u'\t' || (c >= 0x20 && c != kAnchorChar)) out += c;
    else if (c == kAnchorChar) out += Char(0xFFFD);
  }
  return out;
}

}  // namespace

// ---- Shared helpers -------------------------------------------------------------------

Integer DrawnSize(const TCharFormat& F) {
  return F.Script == TScript::Normal ? F.Size : std::max(kMinFontTwips, F.Size * 2 / 3);
}

Integer RaisedBy(const TCharFormat& F) {
  switch (F.Script) {
    case TScript::Super: return F.Offset + F.Size / 3;
    case TScript::Sub: return F.Offset - F.Size / 5;
    default: return F.Offset;
  }
}

LOGFONTW LogFontOf(const TCharFormat& F, Integer Pixels) {
  LOGFONTW lf;
  lf.lfHeight = -std::max<Integer>(1, Pixels);
  lf.lfWeight = F.Bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = F.Italic ? 1 : 0;
  lf.lfUnderline = F.Underline ? 1 : 0;
  lf.lfStrikeOut = F.StrikeOut ? 1 : 0;
  lf.lfCharSet = F.CharSet;
  const std::size_t n = std::min<std::size_t>(F.Face.size(), LF_FACESIZE - 1);
  std::copy_n(F.Face.begin(), n, lf.lfFaceName);
  return lf;
}

void MendSurrogates(String& S) {
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (IsSurrogatePairAt(S, i)) ++i;
    else if (IsSurrogate(S[i])) S[i] = 0xFFFD;
  }
}

void TDocumentAccess::Reset(TDocument& D) {
  D.paras_.clear();
  D.formats_.assign(1, D.defaults_);
  D.fonts_.clear();
  D.colors_.clear();
}

// ---- TDocument --------------------------------------------------------------------------

TDocument::TDocument(const TCharFormat& Defaults) : defaults_(Clamped(Defaults)) { Clear(); }

void TDocument::SetDefaultFormat(const TCharFormat& F) {
  defaults_ = Clamped(F);
  if (Length() == 0 && paras_[0].Anchors.empty()) {
    paras_[0].EndFormat = AddFormat(defaults_);
    Changed();
  }
}

void TDocument::Clear() {
  TDocumentAccess::Reset(*this);
  paras_.assign(1, TParagraph{});
  Changed();
}

void TDocument::SetPlainText(StringView Text) {
  TDocumentAccess::Reset(*this);
  paras_.assign(1, TParagraph{});
  Changed();
  Replace(0, 0, Text);
}

Integer TDocument::AddFormat(const TCharFormat& F) {
  // Formats are few; the last ones added are the likeliest.
  for (std::size_t i = formats_.size(); i-- > 0;)
    if (formats_[i] == F) return static_cast<Integer>(i);
  formats_.push_back(F);
  return static_cast<Integer>(formats_.size() - 1);
}

void TDocument::Changed() {
  startsValid_ = false;
  ++version_;
}

void TDocument::EnsureStarts() const {
  if (startsValid_) return;
  starts_.resize(paras_.size());
  Integer at = 0;
  for (std::size_t i = 0; i < paras_.size(); ++i) {
    starts_[i] = at;
    at += static_cast<Integer>(paras_[i].Text.size()) + 1;
  }
  startsValid_ = true;
}

Integer TDocument::Length() const {
  EnsureStarts();
  return starts_.back() + static_cast<Integer>(paras_.back().Text.size());
}

Integer TDocument::ParagraphStart(Integer I) const {
  EnsureStarts();
  return starts_[static_cast<std::size_t>(std::clamp<Integer>(I, 0, ParagraphCount() - 1))];
}

Integer TDocument::ParagraphOf(Integer Pos) const {
  EnsureStarts();
  Pos = std::clamp(Pos, 0, Length());
  auto it = std::upper_bound(starts_.begin(), starts_.end(), Pos);
  return static_cast<Integer>(it - starts_.begin()) - 1;
}

String TDocument::ParagraphPlainText(Integer I) const {
  const String& t = Paragraph(I).Text;
  String out;
  out.reserve(t.size());
  for (Char c : t) {
    if (c == kLineBreakChar) out += u"\r\n";
    else if (c != kAnchorChar) out += c;
  }
  return out;
}

String TDocument::PlainText() const {
  String out;
  for (Integer i = 0; i < ParagraphCount(); ++i) {
    if (i > 0) out += u"\r\n";
    out += ParagraphPlainText(i);
  }
  return out;
}

const TCharFormat& TDocument::FormatOfChar(Integer Pos) const {
  const Integer p = ParagraphOf(Pos);
  const TParagraph& para = Paragraph(p);
  Integer off = Pos - ParagraphStart(p);
  if (off < 0 || off >= static_cast<Integer>(para.Text.size())) return Format(para.EndFormat);
  for (const TRun& r : para.Runs) {
    if (off < r.Length) return Format(r.Format);
    off -= r.Length;
  }
  return Format(para.EndFormat);
}

TCharFormat TDocument::FormatAt(Integer Pos) const {
  Pos = std::clamp(Pos, 0, Length());
  const Integer p = ParagraphOf(Pos);
  const TParagraph& para = Paragraph(p);
  const Integer off = Pos - ParagraphStart(p);
  if (off > 0) return FormatOfChar(Pos - 1);
  return para.Text.empty() ? Format(para.EndFormat) : FormatOfChar(Pos);
}

TCharFormat TDocument::RangeFormat(Integer From, Integer To, TFormatFields& Same) const {
  const Integer n = Length();
  From = std::clamp(From, 0, n);
  To = std::clamp(To, From, n);
  Same = kAllFormatFields;
  if (From >= To) return FormatAt(From);
  const TCharFormat first = FormatOfChar(From);
  // Compare each distinct format met once.
  std::vector<char> seen(formats_.size(), 0);
  const Integer p0 = ParagraphOf(From), p1 = ParagraphOf(To - 1);
  for (Integer p = p0; p <= p1; ++p) {
    const TParagraph& para = Paragraph(p);
    const Integer start = ParagraphStart(p);
    Integer at = start;
    for (const TRun& r : para.Runs) {
      if (at < To && at + r.Length > From && !seen[static_cast<std::size_t>(r.Format)]) {
        seen[static_cast<std::size_t>(r.Format)] = 1;
        Same *= Agreeing(first, Format(r.Format));
      }
      at += r.Length;
    }
    const Integer brk = start + static_cast<Integer>(para.Text.size());
    if (p + 1 < ParagraphCount() && brk >= From && brk < To && !seen[static_cast<std::size_t>(para.EndFormat)]) {
      seen[static_cast<std::size_t>(para.EndFormat)] = 1;
      Same *= Agreeing(first, Format(para.EndFormat));
    }
  }
  return first;
}

void TDocument::SplitRunAt(TParagraph& P, Integer At) {
  Integer at = 0;
  for (std::size_t i = 0; i < P.Runs.size(); ++i) {
    const TRun r = P.Runs[i];
    if (At > at && At < at + r.Length) {
      P.Runs[i].Length = At - at;
      P.Runs.insert(P.Runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, TRun{at + r.Length - At, r.Format});
      return;
    }
    at += r.Length;
  }
}

void TDocument::Normalise(TParagraph& P) {
  std::vector<TRun> runs;
  runs.reserve(P.Runs.size());
  for (const TRun& r : P.Runs) {
    if (r.Length <= 0) continue;
    if (!runs.empty() && runs.back().Format == r.Format) runs.back().Length += r.Length;
    else runs.push_back(r);
  }
  P.Runs = std::move(runs);
}

void TDocument::ApplyFormat(Integer From, Integer To, const TCharFormat& F, TFormatFields Fields) {
  const Integer n = Length();
  From = std::clamp(From, 0, n);
  To = std::clamp(To, From, n);
  if (From == To) {
    // An empty paragraph shows its end mark's format: that is what changes.
    const Integer p = ParagraphOf(From);
    TParagraph& para = paras_[static_cast<std::size_t>(p)];
    if (!para.Text.empty()) return;
    para.EndFormat = AddFormat(MergeFormat(Format(para.EndFormat), F, Fields));
    Changed();
    return;
  }
  std::vector<Integer> remap(formats_.size(), -1);
  auto changed = [&](Integer idx) {
    const auto i = static_cast<std::size_t>(idx);
    if (i >= remap.size()) remap.resize(i + 1, -1);
    if (remap[i] < 0) remap[i] = AddFormat(MergeFormat(formats_[i], F, Fields));
    return remap[i];
  };
  const Integer p0 = ParagraphOf(From), p1 = ParagraphOf(To);
  for (Integer p = p0; p <= p1; ++p) {
    TParagraph& para = paras_[static_cast<std::size_t>(p)];
    const Integer start = ParagraphStart(p);
    const Integer len = static_cast<Integer>(para.Text.size());
    const Integer a = std::clamp(From - start, 0, len), b = std::clamp(To - start, 0, len);
    if (a < b) {
      SplitRunAt(para, a);
      SplitRunAt(para, b);
      Integer at = 0;
      for (TRun& r : para.Runs) {
        if (at >= a && at + r.Length <= b) r.Format = changed(r.Format);
        at += r.Length;
      }
      Normalise(para);
    }
    // Its break, or the last paragraph's end mark when the range runs to
    // the end.
    const Integer brk = start + len;
    if ((brk >= From && brk < To) || (p == ParagraphCount() - 1 && To == n)) para.EndFormat = changed(para.EndFormat);
  }
  Changed();
}

void TDocument::Replace(Integer From, Integer To, StringView Text) {
  const Integer n = Length();
  From = std::clamp(From, 0, n);
  To = std::clamp(To, From, n);
  const Integer fmt = AddFormat(FormatAt(From));
  const Integer p1 = ParagraphOf(From), p2 = ParagraphOf(To);
  const Integer off1 = From - ParagraphStart(p1), off2 = To - ParagraphStart(p2);
  const TParagraph& last = paras_[static_cast<std::size_t>(p2)];
  // The paragraph the range leaves: the first one's head and the last
  // one's tail, with the last one's end mark and alignment.
  TParagraph merged = Slice(paras_[static_cast<std::size_t>(p1)], 0, off1);
  merged.EndFormat = last.EndFormat;
  CopyParagraphProperties(merged, last);
  TParagraph tail = Slice(last, off2, static_cast<Integer>(last.Text.size()));

  // The new text, split at its line breaks.
  std::vector<String> pieces(1);
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const Char c = Text[i];
    if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n') ++i;
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  std::vector<TParagraph> made;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    TParagraph piece;
    piece.Text = Cleaned(pieces[i]);
    MendSurrogates(piece.Text);
    if (!piece.Text.empty()) piece.Runs.push_back(TRun{static_cast<Integer>(piece.Text.size()), fmt});
    if (i == 0) {
      Append(merged, std::move(piece));
      if (pieces.size() == 1) Append(merged, std::move(tail));
      else merged.EndFormat = fmt;
      made.push_back(std::move(merged));
      continue;
    }
    if (i + 1 == pieces.size()) {
      piece.EndFormat = last.EndFormat;
      Append(piece, std::move(tail));
    } else {
      piece.EndFormat = fmt;
    }
    made.push_back(std::move(piece));
  }
  // The split paragraphs keep the alignment and indents of the one they
  // came from.
  for (TParagraph& p : made) CopyParagraphProperties(p, last);
  paras_.erase(paras_.begin() + p1, paras_.begin() + p2 + 1);
  paras_.insert(paras_.begin() + p1, std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
  Changed();
}

}  // namespace gdi::rich
