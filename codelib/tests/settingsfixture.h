#pragma once
// A fresh settings store for each test: its own data folder (so its own
// Settings.xml) under the temporary HOME, a catalogue folder beside it, the
// section "Application", and a message-box responder that records what the
// user would have been told.

#include "codelib/product.h"
#include "codelib/settings.h"
#include "codelib/settingsstore.h"
#include "codelib/tests/testhome.h"

#include "platform/rtl/formatsettings.h"
#include "platform/win/messageboxresponder.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

namespace codelib::testing {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        qputenv("XDG_DATA_HOME", tmp.filePath(QStringLiteral("data")).toUtf8());
        catalogue = tmp.filePath(QStringLiteral("Программа/modules/scripts/resources"));
        ASSERT_TRUE(QDir().mkpath(catalogue));
        store().discard();
        store().setFileWriter(nullptr);
        store().setCatalogueFolder(catalogue);
        SetSettingsSection(QString());
        auto r = std::make_unique<win::MessageBoxResponder>();
        responder = r.get();
        previousBox = win::setMessageBoxService(std::move(r));
        // Floats are read in a locale whose decimal separator is ",".
        rtl::TFormatSettings russian = rtl::TFormatSettings::fromLocale(QLocale(QLocale::Russian));
        ASSERT_EQ(russian.DecimalSeparator, u',');
        pinned = std::make_unique<rtl::ScopedFormatSettings>(russian);
    }
    void TearDown() override {
        store().discard();
        store().setFileWriter(nullptr);
        store().setCatalogueFolder(QString());
        SetSettingsSection(QString());
        win::setMessageBoxService(std::move(previousBox));
        pinned.reset();
    }

    static SettingsStore& store() { return settingsStore(); }
    QString settingsFile() const { return store().fileName(); }
    QString dataFolder() const { return GetStorePath(); }

    static QByteArray read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void write(const QString& file, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // The element reached from the root by the raw names of a "/" path, or
    // a null node; looks without creating anything.
    static XmlNode element(const QString& path) {
        XmlNode n = GetSettingsDocument().documentElement();
        for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
            n = n.findChild(part);
            if (n.isNull()) break;
        }
        return n;
    }
    // A file under the catalogue (folders made as needed).
    QString script(const QString& relative) const {
        const QString file = catalogue + u'/' + relative;
        write(file, "// ID=test\n");
        return file;
    }

    QTemporaryDir tmp;
    QString catalogue;
    win::MessageBoxResponder* responder = nullptr;
    std::unique_ptr<win::MessageBoxService> previousBox;
    std::unique_ptr<rtl::ScopedFormatSettings> pinned;
};

} // namespace codelib::testing
