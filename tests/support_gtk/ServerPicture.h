// A picture of a shown form as the X server shows it: the root window's
// pixels in the form's client rectangle, so that windows of their own over
// it (a balloon, a hint, a pop-up form) and the pointer's cursor stand as
// the server stacks them. GTK draws on its frame clock, so the picture is
// taken once the screen has held still for five rounds of 20 ms (at most
// about five seconds). False when the server cannot be read or the file
// not written.
#pragma once

#include "platform/core/System.h"

class TCustomForm;

namespace gtktest {
bool WriteServerPicture(TCustomForm* Form, const String& FileName);
}  // namespace gtktest
