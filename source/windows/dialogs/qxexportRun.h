// The working state of one export run, made at the start of a run and freed
// on every exit; the format writers of TqxExportOptions read it. Internal to
// the export's sources.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/FreeWatch.h"
#include "platform/core/Streams.h"
#include "platform/graphics/Graphics.h"
#include "source/windows/dialogs/qxexport.h"
#include "source/windows/grid/Qxdbgrid.h"

class TqxDBComboBox;

namespace qxdialogs {

// Bytes kept in blocks of a fixed size, so that growing never copies what
// is kept (a SYLK file's body waits here for its header).
class TqxExportBytes {
 public:
  void Append(const std::string& Bytes);
  void WriteTo(TStream* Stream) const;
  std::size_t Size() const { return size_; }

 private:
  static constexpr std::size_t kBlock = 64 * 1024;
  std::vector<std::string> blocks_;
  std::size_t size_ = 0;
};

struct TqxExportRun {
  TqxExportRun(TqxExportOptions* Options, TqxDBGrid* Grid, TStream* Stream);

  TqxExportOptions* Options;
  TqxDBGrid* Grid;
  TqxGridDataLink* Link;
  TDataSet* DataSet;
  TStream* Stream;
  TqxExportSaveOptions Opts;
  TqxGridExportType Type;
  // Pieces go to Text (the clipboard, and SYLK) instead of the stream.
  bool ToMemory;
  // Text begins with HtmlClipboardLead() (an HTML run to the clipboard in
  // the current header's form).
  bool HtmlLead = false;

  // Per field of the data link: the field, its column, exported or not,
  // its control type and parameters (read once a run), its SYLK format
  // number.
  std::vector<TField*> Fields;
  std::vector<TqxColumn*> Columns;
  std::vector<bool> Exported;
  std::vector<String> ControlTypes, ControlParams;
  std::vector<Integer> Formats;
  std::vector<String> NumberFormats;
  std::vector<String> Fonts;
  Integer TotalWidth = 0;
  Integer RecordNo = 0;
  String Text;
  // A record's text on its way to the stream (kept from record to record).
  String Record;
  // Converted bytes not yet written to the stream (written in blocks, and
  // whatever is left when the run ends, also on an error).
  std::string Pending;
  void Flush();
  // A SYLK file's body, as the bytes to be written.
  TqxExportBytes Bytes;
  // Per run: the record rows' font style, each field's cell start (without
  // its colours) and width.
  String RowStyle;
  std::vector<String> CellStarts, CellWidths;
  // Scratch objects for the colour and title events.
  std::unique_ptr<TFont> Font;
  std::unique_ptr<TBrush> Brush;
  std::unique_ptr<TFreeWatch<TDataSet>> Watch;  // hears the data set go away while messages run

  Integer FieldCount() const { return static_cast<Integer>(Fields.size()); }
  // The grid column of data column I.
  Integer GridCol(Integer I) const;
  Integer ColWidth(Integer I) const;
  // The exported fields among data columns of grid columns First..Last.
  Integer ExportedBetween(Integer First, Integer Last) const;
  // The data column after the group of grid columns that holds data
  // column I (GroupNameCellRect), and the first and last grid columns.
  void GroupExtent(Integer I, Integer& First, Integer& Last) const;
  // The scratch font, brush and the alignment of field I's title: the
  // grid's, then its title event's with esoDynamicColors.
  TAlignment TitleAttributes(Integer I);
  // The control's TqxDBComboBox of a "CustomEdit" field (nil otherwise).
  TqxDBComboBox* ComboOf(Integer I) const;
};

// "BGCOLOR=#" and the colour's RGB as six upper-case hexadecimal digits.
String HtmlBgColor(TColor Colour);
// What comes before the document in "HTML Format": the header with its
// ten-digit offsets still zero, the start marker and its line end. An HTML
// run to the clipboard begins its text with it, so that the document is
// never moved to make room for it; all of it is ASCII.
String HtmlClipboardLead();

}  // namespace qxdialogs
