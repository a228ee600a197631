// The print preview of a rich edit: TqxRtfPreviewForm (its layout in
// qxrtfprintpreview.layout) shows the text page by page as Print prints
// it, one page at a time.
//
// What callers rely on:
// - Preview(RichEdit) raises EAssertionFailed "Assertion failure" for nil;
//   otherwise it makes the window (owner the application), shows it
//   modally and frees it, on failure too.
// - The pages are counted once, on the first page shown: each page keeps
//   only its character range; only the page on screen is kept as a
//   picture (FMetafile), formatted for the current printer with the rich
//   edit's header and footer (whose events fire for every page formatted,
//   while counting too) and drawn scaled into a white page.
// - An empty text has no pages: the spin edit's maximum is 0 and the blank
//   page shows (index -1 reads no page entry).
// - The window opens at "Fit Width" on page 1. A fixed zoom shows the
//   printer page at screen resolution times the zoom, plus 4 pixels.
//   A resize lays out again only at "Fit Width" and "Whole Page".
// - Page Up and Page Down step the page within 1..NumPages; Up and Down
//   scroll the page.
// - Print asks for the range (pages 1..NumPages) and prints it through
//   the rich edit's Print with Patch[8]/Patch[9], which are 0 again
//   afterwards on every path.
// - The page list is not counted again when the printer changes while the
//   window is open.
#pragma once

#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/RichEdit.h"

class TLabel;
class TMetafile;
class TPaintBox;
class TPrintDialog;
class TToolBar;
class TToolButton;
class TqxCustomRichEdit;
class TqxDBComboBox;
class TqxDBSpinEdit;

class TqxRtfPreviewForm : public TForm {
  DECLARE_CLASS(TqxRtfPreviewForm, TForm)
  DECLARE_MESSAGE_MAP
 public:
  explicit TqxRtfPreviewForm(TComponent* AOwner);
  // Detaches the paint handler before the picture goes.
  ~TqxRtfPreviewForm() override;

  static void Preview(TqxCustomRichEdit* RichEdit);
  // Takes the rich edit (not owned), lays the page out and shows page 1.
  void Initialize(TqxCustomRichEdit* RichEdit);

  // ---- Pages ----
  // Counts the pages into FPages (TotalPages of the rich edit after every
  // round); the cursor, NumPages and the spin edit's maximum are set on
  // every path.
  void CountPages();
  // Formats page Index into FMetafile (drawn when Render) and answers the
  // first character of the next page.
  Integer FormatPage(Integer Index, bool Render);
  // Index -1 (no pages) shows the blank page.
  void ShowPage(Integer Index);
  // Places and sizes the paint box for the chosen zoom.
  void LayoutPage();
  // Draws FMetafile scaled to keep its proportions into Rect.
  void DrawScaled(TCanvas* Canvas, const TRect& Rect);

  // ---- Handlers wired by name ----
  void FormShow(TObject* Sender);
  void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void zoomComboChange(TObject* Sender);
  void qxDBSpinEdit1Change(TObject* Sender);
  void ScrollBox1Resize(TObject* Sender);
  void PaintBox1Paint(TObject* Sender);
  void ToolButton2Click(TObject* Sender);
  void ToolButton5Click(TObject* Sender);

  // ---- Published components (made by the layout) ----
  TToolBar* ToolBar1 = nullptr;
  TToolButton* ToolButton2 = nullptr;
  TqxDBComboBox* zoomCombo = nullptr;
  TToolButton* ToolButton5 = nullptr;
  TLabel* Label1 = nullptr;
  TqxDBSpinEdit* qxDBSpinEdit1 = nullptr;
  TScrollBox* ScrollBox1 = nullptr;
  TPaintBox* PaintBox1 = nullptr;
  TPrintDialog* PrintDialog = nullptr;

  Integer NumPages = 0;

 protected:
  void CMDialogKey(TMessage& Message);

  TMetafile* FMetafile = nullptr;
  TqxCustomRichEdit* FRichedit = nullptr;
  std::vector<CHARRANGE> FPages;  // one character range per page
  TRect FPagerect;                // the physical page, twips
  TRect FPrintRect;               // the text's area, twips
  double FZoomFactor = 1.0;
  bool FCounted = false;  // the pages were counted
  Integer FWindow = 0;    // how far ahead a page is formatted (FormatPageAhead)

 private:
  // The header and footer of page PageNumber on a page being formatted.
  void DrawHeaderFooter(TCanvas* Canvas, Integer PageNumber);
  // Grows FPages so that Index has an entry.
  void EnsurePage(Integer Index);
  // The zoom list's chosen value ("FitWidth", "WholePage" or a percentage).
  String ZoomValue();
};

namespace qxrichtext {
// Registers the preview's class with its published components and
// handlers (InitializeQxRichText calls it).
void RegisterPreviewClasses();
}  // namespace qxrichtext
