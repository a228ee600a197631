// The print dialog: a form of the layer with the printer, the range, copies
// and collation, scripted answers and the dialog log.
#include <climits>

#include "platform/core/Layout.h"
#include "platform/core/PlatformTexts.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/dialogs/DialogForm.h"

// Names the option and range values for the type information behind the published Options and
// PrintRange properties.
IMPLEMENT_ENUM_INFO(TPrintDialogOption, u"poPrintToFile", u"poPageNums", u"poSelection", u"poWarning", u"poHelp",
                    u"poDisablePrintToFile")
IMPLEMENT_ENUM_INFO(TPrintRange, u"prAllPages", u"prSelection", u"prPageNums")

class TPrintDialogForm : public TScriptedDialogForm {
  DECLARE_CLASS(TPrintDialogForm, TScriptedDialogForm)
 public:
  explicit TPrintDialogForm(TComponent* AOwner) : TScriptedDialogForm(AOwner) {}

  // Shows the dialog's values.
  void Fill(const TPrintDialog& d);
  // Sets controls from a scripted "Key=Value;..." text.
  void ApplyScript(const String& script);
  // The values as the log records them.
  String Summary();
  // Hands the choice back (OK).
  void Apply(TPrintDialog& d);

  TGroupBox* PrinterGroup = nullptr;
  TLabel* NameLabel = nullptr;
  TComboBox* PrinterCombo = nullptr;
  TCheckBox* PrintToFileCheck = nullptr;
  TGroupBox* RangeGroup = nullptr;
  TRadioButton* AllRadio = nullptr;
  TRadioButton* PagesRadio = nullptr;
  TLabel* FromLabel = nullptr;
  TEdit* FromEdit = nullptr;
  TLabel* ToLabel = nullptr;
  TEdit* ToEdit = nullptr;
  TRadioButton* SelectionRadio = nullptr;
  TGroupBox* CopiesGroup = nullptr;
  TLabel* CopiesLabel = nullptr;
  TEdit* CopiesEdit = nullptr;
  TCheckBox* CollateCheck = nullptr;
  TButton* OKButton = nullptr;
  TButton* CancelButton = nullptr;

 protected:
 private:
  // The pages within bounds (with the page range chosen) and 1..9999
  // copies.
  bool CheckValues() override;
  void PageEditChange(TObject* Sender);
  // Copied from the dialog in Fill and used only by CheckValues; a maxPage_ of 0 means no upper
  // page bound.
  Integer minPage_ = 0, maxPage_ = 0;
};

namespace {

void PublishPrintDialogForm(TClassInfo& ci) {
  using F = TPrintDialogForm;
  TClassBuilder<F> b(ci);
  b.Field(u"PrinterGroup", &F::PrinterGroup);
  b.Field(u"NameLabel", &F::NameLabel);
  b.Field(u"PrinterCombo", &F::PrinterCombo);
  b.Field(u"PrintToFileCheck", &F::PrintToFileCheck);
  b.Field(u"RangeGroup", &F::RangeGroup);
  b.Field(u"AllRadio", &F::AllRadio);
  b.Field(u"PagesRadio", &F::PagesRadio);
  b.Field(u"FromLabel", &F::FromLabel);
  b.Field(u"FromEdit", &F::FromEdit);
  b.Field(u"ToLabel", &F::ToLabel);
  b.Field(u"ToEdit", &F::ToEdit);
  b.Field(u"SelectionRadio", &F::SelectionRadio);
  b.Field(u"CopiesGroup", &F::CopiesGroup);
  b.Field(u"CopiesLabel", &F::CopiesLabel);
  b.Field(u"CopiesEdit", &F::CopiesEdit);
  b.Field(u"CollateCheck", &F::CollateCheck);
  b.Field(u"OKButton", &F::OKButton);
  b.Field(u"CancelButton", &F::CancelButton);
}

// Publishes the component's properties with their getters and setters; Options and PrintRange are
// given no default.
void PublishPrintDialog(TClassInfo& ci) {
  TClassBuilder<TPrintDialog> b(ci);
  b.Property(u"Collate", &TPrintDialog::Collate, &TPrintDialog::SetCollate).Default(false);
  b.Property(u"Copies", &TPrintDialog::Copies, &TPrintDialog::SetCopies).Default(0);
  b.Property(u"FromPage", &TPrintDialog::FromPage, &TPrintDialog::SetFromPage).Default(0);
  b.Property(u"MaxPage", &TPrintDialog::MaxPage, &TPrintDialog::SetMaxPage).Default(0);
  b.Property(u"MinPage", &TPrintDialog::MinPage, &TPrintDialog::SetMinPage).Default(0);
  b.Property(u"Options", &TPrintDialog::Options, &TPrintDialog::SetOptions);
  b.Property(u"PrintRange", &TPrintDialog::PrintRange, &TPrintDialog::SetPrintRange);
  b.Property(u"PrintToFile", &TPrintDialog::PrintToFile, &TPrintDialog::SetPrintToFile).Default(false);
  b.Property(u"ToPage", &TPrintDialog::ToPage, &TPrintDialog::SetToPage).Default(0);
}

const Char* PT(TPlatformText t) { return PlatformText(t); }

// The largest copy count CheckValues accepts.
constexpr Integer kMaxCopies = 9999;

}  // namespace

IMPLEMENT_CLASS_WITH(TPrintDialogForm, TScriptedDialogForm, PublishPrintDialogForm)
IMPLEMENT_CLASS_WITH(TPrintDialog, TCommonDialog, PublishPrintDialog)

// ---- The form ----

void TPrintDialogForm::Fill(const TPrintDialog& d) {
  SetCaption(PT(TPlatformText::PrintDlgCaption));
  PrinterGroup->SetCaption(PT(TPlatformText::PrintDlgPrinter));
  NameLabel->SetCaption(PT(TPlatformText::PrintDlgName));
  PrintToFileCheck->SetCaption(PT(TPlatformText::PrintDlgPrintToFile));
  RangeGroup->SetCaption(PT(TPlatformText::PrintDlgRange));
  AllRadio->SetCaption(PT(TPlatformText::PrintDlgAll));
  PagesRadio->SetCaption(PT(TPlatformText::PrintDlgPages));
  SelectionRadio->SetCaption(PT(TPlatformText::PrintDlgSelection));
  FromLabel->SetCaption(PT(TPlatformText::PrintDlgFrom));
  ToLabel->SetCaption(PT(TPlatformText::PrintDlgTo));
  CopiesGroup->SetCaption(PT(TPlatformText::PrintDlgCopies));
  CopiesLabel->SetCaption(PT(TPlatformText::PrintDlgNumberOfCopies));
  CollateCheck->SetCaption(PT(TPlatformText::PrintDlgCollate));
  OKButton->SetCaption(PT(TPlatformText::MsgDlgOK));
  CancelButton->SetCaption(PT(TPlatformText::MsgDlgCancel));

  TPrinter* printer = Printer();
  // The combo holds the printer list in its order, so its item index is a printer index, as Apply
  // uses it when setting the printer.
  PrinterCombo->Items()->Assign(printer->Printers());
  PrinterCombo->SetItemIndex(printer->PrinterIndex());

  const TPrintDialogOptions o = d.Options();
  // The file check shows only with poPrintToFile and greys with poDisablePrintToFile; Apply hands
  // its state back only while it is visible.
  PrintToFileCheck->SetVisible(o.Contains(TPrintDialogOption::poPrintToFile));
  PrintToFileCheck->SetEnabled(!o.Contains(TPrintDialogOption::poDisablePrintToFile));
  PrintToFileCheck->SetCheckedProp(d.PrintToFile());
  // Without poPageNums the page radio and its edits are greyed.
  const bool pages = o.Contains(TPrintDialogOption::poPageNums);
  PagesRadio->SetEnabled(pages);
  FromLabel->SetEnabled(pages);
  FromEdit->SetEnabled(pages);
  ToLabel->SetEnabled(pages);
  ToEdit->SetEnabled(pages);
  SelectionRadio->SetEnabled(o.Contains(TPrintDialogOption::poSelection));
  minPage_ = d.MinPage();
  maxPage_ = d.MaxPage();
  // 0 is a page not given yet: an empty edit.
  FromEdit->SetText(d.FromPage() > 0 ? IntToStr(d.FromPage()) : String());
  ToEdit->SetText(d.ToPage() > 0 ? IntToStr(d.ToPage()) : String());
  // A range the options do not allow falls back to All: page numbers without poPageNums, a
  // selection whose radio is greyed.
  switch (d.PrintRange()) {
    case TPrintRange::prPageNums: (pages ? PagesRadio : AllRadio)->SetCheckedProp(true); break;
    case TPrintRange::prSelection: (SelectionRadio->Enabled() ? SelectionRadio : AllRadio)->SetCheckedProp(true); break;
    default: AllRadio->SetCheckedProp(true); break;
  }
  // A copy count of 0 or less shows as 1, so a dialog left at its default starts with a valid
  // count.
  CopiesEdit->SetText(IntToStr(std::max<Integer>(d.Copies(), 1)));
  CollateCheck->SetCheckedProp(d.Collate());
  OKButton->OnClick = TNotifyEvent(this, &TPrintDialogForm::OKClick);
  // Typing a page number chooses the page range, as the system's dialog does.
  FromEdit->OnChange = TNotifyEvent(this, &TPrintDialogForm::PageEditChange);
  ToEdit->OnChange = TNotifyEvent(this, &TPrintDialogForm::PageEditChange);
}

void TPrintDialogForm::PageEditChange(TObject*) {
  // Only focused edits switch the range, so texts set by Fill or ApplyScript leave the radios as
  // they are; a greyed page radio is never checked this way.
  if (PagesRadio->Enabled() && (FromEdit->Focused() || ToEdit->Focused())) PagesRadio->SetCheckedProp(true);
}

bool TPrintDialogForm::CheckValues() {
  if (PagesRadio->Checked()) {
    // lo is at least 1 and hi is unbounded when maxPage_ is 0. Example: MinPage 0 and MaxPage 10
    // give 1..10; From 3 with To 2 blames the To edit, and text that is not a number reads as -1
    // and is refused.
    const Integer lo = std::max<Integer>(minPage_, 1), hi = maxPage_ > 0 ? maxPage_ : INT_MAX;
    const Integer from = StrToIntDef(Trim(FromEdit->Text()), -1), to = StrToIntDef(Trim(ToEdit->Text()), -1);
    TEdit* wrong = nullptr;
    if (from < lo || from > hi) wrong = FromEdit;
    else if (to < lo || to > hi || to < from) wrong = ToEdit;
    // The message gets lo and hi as its format arguments.
    if (wrong) return Refuse(Format(PT(TPlatformText::PrintDlgPageRangeError), {TVarRec(lo), TVarRec(hi)}), wrong);
  }
  // Non-numeric text reads as 0 and is refused like any count outside 1..kMaxCopies.
  const Integer copies = StrToIntDef(Trim(CopiesEdit->Text()), 0);
  if (copies < 1 || copies > kMaxCopies) return Refuse(PT(TPlatformText::PrintDlgCopiesError), CopiesEdit);
  return true;
}

void TPrintDialogForm::ApplyScript(const String& script) {
  for (const auto& [key, value] : ui::ParseDialogScript(script)) {
    // A name not in the list gives index -1, no selection, and Apply then leaves the printer
    // alone.
    if (SameText(key, u"Printer")) PrinterCombo->SetItemIndex(PrinterCombo->Items()->IndexOf(value));
    else if (SameText(key, u"Range")) {
      // Any Range value other than Pages or Selection chooses All.
      if (SameText(value, u"Pages")) PagesRadio->SetCheckedProp(true);
      else if (SameText(value, u"Selection")) SelectionRadio->SetCheckedProp(true);
      else AllRadio->SetCheckedProp(true);
    } else if (SameText(key, u"From")) FromEdit->SetText(value);
    else if (SameText(key, u"To")) ToEdit->SetText(value);
    else if (SameText(key, u"Copies")) CopiesEdit->SetText(value);
    else if (SameText(key, u"Collate")) CollateCheck->SetCheckedProp(value == u"1");
    else if (SameText(key, u"ToFile")) PrintToFileCheck->SetCheckedProp(value == u"1");
  }
}

String TPrintDialogForm::Summary() {
  // Writes the keys ApplyScript reads, so a logged value can be replayed; the range is All when
  // neither the Pages nor the Selection radio is checked.
  const String range = PagesRadio->Checked() ? u"Pages" : SelectionRadio->Checked() ? u"Selection" : u"All";
  return u"Printer=" + PrinterCombo->Text() + u";Range=" + range + u";From=" + Trim(FromEdit->Text()) +
         u";To=" + Trim(ToEdit->Text()) + u";Copies=" + Trim(CopiesEdit->Text()) +
         u";Collate=" + (CollateCheck->Checked() ? u"1" : u"0") +
         u";ToFile=" + (PrintToFileCheck->Checked() ? u"1" : u"0");
}

void TPrintDialogForm::Apply(TPrintDialog& d) {
  // FromPage and ToPage change only with the page range; other ranges leave them as they were.
  if (PagesRadio->Checked()) {
    d.SetPrintRange(TPrintRange::prPageNums);
    d.SetFromPage(StrToInt(Trim(FromEdit->Text())));
    d.SetToPage(StrToInt(Trim(ToEdit->Text())));
  } else {
    d.SetPrintRange(SelectionRadio->Checked() ? TPrintRange::prSelection : TPrintRange::prAllPages);
  }
  d.SetCopies(StrToInt(Trim(CopiesEdit->Text())));
  d.SetCollate(CollateCheck->Checked());
  // A hidden file check leaves PrintToFile as the caller set it.
  if (PrintToFileCheck->Visible()) d.SetPrintToFile(PrintToFileCheck->Checked());
  const Integer index = PrinterCombo->ItemIndex();
  // The printer changes only when a listed one other than the current is chosen.
  if (index >= 0 && index != Printer()->PrinterIndex()) Printer()->SetPrinterIndex(index);
}

// ---- The component ----

TPrintDialog::TPrintDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

bool TPrintDialog::Execute() {
  // With no printers the call shows a message and returns false before any form is made.
  if (Printer()->Printers()->Count() == 0) {
    MessageDlg(u"There is no default printer currently selected", mtError, {mbOK}, 0);
    return false;
  }
  ui::RegisterDialogLayouts();
  RegisterClass(TPrintDialogForm::StaticClass());
  ui::TDialogRecord rec(u"PrintDialog", PT(TPlatformText::PrintDlgCaption), String());
  Integer result = 0;
  String script;
  // A waiting scripted answer supplies the result and, through ApplyScript, the control values.
  rec.Scripted = ui::TakeScriptedAnswer(rec, result, script);
  TFreePtr<TPrintDialogForm> form(Create<TPrintDialogForm>(Application));
  form->Fill(*this);
  const std::optional<TModalResult> answer = ui::DialogAnswer(rec.Scripted, result);
  // Scripted values are set after Fill so they override the component's own.
  if (rec.Scripted) form->ApplyScript(script);
  // OnShow fires before the form runs and OnClose after the run is logged, whatever the answer.
  if (OnShow) OnShow(this);
  const TModalResult r = form->Run(answer);
  rec.Result = r;
  rec.Value = form->Summary();
  ui::LogDialog(rec);
  if (OnClose) OnClose(this);
  if (r != mrOk) return false;
  // Only OK hands the choice back; any other answer leaves the component's properties untouched.
  form->Apply(*this);
  return true;
}
