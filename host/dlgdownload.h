#pragma once
// TDlgDownload: the connection window a script shows around a blocking
// transfer ("Соединение с Интернетом"): an animation, the bytes sent and
// received and the connection's state. ShowDownloadProgress hooks it into
// every socket of the user-interface thread in the live-socket registry;
// their heartbeat (every 50 ms while a socket waits) serves the window's
// events during the blocking call.

#include "host/animation.h"
#include "host/basicform.h"
#include "platform/net/blocksocket.h"
#include "platform/rtl/exceptions.h"

#include <cstdint>
#include <functional>
#include <set>

namespace vcl {
class TLabel;
class TPaintBox;
} // namespace vcl

namespace host {

// Raised to a script whose event handler, run by a heartbeat, uses the
// socket that is waiting in that heartbeat.
class ESocketInUse : public rtl::Exception {
public:
    using Exception::Exception;
    const char* className() const noexcept override { return "ESocketInUse"; }
    const char* parentClassName() const noexcept override { return "Exception"; }
};

class TDlgDownload : public TBasicForm {
    KS_RTL_CLASS(TDlgDownload, "TDlgDownload", TBasicForm)
public:
    TDlgDownload();
    ~TDlgDownload() override;

    // Centres on the main window, restarts the counters, loads the
    // animation ("ANIMATION" of the resource library; a missing picture
    // raises) and shows the window without making it modal.
    void ShowWindow();
    void HideWindow();
    void Refresh();
    bool CloseQuery() override;

    void StatusHook(net::TBlockSocket* sender, net::THookSocketReason reason,
                    const std::string& value);
    void MonitorHook(net::TBlockSocket* sender, bool writing, const void* buffer, int32_t len);
    void HeartbeatHook(net::TBlockSocket* sender);

    static QString StatusText(net::THookSocketReason reason);

    int64_t Sent = 0;
    int64_t Received = 0;
    net::THookSocketReason Status = net::THookSocketReason::HR_Bind;
    bool Glass = false;

    TAnimatedImage& Animation() noexcept { return animation_; }
    vcl::TLabel* SendValue() const noexcept { return sendValue_; }
    vcl::TLabel* RecvValue() const noexcept { return recvValue_; }
    vcl::TLabel* StatValue() const noexcept { return statValue_; }
    int Heartbeats() const noexcept { return heartbeats_; }

    // Whether the program is ending (a heartbeat then aborts the transfer);
    // by default the application's Terminated.
    static std::function<bool()>& QuitCheck();
    // The animation's picture in the resource library ("ANIMATION").
    static QString& AnimationName();

private:
    vcl::TLabel* label(int x, int y, int w, int h, const QString& caption);
    void dragFrom();

    TAnimatedImage animation_;
    vcl::TPaintBox* frame_ = nullptr;
    vcl::TLabel* sendValue_ = nullptr;
    vcl::TLabel* recvValue_ = nullptr;
    vcl::TLabel* statValue_ = nullptr;
    std::vector<vcl::TLabel*> labels_;
    bool closable_ = false;
    int heartbeats_ = 0;
    std::set<net::TBlockSocket*> waiting_; // sockets inside a heartbeat
};

// The script routines.
void ShowDownloadProgress(const QString& dialogCaption);
void HideDownloadProgress();
// The window while it exists (made by the first ShowDownloadProgress).
TDlgDownload* DownloadDialog();
// Frees the window (program end).
void FreeDownloadDialog();

} // namespace host
