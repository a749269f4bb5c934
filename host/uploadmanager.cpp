/*
 * Builds the list of upload plug-ins. Each .so file below the folder is loaded, its texts and
 * numbers are read by index into a TPluginInfo, and its optional PNG icon goes into the 16-pixel
 * image list; the library is then released. The program's single manager is made lazily by
 * UploadManager under a mutex. The module's start-up hook calls it, and the clean-up hook frees
 * it. The second constructor takes ready-made records and icons and loads nothing.
 */
#include "host/uploadmanager.h"

#include "codelib/filesearch.h"
#include "codelib/product.h"
#include "host/uploadplugin.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/lifecycle.h"
#include "platform/rtl/textcase.h"
#include "platform/vcl/imagelist.h"
#include "platform/win/priority.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <mutex>

namespace host {

Q_LOGGING_CATEGORY(lcUpload, "kestrune.host.upload")

namespace {

constexpr int kIconSize = 16;
// A plug-in's icon file is read only when it is small: it is outside input.
constexpr qint64 kMaxIconFileBytes = 1 << 20;

// The icon beside the library: same name, extension .png.
QImage pluginIcon(const QString& libraryPath) {
    QFileInfo lib(libraryPath);
    // completeBaseName drops only the last suffix, so "/up/a.b.so" looks for "/up/a.b.png".
    const QString png = lib.path() + u'/' + lib.completeBaseName() + QStringLiteral(".png");
    QFileInfo info(png);
    if (!info.isFile() || info.size() > kMaxIconFileBytes) return {};
    QImageReader reader(png, "png");
    const QSize size = reader.size();
    // The size comes from the file's header before any decoding, so an image larger than 1024 on
    // either side is never decoded.
    if (!size.isValid() || size.width() > 1024 || size.height() > 1024) return {};
    QImage img = reader.read();
    if (img.isNull()) return {};
    // For example, a 32x16 image becomes 16x8 and is drawn at (0,4) on a transparent 16x16 square.
    img = img.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage square(kIconSize, kIconSize, QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    QPainter p(&square);
    p.drawImage((kIconSize - img.width()) / 2, (kIconSize - img.height()) / 2, img);
    return square;
}

std::mutex g_lock;
std::unique_ptr<TUploadManager> g_manager;

// Start-up makes the manager before any window exists; clean-up frees it
// with its plug-in list.
const bool g_registered = [] {
    rtl::registerModule(
        rtl::rank::UploadManager, QStringLiteral("UploadManager"),
        [] {
            win::installThreadPriorityHook();
            UploadManager();
        },
        [] {
            // last is declared before the lock guard, so the lock is released first and the
            // manager, with its plug-in list, is destroyed outside the lock.
            std::unique_ptr<TUploadManager> last;
            std::lock_guard lock(g_lock);
            last = std::move(g_manager);
        });
    return true;
}();

} // namespace

TUploadManager::TUploadManager(const QString& uploadFolder)
    : images_(std::make_unique<vcl::TImageList>(kIconSize, kIconSize)),
      progressCaption_(QStringLiteral("Выполнение операции...")) {
    folder_ = uploadFolder;
    // A trailing "/" is added only to a non-empty folder. The listing itself uses the argument as
    // given.
    if (!folder_.isEmpty() && !folder_.endsWith(u'/')) folder_ += u'/';
    LoadUploadPlugins(uploadFolder);
}

TUploadManager::TUploadManager(const QString& uploadFolder, std::vector<TPluginInfo> plugins,
                               const std::vector<QImage>& icons)
    : plugins_(std::move(plugins)),
      images_(std::make_unique<vcl::TImageList>(kIconSize, kIconSize)), folder_(uploadFolder),
      progressCaption_(QStringLiteral("Выполнение операции...")) {
    if (!folder_.isEmpty() && !folder_.endsWith(u'/')) folder_ += u'/';
    for (const QImage& icon : icons)
        images_->addImage(icon);
}

TUploadManager::~TUploadManager() = default;

TPluginInfo TUploadManager::GetPluginInfo(int index) const {
    // A negative index is not an error: the result is a default record.
    if (index < 0) return TPluginInfo{};
    if (index >= PluginCount())
        throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return plugins_[static_cast<size_t>(index)];
}

void TUploadManager::LoadUploadPlugins(const QString& folder) {
    if (folder.isEmpty()) return;
    QStringList files;
    codelib::GetFileList(folder, QStringLiteral("*.so"), true, true, files);
    // Sorted without regard to case, so the list order, and with it every plug-in index, does not
    // depend on the order the file system returns.
    rtl::sortTexts(files);
    for (const QString& f : files)
        LoadUploadPlugin(f);
}

bool TUploadManager::LoadUploadPlugin(const QString& path) {
    // A missing file returns false without a log line, unlike a library that fails to load.
    if (!QFileInfo::exists(path)) return false;
    UploadPlugin plugin;
    QString why;
    if (!plugin.load(path, &why)) {
        qCWarning(lcUpload).noquote() << "Upload plug-in skipped:" << path << "-" << why;
        return false;
    }
    TPluginInfo info;
    info.FileName = path;
    // Text slots 0 to 6 hold the descriptions; number slots 4 to 6 hold the limits.
    info.Name = plugin.text(0);
    info.URL = plugin.text(1);
    info.Version = plugin.text(2);
    info.Copyright = plugin.text(3);
    info.Info = plugin.text(4);
    info.Author = plugin.text(5);
    info.Exts = plugin.text(6);
    info.MaxSize = plugin.number(4);
    info.MaxWidth = static_cast<std::int32_t>(plugin.number(5));
    info.MaxHeight = static_cast<std::int32_t>(plugin.number(6));
    // Only the value 1 counts as true; 2 or -1 read as false.
    auto flag = [&plugin](int n) { return plugin.number(n) == 1; };
    info.SupportImages = flag(0);
    info.SupportAudio = flag(1);
    info.SupportVideo = flag(2);
    info.SupportFiles = flag(3);
    info.SupportDesc = flag(7);
    info.SupportPass = flag(8);
    info.SupportDelete = flag(9);
    info.SupportProxy = flag(10);
    const QImage icon = pluginIcon(path);
    // The icon's position in the manager's image list, or -1 without an icon; a default record
    // from GetPluginInfo has 0 instead.
    info.ImageIndex = icon.isNull() ? -1 : images_->addImage(icon);
    plugins_.push_back(std::move(info));
    return true; // the plug-in's reference goes back, then the library unloads
}

TUploadManager* UploadManager() {
    std::lock_guard lock(g_lock);
    // The first caller makes the manager and marks it as the program's own.
    if (!g_manager) {
        g_manager = std::make_unique<TUploadManager>(codelib::UploadPath());
        g_manager->setProgramOwned(true);
    }
    return g_manager.get();
}

} // namespace host
