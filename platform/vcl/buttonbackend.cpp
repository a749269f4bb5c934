/*
 * Builds and updates the Qt widgets behind the button family. createWidget picks a check box,
 * radio button or push button by the control's type; the first two ask the control for their next
 * state, and the push button forwards clicks to the control's Click, each call wrapped in guarded.
 * push copies the caption, check state, alignment, word wrap or default flag into the widget. Each
 * widget holds the control's shared link, so a click while the link has no control does nothing.
 */
#include "platform/vcl/buttonbackend.h"

#include "platform/vcl/button.h"
#include "platform/vcl/checkbox.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/radiobutton.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <type_traits>

namespace vcl {

namespace {

// Qt draws a check box's or radio button's text on one line; with WordWrap
// set the box is drawn here: the style's indicator, then the text wrapped
// within the room beside it, centred in the height as the platform does.
template <class Base>
void paintWrapped(Base& button, QStyle::PrimitiveElement indicator,
                  QStyle::SubElement indicatorRect, QStyle::SubElement contentsRect) {
    QStylePainter p(&button);
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    if (button.isChecked()) option.state |= QStyle::State_On;
    if constexpr (std::is_same_v<Base, QCheckBox>)
        if (button.checkState() == Qt::PartiallyChecked) option.state |= QStyle::State_NoChange;
    if (!button.isChecked()) option.state |= QStyle::State_Off;
    if (button.isDown()) option.state |= QStyle::State_Sunken;
    // The indicator is drawn with a copy of the option whose rect is the style's indicator area;
    // the text gets the contents area.
    QStyleOptionButton box = option;
    box.rect = button.style()->subElementRect(indicatorRect, &option, &button);
    p.drawPrimitive(indicator, box);
    const QRect text = button.style()->subElementRect(contentsRect, &option, &button);
    // The pen follows the enabled state, so a disabled box's text takes the palette's disabled
    // colour.
    p.setPen(button.palette().color(button.isEnabled() ? QPalette::Active : QPalette::Disabled,
                                    QPalette::WindowText));
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
               option.text);
    // The focus frame fits the wrapped text's bounding box, found with the same flags, not the
    // whole contents area.
    if (button.hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(&button);
        focus.rect = p.boundingRect(
            text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
            option.text);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

// The check box asks its control for the next state instead of choosing it.
class CheckBoxWidget : public QCheckBox {
public:
    CheckBoxWidget(std::shared_ptr<ControlLink> link, QWidget* parent)
        : QCheckBox(parent), link_(std::move(link)) {}
    // Set by push when the control's WordWrap differs; it switches painting to paintWrapped.
    bool wrap = false;

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!wrap) return QCheckBox::paintEvent(event);
        paintWrapped<QCheckBox>(*this, QStyle::PE_IndicatorCheckBox, QStyle::SE_CheckBoxIndicator,
                                QStyle::SE_CheckBoxContents);
    }
    // Qt calls this for a user's click instead of flipping the state itself: the control's Toggle
    // picks the next state, then the state is pushed back so the widget shows what the control
    // chose. The link is read again after Toggle, so if it no longer has a control nothing is
    // pushed.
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
        // Qt's own exclusivity is off, so checking is left to the control's SetChecked.
        setAutoExclusive(false);
    }
    bool wrap = false;

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!wrap) return QRadioButton::paintEvent(event);
        paintWrapped<QRadioButton>(*this, QStyle::PE_IndicatorRadioButton,
                                   QStyle::SE_RadioButtonIndicator, QStyle::SE_RadioButtonContents);
    }
    void nextCheckState() override {
        auto* c = link_ ? dynamic_cast<TRadioButton*>(link_->control) : nullptr;
        if (!c) return;
        // A click only ever checks, so clicking a checked radio button leaves it checked.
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
    // The lambda holds the shared link, not the control, so a click while the link has no control
    // does nothing.
    QObject::connect(button, &QPushButton::clicked, button, [link] {
        if (TControl* c = link->control) guarded(c, [c] { c->Click(); });
    });
    return button;
}

void ButtonBackend::push(TControl& control, QWidget& widget, int aspect) const {
    auto* b = qobject_cast<QAbstractButton*>(&widget);
    // Widgets that are not buttons get only the base's handling.
    if (!b) return WidgetBackend::push(control, widget, aspect);
    switch (aspect) {
    case kAspectText:
        b->setText(control.Caption());
        break;
    case kAspectButtonState:
        if (auto* c = dynamic_cast<TCheckBox*>(&control)) {
            auto* box = static_cast<QCheckBox*>(b);
            // Tristate is also turned on for a grayed state when AllowGrayed is off, so Qt can
            // show the partial mark.
            box->setTristate(c->AllowGrayed() || c->State() == TCheckBoxState::cbGrayed);
            box->setCheckState(c->State() == TCheckBoxState::cbChecked  ? Qt::Checked
                               : c->State() == TCheckBoxState::cbGrayed ? Qt::PartiallyChecked
                                                                        : Qt::Unchecked);
            // taLeftJustify puts the text left of the mark, which is done by reversing the layout
            // direction.
            box->setLayoutDirection(c->Alignment() == TAlignment::taLeftJustify ? Qt::RightToLeft
                                                                                : Qt::LeftToRight);
            // Only widgets made here carry the wrap flag, and they are repainted only when it
            // changes.
            if (auto* w = dynamic_cast<CheckBoxWidget*>(box); w && w->wrap != c->WordWrap()) {
                w->wrap = c->WordWrap();
                w->update();
            }
        } else if (auto* r = dynamic_cast<TRadioButton*>(&control)) {
            b->setChecked(r->Checked());
            b->setLayoutDirection(r->Alignment() == TAlignment::taLeftJustify ? Qt::RightToLeft
                                                                              : Qt::LeftToRight);
            if (auto* w = dynamic_cast<RadioButtonWidget*>(b); w && w->wrap != r->WordWrap()) {
                w->wrap = r->WordWrap();
                w->update();
            }
        } else if (auto* p = dynamic_cast<TButton*>(&control)) {
            // For a push button, only the Default flag is pushed; Qt draws that button as the
            // default one.
            static_cast<QPushButton*>(b)->setDefault(p->Default());
        }
        break;
    default:
        WidgetBackend::push(control, widget, aspect);
        break;
    }
}

void ButtonBackend::pushAll(TControl& control, QWidget& widget) const {
    // The button state is sent on top of the base's full update.
    WidgetBackend::pushAll(control, widget);
    push(control, widget, kAspectButtonState);
}

} // namespace vcl
