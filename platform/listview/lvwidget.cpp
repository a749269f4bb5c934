/*
 * Joins the list view to Qt. ListWidget is a frameless QAbstractScrollArea: paint events on its
 * viewport go to the list's paintViewport, and its scroll bars mirror the offsets of the list's
 * scroll bar manager. ListBackend, registered once for the list class, creates that widget, places
 * child widgets in its viewport, and takes input from both the area and the viewport. When bounds
 * or the scroll aspect change, it calls follow to copy the ranges and values across. A user's bar
 * move goes back through scrollBarMoved, except while follow itself is writing the bars.
 * execListDrag runs a blocking QDrag for the list's items.
 */
#include "platform/listview/lvwidget.h"

#include "platform/listview/easylistview.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/widgetbackend.h"

#include <QAbstractScrollArea>
#include <QDrag>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

namespace listview {

namespace {

class ListWidget : public QAbstractScrollArea {
public:
    // Both bars start off; follow turns on only the ones the list says it needs. Mouse tracking on
    // the area and on the viewport delivers moves with no button held, and drops are accepted on
    // both.
    ListWidget(std::shared_ptr<vcl::ControlLink> link, QWidget* parent)
        : QAbstractScrollArea(parent), link_(std::move(link)) {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::StrongFocus);
        viewport()->setMouseTracking(true);
        setMouseTracking(true);
        setAcceptDrops(true);
        viewport()->setAcceptDrops(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Both user moves and follow's own setValue calls emit valueChanged, so each goes through
        // moved, which drops the ones follow causes.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
                [this](int v) { moved(false, v); });
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
                [this](int v) { moved(true, v); });
    }

    // Null when there is no link or when its control is not a list view; every caller checks for
    // null first.
    TCustomEasyListview* list() const {
        return link_ ? dynamic_cast<TCustomEasyListview*>(link_->control) : nullptr;
    }

    // following_ stays set for the whole copy, because setRange can clamp the value and setValue
    // can emit valueChanged. Without it, those signals would reach the list as user scrolls and
    // feed back into the offsets being copied. The page step is one viewport, kept at 1 or more
    // when the viewport is empty. The single step is one cell.
    void follow(TCustomEasyListview& lv) {
        following_ = true;
        const bool v = lv.vertBarNeeded(), h = lv.horzBarNeeded();
        setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        TEasyScrollbarManager* s = lv.Scrollbars();
        verticalScrollBar()->setRange(0, s->MaxOffsetY());
        verticalScrollBar()->setPageStep(std::max(1, lv.viewportHeight()));
        verticalScrollBar()->setSingleStep(lv.cellSize()->Height());
        verticalScrollBar()->setValue(s->OffsetY());
        horizontalScrollBar()->setRange(0, s->MaxOffsetX());
        horizontalScrollBar()->setPageStep(std::max(1, lv.viewportWidth()));
        horizontalScrollBar()->setSingleStep(lv.cellSize()->Width());
        horizontalScrollBar()->setValue(s->OffsetX());
        following_ = false;
    }

protected:
    // Passes only the damaged rectangle to the list, and paints nothing when no list is linked.
    void paintEvent(QPaintEvent* event) override {
        TCustomEasyListview* lv = list();
        if (!lv) return;
        QPainter painter(viewport());
        vcl::guarded(lv, [&] { paintThrough(*lv, painter, event->rect()); });
    }
    bool viewportEvent(QEvent* event) override {
        // Mouse, keys and drops reach the list through the event bridge;
        // the scroll area must not scroll on its own.
        switch (event->type()) {
        // Kept from the base class, whose wheel handling would move the bars by itself.
        case QEvent::Wheel:
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // Taken here, so Qt does not pass it on to the scroll area,
            // whose bridge would hand it to the list a second time.
            event->accept();
            return true;
        default:
            return QAbstractScrollArea::viewportEvent(event);
        }
    }
    // Left empty: a bar move reaches the list through moved, and the list decides what to redraw.
    void scrollContentsBy(int, int) override {}

private:
    static void paintThrough(vcl::TControl& c, QPainter& p, const QRect& r);
    // A user's bar move becomes scrollBarMoved on the list, run under vcl::guarded; moves caused
    // by follow are dropped.
    void moved(bool horizontal, int v) {
        if (following_) return;
        if (TCustomEasyListview* lv = list())
            vcl::guarded(lv, [&] { lv->scrollBarMoved(horizontal, v); });
    }
    std::shared_ptr<vcl::ControlLink> link_;
    bool following_ = false;
};

class ListBackend : public vcl::WidgetBackend {
public:
    QWidget* createWidget(vcl::TControl& control, QWidget* parent) const override {
        return new ListWidget(control.link(), parent);
    }
    // Child controls are placed in the viewport, not in the scroll area around it.
    QWidget* container(QWidget& widget) const override {
        auto* w = dynamic_cast<ListWidget*>(&widget);
        return w ? w->viewport() : &widget;
    }
    // Both widgets feed input to the bridge; this is why viewportEvent accepts mouse events
    // itself, so they are not delivered twice.
    std::vector<QWidget*> inputWidgets(QWidget& widget) const override {
        auto* w = dynamic_cast<ListWidget*>(&widget);
        if (!w) return {&widget};
        return {&widget, w->viewport()};
    }
    // On a bounds change the base class applies the geometry first. The bars are then refollowed,
    // because the viewport size, and with it the page steps and ranges, may have changed. The
    // list-scroll aspect only refollows.
    void push(vcl::TControl& control, QWidget& widget, int aspect) const override {
        if (aspect == kAspectListScroll || aspect == vcl::kAspectBounds) {
            if (aspect == vcl::kAspectBounds) vcl::WidgetBackend::push(control, widget, aspect);
            auto* w = dynamic_cast<ListWidget*>(&widget);
            auto* lv = dynamic_cast<TCustomEasyListview*>(&control);
            if (w && lv) w->follow(*lv);
            return;
        }
        vcl::WidgetBackend::push(control, widget, aspect);
    }
    // After a full push the bars are brought into line with the list as well.
    void pushAll(vcl::TControl& control, QWidget& widget) const override {
        vcl::WidgetBackend::pushAll(control, widget);
        push(control, widget, kAspectListScroll);
    }
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }
    QPalette::ColorRole textRole() const override { return QPalette::Text; }
};

} // namespace

// Does nothing when the control is not a list view.
void ListWidget::paintThrough(vcl::TControl& c, QPainter& p, const QRect& r) {
    if (auto* lv = dynamic_cast<TCustomEasyListview*>(&c)) lv->paintViewport(p, r);
}

// Answers IgnoreAction when the list has no widget or there is no data. Otherwise the QDrag takes
// ownership of the data. exec runs until the drag ends, offering copy or link with copy as the
// default, and the drag object is released later through the event loop.
Qt::DropAction execListDrag(TCustomEasyListview& list, std::unique_ptr<QMimeData> data,
                            const QImage& image, vcl::TPoint hotSpot) {
    QWidget* w = list.widget();
    if (!w || !data) return Qt::IgnoreAction;
    auto* drag = new QDrag(w);
    drag->setMimeData(data.release());
    if (!image.isNull()) {
        drag->setPixmap(QPixmap::fromImage(image));
        drag->setHotSpot(QPoint(hotSpot.X, hotSpot.Y));
    }
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
    drag->deleteLater();
    return action;
}

// The function-local static runs its initializer once, even when calls race, so later calls
// register nothing. The backend is static too, so the pointer handed to registerBackend stays
// valid.
void registerListBackend() {
    static const bool done = [] {
        static const ListBackend backend;
        vcl::registerBackend(TCustomEasyListview::staticClassInfo(), &backend);
        return true;
    }();
    (void)done;
}

} // namespace listview
