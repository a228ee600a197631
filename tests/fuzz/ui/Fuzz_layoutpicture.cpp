// Picture data inside layouts: the binary "Data" of a TImage's Picture (the
// graphic's class name as a short string, then its data) and of a speed
// button's or bitmap button's Glyph (a 4-byte length, then a BMP file), as
// a form's layout carries them, read by the layout reader.
//
// The input: a byte choosing the property (bit 0 and 1: Picture, Glyph,
// bitmap button Glyph, or all three), the rest as the property's bytes.
// A layout either reads or raises EReadError; a picture that read draws (a
// JPEG picture, decoded only then, may raise EJPEG there), writes itself
// into a component stream and reads back as the same image.
#include <memory>
#include <string>

#include "../FuzzRecord.h"
#include "../FuzzTarget.h"
#include "platform/core/Filer.h"
#include "platform/core/Layout.h"
#include "platform/core/Streams.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Jpeg.h"
#include "platform/graphics/codecs/Codecs.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"

namespace {

std::string Hex(std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  for (unsigned char b : bytes) {
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

// The graphic as its own class saves it: what a second reading must give.
std::string Saved(TGraphic* g) {
  if (!g || g->Empty()) return {};
  TMemoryStream ms;
  g->SaveToStream(&ms);
  return std::string(static_cast<const char*>(ms.Memory()), static_cast<std::size_t>(ms.Size()));
}

// Draws the graphic (a fault in decoded pixels shows here) and checks that
// the component stream of its holder brings back the same image.
template <class T>
void CheckRoundTrip(T* holder, TGraphic* (*graphicOf)(T*)) {
  TGraphic* g = graphicOf(holder);
  if (!g || g->Empty()) return;
  if (g->Width() <= 0 || g->Height() <= 0) FuzzFail("a picture that read has no size");
  std::unique_ptr<TBitmap> canvas(new TBitmap);
  canvas->SetSize(16, 16);
  try {
    canvas->Canvas()->StretchDraw(Rect(0, 0, 16, 16), g);
  } catch (const EInvalidGraphic& e) {
    // A JPEG picture is decoded when first drawn: its faults show here (EJPEG).
    if (!DynCast<TJPEGImage>(g)) FuzzFail(std::string("drawing a picture that read raised ") + e.what());
  }
  const std::string before = Saved(g);
  TMemoryStream ms;
  WriteComponent(ms, holder);
  ms.SetPosition(0);
  std::unique_ptr<T> again(new T(nullptr));
  try {
    ReadComponent(ms, again.get());
  } catch (const EReadError& e) {
    FuzzFail(std::string("a picture that read does not read back: ") + e.what());
  }
  TGraphic* back = graphicOf(again.get());
  if (!back || back->ClassType() != g->ClassType() || back->Width() != g->Width() || back->Height() != g->Height() ||
      Saved(back) != before)
    FuzzFail("a picture read back is another image");
}

TGraphic* ImageGraphic(TImage* i) { return i->Picture()->Graphic(); }
TGraphic* SpeedGlyph(TSpeedButton* b) { return b->Glyph(); }
TGraphic* BitBtnGlyph(TBitBtn* b) { return b->Glyph(); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("FERROWICK_UI", "headless", 0);
  Application->Initialize();
  RegisterUiClasses();
  RegisterFuzzRecord();
  return 0;
}

FERROWICK_FUZZ_TARGET() {
  TFuzzInput in(Data, Size);
  const std::uint8_t which = in.Byte() % 4;
  const std::string data = "{" + Hex(in.Rest()) + "}";
  std::string layout = "object Root: TFzRecord\n";
  if (which == 0 || which == 3) layout += "  object Image1: TImage\n    Picture.Data = " + data + "\n  end\n";
  if (which == 1 || which == 3) layout += "  object Speed1: TSpeedButton\n    Glyph.Data = " + data + "\n  end\n";
  if (which == 2 || which == 3)
    layout += "  object BitBtn1: TBitBtn\n    Kind = bkCustom\n    Glyph.Data = " + data + "\n  end\n";
  layout += "end\n";
  TFzRecord root(nullptr);
  try {
    ReadLayout(&root, layout, u"pictures.layout");
  } catch (const EReadError&) {
    if (root.ComponentCount() != 0) FuzzFail("a failed read left components it made");
    return;
  }
  for (Integer i = 0; i < root.ComponentCount(); ++i) {
    TComponent* c = root.Components(i);
    if (auto* image = DynCast<TImage>(c)) CheckRoundTrip(image, &ImageGraphic);
    else if (auto* speed = DynCast<TSpeedButton>(c)) CheckRoundTrip(speed, &SpeedGlyph);
    else if (auto* bitBtn = DynCast<TBitBtn>(c)) CheckRoundTrip(bitBtn, &BitBtnGlyph);
  }
}
