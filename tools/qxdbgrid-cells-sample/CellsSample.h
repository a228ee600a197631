// The sample's pages: each writes its PNGs into Folder and answers whether
// every picture was written.
#pragma once

#include <string>

bool WritePainterPictures(const std::string& Folder);
bool WriteControlPictures(const std::string& Folder);
bool WriteMemoPictures(const std::string& Folder);
bool WriteEffectPictures(const std::string& Folder);
