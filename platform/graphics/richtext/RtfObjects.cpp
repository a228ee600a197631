// Pictures and objects: what a \pict or \object group's bytes describe,
// their data on demand, the platform picture they decode to, the size they
// are drawn at, and picture groups made from data. See RichText.h.
#include <algorithm>
#include <cstring>

#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/graphics/Jpeg.h"
#include "platform/graphics/PngImage.h"
#include "platform/graphics/richtext/RichInternal.h"
#include "platform/graphics/richtext/RtfTokens.h"

namespace gdi::rich {
namespace {

using TInput = std::string_view;

bool IsBlank(char C) { return C == ' ' || C == '\r' || C == '\n' || C == '\t'; }

// The first control word of the group whose '{' is at At (a \* before it
// stepped over); W.Size is 0 when the group starts otherwise. Returns the
// index after the word.
std::size_t FirstWord(TInput S, std::size_t At, TWord& W) {
  W.Size = 0;
  std::size_t i = At + 1;
  while (i < S.size() && IsBlank(S[i])) ++i;
  if (i + 1 < S.size() && S[i] == '\\' && S[i + 1] == '*') {
    i += 2;
    while (i < S.size() && IsBlank(S[i])) ++i;
  }
  if (i + 1 < S.size() && S[i] == '\\' && IsLetter(static_cast<unsigned char>(S[i + 1])))
    return ParseWord(S, i + 1, W);
  return i;
}

// The bytes of a \binN at I (after its word), within the input.
std::size_t BinLength(TInput S, std::size_t I, const TWord& W) {
  return W.Param > 0 ? std::min<std::size_t>(static_cast<std::size_t>(W.Param), S.size() - I) : 0;
}

struct TKindWord {
  std::string_view Name;
  TPictureKind Kind;
};
constexpr TKindWord kKinds[] = {
    {"dibitmap", TPictureKind::Dib}, {"wbitmap", TPictureKind::Bitmap},      {"pngblip", TPictureKind::Png},
    {"jpegblip", TPictureKind::Jpeg}, {"wmetafile", TPictureKind::Metafile}, {"emfblip", TPictureKind::EnhMetafile},
};

struct TSizeWord {
  std::string_view Name;
  Integer TObjectInfo::*Field;
  Integer Least, Most;
};
constexpr TSizeWord kSizes[] = {
    {"picw", &TObjectInfo::PicWidth, 0, 65535},
    {"pich", &TObjectInfo::PicHeight, 0, 65535},
    {"picwgoal", &TObjectInfo::GoalWidth, 0, kMaxObjectTwips},
    {"pichgoal", &TObjectInfo::GoalHeight, 0, kMaxObjectTwips},
    {"picscalex", &TObjectInfo::ScaleX, 1, kMaxScale},
    {"picscaley", &TObjectInfo::ScaleY, 1, kMaxScale},
    {"wbmbitspixel", &TObjectInfo::BitsPerPixel, 0, 32},
    {"wbmwidthbytes", &TObjectInfo::WidthBytes, 0, 1 << 20},
    {"objw", &TObjectInfo::ObjWidth, 0, kMaxObjectTwips},
    {"objh", &TObjectInfo::ObjHeight, 0, kMaxObjectTwips},
};

void InfoWord(const TWord& W, TObjectInfo& Info) {
  for (const TKindWord& k : kKinds)
    if (k.Name == W.Name()) {
      Info.Picture = k.Kind;
      return;
    }
  for (const TSizeWord& s : kSizes)
    if (s.Name == W.Name() && W.HasParam) {
      Info.*s.Field = std::clamp(W.Param, s.Least, s.Most);
      return;
    }
}

// Hex digits of a group's own level taken in pairs (blanks between them
// allowed); a last digit without its pair is dropped.
class THex {
 public:
  explicit THex(std::string* Out) : out_(Out) {}
  void Digit(Integer V) {
    if (nibble_ < 0) {
      nibble_ = V;
      return;
    }
    if (out_) out_->push_back(static_cast<char>(nibble_ * 16 + V));
    nibble_ = -1;
  }
  void Bytes(TInput B) {
    nibble_ = -1;
    if (out_) out_->append(B);
  }

 private:
  std::string* out_;
  Integer nibble_ = -1;
};

// Reads the group whose '{' is at At: control words of its own level go
// to Info, its data (hex digits or \binN) to Data; nested groups go to
// Nested(index of their '{') which returns the index after them. Returns
// the index after the group.
template <class F>
std::size_t ReadGroup(TInput S, std::size_t At, TObjectInfo& Info, std::string* Data, F Nested) {
  THex hex(Data);
  std::size_t i = At + 1;
  while (i < S.size()) {
    const char c = S[i];
    if (c == '}') return i + 1;
    if (c == '{') {
      i = Nested(i);
      continue;
    }
    if (c == '\\') {
      if (i + 1 < S.size() && IsLetter(static_cast<unsigned char>(S[i + 1]))) {
        TWord w;
        i = ParseWord(S, i + 1, w);
        if (w.Name() == "bin") {
          const std::size_t n = BinLength(S, i, w);
          hex.Bytes(S.substr(i, n));
          i += n;
        } else {
          InfoWord(w, Info);
        }
        continue;
      }
      i += 2;  // an escape: no data
      continue;
    }
    const Integer v = HexValue(static_cast<unsigned char>(c));
    if (v >= 0) hex.Digit(v);
    ++i;
  }
  return S.size();
}

std::size_t SkipGroup(TInput S, std::size_t At) { return GroupEnd(S, At + 1); }

std::size_t ReadPict(TInput S, std::size_t At, TObjectInfo& Info, std::string* Data) {
  return ReadGroup(S, At, Info, Data, [&](std::size_t I) { return SkipGroup(S, I); });
}

// The text of a group such as \objclass: its characters, \'hh as the
// byte's character.
String GroupText(TInput S, std::size_t From, std::size_t To) {
  String out;
  for (std::size_t i = From; i < To; ++i) {
    const char c = S[i];
    if (c == '\\' && i + 3 < To && S[i + 1] == '\'') {
      const Integer hi = HexValue(static_cast<unsigned char>(S[i + 2]));
      const Integer lo = HexValue(static_cast<unsigned char>(S[i + 3]));
      if (hi >= 0 && lo >= 0) out += static_cast<Char>(hi * 16 + lo);
      i += 3;
    } else if (c != '{' && c != '}' && c != '\\' && !IsBlank(c)) {
      out += static_cast<Char>(static_cast<unsigned char>(c));
    }
  }
  return out;
}

// The first \pict group inside [From, To) at any depth (a \nonshppict one
// is another form of the same picture and stepped over); npos for none.
std::size_t FindPict(TInput S, std::size_t From, std::size_t To) {
  for (std::size_t i = From; i < To; ++i) {
    if (S[i] == '\\') {
      ++i;
      if (i < To && IsLetter(static_cast<unsigned char>(S[i]))) {
        TWord w;
        const std::size_t after = ParseWord(S, i, w);
        i = after - 1 + (w.Name() == "bin" ? BinLength(S, after, w) : 0);
      }
      continue;
    }
    if (S[i] != '{') continue;
    TWord w;
    FirstWord(S, i, w);
    if (w.Name() == "pict") return i;
    if (w.Name() == "nonshppict") i = SkipGroup(S, i) - 1;
  }
  return TInput::npos;
}

// Reads an \object group: its own words, the class, the data (into
// ObjData) and the \result picture (into Info and PictData).
std::size_t ReadObject(TInput S, std::size_t At, TObjectInfo& Info, std::string* PictData, std::string* ObjData) {
  Info.IsObject = true;
  TObjectInfo own;  // the object's own level: only its words count
  const std::size_t end = ReadGroup(S, At, own, nullptr, [&](std::size_t I) {
    TWord w;
    const std::size_t body = FirstWord(S, I, w);
    const std::size_t after = SkipGroup(S, I);
    if (w.Name() == "objclass") {
      Info.ClassName = GroupText(S, body, after - 1);
    } else if (w.Name() == "objdata") {
      std::string data;
      TObjectInfo ignored;
      ReadPict(S, I, ignored, &data);
      Info.HasData = Info.HasData || !data.empty();
      if (ObjData) *ObjData += data;
    } else if (w.Name() == "result" && Info.Picture == TPictureKind::None) {
      const std::size_t pict = FindPict(S, body, after);
      // The picture's words go to the object's information (its own
      // size is set from its own level below).
      if (pict != TInput::npos) ReadPict(S, pict, Info, PictData);
    }
    return after;
  });
  Info.ObjWidth = own.ObjWidth;
  Info.ObjHeight = own.ObjHeight;
  return end;
}

// Reads the group of an anchor's bytes.
void ReadAnchor(TInput S, TObjectInfo& Info, std::string* PictData, std::string* ObjData) {
  if (S.empty() || S[0] != '{') return;
  TWord w;
  FirstWord(S, 0, w);
  if (w.Name() == "pict") ReadPict(S, 0, Info, PictData);
  else if (w.Name() == "object") ReadObject(S, 0, Info, PictData, ObjData);
}

// ---- Decoding ----

void Put16(std::string& B, std::uint16_t V) { B.append(reinterpret_cast<const char*>(&V), 2); }
void Put32(std::string& B, std::uint32_t V) { B.append(reinterpret_cast<const char*>(&V), 4); }

std::uint32_t Get32(std::string_view B, std::size_t At) {
  std::uint32_t v = 0;
  if (At + 4 <= B.size()) std::memcpy(&v, B.data() + At, 4);
  return v;
}
std::uint16_t Get16(std::string_view B, std::size_t At) {
  std::uint16_t v = 0;
  if (At + 2 <= B.size()) std::memcpy(&v, B.data() + At, 2);
  return v;
}

// A packed bitmap (header, colours, pixels) as a BMP file: the file
// header says where the pixels start.
std::string BmpOfDib(std::string_view Dib) {
  const std::uint32_t headerSize = Get32(Dib, 0);
  std::uint32_t colours = 0, entry = 4, masks = 0;
  if (headerSize == 12) {
    const std::uint16_t bits = Get16(Dib, 10);
    colours = bits <= 8 ? 1u << bits : 0;
    entry = 3;
  } else {
    const std::uint16_t bits = Get16(Dib, 14);
    const std::uint32_t used = Get32(Dib, 32);
    colours = used ? std::min<std::uint32_t>(used, 256) : bits <= 8 ? 1u << bits : 0;
    if (headerSize == 40 && Get32(Dib, 16) == 3) masks = 12;  // BI_BITFIELDS
  }
  std::string bmp = "BM";
  Put32(bmp, static_cast<std::uint32_t>(14 + Dib.size()));
  Put32(bmp, 0);
  Put32(bmp, 14 + headerSize + masks + colours * entry);
  bmp.append(Dib);
  return bmp;
}

// A Windows (device) bitmap's rows, top-down and WidthBytes long, as a BMP
// file; empty when its depth has no colours of its own (4 and 8 bits need
// the device's palette) or the data is short.
std::string BmpOfDeviceBitmap(const TObjectInfo& Info, std::string_view Bits) {
  const Integer w = Info.PicWidth, h = Info.PicHeight, bpp = Info.BitsPerPixel, stride = Info.WidthBytes;
  if (w <= 0 || h <= 0 || (bpp != 1 && bpp != 24 && bpp != 32)) return std::string();
  const std::size_t rowBytes = (static_cast<std::size_t>(w) * static_cast<std::size_t>(bpp) + 7) / 8;
  if (static_cast<std::size_t>(stride) < rowBytes ||
      Bits.size() < static_cast<std::size_t>(stride) * static_cast<std::size_t>(h))
    return std::string();
  const std::size_t dibStride = (rowBytes + 3) & ~std::size_t(3);
  std::string dib;
  Put32(dib, 40);
  Put32(dib, static_cast<std::uint32_t>(w));
  Put32(dib, static_cast<std::uint32_t>(-h));  // top-down
  Put16(dib, 1);
  Put16(dib, static_cast<std::uint16_t>(bpp));
  for (int k = 0; k < 6; ++k) Put32(dib, 0);
  if (bpp == 1) {
    Put32(dib, 0x00000000);
    Put32(dib, 0x00FFFFFF);
  }
  for (Integer y = 0; y < h; ++y) {
    dib.append(Bits.substr(static_cast<std::size_t>(y) * static_cast<std::size_t>(stride), rowBytes));
    dib.append(dibStride - rowBytes, '\0');
  }
  return BmpOfDib(dib);
}

std::unique_ptr<TGraphic> Decode(const TObjectInfo& Info, const std::string& Data) {
  std::unique_ptr<TGraphic> g;
  std::string file;
  switch (Info.Picture) {
    case TPictureKind::Png: g = std::make_unique<TPngImage>(); break;
    case TPictureKind::Jpeg: g = std::make_unique<TJPEGImage>(); break;
    case TPictureKind::Dib:
      file = BmpOfDib(Data);
      g = std::make_unique<TBitmap>();
      break;
    case TPictureKind::Bitmap:
      file = BmpOfDeviceBitmap(Info, Data);
      if (file.empty()) return nullptr;
      g = std::make_unique<TBitmap>();
      break;
    default: return nullptr;  // metafiles and unknown kinds: a frame
  }
  const std::string& bytes = file.empty() ? Data : file;
  if (bytes.empty()) return nullptr;
  try {
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<Integer>(std::min<std::size_t>(bytes.size(), INT32_MAX)));
    stream.SetPosition(0);
    g->LoadFromStream(&stream);
  } catch (const Exception&) {
    return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (g->Empty() || g->Width() <= 0 || g->Height() <= 0) return nullptr;
  return g;
}

Integer Side(Int64 Twips) { return static_cast<Integer>(std::clamp<Int64>(Twips, 1, kMaxObjectTwips)); }

}  // namespace

TAnchor ParseAnchor(std::string Bytes) {
  TAnchor a;
  a.Bytes = std::move(Bytes);
  ReadAnchor(a.Bytes, a.Info, nullptr, nullptr);
  return a;
}

std::string TAnchor::PictureData() const {
  std::string out;
  TObjectInfo info;
  ReadAnchor(Bytes, info, &out, nullptr);
  return out;
}

std::string TAnchor::ObjectData() const {
  std::string out;
  TObjectInfo info;
  ReadAnchor(Bytes, info, nullptr, &out);
  return out;
}

const TGraphic* TAnchor::Picture() const {
  if (!decoded_) {
    decoded_ = true;
    picture_ = Decode(Info, PictureData());
  }
  return picture_.get();
}

TSize TAnchor::Extent() const {
  const TObjectInfo& i = Info;
  if (i.IsObject && i.ObjWidth > 0 && i.ObjHeight > 0) return TSize{i.ObjWidth, i.ObjHeight};
  Int64 w = i.GoalWidth, h = i.GoalHeight;
  const bool metafile = i.Picture == TPictureKind::Metafile || i.Picture == TPictureKind::EnhMetafile;
  if (w <= 0 || h <= 0) {
    // 15 twips a pixel at 96 dpi; 1440 twips are 2540 hundredths of a mm.
    w = metafile ? Int64(i.PicWidth) * kTwipsPerInch / 2540 : Int64(i.PicWidth) * 15;
    h = metafile ? Int64(i.PicHeight) * kTwipsPerInch / 2540 : Int64(i.PicHeight) * 15;
  }
  if (w <= 0 || h <= 0) {
    const TGraphic* g = metafile ? nullptr : Picture();
    w = g ? Int64(g->Width()) * 15 : kTwipsPerInch;
    h = g ? Int64(g->Height()) * 15 : kTwipsPerInch;
  }
  return TSize{Side(w * i.ScaleX / 100), Side(h * i.ScaleY / 100)};
}

TAnchor MakePictureAnchor(TPictureKind Kind, std::string_view Data, Integer PixelWidth, Integer PixelHeight,
                          Integer GoalWidth, Integer GoalHeight) {
  std::string kindWord;
  for (const TKindWord& k : kKinds)
    if (k.Kind == Kind) kindWord = k.Name;
  if (kindWord.empty()) kindWord = "pngblip";
  if (Kind == TPictureKind::Metafile) kindWord += "8";  // MM_ANISOTROPIC
  std::string b = "{\\pict\\" + kindWord;
  b += "\\picw" + std::to_string(std::clamp(PixelWidth, 0, 65535));
  b += "\\pich" + std::to_string(std::clamp(PixelHeight, 0, 65535));
  b += "\\picwgoal" + std::to_string(std::clamp(GoalWidth, 0, kMaxObjectTwips));
  b += "\\pichgoal" + std::to_string(std::clamp(GoalHeight, 0, kMaxObjectTwips));
  b += "\r\n";
  static constexpr char kHex[] = "0123456789abcdef";
  b.reserve(b.size() + Data.size() * 2 + Data.size() / 64 * 2 + 3);
  for (std::size_t i = 0; i < Data.size(); ++i) {
    const auto v = static_cast<unsigned char>(Data[i]);
    b += kHex[v >> 4];
    b += kHex[v & 15];
    if (i % 64 == 63) b += "\r\n";
  }
  b += "}";
  return ParseAnchor(std::move(b));
}

}  // namespace gdi::rich
