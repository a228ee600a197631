/*
 * Keeps a combo box's history entries in a string list and moves them to and from an INI section
 * or a binary registry value. Load and Save pick the store from StorageType, Section and FileName.
 * The registry path goes through SaveToStream and LoadFromStream, while the INI path writes one
 * key per entry. Load sets the loaded flag that the destructor checks before its final Save.
 */
#include "source/windows/foundation/qxhistorylist.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Components.h"
#include "platform/core/Encoding.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileUtils.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Registry.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"
#include "source/windows/foundation/Qxintl.h"

IMPLEMENT_ENUM_INFO(TqxStorageType, u"stRegistry", u"stIniFile")
IMPLEMENT_CLASS(TPointerStream, TCustomMemoryStream)

static void PublishHistoryList(TClassInfo& ci) {
  using H = TqxHistoryList;
  TClassBuilder<H> b(ci);
  // Each Default equals the matching field's initial value in the header.
  b.Property(u"Enabled", &H::Enabled, &H::SetEnabled).Default(false);
  b.Property(u"Section", &H::Section, &H::SetSection);
  b.Property(u"FileName", &H::FileName, &H::SetFileName);
  b.Property(u"MaxSize", &H::MaxSize, &H::SetMaxSize).Default(-1);
  b.Property(u"StorageType", &H::StorageType, &H::SetStorageType).Default(TqxStorageType::stIniFile);
  b.Property(u"MRUEnabled", &H::MRUEnabled, &H::SetMRUEnabled).Default(false);
  b.Property(u"MRUMaxSize", &H::MRUMaxSize, &H::SetMRUMaxSize).Default(2);
}
IMPLEMENT_CLASS_WITH(TqxHistoryList, TPersistent, PublishHistoryList)

namespace {

// A nil component counts as not designing.
bool Designing(const TComponent* C) {
  return C && C->ComponentState().Contains(TComponentStateItem::csDesigning);
}

// Adds to SyncList every entry of List it lacks, at its end.
void Sync(TStrings* List, TStrings* SyncList) {
  // Entries already present are skipped by IndexOf, so duplicates in List land once: List a, b, a
  // into an empty SyncList gives a, b.
  if (!SyncList) return;
  for (Integer i = 0; i < List->Count(); ++i)
    if (SyncList->IndexOf(List->Strings(i)) < 0) SyncList->Add(List->Strings(i));
}

// The ANSI code page when every character survives it, else UTF-8 (with
// its mark, which the reader recognises).
TEncoding* StoredEncoding(const String& Text) {
  TEncoding* ansi = TEncoding::Default();
  // A character the code page cannot hold is replaced when encoded, so the round trip differs from
  // Text and UTF-8 is chosen.
  return ansi->GetString(ansi->GetBytes(Text)) == Text ? ansi : TEncoding::UTF8();
}

}  // namespace

TqxHistoryList::TqxHistoryList() : FList(Create<TStringList>()) {}

TqxHistoryList::~TqxHistoryList() {
  // FLoaded is set only by a Load that got as far as storage, so a list that was never read never
  // overwrites what is stored.
  if (FLoaded && !Designing(Owner)) {
    try {
      Save();
    } catch (Exception& e) {
      // The list is going away: the error is shown, never thrown out of here.
      if (Application) Application->ShowException(&e);
    } catch (...) {
    }
  }
  FList->Free();
}

void TqxHistoryList::SetList(TStrings* Value) { FList->Assign(Value); }

String TqxHistoryList::FileName() const {
  if (!FFileName.empty()) return FFileName;
  // The settings' name wins for registry storage too, where FileName serves as the key path.
  if (qxGlobalIntl && !qxGlobalIntl->IniFileName().empty()) return qxGlobalIntl->IniFileName();
  if (FStorageType != TqxStorageType::stIniFile || !Owner || Designing(Owner)) return String();
  // The executable "Ferrowick" has no ".": its whole name, not an empty one
  // (".ini" would be one hidden file every program shared).
  String name = ExtractFileName(ParamStr(0));
  // Cut at the first dot: "app.v2.exe" gives "app.ini".
  size_t dot = name.find(u'.');
  if (dot != String::npos) name.erase(dot);
  return name.empty() ? String() : name + u".ini";
}

Integer TqxHistoryList::EffectiveMRUCount() const {
  // MRUMaxSize 2 with one entry gives 1; either flag off gives 0.
  return FEnabled && FMRUEnabled ? std::min(FMRUMaxSize, FList->Count()) : 0;
}

void TqxHistoryList::Load(TStrings* SyncList) {
  String file = FileName();
  // With nowhere to read from, the in-memory entries still reach SyncList, and FLoaded stays
  // false.
  if (FSection.empty() || file.empty()) {
    Sync(FList, SyncList);
    return;
  }
  if (FStorageType == TqxStorageType::stRegistry)
    LoadFromRegistry(SyncList, FSection, file, HKEY_CURRENT_USER);
  else
    LoadFromIniFile(SyncList, FSection, file);
  // Set even when the registry key could not be opened or held no value.
  FLoaded = true;
}

void TqxHistoryList::Save() {
  String file = FileName();
  if (FSection.empty() || file.empty()) return;
  if (FStorageType == TqxStorageType::stRegistry)
    SaveToRegistry(FSection, file, HKEY_CURRENT_USER);
  else
    SaveToIniFile(FSection, file);
}

void TqxHistoryList::SaveToStream(TStream* Stream) {
  // MaxSize 0 or below means no limit; index 0 is the oldest, so 5 entries with MaxSize 3 lose the
  // first two, and they are removed from FList itself.
  if (FMaxSize > 0)
    while (FList->Count() > FMaxSize) FList->Delete(0);
  String text;
  // The last line also ends in CR LF; an empty list gives empty text, so no body bytes are
  // written.
  for (Integer i = 0; i < FList->Count(); ++i) text += FList->Strings(i) + u"\r\n";
  TEncoding* encoding = StoredEncoding(text);
  TBytes mark = encoding->GetPreamble();
  TBytes body = encoding->GetBytes(text);
  if (!mark.Empty()) Stream->WriteBuffer(mark.Data(), static_cast<Integer>(mark.Length()));
  if (!body.Empty()) Stream->WriteBuffer(body.Data(), static_cast<Integer>(body.Length()));
}

// The stored form is the ANSI page unless a mark says otherwise; bytes
// without a mark are never guessed to be UTF-8 (a Big5 text can look so).
void TqxHistoryList::LoadFromStream(TStream* Stream) {
  // Reads from the current position to the end; a position past the end reads nothing.
  Int64 size = std::max<Int64>(Stream->Size() - Stream->Position(), 0);
  std::string bytes(static_cast<size_t>(size), '\0');
  if (!bytes.empty()) Stream->ReadBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
  TEncoding* encoding = nullptr;
  Integer mark = TEncoding::GetBufferEncoding(reinterpret_cast<const Byte*>(bytes.data()), bytes.size(), encoding);
  // A zero-length mark means none was found, so the ANSI page is used whatever detection reported.
  if (mark == 0) encoding = TEncoding::Default();
  FList->SetText(encoding->Decode(std::string_view(bytes).substr(static_cast<size_t>(mark))));
}

void TqxHistoryList::SaveToRegistry(const String& Value, const String& Key, HKEY RootKey) {
  TFreePtr<TMemoryStream> stream(Create<TMemoryStream>());
  SaveToStream(stream.get());
  TFreePtr<TRegistry> reg(Create<TRegistry>());
  reg->SetRootKey(RootKey);
  // A key that cannot be opened or created leaves the registry untouched, without an error.
  if (!reg->OpenKey(Key, true)) return;
  reg->WriteBinaryData(Value, stream->Memory(), static_cast<Integer>(stream->Size()));
  reg->CloseKey();
}

void TqxHistoryList::LoadFromRegistry(TStrings* SynchList, const String& Value, const String& Key, HKEY RootKey) {
  TFreePtr<TRegistry> reg(Create<TRegistry>());
  reg->SetRootKey(RootKey);
  // Creation is allowed here, so a load makes the key when it is missing.
  if (!reg->OpenKey(Key, true)) return;
  Integer size = reg->GetDataSize(Value);
  // A missing value or an empty one skips both the read and the sync.
  if (size > 0) {
    std::vector<Byte> buffer(static_cast<size_t>(size));
    Integer read = reg->ReadBinaryData(Value, buffer.data(), size);
    // The stream never reaches past the buffer, even if the read reports more bytes than the
    // buffer holds or a negative count.
    TFreePtr<TPointerStream> stream(new TPointerStream(buffer.data(), std::max<Integer>(0, std::min(read, size))));
    LoadFromStream(stream.get());
    reg->CloseKey();
    Sync(FList, SynchList);
    return;
  }
  reg->CloseKey();
}

void TqxHistoryList::SaveToIniFile(const String& Section, const String& IniFile) {
  // One rewrite of the file: erasing and writing entry by entry would
  // rewrite it per entry and lose the rest on a failure half way.
  TFreePtr<TMemIniFile> ini(Create<TMemIniFile>(IniFile));
  ini->EraseSection(Section);
  // Keys keep their list index: 10 entries with MaxSize 4 write keys 6 to 9.
  Integer first = FMaxSize > 0 ? std::max(FList->Count() - FMaxSize, 0) : 0;
  for (Integer i = first; i < FList->Count(); ++i) ini->WriteString(Section, IntToStr(i), FList->Strings(i));
  ini->UpdateFile();
}

void TqxHistoryList::LoadFromIniFile(TStrings* SynchList, const String& Section, const String& IniFile) {
  TFreePtr<TMemIniFile> ini(Create<TMemIniFile>(IniFile));
  // Cleared first, so a missing section leaves the list empty; key names are ignored and only
  // their order counts.
  FList->Clear();
  TFreePtr<TStringList> keys(Create<TStringList>());
  ini->ReadSection(Section, keys.get());
  for (Integer i = 0; i < keys->Count(); ++i) FList->Add(ini->ReadString(Section, keys->Strings(i), String()));
  Sync(FList, SynchList);
}
