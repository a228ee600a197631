// TqxDBRichEdit's field binding: loading, the data link's handlers,
// writing back, read-only rules, the grid's entry.
#include "platform/db/DataLinks.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/ui/Forms.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/grid/Qxdbgrid.h"
#include "source/windows/richtext/qxriched.h"
#include "source/windows/richtext/qxrichedInternal.h"

namespace {

using qxrichtext::TKeepValue;

// Callers use a null result as the test that a field is not a blob.
TBlobField* AsBlob(TField* F) { return DynCast<TBlobField>(F); }

}  // namespace

TField* TqxDBRichEdit::GetField() { return FDataLink ? FDataLink->Field() : nullptr; }

// ---- Loading ---------------------------------------------------------------------------------

// Protected text loads too: a handler allowing every change stands in for
// the control's own while the field's content goes in.
void TqxDBRichEdit::LoadMemo() {
  TField* field = GetField();
  // The load happens only once per binding, and only for blob fields. Plain fields are written as
  // text in DataChange instead.
  if (!field || FMemoLoaded || !AsBlob(field)) return;
  // While SkipChange is held true, Change neither starts editing nor marks the link modified for
  // the text being loaded.
  TKeepValue<bool> skip(SkipChange, true);
  TBusyCursor busy;
  TFreePtr<TRichProtectClass> allow(new TRichProtectClass);
  {
    TKeepValue<TRichEditProtectChange> protect(
        OnProtectChange, TRichEditProtectChange(allow.get(), &TRichProtectClass::RichProtectChange));
    // This is set before the content goes in and stays true even when the load fails.
    // EditingChange below then sees the memo as loaded.
    FMemoLoaded = true;
    try {
      if (qxrichtext::IsWideMemo(field)) {
        TStringStream text(field->AsString());
        Lines()->LoadFromStream(&text);
      } else {
        CopyRichEditFromBlob(field);
      }
      // An empty field would otherwise keep numbering, alignment and colour left from earlier
      // text. The copy painted for a grid cell is left alone.
      if (!qxIsInGridPaintCopy(this) && field->AsString().empty()) {
        Paragraph()->SetNumbering(TNumberingStyle::nsNone);
        Paragraph()->SetAlignment(TAlignment::taLeftJustify);
        DefAttributes()->SetColor(Font()->Color());
      }
    } catch (EOutOfResources& e) {
      // The resource error's message, in parentheses, becomes the text, so the failure shows in
      // the control.
      TCustomRichEdit::Lines()->SetText(u"(" + e.Message + u")");
    }
  }
  busy.Restore();
  // Now that FMemoLoaded is true, the control becomes writable if the link is editing.
  EditingChange(this);
  // Clearing Modified keeps WriteFieldData from writing the just-loaded content back.
  SetModified(false);
}

void TqxDBRichEdit::DataChange(TObject* Sender) {
  (void)Sender;
  TField* field = GetField();
  if (!field) {
    TKeepValue<bool> skip(SkipChange, true);
    // With no field, the design view shows the component's name and run time shows nothing.
    Lines()->SetText(qxIsDesigning(this) ? Name() : String());
    FMemoLoaded = false;
    return;
  }
  if (!AsBlob(field)) {
    FMemoLoaded = false;
    {
      TKeepValue<bool> skip(SkipChange, true);
      // A focused, modifiable control shows the field's edit text; otherwise it shows the display
      // text.
      Lines()->SetText(FFocused && FDataLink->CanModify() ? field->Text() : field->DisplayText());
    }
    // Only after the text is in does the plain field count as loaded, so edits from here on reach
    // the link.
    FMemoLoaded = true;
    return;
  }
  // A blob is loaded only with AutoDisplay, or while editing an already loaded memo. Otherwise it
  // shows its label in parentheses, e.g. "(Notes)", and stays unloaded.
  if (FAutoDisplay || (FDataLink->Editing() && FMemoLoaded)) {
    // The control's own entry into edit mode changes nothing: the value
    // saved then equals the field's.
    if (FDataSave.empty() || FDataSave != field->AsString()) {
      FMemoLoaded = false;
      // A hidden control stays unloaded until a later change finds it visible.
      if (Visible()) LoadMemo();
    }
  } else {
    FMemoLoaded = false;
    TKeepValue<bool> skip(SkipChange, true);
    Lines()->SetText(u"(" + field->DisplayLabel() + u")");
  }
}

void TqxDBRichEdit::EditingChange(TObject* Sender) {
  (void)Sender;
  // The text is writable only while the link edits and the memo is loaded, so a "(label)"
  // placeholder can never be typed into.
  if (GetField()) TCustomEdit::SetReadOnly(!(FDataLink->Editing() && FMemoLoaded));
}

void TqxDBRichEdit::UpdateData(TObject* Sender) { WriteFieldData(Sender); }

// ---- Writing back ----------------------------------------------------------------------------

void TqxDBRichEdit::WriteFieldData(TObject* Sender) {
  (void)Sender;
  TField* field = GetField();
  // Unmodified or unloaded text is never written, which keeps placeholders and error messages out
  // of the field.
  if (!field || !Modified() || !FMemoLoaded) return;
  if (auto* blob = AsBlob(field)) {
    if (qxrichtext::IsWideMemo(blob)) {
      TStringStream text;
      Lines()->SaveToStream(&text);
      blob->SetAsString(text.DataString());
    } else {
      blob->Assign(Lines());
    }
  } else {
    field->SetAsString(TCustomRichEdit::Text());
  }
}

void TqxDBRichEdit::BeginEditing() {
  TField* field = GetField();
  if (!field || FDataLink->Editing()) return;
  try {
    // The current content is kept only for the duration of Edit, for DataChange's comparison.
    if (AsBlob(field)) FDataSave = field->AsString();
    TDataSource* source = FDataLink->DataSource();
    // Edit is requested only from browse state and only when the source allows automatic editing.
    if (source && source->State() == TDataSetState::dsBrowse && source->AutoEdit()) FDataLink->Edit();
  } catch (...) {
    // The saved value is cleared on failure too, so a later DataChange compares against nothing
    // and reloads.
    FDataSave.clear();
    throw;
  }
  FDataSave.clear();
  // Inside a grid, entering edit mode also flags the link modified.
  if (qxParentIsGrid(this) && !GetReadOnly() && FDataLink->Editing()) FDataLink->Modified();
}

// ---- Read-only rules and the binding's properties -----------------------------------------------

bool TqxDBRichEdit::GetReadOnly() {
  TField* field = GetField();
  // An unbound control keeps the base class's own read-only flag.
  if (!field && DataField().empty()) return TqxCustomRichEdit::GetReadOnly();
  if (FDataLink->ReadOnly()) return true;
  TDataSet* set = FDataLink->DataSet();
  // At design time, or with no field or dataset, the control is writable. Otherwise it is
  // read-only when the dataset cannot change or the field is read-only.
  if (qxIsDesigning(this) || !field || !set) return false;
  return set->CanModify() ? field->ReadOnly() : true;
}

String TqxDBRichEdit::DataField() const { return FDataLink->FieldName(); }

void TqxDBRichEdit::SetDataField(const String& Value) {
  if (!Value.empty()) {
    // A new field name locks the text until EditingChange decides again for the bound field.
    if (Value != FDataLink->FieldName()) TCustomEdit::SetReadOnly(true);
    BoundMode = true;
  } else {
    TCustomEdit::SetReadOnly(GetReadOnly());
    BoundMode = false;
  }
  FDataLink->SetFieldName(Value);
}

TDataSource* TqxDBRichEdit::DataSource() const { return FDataLink->DataSource(); }

void TqxDBRichEdit::SetDataSource(TDataSource* Value) {
  FDataLink->SetDataSource(Value);
  if (Value) Value->FreeNotification(this);
}

bool TqxDBRichEdit::ReadOnly() const { return FDataLink->ReadOnly(); }

void TqxDBRichEdit::SetReadOnly(bool Value) {
  // The window's flag is set directly only when unbound; a bound control's flag comes from
  // EditingChange.
  if (!FDataLink->Field()) TCustomEdit::SetReadOnly(Value);
  FDataLink->SetReadOnly(Value);
}

void TqxDBRichEdit::SetAutoDisplay(bool Value) {
  if (!GetField() || FAutoDisplay == Value) {
    FAutoDisplay = Value;
    return;
  }
  FAutoDisplay = Value;
  // Switching AutoDisplay on loads the blob at once; switching it off leaves the loaded text.
  if (Value) LoadMemo();
}

void TqxDBRichEdit::SetController(TqxController* Value) {
  const bool changed = Value != FController;
  qxSetController(FController, Value, this);
  if (!changed || !Value) return;
  if (Value->Frame()) Frame()->Assign(Value->Frame());
  if (HandleAllocated()) RecreateWnd();
}

// A non-blob field is shown again in its edit or display form.
void TqxDBRichEdit::SetFocused(bool Value) {
  if (FFocused == Value) return;
  FFocused = Value;
  TField* field = GetField();
  // Resetting the link re-runs DataChange, which picks edit or display text from the new FFocused.
  if (field && !AsBlob(field)) FDataLink->Reset();
}

// ---- Platform notifications --------------------------------------------------------------------

void TqxDBRichEdit::Change() {
  if (ComponentState().Contains(TComponentStateItem::csDestroying) || !ChangeNotified()) return;
  if (isTransparentEffective() && !FFocused) {
    Frame()->RefreshTransparentText(false, true, false);
    TqxEditFrame* parentFrame = Parent() ? TqxEditFrame::Get(Parent()) : nullptr;
    if (Parent() && !(parentFrame && parentFrame->Transparent())) Parent()->Update();
  }
  // Only user edits of loaded, writable text start editing; loads and reparenting are skipped
  // through the two flags.
  if (GetField() && FMemoLoaded && !SkipChange && !InParentChanging && !GetReadOnly()) {
    BeginEditing();
    FDataLink->Modified();
  }
  TqxCustomRichEdit::Change();
}

void TqxDBRichEdit::SetParent(TWinControl* AParent) {
  if (AParent == Parent()) {
    TqxCustomRichEdit::SetParent(AParent);
    return;
  }
  {
    // While the parent changes, Change leaves the link alone.
    TKeepValue<bool> changing(InParentChanging, true);
    TqxCustomRichEdit::SetParent(AParent);
  }
  // After reparenting, the memo counts as unloaded, so edits and writes wait for a new load.
  FMemoLoaded = false;
}

void TqxDBRichEdit::CreateWnd() {
  // The flag is read before the base call and the field is shown again afterwards.
  const bool reloading = UseReloadStream && ReloadStream;
  TqxCustomRichEdit::CreateWnd();
  if (reloading && GetField()) DataChange(this);
}

bool TqxDBRichEdit::ExecuteAction(TBasicAction* Action) {
  return TqxCustomRichEdit::ExecuteAction(Action) || (FDataLink && FDataLink->ExecuteAction(Action));
}

bool TqxDBRichEdit::UpdateAction(TBasicAction* Action) {
  return TqxCustomRichEdit::UpdateAction(Action) || (FDataLink && FDataLink->UpdateAction(Action));
}

void TqxDBRichEdit::CMGetDataLink(TMessage& Message) {
  // With a link but no resolved field, the result is 0.
  Message.Result = !FDataLink || GetField() ? reinterpret_cast<LRESULT>(FDataLink) : 0;
}

// ---- The grid's entry ------------------------------------------------------------------------------

void TqxDBRichEdit::LoadLinesFromStream(TStream* Stream) { Lines()->LoadFromStream(Stream); }

void TqxDBRichEdit::AssignLinesFromField(TField* Field) { Lines()->Assign(Field); }

String TqxDBRichEdit::Text() { return TCustomRichEdit::Text(); }

void TqxDBRichEdit::SetOnProtectChange(const TqxRichProtectChangeEvent& Handler) { OnProtectChange = Handler; }
