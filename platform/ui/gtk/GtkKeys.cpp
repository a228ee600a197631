// GDK key values as virtual keys and set-1 scan codes. Keys of the keypad
// keep the keypad's own scan codes whether Num Lock gives digits or
// movement keys (the keypad "." is 0x53 either way, not extended; the
// Delete key of the editing block is 0x53 extended).
#include "platform/ui/gtk/GtkPrivate.h"
#include "platform/ui/winsys/WindowCore.h"

namespace ui {
namespace {

// One row of the table searched for key values that no range in GtkKeyToVk covers; the search
// stops at the first row whose KeyVal equals the key value.
struct TKeyRow {
  guint KeyVal;
  Word Vk;
  Byte Scan;      // 0: the scan code of Vk in the layout
  // Copied to the result with Scan. When Scan is 0 it is also passed to ScanCodeOf, so it picks
  // between a key's plain and extended codes.
  bool Extended;
};

// Several key values share one virtual key. Shifted punctuation maps to its unshifted partner's
// key on a US layout, e.g. GDK_KEY_question to VK_OEM_2, and shifted digit symbols map to the
// digit, e.g. GDK_KEY_at to '2'. Keypad movement rows differ from editing-block rows only in
// Extended: GDK_KEY_KP_Home and GDK_KEY_Home are both VK_HOME with 0x47, but only the second is
// extended.
const TKeyRow kRows[] = {
    {GDK_KEY_space, VK_SPACE, 0, false},
    {GDK_KEY_Return, VK_RETURN, 0, false},
    {GDK_KEY_ISO_Enter, VK_RETURN, 0, false},
    {GDK_KEY_KP_Enter, VK_RETURN, 0x1C, true},
    {GDK_KEY_Tab, VK_TAB, 0, false},
    {GDK_KEY_ISO_Left_Tab, VK_TAB, 0, false},
    {GDK_KEY_BackSpace, VK_BACK, 0, false},
    {GDK_KEY_Escape, VK_ESCAPE, 0, false},
    {GDK_KEY_Delete, VK_DELETE, 0x53, true},
    {GDK_KEY_Insert, VK_INSERT, 0x52, true},
    {GDK_KEY_Home, VK_HOME, 0x47, true},
    {GDK_KEY_End, VK_END, 0x4F, true},
    {GDK_KEY_Page_Up, VK_PRIOR, 0x49, true},
    {GDK_KEY_Page_Down, VK_NEXT, 0x51, true},
    {GDK_KEY_Left, VK_LEFT, 0x4B, true},
    {GDK_KEY_Right, VK_RIGHT, 0x4D, true},
    {GDK_KEY_Up, VK_UP, 0x48, true},
    {GDK_KEY_Down, VK_DOWN, 0x50, true},
    {GDK_KEY_Shift_L, VK_SHIFT, 0x2A, false},
    {GDK_KEY_Shift_R, VK_SHIFT, 0x36, false},
    {GDK_KEY_Control_L, VK_CONTROL, 0x1D, false},
    {GDK_KEY_Control_R, VK_CONTROL, 0x1D, true},
    {GDK_KEY_Alt_L, VK_MENU, 0x38, false},
    {GDK_KEY_Meta_L, VK_MENU, 0x38, false},
    {GDK_KEY_Alt_R, VK_MENU, 0x38, true},
    {GDK_KEY_Meta_R, VK_MENU, 0x38, true},
    {GDK_KEY_ISO_Level3_Shift, VK_MENU, 0x38, true},
    {GDK_KEY_Super_L, VK_LWIN, 0x5B, true},
    {GDK_KEY_Super_R, VK_RWIN, 0x5C, true},
    {GDK_KEY_Menu, VK_APPS, 0x5D, true},
    {GDK_KEY_Caps_Lock, VK_CAPITAL, 0, false},
    {GDK_KEY_Num_Lock, VK_NUMLOCK, 0x45, false},
    {GDK_KEY_Scroll_Lock, VK_SCROLL, 0, false},
    {GDK_KEY_Pause, VK_PAUSE, 0x45, true},
    {GDK_KEY_Print, VK_SNAPSHOT, 0x37, true},
    // The keypad: digits with Num Lock, movement keys without.
    {GDK_KEY_KP_0, VK_NUMPAD0, 0x52, false},
    {GDK_KEY_KP_1, VK_NUMPAD1, 0x4F, false},
    {GDK_KEY_KP_2, VK_NUMPAD2, 0x50, false},
    {GDK_KEY_KP_3, VK_NUMPAD3, 0x51, false},
    {GDK_KEY_KP_4, VK_NUMPAD4, 0x4B, false},
    {GDK_KEY_KP_5, VK_NUMPAD5, 0x4C, false},
    {GDK_KEY_KP_6, VK_NUMPAD6, 0x4D, false},
    {GDK_KEY_KP_7, VK_NUMPAD7, 0x47, false},
    {GDK_KEY_KP_8, VK_NUMPAD8, 0x48, false},
    {GDK_KEY_KP_9, VK_NUMPAD9, 0x49, false},
    {GDK_KEY_KP_Decimal, VK_DECIMAL, 0x53, false},
    {GDK_KEY_KP_Separator, VK_DECIMAL, 0x53, false},
    {GDK_KEY_KP_Insert, VK_INSERT, 0x52, false},
    {GDK_KEY_KP_End, VK_END, 0x4F, false},
    {GDK_KEY_KP_Down, VK_DOWN, 0x50, false},
    {GDK_KEY_KP_Next, VK_NEXT, 0x51, false},
    {GDK_KEY_KP_Left, VK_LEFT, 0x4B, false},
    {GDK_KEY_KP_Begin, VK_CLEAR, 0x4C, false},
    {GDK_KEY_KP_Right, VK_RIGHT, 0x4D, false},
    {GDK_KEY_KP_Home, VK_HOME, 0x47, false},
    {GDK_KEY_KP_Up, VK_UP, 0x48, false},
    {GDK_KEY_KP_Prior, VK_PRIOR, 0x49, false},
    {GDK_KEY_KP_Delete, VK_DELETE, 0x53, false},
    {GDK_KEY_KP_Add, VK_ADD, 0x4E, false},
    {GDK_KEY_KP_Subtract, VK_SUBTRACT, 0x4A, false},
    {GDK_KEY_KP_Multiply, VK_MULTIPLY, 0x37, false},
    {GDK_KEY_KP_Divide, VK_DIVIDE, 0x35, true},
    // Punctuation, unshifted and shifted (US positions).
    {GDK_KEY_minus, VK_OEM_MINUS, 0, false},
    {GDK_KEY_underscore, VK_OEM_MINUS, 0, false},
    {GDK_KEY_equal, VK_OEM_PLUS, 0, false},
    {GDK_KEY_plus, VK_OEM_PLUS, 0, false},
    {GDK_KEY_bracketleft, VK_OEM_4, 0, false},
    {GDK_KEY_braceleft, VK_OEM_4, 0, false},
    {GDK_KEY_bracketright, VK_OEM_6, 0, false},
    {GDK_KEY_braceright, VK_OEM_6, 0, false},
    {GDK_KEY_semicolon, VK_OEM_1, 0, false},
    {GDK_KEY_colon, VK_OEM_1, 0, false},
    {GDK_KEY_apostrophe, VK_OEM_7, 0, false},
    {GDK_KEY_quotedbl, VK_OEM_7, 0, false},
    {GDK_KEY_grave, VK_OEM_3, 0, false},
    {GDK_KEY_asciitilde, VK_OEM_3, 0, false},
    {GDK_KEY_backslash, VK_OEM_5, 0, false},
    {GDK_KEY_bar, VK_OEM_5, 0, false},
    {GDK_KEY_comma, VK_OEM_COMMA, 0, false},
    {GDK_KEY_less, VK_OEM_COMMA, 0, false},
    {GDK_KEY_period, VK_OEM_PERIOD, 0, false},
    {GDK_KEY_greater, VK_OEM_PERIOD, 0, false},
    {GDK_KEY_slash, VK_OEM_2, 0, false},
    {GDK_KEY_question, VK_OEM_2, 0, false},
    {GDK_KEY_exclam, '1', 0, false},
    {GDK_KEY_at, '2', 0, false},
    {GDK_KEY_numbersign, '3', 0, false},
    {GDK_KEY_dollar, '4', 0, false},
    {GDK_KEY_percent, '5', 0, false},
    {GDK_KEY_asciicircum, '6', 0, false},
    {GDK_KEY_ampersand, '7', 0, false},
    {GDK_KEY_asterisk, '8', 0, false},
    {GDK_KEY_parenleft, '9', 0, false},
    {GDK_KEY_parenright, '0', 0, false},
};

}  // namespace

// The ranges are checked before the table. Lowercase letters fold to uppercase keys, e.g.
// GDK_KEY_q gives 'A' + 16 = 'Q'. Uppercase letters and digits use their key value as the virtual
// key unchanged. Function keys count on from VK_F1, e.g. GDK_KEY_F5 gives VK_F1 + 4. A key value
// in no range and no row leaves k as constructed.
TGtkKey GtkKeyToVk(guint keyVal) {
  TGtkKey k;
  if (keyVal >= GDK_KEY_a && keyVal <= GDK_KEY_z) k.Vk = static_cast<Word>('A' + (keyVal - GDK_KEY_a));
  else if (keyVal >= GDK_KEY_A && keyVal <= GDK_KEY_Z) k.Vk = static_cast<Word>(keyVal);
  else if (keyVal >= GDK_KEY_0 && keyVal <= GDK_KEY_9) k.Vk = static_cast<Word>(keyVal);
  else if (keyVal >= GDK_KEY_F1 && keyVal <= GDK_KEY_F24) k.Vk = static_cast<Word>(VK_F1 + (keyVal - GDK_KEY_F1));
  else
    for (const TKeyRow& r : kRows)
      if (r.KeyVal == keyVal) {
        // The row's Scan is copied even when it is 0, and Extended comes with it, so the lookup
        // below sees the row's own extended flag.
        k.Vk = r.Vk;
        k.Scan = r.Scan;
        k.Extended = r.Extended;
        break;
      }
  // Only keys without a fixed scan code reach ScanCodeOf: range keys and rows with Scan 0. For
  // example, GDK_KEY_minus gives VK_OEM_MINUS with Scan 0, so its code comes from
  // ScanCodeOf(VK_OEM_MINUS, false), while GDK_KEY_Delete keeps its 0x53. Range keys pass the
  // Extended value k was constructed with.
  if (k.Vk && !k.Scan) k.Scan = ScanCodeOf(k.Vk, k.Extended);
  return k;
}

}  // namespace ui
