/*
 * Provides the Qt widget for scrolling windows. An outer widget draws a sunken frame, a viewport
 * holds the children, and two QScrollBars are placed by layoutParts. Moving a Qt bar sets the
 * matching TControlScrollBar's position. push calls layoutParts on family and bounds changes,
 * which copies the control's ranges and positions back onto the bars. container makes children go
 * into the viewport, and inputWidgets lets input reach both the outer widget and the viewport.
 */
#include "platform/vcl/scrollboxbackend.h"

#include "platform/vcl/controlwidget.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/scrollingwincontrol.h"

#include <QPainter>
#include <QScrollBar>

namespace vcl {

namespace {

class ScrollBoxWidget : public ControlWidget {
public:
    ScrollBoxWidget(std::shared_ptr<ControlLink> link, QWidget* parent)
        : ControlWidget(link, parent), viewport(new ControlWidget(link, this)),
          horz(new QScrollBar(Qt::Horizontal, this)), vert(new QScrollBar(Qt::Vertical, this)) {
        auto onMove = [link](TScrollBarKind kind, int value) {
            auto* box = dynamic_cast<TScrollingWinControl*>(link->control);
            if (!box) return;
            TControlScrollBar* bar =
                kind == TScrollBarKind::sbHorizontal ? box->HorzScrollBar() : box->VertScrollBar();
            // The position is set only when it differs, so a value the control already holds is
            // not applied twice.
            if (bar->Position() != value) guarded(box, [&] { bar->SetPosition(value); });
        };
        connect(horz, &QScrollBar::valueChanged, this,
                [onMove](int v) { onMove(TScrollBarKind::sbHorizontal, v); });
        connect(vert, &QScrollBar::valueChanged, this,
                [onMove](int v) { onMove(TScrollBarKind::sbVertical, v); });
    }

    void layoutParts(TScrollingWinControl& box) {
        const int f = box.frameExtent();
        const TRect client = box.ClientRect();
        const int sb = TScrollingWinControl::scrollBarExtent();
        const bool h = box.HorzScrollBar()->IsScrollBarVisible();
        const bool v = box.VertScrollBar()->IsScrollBarVisible();
        // The viewport covers the client area inside the frame, and the bars sit right of it and
        // below it, each scrollBarExtent thick. With frame 2 and a 200x100 client, the viewport is
        // at (2,2) and the horizontal bar at (2,102), 200 wide.
        viewport->setGeometry(f, f, client.Width(), client.Height());
        horz->setVisible(h);
        vert->setVisible(v);
        if (h) horz->setGeometry(f, f + client.Height(), client.Width(), sb);
        if (v) vert->setGeometry(f + client.Width(), f, sb, client.Height());
        for (auto [bar, sbar] :
             {std::pair{horz, box.HorzScrollBar()}, std::pair{vert, box.VertScrollBar()}}) {
            const QSignalBlocker block(bar);
            const int extent = bar == horz ? client.Width() : client.Height();
            // The Qt range is the control's range less the visible extent: a range of 500 in a
            // 200-pixel client gives 0..300, and a range that fits gives 0..0.
            bar->setRange(0, std::max(0, sbar->Range() - extent));
            bar->setPageStep(std::max(1, extent));
            bar->setSingleStep(sbar->Increment());
            bar->setValue(sbar->Position());
        }
        // paintEvent reads frame, so the update that follows redraws the border for the new style.
        frame = f;
        update();
    }

    ControlWidget* viewport;
    QScrollBar* horz;
    QScrollBar* vert;
    int frame = 0;

protected:
    void paintEvent(QPaintEvent* e) override {
        ControlWidget::paintEvent(e);
        if (frame == 0) return;
        QPainter p(this);
        const QRect r = rect();
        const QColor shadow = toQColor(clBtnShadow), light = toQColor(clBtnHighlight);
        // Shadow on the top and left edges and highlight on the bottom and right give a sunken
        // border.
        p.fillRect(QRect(0, 0, r.width(), 1), shadow);
        p.fillRect(QRect(0, 0, 1, r.height()), shadow);
        p.fillRect(QRect(0, r.height() - 1, r.width(), 1), light);
        p.fillRect(QRect(r.width() - 1, 0, 1, r.height()), light);
    }
};

} // namespace

QWidget* ScrollBoxBackend::createWidget(TControl& control, QWidget* parent) const {
    return new ScrollBoxWidget(control.link(), parent);
}

QWidget* ScrollBoxBackend::container(QWidget& widget) const {
    auto* w = dynamic_cast<ScrollBoxWidget*>(&widget);
    // Children are placed in the viewport; a widget of another type is its own container.
    return w ? static_cast<QWidget*>(w->viewport) : &widget;
}

std::vector<QWidget*> ScrollBoxBackend::inputWidgets(QWidget& widget) const {
    auto* w = dynamic_cast<ScrollBoxWidget*>(&widget);
    if (!w) return {&widget};
    return {&widget, w->viewport};
}

void ScrollBoxBackend::push(TControl& control, QWidget& widget, int aspect) const {
    auto* w = dynamic_cast<ScrollBoxWidget*>(&widget);
    auto* box = dynamic_cast<TScrollingWinControl*>(&control);
    if (w && box && (aspect == kAspectFamily || aspect == kAspectBounds)) {
        // For bounds, the outer widget is moved and sized first; both aspects then place the parts
        // again.
        if (aspect == kAspectBounds) WidgetBackend::push(control, widget, aspect);
        w->layoutParts(*box);
        return;
    }
    // The viewport covers the interior, so it takes the color as well as the outer widget.
    if (w && aspect == kAspectColor) WidgetBackend::push(control, *w->viewport, aspect);
    WidgetBackend::push(control, widget, aspect);
}

void ScrollBoxBackend::pushAll(TControl& control, QWidget& widget) const {
    WidgetBackend::pushAll(control, widget);
    // After all aspects, the parts are laid out once with the current scroll state.
    push(control, widget, kAspectFamily);
}

} // namespace vcl
