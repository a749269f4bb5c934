/*
 * Qt widget that forwards painting to its control through the shared ControlLink and accepts every
 * mouse event so Qt does not pass it on to the parent widget.
 */
#include "platform/vcl/controlwidget.h"

#include "platform/vcl/eventguard.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace vcl {

ControlWidget::ControlWidget(std::shared_ptr<ControlLink> link, QWidget* parent)
    : QWidget(parent), link_(std::move(link)) {}

void ControlWidget::paintEvent(QPaintEvent* event) {
    TControl* c = control();
    // With no control on the link nothing is painted.
    if (!c) return;
    QPainter painter(this);
    guarded(c, [&] { c->PaintWidget(painter, event->rect()); });
}

void ControlWidget::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void ControlWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void ControlWidget::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

} // namespace vcl
