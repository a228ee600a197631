// Internal to platform/graphics: our own look of the themed parts (which
// class, part and state exist, and how each is painted with Cairo in device
// space).
#pragma once

#include <cstdint>

#include "platform/graphics/Themes.h"

typedef struct _cairo cairo_t;

namespace themes {

enum class ThemeClass { Button, ComboBox, Spin, Header, Progress, Menu, Tab, ToolBar };
constexpr int kClassCount = 8;

// The class of a theme class name (any case); false for classes we do not draw.
bool ClassFromName(const String& name, ThemeClass& cls);
const char* ClassName(ThemeClass cls);

bool PartKnown(ThemeClass cls, int part);
bool PartStateKnown(ThemeClass cls, int part, int state);

// Paints a known part and state over the device rectangle (x, y, w, h).
void PaintPart(cairo_t* cr, ThemeClass cls, int part, int state, double x, double y, double w, double h,
               TThemeScheme scheme);

// Margins between a part's bounds and its content.
MARGINS ContentMargins(ThemeClass cls, int part);
bool PartiallyTransparent(ThemeClass cls, int part, int state);
// The disabled looks (text grey, icons faded).
bool DisabledState(ThemeClass cls, int part, int state);
// Border, fill and text colours (COLORREF) of a part in a state.
struct PartColors {
  COLORREF border = 0, fill = 0, text = 0;
};
PartColors ColorsOf(ThemeClass cls, int part, int state, TThemeScheme scheme);

}  // namespace themes
