/*
 * Shows help pages in a single non-modal HTML window. ShowHelp takes a name as given or relative
 * to the help path, makes the window on first use and loads the page. Links and pictures in a page
 * resolve relative to the current page and are accepted only when they canonicalise to a regular
 * file under the help root, while http and https links are passed to OpenWebAddress. Page text is
 * decoded by its byte-order mark, with the ANSI code page as the fallback.
 */
#include "host/dlghelpviewer.h"

#include "codelib/product.h"
#include "host/appservices.h"
#include "platform/html/htmlviewer.h"
#include "platform/rtl/codepage.h"
#include "platform/vcl/application.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QUrl>

namespace host {

namespace {

TDlgHelpViewer*& theViewer() {
    static TDlgHelpViewer* viewer = nullptr;
    return viewer;
}

bool isRegularFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

QString helpRoot() {
    return QDir(codelib::HelpPath()).canonicalPath();
}

// The largest help page or picture read.
constexpr qint64 kMaxHelpFile = qint64(16) << 20;

// Fails for a missing path, a folder, a file over the limit or one that cannot be opened, and then
// leaves bytes untouched.
bool readFile(const QString& path, QByteArray& bytes) {
    QFile f(path);
    if (!isRegularFile(path) || f.size() > kMaxHelpFile || !f.open(QIODevice::ReadOnly))
        return false;
    bytes = f.readAll();
    return true;
}

} // namespace

// The UTF-8 mark drops 3 bytes. In the little-endian case the halving discards an odd trailing
// byte, and the big-endian case builds each character from a byte pair, high byte first, skipping
// an odd last byte.
QString ReadHelpText(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                  (bytes.size() - 2) / 2);
    if (bytes.startsWith("\xFE\xFF")) {
        QString out;
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
            out += QChar(char16_t((uchar(bytes[i]) << 8) | uchar(bytes[i + 1])));
        return out;
    }
    return rtl::fromAnsi(std::string_view(bytes.constData(), size_t(bytes.size())));
}

// An existing path takes precedence over the same name in the help folder, and the name is
// appended directly to HelpPath.
QString HelpFileFor(const QString& fileName) {
    if (fileName.isEmpty()) return {};
    if (isRegularFile(fileName)) return fileName;
    const QString inHelp = codelib::HelpPath() + fileName;
    return isRegularFile(inHelp) ? inHelp : QString();
}

TDlgHelpViewer::TDlgHelpViewer(rtl::TComponent* owner) : TBasicForm(owner) {
    SetCaption(QStringLiteral("Справка по программе"));
    SetClientWidth(650);
    SetClientHeight(400);
    viewer_ = new html::THTMLViewer(this);
    viewer_->SetParent(this);
    viewer_->SetAlign(vcl::TAlign::alClient);
    viewer_->SetNoSelect(true);
    viewer_->OnHotSpotClick = html::THotSpotClickEvent(
        [this](rtl::TObject*, const QString& src, bool& handled) { LinkClick(src, handled); });
    viewer_->OnImageRequest =
        html::TImageRequestEvent([this](rtl::TObject*, const QString& src, QImage& image) {
            const QString file = resolve(src);
            QByteArray bytes;
            if (!file.isEmpty() && readFile(file, bytes)) image = QImage::fromData(bytes);
        });
}

// Answers empty for a scheme other than file, an empty path, a target that does not exist, or one
// outside the help root once links and ".." are resolved. For example, "../x.htm" from a page in
// the root resolves to the root's parent and is refused.
QString TDlgHelpViewer::resolve(const QString& src) const {
    const QUrl url(src);
    if (!url.scheme().isEmpty() && url.scheme() != QLatin1String("file")) return {};
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
    if (path.isEmpty()) return {};
    // Relative targets are taken from the current page's folder, or from the help path before any
    // page is shown.
    const QString base = page_.isEmpty() ? codelib::HelpPath() : QFileInfo(page_).path();
    const QString file =
        QFileInfo(QDir(base), QUrl::fromPercentEncoding(path.toUtf8())).canonicalFilePath();
    const QString root = helpRoot();
    if (file.isEmpty() || root.isEmpty() || !file.startsWith(root + QLatin1Char('/'))) return {};
    return isRegularFile(file) ? file : QString();
}

void TDlgHelpViewer::LinkClick(const QString& src, bool& handled) {
    // Every click is marked handled, so the viewer never follows a link itself; a target that
    // resolves to nothing is ignored.
    handled = true;
    const QString scheme = QUrl(src).scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        OpenWebAddress(src);
        return;
    }
    const QString file = resolve(src);
    if (!file.isEmpty()) ShowPage(file);
}

bool TDlgHelpViewer::ShowPage(const QString& file) {
    QByteArray bytes;
    if (!readFile(file, bytes)) return false;
    // page_ changes only after a successful read, so a failed load keeps the old base for relative
    // links.
    page_ = QFileInfo(file).absoluteFilePath();
    SetupHTMLViewer(viewer_);
    // Clears the old page's pictures so the new page requests its own.
    viewer_->ClearImages();
    viewer_->LoadFromString(ReadHelpText(bytes));
    return true;
}

void ShowHelp(const QString& fileName) {
    const QString file = HelpFileFor(fileName);
    // A name that matches no file does nothing; the window is owned by Application.
    if (file.isEmpty()) return;
    TDlgHelpViewer*& viewer = theViewer();
    if (!viewer) {
        viewer = new TDlgHelpViewer(vcl::Application);
        // Forgotten when the application frees it at program end.
        viewer->SetOnDestroy(rtl::TNotifyEvent([](rtl::TObject*) { theViewer() = nullptr; }));
    }
    // If the page cannot be read, the window is not shown, though a newly made window stays in
    // existence.
    if (!viewer->ShowPage(file)) return;
    viewer->Show();
}

TDlgHelpViewer* HelpViewer() {
    return theViewer();
}

} // namespace host
