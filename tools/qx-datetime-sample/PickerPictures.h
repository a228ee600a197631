// Headless pictures of the data-aware date/time picker, written into
// Folder:
//   qx-pickers-unfocused.png   a date, a time and a date-and-time picker
//                              (rows) with the drop-down arrow and the
//                              ellipsis button, each classic, themed and
//                              flat (columns), none focused;
//   qx-pickers-focused-<look>.png  the same sheet of one look (classic,
//                              themed, flat) with its date picker focused,
//                              the day segment selected;
//   qx-picker-dropdown-<locale>.png  a picker with its calendar dropped
//                              down, in the Taiwan and an English locale.
// Same conditions as WriteCalendarPictures. Answers whether every picture
// was written.
#pragma once

#include "platform/core/System.h"

bool WritePickerPictures(const String& Folder);
