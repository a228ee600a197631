// Internal to platform/ui: the forms of the find, replace and font dialogs
// are registered (classes and layouts) by RegisterCommonDialogClasses,
// before the first of them is made.
#pragma once

void RegisterFindDialogForms();
void RegisterFontDialogForm();
