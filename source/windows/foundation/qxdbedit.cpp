/*
 * Publishes the properties of the regular-expression mask and the picture to the class system, and
 * implements how the picture switches between its own fields and a data set's picture-mask entry.
 * Source decides afresh on every call whether the picture is data-set sourced, and the getters,
 * the setters and StoreInDataSet all start from it. Nothing is cached, so a change of the edit's
 * DataSource or DataField shows on the next access. SetPictureMask and SetAutoFill write the plain
 * field first and then mirror it into the data set's entry.
 */
#include "source/windows/foundation/qxdbedit.h"

#include "platform/core/Components.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/ui/Dialogs.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxLists.h"

static void PublishRegexMask(TClassInfo& ci) {
  TClassBuilder<TqxRegexMask> b(ci);
  b.Property(u"Mask", &TqxRegexMask::Mask, &TqxRegexMask::SetMask);
  b.Property(u"CaseSensitive", &TqxRegexMask::CaseSensitive, &TqxRegexMask::SetCaseSensitive).Default(true);
  b.Property(u"AllowInvalidExit", &TqxRegexMask::AllowInvalidExit, &TqxRegexMask::SetAllowInvalidExit)
      .Default(false);
  b.Property(u"ErrorMessage", &TqxRegexMask::ErrorMessage, &TqxRegexMask::SetErrorMessage);
}
IMPLEMENT_CLASS_WITH(TqxRegexMask, TPersistent, PublishRegexMask)

static void PublishDBPicture(TClassInfo& ci) {
  TClassBuilder<TqxDBPicture> b(ci);
  b.Property(u"PictureMaskFromDataSet", &TqxDBPicture::PictureMaskFromDataSet,
             &TqxDBPicture::SetPictureMaskFromDataSet)
      .Default(true);
  b.Property(u"PictureMask", &TqxDBPicture::PictureMask, &TqxDBPicture::SetPictureMask);
  b.Property(u"AutoFill", &TqxDBPicture::AutoFill, &TqxDBPicture::SetAutoFill).Default(true);
  b.Property(u"AllowInvalidExit", &TqxDBPicture::AllowInvalidExit, &TqxDBPicture::SetAllowInvalidExit)
      .Default(false);
}
IMPLEMENT_CLASS_WITH(TqxDBPicture, TPersistent, PublishDBPicture)

TqxRegexMask::TqxRegexMask(TComponent* Owner) : RelatedComponent(Owner) {}

void TqxRegexMask::Assign(TPersistent* Source) {
  // DynCast answers null for any other class, and that falls through to TPersistent::Assign.
  if (auto* other = DynCast<TqxRegexMask>(Source)) {
    FMask = other->FMask;
    FCaseSensitive = other->FCaseSensitive;
    FErrorMessage = other->FErrorMessage;
    return;
  }
  TPersistent::Assign(Source);
}

TqxDBPicture::TqxDBPicture(TComponent* Owner) : RelatedComponent(Owner) {}

void TqxDBPicture::Assign(TPersistent* Source) {
  if (auto* other = DynCast<TqxDBPicture>(Source)) {
    // The getters are read, not the fields, so the copy takes the values as they are answered now.
    FPictureMask = other->PictureMask();
    FAutoFill = other->AutoFill();
    return;
  }
  TPersistent::Assign(Source);
}

bool TqxDBPicture::Source(TDataSet*& DataSet, String& FieldName) const {
  // DataSet is cleared first, so every false answer leaves it null; FieldName is written only once
  // the data source has a data set.
  DataSet = nullptr;
  // The related component's class is tested by name, so a plain masked edit is never data-set
  // sourced.
  if (!FPictureMaskFromDataSet || !qxIsKindOfNamed(RelatedComponent, u"TqxDBCustomEdit")) return false;
  TDataSource* source = qxGetDataSourceProp(RelatedComponent);
  if (!source || !source->DataSet()) return false;
  FieldName = qxGetDataFieldProp(RelatedComponent);
  // An empty DataField, or a data set without a PictureMasks list, keeps the picture plain.
  if (FieldName.empty() || !qxGetPictureMasksProp(source->DataSet())) return false;
  DataSet = source->DataSet();
  return true;
}

bool TqxDBPicture::IsDatasetMask() const {
  TDataSet* dataSet;
  String field;
  return Source(dataSet, field);
}

String TqxDBPicture::PictureMask() const {
  TDataSet* dataSet;
  String field;
  if (!Source(dataSet, field)) return FPictureMask;
  String mask;
  bool autoFill, use;
  // The "use" flag and the entry's auto-fill flag are read but ignored here; only the mask is
  // answered.
  qxGetPictureMask(dataSet, field, true, mask, autoFill, use);
  return mask;
}

bool TqxDBPicture::AutoFill() const {
  TDataSet* dataSet;
  String field;
  if (!Source(dataSet, field)) return FAutoFill;
  String mask;
  bool autoFill, use;
  qxGetPictureMask(dataSet, field, true, mask, autoFill, use);
  // An entry without a mask gives no auto-fill flag of its own, so the plain field answers. For
  // example, an empty entry with the field true answers true.
  return mask.empty() ? FAutoFill : autoFill;
}

bool TqxDBPicture::AllowInvalidExit() const { return IsDatasetMask() ? false : FAllowInvalidExit; }

void TqxDBPicture::SetAllowInvalidExit(bool Value) {
  if (!IsDatasetMask()) FAllowInvalidExit = Value;
}

void TqxDBPicture::SetPictureMask(const String& Value) {
  TDataSet* dataSet;
  String field;
  // The refusal depends on the data set's own picture for the field (qxGetDBPicture), not on the
  // PictureMasks entry.
  if (Source(dataSet, field) && !qxGetDBPicture(dataSet, field).empty()) {
    MessageDlg(u"Picture mask already defined in Paradox table. ", mtWarning, TMsgDlgButtons{mbOK}, 0);
    // On refusal FPictureMask keeps its old value and nothing is written.
    return;
  }
  FPictureMask = Value;
  // Only the mask is written to the entry; its auto-fill flag stays as it was.
  StoreInDataSet(true, false);
}

void TqxDBPicture::SetAutoFill(bool Value) {
  FAutoFill = Value;
  StoreInDataSet(false, true);
}

void TqxDBPicture::StoreInDataSet(bool SetMask, bool SetAutoFill) {
  TDataSet* dataSet;
  String field;
  if (!Source(dataSet, field)) return;
  // Writes nothing when Source answers false, so a plain picture only changes its field.
  qxSetPictureMask(dataSet, field, FPictureMask, FAutoFill, true, SetMask, SetAutoFill, false);
  const TComponentState state = RelatedComponent->ComponentState();
  // The designer hears of the change only at design time and not while the form is being streamed
  // out.
  if (state.Contains(TComponentStateItem::csDesigning) && !state.Contains(TComponentStateItem::csWriting))
    qxNotifyDesignerModified(RelatedComponent);
}
