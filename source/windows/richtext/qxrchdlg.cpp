/*
 * Implements the rich edit's paragraph dialog: its published members, its texts and lists from the
 * language settings, OK's checks and the line-spacing handlers.
 * TqxCustomRichEdit::ExecuteParagraphDialog fills the dialog from the current paragraph and shows
 * it modally. On OK it writes alignment, indents and spacing back through one SetParaFormat call.
 * OKBtnClick is the only writer of Lengths, in twips, and ExecuteParagraphDialog reads them after
 * ShowModal returns, while the dialog still exists.
 */
#include "source/windows/richtext/qxrchdlg.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "source/windows/edits/Qxdbcomb.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/richtext/qxrichdlgInternal.h"
#include "source/windows/richtext/qxriched.h"

namespace qxrichtext {
namespace {

// Binds each string name to a member or handler. The layout's components and events are matched by
// these names, so renaming a member means changing its string too.
void PublishParagraphDialog(TClassInfo& ci) {
  using F = TqxRichParagraphDialog;
  TClassBuilder<F> b(ci);
  b.Field(u"OKBtn", &F::OKBtn);
  b.Field(u"CancelBtn", &F::CancelBtn);
  b.Field(u"Panel1", &F::Panel1);
  b.Field(u"Label4", &F::Label4);
  b.Field(u"AlignmentCombo", &F::AlignmentCombo);
  b.Field(u"GroupBox1", &F::GroupBox1);
  b.Field(u"Label1", &F::Label1);
  b.Field(u"LeftEdit", &F::LeftEdit);
  b.Field(u"Label2", &F::Label2);
  b.Field(u"RightEdit", &F::RightEdit);
  b.Field(u"Label3", &F::Label3);
  b.Field(u"FirstLineEdit", &F::FirstLineEdit);
  b.Field(u"SpacingGroup", &F::SpacingGroup);
  b.Field(u"BeforeParagraphLabel", &F::BeforeParagraphLabel);
  b.Field(u"BeforeParagraphEdit", &F::BeforeParagraphEdit);
  b.Field(u"AfterParagraphLabel", &F::AfterParagraphLabel);
  b.Field(u"AfterParagraphEdit", &F::AfterParagraphEdit);
  b.Field(u"WithinParagraphLabel", &F::WithinParagraphLabel);
  b.Field(u"LineSpacingComboBox", &F::LineSpacingComboBox);
  b.Field(u"WithinParagraphAt", &F::WithinParagraphAt);
  b.Field(u"WithinParagraphEdit", &F::WithinParagraphEdit);
  b.Method(u"OKBtnClick", &F::OKBtnClick);
  b.Method(u"LineSpacingComboBoxChange", &F::LineSpacingComboBoxChange);
  b.Method(u"WithinParagraphEditKeyPress", &F::WithinParagraphEditKeyPress);
}

// The line-spacing rules of the control, in the combo's order.
enum SpacingRule { ruleSingle, ruleOneAndHalf, ruleDouble, ruleAtLeast, ruleExactly, ruleMultiple };

// Falls back to a static set of defaults when there is no global language object or it has no
// rich-edit part. Either way the reference outlives the call.
const TqxRichEditParagraphDlg& Texts() {
  static const TqxRichEditParagraphDlg defaults;
  return qxGlobalIntl && qxGlobalIntl->RichEdit() ? *qxGlobalIntl->RichEdit()->ParagraphDialog() : defaults;
}

String OrDefault(const String& Text, const Char* Default) { return Text.empty() ? String(Default) : Text; }

// Justify decides whether the alignment list gets a fourth item.
void ApplyTexts(TqxRichParagraphDialog* D, bool Hints, bool Justify) {
  const TqxRichEditParagraphDlg& t = Texts();
  D->SetCaption(t.ParagraphDlgCaption());
  const std::pair<TControl*, String> captions[] = {
      {D->GroupBox1, t.IndentationGroupBoxCaption()},
      {D->Label1, t.LeftEditCaption()},
      {D->Label2, t.RightEditCaption()},
      {D->Label3, t.FirstLineEditCaption()},
      {D->Label4, t.AlignmentCaption()},
      {D->SpacingGroup, t.SpacingGroupCaption()},
      {D->BeforeParagraphLabel, t.BeforeParagraphCaption()},
      {D->AfterParagraphLabel, t.AfterParagraphCaption()},
      {D->WithinParagraphLabel, t.WithinParagraphCaption()},
      {D->WithinParagraphAt, t.WithinParagraphAtCaption()},
  };
  // GroupBox1 and SpacingGroup are declared as TLabel too, so the cast holds for all ten entries.
  for (const auto& [control, caption] : captions) static_cast<TLabel*>(control)->SetCaption(caption);
  // Without a global language object, OK and Cancel keep the captions the layout gave them.
  if (qxGlobalIntl) {
    D->OKBtn->SetCaption(qxGlobalIntl->BtnOKCaption());
    D->CancelBtn->SetCaption(qxGlobalIntl->BtnCancelCaption());
  }
  if (Hints) {
    const std::pair<TControl*, String> hints[] = {{D->LeftEdit, t.LeftEditHint()},
                                                  {D->RightEdit, t.RightEditHint()},
                                                  {D->FirstLineEdit, t.FirstLineEditHint()},
                                                  {D->AlignmentCombo, t.AlignmentHint()}};
    for (const auto& [control, hint] : hints) {
      control->SetHint(hint);
      control->SetShowHint(true);
    }
  }
  TStrings* align = D->AlignmentCombo->Items();
  align->Clear();
  align->Add(t.AlignLeft());
  align->Add(t.AlignCenter());
  align->Add(t.AlignRight());
  if (Justify) align->Add(t.AlignJustify());
  D->AlignmentCombo->ApplyList();
  TStrings* rules = D->LineSpacingComboBox->Items();
  rules->Clear();
  // The order must match SpacingRule, because ItemIndex is compared with it and paired with the
  // control's bLineSpacingRule. OrDefault keeps a rule from showing as a blank item.
  rules->Add(OrDefault(t.SpacingSingle(), u"Single"));
  rules->Add(OrDefault(t.Spacing1_5(), u"1.5 Lines"));
  rules->Add(OrDefault(t.SpacingDouble(), u"Double"));
  rules->Add(OrDefault(t.SpacingAtLeast(), u"At least"));
  rules->Add(OrDefault(t.SpacingExactly(), u"Exactly"));
  rules->Add(OrDefault(t.SpacingMultiple(), u"Multiple"));
}

// Any value other than justify, right or center shows as left. The text goes to SetParaFormat,
// which takes the alignment by this display text.
String AlignmentText(WORD Alignment) {
  const TqxRichEditParagraphDlg& t = Texts();
  switch (Alignment) {
    case PFA_JUSTIFY: return t.AlignJustify();
    case PFA_RIGHT: return t.AlignRight();
    case PFA_CENTER: return t.AlignCenter();
    default: return t.AlignLeft();
  }
}

THelpContext ParagraphHelpContext() { return Texts().HelpContext(); }

// At under "Multiple": a number of lines, 20 to the line; an empty text or
// one that is no number is single spacing.
Integer MultipleSpacing(const String& Text) {
  String number = Text;
  qxStrTrimRightChars(number, u"' cmCM");
  double lines = 0;
  // Trailing apostrophes, spaces, c and m are trimmed first. "2 cm" becomes "2" and gives 40,
  // while "abc" gives 20.
  if (number.empty() || !TryStrToFloat(number, lines) || !std::isfinite(lines)) return 20;
  // Truncates toward zero: "1.26" gives 25.2 and then 25. The clamp keeps a huge number such as
  // 1e300 from overflowing Integer.
  return static_cast<Integer>(std::clamp(std::trunc(lines * 20), -2147483647.0, 2147483647.0));
}

}  // namespace
}  // namespace qxrichtext

IMPLEMENT_CLASS_WITH(TqxRichParagraphDialog, TForm, qxrichtext::PublishParagraphDialog)

void TqxRichParagraphDialog::OKBtnClick(TObject*) {
  // The order of the fields matches Lengths[0..4]. The first field that fails keeps the dialog
  // open, and the later slots keep their earlier values.
  TEdit* const checked[] = {LeftEdit, FirstLineEdit, RightEdit, BeforeParagraphEdit, AfterParagraphEdit};
  for (Integer i = 0; i < 5; ++i) {
    if (!qxrichtext::ReadDialogLength(RichEdit, checked[i]->Text(), Lengths[i])) {
      checked[i]->SetFocus();
      return;
    }
  }
  // Cleared so that an empty At, or any At under multiple, gives 0.
  Lengths[5] = 0;
  const String at = WithinParagraphEdit->Text();
  if (!at.empty()) {
    // Under multiple, Lengths[5] stays 0; ExecuteParagraphDialog reads the text again through
    // MultipleSpacing.
    if (LineSpacingComboBox->ItemIndex() == qxrichtext::ruleMultiple) {
      // A number of lines, not a length: only a suffix alone is refused.
      String number = at;
      qxStrTrimRightChars(number, u"' cmCM");
      // "cm" trims to nothing and is refused. "   " is only spaces, so it passes and later means
      // single spacing.
      if (number.empty() && at.find_first_not_of(u' ') != String::npos) {
        WithinParagraphEdit->SetFocus();
        return;
      }
    } else if (!qxrichtext::ReadDialogLength(RichEdit, at, Lengths[5])) {
      WithinParagraphEdit->SetFocus();
      return;
    }
  }
  SetModalResult(mrOk);
}

// A rule chosen: At empties, then at least and exactly propose one sixth
// of an inch (cut to two decimals), multiple one line.
void TqxRichParagraphDialog::LineSpacingComboBoxChange(TObject*) {
  // Clearing first leaves At empty for single, 1.5 and double.
  WithinParagraphEdit->SetText(String());
  switch (LineSpacingComboBox->ItemIndex()) {
    case qxrichtext::ruleAtLeast:
    case qxrichtext::ruleExactly: {
      double sixth = 1.0 / 6;
      // Inches: trunc(16.67)/100 gives 0.16. Centimetres: 1/6 × 2.537 is 0.4228, giving 0.42.
      if (RichEdit->MeasurementUnits() == TqxMeasurementUnits::muCentimeters) sixth *= 2.537;
      WithinParagraphEdit->SetText(RichEdit->FormatUnitStr(std::trunc(sixth * 100) / 100));
      break;
    }
    case qxrichtext::ruleMultiple: WithinParagraphEdit->SetText(u"1"); break;
    default: break;
  }
}

void TqxRichParagraphDialog::WithinParagraphEditKeyPress(TObject*, Char&) {
  // Only the rule changes; the key itself goes on into At.
  if (LineSpacingComboBox->ItemIndex() <= qxrichtext::ruleDouble)
    LineSpacingComboBox->SetItemIndex(qxrichtext::ruleMultiple);
}

bool TqxCustomRichEdit::ExecuteParagraphDialog() {
  using namespace qxrichtext;
  RegisterRichDialogs();
  // TFreePtr frees the dialog when the method returns or throws, so Lengths must be read before
  // that.
  TFreePtr<TqxRichParagraphDialog> dialog(Create<TqxRichParagraphDialog>(Application));
  TqxRichParagraphDialog* d = dialog.get();
  PrepareRichDialog(d, ParagraphHelpContext());
  // Must be set before ShowModal, because OKBtnClick and LineSpacingComboBoxChange both use it.
  d->RichEdit = this;
  ApplyTexts(d, FEditorOptions.Contains(TqxRichEditOption::reoShowHints),
             FEditorOptions.Contains(TqxRichEditOption::reoShowJustifyButton));
  Integer offset = 0, right = 0, start = 0;
  // Twips. With start 720 and offset 360, Left shows 1080 and First line shows -360.
  GetParaIndent(offset, right, start);
  d->LeftEdit->SetText(RoundedFormatUnitStr(TwipsToUnits(start + offset), 0));
  d->FirstLineEdit->SetText(RoundedFormatUnitStr(TwipsToUnits(-offset), 0));
  d->RightEdit->SetText(RoundedFormatUnitStr(TwipsToUnits(right), 0));
  TqxParaFormat2 format;
  GetParaFormat(format);
  // A version-1 control has no spacing. The else branch shows zeros and disables those controls,
  // so OK reads 0 for them.
  if (FRichEditVersion >= 2) {
    d->BeforeParagraphEdit->SetText(RoundedFormatUnitStr(TwipsToUnits(format.dySpaceBefore), 100));
    d->AfterParagraphEdit->SetText(RoundedFormatUnitStr(TwipsToUnits(format.dySpaceAfter), 100));
    // Keeps the combo index valid when the control reports a rule outside 0..5; for example, 7
    // shows as multiple.
    const Integer rule = std::clamp<Integer>(format.bLineSpacingRule, ruleSingle, ruleMultiple);
    d->LineSpacingComboBox->SetItemIndex(rule);
    // Multiple is stored in twentieths of a line, so 30 shows as "1.5".
    if (rule == ruleMultiple)
      d->WithinParagraphEdit->SetText(FloatToStr(format.dyLineSpacing / 20.0));
    else if (rule >= ruleAtLeast)
      d->WithinParagraphEdit->SetText(RoundedFormatUnitStr(TwipsToUnits(format.dyLineSpacing), 100));
  } else {
    d->BeforeParagraphEdit->SetText(u"0");
    d->AfterParagraphEdit->SetText(u"0");
    d->LineSpacingComboBox->SetItemIndex(ruleSingle);
    for (TWinControl* c : std::initializer_list<TWinControl*>{d->BeforeParagraphEdit, d->AfterParagraphEdit,
                                                              d->WithinParagraphEdit, d->LineSpacingComboBox})
      c->SetEnabled(false);
  }
  // A paragraph aligned in a way the list does not offer (justified while
  // justify is not offered) keeps its alignment.
  const String alignment = AlignmentText(format.wAlignment);
  // Set by text, so a justified paragraph shows its alignment even when the list lacks the justify
  // item.
  d->AlignmentCombo->SetText(alignment);
  if (d->ShowModal() != mrOk) return false;
  const Integer left = d->Lengths[0], first = d->Lengths[1];
  // Reverses the load: Left 1080 and First -360 give offset 360 and start 720. With Left 200 and
  // First -500, the offset is capped at 200 and the start becomes -300.
  const Integer newOffset = std::min(-first, left);
  const Integer newStart = left + first;
  const Integer rule = d->LineSpacingComboBox->ItemIndex();
  // Under multiple, Lengths[5] is 0, so the spacing comes from the text instead.
  const Integer spacing = rule == ruleMultiple ? MultipleSpacing(d->WithinParagraphEdit->Text()) : d->Lengths[5];
  // An empty combo text falls back to the alignment that was loaded.
  const String chosen = d->AlignmentCombo->Text();
  using O = TqxRichEditParaOption;
  // ItemIndex is -1 when nothing is chosen, and max turns that into single.
  SetParaFormat({O::rpoAlignment, O::rpoLeftIndent, O::rpoRightIndent, O::rpoFirstLineIndent, O::rpoSpaceBefore,
                 O::rpoSpaceAfter, O::rpoLineSpacing},
                chosen.empty() ? alignment : chosen, false, newOffset, d->Lengths[2], newStart, 0, nullptr,
                d->Lengths[3], d->Lengths[4], spacing, std::max<Integer>(rule, 0));
  // Cancel returned false above without changing anything.
  return true;
}
