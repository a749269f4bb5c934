#pragma once
// TScriptInfo: what a script or a catalogue folder says of itself. A script
// keeps its header in comment lines of its own text ("// Key = Value",
// anywhere in the file); a folder keeps it in its "descript.ion" file
// ("Key = Value"). The catalogue reads one record per script and folder.

#include <QString>

namespace host {

class TScriptInfo {
public:
    bool IsFolder = false;
    bool Compiled = false; // shipped only as compiled code ("Compiled" is "1")
    bool Visible = false;  // listed in the catalogue
    QString ID;
    QString Author;
    QString Caption;
    QString Description;
    QString Forum;
    QString Help;
    QString Icon; // a full path to an existing file, or empty
    QString Logo; // the same
    QString Required = QStringLiteral("0.1");
    QString Version;

    // Fills the record from a script file or a folder. It never fails: a
    // description that cannot be read leaves every field but IsFolder and
    // Caption empty.
    void LoadFromFile(const QString& path);
};

} // namespace host
