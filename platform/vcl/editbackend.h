#pragma once
// EditBackend: the Qt side of the edit family: QLineEdit for single-line
// edits, QPlainTextEdit for memos. The user's typing and selection come
// back to the control; the control's text, selection and settings are
// pushed in. Memo positions are converted between the widget's (one
// character per line break) and the platform's (CR LF, two).

#include "platform/vcl/control.h"
#include "platform/vcl/widgetbackend.h"

namespace vcl {

class EditBackend : public WidgetBackend {
public:
    enum : int {
        kAspectEditState = kAspectFamily + 30,
        kAspectSelection,
        kAspectLineAppended,
    };

    QWidget* createWidget(TControl& control, QWidget* parent) const override;
    void push(TControl& control, QWidget& widget, int aspect) const override;
    void pushAll(TControl& control, QWidget& widget) const override;
    std::vector<QWidget*> inputWidgets(QWidget& widget) const override;
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }
    QPalette::ColorRole textRole() const override { return QPalette::Text; }

    // The edit backend of a control whose widget exists, else nullptr.
    static const EditBackend* of(const TControl& control);
    // The read side: the widget's own undo history.
    bool canUndo(QWidget& widget) const;
    void undo(QWidget& widget) const;
    // Forgets the history and keeps the text and the caret.
    void clearUndo(QWidget& widget) const;
    void scrollCaretIntoView(QWidget& widget) const;
    // Scrolls a memo by lines (down when positive).
    void scrollLines(QWidget& widget, int lines) const;
};

} // namespace vcl
