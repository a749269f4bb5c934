#include "platform/vcl/menubuilder.h"

#include "platform/vcl/bitmap.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/menu.h"
#include "platform/vcl/menuitem.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

namespace vcl {

namespace {

QIcon iconOf(TMenuItem* item) {
    if (TCustomImageList* images = item->GetImageList();
        images && item->ImageIndex() >= 0 && item->ImageIndex() < images->Count())
        return images->icon(item->ImageIndex());
    if (TBitmap* b = item->Bitmap(); !b->Empty()) {
        b->SetTransparent(true);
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
    rtl::TWeak<TMenuItem> weak(item);
    QObject::connect(action, &QAction::triggered, action, [weak] {
        if (TMenuItem* i = weak.get()) guarded(i, [i] { i->Click(); });
    });
}

void setUp(QAction* action, TMenuItem* item) {
    action->setText(item->Caption());
    action->setEnabled(item->Enabled());
    action->setCheckable(item->Checked() || item->RadioItem() || item->AutoCheck());
    action->setChecked(item->Checked());
    action->setIcon(iconOf(item));
    action->setStatusTip(GetLongHint(item->Hint()));
    action->setToolTip(GetShortHint(item->Hint()));
    // Shown next to the caption; the form runs the shortcut itself.
    action->setShortcut(toKeySequence(item->ShortCut()));
    action->setShortcutContext(Qt::WidgetShortcut);
    if (item->Default()) {
        QFont f = action->font();
        f.setBold(true);
        action->setFont(f);
    }
}

void connectOpen(QMenu* qmenu, TMenuItem* item) {
    rtl::TWeak<TMenuItem> weak(item);
    QPointer<QMenu> guard(qmenu);
    QObject::connect(qmenu, &QMenu::aboutToShow, qmenu, [weak, guard] {
        TMenuItem* i = weak.get();
        if (!i || !guard) return;
        guarded(i, [&] {
            for (int k = 0; k < i->Count(); ++k)
                i->Items(k)->InitiateAction();
            // The platform runs a submenu's parent item when the submenu opens.
            if (i->Parent()) i->Click();
        });
        if (TMenuItem* again = weak.get(); again && guard) MenuBuilder::fill(guard, again);
    });
}

} // namespace

void MenuBuilder::fill(QMenu* qmenu, TMenuItem* item) {
    qmenu->clear();
    std::vector<QActionGroup*> groups(256, nullptr);
    for (int k = 0; k < item->Count(); ++k) {
        TMenuItem* child = item->Items(k);
        if (!child->Visible()) continue;
        if (child->IsLine()) {
            qmenu->addSeparator();
            continue;
        }
        if (child->Count() > 0) {
            QMenu* sub = buildMenu(child, qmenu);
            sub->setTitle(child->Caption());
            sub->setIcon(iconOf(child));
            sub->setEnabled(child->Enabled());
            qmenu->addMenu(sub);
            continue;
        }
        QAction* action = qmenu->addAction(QString());
        setUp(action, child);
        if (child->RadioItem()) {
            QActionGroup*& g = groups[child->GroupIndex()];
            if (!g) {
                g = new QActionGroup(qmenu);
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

} // namespace vcl
