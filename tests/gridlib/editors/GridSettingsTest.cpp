// The grid's drop-down header and footer settings (ControlLook) that the
// editors library makes through its factory, and the library's start-up.
#include <gmock/gmock.h>

#include "EditorsFixture.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridSettings.h"
#include "gridlib/editors/GridEditorUnits.h"
#include "platform/core/Filer.h"
#include "platform/core/Layout.h"
#include "platform/core/Streams.h"

namespace {

class GridSettingsTest : public EditorsFixture {
 protected:
  TVynStringGrid* grid() {
    form = newForm(300, 200);
    auto* g = new TVynStringGrid(form);
    g->SetParent(form);
    return g;
  }
  static std::string streamed(TComponent* c) {
    TMemoryStream ms;
    WriteComponent(ms, c);
    return std::string(static_cast<const char*>(ms.Memory()), static_cast<std::size_t>(ms.Size()));
  }
};

TEST_F(GridSettingsTest, EveryGridHasTheDropDownHeaderAndFooterSettingsOfTheEditors) {
  TVynStringGrid* g = grid();
  auto* header = DynCast<THeaderAppearance>(g->ControlLook()->DropDownHeader());
  auto* footer = DynCast<TFooterAppearance>(g->ControlLook()->DropDownFooter());
  ASSERT_NE(header, nullptr);
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(header->GetOwner(), g);
  EXPECT_TRUE(header->Visible());
  EXPECT_TRUE(footer->SizeGrip());
  // The writers copy; Assign of the settings object copies both.
  THeaderAppearance given(nullptr);
  given.SetCaption(u"Given");
  g->ControlLook()->SetDropDownHeader(&given);
  EXPECT_EQ(Text(header->Caption()), "Given");
  EXPECT_EQ(g->ControlLook()->DropDownHeader(), header);
  TVynStringGrid* other = grid();
  footer->SetSizeGrip(false);
  other->ControlLook()->Assign(g->ControlLook());
  EXPECT_EQ(Text(static_cast<THeaderAppearance*>(other->ControlLook()->DropDownHeader())->Caption()), "Given");
  EXPECT_FALSE(static_cast<TFooterAppearance*>(other->ControlLook()->DropDownFooter())->SizeGrip());
  // Streamed when not at their defaults.
  EXPECT_THAT(streamed(g), ::testing::HasSubstr("ControlLook.DropDownHeader.Caption"));
}

TEST_F(GridSettingsTest, AGridLayoutNamesTheNestedSettings) {
  form = newForm(300, 200);
  const char* layout = R"(object Host: TForm
  object Grid1: TVynStringGrid
    ControlLook.DropDownHeader.Caption = 'From the layout'
    ControlLook.DropDownHeader.Height = 30
    ControlLook.DropDownHeader.ButtonAlignment = baLeft
    ControlLook.DropDownHeader.Buttons = <
      item
        Caption = 'First'
        ImageIndex = 2
      end>
    ControlLook.DropDownFooter.SizeGrip = False
    ControlLook.DropDownFooter.Color = clRed
    ControlLook.DropDownFooter.Buttons = <
      item
        Caption = 'OK'
        ModalResult = 1
      end>
  end
end
)";
  ReadLayout(form, layout, u"Host.layout");
  auto* g = DynCast<TVynStringGrid>(form->FindComponent(u"Grid1"));
  ASSERT_NE(g, nullptr);
  auto* h = static_cast<THeaderAppearance*>(g->ControlLook()->DropDownHeader());
  auto* f = static_cast<TFooterAppearance*>(g->ControlLook()->DropDownFooter());
  EXPECT_EQ(Text(h->Caption()), "From the layout");
  EXPECT_EQ(h->Height(), 30);
  EXPECT_EQ(h->ButtonAlignment(), TButtonAlignment::baLeft);
  ASSERT_EQ(h->Buttons()->Count(), 1);
  EXPECT_EQ(Text(h->Buttons()->Items(0)->Caption()), "First");
  EXPECT_EQ(h->Buttons()->Items(0)->ImageIndex(), 2);
  EXPECT_FALSE(f->SizeGrip());
  EXPECT_EQ(f->Color(), clRed);
  ASSERT_EQ(f->Buttons()->Count(), 1);
  EXPECT_EQ(f->Buttons()->Items(0)->ModalResult(), mrOk);
}

TEST_F(GridSettingsTest, TheStartUpIsCountedAndAGridMadeWithoutItHasNoSettings) {
  // The environment started the library once.
  ASSERT_TRUE(GridEditorUnitsStarted());
  InitGridEditorUnits();
  FinalizeGridEditorUnits();
  EXPECT_TRUE(GridEditorUnitsStarted()) << "one start-up still counted";
  FinalizeGridEditorUnits();
  EXPECT_FALSE(GridEditorUnitsStarted());
  FinalizeGridEditorUnits();  // without a start-up: nothing
  TVynStringGrid* g = grid();
  EXPECT_EQ(g->ControlLook()->DropDownHeader(), nullptr);
  EXPECT_EQ(g->ControlLook()->DropDownFooter(), nullptr);
  // Harmless: the writers do nothing, Assign copies nothing, nothing is
  // streamed for them.
  THeaderAppearance given(nullptr);
  g->ControlLook()->SetDropDownHeader(&given);
  g->ControlLook()->SetDropDownFooter(nullptr);
  TVynStringGrid* other = grid();
  g->ControlLook()->Assign(other->ControlLook());
  EXPECT_THAT(streamed(g), ::testing::Not(::testing::HasSubstr("DropDownHeader")));
  // Started again, grids have them again.
  InitGridEditorUnits();
  EXPECT_TRUE(GridEditorUnitsStarted());
  EXPECT_NE(grid()->ControlLook()->DropDownHeader(), nullptr);
  // Assigning a settings object with them to one without changes nothing.
  g->ControlLook()->Assign(grid()->ControlLook());
  EXPECT_EQ(g->ControlLook()->DropDownHeader(), nullptr);
}

TEST_F(GridSettingsTest, TheLibrarysClassesAreRegisteredForLayouts) {
  for (const char16_t* name : {u"THeaderAppearance", u"TFooterAppearance", u"TVynButtonAppearance", u"TDropDownForm",
                               u"TVynHeader", u"TVynFooter", u"TVynButton", u"TVynCustomItemSelector",
                               u"TItemAppearance", u"TSelectorItem", u"TVynCustomDropDown", u"TDropDownEditButton"})
    EXPECT_NE(GetClass(name), nullptr) << Text(name);
  // The drop-down's version is published (read-only in effect) and the
  // selection style streams as a defined integer property.
  form = newForm(300, 200);
  const char* layout = R"(object Host: TForm
  object Pick1: TProbeDropDown
    Version = '9.9.9.9'
    SelectionColorStyle = 3
  end
end
)";
  ReadLayout(form, layout, u"Host.layout");
  auto* p = DynCast<TProbeDropDown>(form->FindComponent(u"Pick1"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Text(p->Version()), "1.0.3.1");
  EXPECT_EQ(p->SelectionColorStyle(), TSelectionColorStyle::scWindows7);
  EXPECT_EQ(p->SelectionColor(), 0xFCEBDC);
  EXPECT_THAT(streamed(p), ::testing::HasSubstr("SelectionColorStyle"));
  // A value outside the styles is a read error, not a wrong table row.
  form = newForm(300, 200);
  const char* bad = R"(object Host: TForm
  object Pick1: TProbeDropDown
    SelectionColorStyle = 9
  end
end
)";
  EXPECT_ANY_THROW(ReadLayout(form, bad, u"Bad.layout"));
}

}  // namespace
