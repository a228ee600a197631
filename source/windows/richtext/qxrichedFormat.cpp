// The rich edit's editing commands: undo and clipboard queries, character
// and paragraph formats, bullets and numbering, find; printing records,
// the edit rectangle; the dialog slots the editor window's library fills.
#include "source/windows/richtext/qxriched.h"

// ---- Printing records ----

void TqxPrintMargins::Assign(TPersistent* Source) {
  auto* src = DynCast<TqxPrintMargins>(Source);
  if (!src) return;
  FTop = src->FTop;
  FBottom = src->FBottom;
  FLeft = src->FLeft;
  FRight = src->FRight;
}

TqxRTFHeaderFooter::TqxRTFHeaderFooter() : FFont(new TFont) {}

TqxRTFHeaderFooter::~TqxRTFHeaderFooter() { FreeAndNil(FFont); }

void TqxRTFHeaderFooter::SetFont(TFont* V) { FFont->Assign(V); }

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

bool TqxCustomRichEdit::CanPaste() { return false; }
bool TqxCustomRichEdit::CanCut() { return false; }
bool TqxCustomRichEdit::CanUndo() { return false; }
bool TqxCustomRichEdit::CanRedo() { return false; }
void TqxCustomRichEdit::Undo() {}
void TqxCustomRichEdit::Redo() {}
void TqxCustomRichEdit::SetStyleAttribute(TFontStyle Attr, bool AttrOn) {
  (void)Attr;
  (void)AttrOn;
}
void TqxCustomRichEdit::SetBold(bool Value) { (void)Value; }
void TqxCustomRichEdit::SetItalic(bool Value) { (void)Value; }
void TqxCustomRichEdit::SetUnderline(bool Value) { (void)Value; }
void TqxCustomRichEdit::GetParaFormat(TqxParaFormat2& Format) { (void)Format; }
void TqxCustomRichEdit::GetParaIndent(Integer& LeftIndent, Integer& RightIndent, Integer& FirstIndent) {
  LeftIndent = RightIndent = FirstIndent = 0;
}
void TqxCustomRichEdit::SetParaFormat(TqxRichEditParaOptions Options, const String& Alignment, bool BulletStyle,
                                      Integer LeftIndent, Integer RightIndent, Integer FirstLineIndent,
                                      Integer TabCount, const Integer* TabArray, Integer SpaceBefore,
                                      Integer SpaceAfter, Integer LineSpacing, Integer LineSpacingRule) {
  (void)Options, (void)Alignment, (void)BulletStyle, (void)LeftIndent, (void)RightIndent, (void)FirstLineIndent;
  (void)TabCount, (void)TabArray, (void)SpaceBefore, (void)SpaceAfter, (void)LineSpacing, (void)LineSpacingRule;
}
void TqxCustomRichEdit::SetBullet(bool Value) { (void)Value; }
TqxRichEditNumberingLetter TqxCustomRichEdit::Numbering() { return TqxRichEditNumberingLetter::renNone; }
void TqxCustomRichEdit::SetNumbering(TqxRichEditNumberingLetter Value) { (void)Value; }
void TqxCustomRichEdit::SetBulletIndent(Integer Value) {
  if (Value >= 0) FBulletIndent = Value;
}
Integer TqxCustomRichEdit::FindText(const String& SearchStr, Integer StartPos, Integer Length, TSearchTypes Options) {
  (void)SearchStr, (void)StartPos, (void)Length, (void)Options;
  return -1;
}
Integer TqxCustomRichEdit::FindTextBefore(const String& SearchStr, Integer StartPos, Integer Length,
                                          TSearchTypes Options) {
  (void)SearchStr, (void)StartPos, (void)Length, (void)Options;
  return -1;
}

// ---- Printing ----

TqxRichEditWidth TqxCustomRichEdit::EffectiveEditWidth() { return TqxRichEditWidth::rewWindowSize; }
void TqxCustomRichEdit::SetEditWidth(TqxRichEditWidth Value) { FEditWidth = Value; }
void TqxCustomRichEdit::SetPrintPageSize(Integer Value) { FPrintPageSize = Value; }
void TqxCustomRichEdit::SetEditRect() {}
void TqxCustomRichEdit::WMSize(TMessage& Message) { InheritedMessage(Message); }
void TqxCustomRichEdit::CMFontChanged(TMessage& Message) { InheritedMessage(Message); }
void TqxCustomRichEdit::DoPrintHeader(const TRect& DrawRect, Integer PageNumber, String& LeftText,
                                      String& CenterText, String& RightText, bool& DoDefault) {
  if (OnPrintHeader) OnPrintHeader(this, DrawRect, PageNumber, LeftText, CenterText, RightText, DoDefault);
}
void TqxCustomRichEdit::DoPrintFooter(const TRect& DrawRect, Integer PageNumber, String& LeftText,
                                      String& CenterText, String& RightText, bool& DoDefault) {
  if (OnPrintFooter) OnPrintFooter(this, DrawRect, PageNumber, LeftText, CenterText, RightText, DoDefault);
}

// ---- Slots the editor window's library fills: nothing yet ----

void TqxCustomRichEdit::CreateDialogs() {}
void TqxCustomRichEdit::ClearHighlight() {}
bool TqxCustomRichEdit::Execute() { return false; }
bool TqxCustomRichEdit::ExecuteFindDialog() { return false; }
bool TqxCustomRichEdit::ExecuteReplaceDialog() { return false; }
bool TqxCustomRichEdit::ExecuteFontDialog() { return false; }
bool TqxCustomRichEdit::ExecuteParagraphDialog() { return false; }
bool TqxCustomRichEdit::ExecuteTabDialog() { return false; }
bool TqxCustomRichEdit::FindNextMatch() { return false; }
bool TqxCustomRichEdit::FindReplace() { return false; }
bool TqxCustomRichEdit::FindReplaceText(const String& SearchText, const String& ReplaceText,
                                        TSearchTypes SearchTypes) {
  (void)SearchText, (void)ReplaceText, (void)SearchTypes;
  return false;
}
void TqxCustomRichEdit::PrintPreview() {}
void TqxCustomRichEdit::Print(const String& Caption) { (void)Caption; }
