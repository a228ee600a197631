/*
 * Sets up the grid libraries once for the whole run, around every test, and gives each core test a
 * probe grid on a new form, either bare, filled with "c,r" text, or shown without scroll bars. The
 * class registration in SetUp lets the probe class be found by name. repaint invalidates and
 * pumps, so the grid paints through the headless window layer as it would on screen. allCalls
 * instead paints the grid once into a recording DC of the grid's size and returns the drawing
 * calls it made.
 */
#include "CoreFixture.h"

#include "gridlib/core/VynGridServices.h"
#include "gridlib/render/GridRenderUnits.h"
#include "platform/core/SysUtils.h"

IMPLEMENT_CLASS(TProbeVynGrid, TVynStringGrid)

namespace {

// The libraries start once, as the program starts them.
class GridCoreEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    InitGridRenderUnits();
    InitializeVynGrid();
    // These tests link the core alone.
    GridServicesDeclined();
  }
  void TearDown() override {
    FinalizeVynGrid();
    FinalizeGridRenderUnits();
  }
};

// Registered during static initialisation, before any test runs. gtest takes the environment over
// and calls SetUp before the first test and TearDown after the last.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new GridCoreEnvironment);

}  // namespace

void CoreFixture::SetUp() {
  UiFixture::SetUp();
  RegisterClasses({TProbeVynGrid::StaticClass()});
}

TProbeVynGrid* CoreFixture::makeGrid(Integer cols, Integer rows, Integer width, Integer height) {
  // The form is 20 pixels larger each way than the grid, and form is replaced on every call.
  form = newForm(width + 20, height + 20);
  auto* g = new TProbeVynGrid(form);
  g->SetParent(form);
  g->SetBounds(0, 0, width, height);
  g->SetColCount(cols);
  g->SetRowCount(rows);
  return g;
}

TProbeVynGrid* CoreFixture::makeFilled(Integer cols, Integer rows) {
  TProbeVynGrid* g = makeGrid(cols, rows);
  for (Integer c = 0; c < cols; ++c)
    for (Integer r = 0; r < rows; ++r) g->SetCells(c, r, IntToStr(c) + u"," + IntToStr(r));
  return g;
}

std::string Text(const String& s) { return StringToUtf8(s); }

TProbeVynGrid* CoreFixture::shown(Integer cols, Integer rows, Integer width, Integer height) {
  TProbeVynGrid* g = makeGrid(cols, rows, width, height);
  // With no scroll bars the grid's client area is its whole set size, so cell rectangles and pixel
  // checks do not depend on scroll bar widths.
  g->SetScrollBars(TScrollStyle::ssNone);
  show(form);
  pump();
  return g;
}

void CoreFixture::repaint(TControl* g) {
  g->Invalidate();
  pump();
}

std::vector<TGdiRecord> CoreFixture::allCalls(TProbeVynGrid* g) {
  // The DC matches the grid's size so PaintTo at 0,0 captures the whole control.
  HDC dc = CreateRecordingDC(g->Width(), g->Height(), true);
  g->PaintTo(dc, 0, 0);
  std::vector<TGdiRecord> out = GetRecordedCalls(dc);
  DeleteDC(dc);
  return out;
}
