/*
 * Shows a small non-modal connection window while a script runs a blocking network transfer, and
 * feeds it from the sockets' hooks. ShowDownloadProgress makes the single window on first use,
 * attaches status, monitor and heartbeat handlers to each registered socket made on the calling
 * thread, and shows the window. HideDownloadProgress detaches those handlers and hides it. While a
 * socket blocks, each heartbeat pumps events for up to 20 ms so the window keeps painting, and
 * marks the socket in waiting_ so that a status event for it from a nested handler raises
 * ESocketInUse. It also aborts the transfer once QuitCheck reports that the program is ending.
 */
#include "host/dlgdownload.h"

#include "codelib/product.h"
#include "codelib/wstrings.h"
#include "host/resourcelibrary.h"
#include "platform/net/socketregistry.h"
#include "platform/rtl/thread.h"
#include "platform/vcl/application.h"
#include "platform/vcl/font.h"
#include "platform/vcl/label.h"
#include "platform/vcl/paintbox.h"
#include "platform/vcl/screen.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <thread>

namespace host {

namespace {

// Freed by FreeDownloadDialog at program end, while the application
// exists; never by a static destructor, after it.
TDlgDownload*& theDialog() {
    static TDlgDownload* dialog = nullptr;
    return dialog;
}

bool onUiThread() {
    return rtl::TThread::isMainThread();
}

// Every registered socket made on the calling (user-interface) thread.
template <class F> void forUiSockets(F f) {
    const std::thread::id self = std::this_thread::get_id();
    net::SocketList().forEach([&](net::TBlockSocket* socket, std::thread::id creator) {
        if (creator == self) f(socket);
    });
}

// Reverses what ShowDownloadProgress sets on each socket of this thread: heartbeat rate 0 and all
// three handlers cleared.
void unhookAll() {
    forUiSockets([](net::TBlockSocket* s) {
        s->HeartbeatRate = 0;
        s->OnStatus = nullptr;
        s->OnMonitor = nullptr;
        s->OnHeartbeat = nullptr;
    });
}

} // namespace

// A replaceable predicate kept in a function-local static; the default answers false while
// Application is null.
std::function<bool()>& TDlgDownload::QuitCheck() {
    static std::function<bool()> check = [] {
        return vcl::Application && vcl::Application->Terminated();
    };
    return check;
}

// A function-local static, so callers can change the name before ShowWindow loads the picture.
QString& TDlgDownload::AnimationName() {
    static QString name = QStringLiteral("ANIMATION");
    return name;
}

// Builds a fixed 450 by 150 dialog with no border icons, a 128-pixel paint box for the animation
// and three caption and value label pairs. A left press on the form, the paint box or any label
// starts a window move.
TDlgDownload::TDlgDownload() : TBasicForm(nullptr) {
    using namespace vcl;
    SetCaption(QStringLiteral("Соединение с Интернетом"));
    SetBorderStyle(TBorderStyle::bsDialog);
    SetBorderIcons(TBorderIcons{});
    SetClientWidth(450);
    SetClientHeight(150);
    SetDoubleBuffered(true);

    frame_ = new TPaintBox(this);
    frame_->SetParent(this);
    frame_->SetBounds(11, 11, 128, 128);
    frame_->SetOnPaint(
        rtl::TNotifyEvent([this](rtl::TObject*) { animation_.Draw(frame_->Canvas(), 0, 0); }));
    frame_->SetOnMouseDown(
        TMouseEvent([this](rtl::TObject*, TMouseButton b, TShiftState, int, int) {
            if (b == TMouseButton::mbLeft) dragFrom();
        }));

    TLabel* title = label(150, 10, 290, 30, QStringLiteral("Статистика соединения"));
    title->SetAlignment(TAlignment::taCenter);
    title->Font()->SetName(QStringLiteral("Tahoma"));
    title->Font()->SetSize(8);
    title->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
    label(150, 55, 150, 25, QStringLiteral("Передано информации"));
    sendValue_ = label(310, 55, 130, 25, QString());
    label(150, 80, 150, 25, QStringLiteral("Принято информации"));
    recvValue_ = label(310, 80, 130, 25, QString());
    label(150, 115, 150, 25, QStringLiteral("Статус соединения"));
    statValue_ = label(310, 115, 130, 25, QString());

    SetOnMouseDown(TMouseEvent([this](rtl::TObject*, TMouseButton b, TShiftState, int, int) {
        if (b == TMouseButton::mbLeft) dragFrom();
    }));
    animation_.SetInterval(75);
    // Each animation change refreshes the counters and repaints, so the texts update at the
    // animation's interval rather than on every socket event.
    animation_.OnChange = [this] { Refresh(); };
}

TDlgDownload::~TDlgDownload() {
    // OnChange is cleared before Stop, so a last change cannot call Refresh on a form that is
    // being destroyed.
    animation_.OnChange = {};
    animation_.Stop();
}

// The label is not auto-sized, is vertically centred and starts hidden; ShowWindow makes every
// label in labels_ visible unless Glass is set.
vcl::TLabel* TDlgDownload::label(int x, int y, int w, int h, const QString& caption) {
    using namespace vcl;
    auto* l = new TLabel(this);
    l->SetParent(this);
    l->SetAutoSize(false);
    l->SetBounds(x, y, w, h);
    l->SetLayout(TTextLayout::tlCenter);
    l->SetCaption(caption);
    l->SetVisible(false);
    l->SetOnMouseDown(TMouseEvent([this](rtl::TObject*, TMouseButton b, TShiftState, int, int) {
        if (b == TMouseButton::mbLeft) dragFrom();
    }));
    labels_.push_back(l);
    return l;
}

void TDlgDownload::dragFrom() {
    // The window manager moves the window, as a drag by the caption would.
    if (QWidget* w = widget())
        if (QWindow* window = w->window()->windowHandle()) window->startSystemMove();
}

// Reasons that are not listed, including the initial HR_Bind, give an empty state text.
QString TDlgDownload::StatusText(net::THookSocketReason reason) {
    using R = net::THookSocketReason;
    switch (reason) {
    case R::HR_SocketCreate:
        return QStringLiteral("создание сокета");
    case R::HR_SocketClose:
        return QStringLiteral("закрытие сокета");
    case R::HR_Connect:
        return QStringLiteral("подключение");
    case R::HR_Listen:
        return QStringLiteral("прослушивание порта");
    case R::HR_ReadCount:
        return QStringLiteral("чтение данных");
    case R::HR_WriteCount:
        return QStringLiteral("запись данных");
    case R::HR_Wait:
        return QStringLiteral("ожидание");
    case R::HR_Error:
        return QStringLiteral("ошибка");
    default:
        return QString();
    }
}

// The size is re-applied on each show, and the window is then centred on the main form. For
// example, a main form at left 100 and width 1000 with a window width of 460 gives a left of 100 +
// (1000 - 460) / 2 = 370.
void TDlgDownload::ShowWindow() {
    SetClientWidth(450);
    SetClientHeight(150);
    if (vcl::Application)
        if (vcl::TForm* main = vcl::Application->MainForm())
            SetBounds(main->Left() + (main->Width() - Width()) / 2,
                      main->Top() + (main->Height() - Height()) / 2, Width(), Height());
    // The counters restart for each transfer, while Status keeps its last value.
    Sent = Received = 0;
    Glass = false; // no composited glass here: the labels carry the texts
    for (vcl::TLabel* l : labels_)
        l->SetVisible(!Glass);
    // Clear drops the frames of an earlier show before the picture is loaded again.
    animation_.Clear();
    animation_.LoadFromResourceFile(ResourceLibraryFile(), QStringLiteral("PNG"), AnimationName(),
                                    !Glass, -1);
    animation_.Start();
    if (vcl::Screen) SetPopupParent(vcl::Screen->ActiveForm());
    // While closable_ is false, CloseQuery refuses every close until HideWindow.
    closable_ = false;
    Show();
}

void TDlgDownload::HideWindow() {
    animation_.Stop();
    // This must be set before Close, or CloseQuery would refuse the close.
    closable_ = true;
    Close();
    Hide();
}

bool TDlgDownload::CloseQuery() {
    // Alt+F4 and the like: only the program closes this window.
    if (!closable_) return false;
    return TBasicForm::CloseQuery();
}

// Formats both counters as sizes and the state as text, then invalidates the paint box so the
// current frame is drawn again.
void TDlgDownload::Refresh() {
    sendValue_->SetCaption(QString::fromStdString(codelib::FormatFileSize(Sent, true)));
    recvValue_->SetCaption(QString::fromStdString(codelib::FormatFileSize(Received, true)));
    statValue_->SetCaption(StatusText(Status));
    frame_->Invalidate();
}

void TDlgDownload::StatusHook(net::TBlockSocket* sender, net::THookSocketReason reason,
                              const std::string&) {
    // A status event for a socket that is inside its own heartbeat means a handler run there is
    // using that socket again. The throw stops that use before Status changes.
    if (waiting_.count(sender))
        throw ESocketInUse(QStringLiteral("Сокет занят: он ждёт данных в другом вызове"));
    Status = reason;
}

void TDlgDownload::MonitorHook(net::TBlockSocket*, bool writing, const void*, int32_t len) {
    // Only positive lengths count, so a zero or negative length changes neither counter.
    if (len <= 0) return;
    if (writing)
        Sent += len;
    else
        Received += len;
}

void TDlgDownload::HeartbeatHook(net::TBlockSocket* sender) {
    // Only the user-interface thread pumps events; a heartbeat from any other thread returns at
    // once.
    if (!onUiThread()) return;
    ++heartbeats_;
    // While the socket waits here, its own handlers may run (a script's
    // events): they must not use the socket again, nor free anything the
    // waiting call still uses.
    const bool outer = waiting_.insert(sender).second;
    // The guard removes the mark on every exit, including when an exception passes out of
    // processEvents.
    struct Leave {
        TDlgDownload* self;
        net::TBlockSocket* socket;
        bool outer;
        ~Leave() {
            if (outer) self->waiting_.erase(socket);
        }
    } leave{this, sender, outer};
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The program is ending: the transfer stops, and the program goes on
    // closing once the blocking call has returned.
    if (QuitCheck() && QuitCheck()()) sender->Abort();
}

void ShowDownloadProgress(const QString& dialogCaption) {
    TDlgDownload*& dialog = theDialog();
    // The window is made once and reused by later calls; the handlers capture its pointer.
    if (!dialog) dialog = new TDlgDownload();
    TDlgDownload* d = dialog;
    forUiSockets([d](net::TBlockSocket* s) {
        s->OnStatus = [d](net::TBlockSocket* sender, net::THookSocketReason reason,
                          const std::string& value) { d->StatusHook(sender, reason, value); };
        s->OnMonitor = [d](net::TBlockSocket* sender, bool writing, const void* buffer,
                           int32_t len) { d->MonitorHook(sender, writing, buffer, len); };
        s->OnHeartbeat = [d](net::TBlockSocket* sender) { d->HeartbeatHook(sender); };
        s->HeartbeatRate = 50;
    });
    try {
        d->SetCaption(dialogCaption);
        d->ShowWindow();
    } catch (...) {
        // The script gets the error with its sockets as they were.
        unhookAll();
        throw;
    }
    // A single pass of events lets the window appear before the script's blocking call begins.
    QCoreApplication::processEvents();
}

void HideDownloadProgress() {
    // Detaches the handlers before hiding, so no hook reaches the window while it closes; the
    // window itself is kept for the next show.
    unhookAll();
    if (TDlgDownload* d = theDialog()) d->HideWindow();
}

TDlgDownload* DownloadDialog() {
    return theDialog();
}

void FreeDownloadDialog() {
    delete theDialog();
    // Resets the pointer, so DownloadDialog then answers nullptr and a later ShowDownloadProgress
    // makes a new window.
    theDialog() = nullptr;
}

} // namespace host
