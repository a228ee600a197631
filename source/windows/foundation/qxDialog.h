// The base of the library's non-visual dialog components (locate, lookup,
// filter, record view). Execute and GetPrimaryDataSet are what every
// dialog answers; the base bodies raise EAbstractError ("Abstract Error"),
// so a descendant that overrides only one of them still works.
#pragma once

#include "platform/core/Components.h"

class TDataSet;

class TqxCustomDialog : public TComponent {
  DECLARE_CLASS(TqxCustomDialog, TComponent)
 public:
  explicit TqxCustomDialog(TComponent* AOwner) : TComponent(AOwner) {}

  // Runs the dialog; each descendant says what True means.
  virtual bool Execute();
  // The data set the dialog works on (nil when none).
  virtual TDataSet* GetPrimaryDataSet();
};

using TqxCustomDialogEvent = TEvent<void(TqxCustomDialog* Dialog)>;
