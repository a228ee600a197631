// Start-up and close-down of the data-aware rich edit library.
//
// InitializeQxRichText registers the library's classes with their
// published properties ("TqxCustomRichEdit" and "TqxDBRichEdit" descend by
// name from "TCustomRichEdit", so the record view finds its class),
// initialises OLE for the calling thread, loads "RICHED20.DLL", registers
// the clipboard formats "RTF in UTF8", "RTF with NCRs for nonASCII" and
// "Rich Text Format", and installs the data-aware grid's rich-edit entry
// (the grid's hidden rich edit becomes a TqxDBRichEdit). It relies on no
// static constructor; a second call does nothing more.
//
// FinalizeQxRichText removes the grid's entry, frees the library handle,
// stops the word-processor monitor threads and uninitialises OLE; a start
// after a stop installs everything again. The program calls the start-up
// right after InitializeQxDialogs() and the close-down after
// FinalizeQxIntl().
#pragma once

void InitializeQxRichText();
void FinalizeQxRichText();
