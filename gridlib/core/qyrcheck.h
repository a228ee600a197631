// The cell checker a grid consults (its CellChecker): five published flags,
// all false at creation, and four virtuals a descendant overrides. The base
// returns every text unchanged and does nothing before or after a check.
//
// The editors library's units use the class from here: the grid checks its
// cells with it, and the grid cannot depend on the editors.
#pragma once

#include "platform/core/Components.h"

class TVynStringGridCheck : public TComponent {
  DECLARE_CLASS(TVynStringGridCheck, TComponent)
 public:
  explicit TVynStringGridCheck(TComponent* AOwner) : TComponent(AOwner) {}

  // The text the cell gets when the grid marks it as wrong.
  virtual String MarkError(Integer ACol, Integer ARow, const String& Value);
  // The text the cell gets when the grid corrects it.
  virtual String Correct(Integer ACol, Integer ARow, const String& Value);
  // Before and after an explicit check of a range.
  virtual void StartCheck();
  virtual void StopCheck();

  bool GotoCell() const { return FGotoCell; }
  void SetGotoCell(bool V) { FGotoCell = V; }
  bool AutoCorrect() const { return FAutoCorrect; }
  void SetAutoCorrect(bool V) { FAutoCorrect = V; }
  bool AutoMarkError() const { return FAutoMarkError; }
  void SetAutoMarkError(bool V) { FAutoMarkError = V; }
  bool UseCorrect() const { return FUseCorrect; }
  void SetUseCorrect(bool V) { FUseCorrect = V; }
  bool UseMarkError() const { return FUseMarkError; }
  void SetUseMarkError(bool V) { FUseMarkError = V; }

 private:
  bool FGotoCell = false;
  bool FAutoCorrect = false;
  bool FAutoMarkError = false;
  bool FUseCorrect = false;
  bool FUseMarkError = false;
};
