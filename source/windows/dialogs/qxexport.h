// The published grid's export TqxExportOptions (the grid's ExportOptions),
// made by the grid's constructor through the grid's seam and freed with the
// grid: its settings, and the export of the grid's records, as the grid
// shows them, to a file, a caller's stream or the clipboard.
//
// Defaults: ExportType qxgetTxt, Delimiter "," (stored only when it
// differs), Options esoShowHeader, esoShowTitle, esoDblQuoteFields and
// esoShowAlternating (0x0419), HTMLBorderWidth 1, the rest empty, 0 or
// False. FileName reads the program file's name without folder and
// extension + ".txt" while it is empty (except while the grid is
// designed). The setters store a value that differs.
//
// The run. Save creates FileName (or, with esoClipboard, uses no file),
// disables the data set's controls, runs ExportToStream and puts the
// current record back on its grid row, also when the run fails. A run
// writes nothing while the grid's data link is inactive; it walks every
// record (or, with esoSaveSelectedOnly, the grid's SelectedList) and lets
// the application process its messages after each record.
// - Text: delimited by Delimiter, or fixed width when it is empty; HTML: a
//   table in the grid's fonts and colours; SYLK: a sheet with typed cells
//   (qxexportSylk.cpp). Files are 8-bit text in the ANSI code page (CP_ACP:
//   characters it lacks become "?") with CR LF line ends and no byte-order
//   mark. Text and HTML are written as they go (a failed run leaves a
//   partial file); SYLK is written whole at the end (a failed run leaves an
//   empty file).
// - The clipboard is emptied first, then gets the Unicode text, plus
//   "HTML Format" (UTF-8, with byte offsets) or CF_SYLK in the ANSI code
//   page. A block that cannot be allocated shows "Global Alloc failed!" and
//   places nothing.
// - Data-derived HTML texts are escaped (&, <, >, and " in attributes);
//   every CR and LF inside a SYLK value becomes a blank.
// - One run at a time: a Save or ExportToStream while this object runs
//   raises EInvalidOperation. The message processing may free the grid:
//   its options object then outlives it until the run has unwound (the
//   run raises EInvalidOperation, touching nothing freed), and frees
//   itself. When the processing moved the data set, the walk goes back to
//   the record just written before moving on.
#pragma once

#include <memory>

#include "platform/core/Components.h"
#include "platform/core/Sets.h"
#include "platform/ui/Windows.h"
#include "source/windows/grid/QxGridFactory.h"


enum class TqxGridExportType : Byte { qxgetTxt, qxgetHTML, qxgetSYLK, qxgetXML };
DECLARE_ENUM_INFO(TqxGridExportType)
enum class TqxExportSaveOption {
  esoShowHeader, esoShowFooter, esoDynamicColors, esoShowTitle, esoDblQuoteFields, esoSaveSelectedOnly,
  esoAddControls, esoBestColFit, esoShowRecordNo, esoEmbedURL, esoShowAlternating, esoTransparentGrid, esoClipboard
};
DECLARE_ENUM_INFO(TqxExportSaveOption)
// Thirteen options, held in 16 bits.
using TqxExportSaveOptions = TSet<TqxExportSaveOption>;
inline constexpr TqxExportSaveOptions DefaultQxExportSaveOptions{
    TqxExportSaveOption::esoShowHeader, TqxExportSaveOption::esoShowTitle, TqxExportSaveOption::esoDblQuoteFields,
    TqxExportSaveOption::esoShowAlternating};

class TStream;
class TControl;
class TFont;
namespace qxdialogs {
struct TqxExportRun;
}

class TqxExportOptions : public TPersistent, public IqxExportOptions {
  DECLARE_CLASS(TqxExportOptions, TPersistent)
 public:
  explicit TqxExportOptions(TComponent* AOwner);
  ~TqxExportOptions() override;
  void Assign(TPersistent* Source) override;
  TPersistent* Persistent() override { return this; }
  void Release() override;

  String FileName() const;
  void SetFileName(const String& Value);
  TqxGridExportType ExportType() const { return FExportType; }
  void SetExportType(TqxGridExportType Value);
  const String& Delimiter() const { return FDelimiter; }
  void SetDelimiter(const String& Value);
  TqxExportSaveOptions Options() const { return FOptions; }
  void SetOptions(TqxExportSaveOptions Value);
  const String& TitleName() const { return FTitleName; }
  void SetTitleName(const String& Value);
  Integer OutputWidthinTwips() const { return FOutputWidthinTwips; }
  void SetOutputWidthinTwips(Integer Value);
  Integer HTMLBorderWidth() const { return FHTMLBorderWidth; }
  void SetHTMLBorderWidth(Integer Value);
  bool UseOldClipboardSaving = false;
  bool UseA1SYLKReference = false;

  // In slot order.
  // With esoDblQuoteFields: a non-empty text with its double quotes doubled,
  // in double quotes; an empty one "" in fixed-width text only. Without:
  // the text.
  virtual String QuoteField(const String& Text);
  virtual void Save();

  // 1 with esoShowRecordNo; 2 with esoDblQuoteFields (the quotes' room in
  // fixed-width text).
  Integer RecordNoColumns() const;
  Integer QuoteWidth() const;
  // The export into a caller's stream (unused with esoClipboard; SYLK
  // writes it at the end). The caller keeps the position.
  void ExportToStream(TStream* Stream);
  // A run of this object is in progress.
  bool Running() const { return FRunning; }

 protected:
  // The pieces of one run, valid while it lasts.
  String WriteTextHeader();
  String WriteTextRecord();
  String WriteHTMLHeader();
  // Appends one record's row to Out.
  void WriteHTMLRecord(String& Out);
  void CopyHTMLToClipboard();
  String WriteSYLKHeader();
  String WriteSYLKRecord();
  void CopySYLKToClipboard();

 private:
  friend struct qxdialogs::TqxExportRun;
  class TRunScope;
  // The run behind Save and ExportToStream.
  void Run(TStream* Stream);
  void Emit(const String& Piece);
  void WalkRecords();
  void AfterRecord();
  void Complete();
  void SaveFromGrid(TStream* Stream);
  // A SYLK text (the header, or the header and the records) with the font
  // records and the row count put in front of its bounds record.
  String SYLKCompleted(const String& Text) const;

  String FFileName;
  TqxGridExportType FExportType = TqxGridExportType::qxgetTxt;
  String FDelimiter = u",";
  TqxExportSaveOptions FOptions = DefaultQxExportSaveOptions;
  String FTitleName;
  Integer FOutputWidthinTwips = 0;
  Integer FHTMLBorderWidth = 1;
  TComponent* FOwner;
  bool FRunning = false;
  // The grid let go of the object during a run: the run stops and frees it.
  bool FReleased = false;
  std::unique_ptr<qxdialogs::TqxExportRun> FRun;
};

// Text routines the writers share. qxReplaceText replaces every
// occurrence of Find (case-sensitive, left to right, not overlapping);
// qxTitleLine answers the N-th (1-based) piece of Text split at "~" (empty
// for 0 or past the pieces; an empty piece ends the scan); qxZeroPad pads
// the decimal Number with "0" on the left to Width.
String qxReplaceText(const String& Text, const String& Find, const String& Replacement);
String qxTitleLine(const String& Text, Integer N);
String qxZeroPad(Integer Number, Integer Width);

// An expand button of a control placed in a grid is a check box: expanded
// means checked. qxSetExpanded does nothing when the state is already
// Expanded; expanding in a grid of a class named (or descending from)
// "TqxDBGrid" first moves the current cell's embedded control onto its
// cell (UpdateCustomEdit); then the check box toggles. Controls that are
// no check box answer False and are left alone.
bool qxIsExpanded(TControl* Control);
void qxSetExpanded(TControl* Control, bool Expanded);

// The identifier of the window message "OVEXPANDBUTTONDROPDOWN", kept by
// InitializeQxDialogs (0 before it).
UINT qxExpandButtonDropDownMessage();

namespace qxdialogs {
// The export unit's start: its classes and the window message.
void StartExportUnit();
}
