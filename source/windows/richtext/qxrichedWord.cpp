// The rich edit's outside helpers: the external word processor ("Word.Basic"),
// the spell-check hook, the monitor thread and the text converters.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "platform/automation/Automation.h"
#include "platform/core/FileUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Windows.h"
#include "source/windows/richtext/qxriched.h"
#include "source/windows/richtext/qxrichedInternal.h"
#include "source/windows/richtext/qxrichedMonitor.h"
#include "source/windows/richtext/qxrtfconverter.h"

// ---- Monitor threads -------------------------------------------------------------------

namespace qxrichtext {
namespace {

std::mutex g_lock;
std::condition_variable g_ended;
std::set<TMonitorThread*> g_running;
std::atomic<unsigned> g_pollMs{500};

// The file-name part of a path as the system splits it, without its last
// four characters (the extension with its dot). Taken here by itself: the
// thread changes no process-wide state such as the current folder.
String BaseName(const String& path) {
  const std::size_t cut = path.find_last_of(u"/\\:");
  String name = cut == String::npos ? path : path.substr(cut + 1);
  name.resize(name.size() > 4 ? name.size() - 4 : 0);
  return name;
}

BOOL CheckTask(HWND wnd, LPARAM param) {
  auto& info = *reinterpret_cast<TCheckTaskInfo*>(param);
  Char title[101] = {}, cls[101] = {};
  const int titleLen = GetWindowTextW(wnd, title, 101);
  const int clsLen = GetClassNameW(wnd, cls, 101);
  if (FileExists(info.TempFileName)) {
    const String base = BaseName(info.TempFileName);
    const StringView t(title, static_cast<std::size_t>(std::max(0, titleLen)));
    const StringView c(cls, static_cast<std::size_t>(std::max(0, clsLen)));
    if (c.substr(0, 7) == u"OpusApp" && t.substr(0, base.size()) == base) {
      SetForegroundWindow(wnd);
      SetWindowPos(wnd, 0, -500, -500, 100, 100, SWP_NOREDRAW | SWP_SHOWWINDOW);
      info.Finished = true;
    }
  } else {
    info.Finished = true;
  }
  return TRUE;
}

}  // namespace

std::shared_ptr<TThread*> StartMonitorThread(const String& TempFileName) {
  auto handle = std::make_shared<TThread*>(nullptr);
  auto* thread = new TMonitorThread(TempFileName, handle);
  thread->SetFreeOnTerminate(true);
  {
    std::lock_guard lock(g_lock);
    *handle = thread;
    g_running.insert(thread);
  }
  thread->Start();
  return handle;
}

void StopMonitorThread(const std::shared_ptr<TThread*>& Handle) {
  if (!Handle) return;
  std::lock_guard lock(g_lock);
  if (*Handle) (*Handle)->Terminate();
}

bool WaitForMonitorThreads(unsigned TimeoutMs) {
  std::unique_lock lock(g_lock);
  return g_ended.wait_for(lock, std::chrono::milliseconds(TimeoutMs), [] { return g_running.empty(); });
}

void StopMonitorThreads() {
  {
    std::lock_guard lock(g_lock);
    for (TMonitorThread* t : g_running) t->Terminate();
  }
  // Each sees the request at its next poll; a few polls of grace.
  WaitForMonitorThreads(g_pollMs * 4 + 1000);
}

void SetMonitorPollInterval(unsigned Milliseconds) { g_pollMs = Milliseconds; }

}  // namespace qxrichtext

IMPLEMENT_CLASS(TMonitorThread, TThread)

TMonitorThread::TMonitorThread(const String& TempFileName, std::shared_ptr<TThread*> Handle)
    : TThread(true), TempFileName(TempFileName), FHandle(std::move(Handle)) {}

void TMonitorThread::Execute() {
  using namespace qxrichtext;
  TCheckTaskInfo info{TempFileName, false};
  try {
    do {
      std::this_thread::sleep_for(std::chrono::milliseconds(g_pollMs.load()));
      if (Terminated()) break;
      EnumWindows(&CheckTask, reinterpret_cast<LPARAM>(&info));
      // The file's end is seen even when there is no window to look at.
      if (!FileExists(info.TempFileName)) info.Finished = true;
    } while (!info.Finished && !Terminated());
  } catch (...) {
  }
  // Unlisted and the handle cleared before the thread frees itself.
  {
    std::lock_guard lock(g_lock);
    if (*FHandle == this) *FHandle = nullptr;
    g_running.erase(this);
  }
  g_ended.notify_all();
}

// ---- Spelling and printing through the word processor -----------------------------------

bool TqxCustomRichEdit::MSWordSpellChecker() {
  if (OnSpellCheck) OnSpellCheck(this);
  return true;
}

namespace {

// The document's clean-up after a failure: each call on its own, so that
// the temporary file goes whatever the word processor answers.
void CloseQuietly(Variant& word) {
  try {
    word.OleProcedure(u"FileClose", {2});
  } catch (...) {
  }
  try {
    word.OleProcedure(u"FileExit");
  } catch (...) {
  }
}

}  // namespace

bool TqxCustomRichEdit::MSWordPrintDocument(const String& TemplateFileName) {
  Variant word;
  try {
    word = CreateOleObject(u"Word.Basic");
  } catch (const Exception&) {
    const String text = qxGlobalIntl ? qxGlobalIntl->UserMessages()->RichEditMSWordNotFound()
                                     : String(u"Unable to start Microsoft Word's Spell Checker.");
    MessageDlg(text, TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK}, 0);
    return false;
  }
  String tempFile;
  if (!qxRichEditTempFileName(tempFile)) {
    ShowMessage(u"Fail to create temporary file.");
    return true;
  }
  TBusyCursor busy;
  try {
    Lines()->SaveToFile(tempFile);
    if (!TemplateFileName.empty()) {
      word.OleProcedure(u"FileOpen", {TemplateFileName});
      word.OleProcedure(u"InsertFile", {tempFile});
    } else {
      word.OleProcedure(u"FileOpen", {tempFile});
    }
    word.OleProcedure(u"StartOfDocument");
    word.OleProcedure(u"AppMinimize");
    word.OleProcedure(u"FilePrint", {0});
    busy.Restore();
    word.OleProcedure(u"FileClose", {2});
    word.OleProcedure(u"FileExit");
  } catch (...) {
    busy.Restore();
    CloseQuietly(word);
    DeleteFile(tempFile);
    throw;
  }
  DeleteFile(tempFile);
  return true;
}

void TqxCustomRichEdit::StartMSWordMonitoring(const String& TempFileName) {
  if (qxrichtext::PatchOn(this, 7)) return;  // monitoring switched off
  MSWordThread = qxrichtext::StartMonitorThread(TempFileName);
}

void TqxCustomRichEdit::StopMSWordMonitoring() {
  if (qxrichtext::PatchOn(this, 7)) return;
  qxrichtext::StopMonitorThread(MSWordThread);
}

// ---- Import and export through the installed converters --------------------------------

namespace {

// Runs Convert with the first converter of the list whose format class is
// Format (compared exactly); a format no converter has does nothing.
template <class F>
void RunConverter(TqxCustomRichEdit* edit, bool import, const String& format, F convert) {
  std::int16_t code = 0;
  String message;
  {
    TqxRtfConverterList list(import);
    for (Integer i = 0; i < list.FormatClass->Count(); ++i) {
      if (list.FormatClass->Strings(i) != format) continue;
      TqxRTFConverter converter(edit->HandleAllocated() ? edit->Handle() : 0, list.LibPath->Strings(i));
      code = convert(converter);
      if (code != 0) message = converter.GetErrorMessage(code);
      break;
    }
  }
  if (code != 0) throw EqxRTFError(message, code, 0);
}

}  // namespace

void TqxCustomRichEdit::Import(const String& Format, const String& FileName) {
  RunConverter(this, true, Format, [&](TqxRTFConverter& c) { return c.ForeignToRTF(this, FileName, String()); });
}

void TqxCustomRichEdit::Export(const String& Format, const String& FileName) {
  RunConverter(this, false, Format, [&](TqxRTFConverter& c) { return c.RTFToForeign(this, FileName, String()); });
}
