#include "app/hostrun.h"

#include "app/programlife.h"
#include "host/appservices.h"
#include "host/data.h"
#include "host/mainform.h"
#include "host/pressedbutton.h"
#include "host/scriptlogcontrol.h"
#include "host/textscriptlog.h"
#include "host/uploadfiles.h"
#include "host/wizardwindow.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scopeguard.h"
#include "platform/vcl/application.h"
#include "platform/vcl/label.h"
#include "platform/vcl/types.h"
#include "platform/win/headlessmessagebox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTimer>
#include <QWidget>

namespace app {

namespace {

// The log kind a box's icon stands for.
host::TMessageType kindOfBox(uint32_t flags) {
    switch (flags & win::MB_ICONMASK) {
    case win::MB_ICONERROR:
        return host::TMessageType::mtError;
    case win::MB_ICONWARNING:
        return host::TMessageType::mtWarning;
    default:
        return host::TMessageType::mtInfo;
    }
}

// Boxes and the error dialog answered at once, each reported as one line,
// for as long as the run lives; what was installed before comes back after.
class HeadlessBoxes {
public:
    explicit HeadlessBoxes(const std::function<void(const QString&)>& sink) {
        previousBox_ = win::setMessageBoxService(
            std::make_unique<win::HeadlessMessageBox>([sink](const win::MessageBoxRequest& r) {
                if (sink)
                    sink(host::TextScriptLog::KindColumn(kindOfBox(r.flags)) +
                         win::HeadlessMessageBox::oneLine(r));
            }));
        host::ErrorDialogSeam seam;
        seam.run = [sink](host::TDlgException& dialog) {
            win::MessageBoxRequest r;
            r.caption = dialog.Caption();
            r.text = dialog.TextLabel()->Caption();
            if (sink)
                sink(host::TextScriptLog::KindColumn(host::TMessageType::mtError) +
                     win::HeadlessMessageBox::oneLine(r));
            return int(vcl::mrOk); // "Продолжить", the default button
        };
        previousDialog_ = host::SetErrorDialogSeam(std::move(seam));
    }
    ~HeadlessBoxes() {
        win::setMessageBoxService(std::move(previousBox_));
        host::SetErrorDialogSeam(std::move(previousDialog_));
    }
    HeadlessBoxes(const HeadlessBoxes&) = delete;
    HeadlessBoxes& operator=(const HeadlessBoxes&) = delete;

private:
    std::unique_ptr<win::MessageBoxService> previousBox_;
    host::ErrorDialogSeam previousDialog_;
};

// The run's log: the main window's log list, and each line in the sink
// unless muted.
class TeeLog final : public host::ScriptLog {
public:
    TeeLog(host::ScriptLog* window, std::function<void(const QString&)> sink)
        : window_(window), sink_(std::move(sink)) {
        text_.Sink = [this](const QString& line) {
            if (!muted && sink_) sink_(line);
        };
    }
    void AddMessage(host::TMessageType kind, const QString& text) override {
        if (window_) window_->AddMessage(kind, text);
        text_.AddMessage(kind, text);
    }
    void AddCompilerMessages(const host::TPSScriptEx& host) override {
        if (window_) window_->AddCompilerMessages(host);
        text_.AddCompilerMessages(host);
    }
    bool muted = false;

private:
    host::ScriptLog* window_;
    std::function<void(const QString&)> sink_;
    host::TextScriptLog text_;
};

// The main window as the run sees it. The catalogue page that comes back
// after the run reports its reload to the log; that is the window's own
// business, not the script's, and stays off the output.
class RunWindow final : public host::WizardWindow {
public:
    RunWindow(host::TMain& main, TeeLog& log) : main_(main), log_(log) {}
    void HideScriptList() override { main_.HideScriptList(); }
    void ShowScriptList() override {
        log_.muted = true;
        struct Unmute {
            TeeLog& log;
            ~Unmute() { log.muted = false; }
        } unmute{log_};
        main_.ShowScriptList();
    }
    void SetLogVisible(bool visible) override { main_.SetLogVisible(visible); }
    void SetButtonsState(bool cancel, bool prev, bool next, bool finish) override {
        main_.SetButtonsState(cancel, prev, next, finish);
    }
    vcl::TCustomAction* GetWizardAction(int index) override { return main_.GetWizardAction(index); }
    bool IsOpen() const override { return main_.IsOpen(); }
    vcl::TCustomForm* PageHost() override { return main_.PageHost(); }
    void RelayoutPages() override { main_.RelayoutPages(); }

private:
    host::TMain& main_;
    TeeLog& log_;
};

// What a key types: a printable key without Ctrl, Alt or Meta types its
// character (a capital letter only with Shift), any other key nothing.
QString typedText(QKeyCombination key) {
    const int code = int(key.key());
    if (code < Qt::Key_Space || code > Qt::Key_AsciiTilde ||
        (key.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return {};
    const QChar ch(code);
    return QString(key.keyboardModifiers() & Qt::ShiftModifier ? ch : ch.toLower());
}

// Presses the run's keys, one at each look that finds someone waiting.
class KeyPresser {
public:
    KeyPresser(host::TMain& main, QList<QKeyCombination> keys)
        : main_(&main), keys_(std::move(keys)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start(20);
    }

private:
    void look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            if (next_ < keys_.size()) press(modal);
            return;
        }
        host::TMain* main = main_.get();
        if (!main || !main->IsOpen() || host::PressedButton() != -1) return;
        if (next_ < keys_.size()) {
            main->HandleNeeded();
            press(main->widget());
        } else {
            main->Close(); // a waiting script gets Cancel, as on closing the window
        }
    }
    void press(QWidget* window) {
        if (!window) return;
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        const QKeyCombination key = keys_[next_++];
        const QString text = typedText(key);
        QKeyEvent down(QEvent::KeyPress, key.key(), key.keyboardModifiers(), text);
        QKeyEvent up(QEvent::KeyRelease, key.key(), key.keyboardModifiers(), text);
        QCoreApplication::sendEvent(target, &down);
        QCoreApplication::sendEvent(target, &up);
    }

    rtl::TWeak<host::TMain> main_;
    QList<QKeyCombination> keys_;
    qsizetype next_ = 0;
    QTimer timer_;
};

} // namespace

bool parseKeys(const QString& text, QList<QKeyCombination>& keys) {
    keys.clear();
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        const QKeySequence seq =
            QKeySequence::fromString(part.trimmed(), QKeySequence::PortableText);
        if (seq.count() != 1 || seq[0].key() == Qt::Key_unknown) return false;
        keys.append(seq[0]);
    }
    return true;
}

int runHosted(const HostRun& run) {
    const auto sink = [&run](const QString& line) {
        if (run.sink) run.sink(line);
    };
    HeadlessBoxes boxes(sink);
    int code = 2;
    try {
        ProgramLife life;
        vcl::Application->Initialize();
        host::TData data(run.tokens);
        ProgramWindow::Options options;
        options.updateCheck = false; // one script's run is no session of the program
        ProgramWindow window(data, options);
        host::TMain& main = window.Main();
        TeeLog log(main.ScriptLog(), sink);
        RunWindow runWindow(main, log);
        data.MainLog = &log;
        data.Main = &runWindow;
        host::SetUploadLog(&log);
        // The window's own log and wizard back before log and runWindow go,
        // however the run ends.
        const auto restore = rtl::onScopeExit([&] {
            host::SetUploadLog(main.ScriptLog());
            data.Main = &main;
            data.MainLog = main.ScriptLog();
        });
        KeyPresser presser(main, run.keys);
        code = data.RunScript(run.fileName, log, true) ? 0 : 2;
    } catch (const rtl::Exception& e) {
        sink(e.message());
    } catch (const std::exception& e) {
        sink(QString::fromLocal8Bit(e.what()));
    }
    return code;
}

} // namespace app
