#pragma once
// WizardWindow: what a compile-and-run needs of the main window: its
// catalogue page, its log's visibility, its four wizard buttons and actions,
// and whether it is open (a script waiting for a button gets Cancel once it
// is closed). The main window implements it.

namespace vcl {
class TCustomAction;
class TCustomForm;
} // namespace vcl

namespace host {

class WizardWindow {
public:
    virtual ~WizardWindow() = default;
    virtual void HideScriptList() = 0;
    // Shows the catalogue page again, reloaded, the selection kept.
    virtual void ShowScriptList() = 0;
    // False hides the log unless the user chose to show it.
    virtual void SetLogVisible(bool visible) = 0;
    virtual void SetButtonsState(bool cancel, bool prev, bool next, bool finish) = 0;
    // The wizard action by index: 0 Cancel, 1 Back, 2 Next, 3 Finish;
    // nullptr for any other index.
    virtual vcl::TCustomAction* GetWizardAction(int index) = 0;
    // False once the window has closed.
    virtual bool IsOpen() const = 0;
    // The form embedded wizard pages are placed on (the main window), and
    // the call that lays its client area out again once a page has come.
    virtual vcl::TCustomForm* PageHost() = 0;
    virtual void RelayoutPages() = 0;
};

// The program's main window while it exists (installed by the window
// itself); nullptr in a program without one.
WizardWindow* MainWizard();
void SetMainWizard(WizardWindow* window);

} // namespace host
