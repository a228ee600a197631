// Start-up and shut-down of the data-aware dialogs library.
//
// InitializeQxDialogs installs this library's entries of the grid's seam
// (QxGridFactory.h: the title menu settings, the title filter form, the
// export options and the memo dialog's qxExecuteMemoDialog), the
// foundation's locate hook (qxFindValue reaches qxLocateValue through it),
// registers its classes and layouts, and registers the
// window message "OVEXPANDBUTTONDROPDOWN" (qxExpandButtonDropDownMessage).
// It also registers the navigator's classes for streaming and look-up by
// name and makes the navigator's shared image list of its 36 button images
// (qxDBNavigator.h); hints are read when a navigator is made, never here.
// The program calls it after Application->Initialize() and before
// InitializeQxIntl(); no data-aware grid can be made before it. A second
// call does nothing more.
//
// FinalizeQxDialogs removes the entries and frees the navigator's image
// list (the program calls it with the
// other unit finalisations once its forms are freed); a start after a stop
// installs them again.
#pragma once

void InitializeQxDialogs();
void FinalizeQxDialogs();
