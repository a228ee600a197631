/*
 * Reads and writes the binary component format. TWriter turns published properties, defined
 * properties and child components into a byte stream that starts with "TPF0" and uses one tag byte
 * per value, little-endian numbers, 10-byte extended floats and length-prefixed strings; TReader
 * parses that stream back onto live objects. Both sides walk a class's properties through
 * CachedProps, and both use the ident-map registry, which starts with colours, to store integer
 * properties as names. A component is its class name, its name, a property list ended by a zero
 * byte and a child list ended by another; the reader queues component and method references as
 * fixups, resolves them once the whole tree exists, then calls Loaded, and frees what it made if
 * anything fails. TWriter holds bytes until FlushBuffer or its destructor, while TReader reads
 * ahead and seeks the stream back to the bytes it consumed when flushed.
 */
#include "platform/core/Filer.h"

#include <atomic>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/core/CodePages.h"
#include "platform/core/Collections.h"
#include "platform/core/ColorIdents.h"
#include "platform/core/Components.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Utf16.h"

IMPLEMENT_CLASS(TFiler, TObject)
IMPLEMENT_CLASS(TReader, TFiler)
IMPLEMENT_CLASS(TWriter, TFiler)

namespace {

// Messages of the EReadError raised here: kReadError when the input ends early or the stream
// yields nothing, kInvalidImage for a wrong signature, a tag byte beyond the known ones or nesting
// past kMaxDepth, and kInvalidValue for a tag or value the expected type does not take.
const char16_t* const kReadError = u"Stream read error";
const char16_t* const kInvalidImage = u"Invalid stream format";
const char16_t* const kInvalidValue = u"Invalid property value";

// Nesting of records, lists and collections a stream may use; deeper input
// is treated as damaged rather than recursed into.
constexpr Integer kMaxDepth = 200;

// Marked noreturn so the switches below can end in it as their default case without a return value
// after it.
[[noreturn]] void InvalidValue() { throw EReadError(kInvalidValue); }
[[noreturn]] void UnknownProperty(const String& name) {
  throw EReadError(u"Property " + name + u" does not exist");
}
// The bounds go into the message as signed 64-bit numbers; ReadFloatValue also uses it with the
// full Int64 range when an extended float is too large for a double.
[[noreturn]] void OutOfRange(Int64 lo, Int64 hi) {
  throw EReadError(u"Value must be between " + IntToStr(lo) + u" and " + IntToStr(hi));
}

// Published properties by class with their names in UTF-8, built once:
// records of one class are written and read many times over, with their
// properties in the same order each time.
struct PropEntry {
  // Prop is the RTTI entry. Name is its name converted once, then compared byte for byte with
  // names read from a stream and copied straight into the writer's buffer.
  PPropInfo Prop;
  std::string Name;  // UTF-8
};
using PropEntries = std::vector<PropEntry>;

// Returns the same list object for a class every time. Lists are created once under the mutex and
// never removed, and because unique_ptr holds them they keep their address when the map rehashes.
// Each thread also remembers the last class it asked for, so reading a run of records of one class
// takes the lock only for the first. The list keeps GetPropList's order, which is the order
// TWriter writes properties in.
const PropEntries& CachedProps(TClass c) {
  static std::mutex m;
  static std::unordered_map<TClass, std::unique_ptr<PropEntries>> lists;
  thread_local TClass lastClass = nullptr;
  thread_local const PropEntries* lastList = nullptr;
  if (c == lastClass) return *lastList;
  std::lock_guard lock(m);
  // operator[] inserts an empty slot for a new class; the slot is filled here, once, while the
  // lock is still held.
  auto& slot = lists[c];
  if (!slot) {
    slot = std::make_unique<PropEntries>();
    for (PPropInfo p : GetPropList(c)) slot->push_back({p, StringToUtf8(p->Name)});
  }
  lastClass = c;
  lastList = slot.get();
  return *slot;
}

// The published property whose name is exactly these bytes, looked for
// from position hint on (the position after the last one found).
PPropInfo FindCachedProp(const PropEntries& props, const Byte* name, std::size_t len, std::size_t& hint) {
  // Searches every entry once, starting at hint and wrapping round. With names [Left, Top, Width]
  // and hint 1, "Top" is found at once and hint becomes 2, so properties read in the order they
  // were written cost one comparison each. A hint equal to the size wraps to 0. A miss leaves hint
  // unchanged, and the match is case-sensitive.
  const std::size_t n = props.size();
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t i = hint + k < n ? hint + k : hint + k - n;
    const std::string& e = props[i].Name;
    if (e.size() != len) continue;
    // Names are a few bytes: a plain loop beats a call to memcmp.
    std::size_t j = 0;
    while (j < len && static_cast<Byte>(e[j]) == name[j]) ++j;
    if (j == len) {
      hint = i + 1;
      return props[i].Prop;
    }
  }
  return nullptr;
}

// Appends the low n bytes of v, least significant first. GetLE reads n such bytes back, so GetLE
// of the bytes 0x34 0x12 with n = 2 is 0x1234.
void PutLE(std::vector<Byte>& out, UInt64 v, int n) {
  for (int i = 0; i < n; ++i) out.push_back(static_cast<Byte>(v >> (8 * i)));
}
UInt64 GetLE(const Byte* p, int n) {
  UInt64 v = 0;
  for (int i = 0; i < n; ++i) v |= static_cast<UInt64>(p[i]) << (8 * i);
  return v;
}

// ---- Ident maps ---------------------------------------------------------------

struct IdentMap {
  // A type and its two converters: ToInt turns a name from the stream into a value, and ToIdent
  // turns a value into the name that is written.
  PTypeInfo Type;
  TIdentToInt ToInt;
  TIntToIdent ToIdent;
};

// generation is raised under the mutex before each change to maps, so FindIdentMap can trust its
// per-thread copy while the number is unchanged.
struct IdentRegistry {
  std::mutex m;
  std::vector<std::shared_ptr<const IdentMap>> maps;
  std::atomic<unsigned> generation{0};  // changes with every registration
};

IdentRegistry& Idents() {
  // The colour type starts registered with IdentToColor and ColorToIdent; registering the colour
  // type again replaces that entry.
  static IdentRegistry* r = [] {
    auto* reg = new IdentRegistry;  // lives for the whole process
    reg->maps.push_back(std::make_shared<const IdentMap>(
        IdentMap{TypeInfoColor(), [](const String& s, Integer& v) { return IdentToColor(s, v); },
                 [](Integer v, String& s) { return ColorToIdent(v, s); }}));
    return reg;
  }();
  return *r;
}

// The map of a type; the last one found is kept per thread until the
// registrations change (streaming asks for the same type record after record).
const IdentMap* FindIdentMap(PTypeInfo t) {
  // Returns null when the type has no map, and caches that answer too. The thread-local shared_ptr
  // keeps the found map alive even if it is unregistered meanwhile, so the returned pointer stays
  // usable until this thread's next call. The generation is read again under the lock, where no
  // registration can change it, so the stored value belongs to the list just scanned.
  IdentRegistry& r = Idents();
  thread_local PTypeInfo lastType = nullptr;
  thread_local unsigned lastGeneration = 0;
  thread_local std::shared_ptr<const IdentMap> last;
  const unsigned gen = r.generation.load(std::memory_order_acquire);
  if (t == lastType && gen == lastGeneration) return last.get();
  std::lock_guard lock(r.m);
  last = nullptr;
  for (auto& m : r.maps)
    if (m->Type == t) last = m;
  lastType = t;
  lastGeneration = r.generation.load(std::memory_order_relaxed);
  return last.get();
}

}  // namespace

// Compares ignoring case. The first entry whose name matches gives the value, and Int is left
// untouched when none does.
bool IdentToInt(const String& Ident, Integer& Int, std::span<const TIdentMapEntry> Map) {
  for (const TIdentMapEntry& e : Map)
    if (SameText(Ident, e.Name)) {
      Int = e.Value;
      return true;
    }
  return false;
}

// The first entry with this value gives the name, so when two names share one value only the first
// is ever written.
bool IntToIdent(Integer Int, String& Ident, std::span<const TIdentMapEntry> Map) {
  for (const TIdentMapEntry& e : Map)
    if (e.Value == Int) {
      Ident = e.Name;
      return true;
    }
  return false;
}

// An existing map of the same type is replaced in place, keeping its position; otherwise the entry
// is appended. Each type therefore has at most one map, and raising the generation makes every
// thread drop its cached lookup.
void RegisterIntegerConsts(PTypeInfo IntegerType, TIdentToInt IdentToIntFn, TIntToIdent IntToIdentFn) {
  auto entry = std::make_shared<const IdentMap>(IdentMap{IntegerType, std::move(IdentToIntFn), std::move(IntToIdentFn)});
  IdentRegistry& r = Idents();
  std::lock_guard lock(r.m);
  r.generation.fetch_add(1, std::memory_order_acq_rel);
  for (auto& m : r.maps)
    if (m->Type == IntegerType) {
      m = entry;
      return;
    }
  r.maps.push_back(entry);
}

// The lambdas hold the span, not a copy of the entries, so the array behind Map must outlive the
// registration.
void RegisterIntegerConsts(PTypeInfo IntegerType, std::span<const TIdentMapEntry> Map) {
  RegisterIntegerConsts(
      IntegerType, [Map](const String& s, Integer& v) { return IdentToInt(s, v, Map); },
      [Map](Integer v, String& s) { return IntToIdent(v, s, Map); });
}

// Removes the type's map. Threads that found it earlier keep their own reference until their next
// lookup sees the new generation.
void UnRegisterIntegerConsts(PTypeInfo IntegerType) {
  IdentRegistry& r = Idents();
  std::lock_guard lock(r.m);
  r.generation.fetch_add(1, std::memory_order_acq_rel);
  std::erase_if(r.maps, [&](auto& m) { return m->Type == IntegerType; });
}

// Returns a copy of the converter, or an empty function when the type has no map, which callers
// test before calling it.
TIdentToInt FindIdentToInt(PTypeInfo IntegerType) {
  auto m = FindIdentMap(IntegerType);
  return m ? m->ToInt : TIdentToInt();
}

TIntToIdent FindIntToIdent(PTypeInfo IntegerType) {
  auto m = FindIdentMap(IntegerType);
  return m ? m->ToIdent : TIntToIdent();
}

// ---- Extended -------------------------------------------------------------------

void DoubleToExtended(double Value, Byte (&Bytes)[10]) {
  // Builds the 80-bit extended layout. Bytes 0-7 hold the 64-bit significand with its leading 1
  // stored explicitly, and bytes 8-9 hold the sign bit and a 15-bit exponent biased by 16383
  // instead of 1023. For 1.0 that is seven zero bytes, then 0x80, then 0xFF 0x3F (exponent
  // 0x3FFF). Zero keeps only its sign.
  UInt64 bits;
  std::memcpy(&bits, &Value, sizeof bits);
  const unsigned sign = static_cast<unsigned>(bits >> 63);
  const int exp = static_cast<int>((bits >> 52) & 0x7FF);
  const UInt64 frac = bits & ((UInt64(1) << 52) - 1);
  UInt64 mant = 0;
  unsigned e = 0;
  if (exp == 0x7FF) {  // infinity or NaN
    e = 0x7FFF;
    // The explicit integer bit is set for infinity and NaN too; a zero fraction means infinity.
    mant = (UInt64(1) << 63) | (frac << 11);
  } else if (exp != 0) {
    e = static_cast<unsigned>(exp - 1023 + 16383);
    mant = (UInt64(1) << 63) | (frac << 11);
  } else if (frac != 0) {  // subnormal double: normalise
    // A subnormal double is frac * 2^-1074. Moving its top bit to bit 63 makes the value 1.f *
    // 2^(n-1075), so the biased exponent is 16383 - 1075 + n = 15308 + n; frac = 1 gives n = 1 and
    // exponent 15309.
    int n = 64 - std::countl_zero(frac);  // bit length, 1..52
    mant = frac << (64 - n);
    e = static_cast<unsigned>(15308 + n);
  }
  for (int i = 0; i < 8; ++i) Bytes[i] = static_cast<Byte>(mant >> (8 * i));
  const unsigned se = (sign << 15) | e;
  Bytes[8] = static_cast<Byte>(se);
  Bytes[9] = static_cast<Byte>(se >> 8);
}

// Returns false only when the value is finite in extended form but too large for a double.
// Infinity and NaN convert and return true, though NaN loses its sign and payload.
bool ExtendedToDouble(const Byte (&Bytes)[10], double& Value) {
  const UInt64 mant = GetLE(Bytes, 8);
  const unsigned se = static_cast<unsigned>(Bytes[8]) | (static_cast<unsigned>(Bytes[9]) << 8);
  const bool neg = (se & 0x8000) != 0;
  const int e = static_cast<int>(se & 0x7FFF);
  if (e == 0x7FFF) {
    // Shifting left by one drops the explicit integer bit, so only the fraction decides between
    // infinity and NaN.
    if ((mant << 1) == 0)
      Value = neg ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    else
      Value = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  // A zero significand is zero whatever the exponent.
  if (mant == 0) {
    Value = neg ? -0.0 : 0.0;
    return true;
  }
  // Value = mant * 2^lsb; keep the 53 leading bits (fewer where the result
  // is subnormal) and round the rest to nearest, ties to even.
  const int lsb = std::max(e, 1) - 16383 - 63;
  const int bitLen = 64 - std::countl_zero(mant);
  int shift = bitLen - 53;
  // The smallest double step is 2^-1074; below that, more bits are dropped so the result is a
  // correctly rounded subnormal.
  if (lsb + shift < -1074) shift = -1074 - lsb;
  UInt64 q;
  if (shift <= 0) {
    q = mant;
    shift = 0;
  } else if (shift > 64) {
    q = 0;
  } else {
    q = shift == 64 ? 0 : mant >> shift;
    const UInt64 rem = shift == 64 ? mant : mant & ((UInt64(1) << shift) - 1);
    const UInt64 half = UInt64(1) << (shift - 1);
    // Rounding can carry q up to 2^53; ldexp still gives the exact power of two.
    if (rem > half || (rem == half && (q & 1))) ++q;
  }
  // ldexp gives infinity when the exponent is beyond the double range, and the return value
  // reports that.
  double v = std::ldexp(static_cast<double>(q), lsb + shift);
  Value = neg ? -v : v;
  return !std::isinf(v);
}

// ---- TFiler -------------------------------------------------------------------------

void TFiler::DefinePropertiesOf(TPersistent* Instance) {
  // The instance adds its own defined properties first. Then every TStrings gets a "Strings"
  // defined property holding its lines as a list of strings. It is written only when there is at
  // least one line, and reading it replaces the lines rather than adding to them.
  Instance->DefineProperties(this);
  if (auto* s = DynCast<TStrings>(Instance)) {
    DefineProperty(
        u"Strings",
        [s](TReader* r) {
          r->ReadListBegin();
          s->BeginUpdate();
          try {
            s->Clear();
            while (!r->EndOfList()) s->Add(r->ReadString());
          } catch (...) {
            // Keeps BeginUpdate and EndUpdate paired when a bad item stops the read.
            s->EndUpdate();
            throw;
          }
          s->EndUpdate();
          r->ReadListEnd();
        },
        [s](TWriter* w) {
          w->WriteListBegin();
          for (Integer i = 0; i < s->Count(); ++i) w->WriteString(s->Strings(i));
          w->WriteListEnd();
        },
        s->Count() > 0);
  }
}

// ---- TReader ---------------------------------------------------------------------------

TReader::TReader(TStream* Stream, Integer BufSize) : TFiler(Stream) {
  // For a memory stream the reader works on the stream's memory directly. The unread rest of the
  // stream is the buffer, bufPos_ starts at the stream's position clamped into 0..size, and Fill
  // never refills, so reading past the end raises kReadError. The address and size are taken once
  // here, so the stream must not change while the reader uses it.
  if (auto* m = DynCast<TCustomMemoryStream>(Stream)) {
    // Bytes in memory are read where they are.
    direct_ = true;
    data_ = static_cast<const Byte*>(m->Memory());
    bufEnd_ = static_cast<std::size_t>(m->Size());
    bufPos_ = static_cast<std::size_t>(std::clamp<Int64>(m->Position(), 0, m->Size()));
    end_ = m->Size();
    return;
  }
  // Otherwise a buffer of at least 512 bytes is filled ahead from the stream. bufStart_ is the
  // stream position of its first byte, and end_ is the stream size, fixed at this point.
  bufCap_ = static_cast<std::size_t>(std::max<Integer>(BufSize, 512));
  own_.reset(new Byte[bufCap_]);
  data_ = own_.get();
  bufStart_ = Stream->Position();
  end_ = Stream->Size();
}

// Seeks the stream back to the bytes actually consumed, so read-ahead is not lost to the stream's
// next user. A failure is swallowed because a destructor must not throw.
TReader::~TReader() {
  try {
    FlushBuffer();
  } catch (...) {
  }
}

// Pos() is the logical position. In buffered mode the read-ahead is discarded and the next Fill
// starts from there; the in-place view of a memory stream stays valid, so it is kept.
void TReader::FlushBuffer() {
  const Int64 pos = Pos();
  stream_->Seek(pos, TSeekOrigin::soBeginning);
  if (direct_) return;
  bufStart_ = pos;
  bufPos_ = bufEnd_ = 0;
}

// Makes at least need unread bytes available at bufPos_, reading as much as fits. With a 512-byte
// buffer, bufPos_ 500, bufEnd_ 512 and need 20, the 12 unread bytes move to the front, bufStart_
// grows by 500, and reads go on until 20 bytes are present. It raises kReadError when the stream
// ends first, when the view is a memory stream, or when need exceeds the buffer.
void TReader::Fill(std::size_t need) {
  if (bufEnd_ - bufPos_ >= need) return;
  if (direct_ || need > bufCap_) throw EReadError(kReadError);
  if (bufPos_ > 0) {
    // Any pointer Peek returned into the buffer is invalid after this move.
    std::memmove(own_.get(), own_.get() + bufPos_, bufEnd_ - bufPos_);
    bufStart_ += static_cast<Int64>(bufPos_);
    bufEnd_ -= bufPos_;
    bufPos_ = 0;
  }
  while (bufEnd_ < need) {
    Integer got = stream_->Read(own_.get() + bufEnd_, static_cast<Integer>(bufCap_ - bufEnd_));
    if (got <= 0) throw EReadError(kReadError);
    bufEnd_ += static_cast<std::size_t>(got);
  }
}

Byte TReader::ReadByte() {
  if (bufPos_ == bufEnd_) Fill(1);
  return data_[bufPos_++];
}

// Takes what is buffered first. A remainder smaller than the buffer is filled and copied. A larger
// one is read straight into Buffer in chunks of at most 2^30 bytes, after the buffer is emptied
// and bufStart_ moved past it. For a memory stream everything left is already in view, so any
// shortfall is an error at once.
void TReader::Read(void* Buffer, Integer Count) {
  if (Count <= 0) return;
  auto* out = static_cast<Byte*>(Buffer);
  std::size_t want = static_cast<std::size_t>(Count);
  std::size_t have = std::min(want, bufEnd_ - bufPos_);
  std::memcpy(out, data_ + bufPos_, have);
  bufPos_ += have;
  out += have;
  want -= have;
  if (want == 0) return;
  if (direct_) throw EReadError(kReadError);
  if (want < bufCap_) {
    Fill(want);
    std::memcpy(out, data_ + bufPos_, want);
    bufPos_ += want;
    return;
  }
  // Large blocks go straight from the stream.
  bufStart_ += static_cast<Int64>(bufEnd_);
  bufPos_ = bufEnd_ = 0;
  while (want > 0) {
    Integer got = stream_->Read(out, static_cast<Integer>(std::min<std::size_t>(want, 0x40000000)));
    if (got <= 0) throw EReadError(kReadError);
    bufStart_ += got;
    out += got;
    want -= static_cast<std::size_t>(got);
  }
}

void TReader::Need(Int64 count) {
  // Lengths come from the input. Checking them against BytesLeft() before allocating stops a
  // damaged count such as 0xFFFFFFFF from causing a huge allocation.
  if (count < 0 || count > BytesLeft()) throw EReadError(kReadError);
}

void TReader::Enter() {
  // Each Enter needs a Leave, on the error path as well, or later input would hit the limit
  // sooner. When this check fails, depth_ is already restored.
  if (++depth_ > kMaxDepth) {
    --depth_;
    throw EReadError(kInvalidImage);
  }
}

// Looks at the tag without consuming it. Any byte above vaUTF8String, the highest tag accepted, is
// rejected as a damaged image.
TValueType TReader::NextValue() {
  if (bufPos_ == bufEnd_) Fill(1);
  Byte b = data_[bufPos_];
  if (b > static_cast<Byte>(TValueType::vaUTF8String)) throw EReadError(kInvalidImage);
  return static_cast<TValueType>(b);
}

TValueType TReader::ReadValue() {
  TValueType t = NextValue();
  ++bufPos_;
  return t;
}

void TReader::CheckValue(TValueType Value) {
  if (ReadValue() != Value) InvalidValue();
}

// A zero byte ends a list. It is only looked at here; ReadListEnd consumes it.
bool TReader::EndOfList() {
  if (bufPos_ == bufEnd_) Fill(1);
  return data_[bufPos_] == 0;
}

void TReader::ReadListBegin() { CheckValue(TValueType::vaList); }

void TReader::ReadListEnd() {
  if (ReadByte() != 0) InvalidValue();
}

void TReader::ReadSignature() {
  // Checking the length first makes a stream shorter than four bytes fail as an invalid image
  // rather than as a read error.
  if (BytesLeft() < 4) throw EReadError(kInvalidImage);
  Byte sig[4];
  Read(sig, 4);
  if (sig[0] != 'T' || sig[1] != 'P' || sig[2] != 'F' || sig[3] != '0') throw EReadError(kInvalidImage);
}

namespace {
// ASCII bytes are the same code units in UTF-8, in the ANSI code page and in UTF-16, so such text
// is widened byte by byte without a decoder.
bool AllAscii(const Byte* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (p[i] >= 0x80) return false;
  return true;
}
}  // namespace

// Consumes len bytes and returns a pointer to them: into the buffer or memory view when they fit,
// otherwise into spill. The pointer is good only until the next read, which may move the buffer.
const Byte* TReader::Peek(std::size_t len, std::string& spill) {
  Need(static_cast<Int64>(len));
  if (direct_ || len <= bufCap_) {
    Fill(len);
    const Byte* p = data_ + bufPos_;
    bufPos_ += len;
    return p;
  }
  spill.assign(len, '\0');
  Read(spill.data(), static_cast<Integer>(len));
  return reinterpret_cast<const Byte*>(spill.data());
}

String TReader::ReadUtf8(std::size_t len) {
  std::string spill;
  const Byte* p = Peek(len, spill);
  if (AllAscii(p, len)) return String(p, p + len);
  return Utf8ToString(std::string_view(reinterpret_cast<const char*>(p), len));
}

// Non-ASCII bytes are decoded with the system ANSI code page from GetACP(). TWriter writes these
// tags only for ASCII text.
String TReader::ReadAnsi(std::size_t len) {
  std::string spill;
  const Byte* p = Peek(len, spill);
  if (AllAscii(p, len)) return String(p, p + len);
  return DecodeCodePage(std::string_view(reinterpret_cast<const char*>(p), len), GetACP());
}

// A short string: one length byte, then up to 255 bytes of UTF-8. Names, identifiers and set
// elements use it.
String TReader::ReadStr() { return ReadUtf8(ReadByte()); }

// Accepts all four string tags: vaString with a 1-byte length and vaLString with a 4-byte length
// (both ANSI), vaUTF8String with a 4-byte byte count, and vaWString with a 4-byte count of UTF-16
// code units stored low byte first.
String TReader::ReadString() {
  Byte b[4];
  switch (ReadValue()) {
    case TValueType::vaString:
      return ReadAnsi(ReadByte());
    case TValueType::vaLString:
      Read(b, 4);
      return ReadAnsi(static_cast<std::size_t>(GetLE(b, 4)));
    case TValueType::vaUTF8String:
      Read(b, 4);
      return ReadUtf8(static_cast<std::size_t>(GetLE(b, 4)));
    case TValueType::vaWString: {
      Read(b, 4);
      const Int64 n = static_cast<Int64>(GetLE(b, 4));
      // Each code unit takes two bytes, so 2 * n bytes must be left before the string is
      // allocated.
      Need(2 * n);
      String s(static_cast<std::size_t>(n), u'\0');
      for (Int64 i = 0; i < n; ++i) {
        Byte c[2];
        Read(c, 2);
        s[static_cast<std::size_t>(i)] = static_cast<Char>(c[0] | (c[1] << 8));
      }
      return s;
    }
    default:
      InvalidValue();
  }
}

// The inverse of WriteIdent: the four special tags come back in one spelling whatever case was
// written.
String TReader::ReadIdent() {
  switch (ReadValue()) {
    case TValueType::vaIdent: return ReadStr();
    case TValueType::vaFalse: return u"False";
    case TValueType::vaTrue: return u"True";
    case TValueType::vaNil: return u"nil";
    case TValueType::vaNull: return u"Null";
    default: InvalidValue();
  }
}

// Each width is sign-extended: vaInt16 with bytes 0xFF 0xFF is -1, and vaInt8 with 0x80 is -128. A
// non-integer tag is an invalid value.
Int64 TReader::ReadIntValue(TValueType t) {
  Byte b[8];
  switch (t) {
    case TValueType::vaInt8: Read(b, 1); return static_cast<int8_t>(b[0]);
    case TValueType::vaInt16: Read(b, 2); return static_cast<int16_t>(GetLE(b, 2));
    case TValueType::vaInt32: Read(b, 4); return static_cast<int32_t>(GetLE(b, 4));
    case TValueType::vaInt64: Read(b, 8); return static_cast<Int64>(GetLE(b, 8));
    default: InvalidValue();
  }
}

Integer TReader::ReadInteger() {
  TValueType t = ReadValue();
  // A 64-bit tag is refused even when its value would fit, because TWriter uses vaInt64 only
  // outside the 32-bit range.
  if (t == TValueType::vaInt64) InvalidValue();
  return static_cast<Integer>(ReadIntValue(t));
}

Int64 TReader::ReadInt64() { return ReadIntValue(ReadValue()); }

bool TReader::ReadBoolean() {
  switch (ReadValue()) {
    case TValueType::vaFalse: return false;
    case TValueType::vaTrue: return true;
    default: InvalidValue();
  }
}

// A Char is stored as a one-character string. An empty or longer string is refused, and so is a
// surrogate pair.
Char TReader::ReadChar() {
  String s = ReadString();
  if (s.size() != 1) InvalidValue();
  return s[0];
}

// Every numeric tag converts. vaCurrency is a 64-bit count of ten-thousandths, so 12345 reads as
// 1.2345; vaDate and vaSingle are raw IEEE bits; integer tags fall through to ReadIntValue. An
// extended value too large for a double raises the range error with Int64 bounds.
double TReader::ReadFloatValue(TValueType t) {
  Byte b[10];
  switch (t) {
    case TValueType::vaExtended: {
      Read(b, 10);
      double d;
      if (!ExtendedToDouble(b, d)) OutOfRange(std::numeric_limits<Int64>::min(), std::numeric_limits<Int64>::max());
      return d;
    }
    case TValueType::vaSingle: {
      Read(b, 4);
      Cardinal bits = static_cast<Cardinal>(GetLE(b, 4));
      float f;
      std::memcpy(&f, &bits, 4);
      return f;
    }
    case TValueType::vaDate: {
      Read(b, 8);
      UInt64 bits = GetLE(b, 8);
      double d;
      std::memcpy(&d, &bits, 8);
      return d;
    }
    case TValueType::vaCurrency:
      Read(b, 8);
      return static_cast<double>(static_cast<Int64>(GetLE(b, 8))) / 10000.0;
    default:
      return static_cast<double>(ReadIntValue(t));
  }
}

Extended TReader::ReadFloat() { return ReadFloatValue(ReadValue()); }

Single TReader::ReadSingle() {
  double d = ReadFloat();
  // Finite values beyond FLT_MAX are refused; infinities and NaN are passed on.
  if (std::isfinite(d) && std::fabs(d) > FLT_MAX) InvalidValue();
  return static_cast<Single>(d);
}

Currency TReader::ReadCurrency() {
  // The vaCurrency tag is read exactly from its raw count; any other number goes through a double.
  if (NextValue() == TValueType::vaCurrency) {
    ReadValue();
    Byte b[8];
    Read(b, 8);
    return Currency::FromRaw(static_cast<Int64>(GetLE(b, 8)));
  }
  double d = ReadFloat();
  // 922337203685477 is the whole part of the largest Int64 divided by 10000, the currency scale.
  // Because the test is negated, it also refuses NaN.
  if (!(std::fabs(d) < 922337203685477.0)) InvalidValue();
  return Currency::FromDouble(d);
}

TDateTime TReader::ReadDate() { return ReadFloat(); }

Variant TReader::ReadVariant() {
  // Dispatches on the peeked tag; the integer and float reads consume the tag themselves. Each
  // integer tag keeps its width in the variant type, and a list becomes a one-dimensional variant
  // array, read recursively within the depth limit.
  switch (NextValue()) {
    case TValueType::vaNil: ReadValue(); return Variant();
    case TValueType::vaNull: ReadValue(); return Null();
    case TValueType::vaInt8: return Variant(static_cast<signed char>(ReadInt64()));
    case TValueType::vaInt16: return Variant(static_cast<short>(ReadInt64()));
    case TValueType::vaInt32: return Variant(static_cast<int>(ReadInt64()));
    case TValueType::vaInt64: return Variant(static_cast<long long>(ReadInt64()));
    case TValueType::vaExtended: return Variant(ReadFloat());
    case TValueType::vaSingle: return Variant(static_cast<float>(ReadFloat()));
    case TValueType::vaCurrency: return Variant(ReadCurrency());
    case TValueType::vaDate: return Variant::FromDateTime(ReadFloat());
    case TValueType::vaFalse:
    case TValueType::vaTrue: return Variant(ReadBoolean());
    case TValueType::vaString:
    case TValueType::vaLString:
    case TValueType::vaWString:
    case TValueType::vaUTF8String: return Variant(ReadString());
    case TValueType::vaList: {
      Enter();
      ReadListBegin();
      std::vector<Variant> items;
      while (!EndOfList()) items.push_back(ReadVariant());
      ReadListEnd();
      Leave();
      return VarArrayOf(items);
    }
    default: InvalidValue();
  }
}

void TReader::ReadCollection(TCollection* Collection) {
  // Reads the items after a vaCollection tag. Each item is an optional integer (read and ignored),
  // a vaList, its properties and a zero byte, and a further zero byte ends the collection.
  // Existing items are cleared only when at least one item follows, so an empty stored list leaves
  // them as they are.
  Enter();
  Collection->BeginUpdate();
  try {
    if (!EndOfList()) Collection->Clear();
    while (!EndOfList()) {
      TValueType t = NextValue();
      if (t == TValueType::vaInt8 || t == TValueType::vaInt16 || t == TValueType::vaInt32) ReadInteger();
      TCollectionItem* item = Collection->Add();
      ReadListBegin();
      // An item has its own class, so the property search restarts for it. The outer hint is
      // restored afterwards, and clearing propsOf_ makes the next ReadProperty on the outer
      // instance fetch its list again.
      const std::size_t savedHint = propHint_;
      propHint_ = 0;
      propsOf_ = nullptr;
      while (!EndOfList()) ReadProperty(item);
      propHint_ = savedHint;
      ReadListEnd();
    }
    ReadListEnd();
  } catch (...) {
    // Pairs EndUpdate and Leave before the error goes on.
    Collection->EndUpdate();
    Leave();
    throw;
  }
  Collection->EndUpdate();
  Leave();
}

void TReader::DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc, bool) {
  // Active only while ReadPropertyValue looks for a defined property. propName_ holds the name
  // sought, the first definer with that name (compared ignoring case) reads the value, and
  // propFound_ makes any later one with the same name do nothing.
  if (propFound_ || !ReadData || !SameText(Name, propName_)) return;
  propFound_ = true;
  ReadData(this);
}

void TReader::DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc, bool) {
  // The value is vaBinary, a 4-byte length and the bytes. The bytes are copied into a new memory
  // stream positioned at 0 and passed to ReadData; that stream is freed on return, so ReadData
  // must not keep it.
  if (propFound_ || !ReadData || !SameText(Name, propName_)) return;
  propFound_ = true;
  CheckValue(TValueType::vaBinary);
  Byte b[4];
  Read(b, 4);
  const Int64 n = static_cast<Int64>(GetLE(b, 4));
  Need(n);
  auto* ms = new TMemoryStream;
  try {
    ms->SetSize(n);
    Read(ms->Memory(), static_cast<Integer>(n));
    ms->SetPosition(0);
    ReadData(ms);
  } catch (...) {
    ms->Free();
    throw;
  }
  ms->Free();
}

void TReader::ReadProperty(TPersistent* Instance) {
  // A property is a short-string name followed by its value. props_ is fetched again only when the
  // instance changes, so a record's properties cost one cached lookup.
  const std::size_t len = ReadByte();
  std::string spill;
  const Byte* bytes = Peek(len, spill);
  // Names as they were written find their property without a look-up by
  // text; anything else (other letter case, dotted paths, defined
  // properties) goes the long way.
  if (Instance != propsOf_) {
    props_ = &CachedProps(Instance->ClassType());
    propsOf_ = Instance;
  }
  std::size_t hint = propHint_;
  PPropInfo fast = FindCachedProp(*static_cast<const PropEntries*>(props_), bytes, len, hint);
  String path;
  if (!fast) path = Utf8ToString(std::string_view(reinterpret_cast<const char*>(bytes), len));
  // propDepth_ counts nested ReadProperty calls, such as a collection item's properties, so only
  // the outermost failure adds context. For a component named Button1 the message reads "Error
  // reading Button1.Caption: Invalid property value".
  ++propDepth_;
  try {
    if (fast) {
      propHint_ = hint;
      ReadPropValue(Instance, fast);
    } else {
      ReadPropertyValue(Instance, path);
    }
  } catch (Exception& e) {
    if (--propDepth_ != 0) throw;
    if (fast) path = fast->Name;
    String who;
    if (auto* c = DynCast<TComponent>(Instance); c && !c->Name().empty()) who = c->Name() + u".";
    String msg = u"Error reading " + who + path + u": " + e.Message;
    // A value the property refuses is damaged input as much as a bad tag.
    if (!dynamic_cast<EReadError*>(&e)) throw EReadError(msg);
    e.Message = msg;
    throw;
  }
  --propDepth_;
}

void TReader::ReadPropertyValue(TPersistent* Instance, const String& Path) {
  // An undotted published name is set at once. Otherwise each dotted segment must be a class
  // property holding a TPersistent, so "Font.Size" reads Size on the object Font holds. The last
  // segment is a published property of that object or, failing that, one of its defined
  // properties. An undotted unknown name takes the same route, which is how a TStrings finds
  // "Strings".
  if (Path.find(u'.') == String::npos)
    if (PPropInfo p = GetPropInfo(Instance, Path)) {
      ReadPropValue(Instance, p);
      return;
    }
  TPersistent* obj = Instance;
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = Path.find(u'.', start);
    if (dot == String::npos) break;
    String seg = Path.substr(start, dot - start);
    PPropInfo p = GetPropInfo(obj, seg);
    if (!p || p->PropType->Kind != TTypeKind::tkClass) UnknownProperty(seg);
    auto* sub = DynCast<TPersistent>(GetObjectProp(obj, p));
    if (!sub) InvalidValue();
    obj = sub;
    start = dot + 1;
  }
  String last = Path.substr(start);
  if (PPropInfo p = GetPropInfo(obj, last)) {
    ReadPropValue(obj, p);
    return;
  }
  // The search state is saved and restored around the call, so an enclosing search keeps its own
  // name and result.
  String savedName = propName_;
  bool savedFound = propFound_;
  propName_ = last;
  propFound_ = false;
  DefinePropertiesOf(obj);
  bool found = propFound_;
  propName_ = savedName;
  propFound_ = savedFound;
  if (!found) UnknownProperty(last);
}

Int64 TReader::ReadOrdinalFor(PTypeInfo t) {
  // An integer property may hold an identifier, converted with the type's registered map (a colour
  // name, for one), or a number, which is checked against the type's range. A range with MinValue
  // above MaxValue counts as none, and identifiers are not range-checked.
  if (NextValue() == TValueType::vaIdent) {
    ReadValue();
    String name = ReadStr();
    auto m = FindIdentMap(t);
    Integer v = 0;
    if (!m || !m->ToInt || !m->ToInt(name, v)) InvalidValue();
    return v;
  }
  Int64 v = ReadIntValue(ReadValue());
  if (t->MinValue <= t->MaxValue && (v < t->MinValue || v > t->MaxValue)) OutOfRange(t->MinValue, t->MaxValue);
  return v;
}

Int64 TReader::ReadSetFor(PTypeInfo t) {
  // Set elements follow vaSet as short strings, ended by an empty one (the writer's zero byte).
  // Each name's ordinal in the element type becomes a bit, so names with ordinals 0 and 2 give 5.
  // An unknown name or an ordinal above 63 is an invalid value.
  UInt64 bits = 0;
  for (;;) {
    String name = ReadStr();
    if (name.empty()) break;
    Integer i = t->CompType ? GetEnumValue(t->CompType, name) : -1;
    if (i < 0 || i > 63) InvalidValue();
    bits |= UInt64(1) << i;
  }
  return static_cast<Int64>(bits);
}

void TReader::ReadClassProp(TPersistent* Instance, PPropInfo Prop) {
  // Handles four forms. nil and an identifier are references and need a writable component-typed
  // property; the identifier is only queued as a fixup and resolved after the whole tree is read,
  // so it may name a component that comes later in the stream. A collection or a list fills the
  // object the property already holds, writable or not. Other persistent objects never reach here,
  // because TWriter stores their properties under dotted names.
  const TClass cls = Prop->PropType->ClassType;
  switch (NextValue()) {
    case TValueType::vaNil:
      // Only references are cleared: objects a property holds are owned by
      // their instance.
      if (!cls || !cls->InheritsFrom(TComponent::StaticClass()) || !Prop->IsWritable()) InvalidValue();
      ReadValue();
      SetObjectProp(Instance, Prop, nullptr);
      return;
    case TValueType::vaIdent:
      if (!cls || !cls->InheritsFrom(TComponent::StaticClass()) || !Prop->IsWritable()) InvalidValue();
      ReadValue();
      fixups_.push_back({Instance, Prop, ReadStr(), false});
      return;
    case TValueType::vaCollection: {
      ReadValue();
      auto* coll = DynCast<TCollection>(GetObjectProp(Instance, Prop));
      if (!coll) InvalidValue();
      ReadCollection(coll);
      return;
    }
    case TValueType::vaList: {
      auto* list = DynCast<TStrings>(GetObjectProp(Instance, Prop));
      if (!list) InvalidValue();
      ReadListBegin();
      list->BeginUpdate();
      try {
        list->Clear();
        while (!EndOfList()) list->Add(ReadString());
      } catch (...) {
        list->EndUpdate();
        throw;
      }
      list->EndUpdate();
      ReadListEnd();
      return;
    }
    default:
      InvalidValue();
  }
}

void TReader::ReadPropValue(TPersistent* Instance, PPropInfo Prop) {
  // Class properties come first because their contents can be read into even when the property is
  // read-only; every other kind needs a setter.
  const PTypeInfo t = Prop->PropType;
  const TTypeKind kind = t->Kind;
  if (kind == TTypeKind::tkClass) {
    ReadClassProp(Instance, Prop);
    return;
  }
  if (!Prop->IsWritable()) throw EReadError(u"Property " + Prop->Name + u" is read-only");
  switch (kind) {
    case TTypeKind::tkInteger:
      SetOrdProp(Instance, Prop, ReadOrdinalFor(t));
      break;
    case TTypeKind::tkChar:
    case TTypeKind::tkWChar: {
      Char c = ReadChar();
      if (t->MinValue <= t->MaxValue && (c < t->MinValue || c > t->MaxValue)) OutOfRange(t->MinValue, t->MaxValue);
      SetOrdProp(Instance, Prop, c);
      break;
    }
    case TTypeKind::tkEnumeration: {
      Int64 v;
      TValueType vt = ReadValue();
      // Boolean also accepts the vaFalse and vaTrue tags TWriter uses for it. Other enumerations
      // take a name, and GetEnumValue below 0 means an unknown one.
      if (t == TypeInfoBoolean() && (vt == TValueType::vaFalse || vt == TValueType::vaTrue)) {
        v = vt == TValueType::vaTrue ? 1 : 0;
      } else if (vt == TValueType::vaIdent) {
        v = GetEnumValue(t, ReadStr());
        if (v < 0) InvalidValue();
      } else {
        InvalidValue();
      }
      SetOrdProp(Instance, Prop, v);
      break;
    }
    case TTypeKind::tkSet:
      CheckValue(TValueType::vaSet);
      SetOrdProp(Instance, Prop, ReadSetFor(t));
      break;
    case TTypeKind::tkFloat: {
      double d = ReadFloat();
      // Single values must fit in a float and currency values in the currency range. Infinities
      // and NaN pass for other float types, but never for currency.
      if (std::isfinite(d)) {
        if (t->FloatType == TFloatType::ftSingle && std::fabs(d) > FLT_MAX) InvalidValue();
        if (t->FloatType == TFloatType::ftCurr && !(std::fabs(d) < 922337203685477.0)) InvalidValue();
      } else if (t->FloatType == TFloatType::ftCurr) {
        InvalidValue();
      }
      SetFloatProp(Instance, Prop, d);
      break;
    }
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
    case TTypeKind::tkUString: {
      String s = ReadString();
      // Only a short string has a length limit, its type's MaxLength.
      if (kind == TTypeKind::tkString && static_cast<Integer>(s.size()) > t->MaxLength) OutOfRange(0, t->MaxLength);
      SetStrProp(Instance, Prop, s);
      break;
    }
    case TTypeKind::tkInt64: {
      Int64 v = ReadInt64();
      if (t->MinValue <= t->MaxValue && (v < t->MinValue || v > t->MaxValue)) OutOfRange(t->MinValue, t->MaxValue);
      SetInt64Prop(Instance, Prop, v);
      break;
    }
    case TTypeKind::tkVariant:
      SetVariantProp(Instance, Prop, ReadVariant());
      break;
    case TTypeKind::tkMethod:
      // A method is cleared by nil or queued by name as a fixup, resolved against the lookup root
      // once reading ends.
      if (NextValue() == TValueType::vaNil) {
        ReadValue();
        SetMethodProp(Instance, Prop, TMethod{});
      } else {
        CheckValue(TValueType::vaIdent);
        fixups_.push_back({Instance, Prop, ReadStr(), true});
      }
      break;
    default:
      InvalidValue();
  }
}

namespace {

// Leaves an unchanged name alone and turns any other exception from SetName into an EReadError, so
// a load fails with one exception type.
void SetNameChecked(TComponent* c, const String& name) {
  if (c->Name() == name) return;
  try {
    c->SetName(name);
  } catch (EReadError&) {
    throw;
  } catch (Exception& e) {
    throw EReadError(e.Message);
  }
}

}  // namespace

TComponent* TReader::ReadComponent(TComponent* Parent, std::vector<TComponent*>& created,
                                   std::vector<TComponent*>& loaded) {
  // Creates a child from its class name, passing owner_ to the class factory. The child joins
  // created before anything else can fail, so ReadRootComponent can free it if the read breaks
  // off, and it joins loaded so it gets Loaded() once the whole tree is read.
  String clsName = ReadStr();
  String name = ReadStr();
  TClass cls = GetClass(clsName);
  if (!cls || !cls->InheritsFrom(TComponent::StaticClass()) || !cls->Factory)
    throw EReadError(u"Class " + clsName + u" not found");
  auto* comp = static_cast<TComponent*>(cls->Factory(owner_));
  created.push_back(comp);
  comp->Loading();
  comp->SetStateFlag(TComponentStateItem::csReading, true);
  SetNameChecked(comp, name);
  comp->SetParentComponent(Parent);
  loaded.push_back(comp);
  ReadData(comp, created, loaded);
  comp->SetStateFlag(TComponentStateItem::csReading, false);
  return comp;
}

void TReader::ReadData(TComponent* Instance, std::vector<TComponent*>& created,
                       std::vector<TComponent*>& loaded) {
  // Points created_ and loaded_ at the given lists for the duration of ReadState, and restores the
  // previous ones afterwards, on failure too. ReadComponentData dereferences them, so it may only
  // run inside this call.
  std::vector<TComponent*>* savedCreated = created_;
  std::vector<TComponent*>* savedLoaded = loaded_;
  created_ = &created;
  loaded_ = &loaded;
  try {
    Instance->ReadState(this);
  } catch (...) {
    created_ = savedCreated;
    loaded_ = savedLoaded;
    throw;
  }
  created_ = savedCreated;
  loaded_ = savedLoaded;
}

void TReader::ReadComponentData(TComponent* Instance) {
  // Reads the properties up to a zero byte, then the children up to another: the layout
  // WriteComponentData writes. Children are owned by the instance's GetChildOwner(), or by the
  // root when that is null, and parented to GetChildParent(). owner_ and parent_ are restored for
  // the enclosing level afterwards.
  std::vector<TComponent*>& created = *created_;
  std::vector<TComponent*>& loaded = *loaded_;
  Enter();
  // The property search restarts for this component's class.
  propHint_ = 0;
  propsOf_ = nullptr;
  while (!EndOfList()) ReadProperty(Instance);
  ReadListEnd();
  TComponent* savedOwner = owner_;
  TComponent* savedParent = parent_;
  try {
    TComponent* childOwner = Instance->GetChildOwner();
    owner_ = childOwner ? childOwner : root_;
    parent_ = Instance->GetChildParent();
    while (!EndOfList()) ReadComponent(parent_, created, loaded);
    ReadListEnd();
  } catch (...) {
    owner_ = savedOwner;
    parent_ = savedParent;
    Leave();
    throw;
  }
  owner_ = savedOwner;
  parent_ = savedParent;
  Leave();
}

TComponent* TReader::ReadRootComponent(TComponent* Root) {
  // Reads a whole stream onto Root, or onto a new component of the stored class when Root is null.
  // When Root is given, the stored class name is skipped without a check.
  ReadSignature();
  String clsName;
  if (Root) {
    std::string spill;
    Peek(ReadByte(), spill);  // the class is the instance's
  } else {
    clsName = ReadStr();
  }
  String name = ReadStr();
  bool made = false;
  if (!Root) {
    TClass cls = GetClass(clsName);
    if (!cls || !cls->InheritsFrom(TComponent::StaticClass()) || !cls->Factory)
      throw EReadError(u"Class " + clsName + u" not found");
    // A root made here is created with no owner passed to the factory, and it is freed again if
    // reading fails.
    Root = static_cast<TComponent*>(cls->Factory(nullptr));
    made = true;
  }
  SetRoot(Root);
  owner_ = Root;
  parent_ = Root;
  std::vector<TComponent*> created;
  std::vector<TComponent*> loaded;  // the children, in creation order
  // Fixups left over from an earlier read are dropped before this one queues its own.
  fixups_.clear();
  Root->Loading();
  Root->SetStateFlag(TComponentStateItem::csReading, true);
  try {
    SetNameChecked(Root, name);
    ReadData(Root, created, loaded);
    Root->SetStateFlag(TComponentStateItem::csReading, false);
    // Fixups are resolved only after every component exists, so forward references work. A method
    // name must be found on the lookup root and, when both signatures are known, must match the
    // property's.
    for (const TReaderFixup& f : fixups_) {
      if (f.IsMethod) {
        TMethod m = lookupRoot_ ? MethodByName(lookupRoot_, f.Name) : TMethod{};
        if (!m.Assigned()) throw EReadError(u"Method " + f.Name + u" not found");
        const TMethodSignature* want = f.Prop->PropType->Signature;
        if (want && m.Signature && !(*want == *m.Signature)) InvalidValue();
        SetMethodProp(f.Instance, f.Prop, m);
      } else if (TComponent* c = fw::FindReferencedComponent(lookupRoot_, f.Name)) {
        // A name that does not resolve (or names a component of another
        // class) leaves the reference nil.
        TClass want = f.Prop->PropType->ClassType;
        if (!want || c->InheritsFrom(want)) SetObjectProp(f.Instance, f.Prop, c);
      }
    }
    fixups_.clear();
    // The root gets Loaded() first, then each child in creation order, with the child's csReading
    // flag cleared just before.
    Root->Loaded();
    for (TComponent* c : loaded) {
      c->SetStateFlag(TComponentStateItem::csReading, false);
      c->Loaded();
    }
  } catch (...) {
    fixups_.clear();
    // Components are freed newest first. A Root the caller passed in is kept, with its reading and
    // loading flags cleared.
    for (auto it = created.rbegin(); it != created.rend(); ++it) (*it)->Free();
    Root->SetStateFlag(TComponentStateItem::csReading, false);
    Root->SetStateFlag(TComponentStateItem::csLoading, false);
    if (made) Root->Free();
    throw;
  }
  return Root;
}

// ---- TWriter ---------------------------------------------------------------------

TWriter::TWriter(TStream* Stream, Integer BufSize)
    : TFiler(Stream), bufSize_(static_cast<std::size_t>(std::max<Integer>(BufSize, 64))) {
  // The buffer flushes at bufSize_ (at least 64 bytes) but reserves no more than 256 bytes up
  // front.
  buf_.reserve(std::min<std::size_t>(bufSize_, 256));
}

TWriter::~TWriter() {
  // Writes out whatever is still buffered. Errors are swallowed because a destructor must not
  // throw, so a caller that needs to see a failed write should call FlushBuffer first.
  try {
    FlushBuffer();
  } catch (...) {
  }
}

void TWriter::FlushBuffer() {
  if (buf_.empty()) return;
  stream_->WriteBuffer(buf_.data(), static_cast<Integer>(buf_.size()));
  buf_.clear();
}

void TWriter::Put(Byte b) {
  // Flushes only when full, before adding. AppendUtf8 and WritePropName add to buf_ without this
  // check, so buf_ may grow past bufSize_ until the next Put or Write.
  if (buf_.size() >= bufSize_) FlushBuffer();
  buf_.push_back(b);
}

void TWriter::Write(const void* Buffer, Integer Count) {
  // A block that does not fit flushes the buffer, and a block of bufSize_ or more then goes
  // straight to the stream. With bufSize_ 64 and 60 bytes held, 10 more bytes flush the 60 and are
  // then buffered, while 100 more flush the 60 and are written directly.
  if (Count <= 0) return;
  const auto* p = static_cast<const Byte*>(Buffer);
  if (buf_.size() + static_cast<std::size_t>(Count) > bufSize_) {
    FlushBuffer();
    if (static_cast<std::size_t>(Count) >= bufSize_) {
      stream_->WriteBuffer(p, Count);
      return;
    }
  }
  buf_.insert(buf_.end(), p, p + Count);
}

void TWriter::WriteValue(TValueType Value) { Put(static_cast<Byte>(Value)); }

// The four bytes ReadSignature expects.
void TWriter::WriteSignature() { Write("TPF0", 4); }

namespace {

// UTF-8 length of a UTF-16 text (unpaired surrogates count as U+FFFD, as
// StringToUtf8 writes them); high: some byte is 0x80 or above.
std::size_t Utf8Length(StringView s, bool& high) {
  // "é" counts 2 bytes, "€" 3, a surrogate pair 4 (both units skipped), and an unpaired surrogate
  // 3 for U+FFFD. high is only ever set, never cleared, so one flag can cover several calls.
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    Char c = s[i];
    if (c < 0x80) {
      ++n;
      continue;
    }
    high = true;
    if (c < 0x800) {
      n += 2;
    } else if (IsSurrogatePairAt(s, i)) {
      n += 4;
      ++i;
    } else {
      n += 3;
    }
  }
  return n;
}

void AppendUtf8(std::vector<Byte>& out, StringView s) {
  // Encodes exactly as Utf8Length counts, so the length written ahead of the bytes matches them.
  // U+20AC becomes 0xE2 0x82 0xAC; the final byte of every multi-byte form is pushed after the
  // branches.
  for (std::size_t i = 0; i < s.size(); ++i) {
    UInt64 c = s[i];
    if (c < 0x80) {
      out.push_back(static_cast<Byte>(c));
      continue;
    }
    if (IsSurrogate(s[i])) {
      if (IsSurrogatePairAt(s, i)) {
        c = ConvertToUtf32(s[i], s[i + 1]);
        ++i;
      } else {
        c = 0xFFFD;
      }
    }
    if (c < 0x800) {
      out.push_back(static_cast<Byte>(0xC0 | (c >> 6)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<Byte>(0xE0 | (c >> 12)));
      out.push_back(static_cast<Byte>(0x80 | ((c >> 6) & 0x3F)));
    } else {
      out.push_back(static_cast<Byte>(0xF0 | (c >> 18)));
      out.push_back(static_cast<Byte>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<Byte>(0x80 | ((c >> 6) & 0x3F)));
    }
    out.push_back(static_cast<Byte>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

void TWriter::WriteStr(const String& Value) { WriteShort(StringView(), Value); }

// Writes Prefix and Value as one short string, so a dotted name such as "Font." plus "Size" goes
// out without being built first. More than 255 UTF-8 bytes raises EWriteError.
void TWriter::WriteShort(StringView Prefix, StringView Value) {
  bool high = false;
  const std::size_t n = Utf8Length(Prefix, high) + Utf8Length(Value, high);
  if (n > 255) throw EWriteError(u"Name too long: " + String(Prefix) + String(Value));
  Put(static_cast<Byte>(n));
  AppendUtf8(buf_, Prefix);
  AppendUtf8(buf_, Value);
}

// Picks the shorter form: UTF-8 when its byte count is below twice the UTF-16 length, otherwise
// raw UTF-16 under vaWString. ASCII text up to 255 bytes gets vaString with a 1-byte length,
// longer ASCII gets vaLString, and anything non-ASCII gets vaUTF8String with a 4-byte length.
// "Hello" gives 5 < 10, so vaString 5. Two characters in U+0800..U+FFFF give 6 bytes, not below 4,
// so vaWString. The empty string (0 is not below 0) also becomes vaWString with length 0.
void TWriter::WriteString(const String& Value) {
  bool high = false;
  const std::size_t n = Utf8Length(Value, high);
  if (n < 2 * Value.size()) {
    Byte head[5];
    int headLen;
    if (!high && n <= 255) {
      head[0] = static_cast<Byte>(TValueType::vaString);
      head[1] = static_cast<Byte>(n);
      headLen = 2;
    } else {
      head[0] = static_cast<Byte>(high ? TValueType::vaUTF8String : TValueType::vaLString);
      for (int i = 0; i < 4; ++i) head[1 + i] = static_cast<Byte>(n >> (8 * i));
      headLen = 5;
    }
    Write(head, headLen);
    AppendUtf8(buf_, Value);
    return;
  }
  WriteValue(TValueType::vaWString);
  std::vector<Byte> b;
  b.reserve(4 + 2 * Value.size());
  PutLE(b, Value.size(), 4);
  for (Char c : Value) PutLE(b, c, 2);
  Write(b.data(), static_cast<Integer>(b.size()));
}

void TWriter::WriteIdent(const String& Ident) {
  // The four names are matched ignoring case and stored as their own tags; everything else is a
  // vaIdent short string.
  if (SameText(Ident, u"False")) {
    WriteValue(TValueType::vaFalse);
  } else if (SameText(Ident, u"True")) {
    WriteValue(TValueType::vaTrue);
  } else if (SameText(Ident, u"nil")) {
    WriteValue(TValueType::vaNil);
  } else if (SameText(Ident, u"Null")) {
    WriteValue(TValueType::vaNull);
  } else {
    WriteValue(TValueType::vaIdent);
    WriteStr(Ident);
  }
}

void TWriter::WriteInteger(Int64 Value) {
  // Uses the narrowest tag that holds the value, low byte first: -1 is vaInt8 0xFF, and 200 is
  // vaInt16 0xC8 0x00. Values outside the 32-bit range get vaInt64, which ReadInteger refuses and
  // ReadInt64 accepts.
  Byte b[9];
  int n;
  if (Value >= -128 && Value <= 127) {
    b[0] = static_cast<Byte>(TValueType::vaInt8);
    n = 1;
  } else if (Value >= -32768 && Value <= 32767) {
    b[0] = static_cast<Byte>(TValueType::vaInt16);
    n = 2;
  } else if (Value >= INT32_MIN && Value <= INT32_MAX) {
    b[0] = static_cast<Byte>(TValueType::vaInt32);
    n = 4;
  } else {
    b[0] = static_cast<Byte>(TValueType::vaInt64);
    n = 8;
  }
  for (int i = 0; i < n; ++i) b[1 + i] = static_cast<Byte>(static_cast<UInt64>(Value) >> (8 * i));
  Write(b, n + 1);
}

void TWriter::WriteBoolean(bool Value) { WriteValue(Value ? TValueType::vaTrue : TValueType::vaFalse); }

void TWriter::WriteChar(Char Value) { WriteString(String(1, Value)); }

void TWriter::WriteFloat(Extended Value) {
  // The tag plus the 10-byte extended form from DoubleToExtended, 11 bytes in one Write.
  Byte b[11];
  b[0] = static_cast<Byte>(TValueType::vaExtended);
  Byte e[10];
  DoubleToExtended(Value, e);
  std::memcpy(b + 1, e, 10);
  Write(b, 11);
}

void TWriter::WriteSingle(Single Value) {
  Cardinal bits;
  std::memcpy(&bits, &Value, 4);
  std::vector<Byte> b{static_cast<Byte>(TValueType::vaSingle)};
  PutLE(b, bits, 4);
  Write(b.data(), 5);
}

void TWriter::WriteCurrency(Currency Value) {
  // The raw scaled count, the exact form ReadCurrency takes back.
  std::vector<Byte> b{static_cast<Byte>(TValueType::vaCurrency)};
  PutLE(b, static_cast<UInt64>(Value.Value), 8);
  Write(b.data(), 9);
}

void TWriter::WriteDate(TDateTime Value) {
  UInt64 bits;
  std::memcpy(&bits, &Value, 8);
  std::vector<Byte> b{static_cast<Byte>(TValueType::vaDate)};
  PutLE(b, bits, 8);
  Write(b.data(), 9);
}

void TWriter::WriteVariant(const Variant& Value) {
  // Only one-dimensional arrays can be written, as lists whose elements are written recursively.
  if (Value.IsArray()) {
    if (VarArrayDimCount(Value) != 1) throw EWriteError(u"Invalid variant type");
    WriteListBegin();
    for (Integer i = VarArrayLowBound(Value, 1); i <= VarArrayHighBound(Value, 1); ++i) {
      Variant e = Value.GetElement(i);
      // Null's tag is the list's end mark: it cannot be an element.
      if (e.IsNull()) throw EWriteError(u"Invalid variant type");
      WriteVariant(e);
    }
    WriteListEnd();
    return;
  }
  switch (Value.VType() & varTypeMask) {
    case varEmpty: WriteValue(TValueType::vaNil); break;
    case varNull: WriteValue(TValueType::vaNull); break;
    case varShortInt:
    case varByte:
    case varSmallint:
    case varWord:
    case varInteger:
    case varLongWord:
    case varInt64: WriteInteger(Value.AsInt64()); break;
    case varUInt64: {
      UInt64 u = Value.AsUInt64();
      // Values above INT64_MAX have no integer tag and are refused.
      if (u > static_cast<UInt64>(INT64_MAX)) throw EWriteError(u"Invalid variant type");
      WriteInteger(static_cast<Int64>(u));
      break;
    }
    case varSingle: WriteSingle(Value.AsSingle()); break;
    case varDouble: WriteFloat(Value.AsDouble()); break;
    case varCurrency: WriteCurrency(Value.AsCurrency()); break;
    case varDate: WriteDate(Value.AsDateTime()); break;
    case varBoolean: WriteBoolean(Value.AsBoolean()); break;
    case varOleStr:
    case varString:
    case varUString: WriteString(Value.AsString()); break;
    default: throw EWriteError(u"Invalid variant type");
  }
}

void TWriter::WriteListBegin() { WriteValue(TValueType::vaList); }
void TWriter::WriteListEnd() { Put(0); }

void TWriter::WriteCollection(TCollection* Value) {
  // Item properties are written with no dotted prefix, since their names belong to the item, and
  // no item index is written. A null collection still writes the tag and the closing zero, which
  // reads back as an empty list.
  WriteValue(TValueType::vaCollection);
  if (Value) {
    String saved = std::move(propPath_);
    propPath_.clear();
    for (Integer i = 0; i < Value->Count(); ++i) {
      WriteListBegin();
      WriteProperties(Value->Items(i));
      WriteListEnd();
    }
    propPath_ = std::move(saved);
  }
  WriteListEnd();
}

void TWriter::WritePropName(const String& Name) {
  // Uses the UTF-8 name WriteProperties prepared for the current property when there is no dotted
  // prefix; defined properties and names under a prefix are encoded here instead. WriteProperties
  // clears nameUtf8_ before its defined properties, so they never take the fast path with a stale
  // name.
  if (nameUtf8_ && propPath_.empty() && nameUtf8_->size() <= 255) {
    Put(static_cast<Byte>(nameUtf8_->size()));
    buf_.insert(buf_.end(), nameUtf8_->begin(), nameUtf8_->end());
    return;
  }
  WriteShort(propPath_, Name);
}

String TWriter::ComponentReference(TComponent* c) const {
  // Gives the name a reference is stored by, which fw::FindReferencedComponent resolves. The
  // lookup root, the components it owns and ownerless components use their bare name; others use
  // Owner.Name, such as "DM.Table1". An unnamed component, or one with an unnamed owner, gives an
  // empty string, and the property is then not written.
  if (c->Name().empty()) return String();
  if (c == lookupRoot_ || c->Owner() == lookupRoot_) return c->Name();
  if (!c->Owner()) return c->Name();
  if (c->Owner()->Name().empty()) return String();
  return c->Owner()->Name() + u"." + c->Name();
}

void TWriter::WriteProperty(TPersistent* Instance, PPropInfo Prop) {
  // Writes nothing that reading could not restore or that equals its default. Value kinds need a
  // setter because TReader requires one. Ordinal and Int64 values equal to the declared default
  // are skipped (for sets the default is compared as 32 bits), floats are skipped when zero, and
  // strings and variants when empty.
  if (!Prop->IsReadable()) return;
  const PTypeInfo t = Prop->PropType;
  switch (t->Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkChar:
    case TTypeKind::tkWChar:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkSet: {
      if (!Prop->IsWritable()) return;
      const Int64 v = GetOrdProp(Instance, Prop);
      if (Prop->HasDefault()) {
        const bool same = t->Kind == TTypeKind::tkSet
                              ? static_cast<UInt64>(v) == static_cast<UInt64>(static_cast<Cardinal>(Prop->Default))
                              : v == Prop->Default;
        if (same) return;
      }
      WritePropName(Prop->Name);
      switch (t->Kind) {
        case TTypeKind::tkInteger: {
          // An integer with a registered name (a colour, for one) is written as that identifier;
          // values without a name stay numbers.
          if (auto m = FindIdentMap(t); m && m->ToIdent) {
            String id;
            if (m->ToIdent(static_cast<Integer>(v), id)) {
              WriteValue(TValueType::vaIdent);
              WriteStr(id);
              return;
            }
          }
          WriteInteger(v);
          return;
        }
        case TTypeKind::tkChar:
        case TTypeKind::tkWChar:
          WriteChar(static_cast<Char>(v));
          return;
        case TTypeKind::tkEnumeration:
          if (t == TypeInfoBoolean()) {
            WriteBoolean(v != 0);
          } else {
            WriteValue(TValueType::vaIdent);
            WriteStr(GetEnumName(t, static_cast<Integer>(v)));
          }
          return;
        default: {
          WriteValue(TValueType::vaSet);
          const auto bits = static_cast<UInt64>(v);
          // Element names go out in ordinal order, and a zero byte (an empty short string) ends
          // the set.
          for (int i = 0; i < 64; ++i)
            if (bits & (UInt64(1) << i)) WriteStr(GetEnumName(t->CompType, i));
          Put(0);
          return;
        }
      }
    }
    case TTypeKind::tkInt64: {
      if (!Prop->IsWritable()) return;
      const Int64 v = GetInt64Prop(Instance, Prop);
      if (Prop->HasDefault() && v == Prop->Default) return;
      WritePropName(Prop->Name);
      WriteInteger(v);
      return;
    }
    case TTypeKind::tkFloat: {
      if (!Prop->IsWritable()) return;
      const double d = GetFloatProp(Instance, Prop);
      if (d == 0) return;
      WritePropName(Prop->Name);
      switch (t->FloatType) {
        case TFloatType::ftSingle: WriteSingle(static_cast<Single>(d)); break;
        case TFloatType::ftCurr: WriteCurrency(Currency::FromDouble(d)); break;
        default:
          if (t == TypeInfoDateTime() || t == TypeInfoDate() || t == TypeInfoTime())
            WriteDate(d);
          else
            WriteFloat(d);
      }
      return;
    }
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
    case TTypeKind::tkUString: {
      if (!Prop->IsWritable()) return;
      String s = GetStrProp(Instance, Prop);
      if (s.empty()) return;
      WritePropName(Prop->Name);
      WriteString(s);
      return;
    }
    case TTypeKind::tkVariant: {
      if (!Prop->IsWritable()) return;
      Variant v = GetVariantProp(Instance, Prop);
      if (v.IsEmpty()) return;
      WritePropName(Prop->Name);
      WriteVariant(v);
      return;
    }
    case TTypeKind::tkClass: {
      TObject* obj = GetObjectProp(Instance, Prop);
      if (!obj) return;
      // A component that is not a subcomponent is a reference, written by name. A collection is
      // written under the property name with its items. Any other persistent, subcomponents
      // included, has its properties written under the prefix "Prop.", which TReader resolves one
      // segment at a time.
      if (auto* comp = DynCast<TComponent>(obj);
          comp && !comp->ComponentStyle().Contains(TComponentStyleItem::csSubComponent)) {
        if (!Prop->IsWritable()) return;
        String ref = ComponentReference(comp);
        if (ref.empty()) return;
        WritePropName(Prop->Name);
        WriteValue(TValueType::vaIdent);
        WriteStr(ref);
        return;
      }
      if (auto* coll = DynCast<TCollection>(obj)) {
        WritePropName(Prop->Name);
        WriteCollection(coll);
        return;
      }
      if (auto* pers = DynCast<TPersistent>(obj)) {
        String saved = propPath_;
        propPath_ += Prop->Name + u".";
        WriteProperties(pers);
        propPath_ = std::move(saved);
      }
      return;
    }
    case TTypeKind::tkMethod: {
      // A method is stored by the name MethodName finds for it on the lookup root; with no root or
      // no name, nothing is written.
      if (!Prop->IsWritable() || !lookupRoot_) return;
      TMethod m = GetMethodProp(Instance, Prop);
      if (!m.Assigned()) return;
      String name = MethodName(lookupRoot_, m);
      if (name.empty()) return;
      WritePropName(Prop->Name);
      WriteValue(TValueType::vaIdent);
      WriteStr(name);
      return;
    }
    default:
      return;
  }
}

void TWriter::WriteProperties(TPersistent* Instance) {
  // Properties go out in CachedProps order where IsStoredProp allows, each with its prepared UTF-8
  // name, followed by the defined properties.
  for (const PropEntry& e : CachedProps(Instance->ClassType()))
    if (IsStoredProp(Instance, e.Prop)) {
      nameUtf8_ = &e.Name;
      WriteProperty(Instance, e.Prop);
    }
  nameUtf8_ = nullptr;
  DefinePropertiesOf(Instance);
}

void TWriter::DefineProperty(const String& Name, TReaderProc, TWriterProc WriteData, bool HasData) {
  // A defined property is written as its name followed by whatever WriteData writes; it is skipped
  // when HasData is false.
  if (!HasData || !WriteData) return;
  WritePropName(Name);
  WriteData(this);
}

void TWriter::DefineBinaryProperty(const String& Name, TStreamProc, TStreamProc WriteData, bool HasData) {
  // The data goes to a memory stream first so its length is known before the header. Because the
  // name is written after WriteData, a WriteData that fails leaves none of this property behind.
  // The length is stored in 4 bytes, hence the INT32_MAX limit.
  if (!HasData || !WriteData) return;
  auto* ms = new TMemoryStream;
  try {
    WriteData(ms);
    WritePropName(Name);
    WriteValue(TValueType::vaBinary);
    const Int64 n = ms->Size();
    if (n > INT32_MAX) throw EWriteError(u"Binary property too large: " + Name);
    Byte b[4];
    for (int i = 0; i < 4; ++i) b[i] = static_cast<Byte>(static_cast<UInt64>(n) >> (8 * i));
    Write(b, 4);
    Write(ms->Memory(), static_cast<Integer>(n));
  } catch (...) {
    ms->Free();
    throw;
  }
  ms->Free();
}

void TWriter::WriteComponent(TComponent* Component) {
  // Writes the class name and the name as short strings, then whatever WriteState writes.
  // csWriting is set for the duration and cleared on failure too.
  Component->SetStateFlag(TComponentStateItem::csWriting, true);
  try {
    WriteStr(Component->ClassName());
    WriteStr(Component->Name());
    Component->WriteState(this);
  } catch (...) {
    Component->SetStateFlag(TComponentStateItem::csWriting, false);
    throw;
  }
  Component->SetStateFlag(TComponentStateItem::csWriting, false);
}

void TWriter::WriteComponentData(TComponent* Component) {
  // Properties, a zero byte, each child from GetChildren (with root_ as the root), then another
  // zero byte: the layout ReadComponentData reads.
  WriteProperties(Component);
  WriteListEnd();
  Component->GetChildren([this](TComponent* Child) { WriteComponent(Child); }, root_);
  WriteListEnd();
}

void TWriter::WriteRootComponent(TComponent* Root) {
  // Writes the signature, then the root as an ordinary component. The bytes may still be buffered
  // afterwards, until FlushBuffer or the destructor runs.
  SetRoot(Root);
  WriteSignature();
  WriteComponent(Root);
}

// ---- References -----------------------------------------------------------------------

TComponent* fw::FindReferencedComponent(TComponent* Root, StringView Name) {
  // An undotted name is looked for as the root itself, then among the root's components, then as a
  // global component. With a dot, the part before the first dot picks the root or a global
  // component, and the rest is looked up in it. An empty name or an unknown first part gives null.
  if (Name.empty()) return nullptr;
  std::size_t dot = Name.find(u'.');
  if (dot == StringView::npos) {
    if (Root && SameText(Root->Name(), Name)) return Root;
    if (Root)
      if (TComponent* c = Root->FindComponent(Name)) return c;
    return FindGlobalComponent(Name);
  }
  StringView rootName = Name.substr(0, dot);
  StringView rest = Name.substr(dot + 1);
  TComponent* r = Root && SameText(Root->Name(), rootName) ? Root : FindGlobalComponent(rootName);
  return r ? r->FindComponent(rest) : nullptr;
}
