// Colour names: the identifiers layouts, streams and settings files use for
// colour values (clRed, clBtnFace, clNone, ...) and the "$00BBGGRR" text of
// colours without a name. The core layer owns the names so that streaming
// can write and read them without the graphics layer; the graphics layer
// keeps the colour constants and the system colour table and uses these
// routines for the names.
//
// TColor values: 0x00BBGGRR for plain colours, 0xFF0000nn for the system
// colour of index nn (clBtnFace = 0xFF00000F), clNone = 0x1FFFFFFF and
// clDefault = 0x20000000.
#pragma once

#include "platform/core/System.h"

struct TTypeInfo;

using TColor = Integer;

// The type information colour properties are published with
// (NamedIntegerTypeInfo("TColor")); its ident map is the colour names.
const TTypeInfo* TypeInfoColor();

// The colour's name, when it has one ("clWindow").
bool ColorToIdent(Integer Color, String& Ident);
// A colour name, letter case ignored.
bool IdentToColor(const String& Ident, Integer& Color);
// The name, else "$" and eight hexadecimal digits ("$0000FF80").
String ColorToString(TColor Color);
// A name, else an integer in any form StrToInt accepts ("$FF", "0xFF",
// "255"); anything else raises EConvertError.
TColor StringToColor(const String& S);
