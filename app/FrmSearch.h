// The search dialog "資料查詢擷取": the operator builds conditions (a field,
// a match mode and a keyword, joined by 首要/加上/或者), searches the
// caller's table, sorts the result by a column title and picks rows; the
// caller reads the picks, the values of the current record or the
// statement of the last search.
//
// The caller's order: init() makes a dialog into FormSearchData; then the
// caller sets SQLDataSet1's connection, DS, sTableName, TB, sSelectField
// and sSQLString, and calls SHOW(). SHOW answers true after "確定&Y",
// Enter in the result grid or a double click on it, false for every other
// way of closing. Closing releases the dialog once the waiting messages are
// handled, so the results are read right after SHOW returns.
//
// What the dialog promises:
//  - The keyword is the only operator text that reaches SQL. It is kept in
//    the condition row as typed (SCH_VALUE: between its quotes, with the
//    mode's wildcards) and goes into the statement with every apostrophe
//    doubled, so no keyword can end its literal early; a keyword without
//    apostrophes gives the statement text unchanged. "%" and "_" stay the
//    operator's wildcards in "字首" and "其中有". A keyword longer than
//    KeywordLimit characters is refused whole when its condition is added.
//  - Set-up happens on the first activation only: a message box closing
//    over the dialog changes nothing of the operator's inputs, lists,
//    widths, picks or result.
//  - Column widths follow one rule wherever they are set: the field's
//    default display width divided by 3, so repeating it changes nothing.
//  - A failing search leaves CDS_Query as it was (its statement and rows);
//    the error reaches the error box. When the link to the server was lost
//    the rows are gone with the connection: CDS_Query keeps its statement,
//    closed, and the next search connects again.
//  - The last condition is remembered per table in Search.ini in the
//    program folder (Combo, Radio, Edit). A file that cannot be read or
//    written is reported in the error box; the dialog opens and closes all
//    the same.
//  - On PRODUCT the memo shows the current product's stock, looked up with
//    the code bound as a parameter; other tables never touch it.
#pragma once

#include "platform/core/Variant.h"
#include "platform/ui/Forms.h"

class TPanel;
class TLabel;
class TComboBox;
class TRadioGroup;
class TEdit;
class TMemo;
class TSpeedButton;
class TBalloonHint;
class TDBGrid;
class TDBNavigator;
class TDBSpeedButton;
class TSearchEdit;
class TqxDBGrid;
class TSQLDataSet;
class TSQLQuery;
class TDataSetProvider;
class TClientDataSet;
class TDataSource;
class TDataSet;
class TStringList;

class TFormSearchData : public TForm {
  DECLARE_CLASS(TFormSearchData, TForm)
 public:
  // The longest keyword, in characters, a condition takes. Chosen so that a
  // keyword of Chinese characters (three bytes each) searches in every mode
  // well inside Firebird's limits on a literal and on a statement.
  static constexpr Integer KeywordLimit = 1000;

  explicit TFormSearchData(TComponent* AOwner);
  ~TFormSearchData() override;

  // ---- Published components (made by the layout) ------------------------
  TPanel* Panel1 = nullptr;
  TLabel* Label1 = nullptr;
  TComboBox* ComboBox1 = nullptr;  // display names
  TComboBox* ComboBox2 = nullptr;  // field names, index-aligned
  TRadioGroup* RadioGroup1 = nullptr;
  TEdit* Edit1 = nullptr;
  TBalloonHint* BalloonHint1 = nullptr;
  TRadioGroup* RadioGroup2 = nullptr;
  TSpeedButton* SpeedButton3 = nullptr;  // "加入條件"
  TSpeedButton* SpeedButton1 = nullptr;  // "開始尋找"
  TSpeedButton* SpeedButton2 = nullptr;  // "條件重設"
  TDBGrid* DBGridSQL = nullptr;
  TDBSpeedButton* dbSBtnFirst = nullptr;
  TDBSpeedButton* dbSBtnPrior = nullptr;
  TDBSpeedButton* dbSBtnNext = nullptr;
  TDBSpeedButton* dbSBtnLast = nullptr;
  TDBNavigator* DBNavigator1 = nullptr;
  TMemo* Memo1 = nullptr;
  TqxDBGrid* DBGrid1 = nullptr;
  TSpeedButton* BTCMDOK = nullptr;
  TSpeedButton* BDCMDNOT = nullptr;
  TSpeedButton* BTCMDOKALL = nullptr;
  TSpeedButton* BTCMDCLRALL = nullptr;
  TSearchEdit* SearchEdit1 = nullptr;
  TSQLDataSet* SQLDataSet1 = nullptr;
  TDataSetProvider* DataSetProvider1 = nullptr;
  TClientDataSet* CDS_Query = nullptr;
  TSQLQuery* SQLQuery1 = nullptr;
  TClientDataSet* CDS_SQL = nullptr;
  TDataSource* DS_SQL = nullptr;

  // ---- Set by the caller -------------------------------------------------
  TDataSource* DS = nullptr;
  String sSQLString;
  String sSQLString2;
  String sTableName;
  String sSelectField;
  bool iHideSearch = false;
  TClientDataSet* TB = nullptr;

  // ---- Caller interface --------------------------------------------------
  // A new dialog owned by the application, stored in FormSearchData.
  static void init();
  bool SHOW();
  // CDS_Query's statement, trimmed; empty before any search.
  Variant GetSQLText();
  // FNAME's text of each picked record in bookmark order, each followed by
  // CR LF; the cursor stays on the last pick.
  Variant GetMutiValue(const String& FNAME);
  // The current record's value of the field so named (any letter case);
  // empty when no field has that name.
  Variant GetValue(const String& FName);
  // The first value, then "|" and the second.
  Variant GetValues(const String& FName1, const String& FName2);

  // ---- Published handlers ------------------------------------------------
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void ComboBox1KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void Edit1KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void RadioGroup1Exit(TObject* Sender);
  void SpeedButton3Click(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);
  void SpeedButton2Click(TObject* Sender);
  void dbgrid1KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void DBGrid1DblClick(TObject* Sender);
  void DBGrid1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  void DBGrid1TitleButtonClick(TObject* Sender, String AFieldName);
  void BTCMDOK1Click(TObject* Sender);
  void BDCMDNOTClick(TObject* Sender);
  void BTCMDOKALLClick(TObject* Sender);
  void BTCMDCLRALLClick(TObject* Sender);
  void CDS_QueryAfterScroll(TDataSet* DataSet);

 private:
  void FillFieldLists();
  void ApplyWidthRule();
  void ApplyTitles();
  void ShowStock();
  void SetJoinItems(bool First);

  TStringList* sqlLines_ = nullptr;
  bool setUp_ = false;
};

extern TFormSearchData* FormSearchData;

// The unit's start: the classes the dialog's layout names, the dialog's
// class and the app's layouts. Calling it again does nothing until the
// unit stop, which removes the dialog's class.
void RegisterFormSearchDataUnit();
void FinalizeFormSearchDataUnit();
