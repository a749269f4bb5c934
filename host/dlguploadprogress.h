#pragma once
// TDlgUploadProgress: the modal window shown while an upload runs. It shows
// the current file with its bar, the overall bar and a small HTML pane with
// amounts, speeds and times, and it ends only when the upload thread reports
// its end (WM_UPLOAD_DONE): Cancel and the close box ask the thread to stop
// and then wait for that report, so the window never goes away while the
// thread may still use it.
//
// It is the upload thread's view (UploadRunView): progress and the end
// arrive as posted messages from any thread, the current-operation text and
// the log lines on the user-interface thread. Position reports of the
// current file are coalesced: while one is waiting to be handled, later ones
// only update the value the next report carries, so a plug-in reading in
// small blocks does not flood the message queue (the last position of each
// file is always reported before the next file's start and before the end).

#include "host/basicform.h"
#include "host/uploadthread.h"

#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>

namespace vcl {
class TAction;
class TButton;
class TLabel;
class TPanel;
class TProgressBar;
class TTimer;
} // namespace vcl
namespace html {
class THTMLViewer;
}

namespace host {

inline constexpr std::uint32_t WM_UPLOAD_PROGRESS = 0x84CF;
inline constexpr std::uint32_t WM_UPLOAD_DONE = 0x84D0;

// The figures of the pane, in kilobytes, kilobytes per second and
// milliseconds; a value of 0 or less is unknown ("??").
struct UploadProgressFigures {
    std::int64_t done = 0;  // P: the overall bar's position
    std::int64_t total = 0; // M: its maximum
    int filesDone = 0;
    int fileCount = 0;
    double currentSpeed = -1;
    double averageSpeed = -1;
    double elapsed = 0;
    double remaining = -1;
};
// The pane's HTML for the figures.
QString uploadProgressHtml(const UploadProgressFigures& f);

class TDlgUploadProgress : public TBasicDialog, public UploadRunView {
    KS_RTL_CLASS(TDlgUploadProgress, "TDlgUploadProgress", TBasicDialog)
public:
    // Milliseconds of a steady clock; empty takes the system's tick count.
    using Clock = std::function<std::int64_t()>;
    // Always stand-alone (Embedded is ignored).
    explicit TDlgUploadProgress(bool Embedded = false, Clock clock = {});
    ~TDlgUploadProgress() override;

    void SetFileCount(int n) { fileCount_ = n; }
    int FileCount() const noexcept { return fileCount_; }
    // The thread the window cancels; forgotten once the thread reports its end.
    void SetThread(TUploadThread* thread) { thread_ = thread; }
    // Where the upload's log lines go (the main window's log).
    std::function<void(UploadLogKind, const QString&)> OnLog;

    // Shows the window modally until the thread's end; true when every file
    // was uploaded. An end reported before the call answers at once.
    bool Execute();

    // UploadRunView.
    void setOperation(const QString& text) override;
    void log(UploadLogKind kind, const QString& text) override;
    void progress(int what, std::int64_t kib) override;
    void done(bool success) override;

    std::int32_t Perform(std::uint32_t msg, std::int32_t wParam, std::int32_t lParam) override;
    bool CloseQuery() override;
    // The once-a-second update of the pane (also run after a new file and
    // the total).
    void TimerTimer();
    // Cancel (the button or Esc): the thread is asked to stop; the window
    // stays until its end is reported.
    void CancelClick();

    int CurrentIndex() const noexcept { return currentIndex_; }
    bool Cancelled() const noexcept { return cancelled_; }
    bool Ended() const noexcept { return ended_; }
    int CurrentPercent() const noexcept { return currentPercent_; }
    int CommonPercent() const noexcept { return commonPercent_; }
    // The tray hint while the program sits in the tray.
    QString TrayHintText() const;

    vcl::TLabel* TxtCurrent() const noexcept { return txtCurrent_; }
    vcl::TProgressBar* ProgressCurrent() const noexcept { return progressCurrent_; }
    vcl::TProgressBar* ProgressCommon() const noexcept { return progressCommon_; }
    html::THTMLViewer* Info() const noexcept { return info_; }
    vcl::TButton* BtnCancel() const noexcept { return btnCancel_; }
    vcl::TButton* BtnHideToTray() const noexcept { return btnHide_; }
    vcl::TTimer* Timer() const noexcept { return timer_; }

private:
    void handleProgress(int what, std::int64_t kib);
    void updatePercents();
    // Posts the position not yet reported (lock held).
    void flushPositionLocked();
    // Whether the last position report is old enough for another.
    bool postDue() const;
    static constexpr std::chrono::milliseconds kPositionInterval{25};
    std::int64_t now() const;

    Clock clock_;
    TUploadThread* thread_ = nullptr;
    int fileCount_ = 0;
    int currentIndex_ = -1;
    std::int64_t startTick_ = 0;
    std::int64_t lastTick_ = 0;
    std::int64_t lastPosition_ = 0;
    int currentPercent_ = 0;
    int commonPercent_ = 0;
    bool cancelled_ = false;
    bool ended_ = false;
    bool success_ = false;

    // The window's handle, taken on the user-interface thread, so other
    // threads post without touching the window.
    rtl::Handle handle_ = rtl::kNoHandle;
    std::mutex positionLock_;
    bool positionPosted_ = false;         // a position report waits
    std::int64_t latestPosition_ = 0;     // the newest position read
    std::int64_t lastPostedPosition_ = 0; // the one the last report carries
    std::chrono::steady_clock::time_point lastPostAt_{};

    vcl::TPanel* panelCurrent_ = nullptr;
    vcl::TLabel* txtCurrent_ = nullptr;
    vcl::TProgressBar* progressCurrent_ = nullptr;
    vcl::TPanel* panelCommon_ = nullptr;
    vcl::TProgressBar* progressCommon_ = nullptr;
    html::THTMLViewer* info_ = nullptr;
    vcl::TPanel* panelButtons_ = nullptr;
    vcl::TButton* btnHide_ = nullptr;
    vcl::TButton* btnCancel_ = nullptr;
    vcl::TAction* actHideToTray_ = nullptr;
    vcl::TTimer* timer_ = nullptr;
};

} // namespace host
