/*
 * Lists the text converters registered in the machine's registry and drives one converter library.
 * TqxRtfConverterList reads the Import or Export key into five lists kept index-aligned and joins
 * them into an open-dialog filter string. TqxRTFConverter probes a library once at construction
 * and then runs import (foreign file to RTF loaded into the rich edit), export (the rich edit's
 * RTF to a file), format checks and error-text lookups through the run helpers. A global flag, set
 * by TConversionScope, allows only one conversion at a time.
 */
#include "source/windows/richtext/qxrtfconverter.h"

#include <new>

#include "platform/core/CodePages.h"
#include "platform/core/Streams.h"
#include "platform/ui/Dialogs.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/richtext/qxriched.h"
#include "source/windows/richtext/qxrtfconverterrun.h"

using namespace qxrichtext;

IMPLEMENT_CLASS(EqxRTFError, Exception)
IMPLEMENT_CLASS(TqxRtfConverterList, TObject)
IMPLEMENT_CLASS(TqxRTFConverter, TObject)

namespace {

// GetConverterList appends "Import" or "Export" to this path.
const String kConverterKey = u"\\Software\\Microsoft\\Shared Tools\\Text Converters\\";

// A registry value as the 8-bit code page holds it.
String Ansi(const String& s) { return DecodeCodePage(EncodeCodePage(s, CP_ACP), CP_ACP); }

// "doc dot" -> "*.doc;*.dot".
String FilterOf(const String& extensions) {
  String filter, token;
  Integer pos = 1;
  for (;;) {
    qxStrNextToken(extensions, u" ", pos, token);
    // An empty token ends the scan, so empty Extensions gives an empty filter.
    if (token.empty()) break;
    filter += (filter.empty() ? u"*." : u";*.") + token;
  }
  return filter;
}

TStringList* NewList(bool sorted) {
  auto* l = new TStringList;
  if (sorted) {
    // Sorting with duplicates accepted keeps converters that share a name, and Add then returns
    // each one's sorted position.
    l->SetDuplicates(TDuplicates::dupAccept);
    l->SetSorted(true);
  }
  return l;
}

// The one conversion the unit runs at a time: its transfer stream and
// buffer are shared, so a conversion started while another one runs (from an
// event the first one fires) is refused.
bool g_converting = false;
class TConversionScope {
 public:
  TConversionScope() {
    // The throw happens before the flag is set, so the running conversion keeps its flag.
    if (g_converting) throw EqxRTFError(u"A text conversion is already running", 0, 0);
    g_converting = true;
  }
  // The destructor also runs during unwinding, so an exception in a conversion clears the flag.
  ~TConversionScope() { g_converting = false; }
  TConversionScope(const TConversionScope&) = delete;
  TConversionScope& operator=(const TConversionScope&) = delete;
};

struct TErrorText {
  std::int16_t Code;
  const char16_t* Text;
};
constexpr TErrorText kErrorTexts[] = {
    {QX_FCE_WRONGFILETYPE, u"Wrong file type for this converter"},
    {QX_FCE_USERCANCEL, u"Conversion cancelled by user"},
    {QX_FCE_OPENOUTERR, u"Could not open output file"},
    {QX_FCE_NOMEMORY, u"Out of memory"},
    {QX_FCE_INVALIDFILE, u"Invalid data in conversion file"},
    {QX_FCE_WRITEERR, u"Error during write"},
    {QX_FCE_READERR, u"Error during read"},
    {QX_FCE_OPENINERR, u"Could not open input file"},
};

}  // namespace

// ---- TqxRtfConverterList ---------------------------------------------------------

TqxRtfConverterList::TqxRtfConverterList(bool Import)
    : Description(NewList(true)),
      RawDescription(NewList(false)),
      LibPath(NewList(false)),
      FormatClass(NewList(false)),
      Filters(NewList(false)) {
  // Only HKEY_LOCAL_MACHINE is read, and with an empty AppName each description is the plain
  // converter name.
  GetConverterList(HKEY_LOCAL_MACHINE, kConverterKey, Import, String());
  for (Integer i = 0; i < Description->Count(); ++i) {
    if (i > 0) FilterList += u"|";
    // Each converter adds a description and a pattern separated by "|", so "Word" with
    // "*.doc;*.dot" gives "Word (*.doc;*.dot)|*.doc;*.dot".
    FilterList += Description->Strings(i) + u" (" + Filters->Strings(i) + u")|" + Filters->Strings(i);
  }
}

TqxRtfConverterList::~TqxRtfConverterList() {
  delete Description;
  delete RawDescription;
  delete LibPath;
  delete FormatClass;
  delete Filters;
}

void TqxRtfConverterList::GetConverterList(HKEY RootKey, const String& KeyPath, bool Import, const String& AppName) {
  const String listKey = KeyPath + (Import ? u"Import" : u"Export");
  TRegistry reg;
  reg.SetRootKey(RootKey);
  TStringList classes;
  // When the key is missing, all the lists stay empty.
  if (!reg.OpenKeyReadOnly(listKey)) return;
  reg.GetKeyNames(&classes);
  // The subkey names are read first and the key closed; each subkey is then opened on its own.
  reg.CloseKey();
  for (Integer i = 0; i < classes.Count(); ++i) {
    const String cls = classes.Strings(i);
    if (!reg.OpenKeyReadOnly(listKey + u"\\" + cls)) continue;
    auto text = [&](const String& name) {
      // Only string values are read, passed through the ANSI code page; any other value type gives
      // an empty text, and an empty Name or Path skips the converter.
      return reg.GetDataType(name) == TRegDataType::rdString || reg.GetDataType(name) == TRegDataType::rdExpandString
                 ? Ansi(reg.ReadString(name))
                 : String();
    };
    const String name = text(u"Name"), path = text(u"Path"), extensions = text(u"Extensions");
    reg.CloseKey();
    if (name.empty() || path.empty()) continue;
    // Description is sorted, so Add returns the new entry's sorted index, and the other four lists
    // insert at that same index to keep index i aligned across all five.
    const Integer at = Description->Add(AppName.empty() ? name : name + u" - " + AppName);
    RawDescription->Insert(at, name);
    LibPath->Insert(at, path);
    FormatClass->Insert(at, cls);
    Filters->Insert(at, FilterOf(extensions));
  }
}

// ---- TqxRTFConverter -----------------------------------------------------------------

TqxRTFConverter::TqxRTFConverter(HWND Window, const String& LibPath) : FWindow(Window), FLibPath(LibPath) {
  // The probe reports whether the library loaded, which entry points it has, and what its
  // initialization returned.
  const TConverterProbe probe = ProbeConverter(LibPath, Window);
  // After a failure the user is told and the object stays unloaded; the conversion calls then
  // return QX_FCE_WRONGFILETYPE and IsKnownFormat returns false.
  if (!probe.Loaded) {
    ShowMessage(u"Unable to load library " + LibPath);
    return;
  }
  FEntries = probe.Entries;
  // Init, format check and import are required; the export entry is optional and is checked only
  // when exporting.
  if (!Has(ceInitConverter32) || !Has(ceIsFormatCorrect32) || !Has(ceForeignToRtf32)) {
    Unload();
    ShowMessage(u"Unable to initialize library (required entry points missing)");
    return;
  }
  if (probe.InitResult == 0) {
    Unload();
    ShowMessage(u"Unable to initialize library (initialization failed)");
    return;
  }
  FLibrary = true;
}

TqxRTFConverter::~TqxRTFConverter() { Unload(); }

// The library's UninitConverter ran in each child before it unloaded the
// library; here only what the object holds goes.
void TqxRTFConverter::Unload() {
  // With FLibrary cleared, every conversion method treats the object as unloaded.
  FLibrary = false;
  FEntries = 0;
}

std::int16_t TqxRTFConverter::ForeignToRTF(TqxCustomRichEdit* RichEdit, const String& FilePath,
                                           const String& FormatClass) {
  // No conversion runs without a loaded library and the import entry.
  if (!FLibrary || !Has(ceForeignToRtf32)) return QX_FCE_WRONGFILETYPE;
  // The scope throws EqxRTFError if another conversion is already running.
  TConversionScope scope;
  const TConverterResult r = RunForeignToRtf(FLibPath, FWindow, FilePath, FormatClass);
  // The library's own text for this code is kept for GetErrorMessage.
  if (r.HasErrorText) FErrorTexts[r.Code] = r.ErrorText;
  TMemoryStream stream;
  // Whatever RTF came back is loaded into the edit, whatever Code says.
  stream.WriteBuffer(r.Rtf.data(), static_cast<Integer>(r.Rtf.size()));
  stream.SetPosition(0);
  RichEdit->Lines()->LoadFromStream(&stream);
  return r.Code;
}

std::int16_t TqxRTFConverter::RTFToForeign(TqxCustomRichEdit* RichEdit, const String& FilePath,
                                           const String& FormatClass) {
  if (!FLibrary || !Has(ceRtfToForeign32)) return QX_FCE_WRONGFILETYPE;
  TConversionScope scope;
  std::string rtf;
  try {
    TMemoryStream stream;
    RichEdit->Lines()->SaveToStream(&stream);
    // The edit's whole content, saved as RTF, is passed to the converter as bytes.
    rtf.assign(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
  } catch (const std::bad_alloc&) {
    // A failure while saving is reported as QX_FCE_NOMEMORY, and the converter is not run.
    return QX_FCE_NOMEMORY;
  } catch (const Exception&) {
    return QX_FCE_NOMEMORY;
  }
  const TConverterResult r = RunRtfToForeign(FLibPath, FWindow, FilePath, FormatClass, rtf);
  if (r.HasErrorText) FErrorTexts[r.Code] = r.ErrorText;
  return r.Code;
}

bool TqxRTFConverter::IsKnownFormat(const String& FilePath) {
  return FLibrary && Has(ceIsFormatCorrect32) && RunIsFormatCorrect(FLibPath, FWindow, FilePath);
}

String TqxRTFConverter::GetErrorMessage(std::int16_t ErrorCode) {
  if (Has(ceCchFetchLpszError)) {
    auto known = FErrorTexts.find(ErrorCode);
    // Text saved from an earlier conversion is used first; otherwise the library is asked for it.
    const std::string text = known != FErrorTexts.end() ? known->second : RunFetchErrorText(FLibPath, FWindow, ErrorCode);
    // The library's text is decoded from the ANSI code page.
    return DecodeCodePage(text, CP_ACP);
  }
  // Without the library's error entry, the built-in table is searched, and an unknown code gets
  // the generic message.
  for (const TErrorText& e : kErrorTexts)
    if (e.Code == ErrorCode) return e.Text;
  return u"Error importing or exporting";
}
