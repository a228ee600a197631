// The grid as a class: its defaults, the images all grids share, the title
// font, the dialogs' start-up it needs and the companions it makes.
#include <gtest/gtest.h>

#include "QxGridTestSupport.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Layout.h"
#include "platform/core/TypInfo.h"
#include "source/windows/dialogs/qxexport.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/dialogs/qxgridfilter.h"

namespace {

using QO = TqxDBGridOption;

class QxGridClass : public QxGridFixture {};

// The option sets are compared as whole integers. With no fields, column 0 is DummyColumn and
// Fields(0) is null.
TEST_F(QxGridClass, NewGridHasTheDefaultsWithoutRunningTheOptionsSetter) {
  auto* g = new TqxDBGrid(form);
  EXPECT_EQ(g->Options().ToInt(), 7421u);
  EXPECT_EQ(g->KeyOptions().ToInt(), 6u);
  EXPECT_EQ(g->TCustomGrid::Options().ToInt(), 3727u);
  EXPECT_EQ(g->FieldCount(), 0);
  EXPECT_EQ(g->ColCount(), 2);
  EXPECT_EQ(g->RowCount(), 2);
  EXPECT_EQ(g->Selected()->Count(), 0);
  EXPECT_TRUE(g->UseTFields());
  EXPECT_EQ(g->Color(), clWindow);
  EXPECT_FALSE(g->ParentColor());
  EXPECT_EQ(g->TitleColor(), clBtnFace);
  EXPECT_EQ(g->FooterColor(), clBtnFace);
  EXPECT_EQ(g->FooterCellColor(), clBtnFace);
  EXPECT_EQ(g->IndicatorWidth(), 11);
  EXPECT_EQ(g->DragVertOffset(), 15);
  EXPECT_EQ(g->RowHeightPercent(), 100);
  EXPECT_EQ(g->TitleLines(), 1);
  EXPECT_EQ(g->PadColumnStyle(), TqxPadColumnStyle::pcsPadHeaderAndData);
  EXPECT_EQ(g->LineStyle(), TqxGridLineStyle::glsDynamic);
  EXPECT_EQ(g->EditControlOptions(), TqxEditControlOptions{TqxEditControlOption::ecoSearchOwnerForm});
  EXPECT_EQ(g->LineColors()->DataColor(), TColor(12632256));
  EXPECT_EQ(g->LineColors()->HighlightColor(), clBtnHighlight);
  EXPECT_EQ(g->LineColors()->ShadowColor(), clBtnShadow);
  EXPECT_EQ(g->LineColors()->FixedColor(), clBlack);
  EXPECT_EQ(g->LineColors()->GroupingColor(), clBlack);
  EXPECT_EQ(g->MemoAttributes(), DefaultQxMemoAttributes);
  EXPECT_EQ(g->FixedCols(), 0);
  EXPECT_TRUE(g->VirtualView());
  EXPECT_FALSE(g->SaveCellExtents());
  EXPECT_EQ(g->ScrollBars(), TScrollStyle::ssHorizontal);
  EXPECT_EQ(g->Columns(0), g->DummyColumn());
  EXPECT_EQ(g->Fields(0), nullptr);
  // The state slots with their first values.
  const Variant expected[12] = {false, false, 0, false, false, false, 0, 0, false, true, false, false};
  for (Integer i = 0; i < 12; ++i) EXPECT_EQ(g->Patch.GetElement(i), expected[i]) << i;
}

// The getter answers icBlack whatever is set, while the icon colour follows the value given.
TEST_F(QxGridClass, IndicatorColorReadsBlackAndSetsTheIconColour) {
  auto* g = new TqxDBGrid(form);
  g->SetIndicatorColor(TIndicatorColorType::icYellow);
  EXPECT_EQ(g->IndicatorColor(), TIndicatorColorType::icBlack);
  EXPECT_EQ(g->IndicatorIconColor(), clYellow);
}

// The indicator (5 images on white) and arrow (2) lists are created by the first grid alive,
// shared by every later grid, kept while any grid remains and freed with the last one; the next
// grid builds them again. The test needs no grid alive at its start.
TEST_F(QxGridClass, SharedImagesLiveFromTheFirstGridToTheLast) {
  ASSERT_EQ(qxIndicatorImageList(), nullptr);
  auto* a = new TqxDBGrid(form);
  TImageList* indicators = qxIndicatorImageList();
  ASSERT_NE(indicators, nullptr);
  EXPECT_EQ(indicators->Count(), 5);
  EXPECT_EQ(indicators->BkColor(), clWhite);
  ASSERT_NE(qxArrowImageList(), nullptr);
  EXPECT_EQ(qxArrowImageList()->Count(), 2);
  auto* b = new TqxDBGrid(form);
  EXPECT_EQ(qxIndicatorImageList(), indicators);
  a->Free();
  EXPECT_EQ(qxIndicatorImageList(), indicators) << "the second grid still draws its icons";
  b->Free();
  EXPECT_EQ(qxIndicatorImageList(), nullptr);
  EXPECT_EQ(qxArrowImageList(), nullptr);
  auto* c = new TqxDBGrid(form);
  ASSERT_NE(qxIndicatorImageList(), nullptr) << "a third grid rebuilds them";
  EXPECT_EQ(qxIndicatorImageList()->Count(), 5);
  c->Free();
}

// A grid with no list of its own uses one shared, empty 16 × 16 list. Freeing the grid's own list
// clears its reference, and the grid falls back to the shared list.
TEST_F(QxGridClass, TitleImageListIsTheGridsOwnElseOneSharedSixteenSquare) {
  auto* a = new TqxDBGrid(form);
  auto* b = new TqxDBGrid(form);
  TImageList* shared = a->EffectiveTitleImageList();
  EXPECT_EQ(shared->Width(), 16);
  EXPECT_EQ(shared->Height(), 16);
  EXPECT_EQ(shared->Count(), 0);
  EXPECT_EQ(a->EffectiveTitleImageList(), shared);
  EXPECT_EQ(b->EffectiveTitleImageList(), shared);
  auto* own = new TImageList(form);
  a->SetTitleImageList(own);
  EXPECT_EQ(a->EffectiveTitleImageList(), own);
  own->Free();
  EXPECT_EQ(a->TitleImageList(), nullptr) << "a freed list is forgotten";
  EXPECT_EQ(a->EffectiveTitleImageList(), shared);
}

// A change to the parent's font is copied to the title font while ParentFont stays true; changing
// the title font itself clears ParentFont.
TEST_F(QxGridClass, TitleFontFollowsTheParentUntilItIsSetItself) {
  auto* g = makeGrid();
  show(form);
  ASSERT_TRUE(g->ParentFont());
  form->Font()->SetName(u"新細明體");
  form->Font()->SetSize(14);
  EXPECT_TRUE(g->ParentFont()) << "the parent's change copies the font without clearing ParentFont";
  EXPECT_EQ(g->TitleFont()->Size(), 14);
  EXPECT_EQ(g->TitleFont()->Name(), u"新細明體");
  g->TitleFont()->SetSize(20);
  EXPECT_FALSE(g->ParentFont()) << "a title font of its own ends ParentFont";
}

// After FinalizeQxDialogs the constructor raises EqxGridSetupError naming InitializeQxDialogs().
// The form's one remaining component is the fixture's data source. Two starts in a row are
// accepted, and a new grid gets its title menu attributes again.
TEST_F(QxGridClass, WithoutTheDialogsStartUpAGridCannotBeMade) {
  FinalizeQxDialogs();
  try {
    (void)new TqxDBGrid(form);
    FAIL() << "made a grid without the dialogs";
  } catch (const EqxGridSetupError& e) {
    EXPECT_NE(e.Message.find(u"InitializeQxDialogs()"), String::npos) << Narrow(e.Message);
  }
  EXPECT_EQ(form->ComponentCount(), 1) << "nothing of the grid is left";
  InitializeQxDialogs();
  InitializeQxDialogs();
  auto* g = new TqxDBGrid(form);
  EXPECT_NE(g->TitleMenuAttributes(), nullptr) << "a start after a stop installs the entries again";
}

// SortOrFilterEnabled needs both MenuEnabled and suitable options: enabling the menu turns it on,
// and leaving only sfoCreateIndexes turns it off again.
TEST_F(QxGridClass, CompanionsHaveTheirDefaults) {
  auto* g = new TqxDBGrid(form);
  auto* menu = DynCast<TqxTitleMenuAttributes>(g->TitleMenuAttributesObject());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->Options().ToInt(), 29u);
  EXPECT_FALSE(menu->MenuEnabled());
  EXPECT_FALSE(menu->SortOrFilterEnabled());
  menu->SetMenuEnabled(true);
  EXPECT_TRUE(menu->SortOrFilterEnabled());
  menu->SetOptions(TqxSortFilterOptions{TqxSortFilterOption::sfoCreateIndexes});
  EXPECT_FALSE(menu->SortOrFilterEnabled());

  auto* exportOptions = DynCast<TqxExportOptions>(g->ExportOptions());
  ASSERT_NE(exportOptions, nullptr);
  EXPECT_EQ(exportOptions->Delimiter(), u",");
  EXPECT_EQ(exportOptions->Options().ToInt(), 0x0419u);
  EXPECT_EQ(exportOptions->HTMLBorderWidth(), 1);
  EXPECT_EQ(exportOptions->ExportType(), TqxGridExportType::qxgetTxt);
  // The default file name is the program's name with a .txt extension, for example tests.exe gives
  // tests.txt.
  EXPECT_EQ(exportOptions->FileName(), ChangeFileExt(ExtractFileName(ParamStr(0)), u".txt"));
  EXPECT_NE(qxExpandButtonDropDownMessage(), 0u);
  // The expand button message is the one registered under this name, so it is nonzero.
  EXPECT_EQ(qxExpandButtonDropDownMessage(), RegisterWindowMessage(u"OVEXPANDBUTTONDROPDOWN"));

  const TqxIniAttributes* ini = g->IniAttributes();
  EXPECT_EQ(ini->Delimiter(), u";;");
  EXPECT_FALSE(ini->Enabled());
  EXPECT_EQ(g->DittoAttributes()->DittoDirection(), TqxDittoDirection::qxDittoPrior);
  EXPECT_EQ(g->DittoAttributes()->ShortCutDittoField(), 0);
  EXPECT_TRUE(g->DittoAttributes()->Options().Empty());
}

// The grid owns a filter dialog and a filter-types form; the loop keeps the first component of
// each kind. The form is linked to both, is hidden and measures 224 × 390.
TEST_F(QxGridClass, TheFilterDialogBelongsToTheGridAndGoesFirst) {
  auto* g = new TqxDBGrid(form);
  TqxFilterDialog* dialog = nullptr;
  TqxFormGridFilterTypes* filterForm = nullptr;
  for (Integer i = 0; i < g->ComponentCount(); ++i) {
    if (!dialog) dialog = DynCast<TqxFilterDialog>(g->Components(i));
    if (!filterForm) filterForm = DynCast<TqxFormGridFilterTypes>(g->Components(i));
  }
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(filterForm, nullptr);
  EXPECT_EQ(filterForm->FilterDialog(), dialog);
  EXPECT_EQ(filterForm->Grid(), g);
  EXPECT_EQ(filterForm->Caption(), u"qxFormGridFilterTypes");
  EXPECT_EQ(filterForm->ClientWidth(), 224);
  EXPECT_EQ(filterForm->ClientHeight(), 390);
  EXPECT_FALSE(filterForm->Visible());
  ASSERT_NE(filterForm->PopupFilterMenu(), nullptr);
  EXPECT_EQ(filterForm->PopupFilterMenu()->Items()->Count(), 9)
      << "two sorts, clear, three filter submenus, group, two lines";
  EXPECT_EQ(dialog->FieldsFetchMethod, TqxFilterFieldsFetchType::fmUseTFields);
  EXPECT_EQ(dialog->DlgHeight(), 267);
  EXPECT_EQ(dialog->FieldOperators()->OrChar(), u"or");
  EXPECT_EQ(dialog->Rounding()->Epsilon, 0.0001);
  EXPECT_TRUE(dialog->FilterPropertyOptions()->UseBracketsAroundFields);
  EXPECT_EQ(dialog->UpperRangePadChar, 122);
  // A criterion makes its field filtered for the title drawing.
  EXPECT_EQ(filterForm->FindItem(u"CORP_ID"), nullptr);
  TqxFieldInfo* info = dialog->AddFieldInfo();
  info->FieldName = u"corp_id";
  EXPECT_EQ(filterForm->FindItem(u"CORP_ID"), info);
  dialog->ClearFilter();
  EXPECT_EQ(filterForm->FindItem(u"CORP_ID"), nullptr);
  // Freeing the grid frees the dialog and form it owns, leaving only the data source on the
  // fixture's form.
  g->Free();
  EXPECT_EQ(form->ComponentCount(), 1) << "the grid took its dialog and form along";
}

// A grid placed by a layout, with nested settings of every companion.
class TGridForm : public TForm {
  // A form class whose published Grid1 field lets the layout reader bind the object named Grid1 to
  // it.
  DECLARE_CLASS(TGridForm, TForm)
 public:
  explicit TGridForm(TComponent* o) : TForm(o) {}
  TqxDBGrid* Grid1 = nullptr;
};

// Publishes Grid1, so the layout reader can assign it by name.
void PublishGridForm(TClassInfo& ci) {
  TClassBuilder<TGridForm> b(ci);
  b.Field(u"Grid1", &TGridForm::Grid1);
}

IMPLEMENT_CLASS_WITH(TGridForm, TForm, PublishGridForm)

const char kGridLayout[] = R"(object GridForm: TGridForm
  ClientWidth = 500
  ClientHeight = 300
  object Grid1: TqxDBGrid
    Width = 480
    Height = 280
    Options = [dgTitles, dgIndicator, dgColLines, dgRowLines, dgRowSelect, dgMultiSelect, dgWordWrap]
    ReadOnly = True
    TitleButtons = True
    FixedCols = 1
    PaintOptions.AlternatingRowColor = clSkyBlue
    PaintOptions.BackgroundDrawStyle = bdsStretch
    LineColors.DataColor = clRed
    DittoAttributes.DittoDirection = qxDittoNext
    DittoAttributes.Options = [qxdoSkipBlobFields]
    IniAttributes.Delimiter = '||'
    IniAttributes.Enabled = False
    TitleMenuAttributes.MenuEnabled = True
    TitleMenuAttributes.Options = [sfoSortAscending, sfoGrouping]
    ExportOptions.Delimiter = ';'
    ExportOptions.Options = [esoShowHeader, esoClipboard]
    ParentFont = False
    TitleFont.Name = '新細明體'
  end
end
)";

// TGridForm is registered so that ReadLayout can find the class named in the layout. The dotted
// names such as PaintOptions.AlternatingRowColor set properties on each companion, and an Options
// list without dgEditing leaves editing off.
TEST_F(QxGridClass, ALayoutSetsTheNestedSettingsOfEveryCompanion) {
  RegisterClass(TGridForm::StaticClass());
  // The form is owned by Application rather than the fixture's form, so the test frees it at the
  // end.
  auto* f = new TGridForm(Application);
  ReadLayout(f, kGridLayout, u"GridForm.layout");
  TqxDBGrid* g = f->Grid1;
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->ReadOnly());
  EXPECT_TRUE(g->TitleButtons());
  EXPECT_TRUE(g->Options().Contains(QO::dgMultiSelect));
  EXPECT_FALSE(g->Options().Contains(QO::dgEditing));
  EXPECT_EQ(g->FixedCols(), 1);
  EXPECT_EQ(g->PaintOptions()->AlternatingRowColor(), clSkyBlue);
  EXPECT_EQ(g->PaintOptions()->BackgroundDrawStyle(), TqxBackgroundDrawStyle::bdsStretch);
  EXPECT_EQ(g->LineColors()->DataColor(), clRed);
  EXPECT_EQ(g->DittoAttributes()->DittoDirection(), TqxDittoDirection::qxDittoNext);
  EXPECT_TRUE(g->DittoAttributes()->Options().Contains(TqxDittoOption::qxdoSkipBlobFields));
  EXPECT_EQ(g->IniAttributes()->Delimiter(), u"||");
  EXPECT_TRUE(g->TitleMenuAttributes()->MenuEnabled());
  EXPECT_TRUE(g->TitleMenuAttributes()->Options().Contains(TqxSortFilterOption::sfoGrouping));
  auto* exportOptions = DynCast<TqxExportOptions>(g->ExportOptions());
  EXPECT_EQ(exportOptions->Delimiter(), u";");
  EXPECT_TRUE(exportOptions->Options().Contains(TqxExportSaveOption::esoClipboard));
  EXPECT_EQ(g->TitleFont()->Name(), u"新細明體");
  f->Free();
}

}  // namespace
