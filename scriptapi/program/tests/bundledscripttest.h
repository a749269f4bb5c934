#pragma once
// What the tests of a bundled catalogue script share: a copy of the bundled
// Examples group as the catalogue of a program folder of the test's own, the
// program's plug-ins, the clipboard and the message box replaced by doubles,
// and the run's log. Each test's own SetUp calls this one first and then
// writes its fixtures.

#include "scriptapi/program/programplugins.h"

#include "codelib/balloonhint.h"
#include "codelib/settingsstore.h"
#include "host/appservices.h"
#include "host/data.h"
#include "host/mainform.h"
#include "host/psscriptex.h"
#include "host/textscriptlog.h"
#include "platform/vcl/wincontrol.h"
#include "platform/win/clipboardservice.h"
#include "platform/win/messagebox.h"
#include "platform/win/messageboxresponder.h"
#include "scriptrunner.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace scripttest {

// The first control of type T on the form or below it.
template <class T> T* findControl(vcl::TWinControl* parent) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        vcl::TControl* c = parent->Controls(i);
        if (auto* t = dynamic_cast<T*>(c)) return t;
        if (auto* w = dynamic_cast<vcl::TWinControl*>(c))
            if (T* t = findControl<T>(w)) return t;
    }
    return nullptr;
}

class BundledScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        (void)testPlugins(); // the application
        host::TPSScriptEx::SetProgramPluginGroup(scriptapi::programPlugins);
        codelib::settingsStore().discard();
        const QString from = QStringLiteral(KS_BUNDLED_CATALOGUE) + QStringLiteral("/Examples");
        catalogue = dir.path() + QStringLiteral("/modules/scripts/resources/Examples");
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            const QString to = catalogue + f.mid(from.size());
            QDir().mkpath(QFileInfo(to).path());
            ASSERT_TRUE(QFile::copy(f, to)) << f.toStdString();
        }
        auto clip = std::make_unique<win::ClipboardDouble>();
        clipboard = clip.get();
        win::ClipboardService::install(std::move(clip));
        auto box = std::make_unique<win::MessageBoxResponder>();
        messages = box.get();
        oldBox = win::setMessageBoxService(std::move(box));
    }
    void TearDown() override {
        main.reset();
        data.reset();
        delete host::SharedBalloon();
        win::setMessageBoxService(std::move(oldBox));
        win::ClipboardService::install(nullptr);
        codelib::settingsStore().discard();
        host::TPSScriptEx::SetProgramPluginGroup(nullptr);
    }

    // The clipboard's Unicode text, without its closing NULs.
    QString clipboardText() const {
        auto it = clipboard->store.find(win::CF_UNICODETEXT);
        if (it == clipboard->store.end()) return {};
        QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(it->second.constData()),
                                          it->second.size() / 2);
        while (text.endsWith(QChar(0)))
            text.chop(1);
        return text;
    }
    QString logText() const { return log.Lines().join(u'\n'); }

    QTemporaryDir dir;
    QString catalogue; // the program folder's copy of the Examples group
    std::unique_ptr<host::TData> data;
    std::unique_ptr<host::TMain> main;
    host::TextScriptLog log;
    win::ClipboardDouble* clipboard = nullptr;
    win::MessageBoxResponder* messages = nullptr;
    std::unique_ptr<win::MessageBoxService> oldBox;
};

} // namespace scripttest
