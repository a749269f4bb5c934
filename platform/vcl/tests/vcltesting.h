#pragma once
// Shared by the visual layer's tests: one QApplication (offscreen, 96 dots
// per inch, DejaVu Sans from fonts-dejavu-core as the default font, so that
// text sizes are the same on every machine) and the visual layer for the
// whole test program; event pumping, finding controls by name, clicks and
// keys, grabbing a control's pixels, and a sink that collects the
// exceptions the event boundary catches.

#include "platform/vcl/color.h"
#include "platform/vcl/customform.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/types.h"
#include "platform/vcl/vclsetup.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vcl {
inline void PrintTo(const TRect& r, std::ostream* os) {
    *os << "(" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << ")";
}
inline void PrintTo(const TPoint& p, std::ostream* os) {
    *os << "(" << p.X << "," << p.Y << ")";
}
} // namespace vcl

namespace vcltest {

inline QApplication& app() {
    static int argc = 1;
    static char name[] = "vcl_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = [] {
        qputenv("QT_FONT_DPI", "96");
        auto* a = new QApplication(argc, argv);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(QApplication::font().pointSize() > 0 ? QApplication::font().pointSize()
                                                               : 9);
        QApplication::setFont(font);
        vcl::initialize();
        return a;
    }();
    return *instance;
}

// Handles pending events, for at least ms milliseconds.
inline void pump(int ms = 0) {
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (t.elapsed() < ms);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Handles events until nothing is pending any more (at most a second).
inline void waitIdle() {
    QElapsedTimer t;
    t.start();
    while (QCoreApplication::instance()->eventDispatcher() &&
           QCoreApplication::instance()->eventDispatcher()->processEvents(QEventLoop::AllEvents) &&
           t.elapsed() < 1000) {
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The control of that name among the form's controls, at any depth.
inline vcl::TControl* findControl(vcl::TWinControl* parent, const QString& name) {
    for (int i = 0; parent && i < parent->ControlCount(); ++i) {
        vcl::TControl* c = parent->Controls(i);
        if (c->Name().compare(name, Qt::CaseInsensitive) == 0) return c;
        if (auto* w = dynamic_cast<vcl::TWinControl*>(c))
            if (vcl::TControl* deeper = findControl(w, name)) return deeper;
    }
    return nullptr;
}

// A left click at a point of the control's client area.
inline void click(vcl::TControl* c, int x, int y) {
    QTest::mouseClick(c->widget(), Qt::LeftButton, {}, QPoint(x, y));
}

inline void key(vcl::TControl* c, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(c->widget(), k, mods);
}

// What the control shows now.
inline QImage grab(vcl::TControl* c) {
    return c->widget() ? c->widget()->grab().toImage() : QImage();
}

// The colour of one pixel of the control (-1 outside it).
inline vcl::TColor pixelAt(vcl::TControl* c, int x, int y) {
    const QImage img = grab(c);
    if (!img.rect().contains(x, y)) return -1;
    return vcl::fromQColor(QColor(img.pixel(x, y)));
}

// Types text into w, character by character (any characters, not only
// those QTest has keys for).
inline void typeText(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        const int key = ch.unicode() < 128 && ch.isLetterOrNumber() ? ch.toUpper().unicode() : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(w, &release);
    }
}

// Collects what reaches the exception boundary while it lives.
class CaughtExceptions {
public:
    CaughtExceptions() {
        previous_ = vcl::setExceptionSink([this](rtl::TObject*, std::exception_ptr e) {
            messages.push_back(vcl::describeException(e).message);
        });
    }
    ~CaughtExceptions() { vcl::setExceptionSink(std::move(previous_)); }
    std::vector<QString> messages;

private:
    vcl::ExceptionSink previous_;
};

// Every test runs with a watchdog: a modal loop still running after ten
// seconds (a test that failed to end it) is ended, so no test hangs.
class VclTest : public ::testing::Test {
protected:
    void SetUp() override {
        app();
        watchdog_ = std::make_unique<QTimer>();
        watchdog_->setSingleShot(true);
        QObject::connect(watchdog_.get(), &QTimer::timeout, [] {
            ADD_FAILURE() << "a modal loop was still running";
            if (QWidget* box = QApplication::activeModalWidget()) box->close();
            if (vcl::Screen)
                for (int i = 0; i < vcl::Screen->CustomFormCount(); ++i)
                    if (vcl::Screen->CustomForms(i)->FormState().has(vcl::TFormStateE::fsModal))
                        vcl::Screen->CustomForms(i)->SetModalResult(vcl::mrAbort);
        });
        watchdog_->start(10000);
    }
    void TearDown() override {
        watchdog_.reset();
        pump();
    }

private:
    std::unique_ptr<QTimer> watchdog_;
};

} // namespace vcltest
