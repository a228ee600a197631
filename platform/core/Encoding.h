// Text encodings for files and streams: byte-order marks, detection, and
// conversion between bytes and String. The shared instances returned by the
// static functions live for the whole process; callers never free them.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Object.h"

class TEncoding : public TObject {
  DECLARE_CLASS(TEncoding, TObject)
 public:
  // The ANSI code page (FormatSettings().AnsiCodePage, read at every call);
  // no byte-order mark.
  static TEncoding* Default();
  static TEncoding* UTF8();              // mark EF BB BF
  static TEncoding* Unicode();           // UTF-16 little-endian, mark FF FE
  static TEncoding* BigEndianUnicode();  // UTF-16 big-endian, mark FE FF
  // 65001 gives UTF8, 1200 Unicode, 1201 BigEndianUnicode, CP_ACP Default;
  // any other code page a shared code-page encoding for it.
  static TEncoding* GetEncoding(Cardinal CodePage);

  // Reads a byte-order mark at the start of the buffer and returns its
  // length. When Encoding is null on entry it is set: the encoding of the
  // mark; without a mark UTF8 when the bytes are valid UTF-8 with at least
  // one non-ASCII character, else Default. When Encoding is given, the
  // result is its mark's length if the buffer starts with that mark, else 0.
  static Integer GetBufferEncoding(const Byte* Buffer, std::size_t Length, TEncoding*& Encoding);
  static Integer GetBufferEncoding(const TBytes& Buffer, TEncoding*& Encoding);
  static TBytes Convert(TEncoding* Source, TEncoding* Destination, const TBytes& Bytes);
  // True when the bytes are well-formed UTF-8 (no overlong forms,
  // surrogates or values above U+10FFFF).
  static bool IsValidUtf8(std::string_view Bytes);

  virtual Cardinal CodePage() const = 0;
  virtual String EncodingName() const = 0;
  // The byte-order mark written before text in this encoding (may be empty).
  virtual TBytes GetPreamble() const { return TBytes(); }
  // Bytes to text; bad bytes become U+FFFD. Never throws.
  virtual String Decode(std::string_view Bytes) const = 0;
  // Text to bytes without a mark; characters the encoding cannot hold
  // become '?'.
  virtual std::string Encode(StringView Text) const = 0;
  // True when Encode loses nothing of the text.
  virtual bool CanHold(StringView Text) const { (void)Text; return true; }

  String GetString(const TBytes& Bytes) const;
  String GetString(const TBytes& Bytes, Integer Index, Integer Count) const;
  TBytes GetBytes(StringView Text) const;
  Integer GetByteCount(StringView Text) const { return static_cast<Integer>(Encode(Text).size()); }
  std::string PreambleBytes() const;
};

class TUTF8Encoding : public TEncoding {
  DECLARE_CLASS(TUTF8Encoding, TEncoding)
 public:
  Cardinal CodePage() const override { return 65001; }
  String EncodingName() const override { return u"UTF-8"; }
  TBytes GetPreamble() const override { return TBytes{0xEF, 0xBB, 0xBF}; }
  String Decode(std::string_view Bytes) const override;
  std::string Encode(StringView Text) const override;
};

class TUnicodeEncoding : public TEncoding {
  DECLARE_CLASS(TUnicodeEncoding, TEncoding)
 public:
  Cardinal CodePage() const override { return 1200; }
  String EncodingName() const override { return u"Unicode (UTF-16LE)"; }
  TBytes GetPreamble() const override { return TBytes{0xFF, 0xFE}; }
  String Decode(std::string_view Bytes) const override;
  std::string Encode(StringView Text) const override;
};

class TBigEndianUnicodeEncoding : public TUnicodeEncoding {
  DECLARE_CLASS(TBigEndianUnicodeEncoding, TUnicodeEncoding)
 public:
  Cardinal CodePage() const override { return 1201; }
  String EncodingName() const override { return u"Unicode (UTF-16BE)"; }
  TBytes GetPreamble() const override { return TBytes{0xFE, 0xFF}; }
  String Decode(std::string_view Bytes) const override;
  std::string Encode(StringView Text) const override;
};

// A Windows code page through the code-page converter. CP_ACP follows the
// locale settings at every call.
class TMBCSEncoding : public TEncoding {
  DECLARE_CLASS(TMBCSEncoding, TEncoding)
 public:
  explicit TMBCSEncoding(Cardinal CodePage = 0) : codePage_(CodePage) {}
  Cardinal CodePage() const override;
  String EncodingName() const override;
  String Decode(std::string_view Bytes) const override;
  std::string Encode(StringView Text) const override;
  bool CanHold(StringView Text) const override;

 private:
  Cardinal codePage_;
};
