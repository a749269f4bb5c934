/*
 * Builds an image list with one picture per entry of the platform's system icon list, at one of
 * four square sizes, taking each picture from the desktop icon theme. iconImage tries the exact
 * icon name, then a generic name for its family, then application-x-generic, and last a drawn
 * sheet, so every index gets some picture. Update only appends pictures for indices the list does
 * not have yet, so it can run often. SystemImages creates the shared instance once, registers its
 * release at shutdown, and refreshes it on each call.
 */
#include "codelib/systemimages.h"

#include "platform/rtl/lifecycle.h"
#include "platform/win/systemiconlist.h"

#include <QIcon>
#include <QPainter>
#include <QStandardPaths>
#include <memory>

namespace codelib {

namespace {

// The icon theme the pictures come from when the desktop names none (tests,
// bare sessions): Debian's freely licensed Adwaita, which the program needs.
void ensureTheme() {
    // The static lambda runs once per process, however often pictures are requested.
    static const bool done = [] {
        // Platforms without a desktop theme (offscreen, minimal) search only
        // the program's resources; the XDG data folders hold the themes.
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& dir :
             QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
            const QString icons = dir + QStringLiteral("/icons");
            if (!paths.contains(icons)) paths.append(icons);
        }
        QIcon::setThemeSearchPaths(paths);
        // The desktop's own theme is kept; only an empty theme or bare hicolor is replaced.
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == u"hicolor")
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    (void)done;
}

QImage themed(const QString& name, int size) {
    // A name the theme lacks gives a null image, so iconImage moves on to its next fallback.
    if (name.isEmpty() || !QIcon::hasThemeIcon(name)) return {};
    QImage img = QIcon::fromTheme(name).pixmap(size, size).toImage();
    if (img.isNull()) return {};
    // An exact-size picture is kept, converted so every picture shares the ARGB32 format.
    if (img.width() == size && img.height() == size)
        return img.convertToFormat(QImage::Format_ARGB32);
    // Centred on a transparent square: the list cuts its pictures by width.
    img = img.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage square(size, size, QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    QPainter p(&square);
    // A 16-wide, 12-high scaled picture in a 16-pixel square is drawn at offset (0, 2).
    p.drawImage((size - img.width()) / 2, (size - img.height()) / 2, img);
    return square;
}

// A sheet of paper with a folded corner: the picture when the theme has none.
QImage drawnSheet(int size) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // For size 32: m is 4 and fold is 8, giving corners (6,4), (18,4), (26,12), (26,28) and
    // (6,28).
    const qreal m = size / 8.0, fold = size / 4.0;
    const QPointF pts[] = {{m * 1.5, m},
                           {size - m * 1.5 - fold, m},
                           {size - m * 1.5, m + fold},
                           {size - m * 1.5, size - m},
                           {m * 1.5, size - m}};
    // The pen is size / 16 wide (2 at 32 pixels) but never thinner than 1.
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), qMax(1.0, size / 16.0)));
    p.setBrush(Qt::white);
    p.drawPolygon(pts, 5);
    return img;
}

} // namespace

TSystemImages::TSystemImages(rtl::TComponent* owner) : vcl::TImageList(owner) {
    SetShareImages(true);
    // Kind 0 is 16 pixels; SetImageSize also fills the list.
    SetImageSize(0);
}

int TSystemImages::pixelSize(std::uint8_t kind) noexcept {
    static constexpr int sizes[] = {16, 32, 48, 256};
    // Kinds 0 to 3 give 16, 32, 48 and 256 pixels; any other kind gives 0, which SetImageSize
    // treats as invalid.
    return kind < 4 ? sizes[kind] : 0;
}

QImage TSystemImages::iconImage(const QString& iconName, int size) {
    ensureTheme();
    QImage img = themed(iconName, size);
    if (img.isNull()) {
        const qsizetype dash = iconName.indexOf(u'-');
        if (dash > 0) img = themed(iconName.left(dash) + QStringLiteral("-x-generic"), size);
    }
    if (img.isNull()) img = themed(QStringLiteral("application-x-generic"), size);
    if (img.isNull()) img = drawnSheet(size);
    return img;
}

void TSystemImages::SetImageSize(std::uint8_t kind) {
    Clear();
    // An invalid kind leaves the list cleared and empty with kind_ unchanged, and Update does
    // nothing until a valid size is set.
    valid_ = pixelSize(kind) > 0;
    if (!valid_) return;
    kind_ = kind;
    const int px = pixelSize(kind);
    SetWidth(px);
    SetHeight(px);
    Update();
}

void TSystemImages::Update() {
    if (!valid_) return;
    const win::SystemIconList& system = win::SystemIconList::instance();
    const int px = pixelSize(kind_);
    // Starting at Count() appends only icons added since the last update, so list index i stays
    // the system list's index i.
    for (int i = Count(), n = system.count(); i < n; ++i)
        addImage(iconImage(system.iconName(i), px));
}

TSystemImages* SystemImages() {
    static std::unique_ptr<TSystemImages> instance;
    if (!instance) {
        instance = std::make_unique<TSystemImages>();
        instance->setProgramOwned(true);
        rtl::registerModule(rtl::rank::SystemImages, QStringLiteral("SystemImages"), {},
                            [] { std::unique_ptr<TSystemImages> last = std::move(instance); });
    }
    // Refreshed on every call, so icons added to the system list since the last call appear.
    instance->Update();
    return instance.get();
}

int ShownSystemImage(int index) {
    // An index past the current count triggers an update; negative indices are left alone, and the
    // index itself is returned unchanged.
    if (index >= 0 && index >= SystemImages()->Count()) SystemImages()->Update();
    return index;
}

} // namespace codelib
