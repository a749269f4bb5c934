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
        // The message's file: the script's when it names none; a unit the
        // file the host read it from; a name with a folder as spelled on disk.
        QString unit = rtl::fromAnsi(m.module);
        if (unit.isEmpty()) {
            unit = host.ScriptFileName();
        } else if (const QString file = host.UnitFile(unit); !file.isEmpty()) {
            unit = file;
        } else if (!codelib::ExtractFilePath(unit).isEmpty()) {
            unit = codelib::GetExactFileName(unit);
        }
        const bool error = m.kind == pascal::CompilerMessage::Error;
        append(error ? TMessageType::mtError : TMessageType::mtInfo,
               u'[' + QString::fromLatin1(pascal::CompilerMessage::kindWord(m.kind)) +
                   QStringLiteral("] ") + codelib::ExtractFileName(unit) + QStringLiteral(" (") +
                   QString::number(m.row) + u':' + QString::number(m.col) + QStringLiteral("): ") +
                   rtl::fromAnsi(m.text));
    }
}

} // namespace host
