// TVynStringGrid: the visual-properties file, one "key=value" line per look
// of the grid, in a fixed order.
//
// One table drives both directions. Each key knows how its value is
// written and read: colours, booleans, integers, fonts (four lines) and
// enumerations by value name. Reading applies the keys in table order and
// stops at the first value that does not convert, with the keys before it
// applied; an enumeration name it does not know leaves its setting alone.
#include <algorithm>
#include <array>
#include <vector>

#include "gridlib/core/VynGrid.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/ColorIdents.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Streams.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"

namespace {

using G = TVynStringGrid;

// Picks, in ReadKey and WriteKey, how a key's value becomes text and back; vkFont is the one kind
// that goes through the Font accessor and leaves Get and Set null.
enum class TVisualKind { vkColor, vkBool, vkInt, vkFont, vkEnum };

// One key of the file. Every value travels as an Integer (colours,
// booleans, ordinals); fonts are reached through their object.
struct TVisualKey {
  // The text before "=" on the key's line; for a font it is also the prefix of its four lines,
  // such as "Font.Color" and "Font.Size".
  const char16_t* Key;
  TVisualKind Kind;
  // Null only for font keys, which WriteKey never passes to Get.
  Integer (*Get)(G*) = nullptr;
  // Receives the converted value: a colour, 0 or 1 for a boolean, a plain integer, or an ordinal
  // for an enumeration.
  void (*Set)(G*, Integer) = nullptr;
  // Set only by VK_FONT; ReadFont and WriteFontLines change and read the returned font object
  // directly.
  TFont* (*Font)(G*) = nullptr;
  // Index i is taken as the ordinal of enumeration value i in both directions, so the list order
  // must follow the enumeration's own order.
  std::vector<const char16_t*> Names = {};  // enumerations: the value names by ordinal
};

// GET reads the value from the grid g, SET applies the value v to it.
#define VK_VALUE(KIND, K, GET, SET)                                                         \
  TVisualKey {                                                                              \
    K, TVisualKind::KIND, [](G* g) -> Integer { return GET; }, [](G* g, Integer v) { SET; } \
  }
// Colour, boolean and integer keys build the same getter and setter pair and differ only in the
// kind tag, which chooses the text form on writing and the parse on reading.
#define VK_COLOR(K, GET, SET) VK_VALUE(vkColor, K, GET, SET)
#define VK_BOOL(K, GET, SET) VK_VALUE(vkBool, K, GET, SET)
#define VK_INT(K, GET, SET) VK_VALUE(vkInt, K, GET, SET)
// Fills only Key, Kind and Font; the getter and setter stay null, which is why ReadKey and
// WriteKey branch on vkFont before any call to them.
#define VK_FONT(K, FONT)                                                          \
  TVisualKey {                                                                    \
    K, TVisualKind::vkFont, nullptr, nullptr, [](G* g) -> TFont* { return FONT; } \
  }
// SET is given without arguments and is called with the ordinal cast to T, while GET is cast to
// Integer; the trailing arguments become Names, so a matched name at index 2 calls SET(T(2)).
#define VK_ENUM(K, T, GET, SET, ...)                                                   \
  TVisualKey {                                                                         \
    K, TVisualKind::vkEnum, [](G* g) -> Integer { return static_cast<Integer>(GET); }, \
        [](G* g, Integer v) { SET(static_cast<T>(v)); }, nullptr, {                    \
      __VA_ARGS__                                                                      \
    }                                                                                  \
  }

// The table is built on the first call and kept in a function-local static. Its order is the order
// of the lines written and of the keys applied on load, so a new key goes where its line should
// appear. A font entry stands for four lines.
const std::vector<TVisualKey>& VisualKeys() {
  // The lookup ignores case, so files that spell a key
  // "Balloon.BackGroundColor" read as well.
  static const std::vector<TVisualKey> keys = {
      VK_COLOR(u"Color", g->Color(), g->SetColor(v)),
      VK_COLOR(u"HintColor", g->HintColor(), g->SetHintColor(v)),
      VK_COLOR(u"SelectionColor", g->SelectionColor(), g->SetSelectionColor(v)),
      VK_COLOR(u"SelectionColorTo", g->SelectionColorTo(), g->SetSelectionColorTo(v)),
      VK_COLOR(u"SelectionMirrorColor", g->SelectionMirrorColor(), g->SetSelectionMirrorColor(v)),
      VK_COLOR(u"SelectionMirrorColorTo", g->SelectionMirrorColorTo(), g->SetSelectionMirrorColorTo(v)),
      VK_COLOR(u"SelectionTextColor", g->SelectionTextColor(), g->SetSelectionTextColor(v)),
      VK_COLOR(u"URLColor", g->URLColor(), g->SetURLColor(v)),
      VK_BOOL(u"URLShow", g->URLShow(), g->SetURLShow(v)),
      VK_BOOL(u"URLShowInText", g->URLShowInText(), g->SetURLShowInText(v)),
      VK_COLOR(u"ScrollColor", g->ScrollColor(), g->SetScrollColor(v)),
      VK_COLOR(u"ActiveRowColor", g->ActiveRowColor(), g->SetActiveRowColor(v)),
      VK_BOOL(u"ActiveRowShow", g->ActiveRowShow(), g->SetActiveRowShow(v)),
      VK_BOOL(u"ActiveCellShow", g->ActiveCellShow(), g->SetActiveCellShow(v)),
      VK_FONT(u"Font", g->Font()),
      VK_COLOR(u"ActiveCellColor", g->ActiveCellColor(), g->SetActiveCellColor(v)),
      VK_COLOR(u"ActiveCellColorTo", g->ActiveCellColorTo(), g->SetActiveCellColorTo(v)),
      VK_FONT(u"ActiveCellFont", g->ActiveCellFont()),
      VK_FONT(u"FixedFont", g->FixedFont()),
      VK_COLOR(u"Balloon.BackgroundColor", g->Balloon()->BackgroundColor(), g->Balloon()->SetBackgroundColor(v)),
      VK_COLOR(u"Balloon.TextColor", g->Balloon()->TextColor(), g->Balloon()->SetTextColor(v)),
      VK_INT(u"Balloon.Transparency", g->Balloon()->Transparency(),
             g->Balloon()->SetTransparency(static_cast<Byte>(std::clamp(v, 0, 255)))),
      VK_COLOR(u"Bands.PrimaryColor", g->Bands()->PrimaryColor(), g->Bands()->SetPrimaryColor(v)),
      VK_COLOR(u"Bands.SecondaryColor", g->Bands()->SecondaryColor(), g->Bands()->SetSecondaryColor(v)),
      VK_BOOL(u"Bands.Active", g->Bands()->Active(), g->Bands()->SetActive(v)),
      VK_COLOR(u"SortSettings.IndexColor", g->SortSettings()->IndexColor(), g->SortSettings()->SetIndexColor(v)),
      VK_COLOR(u"FloatingFooter.Color", g->FloatingFooter()->Color(), g->FloatingFooter()->SetColor(v)),
      VK_INT(u"ControlLook.CheckSize", g->ControlLook()->CheckSize(), g->ControlLook()->SetCheckSize(v)),
      VK_COLOR(u"ControlLook.Color", g->ControlLook()->Color(), g->ControlLook()->SetColor(v)),
      VK_COLOR(u"ControlLook.CommentColor", g->ControlLook()->CommentColor(), g->ControlLook()->SetCommentColor(v)),
      VK_ENUM(u"ControlLook.ControlStyle", TGridControlStyle, g->ControlLook()->ControlStyle(),
              g->ControlLook()->SetControlStyle, u"csClassic", u"csFlat", u"csWinXP", u"csTesker", u"csZUV", u"csGlyph",
              u"csTheme"),
      VK_COLOR(u"ControlLook.FixedGradientFrom", g->ControlLook()->FixedGradientFrom(),
               g->ControlLook()->SetFixedGradientFrom(v)),
      VK_COLOR(u"ControlLook.FixedGradientTo", g->ControlLook()->FixedGradientTo(),
               g->ControlLook()->SetFixedGradientTo(v)),
      VK_INT(u"ControlLook.RadioSize", g->ControlLook()->RadioSize(), g->ControlLook()->SetRadioSize(v)),
      VK_BOOL(u"ControlLook.FlatButton", g->ControlLook()->FlatButton(), g->ControlLook()->SetFlatButton(v)),
      VK_COLOR(u"ControlLook.ProgressBorderColor", g->ControlLook()->ProgressBorderColor(),
               g->ControlLook()->SetProgressBorderColor(v)),
      VK_BOOL(u"ControlLook.ProgressXP", g->ControlLook()->ProgressXP(), g->ControlLook()->SetProgressXP(v)),
      // glCustom has no name: it is written empty and never read back.
      VK_ENUM(u"Look", TGridLook, g->Look(), g->SetLook, u"glStandard", u"glSoft", u"glClassic", u"glZUV", u"glXP",
              u"glListView", u"glVista", u"glWin7", u"glOffice2007"),
      VK_COLOR(u"SearchFooter.Color", g->SearchFooter()->Color(), g->SearchFooter()->SetColor(v)),
      VK_COLOR(u"SearchFooter.ColorTo", g->SearchFooter()->ColorTo(), g->SearchFooter()->SetColorTo(v)),
      VK_COLOR(u"Grouping.HeaderColor", g->Grouping()->HeaderColor(), g->Grouping()->SetHeaderColor(v)),
      VK_COLOR(u"Grouping.HeaderColorTo", g->Grouping()->HeaderColorTo(), g->Grouping()->SetHeaderColorTo(v)),
      VK_COLOR(u"Grouping.HeaderTextColor", g->Grouping()->HeaderTextColor(), g->Grouping()->SetHeaderTextColor(v)),
      VK_BOOL(u"Grouping.HeaderUnderline", g->Grouping()->HeaderUnderline(), g->Grouping()->SetHeaderUnderline(v)),
      VK_COLOR(u"Grouping.HeaderLineColor", g->Grouping()->HeaderLineColor(), g->Grouping()->SetHeaderLineColor(v)),
      VK_INT(u"Grouping.HeaderLineWidth", g->Grouping()->HeaderLineWidth(), g->Grouping()->SetHeaderLineWidth(v)),
      VK_COLOR(u"Grouping.SummaryColor", g->Grouping()->SummaryColor(), g->Grouping()->SetSummaryColor(v)),
      VK_COLOR(u"Grouping.SummaryColorTo", g->Grouping()->SummaryColorTo(), g->Grouping()->SetSummaryColorTo(v)),
      VK_COLOR(u"Grouping.SummaryTextColor", g->Grouping()->SummaryTextColor(), g->Grouping()->SetSummaryTextColor(v)),
      VK_BOOL(u"Grouping.SummaryLine", g->Grouping()->SummaryLine(), g->Grouping()->SetSummaryLine(v)),
      VK_COLOR(u"Grouping.SummaryLineColor", g->Grouping()->SummaryLineColor(), g->Grouping()->SetSummaryLineColor(v)),
      VK_INT(u"Grouping.SummaryLineWidth", g->Grouping()->SummaryLineWidth(), g->Grouping()->SetSummaryLineWidth(v)),
      VK_COLOR(u"GridLineColor", g->GridLineColor(), g->SetGridLineColor(v)),
      VK_COLOR(u"GridFixedLineColor", g->GridFixedLineColor(), g->SetGridFixedLineColor(v)),
      VK_INT(u"BackGround.Top", g->BackGround()->Top(), g->BackGround()->SetTop(v)),
      VK_INT(u"BackGround.Left", g->BackGround()->Left(), g->BackGround()->SetLeft(v)),
      VK_ENUM(u"BackGround.Display", TBackGroundDisplay, g->BackGround()->Display(), g->BackGround()->SetDisplay,
              u"bdTile", u"bdFixed", u"bdGradientHorz", u"bdGradientVert"),
      VK_ENUM(u"BackGround.Cells", TBackGroundCells, g->BackGround()->Cells(), g->BackGround()->SetCells, u"bcNormal",
              u"bcFixed", u"bcAll"),
      VK_COLOR(u"BackGround.Color", g->BackGround()->Color(), g->BackGround()->SetColor(v)),
      VK_COLOR(u"BackGround.ColorTo", g->BackGround()->ColorTo(), g->BackGround()->SetColorTo(v)),
  };
  return keys;
}

#undef VK_VALUE
#undef VK_COLOR
#undef VK_BOOL
#undef VK_INT
#undef VK_FONT
#undef VK_ENUM

// Also sets the order in which styles are written, so a bold, underlined font is written as
// "fsBold,fsUnderline" whatever order its styles were set in.
constexpr std::array<std::pair<TFontStyle, const char16_t*>, 4> kStyleNames{{
    {TFontStyle::fsBold, u"fsBold"},
    {TFontStyle::fsItalic, u"fsItalic"},
    {TFontStyle::fsUnderline, u"fsUnderline"},
    {TFontStyle::fsStrikeOut, u"fsStrikeOut"},
}};

// ---- Writing ----

void WriteStringLine(TStrings& Lines, const String& Key, const String& Value) { Lines.Add(Key + u"=" + Value); }
// clNone is written as an empty value, and ParseColorText turns an empty value back into clNone,
// so that colour survives a save and a load.
void WriteColorLine(TStrings& Lines, const String& Key, TColor Value) {
  WriteStringLine(Lines, Key, Value == clNone ? String() : ColorToString(Value));
}
// Written in lower case; ParseBoolText upper-cases before comparing, so "True" and "TRUE" also
// read as true.
void WriteBoolLine(TStrings& Lines, const String& Key, bool Value) {
  WriteStringLine(Lines, Key, Value ? u"true" : u"false");
}
void WriteIntLine(TStrings& Lines, const String& Key, Integer Value) { WriteStringLine(Lines, Key, IntToStr(Value)); }
// Writes four lines, Key.Color, Key.Style, Key.Size and Key.Name; an empty Style value means the
// font has no style.
void WriteFontLines(TStrings& Lines, const String& Key, TFont* Font) {
  WriteColorLine(Lines, Key + u".Color", Font->Color());
  String styles;
  // A comma goes before every name except the first, so one style is written without a separator.
  for (const auto& [style, name] : kStyleNames)
    if (Font->Style().Contains(style)) styles += (styles.empty() ? u"" : u",") + String(name);
  WriteStringLine(Lines, Key + u".Style", styles);
  WriteIntLine(Lines, Key + u".Size", Font->Size());
  WriteStringLine(Lines, Key + u".Name", Font->Name());
}

// ---- Reading ----

TColor ParseColorText(const String& Text) { return Text.empty() ? clNone : StringToColor(Text); }
// Every text other than a case-insensitive "true", including an empty value, reads as false and
// never raises an error.
bool ParseBoolText(const String& Text) { return UpperCase(Text) == u"TRUE"; }
// Looks for each name anywhere in the text instead of splitting on commas, so "fsItalic,fsBold"
// and "fsBoldfsItalic" both give bold and italic, and unknown words are ignored.
TFontStyles ParseFontStyleText(const String& Text) {
  TFontStyles s;
  for (const auto& [style, name] : kStyleNames)
    if (Text.find(name) != String::npos) s.Include(style);
  return s;
}

void ReadFont(const TStrings& Lines, const String& Key, TFont* Font) {
  Font->SetColor(ParseColorText(Lines.Values(Key + u".Color")));
  Font->SetStyle(ParseFontStyleText(Lines.Values(Key + u".Style")));
  // Colour and style are already set when this conversion runs, so a size that is not an integer
  // stops the load with those two applied and the name left as it was.
  Font->SetSize(StrToInt(Lines.Values(Key + u".Size")));
  Font->SetName(Lines.Values(Key + u".Name"));
}

// The value is looked up once by the entry's key; font entries ignore it, because ReadFont looks
// up its four suffixed keys itself.
void ReadKey(G* Grid, const TStrings& Lines, const TVisualKey& K) {
  const String value = Lines.Values(K.Key);
  switch (K.Kind) {
    case TVisualKind::vkColor: K.Set(Grid, ParseColorText(value)); break;
    case TVisualKind::vkBool: K.Set(Grid, ParseBoolText(value)); break;
    // Nothing here catches a failed conversion; the error leaves through LoadVisualProps and stops
    // the keys that follow in the table.
    case TVisualKind::vkInt: K.Set(Grid, StrToInt(value)); break;
    case TVisualKind::vkFont: ReadFont(Lines, K.Key, K.Font(Grid)); break;
    // The names are compared without regard to case, and the first match sets the ordinal; the
    // inner break leaves only the loop, and the break after it leaves the switch.
    case TVisualKind::vkEnum:
      for (std::size_t i = 0; i < K.Names.size(); ++i)
        if (CompareText(value, K.Names[i]) == 0) {
          K.Set(Grid, static_cast<Integer>(i));
          break;
        }
      break;
  }
}

void WriteKey(G* Grid, TStrings& Lines, const TVisualKey& K) {
  switch (K.Kind) {
    case TVisualKind::vkColor: WriteColorLine(Lines, K.Key, K.Get(Grid)); break;
    // Any nonzero value from the getter is written as true.
    case TVisualKind::vkBool: WriteBoolLine(Lines, K.Key, K.Get(Grid) != 0); break;
    case TVisualKind::vkInt: WriteIntLine(Lines, K.Key, K.Get(Grid)); break;
    case TVisualKind::vkFont: WriteFontLines(Lines, K.Key, K.Font(Grid)); break;
    case TVisualKind::vkEnum: {
      // A negative ordinal wraps to a very large size_t here, so it falls on the empty-value
      // branch just as an ordinal past the end of Names does.
      const auto i = static_cast<std::size_t>(K.Get(Grid));
      WriteStringLine(Lines, K.Key, i < K.Names.size() ? String(K.Names[i]) : String());
      break;
    }
  }
}

}  // namespace

// Builds every line in memory in table order before touching the file, so a getter that throws
// leaves the file untouched.
void TVynStringGrid::SaveVisualProps(const String& FileName) {
  TStringList lines;
  for (const TVisualKey& k : VisualKeys()) WriteKey(this, lines, k);
  // The platform's text-file rule (ANSI, else UTF-8 with a mark, CR LF),
  // written whole so a failed save leaves the old file.
  TMemoryStream bytes;
  // Encodes the lines into bytes, which are handed to the file write as a byte view over the
  // stream's memory.
  lines.SaveToStream(&bytes);
  String reason;
  if (!TryAtomicWriteFile(
          NormalizePath(FileName),
          std::string_view(static_cast<const char*>(bytes.Memory()), static_cast<std::size_t>(bytes.Size())), reason))
    throw EVynGridError(u"Cannot Create " + FileName);
}

// Only a failure to read the file becomes the "Cannot open file" error; a failed conversion while
// applying keys passes through unchanged, with the earlier keys already applied.
void TVynStringGrid::LoadVisualProps(const String& FileName) {
  TStringList lines;
  try {
    lines.LoadFromFile(FileName);
  } catch (const Exception&) {
    throw EVynGridError(u"Cannot open file " + FileName);
  }
  // The scope object is held while every key is applied and is destroyed on return or when a
  // conversion error leaves the method.
  TUpdateScope lock(this);
  for (const TVisualKey& k : VisualKeys()) ReadKey(this, lines, k);
}
