#pragma once
// A temporary folder for file tests, with helpers to lay out files, folders,
// symbolic links and read-only files in it. Removed (write bits restored
// first) when the test ends.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace testing_win {

class TempTree {
public:
    TempTree() : dir_(QDir::tempPath() + QStringLiteral("/ks-test-XXXXXX")) {
        EXPECT_TRUE(dir_.isValid());
    }
    ~TempTree() {
        // Read-only entries must not keep the folder from being removed.
        restoreWriteBits(dir_.path());
    }

    // The tree's root, without a trailing "/".
    QString root() const { return dir_.path(); }
    QString path(const QString& rel) const { return root() + u'/' + rel; }

    QString file(const QString& rel, const QByteArray& content = "x") const {
        QString p = path(rel);
        QDir().mkpath(p.left(p.lastIndexOf(u'/')));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(p);
        f.write(content);
        return p;
    }
    QString dir(const QString& rel) const {
        QString p = path(rel);
        EXPECT_TRUE(QDir().mkpath(p));
        return p;
    }
    QString link(const QString& rel, const QString& target) const {
        QString p = path(rel);
        EXPECT_EQ(
            ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(p).constData()), 0);
        return p;
    }
    QString readOnlyFile(const QString& rel, const QByteArray& content = "x") const {
        QString p = file(rel, content);
        EXPECT_EQ(::chmod(QFile::encodeName(p).constData(), 0444), 0);
        return p;
    }

    static bool exists(const QString& p) {
        struct stat st;
        return ::lstat(QFile::encodeName(p).constData(), &st) == 0;
    }
    static QByteArray read(const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    static void restoreWriteBits(const QString& p) {
        QDir d(p);
        const QFileInfoList entries =
            d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& fi : entries) {
            if (fi.isSymLink()) continue;
            ::chmod(QFile::encodeName(fi.filePath()).constData(), fi.isDir() ? 0755 : 0644);
            if (fi.isDir()) restoreWriteBits(fi.filePath());
        }
    }

    QTemporaryDir dir_;
};

} // namespace testing_win
