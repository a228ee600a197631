// A form owning a string grid, driven through the headless window layer,
// and a probe grid that records the virtuals the grid calls.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gridlib/core/VynGrid.h"
#include "platform/graphics/Gdi.h"
#include "tests/support_ui/UiFixture.h"

// Records what painting and the base grid ask of a descendant.
class TProbeVynGrid : public TVynStringGrid {
  DECLARE_CLASS(TProbeVynGrid, TVynStringGrid)
 public:
  explicit TProbeVynGrid(TComponent* AOwner) : TVynStringGrid(AOwner) {}
  std::vector<std::string> Log;
  struct Drawn {
    Integer Col, Row;
    TRect Rect;
  };
  std::vector<Drawn> Contents;
  // A colour GetVisualProperties then gives every cell (clNone: none).
  TColor Brush = clNone;
  bool BordersOn = false;

  using TBaseGrid::CalcCellRect;
  using TBaseGrid::FNormalRowCount;
  using TBaseGrid::GetCellObject;
  using TBaseGrid::GetCellsDirect;
  using TBaseGrid::GetObjectsDirect;
  using TBaseGrid::HasCellProperties;
  using TBaseGrid::SelectionStyle;
  using TBaseGrid::SetCellObject;
  using TBaseGrid::SetCellsDirect;
  using TBaseGrid::SetGraphicObject;
  using TBaseGrid::SetObjectsDirect;
  using TBaseGrid::SetSelectionStyle;
  using TVynStringGrid::DoInsertRows;
  using TVynStringGrid::DoRemoveRows;
  using TVynStringGrid::GetDefaultCellStyle;
  using TVynStringGrid::GetEditText;
  using TVynStringGrid::GetNodeIndent;
  using TVynStringGrid::HasNodes;
  using TVynStringGrid::IsFixed;
  using TVynStringGrid::RemoveRowBlock;
  using TVynStringGrid::SetEditText;

  // Public: tests ask it for any cell.
  void GetVisualProperties(Integer ACol, Integer ARow, TGridDrawState& AState, bool Print, bool Select, bool Remap,
                           TBrush* ABrush, TColor& AColorTo, TColor& AMirrorColor, TColor& AMirrorColorTo, TFont* AFont,
                           TAlignment& HAlign, TVAlignment& VAlign, bool& WordWrap,
                           TCellGradientDirection& GradientDirection) override {
    TVynStringGrid::GetVisualProperties(ACol, ARow, AState, Print, Select, Remap, ABrush, AColorTo, AMirrorColor,
                                        AMirrorColorTo, AFont, HAlign, VAlign, WordWrap, GradientDirection);
    if (Brush != clNone) ABrush->SetColor(Brush);
  }

 protected:
  void DrawCellContent(TCanvas* Canvas, Integer ACol, Integer ARow, const TRect& ARect,
                       TGridDrawState AState) override {
    Contents.push_back({ACol, ARow, ARect});
    TVynStringGrid::DrawCellContent(Canvas, ACol, ARow, ARect, AState);
  }
  bool HasCellBorders() override { return BordersOn; }
  void CellTextChanged(Integer ACol, Integer ARow) override {
    Log.push_back("changed " + std::to_string(ACol) + "," + std::to_string(ARow));
    TVynStringGrid::CellTextChanged(ACol, ARow);
  }
};

// Runs a lambda for an event of any signature; keep it while the event may
// fire.
template <class E>
class THandler;
template <class... A>
class THandler<TEvent<void(A...)>> : public TObject {
 public:
  explicit THandler(std::function<void(A...)> F) : f_(std::move(F)) {}
  void Call(A... a) { f_(a...); }

 private:
  std::function<void(A...)> f_;
};
template <class E, class F>
std::unique_ptr<THandler<E>> Handle(E& Event, F Body) {
  auto h = std::make_unique<THandler<E>>(std::move(Body));
  Event = E(h.get(), &THandler<E>::Call);
  return h;
}

class CoreFixture : public UiFixture {
 protected:
  void SetUp() override;
  // A probe grid on a fresh form (parent and owner), not shown.
  TProbeVynGrid* makeGrid(Integer cols = 5, Integer rows = 10, Integer width = 400, Integer height = 250);
  // The same with the text "c,r" in every cell (c, r).
  TProbeVynGrid* makeFilled(Integer cols, Integer rows);
  // A probe grid without scroll bars on its form, shown and painted.
  TProbeVynGrid* shown(Integer cols = 5, Integer rows = 6, Integer width = 400, Integer height = 200);
  // Invalidates the grid and lets it paint.
  void repaint(TControl* g);
  // Every call of one paint of the grid into a recording DC.
  static std::vector<TGdiRecord> allCalls(TProbeVynGrid* g);
  TForm* form = nullptr;
};

std::string Text(const String& s);
