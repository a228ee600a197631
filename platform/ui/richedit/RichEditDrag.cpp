// Drags of the rich edit: the window as a drop target for text and RTF
// (from the control itself, the program's other windows and other
// programs), and the selection dragged out of it. The effect is a copy
// with Ctrl, else a move where the source allows one; the OLE callback's
// GetDragDropEffect may change it, asked with drag true when a drag starts
// and false over the window and at the drop.
#include <algorithm>
#include <cstdlib>

#include "platform/ui/richedit/RichEditOps.h"

namespace ui::richedit {
namespace {

// Returns Effect unchanged when no callback is set; otherwise the callback may rewrite it through
// the pointer, and its HRESULT is ignored. DragMove asks with Drag true once, when a drag starts;
// the drop target asks with false on every hover and drop.
DWORD AskCallback(const TRichEditState& S, bool Drag, DWORD KeyState, DWORD Effect) {
  if (S.Ops.Callback) S.Ops.Callback->GetDragDropEffect(Drag ? TRUE : FALSE, KeyState, &Effect);
  return Effect;
}

// Holds the state only weakly, so the object registered with OLE does not keep the state alive;
// each call locks it and treats a gone state or a destroyed window as no drop.
class TRichDropTarget : public TInterfacedImpl<IDropTarget, &IID_IDropTarget> {
 public:
  TRichDropTarget(HWND Wnd, std::weak_ptr<TRichEditState> State) : wnd_(Wnd), state_(std::move(State)) {}

  // The data object is kept for the length of the drag and released by DragLeave or Drop; the
  // answer is the same as DragOver's, and the point plays no part in it.
  HRESULT DragEnter(IDataObject* Data, DWORD KeyState, POINTL Pt, DWORD* Effect) override {
    data_ = TComPtr<IDataObject>(Data);
    return DragOver(KeyState, Pt, Effect);
  }
  HRESULT DragOver(DWORD KeyState, POINTL, DWORD* Effect) override {
    if (!Effect) return E_INVALIDARG;
    *Effect = EffectFor(KeyState, *Effect);
    return S_OK;
  }
  HRESULT DragLeave() override {
    data_ = {};
    return S_OK;
  }
  // The effect is worked out as for hovering, then the drop point goes from screen to client to
  // layout coordinates to find a text position. When DropData fails, NONE is reported so that a
  // moving source does not delete its text. S_OK is returned either way; the outcome is carried in
  // *Effect.
  HRESULT Drop(IDataObject* Data, DWORD KeyState, POINTL Pt, DWORD* Effect) override {
    // Released before the early returns, so no path keeps the data object.
    data_ = {};
    if (!Effect) return E_INVALIDARG;
    *Effect = EffectFor(KeyState, *Effect);
    std::shared_ptr<TRichEditState> s = state_.lock();
    if (!s || *Effect == DROPEFFECT_NONE || !IsWindow(wnd_)) {
      *Effect = DROPEFFECT_NONE;
      return S_OK;
    }
    TRichWindow r{s, wnd_};
    POINT p{Pt.x, Pt.y};
    ScreenToClient(wnd_, &p);
    const Integer at = View(r).PositionAt(ToLayout(r, p));
    if (!DropData(r, Data, at, *Effect)) *Effect = DROPEFFECT_NONE;
    return S_OK;
  }

 private:
  // Ctrl asks for a copy, otherwise a move; when that is not allowed, whichever of the two is
  // allowed is taken. For example, Ctrl with Allowed = MOVE gives MOVE, and no Ctrl with Allowed =
  // COPY gives COPY. Masking the callback's answer with Allowed means it can narrow the effect but
  // never widen it.
  DWORD EffectFor(DWORD KeyState, DWORD Allowed) const {
    std::shared_ptr<TRichEditState> s = state_.lock();
    if (!s || !IsWindow(wnd_) || (GetWindowLongW(wnd_, GWL_STYLE) & ES_READONLY)) return DROPEFFECT_NONE;
    DWORD effect = (KeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    if (!(Allowed & effect)) effect = Allowed & (DROPEFFECT_COPY | DROPEFFECT_MOVE);
    if (effect == (DROPEFFECT_COPY | DROPEFFECT_MOVE)) effect = DROPEFFECT_COPY;
    return AskCallback(*s, false, KeyState, effect) & Allowed;
  }

  HWND wnd_;
  std::weak_ptr<TRichEditState> state_;
  TComPtr<IDataObject> data_;
};

// The drag goes on while the left button is held, drops when it is released and is cancelled by
// Escape.
class TRichDropSource : public TInterfacedImpl<IDropSource, &IID_IDropSource> {
 public:
  HRESULT QueryContinueDrag(BOOL EscapePressed, DWORD KeyState) override {
    if (EscapePressed) return DRAGDROP_S_CANCEL;
    return (KeyState & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

Integer PositionAt(TRichWindow& R, LPARAM Point) {
  return View(R).PositionAt(ToLayout(R, LParamToPoint(Point)));
}

// Built from the keyboard state because DragMove needs a key state for the callback outside any
// OLE call; a negative GetKeyState means the key is down.
DWORD KeyStateNow() {
  DWORD k = 0;
  if (GetKeyState(VK_CONTROL) < 0) k |= MK_CONTROL;
  if (GetKeyState(VK_SHIFT) < 0) k |= MK_SHIFT;
  if (GetKeyState(VK_LBUTTON) < 0) k |= MK_LBUTTON;
  return k;
}

}  // namespace

LRESULT WMCreate(TRichWindow& R, const TWindowMessage& M) {
  TComPtr<IDropTarget> target(new TRichDropTarget(M.Wnd, R.S));
  // Stored only when registration succeeds, so DropTargetGone revokes only a registration that
  // exists.
  if (RegisterDragDrop(M.Wnd, target.get()) == S_OK) R.S->Ops.DropTarget = target;
  return M.Default();
}

void DropTargetGone(TRichWindow& R) {
  if (R.Wnd && R.S->Ops.DropTarget) RevokeDragDrop(R.Wnd);
  R.S->Ops.DropTarget = {};
}

// A press inside a non-empty selection, without Shift, arms a drag instead of placing the caret;
// false leaves the press to ordinary click handling. A press at SelMax lies past the last selected
// character, so it is outside. Capturing the mouse sends the moves and the release here even
// outside the window.
bool DragPress(TRichWindow& R, const TWindowMessage& M) {
  TRichEditState& s = *R.S;
  s.Ops.DragPending = false;
  if (!R.Wnd || s.SelMin == s.SelMax || (M.WParam & MK_SHIFT)) return false;
  const Integer at = PositionAt(R, M.LParam);
  if (at < s.SelMin || at >= s.SelMax) return false;
  if (GetFocus() != M.Wnd) SetFocus(M.Wnd);
  s.Ops.DragPending = true;
  s.Ops.DragFrom = LParamToPoint(M.LParam);
  SetCapture(M.Wnd);
  return true;
}

bool DragMove(TRichWindow& R, const TWindowMessage& M) {
  TRichEditState& s = *R.S;
  if (!s.Ops.DragPending) return false;
  const TPoint p = LParamToPoint(M.LParam);
  // The drag starts once either axis reaches the system threshold: with a threshold of 4, a move
  // of (3, 3) stays pending and (4, 0) starts it.
  if (std::abs(p.X - s.Ops.DragFrom.X) < GetSystemMetrics(SM_CXDRAG) &&
      std::abs(p.Y - s.Ops.DragFrom.Y) < GetSystemMetrics(SM_CYDRAG))
    return true;
  s.Ops.DragPending = false;
  ReleaseCapture();
  // Held across the drag: the window may go meanwhile.
  const std::shared_ptr<TRichEditState> keep = R.S;
  const HWND wnd = R.Wnd;
  TComPtr<IDataObject> data = SelectionData(s);
  if (!data) return true;
  // A read-only control offers only a copy; the callback may narrow the choice, and nothing left
  // means no drag.
  DWORD allowed = ReadOnly(R) ? DROPEFFECT_COPY : DROPEFFECT_COPY | DROPEFFECT_MOVE;
  allowed = AskCallback(s, true, KeyStateNow(), allowed);
  if (!allowed) return true;
  s.Ops.Dragging = true;
  s.Ops.DragMin = s.SelMin;
  s.Ops.DragMax = s.SelMax;
  s.Ops.DroppedOnSelf = false;
  // Any edit during the drag, including a drop on this control, changes the version, so the
  // recorded range would no longer name the dragged text.
  const Integer version = s.Doc.Version();
  TComPtr<TRichDropSource> source(new TRichDropSource);
  DWORD effect = DROPEFFECT_NONE;
  // Blocks in OLE's modal loop until a drop or a cancel; this window's own drop target may run
  // inside it.
  const HRESULT hr = DoDragDrop(data.get(), source.get(), allowed, &effect);
  keep->Ops.Dragging = false;
  // Moved to another target: the dragged text goes here (unless the
  // text changed meanwhile, when its range means nothing).
  if (hr == DRAGDROP_S_DROP && (effect & DROPEFFECT_MOVE) && !keep->Ops.DroppedOnSelf && IsWindow(wnd) &&
      keep->Doc.Version() == version) {
    TRichWindow r{keep, wnd};
    // The dragged range is reselected and removed as one DragDrop undo step, but only when
    // MayChange permits it.
    RichEditSelect(*keep, keep->Ops.DragMin, keep->Ops.DragMax);
    if (MayChange(r, keep->SelMin, keep->SelMax)) {
      RichEditReplaceSelection(*keep, StringView(), TUndoKind::DragDrop);
      Edited(r);
    }
  }
  return true;
}

// The button went up before the drag threshold was reached, so the press ends as a plain click,
// and the caret moves to the release point.
bool DragRelease(TRichWindow& R, const TWindowMessage& M) {
  TRichEditState& s = *R.S;
  if (!s.Ops.DragPending) return false;
  s.Ops.DragPending = false;
  ReleaseCapture();
  MoveTo(R, PositionAt(R, M.LParam), false);
  return true;
}

}  // namespace ui::richedit
