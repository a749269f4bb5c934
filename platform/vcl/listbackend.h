#pragma once
// ListBackend: the Qt side of the list family: a QListView over the control's rows for list boxes
// (with a delegate for the owner-draw styles), QComboBox for combo boxes.
// Item changes arrive one by one from the control's item list; the user's
// selection, picks and typing go back to the control.

#include "platform/vcl/control.h"
#include "platform/vcl/widgetbackend.h"

namespace vcl {

class ListBackend : public WidgetBackend {
public:
    enum : int {
        kAspectItems = kAspectFamily + 40,
        kAspectListSelection,
        kAspectListState,
    };

    QWidget* createWidget(TControl& control, QWidget* parent) const override;
    void push(TControl& control, QWidget& widget, int aspect) const override;
    void pushAll(TControl& control, QWidget& widget) const override;
    std::vector<QWidget*> inputWidgets(QWidget& widget) const override;
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }
    QPalette::ColorRole textRole() const override { return QPalette::Text; }

    // The list backend of a control whose widget exists, else nullptr.
    static const ListBackend* of(const TControl& control);

    void itemInserted(TControl& control, QWidget& widget, int index) const;
    void itemDeleted(TControl& control, QWidget& widget, int index) const;
    void itemChanged(TControl& control, QWidget& widget, int index) const;

    // The read side, for the list box's questions about what the widget shows.
    // The first item row shown (-1: none).
    int topIndex(QWidget& widget) const;
    // The item row at pos of the widget (-1: none).
    int itemAtPos(QWidget& widget, const TPoint& pos) const;
    // The item's rectangle in the widget (empty: not there).
    TRect itemRect(QWidget& widget, int index) const;
    // Opens or closes a combo box's list.
    void setDroppedDown(QWidget& widget, bool down) const;
};

} // namespace vcl
