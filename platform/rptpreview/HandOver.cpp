/*
 * Reads the previewer's hand-over: rpttemp.ini names a template path and two client-data-set
 * files. ReadHandOver maps the template's base name to a layout through kLayouts (FindLayout),
 * turns each record of the customer file into a TCustomer, and turns the company file's first
 * record into the TCompany, trimming every value. Each missing file, key or field ends in Fail,
 * which raises Exception with a reason that names the file and key, so a caller gets either a
 * complete THandOver or an exception.
 */
#include "platform/rptpreview/HandOver.h"

#include <memory>

#include "platform/core/FileUtils.h"
#include "platform/core/IniFiles.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"

namespace rpt {
namespace {

struct TLayoutName {
  const char16_t* Name;
  TLayoutKind Kind;
};
// Names are compared ignoring letter case; each TLayoutKind appears exactly once here.
constexpr TLayoutName kLayouts[] = {
    {u"MutiCustPrint0", TLayoutKind::List},       {u"MutiCustPrint1", TLayoutKind::Labels},
    {u"MutiCustPrint2", TLayoutKind::EnvelopeDL}, {u"MutiCustPrint3", TLayoutKind::EnvelopeC5},
    {u"MutiCustPrint4", TLayoutKind::ReturnEnvelope},
};

// Backslashes become slashes so that ExtractFileName finds the base name of a path written with
// backslashes; for example, C:\rpt\MutiCustPrint1.rpt gives MutiCustPrint1.rpt.
String Slashed(String path) {
  for (Char& c : path)
    if (c == u'\\') c = u'/';
  return path;
}

[[noreturn]] void Fail(const String& reason) { throw Exception(reason); }

// The data set of a client-data-set file, opened.
std::unique_ptr<TClientDataSet> Load(const String& key, const String& file) {
  if (file.empty()) Fail(u"rpttemp.ini names no " + key);
  if (!FileExists(file)) Fail(u"the file " + file + u" (" + key + u") does not exist");
  auto ds = std::make_unique<TClientDataSet>(nullptr);
  // A load error is raised again with a reason that also carries the file and its ini key.
  try {
    ds->LoadFromFile(file);
  } catch (const Exception& e) {
    Fail(u"the file " + file + u" (" + key + u") cannot be read: " + e.Message);
  }
  return ds;
}

TField* Need(TClientDataSet& ds, const String& file, const char16_t* field) {
  TField* f = ds.FindField(field);
  if (!f) Fail(u"the file " + file + u" has no field " + field);
  return f;
}

}  // namespace

bool FindLayout(const String& templatePath, String& name, TLayoutKind& kind) {
  String base = ExtractFileName(Slashed(templatePath));
  // Only the last extension is dropped, so "MutiCustPrint2.rpt" gives "MutiCustPrint2", which then
  // matches kLayouts.
  String stem = ChangeFileExt(base, u"");
  for (const TLayoutName& l : kLayouts) {
    if (SameText(stem, l.Name)) {
      name = l.Name;
      kind = l.Kind;
      return true;
    }
  }
  return false;
}

THandOver ReadHandOver(const String& folder) {
  String ini = IncludeTrailingPathDelimiter(folder) + u"rpttemp.ini";
  if (!FileExists(ini)) Fail(u"the hand-over file " + ini + u" does not exist");
  TIniFile file(ini);
  String path = file.ReadString(u"rpttemp", u"path", u"");
  // The data file paths are slashed here; the template path is slashed inside FindLayout.
  String temp = Slashed(file.ReadString(u"rpttemp", u"tempfile", u""));
  String temp2 = Slashed(file.ReadString(u"rpttemp", u"tempfile2", u""));
  THandOver h;
  // This check comes before either data file is opened, so a bad path fails without reading any
  // data.
  if (path.empty()) Fail(u"rpttemp.ini names no path");
  if (!FindLayout(path, h.LayoutName, h.Kind)) Fail(u"there is no layout for the template " + path);

  auto customers = Load(u"tempfile", temp);
  // All four fields are looked up before the loop, so a missing field fails before any record is
  // read; an empty file simply gives no customers.
  TField* zip = Need(*customers, temp, u"CORP_ZIPCODE");
  TField* address = Need(*customers, temp, u"CORP_ADDRESS");
  TField* name = Need(*customers, temp, u"CORP_NAME");
  TField* contact = Need(*customers, temp, u"CONT_PEOPLE");
  for (customers->First(); !customers->Eof(); customers->Next())
    h.Customers.push_back({Trim(zip->AsString()), Trim(address->AsString()), Trim(name->AsString()),
                           Trim(contact->AsString())});

  auto company = Load(u"tempfile2", temp2);
  TField* fields[6];
  const char16_t* names[6] = {u"CORP_TITLE", u"CORP_ADDR", u"CORP_TEL", u"CORP_FAX", u"CORP_EMAIL", u"CORP_IDNO"};
  for (int i = 0; i < 6; ++i) fields[i] = Need(*company, temp2, names[i]);
  company->First();
  // An empty company file leaves Company with all fields empty; records after the first are
  // ignored.
  if (!company->Eof()) {
    h.Company = {Trim(fields[0]->AsString()), Trim(fields[1]->AsString()), Trim(fields[2]->AsString()),
                 Trim(fields[3]->AsString()), Trim(fields[4]->AsString()), Trim(fields[5]->AsString())};
  }
  return h;
}

}  // namespace rpt
