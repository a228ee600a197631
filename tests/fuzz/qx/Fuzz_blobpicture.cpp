// Any bytes stored in a picture blob, read the way a "Bitmap" cell reads
// them: through the field's blob stream, the graphic header skipped when
// it agrees, JPEG or BMP decoded. A blob either gives a picture of at least
// one pixel or leaves the bitmap empty; no reader's error gets out.
#include "platform/db/DBClient.h"
#include "source/windows/grid/Qxdbigrd.h"
#include "tests/fuzz/render/FuzzText.h"

using fuzz::Check;

namespace {

// The grid's blob reader is for its painters and descendants.
struct TBlobReader : TqxCustomDBGrid {
  using TqxCustomDBGrid::LoadBitmapFromBlob;
};

TClientDataSet* PictureSet() {
  static TClientDataSet* set = [] {
    auto* ds = new TClientDataSet(nullptr);
    ds->FieldDefs()->Add(u"PIC", TFieldType::ftBlob, 0);
    ds->CreateDataSet();
    ds->SetLogChanges(false);
    ds->Append();
    ds->Post();
    return ds;
  }();
  return set;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TClientDataSet* ds = PictureSet();
  TField* field = ds->FieldByName(u"PIC");
  ds->Edit();
  static_cast<TBlobField*>(field)->SetAsBytes(TBytes(data, size));
  ds->Post();
  TBitmap* b = Create<TBitmap>();
  b->SetSize(2, 2);
  const bool read = TBlobReader::LoadBitmapFromBlob(b, field);
  Check(read == (b->Width() >= 1 && b->Height() >= 1));
  Check(read || (b->Width() == 0 && b->Height() == 0));
  b->Free();
  return 0;
}
