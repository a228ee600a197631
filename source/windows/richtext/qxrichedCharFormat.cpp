// The rich edit's character format: the font dialog's choice applied to
// the selection, the character set of a face, the default format following
// the control's font, the background colour and the removal of
// highlighting; and the lengths in the user's measurement units.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/core/SysUtils.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiText.h"
#include "platform/ui/CommonDialogs.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/richtext/qxrichedInternal.h"
#include "source/windows/richtext/qxriched.h"

namespace {

// A face name as the character-format record holds it: at most 31
// characters and the terminator.
void CopyFace(WCHAR (&Face)[LF_FACESIZE], const String& Name) {
  const std::size_t n = std::min<std::size_t>(Name.size(), LF_FACESIZE - 1);
  std::copy_n(Name.begin(), n, Face);
  Face[n] = 0;
}

int FirstCharsetOfFace(const LOGFONTW* Font, const TEXTMETRICW*, DWORD, LPARAM Found) {
  *reinterpret_cast<Integer*>(Found) = Font->lfCharSet;
  return 0;
}

// Twips to the inch, and centimetres to the inch as the library counts
// them.
constexpr double TwipsPerInch = 1440.0;
constexpr double CentimetresPerInch = 2.537;

// Rounding to the nearest, a half to the even neighbour.
double RoundEven(double Value) { return std::nearbyint(Value); }

}  // namespace

// ---- Character format ----

bool TqxCustomRichEdit::ExecuteFontDialog() {
  if (!FontDialog1) return false;
  TTextAttributes* sel = SelAttributes();
  LastColor = sel->Color();
  TFont* font = FontDialog1->Font();
  font->SetName(sel->Name());
  font->SetStyle(sel->Style());
  font->SetColor(LastColor);
  font->SetSize(sel->Size());
  font->SetPitch(sel->Pitch());
  TFontDialogOptions options = FontDialog1->Options();
  if (EffectiveEditWidth() == TqxRichEditWidth::rewPrinterSize)
    options.Include(fdWysiwyg);
  else
    options.Exclude(fdWysiwyg);
  FontDialog1->SetOptions(options);
  if (!FontDialog1->Execute()) return false;
  BeginEditing();
  // A colour left as it was is not applied, so a selection of several
  // colours keeps them.
  const TColor color = font->Color() == LastColor ? qxRichNoColor : font->Color();
  SetRichEditFontAttributes(font->Name(), font->Size(), font->Style(), color);
  return true;
}

void TqxCustomRichEdit::SetRichEditFontAttributes(const String& FontName, Integer FontSize, TFontStyles FontStyle,
                                                  TColor FontColor) {
  CHARFORMAT2W format;
  format.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_CHARSET | CFM_FACE | CFM_SIZE;
  if (FontColor != qxRichNoColor) {
    format.dwMask |= CFM_COLOR;
    format.crTextColor = ColorToRGB(FontColor);
  }
  CopyFace(format.szFaceName, FontName);
  format.bCharSet = GetCharSetOfFontName(FontName);
  const std::pair<TFontStyle, DWORD> effects[] = {{TFontStyle::fsBold, CFE_BOLD},
                                                  {TFontStyle::fsItalic, CFE_ITALIC},
                                                  {TFontStyle::fsUnderline, CFE_UNDERLINE},
                                                  {TFontStyle::fsStrikeOut, CFE_STRIKEOUT}};
  for (const auto& [style, bit] : effects)
    if (FontStyle.Contains(style)) format.dwEffects |= bit;
  format.yHeight = FontSize * 20;
  Perform(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

TFontCharset TqxCustomRichEdit::GetCharSetOfFontName(const String& FaceName) {
  if (qxrichtext::PatchOn(this, 4)) return Font()->Charset();
  LOGFONTW wanted;
  wanted.lfCharSet = DEFAULT_CHARSET;
  CopyFace(wanted.lfFaceName, FaceName);
  Integer found = -1;
  HDC dc = GetDC(0);
  EnumFontFamiliesExW(dc, &wanted, &FirstCharsetOfFace, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(0, dc);
  return found >= 0 ? static_cast<TFontCharset>(found) : Font()->Charset();
}

// The default format follows the control's font, each attribute written
// only when it differs (each write is a message and may start an undo
// step of its own).
void TqxCustomRichEdit::CMFontChanged(TMessage& Message) {
  InheritedMessage(Message);
  if (!HandleAllocated()) return;
  TTextAttributes* def = DefAttributes();
  TFont* font = Font();
  if (def->Name() != font->Name()) def->SetName(font->Name());
  if (def->Size() != font->Size()) def->SetSize(font->Size());
  if (def->Style() != font->Style()) def->SetStyle(font->Style());
  if (def->Color() != font->Color()) def->SetColor(font->Color());
  if (def->Charset() != font->Charset()) def->SetCharset(font->Charset());
  if (def->Pitch() != font->Pitch()) def->SetPitch(font->Pitch());
}

// ---- Background and highlight ----

void TqxCustomRichEdit::SetTextBackgroundColor(TColor BackColor) {
  COLORREF rgb = 0;
  if (BackColor == static_cast<TColor>(-1)) {
    ClearHighlight();
    rgb = ColorToRGB(Color());
  } else {
    rgb = ColorToRGB(BackColor);
  }
  if (FRichEditVersion < 2) return;
  CHARFORMAT2W format;
  format.dwMask = CFM_BACKCOLOR;
  format.crBackColor = rgb;
  Perform(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  SetSelLength(0);
}

TColor TqxCustomRichEdit::GetTextBackgroundColor() {
  if (FRichEditVersion < 2) return static_cast<TColor>(ColorToRGB(Color()));
  CHARFORMAT2W format;
  format.dwMask = CFM_BACKCOLOR;
  Perform(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  return static_cast<TColor>(format.crBackColor);
}

namespace {

// Whether the backslash at Pos starts a control word: an even number of
// backslashes (escape pairs) stands before it.
bool StartsControl(const std::string& Rtf, std::size_t Pos) {
  std::size_t before = 0;
  while (before < Pos && Rtf[Pos - before - 1] == '\\') ++before;
  return before % 2 == 0;
}

// Whether the text before Pos ends in a control word with no delimiter
// after it (letters, then optional digits), which the next character would
// otherwise run into.
bool EndsInControlWord(const std::string& Rtf, std::size_t Pos) {
  std::size_t i = Pos;
  while (i > 0 && (std::isdigit(static_cast<unsigned char>(Rtf[i - 1])) || Rtf[i - 1] == '-')) --i;
  const std::size_t letters = i;
  while (i > 0 && std::isalpha(static_cast<unsigned char>(Rtf[i - 1]))) --i;
  return i < letters && i > 0 && Rtf[i - 1] == '\\' && StartsControl(Rtf, i - 1);
}

}  // namespace

// Every "\highlightN" control word of the selection's RTF goes, with the
// space that ends it; a "\highlight" the user typed (its backslash escaped
// in the RTF) stays. The space also stays where a control word before
// would otherwise run into the text after.
void TqxCustomRichEdit::ClearHighlight() {
  TqxRichMemoryStream out;
  GetRTFSelection(&out);
  std::string rtf(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
  static const std::string word = "\\highlight";
  std::size_t at = rtf.find(word);
  while (at != std::string::npos) {
    if (!StartsControl(rtf, at)) {
      at = rtf.find(word, at + word.size());
      continue;
    }
    std::size_t end = at + word.size();
    while (end < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[end]))) ++end;
    if (end < rtf.size() && rtf[end] == ' ') {
      const bool needed = EndsInControlWord(rtf, at) && end + 1 < rtf.size() &&
                          rtf[end + 1] != '\\' && rtf[end + 1] != '{' && rtf[end + 1] != '}';
      if (!needed) ++end;
    }
    rtf.erase(at, end - at);
    at = rtf.find(word, at);
  }
  TqxRichMemoryStream in;
  in.WriteBuffer(rtf.data(), static_cast<Integer>(rtf.size()));
  PutRTFSelection(&in);
}

// ---- Units ----

String TqxCustomRichEdit::FormatUnitStr(double Value) {
  return FloatToStr(Value) + (FMeasurementUnits == TqxMeasurementUnits::muCentimeters ? u" cm" : u"''");
}

String TqxCustomRichEdit::RoundedFormatUnitStr(double Units, Integer Intervals) {
  if (Intervals <= 0) Intervals = FMeasurementUnits == TqxMeasurementUnits::muCentimeters ? 20 : 8;
  const double away = 1.0 / (Intervals * 1.5);
  const double moved = Units >= 0 ? Units + away : Units - away;
  Int64 thousandths = static_cast<Int64>(RoundEven(moved * 1000));
  const Int64 step = std::max<Int64>(1, 1000 / Intervals);
  thousandths -= thousandths % step;
  return FormatUnitStr(static_cast<double>(thousandths) / 1000);
}

Integer TqxCustomRichEdit::UnitStrToTwips(const String& Str) {
  String number = Str;
  qxStrTrimRightChars(number, u"' cmCM");
  return UnitsToTwips(StrToFloat(number));
}

Integer TqxCustomRichEdit::UnitsToTwips(double Value) {
  double twips = Value * TwipsPerInch;
  if (FMeasurementUnits == TqxMeasurementUnits::muCentimeters) twips /= CentimetresPerInch;
  // Beyond the Integer range (a huge number typed) gives its nearest end,
  // which every length check then refuses.
  constexpr double limit = 2147483647.0;
  return static_cast<Integer>(RoundEven(std::clamp(twips, -limit, limit)));
}

double TqxCustomRichEdit::TwipsToUnits(Integer Value) {
  double units = Value / TwipsPerInch;
  if (FMeasurementUnits == TqxMeasurementUnits::muCentimeters) units *= CentimetresPerInch;
  return RoundEven(units * 100) / 100;
}
