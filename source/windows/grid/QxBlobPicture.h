// Reading a picture stored in a blob (the grid's "Bitmap" cells).
//
// The bytes may start with an 8-byte graphic header (a 16-bit count of 1,
// a 16-bit type of 0x0100 and a 32-bit length equal to the remaining
// bytes); it is skipped only when all three values hold, otherwise the
// data is read from its first byte. Data starting with the JPEG signature
// (FF D8 FF) is decoded by the platform's JPEG image and drawn into the
// bitmap; anything else is read as a BMP file. Data that neither reader
// accepts (damaged, truncated, a header whose length disagrees) is never
// read past its end: the bitmap is left empty and the answer is False; the
// readers' errors do not leave this routine.
#pragma once

#include <cstddef>

#include "platform/core/System.h"

class TBitmap;

bool qxLoadBitmapFromBytes(TBitmap* Bitmap, const Byte* Data, std::size_t Size);
