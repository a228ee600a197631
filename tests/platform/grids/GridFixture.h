// A form with a string grid that records the hooks the grid calls, driven
// through the headless window layer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/grids/Grids.h"
#include "tests/support_ui/UiFixture.h"

class TProbeGrid;

// The editor of a probe grid: records its load and placement.
class TProbeEdit : public TInplaceEdit {
  DECLARE_CLASS(TProbeEdit, TInplaceEdit)
 public:
  explicit TProbeEdit(TComponent* AOwner) : TInplaceEdit(AOwner) {}
  void LoadCellContents() override;
  void PlaceEditWindow() override;
};

struct DrawnCell {
  Integer Col, Row;
  TGridDrawState State;
  TRect Rect;
};

class TProbeGrid : public TStringGrid {
  DECLARE_CLASS(TProbeGrid, TStringGrid)
 public:
  explicit TProbeGrid(TComponent* AOwner) : TStringGrid(AOwner) {}
  std::vector<std::string> Log;
  std::vector<DrawnCell> Drawn;
  std::function<bool(Integer, Integer)> Allow;
  std::function<bool(Char)> Accepts;
  // Called with each text written back; may raise to refuse it.
  std::function<void(const String&)> CheckText;
  bool Modifiable = true;
  Integer Clicks = 0;

  using TCustomGrid::DrawSizingLineAt;
  using TCustomGrid::ExchangeRows;
  using TCustomGrid::MoveColRow;
  using TCustomGrid::MoveIndex;
  using TCustomGrid::PermuteRows;
  using TCustomGrid::RearrangeRows;
  using TCustomGrid::SetGridState;
  using TStringGrid::ClearStoredRows;
  using TStringGrid::MoveStoredColumns;
  using TStringGrid::ParkStoredRows;
  using TStringGrid::ReleaseParked;
  using TStringGrid::TakeParkedText;
  using TStringGrid::UnparkStoredRows;
  void Click() override {
    ++Clicks;
    TStringGrid::Click();
  }
  void StartTimer1() { SetTimer(Handle(), 1, 60, nullptr); }
  // The string grid's own move of stored cells, for any indices.
  void MoveStoredColumn(Integer From, Integer To) { TStringGrid::ColumnWasMoved(From, To); }
  void MoveStoredRow(Integer From, Integer To) { TStringGrid::RowWasMoved(From, To); }

 protected:
  bool AllowSelectCell(Integer ACol, Integer ARow) override {
    Log.push_back("Allow " + std::to_string(ACol) + "," + std::to_string(ARow));
    return Allow ? Allow(ACol, ARow) : TStringGrid::AllowSelectCell(ACol, ARow);
  }
  TInplaceEdit* CreateEditor() override {
    Log.push_back("CreateEditor");
    return new TProbeEdit(this);
  }
  void SetEditText(Integer ACol, Integer ARow, const String& Value) override;
  bool CanModifyCell() override { return Modifiable; }
  bool AcceptsEditorKey(Char Key) override { return Accepts ? Accepts(Key) : true; }
  void TopLeftMoved() override { Log.push_back("TopLeftMoved"); }
  // The notifications, with what the grid holds when they come.
  void GridSizeUpdated(Integer OldCols, Integer OldRows) override {
    Log.push_back("GridSizeUpdated " + std::to_string(OldCols) + "," + std::to_string(OldRows) + " now " +
                  std::to_string(ColCount()) + "," + std::to_string(RowCount()));
  }
  void ColumnWidthsUpdated() override { Log.push_back("ColumnWidthsUpdated " + std::to_string(ColWidths(2))); }
  void RowHeightsUpdated() override { Log.push_back("RowHeightsUpdated " + std::to_string(RowHeights(1))); }
  void RowsWerePermuted(const std::vector<Integer>& Source) override {
    Log.push_back("RowsWerePermuted " + std::to_string(Source.size()));
    TStringGrid::RowsWerePermuted(Source);
  }
  void RowsWereMoved(Integer FromIndex, Integer Count, Integer ToIndex) override {
    Log.push_back("RowsWereMoved " + std::to_string(FromIndex) + "," + std::to_string(Count) + "," +
                  std::to_string(ToIndex));
    TStringGrid::RowsWereMoved(FromIndex, Count, ToIndex);
  }
  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override {
    Drawn.push_back({ACol, ARow, AState, ARect});
    TStringGrid::DrawCell(ACol, ARow, ARect, AState);
  }
};

class GridFixture : public UiFixture {
 protected:
  void SetUp() override;

  // A probe grid on a fresh form, without border, with the client size
  // given, ColCount x RowCount cells.
  TProbeGrid* makeGrid(Integer width = 400, Integer height = 200, Integer cols = 5, Integer rows = 5);
  // The centre of a cell, in the grid's client coordinates.
  TPoint centre(TCustomGrid* g, Integer col, Integer row);
  // Log entries that start with a prefix.
  static std::vector<std::string> only(const std::vector<std::string>& log, const std::string& prefix);

  TForm* form = nullptr;
};

std::string Narrow(const String& s);
