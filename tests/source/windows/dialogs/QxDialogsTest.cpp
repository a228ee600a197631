// The dialogs library's side of the data-aware grid: what its export and
// title menu settings store and repaint, the title menu's sorting, and the
// filter dialog's hold on its data source.
#include <gtest/gtest.h>

#include "platform/core/Streams.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Filer.h"
#include "platform/core/TypInfo.h"
#include "source/windows/dialogs/qxexport.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/dialogs/qxgridfilter.h"
#include "source/windows/foundation/QxIndexes.h"
#include "tests/source/windows/grid/QxGridTestSupport.h"

namespace {

class QxDialogs : public QxGridFixture {
 protected:
  // Walks every component the grid owns and returns the first one that casts to
  // TqxFormGridFilterTypes, or nullptr when the grid owns none.
  static TqxFormGridFilterTypes* filterForm(TqxDBGrid* g) {
    for (Integer i = 0; i < g->ComponentCount(); ++i)
      if (auto* f = DynCast<TqxFormGridFilterTypes>(g->Components(i))) return f;
    return nullptr;
  }
  // A grid on the shown form.
  TqxDBGrid* shownGrid() {
    // The grid is made before the form is shown, so it is on screen by the time a test checks its
    // paint state.
    TqxDBGrid* g = makeGrid();
    show(form);
    return g;
  }
  // The names of the properties written when the component is streamed.
  static bool written(TComponent* c, const std::string& property) {
    // Streams the component into memory as it would be filed, so only the properties the streaming
    // system chooses to write appear in the bytes.
    TMemoryStream ms;
    WriteComponent(ms, c);
    const std::string bytes(static_cast<const char*>(ms.Memory()), static_cast<std::size_t>(ms.Size()));
    // A plain substring search on the raw bytes, so any property name that contains the searched
    // text also counts as written.
    return bytes.find(property) != std::string::npos;
  }
  // Whether the grid's window waits for a repaint.
  static bool waitsForPaint(TqxDBGrid* g) {
    RECT r{};
    // GetUpdateRect returns nonzero only while the window has an update region not yet painted;
    // passing FALSE leaves that region and its background as they are.
    return GetUpdateRect(g->Handle(), &r, FALSE) != FALSE;
  }
};

// Each case moves one setting off its default and then restores it. A property is streamed only
// while it differs from its default, so the undo must put back exactly the default for the third
// check to pass.
TEST_F(QxDialogs, ExportSettingsStoreOnlyWhatDiffersAndCopyWhole) {
  TqxDBGrid* g = makeGrid();
  auto* o = DynCast<TqxExportOptions>(g->ExportOptions());
  ASSERT_NE(o, nullptr);
  struct Case {
    const char* property;
    std::function<void()> change, undo;
  } cases[] = {
      {"Delimiter", [&] { o->SetDelimiter(u";"); }, [&] { o->SetDelimiter(u","); }},
      {"ExportType", [&] { o->SetExportType(TqxGridExportType::qxgetHTML); },
       [&] { o->SetExportType(TqxGridExportType::qxgetTxt); }},
      {"Options", [&] { o->SetOptions({TqxExportSaveOption::esoClipboard}); },
       [&] { o->SetOptions(DefaultQxExportSaveOptions); }},
      {"HTMLBorderWidth", [&] { o->SetHTMLBorderWidth(0); }, [&] { o->SetHTMLBorderWidth(1); }},
      {"OutputWidthinTwips", [&] { o->SetOutputWidthinTwips(1440); }, [&] { o->SetOutputWidthinTwips(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    // Properties of the nested options object are streamed under the "ExportOptions." prefix.
    const std::string name = std::string("ExportOptions.") + c.property;
    EXPECT_FALSE(written(g, name));
    c.change();
    EXPECT_TRUE(written(g, name));
    c.undo();
    EXPECT_FALSE(written(g, name));
  }

  // The file name follows the program while none is set; a set name stays.
  const String programs = ChangeFileExt(ExtractFileName(ParamStr(0)), u".txt");
  EXPECT_EQ(o->FileName(), programs);
  o->SetFileName(u"客戶清單.csv");
  EXPECT_EQ(o->FileName(), u"客戶清單.csv");

  // Another grid's settings take every value, the flags included.
  o->SetDelimiter(u"\t");
  o->SetTitleName(u"客戶");
  o->UseA1SYLKReference = true;
  TqxDBGrid* other = makeGrid();
  auto* copy = DynCast<TqxExportOptions>(other->ExportOptions());
  copy->Assign(o);
  EXPECT_EQ(copy->Delimiter(), u"\t");
  EXPECT_EQ(copy->TitleName(), u"客戶");
  EXPECT_EQ(copy->FileName(), u"客戶清單.csv");
  EXPECT_TRUE(copy->UseA1SYLKReference);
}

TEST_F(QxDialogs, WhileTheGridIsDesignedTheFileNameIsEmptyUntilSet) {
  TqxDBGrid* g = makeGrid();
  auto* o = DynCast<TqxExportOptions>(g->ExportOptions());
  // In design mode the program-derived default does not apply, so the getter returns an empty name
  // until one is set.
  g->SetDesigning(true, false);
  EXPECT_EQ(o->FileName(), u"");
  o->SetFileName(u"out.txt");
  EXPECT_EQ(o->FileName(), u"out.txt");
  // Design mode is switched back off before the test ends.
  g->SetDesigning(false, false);
}

// The cases run in order on one menu, so each case starts from the state the previous one left
// behind.
TEST_F(QxDialogs, TitleMenuSettingsRepaintTheGridWhenTheyChange) {
  customers(3);
  TqxDBGrid* g = shownGrid();
  auto* menu = DynCast<TqxTitleMenuAttributes>(g->TitleMenuAttributesObject());
  ASSERT_NE(menu, nullptr);
  struct Case {
    const char* what;
    std::function<void()> act;
    bool repaints;
  } cases[] = {
      {"enable the menu", [&] { menu->SetMenuEnabled(true); }, true},
      {"enable it again", [&] { menu->SetMenuEnabled(true); }, true},
      {"the same options", [&] { menu->SetOptions(menu->Options()); }, false},
      {"other options", [&] { menu->SetOptions({TqxSortFilterOption::sfoSortDescending}); }, true},
  };
  for (const Case& c : cases) {
    // Pumping messages paints away any earlier invalidation, so each case starts with no update
    // region, as the ASSERT that follows checks.
    pump();
    ASSERT_FALSE(waitsForPaint(g));
    c.act();
    // Setting MenuEnabled to the value it already has still repaints, while SetOptions with an
    // equal set does not.
    EXPECT_EQ(waitsForPaint(g), c.repaints) << c.what;
  }
  // By this point the menu is enabled and a sort option is set, which is the state
  // SortOrFilterEnabled reports as true.
  EXPECT_TRUE(menu->SortOrFilterEnabled());
  EXPECT_TRUE(written(g, "TitleMenuAttributes.MenuEnabled"));
  EXPECT_TRUE(written(g, "TitleMenuAttributes.Options"));
}

// Column 2 is bound to CITY. With no name given, the sort uses the clicked column's field; a named
// field overrides the column; with neither, the hook receives an empty field.
TEST_F(QxDialogs, TheTitleMenuSortsByTheNamedFieldElseTheClickedColumns) {
  customers(5);
  TqxDBGrid* g = shownGrid();
  TqxFormGridFilterTypes* f = filterForm(g);
  ASSERT_NE(f, nullptr);
  struct Hook : TObject {
    std::vector<std::pair<String, bool>> Sorts;
    void BeforeSort(TObject*, String Field, bool Descending, bool& DoDefault) {
      Sorts.emplace_back(Field, Descending);
      DoDefault = true;
    }
  } hook;
  // The hook records each sort request and lets the default sort go ahead. The CORP_NAME index
  // therefore survives the last, field-less request and is checked as the first index field
  // afterwards.
  g->OnBeforeSort = TqxBeforeSortEvent(&hook, &Hook::BeforeSort);
  f->SetColumn(g->Columns(2));
  f->SortAscending(u"");
  f->SortDescending(u"CORP_NAME");
  f->SetColumn(nullptr);
  f->SortAscending(u"");
  const std::vector<std::pair<String, bool>> expected{{u"CITY", false}, {u"CORP_NAME", true}, {u"", false}};
  EXPECT_EQ(hook.Sorts, expected);
  EXPECT_EQ(qxGetFirstIndexField(cds), u"CORP_NAME");
  // The event is cleared because hook is a local that goes out of scope when the test ends.
  g->OnBeforeSort = nullptr;
}

TEST_F(QxDialogs, TheFilterDialogLetsGoOfAFreedDataSource) {
  customers(2);
  TqxDBGrid* g = makeGrid();
  TqxFilterDialog* dialog = filterForm(g)->FilterDialog();
  auto* other = new TDataSource(form);
  dialog->SetDataSource(other);
  EXPECT_EQ(dialog->DataSource(), other);
  // After the data source is freed, the dialog reports no data source rather than the freed
  // object.
  other->Free();
  EXPECT_EQ(dialog->DataSource(), nullptr);
  dialog->SetDataSource(source);
  // Freeing the grid also frees its filter dialog, but the fixture's data source keeps its
  // dataset.
  g->Free();  // the dialog goes with its grid; the data source stays
  EXPECT_EQ(source->DataSet(), cds);
}

}  // namespace
