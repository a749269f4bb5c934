/*
 * Implements the test helpers: one lazily built QApplication shared by the test program, event
 * pumping that also runs deferred deletions, a depth-first search of the control tree by name,
 * synthetic input, and pixel reads from grabbed widgets.
 */
#include "vcltesting.h"

#include "platform/vcl/application.h"

#include <QFont>

namespace vcltest {

QApplication& app() {
    static int argc = 1;
    static char name[] = "vcl_tests";
    static char* argv[] = {name, nullptr};
    // Runs once; the environment is set before QApplication is constructed, which reads the
    // platform and DPI settings.
    static QApplication* instance = [] {
        qputenv("QT_FONT_DPI", "96");
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* a = new QApplication(argc, argv);
        QFont font(QStringLiteral("DejaVu Sans"));
        // Keeps the platform's point size when positive, otherwise uses 9.
        font.setPointSize(QApplication::font().pointSize() > 0 ? QApplication::font().pointSize()
                                                               : 9);
        QApplication::setFont(font);
        vcl::initialize();
        return a;
    }();
    return *instance;
}

void pump(int ms) {
    QElapsedTimer t;
    t.start();
    // do-while, so pump(0) still makes one pass.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (t.elapsed() < ms);
    // Destroys objects released with deleteLater before the caller continues.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void waitIdle() {
    QElapsedTimer t;
    t.start();
    // Repeats while the dispatcher reports work, stopping after 1000 ms.
    while (QCoreApplication::instance()->eventDispatcher() &&
           QCoreApplication::instance()->eventDispatcher()->processEvents(QEventLoop::AllEvents) &&
           t.elapsed() < 1000) {
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

vcl::TControl* findControl(vcl::TWinControl* parent, const QString& name) {
    // Depth first: a control is checked before its children, and the first match wins. A null
    // parent gives nullptr.
    for (int i = 0; parent && i < parent->ControlCount(); ++i) {
        vcl::TControl* c = parent->Controls(i);
        if (c->Name().compare(name, Qt::CaseInsensitive) == 0) return c;
        if (auto* w = dynamic_cast<vcl::TWinControl*>(c))
            if (vcl::TControl* deeper = findControl(w, name)) return deeper;
    }
    return nullptr;
}

void click(vcl::TControl* c, int x, int y) {
    QTest::mouseClick(c->widget(), Qt::LeftButton, {}, QPoint(x, y));
}

void key(vcl::TControl* c, Qt::Key k, Qt::KeyboardModifiers mods) {
    QTest::keyClick(c->widget(), k, mods);
}

void typeText(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        // Only ASCII letters and digits get a key code, their upper-case code ('a' gives 65);
        // others send key 0 with just the text.
        const int key = ch.unicode() < 128 && ch.isLetterOrNumber() ? ch.toUpper().unicode() : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(w, &release);
    }
}

QImage grab(vcl::TControl* c) {
    return c->widget() ? c->widget()->grab().toImage() : QImage();
}

vcl::TColor pixelAt(vcl::TControl* c, int x, int y) {
    const QImage img = grab(c);
    // Also -1 without a widget, since grab then returns an empty image.
    if (!img.rect().contains(x, y)) return -1;
    return vcl::fromQColor(QColor(img.pixel(x, y)));
}

void VclTest::restartIfTerminated() {
    if (!vcl::Application || !vcl::Application->Terminated()) return;
    vcl::finalize();
    vcl::initialize();
}

} // namespace vcltest
