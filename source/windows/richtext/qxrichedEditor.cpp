// The rich edit's editor launch: Execute opens the editor window on a copy
// of the control's text and, on OK, copies the result back into the
// control or its field.
#include "platform/core/SysUtils.h"
#include "platform/db/Fields.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Forms.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/qxTrackIcon.h"
#include "source/windows/richtext/qxrich.h"
#include "source/windows/richtext/qxriched.h"
#include "source/windows/richtext/qxrichedInternal.h"

namespace {

// At design time the window shows every part: the options from
// reoShowLoad to reoShowJustifyButton.
TqxRichEditOptions DesignEditorOptions() {
  TqxRichEditOptions options;
  for (auto o = static_cast<Integer>(TqxRichEditOption::reoShowLoad);
       o <= static_cast<Integer>(TqxRichEditOption::reoShowJustifyButton); ++o)
    options += static_cast<TqxRichEditOption>(o);
  return options;
}

// The ruler of the window: below the format bar, as wide as the window
// (in printer-width layout as wide as the printable page), 25 pixels high
// at 96 pixels per inch and less, else 27.
TqxRulerPanel* MakeRuler(TqxCustomRichEdit* Owner, TqxRichEditForm* Form) {
  auto* ruler = Create<TqxRulerPanel>(Owner);
  ruler->SetParent(Form);
  Form->RulerPanel = ruler;
  ruler->SetTop(Form->FormatBar->Top() + Form->FormatBar->Height() + 10);
  ruler->SetHeight(Form->PixelsPerInch() < 97 ? 25 : 27);
  // Aligned once for the bounds the alignment gives, then laid out by hand.
  ruler->SetAlign(TAlign::alTop);
  ruler->SetAlign(TAlign::alNone);
  ruler->SetBevelOuter(TBevelCut::bvNone);
  qxrichtext::FitRulerRect(ruler);
  if (Owner->EffectiveEditWidth() == TqxRichEditWidth::rewPrinterSize) ruler->UpdateSize(Owner);
  else ruler->SetWidth(Form->Width());
  qxrichtext::FitRulerRect(ruler);
  // The markers: the left indent and the right indent below the scale,
  // the first-line indent above it.
  auto marker = [&](const Char* Bitmap) {
    auto* icon = Create<TqxTrackIcon>(Owner);
    icon->SetParent(ruler);
    icon->OnEndDrag = TNotifyEvent(ruler, &TqxRulerPanel::UpdateRulerProp);
    icon->SetBitmapName(Bitmap);
    const Integer hw = icon->Width() / 2;
    icon->SetMinValue(ruler->RulerRect.Left - hw);
    icon->SetMaxValue(ruler->RulerRect.Right - hw);
    return icon;
  };
  TqxTrackIcon* left = ruler->LeftDragButton = marker(u"qxRulerUp");
  left->SetLeft(left->MinValue());
  left->SetTop(ruler->RulerRect.Bottom - left->Height() + 4);
  TqxTrackIcon* right = ruler->RightDragButton = marker(u"qxRulerUp");
  right->SetLeft(ruler->RulerRect.Right - right->Width() / 2);
  right->SetTop(left->Top());
  TqxTrackIcon* first = ruler->FirstLineDragButton = marker(u"qxRulerDown");
  first->SetLeft(ruler->RulerRect.Left - first->Width() / 2 + 10);
  first->SetTop(ruler->RulerRect.Top - 2);
  return ruler;
}

// The inner rich edit: of the caller's class (a TqxDBRichEdit when that
// class cannot make one), owned by and placed on the window.
TqxDBRichEdit* MakeInnerRichEdit(TqxCustomRichEdit* Caller, TqxRichEditForm* Form, Integer RulerHeight) {
  TqxDBRichEdit* inner = nullptr;
  if (TClass cls = Caller->ClassType(); cls->Factory && cls->InheritsFrom(TqxDBRichEdit::StaticClass()))
    inner = static_cast<TqxDBRichEdit*>(cls->Factory(Form));
  if (!inner) inner = Create<TqxDBRichEdit>(Form);
  inner->SetMSVersion(Caller->MSVersion());
  inner->SetOleOptions(Caller->OleOptions());
  inner->SetScrollBars(TScrollStyle::ssVertical);
  inner->SetWordWrap(Caller->WordWrap());
  inner->SetPrintPreviewCaption(Caller->PrintPreviewCaption());
  inner->SetParent(Form);
  inner->SetBounds(0, RulerHeight + 62, 595, 330);
  inner->SetHideSelection(false);
  inner->SetTabOrder(3);
  inner->SetWantTabs(true);
  inner->OnSelectionChange = TNotifyEvent(Form, &TqxRichEditForm::RichEdit1SelectionChange);
  inner->SetPopupOptions(
      TqxRichEditPopupOptions{TqxRichEditPopupOption::rpoPopupCut, TqxRichEditPopupOption::rpoPopupCopy,
                              TqxRichEditPopupOption::rpoPopupPaste, TqxRichEditPopupOption::rpoPopupFont,
                              TqxRichEditPopupOption::rpoPopupBullet, TqxRichEditPopupOption::rpoPopupParagraph});
  inner->SetEditorCaption(u"Edit Rich Text");
  inner->SetName(u"RichEdit1");
  Form->SetActiveControl(inner);
  Form->SetCaption(Caller->EditorCaption());
  return inner;
}

// The caller's settings on the inner rich edit.
void CopySettings(TqxCustomRichEdit* Caller, TqxDBRichEdit* Inner) {
  TFont* font = Caller->Font();
  Inner->Font()->Assign(font);
  TTextAttributes* def = Inner->DefAttributes();
  def->SetName(font->Name());
  def->SetStyle(font->Style());
  def->SetColor(font->Color());
  def->SetSize(font->Size());
  def->SetPitch(font->Pitch());
  Inner->SetPrintHeader(Caller->PrintHeader());
  Inner->SetPrintFooter(Caller->PrintFooter());
  Inner->OnPrintHeader = Caller->OnPrintHeader;
  Inner->OnPrintFooter = Caller->OnPrintFooter;
  Inner->SetWantReturns(true);
  Inner->SetWantTabs(true);
  Inner->SetMeasurementUnits(Caller->MeasurementUnits());
  Inner->OnInitDialog = Caller->OnInitDialog;
  Inner->OnSpellCheck = Caller->OnSpellCheck;
  Inner->SetPrintMargins(Caller->PrintMargins());
  Inner->SetEditWidth(Caller->EditWidth());
  Inner->SetPrintPageSize(Caller->PrintPageSize());
  Inner->SetHighlightColor(Caller->HighlightColor());
  if (Caller->EditorOptions().Contains(TqxRichEditOption::reoUseBackColor)) Inner->SetColor(Caller->Color());
  if (qxIsDesigning(Caller)) {
    Inner->SetEditorOptions(DesignEditorOptions());
    Inner->SetReadOnly(false);
  } else {
    Inner->SetEditorOptions(Caller->EditorOptions());
    Inner->SetReadOnly(Caller->GetReadOnly());
  }
  Inner->SetMaxLength(Caller->MaxLength());
  Inner->SetSelStart(Caller->SelStart());
  Inner->SetAutoURLDetect(Caller->AutoURLDetect());
  Inner->OnURLOpen = Caller->OnURLOpen;
}

// The window's place: the size from EditorPosition when given, the left
// and top from it when above 0, else centred in the work area.
void PlaceWindow(TqxCustomRichEdit* Caller, TqxRichEditForm* Form) {
  TRect area;
  qxGetWorkArea(area);
  TqxFormPosition* p = Caller->EditorPosition();
  if (p->Width() > 0) Form->SetWidth(p->Width());
  if (p->Height() > 0) Form->SetHeight(p->Height());
  const Integer ppi = Form->PixelsPerInch();
  Form->SetLeft(p->Left() < 1 ? area.Left + (area.Right - area.Left - qxScaleByPPI(Form->Width(), ppi)) / 2
                              : p->Left());
  Form->SetTop(p->Top() < 1 ? area.Top + (area.Bottom - area.Top - qxScaleByPPI(Form->Height(), ppi)) / 2 : p->Top());
}

}  // namespace

bool TqxCustomRichEdit::Execute() {
  TqxRichEditForm* form = nullptr;
  TqxDBRichEdit* inner = nullptr;
  TBusyCursor busy;
  auto cleanUp = [&] {
    DialogRichEdit = nullptr;
    RichEditForm = nullptr;
    busy.Restore();
    if (inner) inner->Lines()->Clear();
    if (form) form->Free();
  };
  bool accepted = false;
  try {
    form = Create<TqxRichEditForm>(Application);
    RichEditForm = form;
    LoadMemo();
    TqxRulerPanel* ruler = MakeRuler(this, form);
    inner = MakeInnerRichEdit(this, form, ruler->Height());
    form->RichEdit1 = inner;
    DialogRichEdit = inner;
    form->OrigRichEdit = this;
    CopySettings(this, inner);
    // At the printer's width the font dialog shows the faces both can use.
    if (inner->EffectiveEditWidth() == TqxRichEditWidth::rewPrinterSize && inner->FontDialog1)
      inner->FontDialog1->SetOptions(inner->FontDialog1->Options() + fdWysiwyg);
    PlaceWindow(this, form);
    DoCreateDialog(form);
    accepted = form->ShowModal() == mrOk;
    if (accepted && inner->Modified()) {
      // A plain-text control takes its edit back as text: the copy's rich
      // text markup would otherwise land in it, and in its field, as text.
      inner->SetPlainText(PlainText());
      BeginEditing();
      TField* field = GetField();
      auto* blob = DynCast<TBlobField>(field);
      if (blob && qxrichtext::IsWideMemo(blob)) {
        TStringStream text;
        inner->Lines()->SaveToStream(&text);
        blob->SetAsString(text.DataString());
      } else if (blob) {
        blob->Assign(inner->TCustomRichEdit::Lines());
      } else {
        // Without a field, and for a field that is not a blob (a VARCHAR),
        // the text comes back into the control, which writes a plain field
        // as its text.
        inner->CopyRichEditTo(this);
      }
      DoCloseDialog(form);
      SetModified(true);
    } else {
      DoCloseDialog(form);
    }
    if (accepted) {
      PrintMargins()->Assign(inner->PrintMargins());
      SetPrintPageSize(inner->PrintPageSize());
    }
  } catch (...) {
    cleanUp();
    throw;
  }
  cleanUp();
  return accepted;
}
