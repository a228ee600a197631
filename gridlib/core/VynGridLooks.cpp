// TVynStringGrid: named looks, the link and image-list writers, the 13
// styles, the desktop colour schemes and the theme change.
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/VynXPVS.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Windows.h"

namespace {

struct TLookName {
  const Char* Ident;
  const Char* Caption;
};
// By TGridLook up to glOffice2007; glCustom has none.
constexpr TLookName kLookNames[] = {
    {u"glStandard", u"Standard"},     {u"glSoft", u"Soft"},
    {u"glClassic", u"Classic"},       {u"glZUV", u"ZUV"},
    {u"glXP", u"Windows XP"},         {u"glListView", u"ListView"},
    {u"glVista", u"Windows Vista"},   {u"glWin7", u"Windows 7"},
    {u"glOffice2007", u"Office2007"},
};

bool IsLoading(const TComponent* C) { return C->ComponentState().Contains(TComponentStateItem::csLoading); }
bool Designing(const TComponent* C) { return C->ComponentState().Contains(TComponentStateItem::csDesigning); }

// Marks a colour the setters should leave alone: SetHover and SetDown skip a kNone border, and in
// the style and scheme rows it is passed on as no colour.
constexpr TColor kNone = clNone;

// The common columns of a style: the look set before or after the rest,
// the grid's fixed gradient and its mirror, the active cell colours, what
// the ControlLook fixed gradient gets, grid lines and the selection.
enum class TLookOrder { None, First, Last };
// How SetStyle treats the ControlLook fixed gradient: FromTo copies the row's From and To, None
// clears both, PassedOn also sets the mirror and the hover colours of the Vista or Windows 7
// styles.
enum class TFixedGradient { FromTo, None, PassedOn };
struct TStyleRow {
  // First calls SetLook before the row's colours so they override what the look sets; Last calls
  // it after, so the look's colours win when it changes; with None SetLook is never called and
  // Look is unused.
  TLookOrder Order;
  TGridLook Look;
  TColor From, To;
  // When false (gsOffice2007Silver) the grid's mirror colours keep whatever they held before the
  // style was applied.
  bool MirrorSet;
  TColor MirrorFrom, MirrorTo;
  TColor Active, ActiveTo;
  TFixedGradient Fixed;
  TColor Lines, FixedLines;
  // When false the selection keeps clHighlight and clHighlightText, which SetStyle sets before it
  // reads the row.
  bool SelectionSet;
  TColor Selection, SelectionText;
};
using L = TGridLook;
// Indexed by the ordinal of TVynGridStyle, so the rows must stay in the enum's order; the empty
// row only holds gsCustom's place so that the two later rows line up.
constexpr TStyleRow kStyles[] = {
    // gsOffice2003Blue, Silver, Olive, Classic
    {TLookOrder::None, L::glXP, 0xFCE1CB, 0xE0A57D, true, kNone, kNone, 0x94E6FB, 0x1595EE, TFixedGradient::FromTo,
     0xC0C0C0, 0x808080, false, 0, 0},
    {TLookOrder::None, L::glXP, 0xECE2E1, 0xB39698, true, kNone, kNone, 0x94E6FB, 0x1595EE, TFixedGradient::FromTo,
     0xC0C0C0, 0x808080, false, 0, 0},
    {TLookOrder::None, L::glXP, 0xCFF0EA, 0x8CC0B1, true, kNone, kNone, 0x94E6FB, 0x1595EE, TFixedGradient::FromTo,
     0xC0C0C0, 0x808080, false, 0, 0},
    {TLookOrder::None, L::glXP, 0xFFFFFF, 0xCCD4D8, true, kNone, kNone, 0xD8D5D4, 0xD8D5D4, TFixedGradient::None,
     0xC0C0C0, 0x808080, false, 0, 0},
    // gsOffice2007Luna, Obsidian
    {TLookOrder::First, L::glOffice2007, 0xFBF9F6, 0xE8DBD2, true, kNone, kNone, 0x9DD8F9, 0x5EC1F1,
     TFixedGradient::FromTo, 0xF1EDEB, 0xD1BBA4, true, 0x5EC1F1, clBlack},
    {TLookOrder::First, L::glOffice2007, 0xF7F7F7, 0xDEDEDE, true, kNone, kNone, 0x9DD8F9, 0x5EC1F1,
     TFixedGradient::FromTo, 0xE5D7D0, 0x808080, true, 0x5EC1F1, clBlack},
    // gsWindowsXP, gsWhidbey
    {TLookOrder::Last, L::glXP, clBtnFace, clBtnFace, true, kNone, kNone, clBtnFace, clBtnFace, TFixedGradient::None,
     0xC0C0C0, 0x808080, false, 0, 0},
    {TLookOrder::None, L::glXP, 0xFFFFFF, clBtnFace, true, kNone, kNone, 0x94E6FB, 0x1595EE, TFixedGradient::None,
     0xC0C0C0, 0x808080, false, 0, 0},
    // gsCustom: handled before the table
    {},
    // gsOffice2007Silver
    {TLookOrder::First, L::glOffice2007, 0xF3F3F1, 0xCAC9C8, false, kNone, kNone, 0x99CCFF, 0x699CFF,
     TFixedGradient::FromTo, 0xE5D7D0, 0x808080, true, 0x95C7F5, clBlack},
    // gsWindowsVista, gsWindows7
    {TLookOrder::First, L::glVista, 0xFFFFFF, 0xFFFFFF, true, 0xFAF8F7, 0xF4F2F1, 0xFDF8F1, 0xFCEFD5,
     TFixedGradient::PassedOn, 0xECECF0, 0xD4D2D1, true, 0xEACAB6, clBlack},
    {TLookOrder::First, L::glWin7, 0xFDFCFA, 0xFAF0E6, true, 0xF4E6DC, 0xF7E9DD, 0xFCEBDC, 0xFCDBC1,
     TFixedGradient::PassedOn, 0xECECF0, 0xD4D2D1, true, 0xEACAB6, clBlack},
};

// The hover and down gradients (From, To, MirrorFrom, MirrorTo, Border).
struct TStateColors {
  TColor From, To, MirrorFrom, MirrorTo, Border;
};
// The Luna down state uses one colour for all five parts, so the pressed header is flat.
constexpr TStateColors kLunaHover{0xE4E2DF, 0xDBD3CD, 0xDBD3CD, 0xD2C5BC, 0xB79F87};
constexpr TStateColors kLunaDown{0xE4C19D, 0xE4C19D, 0xE4C19D, 0xE4C19D, 0xE4C19D};
constexpr TStateColors kVistaHover{0xFFF7E3, 0xFFF7E3, 0xFFEDBD, 0xFBE7B7, 0xE3C993};
constexpr TStateColors kVistaDown{0xF9E4BC, 0xF9E4BC, 0xF7D68D, 0xF5D18A, 0xAE904F};
constexpr TStateColors kWin7Hover{0xFEFBF8, 0xFAF2ED, 0xF4E4D7, 0xE8D2C1, 0xEEE8E3};
constexpr TStateColors kWin7Down{0xF1E8DD, 0xF1E4D8, 0xECDBCF, 0xEDDCCF, 0xD5BCAA};
// The XP states carry kNone borders, so applying them leaves the previous hover and down borders
// in place.
constexpr TStateColors kXPHover{0xCFD0D1, 0xBEC6C8, 0xBEC6C8, 0xABBCBF, kNone};
constexpr TStateColors kXPDown{0x868788, 0x737C7E, 0x737C7E, 0x627376, kNone};
// The sorted header of the Vista and Windows 7 styles.
constexpr TStateColors kVistaHeader{0xFCF9F2, 0xFCF9F2, 0xF9F1E1, 0xF6ECD8, kNone};

// Copies the four hover gradient colours onto the look; the border is written only when the row
// gives one.
void SetHover(TControlLook* L, const TStateColors& C) {
  L->SetFixedGradientHoverFrom(C.From);
  L->SetFixedGradientHoverTo(C.To);
  L->SetFixedGradientHoverMirrorFrom(C.MirrorFrom);
  L->SetFixedGradientHoverMirrorTo(C.MirrorTo);
  if (C.Border != kNone) L->SetFixedGradientHoverBorder(C.Border);
}

// Same as SetHover, for the pressed state.
void SetDown(TControlLook* L, const TStateColors& C) {
  L->SetFixedGradientDownFrom(C.From);
  L->SetFixedGradientDownTo(C.To);
  L->SetFixedGradientDownMirrorFrom(C.MirrorFrom);
  L->SetFixedGradientDownMirrorTo(C.MirrorTo);
  if (C.Border != kNone) L->SetFixedGradientDownBorder(C.Border);
}

// The desktop schemes: gradient, mirror, active cell and search footer.
struct TSchemeRow {
  TColor From, To, MirrorFrom, MirrorTo, Active, ActiveTo, Footer, FooterTo;
};
// Indexed by the ordinal of TXPColorScheme in the order xpNone, xpBlue, xpGreen, xpGray,
// vistaAero, as the row comments give; only vistaAero sets a mirror.
constexpr TSchemeRow kSchemes[] = {
    {0xFFFFFF, clBtnFace, kNone, kNone, 0xFFFFFF, 0xFFD9B3, 0xFFFFFF, 0xFFD9B3},       // xpNone
    {0xFCE1CB, 0xE0A57D, kNone, kNone, 0x94E6FB, 0x1595EE, 0xFCE1CB, 0xE0A57D},        // xpBlue
    {0xCFF0EA, 0x8CC0B1, kNone, kNone, 0x94E6FB, 0x1595EE, 0xCFF0EA, 0x8CC0B1},        // xpGreen
    {0xECE2E1, 0xB39698, kNone, kNone, 0x94E6FB, 0x1595EE, 0xECE2E1, 0xB39698},        // xpGray
    {0xFFFFFF, 0xFFFFFF, 0xFAF8F7, 0xF4F2F1, 0x94E6FB, 0x1595EE, 0xECE2E1, 0xB39698},  // vistaAero
};

}  // namespace

// ---- Looks ----------------------------------------------------------------------------------------

void TVynStringGrid::GetLookIdent(TGridLook ALook, String& Target) {
  // The table has no row for glCustom, so Target is left unchanged for it; every other look
  // indexes kLookNames by its ordinal.
  if (ALook != TGridLook::glCustom) Target = kLookNames[static_cast<int>(ALook)].Ident;
}

void TVynStringGrid::GetLookCaption(TGridLook ALook, String& Target) {
  if (ALook != TGridLook::glCustom) Target = kLookNames[static_cast<int>(ALook)].Caption;
}

void TVynStringGrid::SetLook(TGridLook Value) {
  // Take the new look
  if (Value == St().FLook) return;
  // FLook is stored before any style is applied: SetStyle calls SetLook again for rows with a
  // First or Last look, and the early return on an equal look is what ends that nested call.
  St().FLook = Value;
  // While loading only the look and its selection style are taken; the
  // colours come from the layout.
  if (IsLoading(this)) {
    // Only the three looks with a selection style of their own map to it; all others use
    // ssDefault, and glCustom leaves the selection style untouched.
    const TGridSelectionStyle style = Value == TGridLook::glVista        ? TGridSelectionStyle::ssVista
                                      : Value == TGridLook::glWin7       ? TGridSelectionStyle::ssWin7
                                      : Value == TGridLook::glOffice2007 ? TGridSelectionStyle::ssOffice2007
                                                                         : TGridSelectionStyle::ssDefault;
    if (Value != TGridLook::glCustom) SetSelectionStyle(style);
    Invalidate();
    return;
  }
  // Reset the custom gradients
  if (Value != TGridLook::glCustom) {
    // Clears the fixed and grid gradients so colours of an earlier look do not show through;
    // glCustom keeps whatever is set.
    St().FControlLook->SetFixedGradientMirrorFrom(clNone);
    St().FControlLook->SetFixedGradientMirrorTo(clNone);
    St().FControlLook->SetFixedGradientFrom(clNone);
    St().FControlLook->SetFixedGradientTo(clNone);
    SetZUVGradientFrom(clNone);
    SetZUVGradientTo(clNone);
    SetZUVGradientMirrorFrom(clNone);
    SetZUVGradientMirrorTo(clNone);
  }
  // The looks that are a style of their own.
  switch (Value) {
    // Each of these runs the matching full style, then records the component style and selection
    // style; these follow SetStyle because SetStyle starts by resetting the selection style to
    // ssDefault.
    case TGridLook::glVista:
      SetStyle(TVynGridStyle::gsWindowsVista);
      St().FStyle = TZUVStyle::tsWindowsVista;
      SetSelectionStyle(TGridSelectionStyle::ssVista);
      break;
    case TGridLook::glWin7:
      SetStyle(TVynGridStyle::gsWindows7);
      St().FStyle = TZUVStyle::tsWindows7;
      SetSelectionStyle(TGridSelectionStyle::ssWin7);
      break;
    case TGridLook::glOffice2007:
      SetStyle(TVynGridStyle::gsOffice2007Luna);
      St().FStyle = TZUVStyle::tsOffice2007Luna;
      SetSelectionStyle(TGridSelectionStyle::ssOffice2007);
      break;
    case TGridLook::glCustom: break;
    // Editors get the XP style only at run time; in the designer they are left alone.
    default: {
      // Editors' style and selection style
      if (!Designing(this)) ApplyStyleToEditors(TZUVStyle::tsWindowsXP);
      SetSelectionStyle(TGridSelectionStyle::ssDefault);
      // plain covers glStandard, glSoft and glClassic, zuv covers glZUV and glXP; glListView falls
      // in neither and ends in branch d with a white to clBtnFace fixed gradient.
      const bool plain = Value == TGridLook::glStandard || Value == TGridLook::glSoft || Value == TGridLook::glClassic;
      const bool zuv = Value == TGridLook::glZUV || Value == TGridLook::glXP;
      // a.
      if (plain) {
        SetFixedColor(clBtnFace);
        St().FControlLook->SetFixedGradientFrom(clBtnFace);
        St().FControlLook->SetFixedGradientTo(clNone);
      } else {
        St().FControlLook->SetFixedGradientFrom(clWhite);
        St().FControlLook->SetFixedGradientTo(clBtnFace);
      }
      // b.
      SetGridFixedLineColor(static_cast<TColor>(0x808080));
      St().FControlLook->SetFixedGradientMirrorFrom(clNone);
      St().FControlLook->SetFixedGradientMirrorTo(clNone);
      SetZUVGradientMirrorFrom(clNone);
      SetZUVGradientMirrorTo(clNone);
      SetGridLineColor(static_cast<TColor>(0xC0C0C0));
      // The ZUV and XP looks use one colour for active cell and selection with no gradient end,
      // and give the fixed cells hover and pressed colours from kXPHover and kXPDown.
      if (zuv) {
        // c.
        SetActiveCellColor(static_cast<TColor>(0xEACAB6));
        SetActiveCellColorTo(clNone);
        SetSelectionColor(static_cast<TColor>(0xEACAB6));
        SetSelectionColorTo(clNone);
        SetSelectionTextColor(clBlack);
        St().FSearchFooter->SetColor(St().FZUVGradFrom);
        St().FSearchFooter->SetColorTo(St().FZUVGradTo);
        St().FControlLook->SetFixedGradientFrom(clWhite);
        // glXP fades white to clBtnFace, glZUV white to 0xC0C0C0; this overrides what step a. set.
        St().FControlLook->SetFixedGradientTo(Value == TGridLook::glXP ? clBtnFace : static_cast<TColor>(0xC0C0C0));
        SetHover(St().FControlLook, kXPHover);
        SetDown(St().FControlLook, kXPDown);
      } else {
        // d. Every other look of this group.
        SetActiveCellColor(static_cast<TColor>(0x808080));
        SetActiveCellColorTo(clNone);
        // The system highlight colours are used, so the selection follows the desktop settings.
        SetSelectionColor(clHighlight);
        SetSelectionTextColor(clHighlightText);
        St().FSearchFooter->SetColor(clBtnFace);
        St().FSearchFooter->SetColorTo(clBtnFace);
      }
      break;
    }
  }
  // Repaint with the footer
  Invalidate();
  // The search footer colours may have changed above, so its panel is invalidated along with the
  // grid.
  InvalidateFooterPanel();
}

void TVynStringGrid::SetURLColor(TColor Value) {
  // Repaints only while URLShow is on, as the link colour matters only then.
  if (St().FURLColor == Value) return;
  St().FURLColor = Value;
  if (St().FURLShow) Invalidate();
}

void TVynStringGrid::SetURLShow(bool Value) {
  if (St().FURLShow == Value) return;
  St().FURLShow = Value;
  Invalidate();
}

void TVynStringGrid::SetURLShowInText(bool Value) {
  if (St().FURLShowInText == Value) return;
  St().FURLShowInText = Value;
  Invalidate();
}

// There is no equality check here: each call repaints while links are shown.
void TVynStringGrid::SetURLFull(bool Value) {
  St().FURLFull = Value;
  if (St().FURLShow) Invalidate();
}

void TVynStringGrid::SetGridImages(TCustomImageList* Value) {
  // The old list is unregistered before switching, so its later destruction no longer reaches this
  // grid.
  if (St().FGridImages == Value) return;
  // Told when the list is freed, whoever owns it.
  if (St().FGridImages) RemoveFreeNotification(St().FGridImages);
  St().FGridImages = Value;
  if (St().FGridImages) FreeNotification(St().FGridImages);
}

// ---- Styles ---------------------------------------------------------------------------------------

void TVynStringGrid::SetStyle(TVynGridStyle AStyle) {
  // Default selection colours
  SetSelectionColor(clHighlight);
  SetSelectionTextColor(clHighlightText);
  SetSelectionStyle(TGridSelectionStyle::ssDefault);
  // Sort header colours are cleared here and set again only by the Vista and Windows 7 styles, so
  // every other style shows no sorted header colour of its own.
  St().FSortSettings->SetHeaderColor(clNone);
  St().FSortSettings->SetHeaderColorTo(clNone);
  St().FSortSettings->SetHeaderMirrorColor(clNone);
  St().FSortSettings->SetHeaderMirrorColorTo(clNone);
  // The style's look
  if (AStyle == TVynGridStyle::gsTerminal) {
    // gsTerminal has no table row; it only switches to glStandard, whose defaults set the colours.
    SetLook(TGridLook::glStandard);
  } else if (AStyle != TVynGridStyle::gsCustom) {
    // Reached for every style but gsTerminal and gsCustom; gsCustom gets only the resets above and
    // the repaint.
    const TStyleRow& s = kStyles[static_cast<int>(AStyle)];
    if (s.Order == TLookOrder::First) SetLook(s.Look);
    SetZUVGradientFrom(s.From);
    SetZUVGradientTo(s.To);
    if (s.MirrorSet) {
      SetZUVGradientMirrorFrom(s.MirrorFrom);
      SetZUVGradientMirrorTo(s.MirrorTo);
    }
    SetActiveCellColor(s.Active);
    SetActiveCellColorTo(s.ActiveTo);
    const bool vista = AStyle == TVynGridStyle::gsWindowsVista;
    const bool win7 = AStyle == TVynGridStyle::gsWindows7;
    switch (s.Fixed) {
      case TFixedGradient::FromTo:
        St().FControlLook->SetFixedGradientFrom(s.From);
        St().FControlLook->SetFixedGradientTo(s.To);
        break;
      case TFixedGradient::None:
        St().FControlLook->SetFixedGradientFrom(clNone);
        St().FControlLook->SetFixedGradientTo(clNone);
        break;
      // PassedOn is used only by the Vista and Windows 7 rows, so vista false here means Windows
      // 7.
      case TFixedGradient::PassedOn:
        St().FControlLook->SetFixedGradientFrom(s.From);
        St().FControlLook->SetFixedGradientTo(s.To);
        St().FControlLook->SetFixedGradientMirrorFrom(s.MirrorFrom);
        St().FControlLook->SetFixedGradientMirrorTo(s.MirrorTo);
        if (vista) {
          SetHover(St().FControlLook, kVistaHover);
        } else {
          // Set on the grid, then overwritten by the look's own setters.
          St().ZUVGradientHoverFrom = 0xFDF8F3;
          St().ZUVGradientHoverTo = 0xF9F3EF;
          St().ZUVGradientHoverMirrorFrom = clNone;
          St().ZUVGradientHoverMirrorTo = clNone;
          SetHover(St().FControlLook, kWin7Hover);
        }
        St().FControlLook->SetFixedGradientFrom(clNone);
        St().FControlLook->SetFixedGradientTo(clNone);
        break;
    }
    SetGridLineColor(s.Lines);
    SetGridFixedLineColor(s.FixedLines);
    if (s.SelectionSet) {
      SetSelectionColor(s.Selection);
      SetSelectionTextColor(s.SelectionText);
    }
    // The footer reads the grid gradient start and mirror end as they stand after the row's values
    // were applied above, so it must come after those setters.
    St().FSearchFooter->SetColor(St().FZUVGradFrom);
    St().FSearchFooter->SetColorTo(St().FZUVGradMirrorTo);
    // Luna adds its own hover and pressed colours after the generic steps.
    if (AStyle == TVynGridStyle::gsOffice2007Luna) {
      SetHover(St().FControlLook, kLunaHover);
      SetDown(St().FControlLook, kLunaDown);
      if (St().FLook == TGridLook::glOffice2007) SetSelectionStyle(TGridSelectionStyle::ssOffice2007);
    }
    // Both styles share kVistaHeader for the sorted column header; only the pressed colours and
    // the selection style differ.
    if (vista || win7) {
      SetDown(St().FControlLook, vista ? kVistaDown : kWin7Down);
      St().FSortSettings->SetHeaderColor(kVistaHeader.From);
      St().FSortSettings->SetHeaderColorTo(kVistaHeader.To);
      St().FSortSettings->SetHeaderMirrorColor(kVistaHeader.MirrorFrom);
      St().FSortSettings->SetHeaderMirrorColorTo(kVistaHeader.MirrorTo);
      SetSelectionStyle(vista ? TGridSelectionStyle::ssVista : TGridSelectionStyle::ssWin7);
    }
    // Only gsWindowsXP uses Last: outside loading, SetLook(glXP) then runs its default branch and
    // overwrites the row's colours, unless glXP is already current, in which case SetLook returns
    // at once and the row's colours stay.
    if (s.Order == TLookOrder::Last) SetLook(s.Look);
  }
  // Repaint
  Invalidate();
}

void TVynStringGrid::SetComponentStyle(TZUVStyle AStyle) {
  // The conversion keeps the ordinal, so each TZUVStyle value names the TVynGridStyle at the same
  // position.
  St().FStyle = AStyle;
  SetStyle(static_cast<TVynGridStyle>(static_cast<int>(AStyle)));
  if (!Designing(this)) ApplyStyleToEditors(AStyle);
}

// A null picker, or one without IZUVStyle, gives a null dynamic_cast and is skipped.
void TVynStringGrid::ApplyStyleToEditors(TZUVStyle AStyle) {
  // The pickers in their fixed order; core knows them only by the style
  // interface.
  for (TWinControl* editor : {St().EditColorPicker, St().EditImagePicker, St().EditGridPicker, St().EditDetailPicker,
                              St().EditTimePicker, St().EditCalculator, St().EditMemo})
    if (auto* styled = dynamic_cast<IZUVStyle*>(editor)) styled->SetComponentStyle(AStyle);
}

// ---- Desktop schemes ---------------------------------------------------------------------------------

void TVynStringGrid::SetTheme(TXPColorScheme Scheme) {
  // Indexes kSchemes by the scheme's ordinal, so Scheme must be one of the five listed values.
  const TSchemeRow& s = kSchemes[static_cast<int>(Scheme)];
  SetZUVGradientFrom(s.From);
  SetZUVGradientTo(s.To);
  SetZUVGradientMirrorFrom(s.MirrorFrom);
  SetZUVGradientMirrorTo(s.MirrorTo);
  SetActiveCellColor(s.Active);
  SetActiveCellColorTo(s.ActiveTo);
  St().FSearchFooter->SetColor(s.Footer);
  St().FSearchFooter->SetColorTo(s.FooterTo);
  // xpNone leaves the fixed cells without a gradient, while the grid, active cell and footer still
  // take its row.
  const bool none = Scheme == TXPColorScheme::xpNone;
  St().FControlLook->SetFixedGradientFrom(none ? clNone : s.From);
  St().FControlLook->SetFixedGradientTo(none ? clNone : s.To);
}

TXPColorScheme TVynStringGrid::CurrentColorScheme() {
  // When FIsWinVista is set, vistaAero is returned without asking the theme API.
  if (St().FIsWinVista) return TXPColorScheme::vistaAero;
  // Taken once, as the version does not change while the program runs.
  static const bool olderThanXP = !CheckWin32Version(5, 1);
  // Each theme function is tested before it is called; when one is absent, themes are off or the
  // system predates version 5.1, the result is xpNone.
  if (olderThanXP || !VynXPVS::IsThemeActive || !VynXPVS::IsThemeActive()) return TXPColorScheme::xpNone;
  if (!VynXPVS::GetCurrentThemeName) return TXPColorScheme::xpNone;
  // Zeroed buffers of 255 characters each, the size passed to the call; only the colour name is
  // read.
  Char file[255] = {}, color[255] = {}, size[255] = {};
  if (FAILED(VynXPVS::GetCurrentThemeName(file, 255, color, 255, size, 255))) return TXPColorScheme::xpNone;
  const String name(color);
  // Only the colour scheme name decides: NormalColor, HomeStead and Metallic map to blue, green
  // and gray, and any other name gives xpNone.
  if (name == u"NormalColor") return TXPColorScheme::xpBlue;
  if (name == u"HomeStead") return TXPColorScheme::xpGreen;
  if (name == u"Metallic") return TXPColorScheme::xpGray;
  return TXPColorScheme::xpNone;
}

// Reads the desktop scheme and applies its row through SetTheme.
void TVynStringGrid::ApplySystemTheme() { SetTheme(CurrentColorScheme()); }

void TVynStringGrid::WndProc(TMessage& Message) {
  // The message number is registered at run time, so no message map entry.
  const UINT editDone = VynGridEditDoneMessage();
  if (editDone != 0 && Message.Msg == editDone) EditDoneReceived(Message);
  // A theme change re-reads the scheme only when AutoThemeAdapt is on.
  if (Message.Msg == WM_THEMECHANGED && AutoThemeAdapt()) ApplySystemTheme();
  // Both WM_DESTROY steps run before the base handler sees the message.
  if (Message.Msg == WM_DESTROY) BalloonDone();
  if (Message.Msg == WM_DESTROY) RevokeOleDropTarget(false);
  // A message that WheelAndPanMessage reports as handled returns here and never reaches TBaseGrid.
  if (WheelAndPanMessage(Message)) return;
  // Any row or column move in progress is ended before the base handling.
  if (Message.Msg == WM_CANCELMODE) CancelRowColMove();
  TBaseGrid::WndProc(Message);
}
