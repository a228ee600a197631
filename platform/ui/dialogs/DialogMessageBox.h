// Internal to platform/ui: the framework's message box. MessageBox calls
// (Application->MessageBox, ShowException, MessageBoxW) shown as message
// dialogs of the layer, whose modal loop runs until the user answers.
// Headless, the window system's own box answers as before (scripted, else
// the default button). Installed by the application object when it is
// made, so that no box of a program with a display closes unseen.
#pragma once

namespace ui {

void InstallDialogMessageBox();

}  // namespace ui
