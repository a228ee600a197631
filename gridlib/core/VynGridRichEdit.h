// The grid's hidden rich edit: the one that turns rich-text cells into
// their plain text, measures them and draws them (DrawRichTextCell). Its
// owner must be a TVynStringGrid (anything else raises EInvalidOperation
// "TVynRichEdit needs a TVynStringGrid owner").
//
// Size requests (EN_REQUESTRESIZE, asked for by its event mask): the grid's
// own rich edit keeps the requested width and height in ReqWidth and
// ReqHeight; then the platform's handling runs. The in-place half (growing
// the row while typing, focus and keys) belongs to editing.
#pragma once

#include "platform/ui/ComCtrls.h"

class TVynStringGrid;

class TVynRichEdit : public TRichEdit {
  DECLARE_CLASS(TVynRichEdit, TRichEdit)
 public:
  explicit TVynRichEdit(TComponent* AOwner);
  // Makes the window again (the document stays).
  void ReCreate();
  void Lock() { FLocked = true; }
  void Unlock() { FLocked = false; }
  bool Locked() const { return FLocked; }
  Integer ReqWidth() const { return FReqWidth; }
  Integer ReqHeight() const { return FReqHeight; }

 protected:
  void RequestSize(const TRect& Rect) override;

 private:
  TVynStringGrid* FGrid;
  Integer FReqWidth = 0;
  Integer FReqHeight = 0;
  bool FLocked = false;
};
