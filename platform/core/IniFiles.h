// INI files: TCustomIniFile (the common interface), TIniFile (every write goes
// to the file at once) and TMemIniFile (the whole file in memory until
// UpdateFile).
//
// Both concrete classes keep a file as the user left it: comments (";" or
// "#"), blank lines, lines they do not understand and the order of sections
// and keys all survive a rewrite; only the lines that changed are written anew.
// Section and key names ignore case (first occurrence wins; duplicate
// sections are read as one). Values are read with surrounding blanks removed
// and one pair of enclosing quotes (" or ') dropped; a value that would lose
// something that way is written enclosed in double quotes, so every value
// that fits on one line reads back as written. A line break cannot live
// inside an INI line: line breaks in written names and values become spaces.
//
// The file is written whole and atomically (temporary file, flush, rename),
// so a failed write leaves the old file as it was; a missing file and its
// folder are created by the first write. A file name without a folder means
// the program's user configuration folder; backslashes in names are folder
// separators.
//
// Text encoding follows the text-file rules of TStringList: a byte-order mark
// selects UTF-8 or UTF-16; without one, valid UTF-8 is read as UTF-8 and
// anything else in the ANSI code page. A rewrite keeps the encoding the file
// was read in (and its byte-order mark, or the lack of one); a new file is
// written in the ANSI code page. Text the encoding cannot hold is written as
// UTF-8 with a byte-order mark instead, so no character is lost. Lines end
// in CR LF.
//
// Failures raise EIniFileException naming the file and the system's reason.
#pragma once

#include <memory>

#include "platform/core/Exceptions.h"

class TStrings;
class TEncoding;

class TCustomIniFile : public TObject {
  DECLARE_CLASS(TCustomIniFile, TObject)
 public:
  explicit TCustomIniFile(const String& FileName) : FFileName(FileName) {}

  const String& FileName() const { return FFileName; }

  virtual bool SectionExists(const String& Section);
  virtual String ReadString(const String& Section, const String& Ident, const String& Default) = 0;
  virtual void WriteString(const String& Section, const String& Ident, const String& Value) = 0;
  // Decimal, or hexadecimal with "$" or "0x"; anything else gives Default.
  virtual Integer ReadInteger(const String& Section, const String& Ident, Integer Default);
  virtual void WriteInteger(const String& Section, const String& Ident, Integer Value);
  // Stored as "1"/"0"; any non-zero integer reads as true.
  virtual bool ReadBool(const String& Section, const String& Ident, bool Default);
  virtual void WriteBool(const String& Section, const String& Ident, bool Value);
  // Floats and dates in the current locale's text form; an empty or
  // unreadable value gives Default.
  virtual Double ReadFloat(const String& Section, const String& Ident, Double Default);
  virtual void WriteFloat(const String& Section, const String& Ident, Double Value);
  virtual TDateTime ReadDate(const String& Section, const String& Ident, TDateTime Default);
  virtual void WriteDate(const String& Section, const String& Ident, TDateTime Value);
  virtual TDateTime ReadDateTime(const String& Section, const String& Ident, TDateTime Default);
  virtual void WriteDateTime(const String& Section, const String& Ident, TDateTime Value);
  virtual TDateTime ReadTime(const String& Section, const String& Ident, TDateTime Default);
  virtual void WriteTime(const String& Section, const String& Ident, TDateTime Value);
  // The key names of a section, in stored order (Strings is cleared first).
  virtual void ReadSection(const String& Section, TStrings* Strings) = 0;
  // The section names, in stored order (Strings is cleared first).
  virtual void ReadSections(TStrings* Strings) = 0;
  // "name=value" lines of a section, in stored order (Strings is cleared first).
  virtual void ReadSectionValues(const String& Section, TStrings* Strings);
  virtual void EraseSection(const String& Section) = 0;
  virtual void DeleteKey(const String& Section, const String& Ident) = 0;
  virtual void UpdateFile() = 0;
  virtual bool ValueExists(const String& Section, const String& Ident);

 protected:
  String FFileName;
};

namespace fw {
class TIniDocument;
}

// Every write is written to the file at once. Reads see changes other
// writers made to the file in between.
class TIniFile : public TCustomIniFile {
  DECLARE_CLASS(TIniFile, TCustomIniFile)
 public:
  explicit TIniFile(const String& FileName);
  ~TIniFile() override;

  String ReadString(const String& Section, const String& Ident, const String& Default) override;
  void WriteString(const String& Section, const String& Ident, const String& Value) override;
  void ReadSection(const String& Section, TStrings* Strings) override;
  void ReadSections(TStrings* Strings) override;
  void ReadSectionValues(const String& Section, TStrings* Strings) override;
  void EraseSection(const String& Section) override;
  void DeleteKey(const String& Section, const String& Ident) override;
  // Writes are never held back, so there is nothing to do.
  void UpdateFile() override {}
  bool ValueExists(const String& Section, const String& Ident) override;

 private:
  struct Cache;
  fw::TIniDocument& Current();
  void Store();
  std::unique_ptr<Cache> FCache;
};

// The file is read once, at construction (a missing file reads as empty), and
// written back whole by UpdateFile (also when nothing changed, which creates
// a missing file).
class TMemIniFile : public TCustomIniFile {
  DECLARE_CLASS(TMemIniFile, TCustomIniFile)
 public:
  explicit TMemIniFile(const String& FileName);
  // Reads and writes the file in the given encoding instead of detecting it
  // (nullptr: detect). The encoding object is not owned.
  TMemIniFile(const String& FileName, TEncoding* Encoding);
  ~TMemIniFile() override;

  String ReadString(const String& Section, const String& Ident, const String& Default) override;
  void WriteString(const String& Section, const String& Ident, const String& Value) override;
  void ReadSection(const String& Section, TStrings* Strings) override;
  void ReadSections(TStrings* Strings) override;
  void ReadSectionValues(const String& Section, TStrings* Strings) override;
  void EraseSection(const String& Section) override;
  void DeleteKey(const String& Section, const String& Ident) override;
  void UpdateFile() override;
  bool ValueExists(const String& Section, const String& Ident) override;

  // Forgets every section (the file is untouched until UpdateFile).
  void Clear();
  // The file's lines as they would be written (Strings is cleared first).
  void GetStrings(TStrings* List);
  // Replaces the content with the given lines of INI text.
  void SetStrings(TStrings* List);
  // Switches to another file; with Reload its content replaces the current one.
  void Rename(const String& FileName, bool Reload);
  // The encoding UpdateFile writes in: the one given at construction or
  // detected when reading; nullptr for a file that did not exist (ANSI, or
  // UTF-8 when ANSI cannot hold the text).
  TEncoding* Encoding() const;
  void SetEncoding(TEncoding* Value);

 private:
  struct Data;
  void LoadValues();
  std::unique_ptr<Data> FData;
  TEncoding* FForcedEncoding = nullptr;
};
