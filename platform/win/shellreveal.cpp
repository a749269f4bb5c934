/*
 * Shows an existing item in the file manager. It first makes a blocking ShowItems call on the
 * FileManager1 session-bus service. If no method reply comes, it opens the item's parent folder
 * through the shell-open seam instead.
 */
#include "platform/win/shellreveal.h"

#include "platform/win/paths.h"
#include "platform/win/shellopen.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QUrl>

namespace win {

namespace {

// A file manager that does not answer within this time counts as absent.
constexpr int kFileManagerTimeoutMs = 3000;

bool askFileManager(const QUrl& file) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kFileManagerService), QString::fromLatin1(kFileManagerPath),
        QString::fromLatin1(kFileManagerService), QStringLiteral("ShowItems"));
    // The single URL is fully encoded. The empty second argument is the interface's startup id.
    call << QStringList{file.toString(QUrl::FullyEncoded)} << QString();
    const QDBusMessage reply = bus.call(call, QDBus::Block, kFileManagerTimeoutMs);
    // Only a method reply counts; an error reply, or no reply within kFileManagerTimeoutMs, leads
    // to the fallback.
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace

bool revealInFileManager(const QString& path) {
    const QFileInfo info(toPosix(path));
    // A dangling link still counts as present and can be revealed.
    if (!info.exists() && !info.isSymLink()) return false;
    const QString file = info.absoluteFilePath();
    if (askFileManager(QUrl::fromLocalFile(file))) return true;
    // The fallback opens only the parent folder, so the item itself is not selected there.
    return shellOpener().openUrl(QUrl::fromLocalFile(info.absolutePath()));
}

} // namespace win
