/*
 * Starts the render, grid and editor libraries once for the whole test program and stops them in
 * reverse order, and gives the editor tests' fixture its setup and helpers. Each test's SetUp runs
 * the UI fixture's first, then registers the three test picker classes. The helpers click a
 * drop-down's button, read a form's headless window record and convert between String and UTF-8.
 */
#include "EditorsFixture.h"

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/editors/GridEditorUnits.h"
#include "gridlib/render/GridRenderUnits.h"
#include "platform/core/SysUtils.h"

namespace {

// The libraries start once, as the program starts them.
class EditorsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    InitGridRenderUnits();
    InitializeVynGrid();
    GridServicesDeclined();  // the grid's core alone
    InitGridEditorUnits();
  }
  void TearDown() override {
    FinalizeGridEditorUnits();
    FinalizeVynGrid();
    FinalizeGridRenderUnits();
  }
};

// Added during static initialization; gtest takes ownership of the environment and runs its SetUp
// before the first test.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new EditorsEnvironment);

}  // namespace

// ---- The fixture --------------------------------------------------------------------------------

void EditorsFixture::SetUp() {
  UiFixture::SetUp();
  RegisterClasses({TProbeDropDown::StaticClass(), TEditPicker::StaticClass(), TListPicker::StaticClass()});
}

void EditorsFixture::clickButton(TVynCustomDropDown* D) {
  TControl* b = nullptr;
  // The last edit button among the children is clicked; a drop-down with none fails the test.
  for (Integer i = 0; i < D->ControlCount(); ++i)
    if (auto* e = DynCast<TDropDownEditButton>(D->Controls(i))) b = e;
  ASSERT_NE(b, nullptr);
  click(b);
}

const ui::THeadlessBackend::TWindowInfo* EditorsFixture::info(TCustomForm* F) {
  return headless().WindowInfo(F->Handle());
}

std::string Text(const String& S) { return StringToUtf8(S); }
String Str(const std::string& S) { return Utf8ToString(S); }
