// Text converters: reading and writing a rich edit's text in other formats
// through the converter libraries listed in the HKEY_LOCAL_MACHINE hive
// (platform/core/Registry.h) under "\Software\Microsoft\Shared
// Tools\Text Converters\Import" and "...\Export", one key per format class
// with the string values "Name", "Path" and "Extensions" (docs/richtext.md).
//
// TqxRtfConverterList reads one of the two lists. Its five string lists run
// in parallel, entry i of each describing one converter, in the order of
// Description (sorted, duplicates kept): Description (Name, or Name + " - "
// + AppName), RawDescription (Name as read), LibPath, FormatClass (the key's
// name) and Filters ("*.doc;*.dot" from "doc dot": the extensions split at
// single spaces). Values pass through the system's 8-bit code page, so a
// character it cannot hold reads as "?". A key without "Name" or "Path" is
// skipped; without the list's key the lists and FilterList are empty.
// FilterList joins the entries as a file dialog's filter:
// "Description (Filters)|Filters|..." with "|" between entries.
//
// TqxRTFConverter serves one converter library (its C interface:
// qxrtfconverterapi.h) for one conversion. Everything the library does runs
// in a child process bounded in time and output, which loads the library,
// initialises it for the window, does one thing and unloads it; the object
// keeps which entry points the library has. The constructor probes the
// library and shows, as a message box:
//   "Unable to load library " + path          (it does not load, or its
//                                               start crashes or hangs);
//   "Unable to initialize library (required entry points missing)"
//                                               (InitConverter32,
//                                               IsFormatCorrect32 or
//                                               ForeignToRtf32 missing);
//   "Unable to initialize library (initialization failed)"
//                                               (InitConverter32 answers 0).
// After any of these the object holds no entry point: conversions answer -14
// and IsKnownFormat false.
//
// ForeignToRTF converts the file and loads the RTF delivered into the rich
// edit's Lines whatever the code; RTFToForeign hands the rich edit's RTF to
// the converter in pieces of 16384 bytes followed by 0. Both answer the
// converter's 16-bit code (0 for success), -14 without the entry point, -8
// when the handles, the buffer or the transfer stream cannot be had. A
// converter that crashes, hangs past the time limit or sends more than the
// limit raises EqxRTFError naming the library and what ended it; the rich
// edit is then left as it was. One conversion runs at a time: starting one
// while another runs (from an event of the rich edit the first one loads)
// raises EqxRTFError "A text conversion is already running".
//
// GetErrorMessage: with the library's CchFetchLpszError its own text for the
// code (at most 256 bytes and at most the count it answers, up to the first
// zero; empty when it answers 0); without it the fixed table ("Wrong file
// type for this converter" for -14, "Conversion cancelled by user" for -13,
// ..., "Error importing or exporting" for any other code).
#pragma once

#include <cstdint>
#include <map>

#include "platform/core/Exceptions.h"
#include "platform/core/Registry.h"
#include "platform/core/StringList.h"
#include "platform/core/SysRoutines.h"
#ifndef QX_CONVERTER_HOST
#define QX_CONVERTER_HOST  // the program's own declarations of the global-memory calls hold
#endif
#include "source/windows/richtext/qxrtfconverterapi.h"

class TqxCustomRichEdit;

// A converter's failure: its message and its code (0 when the converter did
// not answer: it crashed, hung or sent too much, or another conversion was
// running). Dummy is not used.
class EqxRTFError : public Exception {
  DECLARE_CLASS(EqxRTFError, Exception)
 public:
  EqxRTFError() = default;
  EqxRTFError(const String& Message, Integer ErrCode, Integer Dummy) : Exception(Message), FErrorCode(ErrCode) {
    (void)Dummy;
  }
  Integer ErrorCode() const { return FErrorCode; }

 private:
  Integer FErrorCode = 0;
};

// The entry points' procedure types.
using TqxInitConverter32 = QXINITCONVERTER32;
using TqxUninitConverter = QXUNINITCONVERTER;
using TqxIsFormatCorrect32 = QXISFORMATCORRECT32;
using TqxForeignToRtf32 = QXFOREIGNTORTF32;
using TqxRtfToForeign32 = QXRTFTOFOREIGN32;
using TqxRegisterApp = QXREGISTERAPP;
using TqxCchFetchLpszError = QXCCHFETCHLPSZERROR;
using TqxGetReadNames = QXGETREADNAMES;
using TqxGetWriteNames = QXGETWRITENAMES;
using TqxRegisterConverter = QXREGISTERCONVERTER;

class TqxRtfConverterList : public TObject {
  DECLARE_CLASS(TqxRtfConverterList, TObject)
 public:
  explicit TqxRtfConverterList(bool Import);
  ~TqxRtfConverterList() override;
  TqxRtfConverterList(const TqxRtfConverterList&) = delete;
  TqxRtfConverterList& operator=(const TqxRtfConverterList&) = delete;

  // Adds the converters under KeyPath + "Import" (or "Export") of RootKey.
  void GetConverterList(HKEY RootKey, const String& KeyPath, bool Import, const String& AppName);

  TStringList* Description;
  TStringList* RawDescription;
  TStringList* LibPath;
  TStringList* FormatClass;
  TStringList* Filters;
  String FilterList;
};

class TqxRTFConverter : public TObject {
  DECLARE_CLASS(TqxRTFConverter, TObject)
 public:
  TqxRTFConverter(HWND Window, const String& LibPath);
  ~TqxRTFConverter() override;
  TqxRTFConverter(const TqxRTFConverter&) = delete;
  TqxRTFConverter& operator=(const TqxRTFConverter&) = delete;

  std::int16_t ForeignToRTF(TqxCustomRichEdit* RichEdit, const String& FilePath, const String& FormatClass);
  std::int16_t RTFToForeign(TqxCustomRichEdit* RichEdit, const String& FilePath, const String& FormatClass);
  bool IsKnownFormat(const String& FilePath);
  String GetErrorMessage(std::int16_t ErrorCode);

 private:
  bool Has(unsigned Entry) const { return (FEntries >> Entry) & 1u; }
  void Unload();

  HWND FWindow;
  String FLibPath;
  bool FLibrary = false;       // the library loaded and initialised
  std::uint32_t FEntries = 0;  // the entry points it has, a bit each
  // The converter's texts for the codes its conversions answered.
  std::map<std::int16_t, std::string> FErrorTexts;
};
