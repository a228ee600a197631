// The print preview: the pages counted as Print counts them, the zooms and
// the resize rule, the page keys, an empty text, printing a range, and the
// painted page against the printed one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/graphics/ImgList.h"
#include "platform/graphics/Metafile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/PrintDialogs.h"
#include "source/windows/edits/Qxdbcomb.h"
#include "source/windows/foundation/Qxdbspin.h"
#include "source/windows/richtext/qxrtfprintpreview.h"
#include "tests/source/windows/richtext/QxRichEditPrintSupport.h"

namespace {

// Opens the page list, the zoom, the page picture and the text's area.
class TOpenPreview : public TqxRtfPreviewForm {
 public:
  using TqxRtfPreviewForm::FMetafile;
  using TqxRtfPreviewForm::FPages;
  using TqxRtfPreviewForm::FPrintRect;
  using TqxRtfPreviewForm::FZoomFactor;
  using TqxRtfPreviewForm::TqxRtfPreviewForm;
};

class QxRtfPreviewTest : public QxRichEditPrintFixture {
 protected:
  // The preview of E, shown (not modally) as Preview shows it.
  TOpenPreview* preview(TqxCustomRichEdit* E) {
    auto* f = Create<TOpenPreview>(Application);
    forms.emplace_back(f);
    f->Initialize(E);
    show(f);
    pump();
    return f;
  }
  static Integer m() { return Screen->PixelsPerInch() / 10; }
  std::vector<TFreePtr<TqxRtfPreviewForm>> forms;
  void TearDown() override {
    forms.clear();
    QxRichEditPrintFixture::TearDown();
  }
};

TEST_F(QxRtfPreviewTest, ItOpensAtFitWidthOnPageOneWithThePagesPrintCounts) {
  auto* e = edit(NumberedParagraphs(120));
  e->Print(u"count");
  const Integer printed = static_cast<Integer>(sheets().size());
  e->TotalPages = 0;
  auto* f = preview(e);
  EXPECT_EQ(f->NumPages, printed);
  EXPECT_EQ(e->TotalPages, printed);
  EXPECT_EQ(f->qxDBSpinEdit1->Value(), 1);
  EXPECT_EQ(f->qxDBSpinEdit1->MaxValue(), printed);
  EXPECT_EQ(f->zoomCombo->ItemIndex(), 5);
  EXPECT_EQ(f->zoomCombo->Items()->Count(), 7);
  EXPECT_EQ(f->Caption(), u"Print Preview");
  EXPECT_EQ(f->ClientWidth(), 711);
  const Integer w = f->ScrollBox1->Width() - static_cast<Integer>(m() * 2.5 + GetSystemMetrics(SM_CXHTHUMB) + 1);
  EXPECT_EQ(f->PaintBox1->Left(), m());
  EXPECT_EQ(f->PaintBox1->Width(), w);
  EXPECT_EQ(f->PaintBox1->Height(), printer->PageHeight() * w / printer->PageWidth());
  // The pages are ranges that follow one another.
  for (Integer i = 1; i < f->NumPages; ++i) EXPECT_EQ(f->FPages[i].cpMin, f->FPages[i - 1].cpMax + 1) << i;
  // A caption of the rich edit's own.
  e->SetPrintPreviewCaption(u"預覽客戶資料");
  EXPECT_EQ(preview(e)->Caption(), u"預覽客戶資料");
}

TEST_F(QxRtfPreviewTest, ZoomsSizeThePageAndOnlyTheComputedOnesFollowAResize) {
  auto* e = edit(NumberedParagraphs(20));
  auto* f = preview(e);
  const Integer ppi = Screen->PixelsPerInch();
  const Integer pw = printer->PageWidth(), ph = printer->PageHeight();
  struct Case {
    Integer entry;
    double zoom;
  };
  for (const Case& c : {Case{0, 5.0}, Case{1, 2.0}, Case{2, 1.0}, Case{3, 0.75}, Case{4, 0.5}}) {
    f->zoomCombo->SetItemIndex(c.entry);
    f->zoomComboChange(f->zoomCombo);
    EXPECT_EQ(f->FZoomFactor, c.zoom);
    EXPECT_EQ(f->PaintBox1->Width(), static_cast<Integer>(pw * ppi / 100.0 * c.zoom) + 4) << c.zoom;
    EXPECT_EQ(f->PaintBox1->Height(), static_cast<Integer>(ph * ppi / 100.0 * c.zoom) + 4) << c.zoom;
    EXPECT_EQ(f->ScrollBox1->VertScrollBar()->Range(),
              static_cast<Integer>(0.15 * ppi) + f->PaintBox1->Height() + 4);
    EXPECT_EQ(f->ScrollBox1->HorzScrollBar()->Range(), m() + f->PaintBox1->Width() + 4);
  }
  // 100 %: the printer's page in screen pixels, plus 4.
  f->zoomCombo->SetItemIndex(2);
  f->zoomComboChange(f->zoomCombo);
  EXPECT_EQ(f->PaintBox1->Width(), pw * ppi / 100 + 4);
  // A fixed zoom keeps its size when the window changes.
  f->SetBounds(f->Left(), f->Top(), f->Width() - 100, f->Height() - 100);
  pump();
  EXPECT_EQ(f->PaintBox1->Width(), pw * ppi / 100 + 4);

  // Whole page: the page fits the box's height (a tall page in a wide box).
  f->zoomCombo->SetItemIndex(6);
  f->zoomComboChange(f->zoomCombo);
  const Integer ah = f->ScrollBox1->Height() - 2 * m();
  EXPECT_EQ(f->PaintBox1->Height(), ah);
  EXPECT_EQ(f->PaintBox1->Width(), pw * ah / ph);
  f->SetBounds(f->Left(), f->Top(), f->Width() + 60, f->Height() + 80);
  pump();
  EXPECT_EQ(f->PaintBox1->Height(), f->ScrollBox1->Height() - 2 * m()) << "laid out again";
  // A landscape page in the same box: the page takes the box's width.
  printer->SetOrientation(TPrinterOrientation::poLandscape);
  auto* wide = preview(e);
  wide->zoomCombo->SetItemIndex(6);
  wide->zoomComboChange(wide->zoomCombo);
  const Integer aw = wide->ScrollBox1->Width() - 2 * m();
  EXPECT_EQ(wide->PaintBox1->Width(), aw);
  EXPECT_EQ(wide->PaintBox1->Height(), printer->PageHeight() * aw / printer->PageWidth());
  printer->SetOrientation(TPrinterOrientation::poPortrait);
  // Fit width follows the width.
  f->zoomCombo->SetItemIndex(5);
  f->zoomComboChange(f->zoomCombo);
  const Integer before = f->PaintBox1->Width();
  f->SetBounds(f->Left(), f->Top(), f->Width() + 50, f->Height());
  pump();
  EXPECT_EQ(f->PaintBox1->Width(), before + 50);
}

TEST_F(QxRtfPreviewTest, PageKeysStepWithinThePagesAndArrowsScroll) {
  auto* e = edit(NumberedParagraphs(300));
  auto* f = preview(e);
  ASSERT_GE(f->NumPages, 3);
  std::vector<Integer> headerPages;
  e->OnPrintHeader = on([&](TRect, Integer p, String&, String&, String&, bool&) { headerPages.push_back(p); });
  key(VK_NEXT);
  EXPECT_EQ(f->qxDBSpinEdit1->Value(), 2);
  EXPECT_EQ(headerPages, std::vector<Integer>{2}) << "only the page shown is formatted";
  for (Integer i = 0; i < f->NumPages + 2; ++i) key(VK_NEXT);
  EXPECT_EQ(f->qxDBSpinEdit1->Value(), f->NumPages) << "Page Down at the last page stays there";
  key(VK_PRIOR);
  EXPECT_EQ(f->qxDBSpinEdit1->Value(), f->NumPages - 1);
  for (Integer i = 0; i < f->NumPages + 2; ++i) key(VK_PRIOR);
  EXPECT_EQ(f->qxDBSpinEdit1->Value(), 1);

  f->zoomCombo->SetItemIndex(1);  // 200 %: room to scroll
  f->zoomComboChange(f->zoomCombo);
  TControlScrollBar* v = f->ScrollBox1->VertScrollBar();
  f->ScrollBox1->SetFocus();
  key(VK_DOWN);

  key(VK_DOWN);
  EXPECT_EQ(v->Position(), 20);
  key(VK_UP);
  EXPECT_EQ(v->Position(), 10);
  key(VK_UP);
  EXPECT_EQ(v->Position(), 1) << "Up stops at 1";
  EXPECT_EQ(Screen->ActiveControl(), f->ScrollBox1) << "the arrows scroll; the focus stays";
}

TEST_F(QxRtfPreviewTest, AnEmptyTextHasNoPagesAndShowsTheBlankPage) {
  auto* e = edit(String());
  auto* f = preview(e);
  EXPECT_EQ(f->NumPages, 0);
  EXPECT_EQ(f->qxDBSpinEdit1->MaxValue(), 0);
  key(VK_NEXT);
  EXPECT_EQ(f->qxDBSpinEdit1->Value(), 0);
  f->ShowPage(-1);
  pump();
  ASSERT_FALSE(f->FMetafile->Empty());
  // White inside the black frame.
  EXPECT_EQ(pixel(f->PaintBox1, 1, 10), COLORREF(0));
  EXPECT_EQ(pixel(f->PaintBox1, f->PaintBox1->Width() / 2, f->PaintBox1->Height() / 2), COLORREF(0xFFFFFF));
}

TEST_F(QxRtfPreviewTest, PrintingARangeFromThePreviewPrintsItsSheetsAndResetsTheSlots) {
  auto* e = edit(NumberedParagraphs(400));
  e->Print(u"whole");
  const auto whole = sheets();
  auto* f = preview(e);
  ASSERT_GE(f->NumPages, 5);
  answerNext(mrOk, u"PrintDialog", u"Range=Pages;From=2;To=3");
  click(f->ToolButton2);
  ASSERT_EQ(sheets().size(), 2u);
  EXPECT_EQ(texts(sheets()[0]), texts(whole[1]));
  EXPECT_EQ(texts(sheets()[1]), texts(whole[2]));
  EXPECT_EQ(patch(e, 8), 0);
  EXPECT_EQ(patch(e, 9), 0);
  EXPECT_EQ(f->PrintDialog->MaxPage(), f->NumPages);
  EXPECT_TRUE(f->PrintDialog->Collate());
  EXPECT_TRUE(f->PrintDialog->Options().Contains(TPrintDialogOption::poPageNums));
  // A failing print resets them too.
  e->OnPrintFooter = on([](TRect, Integer, String&, String&, String&, bool&) { throw EInvalidOperation(u"x"); });
  answerNext(mrOk, u"PrintDialog", u"Range=Pages;From=2;To=2");
  EXPECT_THROW(f->ToolButton2Click(f->ToolButton2), EInvalidOperation);
  EXPECT_EQ(patch(e, 8), 0);
  EXPECT_EQ(patch(e, 9), 0);
}

TEST_F(QxRtfPreviewTest, TheToolBarTakesItsStripFromTheLibrarysPictures) {
  TBitmap strip;
  strip.LoadFromResourceName(0, u"RichEditButtonIcons");
  EXPECT_EQ(strip.Width(), 48);
  EXPECT_EQ(strip.Height(), 16);
  EXPECT_EQ(strip.Canvas()->Pixels(0, 0), clFuchsia) << "fuchsia is the strip's transparent colour";
  auto* f = preview(edit(u"一"));
  ASSERT_NE(f->ToolBar1->Images(), nullptr);
  EXPECT_EQ(f->ToolBar1->Images()->Count(), 3);
  EXPECT_EQ(f->ToolButton2->ImageIndex(), 1);
  // The print glyph (a printer's dark outline) shows on its button; the
  // fuchsia around it does not.
  pump();
  bool dark = false;
  for (Integer y = 0; y < f->ToolButton2->Height(); ++y)
    for (Integer x = 0; x < f->ToolButton2->Width(); ++x) {
      const COLORREF c = pixel(f->ToolBar1, f->ToolButton2->Left() + x, f->ToolButton2->Top() + y);
      EXPECT_NE(c, COLORREF(0xFF00FF)) << x << "," << y;
      dark = dark || c == 0;
    }
  EXPECT_TRUE(dark);
}

TEST_F(QxRtfPreviewTest, PreviewWithoutARichEditFailsAndDrawScaledChecksItsArguments) {
  try {
    TqxRtfPreviewForm::Preview(nullptr);
    ADD_FAILURE() << "no failure";
  } catch (const EAssertionFailed& x) {
    EXPECT_EQ(x.Message, u"Assertion failure");
  }
  auto* f = preview(edit(u"一"));
  struct Case {
    bool canvas;
    TRect rect;
    const char16_t* message;
  };
  for (const Case& c : {Case{false, {0, 0, 10, 10}, u"DrawScaled: no canvas"},
                        Case{true, {0, 0, 0, 10}, u"DrawScaled: width cannot be negative"},
                        Case{true, {0, 0, 10, 0}, u"DrawScaled: height cannot be negative"}}) {
    try {
      f->DrawScaled(c.canvas ? f->PaintBox1->Canvas() : nullptr, c.rect);
      ADD_FAILURE() << StringToUtf8(c.message);
    } catch (const Exception& x) {
      EXPECT_EQ(x.Message, c.message);
    }
  }
}

TEST_F(QxRtfPreviewTest, ThePaintedPageShowsTheSeparatorWhereThePrintedPageHasIt) {
  auto* e = edit(NumberedParagraphs(30));
  e->PrintHeader()->SetCenterText(u"頁首");
  e->PrintHeader()->SetLineSeparator(true);
  e->Print(u"page");
  // The printed separator's row and span.
  Integer y = -1, x0 = 0, x1 = 0;
  TPoint at;
  for (const TGdiRecord& r : sheets().at(0)) {
    if (r.Call == "MoveToEx") at = {r.Args.at(0), r.Args.at(1)};
    if (r.Call == "LineTo" && y < 0) {
      y = at.Y;
      x0 = at.X;
      x1 = r.Args.at(0);
    }
  }
  ASSERT_GT(y, 0);
  auto* f = preview(e);
  f->zoomCombo->SetItemIndex(2);  // 100 %
  f->zoomComboChange(f->zoomCombo);
  pump();
  // The page fills the box less the frame: printer pixels scale by the
  // inner width over the page's width.
  const double scale = (f->PaintBox1->Width() - 4) / static_cast<double>(printer->PageWidth());
  const Integer py = 2 + static_cast<Integer>(std::lround(y * scale));
  const Integer mid = 2 + static_cast<Integer>(std::lround((x0 + x1) / 2 * scale));
  auto dark = [&](Integer yy) {
    for (Integer d = -1; d <= 1; ++d)
      if (GetRValue(pixel(f->PaintBox1, mid, yy + d)) < 128) return true;
    return false;
  };
  EXPECT_TRUE(dark(py)) << py;
  EXPECT_FALSE(dark(py - 6)) << "white above the line";
  EXPECT_EQ(pixel(f->PaintBox1, 2 + static_cast<Integer>(x0 * scale) - 5, py), COLORREF(0xFFFFFF))
      << "the line starts at the header's left";

  // A header handler that takes over: neither the default texts nor the
  // line are drawn.
  std::vector<Integer> pages;
  e->OnPrintHeader = on([&](TRect, Integer p, String&, String&, String&, bool& d) {
    pages.push_back(p);
    d = false;
  });
  f->ShowPage(0);
  pump();
  EXPECT_FALSE(dark(py)) << "no separator";
  EXPECT_EQ(pages, std::vector<Integer>{1});
}

}  // namespace

namespace {

// The page starts the control gives when each page is formatted with the
// whole rest of the text after it.
std::vector<Integer> PageStartsOverTheRest(TqxCustomRichEdit* E, const TRect& Area) {
  FORMATRANGE range{};
  range.hdc = range.hdcTarget = Printer()->Handle();
  range.rc = range.rcPage = RECT{Area.Left, Area.Top, Area.Right, Area.Bottom};
  GETTEXTLENGTHEX length{GTL_DEFAULT, 1200};
  const auto end = static_cast<Integer>(E->Perform(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0));
  std::vector<Integer> starts;
  for (Integer at = 0; at < end;) {
    starts.push_back(at);
    range.chrg = CHARRANGE{at, -1};
    const auto next = static_cast<Integer>(E->Perform(EM_FORMATRANGE, 0, reinterpret_cast<LPARAM>(&range)));
    if (next <= at) break;
    at = next;
  }
  E->Perform(EM_FORMATRANGE, 0, 0);
  return starts;
}

TEST_F(QxRtfPreviewTest, PagesStartWhereFormattingTheWholeRestStartsThem) {
  // Paragraphs from a few characters to several pages long, so that pages
  // end inside paragraphs and a page may be longer than the look-ahead.
  struct Case {
    const char* name;
    std::vector<int> lengths;  // characters of each paragraph
  };
  const Case cases[] = {
      {"short paragraphs", std::vector<int>(600, 20)},
      {"long paragraphs", {3000, 12, 5000, 400, 9000, 7, 2500, 2500, 2500}},
      {"one paragraph", {20000}},
  };
  for (const Case& c : cases) {
    String text;
    for (std::size_t p = 0; p < c.lengths.size(); ++p) {
      if (p > 0) text += u"\r\n";
      for (int i = 0; i < c.lengths[p]; ++i) text += static_cast<Char>(u'一' + (i * 7 + static_cast<int>(p)) % 400);
    }
    auto* e = edit(text);
    auto* f = preview(e);
    const std::vector<Integer> want = PageStartsOverTheRest(e, f->FPrintRect);
    ASSERT_EQ(f->NumPages, static_cast<Integer>(want.size())) << c.name;
    for (Integer i = 0; i < f->NumPages; ++i) EXPECT_EQ(f->FPages[i].cpMin, want[i]) << c.name << " page " << i;
    // Print cuts the same pages.
    e->Print(u"same");
    EXPECT_EQ(e->TotalPages, f->NumPages) << c.name;
    e->Free();
  }
}

}  // namespace
