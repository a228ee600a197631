// The formats of a rich edit's text: EM_GETCHARFORMAT and EM_SETCHARFORMAT
// over either record size for the default format, the selection, the word
// at the caret or all the text.
#include <algorithm>

#include "platform/ui/richedit/RichEditWindow.h"

namespace ui::richedit {
namespace {

using gdi::rich::TCharFormat;
using gdi::rich::TFormatField;
using gdi::rich::TFormatFields;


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

}  // namespace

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
  if (s.SelMin < s.SelMax) s.Modified = true;
  Changed(r, false);
  if (caret) {
    // An empty selection keeps the format for what is typed there.
    s.Insertion = gdi::rich::MergeFormat(typing, f, fields);
    s.HasInsertion = true;
    s.InsertionVersion = s.Doc.Version();
  }
  return TRUE;
}
}  // namespace ui::richedit
