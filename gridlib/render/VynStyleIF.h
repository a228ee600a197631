// The visual style a program hands to every component of the grid library,
// and the interface through which a component takes it.
//
// TZUVStyle's order is fixed (ordinals 0..12): layouts store it by name.
// IZUVStyle is implemented by components, whose owners free them: its
// reference counting never frees anything. Callers reach it by dynamic_cast
// or QueryInterface with IID_IZUVStyle.
#pragma once

#include "platform/core/OleStream.h"
#include "platform/core/TypInfo.h"

enum class TZUVStyle {
  tsOffice2003Blue, tsOffice2003Silver, tsOffice2003Olive, tsOffice2003Classic, tsOffice2007Luna,
  tsOffice2007Obsidian, tsWindowsXP, tsWhidbey, tsCustom, tsOffice2007Silver, tsWindowsVista, tsWindows7,
  tsTerminal
};
DECLARE_ENUM_INFO(TZUVStyle)

// {11AC2DDC-C087-4298-AB6E-EA1B5017511B}
inline constexpr IID IID_IZUVStyle{0x11AC2DDC, 0xC087, 0x4298, {0xAB, 0x6E, 0xEA, 0x1B, 0x50, 0x17, 0x51, 0x1B}};

class IZUVStyle : public IUnknown {
 public:
  virtual void SetComponentStyle(TZUVStyle AStyle) = 0;
};

// The IUnknown half of an implementer: QueryInterface answers IZUVStyle and
// IUnknown; AddRef and Release count nothing and free nothing.
class TZUVStyleSupport : public IZUVStyle {
 public:
  HRESULT QueryInterface(const IID& iid, void** object) override;
  Cardinal AddRef() override { return Cardinal(-1); }
  Cardinal Release() override { return Cardinal(-1); }
};
