#include "platform/vtree/vtwidget.h"

#include "platform/vcl/controlwidget.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/scrollingwincontrol.h"
#include "platform/vcl/widgetbackend.h"
#include "platform/vtree/basevirtualtree.h"

#include <QScrollBar>

namespace vtree {

namespace {

class TreeWidget : public vcl::ControlWidget {
public:
    TreeWidget(std::shared_ptr<vcl::ControlLink> link, QWidget* parent)
        : vcl::ControlWidget(link, parent), vert(new QScrollBar(Qt::Vertical, this)) {
        vert->hide();
        vert->setCursor(Qt::ArrowCursor);
        connect(vert, &QScrollBar::valueChanged, this, [link](int v) {
            auto* tree = dynamic_cast<TBaseVirtualTree*>(link->control);
            if (tree && tree->scrollPosition() != v)
                vcl::guarded(tree, [&] { tree->scrollBarMoved(v); });
        });
        setFocusPolicy(Qt::StrongFocus);
    }

    void follow(TBaseVirtualTree& tree) {
        const bool shown = tree.scrollBarShown();
        const int extent = vcl::TScrollingWinControl::scrollBarExtent();
        const int top = tree.RowAreaTop();
        vert->setVisible(shown);
        if (shown) vert->setGeometry(width() - extent, top, extent, std::max(0, height() - top));
        const QSignalBlocker block(vert);
        const int page = std::max(1, tree.ClientHeight() - top);
        vert->setRange(0, tree.scrollRange());
        vert->setPageStep(page);
        vert->setSingleStep(tree.DefaultNodeHeight());
        vert->setValue(tree.scrollPosition());
    }

    QScrollBar* vert;
};

class TreeBackend : public vcl::WidgetBackend {
public:
    QWidget* createWidget(vcl::TControl& control, QWidget* parent) const override {
        return new TreeWidget(control.link(), parent);
    }
    void push(vcl::TControl& control, QWidget& widget, int aspect) const override {
        if (aspect == kAspectTreeScroll || aspect == vcl::kAspectBounds) {
            if (aspect == vcl::kAspectBounds) vcl::WidgetBackend::push(control, widget, aspect);
            auto* w = dynamic_cast<TreeWidget*>(&widget);
            auto* tree = dynamic_cast<TBaseVirtualTree*>(&control);
            if (w && tree) w->follow(*tree);
            return;
        }
        vcl::WidgetBackend::push(control, widget, aspect);
    }
    void pushAll(vcl::TControl& control, QWidget& widget) const override {
        vcl::WidgetBackend::pushAll(control, widget);
        push(control, widget, kAspectTreeScroll);
    }
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }
    QPalette::ColorRole textRole() const override { return QPalette::Text; }
};

} // namespace

void registerTreeBackend() {
    static const bool done = [] {
        static const TreeBackend backend;
        vcl::registerBackend(TBaseVirtualTree::staticClassInfo(), &backend);
        return true;
    }();
    (void)done;
}

} // namespace vtree
