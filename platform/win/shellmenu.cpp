/*
 * Keeps the process-wide menu presenter in a function-local static that starts as the QMenu one,
 * and lets callers swap it. The QMenu presenter adds the entries in order, so the index of the
 * chosen action is the index of the entry.
 */
#include "platform/win/shellmenu.h"

#include "platform/win/gui.h"

#include <QAction>
#include <QMenu>

namespace win {

namespace {

std::unique_ptr<ShellMenuPresenter>& installedPresenter() {
    static std::unique_ptr<ShellMenuPresenter> presenter = std::make_unique<QtShellMenuPresenter>();
    return presenter;
}

} // namespace

ShellMenuPresenter& shellMenuPresenter() {
    return *installedPresenter();
}

std::unique_ptr<ShellMenuPresenter>
setShellMenuPresenter(std::unique_ptr<ShellMenuPresenter> presenter) {
    if (!presenter) presenter = std::make_unique<QtShellMenuPresenter>();
    // The swap leaves the old presenter in the argument, so returning it hands it back for later
    // restoring.
    std::swap(installedPresenter(), presenter);
    return presenter;
}

int QtShellMenuPresenter::popup(const QStringList& entries, QPoint pos, quintptr owner) {
    Q_UNUSED(owner);
    if (!haveWidgets() || entries.isEmpty()) return -1;
    QMenu menu;
    for (const QString& e : entries)
        menu.addAction(e);
    QAction* chosen = menu.exec(pos);
    return chosen ? static_cast<int>(menu.actions().indexOf(chosen)) : -1;
}

} // namespace win
