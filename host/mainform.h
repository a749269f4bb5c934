#pragma once
// TMain: the program's main window and the frame of the wizard. Its client
// area shows either the script catalogue or the pages a running script
// builds; below them the log (hidden until needed) and the button row:
// "Дополнительно" on the left, Cancel, Back, Next and Finish on the right.
// The wizard buttons only post WM_WIZARD_BUTTON to the window; its handler
// starts the selected script (Next on the catalogue page) or hands the code
// to the running script (PressButton).
//
// Scripts see the window as MainForm. Their view of its components is a
// set of references of its own (ScriptComponent): a script that assigns one
// replaces that reference only, never what the window itself works with.

#include "host/basicform.h"
#include "host/wizardwindow.h"

#include "platform/rtl/object.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

namespace vcl {
class TAction;
class TActionList;
class TButton;
class TLabel;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TTimer;
} // namespace vcl

namespace host {

class MinimizeWatcher;
class TData;
class TScriptList;
class TScriptLog;

// The wizard buttons' message: WParam the button code (0 Cancel, 1 Back,
// 2 Next, 3 Finish), LParam 0. Not declared to scripts.
inline constexpr std::uint32_t WM_WIZARD_BUTTON = 0x81A9;

// What the main window asks of services that other parts of the program
// provide (the tray, the home page, the dialogs, the update check). An unset
// service leaves its action disabled.
class TMain;

struct TMainServices {
    std::function<void()> ApplyTraySettings;           // every time the window shows
    std::function<void()> HideToTray;                  // ActHideToTray
    std::function<void()> MinimizeToTrayIfSet;         // after a system minimise
    std::function<void()> OpenHomePage;                // ActHomePage
    std::function<void()> ShowSettingsDialog;          // ActSettings
    std::function<void()> ShowAboutDialog;             // ActAbout
    std::function<void(const QString& page)> ShowHelp; // ActHelp
    std::function<void()> ShowUpdateDialog;            // ActCheckUpdates
    // The update check at start-up, once the window is made.
    std::function<void(TMain& main)> StartUpdateCheck;
    // Asks the script editor to close its tabs, last to first, asking about
    // each changed file; false when the user refused (the window stays
    // open). Unset: there is no editor with tabs.
    std::function<bool()> CloseEditorTabs;
};

class TMain : public TBasicForm, public WizardWindow {
    KS_RTL_CLASS(TMain, "TMain", TBasicForm)
public:
    // The component references scripts see, in their declaration order.
    enum Component : int {
        cActions,
        cActCancel,
        cActPrev,
        cActNext,
        cActFinish,
        cActAbout,
        cActScriptEdit,
        cActScriptExecute,
        cMenuScriptExecute,
        cMenuScriptEdit,
        cActScriptRefresh,
        cMenuSeparator,
        cMenuScriptRefresh,
        cTimer,
        cMenuAdditional,
        cMenuAbout,
        cActHomePage,
        cActShowLog,
        cActSettings,
        cMenuHomePage,
        cMenuSettings,
        cMenuShowLog,
        cMenuSeparatorBottom,
        cPanelButtons,
        cAdditional,
        cPanelBottom,
        cActShowCodeEditor,
        cMenuShowCodeEditor,
        cMenuSeparatorTop,
        cActScriptShowOptions,
        cMenuScriptShowOptions,
        kComponentCount
    };

    // Builds the window on the data module (its folders, command line,
    // image list and runs); installs itself as the data module's main
    // window, its log as the main log, and as MainWizard().
    explicit TMain(TData& data, TMainServices services = {}, rtl::TComponent* owner = nullptr);
    ~TMain() override;

    // WizardWindow.
    void HideScriptList() override;
    void ShowScriptList() override;
    void SetLogVisible(bool visible) override;
    void SetButtonsState(bool CancelEnabled, bool PrevEnabled, bool NextEnabled,
                         bool FinishEnabled) override;
    vcl::TCustomAction* GetWizardAction(int index) override;
    bool IsOpen() const override { return open_; }
    vcl::TCustomForm* PageHost() override { return this; }
    void RelayoutPages() override;

    bool LogVisible() const;
    bool ShowLogChoice() const noexcept { return showLogChoice_; }
    // Runs the catalogue's selected script when the program meets its
    // version; else the version message box.
    void RunSelectedScript();
    // True while a script started from this window runs.
    bool Running() const noexcept { return running_; }

    // The options unit of a script: its folder + "Options.ksu", else its
    // folder + its name + "/Options.ksu"; empty when neither exists.
    static QString GetScriptOptionsFile(const QString& scriptFile);

    TScriptList* ScriptList() const noexcept { return scriptList_; }
    TScriptLog* ScriptLog() const noexcept { return log_; }
    vcl::TLabel* ListCaption() const noexcept { return caption_; }
    TData& Data() const noexcept { return data_; }
    TMainServices& Services() noexcept { return services_; }

    // The window's own components.
    vcl::TActionList* Actions() const noexcept { return actions_; }
    vcl::TAction* Action(Component c) const;
    vcl::TAction* ActHideToTray() const noexcept { return actHideToTray_; }
    vcl::TAction* ActHelp() const noexcept { return actHelp_; }
    vcl::TAction* ActCheckUpdates() const noexcept { return actCheckUpdates_; }
    vcl::TPopupMenu* MenuScriptList() const noexcept { return menuScriptList_; }
    vcl::TPopupMenu* MenuAdditional() const noexcept { return menuAdditional_; }
    vcl::TTimer* Timer() const noexcept { return timer_; }
    vcl::TPanel* PanelBottom() const noexcept { return panelBottom_; }
    vcl::TPanel* PanelButtons() const noexcept { return panelButtons_; }
    vcl::TButton* Additional() const noexcept { return additional_; }
    // The buttons bound to the four wizard actions, by code.
    vcl::TButton* WizardButton(int code) const;

    // The script view of the components: reads answer the reference last
    // assigned (the component itself at first; nil once it is freed);
    // writes change that reference only.
    rtl::TObject* ScriptComponent(int c) const;
    void SetScriptComponent(int c, rtl::TObject* value);
    static const char* ComponentName(int c);

    // The window's handlers, by the names scripts call them.
    void FormClose(rtl::TObject* Sender, vcl::TCloseAction& Action);
    void FormShow(rtl::TObject* Sender);
    void FormResize(rtl::TObject* Sender);
    void ActAboutExecute(rtl::TObject* Sender);
    void ActScriptExecuteUpdate(rtl::TObject* Sender);
    void ActScriptExecuteExecute(rtl::TObject* Sender);
    void ActScriptEditUpdate(rtl::TObject* Sender);
    void ActScriptEditExecute(rtl::TObject* Sender);
    void ScriptLogCriticalMessageAdded(rtl::TObject* Sender);
    void ActScriptRefreshUpdate(rtl::TObject* Sender);
    void ActScriptRefreshExecute(rtl::TObject* Sender);
    void TimerTimer(rtl::TObject* Sender);
    void AdditionalClick(rtl::TObject* Sender);
    void ActShowLogUpdate(rtl::TObject* Sender);
    void ActShowLogExecute(rtl::TObject* Sender);
    void ActSettingsExecute(rtl::TObject* Sender);
    void ActHomePageExecute(rtl::TObject* Sender);
    void ActShowCodeEditorExecute(rtl::TObject* Sender);
    void ActScriptShowOptionsUpdate(rtl::TObject* Sender);
    void ActScriptShowOptionsExecute(rtl::TObject* Sender);
    void ActHideToTrayExecute(rtl::TObject* Sender);
    void ActHelpExecute(rtl::TObject* Sender);
    void ActCheckUpdatesExecute(rtl::TObject* Sender);
    void WizardActionExecute(rtl::TObject* Sender);

    bool CloseQuery() override;
    std::int32_t Perform(std::uint32_t msg, std::int32_t wParam, std::int32_t lParam) override;

protected:
    void DoShow() override;
    void DoClose(vcl::TCloseAction& action) override;
    void Resize() override;

private:
    void buildActions();
    void buildMenus();
    void buildPanels();
    void handleWizardButton(int code);
    void watchMinimize();
    bool catalogueShown() const;
    bool isActiveForm() const;

    TData& data_;
    TMainServices services_;
    TScriptList* scriptList_ = nullptr;
    TScriptLog* log_ = nullptr;
    vcl::TLabel* caption_ = nullptr;
    bool showLogChoice_ = false;
    bool open_ = true;
    bool running_ = false;

    vcl::TActionList* actions_ = nullptr;
    std::array<vcl::TAction*, kComponentCount> ownActions_{}; // by Component, null for others
    vcl::TAction* actHideToTray_ = nullptr;
    vcl::TAction* actHelp_ = nullptr;
    vcl::TAction* actCheckUpdates_ = nullptr;
    vcl::TPopupMenu* menuScriptList_ = nullptr;
    vcl::TPopupMenu* menuAdditional_ = nullptr;
    vcl::TTimer* timer_ = nullptr;
    vcl::TPanel* panelBottom_ = nullptr;
    vcl::TPanel* panelButtons_ = nullptr;
    vcl::TButton* additional_ = nullptr;
    std::array<vcl::TButton*, 4> wizardButtons_{};
    std::array<rtl::TWeak<rtl::TObject>, kComponentCount> scriptRefs_;
    MinimizeWatcher* minimizeWatcher_ = nullptr; // owned by the window's widget
};

} // namespace host
