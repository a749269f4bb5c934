#pragma once
// The test harness of the visual layer and the script API (library
// ks_testing, with scriptrunner.h): one QApplication (offscreen, 96 dots per
// inch, DejaVu Sans from fonts-dejavu-core as the default font, so that text
// sizes are the same on every machine) and the visual layer for the whole
// test program; event pumping, finding controls by name, clicks and keys,
// grabbing a control's pixels, and a sink that collects the exceptions the
// event boundary catches. Tests of a fixture derived from VclTest start
// with a running application: one that an earlier test terminated (closing
// its main form) is made again.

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

// The test program's application: made on first use, offscreen, 96 dots per
// inch, DejaVu Sans as the default font, with the visual layer set up.
QApplication& app();

// Handles pending events, for at least ms milliseconds.
void pump(int ms = 0);
// Handles events until nothing is pending any more (at most a second).
void waitIdle();

// The control of that name (letter case ignored) among the parent's
// controls, at any depth; nullptr when there is none.
vcl::TControl* findControl(vcl::TWinControl* parent, const QString& name);

// A left click at a point of the control's client area.
void click(vcl::TControl* c, int x, int y);
// A key pressed and released on the control's widget.
void key(vcl::TControl* c, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier);
// Types text into w, character by character (any characters, not only
// those QTest has keys for).
void typeText(QWidget* w, const QString& text);

// What the control shows now.
QImage grab(vcl::TControl* c);
// The colour of one pixel of the control (-1 outside it).
vcl::TColor pixelAt(vcl::TControl* c, int x, int y);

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
        restartIfTerminated();
    }
    // A test that closed the main form terminated the application, and
    // every modal loop after it would end at once: the application and the
    // screen are made again for the next test.
    static void restartIfTerminated();

private:
    std::unique_ptr<QTimer> watchdog_;
};

} // namespace vcltest
