/*
 * Maps a TCustomForm onto a FormWidget. For a top-level form, each aspect push sets window flags,
 * title, menu bar, opacity, icon or geometry, and sizes are turned from outer form bounds into
 * client size by subtracting the frame margins. A form with a Parent is handled like a control for
 * bounds, visibility and z-order, and is turned back into a child widget. The other methods give
 * the form window state, modality, activation and frame geometry.
 */
#include "platform/vcl/formbackend.h"

#include "platform/vcl/controlwidget.h"
#include "platform/vcl/customform.h"
#include "platform/vcl/formwidget.h"
#include "platform/vcl/icon.h"
#include "platform/vcl/mainmenu.h"
#include "platform/vcl/sizeconstraints.h"

#include <QIcon>
#include <QMenuBar>
#include <QPixmap>
#include <QWindow>

namespace vcl {

QWidget* FormBackend::createWidget(TControl& control, QWidget* parent) const {
    return new FormWidget(control.link(), parent);
}

QWidget* FormBackend::container(QWidget& widget) const {
    auto* f = dynamic_cast<FormWidget*>(&widget);
    // Child controls go into the FormWidget's client area rather than into the frame widget.
    return f ? static_cast<QWidget*>(f->client()) : &widget;
}

std::vector<QWidget*> FormBackend::inputWidgets(QWidget& widget) const {
    auto* f = dynamic_cast<FormWidget*>(&widget);
    if (!f) return {&widget};
    // Both the frame and its client are filtered, so input on either reaches the form.
    return {&widget, f->client()};
}

namespace {

Qt::WindowFlags windowFlags(const TCustomForm& form) {
    Qt::WindowFlags flags = Qt::Window;
    const TFormBorderStyle bs = form.BorderStyle();
    switch (bs) {
    case TBorderStyle::bsNone:
        // A borderless form gets no title or buttons, only the stay-on-top hint when asked. The
        // return skips everything below.
        return flags | Qt::FramelessWindowHint |
               (form.FormStyle() == TFormStyle::fsStayOnTop ? Qt::WindowStaysOnTopHint
                                                            : Qt::WindowFlags());
    case TBorderStyle::bsDialog:
        flags = Qt::Dialog;
        break;
    case TBorderStyle::bsToolWindow:
    case TBorderStyle::bsSizeToolWin:
        flags = Qt::Tool;
        break;
    default:
        break;
    }
    // With CustomizeWindowHint set, only the buttons named by explicit hints appear, so each
    // border icon below adds its own hint.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    const TBorderIcons icons = form.BorderIcons();
    if (icons.has(TBorderIcon::biSystemMenu)) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        // Dialog frames have no minimise or maximise boxes on the platform.
        if (bs != TBorderStyle::bsDialog && bs != TBorderStyle::bsToolWindow &&
            bs != TBorderStyle::bsSizeToolWin) {
            if (icons.has(TBorderIcon::biMinimize)) flags |= Qt::WindowMinimizeButtonHint;
            // The maximise button needs both the icon and a bsSizeable border. Any other border
            // style drops it.
            if (icons.has(TBorderIcon::biMaximize) && bs == TBorderStyle::bsSizeable)
                flags |= Qt::WindowMaximizeButtonHint;
        }
        if (icons.has(TBorderIcon::biHelp)) flags |= Qt::WindowContextHelpButtonHint;
    }
    if (form.FormStyle() == TFormStyle::fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

bool sizeable(const TCustomForm& form) {
    return form.BorderStyle() == TBorderStyle::bsSizeable ||
           form.BorderStyle() == TBorderStyle::bsSizeToolWin;
}

} // namespace

void FormBackend::push(TControl& control, QWidget& widget, int aspect) const {
    auto& form = static_cast<TCustomForm&>(control);
    auto* fw = dynamic_cast<FormWidget*>(&widget);
    if (form.Parent()) {
        // A form inside another control is placed and shown like a control.
        switch (aspect) {
        case kAspectBounds:
        case kAspectVisible:
        case kAspectZOrder:
            WidgetBackend::push(control, widget, aspect);
            return;
        case kAspectWindowFlags:
            // Qt::Widget turns an embedded form that is still a top-level window into a child
            // widget.
            if (widget.isWindow()) widget.setWindowFlags(Qt::Widget);
            return;
        default:
            break;
        }
    }
    switch (aspect) {
    case kAspectBounds: {
        const TRect f = form.frameMargins();
        // Form Width and Height include the frame, while the widget size does not. A 400x300 form
        // with margins 8, 31, 8, 8 gets a 384x261 client; the minimum is 1.
        const int cw = std::max(1, form.Width() - f.Left - f.Right);
        const int ch = std::max(1, form.Height() - f.Top - f.Bottom);
        if (sizeable(form)) {
            TSizeConstraints* c = form.Constraints();
            // A zero constraint means no limit: 0 for the minimum and QWIDGETSIZE_MAX for the
            // maximum. Set constraints are converted to client size the same way and kept at least
            // 1.
            widget.setMinimumSize(c->MinWidth() ? std::max(1, c->MinWidth() - f.Left - f.Right) : 0,
                                  c->MinHeight() ? std::max(1, c->MinHeight() - f.Top - f.Bottom)
                                                 : 0);
            widget.setMaximumSize(
                c->MaxWidth() ? std::max(1, c->MaxWidth() - f.Left - f.Right) : QWIDGETSIZE_MAX,
                c->MaxHeight() ? std::max(1, c->MaxHeight() - f.Top - f.Bottom) : QWIDGETSIZE_MAX);
        } else {
            // A border that is not sizeable fixes the client size, so the user cannot drag it.
            widget.setFixedSize(cw, ch);
        }
        // Position and size are applied only to a normal or hidden window, so a shown minimised or
        // maximised window keeps its state.
        if (form.WindowState() == TWindowState::wsNormal || !widget.isVisible()) {
            widget.move(form.Left(), form.Top());
            widget.resize(cw, ch);
        }
        break;
    }
    case kAspectVisible:
        // The form shows and hides its window itself (OnShow, position, state).
        break;
    case kAspectText:
        widget.setWindowTitle(form.Caption());
        break;
    // Colour and cursor go to the client area, where the controls sit, rather than to the frame.
    case kAspectColor:
        if (fw) WidgetBackend::push(control, *fw->client(), aspect);
        break;
    case kAspectCursor:
        if (fw) WidgetBackend::push(control, *fw->client(), aspect);
        break;
    case kAspectZOrder:
        // A hidden window is neither raised nor activated.
        if (widget.isVisible()) {
            widget.raise();
            widget.activateWindow();
        }
        break;
    case kAspectWindowFlags: {
        const Qt::WindowFlags flags = windowFlags(form);
        // Qt hides a visible widget when its window flags change, so it is shown again. Flags are
        // reset only when they differ, which avoids that hide and show.
        if (widget.windowFlags() != flags) {
            const bool shown = widget.isVisible();
            widget.setWindowFlags(flags);
            if (shown) widget.show();
        }
        // Bounds are pushed again because the new border decides between a fixed size and
        // constrained sizes.
        push(control, widget, kAspectBounds);
        break;
    }
    case kAspectMenu:
        if (fw) {
            TMainMenu* menu = form.Menu();
            // A form without a Menu passes nullptr, which removes the menu bar.
            fw->setMenuBar(menu ? menu->createMenuBar() : nullptr);
        }
        break;
    case kAspectOpacity:
        // AlphaBlendValue in 0..255 maps to opacity 0.0..1.0; 128 gives about 0.50.
        widget.setWindowOpacity(form.AlphaBlend() ? form.AlphaBlendValue() / 255.0 : 1.0);
        break;
    case kAspectIcon: {
        TIcon* icon = form.icon_.get();
        // A missing or empty icon clears the window icon with an empty QIcon.
        widget.setWindowIcon(icon && !icon->Empty() ? QIcon(QPixmap::fromImage(icon->toImage()))
                                                    : QIcon());
        break;
    }
    default:
        WidgetBackend::push(control, widget, aspect);
        break;
    }
}

void FormBackend::pushAll(TControl& control, QWidget& widget) const {
    // Window flags go first because changing them can hide the window, and the flags push also
    // re-pushes bounds. The base pushAll then handles the shared aspects.
    push(control, widget, kAspectWindowFlags);
    push(control, widget, kAspectMenu);
    push(control, widget, kAspectOpacity);
    push(control, widget, kAspectIcon);
    WidgetBackend::pushAll(control, widget);
}

const FormBackend* FormBackend::of(const TControl& control) {
    // Returns nullptr when the control has no widget yet or its backend is not a FormBackend.
    return control.widgetExists() ? dynamic_cast<const FormBackend*>(&control.backend()) : nullptr;
}

void FormBackend::showWindow(QWidget& widget, TWindowState state) const {
    switch (state) {
    case TWindowState::wsMinimized:
        widget.showMinimized();
        break;
    case TWindowState::wsMaximized:
        widget.showMaximized();
        break;
    default:
        widget.showNormal();
        break;
    }
}

void FormBackend::setWindowState(QWidget& widget, TWindowState state) const {
    // The state of a hidden window is not applied here.
    if (widget.isVisible()) showWindow(widget, state);
}

TWindowState FormBackend::windowState(QWidget& widget) const {
    const Qt::WindowStates s = widget.windowState();
    if (s & Qt::WindowMinimized) return TWindowState::wsMinimized;
    // Full screen is reported as maximised.
    if (s & (Qt::WindowMaximized | Qt::WindowFullScreen)) return TWindowState::wsMaximized;
    return TWindowState::wsNormal;
}

void FormBackend::activate(QWidget& widget) const {
    widget.raise();
    widget.activateWindow();
}

void FormBackend::setModal(QWidget& widget, bool modal, QWidget* transientParent) const {
    widget.setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    if (!modal || !transientParent) return;
    // The dialog stays above the window it was opened from.
    widget.winId();
    transientParent->winId();
    if (QWindow* win = widget.windowHandle())
        win->setTransientParent(transientParent->windowHandle());
}

TRect FormBackend::normalGeometry(QWidget& widget) const {
    const QRect g = widget.normalGeometry();
    // An invalid normal geometry gives an empty TRect.
    return g.isValid() ? TRect::from(g) : TRect{};
}

TRect FormBackend::frameExtents(QWidget& widget) const {
    const QRect fg = widget.frameGeometry(), g = widget.geometry();
    // Each margin is the gap between the frame and client rectangles. Left and top come from the
    // origins, right and bottom from the far edges. A frame at x 100, width 416 around a client at
    // x 108, width 400 gives left 8 and right 8.
    return TRect{g.x() - fg.x(), g.y() - fg.y(), (fg.x() + fg.width()) - (g.x() + g.width()),
                 (fg.y() + fg.height()) - (g.y() + g.height())};
}

TRect FormBackend::frameBounds(QWidget& widget) const {
    return TRect::from(widget.frameGeometry());
}

int FormBackend::menuBarHeight(QWidget& widget) const {
    auto* f = dynamic_cast<FormWidget*>(&widget);
    // A widget that is not a FormWidget has no menu bar, so it reports 0.
    return f ? f->menuBarHeight() : 0;
}

} // namespace vcl
