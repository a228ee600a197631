// TVynStringGrid: the print settings in a section of an INI file.
//
// Y/N values are "Y" and "N"; enumerations are stored by ordinal and read
// back only inside their range (the page positions fall back to ppNone);
// fonts are a name, a size in points, style bits (1 bold, 2 italic,
// 4 underline, 8 strike-out) and a colour as a decimal integer. Both
// directions write the file back, so it exists afterwards.
#include <array>
#include <memory>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/IniFiles.h"
#include "platform/core/SysUtils.h"

namespace {

// Saving and loading walk this same table, so the bits written and the bits read always agree. For
// example, a bold, underlined font is stored as 1 | 4 = 5, and reading 5 back sets fsBold and
// fsUnderline.
constexpr std::array<std::pair<TFontStyle, Integer>, 4> kStyleBits{{
    {TFontStyle::fsBold, 1},
    {TFontStyle::fsItalic, 2},
    {TFontStyle::fsUnderline, 4},
    {TFontStyle::fsStrikeOut, 8},
}};

// The loader treats only exactly "Y" as true, so any other stored text reads back as false.
String YesNoText(bool Value) { return Value ? u"Y" : u"N"; }

Integer FontStyleBits(TFontStyles Styles) {
  Integer bits = 0;
  for (const auto& [style, bit] : kStyleBits)
    if (Styles.Contains(style)) bits |= bit;
  return bits;
}

// The stored style replaces the font's: a font saved regular comes back
// regular, whatever style it had before the load.
TFontStyles FontStylesOfBits(Integer Bits) {
  TFontStyles s;
  for (const auto& [style, bit] : kStyleBits)
    if (Bits & bit) s.Include(style);
  return s;
}

// Only the ordinals 1..6 are kept. Zero, negative values and anything above 6 all load as ppNone,
// so a damaged value turns the header or footer item off instead of raising.
TPrintPosition PrintPositionFromInt(Integer Value) {
  return Value >= 1 && Value <= 6 ? static_cast<TPrintPosition>(Value) : TPrintPosition::ppNone;
}

// Lines joined into one INI value: each CR becomes backslash-n, LFs go.
String JoinTitleLines(const String& Text) {
  // For example, "A\r\nB" becomes A, backslash, n, B. A bare LF with no CR is dropped, so "A\nB"
  // joins to "AB".
  String s;
  for (Char c : Text) {
    if (c == u'\r') s += u"\\n";
    else if (c != u'\n') s += c;
  }
  return s;
}

// This is the reverse of JoinTitleLines: each backslash followed by n becomes a single CR, and a
// backslash followed by anything else is copied as it is.
String SplitTitleLines(const String& Value) {
  String s;
  for (std::size_t i = 0; i < Value.size(); ++i) {
    if (Value[i] == u'\\' && i + 1 < Value.size() && Value[i + 1] == u'n') {
      s += u'\r';
      // Skips the n, so the pair yields one CR and not a CR followed by an n.
      ++i;
    } else {
      s += Value[i];
    }
  }
  return s;
}

// Pairs a key prefix with the settings getter for one font. Save and load then read and write the
// same three fonts under the same keys, such as "HeaderFontSize" or "FooterFontColor".
struct TFontKeys {
  const char16_t* Prefix;
  TFont* (TPrintSettings::*Font)() const;
};
constexpr std::array<TFontKeys, 3> kFonts{{
    {u"Font", &TPrintSettings::Font},
    {u"HeaderFont", &TPrintSettings::HeaderFont},
    {u"FooterFont", &TPrintSettings::FooterFont},
}};

void WriteFont(TCustomIniFile& Ini, const String& Section, const String& Prefix, TFont* Font) {
  Ini.WriteString(Section, Prefix + u"Name", Font->Name());
  Ini.WriteInteger(Section, Prefix + u"Size", Font->Size());
  Ini.WriteInteger(Section, Prefix + u"Style", FontStyleBits(Font->Style()));
  Ini.WriteInteger(Section, Prefix + u"Color", Font->Color());
}

// A missing key falls back to Arial, 10 points, regular style and colour 0. Each part defaults on
// its own, so a section that only holds FontSize keeps the file's size and gets Arial for the
// name.
void ReadFont(TCustomIniFile& Ini, const String& Section, const String& Prefix, TFont* Font) {
  Font->SetName(Ini.ReadString(Section, Prefix + u"Name", u"Arial"));
  Font->SetSize(Ini.ReadInteger(Section, Prefix + u"Size", 10));
  // The stored bits replace the font's whole style. When the key is absent the style reads as 0,
  // so the font becomes regular.
  Font->SetStyle(FontStylesOfBits(Ini.ReadInteger(Section, Prefix + u"Style", 0)));
  Font->SetColor(Ini.ReadInteger(Section, Prefix + u"Color", 0));
}

// An ordinal read back only inside 0..Last; otherwise the setting stays.
template <class E>
void ReadOrdinal(TCustomIniFile& Ini, const String& Section, const String& Key, Integer Last, E Current,
                 void (TPrintSettings::*Set)(E), TPrintSettings* P) {
  // A missing key reads as 0, which is inside every range used here, so an absent key sets ordinal
  // 0. Only a stored value outside 0..Last keeps Current; for example, Borders = 9 against Last =
  // 8 leaves the borders unchanged.
  const Integer v = Ini.ReadInteger(Section, Key, 0);
  (P->*Set)(v >= 0 && v <= Last ? static_cast<E>(v) : Current);
}

}  // namespace

void TVynStringGrid::SavePrintSettings(const String& Key, const String& Section) {
  // TMemIniFile works on an in-memory copy of the file named by Key, so every write below waits in
  // memory and reaches the file only at UpdateFile.
  TMemIniFile ini(Key);
  TPrintSettings* p = St().FPrintSettings;
  const String& s = Section;
  ini.WriteInteger(s, u"ColumnSpacing", p->ColumnSpacing());
  ini.WriteInteger(s, u"RowSpacing", p->RowSpacing());
  ini.WriteInteger(s, u"TitleSpacing", p->TitleSpacing());
  ini.WriteInteger(s, u"FixedHeight", p->FixedHeight());
  ini.WriteInteger(s, u"FixedWidth", p->FixedWidth());
  ini.WriteString(s, u"Centered", YesNoText(p->Centered()));
  ini.WriteString(s, u"NoAutoSize", YesNoText(p->NoAutoSize()));
  ini.WriteString(s, u"UseFixedHeight", YesNoText(p->UseFixedHeight()));
  ini.WriteString(s, u"UseFixedWidth", YesNoText(p->UseFixedWidth()));
  ini.WriteString(s, u"RepeatFixedRows", YesNoText(p->RepeatFixedRows()));
  ini.WriteString(s, u"RepeatFixedCols", YesNoText(p->RepeatFixedCols()));
  ini.WriteString(s, u"UseDisplFont", YesNoText(p->UseDisplayFont()));
  ini.WriteString(s, u"UseDefOrientation", YesNoText(p->UseDefaultOrientation()));
  // Enumerations are stored by ordinal, so the load side depends on these casts and on the ranges
  // that ReadOrdinal checks.
  ini.WriteInteger(s, u"Borders", static_cast<Integer>(p->Borders()));
  ini.WriteInteger(s, u"BorderColor", p->BorderColor());
  ini.WriteInteger(s, u"BorderStyle", static_cast<Integer>(p->BorderStyle()));
  ini.WriteInteger(s, u"Date", static_cast<Integer>(p->Date()));
  ini.WriteInteger(s, u"PageNr", static_cast<Integer>(p->PageNr()));
  ini.WriteInteger(s, u"Title", static_cast<Integer>(p->Title()));
  ini.WriteInteger(s, u"Time", static_cast<Integer>(p->Time()));
  ini.WriteString(s, u"DateFormat", p->DateFormat());
  ini.WriteString(s, u"TitleText", p->TitleText());
  ini.WriteInteger(s, u"FooterSize", p->FooterSize());
  ini.WriteInteger(s, u"HeaderSize", p->HeaderSize());
  ini.WriteInteger(s, u"LeftSize", p->LeftSize());
  ini.WriteInteger(s, u"RightSize", p->RightSize());
  ini.WriteInteger(s, u"FitToPage", static_cast<Integer>(p->FitToPage()));
  for (const TFontKeys& f : kFonts) WriteFont(ini, s, f.Prefix, (p->*f.Font)());
  ini.WriteString(s, u"PageNumSep", p->PageNumSep());
  ini.WriteString(s, u"PageSuffix", p->PageSuffix());
  ini.WriteString(s, u"PagePrefix", p->PagePrefix());
  ini.WriteInteger(s, u"Orientation", static_cast<Integer>(p->Orientation()));
  // The title lines go into one INI value, because a value cannot span lines; SplitTitleLines
  // undoes this on load.
  ini.WriteString(s, u"TitleLines", JoinTitleLines(p->TitleLines()->Text()));
  ini.UpdateFile();
}

void TVynStringGrid::LoadPrintSettings(const String& Key, const String& Section) {
  TMemIniFile ini(Key);
  TPrintSettings* p = St().FPrintSettings;
  const String& s = Section;
  // An absent key takes Default, so Centered loads as true and every other flag loads as false
  // when the section lacks them.
  const auto yes = [&](const char16_t* K, const char16_t* Default) { return ini.ReadString(s, K, Default) == u"Y"; };
  p->SetColumnSpacing(ini.ReadInteger(s, u"ColumnSpacing", 20));
  p->SetRowSpacing(ini.ReadInteger(s, u"RowSpacing", 20));
  p->SetTitleSpacing(ini.ReadInteger(s, u"TitleSpacing", 20));
  p->SetFixedHeight(ini.ReadInteger(s, u"FixedHeight", 0));
  p->SetFixedWidth(ini.ReadInteger(s, u"FixedWidth", 0));
  p->SetCentered(yes(u"Centered", u"Y"));
  p->SetNoAutoSize(yes(u"NoAutoSize", u"N"));
  p->SetUseFixedHeight(yes(u"UseFixedHeight", u"N"));
  p->SetUseFixedWidth(yes(u"UseFixedWidth", u"N"));
  p->SetRepeatFixedRows(yes(u"RepeatFixedRows", u"N"));
  p->SetRepeatFixedCols(yes(u"RepeatFixedCols", u"N"));
  p->SetUseDisplayFont(yes(u"UseDisplFont", u"N"));
  p->SetUseDefaultOrientation(yes(u"UseDefOrientation", u"N"));
  p->SetDateFormat(ini.ReadString(s, u"DateFormat", String()));
  p->SetTitleText(ini.ReadString(s, u"TitleText", String()));
  p->SetFooterSize(ini.ReadInteger(s, u"FooterSize", 100));
  p->SetHeaderSize(ini.ReadInteger(s, u"HeaderSize", 100));
  p->SetLeftSize(ini.ReadInteger(s, u"LeftSize", 100));
  p->SetRightSize(ini.ReadInteger(s, u"RightSize", 100));
  p->SetPageNumSep(ini.ReadString(s, u"PageNumSep", String()));
  p->SetPageSuffix(ini.ReadString(s, u"PageSuffix", String()));
  p->SetPagePrefix(ini.ReadString(s, u"PagePrefix", String()));
  // The accepted ranges are Borders 0..8, BorderStyle 0..6, FitToPage 0..4 and Orientation 0..1.
  // Out-of-range values leave the current setting in place.
  ReadOrdinal(ini, s, u"Borders", 8, p->Borders(), &TPrintSettings::SetBorders, p);
  ReadOrdinal(ini, s, u"BorderStyle", 6, p->BorderStyle(), &TPrintSettings::SetBorderStyle, p);
  p->SetBorderColor(ini.ReadInteger(s, u"BorderColor", 0));
  p->SetDate(PrintPositionFromInt(ini.ReadInteger(s, u"Date", 0)));
  p->SetPageNr(PrintPositionFromInt(ini.ReadInteger(s, u"PageNr", 0)));
  p->SetTitle(PrintPositionFromInt(ini.ReadInteger(s, u"Title", 0)));
  p->SetTime(PrintPositionFromInt(ini.ReadInteger(s, u"Time", 0)));
  ReadOrdinal(ini, s, u"FitToPage", 4, p->FitToPage(), &TPrintSettings::SetFitToPage, p);
  for (const TFontKeys& f : kFonts) ReadFont(ini, s, f.Prefix, (p->*f.Font)());
  p->TitleLines()->SetText(SplitTitleLines(ini.ReadString(s, u"TitleLines", String())));
  ReadOrdinal(ini, s, u"Orientation", 1, p->Orientation(), &TPrintSettings::SetOrientation, p);
  // Writing back after a load means the file exists afterwards, even when it was missing or empty
  // before the load.
  ini.UpdateFile();
}
