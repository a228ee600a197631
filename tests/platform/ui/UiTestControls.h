// Small controls the window layer's tests use: a window control that
// records what it receives and paints itself in one colour, and a graphic
// control that does the same.
#pragma once

#include <string>
#include <vector>

#include "tests/support_ui/UiFixture.h"
#include "platform/ui/Controls.h"

// A focusable custom control filled with Fill; records key and mouse events.
class TProbe : public TCustomControl {
  DECLARE_CLASS(TProbe, TCustomControl)
  DECLARE_MESSAGE_MAP
 public:
  // The tab stop lets the probe take the focus, which MouseDown relies on; the 60×30 default size
  // is replaced whenever Place sets the bounds.
  explicit TProbe(TComponent* AOwner) : TCustomControl(AOwner) {
    SetTabStop(true);
    SetBounds(0, 0, 60, 30);
  }
  COLORREF Fill = RGB(0, 128, 255);
  std::vector<std::string> Log;
  LRESULT DlgCode = 0;       // WM_GETDLGCODE answer
  // Each call to Paint adds one, so a test can tell whether the probe was repainted.
  Integer Paints = 0;

  using TCustomControl::MouseCapture;

 protected:
  void Paint() override {
    ++Paints;
    // A new brush is made on every paint and deleted straight after, so a change to Fill shows at
    // the next paint.
    HBRUSH b = CreateSolidBrush(Fill);
    RECT r = ClientRect();
    FillRect(PaintDC(), &r, b);
    DeleteObject(b);
  }
  void KeyDown(Word& Key, TShiftState Shift) override {
    // The modifiers always come in the order ctrl, shift, alt; for example Ctrl+Shift+A gives
    // "KeyDown 65 ctrl shift".
    Log.push_back("KeyDown " + std::to_string(Key) + (Shift.Contains(ssCtrl) ? " ctrl" : "") +
                  (Shift.Contains(ssShift) ? " shift" : "") + (Shift.Contains(ssAlt) ? " alt" : ""));
    TCustomControl::KeyDown(Key, Shift);
  }
  void KeyPress(Char& Key) override {
    Log.push_back("KeyPress " + std::to_string(static_cast<int>(Key)));
    TCustomControl::KeyPress(Key);
  }
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override {
    // Coordinates are client-relative: a click in the middle of a 100×80 probe logs "Down 50,40",
    // and a double click logs "DblDown 50,40".
    Log.push_back(std::string(Shift.Contains(ssDouble) ? "DblDown " : "Down ") + std::to_string(X) + "," +
                  std::to_string(Y));
    // The probe focuses itself before the base handler runs, but only when it can take the focus
    // and does not have it yet.
    if (CanFocus() && !Focused()) SetFocus();
    TCustomControl::MouseDown(Button, Shift, X, Y);
  }
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override {
    Log.push_back("Up " + std::to_string(X) + "," + std::to_string(Y));
    TCustomControl::MouseUp(Button, Shift, X, Y);
  }
  void DoEnter() override {
    Log.push_back("Enter");
    TCustomControl::DoEnter();
  }
  void DoExit() override {
    Log.push_back("Exit");
    TCustomControl::DoExit();
  }

 private:
  void WMGetDlgCode(TMessage& Message) { Message.Result = DlgCode; }
};

// A graphic control filled with Fill.
class TSwatch : public TGraphicControl {
  DECLARE_CLASS(TSwatch, TGraphicControl)
 public:
  explicit TSwatch(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 20, 20);
    // The control claims to cover its whole rectangle, which Paint does by filling all of
    // ClientRect.
    controlStyle_ += TControlStyleItem::csOpaque;
  }
  COLORREF Fill = RGB(255, 0, 0);
  Integer Clicks = 0;

 protected:
  void Paint() override {
    HBRUSH b = CreateSolidBrush(Fill);
    RECT r = ClientRect();
    FillRect(PaintDC(), &r, b);
    DeleteObject(b);
  }
  void Click() override {
    ++Clicks;
    TGraphicControl::Click();
  }
};

// A container that accepts children (a bare panel).
class TBox : public TCustomControl {
  DECLARE_CLASS(TBox, TCustomControl)
 public:
  explicit TBox(TComponent* AOwner) : TCustomControl(AOwner) {
    controlStyle_ += TControlStyleItem::csAcceptsControls;
    SetBounds(0, 0, 150, 100);
  }
  // This does nothing, so the box draws nothing of its own and only its children show.
  void PaintWindow(HDC DC) override { (void)DC; }
};

template <class T>
T* Place(TWinControl* parent, Integer l, Integer t, Integer w, Integer h, const char* name = nullptr) {
  // A form owns the controls placed directly on it; a control placed inside another control is
  // owned by that control's owner. Name and bounds are set before SetParent, so the control enters
  // its parent already sized.
  T* c = Create<T>(parent->Is<TCustomForm>() ? static_cast<TComponent*>(parent) : parent->Owner());
  if (name) c->SetName(Utf8ToString(name));
  c->SetBounds(l, t, w, h);
  c->SetParent(parent);
  return c;
}
