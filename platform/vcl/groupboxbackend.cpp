/*
 * Builds QGroupBox widgets and sends the control's caption to the box's title; every other aspect
 * goes to the base backend.
 */
#include "platform/vcl/groupboxbackend.h"

#include <QGroupBox>

namespace vcl {

QWidget* GroupBoxBackend::createWidget(TControl&, QWidget* parent) const {
    return new QGroupBox(parent);
}

void GroupBoxBackend::push(TControl& control, QWidget& widget, int aspect) const {
    if (aspect == kAspectText) {
        if (auto* box = qobject_cast<QGroupBox*>(&widget)) box->setTitle(control.Caption());
        return;
    }
    WidgetBackend::push(control, widget, aspect);
}

} // namespace vcl
