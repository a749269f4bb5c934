#include "platform/html/htmlviewer.h"

namespace html {

void registerViewerBackend(); // htmlwidget.cpp

THTMLViewer::THTMLViewer(rtl::TComponent* owner) : vcl::TWinControl(owner) {
    registerViewerBackend();
    SetTabStop(true);
}

THTMLViewer::~THTMLViewer() = default;

void THTMLViewer::LoadFromString(const QString& html) {
    source_ = html;
    pushAspect(kAspectHtmlSource);
}

void THTMLViewer::AddImage(const QString& src, const QImage& image) {
    images_[src] = image;
    pushAspect(kAspectHtmlSource); // shown again with the picture
}

void THTMLViewer::ClearImages() {
    images_.clear();
    pushAspect(kAspectHtmlSource);
}

void THTMLViewer::SetDefFontName(const QString& name) {
    defFontName_ = name;
    pushAspect(kAspectHtmlDefaults);
}

void THTMLViewer::SetDefFontSize(int points) {
    defFontSize_ = points > 0 ? points : 9;
    pushAspect(kAspectHtmlDefaults);
}

void THTMLViewer::SetDefFontColor(vcl::TColor c) {
    defFontColor_ = c;
    pushAspect(kAspectHtmlDefaults);
}

void THTMLViewer::SetDefBackground(vcl::TColor c) {
    defBackground_ = c;
    pushAspect(kAspectHtmlDefaults);
}

void THTMLViewer::SetNoSelect(bool v) {
    noSelect_ = v;
    pushAspect(kAspectHtmlDefaults);
}

QImage THTMLViewer::imageFor(const QString& src) {
    if (auto it = images_.find(src); it != images_.end()) return it->second;
    QImage image;
    if (OnImageRequest) OnImageRequest(this, src, image);
    return image;
}

void THTMLViewer::hotSpotClicked(const QString& src) {
    bool handled = false;
    if (OnHotSpotClick) OnHotSpotClick(this, src, handled);
}

} // namespace html
