// The edit frame and the button effects on real windows, and the controller
// that hands them to its registered controls.
#include <gtest/gtest.h>

#include "QxTestSupport.h"
#include "platform/core/Layout.h"
#include "platform/core/Lists.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiText.h"
#include "platform/grids/Grids.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/NewStyleControls.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/qxframe.h"

namespace {

using Side = TqxEditFrameEnabledType;
using Style = TqxEditFocusStyle;
using Sides = TqxEditFrameEnabledSet;

// The library's constant for all four sides, beside two partial sets used to show how missing
// sides change the offsets and the edge flags.
const Sides kAll = qxAllFrameBorders;
const Sides kNone{};
const Sides kLeftTop{Side::efLeftBorder, Side::efTopBorder};
const Sides kTopBottom{Side::efTopBorder, Side::efBottomBorder};

// An edit publishing its frame, its button effects and a controller, as the
// library's edits do.
class TFramedEdit : public TEdit {
  DECLARE_CLASS(TFramedEdit, TEdit)
 public:
  // The frame and the button effects are created with the edit as their owner argument and deleted
  // in the destructor; the effects get no button to write to.
  explicit TFramedEdit(TComponent* AOwner)
      : TEdit(AOwner), FFrame(new TqxEditFrame(this)), FEffects(new TqxButtonEffects(this, nullptr)) {}
  ~TFramedEdit() override {
    delete FFrame;
    delete FEffects;
  }
  TqxEditFrame* Frame() const { return FFrame; }
  TqxButtonEffects* ButtonEffects() const { return FEffects; }
  TqxController* Controller() const { return FController; }
  // qxSetController is given the field by reference, the new value and the edit, so it can change
  // the field and the controllers' lists together; the controller tests below check those lists.
  void SetController(TqxController* Value) { qxSetController(FController, Value, this); }

 protected:
  // Clears the pointer when the controller is being removed, so the edit does not keep a freed
  // controller; the ApplyFrame test frees one and checks this.
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TEdit::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FController) FController = nullptr;
  }

 private:
  TqxEditFrame* FFrame;
  TqxButtonEffects* FEffects;
  TqxController* FController = nullptr;
};
void PublishFramedEdit(TClassInfo& ci) {
  TClassBuilder<TFramedEdit> b(ci);
  b.Property(u"Frame", &TFramedEdit::Frame);
  b.Property(u"ButtonEffects", &TFramedEdit::ButtonEffects);
  b.Property(u"Controller", &TFramedEdit::Controller, &TFramedEdit::SetController);
}
IMPLEMENT_CLASS_WITH(TFramedEdit, TEdit, PublishFramedEdit)

// A memo publishing its frame under the other name.
class TEditFrameMemo : public TMemo {
  DECLARE_CLASS(TEditFrameMemo, TMemo)
 public:
  // Only EditFrame is published, so a lookup finds the frame under that name and finds no button
  // effects.
  explicit TEditFrameMemo(TComponent* AOwner) : TMemo(AOwner), FFrame(new TqxEditFrame(this)) {}
  ~TEditFrameMemo() override { delete FFrame; }
  TqxEditFrame* EditFrame() const { return FFrame; }

 private:
  TqxEditFrame* FFrame;
};
void PublishEditFrameMemo(TClassInfo& ci) {
  TClassBuilder<TEditFrameMemo> b(ci);
  b.Property(u"EditFrame", &TEditFrameMemo::EditFrame);
}
IMPLEMENT_CLASS_WITH(TEditFrameMemo, TMemo, PublishEditFrameMemo)

// Stands for the rich edit of the library, re-created by name.
class TqxCustomRichEdit : public TFramedEdit {
  DECLARE_CLASS(TqxCustomRichEdit, TFramedEdit)
 public:
  // The class name is what matters: the transparency test expects this class to be re-created even
  // when the value does not change.
  explicit TqxCustomRichEdit(TComponent* AOwner) : TFramedEdit(AOwner) {}
};
IMPLEMENT_CLASS(TqxCustomRichEdit, TFramedEdit)

// A panel whose window is transparent, as a transparent edit's parent is.
class TTransparentPanel : public TPanel {
  DECLARE_CLASS(TTransparentPanel, TPanel)
 public:
  explicit TTransparentPanel(TComponent* AOwner) : TPanel(AOwner) {}

 protected:
  // Adds WS_EX_TRANSPARENT to the extended style, so that the walk in qxInvalidateOnParents treats
  // this panel as a transparent parent and goes on past it.
  void CreateParams(TCreateParams& Params) override {
    TPanel::CreateParams(Params);
    Params.ExStyle |= WS_EX_TRANSPARENT;
  }
};
IMPLEMENT_CLASS(TTransparentPanel, TPanel)

TRect UpdateRect(TWinControl* c) {
  TRect r;
  // Returns an empty rectangle when the window has nothing to repaint, so the tests compare with
  // TRect() to mean that nothing was invalidated.
  if (!GetUpdateRect(c->Handle(), &r, FALSE)) return TRect();
  return r;
}

Integer Recreations(const UiFixture::MessageSpy& spy) {
  // Each CM_RECREATEWND message the spy saw stands for one window re-creation.
  return static_cast<Integer>(spy.Only({CM_RECREATEWND}).size());
}

}  // namespace

class QxFrameTest : public QxFixture {
 protected:
  void TearDown() override {
    // New-style controls are switched back on here because the height test turns them off in the
    // middle of its run.
    SetNewStyleControls(true);
    QxFixture::TearDown();
  }
  TFramedEdit* edit(TWinControl* parent, Integer left = 10, Integer top = 10) {
    // The parent is also the owner, so the form or the grid frees the edit; the size is always 120
    // by 24.
    auto* e = new TFramedEdit(parent);
    e->SetParent(parent);
    e->SetBounds(left, top, 120, 24);
    return e;
  }
};

// For each style and set of sides, the test checks the text's left position and indent and the
// formatting rectangle inside (0,0,100,20). Sunken, bump and raised give an indent of 3 and box
// and single an indent of 2; a set without the left side drops the left position to 1.
TEST_F(QxFrameTest, TextPositionAndEditRectangleFollowTheStyleAndTheSides) {
  struct Case {
    Style style;
    Sides sides;
    Integer left, indent;              // text position
    Integer rectLeft, rectTop, rectRight;  // formatting rectangle of (0, 0, 100, 20)
  } cases[] = {
      {Style::efsFrameBox, kAll, 2, 2, 2, 2, 99},
      {Style::efsFrameSingle, kAll, 2, 2, 2, 2, 100},
      {Style::efsFrameBox, kTopBottom, 1, 2, 2, 2, 100},
      {Style::efsFrameSunken, kAll, 3, 3, 3, 3, 98},
      {Style::efsFrameBump, kLeftTop, 3, 3, 3, 3, 98},
      {Style::efsFrameRaised, kAll, 3, 3, 2, 3, 98},
      {Style::efsFrameEtched, kTopBottom, 1, 3, 1, 3, 98},
      {Style::efsFrameSunken, kNone, 1, 2, 1, 3, 98},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << int(c.style) << " sides " << c.sides.ToInt());
    // Both states get the same style and sides, so the left position must be the same whether the
    // edit is focused or not.
    TqxEditFrame frame(nullptr);
    frame.SetFocusStyle(c.style);
    frame.SetFocusBorders(c.sides);
    frame.SetNonFocusStyle(c.style);
    frame.SetNonFocusBorders(c.sides);
    Integer left = -1, indent = -1;
    frame.GetFrameTextPosition(left, indent, true);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(indent, c.indent);
    frame.GetFrameTextPosition(left, indent, false);
    EXPECT_EQ(left, c.left);
    TRect r(0, 0, 100, 20);
    frame.GetEditRectForFrame(r);
    EXPECT_EQ(r, TRect(c.rectLeft, c.rectTop, c.rectRight, 20));
  }
  // The unfocused offsets count in both states.
  TqxEditFrame frame(nullptr);
  // On the default box frame, which has all four sides, offsets of 4 and -1 turn a left of 2 and
  // an indent of 2 into 6 and 1, and the focused call sees these unfocused offsets too.
  frame.SetNonFocusTextOffsetX(4);
  frame.SetNonFocusTextOffsetY(-1);
  Integer left, indent;
  frame.GetFrameTextPosition(left, indent, true);
  EXPECT_EQ(left, 6);
  EXPECT_EQ(indent, 1);
}

// Each row expects exactly one DrawEdge call with the edge kind and the flags of its style; box
// and single add BF_MONO. A transparent frame without its right side ends its rectangle 2 pixels
// short of the client's right edge.
TEST_F(QxFrameTest, EdgesFollowTheStyleTableAndATransparentFrameWithoutItsRightSideStopsShort) {
  TForm* f = newForm();
  TFramedEdit* e = edit(f);
  show(f);
  TqxEditFrame* frame = e->Frame();
  // A recording device context keeps the GDI calls instead of drawing them, so each call and its
  // arguments can be read back.
  HDC dc = CreateRecordingDC(200, 50, false);
  TCanvas* canvas = Create<TCanvas>();
  canvas->SetHandle(dc);
  TRect client = e->ClientRect();
  struct Case {
    Style style;
    Sides sides;
    bool transparent;
    UINT edge, flags;
    Integer right;
  } cases[] = {
      {Style::efsFrameBox, kAll, false, EDGE_SUNKEN, BF_RECT | BF_MONO, client.Right},
      {Style::efsFrameSunken, kAll, true, EDGE_SUNKEN, BF_RECT, client.Right},
      {Style::efsFrameRaised, kLeftTop, false, EDGE_RAISED, BF_LEFT | BF_TOP, client.Right},
      {Style::efsFrameEtched, kLeftTop, true, EDGE_ETCHED, BF_LEFT | BF_TOP, client.Right - 2},
      {Style::efsFrameBump, kTopBottom, false, EDGE_BUMP, BF_TOP | BF_BOTTOM, client.Right},
      {Style::efsFrameSingle, kTopBottom, true, BDR_SUNKENOUTER, BF_TOP | BF_BOTTOM | BF_MONO, client.Right - 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << int(c.style));
    frame->SetFocusStyle(c.style);
    frame->SetFocusBorders(c.sides);
    frame->SetTransparent(c.transparent);
    ClearRecordedCalls(dc);
    qxDrawEditFrame(e, frame, canvas, true);
    auto calls = GetRecordedCalls(dc);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Call, "DrawEdge");
    EXPECT_EQ(calls[0].Args, (std::vector<Integer>{0, 0, c.right, client.Bottom, Integer(c.edge), Integer(c.flags)}));
  }
  // The unfocused state draws its own sides; the non-client form draws over
  // the whole window and nothing without sides.
  frame->SetTransparent(false);
  frame->SetNonFocusStyle(Style::efsFrameRaised);
  ClearRecordedCalls(dc);
  // The non-client form covers the whole window, 120 pixels wide, rather than the client
  // rectangle; the default unfocused sides give only BF_BOTTOM.
  qxDrawEditFrameNonClient(e, frame, dc, false);
  auto calls = GetRecordedCalls(dc);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Args, (std::vector<Integer>{0, 0, 120, e->Height(), Integer(EDGE_RAISED), Integer(BF_BOTTOM)}));
  frame->SetNonFocusBorders(kNone);
  ClearRecordedCalls(dc);
  qxDrawEditFrameNonClient(e, frame, dc, false);
  EXPECT_TRUE(GetRecordedCalls(dc).empty());
  qxDrawEditFrame(e, frame, nullptr, false);  // no canvas: nothing, no fault
  canvas->Free();
  DeleteDC(dc);
}

// Enabling the frame turns a bordered edit into a borderless one, and the auto-size height becomes
// the font height plus 6 plus the adjustment of 3. Disabling the frame again does not bring the
// border back.
TEST_F(QxFrameTest, EnablingRemovesTheBorderForGoodAndFitsAnAutoSizedEditUnderBothControlStyles) {
  TForm* f = newForm();
  TFramedEdit* e = edit(f);
  e->Font()->SetHeight(-20);
  show(f);
  ASSERT_EQ(e->BorderStyle(), TBorderStyle::bsSingle);
  ASSERT_TRUE(e->AutoSize());

  // Text metrics are read from a screen device context twice, once with its default font and once
  // with the edit's font; the old-style height formula uses the smaller of the two heights.
  HDC dc = GetDC(0);
  TEXTMETRICW screen{}, font{};
  GetTextMetrics(dc, &screen);
  HGDIOBJ old = SelectObject(dc, e->Font()->Handle());
  GetTextMetrics(dc, &font);
  SelectObject(dc, old);
  ReleaseDC(0, dc);

  e->Frame()->SetAutoSizeHeightAdjust(3);
  e->Frame()->SetEnabled(true);
  EXPECT_EQ(e->BorderStyle(), TBorderStyle::bsNone);
  EXPECT_EQ(e->Height(), font.tmHeight + 6 + 3);

  // Under old-style controls the height is the font height plus four border heights plus a quarter
  // of the smaller font height; with fonts of 16 and 24 and a 1-pixel border that is 24 + 4 + 4 =
  // 32.
  SetNewStyleControls(false);
  e->Frame()->AdjustHeight();
  EXPECT_EQ(e->Height(), font.tmHeight + 4 * GetSystemMetrics(SM_CYBORDER) +
                             std::min(screen.tmHeight, font.tmHeight) / 4);
  SetNewStyleControls(true);

  e->Frame()->SetEnabled(false);
  EXPECT_EQ(e->BorderStyle(), TBorderStyle::bsNone);
  // A bordered edit under the new style: eight border heights with Ctl3D.
  e->SetBorderStyle(TBorderStyle::bsSingle);
  e->Frame()->AdjustHeight();
  EXPECT_EQ(e->Height(), font.tmHeight + 8 * GetSystemMetrics(SM_CYBORDER));
}

// The frame of an edit inside a grid is enabled but not effective, and its NCPaint returns true
// where the edit on the form returns false; a frame with no owner is also not effective.
TEST_F(QxFrameTest, AFrameInsideAGridIsNotEffectiveAndPaintsNothingOfItsOwn) {
  TForm* f = newForm(400, 300);
  auto* grid = new TStringGrid(f);
  grid->SetParent(f);
  grid->SetBounds(0, 0, 300, 200);
  TFramedEdit* inGrid = edit(grid);
  TFramedEdit* onForm = edit(f, 10, 220);
  show(f);
  inGrid->Frame()->SetEnabled(true);
  onForm->Frame()->SetEnabled(true);
  EXPECT_FALSE(inGrid->Frame()->IsFrameEffective());
  EXPECT_TRUE(onForm->Frame()->IsFrameEffective());
  EXPECT_TRUE(inGrid->Frame()->NCPaint(false, false, 0));
  EXPECT_FALSE(onForm->Frame()->NCPaint(false, false, 0));
  EXPECT_FALSE(TqxEditFrame(nullptr).IsFrameEffective());
}

// With no sides to draw, NCPaint rings the window twice with FrameRect. It does not when the frame
// is transparent and unfocused, or when it is focused and the always-transparent flag is passed.
TEST_F(QxFrameTest, NonClientPaintRingsTheWindowInItsColourUnlessTransparentAndUnfocused) {
  TForm* f = newForm();
  TFramedEdit* e = edit(f);
  e->SetColor(clLime);
  show(f);
  TqxEditFrame* frame = e->Frame();
  frame->SetEnabled(true);
  frame->SetNonFocusBorders(kNone);
  HDC dc = CreateRecordingDC(200, 50, false);
  struct Case {
    bool transparent, focused, alwaysTransparent;
    size_t rings;
  } cases[] = {
      {false, false, false, 2}, {true, false, false, 0}, {true, true, false, 2}, {true, true, true, 0}};
  for (const Case& c : cases) {
    frame->SetTransparent(c.transparent);
    frame->SetFocusBorders(kNone);
    ClearRecordedCalls(dc);
    EXPECT_FALSE(frame->NCPaint(c.focused, c.alwaysTransparent, dc));
    // Only the FrameRect calls are counted, one for each ring.
    size_t rings = 0;
    for (const TGdiRecord& r : GetRecordedCalls(dc))
      if (r.Call == "FrameRect") ++rings;
    EXPECT_EQ(rings, c.rings) << c.transparent << c.focused << c.alwaysTransparent;
  }
  DeleteDC(dc);
}

// A change of transparency re-creates the window only while the frame is in effect; a disabled
// frame just keeps the value in CreateTransparent. Setting the same value again causes nothing,
// while the rich edit class is re-created even without a change.
TEST_F(QxFrameTest, TransparencyRecreatesTheWindowOnlyWhenEffectiveAndARichEditAlways) {
  TForm* f = newForm();
  TFramedEdit* plain = edit(f);
  auto* rich = new TqxCustomRichEdit(f);
  rich->SetParent(f);
  rich->SetBounds(10, 50, 120, 24);
  show(f);
  ASSERT_TRUE(GetWindowLong(f->Handle(), GWL_STYLE) & WS_CLIPCHILDREN);
  MessageSpy plainSpy(plain), richSpy(rich);

  plain->Frame()->SetTransparent(true);  // not enabled: not effective
  EXPECT_EQ(Recreations(plainSpy), 0);
  EXPECT_TRUE(plain->Frame()->CreateTransparent);
  plain->Frame()->SetTransparent(false);
  plain->Frame()->SetEnabled(true);  // the border goes: one re-creation of its own
  // The spy is cleared after enabling, because removing the border causes a re-creation of its own
  // that is not the one under test.
  plainSpy.Clear();
  plain->Frame()->SetTransparent(true);
  EXPECT_EQ(Recreations(plainSpy), 1);
  plain->Frame()->SetTransparent(true);  // no change
  EXPECT_EQ(Recreations(plainSpy), 1);

  rich->Frame()->SetTransparent(false);  // no change, re-created by name
  EXPECT_EQ(Recreations(richSpy), 1);
}

TEST_F(QxFrameTest, ParentsAreInvalidatedUpThroughTransparentOnesAndANegativeOffsetWidensTheArea) {
  TForm* f = newForm(400, 300);
  auto* outer = new TTransparentPanel(f);
  outer->SetParent(f);
  outer->SetBounds(50, 40, 300, 200);
  auto* inner = new TPanel(f);
  inner->SetParent(outer);
  inner->SetBounds(20, 30, 200, 100);
  // A position of -5,-4 puts part of the edit outside the inner panel's client area, which is what
  // widens the invalidated rectangle.
  TFramedEdit* e = edit(inner, -5, -4);
  e->SetBorderStyle(TBorderStyle::bsNone);
  show(f);
  pump();
  ASSERT_EQ(UpdateRect(inner), TRect());

  // The corner seen from the parent is (0, 0); the right edge moves out by
  // 5 and the top edge down by 4.
  qxInvalidateOnParents(e, false);
  EXPECT_EQ(UpdateRect(inner), TRect(0, 4, 125, 24));
  // inner's parent (outer) is transparent: the walk reaches it, then stops
  // at the form, whose parent is none.
  EXPECT_NE(UpdateRect(outer), TRect());
  pump();

  // Without a transparent grandparent the walk stops at the first parent.
  TFramedEdit* plain = edit(f, 10, 260);
  plain->SetBorderStyle(TBorderStyle::bsNone);
  pump();
  qxInvalidateOnParents(plain, false);
  EXPECT_EQ(UpdateRect(f), plain->BoundsRect());
  pump();
  // The transparent panel receives nothing this time.
  EXPECT_EQ(UpdateRect(outer), TRect());
}

// With a graphic control under the edit, the refresh invalidates the parent over the edit instead
// of painting. Passing true first covers the whole bounds, and the second call covers a rectangle
// 2 pixels lower at the top and 2 narrower at the right. The edit with no neighbour is painted in
// the form's yellow.
TEST_F(QxFrameTest, TransparentTextRefreshInvalidatesUnderAGraphicNeighbourElsePaintsTheParentColour) {
  TForm* f = newForm(400, 300);
  f->SetColor(clYellow);
  TFramedEdit* e = edit(f, 40, 40);
  auto* shape = new TShape(f);
  shape->SetParent(f);
  shape->SetBounds(30, 30, 20, 20);  // under the edit's top-left corner
  TFramedEdit* alone = edit(f, 40, 120);
  show(f);
  pump();
  e->Frame()->SetEnabled(true);
  alone->Frame()->SetEnabled(true);
  pump();

  e->Frame()->RefreshTransparentText(true, false, false);
  EXPECT_EQ(UpdateRect(f), e->BoundsRect());
  pump();
  e->Frame()->RefreshTransparentText(false, false, false);
  TRect b = e->BoundsRect();
  EXPECT_EQ(UpdateRect(f), TRect(b.Left + 2 - 2, b.Top + 2, b.Right - 2, b.Bottom));
  pump();

  // No neighbour: the edit's own surface takes the parent's colour.
  alone->Frame()->RefreshTransparentText(true, false, false);
  EXPECT_EQ(pixel(alone, 5, 5), ColorToRGB(clYellow));
}

// Setting Flat writes only Flat to the button, while setting Transparent writes both Flat and
// Transparent, so Flat is true again after it was switched off.
TEST_F(QxFrameTest, ButtonEffectsWriteFlatAloneThenBothForTransparent) {
  TForm* f = newForm();
  auto* button = new TSpeedButton(f);
  button->SetParent(f);
  button->SetTransparent(false);
  TqxButtonEffects effects(f, button);
  effects.SetFlat(true);
  EXPECT_TRUE(button->Flat());
  EXPECT_FALSE(button->Transparent());
  effects.SetFlat(false);
  effects.SetTransparent(true);
  EXPECT_TRUE(button->Flat());
  EXPECT_TRUE(button->Transparent());

  // Assign sets Flat, then Transparent; a button without the properties
  // and no button at all are left alone.
  TqxButtonEffects source(nullptr, nullptr);
  source.SetFlat(true);
  EXPECT_TRUE(source.Flat());
  auto* label = new TPanel(f);
  // The panel has neither property, so Assign changes only the values kept in the effects object.
  TqxButtonEffects onPanel(f, label);
  onPanel.Assign(&source);
  EXPECT_TRUE(onPanel.Flat());
  EXPECT_FALSE(onPanel.Transparent());
}

// Get finds the frame under the name Frame or EditFrame and the effects under ButtonEffects. It
// returns null for a control without them and for a null control, and qxGetAutoSizeProp gives
// false for null.
TEST_F(QxFrameTest, FrameAndEffectsAreFoundByPropertyName) {
  TForm* f = newForm();
  TFramedEdit* e = edit(f);
  auto* memo = new TEditFrameMemo(f);
  auto* bare = new TEdit(f);
  EXPECT_EQ(TqxEditFrame::Get(e), e->Frame());
  EXPECT_EQ(TqxEditFrame::Get(memo), memo->EditFrame());
  EXPECT_EQ(TqxEditFrame::Get(bare), nullptr);
  EXPECT_EQ(TqxEditFrame::Get(nullptr), nullptr);
  EXPECT_EQ(TqxButtonEffects::Get(e), e->ButtonEffects());
  EXPECT_EQ(TqxButtonEffects::Get(memo), nullptr);
  EXPECT_TRUE(qxGetAutoSizeProp(e));
  EXPECT_FALSE(qxGetAutoSizeProp(nullptr));
}

// While the source is disabled, Assign copies Transparent but leaves the focus style at its box
// default, and AssignAll with true also copies the style and the colour. Once the source is
// enabled, Assign also brings over the mouse-enter setting and the unfocused sides.
TEST_F(QxFrameTest, AssignCopiesOnlyEnabledAndTransparencyFromADisabledFrame) {
  TqxEditFrame source(nullptr), target(nullptr);
  source.SetFocusStyle(Style::efsFrameBump);
  source.SetNonFocusColor(clRed);
  source.SetTransparent(true);
  target.Assign(&source);
  EXPECT_TRUE(target.Transparent());
  EXPECT_EQ(target.FocusStyle(), Style::efsFrameBox);
  target.AssignAll(&source, true);
  EXPECT_EQ(target.FocusStyle(), Style::efsFrameBump);
  EXPECT_EQ(target.NonFocusColor(), clRed);

  source.SetEnabled(true);
  source.SetMouseEnterSameAsFocus(true);
  source.SetNonFocusBorders(kLeftTop);
  TqxEditFrame other(nullptr);
  other.Assign(&source);
  EXPECT_TRUE(other.Enabled());
  EXPECT_TRUE(other.MouseEnterSameAsFocus());
  EXPECT_EQ(other.NonFocusBorders(), kLeftTop);
}

// ---- The controller ----

TEST_F(QxFrameTest, ApplyFrameCopiesTheFrameAndRecreatesEveryWindowSkippingNilEntries) {
  TForm* f = newForm();
  TFramedEdit* a = edit(f);
  TFramedEdit* b = edit(f, 10, 50);
  auto* hidden = new TFramedEdit(f);  // no window yet
  show(f);
  auto controller = qxtest::Make<TqxController>(nullptr);
  a->SetController(controller.get());
  b->SetController(controller.get());
  hidden->SetController(controller.get());
  // A null entry is put into the list by hand to show that ApplyFrame passes over it; the three
  // edits joined through SetController make up the other three entries.
  controller->ControlList()->Add(nullptr);
  ASSERT_EQ(controller->ControlList()->Count(), 4);

  a->Frame()->SetEnabled(true);  // borderless already, so only ApplyFrame re-creates
  b->Frame()->SetEnabled(true);
  controller->Frame()->SetEnabled(true);
  controller->Frame()->SetFocusStyle(Style::efsFrameEtched);
  controller->ButtonEffects()->SetFlat(true);
  MessageSpy spyA(a), spyB(b);
  // Copies the controller's frame and effects to every listed edit and re-creates each window that
  // exists; the hidden edit gets the values but no window.
  controller->ApplyFrame();
  for (TFramedEdit* e : {a, b, hidden}) {
    EXPECT_TRUE(e->Frame()->Enabled());
    EXPECT_EQ(e->Frame()->FocusStyle(), Style::efsFrameEtched);
    EXPECT_TRUE(e->ButtonEffects()->Flat());
  }
  EXPECT_EQ(Recreations(spyA), 1);
  EXPECT_EQ(Recreations(spyB), 1);
  EXPECT_FALSE(hidden->HandleAllocated());
  EXPECT_EQ(a->BorderStyle(), TBorderStyle::bsNone);

  // Freeing the controller clears the edits' fields and leaves their frames.
  controller.reset();
  EXPECT_EQ(a->Controller(), nullptr);
  EXPECT_TRUE(a->Frame()->Enabled());
}

// An edit moved to another controller stays in the first one's list, and moving it back adds a
// second entry there; freeing the edit removes every one of its entries from both lists.
TEST_F(QxFrameTest, AControlMovedAwayAndBackIsRemovedWhollyWhenFreed) {
  TForm* f = newForm();
  auto ownerOfControllers = qxtest::Make<TComponent>(nullptr);
  auto* a = new TqxController(ownerOfControllers.get());
  auto* b = new TqxController(ownerOfControllers.get());
  TFramedEdit* e = edit(f);
  TFramedEdit* stays = edit(f, 10, 50);
  show(f);
  stays->SetController(a);
  e->SetController(a);
  e->SetController(b);  // stays in A's list
  EXPECT_EQ(a->ControlList()->Count(), 2);
  e->SetController(a);  // now twice in A's list
  EXPECT_EQ(a->ControlList()->Count(), 3);
  EXPECT_EQ(b->ControlList()->Count(), 1);

  e->Free();
  EXPECT_EQ(a->ControlList()->Count(), 1);
  EXPECT_EQ(b->ControlList()->Count(), 0);
  a->Frame()->SetEnabled(true);
  a->ApplyFrame();  // reaches only the living edit
  EXPECT_TRUE(stays->Frame()->Enabled());

  // Setting nil leaves the list; RemoveControl of an absent control is no error.
  stays->SetController(nullptr);
  EXPECT_EQ(a->ControlList()->Count(), 0);
  // Removing an absent control does nothing. Two adds and one remove leave one entry, so
  // RemoveControl takes out a single entry, while freeing the edit removed them all.
  a->RemoveControl(stays);
  a->AddControl(stays);
  a->AddControl(stays);
  a->RemoveControl(stays);
  EXPECT_EQ(a->ControlList()->Count(), 1);
}

TEST_F(QxFrameTest, ALayoutPlacesAControllerWithItsFrameAndEffects) {
  TForm* f = newForm();
  ReadLayout(f, R"(object Form1: TForm
  object qxController1: TqxController
    Frame.Enabled = True
    Frame.FocusStyle = efsFrameSunken
    Frame.NonFocusBorders = [efLeftBorder, efBottomBorder]
    Frame.NonFocusColor = clYellow
    ButtonEffects.Flat = True
  end
end
)", u"controller.layout");
  auto* controller = DynCast<TqxController>(f->FindComponent(u"qxController1"));
  ASSERT_NE(controller, nullptr);
  TqxEditFrame* frame = controller->Frame();
  EXPECT_TRUE(frame->Enabled());
  EXPECT_EQ(frame->FocusStyle(), Style::efsFrameSunken);
  EXPECT_EQ(frame->NonFocusBorders(), (Sides{Side::efLeftBorder, Side::efBottomBorder}));
  EXPECT_EQ(frame->NonFocusColor(), clYellow);
  EXPECT_EQ(frame->NonFocusFontColor(), clNone);
  EXPECT_TRUE(controller->ButtonEffects()->Flat());
  // The stream defaults, so that stored layouts leave them out.
  EXPECT_EQ(GetPropInfo(frame, u"FocusBorders")->Default, 15);
  EXPECT_EQ(GetPropInfo(frame, u"NonFocusBorders")->Default, 8);
  EXPECT_EQ(GetPropInfo(frame, u"NonFocusColor")->Default, clNone);
  EXPECT_EQ(GetObjectProp(controller, u"ControlList"), controller->ControlList());
  // ControlList is published read-only: it can be found by name, but a layout cannot set it.
  EXPECT_FALSE(GetPropInfo(controller, u"ControlList")->IsWritable());
}
