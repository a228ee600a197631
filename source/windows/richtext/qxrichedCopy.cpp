// Copies of rich text between two rich edits (through memory or through a
// temporary file) and the appending of one rich edit's text to another.
//
// Both copies run with the hourglass and SkipChange set, and put both back
// on every path. The temporary file is deleted whatever happens after it
// was made; a raised MaxLength is lowered again, also when loading fails.
#include "platform/core/FileUtils.h"
#include "platform/core/Object.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "source/windows/richtext/qxriched.h"
#include "source/windows/richtext/qxrichedPrintInternal.h"
#include "source/windows/richtext/qxrichedWindowInternal.h"

using namespace qxrichtext;

void TqxCustomRichEdit::CopyRichEditTo(TCustomRichEdit* Dest) {
  TBusyCursor busy;
  TKeepValue<bool> skip(SkipChange, true);
  TField* field = GetField();
  if (field && !IsMemoLoaded()) {
    // The blob is the text: the destination reads it straight, or this
    // control loads it first.
    if (auto* rich = DynCast<TqxCustomRichEdit>(Dest)) {
      rich->CopyRichEditFromBlob(field);
      return;
    }
    CopyRichEditFromBlob(field);
  }
  TStrings* source = TCustomRichEdit::Lines();
  TStrings* target = Dest->TCustomRichEdit::Lines();
  if (FRichEditCopyMethod == TqxRichEditCopyMethod::recmByTempFile) {
    String name;
    if (!qxRichEditTempFileName(name)) {
      busy.Restore();
      ShowMessage(u"Fail to create temporary file.");
      return;
    }
    try {
      source->SaveToFile(name);
      target->LoadFromFile(name);
    } catch (...) {
      DeleteFile(name);
      throw;
    }
    DeleteFile(name);
    return;
  }
  TFreePtr<TqxRichMemoryStream> ms(new TqxRichMemoryStream);
  source->SaveToStream(ms.get());
  ms->SetPosition(0);
  // A text as long as the limit loads whole: the load may take one more.
  const Integer max = Dest->MaxLength();
  if (max > 0) Dest->SetMaxLength(max + 1);
  try {
    target->LoadFromStream(ms.get());
  } catch (...) {
    if (max > 0) Dest->SetMaxLength(max);
    throw;
  }
  if (max > 0) Dest->SetMaxLength(max);
}

void TqxCustomRichEdit::AppendRichEditFrom(TCustomRichEdit* Source) {
  if (!Source) return;
  auto* from = As<TqxCustomRichEdit>(Source);
  from->SetPlainText(false);
  TFreePtr<TqxRichMemoryStream> ms(new TqxRichMemoryStream);
  from->TCustomRichEdit::Lines()->SaveToStream(ms.get());
  ms->SetPosition(0);
  SetSelLength(0);
  SetSelStart(TextLength(this));
  StreamIn(ms.get(), true, nullptr);
}
