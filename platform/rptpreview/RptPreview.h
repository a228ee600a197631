// The report previewer, a shared library of its own (libRptPreview.so) that
// the program loads by name ("RptPreview.DLL") for label and envelope
// printing. It exports exactly these three functions.
//
// ShowPreview reads the hand-over in the program folder (FERROWICK_PROGRAM_DIR,
// else the host executable's folder): rpttemp.ini, section [rpttemp], keys
// path (the template; its base name picks a built-in layout), tempfile (the
// customers, a client-data-set file) and tempfile2 (the company row). It
// renders "<layout>.pdf" in the program folder (through a temporary file and
// a rename) and, with a display (FERROWICK_UI is not "headless" and DISPLAY
// is set), starts xdg-open on it and waits for it to end; when there is no
// opener or it fails, RptPreviewUnopened gives the PDF's path (UTF-8; empty
// when it was opened, headless, and after a failure). It never throws;
// on failure no PDF of that name is left, one line goes to standard error,
// and RptPreviewLastError gives the reason (UTF-8; empty after a success).
// It keeps no threads, no exit handlers and no state between calls, and
// changes no process-wide state of the libraries it shares with its host.
#pragma once

extern "C" {
void ShowPreview(void);
const char* RptPreviewLastError(void);
const char* RptPreviewUnopened(void);
}
