// Tree nodes: levels and parents, contracting (with nested nodes flattened)
// and expanding, all of them at once, the node button's hit test, the tree
// line kinds, child rows, one node open at a time, and spans past the end.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "platform/core/SysUtils.h"

namespace {

// Column 1 holds each row's text, so a hidden or moved row shows up as a missing or shifted
// "r<n>", while levels are read from column 0.
class NodesTest : public CoreFixture {
 protected:
  TProbeVynGrid* filled(Integer rows) {
    TProbeVynGrid* g = makeGrid(4, rows);
    // Row 3 reads "r3". These texts let Shown tell which real rows are still displayed.
    for (Integer r = 0; r < rows; ++r) g->SetCells(1, r, u"r" + IntToStr(r));
    return g;
  }
  static Integer Level(TProbeVynGrid* g, Integer r) {
    // Rows with no properties in column 0 count as level 0, so rows outside every node read 0.
    return g->HasCellProperties(0, r) ? g->GetCellProperties(0, r)->NodeLevel() : 0;
  }
  static std::vector<std::string> Shown(TProbeVynGrid* g) {
    std::vector<std::string> out;
    // Only displayed rows are counted, so rows hidden by contracting drop out of the list.
    for (Integer r = 0; r < g->RowCount(); ++r) out.push_back(Text(g->GetCellsDirect(1, r)));
    return out;
  }
};

// AddNode(1, 3) covers rows 1 to 3: those rows rise to level 1 and row 4 stays at 0. The node
// queries return -1 or 0 for a row inside the node that is not the node row itself.
TEST_F(NodesTest, ANodeRaisesTheLevelsOfItsRows) {
  TProbeVynGrid* g = filled(10);
  g->SetCol(0);
  g->AddNode(1, 3);
  EXPECT_TRUE(g->IsNode(1));
  EXPECT_EQ(g->GetNodeSpan(1), 3);
  EXPECT_EQ(g->Col(), 1) << "the current column moves off the node column";
  for (Integer r = 1; r <= 3; ++r) EXPECT_EQ(Level(g, r), 1) << r;
  EXPECT_EQ(Level(g, 4), 0);
  EXPECT_EQ(g->GetNodeIndent(2), 12);
  EXPECT_EQ(g->GetNodeLevel(2), -1) << "not a node row";
  EXPECT_EQ(g->GetNodeSpan(2), -1);
  EXPECT_EQ(g->GetSubNodeCount(2), 0);
}

TEST_F(NodesTest, NestedNodesHaveDeeperLevelsAndTheirParents) {
  TProbeVynGrid* g = filled(10);
  g->AddNode(1, 5);
  g->AddNode(2, 2);
  // The inner node covers rows 2 and 3 inside the outer span of 1 to 5, so the levels run 1, 2, 2,
  // 1, 1.
  const Integer levels[] = {1, 2, 2, 1, 1};
  for (Integer r = 1; r <= 5; ++r) EXPECT_EQ(Level(g, r), levels[r - 1]) << r;
  EXPECT_EQ(g->GetParentRow(3), 2);
  EXPECT_EQ(g->GetParentRow(4), 1);
  EXPECT_EQ(g->GetParentRow(1), 1) << "a top-level node is its own parent";
  EXPECT_EQ(g->GetParentRow(2), 1);
  EXPECT_EQ(g->GetParentRow(7), -1);
}

// The inner node is contracted first. Contracting the outer one then hides rows 2 to 5, leaving 6
// of the 10 rows. Expanding the outer one brings back all ten, the inner node's row 3 included.
TEST_F(NodesTest, ContractingFlattensContractedNodesInsideAndExpandingShowsAll) {
  TProbeVynGrid* g = filled(10);
  g->AddNode(1, 5);
  g->AddNode(2, 2);
  g->ContractNode(2);
  EXPECT_TRUE(g->GetNodeState(2));
  EXPECT_TRUE(g->IsHiddenRow(3));
  g->ContractNode(1);
  for (Integer r = 2; r <= 5; ++r) EXPECT_TRUE(g->IsHiddenRow(r)) << r;
  EXPECT_EQ(Shown(g), (std::vector<std::string>{"r0", "r1", "r6", "r7", "r8", "r9"}));
  g->ExpandNode(1);
  EXPECT_EQ(g->RowCount(), 10);
  EXPECT_EQ(g->NumHiddenRows(), 0);
  EXPECT_FALSE(g->GetNodeState(2)) << "the inner node reads expanded";
  EXPECT_EQ(Shown(g)[3], "r3");
}

// The spans are 1..3, 4..7 (with 5..6 inside it) and 9..10. Contracting them all hides rows 2, 3,
// 5, 6, 7 and 10, so six rows stay shown.
TEST_F(NodesTest, ContractAllHidesEveryNodeAsOneLevel) {
  TProbeVynGrid* g = filled(12);
  g->AddNode(1, 3);
  g->AddNode(4, 4);
  g->AddNode(5, 2);
  g->AddNode(9, 2);
  g->ContractAll();
  EXPECT_EQ(Shown(g), (std::vector<std::string>{"r0", "r1", "r4", "r8", "r9", "r11"}));
  EXPECT_EQ(g->FilterLevel(), 1);
  // GetNodeState takes a displayed row. After contracting, real row 4 is shown at 2 and real row 9
  // at 4.
  for (Integer r : {1, 4, 9}) EXPECT_TRUE(g->GetNodeState(g->RealToDisplayRow(r))) << r;
  g->ExpandAll();
  EXPECT_EQ(g->RowCount(), 12);
  EXPECT_EQ(Shown(g)[6], "r6");
  EXPECT_EQ(g->FilterLevel(), 1) << "expanding does not lower the level";
}

// Each case gives the inclusive X range of the button. Both ends must hit, and one pixel past
// either end must miss.
TEST_F(NodesTest, TheNodeButtonIsHitByNodeTypeAndDirection) {
  TProbeVynGrid* g = filled(10);
  g->AddNode(1, 3);
  g->CellNode()->SetNodeIndent(12);
  struct Case {
    const char* name;
    TNodeType type;
    Integer inFrom, inTo;  // X inside, from to (inclusive)
  } cases[] = {{"flat", TNodeType::cnFlat, 5, 15},
               {"xp", TNodeType::cnXP, 5, 15},
               {"3d", TNodeType::cn3D, 1, 17},
               {"leaf", TNodeType::cnLeaf, 3, 19},
               {"glyph_without_picture", TNodeType::cnGlyph, 1, 11}};
  for (const Case& c : cases) {
    g->CellNode()->SetNodeType(c.type);
    EXPECT_TRUE(g->IsInNodeButton(1, c.inFrom)) << c.name;
    EXPECT_TRUE(g->IsInNodeButton(1, c.inTo)) << c.name;
    EXPECT_FALSE(g->IsInNodeButton(1, c.inFrom - 1)) << c.name;
    EXPECT_FALSE(g->IsInNodeButton(1, c.inTo + 1)) << c.name;
  }
  g->CellNode()->SetNodeType(TNodeType::cnFlat);
  // Right to left, the flat button covers X from w-18 to w-1 of a grid w wide.
  g->SetBiDiMode(TBiDiMode::bdRightToLeft);
  const Integer w = g->Width();
  EXPECT_TRUE(g->IsInNodeButton(1, w - 18));
  EXPECT_FALSE(g->IsInNodeButton(1, w - 19));
  EXPECT_TRUE(g->IsInNodeButton(1, w - 1));
  EXPECT_FALSE(g->IsInNodeButton(1, w));
  g->MouseActions()->SetPreciseNodeClick(false);
  EXPECT_TRUE(g->IsInNodeButton(1, 300)) << "anywhere without the precise click";
}

// With one footer in 8 rows, row 7 is the footer, so row 6 is the last row above the footers.
TEST_F(NodesTest, TreeLineKindsFollowTheLevels) {
  TProbeVynGrid* g = filled(8);
  g->SetFixedFooters(1);
  g->AddNode(1, 3);
  EXPECT_EQ(g->GetNodeSpanType(1), 0);
  EXPECT_EQ(g->GetNodeSpanType(2), 2) << "the next row is as deep";
  EXPECT_EQ(g->GetNodeSpanType(3), 1) << "the last row of the node";
  EXPECT_EQ(g->GetNodeSpanType(6), 1) << "the last row above the footers";
}

TEST_F(NodesTest, ChildRowsGrowTheNodesAroundThem) {
  TProbeVynGrid* g = filled(10);
  g->AddNode(1, 5);
  g->AddNode(2, 2);
  // The new row at 3 falls inside the inner node 2..3. Both spans grow by one, and r3 moves down
  // to displayed row 4.
  g->InsertChildRow(3, 0);
  EXPECT_EQ(g->GetNodeSpan(2), 3);
  EXPECT_EQ(g->GetSubNodeCount(2), 1);
  EXPECT_EQ(g->GetNodeSpan(1), 6) << "the enclosing node grows too";
  EXPECT_EQ(g->GetSubNodeCount(1), 1);
  EXPECT_EQ(Level(g, 3), 2);
  EXPECT_EQ(Shown(g)[4], "r3");
  g->RemoveChildRow(3);
  EXPECT_EQ(g->GetNodeSpan(2), 2);
  EXPECT_EQ(g->GetNodeSpan(1), 5);
  EXPECT_EQ(g->RowCount(), 10);
  // Inserting at a node row with position 0 moves its contents down.
  g->InsertChildRow(2, 0);
  EXPECT_TRUE(g->IsNode(2));
  EXPECT_EQ(g->GetCellsDirect(1, 2), u"");
  EXPECT_EQ(g->GetCellsDirect(1, 3), u"r2");
}

// The node covers rows 1..2 and row 6 is hidden. Inserting at 3 moves the hidden mark to row 7,
// where r6 now is. Removing the empty row 3 brings r3 back.
TEST_F(NodesTest, AHiddenRowKeepsItsPlaceWhenARowComesInAboveIt) {
  TProbeVynGrid* g = filled(10);
  g->AddNode(1, 2);
  g->HideRow(6);
  g->InsertNormalRow(3);
  EXPECT_TRUE(g->IsHiddenRow(7));
  EXPECT_FALSE(g->IsHiddenRow(6));
  g->UnHideRow(7);
  EXPECT_EQ(Shown(g)[7], "r6");
  EXPECT_EQ(Shown(g)[3], "");
  g->RemoveNormalRow(3);
  EXPECT_EQ(Shown(g)[3], "r3");
}

// The spans are 1..3, 4..6 and 7..12, with 8..10 inside the last. Opening node 4 closes its
// sibling at 1. Opening the inner node 8 opens 7 and closes 4.
TEST_F(NodesTest, OneNodeOpenAtATimeAmongSiblingsAndInsideAnother) {
  TProbeVynGrid* g = filled(14);
  g->CellNode()->SetExpandOne(true);
  g->AddNode(1, 3);
  g->AddNode(4, 3);
  g->AddNode(7, 6);  // with a node inside
  g->AddNode(8, 3);
  g->ContractAll();
  g->ExpandNode(1);
  EXPECT_FALSE(g->GetNodeState(g->RealToDisplayRow(1)));
  EXPECT_FALSE(g->IsHiddenRow(2));
  g->ExpandNode(4);
  EXPECT_TRUE(g->GetNodeState(g->RealToDisplayRow(1))) << "the sibling closed";
  EXPECT_FALSE(g->IsHiddenRow(5));
  // The inner node: the one enclosing it opens, the others close, and its
  // rows show.
  g->ExpandNode(8);
  EXPECT_TRUE(g->GetNodeState(g->RealToDisplayRow(4)));
  EXPECT_FALSE(g->GetNodeState(g->RealToDisplayRow(7)));
  EXPECT_FALSE(g->GetNodeState(g->RealToDisplayRow(8)));
  for (Integer r : {9, 10}) EXPECT_FALSE(g->IsHiddenRow(r)) << r;
}

// Levels stop at row 9, the last row. Once rows 8 and 9 are removed, contracting or expanding node
// 7 still leaves eight rows.
TEST_F(NodesTest, ASpanPastTheLastRowEndsThere) {
  TProbeVynGrid* g = filled(10);
  g->AddNode(7, 10);
  EXPECT_EQ(Level(g, 9), 1);
  EXPECT_FALSE(g->HasCellProperties(0, 12)) << "no levels past the rows";
  g->RemoveRows(8, 2);  // the node's rows go after it was made
  g->ContractNode(7);
  EXPECT_EQ(g->RowCount(), 8);
  g->ExpandNode(7);
  EXPECT_EQ(g->RowCount(), 8);
  g->RemoveNode(7);
  EXPECT_FALSE(g->IsNode(7));
  EXPECT_EQ(Level(g, 7), 0);
  EXPECT_FALSE(g->HasNodes());
}

// Node 1 is still contracted when all nodes go, yet all ten rows show again and every level drops
// to 0.
TEST_F(NodesTest, RemovingAllNodesShowsTheirRowsAndDropsTheLevels) {
  TProbeVynGrid* g = filled(10);
  g->AddNode(1, 4);
  g->AddNode(2, 2);
  g->ContractNode(1);
  g->RemoveAllNodes();
  EXPECT_EQ(g->RowCount(), 10);
  EXPECT_FALSE(g->HasNodes());
  for (Integer r = 0; r < 10; ++r) EXPECT_EQ(Level(g, r), 0) << r;
}

}  // namespace
