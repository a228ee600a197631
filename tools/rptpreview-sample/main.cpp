// Writes a label-printing hand-over (rpttemp.ini, temp.cds, temp2.cds) as the
// tool writes it, in the folder given, and calls the report previewer for
// each of its five layouts, leaving MutiCustPrint0.pdf .. MutiCustPrint4.pdf
// there. Usage: rptpreview-sample <folder> [customers]
#include <dlfcn.h>
#include <stdlib.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/FileUtils.h"
#include "platform/core/IniFiles.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"

// Builds a customer dataset of count rows and a one-row company dataset, saves both in the folder,
// and sets the program directory variable to that folder. For each of the five layouts it rewrites
// rpttemp.ini, loads the previewer library, calls ShowPreview and reads RptPreviewLastError before
// unloading it. An empty error string counts as written; any other text is printed and counted.
// The exit code is 2 without a folder, 1 when the library will not load or any layout failed, and
// 0 otherwise.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: rptpreview-sample <folder> [customers]\n");
    return 2;
  }
  String folder = IncludeTrailingPathDelimiter(ExpandFileName(Utf8ToString(argv[1])));
  // Thirty rows by default; a count that is not a number reads as 0 and leaves the dataset empty.
  int count = argc > 2 ? std::atoi(argv[2]) : 30;
  ForceDirectories(folder);
  setenv("FERROWICK_PROGRAM_DIR", StringToUtf8(folder).c_str(), 1);

  auto customers = std::make_unique<TClientDataSet>(nullptr);
  for (const char16_t* f : {u"CORP_ID", u"CORP_NAME", u"CORP_ZIPCODE", u"CORP_ADDRESS", u"CONT_PEOPLE"})
    customers->FieldDefs()->Add(f, TFieldType::ftWideString, 300);
  customers->CreateDataSet();
  const char16_t* names[] = {u"大同股份有限公司", u"鴻海精密工業股份有限公司", u"台灣積體電路製造股份有限公司",
                             u"O'Brien & Sons Trading", u"宏碁"};
  const char16_t* streets[] = {u"台北市中山區中山北路三段22號", u"新北市土城區自由街2號",
                               u"新竹科學園區力行六路8號", u"高雄市前鎮區成功二路25號七樓之一",
                               u"台中市西屯區台灣大道四段925號"};
  const char16_t* zips[] = {u"104", u"236", u"300", u"806", u""};
  const char16_t* people[] = {u"王小明", u"陳經理", u"", u"Ms. Lin", u"林小姐"};
  // Each column cycles through its five samples by i % 5, so row 7 gets names[2] and zip 300, rows
  // 4, 9, ... have no zip code and rows 2, 7, ... have no contact.
  for (int i = 0; i < count; ++i) {
    customers->Append();
    customers->FieldByName(u"CORP_ID")->SetAsString(u"A" + IntToStr(1000 + i));
    customers->FieldByName(u"CORP_NAME")->SetAsString(names[i % 5]);
    customers->FieldByName(u"CORP_ZIPCODE")->SetAsString(zips[i % 5]);
    String street = streets[i % 5];
    // Rows 3, 10, 17 and 24 of the default thirty get a long delivery note appended to the street.
    if (i % 7 == 3) street += String(u"（請由後門進入，送貨前先致電聯絡人確認收貨時間，謝謝）");
    customers->FieldByName(u"CORP_ADDRESS")->SetAsString(street);
    customers->FieldByName(u"CONT_PEOPLE")->SetAsString(people[i % 5]);
    customers->Post();
  }
  customers->SaveToFile(folder + u"temp.cds");
  auto company = std::make_unique<TClientDataSet>(nullptr);
  for (const char16_t* f : {u"CORP_TITLE", u"CORP_ADDR", u"CORP_TEL", u"CORP_FAX", u"CORP_EMAIL", u"CORP_IDNO"})
    company->FieldDefs()->Add(f, TFieldType::ftString, 50);
  company->CreateDataSet();
  // Only title, address and phone are set; the other three fields stay empty.
  company->Append();
  company->FieldByName(u"CORP_TITLE")->SetAsString(u"莫維克貿易有限公司");
  company->FieldByName(u"CORP_ADDR")->SetAsString(u"408 台中市南屯區公益路二段51號");
  company->FieldByName(u"CORP_TEL")->SetAsString(u"04-2222-3333");
  company->Post();
  company->SaveToFile(folder + u"temp2.cds");

  void* lib = nullptr;
  int failures = 0;
  for (int layout = 0; layout < 5; ++layout) {
    TIniFile ini(folder + u"rpttemp.ini");
    ini.WriteString(u"rpttemp", u"path", folder + u"rtm\\MutiCustPrint" + IntToStr(layout) + u".rtm");
    ini.WriteString(u"rpttemp", u"tempfile", folder + u"temp.cds");
    ini.WriteString(u"rpttemp", u"tempfile2", folder + u"temp2.cds");
    // Written before the library is loaded, since each pass names a different layout path.
    ini.UpdateFile();
    lib = dlopen(FERROWICK_RPTPREVIEW_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      std::fprintf(stderr, "%s\n", dlerror());
      return 1;
    }
    auto show = reinterpret_cast<void (*)()>(dlsym(lib, "ShowPreview"));
    auto last = reinterpret_cast<const char* (*)()>(dlsym(lib, "RptPreviewLastError"));
    show();
    // Copied before dlclose, because the returned text may live in the library being unloaded.
    std::string reason = last();
    dlclose(lib);
    if (!reason.empty()) ++failures;
    std::printf("MutiCustPrint%d.pdf: %s\n", layout, reason.empty() ? "written" : reason.c_str());
  }
  return failures ? 1 : 0;
}
