// TVynStringGrid: the balloon tool tip, the application's hint window class
// and the picture of a selection.
#include <algorithm>
#include <array>
#include <memory>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/core/VynHintWindow.h"
#include "platform/ui/ExtCtrls.h"

// ---- Hint window class ----------------------------------------------------------------------

void TVynStringGrid::SetUseHTMLHints(bool V) {
  St().FUseHTMLHints = V;
  HintWindowClass = V ? THTMLHintWindow::StaticClass() : THintWindow::StaticClass();
}

// ---- Balloon tool tip -----------------------------------------------------------------------

void TVynStringGrid::BalloonInit() {
  // Without a window there is nothing to register as the tool yet; the
  // window's creation comes back here.
  if (St().FBalloonSettings->Created || !HandleAllocated()) return;
  St().FBalloonSettings->Created = true;
  CreateToolTipWindow();
  AddToolTip(3, String(), u"ToolTipText");
  const std::pair<Integer, int> delays[] = {{St().FBalloonSettings->InitialDelay(), TTDT_INITIAL},
                                            {St().FBalloonSettings->ReshowDelay(), TTDT_RESHOW},
                                            {St().FBalloonSettings->AutoHideDelay(), TTDT_AUTOPOP}};
  for (const auto& [ms, which] : delays)
    if (ms != -1) SendMessage(St().FHToolTip, TTM_SETDELAYTIME, static_cast<WPARAM>(which), MAKELPARAM(ms, 0));
  if (const Byte t = St().FBalloonSettings->Transparency(); t != 0)
    FadeLayeredWindow(St().FHToolTip, static_cast<Byte>(255 - t));
}

void TVynStringGrid::BalloonDone() {
  if (!St().FBalloonSettings || !St().FBalloonSettings->Created) return;
  DestroyToolTipWindow();
  St().FBalloonSettings->Created = false;
}

void TVynStringGrid::CreateToolTipWindow() {
  St().FHToolTip =
      CreateWindowExW(0, TOOLTIPS_CLASS, nullptr, TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_BALLOON, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), 0, HInstance, nullptr);
  if (St().FHToolTip) SetWindowPos(St().FHToolTip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TVynStringGrid::DestroyToolTipWindow() {
  if (St().FHToolTip) DestroyWindow(St().FHToolTip);
  St().FHToolTip = 0;
}

void TVynStringGrid::AddToolTip(Integer Icon, const String&, const String& Title) {
  if (!HandleAllocated()) return;
  RECT client{};
  if (!GetClientRect(Handle(), &client)) return;
  TOOLINFOW ti;
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = Handle();
  ti.uId = reinterpret_cast<UINT_PTR>(Handle());
  ti.rect = client;
  ti.hinst = HInstance;
  ti.lpszText = LPSTR_TEXTCALLBACK;
  SendMessage(St().FHToolTip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
  // The title goes through a buffer of 512 bytes, cut to fit.
  std::array<Char, 256> title{};
  const std::size_t n = std::min(Title.size(), title.size() - 1);
  std::copy_n(Title.begin(), n, title.begin());
  if (Icon < 0 || Icon > 3) Icon = 0;
  SendMessage(St().FHToolTip, TTM_SETTITLE, static_cast<WPARAM>(Icon), reinterpret_cast<LPARAM>(title.data()));
}

void TVynStringGrid::FadeLayeredWindow(HWND Wnd, Byte Alpha) {
  if (!Wnd) return;
  SetWindowLongW(Wnd, GWL_EXSTYLE, GetWindowLongW(Wnd, GWL_EXSTYLE) | WS_EX_LAYERED);
  DynSetLayeredWindowAttributes(Wnd, 0, Alpha, LWA_ALPHA);
}

// ---- Picture of a selection -----------------------------------------------------------------

namespace {

// The picture follows a drag that holds the mouse: showing it must not take
// the activation, which would end the drag's capture at its first move.
class TSelectionPictureForm : public TForm {
 public:
  TSelectionPictureForm(TComponent* AOwner, Integer Dummy) : TForm(AOwner, Dummy) {}

 protected:
  void CreateParams(TCreateParams& Params) override {
    TForm::CreateParams(Params);
    Params.ExStyle |= WS_EX_NOACTIVATE;
  }
};

}  // namespace

TForm* TVynStringGrid::SelectionToForm(TGridRect R) {
  // The grid as its window shows it, an open editor included.
  std::unique_ptr<TBitmap> whole(Create<TBitmap>());
  whole->SetSize(Width(), Height());
  if (HandleAllocated()) {
    HDC dc = GetDC(Handle());
    BitBlt(whole->Canvas()->Handle(), 0, 0, Width(), Height(), dc, 0, 0, SRCCOPY);
    ReleaseDC(Handle(), dc);
  }
  // The corner cells, left to right whatever the reading order.
  TRect r1 = CellRect(R.Left, R.Top);
  TRect r2 = CellRect(R.Right, R.Bottom);
  if (r2.Left < r1.Left) std::swap(r1, r2);
  // One pixel beyond the range's rectangle on the right and bottom.
  const Integer w = std::max(1, r2.Right - r1.Left + 1);
  const Integer h = std::max(1, r2.Bottom - r1.Top + 1);
  std::unique_ptr<TBitmap> part(Create<TBitmap>());
  part->SetSize(w, h);
  BitBlt(part->Canvas()->Handle(), 0, 0, w, h, whole->Canvas()->Handle(), r1.Left + 1, r1.Top + 1, SRCCOPY);
  // The fixed lines a range starting at the first column or row lost.
  TCanvas* c = part->Canvas();
  c->Pen()->SetColor(GridFixedLineColor());
  if (R.Left == 0 && FixedCols() > 0 && Options().Contains(goFixedHorzLine)) {
    c->MoveTo(0, 0);
    c->LineTo(0, h);
  }
  if (R.Top == 0 && FixedRows() > 0 && Options().Contains(goFixedVertLine)) {
    c->MoveTo(0, 0);
    c->LineTo(w, 0);
  }
  // A translucent borderless form holding it.
  TForm* form = TForm::CreateNew<TSelectionPictureForm>(this);
  try {
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetFormStyle(TFormStyle::fsStayOnTop);
    form->SetClientWidth(w);
    form->SetClientHeight(h);
    auto* image = Create<TImage>(form);
    image->SetParent(form);
    image->SetAlign(TAlign::alClient);
    image->Picture()->Assign(part.get());
    form->SetAlphaBlend(true);
    form->SetAlphaBlendValue(192);
  } catch (...) {
    form->Free();
    throw;
  }
  return form;
}
