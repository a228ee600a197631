// The remembered entries of a data-aware combo box, kept between runs in
// an INI section or a registry value under the current user.
//
// What the list promises:
// - INI: Load reads the section's keys in file order (a missing section
//   leaves the list empty); Save rewrites the section in one write of the
//   file, each entry under its own index as key, starting at
//   max(count - MaxSize, 0) when MaxSize is above 0 (the list is not cut).
// - Registry: one binary value (Section) under the key FileName of
//   HKEY_CURRENT_USER, the lines each ended by CR LF; in the ANSI code page
//   when every character fits, else UTF-8 with its mark, so no entry is
//   lost. Saving first cuts the list to its last MaxSize entries. A missing
//   or empty value leaves the list as it was. Reading accepts a UTF-8 or
//   UTF-16 mark; damaged bytes read as the platform's text reading makes of
//   them.
// - Load adds to SyncList every entry it does not hold yet, at its end.
// - FileName, when unset: the settings' IniFileName, else for INI storage
//   with an owner that is not being designed the executable's name cut
//   before its first "." (the whole name without one) plus ".ini".
// - Destruction saves once more when the list was loaded from storage and
//   its owner is not being designed (an unset owner counts as not
//   designing); a storage error then is shown through Application and
//   never leaves the destructor.
#pragma once

#include "platform/core/Persistent.h"
#include "platform/core/Registry.h"
#include "platform/core/Streams.h"
#include "platform/core/TypInfo.h"

class TComponent;
class TCustomIniFile;
class TStringList;
class TStrings;

enum class TqxStorageType : Byte { stRegistry, stIniFile };
DECLARE_ENUM_INFO(TqxStorageType)

// A stream over memory the caller owns: neither copied nor freed.
class TPointerStream : public TCustomMemoryStream {
  DECLARE_CLASS(TPointerStream, TCustomMemoryStream)
 public:
  TPointerStream(void* Ptr, Int64 Size) { SetPointer(Ptr, Size); }
};

class TqxHistoryList : public TPersistent {
  DECLARE_CLASS(TqxHistoryList, TPersistent)
 public:
  TqxHistoryList();
  ~TqxHistoryList() override;

  void Load(TStrings* SyncList);
  void Save();
  // List as text; SaveToStream first applies MaxSize to List.
  void SaveToStream(TStream* Stream);
  void LoadFromStream(TStream* Stream);
  void SaveToRegistry(const String& Value, const String& Key, HKEY RootKey);
  void LoadFromRegistry(TStrings* SynchList, const String& Value, const String& Key, HKEY RootKey);
  void SaveToIniFile(const String& Section, const String& IniFile);
  void LoadFromIniFile(TStrings* SynchList, const String& Section, const String& IniFile);
  Integer EffectiveMRUCount() const;

  // ---- Published ----
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  const String& Section() const { return FSection; }
  void SetSection(const String& Value) { FSection = Value; }
  String FileName() const;
  void SetFileName(const String& Value) { FFileName = Value; }
  Integer MaxSize() const { return FMaxSize; }
  void SetMaxSize(Integer Value) { FMaxSize = Value; }
  TqxStorageType StorageType() const { return FStorageType; }
  void SetStorageType(TqxStorageType Value) { FStorageType = Value; }
  bool MRUEnabled() const { return FMRUEnabled; }
  void SetMRUEnabled(bool Value) { FMRUEnabled = Value; }
  Integer MRUMaxSize() const { return FMRUMaxSize; }
  void SetMRUMaxSize(Integer Value) { FMRUMaxSize = Value; }
  // ---- Public ----
  TStringList* List() const { return FList; }
  void SetList(TStrings* Value);
  bool Loaded() const { return FLoaded; }

  TComponent* Owner = nullptr;  // the combo box, not owned

 private:
  bool FEnabled = false;
  String FSection;
  String FFileName;
  Integer FMaxSize = -1;
  TqxStorageType FStorageType = TqxStorageType::stIniFile;
  bool FMRUEnabled = false;
  Integer FMRUMaxSize = 2;
  TStringList* FList;
  bool FLoaded = false;
};
