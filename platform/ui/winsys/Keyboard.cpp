// The keyboard layout (United States): virtual keys, set-1 scan codes and
// the characters keys give with Shift, Ctrl and Caps Lock.
#include "platform/ui/winsys/WindowCore.h"

#include "platform/core/AsciiCase.h"

namespace ui {
namespace {

// One row per key. Plain and Shifted hold the character the key gives without and with Shift, and
// 0 means the key types nothing.
struct TKeyInfo {
  Word Vk;
  Byte Scan;
  bool Extended;
  Char Plain;
  Char Shifted;
};

// Main-block keys come before extended and keypad keys. Find returns the first row whose Vk
// matches, and the reverse lookups scan rows in this order.
const TKeyInfo kKeys[] = {
    {VK_ESCAPE, 0x01, false, 27, 27},   {'1', 0x02, false, '1', '!'},     {'2', 0x03, false, '2', '@'},
    {'3', 0x04, false, '3', '#'},       {'4', 0x05, false, '4', '$'},     {'5', 0x06, false, '5', '%'},
    {'6', 0x07, false, '6', '^'},       {'7', 0x08, false, '7', '&'},     {'8', 0x09, false, '8', '*'},
    {'9', 0x0A, false, '9', '('},       {'0', 0x0B, false, '0', ')'},     {VK_OEM_MINUS, 0x0C, false, '-', '_'},
    {VK_OEM_PLUS, 0x0D, false, '=', '+'}, {VK_BACK, 0x0E, false, 8, 8},   {VK_TAB, 0x0F, false, 9, 9},
    {'Q', 0x10, false, 'q', 'Q'},       {'W', 0x11, false, 'w', 'W'},     {'E', 0x12, false, 'e', 'E'},
    {'R', 0x13, false, 'r', 'R'},       {'T', 0x14, false, 't', 'T'},     {'Y', 0x15, false, 'y', 'Y'},
    {'U', 0x16, false, 'u', 'U'},       {'I', 0x17, false, 'i', 'I'},     {'O', 0x18, false, 'o', 'O'},
    {'P', 0x19, false, 'p', 'P'},       {VK_OEM_4, 0x1A, false, '[', '{'}, {VK_OEM_6, 0x1B, false, ']', '}'},
    {VK_RETURN, 0x1C, false, 13, 13},   {VK_CONTROL, 0x1D, false, 0, 0},  {'A', 0x1E, false, 'a', 'A'},
    {'S', 0x1F, false, 's', 'S'},       {'D', 0x20, false, 'd', 'D'},     {'F', 0x21, false, 'f', 'F'},
    {'G', 0x22, false, 'g', 'G'},       {'H', 0x23, false, 'h', 'H'},     {'J', 0x24, false, 'j', 'J'},
    {'K', 0x25, false, 'k', 'K'},       {'L', 0x26, false, 'l', 'L'},     {VK_OEM_1, 0x27, false, ';', ':'},
    {VK_OEM_7, 0x28, false, '\'', '"'}, {VK_OEM_3, 0x29, false, '`', '~'}, {VK_SHIFT, 0x2A, false, 0, 0},
    {VK_OEM_5, 0x2B, false, '\\', '|'}, {'Z', 0x2C, false, 'z', 'Z'},     {'X', 0x2D, false, 'x', 'X'},
    {'C', 0x2E, false, 'c', 'C'},       {'V', 0x2F, false, 'v', 'V'},     {'B', 0x30, false, 'b', 'B'},
    {'N', 0x31, false, 'n', 'N'},       {'M', 0x32, false, 'm', 'M'},     {VK_OEM_COMMA, 0x33, false, ',', '<'},
    {VK_OEM_PERIOD, 0x34, false, '.', '>'}, {VK_OEM_2, 0x35, false, '/', '?'}, {VK_RSHIFT, 0x36, false, 0, 0},
    {VK_MULTIPLY, 0x37, false, '*', '*'}, {VK_MENU, 0x38, false, 0, 0},  {VK_SPACE, 0x39, false, ' ', ' '},
    {VK_CAPITAL, 0x3A, false, 0, 0},    {VK_F1, 0x3B, false, 0, 0},       {VK_F2, 0x3C, false, 0, 0},
    {VK_F3, 0x3D, false, 0, 0},         {VK_F4, 0x3E, false, 0, 0},       {VK_F5, 0x3F, false, 0, 0},
    {VK_F6, 0x40, false, 0, 0},         {VK_F7, 0x41, false, 0, 0},       {VK_F8, 0x42, false, 0, 0},
    {VK_F9, 0x43, false, 0, 0},         {VK_F10, 0x44, false, 0, 0},      {VK_NUMLOCK, 0x45, false, 0, 0},
    {VK_SCROLL, 0x46, false, 0, 0},     {VK_NUMPAD7, 0x47, false, '7', '7'}, {VK_NUMPAD8, 0x48, false, '8', '8'},
    {VK_NUMPAD9, 0x49, false, '9', '9'}, {VK_SUBTRACT, 0x4A, false, '-', '-'}, {VK_NUMPAD4, 0x4B, false, '4', '4'},
    {VK_NUMPAD5, 0x4C, false, '5', '5'}, {VK_NUMPAD6, 0x4D, false, '6', '6'}, {VK_ADD, 0x4E, false, '+', '+'},
    {VK_NUMPAD1, 0x4F, false, '1', '1'}, {VK_NUMPAD2, 0x50, false, '2', '2'}, {VK_NUMPAD3, 0x51, false, '3', '3'},
    {VK_NUMPAD0, 0x52, false, '0', '0'}, {VK_DECIMAL, 0x53, false, '.', '.'}, {VK_F11, 0x57, false, 0, 0},
    {VK_F12, 0x58, false, 0, 0},
    // Extended keys.
    {VK_DIVIDE, 0x35, true, '/', '/'},  {VK_RCONTROL, 0x1D, true, 0, 0},  {VK_RMENU, 0x38, true, 0, 0},
    {VK_HOME, 0x47, true, 0, 0},        {VK_UP, 0x48, true, 0, 0},        {VK_PRIOR, 0x49, true, 0, 0},
    {VK_LEFT, 0x4B, true, 0, 0},        {VK_RIGHT, 0x4D, true, 0, 0},     {VK_END, 0x4F, true, 0, 0},
    {VK_DOWN, 0x50, true, 0, 0},        {VK_NEXT, 0x51, true, 0, 0},      {VK_INSERT, 0x52, true, 0, 0},
    {VK_DELETE, 0x53, true, 0, 0},      {VK_LWIN, 0x5B, true, 0, 0},      {VK_RWIN, 0x5C, true, 0, 0},
    {VK_APPS, 0x5D, true, 0, 0},        {VK_LSHIFT, 0x2A, false, 0, 0},   {VK_LCONTROL, 0x1D, false, 0, 0},
    {VK_LMENU, 0x38, false, 0, 0},      {VK_PAUSE, 0x45, true, 0, 0},     {VK_SNAPSHOT, 0x37, true, 0, 0},
    {VK_PROCESSKEY, 0x00, false, 0, 0},
};

// A linear search that returns null for a virtual key not in the table.
const TKeyInfo* Find(Word vk) {
  for (const auto& k : kKeys)
    if (k.Vk == vk) return &k;
  return nullptr;
}

}  // namespace

// A key that is not in the table gives scan code 0 with extended set to false.
Byte ScanCodeOf(Word vk, bool& extended) {
  const TKeyInfo* k = Find(vk);
  extended = k && k->Extended;
  return k ? k->Scan : 0;
}

}  // namespace ui

using namespace ui;

// The scan code and flags are ignored. The result is one character written to buffer[0] and a
// return of 1, or 0 when the key types nothing in this layout.
int ToUnicode(UINT vk, UINT, const BYTE* keyState, LPWSTR buffer, int bufferSize, UINT) {
  if (!buffer || bufferSize <= 0) return 0;
  const TKeyInfo* k = Find(static_cast<Word>(vk));
  if (!k) return 0;
  // Key-state bytes follow the usual convention: bit 0x80 means the key is down, and bit 0x01 of
  // Caps Lock means it is toggled on. A null key state means no modifiers.
  bool shift = keyState && (keyState[VK_SHIFT] & 0x80);
  bool ctrl = keyState && (keyState[VK_CONTROL] & 0x80);
  bool alt = keyState && (keyState[VK_MENU] & 0x80);
  bool caps = keyState && (keyState[VK_CAPITAL] & 0x01);
  if (ctrl && alt) return 0;  // no AltGr characters in this layout
  Char ch = 0;
  if (ctrl) {
    // Ctrl with a letter gives its control code, counting from 1. For example, Ctrl+C (vk 'C')
    // gives 3.
    if (vk >= 'A' && vk <= 'Z') ch = static_cast<Char>(vk - 'A' + 1);
    else if (vk == VK_OEM_4) ch = 27;
    else if (vk == VK_OEM_5) ch = 28;
    else if (vk == VK_OEM_6) ch = 29;
    else if (vk == VK_RETURN) ch = 10;
    else if (vk == VK_BACK) ch = 127;
    else if (vk == VK_SPACE) ch = ' ';
    else if (vk == VK_ESCAPE) ch = 27;
    else if (vk == VK_CANCEL) ch = 3;
    else return 0;
  } else {
    bool letter = vk >= 'A' && vk <= 'Z';
    // Caps Lock changes only letters, and Shift undoes it. So Caps+Shift+'A' gives 'a', while
    // Caps+'1' still gives '1'.
    bool upper = letter ? (shift != caps) : shift;
    ch = upper ? k->Shifted : k->Plain;
  }
  // Modifier, function and navigation keys have 0 in both columns, so they type nothing.
  if (!ch) return 0;
  buffer[0] = ch;
  return 1;
}

SHORT VkKeyScanW(Char ch) {
  // Control characters 1 to 26 map to Ctrl (0x0200 in the high byte) plus a letter; for example, 3
  // gives 0x0243, Ctrl+C. Codes 8, 9 and 13 are left to the table, so they map to Backspace, Tab
  // and Enter.
  if (ch >= 1 && ch <= 26 && ch != 8 && ch != 9 && ch != 13)
    return static_cast<SHORT>(0x0200 | ('A' + ch - 1));
  for (const auto& k : kKeys) {
    // Keypad and extended rows are skipped, so a character that both the main block and the keypad
    // give, like '+' or '.', maps to the main-block key.
    if (k.Extended || k.Vk == VK_MULTIPLY || k.Vk == VK_SUBTRACT || k.Vk == VK_ADD || k.Vk == VK_DECIMAL ||
        (k.Vk >= VK_NUMPAD0 && k.Vk <= VK_NUMPAD9))
      continue;
    // Plain is tested before Shifted, so a key with the same character in both columns, like
    // Escape, is found without Shift. A result with 0x0100 in the high byte means Shift.
    if (k.Plain == ch && k.Plain) return static_cast<SHORT>(k.Vk);
    if (k.Shifted == ch && k.Shifted) return static_cast<SHORT>(0x0100 | k.Vk);
  }
  // No key in this layout types the character.
  return -1;
}

UINT MapVirtualKeyW(UINT code, UINT mapType) {
  switch (mapType) {
    case MAPVK_VK_TO_VSC: {
      bool ext;
      // Only the scan code is returned; whether the key is extended is dropped.
      return ScanCodeOf(static_cast<Word>(code), ext);
    }
    case MAPVK_VSC_TO_VK:
      for (const auto& k : kKeys)
        if (!k.Extended && k.Scan == code) return k.Vk == VK_LSHIFT || k.Vk == VK_RSHIFT ? VK_SHIFT : k.Vk;
      return 0;
    case MAPVK_VK_TO_CHAR: {
      const TKeyInfo* k = Find(static_cast<Word>(code));
      if (!k || !k->Plain) return 0;
      // The unshifted character in upper case, for example 'a' becomes 'A'. Keys with no character
      // give 0.
      return fw::AsciiUpper(k->Plain);
    }
  }
  return 0;
}
