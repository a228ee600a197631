/*
 * Implements the draggable bitmap marker: its published properties, loading and sizing from a
 * named bitmap resource, transparent painting and a modal drag. MouseDown hands a left press to
 * TrackDrag, which runs its own message loop while the parent form's window holds the capture. It
 * moves Left through LimitedLeft on each mouse move and fires OnEndDrag on the button-up when the
 * marker was moved.
 */
#include "source/windows/foundation/qxTrackIcon.h"

#include "platform/core/SysRoutines.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Windows.h"

static void PublishTrackIcon(TClassInfo& ci) {
  using T = TqxTrackIcon;
  TClassBuilder<T> b(ci);
  b.Property(u"BitmapName", &T::BitmapName, &T::SetBitmapName);
  b.Property(u"MinValue", &T::MinValue, &T::SetMinValue).Default(0);
  b.Property(u"MaxValue", &T::MaxValue, &T::SetMaxValue).Default(0);
  b.Event(u"OnEndDrag", &T::OnEndDrag);
}
IMPLEMENT_CLASS_WITH(TqxTrackIcon, TGraphicControl, PublishTrackIcon)

TqxTrackIcon::TqxTrackIcon(TComponent* AOwner) : TGraphicControl(AOwner), FTrackBmp(new TBitmap) {}

TqxTrackIcon::~TqxTrackIcon() { delete FTrackBmp; }

void TqxTrackIcon::SetBitmapName(const String& Value) {
  if (Value == FBitmapName) return;
  FBitmapName = Value;
  if (!Value.empty()) {
    // The bitmap resource is looked up in the program's own module; a failing load throws after
    // FBitmapName was already changed.
    FTrackBmp->LoadFromResourceName(HInstance, Value);
    // Only the size follows the bitmap; Left and Top stay where they are.
    SetBounds(Left(), Top(), FTrackBmp->Width(), FTrackBmp->Height());
  }
  Invalidate();
}

void TqxTrackIcon::Paint() {
  // No picture yet (an empty BitmapName never loads one) draws nothing.
  if (FTrackBmp->Empty()) return;
  TCanvas* c = Canvas();
  // The canvas is locked for the whole draw and unlocked on both the normal and the exception
  // path.
  c->Lock();
  try {
    // The row uses the control's Height, which equals the bitmap's only while SetBitmapName's
    // sizing has not been changed since.
    FTrackBmp->SetTransparentColor(FTrackBmp->Canvas()->Pixels(0, Height() - 1));
    FTrackBmp->SetTransparent(true);
    c->Draw(0, 0, FTrackBmp);
  } catch (...) {
    c->Unlock();
    throw;
  }
  c->Unlock();
}

void TqxTrackIcon::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button == TMouseButton::mbLeft) TrackDrag(X, Y);
}

Integer TqxTrackIcon::LimitedLeft(Integer Value) const {
  // A limit of 0 means no limit on that side: with MinValue 10 and MaxValue 0, a Value of 5 gives
  // 10 and a Value of 500 stays 500.
  if (FMinValue != 0 && Value < FMinValue) return FMinValue;
  if (FMaxValue != 0 && Value > FMaxValue) return FMaxValue;
  return Value;
}

bool TqxTrackIcon::TrackDrag(Integer X0, Integer Y0) {
  TCustomForm* form = GetParentForm(this);
  if (!form) return false;
  const HWND capture = form->Handle();
  ::SetCapture(capture);
  bool dragged = false;
  auto release = [&] {
    if (::GetCapture() == capture) ::ReleaseCapture();
  };
  try {
    MSG msg{};
    while (::GetCapture() == capture) {
      // A failing GetMessageW (-1) ends the drag; WM_QUIT (0) is posted again so the application's
      // own loop also sees it and stops.
      const BOOL got = ::GetMessageW(&msg, 0, 0, 0);
      if (got == -1) break;
      if (got == 0) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (msg.message == WM_MOUSEMOVE) {
        // The point arrives in the capturing form's client coordinates.
        const TPoint screen = form->ClientToScreen(TPoint{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)});
        const TPoint p = ScreenToClient(screen);
        // The drag starts at the first move away from the press point; after that every move
        // applies. Example: pressed at X0 = 4, mouse at marker x 9: Left grows by 5, so the press
        // point stays under the cursor.
        if (dragged || p.X != X0 || p.Y != Y0) {
          dragged = true;
          SetLeft(LimitedLeft(Left() + p.X - X0));
        }
        continue;
      }
      // Releasing the capture ends the loop after this message; the button-up is still dispatched
      // to its window.
      if (msg.message == WM_LBUTTONUP) {
        if (dragged && OnEndDrag) OnEndDrag(this);
        release();
      } else {
        ::TranslateMessage(&msg);
      }
      ::DispatchMessageW(&msg);
    }
  } catch (...) {
    release();
    throw;
  }
  release();
  // MouseDown ignores this answer; it serves callers that want to know whether a move took place.
  return dragged;
}
