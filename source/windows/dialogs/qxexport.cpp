// The export's options, its driver (Save, ExportToStream, the record walk,
// the output paths), the text format and the routines the formats share.
#include "source/windows/dialogs/qxexport.h"

#include <algorithm>

#include "platform/core/CodePages.h"
#include "platform/core/FileUtils.h"
#include "platform/core/FlagScope.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/Windows.h"
#include "source/windows/dialogs/qxexportRun.h"
#include "source/windows/edits/Qxdbcomb.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxText.h"

IMPLEMENT_ENUM_INFO(TqxGridExportType, u"qxgetTxt", u"qxgetHTML", u"qxgetSYLK", u"qxgetXML")
IMPLEMENT_ENUM_INFO(TqxExportSaveOption, u"esoShowHeader", u"esoShowFooter", u"esoDynamicColors", u"esoShowTitle",
                    u"esoDblQuoteFields", u"esoSaveSelectedOnly", u"esoAddControls", u"esoBestColFit",
                    u"esoShowRecordNo", u"esoEmbedURL", u"esoShowAlternating", u"esoTransparentGrid",
                    u"esoClipboard")

namespace qxdialogs {
namespace {

// Zero until StartExportUnit registers the message; qxExpandButtonDropDownMessage answers this
// value.
UINT expandButtonDropDown = 0;

// The streaming system skips Delimiter while it equals the default ",", so only a changed
// delimiter is written.
bool IsDelimiterStored(TqxExportOptions* o) { return o->Delimiter() != u","; }
String GetDelimiter(TqxExportOptions* o) { return o->Delimiter(); }
String GetTitleName(TqxExportOptions* o) { return o->TitleName(); }

void PublishExportOptions(TClassInfo& ci) {
  using E = TqxExportOptions;
  // Publishes seven settings; each Default or Stored rule matches the member's initializer, so
  // unchanged values are left out of stored forms.
  TClassBuilder<TqxExportOptions> b(ci);
  b.Property(u"ExportType", &E::ExportType, &E::SetExportType).Default(TqxGridExportType::qxgetTxt);
  b.Property(u"Delimiter", &GetDelimiter, &E::SetDelimiter).Stored(&IsDelimiterStored);
  b.Property(u"FileName", &E::FileName, &E::SetFileName);
  b.Property(u"Options", &E::Options, &E::SetOptions).Default(DefaultQxExportSaveOptions);
  b.Property(u"TitleName", &GetTitleName, &E::SetTitleName);
  b.Property(u"OutputWidthinTwips", &E::OutputWidthinTwips, &E::SetOutputWidthinTwips).Default(0);
  b.Property(u"HTMLBorderWidth", &E::HTMLBorderWidth, &E::SetHTMLBorderWidth).Default(1);
}

}  // namespace

// RegisterWindowMessage answers the same identifier for the same name in every process of the
// session, so other windows can recognise this message.
void StartExportUnit() {
  RegisterClasses({TqxExportOptions::StaticClass()});
  expandButtonDropDown = RegisterWindowMessage(u"OVEXPANDBUTTONDROPDOWN");
}

}  // namespace qxdialogs

IMPLEMENT_CLASS_WITH(TqxExportOptions, TPersistent, qxdialogs::PublishExportOptions)

UINT qxExpandButtonDropDownMessage() { return qxdialogs::expandButtonDropDown; }

TqxExportOptions::TqxExportOptions(TComponent* AOwner) : FOwner(AOwner) {}

TqxExportOptions::~TqxExportOptions() = default;

// During a run, freeing now would pull the object out from under the run; the flag has TRunScope
// free it at the end, and the null owner keeps later owner lookups away from the grid.
void TqxExportOptions::Release() {
  if (FRunning) {
    FReleased = true;
    FOwner = nullptr;
  } else {
    Free();
  }
}

void TqxExportOptions::Assign(TPersistent* Source) {
  // Copies every setting, the two public flags included, but not the owner or any run state; other
  // sources go to the inherited Assign.
  if (auto* s = DynCast<TqxExportOptions>(Source)) {
    FFileName = s->FFileName;
    FExportType = s->FExportType;
    FDelimiter = s->FDelimiter;
    FOptions = s->FOptions;
    FTitleName = s->FTitleName;
    FOutputWidthinTwips = s->FOutputWidthinTwips;
    FHTMLBorderWidth = s->FHTMLBorderWidth;
    UseOldClipboardSaving = s->UseOldClipboardSaving;
    UseA1SYLKReference = s->UseA1SYLKReference;
    return;
  }
  TPersistent::Assign(Source);
}

String TqxExportOptions::FileName() const {
  // An explicit name wins; otherwise the program's file name without folder gets ".txt", e.g.
  // "tool.exe" gives "tool.txt".
  if (!FFileName.empty()) return FFileName;
  if (FOwner && FOwner->ComponentState().Contains(TComponentStateItem::csDesigning)) return String();
  return ChangeFileExt(ExtractFileName(ParamStr(0)), u".txt");
}

void TqxExportOptions::SetFileName(const String& Value) {
  if (Value != FFileName) FFileName = Value;
}

void TqxExportOptions::SetExportType(TqxGridExportType Value) {
  if (Value != FExportType) FExportType = Value;
}

void TqxExportOptions::SetDelimiter(const String& Value) {
  if (Value != FDelimiter) FDelimiter = Value;
}

void TqxExportOptions::SetOptions(TqxExportSaveOptions Value) {
  if (!(Value == FOptions)) FOptions = Value;
}

void TqxExportOptions::SetTitleName(const String& Value) {
  if (Value != FTitleName) FTitleName = Value;
}

void TqxExportOptions::SetOutputWidthinTwips(Integer Value) {
  if (Value != FOutputWidthinTwips) FOutputWidthinTwips = Value;
}

void TqxExportOptions::SetHTMLBorderWidth(Integer Value) {
  if (Value != FHTMLBorderWidth) FHTMLBorderWidth = Value;
}

// ---- The run ----------------------------------------------------------------------------------------

// One run at a time; the outermost scope frees an object its grid let go
// of during the run, after everything else of the run has unwound.
class TqxExportOptions::TRunScope {
 public:
  explicit TRunScope(TqxExportOptions* Options) : options_(Options) {
    // Checked before the flag is set, so a refused second run leaves the running one's state
    // alone.
    if (Options->FRunning) throw EInvalidOperation(u"An export of these options is already running");
    Options->FRunning = true;
  }
  // The scope is the first local of Save and ExportToStream, so this runs after the record restore
  // and the run's final flush; only then is a released object freed.
  ~TRunScope() {
    options_->FRunning = false;
    if (options_->FReleased) options_->Free();
  }
  TRunScope(const TRunScope&) = delete;
  TRunScope& operator=(const TRunScope&) = delete;

 private:
  TqxExportOptions* options_;
};

namespace qxdialogs {

// Bytes go into blocks of kBlock bytes; e.g. a last block holding kBlock-3 bytes and a 10-byte
// piece: 3 bytes fill it and a newly reserved block takes the other 7. No block grows past its
// reserved size, so no large buffer is reallocated.
void TqxExportBytes::Append(const std::string& Bytes) {
  std::size_t done = 0;
  while (done < Bytes.size()) {
    if (blocks_.empty() || blocks_.back().size() == kBlock) {
      blocks_.emplace_back();
      blocks_.back().reserve(kBlock);
    }
    std::string& b = blocks_.back();
    const std::size_t n = std::min(kBlock - b.size(), Bytes.size() - done);
    b.append(Bytes, done, n);
    done += n;
  }
  size_ += Bytes.size();
}

void TqxExportBytes::WriteTo(TStream* Stream) const {
  for (const std::string& b : blocks_) Stream->WriteBuffer(b.data(), static_cast<Integer>(b.size()));
}

// ToMemory is set for clipboard runs and for SYLK, whose header can be completed only once every
// record is known.
TqxExportRun::TqxExportRun(TqxExportOptions* Options, TqxDBGrid* Grid, TStream* Stream)
    : Options(Options),
      Grid(Grid),
      Link(Grid->DataLink()),
      DataSet(Grid->DataLink()->DataSet()),
      Stream(Stream),
      Opts(Options->Options()),
      Type(Options->ExportType()),
      ToMemory(Opts.Contains(TqxExportSaveOption::esoClipboard) || Type == TqxGridExportType::qxgetSYLK),
      Font(std::make_unique<TFont>()),
      Brush(std::make_unique<TBrush>()),
      Watch(std::make_unique<TFreeWatch<TDataSet>>(DataSet)) {
  // Each per-field vector gets one entry per data-link field, so index i means the same field in
  // all of them; a null field gets an empty control type and parameters.
  const Integer n = Link->FieldCount();
  Fields.reserve(n);
  for (Integer i = 0; i < n; ++i) {
    TField* f = Link->GetField(i);
    Fields.push_back(f);
    Columns.push_back(Grid->Columns(i));
    String type, params;
    if (f) Grid->GetControlInfo(f->FieldName(), type, params);
    ControlTypes.push_back(type);
    ControlParams.push_back(params);
  }
  // Exported is filled by Run before any writer reads it.
  Exported.assign(n, false);
  Formats.assign(n, 0);
}

// Field indexes become grid columns through the indicator offset; e.g. with an offset of 1, field
// 0 is grid column 1.
Integer TqxExportRun::GridCol(Integer I) const { return I + Grid->XIndicatorOffset(); }
Integer TqxExportRun::ColWidth(Integer I) const { return Grid->ColWidths(GridCol(I)); }

// First and Last are grid columns; e.g. with offset 1, columns 1 to 3 and fields 0 and 2 exported,
// the count is 2. Columns outside the fields are not counted.
Integer TqxExportRun::ExportedBetween(Integer First, Integer Last) const {
  Integer count = 0;
  for (Integer c = First; c <= Last; ++c) {
    const Integer i = c - Grid->XIndicatorOffset();
    if (i >= 0 && i < FieldCount() && Exported[i]) ++count;
  }
  return count;
}

void TqxExportRun::GroupExtent(Integer I, Integer& First, Integer& Last) const {
  Grid->GroupNameCellRect(GridCol(I), 0, First, Last, false);
}

TAlignment TqxExportRun::TitleAttributes(Integer I) {
  // The title font and colour are reassigned on each call, so colours a handler set for one column
  // do not carry over to the next.
  Font->Assign(Grid->TitleFont());
  Brush->SetColor(Grid->TitleColor());
  TAlignment alignment = Grid->TitleAlignment();
  if (Opts.Contains(TqxExportSaveOption::esoDynamicColors))
    Grid->DoCalcTitleAttributes(Fields[I]->FieldName(), Font.get(), Brush.get(), alignment);
  return alignment;
}

void TqxExportRun::Flush() {
  // Without a stream (clipboard runs) pending bytes are dropped; clearing in both cases keeps a
  // second Flush from writing them again.
  if (Stream && !Pending.empty()) Stream->WriteBuffer(Pending.data(), static_cast<Integer>(Pending.size()));
  Pending.clear();
}

TqxDBComboBox* TqxExportRun::ComboOf(Integer I) const {
  // Only a custom-edit column can hold a combo box; the first ";"-separated item of its parameters
  // names the grid component, and anything but a TqxDBComboBox answers null.
  if (ControlTypes[I] != u"CustomEdit") return nullptr;
  return DynCast<TqxDBComboBox>(Grid->GetComponent(qx::Item(qx::SplitItems(ControlParams[I], u";"), 0)));
}

}  // namespace qxdialogs

// With quoting, e.g. ab"c becomes "ab""c".
String TqxExportOptions::QuoteField(const String& Text) {
  if (!FOptions.Contains(TqxExportSaveOption::esoDblQuoteFields)) return Text;
  if (Text.empty())
    return FExportType == TqxGridExportType::qxgetTxt && FDelimiter.empty() ? String(u"\"\"") : String();
  String out;
  out.reserve(Text.size() + 2);
  out += u'"';
  for (const Char c : Text) {
    out += c;
    if (c == u'"') out += u'"';
  }
  out += u'"';
  return out;
}

Integer TqxExportOptions::RecordNoColumns() const {
  return FOptions.Contains(TqxExportSaveOption::esoShowRecordNo) ? 1 : 0;
}

Integer TqxExportOptions::QuoteWidth() const {
  return FOptions.Contains(TqxExportSaveOption::esoDblQuoteFields) ? 2 : 0;
}

// The file is created before the grid is checked, so a grid without a data set leaves an empty
// file; with esoClipboard no file is made and the stream is null.
void TqxExportOptions::Save() {
  TRunScope scope(this);
  std::unique_ptr<TFileStream> stream;
  if (!FOptions.Contains(TqxExportSaveOption::esoClipboard))
    stream = std::make_unique<TFileStream>(FileName(), fmCreate);
  auto* grid = DynCast<TqxDBGrid>(FOwner);
  if (grid && grid->DataSource() && grid->DataSource()->DataSet()) SaveFromGrid(stream.get());
}

void TqxExportOptions::ExportToStream(TStream* Stream) {
  TRunScope scope(this);
  Run(Stream);
}

// The data set's controls are off for the run; afterwards the current
// record goes back to its bookmark and onto the grid row it was on.
void TqxExportOptions::SaveFromGrid(TStream* Stream) {
  // The static_cast holds because Save calls this only after DynCast found a grid.
  auto* grid = static_cast<TqxDBGrid*>(FOwner);
  TControlsOff off(grid->DataSource()->DataSet());
  TDataSet* ds = off.DataSet();
  // Bookmark and grid row are taken before the run moves the record, so restore can put both back.
  TBookmark mark = ds->GetBookmark();
  const Integer savedRow = grid->GetActiveRow();
  auto restore = [&] {
    // A grid freed by the message processing is not touched again, nor a
    // freed data set.
    if (FReleased || !off.DataSet()) return;
    if (!mark.Empty() && ds->Active()) {
      ds->GotoBookmark(mark);
      Integer moved = 0;
      // Moving away from the bookmarked record scrolls the grid's window: back by savedRow when
      // the grid's row is above the saved one, else forward to the last visible row, so that going
      // back to the record lands it on the saved row.
      if (grid->GetActiveRow() < savedRow) moved = ds->MoveBy(-savedRow);
      else moved = ds->MoveBy(grid->VisibleRowCount() - 1 - savedRow);
      // The move scrolled the window so that the record sits on its row;
      // the grid's SetActiveRow moves only the grid's row here, so the data
      // set goes back to the record itself (it stays inside the window).
      ds->GotoBookmark(mark);
      if (moved != 0) grid->SetActiveRow(savedRow);
    }
  };
  // restore runs on both paths; an error inside it while a run error is pending is dropped and the
  // run's error rethrown.
  try {
    Run(Stream);
  } catch (...) {
    try {
      restore();
    } catch (...) {
      // The run's error is the one to report.
    }
    throw;
  }
  restore();
}

void TqxExportOptions::Run(TStream* Stream) {
  auto* grid = DynCast<TqxDBGrid>(FOwner);
  // An inactive link exports nothing: no header is written and the clipboard is left as it is.
  if (!grid || !grid->DataLink()->Active()) return;
  FRun = std::make_unique<qxdialogs::TqxExportRun>(this, grid, Stream);
  // What was converted is written also when the run fails (a failed text
  // or HTML export leaves what it wrote so far).
  struct TDrop {
    // The guard's destructor flushes and drops the run on every exit; Flush errors are swallowed
    // because throwing from a destructor during unwinding would end the program.
    std::unique_ptr<qxdialogs::TqxExportRun>& run;
    ~TDrop() {
      try {
        run->Flush();
      } catch (...) {
      }
      run.reset();
    }
  } drop{FRun};
  qxdialogs::TqxExportRun& r = *FRun;
  for (Integer i = 0; i < r.FieldCount(); ++i) {
    bool accept = true;
    // DoExportField may veto a field, and a null field is never exported. Each exported column
    // adds its grid width plus 5 to TotalWidth, e.g. widths 64 and 100 give 69 + 105 = 174.
    if (r.Fields[i]) grid->DoExportField(grid, r.Fields[i], accept);
    r.Exported[i] = accept && r.Fields[i];
    if (r.Exported[i]) r.TotalWidth += r.ColWidth(i) + 5;
  }
  using T = TqxGridExportType;
  // HTML and SYLK always get a header; text gets one only with esoShowHeader, XML never.
  if (FOptions.Contains(TqxExportSaveOption::esoShowHeader) || FExportType == T::qxgetHTML ||
      FExportType == T::qxgetSYLK) {
    switch (FExportType) {
      case T::qxgetTxt: Emit(WriteTextHeader()); break;
      case T::qxgetHTML:
        // Clipboard HTML starts with the lead text unless UseOldClipboardSaving is set.
        r.HtmlLead = r.ToMemory && !UseOldClipboardSaving;
        if (r.HtmlLead) r.Text = qxdialogs::HtmlClipboardLead();
        Emit(WriteHTMLHeader());
        break;
      // The SYLK header is kept in r.Text rather than emitted, because SYLKCompleted later puts
      // the font records and row count in front of its bounds record.
      case T::qxgetSYLK: r.Text = WriteSYLKHeader(); break;
      case T::qxgetXML: break;
    }
  }
  WalkRecords();
  Complete();
  r.Flush();
}

void TqxExportOptions::Emit(const String& Piece) {
  qxdialogs::TqxExportRun& r = *FRun;
  // SYLK into a file collects ANSI bytes apart, since its completed header must be written before
  // them; other in-memory runs keep Unicode text; streamed runs buffer ANSI bytes and flush once
  // 65536 or more are pending.
  if (r.Type == TqxGridExportType::qxgetSYLK && !r.Opts.Contains(TqxExportSaveOption::esoClipboard)) {
    r.Bytes.Append(EncodeCodePage(Piece, CP_ACP));
  } else if (r.ToMemory) {
    r.Text += Piece;
  } else if (r.Stream && !Piece.empty()) {
    r.Pending += EncodeCodePage(Piece, CP_ACP);
    if (r.Pending.size() >= 64 * 1024) r.Flush();
  }
}

void TqxExportOptions::WalkRecords() {
  qxdialogs::TqxExportRun& r = *FRun;
  using T = TqxGridExportType;
  auto record = [&] {
    switch (r.Type) {
      case T::qxgetTxt: Emit(WriteTextRecord()); break;
      case T::qxgetHTML:
        // Into the clipboard's text directly, else a piece to convert.
        if (r.ToMemory) {
          WriteHTMLRecord(r.Text);
        } else {
          r.Record.clear();
          WriteHTMLRecord(r.Record);
          Emit(r.Record);
        }
        break;
      case T::qxgetSYLK: Emit(WriteSYLKRecord()); break;
      case T::qxgetXML: break;
    }
  };
  // The selection is sorted, then its bookmarks are visited in order, RecordNo being the 1-based
  // list position. No return to the written record is needed after processing messages, since each
  // record is reached by its own bookmark.
  if (r.Opts.Contains(TqxExportSaveOption::esoSaveSelectedOnly)) {
    r.Grid->SortSelectedList();
    TqxBookmarkList* list = r.Grid->SelectedList();
    for (Integer j = 0; j < list->Count(); ++j) {
      r.DataSet->GotoBookmark(list->Items(j));
      r.RecordNo = j + 1;
      record();
      Application->ProcessMessages();
      if (FReleased || !r.Watch->Watched())
        throw EInvalidOperation(u"The export stopped: its grid or data set was freed");
    }
    // An empty selection still gives HTML one row in the title colour spanning every field plus
    // the record-number column, e.g. 4 fields with esoShowRecordNo give colspan=5.
    if (list->Count() == 0 && r.Type == T::qxgetHTML)
      Emit(u"<TR " + qxdialogs::HtmlBgColor(r.Grid->TitleColor()) + u"><TH colspan=" +
           IntToStr(r.FieldCount() + RecordNoColumns()) + u" scope=colgroup>No Records Selected</TH></TR>\r\n");
    return;
  }
  // The full walk starts at the first record whatever was current, counting RecordNo from 1.
  r.DataSet->First();
  while (!r.DataSet->Eof()) {
    ++r.RecordNo;
    record();
    AfterRecord();
    r.DataSet->Next();
  }
}

// Messages are processed after every record (painting, the caller's cancel
// keys); what they did to the grid or the walk is checked before it goes on.
void TqxExportOptions::AfterRecord() {
  qxdialogs::TqxExportRun& r = *FRun;
  // Nothing waiting (the usual case): nothing can have moved or freed.
  MSG waiting;
  // PM_NOREMOVE only looks; the message stays queued for ProcessMessages.
  if (!PeekMessageW(&waiting, 0, 0, 0, PM_NOREMOVE)) return;
  // Taken before processing so a handler's move can be undone; Next then continues after the
  // record just written.
  const TBookmark written = r.DataSet->GetBookmark();
  Application->ProcessMessages();
  if (FReleased || !r.Watch->Watched()) throw EInvalidOperation(u"The export stopped: its grid or data set was freed");
  if (!written.Empty() && r.DataSet->Active() && r.DataSet->CompareBookmarks(written, r.DataSet->GetBookmark()) != 0)
    r.DataSet->GotoBookmark(written);
}

void TqxExportOptions::Complete() {
  qxdialogs::TqxExportRun& r = *FRun;
  using T = TqxGridExportType;
  const bool clipboard = r.Opts.Contains(TqxExportSaveOption::esoClipboard);
  // The HTML trailer is emitted also after an empty walk, closing the body, table and document.
  if (r.Type == T::qxgetHTML) Emit(u"</TBODY>\r\n</BODY>\r\n</TABLE>\r\n</HTML>\r\n");
  if (r.Type == T::qxgetSYLK && !clipboard) {
    // A SYLK file gets the completed header, then the collected record bytes, then the "E" end
    // record; without a stream nothing is written.
    if (r.Stream) {
      const std::string head = EncodeCodePage(SYLKCompleted(r.Text), CP_ACP);
      r.Stream->WriteBuffer(head.data(), static_cast<Integer>(head.size()));
      r.Bytes.WriteTo(r.Stream);
      r.Stream->WriteBuffer("E", 1);
    }
    return;
  }
  if (!clipboard) return;
  // Only clipboard runs reach here; the clipboard is emptied before the chosen format places its
  // text.
  Clipboard()->Clear();
  switch (r.Type) {
    case T::qxgetTxt: Clipboard()->SetAsText(r.Text); break;
    case T::qxgetHTML: CopyHTMLToClipboard(); break;
    case T::qxgetSYLK:
      // On the clipboard path r.Text already holds header and records, so completing it and
      // appending "E" gives the whole sheet.
      r.Text = SYLKCompleted(r.Text) + u"E";
      CopySYLKToClipboard();
      break;
    case T::qxgetXML: break;
  }
}

// ---- Text ----------------------------------------------------------------------------------------------

namespace {

// Texts as wide as Width or wider come back unchanged; e.g. "12" to width 5 gives "   12"
// right-aligned, "12   " left-aligned.
String PadTo(const String& Text, Integer Width, bool Right) {
  const Integer n = static_cast<Integer>(Text.size());
  if (n >= Width) return Text;
  return Right ? String(Width - n, u' ') + Text : Text + String(Width - n, u' ');
}

// Any alignment but left, centred included, pads on the left.
bool RightAligned(TField* Field) { return Field->Alignment() != TAlignment::taLeftJustify; }

}  // namespace

String TqxExportOptions::WriteTextHeader() {
  qxdialogs::TqxExportRun& r = *FRun;
  const bool fixed = FDelimiter.empty();
  String line;
  if (FOptions.Contains(TqxExportSaveOption::esoShowRecordNo))
    line += fixed ? PadTo(u"#", 8, true) + u" " : QuoteField(u"#") + FDelimiter;
  bool first = true;
  for (Integer i = 0; i < r.FieldCount(); ++i) {
    if (!r.Exported[i]) continue;
    if (!first) line += fixed ? String(u" ") : FDelimiter;
    first = false;
    // A "~" in a label, the line break qxTitleLine splits at, becomes a blank in the one-line text
    // header.
    const String label = QuoteField(qxReplaceText(r.Columns[i]->DisplayLabel(), u"~", u" "));
    line += fixed ? PadTo(label, r.Columns[i]->DisplayWidth() + QuoteWidth(), RightAligned(r.Fields[i])) : label;
  }
  return line + u"\r\n";
}

String TqxExportOptions::WriteTextRecord() {
  qxdialogs::TqxExportRun& r = *FRun;
  const bool fixed = FDelimiter.empty();
  String line;
  if (FOptions.Contains(TqxExportSaveOption::esoShowRecordNo)) {
    const String number = QuoteField(IntToStr(r.RecordNo));
    line += fixed ? PadTo(number, 8, true) + u" " : number + FDelimiter;
  }
  bool first = true;
  for (Integer i = 0; i < r.FieldCount(); ++i) {
    if (!r.Exported[i]) continue;
    if (!first) line += fixed ? String(u" ") : FDelimiter;
    first = false;
    const String value = QuoteField(r.Grid->GetFieldValue(i));
    if (fixed) {
      // A record pads to the larger of label length and display width, plus the quotes' room; e.g.
      // label "Description" (11), display width 6, quoting on: 13. The header pads to display
      // width plus quotes only.
      const Integer width =
          std::max(static_cast<Integer>(r.Columns[i]->DisplayLabel().size()), r.Columns[i]->DisplayWidth()) +
          QuoteWidth();
      line += PadTo(value, width, RightAligned(r.Fields[i]));
    } else {
      line += value;
    }
  }
  return line + u"\r\n";
}

// ---- Shared routines ----------------------------------------------------------------------------------

String qxReplaceText(const String& Text, const String& Find, const String& Replacement) {
  // An empty Find would match at every position without advancing, so the text is returned as it
  // is.
  if (Find.empty()) return Text;
  String out;
  std::size_t from = 0;
  // Each search starts after the last match, so matches never overlap; e.g. "aaa" with Find "aa"
  // and Replacement "b" gives "ba".
  for (std::size_t at = Text.find(Find); at != String::npos; at = Text.find(Find, from)) {
    out.append(Text, from, at - from);
    out += Replacement;
    from = at + Find.size();
  }
  out.append(Text, from, String::npos);
  return out;
}

// E.g. "Year~Total" with N 2 gives "Total" and with N 3 empty; "A~~B" with N 3 is empty because
// the empty second piece ends the scan.
String qxTitleLine(const String& Text, Integer N) {
  if (N <= 0) return String();
  std::size_t start = 0;
  for (Integer k = 1;; ++k) {
    const std::size_t end = Text.find(u'~', start);
    const String piece = Text.substr(start, end == String::npos ? String::npos : end - start);
    if (piece.empty()) return String();
    if (k == N) return piece;
    if (end == String::npos) return String();
    start = end + 1;
  }
}

// E.g. 7 to width 3 gives "007"; 1234 to width 3 stays "1234".
String qxZeroPad(Integer Number, Integer Width) {
  const String digits = IntToStr(Number);
  const Integer n = static_cast<Integer>(digits.size());
  return n >= Width ? digits : String(Width - n, u'0') + digits;
}

// ---- Expand buttons ------------------------------------------------------------------------------------

namespace {
// Toggle is the check box's own protected step; named through a
// descendant, its member pointer may be taken here.
struct TToggleAccess : TCustomCheckBox {
  static void ToggleBox(TCustomCheckBox* Box) {
    // The member pointer is taken through the derived class, where the protected Toggle is
    // accessible, and then called on the box.
    void (TCustomCheckBox::*toggle)() = &TToggleAccess::Toggle;
    (Box->*toggle)();
  }
};
}  // namespace

bool qxIsExpanded(TControl* Control) {
  auto* box = DynCast<TCustomCheckBox>(Control);
  return box && box->Checked();
}

void qxSetExpanded(TControl* Control, bool Expanded) {
  auto* box = DynCast<TCustomCheckBox>(Control);
  if (!box || box->Checked() == Expanded) return;
  // Only expanding first moves the current cell's embedded control onto its cell; collapsing
  // toggles at once.
  if (Expanded)
    if (auto* grid = DynCast<TqxCustomDBGrid>(box->Parent()); grid && qxIsKindOfNamed(grid, u"TqxDBGrid"))
      grid->UpdateCustomEdit();
  TToggleAccess::ToggleBox(box);
}
