// Locating a record by the value of one field: the locate routine, the
// text test of one record, the modal form TqxLocateDlg ("Locate Value", its
// layout in Qxlocate.layout) and the non-visual TqxLocateDialog that shows
// it and repeats its search without it.
//
// qxLocateValue(FromBeginning, DataSet, FieldName, SearchValue, MatchType,
// CaseSensitive, UseLocateMethod):
// - pending changes are posted or cancelled first (CheckBrowseMode); a
//   field the data set lacks gives the warning "Field X not found." and
//   False;
// - FromBeginning tests the first record itself; otherwise the search
//   starts after the current record;
// - an indexed library table ("TqxTable", tested by name) may answer
//   through its FindKey / FindNearest variables; on those paths the data
//   set stays where they leave it;
// - from the first record, exact and start searches on a data field hand
//   over to the data set's own Locate when UseLocateMethod is set (or, for
//   classes named "TCustomADODataSet", by qxGlobalIntl's
//   ADO.UseLocateWhenFindingValue);
// - otherwise a scan. Memo fields (memo, formatted memo, wide memo) compare
//   the whole search text, however long, with the record's text; a record
//   holding rich text (qxIsRichTextField with content inspection) is
//   compared by its plain text, the text a rich edit loaded with it shows:
//   RTF is read by the platform's RTF reader in its plain-text mode,
//   straight from the characters; other text marked rich goes through
//   qxRtfToPlainText on a hidden rich edit that needs no window, so no form
//   has to be active; an empty search never matches a memo. Exact searches on floating-point fields compare
//   numbers (a search text that is not a number matches nothing);
// - a find resynchronises the data set centred on the record; a miss puts
//   it back on the record current on entry. The hourglass cursor, any
//   controls disabled for the scan and the hidden rich edit are restored or
//   freed on every exit, also when the data set raises.
//
// qxLocateMatch(FieldText, SearchText, MatchType, CaseSensitive): the text
// test. Without CaseSensitive the field text is upper-cased (the caller has
// already upper-cased SearchText). Exact: equal texts (two empty texts
// match); start and anywhere: an empty search never matches.
//
// TqxLocateDialog (published: Caption "Locate Field Value", DataSource held
// through a private data link, SearchField, MatchType mtPartialMatchStart,
// CaseSensitive, SortFields fsSortByFieldName, DefaultButton dbFindNext,
// FieldSelection fsAllFields, ShowMessages True, UseLocateMethod, Options
// [ldoCloseOnMatch], OnInitDialog, OnSelectField; public FieldValue):
// - Execute: without an active data set the error "DataSource does not
//   reference an active DataSet" and False. Else the form (owned by the
//   application) is filled: the field list holds the display labels ("~"
//   made a blank) of every field but blob, graphic, bytes and varbytes ones
//   (only visible ones with fsVisibleFields), sorted unless fsSortByFieldNo;
//   the search value and the selected label come from FieldValue and
//   SearchField when SearchField names a field. It is shown modally; True
//   when it closed with OK. Whatever the result, MatchType, CaseSensitive,
//   FieldValue and SearchField are read back from it, and it is freed.
// - FindFirst / FindNext repeat the stored search from the first record or
//   after the current one: without an active data set the warning
//   "DataSource does not refer to an active table!" and False; with an
//   empty FieldValue DefaultButton becomes dbFindFirst / dbFindNext (and
//   stays so) and the answer is Execute's; a miss shows
//   UserMessages.LocateNoMoreMatches when ShowMessages is set, for both.
//   FindPrior does nothing and answers False.
//
// TqxLocateDlg on show takes qxGlobalIntl's LocateDialog texts and
// DialogFontStyle; its last button reads BtnCancel with ldoCloseOnMatch,
// else BtnClose (a bitmap button then loses its glyph);
// ldoCaseSensitiveBelow moves the case box under the three match buttons.
// First and Next search from the first record and onward; a miss shows
// UserMessages.LocateNoMatches / LocateNoMoreMatches, a find closes the form
// with OK under ldoCloseOnMatch and else leaves it open. Picking a field
// clears the search value unless ldoPreserveSearchText and fires
// OnSelectField with the list's text; the default button (Next, or First
// by DefaultButton) is no default while the field list has the focus, and
// Enter in the open list closes it and moves to the search value.
#pragma once

#include "platform/core/System.h"
#include "platform/ui/Forms.h"
#include "source/windows/foundation/QxIndexes.h"
#include "source/windows/foundation/qxDialog.h"

class TButton;
class TCheckBox;
class TComboBox;
class TDataLink;
class TDataSet;
class TDataSource;
class TEdit;
class TGroupBox;
class TPanel;
class TRadioButton;
class TqxLocateDialog;

DECLARE_ENUM_INFO(TqxLocateMatchType)
enum class TqxFieldSortType { fsSortByFieldNo, fsSortByFieldName };
DECLARE_ENUM_INFO(TqxFieldSortType)
enum class TqxDefaultButtonType { dbFindFirst, dbFindNext };
DECLARE_ENUM_INFO(TqxDefaultButtonType)
enum class TqxFieldSelection { fsAllFields, fsVisibleFields };
DECLARE_ENUM_INFO(TqxFieldSelection)
enum class TqxLocateDlgOption { ldoCaseSensitiveBelow, ldoCloseOnMatch, ldoPreserveSearchText };
DECLARE_ENUM_INFO(TqxLocateDlgOption)
using TqxLocateDlgOptions = TSet<TqxLocateDlgOption>;

bool qxLocateValue(bool FromBeginning, TDataSet* DataSet, const String& FieldName, const String& SearchValue,
                   TqxLocateMatchType MatchType, bool CaseSensitive, bool UseLocateMethod);
bool qxLocateMatch(const String& FieldText, const String& SearchText, TqxLocateMatchType MatchType, bool CaseSensitive);

class TqxLocateDlg : public TForm {
  DECLARE_CLASS(TqxLocateDlg, TForm)
 public:
  explicit TqxLocateDlg(TComponent* AOwner);
  // Reads the layout, then places the cancel button beside NextButton.
  void AfterConstruction() override;

  // Published handlers (named by the layout).
  void FindFirst(TObject* Sender);
  void FindNextBtnClick(TObject* Sender);
  void FieldNameComboBoxChange(TObject* Sender);
  void FieldNameComboBoxEnter(TObject* Sender);
  void FieldNameComboBoxExit(TObject* Sender);
  void FieldNameComboBoxKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void FormShow(TObject* Sender);

  // The search the form shows, from the first record or onward.
  bool FindMatch(bool FromBeginning);
  // The name of the field whose display label ("~" read as a blank) equals
  // Label: data fields in field order first, then calculated and lookup
  // fields; empty when none.
  String FieldNameFromLabel(const String& Label);

  // ---- Published components (made by the layout) ----
  TGroupBox* FieldValueGroup = nullptr;
  TEdit* SearchValue = nullptr;
  TGroupBox* SearchTypeGroup = nullptr;
  TCheckBox* CaseSensitiveCheckBox = nullptr;
  TPanel* Panel1 = nullptr;
  TRadioButton* ExactMatchBtn = nullptr;
  TRadioButton* PartialMatchStartBtn = nullptr;
  TRadioButton* PartialMatchAnyBtn = nullptr;
  TGroupBox* FieldsGroup = nullptr;
  TComboBox* FieldNameComboBox = nullptr;
  TButton* FirstButton = nullptr;
  TButton* NextButton = nullptr;

  // ---- Fields ----
  TDataSet* DataSet = nullptr;
  TButton* CancelBtn = nullptr;
  TqxLocateDialog* DlgComponent = nullptr;

  // The match kind the radio buttons show, and showing one.
  TqxLocateMatchType CheckedMatchType();
  void CheckMatchType(TqxLocateMatchType Value);

 private:
  // A search from a button: the message on a miss, the close on a find.
  void FindFromButton(bool FromBeginning);
  TqxLocateDlgOptions Options() const;
  // The default button taken away while the field list has the focus.
  TButton* FListDefault = nullptr;
};

using TqxOnInitLocateDlgEvent = TEvent<void(TqxLocateDlg* Dialog)>;
using TqxLocateSelectFieldEvent = TEvent<void(TqxLocateDlg* Dialog, String SearchField)>;

class TqxLocateDialog : public TqxCustomDialog {
  DECLARE_CLASS(TqxLocateDialog, TqxCustomDialog)
 public:
  explicit TqxLocateDialog(TComponent* AOwner);
  ~TqxLocateDialog() override;

  bool Execute() override;
  TDataSet* GetPrimaryDataSet() override;
  virtual void DoInitDialog();

  bool FindFirst();
  bool FindNext();
  bool FindPrior();

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value) { FCaption = Value; }
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  const String& SearchField() const { return FSearchField; }
  void SetSearchField(const String& Value) { FSearchField = Value; }
  const String& FieldValue() const { return FFieldValue; }
  void SetFieldValue(const String& Value) { FFieldValue = Value; }
  TqxLocateMatchType MatchType() const { return FMatchType; }
  void SetMatchType(TqxLocateMatchType Value) { FMatchType = Value; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }
  TqxFieldSortType SortFields() const { return FSortFields; }
  void SetSortFields(TqxFieldSortType Value) { FSortFields = Value; }
  TqxDefaultButtonType DefaultButton() const { return FDefaultButton; }
  void SetDefaultButton(TqxDefaultButtonType Value) { FDefaultButton = Value; }
  TqxFieldSelection FieldSelection() const { return FFieldSelection; }
  void SetFieldSelection(TqxFieldSelection Value) { FFieldSelection = Value; }
  bool ShowMessages() const { return FShowMessages; }
  void SetShowMessages(bool Value) { FShowMessages = Value; }
  bool UseLocateMethod() const { return FUseLocateMethod; }
  void SetUseLocateMethod(bool Value) { FUseLocateMethod = Value; }
  TqxLocateDlgOptions Options() const { return FOptions; }
  void SetOptions(TqxLocateDlgOptions Value) { FOptions = Value; }

  TqxOnInitLocateDlgEvent OnInitDialog;
  TqxLocateSelectFieldEvent OnSelectField;

  // The form while it is shown (set by its FormShow), else nil.
  TqxLocateDlg* Form = nullptr;

 private:
  // The active data set of the data source, or nil.
  TDataSet* ActiveDataSet() const;
  // The stored search from the first record or onward.
  bool Repeat(bool FromBeginning);
  // Fills the form from the settings.
  void FillForm(TqxLocateDlg* Dlg, TDataSet* Set);

  TDataLink* FDataLink = nullptr;
  String FCaption = u"Locate Field Value";
  String FSearchField;
  String FFieldValue;
  TqxLocateMatchType FMatchType = TqxLocateMatchType::mtPartialMatchStart;
  bool FCaseSensitive = false;
  TqxFieldSortType FSortFields = TqxFieldSortType::fsSortByFieldName;
  TqxDefaultButtonType FDefaultButton = TqxDefaultButtonType::dbFindNext;
  TqxFieldSelection FFieldSelection = TqxFieldSelection::fsAllFields;
  bool FShowMessages = true;
  bool FUseLocateMethod = false;
  TqxLocateDlgOptions FOptions{TqxLocateDlgOption::ldoCloseOnMatch};
};

namespace qxdialogs {
// Registers TqxLocateDlg and TqxLocateDialog for layouts and look-up by name.
void RegisterLocateClasses();
}  // namespace qxdialogs
