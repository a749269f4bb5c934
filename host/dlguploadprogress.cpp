/*
 * Builds and runs the modal upload progress window and the HTML figures pane it shows. The upload
 * thread reports through progress and done, which post messages to the handle taken in the
 * constructor. Perform receives them on the user-interface thread, and handleProgress moves the
 * two bars, while a one-second timer recomputes speeds and times into the pane. positionLock_
 * guards positionPosted_, latestPosition_, lastPostedPosition_ and lastPostAt_, which every thread
 * touches to coalesce position reports. The window closes only after the done message sets ended_
 * and the modal result that Execute returns.
 */
#include "host/dlguploadprogress.h"

#include "codelib/product.h"
#include "codelib/trayicon.h"
#include "codelib/wstrings.h"
#include "host/appservices.h"
#include "platform/html/htmlviewer.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/format.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/label.h"
#include "platform/vcl/padding.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/progressbar.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/shortcuts.h"
#include "platform/vcl/timer.h"
#include "platform/win/messages.h"

#include <chrono>
#include <cmath>

namespace host {

namespace {

// Round half to even, as the bars' percentages and the sizes are rounded.
std::int64_t roundEven(double x) {
    // With the default rounding mode, 2.5 gives 2 and 3.5 gives 4.
    return static_cast<std::int64_t>(std::nearbyint(x));
}

QString sizeText(double kib) {
    if (kib <= 0) return QStringLiteral("??");
    return rtl::fromAnsi(codelib::FormatFileSize(roundEven(kib * 1024), false));
}
QString speedText(double kibPerSecond) {
    if (kibPerSecond <= 0) return QStringLiteral("??");
    return rtl::fromAnsi(codelib::FormatFileSize(roundEven(kibPerSecond * 1024), true)) +
           QStringLiteral("/s");
}
QString timeText(double ms) {
    if (ms <= 0) return QStringLiteral("??:??:??");
    return rtl::fromAnsi(codelib::FormatTime(roundEven(ms / 1000)));
}

// False when there is no application or no main form, so the tray hint is then left alone.
bool mainWindowHidden() {
    vcl::TForm* main = vcl::Application ? vcl::Application->MainForm() : nullptr;
    return main && !main->Visible();
}

} // namespace

// The share is done over total times 100, so 512 of 2048 gives 25, and a total of 0 gives 0
// instead of a division by zero. The files count is held at 0 or above because the current index
// is -1 until the first file starts.
QString uploadProgressHtml(const UploadProgressFigures& f) {
    const double share =
        f.total != 0 ? static_cast<double>(f.done) / static_cast<double>(f.total) * 100 : 0;
    return QStringLiteral("<b>Закачано: </b> ") + sizeText(static_cast<double>(f.done)) +
           QStringLiteral(" из ") + sizeText(static_cast<double>(f.total)) + QStringLiteral(" (") +
           rtl::FormatFloat(u"00.00", share) + QStringLiteral("%)") + QStringLiteral("<br>") +
           QStringLiteral("<b>Готово файлов: </b>") + QString::number(std::max(f.filesDone, 0)) +
           QStringLiteral(" из ") + QString::number(f.fileCount) + QStringLiteral("<br>") +
           QStringLiteral("<b>Скорость: </b>текущая - ") + speedText(f.currentSpeed) +
           QStringLiteral("; средняя - ") + speedText(f.averageSpeed) + QStringLiteral("<br>") +
           QStringLiteral("<b>Времени: </b>прошло - ") + timeText(f.elapsed) +
           QStringLiteral("; осталось - ") + timeText(f.remaining);
}

TDlgUploadProgress::TDlgUploadProgress(bool, Clock clock)
    : TBasicDialog(false), clock_(std::move(clock)) {
    using namespace vcl;
    SetBorderStyle(TBorderStyle::bsDialog);
    SetShowButtons(false);
    SetShowTitle(false);
    // The final width before the parts are built: parts anchored to the
    // right would move out of their panels when the window widened later.
    SetClientWidth(400 + Padding()->Left() + Padding()->Right());
    SetClientHeight(155 + Padding()->Top() + Padding()->Bottom());

    auto panel = [this](int top, int height) {
        auto* p = new TPanel(this);
        p->SetParent(this);
        p->SetBevelOuter(TBevelCut::bvNone);
        p->SetBevelInner(TBevelCut::bvNone);
        p->SetCaption(QString());
        p->SetBounds(0, top, 400, height);
        p->SetAlign(TAlign::alTop);
        return p;
    };
    // Each label below the parts already at the top: aligned to the top at
    // the top edge, a newer label would go above the older ones.
    auto label = [](TWinControl* parent, const QString& caption, int top) {
        auto* l = new TLabel(parent);
        l->SetParent(parent);
        l->SetAutoSize(false);
        l->SetTop(top);
        l->SetAlign(TAlign::alTop);
        l->SetHeight(18);
        l->SetCaption(caption);
        return l;
    };
    auto bar = [](TWinControl* parent) {
        auto* b = new TProgressBar(parent);
        b->SetParent(parent);
        b->SetHeight(25);
        b->SetAlign(TAlign::alClient);
        b->SetDoubleBuffered(true);
        return b;
    };

    // The current panel (70 high) holds a caption, the operation text at 18 and its bar. The
    // common panel (55) follows at 70, the HTML pane (70) at 125 and the buttons (25) at 195.
    panelCurrent_ = panel(0, 70);
    panelCurrent_->Padding()->SetBottom(5);
    label(panelCurrent_, QStringLiteral("Текущая операция"), 0);
    txtCurrent_ = label(panelCurrent_, QString(), 18);
    progressCurrent_ = bar(panelCurrent_);

    panelCommon_ = panel(70, 55);
    panelCommon_->Padding()->SetTop(5);
    panelCommon_->Padding()->SetBottom(5);
    label(panelCommon_, QStringLiteral("Общий прогресс"), 0);
    progressCommon_ = bar(panelCommon_);

    info_ = new html::THTMLViewer(this);
    info_->SetParent(this);
    info_->SetBounds(0, 125, 400, 70);
    info_->SetAlign(TAlign::alTop);
    info_->SetDoubleBuffered(true);
    SetupHTMLViewer(info_);
    info_->SetNoSelect(true);
    info_->SetScrollBars(TScrollStyle::ssNone);

    panelButtons_ = panel(195, 25);
    auto* actions = new TActionList(this);
    actHideToTray_ = new TAction(this);
    actHideToTray_->SetActionList(actions);
    actHideToTray_->SetCaption(QStringLiteral("Фоновый режим"));
    actHideToTray_->SetShortCut(TextToShortCut(QStringLiteral("Ctrl+W")));
    actHideToTray_->SetOnExecute(rtl::TNotifyEvent([](rtl::TObject*) { HideToTray(); }));
    btnHide_ = new TButton(this);
    btnHide_->SetParent(panelButtons_);
    btnHide_->SetAction(actHideToTray_);
    btnHide_->SetBounds(0, 0, 100, 25);
    btnHide_->SetDefault(true);
    btnHide_->WidenToCaption();
    btnCancel_ = new TButton(this);
    btnCancel_->SetParent(panelButtons_);
    btnCancel_->SetCaption(QStringLiteral("Отмена"));
    btnCancel_->SetBounds(300, 0, 100, 25);
    btnCancel_->SetAnchors(TAnchors{TAnchorKind::akRight, TAnchorKind::akBottom});
    btnCancel_->SetCancel(true);
    btnCancel_->SetOnClick(rtl::TNotifyEvent([this](rtl::TObject*) { CancelClick(); }));

    // 400 wide and 70 + 55 + 70 + 25 = 220 high, the four stacked parts, plus the form's padding.
    SetClientWidth(400 + Padding()->Left() + Padding()->Right());
    SetClientHeight(70 + 55 + 70 + 25 + Padding()->Top() + Padding()->Bottom());

    timer_ = new TTimer(this);
    timer_->SetInterval(1000);
    timer_->SetOnTimer(rtl::TNotifyEvent([this](rtl::TObject*) { TimerTimer(); }));
    timer_->SetEnabled(true);

    // The start tick and the handle are taken here on the user-interface thread, and progress and
    // done later post to handle_ from any thread. The first TimerTimer fills the pane before any
    // report arrives.
    startTick_ = now();
    handle_ = Handle();
    TimerTimer();
}

TDlgUploadProgress::~TDlgUploadProgress() = default;

std::int64_t TDlgUploadProgress::now() const {
    if (clock_) return clock_();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// cancelled_ is reset for this run. If the done message came before the call, ended_ already holds
// and the stored success_ is returned without showing the window. Otherwise ShowModal runs until a
// modal result is set.
bool TDlgUploadProgress::Execute() {
    cancelled_ = false;
    if (ended_) return success_;
    if (vcl::Screen) SetPopupParent(vcl::Screen->ActiveCustomForm());
    return ShowModal() == vcl::mrOk;
}

// --- the view: any thread --------------------------------------------------------

bool TDlgUploadProgress::postDue() const {
    // Measured on the real steady clock, not clock_, so an injected clock leaves the 25 ms spacing
    // of reports unchanged.
    return std::chrono::steady_clock::now() - lastPostAt_ >= kPositionInterval;
}

// Caller holds positionLock_. Nothing is posted while the newest position equals the one last
// posted, so repeated flushes cost little. positionPosted_ stays false when the post fails.
void TDlgUploadProgress::flushPositionLocked() {
    if (latestPosition_ == lastPostedPosition_) return;
    lastPostedPosition_ = latestPosition_;
    lastPostAt_ = std::chrono::steady_clock::now();
    positionPosted_ = win::postMessage(handle_, WM_UPLOAD_PROGRESS, 0,
                                       static_cast<std::intptr_t>(latestPosition_));
}

// what 0 is a position in the current file, 1 a new file of kib size and 2 the overall total. A
// position is only stored while a report still waits or within 25 ms of the last post; Perform or
// TimerTimer sends it later. Any other report first flushes the stored position, so it cannot
// arrive after the next file's start.
void TDlgUploadProgress::progress(int what, std::int64_t kib) {
    std::lock_guard lock(positionLock_);
    if (what == 0) {
        latestPosition_ = kib;
        if (!positionPosted_ && postDue()) flushPositionLocked();
        return;
    }
    flushPositionLocked();
    win::postMessage(handle_, WM_UPLOAD_PROGRESS, what, static_cast<std::intptr_t>(kib));
    // The new file starts at 0, so its first position is compared with 0, not with the previous
    // file's last one.
    if (what == 1) latestPosition_ = lastPostedPosition_ = 0;
}

void TDlgUploadProgress::done(bool success) {
    {
        std::lock_guard lock(positionLock_);
        // Flushing under the lock posts the last position ahead of the done message.
        flushPositionLocked();
    }
    // The thread is about to free itself: Cancel must not reach it any more.
    if (rtl::TThread::isMainThread()) thread_ = nullptr;
    win::postMessage(handle_, WM_UPLOAD_DONE, success ? 1 : 0, 0);
}

// --- the view: user-interface thread ----------------------------------------------

void TDlgUploadProgress::setOperation(const QString& text) {
    txtCurrent_->SetCaption(text);
}

void TDlgUploadProgress::log(UploadLogKind kind, const QString& text) {
    if (OnLog) OnLog(kind, text);
}

// For wParam 0, clearing positionPosted_ under the lock lets the next position report be posted.
std::int32_t TDlgUploadProgress::Perform(std::uint32_t msg, std::int32_t wParam,
                                         std::int32_t lParam) {
    if (msg == WM_UPLOAD_PROGRESS) {
        if (wParam == 0) {
            std::lock_guard lock(positionLock_);
            positionPosted_ = false;
            if (postDue()) flushPositionLocked(); // what was read while this one waited
        }
        handleProgress(wParam, lParam);
        return 0;
    }
    if (msg == WM_UPLOAD_DONE) {
        // The thread is forgotten so Cancel no longer reaches it, and the timer stops. The modal
        // result ends ShowModal with mrOk when wParam is 1 and mrCancel otherwise.
        ended_ = true;
        thread_ = nullptr;
        success_ = wParam == 1;
        timer_->SetEnabled(false);
        SetModalResult(success_ ? vcl::mrOk : vcl::mrCancel);
        return 0;
    }
    return TBasicDialog::Perform(msg, wParam, lParam);
}

void TDlgUploadProgress::handleProgress(int what, std::int64_t kib) {
    const int value = static_cast<int>(std::min<std::int64_t>(kib, INT32_MAX));
    switch (what) {
    case 0:
        // The overall bar gains the change in the current bar, which must still hold its old
        // position here. For example, overall 500, current 200 and new 300 give overall 600.
        progressCommon_->SetPosition(progressCommon_->Position() + value -
                                     progressCurrent_->Position());
        progressCurrent_->SetPosition(value);
        updatePercents();
        break;
    case 1:
        // The current bar restarts at 0 with the file's size as its maximum, at least 1 for an
        // empty file. currentIndex_ counts the files started, from -1.
        progressCurrent_->SetPosition(0);
        progressCurrent_->SetMax(value > 0 ? value : 1);
        ++currentIndex_;
        TimerTimer();
        break;
    case 2:
        // Restarting the elapsed time and the speed baseline makes speeds and times count from
        // when the total is known.
        progressCommon_->SetMax(value > 0 ? value : 1);
        startTick_ = now();
        lastPosition_ = 0;
        TimerTimer();
        break;
    default:
        break;
    }
}

void TDlgUploadProgress::updatePercents() {
    // Position over maximum times 100, rounded half to even: 1 of 3 gives 33, and a maximum of 0
    // gives 0.
    auto percent = [](const vcl::TProgressBar* b) {
        return static_cast<int>(roundEven(b->Max() != 0 ? static_cast<double>(b->Position()) /
                                                              static_cast<double>(b->Max()) * 100
                                                        : 0));
    };
    const int current = percent(progressCurrent_);
    const int common = percent(progressCommon_);
    const bool changed = current != currentPercent_ || common != commonPercent_;
    currentPercent_ = current;
    commonPercent_ = common;
    // The tray hint is rebuilt only when a percentage changed and the main window is hidden.
    if (changed && mainWindowHidden()) TrayIcon()->SetHint(TrayHintText());
}

QString TDlgUploadProgress::TrayHintText() const {
    return codelib::ProductName + u' ' + codelib::VersionText + QStringLiteral("\r\n") +
           QStringLiteral("Загрузка файла ") + QString::number(currentIndex_ + 1) +
           QStringLiteral(" из ") + QString::number(fileCount_) + QStringLiteral(": ") +
           QString::number(currentPercent_) + QStringLiteral("%\r\n") +
           QStringLiteral("Общий прогресс: ") + QString::number(commonPercent_) + u'%';
}

void TDlgUploadProgress::TimerTimer() {
    {
        // Reads that stopped short of a report (the plug-in waits on its
        // network) still reach the bars.
        std::lock_guard lock(positionLock_);
        // Unlike progress, this flush ignores the 25 ms interval; it waits only while a report is
        // still queued.
        if (!positionPosted_) flushPositionLocked();
    }
    const std::int64_t tick = now();
    const double p = progressCommon_->Position();
    const double m = progressCommon_->Max();
    UploadProgressFigures f;
    f.done = progressCommon_->Position();
    f.total = progressCommon_->Max();
    f.filesDone = currentIndex_;
    f.fileCount = fileCount_;
    f.elapsed = static_cast<double>(tick - startTick_);
    f.currentSpeed = f.elapsed != 0 && tick != lastTick_
                         ? (p - static_cast<double>(lastPosition_)) /
                               static_cast<double>(tick - lastTick_) * 1000
                         : -1;
    f.averageSpeed = f.elapsed != 0 ? p / f.elapsed * 1000 : -1;
    f.remaining = f.averageSpeed != 0 ? (m - p) / f.averageSpeed * 1000 : -1;
    lastTick_ = tick;
    lastPosition_ = f.done;
    info_->LoadFromString(uploadProgressHtml(f));
}

void TDlgUploadProgress::CancelClick() {
    if (ended_) {
        SetModalResult(vcl::mrCancel);
        return;
    }
    cancelled_ = true;
    if (thread_) thread_->Cancel(); // the plug-in's cancel value, then terminate
}

// The first close attempt while the thread runs cancels the upload; later attempts only refuse to
// close.
bool TDlgUploadProgress::CloseQuery() {
    if (!ended_) {
        if (!cancelled_) CancelClick();
        return false; // the window waits for the thread's end
    }
    return TBasicDialog::CloseQuery();
}

} // namespace host
