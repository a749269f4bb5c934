#include "host/scriptinfo.h"

#include "host/scripttext.h"
#include "platform/rtl/textcase.h"

#include <QFileInfo>
#include <QStringList>

namespace host {

namespace {

// One header line: key and value, both trimmed; the value may hold "=".
// Both are views into the description's text, which outlives them.
struct HeaderLine {
    QStringView key;
    QStringView value;
};

// The header lines of a description text. A script's lines begin with "//"
// (after trimming) and hold "=" after it; a folder's hold "=" anywhere.
// Lines end at CR LF, LF or CR. The catalogue reads thousands of headers,
// so no line is copied.
QList<HeaderLine> headerLines(QStringView text, bool folder) {
    QList<HeaderLine> lines;
    auto take = [&](QStringView line) {
        line = line.trimmed();
        if (!folder) {
            if (!line.startsWith(u"//")) return;
            line = line.mid(2);
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) return;
        lines.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    };
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\r' && c != u'\n') continue;
        take(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < n) take(text.mid(start));
    return lines;
}

// The value of the first line with that key. Keys are names: they compare
// with the one name comparison (letter case of A to Z ignored).
QString valueOf(const QList<HeaderLine>& lines, QStringView key) {
    for (const HeaderLine& l : lines)
        if (rtl::sameName(l.key, key)) return l.value.toString();
    return {};
}

// The name a script or folder is shown by: its last path part without what
// follows its last dot, for folders too ("Radio 1.5" is shown as "Radio 1";
// its descript.ion's Caption names it otherwise).
QString itemNameOf(const QString& path) {
    QString name = path;
    while (name.endsWith(u'/') && name.size() > 1)
        name.chop(1);
    name = name.mid(name.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

bool fileExists(const QString& path) {
    return QFileInfo(path).isFile();
}

} // namespace

void TScriptInfo::LoadFromFile(const QString& path) {
    *this = TScriptInfo();
    const QString native = rtl::toNativeSeparators(path);
    IsFolder = QFileInfo(native).isDir();
    QString description = native;
    if (IsFolder) {
        if (!description.endsWith(u'/')) description += u'/';
        description += QStringLiteral("descript.ion");
    }
    const QString itemName = itemNameOf(native);

    const rtl::TextFileContent text = readScriptText(description);
    if (!text.ok) {
        Required.clear();
        Caption = itemName;
        return;
    }
    const QList<HeaderLine> lines = headerLines(text.text, IsFolder);

    Compiled = valueOf(lines, u"Compiled") == QStringLiteral("1");
    Visible = IsFolder || valueOf(lines, u"Visible") == QStringLiteral("1");
    ID = valueOf(lines, u"ID");
    Author = valueOf(lines, u"Author");
    Description = valueOf(lines, u"Description");
    Forum = valueOf(lines, u"Forum");
    Help = valueOf(lines, u"Help");
    Version = valueOf(lines, u"Version");
    Caption = valueOf(lines, u"Caption");
    if (Caption.isEmpty()) Caption = itemName;
    Required = valueOf(lines, u"Required");
    if (Required.isEmpty()) Required = QStringLiteral("0.1");

    // A picture named in the header: beside the description file; for a
    // script also in its sub-folder of the script's name.
    const QString folder = description.left(description.lastIndexOf(u'/') + 1);
    auto resolve = [&](const QString& value) -> QString {
        if (value.isEmpty()) return {};
        const QString name = rtl::toNativeSeparators(value);
        if (fileExists(folder + name)) return folder + name;
        if (IsFolder) return {};
        const QString inSub = folder + itemName + u'/' + name;
        return fileExists(inSub) ? inSub : QString();
    };
    Icon = resolve(valueOf(lines, u"Icon"));
    Logo = resolve(valueOf(lines, u"Logo"));
}

} // namespace host
