// The style and selection presets of the drop-down unit, as tables.
#include <array>

#include "gridlib/editors/DropDownParts.h"

namespace grideditors {

namespace {

// A cell a style leaves as it is.
constexpr TColor kKeep = static_cast<TColor>(0x7FFFFFFF);

// Overwrites Field only when Value is not the kKeep marker. clNone is a real value and is written,
// so a table cell of N clears a colour while a cell of K leaves it alone.
void Put(TColor& Field, TColor Value) {
  if (Value != kKeep) Field = Value;
}

// The drop-down's window and its header and footer, per style.
struct TWindowStyle {
  // Color and ColorTo go to the caller's window colour references; the remaining fields feed
  // PutStrip for the header and the footer.
  TColor Color, ColorTo, BorderColor;
  TColor HeaderColor, HeaderColorTo, FooterColor, FooterColorTo;
  // A single font colour is used for both the header and the footer.
  TColor FontColor;
  TColor HeaderBorder, FooterBorder;
};

// Short aliases keep the table rows aligned: K leaves a value as it is and N sets it to clNone.
constexpr TColor K = kKeep;
constexpr TColor N = clNone;

// In the order of TZUVStyle.
constexpr std::array<TWindowStyle, 13> kWindowStyles{{
    {0xFFFFFF, N, K, 0xFCE1CB, 0xE0A57D, 0xFCE1CB, 0xE0A57D, 0, 0, 0x962D00},                       // Office2003Blue
    {0xFFFFFF, N, K, 0xECE2E1, 0xB39698, 0xECE2E1, 0xB39698, 0, 0x947C7C, 0x947C7C},                // Office2003Silver
    {0xFFFFFF, N, N, 0xCFF0EA, 0x8CC0B1, 0xCFF0EA, 0x8CC0B1, 0, 0x588060, 0x588060},                // Office2003Olive
    {0xF2F2F2, 0xF2F2F2, N, 0x808080, 0x808080, 0x808080, 0x808080, 0xFFFFFF, 0x808080, 0x808080},  // Office2003Classic
    {0xF3E5DA, 0xF0DED0, N, 0xFFEFE3, 0xFFD2AF, 0xFFEFE3, 0xFFD2AF, 0x723708, 0xFFD2AF, 0xFFD2AF},  // Office2007Luna
    {0xFFFFFF, N, N, 0xF2F1F0, 0xC9C2BD, 0xF2F1F0, 0xC9C2BD, 0x433C37, 0x5C534C, 0x5C534C},  // Office2007Obsidian
    {0xFFFFFF, N, K, 0xFFFFFF, clBtnFace, 0xFFFFFF, clBtnFace, 0, 0x808080, 0x808080},       // WindowsXP
    {0xF5F9FA, 0xF5F9FA, N, 0xEBEEEF, 0x7E9898, 0xEBEEEF, 0x7E9898, 0xFFFFFF, 0x962D00, 0x962D00},  // Whidbey
    {K, K, K, K, K, K, K, K, K, K},                                                                 // Custom
    {0xF8F4F1, 0xF0E8E3, N, 0xF8F7F6, 0xE8E0DB, 0xF8F7F6, 0xE8E0DB, 0x8B4215, 0x74706F, 0x74706F},  // Office2007Silver
    // Vista: the footer's gradient mirrors the header's.
    {0xFFFFFF, 0xFFFFFF, 0x979797, 0xFFFDF9, 0xFFFAF0, 0xFFFAF0, 0xFFFDF9, 0, 0xFCF2DA, 0xFCF2DA},  // WindowsVista
    {0xFFFFFF, 0xFFFFFF, 0x979797, 0xFDFBFA, 0xFDF3EB, 0xFDFBFA, 0xFDF3EB, 0, 0xFBD6B8, 0xFBD6B8},  // Windows7
    {0xFFFFFF, 0xFFFFFF, 0x808080, clBtnFace, clBtnFace, clBtnFace, clBtnFace, 0, N, N},            // Terminal
}};

// The header and footer buttons' colours, per style.
struct TButtonStyleColors {
  TColor Color, ColorTo, Border;
  TColor Hot, HotTo, BorderHot;
  TColor Down, DownTo, BorderDown;
  TColor Disabled, DisabledTo;
  TColor Checked, CheckedTo, BorderChecked;
};

// The set most styles share, but for Color and ColorTo.
constexpr TButtonStyleColors Shared(TColor Color, TColor ColorTo) {
  // Only the first two colours vary; every other state colour, including the N border, is the same
  // for every style built with Shared.
  return {Color,    ColorTo,  N,        0xEBFDFF, 0xACECFF, 0x99CEDB, 0xAAD9FF,
          0x6EBBFF, 0x42AEFE, 0xF2F2F2, 0xB6B6B6, 0x76AFF1, 0x4190F3, 0x45667B};
}

// With all fourteen cells set to K, ApplyButtonColors calls no setter, so the Custom style leaves
// the buttons as they are.
constexpr TButtonStyleColors kNoButtonChange{K, K, K, K, K, K, K, K, K, K, K, K, K, K};

// Rows are indexed by the TZUVStyle value through Row, so this table must keep the same
// thirteen-row order as kWindowStyles and kItemStyles.
constexpr std::array<TButtonStyleColors, 13> kButtonStyles{{
    Shared(0xFCE1CB, 0xE0A57D),  // Office2003Blue
    Shared(0xECE2E1, 0xB39698),  // Office2003Silver
    Shared(0xCFF0EA, 0x8CC0B1),  // Office2003Olive
    {0xFFFFFF, 0xC9D1D5, N, 0xD2BDB6, 0xD2BDB6, 0x808080, 0xB59285, 0xB59285, 0x808080, 0xD8D5D4, 0xD8D5D4, 0xD8D5D4,
     0xD8D5D4, 0x808080},        // Office2003Classic
    Shared(0xFFEFE3, 0xFFDDC4),  // Office2007Luna
    Shared(0xF2F1F0, 0xC9C2BD),  // Office2007Obsidian
    {0xFFFFFF, clBtnFace, N, 0xEFD3C6, 0xEFD3C6, clHighlight, clInactiveCaption, clInactiveCaption, clHighlight,
     0xB6B6B6, 0xB6B6B6, 0xB9D8DC, 0xB9D8DC, 0},  // WindowsXP
    Shared(0xFFFFFF, 0xDFEDF0),                   // Whidbey
    kNoButtonChange,                              // Custom
    Shared(0xF9F8F8, 0xE4E2DF),                   // Office2007Silver
    {0xFFFDF9, 0xFFFAF0, 0xFCF2DA, 0xFEF9F0, 0xFFFAF0, 0xFCF2DA, 0xFEF9F0, 0xFDF0D7, 0xFEDF9A, 0xFFFFFF, 0xFFFFFF,
     0xFEF9F0, 0xFDF0D7, 0xFEDF9A},  // WindowsVista
    {0xFDFBFA, 0xFDF3EB, 0xFBD6B8, 0xFDFBFA, 0xFDF3EB, 0xFBD6B8, 0xFCEBDC, 0xFCDBC1, 0xCEA27D, 0xFFFFFF, 0xFFFFFF,
     0xFEF9F0, 0xFCDBC1, 0xCEA27D},  // Windows7
    {clBtnFace, clBtnFace, N, 0xC0C0C0, 0xC0C0C0, 0x808080, clHighlight, clHighlight, 0x808080, clBtnFace, clBtnFace,
     clBtnFace, clBtnFace, clHighlight},  // Terminal
}};

// Every button value through its setter: each change fires OnChange once.
void ApplyButtonColors(TVynButtonAppearance* A, const TButtonStyleColors& S) {
  using Setter = void (TVynButtonAppearance::*)(TColor);
  // Pairing each setter with its value lets a single loop skip K cells. The setters are called in
  // this listed order.
  const std::pair<Setter, TColor> values[] = {
      {&TVynButtonAppearance::SetColor, S.Color},
      {&TVynButtonAppearance::SetColorTo, S.ColorTo},
      {&TVynButtonAppearance::SetBorderColor, S.Border},
      {&TVynButtonAppearance::SetColorHot, S.Hot},
      {&TVynButtonAppearance::SetColorHotTo, S.HotTo},
      {&TVynButtonAppearance::SetBorderColorHot, S.BorderHot},
      {&TVynButtonAppearance::SetColorDown, S.Down},
      {&TVynButtonAppearance::SetColorDownTo, S.DownTo},
      {&TVynButtonAppearance::SetBorderColorDown, S.BorderDown},
      {&TVynButtonAppearance::SetColorDisabled, S.Disabled},
      {&TVynButtonAppearance::SetColorDisabledTo, S.DisabledTo},
      {&TVynButtonAppearance::SetColorChecked, S.Checked},
      {&TVynButtonAppearance::SetColorCheckedTo, S.CheckedTo},
      {&TVynButtonAppearance::SetBorderColorChecked, S.BorderChecked},
  };
  // Row Office2003Classic, for example, has no K cells, so all fourteen setters run. The Custom
  // row has only K cells, so none of them run.
  for (const auto& [set, value] : values)
    if (value != kKeep) (A->*set)(value);
}

// The selection colours (SelectionColor -> SelectionColorTo) and the
// border set DrawSelectionBackground draws them with.
struct TSelectionPreset {
  TColor Color, ColorTo;
  TColor InnerCorner, Border, UpperInner, LowerInner;
  // Set to N in the third and fourth rows, so DrawSelectionGradient gets clNone for the lower
  // gradient there.
  TColor LowerFrom, LowerTo;  // the lower half's own gradient, or none
};

// In the order of TSelectionColorStyle (scCustom has none).
constexpr std::array<TSelectionPreset, 4> kSelectionPresets{{
    {K, K, K, K, K, K, N, N},
    {0xD7FFFD, 0x58D4FC, 0xC3D9DF, 0x8DD7D3, 0xF4FEFF, 0xCAF8FF, 0x58D4FC, 0xB3F1FC},
    {0xFDF8F1, 0xFCEFD5, 0xFCEDCB, 0xFDDE99, 0xFDFBF6, 0xFDF5E7, N, N},
    {0xFCEBDC, 0xFCDBC1, 0xE0C5AE, 0xCEA27D, 0xFDF4EB, 0xFDEADB, N, N},
}};

// The item appearance's twelve colours per colour style.
struct TItemPreset {
  // Unlike the window and button tables, these values are written straight through setters, so an
  // N cell really sets clNone.
  TColor Hot, HotTo, MirrorHot, MirrorHotTo, BorderTop, BorderBottom, Border, Edge;
  TColor Selected, SelectedTo, MirrorSelected, MirrorSelectedTo;
};

// Rows follow TSelectionColorStyle order, the same order as kSelectionPresets.
constexpr std::array<TItemPreset, 4> kItemPresets{{
    {K, K, K, K, K, K, K, K, K, K, K, K},
    {0xD7FFFD, 0x58D4FC, 0x58D4FC, 0xB3F1FC, 0xF4FEFF, 0xCAF8FF, 0x8DD7D3, 0xC3D9DF, 0xA6FFFB, 0x04B9F4, 0x15C1FB,
     0x68E3F9},
    {0xFDF8F1, 0xFCEFD5, N, N, 0xFDFBF6, 0xFDF5E7, 0xFDDE99, 0xFCEDCB, 0xFAEEDE, 0xFAE3B4, N, N},
    {0xFCEBDC, 0xFCDBC1, N, N, 0xFDF4EB, 0xFDEADB, 0xCEA27D, 0xE0C5AE, 0xF9D8B9, 0xFBCAA2, N, N},
}};

// The item appearance per visual style (the text colours cleared first).
struct TItemStyle {
  TColor Hot, HotTo, MirrorHot, MirrorHotTo;
  TColor Selected, SelectedTo, MirrorSelected, MirrorSelectedTo;
  // SelectedText is the only text colour restored from the table; ApplyItemAppearanceStyle leaves
  // the hot text colour at 0.
  TColor Border, BorderTop, BorderBottom, Edge, SelectedText;
};

constexpr TItemStyle kOffice2003Items{0xEBFDFF, 0xACECFF, 0x59DAFF, 0xA4E9FF, 0xAAD9FF, 0x6EBBFF, 0x42AEFE,
                                      0x7AE1FE, 0x42AEFE, N,        N,        N,        0};
// The values match kOffice2003Items except BorderTop, BorderBottom and Edge, which are set here
// and are N in the Office 2003 set.
constexpr TItemStyle kOffice2007Items{0xEBFDFF, 0xACECFF, 0x59DAFF, 0xA4E9FF, 0xAAD9FF, 0x6EBBFF, 0x42AEFE,
                                      0x7AE1FE, 0x42AEFE, 0xF4FEFF, 0xCAF8FF, 0xC3D9DF, 0};

constexpr std::array<TItemStyle, 13> kItemStyles{{
    kOffice2003Items,                                                                         // Office2003Blue
    kOffice2003Items,                                                                         // Office2003Silver
    kOffice2003Items,                                                                         // Office2003Olive
    {0xD2BDB6, 0xD2BDB6, N, N, 0xB59285, 0xB59285, N, N, 0x808080, N, N, N, 0},               // Office2003Classic
    kOffice2007Items,                                                                         // Office2007Luna
    kOffice2007Items,                                                                         // Office2007Obsidian
    {0xEFD3C6, 0xEFD3C6, N, N, clHighlight, N, N, N, clHighlight, N, N, N, clHighlightText},  // WindowsXP
    kOffice2003Items,                                                                         // Whidbey
    {K, K, K, K, K, K, K, K, K, K, K, K, K},                                                  // Custom
    kOffice2007Items,                                                                         // Office2007Silver
    {0xFFFDF9, 0xFFFAF0, N, N, 0xFEF9F0, 0xFDF0D7, N, N, 0xFEDF9A, 0xFDFBF6, 0xFDF5E7, 0xFCEDCB, 0},  // Vista
    {0xFDFBFA, 0xFDF3EB, N, N, 0xFCEBDC, 0xFCDBC1, N, N, 0xCEA27D, 0xFDF4EB, 0xFDEADB, 0xE0C5AE, 0},  // Windows7
    {0xC0C0C0, 0xC0C0C0, N, N, clHighlight, N, N, N, 0x808080, N, N, N, clHighlightText},             // Terminal
}};

// Converts the enum to its underlying integer and uses it as the row index. This depends on the
// enumerators being numbered in the same order as the table rows.
template <class Table, class E>
const auto& Row(const Table& T, E Value) {
  return T[static_cast<std::size_t>(Value)];
}

// Does nothing when A is null. Otherwise it merges the style cells into the strip's current
// colours and writes them back.
void PutStrip(TDropDownStripAppearance* A, TColor Color, TColor ColorTo, TColor Font, TColor Border) {
  if (!A) return;
  // Reads the current values first so that K cells keep them. All three setters are then called
  // even when nothing changed.
  TColor c = A->Color(), to = A->ColorTo(), border = A->BorderColor();
  Put(c, Color);
  Put(to, ColorTo);
  Put(border, Border);
  A->SetColor(c);
  A->SetColorTo(to);
  A->SetBorderColor(border);
  // The font colour is assigned only when the cell is not K. For example, Office2003Blue sets it
  // to 0 and Custom leaves it as it is.
  if (Font != kKeep) A->Font()->SetColor(Font);
}

}  // namespace

// Color, ColorTo and BorderColor are updated in place. For Office2003Blue, Color is set, ColorTo
// becomes clNone and BorderColor stays as passed in, because that cell is K.
void ApplyDropDownStyle(TVynCustomDropDown*, THeaderAppearance* Header, TFooterAppearance* Footer,
                        TVynButtonAppearance* Buttons, TZUVStyle Style, TColor& Color, TColor& ColorTo,
                        TColor& BorderColor) {
  const TWindowStyle& w = Row(kWindowStyles, Style);
  Put(Color, w.Color);
  Put(ColorTo, w.ColorTo);
  Put(BorderColor, w.BorderColor);
  // Header and footer take their own gradient and border from the row but share the row's
  // FontColor.
  PutStrip(Header, w.HeaderColor, w.HeaderColorTo, w.FontColor, w.HeaderBorder);
  PutStrip(Footer, w.FooterColor, w.FooterColorTo, w.FontColor, w.FooterBorder);
  // Buttons are optional. A null pointer skips them while the window, header and footer are still
  // styled.
  if (Buttons) ApplyButtonColors(Buttons, Row(kButtonStyles, Style));
}

void ApplySelectionPreset(TSelectionColorStyle Style, TColor& Color, TColor& ColorTo) {
  const TSelectionPreset& p = Row(kSelectionPresets, Style);
  // K cells leave the caller's colours unchanged. For the first row that means both stay as they
  // were.
  Put(Color, p.Color);
  Put(ColorTo, p.ColorTo);
}

// Takes the fill gradient from the caller and only the border, inner and lower-half colours from
// the preset, then passes everything through to DrawSelectionGradient along with CornerColor, R
// and Sides.
void DrawSelectionPreset(TCanvas* Canvas, TSelectionColorStyle Style, TColor Color, TColor ColorTo, TColor CornerColor,
                         const TRect& R, Integer Sides) {
  const TSelectionPreset& p = Row(kSelectionPresets, Style);
  DrawSelectionGradient(Canvas, Color, ColorTo, p.LowerFrom, p.LowerTo, p.UpperInner, p.LowerInner, p.Border,
                        p.InnerCorner, CornerColor, R, Sides);
}

void ApplyItemAppearancePreset(TItemAppearance* A, TSelectionColorStyle Style) {
  const TItemPreset& p = Row(kItemPresets, Style);
  // The lookup above happens before this check, but for scCustom nothing is written, so the item
  // appearance keeps its current colours.
  if (Style == TSelectionColorStyle::scCustom) return;
  // Each setter is called once in a fixed order. N cells, such as the mirror colours in the third
  // and fourth rows, set clNone instead of keeping the old value.
  A->SetColorHot(p.Hot);
  A->SetColorHotTo(p.HotTo);
  A->SetColorMirrorHot(p.MirrorHot);
  A->SetColorMirrorHotTo(p.MirrorHotTo);
  A->SetBorderColorTop(p.BorderTop);
  A->SetBorderColorBottom(p.BorderBottom);
  A->SetBorderColor(p.Border);
  A->SetEdgeColor(p.Edge);
  A->SetColorSelected(p.Selected);
  A->SetColorSelectedTo(p.SelectedTo);
  A->SetColorMirrorSelected(p.MirrorSelected);
  A->SetColorMirrorSelectedTo(p.MirrorSelectedTo);
}

void ApplyItemAppearanceStyle(TItemAppearance* A, TZUVStyle Style) {
  if (!A) return;
  // Both text colours are reset to 0 before the custom check, so even tsCustom leaves them
  // cleared.
  A->SetColorSelectedText(0);
  A->SetColorHotText(0);
  // For tsCustom the text colours stay at 0 and every other colour is left as it was.
  if (Style == TZUVStyle::tsCustom) return;
  const TItemStyle& s = Row(kItemStyles, Style);
  // Every field is written directly, so for Office2003Classic the mirror, top, bottom and edge
  // colours all become clNone.
  A->SetColorHot(s.Hot);
  A->SetColorHotTo(s.HotTo);
  A->SetColorMirrorHot(s.MirrorHot);
  A->SetColorMirrorHotTo(s.MirrorHotTo);
  A->SetColorSelected(s.Selected);
  A->SetColorSelectedTo(s.SelectedTo);
  A->SetColorMirrorSelected(s.MirrorSelected);
  A->SetColorMirrorSelectedTo(s.MirrorSelectedTo);
  A->SetBorderColor(s.Border);
  A->SetBorderColorTop(s.BorderTop);
  A->SetBorderColorBottom(s.BorderBottom);
  A->SetEdgeColor(s.Edge);
  // Set last and taken from the row, so WindowsXP and Terminal get clHighlightText while the other
  // styles keep 0.
  A->SetColorSelectedText(s.SelectedText);
}

}  // namespace grideditors
