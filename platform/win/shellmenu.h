#pragma once
// The seam of the program's own context menu for files (the system's shell
// menu does not exist here): the menu is a list of entries popped up at a
// screen point, answering the chosen entry. The program shows a QMenu;
// tests install ShellMenuDouble, which records what was offered and answers
// at once.

#include <QPoint>
#include <QStringList>
#include <QtGlobal>
#include <memory>

namespace win {

class ShellMenuPresenter {
public:
    virtual ~ShellMenuPresenter() = default;
    // Pops the entries up at pos (screen coordinates) and answers the index
    // of the chosen one, or -1 when the menu was closed without a choice.
    virtual int popup(const QStringList& entries, QPoint pos, quintptr owner) = 0;
};

// The installed presenter (the QMenu one until another is installed).
ShellMenuPresenter& shellMenuPresenter();
// Installs presenter (nullptr puts the QMenu one back) and returns the one
// it replaces.
std::unique_ptr<ShellMenuPresenter>
setShellMenuPresenter(std::unique_ptr<ShellMenuPresenter> presenter);

// A modal QMenu; -1 without a QApplication.
class QtShellMenuPresenter final : public ShellMenuPresenter {
public:
    int popup(const QStringList& entries, QPoint pos, quintptr owner) override;
};

class ShellMenuDouble final : public ShellMenuPresenter {
public:
    int popup(const QStringList& entries, QPoint pos, quintptr owner) override {
        offered = entries;
        at = pos;
        ++shown;
        (void)owner;
        return choice;
    }
    int choice = -1;
    int shown = 0;
    QStringList offered;
    QPoint at;
};

} // namespace win
