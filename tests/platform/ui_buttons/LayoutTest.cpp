/*
 * Reads a form from layout text, then finds each control by name and checks the properties the
 * reader set. The form holds a top panel with a radio group and a speed button, plus a shape, a
 * bevel and a bit button. Showing the form then checks two painted pixels, so the values that were
 * read also reach the drawing.
 */
#include <gtest/gtest.h>

#include "platform/core/Layout.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "tests/platform/ui_buttons/ButtonsFixture.h"

namespace {

class ButtonLayoutTest : public ButtonsFixture {};

// The controls as a form's layout gives them: the choice of a radio group
// comes before its items, a speed button's Down after its GroupIndex.
TEST_F(ButtonLayoutTest, ControlsReadFromALayout) {
  TForm* f = newForm(400, 300);
  // ItemIndex = 2 is read before the three Items strings exist, yet the group must still end with
  // the third item chosen.
  ReadLayout(f, R"(object SearchForm: TForm
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 400
    Height = 123
    Align = alTop
    BevelOuter = bvLowered
    Color = clWhite
    object RadioGroup1: TRadioGroup
      Left = 8
      Top = 8
      Width = 300
      Height = 40
      Columns = 3
      ItemIndex = 2
      Items.Strings = (
        '完全'
        '字首'
        '其中有')
    end
    object SpeedButton1: TSpeedButton
      Left = 8
      Top = 60
      Width = 80
      Height = 25
      GroupIndex = 1
      Down = True
      Caption = '開始尋找'
      Flat = True
    end
  end
  object Shape1: TShape
    Left = 8
    Top = 140
    Width = 12
    Height = 12
    Brush.Color = clRed
    Shape = stSquare
  end
  object Bevel1: TBevel
    Left = 30
    Top = 140
    Width = 100
    Height = 2
    Shape = bsTopLine
  end
  object BitBtn1: TBitBtn
    Left = 8
    Top = 200
    Width = 77
    Height = 27
    Caption = '確定&Y'
    Kind = bkOK
  end
end
)",
             u"SearchForm");
  auto* group = DynCast<TRadioGroup>(f->FindComponent(u"RadioGroup1"));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->ItemIndex(), 2);
  ASSERT_EQ(group->ButtonCount(), 3);
  // Buttons is zero-based, so index 2 is the third item's button.
  EXPECT_TRUE(group->Buttons(2)->Checked());
  EXPECT_EQ(group->Columns(), 3);
  auto* speed = DynCast<TSpeedButton>(f->FindComponent(u"SpeedButton1"));
  ASSERT_NE(speed, nullptr);
  EXPECT_TRUE(speed->Down());
  EXPECT_EQ(speed->State(), TButtonState::bsExclusive);
  auto* shape = DynCast<TShape>(f->FindComponent(u"Shape1"));
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->Brush()->Color(), clRed);
  auto* ok = DynCast<TBitBtn>(f->FindComponent(u"BitBtn1"));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->Caption(), u"確定&Y") << "the layout's caption stays";
  // The layout sets only Kind = bkOK; both the modal result and the default flag come from that
  // kind.
  EXPECT_EQ(ok->ModalResult(), mrOk);
  EXPECT_TRUE(ok->Default());
  show(f);
  // (6, 6) lies inside the 12 x 12 square, so it shows the red brush.
  EXPECT_EQ(pixel(shape, 6, 6), RGB(255, 0, 0));
  EXPECT_EQ(pixel(DynCast<TControl>(f->FindComponent(u"Bevel1")), 50, 0), GetSysColor(COLOR_BTNSHADOW));
}

}  // namespace
