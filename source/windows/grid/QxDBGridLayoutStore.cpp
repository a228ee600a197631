// TqxDBGrid: the column layout kept in an INI file or the registry
// (SaveToIniFile, LoadFromIniFile), the way back to the layout of the last
// load (RestoreDesignSelected) and sorting by a field (SetOrder).
//
// A save computes every entry before it touches the store, then erases the
// section and writes the entries as one change: one rewrite of the INI file
// or one write of the registry hive. A store that cannot be written raises
// its error and leaves the stored layout as it was.
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/FileUtils.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Registry.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxIndexes.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/grid/Qxdbgrid.h"

namespace {

using TEntries = std::vector<std::pair<String, String>>;

void Warn(const String& Text) { MessageDlg(Text, TMsgDlgType::mtWarning, TMsgDlgButtons{TMsgDlgBtn::mbOK}, 0); }

String FirstToken(const String& Line) { return Line.substr(0, Line.find(u'\t')); }

std::vector<String> SplitTabs(const String& Line) { return qx::SplitItems(Line, u"\t"); }

// The section's entries in stored order. The registry is only read: a
// missing key is an empty section.
TEntries ReadIniEntries(const String& File, const String& Section) {
  TFreePtr<TMemIniFile> ini(Create<TMemIniFile>(File));
  std::unique_ptr<TStringList> lines(new TStringList);
  ini->ReadSectionValues(Section, lines.get());
  TEntries entries;
  for (Integer i = 0; i < lines->Count(); ++i) {
    const String& line = lines->Strings(i);
    const std::size_t eq = line.find(u'=');
    if (eq == String::npos) entries.emplace_back(line, String());
    else entries.emplace_back(line.substr(0, eq), line.substr(eq + 1));
  }
  return entries;
}

TEntries ReadRegistryEntries(const String& File, const String& Section) {
  TEntries entries;
  if (Section.empty()) return entries;
  TFreePtr<TRegistry> reg(Create<TRegistry>());
  if (!reg->OpenKeyReadOnly(File) || !reg->OpenKeyReadOnly(Section)) return entries;
  std::unique_ptr<TStringList> names(new TStringList);
  reg->GetValueNames(names.get());
  for (Integer i = 0; i < names->Count(); ++i) {
    const String& name = names->Strings(i);
    // Integers (a hand-made DWORD) read as their decimal text; other kinds
    // raise the registry's "Invalid data type" before anything changes.
    if (reg->GetDataType(name) == TRegDataType::rdInteger) entries.emplace_back(name, IntToStr(reg->ReadInteger(name)));
    else entries.emplace_back(name, reg->ReadString(name));
  }
  return entries;
}

void WriteIniEntries(const String& File, const String& Section, const TEntries& Entries) {
  TFreePtr<TMemIniFile> ini(Create<TMemIniFile>(File));
  ini->EraseSection(Section);
  for (const auto& [name, value] : Entries) ini->WriteString(Section, name, value);
  ini->UpdateFile();
}

void WriteRegistryEntries(const String& File, const String& Section, const TEntries& Entries) {
  TFreePtr<TRegistry> scope(Create<TRegistry>());
  scope->BeginUpdate();
  try {
    TFreePtr<TRegIniFile> reg(Create<TRegIniFile>(File));
    reg->EraseSection(Section);
    for (const auto& [name, value] : Entries) reg->WriteString(Section, name, value);
  } catch (...) {
    scope->CancelUpdate();
    throw;
  }
  scope->EndUpdate();
}

}  // namespace

bool TqxDBGrid::LayoutStoreUsable(bool Saving) {
  const bool quiet = Saving && (FDestroying || ComponentState().Contains(TComponentStateItem::csDestroying));
  const String file = FIniAttributes->FileName();
  const bool registry = FIniAttributes->SaveToRegistry();
  const auto folderMissing = [&] {
    if (registry || file.empty()) return false;
    const String folder = ExtractFilePath(file);
    return !folder.empty() && !DirectoryExists(folder);
  };
  if (registry && file.empty()) {
    if (!quiet) Warn(u"FileName required when saving to registry");
    return false;
  }
  // A save looks at the folder before the delimiter, a load after it.
  if (Saving && folderMissing()) {
    if (!quiet) Warn(u"Directory does not exist");
    return false;
  }
  if (FIniAttributes->Delimiter().empty()) {
    Warn(u"Key delimiter required");
    return false;
  }
  if (!Saving && folderMissing()) {
    Warn(u"Directory does not exist");
    return false;
  }
  return true;
}

void TqxDBGrid::SaveToIniFile() {
  if (ComponentState().Contains(TComponentStateItem::csDesigning) || !LayoutStoreUsable(true)) return;
  const String d = FIniAttributes->Delimiter();
  TEntries entries;
  if (FUseTFields) {
    for (Integer i = 0; i < FDataLink->FieldCount(); ++i)
      if (TField* f = FDataLink->GetField(i))
        entries.emplace_back(f->FieldName(), IntToStr(f->DisplayWidth()) + d + f->DisplayLabel() + d + u"F");
  } else {
    for (Integer i = 0; i < FSelected->Count(); ++i) {
      const std::vector<String> t = SplitTabs(FSelected->Strings(i));
      const String width = t.size() > 1 ? t[1] : String(), title = t.size() > 2 ? t[2] : String();
      String value = width + d + title + d + (t.size() < 4 ? String(u"F") : t[3]);
      if (t.size() == 5) value += d + t[4];
      entries.emplace_back(t[0], std::move(value));
    }
  }
  // Nothing to keep: the stored layout stays as it is.
  if (entries.empty()) return;
  const String file = FIniAttributes->FileName(), section = FIniAttributes->SectionName();
  if (FIniAttributes->SaveToRegistry()) WriteRegistryEntries(file, section, entries);
  else WriteIniEntries(file, section, entries);
}

void TqxDBGrid::LoadFromIniFile() {
  if (ComponentState().Contains(TComponentStateItem::csDesigning)) return;
  OrigSelected->Assign(FSelected);
  if (!LayoutStoreUsable(false)) return;
  const String d = FIniAttributes->Delimiter();
  // Selected stays as it was until the loaded lines replace it, so a
  // refused entry and the new-fields step read it as it was.
  const String file = FIniAttributes->FileName(), section = FIniAttributes->SectionName();
  const TEntries entries =
      FIniAttributes->SaveToRegistry() ? ReadRegistryEntries(file, section) : ReadIniEntries(file, section);
  if (entries.empty()) return;
  std::unique_ptr<TStringList> loaded(new TStringList);
  for (const auto& [name, value] : entries) {
    String problem, line;
    if (value.find(d) == String::npos) {
      problem = u"Key Delimiter Not Found";
    } else {
      // A width that is not a number would fail every later layout pass:
      // the entry is refused here, as one without a delimiter is. The
      // width is read where the layout reads it, after the name (which a
      // hand-edited name holding a tab would shift).
      line = name + u"\t" + StringReplace(value, d, u"\t", TReplaceFlags{TReplaceFlag::rfReplaceAll});
      const std::size_t from = line.find(u'\t') + 1;
      try {
        StrToInt(StringView(line).substr(from, line.find(u'\t', from) - from));
      } catch (EConvertError& e) {
        problem = e.Message;
      }
    }
    if (!problem.empty()) {
      std::unique_ptr<TStringList> backup(new TStringList);
      backup->Assign(FSelected);
      Warn(problem);
      FSelected->Clear();
      if (!FUseTFields) FSelected->Assign(backup.get());
      return;
    }
    loaded->Add(line);
  }
  if (FIniAttributes->CheckNewFields()) {
    // The names so far ignoring case (upper-casing keeps the length); a
    // line appended counts for the lines after it.
    std::unordered_set<String> names;
    for (Integer j = 0; j < loaded->Count(); ++j) names.insert(AnsiUpperCase(FirstToken(loaded->Strings(j))));
    for (Integer i = 0; i < FSelected->Count(); ++i)
      if (names.insert(AnsiUpperCase(FirstToken(FSelected->Strings(i)))).second) loaded->Add(FSelected->Strings(i));
  }
  FSelected->Assign(loaded.get());
  ApplySelected();
}

void TqxDBGrid::RestoreDesignSelected() {
  FSelected->Assign(OrigSelected);
  ApplySelected();
}

void TqxDBGrid::SetOrder(const String& AFieldName, bool AClientCursor) {
  TDataSource* source = FDataLink->DataSource();
  TDataSet* ds = source ? source->DataSet() : nullptr;
  if (!ds) return;
  constexpr Int64 clUseClient = 1;
  const bool ado = qxIsKindOfNamed(ds, u"TADOTable") || qxIsKindOfNamed(ds, u"TADODataSet");
  const bool byName = qxIsKindOfNamed(ds, u"TClientDataSet") || AClientCursor ||
                      (ado && qxGetObjectPropByName(ds, u"CursorLocation").AsInteger() == clUseClient);
  if (byName) qxSetStrPropByName(ds, u"IndexFieldNames", AFieldName);
  else qxUseIndexForFields(ds, AFieldName);
}

// The layout saved while the grid is destroyed: a store that fails then is
// reported once through the application and the grid goes on destroying.
void TqxDBGrid::SaveLayoutWhileDestroying() {
  try {
    SaveToIniFile();
  } catch (...) {
    FIniAttributes->SetEnabled(false);
    if (Application) Application->HandleException(this);
  }
}
