// The viewer's widget: a QTextBrowser showing the control's own document,
// following no link and loading no source, so nothing is ever fetched
// behind the owner's back. It reports clicks, hovering, the right button,
// the selection and the scroll position to its control.

#include "platform/html/htmlviewer.h"

#include "platform/vcl/controlwidget.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/font.h"
#include "platform/vcl/widgetbackend.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

namespace html {

namespace {

// Resolves the control behind the link: null when the link is empty or its control is not a
// viewer. Every handler below checks for null before calling in.
THTMLViewer* viewerOf(const std::shared_ptr<vcl::ControlLink>& link) {
    return link ? dynamic_cast<THTMLViewer*>(link->control) : nullptr;
}

// Maps Qt modifier keys and held buttons to the pack's shift set; for example, Ctrl with the left
// button held gives {ssCtrl, ssLeft}.
vcl::TShiftState shiftOf(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
    vcl::TShiftState s;
    if (m & Qt::ShiftModifier) s.include(vcl::TShiftStateE::ssShift);
    if (m & Qt::ControlModifier) s.include(vcl::TShiftStateE::ssCtrl);
    if (m & Qt::AltModifier) s.include(vcl::TShiftStateE::ssAlt);
    if (b & Qt::LeftButton) s.include(vcl::TShiftStateE::ssLeft);
    if (b & Qt::RightButton) s.include(vcl::TShiftStateE::ssRight);
    if (b & Qt::MiddleButton) s.include(vcl::TShiftStateE::ssMiddle);
    return s;
}
// Any button other than right or middle is reported as the left one.
vcl::TMouseButton buttonOf(Qt::MouseButton b) {
    return b == Qt::RightButton    ? vcl::TMouseButton::mbRight
           : b == Qt::MiddleButton ? vcl::TMouseButton::mbMiddle
                                   : vcl::TMouseButton::mbLeft;
}

class HtmlWidget : public QTextBrowser {
public:
    // The widget shows the viewer's own document, not a copy, so widget cursor positions count the
    // same characters as the control's selection.
    HtmlWidget(std::shared_ptr<vcl::ControlLink> link, QWidget* parent)
        : QTextBrowser(parent), link_(std::move(link)) {
        if (THTMLViewer* v = viewer()) setDocument(v->Document());
        // Link opening, external opening and search paths are all turned off, so neither a click
        // nor a relative src makes the browser load anything. A click only reaches hotSpotClicked,
        // and the control decides there what to follow.
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setSearchPaths({});
        connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
            if (THTMLViewer* v = viewer())
                vcl::guarded(v, [&] { v->hotSpotClicked(url.toString()); });
        });
        connect(this, qOverload<const QUrl&>(&QTextBrowser::highlighted), this,
                [this](const QUrl& url) {
                    if (THTMLViewer* v = viewer())
                        vcl::guarded(v, [&] { v->hotSpotCovered(url.toString()); });
                });
        connect(this, &QTextEdit::selectionChanged, this, [this] {
            // pushing_ is set while the backend writes the control's state into the widget.
            // Without this check, a pushed selection would come back to the control as if the user
            // had made it.
            if (pushing_) return;
            const QTextCursor c = textCursor();
            if (THTMLViewer* v = viewer())
                v->selectionFromWidget(c.selectionStart(), c.selectionEnd() - c.selectionStart());
        });
        // One handler serves both bars and always sends both values, so the control gets a
        // matching (h, v) pair whichever bar moved.
        const auto scrolled = [this] {
            if (pushing_) return;
            if (THTMLViewer* v = viewer())
                v->scrolledByWidget(horizontalScrollBar()->value(), verticalScrollBar()->value());
        };
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
    }

    // Resources come only from what the document itself holds. An image it does not hold gives an
    // empty variant instead of a file or network load.
    QVariant loadResource(int type, const QUrl& name) override {
        // The document answers for itself (the viewer's pictures only).
        return document()->resource(type, name);
    }

    bool pushing_ = false;

protected:
    // A source is never loaded from anywhere: the control hands the text.
    void doSetSource(const QUrl&, QTextDocument::ResourceType) override {}

    // The right button opens no menu here. The link under the pointer (empty when there is none)
    // and the word under it go to rightClicked, in widget coordinates.
    void contextMenuEvent(QContextMenuEvent* e) override {
        THTMLViewer* v = viewer();
        if (!v) return;
        const QPoint at = e->pos();
        const QString url = anchorAt(at);
        QTextCursor c = cursorForPosition(at);
        c.select(QTextCursor::WordUnderCursor);
        const QString word = c.selectedText();
        vcl::guarded(v, [&] { v->rightClicked(at.x(), at.y(), url, word); });
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        // The base handler runs first, so the widget's own double-click handling is done before
        // the control hears of it.
        QTextBrowser::mouseDoubleClickEvent(e);
        if (THTMLViewer* v = viewer())
            vcl::guarded(v, [&] {
                v->mouseDouble(buttonOf(e->button()), shiftOf(e->modifiers(), e->buttons()),
                               int(e->position().x()), int(e->position().y()));
            });
    }

private:
    THTMLViewer* viewer() const { return viewerOf(link_); }
    std::shared_ptr<vcl::ControlLink> link_;
};

class ViewerBackend : public vcl::WidgetBackend {
public:
    QWidget* createWidget(vcl::TControl& control, QWidget* parent) const override {
        return new HtmlWidget(control.link(), parent);
    }
    // Falls back to the base backend when either side is not of the expected type.
    void push(vcl::TControl& control, QWidget& widget, int aspect) const override {
        auto* w = dynamic_cast<HtmlWidget*>(&widget);
        auto* v = dynamic_cast<THTMLViewer*>(&control);
        if (!w || !v) return vcl::WidgetBackend::push(control, widget, aspect);
        // pushing_ stays true through the switch, so the selection and scroll signals raised by
        // these writes are ignored. The default case clears it before handing on to the base push.
        w->pushing_ = true;
        switch (aspect) {
        case kAspectHtmlSource:
            // Swaps in the document only when the control has built a new one. It then applies the
            // control's vertical position.
            if (w->document() != v->Document()) w->setDocument(v->Document());
            w->viewport()->update();
            w->verticalScrollBar()->setValue(v->VScrollBarPosition());
            break;
        case kAspectHtmlSelection: {
            QTextCursor c(w->document());
            // Both ends are clamped to characterCount() - 1, the largest position a cursor can
            // take. For example, with a count of 11, a SelStart of 20 becomes 10.
            c.setPosition(std::min(v->SelStart(), w->document()->characterCount() - 1));
            c.setPosition(
                std::min(v->SelStart() + v->SelLength(), w->document()->characterCount() - 1),
                QTextCursor::KeepAnchor);
            w->setTextCursor(c);
            break;
        }
        case kAspectHtmlScroll:
            w->horizontalScrollBar()->setValue(v->HScrollBarPosition());
            w->verticalScrollBar()->setValue(v->VScrollBarPosition());
            break;
        case kAspectHtmlAnchor:
            // The jump to the anchor happens while pushing_ hides it from the scroll handler, so
            // the resulting position is passed to the control here.
            w->scrollToAnchor(v->PendingAnchor());
            v->scrolledByWidget(w->horizontalScrollBar()->value(), w->verticalScrollBar()->value());
            break;
        case kAspectHtmlDefaults: {
            // Starts from the document's current font, so only the family (when one is set) and
            // the point size change.
            QFont font = w->document()->defaultFont();
            if (!v->DefFontName().isEmpty()) font.setFamily(v->DefFontName());
            font.setPointSize(v->DefFontSize());
            w->document()->setDefaultFont(font);
            w->document()->setDocumentMargin(v->MarginWidth());
            QPalette p = w->palette();
            p.setColor(QPalette::Base, vcl::toQColor(v->DefBackground()));
            p.setColor(QPalette::Text, vcl::toQColor(v->DefFontColor()));
            p.setColor(QPalette::Link, vcl::toQColor(v->DefHotSpotColor()));
            w->setPalette(p);
            // With NoSelect only link interaction remains: text cannot be selected, but links
            // still answer the mouse and the keyboard.
            w->setTextInteractionFlags(v->NoSelect() ? Qt::LinksAccessibleByMouse |
                                                           Qt::LinksAccessibleByKeyboard
                                                     : Qt::TextBrowserInteraction);
            w->setFrameShape(v->BorderStyle() == THTMLBorderStyle::htNone ? QFrame::NoFrame
                                                                          : QFrame::StyledPanel);
            const vcl::TScrollStyle s = v->ScrollBars();
            const bool vert = s == vcl::TScrollStyle::ssVertical || s == vcl::TScrollStyle::ssBoth;
            const bool horz =
                s == vcl::TScrollStyle::ssHorizontal || s == vcl::TScrollStyle::ssBoth;
            // htShowVScroll forces the vertical bar on only when ScrollBars allows a vertical bar
            // at all. The horizontal bar is never forced.
            const bool always = v->HTOptions().has(HTOptionEnum::htShowVScroll);
            w->setVerticalScrollBarPolicy(!vert    ? Qt::ScrollBarAlwaysOff
                                          : always ? Qt::ScrollBarAlwaysOn
                                                   : Qt::ScrollBarAsNeeded);
            w->setHorizontalScrollBarPolicy(horz ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            break;
        }
        default:
            w->pushing_ = false;
            vcl::WidgetBackend::push(control, widget, aspect);
        }
        w->pushing_ = false;
    }
    // Defaults go before the source, and the selection goes last, so its clamp uses the document
    // now shown.
    void pushAll(vcl::TControl& control, QWidget& widget) const override {
        vcl::WidgetBackend::pushAll(control, widget);
        push(control, widget, kAspectHtmlDefaults);
        push(control, widget, kAspectHtmlSource);
        push(control, widget, kAspectHtmlSelection);
    }
    // The viewport gets the mouse events inside a scroll area, so it is listed with the widget as
    // an input widget.
    std::vector<QWidget*> inputWidgets(QWidget& widget) const override {
        if (auto* w = dynamic_cast<HtmlWidget*>(&widget)) return {&widget, w->viewport()};
        return {&widget};
    }
    // The pane's background and text colours are in the Base and Text roles, the same roles the
    // defaults push writes.
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }
    QPalette::ColorRole textRole() const override { return QPalette::Text; }
};

} // namespace

// The function-local static runs the registration once, however many times this is called.
void registerViewerBackend() {
    static const bool done = [] {
        static const ViewerBackend backend;
        vcl::registerBackend(THTMLViewer::staticClassInfo(), &backend);
        return true;
    }();
    (void)done;
}

} // namespace html
