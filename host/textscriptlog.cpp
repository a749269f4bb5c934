/*
 * Each log line is a fixed nine-character kind column followed by the text. append builds the
 * line, stores it in lines_, and passes the stored copy to Sink when one is set. Both AddMessage
 * and AddCompilerMessages go through append, so every line reaches the sink in the order it was
 * added.
 */
#include "host/textscriptlog.h"

#include "codelib/fileroutines.h"
#include "codelib/pathnames.h"
#include "host/data.h"
#include "host/psscriptex.h"
#include "platform/rtl/codepage.h"

namespace host {

QString TextScriptLog::KindColumn(TMessageType kind) {
    switch (kind) {
    case TMessageType::mtError:
        return QStringLiteral("Error    ");
    case TMessageType::mtInfo:
        return QStringLiteral("Info     ");
    case TMessageType::mtWarning:
        return QStringLiteral("Waring   ");
    case TMessageType::mtNone:
        break;
    }
    // mtNone, and any kind the switch does not list, gets nine blanks, so the text of every line
    // starts at the same column.
    return QString(9, u' ');
}

void TextScriptLog::append(TMessageType kind, const QString& text) {
    lines_.append(KindColumn(kind) + text);
    if (Sink) Sink(lines_.last());
}

void TextScriptLog::AddMessage(TMessageType kind, const QString& text) {
    append(kind, text);
}

void TextScriptLog::AddCompilerMessages(const TPSScriptEx& host) {
    for (const pascal::CompilerMessage& m : host.compilerMessages()) {
        const QString unit = host.MessageFile(m);
        const bool error = m.kind == pascal::CompilerMessage::Error;
        // Only Error-kind messages become error lines. For example, a message at row 3, column 7
        // of a unit file u.pas reads "[<kind word>] u.pas (3:7): <text>", where the message text
        // is converted from the ANSI code page.
        append(error ? TMessageType::mtError : TMessageType::mtInfo,
               u'[' + QString::fromLatin1(pascal::CompilerMessage::kindWord(m.kind)) +
                   QStringLiteral("] ") + codelib::ExtractFileName(unit) + QStringLiteral(" (") +
                   QString::number(m.row) + u':' + QString::number(m.col) + QStringLiteral("): ") +
                   rtl::fromAnsi(m.text));
    }
}

} // namespace host
