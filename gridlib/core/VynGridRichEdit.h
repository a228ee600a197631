// The grid's rich edits: the hidden one that turns rich-text cells into
// their plain text, measures them and draws them (DrawRichTextCell), and
// the one that edits a rich-text cell in place (InplaceRichEdit). Its
// owner must be a TVynStringGrid (anything else raises EInvalidOperation
// "TVynRichEdit needs a TVynStringGrid owner").
//
// Size requests (EN_REQUESTRESIZE, asked for by its event mask): the grid's
// conversion edit keeps the requested width and height in ReqWidth and
// ReqHeight. The in-place edit without a window goes no further. With the
// grid's SizeWhileTyping.Height, an unlocked in-place edit asking for more
// than its row's height grows (editor: the height asked + 4; row: + 5) as
// long as the cell's top plus the height asked stays inside the grid.
// Then the platform's handling runs.
//
// Sub- and superscript: the selection's vertical offset 0, -40 or +40
// twips (EM_SETCHARFORMAT and EM_GETCHARFORMAT with CFM_OFFSET); IsSel...
// answer for the selection's first character.
//
// In place: losing the focus to the grid ends the edit (HideInplaceEdit),
// except while the grid moves the focus itself (InvokedFocusChange), when
// the loss is not handled at all; Up and Down, when the grid has neither
// WordWrap nor MultilineCells, give the focus back to the grid and move
// between cells there (the base grid's KeyDown).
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
  void SelNormal();
  void SelSubscript();
  void SelSuperscript();
  bool IsSelNormal();
  bool IsSelSubscript();
  bool IsSelSuperscript();

 protected:
  void RequestSize(const TRect& Rect) override;
  void WndProc(TMessage& Message) override;

 private:
  friend class TVynStringGrid;
  TVynStringGrid* FGrid;
  Integer FReqWidth = 0;
  Integer FReqHeight = 0;
  bool FLocked = false;
  // The cell text CellToRich loaded last (RichToString gives it back
  // while the edit is unchanged and nothing else was loaded since).
  String FCellText;
  bool FFromCell = false;
  void SetSelOffset(LONG Offset);
  LONG SelOffset();
  // On a size request of the in-place editor: its row grown to the asked
  // height, while the row still fits in the grid.
  void GrowInplaceRow(const TRect& Rect);
  // False: the focus loss is not handled at all.
  bool LosingFocus(HWND To);
  void ArrowToGrid(Word Key);
};
