#pragma once
// ControlWidget: the plain widget of controls that draw themselves (panels,
// labels, custom and graphic controls, a form's client area). It keeps the
// mouse input it gets (so it does not reach the parent's control as well)
// and paints through the control's PaintWidget.

#include "platform/vcl/control.h"

#include <QWidget>
#include <memory>

namespace vcl {

class ControlWidget : public QWidget {
public:
    ControlWidget(std::shared_ptr<ControlLink> link, QWidget* parent);

    TControl* control() const { return link_ ? link_->control : nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<ControlLink> link_;
};

} // namespace vcl
