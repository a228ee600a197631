// The rich edit's editing commands: undo and clipboard queries, character
// and paragraph formats, bullets and numbering, find; printing records,
// the width mode; the dialog slots the editor window's library fills.
#include <algorithm>
#include <cstring>

#include "platform/graphics/Printers.h"
#include "platform/ui/Clipbrd.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/richtext/qxrichedInternal.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/richtext/qxriched.h"

// ---- Printing records ----

void TqxPrintMargins::Assign(TPersistent* Source) {
  // Copies the four margins only when the source is a TqxPrintMargins; any other source, including
  // null, leaves them unchanged without an error.
  auto* src = DynCast<TqxPrintMargins>(Source);
  if (!src) return;
  FTop = src->FTop;
  FBottom = src->FBottom;
  FLeft = src->FLeft;
  FRight = src->FRight;
}

// The header or footer owns its font from construction until destruction; SetFont and Assign copy
// into that object rather than replacing it, so a caller keeps ownership of the font it passes.
TqxRTFHeaderFooter::TqxRTFHeaderFooter() : FFont(new TFont) {}

TqxRTFHeaderFooter::~TqxRTFHeaderFooter() { FreeAndNil(FFont); }

void TqxRTFHeaderFooter::SetFont(TFont* V) { FFont->Assign(V); }

// Any source that is not a TqxRTFHeaderFooter is ignored; the font is copied attribute by
// attribute into the owned object.
void TqxRTFHeaderFooter::Assign(TPersistent* Source) {
  auto* src = DynCast<TqxRTFHeaderFooter>(Source);
  if (!src) return;
  FVertMargin = src->FVertMargin;
  FLeftText = src->FLeftText;
  FCenterText = src->FCenterText;
  FRightText = src->FRightText;
  FFont->Assign(src->FFont);
  FLineSeparator = src->FLineSeparator;
}

// ---- Undo and clipboard queries ----

// The control's answer, with its read-only flag off for the question; then
// the clipboard: a bitmap says no (and the walk goes on), a metafile says
// yes at once.
bool TqxCustomRichEdit::CanPaste() {
  // Read-only is switched back on both after a normal return and when the message throws, so the
  // question never leaves the control editable.
  const bool readOnly = TCustomEdit::ReadOnly();
  if (readOnly) TCustomEdit::SetReadOnly(false);
  bool result = false;
  try {
    result = Perform(EM_CANPASTE, 0, 0) != 0;
  } catch (...) {
    if (readOnly) TCustomEdit::SetReadOnly(true);
    throw;
  }
  if (readOnly) TCustomEdit::SetReadOnly(true);
  // The walk follows the clipboard's format order: a bitmap alone turns an earlier yes into no,
  // but a metafile found later still returns true.
  for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
    if (format == CF_BITMAP) result = false;
    if (format == CF_METAFILEPICT || format == CF_ENHMETAFILE) return true;
  }
  return result;
}

// Only whether text is selected matters, so an empty selection gives false even in an editable
// control.
bool TqxCustomRichEdit::CanCut() { return !GetSelText().empty(); }
bool TqxCustomRichEdit::CanUndo() { return Perform(EM_CANUNDO, 0, 0) != 0; }
bool TqxCustomRichEdit::CanRedo() { return Perform(EM_CANREDO, 0, 0) != 0; }
void TqxCustomRichEdit::Undo() { Perform(EM_UNDO, 0, 0); }
void TqxCustomRichEdit::Redo() { Perform(EM_REDO, 0, 0); }

// ---- Character format ----

void TqxCustomRichEdit::SetStyleAttribute(TFontStyle Attr, bool AttrOn) {
  // Only bold, italic, underline and strike-out have a mask bit; any other style returns before
  // the control is asked.
  DWORD bit = 0;
  switch (Attr) {
    case TFontStyle::fsBold: bit = CFM_BOLD; break;
    case TFontStyle::fsItalic: bit = CFM_ITALIC; break;
    case TFontStyle::fsUnderline: bit = CFM_UNDERLINE; break;
    case TFontStyle::fsStrikeOut: bit = CFM_STRIKEOUT; break;
    default: return;
  }
  CHARFORMAT2W format;
  Perform(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  // The mask is narrowed to the one bit, so the set changes only that effect and leaves the
  // selection's other character attributes as they are, even in a mixed selection.
  format.dwMask = bit;
  format.dwEffects = AttrOn ? format.dwEffects | bit : format.dwEffects & ~bit;
  Perform(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

void TqxCustomRichEdit::SetBold(bool Value) {
  // BeginEditing runs before the format changes, as in the other format setters.
  BeginEditing();
  SetStyleAttribute(TFontStyle::fsBold, Value);
}

void TqxCustomRichEdit::SetItalic(bool Value) {
  BeginEditing();
  SetStyleAttribute(TFontStyle::fsItalic, Value);
}

void TqxCustomRichEdit::SetUnderline(bool Value) {
  BeginEditing();
  SetStyleAttribute(TFontStyle::fsUnderline, Value);
}

// ---- Paragraph format ----

namespace {

// 156 bytes (PARAFORMAT) before version 2, else 188.
UINT ParaFormatSize(const TqxCustomRichEdit* E) {
  return E->RichEditVersion() < 2 ? sizeof(PARAFORMAT) : sizeof(PARAFORMAT2);
}

}  // namespace

void TqxCustomRichEdit::GetParaFormat(TqxParaFormat2& Format) {
  // The structure is zeroed before its size is set, so a control without a window hands back zeros
  // with only cbSize filled.
  Format = TqxParaFormat2();
  Format.cbSize = ParaFormatSize(this);
  if (HandleAllocated()) Perform(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&Format));
}

void TqxCustomRichEdit::GetParaIndent(Integer& LeftIndent, Integer& RightIndent, Integer& FirstIndent) {
  // All three come back as 0 when there is no window.
  LeftIndent = RightIndent = FirstIndent = 0;
  if (!HandleAllocated()) return;
  PARAFORMAT format;
  Perform(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
  // The control's dxOffset is returned as the left indent and dxStartIndent as the first-line
  // indent.
  LeftIndent = format.dxOffset;
  RightIndent = format.dxRightIndent;
  FirstIndent = format.dxStartIndent;
}

void TqxCustomRichEdit::SetParaFormat(TqxRichEditParaOptions Options, const String& Alignment, bool BulletStyle,
                                      Integer LeftIndent, Integer RightIndent, Integer FirstLineIndent,
                                      Integer TabCount, const Integer* TabArray, Integer SpaceBefore,
                                      Integer SpaceAfter, Integer LineSpacing, Integer LineSpacingRule) {
  using O = TqxRichEditParaOption;
  BeginEditing();
  PARAFORMAT2 format;
  format.cbSize = ParaFormatSize(this);
  const std::pair<O, DWORD> masks[] = {
      {O::rpoAlignment, PFM_ALIGNMENT},     {O::rpoBullet, PFM_NUMBERING},        {O::rpoLeftIndent, PFM_OFFSET},
      {O::rpoRightIndent, PFM_RIGHTINDENT}, {O::rpoFirstLineIndent, PFM_STARTINDENT}, {O::rpoTabs, PFM_TABSTOPS},
      {O::rpoSpaceBefore, PFM_SPACEBEFORE}, {O::rpoSpaceAfter, PFM_SPACEAFTER},   {O::rpoLineSpacing, PFM_LINESPACING},
  };
  // Only the fields whose option is in Options are flagged in the mask, so the control applies
  // only those; the others are filled but ignored.
  for (const auto& [option, mask] : masks)
    if (Options.Contains(option)) format.dwMask |= mask;
  format.wNumbering = BulletStyle ? PFN_BULLET : 0;
  format.dxOffset = LeftIndent;
  format.dxRightIndent = RightIndent;
  format.dxStartIndent = FirstLineIndent;
  format.dySpaceBefore = SpaceBefore;
  format.dySpaceAfter = SpaceAfter;
  // One and a half and double lines as twentieths of a line.
  if (LineSpacingRule == 1 || LineSpacingRule == 2) {
    // Rule 5 reads dyLineSpacing in twentieths of a line: rule 1 gives 30/20 = 1.5 lines and rule
    // 2 gives 40/20 = 2; any other rule and spacing pass through unchanged.
    format.bLineSpacingRule = 5;
    format.dyLineSpacing = LineSpacingRule == 1 ? 30 : 40;
  } else {
    format.bLineSpacingRule = static_cast<BYTE>(LineSpacingRule);
    format.dyLineSpacing = LineSpacing;
  }
  const TqxRichEditParagraphDlg* texts =
      qxGlobalIntl && qxGlobalIntl->RichEdit() ? qxGlobalIntl->RichEdit()->ParagraphDialog() : nullptr;
  TqxRichEditParagraphDlg defaults;
  if (!texts) texts = &defaults;
  // Alignment is matched against the paragraph dialog's own captions, localized when a global set
  // exists; any other text, including an empty string, means centred.
  format.wAlignment = Alignment == texts->AlignLeft()      ? PFA_LEFT
                      : Alignment == texts->AlignRight()   ? PFA_RIGHT
                      : Alignment == texts->AlignJustify() ? PFA_JUSTIFY
                                                           : PFA_CENTER;
  if (Options.Contains(O::rpoTabs)) {
    // The count is held to 0..32, so 40 tabs become 32 and a negative count becomes 0; no tabs are
    // copied when TabArray is null.
    format.cTabCount = static_cast<SHORT>(std::clamp(TabCount, 0, 32));
    for (Integer i = 0; i < format.cTabCount && TabArray; ++i) format.rgxTabs[i] = TabArray[i];
  }
  Perform(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
}

void TqxCustomRichEdit::SetBullet(bool Value) {
  BeginEditing();
  // Turning bullets off removes any numbering, which also resets the offset in SetNumbering.
  if (!Value) {
    SetNumbering(TqxRichEditNumberingLetter::renNone);
    return;
  }
  SetNumbering(TqxRichEditNumberingLetter::renBullet);
  // The empty alignment is never applied because rpoAlignment is not in the options; the indent is
  // FBulletIndent, or 720 twips when that is 0.
  SetParaFormat({TqxRichEditParaOption::rpoBullet, TqxRichEditParaOption::rpoLeftIndent}, String(), true,
                FBulletIndent != 0 ? FBulletIndent : 720);
}

TqxRichEditNumberingLetter TqxCustomRichEdit::Numbering() {
  // A version 1 control reports no numbering without asking the control.
  if (FRichEditVersion <= 1) return TqxRichEditNumberingLetter::renNone;
  PARAFORMAT2 format;
  GetParaFormat(format);
  // A numbering value above 7, or a reply without the numbering mask, reports none; values 0 to 7
  // are cast straight to the enum.
  if (!(format.dwMask & PFM_NUMBERING) || format.wNumbering > 7) return TqxRichEditNumberingLetter::renNone;
  return static_cast<TqxRichEditNumberingLetter>(format.wNumbering);
}

// A paragraph already numbered in another numbered kind keeps its numbering.
void TqxCustomRichEdit::SetNumbering(TqxRichEditNumberingLetter Value) {
  using N = TqxRichEditNumberingLetter;
  if (FRichEditVersion < 2 || Value == Numbering()) return;
  PARAFORMAT2 format;
  GetParaFormat(format);
  // Kinds after renBullet count as numbered and also set a numbering style and a start of 1.
  const bool numbered = Value > N::renBullet;
  format.dwMask = PFM_NUMBERING | PFM_OFFSET | (numbered ? PFM_NUMBERINGSTYLE : 0);
  if (Value == N::renNone) {
    format.wNumbering = 0;
    format.dxOffset = 0;
    format.wNumberingStyle = 0;
  } else {
    // A paragraph that already has bullets or numbering keeps them; only an unnumbered paragraph
    // takes the new kind.
    if (format.wNumbering != 0) return;
    if (numbered) {
      format.dwMask |= PFM_NUMBERINGSTART;
      format.wNumberingStart = 1;
      // The first numbered kind set with no indent chosen fixes FBulletIndent at 360 twips for
      // later calls.
      if (FBulletIndent == 0) FBulletIndent = 360;
    }
    format.wNumbering = static_cast<WORD>(Value);
    // With no indent chosen the offset stays as the control reported it.
    if (FBulletIndent > 0) format.dxOffset = FBulletIndent;
    format.wNumberingStyle = FNumberingStyle;
  }
  // The full PARAFORMAT2 size is always sent here, since versions below 2 returned at the start.
  format.cbSize = sizeof(PARAFORMAT2);
  Perform(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
}

void TqxCustomRichEdit::SetBulletIndent(Integer Value) {
  // Negative indents are ignored; a new value is applied at once only to a bulleted paragraph in a
  // control with a window.
  if (Value < 0) return;
  FBulletIndent = Value;
  if (HandleAllocated() && Numbering() == TqxRichEditNumberingLetter::renBullet) SetBullet(true);
}

// ---- Find ----

Integer TqxCustomRichEdit::FindText(const String& SearchStr, Integer StartPos, Integer Length, TSearchTypes Options) {
  FINDTEXTW find;
  // The range ends Length positions after StartPos; EM_FINDTEXTW returns the match's start
  // position or -1.
  find.chrg = {StartPos, StartPos + Length};
  find.lpstrText = SearchStr.c_str();
  WPARAM flags = FR_DOWN;
  if (Options.Contains(TSearchType::stWholeWord)) flags |= FR_WHOLEWORD;
  if (Options.Contains(TSearchType::stMatchCase)) flags |= FR_MATCHCASE;
  return static_cast<Integer>(Perform(EM_FINDTEXTW, flags, reinterpret_cast<LPARAM>(&find)));
}

// Backwards: Patch[0] keeps the window procedure from adding FR_DOWN.
Integer TqxCustomRichEdit::FindTextBefore(const String& SearchStr, Integer StartPos, Integer Length,
                                          TSearchTypes Options) {
  FINDTEXTW find;
  find.chrg = {StartPos, StartPos + Length};
  find.lpstrText = SearchStr.c_str();
  WPARAM flags = 0;
  if (Options.Contains(TSearchType::stWholeWord)) flags |= FR_WHOLEWORD;
  if (Options.Contains(TSearchType::stMatchCase)) flags |= FR_MATCHCASE;
  // The flag is set only when Patch is an array, and is cleared again on both the normal and the
  // throwing path.
  const bool patched = VarIsArray(Patch);
  if (patched) Patch.PutElement(0, true);
  LRESULT found = -1;
  try {
    found = Perform(EM_FINDTEXTW, flags, reinterpret_cast<LPARAM>(&find));
  } catch (...) {
    if (patched) Patch.PutElement(0, false);
    throw;
  }
  if (patched) Patch.PutElement(0, false);
  return static_cast<Integer>(found);
}

// ---- Printing ----

// The window's width unless the printer's is asked for and a printer is
// installed.
TqxRichEditWidth TqxCustomRichEdit::EffectiveEditWidth() {
  // Printer width needs at least one installed printer; with none the control lays out at window
  // width.
  if (FEditWidth == TqxRichEditWidth::rewWindowSize) return TqxRichEditWidth::rewWindowSize;
  TStrings* printers = Printer()->Printers();
  return printers && printers->Count() > 0 ? TqxRichEditWidth::rewPrinterSize : TqxRichEditWidth::rewWindowSize;
}

void TqxCustomRichEdit::SetEditWidth(TqxRichEditWidth Value) {
  if (Value == FEditWidth) return;
  FEditWidth = Value;
  // The edit rectangle is recomputed only when a window exists; without one the new mode takes
  // effect when the control next calls SetEditRect.
  if (HandleAllocated()) SetEditRect();
}

void TqxCustomRichEdit::WMSize(TMessage& Message) {
  InheritedMessage(Message);
  // At printer width the edit rectangle does not follow the window's size, so only window-width
  // mode recomputes it here.
  if (EffectiveEditWidth() == TqxRichEditWidth::rewWindowSize) SetEditRect();
}

void TqxCustomRichEdit::DoPrintHeader(const TRect& DrawRect, Integer PageNumber, String& LeftText,
                                      String& CenterText, String& RightText, bool& DoDefault) {
  // Without a handler nothing changes: the texts and DoDefault stay as the caller passed them.
  if (OnPrintHeader) OnPrintHeader(this, DrawRect, PageNumber, LeftText, CenterText, RightText, DoDefault);
}
void TqxCustomRichEdit::DoPrintFooter(const TRect& DrawRect, Integer PageNumber, String& LeftText,
                                      String& CenterText, String& RightText, bool& DoDefault) {
  if (OnPrintFooter) OnPrintFooter(this, DrawRect, PageNumber, LeftText, CenterText, RightText, DoDefault);
}
