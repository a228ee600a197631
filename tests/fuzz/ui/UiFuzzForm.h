// For the window layer's fuzz targets: the layer made ready once (the
// headless back end, the classes, the fonts loaded so that the first text
// measured does not count against the first input), and the form the
// target's windows stand on, its window procedure hooked by an owner
// object with a Saved procedure and a Proc.
#pragma once

#include <cstdlib>

#include "platform/graphics/GdiText.h"
#include "platform/ui/Forms.h"

namespace uifuzz {

inline void PrepareWindowLayer() {
  setenv("FERROWICK_UI", "headless", 0);
  RegisterUiClasses();
  HDC dc = CreateCompatibleDC(nullptr);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  DeleteDC(dc);
}

// Made once (owned by nobody, so that nothing else frees it), shown again
// when hidden.
template <class TOwner>
TForm* OwnerForm(TOwner*& Owner, Integer Width, Integer Height) {
  static TOwner owner;
  static TForm* form = [&] {
    TForm* f = TForm::CreateNew<TForm>(nullptr);
    f->SetBounds(10, 10, Width, Height);
    owner.Saved = f->WindowProc;
    f->WindowProc = TWndMethod(&owner, &TOwner::Proc);
    return f;
  }();
  if (!form->Visible() || !IsWindowVisible(form->Handle())) form->Show();
  Owner = &owner;
  return form;
}

}  // namespace uifuzz
