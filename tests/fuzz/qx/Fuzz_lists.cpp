// The per-field list formats on hand-edited lists: reading never goes out
// of range, writing keeps the line forms, and the only errors are the
// framework's conversion and list-index errors that the formats name.
#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DBClient.h"
#include "source/windows/foundation/QxLists.h"
#include "source/windows/foundation/QxText.h"
#include "tests/fuzz/render/FuzzText.h"
#include "tests/source/windows/foundation/QxListHolder.h"

using fuzz::Check;

namespace {

// Answers every field from its name alone: the name's length, the name with "~label" appended, and
// whether the name is empty. It is passed in only when kind is 6, so that path's results depend on
// the fuzzed field name.
class TColumns : public IqxSelectedColumnInfo {
 public:
  TqxSelectedColumn SelectedColumnInfo(const String& FieldName) override {
    return {static_cast<Integer>(FieldName.size()), FieldName + u"~label", FieldName.empty()};
  }
};

// Only the two error kinds the list formats name are swallowed; any other exception escapes and
// the fuzzer reports it as a failure.
template <class F>
void Guarded(F f) {
  try {
    f();
  } catch (const EConvertError&) {
  } catch (const EStringListError&) {
  }
}

// The static is built on the first call and reused by every input, so fields applied by one run
// carry into the next.
TClientDataSet* Data() {
  static TClientDataSet* cds = [] {
    auto* c = new TClientDataSet(nullptr);
    c->FieldDefs()->Add(u"ID", TFieldType::ftInteger);
    c->FieldDefs()->Add(u"NAME", TFieldType::ftString, 20);
    c->FieldDefs()->Add(u"客戶", TFieldType::ftString, 10);
    c->CreateDataSet();
    return c;
  }();
  return cds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<String> f = fuzz::Fields(data, size, 4);
  const String& field = f[1];
  const String& value = f[2];
  // size % 8 - 1 gives -1..6; for example, size 15 gives 6, the one kind that gets the column
  // info.
  const Integer kind = static_cast<Integer>(size % 8) - 1;
  // An empty fourth field gives -1; otherwise the first character's code % 7 - 1 gives -1..5, so
  // 'A' (65) gives 1.
  const Integer index = f[3].empty() ? -1 : static_cast<Integer>(f[3][0] % 7) - 1;

  TListHolder* holder = Create<TListHolder>(nullptr);
  TStringList* selected = Create<TStringList>();
  // All four lists get the same hand-edited text, so each format reads the same lines.
  for (TStrings* list : {static_cast<TStrings*>(selected), static_cast<TStrings*>(holder->ControlType),
                         static_cast<TStrings*>(holder->PictureMasks), static_cast<TStrings*>(holder->RegexMasks)})
    list->SetText(f[0]);

  for (Integer k = 0; k <= 5; ++k) qxGetSelectedAttribute(selected, field, k);
  const Integer before = selected->Count();
  TColumns columns;
  Integer found = -1;
  // Records whether the field already had an entry, and its row, before the set below can change
  // the list.
  const bool had = qxFindSelectedEntry(selected, field, found);
  Guarded([&] { qxSetGridSelectedAttribute(kind == 6 ? &columns : nullptr, selected, field, value, kind, index); });
  // Updating an existing entry (kinds 1..4 with no index) must keep the row count and leave that
  // line with 3 or 4 tabs, unless the value itself brought tabs.
  if (kind >= 1 && kind <= 4 && index == -1 && had) {
    Check(selected->Count() == before);
    const Integer tabs = qxStrCountChar(selected->Strings(found), u'\t');
    Check(tabs == 3 || tabs == 4 || qxStrCountChar(value, u'\t') > 0);
  }
  // Whatever the kind or index, one set adds or removes at most one entry.
  Check(selected->Count() >= before - 1 && selected->Count() <= before + 1);
  Guarded([&] { qxApplySelectedFields(Data(), selected); });
  // The data set's controls must be enabled again even when applying threw.
  Check(!Data()->ControlsDisabled());
  TStringList* built = Create<TStringList>();
  qxBuildSelectedFields(Data(), built);
  built->Free();

  String type, params;
  qxGetControlInfo(holder, field, type, params);
  Check(params.size() <= 255);
  qxSetControlType(holder, field, value, f[3]);
  qxIsEditControlType(value);

  String mask;
  bool autoFill = false, use = false;
  qxGetPictureMask(holder, field, true, mask, autoFill, use);
  qxSetPictureMask(holder, field, value, size % 2, size % 3, size % 5, size % 7, size % 11);
  String expression, message;
  bool caseSensitive = false;
  qxGetRegexMask(holder, field, expression, caseSensitive, message);
  qxSetRegexMask(holder, field, value, size % 2, f[3]);

  TStringList* links = Create<TStringList>();
  links->SetText(f[3]);
  // The links list comes from the fourth field, so stale-entry removal sees arbitrary names.
  qxRemoveStaleFieldEntries(Data(), holder->ControlType, links, holder->PictureMasks);
  qxFieldNameByDisplayLabel(Data(), field);
  qxIndexOfTextCI(selected, field);
  links->Free();
  selected->Free();
  holder->Free();
  return 0;
}
