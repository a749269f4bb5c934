/*
 * Shows hint text in a frameless tooltip window with no parent. It sizes the text with the font's
 * metrics, then places and raises the widget at a screen rectangle. It remembers the cursor
 * position, so ShouldHideHint can tell when the mouse has moved.
 */
#include "platform/vcl/hintwindow.h"

#include "platform/vcl/canvas.h"
#include "platform/vcl/font.h"
#include "platform/win/gui.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>

namespace vcl {

THintWindow::THintWindow(rtl::TComponent* owner) : TCustomControl(owner) {
    TControl::SetVisible(false);
    SetColor(clInfoBk);
    Font()->SetColor(clInfoText);
}

void THintWindow::CreateWindowHandle() {
    // A hint window with a parent, or one whose widget exists, gets nothing here.
    if (Parent() || widgetExists()) return;
    CreateWidget(nullptr);
    if (QWidget* w = widget()) {
        w->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        w->setAttribute(Qt::WA_ShowWithoutActivating);
    }
}

TRect THintWindow::CalcHintRect(int maxWidth, const QString& hint) {
    if (!win::haveGui()) return TRect{};
    const QFontMetrics fm(Font()->toQFont());
    // The 100000 height lets word wrapping grow the text downward; std::max keeps the width at
    // least 1.
    const QRect r = fm.boundingRect(QRect(0, 0, std::max(1, maxWidth), 100000),
                                    Qt::TextWordWrap | Qt::AlignLeft, hint);
    // The 6 and 4 pixels match the 3- and 2-pixel text inset on each side in Paint; text measuring
    // 80x15 gives an 86x19 rect.
    return Rect(0, 0, r.width() + 6, r.height() + 4);
}

void THintWindow::ActivateHint(const TRect& r, const QString& hint) {
    SetCaption(hint);
    HandleNeeded();
    SetBounds(r.Left, r.Top, r.Width(), r.Height());
    if (QWidget* w = widget()) {
        w->setGeometry(r.toQRect());
        w->show();
        w->raise();
    }
    TControl::SetVisible(true);
    shownAt_ = TPoint::from(QCursor::pos());
    Invalidate();
}

bool THintWindow::ShouldHideHint() const {
    const TPoint now = TPoint::from(QCursor::pos());
    // Any move of the cursor, even by one pixel, counts.
    return now != shownAt_;
}

void THintWindow::ReleaseHandle() {
    TControl::SetVisible(false);
    DestroyWidget();
}

void THintWindow::Paint() {
    QPainter* p = Canvas()->painter();
    if (!p) return;
    const QRect r(0, 0, Width(), Height());
    p->fillRect(r, toQColor(Color()));
    p->setPen(toQColor(clInfoText));
    p->drawRect(r.adjusted(0, 0, -1, -1));
    p->setFont(Font()->toQFont());
    p->setPen(toQColor(Font()->Color()));
    p->drawText(r.adjusted(3, 2, -3, -2), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                Caption());
}

} // namespace vcl
