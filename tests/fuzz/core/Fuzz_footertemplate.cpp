// The floating footer's custom template (a layout brings it): any text
// fills without raising; a template without "<#" comes back as it was, and
// the filled text never holds more than the template's text and the cells
// it names.
#include "gridlib/core/VynGrid.h"
#include "platform/core/SysUtils.h"
#include "tests/fuzz/render/FuzzText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TVynStringGrid* grid = [] {
    auto* g = new TVynStringGrid(nullptr);
    g->SetColCount(4);
    g->SetRowCount(3);
    for (Integer c = 0; c < 4; ++c) g->SetCells(c, 1, u"cell" + IntToStr(c));
    g->SetRow(1);
    return g;
  }();
  const String tmpl = fuzz::Fields(data, size, 1)[0];
  const String out = grid->FooterPanel()->FillTemplate(tmpl);
  if (tmpl.find(u"<#") == String::npos) fuzz::Check(out == tmpl);
  std::size_t refs = 0;
  for (std::size_t at = tmpl.find(u"<#"); at != String::npos; at = tmpl.find(u"<#", at + 2)) ++refs;
  fuzz::Check(out.size() <= tmpl.size() + refs * 5);
  return 0;
}
