// The key combo and the incremental search edit: two controls that work on
// any data set's sort order and records, side by side above a lookup grid.
//
// TqxKeyCombo is a drop-down list of a data set's sort orders. Which ones:
// - a "TTable" kind, or a data set that publishes IndexDefs: its index
//   definitions, each shown by the display label of its first field ("~"
//   read as a blank), a descending one followed by " - Desc"; definitions
//   giving the same text make one entry (the first in collection order);
//   with ShowAllIndexes every definition by name, an empty name shown as
//   PrimaryKeyName ("PrimaryKey" when that is empty);
// - a client data set, an ADO table or data set on a client cursor, or any
//   data set with ShowAllFields: its fields (no lookup, calculated or
//   binary ones), picking one setting IndexFieldNames;
// - anything else offers nothing; attaching one warns "DataSource must
//   point to a dataset containing index information." and keeps the old
//   data source.
// Only fields that are shown count: visible fields, or with a grid given to
// InitComboWithGrid the fields of its Selected list. That grid must be a
// TqxCustomDBGrid; another class raises EInvalidCast. A detail data set
// (MasterSource set) in index mode leaves the entries as they are. Picking an
// entry applies the sort order before OnChange fires; the data set's own
// changes (refresh, post, a new index) select the current entry again
// without rebuilding a list that is still right. OnCloseUp tells of a list
// that was open (the focus leaving a closed combo is no close-up). Warnings
// are screen-centred warning boxes with one OK button. Errors of the data
// set while its order is set travel to the caller (from a text change, to
// the application's handler).
//
// TqxIncrementalSearch is an edit that moves a data set to the first record
// whose SearchField begins with the typed text, one search per pause:
// every key that changes the text restarts a timer of SearchDelay ms, else
// 200 ms (100 ms on a local, non-SQL table of the library's table class).
// Arrow, Tab and function keys never search. The search takes, in turn, the
// application's OnPerformCustomSearch, the table family's index paths, the
// data set's Locate (qxGlobalIntl's UseLocateMethodForSearch) or
// qxFindValue. A text that does not suit the field's type, or a field the
// data set lacks, finds nothing (OnAfterSearch with False) and nothing
// moves; an empty text moves to the first record. With ShowMatchText the
// text is completed with the found value, the completed part selected;
// Backspace and Delete then do not search. Several fields ("A;B") pair with
// ";"-separated pieces of the text on a "TTable" kind only. Text fields cut
// a piece to their declared characters (CharLength), never their byte size.
// Without a data source or a data set a typing key warns and no timer runs.
// Unfocused with an enabled frame, the edit paints its own text at the
// frame's position; a borderless edit is a multi-line window whose Enter
// and Escape also reach its parent.
#pragma once

#include <optional>

#include "platform/core/Variant.h"
#include "platform/db/DataLinks.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/edits/Qxdbcomb.h"
#include "source/windows/edits/qxdblook.h"

class TControlCanvas;
class TDataSet;
class TIndexDef;
class TIndexDefs;
class TqxController;
class TqxEditFrame;
class TTimer;

class TqxKeyCombo;

// (Sender, Select): the list closed, accepted or not.
using TqxKeyComboCloseUpEvent = TEvent<void(TqxKeyCombo* Sender, bool Select)>;

// Keeps the combo's entry in step with its data set. Neither notification
// runs the data link's own handling.
class TqxKeyDataLink : public TDataLink {
  DECLARE_CLASS(TqxKeyDataLink, TDataLink)
 public:
  explicit TqxKeyDataLink(TqxKeyCombo* Key) : FqxKeyCombo(Key) {}

 protected:
  void ActiveChanged() override;
  void DataSetChanged() override;

 private:
  // The combo lets go of its link when it goes.
  friend class TqxKeyCombo;
  TqxKeyCombo* FqxKeyCombo;
};

class TqxKeyCombo : public TqxDBCustomComboBox {
  DECLARE_CLASS(TqxKeyCombo, TqxDBCustomComboBox)
 public:
  explicit TqxKeyCombo(TComponent* AOwner);
  ~TqxKeyCombo() override;

  // ---- Overrides of the button edit ----
  void CloseUp(bool Accept) override;
  void DropDown() override;

  // ---- Introduced virtual operations, in slot order ----
  // RefreshDisplay while browsing, unless the combo is setting the order.
  virtual void DataChanged();
  virtual bool UseAllFields(TDataSet* Value);

  // ---- Operations ----
  void LinkActive(bool Active);
  void InitCombo() { InitComboWithGrid(nullptr); }
  void InitComboWithGrid(TComponent* Grid);
  // Selects the current entry again, rebuilding only a stale list.
  void RefreshDisplay();

  // ---- Properties ----
  // The combo's own data source (its key link), not a field binding.
  TDataSource* DataSource() const { return FDataLink->DataSource(); }
  void SetDataSource(TDataSource* Value);
  bool ShowAllIndexes() const { return FShowAllIndexes; }
  void SetShowAllIndexes(bool Value);
  bool ShowAllFields() const { return FShowAllFields; }
  void SetShowAllFields(bool Value);
  const String& PrimaryKeyName() const { return FPrimaryKeyName; }
  void SetPrimaryKeyName(const String& Value) { FPrimaryKeyName = Value; }
  TqxKeyComboCloseUpEvent OnCloseUp;

  bool skipReload = false;
  // Element 0: the combo is setting IndexFieldNames.
  Variant Patch;

 protected:
  TqxKeyDataLink* FDataLink;
  bool FShowAllIndexes = false;
  String FPrimaryKeyName;
  bool FShowAllFields = false;

  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Change() override;

 private:
  enum class TMode { None, Index, Fields, QueryTable };
  TMode ModeOf(TDataSet* DataSet);
  TDataSet* KeyDataSet() const;
  String PrimaryKeyText() const;
  void FillFields(TDataSet* DataSet, TStrings* Selected);
  void FillIndexes(TDataSet* DataSet, TIndexDefs* Defs, TStrings* Selected);
  bool ListIsStale(TDataSet* DataSet);
  TIndexDef* MatchDefinition(TDataSet* DataSet, TIndexDefs* Defs);
};

enum class TqxSearchCaseSensitivity : Byte { qxcsAutoDetect, qxcsCaseSensitive, qxcsCaseInsensitive };
DECLARE_ENUM_INFO(TqxSearchCaseSensitivity)

class TqxIncrementalSearch;
// (Sender, MatchFound).
using TqxAfterSearchEvent = TEvent<void(TqxIncrementalSearch* Sender, bool MatchFound)>;
// OnPerformCustomSearch is the lookup combo's event type (qxdblook.h): the
// lookup form hands a combo's handler on to its search edit.

class TqxIncrementalSearch : public TCustomEdit {
  DECLARE_CLASS(TqxIncrementalSearch, TCustomEdit)
  DECLARE_MESSAGE_MAP
 public:
  explicit TqxIncrementalSearch(TComponent* AOwner);
  ~TqxIncrementalSearch() override;

  // Text and LastValue emptied.
  void Clear();

  // ---- Introduced virtual operations, in slot order ----
  virtual void SetEditRect();
  virtual void DoPerformCustomSearch(const String& SearchField, const String& SearchValue, bool PerformLookup,
                                     bool& Found);

  // Searches now with the current text.
  void FindValue();
  // The timer's tick: a pending search runs; nothing while none is pending.
  void OnEditTimerEvent(TObject* Sender);
  void SetSearchField(const String& ASearchField) { FSearchField = ASearchField; }
  bool isTransparentEffective();

  // ---- Properties ----
  TDataSource* DataSource() const { return FDataLink->DataSource(); }
  void SetDataSource(TDataSource* Value) { FDataLink->SetDataSource(Value); }
  TTimer* DelayTimer() const { return FTimer; }
  const String& SearchField() const { return FSearchField; }
  bool ShowMatchText() const { return FShowMatchText; }
  void SetShowMatchText(bool Value) { FShowMatchText = Value; }
  const String& PictureMask() const { return FPictureMask; }
  void SetPictureMask(const String& Value) { FPictureMask = Value; }
  bool PictureMaskAutoFill() const { return FPictureMaskAutoFill; }
  void SetPictureMaskAutoFill(bool Value) { FPictureMaskAutoFill = Value; }
  bool PictureMaskFromField() const { return FPictureMaskFromField; }
  void SetPictureMaskFromField(bool Value) { FPictureMaskFromField = Value; }
  TqxEditFrame* Frame() const { return FFrame; }
  void SetFrame(TqxEditFrame* Value);
  Integer SearchDelay() const { return FSearchDelay; }
  void SetSearchDelay(Integer Value) { FSearchDelay = Value; }
  TqxSearchCaseSensitivity CaseSensitivity() const { return FCaseSensitivity; }
  void SetCaseSensitivity(TqxSearchCaseSensitivity Value) { FCaseSensitivity = Value; }
  TqxController* Controller() const { return FController; }
  void SetController(TqxController* Value);
  bool DisableThemes() const { return FDisableThemes; }
  void SetDisableThemes(bool Value) { FDisableThemes = Value; }
  TqxAfterSearchEvent OnAfterSearch;
  TqxPerformSearchEvent OnPerformCustomSearch;

  String LastValue;

 protected:
  TDataLink* FDataLink;
  Integer FTimerInterval = 200;
  TTimer* FTimer;
  bool FShowMatchText = false;
  String FSearchField;
  String FPictureMask;
  bool FPictureMaskAutoFill = true;
  bool FPictureMaskFromField = false;
  TqxEditFrame* FFrame;
  bool FFocused = false;
  TControlCanvas* FCanvas = nullptr;
  Integer FSearchDelay = 0;
  TqxSearchCaseSensitivity FCaseSensitivity = TqxSearchCaseSensitivity::qxcsAutoDetect;
  TqxController* FController = nullptr;
  bool FDisableThemes = false;

  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;

 private:
  void CMEnter(TMessage& Message);
  void CMExit(TMessage& Message);
  void HandlePaintMessage(TMessage& Message);
  void HandleEraseBackground(TMessage& Message);
  void CNKeyDown(TMessage& Message);
  void HandleSetFontMessage(TMessage& Message);
  void PaintUnfocused(HDC DC);
  // The interval for the next pause.
  void ChooseInterval(TDataSet* DataSet);
  // The field whose picture mask applies to typing; empty when none.
  String MaskFieldName();
  // The search paths of the "TTable" kinds, of their expression indexes and
  // of the library's queries. Field becomes the field searched.
  bool FindInTable(TDataSet* DataSet, TIndexDefs* Defs, const String& Typed, bool CaseSensitive, String& Field,
                   bool& Ended);
  std::optional<bool> FindByExpression(TDataSet* DataSet, TIndexDefs* Defs, const String& Typed, String& Field,
                                       bool& Ended);
  bool FindInQuery(TDataSet* DataSet, const String& Typed, const String& Field);
  // The text completed with the found record's values, the completion selected.
  void ShowMatch(TDataSet* DataSet, const String& Typed, const String& Field);
};

// Registers the key combo and the search edit with their published
// properties and event types.
void RegisterKeyComboClasses();
