/*
 * Holds the about and thanks texts and the support word list, and derives every folder of the
 * program's layout from AppPath. AppPath is computed once and cached in a function-local static; a
 * registration with the runtime library's lifecycle fills that cache at start-up. Each layout
 * function joins folder names that end in "/" onto it. GetStorePath builds the per-user folder
 * below the application-data folder, and GetScriptFilter builds the file-dialog filter text.
 */
#include "codelib/product.h"

#include "codelib/fileroutines.h"
#include "codelib/systemroutines.h"

#include "platform/rtl/lifecycle.h"
#include "platform/win/specialfolders.h"

namespace codelib {

// The heading holds a printf-style "%s", not "%1", so QString::arg does not fill it.
const QString AboutText = QStringLiteral(
    "<p align=\"center\"><font size=\"5\"><b>%s</b></font></p>"
    "<p><b>Программа распространяется «как есть», без каких-либо гарантий.</b></p>"
    "<p>Автор не несёт ответственности за любой ущерб, прямой или косвенный, возникший в "
    "результате использования программы. Сценарии, входящие в каталог, принадлежат их "
    "авторам; содержимое, которое вы публикуете с их помощью, остаётся на вашей "
    "ответственности и должно соблюдать правила сайтов и законы об авторском праве.</p>");

const QString ThanksText =
    QStringLiteral("<p align=\"center\"><b>Отдельные благодарности активным пользователям</b></p>"
                   "<p>Lynx<br>Сова<br>Mnemonic<br>Ветер<br>Krot<br>Полярник<br>Orion</p>");

// Built on the first call and kept for the program's life, so the returned reference stays valid.
const QStringList& SupportWords() {
    static const QStringList words = {
        QStringLiteral("сценарий"), QStringLiteral("загрузка"), QStringLiteral("картинка"),
        QStringLiteral("обложка"),  QStringLiteral("трек"),     QStringLiteral("альбом"),
        QStringLiteral("форум"),    QStringLiteral("хостинг"),  QStringLiteral("раздача"),
        QStringLiteral("описание"),
    };
    return words;
}

const QString& AppPath() {
    // Every layout function concatenates onto this value without adding a separator, so it relies
    // on the trailing "/".
    static const QString path = GetModuleFilePath(nullptr);
    return path;
}

namespace {
// The program folder is taken at start-up, before anything asks for it.
const bool programFolderRegistered = [] {
    // The start-up step only calls AppPath, so the cached path exists before any other module asks
    // for it.
    rtl::registerModule(rtl::rank::ProgramFolder, QStringLiteral("ProgramFolder"),
                        [] { AppPath(); }, {});
    // The bool exists only so this lambda runs while the file's statics are initialised.
    return true;
}();
} // namespace

QString HelpPath() {
    return AppPath() + HelpFolder;
}
QString ScriptsPath() {
    return AppPath() + ModulesFolder + ScriptsFolder;
}
QString CatalogPath() {
    // With a program folder "/opt/p/", this gives "/opt/p/modules/scripts/resources/".
    return ScriptsPath() + ResourcesFolder;
}
QString CommonPath() {
    return ScriptsPath() + CommonFolder;
}
QString TemplatesPath() {
    return AppPath() + ModulesFolder + TemplatesFolder;
}
QString UploadPath() {
    return AppPath() + ModulesFolder + UploadFolder;
}
QString BinaryPath() {
    return AppPath() + ModulesFolder + BinaryFolder;
}

QString GetStorePath() {
    QString appData = GetSpecDir(win::CSIDL_APPDATA, true);
    // Without the application-data folder the product name alone would be a
    // folder relative to wherever the program was started.
    if (appData.isEmpty()) return QString();
    QString path = appData + ProductName + u'/';
    // The result of ForceDirectories is not looked at, so the path comes back either way.
    if (!DirExists(path)) ForceDirectories(path);
    return path;
}

QString GetScriptFilter(bool AllSupported) {
    QString filter;
    if (AllSupported) filter = QStringLiteral("Все поддерживаемые форматы|*.kss;*.ksu;*.ksf|");
    // Pairs of description and pattern joined by "|"; the optional first pair ends in "|" so this
    // part joins on, and the whole has no trailing "|".
    filter += QStringLiteral("Сценарии ") + ProductName + QStringLiteral("|*") +
              QStringLiteral(".kss") + u'|' + QStringLiteral("Модули с кодом ") + ProductName +
              QStringLiteral("|*") + QStringLiteral(".ksu") + u'|' +
              QStringLiteral("Модули с формами ") + ProductName + QStringLiteral("|*") +
              QStringLiteral(".ksf");
    return filter;
}

} // namespace codelib
