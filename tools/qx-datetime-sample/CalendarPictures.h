// Headless pictures of the data-aware month calendar for a person to look
// at, written into Folder:
//   qx-calendar-taiwan.png     two months in the Taiwan locale with week
//                              numbers, Sundays bold and the six colours set;
//   qx-calendar-english.png    the same in a day-first English locale;
//   qx-calendar-yearmenu.png   the year menu opened from the title, with
//                              the item that asks for any year.
// The headless back end must be in use with Application initialised and the
// edits library started; the clock is set to 15 March 2024 09:30 and the
// locale is put back afterwards. Answers whether every picture was written.
#pragma once

#include "platform/core/System.h"

bool WriteCalendarPictures(const String& Folder);

// The day-first English locale of the English pictures: "dd/MM/yyyy",
// English month and day names, Sunday first.
void SampleEnglishLocale();

// Prints "wrote <Name>" (or that it could not be written) and answers
// Written.
bool ReportPicture(const String& Name, bool Written);
