// Whether controls take the look of the newer common controls: 3-D edit
// borders, edit heights and margins from the font, buttons placed inside a
// framed edit. True, as on every system the program supports, unless a test
// switches it off. Read at each use, so a switch applies from the next
// layout or paint on.
#pragma once

bool NewStyleControls();
void SetNewStyleControls(bool Value);
