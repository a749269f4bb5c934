/*
 * Builds and drives the Qt widgets for list boxes and combo boxes and carries changes in both
 * directions. A list box becomes a ListBoxView whose model holds only a row count and asks the
 * control for each row's text when shown; an owner-draw delegate hands painting and measuring to
 * the control. A combo box becomes a ComboWidget filled with copies of the item strings. The push
 * functions copy control state into the widget inside a Pushing mark, and the signal handlers skip
 * any change made while that mark is set. Without the mark, every programmatic update would be
 * reported back to the control as a user action.
 */
#include "platform/vcl/listbackend.h"

#include "platform/vcl/customcombobox.h"
#include "platform/vcl/customlistbox.h"
#include "platform/vcl/eventguard.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace vcl {

namespace {

// Name of the dynamic Qt property that flags a widget as being updated from the control.
const char* const kPushing = "_kestrune_vcl_pushing";

bool pushing(const QObject* w) {
    return w->property(kPushing).toBool();
}

// Sets the flag for its lifetime and restores the earlier value, not false. In nested marks, such
// as itemInserted followed by pushListBoxSelection, the widget stays marked until the outermost
// mark ends.
class Pushing {
public:
    explicit Pushing(QObject* w) : w_(w), was_(w->property(kPushing).toBool()) {
        w_->setProperty(kPushing, true);
    }
    ~Pushing() { w_->setProperty(kPushing, was_); }

private:
    QObject* w_;
    bool was_;
};

// Paints the items of the owner-draw styles through the list box.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    // The link is read on each call. A null control, or a control that is not a list box, falls
    // back to Qt's default painting and sizing.
    OwnerDrawDelegate(std::shared_ptr<ControlLink> link, QObject* parent)
        : QStyledItemDelegate(parent), link_(std::move(link)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        auto* box = dynamic_cast<TCustomListBox*>(link_->control);
        if (!box || !box->ownerDraw()) return QStyledItemDelegate::paint(painter, option, index);
        // Converts Qt's item state into the owner-draw flags the control's drawItem expects.
        TOwnerDrawState state;
        if (option.state & QStyle::State_Selected) state.include(TOwnerDrawStateE::odSelected);
        if (option.state & QStyle::State_HasFocus) state.include(TOwnerDrawStateE::odFocused);
        if (!(option.state & QStyle::State_Enabled)) state.include(TOwnerDrawStateE::odDisabled);
        // The painter is saved and restored around the control's drawing so changes it makes to
        // pen, brush or clipping do not carry over to later rows.
        painter->save();
        guarded(box, [&] { box->drawItem(*painter, index.row(), option.rect, state); });
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        auto* box = dynamic_cast<TCustomListBox*>(link_->control);
        if (!box || !box->ownerDraw()) return QStyledItemDelegate::sizeHint(option, index);
        // height starts at ItemHeight, so that value is returned if the guarded call does not
        // assign a measured one.
        int height = box->ItemHeight();
        guarded(box, [&] { height = box->measureItem(index.row()); });
        // The width stays whatever the view offers. Only the height comes from the control.
        return QSize(option.rect.width(), height);
    }

private:
    std::shared_ptr<ControlLink> link_;
};

class ComboWidget : public QComboBox {
public:
    ComboWidget(std::shared_ptr<ControlLink> link, QWidget* parent)
        : QComboBox(parent), link_(std::move(link)) {}

    // The base call runs first, so the control is told the list is down only after it has been
    // shown.
    void showPopup() override {
        QComboBox::showPopup();
        dropped(true);
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        dropped(false);
    }

private:
    void dropped(bool down) {
        if (auto* c = dynamic_cast<TCustomComboBox*>(link_->control))
            guarded(c, [&] { c->widgetDroppedDown(down); });
    }
    std::shared_ptr<ControlLink> link_;
};

// The rows of a list box, read from the control when the view asks for
// them: a view asks only for the rows it shows, so a virtual list box of a
// million rows calls OnData for the visible ones alone. The row count is the
// model's own, changed only together with the signals that announce it.
class ListBoxModel : public QAbstractListModel {
public:
    ListBoxModel(std::shared_ptr<ControlLink> link, QObject* parent)
        : QAbstractListModel(parent), link_(std::move(link)) {}

    // A flat list: only the invisible root has children.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : rows_;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Only the display text is served. Rows at or past the model's count return an empty value
        // without calling the control.
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_) return {};
        auto* box = dynamic_cast<TCustomListBox*>(link_->control);
        if (!box) return {};
        QString text;
        guarded(box, [&] { text = box->itemText(index.row()); });
        return text;
    }

    void resetRows(int rows) {
        beginResetModel();
        // A negative count becomes 0.
        rows_ = std::max(0, rows);
        endResetModel();
    }
    void insertRow(int row) {
        // The row is clamped into 0..rows_, so inserting at 10 into three rows appends at 3.
        row = std::clamp(row, 0, rows_);
        beginInsertRows(QModelIndex(), row, row);
        ++rows_;
        endInsertRows();
    }
    void removeRow(int row) {
        // Out-of-range rows are ignored, so no remove signal is sent with bad indices.
        if (row < 0 || row >= rows_) return;
        beginRemoveRows(QModelIndex(), row, row);
        --rows_;
        endRemoveRows();
    }
    void rowChanged(int row) {
        if (row < 0 || row >= rows_) return;
        // Only announces the change. The view re-reads the text through data when it repaints.
        Q_EMIT dataChanged(index(row), index(row), {Qt::DisplayRole});
    }

private:
    std::shared_ptr<ControlLink> link_;
    int rows_ = 0;
};

// The list box's view. Typing in the virtual styles searches through the
// control's OnDataFind (its KeyPress), never through the rows: Qt's own
// search would ask OnData for every row.
class ListBoxView : public QListView {
public:
    ListBoxView(std::shared_ptr<ControlLink> link, QWidget* parent)
        : QListView(parent), link_(link), model_(new ListBoxModel(std::move(link), this)) {
        setModel(model_);
    }

    ListBoxModel* rows() const { return model_; }

    // In virtual styles, typing does no row search here.
    void keyboardSearch(const QString& search) override {
        auto* box = dynamic_cast<TCustomListBox*>(link_->control);
        if (box && box->virtualStyle()) return;
        QListView::keyboardSearch(search);
    }

private:
    std::shared_ptr<ControlLink> link_;
    ListBoxModel* model_;
};

void fillListBox(TCustomListBox& box, ListBoxView& w) {
    const Pushing mark(&w);
    // Resets only the row count. Texts are fetched lazily, so filling costs the same for any list
    // size.
    w.rows()->resetRows(box.Count());
}

void pushListBoxSelection(TCustomListBox& box, ListBoxView& w) {
    const Pushing mark(&w);
    ListBoxModel* model = w.rows();
    // n is limited to the rows the model has, so no index past its end is ever built.
    const int n = std::min(box.Count(), model->rowCount());
    QItemSelection selection;
    if (box.MultiSelect()) {
        // Runs of selected rows, so that a long list is selected in a few ranges.
        for (int i = 0; i < n;) {
            if (!box.Selected(i)) {
                ++i;
                continue;
            }
            int j = i;
            while (j + 1 < n && box.Selected(j + 1))
                ++j;
            selection.select(model->index(i), model->index(j));
            i = j + 1;
        }
    } else if (box.ItemIndex() >= 0 && box.ItemIndex() < n) {
        selection.select(model->index(box.ItemIndex()), model->index(box.ItemIndex()));
    }
    // ClearAndSelect replaces the whole widget selection, so rows the control no longer selects
    // are deselected.
    w.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves only the current row and leaves the selection just set untouched.
    if (box.ItemIndex() >= 0 && box.ItemIndex() < n)
        w.selectionModel()->setCurrentIndex(model->index(box.ItemIndex()),
                                            QItemSelectionModel::NoUpdate);
}

void listBoxSelectionChanged(const std::shared_ptr<ControlLink>& link, ListBoxView* w) {
    auto* box = dynamic_cast<TCustomListBox*>(link->control);
    // Ignores changes made while the control's own state is being pushed.
    if (!box || pushing(w)) return;
    std::vector<int> rows;
    for (const QModelIndex& i : w->selectionModel()->selectedIndexes())
        rows.push_back(i.row());
    // Sorted because selectedIndexes gives no guaranteed order. The current row is -1 when there
    // is none.
    std::sort(rows.begin(), rows.end());
    const QModelIndex current = w->selectionModel()->currentIndex();
    guarded(box,
            [&] { box->widgetSelectionChanged(current.isValid() ? current.row() : -1, rows); });
}

void fillCombo(TCustomComboBox& c, QComboBox& w) {
    const Pushing mark(&w);
    // The combo keeps its own copies of the strings, so a refill clears and re-adds every item.
    w.clear();
    for (int i = 0; i < c.Items()->Count(); ++i)
        w.addItem(c.Items()->Get(i));
}

void pushComboSelection(TCustomComboBox& c, QComboBox& w) {
    const Pushing mark(&w);
    w.setCurrentIndex(c.ItemIndex());
    if (QLineEdit* e = w.lineEdit()) {
        // The line edit has its own signal handlers and checks its own flag, so it needs a
        // separate mark.
        const Pushing markEdit(e);
        // Text is set only when it differs, since setText would otherwise move the cursor and drop
        // the selection.
        if (e->text() != c.Text()) e->setText(c.Text());
        if (c.SelLength() > 0)
            e->setSelection(c.SelStart(), c.SelLength());
        else
            e->setCursorPosition(c.SelStart());
    }
}

void comboEditSelectionChanged(const std::shared_ptr<ControlLink>& link, QLineEdit* e) {
    auto* c = dynamic_cast<TCustomComboBox*>(link->control);
    if (!c || pushing(e)) return;
    if (e->hasSelectedText())
        c->widgetSelectionChanged(e->selectionStart(), static_cast<int>(e->selectedText().size()));
    else
        c->widgetSelectionChanged(e->cursorPosition(), 0);
}

} // namespace

QWidget* ListBackend::createWidget(TControl& control, QWidget* parent) const {
    std::shared_ptr<ControlLink> link = control.link();
    if (auto* combo = dynamic_cast<TCustomComboBox*>(&control)) {
        auto* w = new ComboWidget(link, parent);
        w->setEditable(combo->editable());
        // NoInsert stops Enter in an editable combo from adding items to the widget. Items come
        // only from the control.
        w->setInsertPolicy(QComboBox::NoInsert);
        // activated is the user's pick. Picks made while pushing are not passed on.
        QObject::connect(w, qOverload<int>(&QComboBox::activated), w, [link, w](int index) {
            if (pushing(w)) return;
            if (auto* c = dynamic_cast<TCustomComboBox*>(link->control))
                guarded(c, [&] { c->widgetItemPicked(index); });
        });
        if (QLineEdit* e = w->lineEdit()) {
            // Qt emits textEdited for user edits only, not for setText, so this reports typing
            // alone.
            QObject::connect(e, &QLineEdit::textEdited, e, [link, e](const QString& text) {
                if (pushing(e)) return;
                if (auto* c = dynamic_cast<TCustomComboBox*>(link->control))
                    guarded(c, [&] { c->widgetTextEdited(text); });
            });
            // Cursor moves and selection changes both report through one handler, as start and
            // length.
            QObject::connect(e, &QLineEdit::cursorPositionChanged, e,
                             [link, e] { comboEditSelectionChanged(link, e); });
            QObject::connect(e, &QLineEdit::selectionChanged, e,
                             [link, e] { comboEditSelectionChanged(link, e); });
        }
        return w;
    }
    auto* w = new ListBoxView(link, parent);
    // The delegate and model are parented to the view and are deleted with it.
    w->setItemDelegate(new OwnerDrawDelegate(link, w));
    w->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Both selection and current-row changes send the full selection to the control.
    QObject::connect(w->selectionModel(), &QItemSelectionModel::selectionChanged, w,
                     [link, w] { listBoxSelectionChanged(link, w); });
    QObject::connect(w->selectionModel(), &QItemSelectionModel::currentChanged, w,
                     [link, w] { listBoxSelectionChanged(link, w); });
    return w;
}

std::vector<QWidget*> ListBackend::inputWidgets(QWidget& widget) const {
    // Mouse input to a list view arrives at its viewport, and typing in an editable combo arrives
    // at its line edit, so these are listed alongside the widget.
    if (auto* list = qobject_cast<QListView*>(&widget)) return {&widget, list->viewport()};
    if (auto* combo = qobject_cast<QComboBox*>(&widget); combo && combo->lineEdit())
        return {&widget, combo->lineEdit()};
    return {&widget};
}

void ListBackend::itemInserted(TControl& control, QWidget& widget, int index) const {
    if (auto* list = dynamic_cast<ListBoxView*>(&widget)) {
        auto& box = static_cast<TCustomListBox&>(control);
        const Pushing mark(list);
        list->rows()->insertRow(index);
        // Insertion shifts the rows below, so the control's selection is pushed again to match the
        // new indices.
        pushListBoxSelection(box, *list);
    } else if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
        auto& c = static_cast<TCustomComboBox&>(control);
        const Pushing mark(combo);
        combo->insertItem(index, c.Items()->Get(index));
        pushComboSelection(c, *combo);
    }
}

void ListBackend::itemDeleted(TControl& control, QWidget& widget, int index) const {
    if (auto* list = dynamic_cast<ListBoxView*>(&widget)) {
        const Pushing mark(list);
        list->rows()->removeRow(index);
        // The selection is pushed again after removal for the same reason: indices after the
        // removed row have shifted.
        pushListBoxSelection(static_cast<TCustomListBox&>(control), *list);
    } else if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
        const Pushing mark(combo);
        combo->removeItem(index);
        pushComboSelection(static_cast<TCustomComboBox&>(control), *combo);
    }
}

void ListBackend::itemChanged(TControl& control, QWidget& widget, int index) const {
    if (auto* list = dynamic_cast<ListBoxView*>(&widget)) {
        // For a list, only the row's change is signalled, and the text is re-read when the row is
        // next shown.
        list->rows()->rowChanged(index);
    } else if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
        auto& c = static_cast<TCustomComboBox&>(control);
        const Pushing mark(combo);
        combo->setItemText(index, c.Items()->Get(index));
        pushComboSelection(c, *combo);
    }
}

void ListBackend::push(TControl& control, QWidget& widget, int aspect) const {
    if (auto* list = dynamic_cast<ListBoxView*>(&widget)) {
        auto& box = static_cast<TCustomListBox&>(control);
        switch (aspect) {
        // A refill resets the row count and so drops the widget's selection, which is why the
        // selection is pushed right after.
        case kAspectItems:
            fillListBox(box, *list);
            pushListBoxSelection(box, *list);
            return;
        case kAspectListSelection:
            pushListBoxSelection(box, *list);
            return;
        case kAspectListState: {
            const Pushing mark(list);
            // A single-select box uses SingleSelection. A multi-select box uses ExtendedSelection
            // with ExtendedSelect and MultiSelection without it.
            list->setSelectionMode(!box.MultiSelect()     ? QAbstractItemView::SingleSelection
                                   : box.ExtendedSelect() ? QAbstractItemView::ExtendedSelection
                                                          : QAbstractItemView::MultiSelection);
            list->setFrameShape(box.BorderStyle() == TBorderStyle::bsNone ? QFrame::NoFrame
                                                                          : QFrame::StyledPanel);
            // Columns: the items run down and wrap into the next column.
            list->setFlow(QListView::TopToBottom);
            list->setWrapping(box.Columns() > 0);
            // Uniform sizes are kept except for lbOwnerDrawVariable, whose rows are measured one
            // by one through the delegate's sizeHint.
            list->setUniformItemSizes(box.Style() != TListBoxStyle::lbOwnerDrawVariable);
            // The row asked for, not the one the widget shows now.
            if (box.requestedTopIndex() < list->rows()->rowCount())
                list->scrollTo(list->rows()->index(box.requestedTopIndex()),
                               QAbstractItemView::PositionAtTop);
            return;
        }
        default:
            break;
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
        auto& c = static_cast<TCustomComboBox&>(control);
        switch (aspect) {
        case kAspectItems:
            fillCombo(c, *combo);
            pushComboSelection(c, *combo);
            return;
        case kAspectText:
        case kAspectListSelection:
            pushComboSelection(c, *combo);
            return;
        case kAspectListState:
            combo->setMaxVisibleItems(c.DropDownCount());
            if (QLineEdit* e = combo->lineEdit()) {
                // A MaxLength of 0 or less means no limit of its own, so the line edit gets 32767.
                e->setMaxLength(c.MaxLength() > 0 ? c.MaxLength() : 32767);
                // AutoComplete off removes the line edit's completer.
                if (!c.AutoComplete()) e->setCompleter(nullptr);
            }
            return;
        default:
            break;
        }
    }
    // Aspects not handled above, and widgets of another kind, go to the base backend.
    WidgetBackend::push(control, widget, aspect);
}

void ListBackend::pushAll(TControl& control, QWidget& widget) const {
    WidgetBackend::pushAll(control, widget);
    // State is pushed before items, so the selection mode is in place when the items' selection is
    // pushed.
    push(control, widget, kAspectListState);
    push(control, widget, kAspectItems);
}

const ListBackend* ListBackend::of(const TControl& control) {
    // nullptr when the control has no widget or its backend is not a list backend.
    return control.widgetExists() ? dynamic_cast<const ListBackend*>(&control.backend()) : nullptr;
}

int ListBackend::topIndex(QWidget& widget) const {
    auto* list = qobject_cast<QListView*>(&widget);
    if (!list) return -1;
    // indexAt takes viewport coordinates. The point 2,2 lies just inside the top-left corner of
    // the first visible row.
    const QModelIndex top = list->indexAt(QPoint(2, 2));
    return top.isValid() ? top.row() : -1;
}

int ListBackend::itemAtPos(QWidget& widget, const TPoint& pos) const {
    auto* list = qobject_cast<QListView*>(&widget);
    if (!list) return -1;
    // pos is in widget coordinates and is mapped into the viewport before the lookup.
    const QModelIndex i = list->indexAt(list->viewport()->mapFrom(list, QPoint(pos.X, pos.Y)));
    return i.isValid() ? i.row() : -1;
}

TRect ListBackend::itemRect(QWidget& widget, int index) const {
    auto* list = dynamic_cast<ListBoxView*>(&widget);
    if (!list || index < 0 || index >= list->rows()->rowCount()) return TRect{};
    const QRect r = list->visualRect(list->rows()->index(index));
    // The row rectangle comes back in viewport coordinates and is mapped back to the widget's own.
    return TRect::from(QRect(list->viewport()->mapTo(list, r.topLeft()), r.size()));
}

void ListBackend::setDroppedDown(QWidget& widget, bool down) const {
    // A list box widget is left alone.
    if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
        if (down)
            combo->showPopup();
        else
            combo->hidePopup();
    }
}

} // namespace vcl
