#include "codelib/settingsstore.h"

#include "codelib/settings.h"
#include "codelib/settingssnapshot.h"
#include "codelib/xmlname.h"

#include "codelib/msgbox.h"
#include "codelib/pathnames.h"
#include "codelib/product.h"

#include "platform/rtl/lifecycle.h"
#include "platform/win/messagebox.h"
#include "platform/win/paths.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <optional>

namespace codelib {

namespace {

const QString kRootName = QStringLiteral("Settings");

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

SettingsStore::SettingsStore() : section_(QStringLiteral("Application")) {}
SettingsStore::~SettingsStore() = default;

QString SettingsStore::fileName() const {
    const QString folder = GetStorePath();
    return folder.isEmpty() ? QString() : folder + SettingsFileName;
}

XmlDocument& SettingsStore::document() {
    if (!doc_) load();
    return *doc_;
}

void SettingsStore::load() {
    const QString file = fileName();
    if (file.isEmpty()) {
        // No per-user data folder at all: settings live for this run only.
        saveBlocked_ = true;
        startFresh(file);
        return;
    }
    const QFileInfo info(file);
    if (!info.exists() && !info.isSymLink()) {
        startFresh(file);
        return;
    }
    auto doc = std::make_unique<XmlDocument>();
    XmlDocument::LoadResult result = doc->loadFile(file);
    if (result.ok && doc->documentElement().name() == kRootName) {
        doc_ = std::move(doc);
        return;
    }
    // Unreadable, not XML, or some other document: keep it for the user and
    // go on with fresh settings instead of failing on every access.
    const QString kept = moveAside(file);
    MsgBox(QStringLiteral("Файл настроек повреждён и сохранён как «%1». Программа продолжит "
                          "работу с настройками по умолчанию.")
               .arg(shown(kept)),
           win::MB_OK | win::MB_ICONWARNING);
    startFresh(file);
}

QString SettingsStore::moveAside(const QString& file) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = file + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = file + QStringLiteral(".damaged-") + stamp + u'-' + QString::number(n);
    // A plain rename of the directory entry: QFile::rename would copy the
    // contents when the rename fails, which for a FIFO or a link to a device
    // means blocking or reading without end.
    if (::rename(QFile::encodeName(file).constData(), QFile::encodeName(target).constData()) == 0)
        return target;
    // Without a move (a folder we may not write) the damaged file stays where
    // it is, and this run must not write over it.
    saveBlocked_ = true;
    return file;
}

void SettingsStore::startFresh(const QString& file) {
    // The new document is written at once and then used as if it had been
    // loaded from the file, so later elements go in without indentation.
    std::unique_ptr<XmlDocument> fresh = XMLNewDocument(kRootName);
    const QByteArray bytes = fresh->save();
    if (!saveBlocked_) {
        const rtl::FileResult written =
            writer_ ? writer_(file, bytes) : rtl::writeFileDurably(file, bytes);
        Q_UNUSED(written); // a folder we cannot write shows up at the first save
    }
    doc_ = std::make_unique<XmlDocument>();
    doc_->load(bytes);
}

rtl::FileResult SettingsStore::save() {
    if (!doc_) return {};
    const QString file = fileName();
    if (saveBlocked_) {
        rtl::FileResult r;
        r.ok = false;
        r.error =
            file.isEmpty()
                ? QStringLiteral("there is no per-user data folder")
                : QStringLiteral("the damaged file %1 could not be moved aside").arg(shown(file));
        return r;
    }
    const QByteArray bytes = doc_->save();
    return writer_ ? writer_(file, bytes) : rtl::writeFileDurably(file, bytes);
}

void SettingsStore::saveAndReport() {
    const rtl::FileResult r = save();
    if (r.ok) {
        failureReported_ = false;
        return;
    }
    if (failureReported_) return;
    failureReported_ = true;
    MsgBox(QStringLiteral("Не удалось сохранить настройки в файл «%1». Прежний файл оставлен без "
                          "изменений.\n\n%2")
               .arg(shown(fileName()), r.error),
           win::MB_OK | win::MB_ICONERROR);
}

void SettingsStore::finish() {
    saveAndReport();
    discard();
    section_.clear();
}

void SettingsStore::discard() {
    doc_.reset();
    saveBlocked_ = false;
    failureReported_ = false;
}

QString SettingsStore::catalogueFolder() const {
    return catalogue_.isEmpty() ? CatalogPath() : win::includeDelimiter(catalogue_);
}

QString SettingsStore::scriptSection(const QString& scriptFile) const {
    const QFileInfo info(win::toPosix(scriptFile));
    QString name = GetFileName(info.fileName());
    if (name.isEmpty()) name = info.fileName(); // ".kss" still names its own section
    const QString folder = QDir::cleanPath(info.absolutePath());
    const QString root = QDir::cleanPath(catalogueFolder());

    auto relative = [](const QString& dir, const QString& base) -> std::optional<QString> {
        if (dir == base) return QString();
        const QString prefix = base.endsWith(u'/') ? base : base + u'/';
        if (!dir.startsWith(prefix)) return std::nullopt;
        return dir.mid(prefix.size());
    };
    std::optional<QString> rel = relative(folder, root);
    if (!rel) {
        // The catalogue may be reached through a link: compare real paths too.
        const QString realFolder = QFileInfo(folder).canonicalFilePath();
        const QString realRoot = QFileInfo(root).canonicalFilePath();
        if (!realFolder.isEmpty() && !realRoot.isEmpty()) rel = relative(realFolder, realRoot);
    }
    if (!rel) {
        // A script outside the catalogue: a section of its own under
        // "Scripts\External", told apart from namesakes by its folder.
        const QByteArray digest =
            QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
        return QStringLiteral("Scripts\\External\\") + name + u'-' + QString::fromLatin1(digest);
    }
    QString section = QStringLiteral("Scripts\\");
    if (!rel->isEmpty()) section += QString(*rel).replace(u'/', u'\\') + u'\\';
    return section + name;
}

SettingsSnapshot SettingsStore::snapshot() {
    return SettingsSnapshot(document().clone(), section_);
}

SettingsStore& settingsStore() {
    static SettingsStore store;
    return store;
}

// The settings module starts before every module whose clean-up writes
// settings (they take higher orders), so that its own clean-up, which writes
// "Settings.xml", runs last.
namespace {
const bool moduleRegistered = [] {
    rtl::registerModule(
        SettingsStore::kModuleOrder, QStringLiteral("Settings"),
        [] { settingsStore().setRawSection(QStringLiteral("Application")); },
        [] { settingsStore().finish(); });
    return true;
}();
} // namespace

} // namespace codelib
