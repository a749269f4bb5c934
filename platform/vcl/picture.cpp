/*
 * Holds one owned graphic and keeps two process-wide registries: file formats by extension, used
 * by LoadFromFile, and graphic classes by class info, used when a graphic is copied in. Every
 * replacement of the graphic goes through take, which points the new graphic's owner notifier at
 * changed and then fires changed. So OnChange and the owner's notifier hear both swaps and edits
 * made inside the graphic. Bitmaps and icons are built in, and other formats and classes are added
 * by registration.
 */
#include "platform/vcl/picture.h"

#include "platform/rtl/textcase.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/icon.h"

#include <QFileInfo>
#include <vector>

namespace vcl {

namespace {

struct Format {
    QString extension;
    QString description;
    TPicture::GraphicFactory factory;
};

std::vector<Format>& formats() {
    static std::vector<Format> f = {
        {QStringLiteral("bmp"), QStringLiteral("Bitmaps"),
         [] { return std::unique_ptr<TGraphic>(std::make_unique<TBitmap>()); }},
        {QStringLiteral("ico"), QStringLiteral("Icons"),
         [] { return std::unique_ptr<TGraphic>(std::make_unique<TIcon>()); }},
    };
    return f;
}

std::vector<std::pair<const rtl::ClassInfo*, TPicture::GraphicFactory>>& graphicClasses() {
    static std::vector<std::pair<const rtl::ClassInfo*, TPicture::GraphicFactory>> c;
    return c;
}

// A graphic whose class was registered is copied as that class. Otherwise an icon stays an icon
// and anything else becomes a bitmap, filled by Assign.
std::unique_ptr<TGraphic> cloneOf(TGraphic* g) {
    if (!g) return nullptr;
    std::unique_ptr<TGraphic> copy;
    for (const auto& [info, factory] : graphicClasses())
        if (&g->classInfo() == info) copy = factory();
    if (!copy && dynamic_cast<TIcon*>(g)) copy = std::make_unique<TIcon>();
    if (!copy) copy = std::make_unique<TBitmap>();
    copy->Assign(g);
    return copy;
}

} // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::RegisterFileFormat(const QString& extension, const QString& description,
                                  GraphicFactory factory) {
    // Removing first keeps one entry per extension, so registering bmp again replaces the built-in
    // bitmap loader.
    UnregisterFileFormat(extension);
    formats().push_back({extension, description, std::move(factory)});
}

void TPicture::RegisterGraphicClass(const rtl::ClassInfo& info, GraphicFactory factory) {
    for (auto& entry : graphicClasses())
        if (entry.first == &info) {
            entry.second = std::move(factory);
            return;
        }
    graphicClasses().emplace_back(&info, std::move(factory));
}

void TPicture::UnregisterFileFormat(const QString& extension) {
    std::erase_if(formats(),
                  [&](const Format& f) { return rtl::sameName(f.extension, extension); });
}

void TPicture::changed() {
    rtl::raiseGuarded(this, onChange_, this); // the handler may free this
    if (ownerNotify_) ownerNotify_();
}

void TPicture::take(std::unique_ptr<TGraphic> graphic) {
    graphic_ = std::move(graphic);
    // The old graphic is destroyed here, and changed fires even when graphic is null.
    if (graphic_) graphic_->setOwnerNotify([this] { changed(); });
    changed();
}

void TPicture::SetGraphic(TGraphic* graphic) {
    // Passing the held graphic, or nullptr to an already empty picture, changes nothing and fires
    // no event.
    if (graphic == graphic_.get()) return;
    take(cloneOf(graphic));
}

TBitmap* TPicture::Bitmap() {
    if (auto* b = dynamic_cast<TBitmap*>(graphic_.get())) return b;
    auto b = std::make_unique<TBitmap>();
    if (graphic_) b->Assign(graphic_.get());
    TBitmap* raw = b.get();
    take(std::move(b));
    return raw;
}

void TPicture::SetBitmap(TBitmap* bitmap) {
    SetGraphic(bitmap);
}

TIcon* TPicture::Icon() {
    // Unlike Bitmap, this does not copy the current graphic: a new empty icon replaces it.
    if (auto* i = dynamic_cast<TIcon*>(graphic_.get())) return i;
    auto i = std::make_unique<TIcon>();
    TIcon* raw = i.get();
    take(std::move(i));
    return raw;
}

void TPicture::SetIcon(TIcon* icon) {
    SetGraphic(icon);
}

int TPicture::Width() const {
    return graphic_ ? graphic_->Width() : 0;
}

int TPicture::Height() const {
    return graphic_ ? graphic_->Height() : 0;
}

void TPicture::LoadFromFile(const QString& fileName) {
    // Backslashes become slashes so the suffix is found in either path style: C:\img\a.BMP gives
    // BMP, which matches bmp.
    const QString ext = QFileInfo(QString(fileName).replace(u'\\', u'/')).suffix();
    for (const Format& f : formats())
        if (rtl::sameName(f.extension, ext)) {
            std::unique_ptr<TGraphic> g = f.factory();
            g->SetOnProgress(onProgress_);
            // The graphic loads before take, so if loading throws, the picture keeps its previous
            // graphic.
            g->LoadFromFile(fileName);
            take(std::move(g));
            return;
        }
    throw EInvalidGraphic(QStringLiteral("Unknown picture file extension (.%1)").arg(ext));
}

void TPicture::SaveToFile(const QString& fileName) {
    if (graphic_) graphic_->SaveToFile(fileName);
}

void TPicture::Assign(rtl::TPersistent* source) {
    if (source == this) return;
    if (!source) {
        take(nullptr);
        return;
    }
    if (auto* p = dynamic_cast<TPicture*>(source)) {
        take(cloneOf(p->graphic_.get()));
        return;
    }
    if (auto* g = dynamic_cast<TGraphic*>(source)) {
        take(cloneOf(g));
        return;
    }
    rtl::TPersistent::Assign(source);
}

} // namespace vcl
