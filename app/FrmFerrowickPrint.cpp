// The main window's label and envelope printing: the list and the company
// row handed to the report previewer library through files in the program
// folder.
#include "app/FrmFerrowick.h"
#include "app/FrmFerrowickFields.h"
#include "platform/core/DynLib.h"
#include "platform/core/FileUtils.h"
#include "platform/core/IniFiles.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

using namespace ferrowick_window;

// ---- Printing -----------------------------------------------------------------------------------------

void TFormFerrowick::SpeedButton7MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X,
                                         Integer Y) {
  (void)Sender, (void)Button, (void)Shift, (void)X, (void)Y;
  // The menu opens at the cursor's screen position, not at the button's corner.
  const TPoint at = Mouse->CursorPos();
  PopupMenu1->Popup(at.X, at.Y);
}

// Each menu item passes its own template name; the items' numbers do not follow the templates'
// numbers (N4 takes 0, N5 takes 3).
void TFormFerrowick::N4Click(TObject* Sender) {
  (void)Sender;
  PrintWithTemplate(u"MutiCustPrint0.rtm");
}

void TFormFerrowick::N1Click(TObject* Sender) {
  (void)Sender;
  PrintWithTemplate(u"MutiCustPrint1.rtm");
}

void TFormFerrowick::N2Click(TObject* Sender) {
  (void)Sender;
  PrintWithTemplate(u"MutiCustPrint2.rtm");
}

void TFormFerrowick::N5Click(TObject* Sender) {
  (void)Sender;
  PrintWithTemplate(u"MutiCustPrint3.rtm");
}

void TFormFerrowick::N3Click(TObject* Sender) {
  (void)Sender;
  PrintWithTemplate(u"MutiCustPrint4.rtm");
}

// Writes the company row into CDS, copies the list into CDS_DataFill, saves both as files named in
// rpttemp.ini, then calls the previewer library, which reads them.
void TFormFerrowick::PrintWithTemplate(const String& sTemplate) {
  TBusyCursor busy;
  const TCompanyValues company = CompanyValues();
  CDS->Edit();
  SetCompanyFields(CDS, company);
  // SField_1 is cleared on each print.
  CDS->FieldByName(u"SField_1")->SetAsString(String());
  CDS->Post();

  CDS_DataFill->SetData(CDS_DataMaster->Data());
  // An empty list stops before any file is written; the cursor is restored first so the warning
  // shows with the normal cursor.
  if (!CDS_DataFill->Active() || CDS_DataFill->IsEmpty()) {
    busy.Restore();
    MessageDlg(u"條件內無資料!", mtWarning, {mbOK}, 0);
    return;
  }

  const String folder = ProgramFolder();
  {
    TIniFile ini(folder + u"rpttemp.ini");
    ini.WriteString(u"rpttemp", u"path", folder + u"rtm/" + sTemplate);
    ini.WriteString(u"rpttemp", u"tempfile", folder + u"temp.cds");
    ini.WriteString(u"rpttemp", u"tempfile2", folder + u"temp2.cds");
  }
  // These file names must match the ini's tempfile and tempfile2 entries.
  CDS_DataFill->SaveToFile(folder + u"temp.cds");
  CDS->SaveToFile(folder + u"temp2.cds");

  HMODULE library = LoadLibrary(u"RptPreview.DLL");
  if (!library) throw EDLLLoadError(u"Unable to Load DLL");
  // What the previewer tells after the call (a previewer need not tell):
  // the reason it failed, and the PDF it wrote that nothing opened.
  String failure, unopened;
  try {
    // Without ShowPreview nothing is shown and no error is raised; the two optional exports are
    // read only after a preview.
    if (auto* show = reinterpret_cast<void (*)()>(GetProcAddress(library, u"ShowPreview"))) {
      show();
      if (auto* reason = reinterpret_cast<const char* (*)()>(GetProcAddress(library, u"RptPreviewLastError")))
        failure = Utf8ToString(reason());
      if (auto* pdf = reinterpret_cast<const char* (*)()>(GetProcAddress(library, u"RptPreviewUnopened")))
        unopened = Utf8ToString(pdf());
    }
  } catch (...) {
    // The library is freed before the exception passes on.
    FreeLibrary(library);
    throw;
  }
  FreeLibrary(library);
  busy.Restore();
  // A reported failure raises, and the unopened-file notice is then not shown.
  if (!failure.empty()) throw Exception(u"列印失敗：" + failure);
  if (!unopened.empty())
    MessageDlg(Format(u"標籤已輸出至「%s」，但沒有程式可以開啟它。", {unopened}), mtInformation, {mbOK}, 0);
}
