#pragma once
// The program's fixed texts and names, its folder layout and the per-user
// data folder. Folder names end in "/", as every folder the program builds.

#include <QString>
#include <QStringList>

namespace codelib {

inline const QString ProductName = QStringLiteral("Kestrune");
inline const QString HomePage = QStringLiteral("https://kestrune.org/");
inline const QString ForumPage = QStringLiteral("https://forum.kestrune.org/");
inline const QString SettingsFileName = QStringLiteral("Settings.xml");
inline const QString ResourceLibName = QStringLiteral("Resources.dll");
inline const QString DescriptionFileName = QStringLiteral("descript.ion");
inline const QString VersionText = QStringLiteral("v0.8.2");
inline const QString SettingsVersion = QStringLiteral("0.8.2");
inline const QString BetaFlag = QStringLiteral("Yes");
inline const QString OptionsUnitName = QStringLiteral("Options.ksu");
inline const QString GlobalOptionsUnitName = QStringLiteral("GlobalOptions.ksu");

inline const QString ResourcesFolder = QStringLiteral("resources/");
inline const QString ModulesFolder = QStringLiteral("modules/");
inline const QString BinaryFolder = QStringLiteral("binary/");
inline const QString ScriptsFolder = QStringLiteral("scripts/");
inline const QString CommonFolder = QStringLiteral("common/");
inline const QString TemplatesFolder = QStringLiteral("templates/");
inline const QString UploadFolder = QStringLiteral("upload/");
inline const QString HelpFolder = QStringLiteral("help/");

inline const QString CmdScript = QStringLiteral("Script");
inline const QString CmdExecute = QStringLiteral("Execute");
inline const QString CmdFiles = QStringLiteral("Files");

// The ten words of the support dialog.
const QStringList& SupportWords();
// The about dialog's HTML: a heading with one "%s" for the dialog to fill,
// a bold notice and a paragraph of legal notice.
extern const QString AboutText;
// The about dialog's thanks: a centred bold heading and one nickname a line.
extern const QString ThanksText;

// The program folder with a trailing "/": the folder of the program's own
// file, taken once.
const QString& AppPath();
// Folders of the layout below the program folder.
QString HelpPath();
QString ScriptsPath();   // modules/scripts/
QString CatalogPath();   // modules/scripts/resources/
QString CommonPath();    // modules/scripts/common/
QString TemplatesPath(); // modules/templates/
QString UploadPath();    // modules/upload/
QString BinaryPath();    // modules/binary/

// The per-user data folder: the application-data folder + product name +
// "/", created with its missing parents when missing. The path is returned
// even when it could not be created; empty only when there is no
// application-data folder at all.
QString GetStorePath();

// The file-dialog filter for script files, "|"-separated, with or without
// the leading "all supported formats" entry.
QString GetScriptFilter(bool AllSupported);

} // namespace codelib
