// The saved sort state: any text loads or raises the settings error (only
// a one-character text raises), never more; what loads saves back to a text
// that loads to the same state.
#include "gridlib/core/VynGrid.h"
#include "tests/fuzz/render/FuzzText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TVynStringGrid* grid = new TVynStringGrid(nullptr);  // one grid, as a settings file meets it
  const String s = fuzz::Fields(data, size, 1)[0];
  TSortSettings* ss = grid->SortSettings();
  ss->SetColumn(-1);
  ss->SetIndexShow(false);
  ss->SetShow(false);
  grid->SortIndexes()->Clear();
  try {
    ss->LoadFromString(s);
  } catch (Exception& e) {
    fuzz::Check(s.size() == 1 && e.Message == u"Invalid sort settings specifier");
    return 0;
  }
  if (s.empty()) return 0;
  fuzz::Check(ss->Show());
  const String saved = ss->SaveToString();
  const Integer column = ss->Column();
  const TSortDirection direction = ss->Direction();
  const String indexes = grid->SortIndexes()->SaveToString();
  ss->LoadFromString(saved);
  fuzz::Check(ss->SaveToString() == saved);
  fuzz::Check(grid->SortIndexes()->SaveToString() == indexes);
  if (!ss->IndexShow()) {
    fuzz::Check(ss->Column() == column);
    fuzz::Check(ss->Direction() == direction);
  }
  return 0;
}
