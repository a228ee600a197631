// The grid's clipboard under test: a grid that records what it reports
// (changed cells, modified-row calls with the copy's corner), the headless
// clipboard standing in for another program, and the clipboard's raw blocks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/clipboard/ClipboardBackend.h"

class TClipProbeGrid : public TFileProbeGrid {
  DECLARE_CLASS(TClipProbeGrid, TFileProbeGrid)
 public:
  explicit TClipProbeGrid(TComponent* AOwner) : TFileProbeGrid(AOwner) {}
  struct TMark {
    TPoint TopLeft;
    TRect R;
  };
  std::vector<TMark> Marks;
  std::vector<TGridRect> Changed;
  using TVynStringGrid::PasteFunc;

 protected:
  void MarkRowsModified(const TPoint& TopLeft, const TRect& R, TClipOperation Op) override;
  void CellsChanged(TGridRect R) override;
};

// Runs a lambda for an event; keep it while the event may fire.
template <class E>
class TClipHandler;
template <class... A>
class TClipHandler<TEvent<void(A...)>> : public TObject {
 public:
  explicit TClipHandler(std::function<void(A...)> F) : f_(std::move(F)) {}
  void Call(A... a) { f_(a...); }

 private:
  std::function<void(A...)> f_;
};
template <class E, class F>
std::unique_ptr<TClipHandler<E>> OnEvent(E& Event, F Body) {
  auto h = std::make_unique<TClipHandler<E>>(std::move(Body));
  Event = E(h.get(), &TClipHandler<E>::Call);
  return h;
}

class ClipboardFixture : public ServicesFixture {
 protected:
  void SetUp() override;
  // An editable grid of that size whose cells (0,0).. hold the rows given.
  TClipProbeGrid* makeClipGrid(Integer cols, Integer rows, const std::vector<std::vector<String>>& cells = {});
  // Another program's clipboard: text, and named blocks of bytes.
  static void PutExternal(const std::string& Utf8Text, const std::vector<std::pair<String, std::string>>& Named = {});
  // The bytes of a named format's block as the clipboard holds it ("" when
  // there is none).
  static std::string NamedBlock(const String& Name);
  static std::string AsUtf8(const String& s);
  // Cells of real column Col that the grid counts as fixed, so no paste or
  // cut may write them.
  std::unique_ptr<TClipHandler<TIsFixedCellEvent>> LockCells(TVynStringGrid* g, std::vector<TPoint> Cells);
};
