// A rich edit's character formats (the selection's and the default one) and
// the selection's paragraph format, as properties over the format messages.
#include <algorithm>

#include "platform/core/TypInfo.h"
#include "platform/ui/ComCtrls.h"

// ---- TTextAttributes ---------------------------------------------------------------------------

CHARFORMAT2W TTextAttributes::Get() {
  CHARFORMAT2W cf;
  // SCF_SELECTION reads the selection's format and SCF_DEFAULT reads the default one, depending on
  // which object this is.
  richEdit_->Perform(EM_GETCHARFORMAT, type_ == TAttributeType::atSelected ? SCF_SELECTION : SCF_DEFAULT,
                     reinterpret_cast<LPARAM>(&cf));
  return cf;
}

void TTextAttributes::Set(CHARFORMAT2W& Format) {
  richEdit_->Perform(EM_SETCHARFORMAT, type_ == TAttributeType::atSelected ? SCF_SELECTION : SCF_DEFAULT,
                     reinterpret_cast<LPARAM>(&Format));
}

String TTextAttributes::Name() {
  const CHARFORMAT2W cf = Get();
  // The face name is taken up to its first null, within LF_FACESIZE characters.
  return String(cf.szFaceName, std::find(cf.szFaceName, cf.szFaceName + LF_FACESIZE, Char(0)));
}

void TTextAttributes::SetName(const String& V) {
  CHARFORMAT2W cf;
  cf.dwMask = CFM_FACE;
  // At most LF_FACESIZE - 1 characters are copied, so longer names are cut. Only CFM_FACE is set,
  // so the other attributes stay as they are.
  std::copy_n(V.begin(), std::min<std::size_t>(V.size(), LF_FACESIZE - 1), cf.szFaceName);
  Set(cf);
}

// Twips are divided by 20 with truncation, so 210 twips read as 10.
Integer TTextAttributes::Size() { return Get().yHeight / 20; }

void TTextAttributes::SetSize(Integer V) {
  CHARFORMAT2W cf;
  cf.dwMask = CFM_SIZE;
  cf.yHeight = V * 20;
  Set(cf);
}

namespace {
// The screen DC's resolution, which follows Screen->PixelsPerInch.
Integer ScreenLogPixels() {
  HDC dc = GetDC(0);
  const Integer dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(0, dc);
  // A reported resolution of 0 or less falls back to 96.
  return dpi > 0 ? dpi : 96;
}
}  // namespace

// Points become pixels here. At 96 DPI, 10 points give MulDiv(10, 96, 72) = 13, and SetHeight(13)
// gives MulDiv(13, 72, 96) = 10 points.
Integer TTextAttributes::Height() { return MulDiv(Size(), ScreenLogPixels(), 72); }

void TTextAttributes::SetHeight(Integer V) { SetSize(MulDiv(V, 72, ScreenLogPixels())); }

namespace {
struct TStyleRow {
  TFontStyle Style;
  DWORD Effect;
};
// This table is shared by Style, SetStyle and Assign to map each style to its effect bit.
constexpr TStyleRow kStyles[] = {{TFontStyle::fsBold, CFE_BOLD},
                                 {TFontStyle::fsItalic, CFE_ITALIC},
                                 {TFontStyle::fsUnderline, CFE_UNDERLINE},
                                 {TFontStyle::fsStrikeOut, CFE_STRIKEOUT}};

struct TConsistentRow {
  TConsistentAttribute Attribute;
  DWORD Mask;
};
// A bit set in the dwMask that EM_GETCHARFORMAT returns means that attribute is the same across
// the whole selection.
constexpr TConsistentRow kConsistent[] = {
    {TConsistentAttribute::caBold, CFM_BOLD},           {TConsistentAttribute::caColor, CFM_COLOR},
    {TConsistentAttribute::caFace, CFM_FACE},           {TConsistentAttribute::caItalic, CFM_ITALIC},
    {TConsistentAttribute::caSize, CFM_SIZE},           {TConsistentAttribute::caStrikeOut, CFM_STRIKEOUT},
    {TConsistentAttribute::caUnderline, CFM_UNDERLINE}, {TConsistentAttribute::caProtected, CFM_PROTECTED}};

struct TPitchRow {
  TFontPitch Pitch;
  BYTE Bits;
};
// These values are the low two bits of bPitchAndFamily.
constexpr TPitchRow kPitches[] = {{TFontPitch::fpDefault, DEFAULT_PITCH},
                                  {TFontPitch::fpFixed, FIXED_PITCH},
                                  {TFontPitch::fpVariable, VARIABLE_PITCH}};
}  // namespace

TFontStyles TTextAttributes::Style() {
  const DWORD effects = Get().dwEffects;
  TFontStyles s;
  for (const TStyleRow& row : kStyles)
    if (effects & row.Effect) s += row.Style;
  return s;
}

void TTextAttributes::SetStyle(TFontStyles V) {
  CHARFORMAT2W cf;
  // The mask covers all four styles, so any style missing from V is cleared.
  cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
  for (const TStyleRow& row : kStyles)
    if (V.Contains(row.Style)) cf.dwEffects |= row.Effect;
  Set(cf);
}

TColor TTextAttributes::Color() {
  const CHARFORMAT2W cf = Get();
  // Automatic colour reads as clWindowText, which SetColor and Assign turn back into
  // CFE_AUTOCOLOR.
  return (cf.dwEffects & CFE_AUTOCOLOR) ? clWindowText : static_cast<TColor>(cf.crTextColor);
}

void TTextAttributes::SetColor(TColor V) {
  CHARFORMAT2W cf;
  cf.dwMask = CFM_COLOR;
  if (V == clWindowText) cf.dwEffects = CFE_AUTOCOLOR;
  else cf.crTextColor = ColorToRGB(V);
  Set(cf);
}

TFontCharset TTextAttributes::Charset() { return Get().bCharSet; }

void TTextAttributes::SetCharset(TFontCharset V) {
  CHARFORMAT2W cf;
  cf.dwMask = CFM_CHARSET;
  cf.bCharSet = V;
  Set(cf);
}

TFontPitch TTextAttributes::Pitch() {
  // Only the low two bits are used. A value not in the table reads as fpDefault.
  const BYTE bits = Get().bPitchAndFamily & 0x03;
  for (const TPitchRow& row : kPitches)
    if (row.Bits == bits) return row.Pitch;
  return TFontPitch::fpDefault;
}

// The pitch travels with the face (CFM_FACE), as the record has no mask of
// its own for it.
void TTextAttributes::SetPitch(TFontPitch V) {
  // The control starts from the current format, so the same face goes back with new pitch bits and
  // the family bits are kept. A pitch not in the table leaves the bits unchanged.
  CHARFORMAT2W cf = Get();
  cf.dwMask = CFM_FACE;
  for (const TPitchRow& row : kPitches)
    if (row.Pitch == V) cf.bPitchAndFamily = static_cast<BYTE>((cf.bPitchAndFamily & ~0x03) | row.Bits);
  Set(cf);
}

bool TTextAttributes::Protected() { return (Get().dwEffects & CFE_PROTECTED) != 0; }

void TTextAttributes::SetProtected(bool V) {
  CHARFORMAT2W cf;
  cf.dwMask = CFM_PROTECTED;
  cf.dwEffects = V ? CFE_PROTECTED : 0;
  Set(cf);
}

TConsistentAttributes TTextAttributes::ConsistentAttributes() {
  // The mask of the reading itself reports which attributes are consistent, not which ones were
  // asked for.
  const DWORD mask = Get().dwMask;
  TConsistentAttributes out;
  for (const TConsistentRow& row : kConsistent)
    if (mask & row.Mask) out += row.Attribute;
  return out;
}

// From a font or another attributes: face and pitch, character set, size,
// style and colour in one change.
void TTextAttributes::Assign(TPersistent* Source) {
  CHARFORMAT2W cf;
  cf.dwMask = CFM_FACE | CFM_CHARSET | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_COLOR;
  if (auto* font = dynamic_cast<TFont*>(Source)) {
    const String name = font->Name();
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), LF_FACESIZE - 1), cf.szFaceName);
    cf.bCharSet = font->Charset();
    // As in FormatOfFont, a size of 10 or -10 becomes 200 twips.
    cf.yHeight = std::abs(font->Size()) * 20;
    for (const TStyleRow& row : kStyles)
      if (font->Style().Contains(row.Style)) cf.dwEffects |= row.Effect;
    if (font->Color() == clWindowText) cf.dwEffects |= CFE_AUTOCOLOR;
    else cf.crTextColor = ColorToRGB(font->Color());
    // The whole byte is replaced by the pitch bits, so the family bits become 0.
    for (const TPitchRow& row : kPitches)
      if (row.Pitch == font->Pitch()) cf.bPitchAndFamily = row.Bits;
    Set(cf);
    return;
  }
  if (auto* other = dynamic_cast<TTextAttributes*>(Source)) {
    CHARFORMAT2W from = other->Get();
    // The source's format is limited to the same attributes a font assigns. Protection is added
    // only when the source reports it consistent.
    from.dwMask = cf.dwMask | (from.dwMask & CFM_PROTECTED);
    Set(from);
    return;
  }
  TPersistent::Assign(Source);
}

void TTextAttributes::AssignTo(TPersistent* Dest) {
  // Each getter sends its own EM_GETCHARFORMAT, so this makes six reads of the current format.
  if (auto* font = dynamic_cast<TFont*>(Dest)) {
    font->SetName(Name());
    font->SetCharset(Charset());
    font->SetSize(Size());
    font->SetStyle(Style());
    font->SetColor(Color());
    font->SetPitch(Pitch());
    return;
  }
  TPersistent::AssignTo(Dest);
}

// ---- TParaAttributes ---------------------------------------------------------------------------

PARAFORMAT2 TParaAttributes::Get() {
  PARAFORMAT2 pf;
  // This reads the paragraph format at the selection.
  richEdit_->Perform(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
  return pf;
}

void TParaAttributes::Set(PARAFORMAT2& Format) {
  richEdit_->Perform(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&Format));
}

namespace {
struct TAlignRow {
  TAlignment Alignment;
  WORD Value;
};
// Any alignment value outside this table reads as left.
constexpr TAlignRow kAligns[] = {
    {TAlignment::taLeftJustify, PFA_LEFT}, {TAlignment::taRightJustify, PFA_RIGHT}, {TAlignment::taCenter, PFA_CENTER}};

// A record setting one indent, given in points.
PARAFORMAT2 Indent(DWORD Mask, LONG PARAFORMAT::*Field, Integer Points) {
  PARAFORMAT2 pf;
  pf.dwMask = Mask;
  pf.*Field = Points * 20;
  return pf;
}
}  // namespace

TAlignment TParaAttributes::Alignment() {
  const WORD v = Get().wAlignment;
  for (const TAlignRow& row : kAligns)
    if (row.Value == v) return row.Alignment;
  return TAlignment::taLeftJustify;  // justified reads as left, as it has no value here
}

void TParaAttributes::SetAlignment(TAlignment V) {
  PARAFORMAT2 pf;
  pf.dwMask = PFM_ALIGNMENT;
  for (const TAlignRow& row : kAligns)
    if (row.Alignment == V) pf.wAlignment = row.Value;
  Set(pf);
}

Integer TParaAttributes::FirstIndent() { return Get().dxStartIndent / 20; }

void TParaAttributes::SetFirstIndent(Integer V) {
  PARAFORMAT2 pf = Indent(PFM_STARTINDENT, &PARAFORMAT::dxStartIndent, V);
  Set(pf);
}

// dxOffset is measured from the first line's indent, not from the margin.
Integer TParaAttributes::LeftIndent() { return Get().dxOffset / 20; }

void TParaAttributes::SetLeftIndent(Integer V) {
  PARAFORMAT2 pf = Indent(PFM_OFFSET, &PARAFORMAT::dxOffset, V);
  Set(pf);
}

Integer TParaAttributes::RightIndent() { return Get().dxRightIndent / 20; }

void TParaAttributes::SetRightIndent(Integer V) {
  PARAFORMAT2 pf = Indent(PFM_RIGHTINDENT, &PARAFORMAT::dxRightIndent, V);
  Set(pf);
}

TNumberingStyle TParaAttributes::Numbering() {
  // Only bullets map to nsBullet; every other numbering kind reads as none.
  return Get().wNumbering == PFN_BULLET ? TNumberingStyle::nsBullet : TNumberingStyle::nsNone;
}

void TParaAttributes::SetNumbering(TNumberingStyle V) {
  PARAFORMAT2 pf;
  pf.dwMask = PFM_NUMBERING;
  pf.wNumbering = V == TNumberingStyle::nsBullet ? PFN_BULLET : 0;
  Set(pf);
}

Integer TParaAttributes::TabCount() { return Get().cTabCount; }

// Keeps the stops there are and adds new ones at 0.
void TParaAttributes::SetTabCount(Integer V) {
  PARAFORMAT2 pf = Get();
  pf.dwMask = PFM_TABSTOPS;
  // The count is clamped to 0 through MAX_TAB_STOPS. With 3 stops, V = 5 adds stops 3 and 4 at 0,
  // and a smaller V drops the tail.
  const Integer n = std::clamp<Integer>(V, 0, MAX_TAB_STOPS);
  for (Integer i = pf.cTabCount; i < n; ++i) pf.rgxTabs[i] = 0;
  pf.cTabCount = static_cast<SHORT>(n);
  Set(pf);
}

Integer TParaAttributes::Tab(Integer Index) {
  const PARAFORMAT2 pf = Get();
  // An index outside the current count reads as 0.
  return Index >= 0 && Index < pf.cTabCount ? pf.rgxTabs[Index] / 20 : 0;
}

void TParaAttributes::SetTab(Integer Index, Integer V) {
  if (Index < 0 || Index >= MAX_TAB_STOPS) return;
  PARAFORMAT2 pf = Get();
  pf.dwMask = PFM_TABSTOPS;
  pf.rgxTabs[Index] = V * 20;
  // Setting past the count raises the count to Index + 1. With 2 stops, SetTab(4, …) gives 5
  // stops, where stops 2 and 3 keep what Get returned.
  pf.cTabCount = static_cast<SHORT>(std::max<Integer>(pf.cTabCount, Index + 1));
  Set(pf);
}

void TParaAttributes::Assign(TPersistent* Source) {
  if (auto* other = dynamic_cast<TParaAttributes*>(Source)) {
    PARAFORMAT2 pf = other->Get();
    // PFM_ALL applies every field of the source's paragraph format.
    pf.dwMask = PFM_ALL;
    Set(pf);
    return;
  }
  TPersistent::Assign(Source);
}

IMPLEMENT_ENUM_INFO(TConsistentAttribute, u"caBold", u"caColor", u"caFace", u"caItalic", u"caSize", u"caStrikeOut",
                    u"caUnderline", u"caProtected")
IMPLEMENT_CLASS(TTextAttributes, TPersistent)
IMPLEMENT_CLASS(TParaAttributes, TPersistent)
