// Reads arbitrary bytes as a component record, as the grid reads a pasted
// clipboard block or a cell file. The reader must either read the record or
// raise EReadError; whatever it read must write and read back unchanged.
#include <algorithm>
#include <vector>

#include "../FuzzRecord.h"
#include "../FuzzTarget.h"
#include "platform/core/Filer.h"
#include "platform/core/Streams.h"

namespace {

std::vector<Byte> Save(TFzRecord* r) {
  TMemoryStream ms;
  WriteComponent(ms, r);
  const auto* p = static_cast<const Byte*>(ms.Memory());
  return std::vector<Byte>(p, p + ms.Size());
}

}  // namespace

FERROWICK_FUZZ_TARGET() {
  RegisterFuzzRecord();
  TMemoryStream in;
  in.WriteBuffer(Data, static_cast<Integer>(Size));
  in.SetPosition(0);
  TFzRecord first(nullptr);
  try {
    ReadComponent(in, &first);
  } catch (EReadError&) {
    return;  // damaged input is refused; nothing else may escape
  }
  if (in.Position() > in.Size()) FuzzFail("the reader went past the end of the stream");

  // What was read writes and reads back to the same bytes.
  std::vector<Byte> once;
  try {
    once = Save(&first);
  } catch (EWriteError&) {
    return;  // a name longer than a short string holds
  }
  TMemoryStream again;
  again.WriteBuffer(once.data(), static_cast<Integer>(once.size()));
  again.SetPosition(0);
  TFzRecord second(nullptr);
  try {
    ReadComponent(again, &second);
  } catch (EReadError& e) {
    // Names are written in UTF-8: half a surrogate pair becomes U+FFFD,
    // which a component name refuses. Nothing else may fail here.
    const Byte fffd[] = {0xEF, 0xBF, 0xBD};
    if (std::search(once.begin(), once.end(), fffd, fffd + 3) == once.end())
      FuzzFail("what was written does not read back: " + std::string(e.what()));
    return;
  }
  if (Save(&second) != once) FuzzFail("what was read back writes different bytes");
}
