/*
 * Implements the tab-stop dialog and TqxCustomRichEdit::ExecuteTabDialog, which runs it.
 * ExecuteTabDialog fills the list from the selection's paragraph format, converting twips to the
 * edit's unit, and on OK converts the entries back and applies them as the paragraph's tab stops.
 * The dialog's handlers keep the list sorted by number and free of duplicate texts. The dialog
 * reads its rich edit through the richedit field, so that field must be set before the dialog is
 * shown.
 */
#include "source/windows/richtext/qxrichtb.h"

#include <algorithm>
#include <vector>

#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/richtext/qxrichdlgInternal.h"
#include "source/windows/richtext/qxriched.h"

namespace qxrichtext {
namespace {

// Publishes the components and handlers by name so the form layout can bind to them; each name
// must match the one used in the layout.
void PublishTabDialog(TClassInfo& ci) {
  using F = TqxRichTabDialog;
  TClassBuilder<F> b(ci);
  b.Field(u"OKButton", &F::OKButton);
  b.Field(u"GroupBox1", &F::GroupBox1);
  b.Field(u"Edit1", &F::Edit1);
  b.Field(u"ListBox1", &F::ListBox1);
  b.Field(u"Button1", &F::Button1);
  b.Field(u"Button2", &F::Button2);
  b.Field(u"Button3", &F::Button3);
  b.Field(u"Button4", &F::Button4);
  b.Method(u"OKButtonClick", &F::OKButtonClick);
  b.Method(u"Button1Click", &F::Button1Click);
  b.Method(u"Button2Click", &F::Button2Click);
  b.Method(u"Button4Click", &F::Button4Click);
  b.Method(u"Edit1Enter", &F::Edit1Enter);
  b.Method(u"Edit1Exit", &F::Edit1Exit);
  b.Method(u"Edit1KeyPress", &F::Edit1KeyPress);
}

// The number of a listed stop (as FormatUnitStr wrote it).
double ListedNumber(const String& Entry) {
  String number = Entry;
  // The trailing characters are trimmed as a set (quote, space, c, m in either case), so "2.5 cm"
  // becomes "2.5".
  qxStrTrimRightChars(number, u"' cmCM");
  double value = 0;
  // A text that still does not parse counts as 0, which sorts it before every positive entry.
  return TryStrToFloat(number, value) ? value : 0;
}

void ApplyTexts(TqxRichTabDialog* D, bool Hints) {
  TqxRichEditTabDlg defaults;
  // The built-in default texts are used when there is no international object or it has no rich
  // edit section.
  const TqxRichEditTabDlg* t =
      qxGlobalIntl && qxGlobalIntl->RichEdit() ? qxGlobalIntl->RichEdit()->TabDialog() : &defaults;
  D->SetCaption(t->TabDlgCaption());
  D->GroupBox1->SetCaption(t->TabGroupBoxCaption());
  D->Button1->SetCaption(t->SetTabButtonCaption());
  D->Button2->SetCaption(t->ClearTabButtonCaption());
  D->Button4->SetCaption(t->ClearAllButtonCaption());
  // Without an international object, the OK and Cancel captions keep the text the layout gave
  // them.
  if (qxGlobalIntl) {
    D->OKButton->SetCaption(qxGlobalIntl->BtnOKCaption());
    D->Button3->SetCaption(qxGlobalIntl->BtnCancelCaption());
  }
  if (!Hints) return;
  const std::pair<TControl*, String> hints[] = {{D->Edit1, t->TabPositionEditHint()},
                                                {D->ListBox1, t->ListBoxHint()},
                                                {D->Button1, t->SetButtonHint()},
                                                {D->Button2, t->ClearButtonHint()},
                                                {D->Button4, t->ClearAllButtonHint()}};
  for (const auto& [control, hint] : hints) {
    control->SetHint(hint);
    control->SetShowHint(true);
  }
}

THelpContext TabHelpContext() {
  // The help context is 0 when no international texts are set.
  return qxGlobalIntl && qxGlobalIntl->RichEdit() ? qxGlobalIntl->RichEdit()->TabDialog()->HelpContext() : 0;
}

}  // namespace
}  // namespace qxrichtext

IMPLEMENT_CLASS_WITH(TqxRichTabDialog, TForm, qxrichtext::PublishTabDialog)

// Set: the typed position as typed, in order, once.
void TqxRichTabDialog::Button1Click(TObject*) {
  const String text = Edit1->Text();
  Integer twips = 0;
  // Blank text, text ReadDialogLength rejects, or a negative length leaves the list unchanged;
  // ReadDialogLength accepts negatives, and this check refuses them.
  if (text.find_first_not_of(u' ') == String::npos || !qxrichtext::ReadDialogLength(richedit, text, twips) ||
      twips < 0)
    return;
  String number = text;
  // The number is taken from the text with its suffix stripped and read in the edit's unit, so
  // "3cm" gives 3, which FormatUnitStr then writes in the edit's unit.
  qxStrTrimRightChars(number, u"' cmCM");
  const double value = StrToFloat(number);
  const String entry = richedit->FormatUnitStr(value);
  TStrings* items = ListBox1->Items();
  // Duplicates are judged on the formatted text, so "2" and "2.0" collide only if they format
  // alike.
  if (items->IndexOf(entry) >= 0) return;
  // The new entry goes after every entry whose number is at most the value; with 1, 2, 4 listed
  // and value 3, at stops at 2.
  Integer at = 0;
  while (at < items->Count() && qxrichtext::ListedNumber(items->Strings(at)) <= value) ++at;
  items->Insert(at, entry);
  Edit1->SetText(String());
}

void TqxRichTabDialog::Button2Click(TObject*) {
  // Deleting from the end keeps the indices of the entries still to be checked valid.
  for (Integer i = ListBox1->Items()->Count() - 1; i >= 0; --i)
    if (ListBox1->Selected(i)) ListBox1->Items()->Delete(i);
}

void TqxRichTabDialog::Button4Click(TObject*) { ListBox1->Items()->Clear(); }

// Enter in the edit is Set (or OK when it is empty), not the default
// button.
void TqxRichTabDialog::Edit1Enter(TObject*) { OKButton->SetDefault(false); }
void TqxRichTabDialog::Edit1Exit(TObject*) { OKButton->SetDefault(true); }

void TqxRichTabDialog::Edit1KeyPress(TObject*, Char& Key) {
  if (Key != u'\r') return;
  // Key is set to 0 so the edit does no further handling of the Enter.
  Key = 0;
  if (!Edit1->Text().empty())
    Button1Click(Button1);
  else
    SetModalResult(mrOk);
}

void TqxRichTabDialog::OKButtonClick(TObject*) {
  if (!Edit1->Text().empty()) {
    Integer twips = 0;
    // Text ReadDialogLength rejects keeps the dialog open; accepted text goes through Set, which
    // can still add nothing (for a negative value or a duplicate), and the dialog closes anyway.
    if (!qxrichtext::ReadDialogLength(richedit, Edit1->Text(), twips)) {
      Edit1->SetFocus();
      return;
    }
    Button1Click(Button1);
  }
  SetModalResult(mrOk);
}

bool TqxCustomRichEdit::ExecuteTabDialog() {
  qxrichtext::RegisterRichDialogs();
  // TFreePtr frees the dialog on every way out of this method, exceptions included.
  TFreePtr<TqxRichTabDialog> dialog(Create<TqxRichTabDialog>(Application));
  qxrichtext::PrepareRichDialog(dialog.get(), qxrichtext::TabHelpContext());
  // Set and OK read richedit, so it is assigned before the dialog is shown.
  dialog->richedit = this;
  qxrichtext::ApplyTexts(dialog.get(), FEditorOptions.Contains(TqxRichEditOption::reoShowHints));
  TqxParaFormat2 format;
  GetParaFormat(format);
  // cTabCount is clamped to 0..MAX_TAB_STOPS, and only the low 24 bits (the position) of each
  // rgxTabs value are used; PARAFORMAT2 keeps alignment and leader in the high bits.
  for (Integer i = 0; i < std::clamp<Integer>(format.cTabCount, 0, MAX_TAB_STOPS); ++i)
    dialog->ListBox1->Items()->Add(FormatUnitStr(TwipsToUnits(format.rgxTabs[i] & 0x00FFFFFF)));
  // Cancel leaves the paragraph format untouched.
  if (dialog->ShowModal() != mrOk) return false;
  std::vector<Integer> stops;
  TStrings* items = dialog->ListBox1->Items();
  // Entries after the first MAX_TAB_STOPS are dropped, and each one is converted back to twips.
  for (Integer i = 0; i < items->Count() && i < MAX_TAB_STOPS; ++i) stops.push_back(UnitStrToTwips(items->Strings(i)));
  // Only the tabs option is applied, so the paragraph's other attributes keep their values.
  SetParaFormat({TqxRichEditParaOption::rpoTabs}, String(), false, 0, 0, 0, static_cast<Integer>(stops.size()),
                stops.data());
  return true;
}
