// The viewer's widget: a QTextBrowser that asks its control for every
// resource and follows no link, so nothing is ever fetched behind the
// owner's back.

#include "platform/html/htmlviewer.h"

#include "platform/vcl/controlwidget.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/font.h"
#include "platform/vcl/widgetbackend.h"

#include <QTextBrowser>
#include <QTextDocument>

namespace html {

namespace {

THTMLViewer* viewerOf(const std::shared_ptr<vcl::ControlLink>& link) {
    return link ? dynamic_cast<THTMLViewer*>(link->control) : nullptr;
}

// What a picture nobody supplied shows. It must not be null: for a null
// answer Qt's image handler reads the address as a file name itself.
QImage noPicture() {
    static const QImage blank = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        i.fill(Qt::transparent);
        return i;
    }();
    return blank;
}

// Pictures come from the control; style sheets, pages and anything else
// are not loaded at all. The document is where this must be decided: its
// own default reads local files when the widget has no answer.
QVariant ownerResource(const std::shared_ptr<vcl::ControlLink>& link, int type, const QUrl& name) {
    if (type != QTextDocument::ImageResource) return {};
    THTMLViewer* v = viewerOf(link);
    if (!v) return noPicture();
    QImage image;
    vcl::guarded(v, [&] { image = v->imageFor(name.toString()); });
    return image.isNull() ? noPicture() : image;
}

class HtmlDocument : public QTextDocument {
public:
    HtmlDocument(std::shared_ptr<vcl::ControlLink> link, QObject* parent)
        : QTextDocument(parent), link_(std::move(link)) {}

protected:
    QVariant loadResource(int type, const QUrl& name) override {
        return ownerResource(link_, type, name);
    }

private:
    std::shared_ptr<vcl::ControlLink> link_;
};

class HtmlWidget : public QTextBrowser {
public:
    HtmlWidget(std::shared_ptr<vcl::ControlLink> link, QWidget* parent)
        : QTextBrowser(parent), link_(std::move(link)) {
        setDocument(new HtmlDocument(link_, this));
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setSearchPaths({});
        connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
            if (THTMLViewer* v = viewer())
                vcl::guarded(v, [&] { v->hotSpotClicked(url.toString()); });
        });
    }

    QVariant loadResource(int type, const QUrl& name) override {
        return ownerResource(link_, type, name);
    }

protected:
    // A source is never loaded from anywhere: the control hands the text.
    void doSetSource(const QUrl&, QTextDocument::ResourceType) override {}

private:
    THTMLViewer* viewer() const { return viewerOf(link_); }
    std::shared_ptr<vcl::ControlLink> link_;
};

class ViewerBackend : public vcl::WidgetBackend {
public:
    QWidget* createWidget(vcl::TControl& control, QWidget* parent) const override {
        return new HtmlWidget(control.link(), parent);
    }
    void push(vcl::TControl& control, QWidget& widget, int aspect) const override {
        auto* w = dynamic_cast<HtmlWidget*>(&widget);
        auto* v = dynamic_cast<THTMLViewer*>(&control);
        if (!w || !v) return vcl::WidgetBackend::push(control, widget, aspect);
        switch (aspect) {
        case kAspectHtmlSource:
            w->setHtml(v->DocumentSource());
            break;
        case kAspectHtmlDefaults: {
            QFont font = w->document()->defaultFont();
            if (!v->DefFontName().isEmpty()) font.setFamily(v->DefFontName());
            font.setPointSize(v->DefFontSize());
            w->document()->setDefaultFont(font);
            QPalette p = w->palette();
            p.setColor(QPalette::Base, vcl::toQColor(v->DefBackground()));
            p.setColor(QPalette::Text, vcl::toQColor(v->DefFontColor()));
            w->setPalette(p);
            w->setTextInteractionFlags(v->NoSelect() ? Qt::LinksAccessibleByMouse |
                                                           Qt::LinksAccessibleByKeyboard
                                                     : Qt::TextBrowserInteraction);
            break;
        }
        default:
            vcl::WidgetBackend::push(control, widget, aspect);
        }
    }
    void pushAll(vcl::TControl& control, QWidget& widget) const override {
        vcl::WidgetBackend::pushAll(control, widget);
        push(control, widget, kAspectHtmlDefaults);
        push(control, widget, kAspectHtmlSource);
    }
    std::vector<QWidget*> inputWidgets(QWidget& widget) const override {
        if (auto* w = dynamic_cast<HtmlWidget*>(&widget)) return {&widget, w->viewport()};
        return {&widget};
    }
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }
    QPalette::ColorRole textRole() const override { return QPalette::Text; }
};

} // namespace

void registerViewerBackend() {
    static const bool done = [] {
        static const ViewerBackend backend;
        vcl::registerBackend(THTMLViewer::staticClassInfo(), &backend);
        return true;
    }();
    (void)done;
}

} // namespace html
