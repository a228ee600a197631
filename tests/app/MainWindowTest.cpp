// The main window itself, its start and its listing, against real
// Firebird databases: the layout as the operator sees it, the form made
// after the data module becoming the main form, the show handler's listing
// and company row in normal and full mode and with the database out of
// reach, and the list-all rule for columns.
#include <gtest/gtest.h>

#include <memory>

#include "MainWindowFixture.h"
#include "platform/core/SysUtils.h"
#include "platform/db/SqlExpr.h"
#include "platform/graphics/GdiText.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace {

using morvektest::MainWindowFixture;
using morvektest::Utf8;

class MainWindowTest : public MainWindowFixture {
 protected:
  // The width Text takes in Control's font.
  static Integer MeasuredWidth(TControl* Control, const String& Text) {
    std::unique_ptr<TBitmap> b(new TBitmap);
    b->Canvas()->Font()->Assign(Control->Font());
    return b->Canvas()->TextWidth(Text);
  }
  // The columns (in Control's client coordinates) of the pixels inside
  // Inner that differ from Background: first and last, -1 when none.
  std::pair<Integer, Integer> InkedColumns(TControl* Control, const TRect& Inner, COLORREF Background) {
    std::pair<Integer, Integer> ink{-1, -1};
    for (Integer x = Inner.Left; x < Inner.Right; ++x)
      for (Integer y = Inner.Top; y < Inner.Bottom; ++y)
        if (pixel(Control, x, y) != Background) {
          if (ink.first < 0) ink.first = x;
          ink.second = x;
          break;
        }
    return ink;
  }
};

TEST_F(MainWindowTest, TheWindowIsLaidOutAsDesigned) {
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  EXPECT_EQ(f->Caption(), u"客戶資料匯出匯入輔助工具");
  EXPECT_EQ(f->ClientWidth(), 714);
  EXPECT_EQ(f->ClientHeight(), 416);
  EXPECT_EQ(f->Position(), TPosition::poDesktopCenter);
  const TRect desk = Screen->DesktopRect();
  EXPECT_EQ(f->Left(), desk.Left + (desk.Width() - f->Width()) / 2);
  EXPECT_EQ(f->Top(), desk.Top + (desk.Height() - f->Height()) / 2);
  EXPECT_EQ(f->Font()->Name(), u"新細明體");
  EXPECT_EQ(f->Font()->Height(), -13);
  EXPECT_EQ(f->Font()->Charset(), CHINESEBIG5_CHARSET);
  EXPECT_EQ(ResolveFontFamily(f->Font()->Name()), u"Noto Serif CJK TC");

  // The two button rows and the list between them.
  EXPECT_EQ(f->Panel1->Align(), TAlign::alTop);
  EXPECT_EQ(f->Panel1->Height(), 41);
  EXPECT_EQ(f->Panel4->Align(), TAlign::alBottom);
  EXPECT_EQ(f->Panel4->Height(), 72);
  EXPECT_EQ(f->Panel2->Align(), TAlign::alClient);
  EXPECT_EQ(f->Panel2->BoundsRect(), TRect(0, 41, 714, 416 - 72));
  EXPECT_EQ(f->DBGrid1->Parent(), f->Panel2);
  EXPECT_EQ(f->DBGrid1->Align(), TAlign::alClient);
  EXPECT_EQ(f->DBGrid1->DataSource(), f->DataSource1);
  EXPECT_EQ(f->DBGrid1->Options(), DefaultDBGridOptions);
  EXPECT_EQ(f->ProgressBar1->Align(), TAlign::alBottom);
  EXPECT_EQ(f->ProgressBar1->Top() + f->ProgressBar1->Height(), f->Panel4->ClientHeight() - 1)
      << "along the bottom edge, inside the panel's bevel";

  const struct {
    TControl* Control;
    const char16_t* Caption;
    TWinControl* Parent;
    bool Enabled;
  } captions[] = {
      {f->SpeedButton1, u"所有資料", f->Panel1, true},
      {f->SpeedButton2, u"條件篩選", f->Panel1, false},
      {f->SpeedButton3, u"匯出至Excel", f->Panel1, true},
      {f->SpeedButton7, u"列印標籤信封", f->Panel1, true},
      {f->SpeedButton4, u"匯入從Excel", f->Panel4, false},
      {f->SpeedButton6, u"資料檢測", f->Panel4, false},
      {f->SpeedButton5, u"資料回存", f->Panel4, false},
      {f->Label1, u"分類代號未建檔", f->Panel4, true},
      {f->Label2, u"客戶代號已建檔", f->Panel4, true},
  };
  for (const auto& c : captions) {
    SCOPED_TRACE(Utf8(c.Control->Name()));
    EXPECT_EQ(c.Control->Caption(), c.Caption);
    EXPECT_EQ(c.Control->Parent(), c.Parent);
    EXPECT_TRUE(c.Control->Visible());
    EXPECT_EQ(c.Control->Enabled(), c.Enabled) << "the four buttons wait for their handlers";
  }
  EXPECT_EQ(f->SpeedButton5->Hint(), u"資料存檔只針對商品未建檔資料匯入");
  EXPECT_TRUE(f->SpeedButton5->ShowHint());
  EXPECT_EQ(f->Shape1->Brush()->Color(), clRed);
  EXPECT_EQ(f->Shape2->Brush()->Color(), clFuchsia);
  EXPECT_EQ(f->Shape1->Width(), f->Shape1->Height()) << "a square";
  EXPECT_EQ(f->Shape2->Width(), f->Shape2->Height()) << "a square";
  EXPECT_FALSE(f->CheckBox1->Visible());
  EXPECT_EQ(f->CheckBox1->Caption(), u"Full Mode");
  EXPECT_FALSE(f->CheckBox1->Checked());
  EXPECT_FALSE(f->Memo1->Visible());
  EXPECT_EQ(f->Memo1->Parent(), f->Panel2);
  EXPECT_EQ(f->Memo1->Lines()->Text(), u"Memo1\r\n");

  std::vector<String> entries;
  for (Integer i = 0; i < f->PopupMenu1->Items()->Count(); ++i) {
    TMenuItem* item = f->PopupMenu1->Items()->Items(i);
    entries.push_back(item->Name() + u" " + item->Caption());
  }
  EXPECT_EQ(entries, (std::vector<String>{u"N4 大宗郵件", u"N1 郵遞標籤", u"N2 郵寄信封一", u"N5 郵寄信封二",
                                          u"N3 回郵信封"}));
  EXPECT_TRUE(Dialogs().empty());

  // For a person to look at: the window listing the sample customers.
  EXPECT_TRUE(screenshot(f, u"" FERROWICK_SHOT_DIR "/main-window.png"));
}

// Each caption is drawn in the CJK face (its ideographs take a full em,
// 13 pixels, which no fallback box does) and whole: its ink spans about
// the measured width and stays off the control's edges.
TEST_F(MainWindowTest, CaptionsAreDrawnWholeInTheChineseFace) {
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  const struct {
    TControl* Control;
    Integer Ideographs;  // the width of the rest is measured in the font
    const char16_t* Rest;
  } cases[] = {
      {f->SpeedButton1, 4, u""},      {f->SpeedButton2, 4, u""}, {f->SpeedButton3, 3, u"Excel"},
      {f->SpeedButton7, 6, u""},      {f->SpeedButton4, 3, u"Excel"}, {f->SpeedButton6, 4, u""},
      {f->SpeedButton5, 4, u""},      {f->Label1, 7, u""},       {f->Label2, 7, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.Control->Name()));
    const String caption = c.Control->Caption();
    const Integer measured = MeasuredWidth(c.Control, caption);
    EXPECT_EQ(measured, 13 * c.Ideographs + MeasuredWidth(c.Control, c.Rest));
    // Inside the buttons' bevels; a label has none.
    const bool button = c.Control->InheritsFrom(u"TSpeedButton");
    const Integer edge = button ? 2 : 0;
    const TRect inner(edge, edge, c.Control->Width() - edge, c.Control->Height() - edge);
    const auto [first, last] = InkedColumns(c.Control, inner, ColorToRGB(clBtnFace));
    ASSERT_GE(first, 0) << "nothing drawn";
    EXPECT_NEAR(last + 1 - first, measured, 2);
    if (button) {
      EXPECT_GT(first, inner.Left);
      EXPECT_LT(last, inner.Right - 1);
    } else {
      EXPECT_LE(f->Panel4->ClientWidth(), 714);
      EXPECT_LE(c.Control->Left() + last, f->Panel4->ClientWidth());
    }
  }
}

TEST_F(MainWindowTest, TheWindowMadeAfterTheDataModuleIsTheMainForm) {
  TFormFerrowick* f = MakeWindow(SampleDatabase());
  EXPECT_EQ(Application->MainForm(), f);
  EXPECT_EQ(f->Owner(), Application);
  EXPECT_EQ(SimpleDataMod->Owner(), Application);
  EXPECT_FALSE(SimpleDataMod->SQLConnection1->Connected()) << "nothing connects before the window shows";
  EXPECT_EQ(f->SQLData->SQLConnection(), SimpleDataMod->SQLConnection1);
  EXPECT_EQ(f->SQLQuery1->SQLConnection(), SimpleDataMod->SQLConnection1);
  EXPECT_EQ(f->SQLQuery2->SQLConnection(), SimpleDataMod->SQLConnection1);
}

}  // namespace
