#include "source/windows/richtext/qxrtfconverterrun.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/core/BoundedChild.h"
#include "platform/core/CodePages.h"
#include "platform/core/DynLib.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "source/windows/richtext/qxrtfconverter.h"

namespace qxrichtext {
namespace {

unsigned g_timeLimit = 60;

constexpr const char* kEntryNames[ceCount] = {
    "InitConverter32", "UninitConverter", "IsFormatCorrect32", "ForeignToRtf32", "RtfToForeign32",
    "RegisterApp",     "CchFetchLpszError", "GetReadNames",    "GetWriteNames",  "FRegisterConverter"};

constexpr std::uint32_t kRequired =
    (1u << ceInitConverter32) | (1u << ceIsFormatCorrect32) | (1u << ceForeignToRtf32);

// ---- The child's side -------------------------------------------------------------

// The library as the child holds it: the handle and the ten entry points
// (the four the program never calls are only looked up).
struct TLibrary {
  HMODULE Handle = 0;
  void* Entry[ceCount] = {};
  std::uint32_t Entries = 0;
  bool Initialised = false;

  template <class F>
  F Get(TConverterEntry e) const {
    return reinterpret_cast<F>(Entry[e]);
  }
  ~TLibrary() {
    if (Initialised && Entry[ceUninitConverter]) Get<TqxUninitConverter>(ceUninitConverter)();
    if (Handle) FreeLibrary(Handle);
  }
};

bool Load(TLibrary& lib, const String& path) {
  lib.Handle = LoadLibrary(path);
  if (!lib.Handle) return false;
  for (unsigned e = 0; e < ceCount; ++e) {
    lib.Entry[e] = GetProcAddress(lib.Handle, String(Utf8ToString(kEntryNames[e])));
    if (lib.Entry[e]) lib.Entries |= 1u << e;
  }
  return true;
}

// Loads and initialises as the converter's Create does; false when the
// library cannot serve (its object would hold no entry points).
bool LoadAndInit(TLibrary& lib, const String& path, HWND window, std::int32_t* initResult = nullptr) {
  if (!Load(lib, path) || (lib.Entries & kRequired) != kRequired) return false;
  const std::string module = EncodeCodePage(ParamStr(0), CP_ACP);
  const std::int32_t r = lib.Get<TqxInitConverter32>(ceInitConverter32)(window, module.c_str());
  if (initResult) *initResult = r;
  lib.Initialised = r != 0;
  return lib.Initialised;
}

// A movable block with a text in the 8-bit code page and its zero.
struct TBlock {
  QXHANDLE Handle = 0;
  TBlock() = default;
  TBlock(const TBlock&) = delete;
  TBlock& operator=(const TBlock&) = delete;
  ~TBlock() {
    if (Handle) GlobalFree(Handle);
  }
};

bool MakeText(TBlock& block, const String& text) {
  const std::string bytes = EncodeCodePage(text, CP_ACP);
  block.Handle = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
  if (!block.Handle) return false;
  char* p = static_cast<char*>(GlobalLock(block.Handle));
  if (!p) return false;
  std::memcpy(p, bytes.data(), bytes.size());
  p[bytes.size()] = 0;
  GlobalUnlock(block.Handle);
  return true;
}

// The transfer buffer and stream of the one conversion the child runs; the
// callbacks find them here.
struct TTransfer {
  QXHANDLE Buffer = 0;
  std::string Data;                  // import: the RTF received
  const std::string* Source = nullptr;  // export: the RTF to hand over
  std::size_t Read = 0;              // export: bytes handed over so far
  bool Overflow = false;  // import: the converter sent past kMaxImportBytes
};
TTransfer* g_transfer = nullptr;

// Import: takes count bytes from the buffer. A count the buffer cannot hold
// (negative, or past its 16384 bytes) is refused, nothing taken.
std::int32_t OutputCallback(std::int32_t count, std::int32_t /*percent*/) {
  TTransfer& t = *g_transfer;
  if (count < 0 || count > QX_CONVERTER_BUFFER_SIZE) return QX_FCE_NOMEMORY;
  const char* p = static_cast<const char*>(GlobalLock(t.Buffer));
  if (!p) return QX_FCE_NOMEMORY;
  if (static_cast<std::int64_t>(t.Data.size()) + count > kMaxImportBytes) t.Overflow = true;
  else t.Data.append(p, static_cast<std::size_t>(count));
  GlobalUnlock(t.Buffer);
  return 0;
}

// Export: the next piece of at most 16384 bytes; 0 at the end.
std::int32_t InputCallback(std::int32_t /*options*/, std::int32_t /*percent*/) {
  TTransfer& t = *g_transfer;
  char* p = static_cast<char*>(GlobalLock(t.Buffer));
  if (!p) return QX_FCE_NOMEMORY;
  const std::size_t n = std::min<std::size_t>(QX_CONVERTER_BUFFER_SIZE, t.Source->size() - t.Read);
  std::memcpy(p, t.Source->data() + t.Read, n);
  t.Read += n;
  GlobalUnlock(t.Buffer);
  return static_cast<std::int32_t>(n);
}

// The converter's text for a code: at most the count it answers and at
// most the buffer's 256 bytes, up to the first zero among them.
std::string FetchErrorText(const TLibrary& lib, std::int16_t code) {
  char text[QX_CONVERTER_ERROR_TEXT_SIZE] = {};
  const std::int32_t n = lib.Get<TqxCchFetchLpszError>(ceCchFetchLpszError)(code, text, sizeof text);
  if (n <= 0) return {};
  const std::size_t limit = std::min<std::size_t>(static_cast<std::size_t>(n), sizeof text);
  const void* zero = std::memchr(text, 0, limit);
  return std::string(text, zero ? static_cast<const char*>(zero) - text : limit);
}

// ---- What the child sends back ------------------------------------------------------

// code (2 bytes), flags (1: error text, 2: overflow), error text length (2),
// error text, then the RTF.
std::string Encode(const TConverterResult& r, bool overflow) {
  std::string s;
  s.push_back(static_cast<char>(r.Code & 0xFF));
  s.push_back(static_cast<char>((r.Code >> 8) & 0xFF));
  s.push_back(static_cast<char>((r.HasErrorText ? 1 : 0) | (overflow ? 2 : 0)));
  s.push_back(static_cast<char>(r.ErrorText.size() & 0xFF));
  s.push_back(static_cast<char>((r.ErrorText.size() >> 8) & 0xFF));
  s += r.ErrorText;
  s += r.Rtf;
  return s;
}

[[noreturn]] void Failed(const String& path, const String& what) {
  throw EqxRTFError(u"The text converter " + path + u" " + what, 0, 0);
}

// Runs Work in a child for the library at path and judges how it ended.
std::string InChild(const String& path, const std::function<std::string()>& work) {
  String base = ExtractFileName(path);
  if (std::size_t at = base.find(u".so"); at != String::npos) base.resize(at);
  const std::string faulty = StringToUtf8(base);
  fw::TChildRun run;
  try {
    run = fw::RunInChild(work, g_timeLimit, kMaxImportBytes + 65536, faulty);
  } catch (const EChildProcess& e) {
    Failed(path, u"could not be started: " + e.Message);
  }
  if (run.Overran) Failed(path, u"sent more than " + IntToStr(Int64(kMaxImportBytes)) + u" bytes");
  if (!run.LibraryFault.empty()) Failed(path, u"stopped by a fault of the library (" + Utf8ToString(run.LibraryFault) + u")");
  if (run.Signal == SIGALRM) Failed(path, u"did not finish within " + IntToStr(Integer(g_timeLimit)) + u" seconds");
  if (run.Signal) Failed(path, u"stopped with signal " + IntToStr(run.Signal));
  if (run.ExitStatus != 0) Failed(path, u"ended with status " + IntToStr(run.ExitStatus));
  return run.Output;
}

TConverterResult Decode(const String& path, const std::string& s) {
  if (s.size() < 5) Failed(path, u"gave no answer");
  TConverterResult r;
  r.Code = static_cast<std::int16_t>(static_cast<std::uint8_t>(s[0]) | (static_cast<std::uint8_t>(s[1]) << 8));
  const unsigned flags = static_cast<std::uint8_t>(s[2]);
  const std::size_t textLen = static_cast<std::uint8_t>(s[3]) | (static_cast<std::size_t>(static_cast<std::uint8_t>(s[4])) << 8);
  if (s.size() < 5 + textLen) Failed(path, u"gave a damaged answer");
  if (flags & 2) Failed(path, u"delivered more than " + IntToStr(Int64(kMaxImportBytes)) + u" bytes of RTF");
  r.HasErrorText = (flags & 1) != 0;
  r.ErrorText = s.substr(5, textLen);
  r.Rtf = s.substr(5 + textLen);
  return r;
}

// One conversion in the child: handles, buffer, the entry point, the
// converter's text for a failure.
using TCall = std::function<std::int16_t(const TLibrary&, QXHANDLE file, QXHANDLE buffer, QXHANDLE cls)>;
std::string Convert(const String& libPath, HWND window, const String& filePath, const String& formatClass,
                    TConverterEntry entry, TTransfer& transfer, const TCall& call) {
  TLibrary lib;
  TConverterResult r;
  bool overflow = false;
  if (!LoadAndInit(lib, libPath, window) || !lib.Entry[entry]) {
    r.Code = QX_FCE_WRONGFILETYPE;
    return Encode(r, false);
  }
  {
    TBlock file, cls, buffer;
    if (!MakeText(file, filePath) || !MakeText(cls, formatClass) ||
        !(buffer.Handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, QX_CONVERTER_BUFFER_SIZE))) {
      r.Code = QX_FCE_NOMEMORY;
    } else {
      transfer.Buffer = buffer.Handle;
      g_transfer = &transfer;
      r.Code = call(lib, file.Handle, buffer.Handle, cls.Handle);
      g_transfer = nullptr;
      overflow = transfer.Overflow;
    }
  }
  if (r.Code != 0 && lib.Entry[ceCchFetchLpszError]) {
    r.HasErrorText = true;
    r.ErrorText = FetchErrorText(lib, r.Code);
  }
  if (entry == ceForeignToRtf32) r.Rtf = std::move(transfer.Data);
  return Encode(r, overflow);
}

}  // namespace

const char* ConverterEntryName(TConverterEntry Entry) { return kEntryNames[Entry]; }
unsigned ConverterTimeLimit() { return g_timeLimit; }
void SetConverterTimeLimit(unsigned Seconds) { g_timeLimit = Seconds ? Seconds : 1; }

TConverterProbe ProbeConverter(const String& LibPath, HWND Window) {
  std::string out;
  try {
    out = InChild(LibPath, [&] {
      TLibrary lib;
      std::int32_t init = 0;
      if (!Load(lib, LibPath)) return std::string("-");
      if ((lib.Entries & kRequired) == kRequired) LoadAndInit(lib, LibPath, Window, &init);
      return std::to_string(lib.Entries) + " " + std::to_string(init);
    });
  } catch (const EqxRTFError&) {
    return {};  // a library whose start crashes or hangs counts as one that cannot be loaded
  }
  TConverterProbe p;
  if (out.empty() || out == "-") return p;
  const std::size_t space = out.find(' ');
  p.Loaded = true;
  p.Entries = static_cast<std::uint32_t>(std::stoul(out.substr(0, space)));
  p.InitResult = static_cast<std::int32_t>(std::stol(out.substr(space + 1)));
  return p;
}

TConverterResult RunForeignToRtf(const String& LibPath, HWND Window, const String& FilePath,
                                 const String& FormatClass) {
  return Decode(LibPath, InChild(LibPath, [&] {
    TTransfer transfer;
    return Convert(LibPath, Window, FilePath, FormatClass, ceForeignToRtf32, transfer,
                   [&](const TLibrary& lib, QXHANDLE file, QXHANDLE buffer, QXHANDLE cls) {
                     TBlock subset;
                     if (!MakeText(subset, String())) return std::int16_t(QX_FCE_NOMEMORY);
                     return lib.Get<TqxForeignToRtf32>(ceForeignToRtf32)(file, nullptr, buffer, cls, subset.Handle,
                                                                        &OutputCallback);
                   });
  }));
}

TConverterResult RunRtfToForeign(const String& LibPath, HWND Window, const String& FilePath,
                                 const String& FormatClass, const std::string& Rtf) {
  return Decode(LibPath, InChild(LibPath, [&] {
    TTransfer transfer;
    transfer.Source = &Rtf;
    return Convert(LibPath, Window, FilePath, FormatClass, ceRtfToForeign32, transfer,
                   [&](const TLibrary& lib, QXHANDLE file, QXHANDLE buffer, QXHANDLE cls) {
                     return lib.Get<TqxRtfToForeign32>(ceRtfToForeign32)(file, nullptr, buffer, cls, &InputCallback);
                   });
  }));
}

bool RunIsFormatCorrect(const String& LibPath, HWND Window, const String& FilePath) {
  return InChild(LibPath, [&] {
           TLibrary lib;
           if (!LoadAndInit(lib, LibPath, Window)) return std::string("0");
           TBlock file, cls;
           if (!MakeText(file, FilePath) || !MakeText(cls, String())) return std::string("0");
           return std::string(lib.Get<TqxIsFormatCorrect32>(ceIsFormatCorrect32)(file.Handle, cls.Handle) == 1 ? "1" : "0");
         }) == "1";
}

std::string RunFetchErrorText(const String& LibPath, HWND Window, std::int16_t Code) {
  return InChild(LibPath, [&] {
    TLibrary lib;
    if (!LoadAndInit(lib, LibPath, Window) || !lib.Entry[ceCchFetchLpszError]) return std::string();
    return FetchErrorText(lib, Code);
  });
}

}  // namespace qxrichtext
