#include "platform/vcl/buttonbackend.h"

#include "platform/vcl/button.h"
#include "platform/vcl/checkbox.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/radiobutton.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace vcl {

namespace {

// The check box asks its control for the next state instead of choosing it.
class CheckBoxWidget : public QCheckBox {
public:
    CheckBoxWidget(std::shared_ptr<ControlLink> link, QWidget* parent)
        : QCheckBox(parent), link_(std::move(link)) {}

protected:
    void nextCheckState() override {
        auto* c = link_ ? dynamic_cast<TCheckBox*>(link_->control) : nullptr;
        if (!c) return;
        guarded(c, [c] { c->Toggle(); });
        if (link_->control) link_->control->pushAspect(ButtonBackend::kAspectButtonState);
    }

private:
    std::shared_ptr<ControlLink> link_;
};

class RadioButtonWidget : public QRadioButton {
public:
    RadioButtonWidget(std::shared_ptr<ControlLink> link, QWidget* parent)
        : QRadioButton(parent), link_(std::move(link)) {
        setAutoExclusive(false);
    }

protected:
    void nextCheckState() override {
        auto* c = link_ ? dynamic_cast<TRadioButton*>(link_->control) : nullptr;
        if (!c) return;
        guarded(c, [c] { c->SetChecked(true); });
        if (link_->control) link_->control->pushAspect(ButtonBackend::kAspectButtonState);
    }

private:
    std::shared_ptr<ControlLink> link_;
};

} // namespace

QWidget* ButtonBackend::createWidget(TControl& control, QWidget* parent) const {
    if (dynamic_cast<TCheckBox*>(&control)) return new CheckBoxWidget(control.link(), parent);
    if (dynamic_cast<TRadioButton*>(&control)) return new RadioButtonWidget(control.link(), parent);
    auto* button = new QPushButton(parent);
    std::shared_ptr<ControlLink> link = control.link();
    QObject::connect(button, &QPushButton::clicked, button, [link] {
        if (TControl* c = link->control) guarded(c, [c] { c->Click(); });
    });
    return button;
}

void ButtonBackend::push(TControl& control, QWidget& widget, int aspect) const {
    auto* b = qobject_cast<QAbstractButton*>(&widget);
    if (!b) return WidgetBackend::push(control, widget, aspect);
    switch (aspect) {
    case kAspectText:
        b->setText(control.Caption());
        break;
    case kAspectButtonState:
        if (auto* c = dynamic_cast<TCheckBox*>(&control)) {
            auto* box = static_cast<QCheckBox*>(b);
            box->setTristate(c->AllowGrayed() || c->State() == TCheckBoxState::cbGrayed);
            box->setCheckState(c->State() == TCheckBoxState::cbChecked  ? Qt::Checked
                               : c->State() == TCheckBoxState::cbGrayed ? Qt::PartiallyChecked
                                                                        : Qt::Unchecked);
            box->setLayoutDirection(c->Alignment() == TAlignment::taLeftJustify ? Qt::RightToLeft
                                                                                : Qt::LeftToRight);
        } else if (auto* r = dynamic_cast<TRadioButton*>(&control)) {
            b->setChecked(r->Checked());
            b->setLayoutDirection(r->Alignment() == TAlignment::taLeftJustify ? Qt::RightToLeft
                                                                              : Qt::LeftToRight);
        } else if (auto* p = dynamic_cast<TButton*>(&control)) {
            static_cast<QPushButton*>(b)->setDefault(p->Default());
        }
        break;
    default:
        WidgetBackend::push(control, widget, aspect);
        break;
    }
}

void ButtonBackend::pushAll(TControl& control, QWidget& widget) const {
    WidgetBackend::pushAll(control, widget);
    push(control, widget, kAspectButtonState);
}

} // namespace vcl
