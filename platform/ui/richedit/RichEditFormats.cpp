// The formats of a rich edit's text: EM_GETCHARFORMAT and EM_SETCHARFORMAT
// over either record size for the default format, the selection, the word
// at the caret or all the text; EM_GETPARAFORMAT and EM_SETPARAFORMAT over
// PARAFORMAT or PARAFORMAT2 for the paragraphs the selection touches.
// Another record size answers 0 and changes nothing. A change of text
// formats is a step of undo, asked for first when it touches protected
// text (switching the protection alone is not asked).
#include <algorithm>

#include "platform/ui/richedit/RichEditOps.h"
#include "platform/ui/richedit/RichEditWindow.h"

namespace ui::richedit {
namespace {

using gdi::rich::TCharFormat;
using gdi::rich::TFormatField;
using gdi::rich::TFormatFields;
using gdi::rich::TParaField;
using gdi::rich::TParaFields;
using gdi::rich::TParaFormat;

// ---- Character formats ----

// The record behind lParam when its size is one of the two known ones.
CHARFORMATW* CharFormatOf(const TWindowMessage& m) {
  auto* cf = reinterpret_cast<CHARFORMATW*>(m.LParam);
  if (!cf || (cf->cbSize != sizeof(CHARFORMATW) && cf->cbSize != sizeof(CHARFORMAT2W))) return nullptr;
  return cf;
}

// The longer record's part, when the record is the longer one.
CHARFORMAT2W* Long(CHARFORMATW& cf) {
  return cf.cbSize == sizeof(CHARFORMAT2W) ? reinterpret_cast<CHARFORMAT2W*>(&cf) : nullptr;
}
const CHARFORMAT2W* Long(const CHARFORMATW& cf) {
  return cf.cbSize == sizeof(CHARFORMAT2W) ? reinterpret_cast<const CHARFORMAT2W*>(&cf) : nullptr;
}

// A mask bit and the format fields it stands for (all of them must agree
// for a range to report it). The face carries the pitch with it.
struct TMaskRow {
  DWORD Mask;
  TFormatFields Fields;
  bool LongOnly = false;  // CHARFORMAT2W's
};
const TMaskRow kMasks[] = {
    {CFM_FACE, TFormatFields{TFormatField::Face, TFormatField::Pitch}},
    {CFM_SIZE, TFormatFields{TFormatField::Size}},
    {CFM_BOLD, TFormatFields{TFormatField::Bold}},
    {CFM_ITALIC, TFormatFields{TFormatField::Italic}},
    {CFM_UNDERLINE, TFormatFields{TFormatField::Underline}},
    {CFM_STRIKEOUT, TFormatFields{TFormatField::StrikeOut}},
    {CFM_COLOR, TFormatFields{TFormatField::Color}},
    {CFM_OFFSET, TFormatFields{TFormatField::Offset}},
    {CFM_CHARSET, TFormatFields{TFormatField::CharSet}},
    {CFM_PROTECTED, TFormatFields{TFormatField::Protected}},
    {CFM_BACKCOLOR, TFormatFields{TFormatField::BackColor}, true},
};

bool RowApplies(const TMaskRow& row, const CHARFORMATW& cf) { return !row.LongOnly || Long(cf); }

// The record filled from F, its mask the properties in Same.
void Fill(CHARFORMATW& cf, const TCharFormat& f, TFormatFields same) {
  cf.dwMask = 0;
  for (const TMaskRow& row : kMasks)
    if (RowApplies(row, cf) && (same * row.Fields) == row.Fields) cf.dwMask |= row.Mask;
  cf.dwEffects = (f.Bold ? CFE_BOLD : 0) | (f.Italic ? CFE_ITALIC : 0) | (f.Underline ? CFE_UNDERLINE : 0) |
                 (f.StrikeOut ? CFE_STRIKEOUT : 0) | (f.AutoColor ? CFE_AUTOCOLOR : 0) |
                 (f.Protected ? CFE_PROTECTED : 0);
  cf.yHeight = f.Size;
  cf.yOffset = f.Offset;
  cf.crTextColor = f.AutoColor ? GetSysColor(COLOR_WINDOWTEXT) : f.Color;
  cf.bCharSet = f.CharSet;
  cf.bPitchAndFamily = f.Pitch;
  std::fill(std::begin(cf.szFaceName), std::end(cf.szFaceName), Char(0));
  std::copy_n(f.Face.begin(), std::min<std::size_t>(f.Face.size(), LF_FACESIZE - 1), cf.szFaceName);
  if (CHARFORMAT2W* cf2 = Long(cf)) {
    if (f.AutoBackColor) cf2->dwEffects |= CFE_AUTOBACKCOLOR;
    cf2->crBackColor = f.AutoBackColor ? GetSysColor(COLOR_WINDOW) : f.BackColor;
    cf2->wWeight = static_cast<WORD>(f.Bold ? FW_BOLD : FW_NORMAL);
  }
}

// The format the record sets and the fields its mask names.
TCharFormat FormatOf(const CHARFORMATW& cf, TFormatFields& fields) {
  TCharFormat f;
  fields = {};
  for (const TMaskRow& row : kMasks)
    if (RowApplies(row, cf) && (cf.dwMask & row.Mask)) fields += row.Fields;
  f.Face.assign(cf.szFaceName, std::find(cf.szFaceName, cf.szFaceName + LF_FACESIZE, Char(0)));
  f.Pitch = static_cast<Byte>(cf.bPitchAndFamily & 0x03);
  f.CharSet = cf.bCharSet;
  f.Size = cf.yHeight;
  f.Bold = (cf.dwEffects & CFE_BOLD) != 0;
  f.Italic = (cf.dwEffects & CFE_ITALIC) != 0;
  f.Underline = (cf.dwEffects & CFE_UNDERLINE) != 0;
  f.StrikeOut = (cf.dwEffects & CFE_STRIKEOUT) != 0;
  f.AutoColor = (cf.dwEffects & CFE_AUTOCOLOR) != 0;
  f.Protected = (cf.dwEffects & CFE_PROTECTED) != 0;
  // An automatic colour keeps no colour of its own, so text set back to
  // it is formatted as text that never had one.
  f.Color = f.AutoColor ? 0 : cf.crTextColor;
  f.Offset = cf.yOffset;
  if (const CHARFORMAT2W* cf2 = Long(cf)) {
    f.AutoBackColor = (cf2->dwEffects & CFE_AUTOBACKCOLOR) != 0;
    f.BackColor = f.AutoBackColor ? 0 : cf2->crBackColor;
  }
  return f;
}

// Sets Fields of [From, To) to F as a step of undo; false when refused.
bool ApplyChars(TRichWindow& r, Integer From, Integer To, const TCharFormat& f, TFormatFields fields) {
  TRichEditState& s = *r.S;
  const bool ask = fields != TFormatFields{TFormatField::Protected};
  if (!BeginChange(r, TUndoKind::Unknown, From, To, ask)) return false;
  s.Doc.ApplyFormat(From, To, f, fields);
  EndChange(r);
  s.Modified = true;
  Changed(r, false);
  return true;
}

// ---- Paragraph formats ----

// The record behind lParam when its size is PARAFORMAT's or PARAFORMAT2's;
// Long tells which.
PARAFORMAT* ParaFormatOf(const TWindowMessage& m, bool& Long) {
  auto* pf = reinterpret_cast<PARAFORMAT*>(m.LParam);
  if (!pf || (pf->cbSize != sizeof(PARAFORMAT) && pf->cbSize != sizeof(PARAFORMAT2))) return nullptr;
  Long = pf->cbSize == sizeof(PARAFORMAT2);
  return pf;
}

struct TAlignRow {
  gdi::rich::TParaAlign Align;
  WORD Value;
};
constexpr TAlignRow kAligns[] = {{gdi::rich::TParaAlign::Left, PFA_LEFT},
                                 {gdi::rich::TParaAlign::Right, PFA_RIGHT},
                                 {gdi::rich::TParaAlign::Center, PFA_CENTER},
                                 {gdi::rich::TParaAlign::Justify, PFA_JUSTIFY}};

struct TParaMaskRow {
  DWORD Mask;
  TParaFields Fields;
  bool LongOnly = false;  // PARAFORMAT2's
};
// PFM_STARTINDENT is the first line's indent from the edge (the left and
// first indents together), PFM_OFFSET the other lines' from it.
const TParaMaskRow kParaMasks[] = {
    {PFM_STARTINDENT, TParaFields{TParaField::LeftIndent, TParaField::FirstIndent}},
    {PFM_RIGHTINDENT, TParaFields{TParaField::RightIndent}},
    {PFM_OFFSET, TParaFields{TParaField::FirstIndent}},
    {PFM_ALIGNMENT, TParaFields{TParaField::Align}},
    {PFM_TABSTOPS, TParaFields{TParaField::Tabs}},
    {PFM_NUMBERING, TParaFields{TParaField::Numbering}},
    {PFM_SPACEBEFORE, TParaFields{TParaField::SpaceBefore}, true},
    {PFM_SPACEAFTER, TParaFields{TParaField::SpaceAfter}, true},
    {PFM_LINESPACING, TParaFields{TParaField::LineSpacing}, true},
    {PFM_NUMBERINGSTART, TParaFields{TParaField::NumberingStart}, true},
    {PFM_NUMBERINGSTYLE, TParaFields{TParaField::NumberingStyle}, true},
    {PFM_NUMBERINGTAB, TParaFields{TParaField::NumberingTab}, true},
};

void FillPara(PARAFORMAT& pf, bool Long, const TParaFormat& f, TParaFields same) {
  pf.dwMask = 0;
  for (const TParaMaskRow& row : kParaMasks)
    if ((Long || !row.LongOnly) && (same * row.Fields) == row.Fields) pf.dwMask |= row.Mask;
  pf.wNumbering = static_cast<WORD>(f.Numbering);
  pf.wEffects = 0;
  pf.dxStartIndent = f.LeftIndent + f.FirstIndent;
  pf.dxOffset = -f.FirstIndent;
  pf.dxRightIndent = f.RightIndent;
  pf.wAlignment = PFA_LEFT;
  for (const TAlignRow& row : kAligns)
    if (row.Align == f.Align) pf.wAlignment = row.Value;
  const std::size_t tabs = std::min<std::size_t>(f.Tabs.size(), MAX_TAB_STOPS);
  pf.cTabCount = static_cast<SHORT>(tabs);
  std::fill(std::begin(pf.rgxTabs), std::end(pf.rgxTabs), 0);
  std::copy_n(f.Tabs.begin(), tabs, pf.rgxTabs);
  if (!Long) return;
  auto& pf2 = static_cast<PARAFORMAT2&>(pf);
  pf2.dySpaceBefore = f.SpaceBefore;
  pf2.dySpaceAfter = f.SpaceAfter;
  pf2.bLineSpacingRule = static_cast<BYTE>(f.LineRule);
  pf2.dyLineSpacing = f.LineSpacing;
  pf2.wNumberingStart = static_cast<WORD>(std::clamp<Integer>(f.NumberingStart, 0, 0xFFFF));
  pf2.wNumberingStyle = f.NumberingStyle;
  pf2.wNumberingTab = static_cast<WORD>(std::clamp<Integer>(f.NumberingTab, 0, 0xFFFF));
}

// The record's values over Base, for the fields its mask names: a start
// indent and an offset given alone keep the other as it was;
// PFM_OFFSETINDENT moves the start indent by dxStartIndent. A tab count
// above MAX_TAB_STOPS is cut to it, a negative one is none, and a stop's
// position is its low 24 bits (the high ones are its kind and leader).
TParaFormat ParaFormatOf(const PARAFORMAT& pf, bool Long, const TParaFormat& Base) {
  TParaFormat f = Base;
  const DWORD mask = pf.dwMask;
  const Integer start = Base.LeftIndent + Base.FirstIndent;
  Integer newStart = start, offset = -Base.FirstIndent;
  if (mask & PFM_STARTINDENT) newStart = pf.dxStartIndent;
  else if (mask & PFM_OFFSETINDENT) newStart = start + pf.dxStartIndent;
  if (mask & PFM_OFFSET) offset = pf.dxOffset;
  if (mask & (PFM_STARTINDENT | PFM_OFFSETINDENT | PFM_OFFSET)) {
    f.FirstIndent = -offset;
    f.LeftIndent = newStart + offset;
  }
  if (mask & PFM_RIGHTINDENT) {
    f.RightIndent = pf.dxRightIndent;
  }
  if (mask & PFM_ALIGNMENT)
    for (const TAlignRow& row : kAligns)
      if (row.Value == pf.wAlignment) {
        f.Align = row.Align;
      }
  if (mask & PFM_TABSTOPS) {
    const Integer n = std::clamp<Integer>(pf.cTabCount, 0, MAX_TAB_STOPS);
    f.Tabs.clear();
    for (Integer i = 0; i < n; ++i) f.Tabs.push_back(pf.rgxTabs[i] & 0x00FFFFFF);
  }
  if ((mask & PFM_NUMBERING) && pf.wNumbering <= PFN_CHARSEQUENCE) {
    f.Numbering = static_cast<gdi::rich::TNumbering>(pf.wNumbering);
  }
  if (!Long) return f;
  const auto& pf2 = static_cast<const PARAFORMAT2&>(pf);
  struct TLongRow {
    DWORD Mask;
    void (*Take)(TParaFormat&, const PARAFORMAT2&);
  };
  static constexpr TLongRow kLong[] = {
      {PFM_SPACEBEFORE, [](TParaFormat& t, const PARAFORMAT2& p) { t.SpaceBefore = p.dySpaceBefore; }},
      {PFM_SPACEAFTER, [](TParaFormat& t, const PARAFORMAT2& p) { t.SpaceAfter = p.dySpaceAfter; }},
      {PFM_NUMBERINGSTART, [](TParaFormat& t, const PARAFORMAT2& p) { t.NumberingStart = p.wNumberingStart; }},
      {PFM_NUMBERINGSTYLE, [](TParaFormat& t, const PARAFORMAT2& p) { t.NumberingStyle = p.wNumberingStyle; }},
      {PFM_NUMBERINGTAB, [](TParaFormat& t, const PARAFORMAT2& p) { t.NumberingTab = p.wNumberingTab; }},
  };
  for (const TLongRow& row : kLong)
    if (mask & row.Mask) row.Take(f, pf2);
  // The six rules; another one changes nothing.
  if ((mask & PFM_LINESPACING) && pf2.bLineSpacingRule <= static_cast<BYTE>(gdi::rich::TLineRule::Multiple)) {
    f.LineRule = static_cast<gdi::rich::TLineRule>(pf2.bLineSpacingRule);
    f.LineSpacing = pf2.dyLineSpacing;
  }
  return f;
}

// The paragraphs the selection touches, as positions: from the first's
// start to the last's end.
std::pair<Integer, Integer> SelectedParagraphs(const TRichEditState& s) {
  const gdi::rich::TDocument& d = s.Doc;
  const Integer last = d.ParagraphOf(s.SelMax);
  return {d.ParagraphStart(d.ParagraphOf(s.SelMin)),
          d.ParagraphStart(last) + static_cast<Integer>(d.Paragraph(last).Text.size())};
}

}  // namespace

// wParam SCF_DEFAULT (0): the default format, every property reported;
// otherwise the selection's.
LRESULT EMGetCharFormat(TRichWindow& r, const TWindowMessage& m) {
  CHARFORMATW* cf = CharFormatOf(m);
  if (!cf) return 0;
  const TRichEditState& s = *r.S;
  TFormatFields same = gdi::rich::kAllFormatFields;
  TCharFormat f;
  if (m.WParam == SCF_DEFAULT) f = s.Doc.DefaultFormat();
  else f = s.SelMin == s.SelMax ? TypingFormat(s) : s.Doc.RangeFormat(s.SelMin, s.SelMax, same);
  Fill(*cf, f, same);
  return cf->dwMask;
}

// wParam SCF_DEFAULT: the default format (text already there keeps its
// own); SCF_ALL: all the text; SCF_SELECTION | SCF_WORD: the word at an
// empty selection, else the selection; SCF_SELECTION: the selection, or
// at an empty one what is typed there next.
LRESULT EMSetCharFormat(TRichWindow& r, const TWindowMessage& m) {
  const CHARFORMATW* cf = CharFormatOf(m);
  if (!cf) return FALSE;
  TRichEditState& s = *r.S;
  TFormatFields fields;
  TCharFormat f = FormatOf(*cf, fields);
  if (m.WParam == SCF_DEFAULT) {
    f.Face = RichEditDefaultFace(f.Face);
    s.Doc.SetDefaultFormat(gdi::rich::MergeFormat(s.Doc.DefaultFormat(), f, fields));
    Changed(r, false);
    return TRUE;
  }
  if (m.WParam & SCF_ALL) return ApplyChars(r, 0, s.Doc.Length(), f, fields) ? TRUE : FALSE;
  Integer from = s.SelMin, to = s.SelMax;
  if ((m.WParam & SCF_WORD) && from == to) std::tie(from, to) = s.Doc.WordRange(from);
  if (from < to) return ApplyChars(r, from, to, f, fields) ? TRUE : FALSE;
  // An empty selection keeps the format for what is typed there, adding
  // to an earlier one while the text and the caret stay.
  const TCharFormat typing = TypingFormat(s);
  s.Insertion = gdi::rich::MergeFormat(typing, f, fields);
  s.HasInsertion = true;
  s.InsertionVersion = s.Doc.Version();
  return TRUE;
}

// The first paragraph the selection touches, the mask the properties all
// of them share.
LRESULT EMGetParaFormat(TRichWindow& r, const TWindowMessage& m) {
  bool longer = false;
  PARAFORMAT* pf = ParaFormatOf(m, longer);
  if (!pf) return 0;
  TParaFields same;
  const TParaFormat f = r.S->Doc.RangeParaFormat(r.S->SelMin, r.S->SelMax, same);
  FillPara(*pf, longer, f, same);
  return pf->dwMask;
}

// Every paragraph the selection touches, each keeping what the mask does
// not name (a start indent alone keeps each paragraph's own offset).
LRESULT EMSetParaFormat(TRichWindow& r, const TWindowMessage& m) {
  bool longer = false;
  const PARAFORMAT* pf = ParaFormatOf(m, longer);
  if (!pf) return FALSE;
  TRichEditState& s = *r.S;
  const auto [from, to] = SelectedParagraphs(s);
  if (!BeginChange(r, TUndoKind::Unknown, from, to)) return FALSE;
  s.Doc.ChangeParaFormat(s.SelMin, s.SelMax, [&](const TParaFormat& old) { return ParaFormatOf(*pf, longer, old); });
  EndChange(r);
  s.Modified = true;
  Changed(r, false);
  return TRUE;
}

}  // namespace ui::richedit
