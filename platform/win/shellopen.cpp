/*
 * Turns open targets into URLs and passes them to the installed opener. The opener is created
 * lazily, and both its creation and its replacement happen under one mutex. shellTargetUrl chooses
 * between URL and local path with the scheme test.
 */
#include "platform/win/shellopen.h"

#include "platform/win/gui.h"
#include "platform/win/paths.h"

#include <QDesktopServices>
#include <QDir>
#include <QRegularExpression>
#include <mutex>

namespace win {

namespace {
std::mutex g_mutex;
std::unique_ptr<ShellOpener>& installed() {
    static std::unique_ptr<ShellOpener> opener;
    return opener;
}

// A one-letter scheme is a drive ("C:\…"), not a URL.
bool hasUrlScheme(const QString& text) {
    // The "+" needs at least two scheme characters, so "C:\x" fails the test and is taken as a
    // path.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(text).hasMatch();
}
} // namespace

ShellOpener& shellOpener() {
    std::lock_guard lock(g_mutex);
    auto& o = installed();
    if (!o) o = std::make_unique<QtShellOpener>();
    return *o;
}

std::unique_ptr<ShellOpener> setShellOpener(std::unique_ptr<ShellOpener> opener) {
    std::lock_guard lock(g_mutex);
    std::swap(installed(), opener);
    return opener;
}

QUrl shellTargetUrl(const QString& target) {
    const QString text = target.trimmed();
    // Text with an embedded NUL gives an invalid URL rather than a path cut short at the NUL.
    if (text.isEmpty() || text.contains(QChar(0))) return {};
    if (hasUrlScheme(text)) {
        QUrl url(text, QUrl::StrictMode);
        return url.isValid() ? url : QUrl();
    }
    const QString path = toPosix(text);
    // An absolute path is cleaned, so "/a/../b" becomes "/b". A relative one is resolved against
    // the current folder at the time of the call.
    return QUrl::fromLocalFile(QDir::isAbsolutePath(path) ? QDir::cleanPath(path)
                                                          : QDir::current().absoluteFilePath(path));
}

bool shellOpen(const QString& target) {
    const QUrl url = shellTargetUrl(target);
    if (!url.isValid()) return false;
    return shellOpener().openUrl(url);
}

bool QtShellOpener::openUrl(const QUrl& url) {
    if (!haveGui() || !url.isValid()) return false;
    return QDesktopServices::openUrl(url);
}

} // namespace win
