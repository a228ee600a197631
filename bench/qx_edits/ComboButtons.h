// The buttons the embedded-button cases make, shared by bench_qx_edits (their
// time) and bench_qx_edits_memory (their heap): a shown headless form, a
// two-cell glyph strip, and kButtons buttons of a class made, painted once
// and freed.
#pragma once

#include <memory>
#include <vector>

#include "bench/support/HeadlessForm.h"
#include "platform/ui/Buttons.h"
#include "source/windows/foundation/Qxintl.h"

namespace combobuttons {

constexpr int kButtons = 1000;

inline TForm* Holder() {
  static TForm* holder = [] {
    RegisterUiClasses();
    InitializeQxIntl();
    return headlessform::MakeForm(800, 600);
  }();
  return holder;
}

// A two-cell strip of Side x Side cells: a dark square on white, the
// disabled cell grey.
inline std::unique_ptr<TBitmap> Strip(int Side) {
  auto b = std::make_unique<TBitmap>();
  b->SetSize(2 * Side, Side);
  TCanvas* c = b->Canvas();
  c->Brush()->SetColor(clWhite);
  c->FillRect(TRect{0, 0, 2 * Side, Side});
  c->Brush()->SetColor(clNavy);
  c->FillRect(TRect{3, 3, Side - 3, Side - 3});
  c->Brush()->SetColor(clGray);
  c->FillRect(TRect{Side + 3, 3, 2 * Side - 3, Side - 3});
  return b;
}

// Makes kButtons controls of class B on the form with the two glyphs in
// turn and paints them once; Shown runs while they are shown, then they are
// freed.
template <class B, class F>
void MakeAndPaint(TForm* Form, TBitmap* Small, TBitmap* Large, F Shown) {
  std::vector<B*> buttons;
  buttons.reserve(kButtons);
  for (int i = 0; i < kButtons; ++i) {
    auto* b = new B(Form);
    b->SetBounds((i % 40) * 20, (i / 40) * 24, 20, 24);
    b->SetGlyph(i % 2 ? Large : Small);
    b->SetParent(Form);
    buttons.push_back(b);
  }
  Form->Repaint();
  Shown();
  for (B* b : buttons) b->Free();
}

}  // namespace combobuttons
