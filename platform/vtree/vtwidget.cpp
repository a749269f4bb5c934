/*
 * Connects a TBaseVirtualTree to its Qt widget. TreeBackend creates a TreeWidget that owns two
 * scroll bars, and when the tree pushes its scroll or bounds aspect, follow copies the tree's
 * ranges, positions and bar visibility onto them. A user's move on a bar goes back through
 * valueChanged to scrollBarMoved or hScrollBarMoved. execTreeDrag runs a drag from the tree's
 * widget.
 */
#include "platform/vtree/vtwidget.h"

#include "platform/vcl/controlwidget.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/scrollingwincontrol.h"
#include "platform/vcl/widgetbackend.h"
#include "platform/vtree/basevirtualtree.h"

#include <QDrag>
#include <QMimeData>
#include <QScrollBar>

namespace vtree {

namespace {

class TreeWidget : public vcl::ControlWidget {
public:
    TreeWidget(std::shared_ptr<vcl::ControlLink> link, QWidget* parent)
        : vcl::ControlWidget(link, parent), vert(new QScrollBar(Qt::Vertical, this)),
          horz(new QScrollBar(Qt::Horizontal, this)) {
        for (QScrollBar* bar : {vert, horz}) {
            bar->hide();
            bar->setCursor(Qt::ArrowCursor);
        }
        // The tree is looked up through the link on each signal, and the call is skipped when the
        // position already matches, so a value the tree set itself does not come back to it.
        connect(vert, &QScrollBar::valueChanged, this, [link](int v) {
            auto* tree = dynamic_cast<TBaseVirtualTree*>(link->control);
            if (tree && tree->scrollPosition() != v)
                vcl::guarded(tree, [&] { tree->scrollBarMoved(v); });
        });
        connect(horz, &QScrollBar::valueChanged, this, [link](int v) {
            auto* tree = dynamic_cast<TBaseVirtualTree*>(link->control);
            if (tree && tree->hScrollPosition() != v)
                vcl::guarded(tree, [&] { tree->hScrollBarMoved(v); });
        });
        setFocusPolicy(Qt::StrongFocus);
    }

    void follow(TBaseVirtualTree& tree) {
        const bool v = tree.scrollBarShown();
        const bool h = tree.hScrollBarShown();
        const int extent = vcl::TScrollingWinControl::scrollBarExtent();
        const int top = tree.RowAreaTop();
        const int bottom = height() - (h ? extent : 0);
        vert->setVisible(v);
        horz->setVisible(h);
        // The vertical bar starts below the header area and ends above the horizontal bar when
        // that one shows; std::max keeps its height from going negative in a short window.
        if (v) vert->setGeometry(width() - extent, top, extent, std::max(0, bottom - top));
        if (h) horz->setGeometry(0, height() - extent, width() - (v ? extent : 0), extent);
        {
            // Signals stay blocked while range and value are set, since a clamped or changed value
            // would otherwise call back into the tree in the middle of the update.
            const QSignalBlocker block(vert);
            vert->setRange(0, tree.scrollRange());
            vert->setPageStep(std::max(1, tree.ClientHeight() - top));
            vert->setSingleStep(tree.DefaultNodeHeight());
            vert->setValue(tree.scrollPosition());
        }
        const QSignalBlocker block(horz);
        horz->setRange(0, tree.hScrollRange());
        horz->setPageStep(std::max(1, tree.ClientWidth()));
        horz->setSingleStep(16);
        horz->setValue(tree.hScrollPosition());
    }

    QScrollBar* vert;
    QScrollBar* horz;
};

class TreeBackend : public vcl::WidgetBackend {
public:
    QWidget* createWidget(vcl::TControl& control, QWidget* parent) const override {
        return new TreeWidget(control.link(), parent);
    }
    void push(vcl::TControl& control, QWidget& widget, int aspect) const override {
        if (aspect == kAspectTreeScroll || aspect == vcl::kAspectBounds) {
            // A bounds change still gets the base handling first; then both aspects realign the
            // bars.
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
        if (auto* tree = dynamic_cast<TBaseVirtualTree*>(&control))
            widget.setAccessibleName(tree->AccessibleName());
        push(control, widget, kAspectTreeScroll);
    }
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }
    QPalette::ColorRole textRole() const override { return QPalette::Text; }
};

} // namespace

Qt::DropAction execTreeDrag(TBaseVirtualTree& tree, std::unique_ptr<QMimeData> data) {
    QWidget* w = tree.widget();
    if (!w || !data) return Qt::IgnoreAction;
    auto* drag = new QDrag(w);
    drag->setMimeData(data.release());
    // Copy is the default action and Link is offered as well; the drag is given the mime data.
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
    drag->deleteLater();
    return action;
}

void registerTreeBackend() {
    // The static initializer makes the registration happen once, however often this is called.
    static const bool done = [] {
        static const TreeBackend backend;
        vcl::registerBackend(TBaseVirtualTree::staticClassInfo(), &backend);
        return true;
    }();
    (void)done;
}

} // namespace vtree
