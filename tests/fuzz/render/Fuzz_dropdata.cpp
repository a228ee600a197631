// What other programs drop: toolkit targets and bytes made into formats,
// then read as the grid's drop target reads them (texts, rich text, the
// column, the DROPFILES list), every read within its block; file lists of
// any bytes; and what a drag of the same data would offer other programs.
#include <cstring>

#include "gridlib/render/qyrdd.h"
#include "platform/ui/dragdrop/ExternalDrag.h"
#include "tests/fuzz/render/FuzzText.h"
#include "tests/support_ui/ForeignData.h"

namespace {

class Target : public TQYRDropTarget {
 protected:
  void DropFiles(TPoint, TStrings* F) override { fuzz::Check(F->Count() >= 0); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The bytes split at 0x1F bytes into target names and contents.
  static const char* names[] = {"text/uri-list", "text/plain", "text/plain;charset=utf-8", "UTF8_STRING",
                                "text/rtf", "text/richtext", "image/png"};
  std::vector<std::pair<std::string, std::string>> offered;
  std::string cur;
  std::size_t field = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0x1F) {
      offered.emplace_back(names[field % 7], cur);
      cur.clear();
      ++field;
    } else {
      cur.push_back(static_cast<char>(data[i]));
    }
  }
  offered.emplace_back(names[field % 7], cur);
  const ui::TExternalClipboard formats = ui::ExternalDropFormats(offered);

  TComPtr<testsupport::TForeignData> d(new testsupport::TForeignData);
  for (const auto& item : formats.Items)
    d->Offers.push_back({item.Format ? item.Format : RegisterClipboardFormat(item.Name), item.Bytes});
  // The raw bytes as each format too: blocks without terminators.
  const std::string raw(reinterpret_cast<const char*>(data), size);
  for (UINT f : {CF_HDROP, CF_UNICODETEXT, RTFDropFormat(), ColumnDropFormat()}) d->Offers.push_back({f, raw});
  SetAcceptRTFDrop(size % 2);
  TComPtr<Target> t(new Target);
  t->SetAcceptCols(size % 3 == 0);
  DWORD e = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  t->DragEnter(d.get(), 0, POINTL{}, &e);
  e = DROPEFFECT_COPY;
  t->Drop(d.get(), 0, POINTL{}, &e);

  for (const auto& offer : ui::OutgoingDragOffers(d.get())) fuzz::Check(!offer.second.empty());

  auto* inspect = Create<TEnumFormats>(d.get());
  inspect->Text();
  inspect->RTF();
  inspect->Col();
  inspect->ReadFiles();
  inspect->Free();
  auto* files = Create<TStringList>();
  ReadDropFiles(data, size, files);
  for (Integer i = 0; i < files->Count(); ++i) fuzz::Check(!files->Strings(i).empty());
  files->Free();
  return 0;
}
