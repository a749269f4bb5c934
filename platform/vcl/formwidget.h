#pragma once
// FormWidget: the window of a form: an optional menu bar at the top and the
// client widget below it, placed by our own code. It turns the window
// system's requests (close box, moves, resizes, state changes, activation)
// and the Enter and Escape keys nobody took into calls on the form.

#include "platform/vcl/control.h"

#include <QWidget>
#include <memory>

class QMenuBar;

namespace vcl {

class ControlWidget;

class FormWidget : public QWidget {
public:
    FormWidget(std::shared_ptr<ControlLink> link, QWidget* parent);

    ControlWidget* client() const { return client_; }
    QMenuBar* menuBar() const { return menuBar_; }
    // Puts a menu bar in (nullptr takes it out).
    void setMenuBar(QMenuBar* bar);
    int menuBarHeight() const;
    // Places the menu bar and the client widget.
    void layoutParts();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TControl* control() const { return link_ ? link_->control : nullptr; }

    std::shared_ptr<ControlLink> link_;
    ControlWidget* client_;
    QMenuBar* menuBar_ = nullptr;
};

} // namespace vcl
