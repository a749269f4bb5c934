#include "host/commandline.h"

#include "codelib/fileroutines.h"
#include "codelib/wstrings.h"
#include "platform/rtl/textfile.h"

#include <QFileInfo>

namespace host {

namespace {

// The path as spelled on disk: each folder and the file name found as
// GetExactFileName finds a name (exact when it exists, else one differing
// only in letter case), so a "Script" value written for a file system that
// ignores letter case still finds its file. Path parts that match nothing
// stay as given.
QString exactPath(const QString& path) {
    if (path.isEmpty() || QFileInfo::exists(path)) return path;
    const QStringList parts = path.split(u'/');
    QString walked = parts.front(); // empty for an absolute path
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i].isEmpty()) {
            walked += u'/';
            continue;
        }
        walked = codelib::GetExactFileName(walked + u'/' + parts[i]);
    }
    return walked;
}

} // namespace

QStringList ParseCommandLine(const QString& commandLine) {
    QStringList tokens;
    QString s = commandLine;
    qsizetype i = 0; // zero-based position of the character looked at
    bool quoted = false;
    while (!s.isEmpty()) {
        const QChar c = s.at(i);
        if (c == u'"' && quoted) {
            quoted = false;
            // A token quoted as a whole loses its quotes; a token with a
            // quote inside (Script="a b.kss") keeps its first part and loses
            // the opening quote.
            if (s.startsWith(u'"'))
                tokens.append(s.mid(1, i - 1));
            else
                tokens.append(s.left(i).remove(s.indexOf(u'"'), 1));
            s.remove(0, i + 1);
            i = 0;
            continue;
        }
        if (c == u'"') quoted = true;
        if (c == u' ' && !quoted) {
            tokens.append(s.left(i));
            s.remove(0, i + 1);
            i = 0;
            continue;
        }
        if (i == s.size() - 1) {
            tokens.append(s);
            break;
        }
        ++i;
    }
    if (!tokens.isEmpty()) tokens.removeFirst();
    tokens.removeAll(QString());
    return tokens;
}

namespace {

QString nameOf(const QString& token) {
    const qsizetype eq = token.indexOf(u'=');
    return eq < 0 ? token : token.left(eq);
}

QString valueOf(const QString& token) {
    const qsizetype eq = token.indexOf(u'=');
    return eq < 0 ? QString() : token.mid(eq + 1);
}

// The index in the list of the first token named name, or -1.
int findToken(const rtl::TWideStringList& list, const QString& name) {
    for (int i = 0; i < list.Count(); ++i)
        if (codelib::SameTextW(nameOf(list.Get(i)), name)) return i;
    return -1;
}

} // namespace

CommandLine ReadCommandLine(const QStringList& tokens, const QString& catalogRoot) {
    CommandLine cmd;
    cmd.CmdExtra = std::make_unique<rtl::TWideStringList>();
    cmd.CmdFiles = std::make_unique<rtl::TWideStringList>();
    for (const QString& t : tokens)
        if (!t.isEmpty()) cmd.CmdExtra->Add(t);

    int i = findToken(*cmd.CmdExtra, QStringLiteral("Script"));
    if (i >= 0) {
        QString value = rtl::toNativeSeparators(valueOf(cmd.CmdExtra->Get(i)));
        cmd.CmdExtra->Delete(i);
        // A value with a drive letter (any ":") or an absolute path is used
        // as it is; anything else lies below the catalogue root.
        if (!value.contains(u':') && !value.startsWith(u'/')) value = catalogRoot + value;
        value = exactPath(value);
        // Only a regular file is a script (a pipe would block its reader).
        if (!value.isEmpty() && QFileInfo(value).isFile()) cmd.CmdScriptFile = value;
    }

    i = findToken(*cmd.CmdExtra, QStringLiteral("Execute"));
    if (i >= 0) {
        cmd.CmdExecute = codelib::TextToBool(QStringView(valueOf(cmd.CmdExtra->Get(i))));
        cmd.CmdExtra->Delete(i);
    }

    i = findToken(*cmd.CmdExtra, QStringLiteral("Files"));
    if (i >= 0) {
        // Pieces are cut from the left while text remains: "a||b" gives a,
        // "", b; an empty value gives none, and so does a trailing "|".
        QString rest = valueOf(cmd.CmdExtra->Get(i));
        while (!rest.isEmpty()) {
            const qsizetype bar = rest.indexOf(u'|');
            cmd.CmdFiles->Add(bar < 0 ? rest : rest.left(bar));
            rest = bar < 0 ? QString() : rest.mid(bar + 1);
        }
        cmd.CmdExtra->Delete(i);
    }
    return cmd;
}

} // namespace host
