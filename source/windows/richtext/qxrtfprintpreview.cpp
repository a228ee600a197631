/*
 * The print preview for a rich edit lays the text out on printer pages, renders one page at a time
 * into a metafile, and paints that metafile scaled into a paint box inside a scroll box. Preview
 * creates the form, and Initialize resets the page table so that the first ShowPage runs
 * CountPages. CountPages records each page's character range by formatting pages without rendering
 * them. ShowPage renders the chosen page through FormatPage and repaints. The zoom combo and
 * scroll box resizes drive LayoutPage, the spin edit picks the page, and printing passes the
 * chosen page range through Patch elements 8 and 9.
 */
#include "source/windows/richtext/qxrtfprintpreview.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/ImgList.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Printers.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/edits/Qxdbcomb.h"
#include "source/windows/foundation/Qxdbspin.h"
#include "source/windows/richtext/qxriched.h"
#include "source/windows/richtext/qxrichedInternal.h"
#include "source/windows/richtext/qxrichedPrintInternal.h"

using namespace qxrichtext;

namespace {

// Records each component field and event handler under its name in the form's class info.
void PublishPreviewForm(TClassInfo& ci) {
  using F = TqxRtfPreviewForm;
  TClassBuilder<F> b(ci);
  b.Field(u"ToolBar1", &F::ToolBar1);
  b.Field(u"ToolButton2", &F::ToolButton2);
  b.Field(u"zoomCombo", &F::zoomCombo);
  b.Field(u"ToolButton5", &F::ToolButton5);
  b.Field(u"Label1", &F::Label1);
  b.Field(u"qxDBSpinEdit1", &F::qxDBSpinEdit1);
  b.Field(u"ScrollBox1", &F::ScrollBox1);
  b.Field(u"PaintBox1", &F::PaintBox1);
  b.Field(u"PrintDialog", &F::PrintDialog);
  b.Method(u"FormShow", &F::FormShow);
  b.Method(u"FormKeyDown", &F::FormKeyDown);
  b.Method(u"zoomComboChange", &F::zoomComboChange);
  b.Method(u"qxDBSpinEdit1Change", &F::qxDBSpinEdit1Change);
  b.Method(u"ScrollBox1Resize", &F::ScrollBox1Resize);
  b.Method(u"PaintBox1Paint", &F::PaintBox1Paint);
  b.Method(u"ToolButton2Click", &F::ToolButton2Click);
  b.Method(u"ToolButton5Click", &F::ToolButton5Click);
}

// The zoom list: display text, tab, value.
const Char* const kZooms[] = {u"500%\t500",  u"200%\t200",  u"100%\t100",           u"75%\t75",
                              u"50%\t50",    u"Fit Width\tFitWidth", u"Whole Page\tWholePage"};
// Index of "Fit Width" in kZooms, the entry FormShow selects.
constexpr Integer kFitWidthEntry = 5;

// Gives 96 when there is no Screen and never less than 1, so callers can divide by it.
Integer ScreenPpi() { return Screen ? std::max(1, Screen->PixelsPerInch()) : 96; }

}  // namespace

void qxrichtext::RegisterPreviewClasses() {
  RegisterUiClasses();
  RegisterDialogClasses();
  RegisterComboBoxClasses();
  RegisterClasses({TqxRtfPreviewForm::StaticClass(), TPrintDialog::StaticClass(), TToolBar::StaticClass(),
                   TToolButton::StaticClass(), TPaintBox::StaticClass(), TqxDBSpinEdit::StaticClass()});
}

IMPLEMENT_CLASS_WITH(TqxRtfPreviewForm, TForm, PublishPreviewForm)

BEGIN_MESSAGE_MAP(TqxRtfPreviewForm)
  MESSAGE_HANDLER(CM_DIALOGKEY, CMDialogKey)
END_MESSAGE_MAP

TqxRtfPreviewForm::TqxRtfPreviewForm(TComponent* AOwner) : TForm(AOwner) {}

// Detaches the paint handler before the metafile is deleted, so a paint during teardown cannot
// reach it.
TqxRtfPreviewForm::~TqxRtfPreviewForm() {
  if (PaintBox1) PaintBox1->OnPaint = nullptr;
  delete FMetafile;
  FMetafile = nullptr;
}

void TqxRtfPreviewForm::Preview(TqxCustomRichEdit* RichEdit) {
  // A null rich edit raises EAssertionFailed; TFreePtr frees the form once ShowModal returns.
  if (!RichEdit) throw EAssertionFailed(u"Assertion failure");
  TFreePtr<TqxRtfPreviewForm> form(Create<TqxRtfPreviewForm>(Application));
  form->Initialize(RichEdit);
  form->ShowModal();
}

void TqxRtfPreviewForm::Initialize(TqxCustomRichEdit* RichEdit) {
  if (!FMetafile) FMetafile = new TMetafile;
  // An image list is built only when the toolbar has none; the form owns it, and clFuchsia pixels
  // of the strip become transparent.
  if (ToolBar1 && !ToolBar1->Images()) {
    auto* images = new TImageList(this);
    TFreePtr<TBitmap> strip(new TBitmap);
    strip->LoadFromResourceName(0, u"RichEditButtonIcons");
    images->AddMasked(strip.get(), clFuchsia);
    ToolBar1->SetImages(images);
  }
  FRichedit = RichEdit;
  // Starts with 256 empty ranges and clears FCounted, so the next ShowPage counts the pages again.
  FPages.assign(256, CHARRANGE{});
  FCounted = false;
  LayoutPage();
  ShowPage(0);
}

// Refills the zoom list each time the form is shown and selects Fit Width before laying out.
void TqxRtfPreviewForm::FormShow(TObject*) {
  TStrings* items = zoomCombo->Items();
  items->Clear();
  for (const Char* z : kZooms) items->Add(z);
  zoomCombo->SetItemIndex(kFitWidthEntry);
  LayoutPage();
  if (ScrollBox1->CanFocus()) ScrollBox1->SetFocus();
  // The caption is replaced only when the rich edit supplies a non-empty one.
  if (FRichedit && !FRichedit->PrintPreviewCaption().empty()) SetCaption(FRichedit->PrintPreviewCaption());
}

// ---- Pages ----

void TqxRtfPreviewForm::EnsurePage(Integer Index) {
  // Grows 32 entries past the requested index: index 256 of a 256-entry table gives 288 entries.
  if (Index >= static_cast<Integer>(FPages.size())) FPages.resize(static_cast<std::size_t>(Index) + 32, CHARRANGE{});
}

void TqxRtfPreviewForm::CountPages() {
  const TPrinterPage p = ReadPrinterPage(Printer()->Handle());
  // Page size in twips is pixels times 1440 over dpi: 4960 pixels at 600 dpi gives 11904.
  FPagerect = TRect{0, 0, MulDiv(p.Width, 1440, p.DpiX), MulDiv(p.Height, 1440, p.DpiY)};
  FPrintRect = PrintArea(FRichedit, p);
  Integer n = 0;
  TBusyCursor busy;
  try {
    const Integer length = TextLength(FRichedit);
    Integer start = 0;
    while (start < length) {
      EnsurePage(n);
      FPages[n] = CHARRANGE{start, length};
      // Each pass asks the control for the first character after page n. With start 0, length 5000
      // and next 1800, page 0 covers 0..1799 and counting resumes at 1800.
      const Integer next = FormatPage(n, false);
      if (next > start) {
        FPages[n].cpMax = next - 1;
        ++n;
        start = next;
      } else {
        // When the control makes no progress, the loop ends without counting that page, so it
        // cannot spin forever.
        start = length;
      }
      qxrichtext::TRichEditCompanions::SetTotalPages(*FRichedit, n);
    }
  } catch (...) {
    // On failure the pages counted so far stay, and FCounted is set so later ShowPage calls do not
    // retry; the error is rethrown.
    FCounted = true;
    NumPages = n;
    qxDBSpinEdit1->SetMaxValue(n);
    throw;
  }
  FCounted = true;
  NumPages = n;
  qxDBSpinEdit1->SetMaxValue(n);
}

Integer TqxRtfPreviewForm::FormatPage(Integer Index, bool Render) {
  TPrinter* printer = Printer();
  HDC reference = printer->Handle();
  const TPrinterPage p = ReadPrinterPage(reference);
  FMetafile->Clear();
  // Metafile size is in hundredths of a millimetre: 4960 pixels at 600 dpi gives 20997.
  FMetafile->SetMMWidth(MulDiv(printer->PageWidth(), 2540, p.DpiX));
  FMetafile->SetMMHeight(MulDiv(printer->PageHeight(), 2540, p.DpiY));
  Integer next = 0;
  {
    TMetafileCanvas canvas(FMetafile, reference);
    canvas.Brush()->SetColor(clWhite);
    canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas.FillRect(TRect{0, 0, printer->PageWidth(), printer->PageHeight()});
    // The page number handed to the header and footer is the spin edit's value, not Index + 1.
    DrawHeaderFooter(&canvas, static_cast<Integer>(qxDBSpinEdit1->Value()));
    // An index outside the table leaves only the white page with header and footer, and the result
    // stays 0.
    if (Index >= 0 && Index < static_cast<Integer>(FPages.size())) {
      FORMATRANGE range{};
      range.hdc = canvas.Handle();
      range.hdcTarget = reference;
      range.rc = RECT{FPrintRect.Left, FPrintRect.Top, FPrintRect.Right, FPrintRect.Bottom};
      range.rcPage = RECT{FPagerect.Left, FPagerect.Top, FPagerect.Right, FPagerect.Bottom};
      // An entry keeps its last position; the control takes the position
      // after it.
      range.chrg = CHARRANGE{FPages[Index].cpMin, FPages[Index].cpMax + 1};
      // Renders into the metafile only when Render is set; either way it answers the position
      // after the page.
      next = FormatPageAhead(FRichedit, range, Render, FWindow);
    }
  }
  return next;
}

void TqxRtfPreviewForm::DrawHeaderFooter(TCanvas* Canvas, Integer PageNumber) {
  TPrinter* printer = Printer();
  const TPrinterPage p = ReadPrinterPage(printer->Handle());
  const TRect r = PrintArea(FRichedit, p);
  auto px = [&](Integer Twips) { return TwipsToPixels(Twips, p.DpiX); };
  // The font of a header or footer at the printer's resolution, "Arial"
  // where the printer lacks its face.
  auto useFont = [&](TqxRTFHeaderFooter* Part) {
    Canvas->Font()->Assign(Part->Font());
    TStrings* fonts = printer->Fonts();
    if (fonts && fonts->IndexOf(Canvas->Font()->Name()) < 0) Canvas->Font()->SetName(u"Arial");
    // Scales the point size from screen to printer resolution: size 10 at 96 ppi and 600 dpi
    // becomes 10 * 600 / 96 = 62.
    Canvas->Font()->SetSize(Canvas->Font()->Size() * p.DpiX / ScreenPpi());
  };
  auto part = [&](TqxRTFHeaderFooter* Part, const TRect& Box, bool Header) {
    String left = Part->LeftText(), center = Part->CenterText(), right = Part->RightText();
    bool doDefault = true;
    // The rich edit's event may change the three texts or clear doDefault to draw the part itself.
    if (Header)
      FRichedit->DoPrintHeader(Box, PageNumber, left, center, right, doDefault);
    else
      FRichedit->DoPrintFooter(Box, PageNumber, left, center, right, doDefault);
    useFont(Part);
    // Twips become pixels at the horizontal resolution in both directions.
    if (doDefault) DrawHeaderFooterTexts(Canvas, Box, Header, left, center, right, Part->LineSeparator(), p.DpiX, p.DpiX);
  };
  TqxRTFHeaderFooter* header = FRichedit->PrintHeader();
  // The header box spans the print area horizontally, from VertMargin inches below the page top
  // (less the unprintable offset) down to the print area's top.
  const TRect h{px(r.Left), static_cast<Integer>(p.DpiY * header->VertMargin()) - p.OffsetY, px(r.Right), px(r.Top)};
  part(header, h, true);
  TqxRTFHeaderFooter* footer = FRichedit->PrintFooter();
  const double base = p.Height - p.DpiY * footer->VertMargin();
  // The footer box ends VertMargin inches above the page bottom, less OffsetY, and is 720 twips
  // high: with Height 6600, DpiY 600 and margin 0.5, base is 6300 and the top is 6000 at DpiX 600.
  const TRect f{px(r.Left), static_cast<Integer>(base - px(720)), px(r.Right), static_cast<Integer>(base - p.OffsetY)};
  part(footer, f, false);
}

void TqxRtfPreviewForm::ShowPage(Integer Index) {
  if (Index >= 0) EnsurePage(Index);
  if (!FCounted) CountPages();
  // A page at or past NumPages is drawn as a blank page with header and footer only.
  FormatPage(Index < NumPages ? Index : -1, true);
  // EM_FORMATRANGE with a zero lParam releases the formatting data the control cached while
  // formatting.
  FRichedit->Perform(EM_FORMATRANGE, 0, 0);
  PaintBox1->Invalidate();
}

void TqxRtfPreviewForm::qxDBSpinEdit1Change(TObject*) {
  if (!FRichedit) return;
  // The spin edit counts pages from 1 and the table from 0.
  ShowPage(static_cast<Integer>(qxDBSpinEdit1->Value()) - 1);
}

// ---- Layout on screen ----

String TqxRtfPreviewForm::ZoomValue() {
  const Integer i = zoomCombo ? zoomCombo->ItemIndex() : -1;
  if (i < 0 || i >= static_cast<Integer>(std::size(kZooms))) return String();
  const String entry = kZooms[i];
  // Answers the text after the tab, such as "75" or "FitWidth"; empty when nothing is selected.
  return entry.substr(entry.find(u'\t') + 1);
}

void TqxRtfPreviewForm::zoomComboChange(TObject*) {
  const String z = ZoomValue();
  // Fit Width and Whole Page leave FZoomFactor at the last fixed zoom.
  if (!z.empty() && z != u"FitWidth" && z != u"WholePage") FZoomFactor = StrToInt(z) / 100.0;
  LayoutPage();
}

void TqxRtfPreviewForm::LayoutPage() {
  TControlScrollBar* vert = ScrollBox1->VertScrollBar();
  TControlScrollBar* horz = ScrollBox1->HorzScrollBar();
  // The vertical position is moved to 0 while the box is resized and restored afterwards.
  const Integer saved = vert->Position();
  vert->SetPosition(0);
  TPrinter* printer = Printer();
  const TPrinterPage p = ReadPrinterPage(printer->Handle());
  const Integer pw = std::max(1, printer->PageWidth()), ph = std::max(1, printer->PageHeight());
  const Integer ppi = ScreenPpi();
  // m is a tenth of an inch of screen margin around the page.
  const Integer m = ppi / 10;
  const String zoom = ZoomValue();
  const bool fixed = zoom != u"FitWidth" && zoom != u"WholePage";
  TRect b{m, m, m, m};
  if (zoom == u"FitWidth") {
    // Fit Width takes the box width minus two and a half margins, the scroll thumb and 1 pixel;
    // the height keeps the page's proportions.
    const Integer w = ScrollBox1->Width() - static_cast<Integer>(m * 2.5 + GetSystemMetrics(SM_CXHTHUMB) + 1);
    b.Right = m + w;
    b.Bottom = m + static_cast<Integer>(static_cast<Int64>(ph) * w / pw);
  } else if (zoom == u"WholePage") {
    const Integer aw = ScrollBox1->Width() - 2 * m, ah = ScrollBox1->Height() - 2 * m;
    const Integer w = static_cast<Integer>(static_cast<Int64>(pw) * ah / ph);
    // Whole Page fits the height first and falls back to fitting the width when the page would be
    // too wide.
    if (w < aw) {
      b.Right = m + w;
      b.Bottom = m + ah;
    } else {
      b.Right = m + aw;
      b.Bottom = m + static_cast<Integer>(static_cast<Int64>(ph) * aw / pw);
    }
  } else {
    // A fixed zoom converts printer pixels to screen pixels: 4960 at 600 dpi, 96 ppi and 100%
    // gives 793, plus a 4-pixel allowance.
    b.Right = m + static_cast<Integer>(static_cast<double>(pw) * ppi / p.DpiX * FZoomFactor) + 4;
    b.Bottom = m + static_cast<Integer>(static_cast<double>(ph) * ppi / p.DpiY * FZoomFactor) + 4;
  }
  PaintBox1->SetBounds(b.Left, b.Top, b.Width(), b.Height());
  // The vertical range leaves 0.15 inch below the page.
  vert->SetRange(static_cast<Integer>(0.15 * ppi) + b.Height() + 4);
  horz->SetRange(m + b.Width() + (fixed ? 4 : 0));
  vert->SetPosition(saved);
}

void TqxRtfPreviewForm::ScrollBox1Resize(TObject*) {
  const String zoom = ZoomValue();
  if (zoom == u"FitWidth" || zoom == u"WholePage") LayoutPage();
}

// ---- Painting ----

void TqxRtfPreviewForm::PaintBox1Paint(TObject*) {
  TCanvas* c = PaintBox1->Canvas();
  TRect r = PaintBox1->ClientRect();
  c->Brush()->SetColor(PaintBox1->Color());
  c->Brush()->SetStyle(TBrushStyle::bsSolid);
  c->FillRect(r);
  // The frame sits one pixel inside the box, and the metafile is drawn one pixel inside the frame.
  r = TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
  if (r.Width() <= 0 || r.Height() <= 0) return;
  c->Pen()->SetColor(clBlack);
  c->Brush()->SetStyle(TBrushStyle::bsClear);
  c->Rectangle(r);
  r = TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
  if (!FMetafile || FMetafile->Empty() || r.Width() <= 0 || r.Height() <= 0) return;
  DrawScaled(c, r);
}

void TqxRtfPreviewForm::DrawScaled(TCanvas* Canvas, const TRect& Rect) {
  if (!Canvas) throw Exception(u"DrawScaled: no canvas");
  if (Rect.Width() <= 0) throw Exception(u"DrawScaled: width cannot be negative");
  if (Rect.Height() <= 0) throw Exception(u"DrawScaled: height cannot be negative");
  if (!FMetafile || FMetafile->Empty() || FMetafile->Width() <= 0 || FMetafile->Height() <= 0) return;
  const double a = static_cast<double>(FMetafile->Width()) / FMetafile->Height();
  const double b = static_cast<double>(Rect.Width()) / Rect.Height();
  TRect dest = Rect;
  // Keeps the metafile's proportions. A page wider than the rectangle fills its width from the
  // top; otherwise it fills the height centred: a ratio of 0.707 in 400x400 gives width 283 at
  // offset 58.
  if (a > b) {
    dest.Bottom = Rect.Top + static_cast<Integer>(std::lround(Rect.Width() / a));
  } else {
    const Integer w = static_cast<Integer>(std::lround(Rect.Height() * a));
    dest.Left = Rect.Left + (Rect.Width() - w) / 2;
    dest.Right = dest.Left + w;
  }
  Canvas->StretchDraw(dest, FMetafile);
}

// ---- Keys and commands ----

void TqxRtfPreviewForm::FormKeyDown(TObject*, Word& Key, TShiftState) {
  TControlScrollBar* vert = ScrollBox1->VertScrollBar();
  switch (Key) {
    // Page Down and Page Up move the spin edit, whose change handler shows the page.
    case VK_NEXT: qxDBSpinEdit1->SetValue(qxDBSpinEdit1->Value() + 1); break;
    case VK_PRIOR: qxDBSpinEdit1->SetValue(qxDBSpinEdit1->Value() - 1); break;
    case VK_UP:
      vert->SetPosition(std::max(1, vert->Position() - vert->Increment()));
      // Clearing Key marks the arrow as handled, which CMDialogKey checks.
      Key = 0;
      break;
    case VK_DOWN:
      vert->SetPosition(std::min(vert->Range(), vert->Position() + vert->Increment()));
      Key = 0;
      break;
    default: break;
  }
}

// The scroll box takes no arrows, so they arrive here as dialog keys: the
// window scrolls with them instead of moving the focus.
void TqxRtfPreviewForm::CMDialogKey(TMessage& Message) {
  Word key = static_cast<Word>(Message.WParam);
  if (key == VK_UP || key == VK_DOWN) {
    FormKeyDown(this, key, {});
    // The dialog key counts as handled only when FormKeyDown consumed it.
    if (key == 0) {
      Message.Result = 1;
      return;
    }
  }
  InheritedMessage(Message);
}

void TqxRtfPreviewForm::ToolButton2Click(TObject*) {
  PrintDialog->SetCollate(true);
  PrintDialog->SetMinPage(1);
  PrintDialog->SetMaxPage(NumPages);
  PrintDialog->SetFromPage(1);
  PrintDialog->SetToPage(NumPages);
  if (!PrintDialog->Execute()) return;
  auto reset = [&] {
    if (!FRichedit->Patch.IsArray()) return;
    FRichedit->Patch.PutElement(8, 0);
    FRichedit->Patch.PutElement(9, 0);
  };
  try {
    if (FRichedit->Patch.IsArray()) {
      // The range goes to Patch only when it is an array, clamped to 1..NumPages.
      FRichedit->Patch.PutElement(8, std::max(1, PrintDialog->FromPage()));
      FRichedit->Patch.PutElement(9, std::min(PrintDialog->ToPage(), NumPages));
    }
    FRichedit->Print(FRichedit->PrintJobName());
  } catch (...) {
    // Both elements return to 0 after printing, whether it succeeds or fails.
    reset();
    throw;
  }
  reset();
}

void TqxRtfPreviewForm::ToolButton5Click(TObject*) { Close(); }
