// Internal to platform/automation: the "Word.Basic" server, the late-bound
// word processor that prints a document (docs/automation.md, "The
// word-processor server").
//
// Each CreateOleObject makes an instance of its own, invisible, with no
// running instance to attach to. Its commands:
//  - FileOpen(Name) reads the file by its content, whatever its name ends
//    with: RTF through the platform's RTF reader; an OOXML word document
//    (.docx, .dotx, .docm, .dotm) through DocxRich.h; a compound file (a
//    legacy .doc or .dot) or another zip package is refused; anything else
//    is plain text by the string lists' rule (a byte-order mark, else
//    UTF-8 when valid, else the ANSI code page). The document becomes the
//    active one with its insertion point at 0.
//  - InsertFile(Name) inserts a file read by the same rules at the
//    insertion point and leaves the point after it; the file's paragraphs
//    come whole, so the text after the point starts a paragraph of its own
//    (but after plain text without a final line end, which joins it); StartOfDocument puts
//    the point at 0; AppMinimize does nothing.
//  - FilePrint prints the active document on Printer() through the rich
//    text engine's printing routine: within the section's margins on the
//    section's page width (landscape when the section is wider than high),
//    else the printer's page with 1-inch top and bottom and 1.25-inch side
//    margins; the job is titled after the file's name.
//  - FileClose closes the active document without saving (the one opened
//    before it becomes active); FileExit closes every document and ends the
//    instance: later calls raise RPC_E_DISCONNECTED. Nothing asks, nothing
//    is saved.
// Errors raise EOleException (Source "Word.Basic"): "No document is open"
// for InsertFile, StartOfDocument, FilePrint and FileClose without one; a
// file that is missing, unreadable, too large or malformed as
// "Cannot open "<name>": <reason>"; a compound file as
// ""<name>" is not a document this server can read: <reason>". A failing
// command changes nothing.
#pragma once

#include "platform/automation/Automation.h"

namespace fw::automation {

TOleServer WordBasicServer();

}  // namespace fw::automation
