#pragma once
// The catalogue tests' fixture: a program folder with a catalogue written
// file by file, the data module and the list made on it, the log it
// reports to, and a dump of the tree.

#include "hosttesting.h"

#include "host/data.h"
#include "host/scriptlist.h"
#include "host/textscriptlog.h"
#include "platform/vcl/tests/vcltesting.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace scriptlisttest {

using host::TScriptList;
using vtree::PVirtualNode;

// One file of a catalogue: its path below the catalogue folder and its text.
struct CatalogFile {
    const char* path;
    const char* text;
};

inline QByteArray header(const char* id, bool visible = true, const char* more = "") {
    QByteArray t = "// ID = " + QByteArray(id) + "\n";
    if (visible) t += "// Visible = 1\n";
    return t + more + "begin end.\n";
}

class ScriptListTest : public ::testing::Test {
protected:
    void SetUp() override { vcltest::app(); }
    void write(std::initializer_list<CatalogFile> files) {
        for (const CatalogFile& f : files) {
            const QString rel =
                QStringLiteral("modules/scripts/resources/") + QString::fromUtf8(f.path);
            if (rel.endsWith(u'/'))
                QDir().mkpath(folder.path() + rel);
            else
                folder.write(rel, QByteArray(f.text));
        }
    }
    // Makes the data module and the list on the files written so far.
    TScriptList& load() {
        list.reset();
        data = std::make_unique<host::TData>(QStringList{}, folder.path());
        data->MainLog = &log;
        list = std::make_unique<TScriptList>(nullptr, *data);
        return *list;
    }
    // The tree, one node a line in tree order: two blanks a level, the
    // caption, "[hidden]" for a node that does not show.
    QStringList dump() const {
        QStringList lines;
        for (PVirtualNode n = list->GetFirst(); n; n = list->GetNext(n)) {
            QString line = QString(list->GetNodeLevel(n) * 2, u' ') + list->Item(n)->Caption;
            if (!list->IsVisible(n)) line += QStringLiteral(" [hidden]");
            lines << line;
        }
        return lines;
    }
    QStringList errors() const {
        QStringList out;
        for (const QString& l : log.Lines())
            if (l.startsWith(QStringLiteral("Error"))) out << l.mid(9);
        return out;
    }
    QString file(const char* rel) const { return folder.catalog() + QString::fromUtf8(rel); }

    hosttest::ProgramFolder folder;
    host::TextScriptLog log;
    std::unique_ptr<host::TData> data;
    std::unique_ptr<TScriptList> list;
};

} // namespace scriptlisttest
