// TVynStringGrid: the binary cell stream (texts with their cell properties,
// merged areas and graphics), the grid's own format on files and on the
// clipboard.
//
// Reading trusts nothing. The header is checked before the grid changes:
// counts above 0 that the stream's remaining bytes could fill with cell
// records, and for a whole grid width and height lists of at least the
// counts' entries. Cells that land outside the grid as it stands are read
// and dropped. A damaged record raises the filer's EReadError; cells read
// before it stay.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "gridlib/core/CellTextReader.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/VynUtil.h"
#include "gridlib/services/GridCellRecords.h"
#include "gridlib/services/ServiceParts.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Filer.h"
#include "platform/core/Streams.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"

// ---- The records ------------------------------------------------------------------------------

TGridCellPropIO::TGridCellPropIO(TComponent* AOwner)
    : TComponent(AOwner), FCellProperties(new TCellProperties(DynCast<TBaseGrid>(AOwner), 0, 0)) {}
TGridCellPropIO::~TGridCellPropIO() { FCellProperties->Free(); }

TGridGraphicIO::TGridGraphicIO(TComponent* AOwner) : TComponent(AOwner), FCellGraphic(Create<TCellGraphic>()) {}
TGridGraphicIO::~TGridGraphicIO() { FCellGraphic->Free(); }

TGridBMPIO::TGridBMPIO(TComponent* AOwner) : TComponent(AOwner), FBitmap(Create<TBitmap>()) {}
TGridBMPIO::~TGridBMPIO() { FBitmap->Free(); }

TGridIconIO::TGridIconIO(TComponent* AOwner) : TComponent(AOwner), FIcon(Create<TIcon>()) {}
TGridIconIO::~TGridIconIO() { FIcon->Free(); }

TGridPicIO::TGridPicIO(TComponent* AOwner) : TComponent(AOwner), FPicture(Create<TPicture>()) {}
TGridPicIO::~TGridPicIO() { FPicture->Free(); }

TGridFilePicIO::TGridFilePicIO(TComponent* AOwner) : TComponent(AOwner), FPicture(Create<TFilePicture>()) {}
TGridFilePicIO::~TGridFilePicIO() { FPicture->Free(); }

TGridSLIO::TGridSLIO(TComponent* AOwner) : TComponent(AOwner), FStrings(Create<TStringList>()) {}
TGridSLIO::~TGridSLIO() { FStrings->Free(); }

namespace {

void PublishGridPropIO(TClassInfo& ci) {
  using R = TGridPropIO;
  TClassBuilder<R> b(ci);
  b.Property(u"ColCount", &R::ColCount);
  b.Property(u"RowCount", &R::RowCount);
  b.Property(u"ColWidths", &R::ColWidths);
  b.Property(u"RowHeights", &R::RowHeights);
  b.Property(u"FullGrid", &R::FullGrid);
  b.Property(u"ID", &R::ID);
}
void PublishGridCellIO(TClassInfo& ci) {
  using R = TGridCellIO;
  TClassBuilder<R> b(ci);
  b.Property(u"Col", &R::Col);
  b.Property(u"Row", &R::Row);
  b.Property(u"Cell", &R::Cell);
  b.Property(u"HasProp", &R::HasProp);
}
void PublishGridCellPropIO(TClassInfo& ci) {
  using R = TGridCellPropIO;
  TClassBuilder<R> b(ci);
  b.Property(u"CellProperties", &R::CellProperties);
  b.Property(u"HasGraphic", &R::HasGraphic);
}
void PublishGridGraphicIO(TClassInfo& ci) {
  TClassBuilder<TGridGraphicIO> b(ci);
  b.Property(u"CellGraphic", &TGridGraphicIO::CellGraphic);
}
void PublishGridBMPIO(TClassInfo& ci) {
  TClassBuilder<TGridBMPIO> b(ci);
  b.Property(u"Bitmap", &TGridBMPIO::Bitmap);
}
void PublishGridIconIO(TClassInfo& ci) {
  TClassBuilder<TGridIconIO> b(ci);
  b.Property(u"Icon", &TGridIconIO::Icon);
}
void PublishGridPicIO(TClassInfo& ci) {
  TClassBuilder<TGridPicIO> b(ci);
  b.Property(u"Picture", &TGridPicIO::Picture);
}
void PublishGridFilePicIO(TClassInfo& ci) {
  TClassBuilder<TGridFilePicIO> b(ci);
  b.Property(u"Picture", &TGridFilePicIO::Picture);
}
void PublishGridSLIO(TClassInfo& ci) {
  TClassBuilder<TGridSLIO> b(ci);
  b.Property(u"Strings", &TGridSLIO::Strings);
}

}  // namespace

IMPLEMENT_CLASS_WITH(TGridPropIO, TComponent, PublishGridPropIO)
IMPLEMENT_CLASS_WITH(TGridCellIO, TComponent, PublishGridCellIO)
IMPLEMENT_CLASS_WITH(TGridCellPropIO, TComponent, PublishGridCellPropIO)
IMPLEMENT_CLASS_WITH(TGridGraphicIO, TComponent, PublishGridGraphicIO)
IMPLEMENT_CLASS_WITH(TGridBMPIO, TComponent, PublishGridBMPIO)
IMPLEMENT_CLASS_WITH(TGridIconIO, TComponent, PublishGridIconIO)
IMPLEMENT_CLASS_WITH(TGridPicIO, TComponent, PublishGridPicIO)
IMPLEMENT_CLASS_WITH(TGridFilePicIO, TComponent, PublishGridFilePicIO)
IMPLEMENT_CLASS_WITH(TGridSLIO, TComponent, PublishGridSLIO)

namespace {
void RegisterCellStreamRecords() {
  RegisterClasses({TGridPropIO::StaticClass(), TGridCellIO::StaticClass(), TGridCellPropIO::StaticClass(),
                   TGridGraphicIO::StaticClass(), TGridBMPIO::StaticClass(), TGridIconIO::StaticClass(),
                   TGridPicIO::StaticClass(), TGridFilePicIO::StaticClass(), TGridSLIO::StaticClass()});
}
}  // namespace

namespace {

// The fewest bytes a cell record can take: the signature, an empty class
// name, an empty component name, no properties, no children.
constexpr Int64 kMinCellRecordBytes = 8;

// A record made for one save or load, freed with the scope.
template <class T>
struct TRecordScope {
  explicit TRecordScope(TComponent* Owner) : Record(Create<T>(Owner)) {}
  ~TRecordScope() { Record->Free(); }
  TRecordScope(const TRecordScope&) = delete;
  TRecordScope& operator=(const TRecordScope&) = delete;
  T* operator->() const { return Record; }
  T* Record;
};

// Whether the cell's graphic is stored, by type: nothing for no graphic,
// the objects the grid made for the object types, everything else always.
bool GraphicStored(TCellType Type, const TCellGraphic* Graphic) {
  switch (Type) {
    case TCellType::ctEmpty: return false;
    case TCellType::ctBitmap:
    case TCellType::ctIcon:
    case TCellType::ctRadio:
    case TCellType::ctImages:
    case TCellType::ctPicture:
    case TCellType::ctFilePicture:
    case TCellType::ctBitButton: return Graphic && Graphic->CellCreated();
    default: return Graphic != nullptr;
  }
}

String JoinSizes(Integer From, Integer To, const std::function<Integer(Integer)>& Size) {
  String out;
  for (Integer i = From; i <= To; ++i) {
    if (i > From) out += u',';
    out += IntToStr(Size(i));
  }
  return out;
}

// The entries of a size list, each an integer (the platform's conversion
// error otherwise); fewer than Count raise the list index error.
std::vector<Integer> SplitSizes(const String& List, Integer Count) {
  TStringList parts;
  parts.SetDelimiter(u',');
  parts.SetStrictDelimiter(true);
  parts.SetDelimitedText(List);
  if (parts.Count() < Count) throw EStringListError(u"List index out of bounds (" + IntToStr(parts.Count()) + u")");
  std::vector<Integer> sizes(static_cast<std::size_t>(Count));
  for (Integer i = 0; i < Count; ++i) sizes[static_cast<std::size_t>(i)] = StrToInt(parts.Strings(i));
  return sizes;
}

// One cell's record, the bytes WriteRootComponent writes for a TGridCellIO
// holding these values (the signature, the class name, an empty name; Col,
// Row and HasProp always, having no default; Cell unless empty; the ends of
// the properties and of the children), written straight into the writer's
// buffer without the record object or a copy of the text.
void WriteCellRecord(TWriter& Writer, Integer Col, Integer Row, const String& Text, bool HasProp) {
  static constexpr char kHead[] =
      "TPF0\x0BTGridCellIO\x00\x03"
      "Col";
  Writer.Write(kHead, sizeof kHead - 1);
  Writer.WriteInteger(Col);
  Writer.Write("\x03Row", 4);
  Writer.WriteInteger(Row);
  if (!Text.empty()) {
    Writer.Write(
        "\x04"
        "Cell",
        5);
    Writer.WriteString(Text);
  }
  Writer.Write("\x07HasProp", 8);
  Writer.WriteBoolean(HasProp);
  Writer.WriteListEnd();
  Writer.WriteListEnd();
}

void ReadRecord(TReader& Reader, TComponent* Record) {
  Reader.ReadRootComponent(Record);
  Record->SetName(u"");
}

}  // namespace

// The cells of a stream, and the per-cell records after a cell with
// properties: the properties, the graphic and its payload. A friend of the
// grid, for its notifications and its image-list notifier.
class TGridCellStream {
 public:
  // Rect in shown columns, each read from its real column; with RealCols
  // in store columns, hidden ones included.
  static void WriteCells(TVynStringGrid* Grid, const TRect& Rect, bool RealCols, TStream* Stream);
  // Point and the stream's columns in shown columns, each written to its
  // real column; with RealCols in store columns.
  static void ReadCells(TVynStringGrid* Grid, const TPoint& Point, TStream* Stream, bool RealCols);
  static void WriteExtras(TVynStringGrid* Grid, TWriter& Writer, Integer ACol, Integer ARow, TGridCellPropIO* Props,
                          TGridGraphicIO* Graphic);
  // Inside false: the records are read and dropped.
  static void ReadExtras(TVynStringGrid* Grid, TReader& Reader, bool Inside, Integer ACol, Integer ARow,
                         TGridCellPropIO* Props);
};

// ---- Writing ----------------------------------------------------------------------------------

void TVynStringGrid::SaveRectToBinStream(const TRect& Rect, TStream* Stream) {
  TGridCellStream::WriteCells(this, Rect, false, Stream);
}

void TGridCellStream::WriteCells(TVynStringGrid* G, const TRect& Rect, bool RealCols, TStream* Stream) {
  TRecordScope<TGridPropIO> header(G);
  TRecordScope<TGridCellPropIO> props(G);
  TRecordScope<TGridGraphicIO> graphic(G);

  header->ColCount = Rect.Right - Rect.Left + 1;
  header->RowCount = Rect.Bottom - Rect.Top + 1;
  header->ColWidths = JoinSizes(Rect.Left, Rect.Right,
                                [G](Integer c) { return c < G->ColCount() ? G->ColWidths(c) : G->DefaultColWidth(); });
  header->RowHeights = JoinSizes(Rect.Top, Rect.Bottom, [G](Integer r) { return G->RowHeights(r); });
  const Integer left = G->SaveFixedCells() ? 0 : G->FixedCols(), top = G->SaveFixedCells() ? 0 : G->FixedRows();
  const Integer right = RealCols ? G->AllColCount() - 1 : G->ColCount() - 1;
  header->FullGrid = Rect.Left == left && Rect.Top == top && Rect.Right == right && Rect.Bottom == G->RowCount() - 1;
  header->ID = G->HandleAllocated() ? static_cast<Integer>(G->Handle()) : 0;

  TWriter writer(Stream, 1 << 16);
  writer.WriteRootComponent(header.Record);
  G->ExportNotification(TGridExportState::esExportStart, -1);
  Integer lastProgress = -1;
  TCellTextReader reader(*G);
  for (Integer r = Rect.Top; r <= Rect.Bottom; ++r) {
    G->ExportNotification(TGridExportState::esExportNewRow, r);
    for (Integer c = Rect.Left; c <= Rect.Right; ++c) {
      const Integer rc = RealCols ? c : G->DisplayToRealCol(c);
      const bool hasProp = G->HasCellProperties(rc, r);
      WriteCellRecord(writer, c, r, reader.Cell(rc, r), hasProp);
      if (hasProp) WriteExtras(G, writer, rc, r, props.Record, graphic.Record);
    }
    if (G->OnFileProgress) {
      // Halves go to the even neighbour (the default rounding mode).
      const double p = std::nearbyint(double(r) / MaxOf(1, Rect.Bottom - Rect.Top) * 100);
      const Integer progress = static_cast<Integer>(std::clamp(p, -32768.0, 32767.0));
      if (progress != lastProgress) G->OnFileProgress(G, static_cast<SmallInt>(progress));
      lastProgress = progress;
    }
  }
  writer.FlushBuffer();
  G->ExportNotification(TGridExportState::esExportDone, -1);
}

void TGridCellStream::WriteExtras(TVynStringGrid* Grid, TWriter& Writer, Integer ACol, Integer ARow,
                                  TGridCellPropIO* Props, TGridGraphicIO* Graphic) {
  Props->CellProperties()->Assign(Grid->GetCellProperties(ACol, ARow));
  Props->CellProperties()->SetBrushColorTo(Grid->GetCellProperties(ACol, ARow)->BrushColorTo());
  Props->CellProperties()->SetGradientDirection(Grid->GetCellProperties(ACol, ARow)->GradientDirection());
  const TCellType type = Grid->GetCellType(ACol, ARow);
  TCellGraphic* g = Grid->GetCellGraphic(ACol, ARow);
  Props->HasGraphic = GraphicStored(type, g);
  Writer.WriteRootComponent(Props);
  if (!Props->HasGraphic) return;
  Graphic->CellGraphic()->Assign(g);
  Writer.WriteRootComponent(Graphic);
  TObject* slot = g->CellBitmap();
  switch (type) {
    case TCellType::ctBitmap:
    case TCellType::ctBitButton: {
      TRecordScope<TGridBMPIO> io(Grid);
      if (auto* b = DynCast<TBitmap>(slot)) io->Bitmap()->Assign(b);
      Writer.WriteRootComponent(io.Record);
      return;
    }
    case TCellType::ctIcon: {
      TRecordScope<TGridIconIO> io(Grid);
      if (g->CellIcon()) io->Icon()->Assign(g->CellIcon());
      Writer.WriteRootComponent(io.Record);
      return;
    }
    case TCellType::ctRadio:
    case TCellType::ctImages: {
      TRecordScope<TGridSLIO> io(Grid);
      if (auto* list = DynCast<TIntList>(slot)) io->Strings()->SetCommaText(list->StrValue());
      else if (auto* strings = DynCast<TStrings>(slot)) io->Strings()->Assign(strings);
      Writer.WriteRootComponent(io.Record);
      return;
    }
    case TCellType::ctPicture: {
      TRecordScope<TGridPicIO> io(Grid);
      if (auto* p = DynCast<TPicture>(slot)) io->Picture()->Assign(p);
      Writer.WriteRootComponent(io.Record);
      return;
    }
    case TCellType::ctFilePicture: {
      TRecordScope<TGridFilePicIO> io(Grid);
      if (auto* p = DynCast<TFilePicture>(slot)) io->Picture()->Assign(p);
      Writer.WriteRootComponent(io.Record);
      return;
    }
    default: return;
  }
}

void TVynStringGrid::SaveToBinStream(TStream* Stream) {
  // With SaveHiddenCells every store column goes, hidden ones in their
  // places; without, the shown columns.
  const bool all = SaveHiddenCells() && NumHiddenColumns() > 0;
  const Integer left = SaveFixedCells() ? 0 : FixedCols(), top = SaveFixedCells() ? 0 : FixedRows();
  TGridCellStream::WriteCells(this, TRect{left, top, (all ? AllColCount() : ColCount()) - 1, RowCount() - 1}, all,
                              Stream);
}

void TVynStringGrid::SaveToBinFile(const String& FileName) {
  TMemoryStream ms;
  SaveToBinStream(&ms);
  // Replaced whole: a failed save leaves the old file.
  AtomicWriteFile(FileName,
                  std::string_view(static_cast<const char*>(ms.Memory()), static_cast<std::size_t>(ms.Size())));
}

// ---- Reading ----------------------------------------------------------------------------------

void TVynStringGrid::LoadAtPointFromBinStream(const TPoint& Point, TStream* Stream) {
  TGridCellStream::ReadCells(this, Point, Stream, false);
}

void TGridCellStream::ReadCells(TVynStringGrid* G, const TPoint& Point, TStream* Stream, bool RealCols) {
  TRecordScope<TGridPropIO> header(G);
  TRecordScope<TGridCellIO> cell(G);
  TRecordScope<TGridCellPropIO> props(G);
  TReader reader(Stream);
  ReadRecord(reader, header.Record);

  // Nothing changes before the header is known to be sound.
  const Int64 cells = Int64(header->ColCount) * header->RowCount;
  if (header->ColCount <= 0 || header->RowCount <= 0 || cells > reader.BytesLeft() / kMinCellRecordBytes)
    throw EReadError(u"Invalid cell stream header");
  if (header->FullGrid) {
    const std::vector<Integer> widths = SplitSizes(header->ColWidths, header->ColCount);
    const std::vector<Integer> heights = SplitSizes(header->RowHeights, header->RowCount);
    TUpdateScope lock(G);
    G->Clear();
    G->SetRowCount(header->RowCount);
    G->SetColCount(header->ColCount);
    for (Integer c = 0; c < header->ColCount; ++c) G->SetColWidths(c, widths[static_cast<std::size_t>(c)]);
    for (Integer r = 0; r < header->RowCount; ++r) G->SetRowHeights(r, heights[static_cast<std::size_t>(r)]);
  }

  TUpdateScope lock(G);
  TPoint base{0, 0};
  bool first = true;
  while (reader.BytesLeft() >= 2) {
    ReadRecord(reader, cell.Record);
    if (first && !header->FullGrid) base = TPoint{cell->Col, cell->Row};
    first = false;
    const Int64 c = Int64(cell->Col) + Point.X - base.X, r = Int64(cell->Row) + Point.Y - base.Y;
    const bool inside = c >= 0 && r >= 0 && c < (RealCols ? G->AllColCount() : G->ColCount()) && r < G->RowCount();
    const Integer rc = !inside ? 0 : RealCols ? Integer(c) : G->DisplayToRealCol(Integer(c));
    if (inside) G->SetCells(rc, Integer(r), cell->Cell);
    if (cell->HasProp) ReadExtras(G, reader, inside, rc, Integer(r), props.Record);
    cell->Cell.clear();
  }
}

void TGridCellStream::ReadExtras(TVynStringGrid* Grid, TReader& Reader, bool Inside, Integer ACol, Integer ARow,
                                 TGridCellPropIO* Props) {
  TCellProperties* read = Props->CellProperties();
  TCellProperties* target = Inside ? Grid->GetCellProperties(ACol, ARow) : nullptr;
  if (target) {
    // Properties the record leaves out keep the target's values.
    read->Assign(target);
    read->SetBrushColorTo(target->BrushColorTo());
    read->SetGradientDirection(target->GradientDirection());
  }
  Props->HasGraphic = false;
  ReadRecord(Reader, Props);
  if (target) {
    read->SetOwnerCol(ACol);
    read->SetOwnerRow(ARow);
    target->Assign(read);
    target->SetBrushColorTo(read->BrushColorTo());
    target->SetGradientDirection(read->GradientDirection());
  }
  if (!Props->HasGraphic) return;

  TRecordScope<TGridGraphicIO> graphic(Grid);
  ReadRecord(Reader, graphic.Record);
  const TCellType type = graphic->CellGraphic()->CellType();
  TCellGraphic* g = nullptr;
  if (Inside) {
    g = Grid->CreateCellGraphic(ACol, ARow);
    g->Assign(graphic->CellGraphic());
  }
  switch (type) {
    case TCellType::ctBitmap:
    case TCellType::ctBitButton: {
      TRecordScope<TGridBMPIO> io(Grid);
      ReadRecord(Reader, io.Record);
      if (!g) return;
      TBitmap* copy = Create<TBitmap>();
      copy->Assign(io->Bitmap());
      g->SetCellBitmap(copy, true);
      return;
    }
    case TCellType::ctIcon: {
      TRecordScope<TGridIconIO> io(Grid);
      ReadRecord(Reader, io.Record);
      if (!g) return;
      TIcon* copy = Create<TIcon>();
      copy->Assign(io->Icon());
      g->SetCellIcon(copy, true);
      return;
    }
    case TCellType::ctRadio:
    case TCellType::ctImages: {
      TRecordScope<TGridSLIO> io(Grid);
      ReadRecord(Reader, io.Record);
      if (!g) return;
      if (type == TCellType::ctRadio) {
        TStringList* copy = Create<TStringList>();
        copy->Assign(io->Strings());
        g->SetCellBitmap(copy, true);
      } else {
        auto* list = Create<TIntList>(ACol, ARow);
        g->SetCellBitmap(list, true);
        list->SetStrValue(io->Strings()->CommaText());
        list->SetOnChange(TImageChangeEvent(Grid, &TVynStringGrid::IntListCellChanged));
      }
      return;
    }
    case TCellType::ctPicture: {
      TRecordScope<TGridPicIO> io(Grid);
      ReadRecord(Reader, io.Record);
      if (!g) return;
      TPicture* copy = Create<TPicture>();
      copy->Assign(io->Picture());
      g->SetCellBitmap(copy, true);
      return;
    }
    case TCellType::ctFilePicture: {
      TRecordScope<TGridFilePicIO> io(Grid);
      ReadRecord(Reader, io.Record);
      if (!g) return;
      TFilePicture* copy = Create<TFilePicture>();
      copy->Assign(io->Picture());
      g->SetCellBitmap(copy, true);
      return;
    }
    default: return;
  }
}

void TVynStringGrid::LoadFromBinStream(TStream* Stream) {
  TGridCellStream::ReadCells(this, TPoint{0, 0}, Stream, SaveHiddenCells());
  Integer nodes = 0;
  for (Integer r = FixedRows(); r < RowCount(); ++r)
    if (GetCellType(0, r) == TCellType::ctNode) ++nodes;
  St().FNumNodes = nodes;
  if (nodes > 0) RepaintCol(0);
}

void TVynStringGrid::LoadFromBinFile(const String& FileName) {
  TMemoryStream ms;
  ms.LoadFromFile(FileName);
  ms.SetPosition(0);
  LoadFromBinStream(&ms);
}

void InstallStreamServices(TGridServices& Services) {
  RegisterCellStreamRecords();
  // Another grid's cells through the cell text stream.
  Services.AssignCells = [](TVynStringGrid* Grid, TPersistent* Source) {
    auto* from = DynCast<TVynStringGrid>(Source);
    if (!from || CopyCellTexts(*from, *Grid)) return;
    TMemoryStream ms;
    from->SaveToStream(&ms);
    ms.SetPosition(0);
    Grid->LoadFromStream(&ms);
  };
}
