/*
 * Turns a menu item tree into Qt widgets. buildBar and buildMenu create a QMenuBar or QMenu, and
 * fill adds an entry for each visible child: a separator for a line, a nested QMenu for an item
 * with a submenu, and an owner-drawn entry or a plain action otherwise. setUp copies the caption,
 * state, icon, hints and shortcut text onto each action. Each action's triggered signal reaches
 * the item's Click through a weak reference, and each QMenu's aboutToShow updates the children's
 * actions, clicks the parent item and refills the entries from the tree as it then stands. popup
 * builds a parentless menu and shifts it by its alignment.
 */
#include "platform/vcl/menubuilder.h"

#include "platform/vcl/bitmap.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/menu.h"
#include "platform/vcl/menuitem.h"

#include "platform/vcl/canvas.h"
#include "platform/vcl/shortcuts.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidgetAction>

namespace vcl {

namespace {

// The image list wins when the index falls inside it. The item's bitmap is the fallback, and an
// item with neither gets an empty icon.
QIcon iconOf(TMenuItem* item) {
    if (TCustomImageList* images = item->GetImageList();
        images && item->ImageIndex() >= 0 && item->ImageIndex() < images->Count())
        return images->icon(item->ImageIndex());
    if (TBitmap* b = item->Bitmap(); !b->Empty()) {
        b->SetTransparent(true);
        // Drawing onto a cleared ARGB image keeps the bitmap's transparent parts see-through in
        // the icon.
        QImage img(b->Width(), b->Height(), QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        b->DrawOn(p, Bounds(0, 0, b->Width(), b->Height()));
        p.end();
        return QIcon(QPixmap::fromImage(img));
    }
    return QIcon();
}

void connectClick(QAction* action, TMenuItem* item) {
    // The weak reference lets an action outlive its item: a trigger after the item is freed does
    // nothing. Using the action as the context ends the connection along with the action.
    rtl::TWeak<TMenuItem> weak(item);
    QObject::connect(action, &QAction::triggered, action, [weak] {
        if (TMenuItem* i = weak.get()) guarded(i, [i] { i->Click(); });
    });
}

void setUp(QAction* action, TMenuItem* item) {
    action->setText(item->Caption());
    action->setEnabled(item->Enabled());
    // Radio and auto-check items are checkable even while unchecked, so Qt can show a check once
    // one is set.
    action->setCheckable(item->Checked() || item->RadioItem() || item->AutoCheck());
    action->setChecked(item->Checked());
    action->setIcon(iconOf(item));
    action->setStatusTip(GetLongHint(item->Hint()));
    action->setToolTip(GetShortHint(item->Hint()));
    // Shown next to the caption; the form runs the shortcut itself.
    action->setShortcut(toKeySequence(item->ShortCut()));
    // With a widget context, Qt does not fire the shortcut from the window, so the key runs only
    // through the form.
    action->setShortcutContext(Qt::WidgetShortcut);
    if (item->Default()) {
        QFont f = action->font();
        f.setBold(true);
        action->setFont(f);
    }
}

// An owner-drawn entry: its item's handlers paint it on a lent canvas
// (OnAdvancedDrawItem first, else OnDrawItem, else the caption as plain text)
// and OnMeasureItem gives its size. Choosing it runs the action as any entry.
class OwnerDrawnEntry final : public QWidget {
public:
    OwnerDrawnEntry(TMenuItem* item, QWidgetAction* action)
        : item_(item), action_(action), canvas_(std::make_unique<TCanvas>()) {
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
        // The default size is the caption width plus 8 on each side, by the larger of the text
        // height plus 4 and 19. A caption 60 wide with text 15 high gives 76x19. OnMeasureItem may
        // change both values, and negative results become 0.
        int width = canvas_->TextWidth(StripHotkey(item->Caption())) + 2 * kMargin;
        int height = std::max(canvas_->TextHeight(QStringLiteral("Wg")) + 4, kMinHeight);
        guarded(item, [&] {
            if (item->OnMeasureItem()) item->OnMeasureItem()(item, canvas_.get(), width, height);
        });
        size_ = QSize(std::max(0, width), std::max(0, height));
        setFixedSize(size_);
    }
    QSize sizeHint() const override { return size_; }

protected:
    void paintEvent(QPaintEvent*) override {
        TMenuItem* item = item_.get();
        if (!item) return;
        QPainter painter(this);
        canvas_->beginPaint(&painter, rect());
        const TRect r = Rect(0, 0, width(), height());
        // The entry counts as selected when it is hovered or when keyboard navigation has made its
        // action the menu's active one.
        const bool selected = underMouse() || (menu() && menu()->activeAction() == action_);
        TOwnerDrawState state;
        if (selected) state.include(TOwnerDrawStateE::odSelected);
        if (!item->Enabled()) state.include(TOwnerDrawStateE::odDisabled);
        if (!item->Enabled()) state.include(TOwnerDrawStateE::odGrayed);
        if (item->Checked()) state.include(TOwnerDrawStateE::odChecked);
        if (item->Default()) state.include(TOwnerDrawStateE::odDefault);
        guarded(item, [&] {
            if (item->OnAdvancedDrawItem())
                item->OnAdvancedDrawItem()(item, canvas_.get(), r, state);
            else if (item->OnDrawItem())
                item->OnDrawItem()(item, canvas_.get(), r, selected);
            else
                drawPlain(item, r, selected);
        });
        canvas_->endPaint();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        TMenuItem* item = item_.get();
        // Only a left-button release on an enabled item that still exists chooses the entry.
        if (e->button() != Qt::LeftButton || !item || !item->Enabled()) return;
        // Close the whole menu chain first, as choosing an entry does.
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* m = qobject_cast<QMenu*>(w)) m->hide();
        action_->trigger();
    }
    // Hovering changes the selected look, so both entering and leaving repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    static constexpr int kMargin = 8;
    static constexpr int kMinHeight = 19;
    QMenu* menu() const { return qobject_cast<QMenu*>(parentWidget()); }
    void drawPlain(TMenuItem* item, const TRect& r, bool selected) {
        canvas_->Brush()->SetColor(selected ? clHighlight : clMenu);
        canvas_->FillRect(r);
        canvas_->Brush()->SetStyle(TBrushStyle::bsClear);
        canvas_->Font()->SetColor(selected ? clHighlightText : clMenuText);
        canvas_->TextOut(kMargin, (r.Height() - canvas_->TextHeight(item->Caption())) / 2,
                         StripHotkey(item->Caption()));
    }

    rtl::TWeak<TMenuItem> item_;
    QWidgetAction* action_;
    std::unique_ptr<TCanvas> canvas_;
    QSize size_;
};

bool isOwnerDrawn(TMenuItem* item) {
    // Draw handlers on the item, or OwnerDraw on its menu, make the entry owner-drawn.
    if (item->OnDrawItem() || item->OnAdvancedDrawItem()) return true;
    TMenu* menu = item->GetParentMenu();
    return menu && menu->OwnerDraw();
}

void connectOpen(QMenu* qmenu, TMenuItem* item) {
    rtl::TWeak<TMenuItem> weak(item);
    QPointer<QMenu> guard(qmenu);
    // A QPointer tracks the QMenu and a weak reference tracks the item, since the handlers may
    // free either one before the refill.
    QObject::connect(qmenu, &QMenu::aboutToShow, qmenu, [weak, guard] {
        TMenuItem* i = weak.get();
        if (!i || !guard) return;
        guarded(i, [&] {
            for (int k = 0; k < i->Count(); ++k)
                i->Items(k)->InitiateAction();
            // The platform runs a submenu's parent item when the submenu opens.
            if (i->Parent()) i->Click();
        });
        // Both are checked again because InitiateAction or Click may have freed the item or the
        // menu. The refill then shows any captions, states or children those handlers changed.
        if (TMenuItem* again = weak.get(); again && guard) MenuBuilder::fill(guard, again);
    });
}

} // namespace

void MenuBuilder::fill(QMenu* qmenu, TMenuItem* item) {
    qmenu->clear();
    // There is one slot per GroupIndex value; the index is 8-bit, so 0 to 255 always fits. Groups
    // are made per fill call, so radio exclusion never spans submenus.
    std::vector<QActionGroup*> groups(256, nullptr);
    for (int k = 0; k < item->Count(); ++k) {
        TMenuItem* child = item->Items(k);
        if (!child->Visible()) continue;
        if (child->IsLine()) {
            qmenu->addSeparator();
            continue;
        }
        // An item with children becomes a nested QMenu with its own aboutToShow refresh, not a
        // clickable action.
        if (child->Count() > 0) {
            QMenu* sub = buildMenu(child, qmenu);
            sub->setTitle(child->Caption());
            sub->setIcon(iconOf(child));
            sub->setEnabled(child->Enabled());
            qmenu->addMenu(sub);
            continue;
        }
        QAction* action = nullptr;
        if (isOwnerDrawn(child)) {
            auto* drawn = new QWidgetAction(qmenu);
            drawn->setDefaultWidget(new OwnerDrawnEntry(child, drawn));
            qmenu->addAction(drawn);
            action = drawn;
        } else {
            action = qmenu->addAction(QString());
        }
        setUp(action, child);
        if (child->RadioItem()) {
            QActionGroup*& g = groups[child->GroupIndex()];
            if (!g) {
                g = new QActionGroup(qmenu);
                // ExclusiveOptional allows a checked radio entry to be unchecked, leaving none in
                // the group checked, as items allow.
                g->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
            }
            g->addAction(action);
        }
        connectClick(action, child);
    }
}

QMenu* MenuBuilder::buildMenu(TMenuItem* item, QWidget* parent) {
    auto* qmenu = new QMenu(parent);
    fill(qmenu, item);
    connectOpen(qmenu, item);
    return qmenu;
}

QMenuBar* MenuBuilder::buildBar(TMenu* menu) {
    auto* bar = new QMenuBar();
    TMenuItem* root = menu->Items();
    for (int k = 0; k < root->Count(); ++k) {
        TMenuItem* top = root->Items(k);
        // On the bar, lines are dropped instead of becoming separators, and hidden top items leave
        // no entry.
        if (!top->Visible() || top->IsLine()) continue;
        if (top->Count() > 0) {
            QMenu* sub = buildMenu(top, bar);
            sub->setTitle(top->Caption());
            sub->setEnabled(top->Enabled());
            bar->addMenu(sub);
        } else {
            QAction* action = bar->addAction(QString());
            setUp(action, top);
            connectClick(action, top);
        }
    }
    return bar;
}

QObject* MenuBuilder::popup(TMenuItem* item, TPoint at, TPopupAlignment alignment) {
    // Not deleted when it closes: the choice that closes it runs its item
    // from inside the menu's mouse handler, and an item that opens a modal
    // window runs the program's loop there, which would free the menu under
    // the handler. The pop-up menu frees it at its next Popup or its end.
    QMenu* menu = buildMenu(item, nullptr);
    int left = at.X;
    const int width = menu->sizeHint().width();
    // For a menu 120 wide shown at x 500, paRight puts its left edge at 380 and paCenter at 440;
    // other alignments leave it at 500.
    if (alignment == TPopupAlignment::paRight) left -= width;
    if (alignment == TPopupAlignment::paCenter) left -= width / 2;
    menu->popup(QPoint(left, at.Y));
    return menu;
}

QMenu* TPopupMenu::shownMenu() const {
    auto* menu = qobject_cast<QMenu*>(shown_.data());
    // A menu that exists but has closed counts as none.
    return menu && menu->isVisible() ? menu : nullptr;
}

} // namespace vcl
