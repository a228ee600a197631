// The project's font configuration, as every part of the program finds it:
// the file FERROWICK_FONTS_CONF names, else fonts.conf beside the executable,
// else the build tree's copy. Only that file is read, never the system's or
// the user's configuration; without it, the fonts folder alone.
//
// NewProjectFontConfig makes a new fontconfig configuration (an FcConfig*,
// kept opaque here) from it, with the font caches beside the file and in the
// user's cache folder, fonts built. It changes no process-wide state: the
// caller makes it current or not, and destroys it (FcConfigDestroy). The
// report previewer library builds this unit too, for a configuration of its
// own.
#pragma once

#include <string>

// confPath, when given, receives the file loaded (empty when none was).
void* NewProjectFontConfig(std::string* confPath = nullptr);
