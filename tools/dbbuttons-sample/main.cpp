// Writes dbbuttons.png (and dbbuttons-x4.png): the eleven data-aware speed
// buttons with their default glyphs and hints, enabled above and disabled
// below, once raised and once flat, drawn by the window layer without a
// display.
#include <cstdlib>
#include <iostream>
#include <string>

#include "dbbuttons/DBSBtn.h"
#include "platform/db/DBClient.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
  // Drawn offscreen whatever display there is.
  setenv("FERROWICK_UI", "headless", 1);
  const std::string folder = argc > 1 ? argv[1] : ".";
  RegisterUiClasses();
  RegisterDBButtonClasses();

  TForm* form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(0, 0, 400, 200);
  form->SetClientWidth(11 * 27 + 16);
  form->SetClientHeight(4 * 27 + 16);

  // A data set in the middle of its records, so that every navigation
  // button has somewhere to go.
  auto* cds = new TClientDataSet(form);
  cds->FieldDefs()->Add(u"CODE", TFieldType::ftString, 10);
  cds->CreateDataSet();
  for (const char16_t* code : {u"A", u"B", u"C"}) cds->AppendRecord({Variant(String(code))});
  cds->SetRecNo(2);
  auto* source = new TDataSource(form);
  source->SetDataSet(cds);

  for (int row = 0; row < 4; ++row) {
    const bool flat = row >= 2, disabled = row % 2 == 1;
    for (int t = static_cast<int>(TDBButtonType::nbFirst); t <= static_cast<int>(TDBButtonType::nbRefresh); ++t) {
      auto* b = new TDBSpeedButton(form);
      b->SetParent(form);
      b->SetBounds(8 + (t - 1) * 27, 8 + row * 27, 25, 25);
      b->SetFlat(flat);
      b->SetDataButtonType(static_cast<TDBButtonType>(t));
      b->SetDataSource(source);
      // Shown as the data set allows it would grey post and cancel: each
      // button here is enabled or disabled by the row alone.
      b->SetDisableReasons({});
      if (disabled) b->SetEnabled(false);
    }
  }
  form->Show();
  Application->ProcessMessages();

  TBitmap shot;
  shot.SetPixelFormat(TPixelFormat::pf32bit);
  shot.SetSize(form->ClientWidth(), form->ClientHeight());
  form->PaintTo(shot.Canvas()->Handle(), 0, 0);
  bool ok = SaveBitmapToPng(shot.Handle(), Utf8ToString(folder + "/dbbuttons.png"));

  TBitmap big;
  big.SetPixelFormat(TPixelFormat::pf32bit);
  big.SetSize(shot.Width() * 4, shot.Height() * 4);
  SetStretchBltMode(big.Canvas()->Handle(), COLORONCOLOR);
  big.Canvas()->CopyRect(Rect(0, 0, big.Width(), big.Height()), shot.Canvas(), Rect(0, 0, shot.Width(), shot.Height()));
  ok = SaveBitmapToPng(big.Handle(), Utf8ToString(folder + "/dbbuttons-x4.png")) && ok;
  if (!ok) {
    std::cerr << "dbbuttons-sample: could not write the pictures to " << folder << "\n";
    return 1;
  }
  std::cout << "wrote " << folder << "/dbbuttons.png and dbbuttons-x4.png\n";
  return 0;
}
