// Internal to source/windows/richtext: one text converter's work in a child
// process (qxrtfconverter's bound). Each call forks a child that loads the
// library by path, looks up its ten entry points, initialises it for the
// window, does one thing (the probe, a recognition, an import, an export or
// fetching an error text), uninitialises and unloads it. The child is
// bounded in time (ConverterTimeLimit) and in what it sends back; the
// library is the runner's known-faulty library, so that under the sanitizers
// a fault inside it ends only the child while one in our code still fails.
//
// A child that crashes, hangs, is killed or sends more than allowed makes
// the call raise EqxRTFError naming the library and what ended it (the probe
// answers Loaded false instead). The calls' arguments, callbacks and codes
// hold inside the child as the converter interface has them; the transfer
// buffer and stream exist there only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/SysRoutines.h"

namespace qxrichtext {

// The ten entry points in their order; a bit each in an entry-point set.
enum TConverterEntry : unsigned {
  ceInitConverter32,
  ceUninitConverter,
  ceIsFormatCorrect32,
  ceForeignToRtf32,
  ceRtfToForeign32,
  ceRegisterApp,
  ceCchFetchLpszError,
  ceGetReadNames,
  ceGetWriteNames,
  ceRegisterConverter,
  ceCount
};
// The export names, "FRegisterConverter" for RegisterConverter.
const char* ConverterEntryName(TConverterEntry Entry);

struct TConverterProbe {
  bool Loaded = false;         // the library loaded (and the child answered)
  std::uint32_t Entries = 0;   // bit per TConverterEntry found
  std::int32_t InitResult = 0; // InitConverter32's answer (0 when not called)
};
TConverterProbe ProbeConverter(const String& LibPath, HWND Window);

// What a conversion answers: the 16-bit code, the converter's own text for
// it when the code is not 0 and the library has CchFetchLpszError (its
// 8-bit bytes, at most 256), and the RTF an import delivered.
struct TConverterResult {
  std::int16_t Code = 0;
  bool HasErrorText = false;
  std::string ErrorText;
  std::string Rtf;
};
TConverterResult RunForeignToRtf(const String& LibPath, HWND Window, const String& FilePath,
                                 const String& FormatClass);
// Rtf is handed to the converter in pieces of at most 16384 bytes.
TConverterResult RunRtfToForeign(const String& LibPath, HWND Window, const String& FilePath,
                                 const String& FormatClass, const std::string& Rtf);
bool RunIsFormatCorrect(const String& LibPath, HWND Window, const String& FilePath);
// CchFetchLpszError(Code, 256-byte buffer, 256) read as the interface
// allows (at most the count answered, up to the first zero).
std::string RunFetchErrorText(const String& LibPath, HWND Window, std::int16_t Code);

// The most bytes of RTF an import may deliver (more fails the import).
constexpr std::int64_t kMaxImportBytes = std::int64_t(256) << 20;
// Seconds a child may run (60 unless set; tests shorten it).
unsigned ConverterTimeLimit();
void SetConverterTimeLimit(unsigned Seconds);

}  // namespace qxrichtext
