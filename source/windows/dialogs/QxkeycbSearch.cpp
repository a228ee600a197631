// The incremental search edit: the delay, the search paths, the completion
// and the picture-mask typing.
#include <optional>
#include <vector>

#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "source/windows/dialogs/Qxkeycb.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxFieldChecks.h"
#include "source/windows/foundation/QxIndexes.h"
#include "source/windows/foundation/QxLists.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/foundation/qxframe.h"

// Registers the three case-sensitivity names with the enum's type information, then implements the
// edit's behaviour. KeyUp drops keys that leave the text unchanged, sets the pause in
// ChooseInterval and arms the timer. OnEditTimerEvent runs FindValue once per pause, and only when
// Text differs from LastValue. FindValue picks the case rule and the field, then routes the search
// to the custom event, to FindInTable (expression seek, multi-field Locate, active index, then
// qxFindValue), to FindInQuery, to Locate or to FindFromStart. OnAfterSearch hears the result
// before ShowMatch rewrites the text, and KeyPress filters typing through a picture mask.
IMPLEMENT_ENUM_INFO(TqxSearchCaseSensitivity, u"qxcsAutoDetect", u"qxcsCaseSensitive", u"qxcsCaseInsensitive")

namespace {

using MT = TqxLocateMatchType;

void Warn(const String& Text) { MessageDlgPosHelp(Text, mtWarning, TMsgDlgButtons{mbOK}, 0, -1, -1, String()); }

// A variable of the library's own data sets; unset reads as no.
bool VarFlag(TDataSet* DataSet, const String& Name) {
  // A null or empty variable reads as false before AsBoolean is reached, so it is never converted.
  Variant v;
  qxGetVariable(DataSet, Name, v);
  return !v.IsNull() && !v.IsEmpty() && v.AsBoolean();
}

// Backspace, Space, Delete, digits, letters and the keypad, and everything
// above the lock keys change a text; arrows, Tab and function keys do not.
bool IsSearchKey(Word Key) { return Key == 8 || Key == 32 || Key == 46 || (Key >= 48 && Key <= 111) || Key > 145; }

// Always yields at least one piece: "" gives {""}, "A;;B" gives {"A", "", "B"} and "A;" gives
// {"A", ""}. This is why FirstOf may call front() without a check.
std::vector<String> SplitAtSemicolons(const String& Text) {
  std::vector<String> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t semi = Text.find(u';', from);
    parts.push_back(Text.substr(from, semi == String::npos ? String::npos : semi - from));
    if (semi == String::npos) return parts;
    from = semi + 1;
  }
}

// Empty when the data set has no fields; callers then pass an empty field name on.
String FirstFieldName(TDataSet* DataSet) {
  return DataSet->Fields()->Count() > 0 ? DataSet->Fields()->Fields(0)->FieldName() : String();
}

// A text cut to a text field's declared characters (its Size counts bytes
// of a multi-byte column).
String CutToField(TField* Field, const String& Text) {
  // Only a TStringField with a positive CharLength shorter than the text cuts it; for example,
  // CharLength 5 turns "Johnson" into "Johns". Any other field leaves the text whole.
  auto* text = DynCast<TStringField>(Field);
  const Integer chars = text ? text->CharLength() : 0;
  return chars > 0 && static_cast<std::size_t>(chars) < Text.size() ? Text.substr(0, chars) : Text;
}

// qxFindValue from the start of the field; a field the data set lacks finds nothing.
bool FindFromStart(TDataSet* DataSet, const String& Text, const String& FieldName, bool CaseSensitive) {
  // The FindField check keeps qxFindValue from being asked about a name the data set lacks.
  if (!DataSet->FindField(FieldName)) return false;
  return qxFindValue(DataSet, Text, FieldName, MT::mtPartialMatchStart, CaseSensitive);
}

// Every search is a prefix match; only the case-insensitive variant adds loCaseInsensitive.
TLocateOptions LocateOptions(bool CaseSensitive) {
  return CaseSensitive ? TLocateOptions{TLocateOption::loPartialKey}
                       : TLocateOptions{TLocateOption::loCaseInsensitive, TLocateOption::loPartialKey};
}

// The index definition named like the data set's IndexName; nil when none.
TIndexDef* NamedDefinition(TDataSet* DataSet, TIndexDefs* Defs) {
  // A null or empty definition list returns nullptr without calling FindDef.
  return Defs && Defs->Count() > 0 ? Defs->FindDef(qxGetIndexName(DataSet)) : nullptr;
}

// "Last;First" gives "Last", and an empty list gives an empty name.
String FirstOf(const String& Fields) { return SplitAtSemicolons(Fields).front(); }

}  // namespace

// ---- Life --------------------------------------------------------------------------------------

static void PublishIncrementalSearch(TClassInfo& ci) {
  using S = TqxIncrementalSearch;
  // Publishes the edit's own properties with defaults equal to their member initialisers. It also
  // re-publishes inherited edit properties and OnChange.
  TClassBuilder<TqxIncrementalSearch> b(ci);
  b.Property(u"DataSource", &S::DataSource, &S::SetDataSource);
  b.Property(u"SearchField", &S::SearchField, &S::SetSearchField);
  b.Property(u"ShowMatchText", &S::ShowMatchText, &S::SetShowMatchText).Default(false);
  b.Property(u"PictureMask", &S::PictureMask, &S::SetPictureMask);
  b.Property(u"PictureMaskAutoFill", &S::PictureMaskAutoFill, &S::SetPictureMaskAutoFill).Default(true);
  b.Property(u"PictureMaskFromField", &S::PictureMaskFromField, &S::SetPictureMaskFromField).Default(false);
  b.Property(u"Frame", &S::Frame, &S::SetFrame);
  b.Property(u"SearchDelay", &S::SearchDelay, &S::SetSearchDelay).Default(0);
  b.Property(u"CaseSensitivity", &S::CaseSensitivity, &S::SetCaseSensitivity)
      .Default(TqxSearchCaseSensitivity::qxcsAutoDetect);
  b.Property(u"Controller", &S::Controller, &S::SetController);
  b.Property(u"DisableThemes", &S::DisableThemes, &S::SetDisableThemes).Default(false);
  b.Property(u"AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect).Default(true);
  b.Property(u"BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle).Default(TBorderStyle::bsSingle);
  b.Property(u"CharCase", &TCustomEdit::CharCase, &TCustomEdit::SetCharCase).Default(TEditCharCase::ecNormal);
  b.Property(u"HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection).Default(true);
  b.Property(u"MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength).Default(0);
  b.Property(u"PasswordChar", &TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar).Default(Char(0));
  b.Property(u"ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly).Default(false);
  b.Event(u"OnAfterSearch", &S::OnAfterSearch);
  b.Event(u"OnPerformCustomSearch", &S::OnPerformCustomSearch);
  b.Event(u"OnChange", &TCustomEdit::OnChange);
}
IMPLEMENT_CLASS_WITH(TqxIncrementalSearch, TCustomEdit, PublishIncrementalSearch)

BEGIN_MESSAGE_MAP(TqxIncrementalSearch)
  MESSAGE_HANDLER(CM_ENTER, CMEnter)
  MESSAGE_HANDLER(CM_EXIT, CMExit)
  MESSAGE_HANDLER(WM_PAINT, HandlePaintMessage)
  MESSAGE_HANDLER(WM_ERASEBKGND, HandleEraseBackground)
  MESSAGE_HANDLER(CN_KEYDOWN, CNKeyDown)
  MESSAGE_HANDLER(WM_SETFONT, HandleSetFontMessage)
END_MESSAGE_MAP

TqxIncrementalSearch::TqxIncrementalSearch(TComponent* AOwner) : TCustomEdit(AOwner) {
  // The link only carries the DataSource; the edit owns it and frees it in the destructor.
  FDataLink = new TDataLink;
  FTimer = new TTimer(this);
  // The timer starts disabled at the 200 ms base; only KeyUp enables it.
  FTimer->SetEnabled(false);
  FTimer->SetInterval(static_cast<Cardinal>(FTimerInterval));
  FTimer->SetOnTimer(TNotifyEvent(this, &TqxIncrementalSearch::OnEditTimerEvent));
  LastValue.clear();
  SetText(String());
  FPictureMaskAutoFill = true;
  FPictureMaskFromField = false;
  FFrame = new TqxEditFrame(this);
  FCaseSensitivity = TqxSearchCaseSensitivity::qxcsAutoDetect;
}

// Frees the link, timer, frame and canvas, nulling each pointer.
TqxIncrementalSearch::~TqxIncrementalSearch() {
  delete FDataLink;
  FDataLink = nullptr;
  delete FTimer;
  FTimer = nullptr;
  delete FFrame;
  FFrame = nullptr;
  delete FCanvas;
  FCanvas = nullptr;
}

// Clearing LastValue makes the next typed text search again, even if it equals the one searched
// before.
void TqxIncrementalSearch::Clear() {
  SetText(String());
  LastValue.clear();
}

// Copies Value's settings into the edit's own frame; the edit keeps ownership of FFrame.
void TqxIncrementalSearch::SetFrame(TqxEditFrame* Value) { FFrame->Assign(Value); }

// When qxSetController leaves no controller, the current frame settings stay. Otherwise the
// controller's frame is copied in and an existing window is recreated to show it.
void TqxIncrementalSearch::SetController(TqxController* Value) {
  if (Value == FController) return;
  qxSetController(FController, Value, this);
  if (!FController) return;
  FFrame->Assign(FController->Frame());
  if (HandleAllocated()) RecreateWnd();
}

void TqxIncrementalSearch::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomEdit::Notification(AComponent, Operation);
  // Forgets a controller that is being destroyed, so FController never points at a freed
  // component.
  if (Operation == TOperation::opRemove && AComponent == FController) FController = nullptr;
}

void TqxIncrementalSearch::DoPerformCustomSearch(const String& SearchField, const String& SearchValue,
                                                 bool PerformLookup, bool& Found) {
  // Fires only with both a handler and a data set; otherwise Found keeps the caller's value.
  TDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
  if (OnPerformCustomSearch && dataSet)
    OnPerformCustomSearch(this, dataSet, SearchField, SearchValue, PerformLookup, Found);
}

// ---- Keys and the delay --------------------------------------------------------------------------

void TqxIncrementalSearch::KeyUp(Word& Key, TShiftState Shift) {
  TCustomEdit::KeyUp(Key, Shift);
  // Releasing Shift, arrows or any key that left the text as last searched starts nothing.
  if (Text() == LastValue || !IsSearchKey(Key)) return;
  TDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
  if (FShowMatchText && (Key == VK_BACK || Key == VK_DELETE)) {
    // Taking back a completion searches nothing; an emptied text lifts a
    // narrowed table's range.
    if (dataSet && qxIsKindOfNamed(dataSet, u"TqxTable") && VarFlag(dataSet, u"NarrowSearch") && Text().empty())
      qxSetVariable(dataSet, u"FastCancelRange", Null());
    return;
  }
  // Stopping the timer first makes each new key restart the pause. After a warning it stays off.
  FTimer->SetEnabled(false);
  if (!DataSource()) {
    Warn(u"DataSource not defined - object " + Name());
    return;
  }
  if (!dataSet) {
    Warn(u"Dataset not defined for DataSource");
    return;
  }
  // The interval must be set before the timer is enabled, so the new pause applies to this key.
  ChooseInterval(dataSet);
  FTimer->SetEnabled(true);
}

void TqxIncrementalSearch::ChooseInterval(TDataSet* DataSet) {
  // A nonzero SearchDelay always wins. With SearchDelay 0, a qualifying table gets 200 / 2 = 100
  // ms, and other data sets keep the interval already set.
  if (FSearchDelay != 0) {
    FTimer->SetInterval(static_cast<Cardinal>(FSearchDelay));
    return;
  }
  // A local table of the library answers fast: half the base delay.
  if (DataSet->Active() && !qxIsKindOfNamed(DataSet, u"TClientDataSet") && qxIsKindOfNamed(DataSet, u"TqxTable") &&
      !VarFlag(DataSet, u"IsSQLBased"))
    FTimer->SetInterval(static_cast<Cardinal>(FTimerInterval / 2));
}

void TqxIncrementalSearch::OnEditTimerEvent(TObject*) {
  // Ignores a tick once the timer was stopped; disabling it here makes each pause search only
  // once.
  if (!FTimer->Enabled()) return;
  FTimer->SetEnabled(false);
  if (Text() == LastValue) return;
  FindValue();
  // LastValue stores the text after FindValue, which with ShowMatchText is the completed text. A
  // key-up that leaves it unchanged then searches nothing.
  LastValue = Text();
}

// ---- Finding -------------------------------------------------------------------------------------

void TqxIncrementalSearch::FindValue() {
  TDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
  // A closed data set is still searched when a custom handler exists, since that handler may work
  // without an open set.
  if (!dataSet || (!OnPerformCustomSearch && !dataSet->Active())) return;
  const String typed = Text();
  String field = FSearchField;
  TIndexDefs* defs = nullptr;
  qxGetIndexDefs(dataSet, defs);

  // The case: from the current index, unless the property decides.
  bool detected = false;
  // TBDEDataSet kinds skip both this case detection and the empty-text First, so an empty text
  // goes on to the searches.
  if (!qxIsKindOfNamed(dataSet, u"TBDEDataSet")) {
    if (typed.empty()) {
      // A closed set (searched only through the custom search) has no first record.
      if (dataSet->Active()) dataSet->First();
      return;
    }
    if (TIndexDef* def = NamedDefinition(dataSet, defs)) {
      // An index without ixCaseInsensitive counts as case-sensitive. Its first field becomes the
      // search field when SearchField is empty.
      detected = !def->Options().Contains(TIndexOption::ixCaseInsensitive);
      if (field.empty()) field = FirstOf(def->Fields());
    }
  }
  // For example, AutoDetect on an index lacking ixCaseInsensitive searches case-sensitively, while
  // qxcsCaseInsensitive always gives false.
  const bool caseSensitive = FCaseSensitivity == TqxSearchCaseSensitivity::qxcsCaseSensitive ||
                             (FCaseSensitivity == TqxSearchCaseSensitivity::qxcsAutoDetect && detected);
  // The qxFindValue paths take case sensitivity only from an explicit qxcsCaseSensitive, never
  // from detection.
  const bool onlyExplicitCase = FCaseSensitivity == TqxSearchCaseSensitivity::qxcsCaseSensitive;
  // Without a qxGlobalIntl object, Locate is the default.
  const bool useLocate = !qxGlobalIntl || qxGlobalIntl->UseLocateMethodForSearch();
  bool found = false;

  if (OnPerformCustomSearch) {
    // The custom search gets SearchField or the first field, not the index field chosen above, and
    // PerformLookup false.
    field = FSearchField.empty() ? FirstFieldName(dataSet) : FSearchField;
    DoPerformCustomSearch(field, CutToField(dataSet->FindField(field), typed), false, found);
  } else if (qxIsKindOfNamed(dataSet, u"TTable")) {
    bool ended = false;
    // Ended means the search stopped early. FindValue then returns without OnAfterSearch or
    // completion.
    found = FindInTable(dataSet, defs, typed, caseSensitive, field, ended);
    if (ended) return;
  } else {
    // The fallbacks run in order: first IndexFieldNames entry, then the first field.
    if (field.empty()) field = FirstOf(qxGetIndexFieldNames(dataSet));
    if (field.empty()) field = FirstFieldName(dataSet);
    // A text the field's type cannot hold finds nothing, and the record does not move.
    if (!qxIsValidFieldValue(dataSet->FindField(field), typed)) {
      found = false;
    } else if (qxIsKindOfNamed(dataSet, u"TqxQuery") && useLocate) {
      found = FindInQuery(dataSet, typed, field);
    } else if (useLocate) {
      TBusyCursor busy;
      found = dataSet->Locate(field, Variant(typed), LocateOptions(caseSensitive));
    } else {
      found = FindFromStart(dataSet, typed, field, onlyExplicitCase);
    }
  }

  // Report, then complete the text with what was found.
  if (OnAfterSearch) OnAfterSearch(this, found);
  // Completion runs only after the handler has heard the result, so OnAfterSearch still sees the
  // typed text.
  if (FShowMatchText && found) ShowMatch(dataSet, typed, field);
}

bool TqxIncrementalSearch::FindInTable(TDataSet* DataSet, TIndexDefs* Defs, const String& Typed, bool CaseSensitive,
                                       String& Field, bool& Ended) {
  const bool queryTable = qxIsQueryTable(DataSet);
  const bool onlyExplicitCase = FCaseSensitivity == TqxSearchCaseSensitivity::qxcsCaseSensitive;
  // Loads the definitions when none are listed yet, except on a query table.
  if (!queryTable && Defs && Defs->Count() == 0) Defs->Update();
  const Integer indexFields = qxActiveIndexFieldCount(DataSet);

  if (queryTable && indexFields == 0) {
    Field = FSearchField.empty() ? FirstFieldName(DataSet) : FSearchField;
    return FindFromStart(DataSet, Typed, Field, onlyExplicitCase);
  }
  // The dBASE expression path goes first; its answer or its stop ends the search here.
  if (const std::optional<bool> seek = FindByExpression(DataSet, Defs, Typed, Field, Ended); seek || Ended)
    return seek.value_or(false);

  // Several fields, each with its own piece of the text.
  const std::size_t semi = Typed.find(u';');
  // The multi-field search needs ";" in SearchField and text after the typed ";". "Last;First"
  // with "Smi;J" locates {"Smi", "J"}, while "Smi;" falls through to a single-field search on
  // "Last".
  if (FSearchField.find(u';') != String::npos && semi != String::npos && semi + 1 < Typed.size()) {
    const std::vector<String> names = SplitAtSemicolons(FSearchField);
    const std::vector<String> pieces = SplitAtSemicolons(Typed);
    Field = FSearchField;
    // A name the table lacks is a search that finds nothing, not Locate's error.
    for (const String& name : names)
      if (!DataSet->FindField(name)) return false;
    std::vector<Variant> values;
    for (std::size_t i = 0; i < names.size(); ++i)
      values.push_back(Variant(CutToField(DataSet->FindField(names[i]), i < pieces.size() ? pieces[i] : String())));
    return DataSet->Locate(FSearchField, VarArrayOf(values), LocateOptions(CaseSensitive));
  }

  // The active index, when the search field is one of its fields.
  Integer position = 0;
  // The position is the last active-index field whose name equals SearchField, ignoring case.
  if (!FSearchField.empty())
    for (Integer i = 0; i < indexFields; ++i)
      if (TField* f = qxActiveIndexField(DataSet, i); f && qxStrSameText(f->FieldName(), FSearchField)) position = i;
  // The indexed search runs only under AutoDetect. With index (Last, First), SearchField "First"
  // seeks on position 1 and "Last" on position 0, while "City" falls to qxFindValue. Field is left
  // as FindValue set it.
  if (indexFields > 0 && FCaseSensitivity == TqxSearchCaseSensitivity::qxcsAutoDetect) {
    TField* first = qxActiveIndexField(DataSet, 0);
    if (position > 0 || FSearchField.empty() || (first && qxStrSameText(first->FieldName(), FSearchField)))
      return qxFindIndexedValue(DataSet, Typed, position);
  }

  Field = FSearchField.empty() ? FirstFieldName(DataSet) : FirstOf(FSearchField);
  return FindFromStart(DataSet, Typed, Field, CaseSensitive);
}

// The expression index of a dBASE table: a nearest-key seek on the first
// field the expression names. Its answer when that path was taken; Ended
// when it stopped the search (a text the field cannot hold).
std::optional<bool> TqxIncrementalSearch::FindByExpression(TDataSet* DataSet, TIndexDefs* Defs, const String& Typed, String& Field,
                                            bool& Ended) {
  // Applies only to dBASE tables that are not TqxTable.
  if (qxIsKindOfNamed(DataSet, u"TqxTable") || !VarFlag(DataSet, u"isDBaseTable")) return std::nullopt;
  TIndexDef* def = NamedDefinition(DataSet, Defs);
  if (!def || !def->Options().Contains(TIndexOption::ixExpression)) return std::nullopt;
  String name = FSearchField;
  if (name.empty()) {
    const String expression = UpperCase(def->Expression());
    // Scans the uppercased expression token by token and stops at the first token that names a
    // field.
    Integer position = 1;
    String token;
    while (position <= static_cast<Integer>(expression.size())) {
      qxStrScanToken(expression, position, qxstSkipBlanks, u")(+-*/", token);
      if (token.empty()) break;
      if (DataSet->FindField(token)) {
        name = token;
        break;
      }
    }
    // An expression naming no field falls back to the other table paths.
    if (name.empty()) return std::nullopt;
  }
  TField* field = DataSet->FindField(name);
  // A text the field cannot hold stops the whole search, without a report.
  if (!field || !qxIsValidFieldText(field, Typed)) {
    Ended = true;
    return std::nullopt;
  }
  Field = name;
  // The key value is assigned between EditKey and GotoNearest, so the seek uses it.
  qxSetVariable(DataSet, u"EditKey", Null());
  field->SetAsString(Typed);
  qxSetVariable(DataSet, u"GotoNearest", Null());
  // The seek always positions. It counts as found only when the reached value starts with the
  // text, ignoring case: "smi" at "SMITH" is found, at "SNOW" it is not.
  return UpperCase(field->AsString()).starts_with(UpperCase(Typed));
}

// A query of the library: its own index answers which Locate suits the
// field; without one (or when asking fails) qxFindValue.
bool TqxIncrementalSearch::FindInQuery(TDataSet* DataSet, const String& Typed, const String& Field) {
  // A live parameterized query goes straight to a case-insensitive qxFindValue.
  if (VarFlag(DataSet, u"IsLiveQuery") && VarFlag(DataSet, u"IsParameterizedQuery"))
    return FindFromStart(DataSet, Typed, Field, false);
  TBusyCursor busy;
  // Answered is false when the query could not be asked; the result counts only when it is a true
  // boolean.
  auto indexFor = [&](bool CaseSensitive, bool& Answered) {
    Variant args[] = {Variant(Field), Variant(CaseSensitive)};
    Variant result;
    Answered = TryInvokeMethod(DataSet, u"MethodIsValidIndexField", args, &result);
    return Answered && !result.IsNull() && !result.IsEmpty() && result.AsBoolean();
  };
  // An insensitive index is tried first, then a sensitive one only if the query answered. Errors
  // while asking or locating drop to qxFindValue.
  try {
    bool answered = false;
    if (indexFor(false, answered))
      return DataSet->Locate(Field, Variant(Typed), LocateOptions(false));
    if (answered && indexFor(true, answered))
      return DataSet->Locate(Field, Variant(Typed), LocateOptions(true));
  } catch (const Exception&) {
    // A failing query is searched the plain way below.
  }
  return FindFromStart(DataSet, Typed, Field, false);
}

void TqxIncrementalSearch::ShowMatch(TDataSet* DataSet, const String& Typed, const String& Field) {
  String completed;
  // With no field, the active index's first field supplies the text.
  if (Field.empty()) {
    if (qxActiveIndexFieldCount(DataSet) > 0)
      if (TField* first = qxActiveIndexField(DataSet, 0)) completed = first->AsString();
  } else {
    const std::vector<String> names = SplitAtSemicolons(Field);
    for (std::size_t i = 0; i < names.size(); ++i) {
      // Multi-field values are joined with ";", like the typed pieces; a missing field adds
      // nothing between its separators.
      if (i > 0) completed += u';';
      if (TField* f = DataSet->FindField(names[i])) completed += f->AsString();
    }
  }
  SetText(completed);
  // For example, "smi" found at "Smith" shows "Smith" with characters 3 onwards ("th") selected,
  // so further typing replaces them. The record's own case replaces the typed case.
  const Integer typedLength = static_cast<Integer>(Typed.size());
  SetSelStart(typedLength);
  SetSelLength(static_cast<Integer>(completed.size()) - typedLength);
}

// ---- Picture masks -------------------------------------------------------------------------------

String TqxIncrementalSearch::MaskFieldName() {
  TDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
  // A closed or missing data set has no field to take a mask from.
  if (!dataSet || !dataSet->Active()) return String();
  String field = FSearchField;
  TIndexDefs* defs = nullptr;
  qxGetIndexDefs(dataSet, defs);
  if (!qxIsKindOfNamed(dataSet, u"TBDEDataSet") && field.empty())
    if (TIndexDef* def = NamedDefinition(dataSet, defs)) field = FirstOf(def->Fields());
  // On a "TTable" kind, the active index's first field wins over SearchField; SearchField or the
  // first field serve only when no index fields exist.
  if (qxIsKindOfNamed(dataSet, u"TTable")) {
    if (!qxIsQueryTable(dataSet) && defs && defs->Count() == 0) defs->Update();
    if (qxActiveIndexFieldCount(dataSet) == 0) return FSearchField.empty() ? FirstFieldName(dataSet) : FSearchField;
    TField* first = qxActiveIndexField(dataSet, 0);
    return first ? first->FieldName() : String();
  }
  return field.empty() ? FirstFieldName(dataSet) : field;
}

void TqxIncrementalSearch::KeyPress(Char& Key) {
  TCustomEdit::KeyPress(Key);
  // A key already cancelled by the base handler is not filtered again.
  if (Key == 0) return;
  // An explicit PictureMask takes precedence over a mask taken from the field.
  if (!FPictureMask.empty()) {
    qxPictureKeyPress(this, FPictureMask, FPictureMaskAutoFill, Key);
    return;
  }
  if (!FPictureMaskFromField) return;
  const String field = MaskFieldName();
  if (field.empty()) return;
  String mask;
  bool autoFill = false, use = false;
  // MaskFieldName returns a name only with an open data set, so DataSource() is set here. The
  // field's own auto-fill answer is ignored in favour of PictureMaskAutoFill.
  qxGetPictureMask(DataSource()->DataSet(), field, false, mask, autoFill, use);
  if (!mask.empty()) qxPictureKeyPress(this, mask, FPictureMaskAutoFill, Key);
}
