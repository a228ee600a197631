// The display's resolution: what GetDeviceCaps(LOGPIXELSX/Y) reports for the
// screen's and windows' DCs (memory and recording DCs report their own, 96
// unless SetDCResolution changed it). The window layer names the source,
// its Screen's PixelsPerInch, so a test at 120 pixels per inch lays out and
// measures as a screen of that density would; without a source, or when
// the source answers less than 1, it is 96.
#pragma once

using TDisplayResolutionSource = int (*)();
void SetDisplayResolutionSource(TDisplayResolutionSource Source);
int DisplayResolution();
