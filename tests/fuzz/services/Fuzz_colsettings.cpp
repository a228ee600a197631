// Stored grid settings from arbitrary text: the column-state string, the
// column positions of an INI file, the visual-properties file and the print
// settings. Only the documented errors escape; a failed column state leaves
// the layout as it was; the columns are always the same columns; and what
// was loaded saves and loads back the same.
#include <functional>

#include "gridlib/core/VynGrid.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "tests/fuzz/services/FuzzFile.h"

namespace {

// Columns headed by their first index, some moved and hidden by the option
// bytes.
void MakeColumns(TVynStringGrid& Grid, fuzz::Input& In) {
  fuzz::MakeBare(Grid);
  const Integer cols = 1 + In.Byte() % 8;
  Grid.SetColCount(cols);
  for (Integer c = 0; c < cols; ++c) {
    Grid.SetCells(c, 0, IntToStr(c));
    Grid.SetColWidths(c, 10 + c);
  }
  const std::uint8_t moves = In.Byte();
  if (moves & 1) Grid.MoveColumn(0, cols - 1);
  if (moves & 2) Grid.HideColumn(moves % cols);
}

String Layout(TVynStringGrid& Grid) {
  String s = Grid.ColumnStatesToString() + u"|";
  for (Integer c = 0; c < Grid.ColCount(); ++c) s += Grid.Cells(c, 0) + u",";
  return s;
}

bool Raises(const std::function<void()>& F, std::initializer_list<const char16_t*> Allowed) {
  try {
    F();
  } catch (const Exception& e) {
    for (const char16_t* a : Allowed)
      if (e.ClassName() == a) return true;
    std::abort();
  }
  return false;
}

void ColumnStates(fuzz::Input& In, const String& Text) {
  TVynStringGrid grid(nullptr);
  MakeColumns(grid, In);
  const String before = Layout(grid);
  if (Raises([&] { grid.StringToColumnStates(Text); }, {u"EConvertError", u"EStringListError", u"EVynGridError"})) {
    fuzz::Check(Layout(grid) == before);
    return;
  }
  // The count comes from the text (one entry of each list per column).
  if (Text.find(u'#') != String::npos)
    fuzz::Check(grid.ColCount() + grid.NumHiddenColumns() <= std::max<Integer>(1, Integer(Text.size())));
  const String state = grid.ColumnStatesToString();
  TVynStringGrid back(nullptr);
  fuzz::MakeBare(back);
  back.StringToColumnStates(state);
  fuzz::Check(back.ColumnStatesToString() == state);
}

void ColumnPositions(fuzz::Input& In, const String& File) {
  TVynStringGrid grid(nullptr);
  MakeColumns(grid, In);
  grid.ColumnSize()->SetLocation(TColumnSizeLocation::clIniFile);
  grid.ColumnSize()->SetKey(File);
  grid.ColumnSize()->SetSection(u"S");
  const Integer all = grid.AllColCount(), hidden = grid.NumHiddenColumns();
  TStringList before;
  for (Integer c = 0; c < all; ++c) before.Add(IntToStr(c));
  grid.LoadColPositions();
  grid.LoadColSizes();
  fuzz::Check(grid.AllColCount() == all && grid.NumHiddenColumns() == hidden);
  grid.UnHideColumnsAll();
  TStringList after;
  for (Integer c = 0; c < all; ++c) after.Add(grid.Cells(c, 0));
  after.Sort();
  before.Sort();
  fuzz::Check(after.Text() == before.Text());
}

// Loads File into a fresh grid and saves it as Out; false when the load
// raised its conversion error.
bool VisualRoundTrip(const String& File, const String& Out) {
  TVynStringGrid grid(nullptr);
  if (Raises([&] { grid.LoadVisualProps(File); }, {u"EConvertError"})) return false;
  grid.SaveVisualProps(Out);
  return true;
}

void VisualProps(const String& File) {
  const String first = File + u".1", second = File + u".2";
  if (!VisualRoundTrip(File, first)) return;
  fuzz::Check(VisualRoundTrip(first, second));
  TStringList a, b;
  a.LoadFromFile(first);
  b.LoadFromFile(second);
  fuzz::Check(a.Text() == b.Text());
}

void PrintSettings(const String& File) {
  TVynStringGrid grid(nullptr);
  grid.LoadPrintSettings(File, u"P");
  const String first = File + u".1", second = File + u".2";
  grid.SavePrintSettings(first, u"P");
  TVynStringGrid back(nullptr);
  back.LoadPrintSettings(first, u"P");
  back.SavePrintSettings(second, u"P");
  TStringList a, b;
  a.LoadFromFile(first);
  b.LoadFromFile(second);
  fuzz::Check(a.Text() == b.Text());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::uint8_t which = in.Byte() % 4;
  const std::uint8_t cols = in.Byte(), moves = in.Byte();
  const std::uint8_t options[] = {cols, moves};
  fuzz::Input layout(options, sizeof options);
  const String file = in.File();
  switch (which) {
    case 0: {
      TStringList text;
      text.LoadFromFile(file);
      ColumnStates(layout, text.Text().empty() ? String() : text.Strings(0));
      break;
    }
    case 1: ColumnPositions(layout, file); break;
    case 2: VisualProps(file); break;
    case 3: PrintSettings(file); break;
  }
  return 0;
}
