/*
 * Shows a MessageBoxRequest as a modal QMessageBox. It builds the icon, buttons, default button
 * and escape button from the MB_* bits with the messagebox.cpp helpers, and answers with the ID*
 * result stored on the pressed button.
 */
#include "platform/win/qtmessagebox.h"

#include "platform/win/gui.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>

namespace win {

int QtMessageBox::show(const MessageBoxRequest& request) {
    if (!haveWidgets()) return 0;
    // resolver_ turns the owner id into a widget. With no owner, no resolver or nothing found, the
    // box has no parent.
    QWidget* owner = request.owner && resolver_ ? resolver_(request.owner) : nullptr;
    QMessageBox box(owner);
    box.setWindowTitle(request.caption);
    box.setText(request.text);
    switch (request.flags & MB_ICONMASK) {
    case MB_ICONERROR:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONWARNING:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    // MB_TOPMOST and MB_SYSTEMMODAL both only keep the box above other windows.
    if (request.flags & (MB_TOPMOST | MB_SYSTEMMODAL))
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    const int count = buttonCount(request.flags);
    const int def = defaultResult(request.flags);
    QAbstractButton* escape = nullptr;
    for (int i = 0; i < count; ++i) {
        int result = buttonResult(request.flags, i);
        QPushButton* b = box.addButton(buttonCaption(result), QMessageBox::ActionRole);
        // The result is stored on the button as a property because every button is added with
        // ActionRole, which says nothing about the answer.
        b->setProperty("ksResult", result);
        if (result == def) box.setDefaultButton(b);
        // The escape button is Cancel, or the only button of an MB_OK box.
        if (result == IDCANCEL || (count == 1 && result == IDOK)) escape = b;
    }
    // Escape and the close box answer Cancel where the box has it; a box
    // without Cancel (Yes/No, Abort/Retry/Ignore) cannot be closed that way.
    box.setEscapeButton(escape);
    // The box sizes itself to its text, which may leave its title cut.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(titleBarWidth(box.windowTitle()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // If the box closed without a clicked button, it answers with the escape button's result, or
    // with the default result when there is no escape button.
    if (!clicked) return escape ? escape->property("ksResult").toInt() : def;
    return clicked->property("ksResult").toInt();
}

} // namespace win
