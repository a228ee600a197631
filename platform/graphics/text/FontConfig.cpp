#include "platform/graphics/FontConfig.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/FileUtils.h"

#ifndef FERROWICK_BUILD_FONTS_CONF
#define FERROWICK_BUILD_FONTS_CONF ""
#endif

namespace {

bool Readable(const std::string& path) {
  if (path.empty()) return false;
  std::ifstream f(path);
  return f.good();
}

// The file in use: FERROWICK_FONTS_CONF, else fonts.conf beside the
// executable, else the build tree's copy (programs run from the build).
std::string FindFontsConf() {
  if (const char* env = std::getenv("FERROWICK_FONTS_CONF"); env && *env && Readable(env)) return env;
  std::string beside = StringToUtf8(ExtractFilePath(ParamStr(0))) + "fonts.conf";
  if (Readable(beside)) return beside;
  if (Readable(FERROWICK_BUILD_FONTS_CONF)) return FERROWICK_BUILD_FONTS_CONF;
  return {};
}

std::string XmlText(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

// Font caches: fc-cache beside the configuration file (the build tree's is
// warmed at build time), then our own folder in the user's cache folder for
// an installation whose program folder is read-only.
void AddCacheDirs(FcConfig* config, const std::string& confPath) {
  std::string xml = "<?xml version=\"1.0\"?><fontconfig>";
  if (auto slash = confPath.rfind('/'); slash != std::string::npos)
    xml += "<cachedir>" + XmlText(confPath.substr(0, slash + 1) + "fc-cache") + "</cachedir>";
  std::string cache;
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x == '/') {
    cache = x;
  } else if (const char* h = std::getenv("HOME"); h && *h == '/') {
    cache = std::string(h) + "/.cache";
  }
  if (!cache.empty()) xml += "<cachedir>" + XmlText(cache + "/ferrowick/fontconfig") + "</cachedir>";
  xml += "</fontconfig>";
  FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcFalse);
}

}  // namespace

void* NewProjectFontConfig(std::string* confPathOut) {
  std::string confPath = FindFontsConf();
  FcConfig* config = FcConfigCreate();
  AddCacheDirs(config, confPath);
  bool loaded = !confPath.empty() &&
                FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(confPath.c_str()), FcTrue);
  if (!loaded) {
    // No configuration file: the fonts folder alone, never the system's or
    // the user's configuration.
    FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>("/usr/share/fonts"));
    confPath.clear();
  }
  FcConfigBuildFonts(config);
  if (confPathOut) *confPathOut = confPath;
  return config;
}
