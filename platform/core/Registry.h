// The registry stand-in: TRegistry, TRegIniFile and TRegistryIniFile over
// per-user hive files.
//
// Each root key is a file in the user configuration folder:
// "registry-hkcu.ini" for HKEY_CURRENT_USER, "registry-hklm.ini" for
// HKEY_LOCAL_MACHINE, and likewise "registry-hkcr.ini", "registry-hku.ini",
// "registry-hkcc.ini". A hive is read once per process, on first use, and
// written back whole and atomically after every change, so a failed write
// leaves the file as it was (and the change is undone in memory too).
//
// The file is readable and holds any text: one section per key, named by its
// path from the root ("[Software\Vyn\Grid]", every key listed, empty ones
// too), then one line per value, name "=" type ":" data:
//   Caption=sz:Line one\r\nline two      (REG_SZ)
//   Path=expand:%HOME%\bin                (REG_EXPAND_SZ)
//   Col0=dword:64                         (REG_DWORD, decimal)
//   History=hex:0a,0b,ff                  (REG_BINARY)
// In names and text "\\" is a backslash, "\r", "\n" and "\t" the control
// characters, "\uXXXX" any other UTF-16 unit (control characters, lone
// surrogates, "=" in names); the default value has the empty name. In key
// names "%XXXX" stands for control characters and "%" itself.
//
// Key paths use backslashes; a leading backslash starts from the root key,
// otherwise a path starts from the open key. Key and value names ignore case.
#pragma once

#include <memory>

#include "platform/core/IniFiles.h"

using HKEY = NativeUInt;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr HKEY HKEY_USERS = 0x80000003u;
constexpr HKEY HKEY_PERFORMANCE_DATA = 0x80000004u;
constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;
constexpr HKEY HKEY_DYN_DATA = 0x80000006u;

// Value types as the system numbers them.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

enum class TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegDataInfo {
  TRegDataType RegData = TRegDataType::rdUnknown;
  Integer DataSize = 0;  // bytes: strings count UTF-16 units and the terminating zero
};

class TRegistry : public TObject {
  DECLARE_CLASS(TRegistry, TObject)
 public:
  TRegistry();  // RootKey HKEY_CURRENT_USER, no key open
  ~TRegistry() override;

  HKEY RootKey() const { return FRootKey; }
  // Closes the open key when the root changes.
  void SetRootKey(HKEY Value);
  // Non-zero while a key is open.
  HKEY CurrentKey() const { return FCurrentKey; }
  // Path of the open key from the root, without a leading backslash.
  const String& CurrentPath() const { return FCurrentPath; }
  // Kept for the framework's interface; every change is written at once.
  bool LazyWrite() const { return FLazyWrite; }
  void SetLazyWrite(bool Value) { FLazyWrite = Value; }

  // An update scope over this root key's hive: between BeginUpdate and
  // the matching EndUpdate every change to the hive, made through any
  // registry object of the process, stays in memory (reads see it), and
  // the outermost EndUpdate writes the hive once. When that write fails
  // the whole group is undone in memory too and ERegistryException is
  // raised. CancelUpdate ends the scope and undoes the group without
  // writing (so does destroying the object with its scope still open).
  // Pairs nest; an end without a begin does nothing. A root key without
  // a store raises at BeginUpdate.
  void BeginUpdate();
  void EndUpdate();
  void CancelUpdate();

  // Opens Key (relative to the open key unless it starts with "\"), creating
  // it and its parents with CanCreate. False when it does not exist or cannot
  // be created.
  bool OpenKey(const String& Key, bool CanCreate);
  // Opens an existing key for reading only: writes to it fail.
  bool OpenKeyReadOnly(const String& Key);
  void CloseKey();
  // Creates Key (and its parents) without opening it; raises
  // ERegistryException "Failed to create key <key>" when it cannot.
  bool CreateKey(const String& Key);
  // Deletes Key with all its sub-keys and values. False when it does not exist.
  bool DeleteKey(const String& Key);
  bool KeyExists(const String& Key);
  bool HasSubKeys();
  // Sub-key and value names of the open key (Strings is cleared first).
  void GetKeyNames(TStrings* Strings);
  void GetValueNames(TStrings* Strings);

  bool ValueExists(const String& Name);
  bool GetDataInfo(const String& ValueName, TRegDataInfo& Value);
  TRegDataType GetDataType(const String& ValueName);  // rdUnknown when missing
  Integer GetDataSize(const String& ValueName);       // -1 when missing
  bool DeleteValue(const String& Name);
  // Renames a value unless the old one is missing or the new name is taken.
  void RenameValue(const String& OldName, const String& NewName);

  // Empty when the value is missing; a value that is not text raises
  // "Invalid data type for '<name>'".
  String ReadString(const String& Name);
  void WriteString(const String& Name, const String& Value);
  void WriteExpandString(const String& Name, const String& Value);
  // Missing value: "Failed to get data for '<name>'"; another type:
  // "Invalid data type for '<name>'".
  Integer ReadInteger(const String& Name);
  void WriteInteger(const String& Name, Integer Value);
  bool ReadBool(const String& Name);
  void WriteBool(const String& Name, bool Value);
  // Stored as 8 binary bytes.
  Double ReadFloat(const String& Name);
  void WriteFloat(const String& Name, Double Value);
  TDateTime ReadDateTime(const String& Name);
  void WriteDateTime(const String& Name, TDateTime Value);
  // Copies a binary value into Buffer and returns its size (0 when the value
  // is missing); a value of another type or larger than BufSize raises
  // "Invalid data type for '<name>'".
  Integer ReadBinaryData(const String& Name, void* Buffer, Integer BufSize);
  void WriteBinaryData(const String& Name, const void* Buffer, Integer BufSize);

 private:
  std::vector<String> Resolve(const String& Key) const;
  std::vector<Byte> GetData(const String& Name, std::size_t BufSize, DWORD& Type);
  void PutData(const String& Name, DWORD Type, std::vector<Byte> Data);

  void FinishUpdate(bool Keep);
  std::shared_ptr<void> FUpdateHive;
  Integer FUpdateCount = 0;
  HKEY FRootKey = HKEY_CURRENT_USER;
  HKEY FCurrentKey = 0;
  String FCurrentPath;
  bool FReadOnly = false;
  bool FLazyWrite = true;
};

// INI-style access to the registry: the "file" is a key (opened, and created,
// under HKEY_CURRENT_USER at construction), sections are its sub-keys and
// idents their values. Integers and booleans are written as text.
class TRegIniFile : public TRegistry {
  DECLARE_CLASS(TRegIniFile, TRegistry)
 public:
  explicit TRegIniFile(const String& FileName);

  const String& FileName() const { return FFileName; }

  using TRegistry::DeleteKey;
  using TRegistry::ReadBool;
  using TRegistry::ReadInteger;
  using TRegistry::ReadString;
  using TRegistry::WriteBool;
  using TRegistry::WriteInteger;
  using TRegistry::WriteString;

  // Text values as they are; integer values as decimal text.
  String ReadString(const String& Section, const String& Ident, const String& Default);
  void WriteString(const String& Section, const String& Ident, const String& Value);
  Integer ReadInteger(const String& Section, const String& Ident, Integer Default);
  void WriteInteger(const String& Section, const String& Ident, Integer Value);
  bool ReadBool(const String& Section, const String& Ident, bool Default);
  void WriteBool(const String& Section, const String& Ident, bool Value);
  void ReadSection(const String& Section, TStrings* Strings);
  void ReadSections(TStrings* Strings);
  void ReadSectionValues(const String& Section, TStrings* Strings);
  void EraseSection(const String& Section);
  void DeleteKey(const String& Section, const String& Ident);

 private:
  friend class TRegistryIniFile;
  // A registry object on the section's key; nullptr when it does not exist
  // and Create is false.
  std::unique_ptr<TRegistry> SectionKey(const String& Section, bool Create);
  String FFileName;
};

// A TCustomIniFile over the registry (through a TRegIniFile). Integers are
// written as REG_DWORD unless the value already holds text; floats and dates
// as 8 binary bytes. UpdateFile has nothing to do.
class TRegistryIniFile : public TCustomIniFile {
  DECLARE_CLASS(TRegistryIniFile, TCustomIniFile)
 public:
  explicit TRegistryIniFile(const String& FileName);
  ~TRegistryIniFile() override;

  TRegIniFile* RegIniFile() const { return FRegIniFile; }

  String ReadString(const String& Section, const String& Ident, const String& Default) override;
  void WriteString(const String& Section, const String& Ident, const String& Value) override;
  Integer ReadInteger(const String& Section, const String& Ident, Integer Default) override;
  void WriteInteger(const String& Section, const String& Ident, Integer Value) override;
  Double ReadFloat(const String& Section, const String& Ident, Double Default) override;
  void WriteFloat(const String& Section, const String& Ident, Double Value) override;
  TDateTime ReadDate(const String& Section, const String& Ident, TDateTime Default) override;
  void WriteDate(const String& Section, const String& Ident, TDateTime Value) override;
  TDateTime ReadDateTime(const String& Section, const String& Ident, TDateTime Default) override;
  void WriteDateTime(const String& Section, const String& Ident, TDateTime Value) override;
  TDateTime ReadTime(const String& Section, const String& Ident, TDateTime Default) override;
  void WriteTime(const String& Section, const String& Ident, TDateTime Value) override;
  void ReadSection(const String& Section, TStrings* Strings) override;
  void ReadSections(TStrings* Strings) override;
  void ReadSectionValues(const String& Section, TStrings* Strings) override;
  void EraseSection(const String& Section) override;
  void DeleteKey(const String& Section, const String& Ident) override;
  void UpdateFile() override {}
  bool ValueExists(const String& Section, const String& Ident) override;

 private:
  TDateTime ReadBinaryDouble(const String& Section, const String& Ident, TDateTime Default);
  void WriteBinaryDouble(const String& Section, const String& Ident, Double Value);
  TRegIniFile* FRegIniFile;
};

// Forgets every hive read so far, so that the next access reads the files
// again (tests use it to check what reached the file, and after changing the
// configuration folder).
void ReloadRegistryHives();
// The file that holds a root key's hive; empty for roots without a store.
String RegistryHiveFileName(HKEY RootKey);
