// Any bytes a data-aware image meets: stored in its graphic field, or put
// on the clipboard as a device-independent bitmap by another program and
// pasted. Stored bytes never raise: they show a picture of at least one
// pixel or none, and the record is left alone. A pasted block either gives
// a picture that the field then holds (and that reads back at the same
// size), or raises EInvalidGraphic with the field as it was.
#include "../FuzzTarget.h"
#include "platform/core/Streams.h"
#include "platform/core/SysRoutines.h"
#include "platform/db/DBClient.h"
#include "platform/dbctrls/DBCtrls.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/codecs/Codecs.h"
#include "platform/ui/Clipbrd.h"

namespace {

struct Bench {
  TClientDataSet* Set;
  TDataSource* Source;
  TDBImage* Image;
};

Bench& Get() {
  static Bench b = [] {
    Bench n{};
    n.Set = new TClientDataSet(nullptr);
    n.Set->FieldDefs()->Add(u"PHOTO", TFieldType::ftBlob, 0);
    n.Set->CreateDataSet();
    n.Set->SetLogChanges(false);
    n.Set->Append();
    n.Set->Post();
    n.Source = new TDataSource(nullptr);
    n.Source->SetDataSet(n.Set);
    n.Image = new TDBImage(nullptr);
    n.Image->SetDataSource(n.Source);
    n.Image->SetDataField(u"PHOTO");
    return n;
  }();
  return b;
}

TBlobField* Photo() { return static_cast<TBlobField*>(Get().Set->FieldByName(u"PHOTO")); }

void CheckShown(TDBImage* Image) {
  TGraphic* g = Image->Picture()->Graphic();
  if (g && !g->Empty() && (g->Width() < 1 || g->Height() < 1)) FuzzFail("a picture without pixels");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("FERROWICK_UI", "headless", 0);
  return 0;
}

FERROWICK_FUZZ_TARGET() {
  Bench& b = Get();
  if (Size == 0) return;
  const bool paste = Data[0] & 1;
  const TBytes bytes(Data + 1, Size - 1);
  if (!paste) {
    b.Set->Edit();
    Photo()->SetAsBytes(bytes);
    b.Set->Post();  // the image reads the stored bytes
    CheckShown(b.Image);
    if (b.Set->State() != TDataSetState::dsBrowse) FuzzFail("showing a picture changed the record");
    return;
  }
  b.Set->Edit();
  Photo()->Clear();
  b.Set->Post();
  Clipboard()->SetBuffer(CF_DIB, bytes.Data(), static_cast<Integer>(bytes.Length()));
  try {
    b.Image->PasteFromClipboard();
  } catch (const EInvalidGraphic&) {
    if (!Photo()->IsNull()) FuzzFail("a refused paste wrote the field");
    b.Set->Cancel();
    return;
  }
  CheckShown(b.Image);
  TGraphic* g = b.Image->Picture()->Graphic();
  if (!g || g->Empty()) FuzzFail("a paste that did not raise gave no picture");
  if (Photo()->IsNull()) FuzzFail("a pasted picture did not reach the field");
  TBytesStream stored(Photo()->AsBytes());
  TPicture again;
  again.LoadFromStream(&stored);
  if (again.Width() != g->Width() || again.Height() != g->Height())
    FuzzFail("the stored picture reads back another size");
  b.Set->Post();
}
