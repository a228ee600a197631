// The tool's main window "客戶資料匯出匯入輔助工具": the customer list in a
// data grid, list all, export to a workbook, label and envelope printing
// through the report previewer library, and the row colours of the check
// marks.
//
// Its components come from its layout (app/FrmFerrowick.layout, embedded in
// the program), read when the window is constructed; the data module
// (SimpleDataMod) must exist first, since the list's SQL data set and the
// two queries work on its SQLConnection1.
//
// What the window promises:
//  - Creation (FormCreate) reads full mode once, from "dravik.txt" in the
//    program folder, and builds the print header CDS (CORP_TITLE ..
//    CORP_IDNO, SField_1 .. SField_12 as narrow text of 50, DField_1 ..
//    DField_12 as floating point) unless it already has fields.
//  - The filter (SpeedButton2Click, FrmFerrowickFilter.cpp) opens the
//    search dialog over CUSTOMER with the list as its table. After "確定&Y"
//    the list shows the picked customers in code order (codes quoted; more
//    than 1,500 are read in groups of 100, and the list's command text is
//    then the one statement with OR-ed IN lists of 1,500), else the
//    search's result; with nothing searched or picked, or after a cancel,
//    the list stays as it was.
//  - Showing (FormShow) lists all customers unless in full mode (the query
//    that first connects), then adds the company row to CDS from the six
//    corp_* parameters. A database error leaves the handler before the row
//    is added: the error box shows it, the list stays closed and empty.
//    The window is on the screen before that first listing starts.
//  - Every listing replaces the rows: appended and edited rows and marks
//    are dropped. The seven audit columns are hidden; a field whose display
//    width is above 40 gets that many pixels, narrower ones keep the grid's
//    default width.
//  - Export (SpeedButton3Click) builds one tab-separated text (33 labels,
//    then per record the 26 non-audit values, the three code fields with a
//    U+007F prefix), puts it on the clipboard and has the "Excel.Application"
//    server paste and save it under the chosen name (".xls" appended unless
//    the name holds ".xls"). A TAB inside a value becomes a blank and a line
//    break a lone LF, so that no value splits its row. An existing file is
//    replaced only after a Yes. On every path the cursor comes back, the
//    list's controls are enabled again and the hidden memo is freed; a
//    workbook that exists is saved even when a later step failed, and the
//    error shown is the first one.
//  - Printing (N1Click .. N5Click) refreshes the company row, copies the
//    list as it stands in memory, warns "條件內無資料!" when it is empty or
//    closed, else writes rpttemp.ini, temp.cds and temp2.cds in the program
//    folder and calls ShowPreview of RptPreview.DLL (EDLLLoadError "Unable
//    to Load DLL" when it cannot be loaded; nothing when it lacks the
//    export). The library is unloaded on every path. Afterwards a failure
//    the previewer reports (RptPreviewLastError) is raised as "列印失敗：
//    <reason>", and a PDF it wrote that no program opened
//    (RptPreviewUnopened) is named in a box; a previewer without these
//    exports reports nothing.
//  - Import (SpeedButton4Click, FrmFerrowickImport.cpp) loads worksheet
//    "Sheet1" of the chosen workbook into VynStringGrid1, first emptying
//    every cell an earlier import left in it. In full mode it shows the grid
//    over the list; else it appends each sheet row (the first is the title
//    row) whose code, trimmed and without one leading "'" or U+007F, is not
//    listed yet, compared exactly. A failure shows "<ClassName> error
//    raised, with message : <Message>"; the rows appended before it stay,
//    the row being filled is cancelled.
//  - Check (SpeedButton6Click) marks each record's CHG_USER in memory: "*"
//    when its class is not in CUST_CLASS, "#" when its code is in CUSTOMER.
//    Values travel bound; a code longer than its column is not on file.
//  - Save (SpeedButton5Click, FrmFerrowickSave.cpp) inserts the list's new
//    customers, each with its account row, in one transaction per record,
//    and stops at the first failure (rolled back, named by the record's
//    number and code, the list left on it), or in full mode writes every
//    grid row (update or insert, with CUSTOMER2 and the account row) in one
//    transaction per row and reports the rows that failed. ProgressBar1
//    shows each position as it is set; a save is never re-entered.
//  The hourglass is on during every listing (the first one connects), the
//  filter's listing after "確定&Y", the export, the printing, the import,
//  the check and the saves; the filter's groups of picks move ProgressBar1.
#pragma once

#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/dbctrls/DBGrids.h"
#include "platform/ui/Forms.h"

class TPanel;
class TSpeedButton;
class TMemo;
class TShape;
class TLabel;
class TProgressBar;
class TCheckBox;
class TPopupMenu;
class TMenuItem;
class TSQLDataSet;
class TSQLQuery;
class TDataSetProvider;
class TClientDataSet;
class TDataSource;
class TVynStringGrid;

// The previewer library cannot be loaded.
DECLARE_EXCEPTION(EDLLLoadError, Exception)

class TFormFerrowick : public TForm {
  DECLARE_CLASS(TFormFerrowick, TForm)
 public:
  explicit TFormFerrowick(TComponent* AOwner);
  ~TFormFerrowick() override;

  // ---- Published components (made by the layout) ------------------------
  TPanel* Panel1 = nullptr;
  TSpeedButton* SpeedButton1 = nullptr;  // "所有資料"
  TSpeedButton* SpeedButton2 = nullptr;  // "條件篩選"
  TSpeedButton* SpeedButton3 = nullptr;  // "匯出至Excel"
  TSpeedButton* SpeedButton7 = nullptr;  // "列印標籤信封"
  TPanel* Panel2 = nullptr;
  TDBGrid* DBGrid1 = nullptr;
  TMemo* Memo1 = nullptr;
  TVynStringGrid* VynStringGrid1 = nullptr;  // the loaded worksheet
  TPanel* Panel4 = nullptr;
  TSpeedButton* SpeedButton4 = nullptr;  // "匯入從Excel"
  TSpeedButton* SpeedButton6 = nullptr;  // "資料檢測"
  TSpeedButton* SpeedButton5 = nullptr;  // "資料回存"
  TShape* Shape1 = nullptr;
  TLabel* Label1 = nullptr;
  TShape* Shape2 = nullptr;
  TLabel* Label2 = nullptr;
  TProgressBar* ProgressBar1 = nullptr;
  TCheckBox* CheckBox1 = nullptr;  // full mode
  TPopupMenu* PopupMenu1 = nullptr;
  TMenuItem* N4 = nullptr;
  TMenuItem* N1 = nullptr;
  TMenuItem* N2 = nullptr;
  TMenuItem* N5 = nullptr;
  TMenuItem* N3 = nullptr;
  TSQLDataSet* SQLData = nullptr;
  TDataSetProvider* dspData = nullptr;
  TClientDataSet* CDS_DataMaster = nullptr;  // the list
  TDataSource* DataSource1 = nullptr;
  TDataSource* DS_Search = nullptr;
  TSQLQuery* SQLQuery1 = nullptr;
  TSQLQuery* SQLQuery2 = nullptr;
  TClientDataSet* CDS = nullptr;           // the print header
  TClientDataSet* CDS_DataFill = nullptr;  // the print data

  // ---- Published handlers ------------------------------------------------
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);
  void SpeedButton2Click(TObject* Sender);
  // The filter's listing of picked customer codes (Fields: the list's field
  // list followed by a blank): the list shows exactly those customers.
  void ListPicks(const String& Fields, const std::vector<String>& Codes);
  void SpeedButton3Click(TObject* Sender);
  void SpeedButton4Click(TObject* Sender);
  void SpeedButton5Click(TObject* Sender);
  void SpeedButton6Click(TObject* Sender);
  void SpeedButton7MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  void N1Click(TObject* Sender);
  void N2Click(TObject* Sender);
  void N3Click(TObject* Sender);
  void N4Click(TObject* Sender);
  void N5Click(TObject* Sender);
  void DBGrid1DrawColumnCell(TObject* Sender, const TRect& Rect, Integer DataCol, TColumn* Column,
                             TGridDrawState State);

 private:
  void ShowBeforeListing();
  void PrintWithTemplate(const String& sTemplate);
  void ImportRows();
  void SaveListed();
  void SaveSheetRows();
  void ListManyPicks(const String& Fields, std::vector<String> Codes);

  // The widest and longest the worksheet grid has been: every cell an
  // import stored lies inside.
  Integer sheetCols_ = 0, sheetRows_ = 0;
  bool saving_ = false;
};

extern TFormFerrowick* FormFerrowick;

// The unit's start: registers the classes the window's layout names, the
// window's class and its embedded layout (with the data module's unit).
// Calling it again does nothing.
void RegisterFormFerrowickUnit();
