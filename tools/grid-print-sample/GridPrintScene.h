// The print sample's scene, shared by the sample and its screen test: a
// form with a grid of Chinese customer rows (150 rows under a fixed header
// row and column, title, page numbers, repeated header) and, beside it, a
// TImage holding the print preview of page 2 drawn at 40 dpi (a whole A4
// page in kPreviewW x kPreviewH pixels) at (kPreviewLeft, kPreviewTop).
#pragma once

#include "gridlib/core/VynGridTypes.h"
#include "platform/ui/Forms.h"

namespace gridprintsample {

constexpr int kPreviewW = 331, kPreviewH = 468;
constexpr int kPreviewLeft = 380, kPreviewTop = 10;

// The grid's customers and print settings.
void FillCustomers(TVynStringGrid* g);
// Page 2 of the grid's preview on a white bitmap of the preview's size.
void DrawPreview(TVynStringGrid* g, TBitmap* b);
// The form, not shown.
TForm* BuildPreviewForm();

}  // namespace gridprintsample
