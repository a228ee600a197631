/*
 * Shared helpers for the editor sheets. Caption places a label on a form. Press feeds keystrokes
 * through the window layer's input queue and pumps until they are handled. Write saves the form's
 * picture as a PNG, from the X server's screen when FERROWICK_UI is "gtk" and otherwise through
 * the headless picture that includes pop-ups.
 */
#include <cstdlib>
#include <iostream>

#include "Sheets.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Windows.h"
#include "platform/ui/headless/Headless.h"  // the layer's input queue
#include "tests/support_gtk/ServerPicture.h"
#include "tools/grids-sample/GridsSample.h"

namespace editorsample {

void Caption(TForm* Form, Integer X, Integer Y, const String& Text) {
  auto* l = new TLabel(Form);
  l->SetParent(Form);
  l->SetLeft(X);
  l->SetTop(Y);
  l->SetCaption(Text);
}

namespace {
void Queue(ui::TInputEvent::Kind What, Word Vk) {
  ui::TInputEvent e;
  e.What = What;
  e.Vk = Vk;
  // The scan code is derived from the virtual key, so handlers that read either one see matching
  // values.
  e.Scan = static_cast<Byte>(MapVirtualKeyW(Vk, MAPVK_VK_TO_VSC));
  // Only the four arrow keys are flagged as extended keys.
  e.Extended = Vk == VK_UP || Vk == VK_DOWN || Vk == VK_LEFT || Vk == VK_RIGHT;
  ui::EnqueueInput(e);
}
}  // namespace

void Press(Word Vk, Word Modifier) {
  using K = ui::TInputEvent::Kind;
  // The modifier goes down before the key and comes up after it, so the key is seen with the
  // modifier held, as Alt+Down drops a list.
  if (Modifier) Queue(K::KeyDown, Modifier);
  Queue(K::KeyDown, Vk);
  Queue(K::KeyUp, Vk);
  if (Modifier) Queue(K::KeyUp, Modifier);
  Pump();
}

bool Write(TForm* Form, const std::string& Folder, const std::string& Name) {
  Pump();
  const std::string file = Folder + "/" + Name + ".png";
  const char* ui = std::getenv("FERROWICK_UI");
  bool ok = false;
  if (ui && std::string(ui) == "gtk") {
    ok = gtktest::WriteServerPicture(Form, Utf8ToString(file));
  } else {
    TBitmap shot;
    ok = gridssample::WritePictureWithPopUps(Form, shot, file);
  }
  if (ok) std::cout << "wrote " << file << "\n";
  else std::cerr << "editor-sample: could not write " << file << "\n";
  return ok;
}

}  // namespace editorsample
