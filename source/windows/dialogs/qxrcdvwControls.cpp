// The record view's small classes: the label of a check-box row, the
// data-aware check box beside it, the memo editor with its memo dialog,
// and the spacing and margin objects of the layouts.
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "source/windows/dialogs/Qxmemo.h"
#include "source/windows/dialogs/qxrcdvw.h"
#include "source/windows/foundation/QxByName.h"

// ---- TqxLabel -------------------------------------------------------------------------------

TqxLabel::TqxLabel(TComponent* AOwner) : TLabel(AOwner) {}

// After the normal paint, a dotted one-pixel outline is drawn round the client area while
// FocusControl has focus. The clear brush keeps the text visible. The check box repaints its label
// on enter and exit, so the outline appears and disappears with focus.
void TqxLabel::Paint() {
  TLabel::Paint();
  TWinControl* control = FocusControl();
  if (!control || !control->Focused()) return;
  TCanvas* canvas = Canvas();
  canvas->Pen()->SetColor(TColor(0x808080));
  canvas->Pen()->SetStyle(TPenStyle::psDot);
  canvas->Pen()->SetWidth(1);
  canvas->Brush()->SetStyle(TBrushStyle::bsClear);
  canvas->Rectangle(ClientRect());
}

// ---- TqxDBCheckBox -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TqxDBCheckBox)
  MESSAGE_HANDLER(CM_ENTER, CMEnter)
  MESSAGE_HANDLER(CM_EXIT, CMExit)
END_MESSAGE_MAP

void TqxDBCheckBox::SetLabelControl(TqxLabel* Value) {
  // Setting the same label again returns early. Otherwise the free notification moves to the new
  // label, so Notification can clear the pointer when that label is freed.
  if (FLabelControl == Value) return;
  if (FLabelControl) FLabelControl->RemoveFreeNotification(this);
  FLabelControl = Value;
  if (Value) Value->FreeNotification(this);
}

void TqxDBCheckBox::Notification(TComponent* AComponent, TOperation Operation) {
  TDBCheckBox::Notification(AComponent, Operation);
  // Once the label is freed, the pointer is cleared and RepaintLabel does nothing.
  if (Operation == TOperation::opRemove && AComponent == FLabelControl) FLabelControl = nullptr;
}

void TqxDBCheckBox::RepaintLabel() {
  if (FLabelControl) FLabelControl->Invalidate();
}

void TqxDBCheckBox::CMEnter(TMessage& Message) {
  // The inherited handler runs first, so the focus has already changed when the label repaints and
  // checks Focused.
  InheritedMessage(Message);
  RepaintLabel();
}

void TqxDBCheckBox::CMExit(TMessage& Message) {
  InheritedMessage(Message);
  RepaintLabel();
}

// ---- TqxDBEditMemo -----------------------------------------------------------------------------

TqxDBEditMemo::TqxDBEditMemo(TComponent* AOwner) : TqxDBCustomEdit(AOwner) {
  // The layout sets the size, not the text. Enter gives a new line, long lines wrap, and entering
  // does not select all the text; the published defaults below match these.
  SetAutoSize(false);
  SetWantReturns(true);
  SetWordWrap(true);
  SetAutoSelect(false);
}

void TqxDBEditMemo::KeyDown(Word& Key, TShiftState Shift) {
  TqxDBCustomEdit::KeyDown(Key, Shift);
  // F2 opens the memo dialog only when the data source has a dataset that holds the bound field.
  // Otherwise the key passes on unchanged; when handled, it is cleared.
  if (Key != VK_F2) return;
  TDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
  if (!dataSet || !dataSet->FindField(DataField())) return;
  OpenMemoDialog();
  Key = 0;
}

void TqxDBEditMemo::OpenMemoDialog() {
  // DataSource, its dataset and the field are not checked again here; KeyDown has already checked
  // them.
  TDataSet* dataSet = DataSource()->DataSet();
  TField* field = dataSet->FindField(DataField());
  // What was typed reaches the field before the dialog reads it; a value
  // the field refuses raises here, with the text kept in the editor.
  if (Modified()) UpdateRecord();
  // TFreePtr frees the popup when this method ends, on a throw too. The popup is owned by this
  // edit.
  TFreePtr<TqxMemoDialogPopup> popup(Create<TqxMemoDialogPopup>(this));
  popup->SetDataSource(DataSource());
  popup->SetDataField(field->FieldName());
  popup->SetCaption(field->FieldName());
  // MemoControl and Field are read back by DoInitDialog when the dialog starts.
  popup->MemoControl = this;
  popup->Field = field;
  // The read-only table case is checked by class name and property name. Either it or a read-only
  // field adds mViewOnly to the attributes the popup already has.
  const bool readOnlyTable = qxIsKindOfNamed(dataSet, u"TTable") && qxGetReadOnlyProp(dataSet);
  if (field->ReadOnly() || readOnlyTable)
    popup->SetMemoAttributes(popup->MemoAttributes() + TqxMemoAttribute::mViewOnly);
  popup->Execute();
}

// ---- TqxMemoDialogPopup ------------------------------------------------------------------------

void TqxMemoDialogPopup::DoInitDialog() {
  // The caret position is copied from the edit with an empty selection, together with the edit's
  // font. The caption then becomes the field's display label, replacing the field name set by
  // OpenMemoDialog.
  if (!Form) return;
  if (MemoControl) {
    Form->Memo->SetSelStart(MemoControl->SelStart());
    Form->Memo->SetSelLength(0);
    Form->Memo->SetFont(MemoControl->Font());
  }
  if (Field) Form->SetCaption(Field->DisplayLabel());
}

// ---- Spacing and margins -----------------------------------------------------------------------

void TqxLayoutSpacing::SetValue(Integer& Field, Integer Value) {
  // Equal values change nothing. A new value triggers a re-layout only at design time with a
  // visible owner: the owner is sent WM_SIZE with its current width and height.
  if (Field == Value) return;
  Field = Value;
  auto* owner = dynamic_cast<TWinControl*>(Owner);
  if (!owner || !owner->ComponentState().Contains(TComponentStateItem::csDesigning) || !owner->Showing()) return;
  SendMessageW(owner->Handle(), WM_SIZE, SIZE_RESTORED,
               MAKELPARAM(static_cast<Word>(owner->Width()), static_cast<Word>(owner->Height())));
}

void TqxVertEditSpacing::Assign(TPersistent* Source) {
  auto* from = dynamic_cast<TqxVertEditSpacing*>(Source);
  // Values are copied through the setters, so each one goes through SetValue. A source of another
  // class is left to TPersistent::Assign.
  if (!from) return TPersistent::Assign(Source);
  SetBetweenLabelEdit(from->BetweenLabelEdit());
  SetBetweenRow(from->BetweenRow());
}

void TqxHorzEditSpacing::Assign(TPersistent* Source) {
  auto* from = dynamic_cast<TqxHorzEditSpacing*>(Source);
  if (!from) return TPersistent::Assign(Source);
  SetBetweenLabelEdit(from->BetweenLabelEdit());
  SetBetweenEditsInRow(from->BetweenEditsInRow());
  SetBetweenRow(from->BetweenRow());
  SetLabelIndent(from->LabelIndent());
}

// Both views get AOwner as their owner, so SetValue looks at that component. They are deleted in
// the destructor.
TqxEditSpacing::TqxEditSpacing(TComponent* AOwner)
    : FHorizontalView(new TqxHorzEditSpacing(AOwner)), FVerticalView(new TqxVertEditSpacing(AOwner)) {}

TqxEditSpacing::~TqxEditSpacing() {
  delete FHorizontalView;
  delete FVerticalView;
}

// The views are filled in place rather than replaced, so the pointers this object owns stay the
// same.
void TqxEditSpacing::Assign(TPersistent* Source) {
  auto* from = dynamic_cast<TqxEditSpacing*>(Source);
  if (!from) return TPersistent::Assign(Source);
  FHorizontalView->Assign(from->HorizontalView());
  FVerticalView->Assign(from->VerticalView());
}

// Copied through the setters, like the spacing classes, so each offset goes through SetValue.
void TqxMargin::Assign(TPersistent* Source) {
  auto* from = dynamic_cast<TqxMargin*>(Source);
  if (!from) return TPersistent::Assign(Source);
  SetLeftOffset(from->LeftOffset());
  SetRightOffset(from->RightOffset());
  SetTopOffset(from->TopOffset());
  SetBottomOffset(from->BottomOffset());
}

// ---- Type information ----------------------------------------------------------------------------

namespace {
// TqxLabel publishes nothing of its own.
void PublishLabel(TClassInfo&) {}

TqxLabel* GetLabelControl(TqxDBCheckBox* c) { return c->LabelControl(); }
void SetLabelControl(TqxDBCheckBox* c, TqxLabel* v) { c->SetLabelControl(v); }
// LabelControl is read and written through these two functions, so a streamed value goes through
// SetLabelControl and its free notifications.
void PublishDBCheckBox(TClassInfo& ci) {
  TClassBuilder<TqxDBCheckBox> b(ci);
  b.Property(u"LabelControl", &GetLabelControl, &SetLabelControl);
}

// Published as the library's edit publishes them: the record view binds,
// frames and masks its controls by property name.
void PublishEditMemo(TClassInfo& ci) {
  using M = TqxCustomMaskEdit;
  using D = TqxDBCustomEdit;
  TClassBuilder<TqxDBEditMemo> b(ci);
  b.Property(u"DataField", &D::DataField, &D::SetDataField);
  b.Property(u"DataSource", &D::DataSource, &D::SetDataSource);
  b.Property(u"Frame", &M::Frame, &M::SetFrame);
  // Picture is written only when IsPictureStored says so.
  b.Property(u"Picture", &D::GetPicture, &D::SetPicture).Stored(&D::IsPictureStored);
  b.Property(u"ReadOnly", &D::ReadOnly, &D::SetReadOnly).Default(false);
  // The defaults for WantReturns and WordWrap match what the constructor sets, so unchanged values
  // are not written out.
  b.Property(u"WantReturns", &M::WantReturns, &M::SetWantReturns).Default(true);
  b.Property(u"WordWrap", &M::WordWrap, &M::SetWordWrap).Default(true);
}

void PublishVert(TClassInfo& ci) {
  using S = TqxVertEditSpacing;
  TClassBuilder<S> b(ci);
  // Values equal to these defaults are not written when streaming.
  b.Property(u"BetweenLabelEdit", &S::BetweenLabelEdit, &S::SetBetweenLabelEdit).Default(5);
  b.Property(u"BetweenRow", &S::BetweenRow, &S::SetBetweenRow).Default(2);
}

void PublishHorz(TClassInfo& ci) {
  using S = TqxHorzEditSpacing;
  TClassBuilder<S> b(ci);
  b.Property(u"BetweenLabelEdit", &S::BetweenLabelEdit, &S::SetBetweenLabelEdit).Default(1);
  b.Property(u"BetweenEditsInRow", &S::BetweenEditsInRow, &S::SetBetweenEditsInRow).Default(5);
  b.Property(u"BetweenRow", &S::BetweenRow, &S::SetBetweenRow).Default(2);
  b.Property(u"LabelIndent", &S::LabelIndent, &S::SetLabelIndent).Default(1);
}

void PublishEditSpacing(TClassInfo& ci) {
  using S = TqxEditSpacing;
  TClassBuilder<S> b(ci);
  b.Property(u"HorizontalView", &S::HorizontalView, &S::SetHorizontalView);
  b.Property(u"VerticalView", &S::VerticalView, &S::SetVerticalView);
}

void PublishMargin(TClassInfo& ci) {
  using S = TqxMargin;
  TClassBuilder<S> b(ci);
  // Each of the four offsets defaults to 5.
  b.Property(u"LeftOffset", &S::LeftOffset, &S::SetLeftOffset).Default(5);
  b.Property(u"RightOffset", &S::RightOffset, &S::SetRightOffset).Default(5);
  b.Property(u"TopOffset", &S::TopOffset, &S::SetTopOffset).Default(5);
  b.Property(u"BottomOffset", &S::BottomOffset, &S::SetBottomOffset).Default(5);
}
}  // namespace

// Each class is tied to its parent class. Every one has a publish function except
// TqxMemoDialogPopup and TqxLayoutSpacing.
IMPLEMENT_CLASS_WITH(TqxLabel, TLabel, PublishLabel)
IMPLEMENT_CLASS_WITH(TqxDBCheckBox, TDBCheckBox, PublishDBCheckBox)
IMPLEMENT_CLASS_WITH(TqxDBEditMemo, TqxDBCustomEdit, PublishEditMemo)
IMPLEMENT_CLASS(TqxMemoDialogPopup, TqxMemoDialog)
IMPLEMENT_CLASS(TqxLayoutSpacing, TPersistent)
IMPLEMENT_CLASS_WITH(TqxVertEditSpacing, TqxLayoutSpacing, PublishVert)
IMPLEMENT_CLASS_WITH(TqxHorzEditSpacing, TqxLayoutSpacing, PublishHorz)
IMPLEMENT_CLASS_WITH(TqxEditSpacing, TPersistent, PublishEditSpacing)
IMPLEMENT_CLASS_WITH(TqxMargin, TqxLayoutSpacing, PublishMargin)

namespace qxdialogs {
void RegisterRecordViewControlClasses() {
  // The eight classes are registered so streaming can create them by name.
  RegisterClasses({TqxLabel::StaticClass(), TqxDBCheckBox::StaticClass(), TqxDBEditMemo::StaticClass(),
                   TqxMemoDialogPopup::StaticClass(), TqxVertEditSpacing::StaticClass(),
                   TqxHorzEditSpacing::StaticClass(), TqxEditSpacing::StaticClass(), TqxMargin::StaticClass()});
}
}  // namespace qxdialogs
