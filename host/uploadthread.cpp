/*
 * Runs one upload on a worker thread. Execute loads the plug-in again inside the thread,
 * initialises it, uploads each file through a stream and finalises it. The outcome gathered in
 * work_ goes to the finished callback and then to the view when the thread terminates. Cancel sets
 * the shared cancel flag, terminates the thread and writes a cancel value to the descriptor the
 * plug-in returned from Initialize. pluginWnd_ is guarded by a lock because Execute clears it
 * before Finalize. The plug-in's log text is parsed and handed to the view through Synchronize.
 */
#include "host/uploadthread.h"

#include "codelib/connectsettings.h"
#include "codelib/fileroutines.h"
#include "codelib/pathnames.h"
#include "host/uploadplugin.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/win/priority.h"

#include <chrono>
#include <thread>
#include <unistd.h>

namespace host {

namespace {
const QString kError = QStringLiteral(">>ERROR<<");
}

QString uploadProxyText(const codelib::TConnectSnapshot& s) {
    // Empty unless a proxy is used; otherwise the text uses the same "key=value" lines joined by
    // CR LF as the log.
    if (!s.UseProxy) return {};
    return QStringLiteral("UseProxy=1\r\nProxy.Server=") + rtl::fromAnsi(s.Server) +
           QStringLiteral("\r\nProxy.Port=") + rtl::fromAnsi(s.Port) +
           QStringLiteral("\r\nProxy.Login=") + rtl::fromAnsi(s.Login) +
           QStringLiteral("\r\nProxy.PassWord=") + rtl::fromAnsi(s.PassWord);
}

TUploadThread::TUploadThread(const QString& pluginFile, const QStringList& files,
                             const QStringList& extraInfoes, const QString& proxyText,
                             std::shared_ptr<UploadRunView> view,
                             std::function<void(const UploadOutcome&)> finished)
    : rtl::TThread(true), pluginFile_(pluginFile), sourceFiles_(files), proxyText_(proxyText),
      view_(std::move(view)), finished_(std::move(finished)),
      signals_(std::make_shared<UploadSignals>()) {
    // Checked before the thread starts, so a short list throws while no thread is running yet.
    if (extraInfoes.size() < files.size())
        throw rtl::EListError(
            QStringLiteral("List index out of bounds (%1)").arg(extraInfoes.size()));
    work_.files = files;
    work_.extraInfoes = extraInfoes;
    // The progress callback holds only a weak reference, so a report that arrives after the view
    // is gone does nothing.
    std::weak_ptr<UploadRunView> weakView = view_;
    signals_->progress = [weakView](std::int64_t kib) {
        if (auto v = weakView.lock()) v->progress(0, kib);
    };
    // The thread frees itself after terminating; the caller keeps only the raw pointer given to
    // the dialog.
    SetFreeOnTerminate(true);
    SetPriority(win::THREAD_PRIORITY_BELOW_NORMAL);
    // The outcome reaches finished_ before the view is told, so the caller's copy is already set
    // when the dialog sees the end. done is true only for a run that succeeded and was not
    // cancelled.
    SetOnTerminate(rtl::TNotifyEvent([this](rtl::TObject*) {
        work_.cancelled = cancelled();
        if (finished_) finished_(work_);
        if (view_) view_->done(!work_.cancelled && work_.success);
    }));
    // Started last, once every handler is set, because the thread may end at once.
    Start();
}

void TUploadThread::Cancel() {
    signals_->cancelled = true;
    Terminate();
    // Under the lock, so the descriptor cannot be the plug-in's closed one
    // (its number may belong to another file by then).
    std::lock_guard lock(pluginWndLock_);
    const int32_t fd = pluginWnd_;
    // 0 means that no descriptor was given or that Execute has cleared it.
    if (fd > 0) {
        const std::uint64_t value = KS_UPLOAD_CANCEL;
        (void)!::write(fd, &value, sizeof value);
    }
}

void TUploadThread::setPluginWnd(int32_t fd) {
    std::lock_guard lock(pluginWndLock_);
    pluginWnd_ = fd;
}

void TUploadThread::handToLog(const QString& text) {
    const std::vector<UploadLogLine> lines = parseUploadLog(text);
    // Nothing is synchronized when no line is kept.
    if (lines.empty() || !view_) return;
    Synchronize([&] {
        for (const UploadLogLine& l : lines)
            view_->log(l.kind, l.text);
    });
}

void TUploadThread::Execute() {
    UploadPlugin plugin;
    QString why;
    // A failed load is reported as one Error line. emptied is still false, so the caller's list
    // keeps its entries.
    if (!plugin.load(pluginFile_, &why)) {
        handToLog(QStringLiteral("Error=") + why);
        return;
    }
    IUploadPlugin* p = plugin.object();
    const IUploadPluginVtbl* t = p->vtbl;
    // A missing function returns with no log line and leaves the caller's list as it was.
    if (cancelled() || !t->Initialize || !t->Upload || !t->Finalize) return;

    const QStringList files = work_.files;
    // From here the list is rebuilt with one entry per attempted file, and emptied tells the
    // caller to replace its list.
    work_.files.clear();
    work_.emptied = true;
    int errors = 0;

    // The proxy lines are passed in Log only when number 10, the value behind SupportProxy, is 1;
    // otherwise Log starts null.
    ks_string log = plugin.number(10) == 1 ? UploadPlugin::make(proxyText_) : nullptr;
    int32_t wnd = 0;
    const int32_t initialized = t->Initialize(p, 0, &log, &wnd);
    // The descriptor is kept only after a successful Initialize, so Cancel never writes to a
    // plug-in that failed to start.
    setPluginWnd(initialized ? wnd : 0);
    if (!initialized) {
        // What Log still holds (the proxy lines included) passes the line
        // filter, which only keeps Error, Info and Warning lines.
        handToLog(UploadPlugin::take(log) + QStringLiteral("\r\nError=") +
                  QStringLiteral("Критическая ошибка - не удалось инициализировать плагин"));
        return;
    }
    // After a successful Initialize, whatever Log holds is freed unread.
    ks_string_free(log);
    log = nullptr;

    auto finalize = [&] {
        setPluginWnd(0); // the plug-in may close it from here on
        ks_string flog = nullptr;
        const int32_t ok = t->Finalize(p, 0, &flog);
        const QString text = UploadPlugin::take(flog);
        // Success needs both a successful Finalize and no failed file. A cancelled run can still
        // set it, but done then reports false.
        if (ok)
            work_.success = errors == 0;
        else
            handToLog(text + QStringLiteral("\r\nError=") +
                      QStringLiteral("Ошибка - не удалось финализировать плагин"));
    };

    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // A cancel during the pause skips every upload but still finalises.
    if (cancelled()) {
        finalize();
        return;
    }
    std::int64_t total = 0;
    for (const QString& f : files)
        total += codelib::GetFileSize(f);
    if (view_) view_->progress(2, total / 1024);

    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& file = files[i];
        if (view_) {
            Synchronize([&] { view_->setOperation(QStringLiteral("Загрузка файла ") + file); });
            view_->progress(1, codelib::GetFileSize(file) / 1024);
        }
        // The stream shares signals_, so its progress reports reach the view and it can see the
        // cancel flag.
        TSerialStream* stream = TSerialStream::create(file, signals_);
        ks_string name = UploadPlugin::make(codelib::ExtractFileName(file));
        ks_string extra = UploadPlugin::make(work_.extraInfoes[i]);
        ks_string result = nullptr;
        const int32_t ok = t->Upload(p, stream->stream(), name, &extra, &result);
        stream->Release(); // the host's reference, held across Upload
        ks_string_free(name);
        const QString resultText = UploadPlugin::take(result);
        // The entry takes whatever the plug-in left in extra. When the upload fails, the same text
        // is parsed as log lines.
        work_.extraInfoes[i] = UploadPlugin::take(extra);
        if (ok) {
            work_.files.append(resultText);
        } else {
            handToLog(work_.extraInfoes[i]);
            ++errors;
            // A failed file still gets an entry, so result i keeps matching source file i.
            work_.files.append(kError);
        }
        // The cancel is checked only after a file finishes, so the current file completes and the
        // files after it get no entry.
        if (cancelled()) break;
    }
    // Finalize runs after a cancel too, so the plug-in can stop its work
    // before its last Release and the unload.
    finalize();
}

} // namespace host
