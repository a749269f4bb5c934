#pragma once
// TUploadThread: one upload run on its own thread. It loads the plug-in's
// library again, initialises the plug-in (with the proxy text when the
// plug-in accepts one), hands it each file through a TSerialStream and
// finalises it, also after a cancel. It works on copies of the caller's
// lists; the results reach the caller on the user-interface thread
// (Finished), never through the caller's own objects. The view gets the
// current-operation text and the log lines on the user-interface thread
// (synchronised) and progress and completion from any thread.

#include "host/serialstream.h"
#include "host/uploadlog.h"
#include "platform/rtl/thread.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace codelib {
struct TConnectSnapshot;
}

namespace host {

class UploadRunView {
public:
    virtual ~UploadRunView() = default;
    // User-interface thread.
    virtual void setOperation(const QString& text) = 0;
    virtual void log(UploadLogKind kind, const QString& text) = 0;
    // Any thread: WM_UPLOAD_PROGRESS's WParam (0 position, 1 file size,
    // 2 total) and LParam in KiB; WM_UPLOAD_DONE's success.
    virtual void progress(int what, std::int64_t kib) = 0;
    virtual void done(bool success) = 0;
};

struct UploadOutcome {
    // One result per file processed (">>ERROR<<" for a failed one); the
    // caller's own entries when the run ended before the plug-in was ready.
    QStringList files;
    QStringList extraInfoes;
    bool emptied = false; // the plug-in was ready: files are results
    bool success = false;
    bool cancelled = false;
};

// The proxy lines Initialize receives: empty unless a proxy is used.
QString uploadProxyText(const codelib::TConnectSnapshot& settings);

class TUploadThread : public rtl::TThread {
    KS_RTL_CLASS(TUploadThread, "TUploadThread", rtl::TThread)
public:
    // Raises EListError up front when extraInfoes has fewer entries than
    // files. Starts at once; frees itself when done.
    TUploadThread(const QString& pluginFile, const QStringList& files,
                  const QStringList& extraInfoes, const QString& proxyText,
                  std::shared_ptr<UploadRunView> view,
                  std::function<void(const UploadOutcome&)> finished);

    // User-interface thread: writes the cancel value to the plug-in's
    // descriptor, refuses further reads and asks the thread to stop.
    void Cancel();

protected:
    void Execute() override;

private:
    void handToLog(const QString& text);
    bool cancelled() const { return Terminated() || signals_->cancelled; }

    QString pluginFile_;
    UploadOutcome work_;
    QStringList sourceFiles_;
    QString proxyText_;
    std::shared_ptr<UploadRunView> view_;
    std::function<void(const UploadOutcome&)> finished_;
    std::shared_ptr<UploadSignals> signals_;
    void setPluginWnd(int32_t fd);
    std::mutex pluginWndLock_;
    int32_t pluginWnd_ = 0; // the plug-in's cancel descriptor while it is valid
};

} // namespace host
