// Column widths read from the data set's display widths or from the Selected
// lines: a width of any size gives the widest column the grid allows, never
// one that wrapped round, and the grid's sums over its columns stay exact.
#include <gtest/gtest.h>

#include "QxGridTestSupport.h"

namespace {

class QxColumnWidthLimit : public QxGridFixture {};

TEST_F(QxColumnWidthLimit, AHugeWidthGivesTheWidestColumnNotANegativeOne) {
  for (const bool useTFields : {true, false}) {
    SCOPED_TRACE(useTFields);
    customers(3);
    TqxDBGrid* g = makeGrid();
    if (useTFields) {
      cds->FieldByName(u"CORP_NAME")->SetDisplayWidth(999999999);
    } else {
      g->SetUseTFields(false);
      g->Selected()->Add(u"CORP_ID\t8\t客戶編號");
      g->Selected()->Add(u"CORP_NAME\t999999999\t客戶名稱");
    }
    show(form);
    g->LayoutModified();
    pump();
    const Integer col = g->IndicatorOffset() + 1;
    EXPECT_EQ(g->FieldName(col), u"CORP_NAME");
    EXPECT_EQ(g->ColWidths(col), TqxCustomDBGrid::MaxColumnPixels);
    g->Free();
    cds->Free();
  }
}

}  // namespace
