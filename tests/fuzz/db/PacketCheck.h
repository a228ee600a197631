// What the data packet targets check for any packet a client data set
// loads: every value reads as text and display text, and the rows save and
// load back to the same packet, in the binary and in the XML form.
#pragma once

#include <string>
#include <vector>

#include "../FuzzTarget.h"
#include "platform/core/Streams.h"
#include "platform/db/DBClient.h"

namespace fuzzdb {

inline std::vector<Byte> Saved(TClientDataSet& Cds, TDataPacketFormat Format) {
  TMemoryStream out;
  Cds.SaveToStream(&out, Format);
  const auto* p = static_cast<const Byte*>(out.Memory());
  return std::vector<Byte>(p, p + out.Size());
}

inline void Load(TClientDataSet& Cds, const Byte* Data, std::size_t Size) {
  TMemoryStream in;
  in.WriteBuffer(Data, static_cast<Integer>(Size));
  in.SetPosition(0);
  Cds.LoadFromStream(&in);
}

inline void ReadEveryValue(TClientDataSet& Cds) {
  Integer rows = 0;
  for (Cds.First(); !Cds.Eof(); Cds.Next()) {
    ++rows;
    for (Integer i = 0; i < Cds.FieldCount(); ++i) {
      TField* f = Cds.Fields()->Fields(i);
      (void)f->AsVariant();
      (void)f->AsString();
      (void)f->DisplayText();
    }
  }
  if (rows != Cds.RecordCount()) FuzzFail("walking the rows does not visit RecordCount rows");
}

// Saves in Format, loads that and saves again: the same bytes.
inline void RoundTrip(TClientDataSet& Cds, TDataPacketFormat Format) {
  std::vector<Byte> once;
  try {
    once = Saved(Cds, Format);
  } catch (const EDBClient&) {
    // A character an XML packet cannot carry (a control character, half a
    // surrogate pair) is refused by the XML writer and only by it.
    if (Format == TDataPacketFormat::dfBinary) throw;
    return;
  }
  TClientDataSet again(nullptr);
  try {
    Load(again, once.data(), once.size());
  } catch (const EDBClient& e) {
    FuzzFail(std::string("a saved packet does not load: ") + e.what());
  }
  if (Saved(again, Format) != once) FuzzFail("a saved packet loads and saves different bytes");
}

inline void CheckPacket(const Byte* Data, std::size_t Size) {
  TClientDataSet cds(nullptr);
  try {
    Load(cds, Data, Size);
  } catch (const EDBClient&) {
    if (cds.Active()) FuzzFail("a refused packet left the set open");
    return;  // damaged packets are refused
  }
  ReadEveryValue(cds);
  RoundTrip(cds, TDataPacketFormat::dfBinary);
  RoundTrip(cds, TDataPacketFormat::dfXML);
}

}  // namespace fuzzdb
