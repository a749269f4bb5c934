/*
 * Implements ShellExecute on top of two swappable seams. shellExecute turns the name into a URL.
 * Addresses and local files that are not programs go to shellOpener. Programs start through
 * processStarter, with the parameters split by splitCommandLine and a working folder that must
 * exist. The starter lives in a function-local static that setProcessStarter swaps.
 */
#include "platform/win/shellexec.h"

#include "platform/win/paths.h"
#include "platform/win/shellopen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <unistd.h>

namespace win {

namespace {

std::unique_ptr<ProcessStarter>& installedStarter() {
    static std::unique_ptr<ProcessStarter> starter = std::make_unique<QtProcessStarter>();
    return starter;
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

} // namespace

ProcessStarter& processStarter() {
    return *installedStarter();
}

std::unique_ptr<ProcessStarter> setProcessStarter(std::unique_ptr<ProcessStarter> starter) {
    if (!starter) starter = std::make_unique<QtProcessStarter>();
    std::swap(installedStarter(), starter);
    return starter;
}

bool QtProcessStarter::startDetached(const QString& program, const QStringList& args,
                                     const QString& workingDirectory) {
    return QProcess::startDetached(program, args, workingDirectory);
}

QStringList splitCommandLine(const QString& parameters) {
    QStringList args;
    QString current;
    bool inArg = false, quoted = false;
    const qsizetype n = parameters.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = parameters[i];
        // A blank ends the current argument only outside quotes, and a run of blanks adds nothing.
        if (isBlank(c) && !quoted) {
            if (inArg) args << current;
            current.clear();
            inArg = false;
            ++i;
            continue;
        }
        // Any other character, even a quote, starts an argument, so a bare pair of quotes between
        // blanks yields one empty argument.
        inArg = true;
        if (c == u'\\') {
            // For a, four backslashes, then a quote: k is 4, two backslashes are kept, and the
            // quote then toggles quoting. With three backslashes, k is 3, and one backslash plus a
            // literal quote are kept.
            qsizetype k = 0;
            while (i + k < n && parameters[i + k] == u'\\')
                ++k;
            if (i + k < n && parameters[i + k] == u'"') {
                current += QString(k / 2, u'\\');
                if (k % 2) {
                    current += u'"';
                    i += k + 1;
                } else {
                    i += k; // the quote opens or closes a quoted part
                }
            } else {
                current += QString(k, u'\\');
                i += k;
            }
            continue;
        }
        if (c == u'"') {
            // Inside quotes a doubled quote adds one literal quote and the part stays quoted. For
            // example, "a""b" yields a"b.
            if (quoted && i + 1 < n && parameters[i + 1] == u'"') {
                current += u'"';
                i += 2;
            } else {
                quoted = !quoted;
                ++i;
            }
            continue;
        }
        current += c;
        ++i;
    }
    if (inArg) args << current;
    return args;
}

bool isProgramFile(const QString& path) {
    const QByteArray p = encodePath(path);
    const QFileInfo info(path);
    // Execute permission is checked for the calling user with access(X_OK). The first four bytes
    // must then be the ELF magic or start with #!.
    if (!info.isFile() || ::access(p.constData(), X_OK) != 0) return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(4);
    return head == QByteArray("\x7F"
                              "ELF") ||
           head.startsWith("#!");
}

namespace {

// An address as scripts write them may hold blanks or other characters a
// strict reading refuses; the shell took those, so they are escaped here.
QUrl targetUrl(const QString& fileName) {
    QUrl url = shellTargetUrl(fileName);
    // The tolerant retry is skipped when the strict result is valid and for names holding a NUL
    // character.
    if (url.isValid() || fileName.contains(QChar(0))) return url;
    const QString text = fileName.trimmed();
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    // The scheme must be at least two characters long, so a drive-letter path such as C:\x is
    // never taken for an address.
    if (!scheme.match(text).hasMatch()) return url;
    url = QUrl(text, QUrl::TolerantMode);
    // A tolerant parse that turns out to be a local file is dropped, so local paths come only from
    // shellTargetUrl.
    return url.isValid() && !url.isLocalFile() ? url : QUrl();
}

} // namespace

int shellExecute(const QString& fileName, const QString& parameters, const QString& directory) {
    const QUrl url = targetUrl(fileName);
    if (!url.isValid()) return SE_ERR_FNF;
    if (!url.isLocalFile()) return shellOpener().openUrl(url) ? SE_INSTANCE : SE_ERR_NOASSOC;
    const QString path = url.toLocalFile();
    // A dangling link still counts as present. It then fails isProgramFile and goes to the opener.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return SE_ERR_FNF;
    if (!isProgramFile(path)) return shellOpener().openUrl(url) ? SE_INSTANCE : SE_ERR_NOASSOC;
    // With no folder given, the program starts in its own folder. A given folder is converted with
    // toPosix and made absolute against the current folder.
    const QString dir = directory.isEmpty() ? QFileInfo(path).absolutePath()
                                            : QDir(toPosix(directory)).absolutePath();
    if (!QFileInfo(dir).isDir()) return SE_ERR_PNF;
    return processStarter().startDetached(path, splitCommandLine(parameters), dir)
               ? SE_INSTANCE
               : SE_ERR_ACCESSDENIED;
}

} // namespace win
