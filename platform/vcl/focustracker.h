#pragma once
// FocusTracker: follows the application's keyboard focus and tells the
// form of the newly focused control (OnExit, OnEnter, ActiveControl), and
// follows the application's activation (Application.OnActivate).

#include <QObject>

namespace vcl {

class FocusTracker : public QObject {
public:
    // Connects to the running QApplication (does nothing without one).
    FocusTracker();

private:
    void focusChanged(QWidget* old, QWidget* now);
};

} // namespace vcl
