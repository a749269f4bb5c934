#pragma once
// Start-up and end of the visual layer: Application and Screen, the
// exception boundary's sink (Application.HandleException), the active-window
// provider of the runtime library (the active form's window handle), the
// owner resolvers of the message-box and file-dialog seams (window handle →
// widget), and the focus tracker.

#include "platform/rtl/activewindow.h"

class QWidget;

namespace vcl {

// Makes Application and Screen and installs the services; a second call
// does nothing. Needs a QApplication for the widget services (without one
// only the components are set up). The Qt message box and file dialogs are
// replaced by ones that resolve owners; test doubles already installed are
// kept.
void initialize();
// Frees every form still on the screen, then Screen and Application, and
// uninstalls what initialize installed.
void finalize();
bool initialized();

// The window of a window handle (a form's or a control's), or nullptr.
QWidget* widgetForWindow(rtl::WindowId id);

} // namespace vcl
