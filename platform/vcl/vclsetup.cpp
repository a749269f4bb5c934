/*
 * Brings up and tears down the global Application, Screen and Mouse objects together with the
 * process-wide hooks of the visual layer: an exception sink forwarding to
 * Application->HandleException, an active-window provider and, when widgets exist, a focus tracker
 * and owner-resolving Qt message-box and file-dialog services. g_setup holds what initialize
 * replaced so finalize can restore it, and its presence is the initialized flag. finalize frees
 * the globals in reverse order of creation.
 */
#include "platform/vcl/vclsetup.h"

#include "platform/vcl/dragmanager.h"
#include "platform/vcl/mouse.h"
#include "platform/vcl/streamingclasses.h"

#include "platform/vcl/application.h"
#include "platform/vcl/customform.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/focustracker.h"
#include "platform/vcl/screen.h"
#include "platform/win/dropdata.h"
#include "platform/win/filedialog.h"
#include "platform/win/filedialogqt.h"
#include "platform/win/gui.h"
#include "platform/win/messagebox.h"
#include "platform/win/qtmessagebox.h"

#include <QApplication>
#include <QWidget>
#include <memory>

namespace vcl {

namespace {

// The window that should own a dialog now: the active form, else the main form.
class ActiveFormProvider : public rtl::IActiveWindowProvider {
public:
    rtl::WindowId activeWindow() const override {
        TCustomForm* f = Screen ? Screen->ActiveCustomForm() : nullptr;
        // A hidden active form falls back to the main form; 0 means no form has a window handle.
        if (!f || !f->Showing()) f = Application ? Application->mainCustomForm() : nullptr;
        if (!f || !f->HandleAllocated()) return 0;
        return f->Handle();
    }
};

struct Setup {
    ActiveFormProvider provider;
    rtl::IActiveWindowProvider* previousProvider = nullptr;
    ExceptionSink previousSink;
    std::unique_ptr<FocusTracker> tracker;
};
std::unique_ptr<Setup> g_setup;

} // namespace

QWidget* widgetForWindow(rtl::WindowId id) {
    // Zero and ids wider than 32 bits are rejected before narrowing to a Handle.
    if (id == 0 || id > 0xFFFFFFFFu) return nullptr;
    TWinControl* c = TWinControl::FindControl(static_cast<rtl::Handle>(id));
    QWidget* w = c ? c->widget() : nullptr;
    // The top-level window of the control's widget, so a control's handle resolves to its form's
    // window.
    return w ? w->window() : nullptr;
}

bool initialized() {
    return g_setup != nullptr;
}

void initialize() {
    // A second call keeps the first setup.
    if (g_setup) return;
    g_setup = std::make_unique<Setup>();
    // The drop readers' format numbers are taken once, before any drag.
    win::registerDropFormats();
    Application = new TApplication(nullptr);
    Application->setProgramOwned(true);
    Screen = new TScreen(nullptr);
    Screen->setProgramOwned(true);
    registerStreamingClasses();
    Mouse = new TMouse;
    Mouse->setProgramOwned(true);
    // The replaced sink is kept in g_setup for finalize to restore.
    g_setup->previousSink = setExceptionSink([](rtl::TObject* sender, std::exception_ptr e) {
        if (Application) Application->HandleException(sender, e);
    });
    g_setup->previousProvider = rtl::setActiveWindowProvider(&g_setup->provider);
    if (win::haveWidgets()) {
        g_setup->tracker = std::make_unique<FocusTracker>();
        // The Qt implementations learn to turn owner ids into windows;
        // another service (a test's) stays.
        if (dynamic_cast<win::QtMessageBox*>(&win::messageBoxService()))
            win::setMessageBoxService(std::make_unique<win::QtMessageBox>(widgetForWindow));
        if (dynamic_cast<win::FileDialogQt*>(&win::fileDialogService()))
            win::setFileDialogService(std::make_unique<win::FileDialogQt>(widgetForWindow));
    }
}

void finalize() {
    if (!g_setup) return;
    // Forms the program did not free go first, last made first.
    while (Screen && Screen->CustomFormCount() > 0) {
        // Last form first; RemoveForm shrinks the count each round, and forms with an owner are
        // only unlisted, not freed here.
        TCustomForm* f = Screen->CustomForms(Screen->CustomFormCount() - 1);
        Screen->RemoveForm(f);
        if (!f->Owner()) f->Free();
    }
    // Hooks are removed before the globals they reach are cleared.
    g_setup->tracker.reset();
    rtl::setActiveWindowProvider(g_setup->previousProvider);
    setExceptionSink(std::move(g_setup->previousSink));
    DragManager::cancel();
    TMouse* m = Mouse;
    // The global is cleared before Free, so code run while the object is freed finds it empty.
    Mouse = nullptr;
    m->setProgramOwned(false);
    m->Free();
    TScreen* s = Screen;
    Screen = nullptr;
    s->setProgramOwned(false);
    s->Free();
    TApplication* a = Application;
    Application = nullptr;
    a->setProgramOwned(false);
    a->Free();
    // Clearing g_setup makes initialized() false and lets initialize run again.
    g_setup.reset();
}

} // namespace vcl
