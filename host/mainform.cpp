/*
 * Implements the main window: the constructor builds the actions, then the menus and panels bound
 * to them, then the timer and the log, and restores the saved placement, which the destructor
 * saves again. Each component it creates is also stored in scriptRefs_ by its Component index,
 * which is the view scripts read and may reassign. Each of the four wizard actions posts
 * WM_WIZARD_BUTTON with its Tag as the code. Perform routes that message to handleWizardButton. On
 * the catalogue page that handler runs or edits the selected script; in every other case it calls
 * PressButton with the code. Optional hooks in services_ drive the tray, dialog and update
 * actions.
 */
#include "host/mainform.h"

#include "host/animationnotice.h"

#include "host/appservices.h"
#include "host/data.h"
#include "host/minimizewatcher.h"
#include "host/pressedbutton.h"
#include "host/scriptlist.h"
#include "host/scriptlogcontrol.h"

#include "codelib/fileroutines.h"
#include "codelib/formplacement.h"
#include "codelib/formplacementadapter.h"
#include "codelib/msgbox.h"
#include "codelib/pathnames.h"
#include "codelib/product.h"
#include "codelib/settings.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/font.h"
#include "platform/vcl/label.h"
#include "platform/vcl/margins.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/mouse.h"
#include "platform/vcl/padding.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/shortcutlist.h"
#include "platform/vcl/shortcuts.h"
#include "platform/vcl/sizeconstraints.h"
#include "platform/vcl/timer.h"
#include "platform/win/keyboardstate.h"
#include "platform/win/messagebox.h"
#include "platform/win/messages.h"

#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace host {

namespace {

// The entries must stay in the Component enum's order, because ComponentName returns
// kComponentNames[c] for index c. A name left out would leave the last entry as a null pointer.
constexpr const char* kComponentNames[TMain::kComponentCount] = {
    "Actions",
    "ActCancel",
    "ActPrev",
    "ActNext",
    "ActFinish",
    "ActAbout",
    "ActScriptEdit",
    "ActScriptExecute",
    "MenuScriptExecute",
    "MenuScriptEdit",
    "ActScriptRefresh",
    "MenuSeparator",
    "MenuScriptRefresh",
    "Timer",
    "MenuAdditional",
    "MenuAbout",
    "ActHomePage",
    "ActShowLog",
    "ActSettings",
    "MenuHomePage",
    "MenuSettings",
    "MenuShowLog",
    "MenuSeparatorBottom",
    "PanelButtons",
    "Additional",
    "PanelBottom",
    "ActShowCodeEditor",
    "MenuShowCodeEditor",
    "MenuSeparatorTop",
    "ActScriptShowOptions",
    "MenuScriptShowOptions",
};

// GetScriptOptionsFile looks for this file name in two places: beside the script, and in the
// script's own subfolder.
const QString kOptionsUnit = QStringLiteral("Options.ksu");

using codelib::SectionScope;

// A folder name with one trailing "/".
QString withSlash(const QString& folder) {
    // For example, "scripts" becomes "scripts/". A name that already ends in "/" is returned
    // unchanged, so no doubled slash is produced.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// The section and key used both for loading the placement in the constructor and for saving it in
// the destructor, so the two must match.
const QString kSettingsSection = QStringLiteral("Application");
const QString kPlacement = QStringLiteral("MainForm");

} // namespace

// When no owner is given, the window is owned by vcl::Application.
TMain::TMain(TData& data, TMainServices services, rtl::TComponent* owner)
    : TBasicForm(owner ? owner : static_cast<rtl::TComponent*>(vcl::Application)), data_(data),
      services_(std::move(services)) {
    using namespace vcl;
    SetName(QStringLiteral("Main"));
    // LoadFormPlacement below receives the same 650 and 400 as these size values.
    SetClientWidth(650);
    SetClientHeight(450);
    Constraints()->SetMinWidth(650);
    Constraints()->SetMinHeight(400);
    Padding()->SetBounds(10, 10, 10, 10);
    SetScaled(false);
    SetColor(clBtnFace);

    // The order matters: buildMenus binds its items to the actions through Action() and
    // actHideToTray_, and buildPanels binds the wizard buttons to ownActions_. Both would get null
    // actions if buildActions had not run first.
    buildActions();
    buildMenus();
    buildPanels();

    // The timer starts disabled and is armed only by FormShow for a command-line script.
    // TimerTimer disables it again before running, so each arming runs at most one script.
    timer_ = new TTimer(this);
    timer_->SetName(QStringLiteral("Timer"));
    timer_->SetEnabled(false);
    timer_->SetInterval(250);
    timer_->SetOnTimer(rtl::TNotifyEvent([this](rtl::TObject* s) { TimerTimer(s); }));

    {
        // SectionScope keeps the settings section selected only until the end of this block, which
        // covers just the placement load.
        SectionScope section(kSettingsSection);
        codelib::FormPlacementAdapter placement(*this);
        codelib::LoadFormPlacement(placement, true, kPlacement, 650, 400);
    }

    if (Application) Application->SetTitle(codelib::ProductName);
    SetCaption(codelib::ProductName);

    // The log is created after buildPanels because its parent is panelBottom_.
    log_ = new TScriptLog(this, &data_.Images());
    log_->SetName(QStringLiteral("ScriptLog"));
    log_->SetParent(panelBottom_);
    log_->SetAlign(TAlign::alTop);
    log_->OnCriticalMessageAdded =
        rtl::TNotifyEvent([this](rtl::TObject* s) { ScriptLogCriticalMessageAdded(s); });
    // A compiler line's double click leads to the source in the editor.
    log_->OpenInEditor = [this](const QString& file, const QString& owner, int row, int col) {
        data_.OpenInEditor(file, owner, row, col);
    };
    // The log stays hidden until SetLogVisible(true), for example when the log reports a critical
    // message.
    log_->SetVisible(false);

    // This relies on cActCancel..cActFinish being consecutive in the enum. Each action's Tag is
    // set to i, and that Tag becomes the button code (0 Cancel to 3 Finish) posted by
    // WizardActionExecute.
    static const char* const captions[4] = {"Отмена", "< Назад", "Далее >", "Готово"};
    for (int i = 0; i < 4; ++i) {
        TAction* a = ownActions_[cActCancel + i];
        a->SetCaption(QString::fromUtf8(captions[i]));
        a->SetChecked(false);
        a->SetEnabled(false);
        a->SetTag(i);
        a->SetVisible(true);
        a->SetOnExecute(rtl::TNotifyEvent([this](rtl::TObject* s) { WizardActionExecute(s); }));
        // Their state is what SetButtonsState gave them: an update that
        // nobody handled would enable them for having an execute handler.
        a->SetOnUpdate(rtl::TNotifyEvent([](rtl::TObject*) {}));
    }
    // All four wizard actions start disabled; a running script turns them on through
    // SetButtonsState.
    SetButtonsState(false, false, false, false);

    // The timer is created after buildActions, so its script reference is filled in here rather
    // than in the build helpers.
    scriptRefs_[cTimer] = timer_;
    // The destructor undoes each of these three registrations, but only while it still points at
    // this window.
    data_.Main = this;
    data_.MainLog = log_;
    SetMainWizard(this);

    // The first call creates the caption and the catalogue. Later calls only show and refresh
    // them.
    ShowScriptList();
    // The placement is restored and the log exists: the check at start-up
    // can report.
    if (services_.StartUpdateCheck) services_.StartUpdateCheck(*this);
}

// The minimise watcher is removed first, since both its callback and its destroyed connection
// capture this.
TMain::~TMain() {
    delete minimizeWatcher_;
    minimizeWatcher_ = nullptr;
    {
        // The placement is saved under the same section and key it was loaded from.
        SectionScope section(kSettingsSection);
        codelib::FormPlacementAdapter placement(*this);
        codelib::SaveFormPlacement(placement, true, kPlacement);
    }
    // A registration is cleared only when it is still this window's, so one already taken over by
    // another window is left alone.
    if (MainWizard() == this) SetMainWizard(nullptr);
    if (data_.Main == this) data_.Main = nullptr;
    if (data_.MainLog == log_) data_.MainLog = nullptr;
    delete log_;
    log_ = nullptr;
    delete caption_;
    caption_ = nullptr;
    delete scriptList_;
    scriptList_ = nullptr;
}

// Creates every action of the window. Actions with a Component slot go into both ownActions_ and
// scriptRefs_; the others go only into their own member, through the own field.
void TMain::buildActions() {
    using namespace vcl;
    actions_ = new TActionList(this);
    actions_->SetName(QStringLiteral("Actions"));
    scriptRefs_[cActions] = actions_;
    struct Def {
        int slot; // Component, or -1 for an action scripts cannot reach
        const char* name;
        const char* category;
        const char* caption;
        const char* shortCut;
        // For the actions with slot -1, this is the member that receives the created action; it is
        // null for the others.
        TAction** own;
    };
    const Def defs[] = {
        {cActCancel, "ActCancel", "01 - Buttons", "Отмена", "", nullptr},
        {cActPrev, "ActPrev", "01 - Buttons", "< Назад", "", nullptr},
        {cActNext, "ActNext", "01 - Buttons", "Далее >", "", nullptr},
        {cActFinish, "ActFinish", "01 - Buttons", "Готово", "", nullptr},
        {cActScriptExecute, "ActScriptExecute", "02 - Script", "Запустить сценарий...", "F9",
         nullptr},
        {cActScriptEdit, "ActScriptEdit", "02 - Script", "Редактировать сценарий...", "F4",
         nullptr},
        {cActScriptShowOptions, "ActScriptShowOptions", "02 - Script", "Показать опции сценария...",
         "Ctrl+P", nullptr},
        {cActScriptRefresh, "ActScriptRefresh", "02 - Script", "Обновить список", "F5", nullptr},
        {cActShowCodeEditor, "ActShowCodeEditor", "03 - Additional", "Открыть редактор кода....",
         "", nullptr},
        {-1, "ActHideToTray", "03 - Additional", "Свернуть программу в трей", "Ctrl+W",
         &actHideToTray_},
        {cActShowLog, "ActShowLog", "03 - Additional", "Показать лог программы", "Ctrl+L", nullptr},
        {cActSettings, "ActSettings", "03 - Additional", "Настройки программы...", "", nullptr},
        {-1, "ActHelp", "03 - Additional", "Справка...", "F1", &actHelp_},
        {-1, "ActCheckUpdates", "03 - Additional", "Проверить обновления...", "",
         &actCheckUpdates_},
        {cActHomePage, "ActHomePage", "03 - Additional", "Домашняя страница...", "Alt+F1", nullptr},
        {cActAbout, "ActAbout", "03 - Additional", "О программе...", "Ctrl+F1", nullptr},
    };
    // Each action is owned by the form and added to actions_. An empty shortCut string means the
    // action gets no shortcut.
    for (const Def& d : defs) {
        auto* a = new TAction(this);
        a->SetName(QString::fromLatin1(d.name));
        a->SetActionList(actions_);
        a->SetCategory(QString::fromUtf8(d.category));
        a->SetCaption(QString::fromUtf8(d.caption));
        if (*d.shortCut) a->SetShortCut(TextToShortCut(QString::fromLatin1(d.shortCut)));
        if (d.slot >= 0) {
            ownActions_[d.slot] = a;
            // At first the script reference is the action itself. A script that assigns this slot
            // changes only this reference, never ownActions_.
            scriptRefs_[d.slot] = a;
        }
        if (d.own) *d.own = a;
    }
    TAction* edit = ownActions_[cActScriptEdit];
    // With these two lines ActScriptEdit answers to F4, F2 and Ctrl+E.
    edit->SecondaryShortCuts()->Add("F2");
    edit->SecondaryShortCuts()->Add("Ctrl+E");
    ownActions_[cActShowLog]->SetChecked(false);
    // Help is hidden, but its enabled state still follows the ShowHelp service like the other
    // service actions.
    actHelp_->SetVisible(false);

    // Wraps a member-function pointer into a TNotifyEvent bound to this window, so each of the
    // lines below stays one call.
    auto handler = [this](void (TMain::*fn)(rtl::TObject*)) {
        return rtl::TNotifyEvent([this, fn](rtl::TObject* s) { (this->*fn)(s); });
    };
    Action(cActScriptExecute)->SetOnUpdate(handler(&TMain::ActScriptExecuteUpdate));
    Action(cActScriptExecute)->SetOnExecute(handler(&TMain::ActScriptExecuteExecute));
    Action(cActScriptEdit)->SetOnUpdate(handler(&TMain::ActScriptEditUpdate));
    Action(cActScriptEdit)->SetOnExecute(handler(&TMain::ActScriptEditExecute));
    Action(cActScriptShowOptions)->SetOnUpdate(handler(&TMain::ActScriptShowOptionsUpdate));
    Action(cActScriptShowOptions)->SetOnExecute(handler(&TMain::ActScriptShowOptionsExecute));
    Action(cActScriptRefresh)->SetOnUpdate(handler(&TMain::ActScriptRefreshUpdate));
    Action(cActScriptRefresh)->SetOnExecute(handler(&TMain::ActScriptRefreshExecute));
    Action(cActShowCodeEditor)->SetOnExecute(handler(&TMain::ActShowCodeEditorExecute));
    Action(cActShowLog)->SetOnUpdate(handler(&TMain::ActShowLogUpdate));
    Action(cActShowLog)->SetOnExecute(handler(&TMain::ActShowLogExecute));
    Action(cActSettings)->SetOnExecute(handler(&TMain::ActSettingsExecute));
    Action(cActHomePage)->SetOnExecute(handler(&TMain::ActHomePageExecute));
    Action(cActAbout)->SetOnExecute(handler(&TMain::ActAboutExecute));
    actHideToTray_->SetOnExecute(handler(&TMain::ActHideToTrayExecute));
    actHelp_->SetOnExecute(handler(&TMain::ActHelpExecute));
    actCheckUpdates_->SetOnExecute(handler(&TMain::ActCheckUpdatesExecute));

    // The actions of services the program does not provide stay disabled:
    // their update answers whether the service is there.
    auto serviceUpdate = [this](TAction* a, auto present) {
        a->SetOnUpdate(rtl::TNotifyEvent(
            [this, a, present](rtl::TObject*) { a->SetEnabled(present(services_)); }));
        a->SetEnabled(present(services_));
    };
    serviceUpdate(Action(cActSettings),
                  [](const TMainServices& s) { return bool(s.ShowSettingsDialog); });
    serviceUpdate(Action(cActAbout),
                  [](const TMainServices& s) { return bool(s.ShowAboutDialog); });
    serviceUpdate(Action(cActHomePage),
                  [](const TMainServices& s) { return bool(s.OpenHomePage); });
    serviceUpdate(actHideToTray_, [](const TMainServices& s) { return bool(s.HideToTray); });
    serviceUpdate(actHelp_, [](const TMainServices& s) { return bool(s.ShowHelp); });
    serviceUpdate(actCheckUpdates_,
                  [](const TMainServices& s) { return bool(s.ShowUpdateDialog); });
    // The code editor action is enabled when the data module can create an editor or already has
    // one.
    serviceUpdate(Action(cActShowCodeEditor), [this](const TMainServices&) {
        return bool(data_.EditorFactory) || data_.Editor;
    });
}

void TMain::buildMenus() {
    using namespace vcl;
    // An item without an action becomes a separator, using cLineCaption. Slot -1 keeps the item
    // out of the script references.
    auto item = [this](TMenu* menu, int slot, const char* name, TAction* action) {
        auto* m = new TMenuItem(this);
        m->SetName(QString::fromLatin1(name));
        if (action)
            m->SetAction(action);
        else
            m->SetCaption(cLineCaption);
        menu->Items()->Add(m);
        if (slot >= 0) scriptRefs_[slot] = m;
        return m;
    };
    // This popup is shown from the catalogue's context popup handler.
    menuScriptList_ = new TPopupMenu(this);
    menuScriptList_->SetName(QStringLiteral("MenuScriptList"));
    item(menuScriptList_, cMenuScriptExecute, "MenuScriptExecute", Action(cActScriptExecute));
    item(menuScriptList_, cMenuScriptEdit, "MenuScriptEdit", Action(cActScriptEdit));
    item(menuScriptList_, cMenuScriptShowOptions, "MenuScriptShowOptions",
         Action(cActScriptShowOptions));
    item(menuScriptList_, cMenuSeparator, "MenuSeparator", nullptr);
    item(menuScriptList_, cMenuScriptRefresh, "MenuScriptRefresh", Action(cActScriptRefresh));

    // This popup is dropped below the Additional button by AdditionalClick.
    menuAdditional_ = new TPopupMenu(this);
    menuAdditional_->SetName(QStringLiteral("MenuAdditional"));
    scriptRefs_[cMenuAdditional] = menuAdditional_;
    item(menuAdditional_, cMenuShowCodeEditor, "MenuShowCodeEditor", Action(cActShowCodeEditor));
    item(menuAdditional_, cMenuSeparatorTop, "MenuSeparatorTop", nullptr);
    item(menuAdditional_, -1, "MenuHideToTray", actHideToTray_);
    item(menuAdditional_, cMenuShowLog, "MenuShowLog", Action(cActShowLog));
    item(menuAdditional_, cMenuSettings, "MenuSettings", Action(cActSettings));
    item(menuAdditional_, cMenuSeparatorBottom, "MenuSeparatorBottom", nullptr);
    item(menuAdditional_, cMenuHomePage, "MenuHomePage", Action(cActHomePage));
    item(menuAdditional_, -1, "MenuCheckUpdates", actCheckUpdates_);
    item(menuAdditional_, -1, "MenuSeparatorHelp", nullptr);
    item(menuAdditional_, -1, "MenuHelp", actHelp_);
    item(menuAdditional_, cMenuAbout, "MenuAbout", Action(cActAbout));
}

void TMain::buildPanels() {
    using namespace vcl;
    panelBottom_ = new TPanel(this);
    panelBottom_->SetName(QStringLiteral("PanelBottom"));
    panelBottom_->SetParent(this);
    panelBottom_->SetCaption(QString());
    panelBottom_->SetBevelOuter(TBevelCut::bvNone);
    panelBottom_->SetAlign(TAlign::alBottom);
    // With AutoSize on, the bottom panel's height follows its visible children: the log and the
    // button row.
    panelBottom_->SetAutoSize(true);
    scriptRefs_[cPanelBottom] = panelBottom_;

    panelButtons_ = new TPanel(this);
    panelButtons_->SetName(QStringLiteral("PanelButtons"));
    panelButtons_->SetParent(panelBottom_);
    panelButtons_->SetCaption(QString());
    panelButtons_->SetBevelOuter(TBevelCut::bvNone);
    // The client width of 650 minus the 10-pixel padding on each side gives a 630-pixel row.
    panelButtons_->SetBounds(0, 0, ClientWidth() - 20, 35);
    panelButtons_->SetAlign(TAlign::alTop);
    scriptRefs_[cPanelButtons] = panelButtons_;

    additional_ = new TButton(this);
    additional_->SetName(QStringLiteral("Additional"));
    additional_->SetParent(panelButtons_);
    additional_->SetCaption(QStringLiteral("Дополнительно"));
    additional_->SetBounds(0, 10, 100, 25);
    additional_->SetAnchors(TAnchors{TAnchorKind::akLeft, TAnchorKind::akBottom});
    additional_->WidenToCaption(); // its Russian caption is wider than 100 pixels
    additional_->SetOnClick(rtl::TNotifyEvent([this](rtl::TObject* s) { AdditionalClick(s); }));
    scriptRefs_[cAdditional] = additional_;

    // Cancel, Back, Next, Finish at their places from the left of a
    // 630-pixel row, kept at the right edge.
    const int lefts[4] = {160, 290, 400, 530};
    // The row's width shifts all four buttons by the same amount. At a width of 630 the shift is
    // 0, so Cancel sits at 160 and Finish ends at 630. At 700, Cancel sits at 230.
    const int width = panelButtons_->Width();
    for (int i = 0; i < 4; ++i) {
        auto* b = new TButton(this);
        b->SetName(QStringLiteral("Button%1").arg(i));
        b->SetParent(panelButtons_);
        b->SetBounds(lefts[i] + (width - 630), 10, 100, 25);
        b->SetAnchors(TAnchors{TAnchorKind::akRight, TAnchorKind::akBottom});
        b->SetAction(ownActions_[cActCancel + i]);
        b->SetTabOrder(i);
        wizardButtons_[i] = b;
    }
    // Cancel is the button that answers Esc and Next is the one that answers Enter. Both still act
    // through their actions, and so through the posted message.
    wizardButtons_[0]->SetCancel(true);
    wizardButtons_[2]->SetDefault(true);
}

// Returns null both outside the enum's range and for components that are not the window's own
// actions.
vcl::TAction* TMain::Action(Component c) const {
    return c >= 0 && c < kComponentCount ? ownActions_[c] : nullptr;
}

vcl::TButton* TMain::WizardButton(int code) const {
    return code >= 0 && code < 4 ? wizardButtons_[code] : nullptr;
}

// Returns the reference last assigned to the slot. The weak reference yields null once that object
// has been freed.
rtl::TObject* TMain::ScriptComponent(int c) const {
    return c >= 0 && c < kComponentCount ? scriptRefs_[c].get() : nullptr;
}

void TMain::SetScriptComponent(int c, rtl::TObject* value) {
    // Replaces only the script-side reference; the window's own fields keep the original
    // component.
    if (c >= 0 && c < kComponentCount) scriptRefs_[c] = rtl::TWeak<rtl::TObject>(value);
}

// An index outside the range gets an empty name rather than a null pointer.
const char* TMain::ComponentName(int c) {
    return c >= 0 && c < kComponentCount ? kComponentNames[c] : "";
}

// --- the client area -----------------------------------------------------------------

void TMain::ShowScriptList() {
    using namespace vcl;
    // The caption and the catalogue are created on the first call only. Later calls show them
    // again and refresh the list.
    if (!scriptList_) {
        caption_ = new TLabel(this);
        caption_->SetName(QStringLiteral("ListCaption"));
        caption_->SetParent(this);
        caption_->SetAlign(TAlign::alTop);
        caption_->SetAlignment(TAlignment::taCenter);
        caption_->SetAutoSize(false);
        caption_->SetCaption(QStringLiteral("Выберите подходящий сценарий"));
        caption_->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
        caption_->SetHeight(25);

        scriptList_ = new TScriptList(this, data_);
        scriptList_->SetName(QStringLiteral("ScriptList"));
        scriptList_->SetParent(this);
        scriptList_->SetAlign(TAlign::alClient);
        // Links are addresses: opened as URLs, never as a command; a
        // browser that cannot be started is reported.
        scriptList_->OpenLink = [](const QString& url) { OpenWebAddress(url); };
        // Next is enabled only while a script is selected; selecting a group leaves
        // GetSelectedScript empty and disables it.
        scriptList_->OnChange =
            vtree::TVTNodeEvent([this](vtree::TBaseVirtualTree*, vtree::PVirtualNode) {
                if (TAction* next = ownActions_[cActNext])
                    next->SetEnabled(scriptList_ && !scriptList_->GetSelectedScript().isEmpty());
            });
        // The menu opens at the mouse cursor, or at (0, 0) when there is no Mouse. Setting handled
        // stops the default popup.
        scriptList_->SetOnContextPopup(
            TContextPopupEvent([this](rtl::TObject*, TPoint, bool& handled) {
                handled = true;
                const TPoint at = Mouse ? Mouse->CursorPos() : TPoint{};
                menuScriptList_->Popup(at.X, at.Y);
            }));
        // A double click executes Next, which takes the same path as the button: a posted
        // WM_WIZARD_BUTTON with code 2, and then a run of the selected script.
        scriptList_->OnNodeDblClick =
            vtree::TVTNodeClickEvent([this](vtree::TBaseVirtualTree*, const vtree::THitInfo&) {
                if (TAction* next = ownActions_[cActNext]) next->Execute();
            });
        scriptList_->FullExpand();
    } else {
        caption_->Show();
        scriptList_->Show();
        scriptList_->Refresh();
    }
}

void TMain::HideScriptList() {
    if (caption_) caption_->Hide();
    if (scriptList_) scriptList_->Hide();
}

// A visible catalogue means the script-list page is shown and no script's pages have replaced it.
bool TMain::catalogueShown() const {
    return scriptList_ && scriptList_->Visible();
}

bool TMain::isActiveForm() const {
    return vcl::Screen && vcl::Screen->ActiveCustomForm() == this;
}

void TMain::RelayoutPages() {
    Realign();
}

// --- the log -------------------------------------------------------------------------

bool TMain::LogVisible() const {
    return log_ && log_->Visible();
}

void TMain::SetLogVisible(bool visible) {
    if (!log_) return;
    // showLogChoice_ keeps the log on screen after the user turned it on, even when it is asked to
    // hide. The 10-pixel gap above the log exists only while the log is shown.
    if (visible || showLogChoice_) {
        panelBottom_->Padding()->SetTop(10);
        log_->SetTop(10);
        log_->Show();
    } else {
        log_->Hide();
        panelBottom_->Padding()->SetTop(0);
    }
}

void TMain::ScriptLogCriticalMessageAdded(rtl::TObject*) {
    SetLogVisible(true);
}

void TMain::ActShowLogUpdate(rtl::TObject*) {
    ownActions_[cActShowLog]->SetChecked(LogVisible());
}

void TMain::ActShowLogExecute(rtl::TObject*) {
    // Records the user's choice before applying it. Toggling a hidden log sets the choice to true
    // and shows the log, so later calls to SetLogVisible(false) leave it shown. Toggling again
    // clears the choice and hides the log.
    const bool visible = LogVisible();
    showLogChoice_ = !visible;
    SetLogVisible(!visible);
}

// --- the wizard buttons --------------------------------------------------------------

void TMain::SetButtonsState(bool CancelEnabled, bool PrevEnabled, bool NextEnabled,
                            bool FinishEnabled) {
    // The four flags map, in their order, onto the Cancel, Back, Next and Finish actions.
    const bool states[4] = {CancelEnabled, PrevEnabled, NextEnabled, FinishEnabled};
    for (int i = 0; i < 4; ++i)
        if (vcl::TAction* a = ownActions_[cActCancel + i]) a->SetEnabled(states[i]);
}

vcl::TCustomAction* TMain::GetWizardAction(int index) {
    return index >= 0 && index < 4 ? ownActions_[cActCancel + index] : nullptr;
}

// Sender is the action, and its Tag is the button code. Posting the message means the button is
// handled after this execute handler has returned.
void TMain::WizardActionExecute(rtl::TObject* Sender) {
    auto* component = dynamic_cast<rtl::TComponent*>(Sender);
    if (!component) return;
    win::postMessage(Handle(), WM_WIZARD_BUTTON, component->Tag(), 0);
}

// Only WM_WIZARD_BUTTON is handled here; every other message goes to TBasicForm.
std::int32_t TMain::Perform(std::uint32_t msg, std::int32_t wParam, std::int32_t lParam) {
    if (msg == WM_WIZARD_BUTTON) {
        handleWizardButton(wParam);
        return 0;
    }
    return TBasicForm::Perform(msg, wParam, lParam);
}

void TMain::handleWizardButton(int code) {
    // Next on the catalogue page does not reach the script. With Ctrl held at the time the message
    // is handled, the selected script opens in the editor; otherwise it is run. Every other code,
    // and Next on a script's pages, goes to PressButton.
    if (code == 2 && catalogueShown()) {
        if (win::keyboardState().modifiers() & Qt::ControlModifier) {
            const QString script = scriptList_->GetSelectedScript();
            if (!script.isEmpty()) data_.OpenInEditor(script, script, 0, 0);
        } else {
            ownActions_[cActScriptExecute]->Execute();
        }
        return;
    }
    PressButton(code);
}

// --- running a script ----------------------------------------------------------------

void TMain::RunSelectedScript() {
    // Returns without action when there is no catalogue, when a run is already under way, or when
    // no script is selected.
    if (!scriptList_ || running_) return;
    const QString script = scriptList_->GetSelectedScript();
    if (script.isEmpty()) return;
    if (!scriptList_->IsSupportedVersion()) {
        codelib::MsgBox(
            QStringLiteral("Выбранный сценарий предназначен для более поздней версии программы"),
            win::MB_ICONERROR | win::MB_OK);
        return;
    }
    running_ = true;
    // RunScript may free this window, so running_ is reset only while the weak reference still
    // holds. On an exception it is reset before the exception is rethrown.
    rtl::TWeak<TMain> self(this);
    try {
        data_.RunScript(script, *log_, true);
    } catch (...) {
        if (self.get()) running_ = false;
        throw;
    }
    if (self.get()) running_ = false;
}

void TMain::ActScriptExecuteUpdate(rtl::TObject*) {
    // Being the active form is required too, so F9 does nothing while another window has the
    // focus.
    ownActions_[cActScriptExecute]->SetEnabled(
        catalogueShown() && !scriptList_->GetSelectedScript().isEmpty() && isActiveForm());
}

void TMain::ActScriptExecuteExecute(rtl::TObject*) {
    // A second run while one is under way would start a script inside the
    // wizard pages of another.
    if (running_) return;
    RunSelectedScript();
}

void TMain::TimerTimer(rtl::TObject*) {
    // Disabling comes first, so one arming from FormShow runs the command-line script at most
    // once, and not at all if a run is already under way.
    timer_->SetEnabled(false);
    if (running_) return;
    RunSelectedScript();
}

void TMain::ActScriptEditUpdate(rtl::TObject*) {
    bool enabled = catalogueShown() && isActiveForm();
    // With a group selected instead of a script, editing is offered only when the group's folder
    // holds the description file.
    if (enabled && scriptList_->GetSelectedScript().isEmpty()) {
        const QString group = scriptList_->GetSelectedPath();
        enabled =
            !group.isEmpty() && QFileInfo(withSlash(group) + codelib::DescriptionFileName).isFile();
    }
    ownActions_[cActScriptEdit]->SetEnabled(enabled);
}

void TMain::ActScriptEditExecute(rtl::TObject*) {
    if (!scriptList_) return;
    const QString script = scriptList_->GetSelectedScript();
    if (!script.isEmpty()) {
        // A script is opened with itself as its owner. A group opens its description file with an
        // empty owner.
        data_.OpenInEditor(script, script, 0, 0);
        return;
    }
    const QString group = scriptList_->GetSelectedPath();
    if (group.isEmpty()) return;
    data_.OpenInEditor(withSlash(group) + codelib::DescriptionFileName, QString(), 0, 0);
}

QString TMain::GetScriptOptionsFile(const QString& scriptFile) {
    const QString folder = codelib::ExtractFilePath(scriptFile);
    const QString beside = folder + kOptionsUnit;
    if (QFileInfo(beside).isFile()) return beside;
    // For a script named Backup.kss, the candidates are the folder from ExtractFilePath plus
    // "Options.ksu", then that folder plus "Backup/Options.ksu". completeBaseName drops only the
    // last suffix.
    const QString own = folder + QFileInfo(scriptFile).completeBaseName() + u'/' + kOptionsUnit;
    if (QFileInfo(own).isFile()) return own;
    return {};
}

void TMain::ActScriptShowOptionsUpdate(rtl::TObject*) {
    bool enabled = catalogueShown();
    if (enabled) {
        const QString script = scriptList_->GetSelectedScript();
        enabled = !script.isEmpty() && !GetScriptOptionsFile(script).isEmpty();
    }
    ownActions_[cActScriptShowOptions]->SetEnabled(enabled);
}

void TMain::ActScriptShowOptionsExecute(rtl::TObject*) {
    if (!scriptList_) return;
    const QString script = scriptList_->GetSelectedScript();
    if (script.isEmpty()) return;
    const QString options = GetScriptOptionsFile(script);
    // The options unit is opened with the script as its owner. Nothing is opened when the script
    // has no options unit.
    if (!options.isEmpty()) data_.OpenInEditor(options, script, 0, 0);
}

void TMain::ActScriptRefreshUpdate(rtl::TObject*) {
    ownActions_[cActScriptRefresh]->SetEnabled(catalogueShown());
}

void TMain::ActScriptRefreshExecute(rtl::TObject*) {
    if (scriptList_) scriptList_->Refresh();
}

// --- the additional menu -------------------------------------------------------------

void TMain::AdditionalClick(rtl::TObject*) {
    // The menu drops from the bottom-left corner of the button, converted to screen coordinates.
    const vcl::TPoint at = additional_->ClientToScreen(vcl::TPoint{0, additional_->Height()});
    menuAdditional_->Popup(at.X, at.Y);
}

void TMain::ActShowCodeEditorExecute(rtl::TObject*) {
    // No file and no owner are passed.
    data_.OpenInEditor(QString(), QString(), 0, 0);
}

void TMain::ActHideToTrayExecute(rtl::TObject*) {
    if (services_.HideToTray) services_.HideToTray();
}

void TMain::ActSettingsExecute(rtl::TObject*) {
    if (services_.ShowSettingsDialog) services_.ShowSettingsDialog();
}

void TMain::ActHelpExecute(rtl::TObject*) {
    if (services_.ShowHelp) services_.ShowHelp(QStringLiteral("index.htm"));
}

void TMain::ActCheckUpdatesExecute(rtl::TObject*) {
    Morpheus().Close();
    if (services_.ShowUpdateDialog) services_.ShowUpdateDialog();
}

void TMain::ActHomePageExecute(rtl::TObject*) {
    if (services_.OpenHomePage) services_.OpenHomePage();
}

void TMain::ActAboutExecute(rtl::TObject*) {
    if (services_.ShowAboutDialog) services_.ShowAboutDialog();
}

// --- showing, resizing and closing ---------------------------------------------------

void TMain::watchMinimize() {
    QWidget* w = widget();
    // Returns when there is no widget yet, or when this same widget is already being watched.
    if (!w || (minimizeWatcher_ && minimizeWatcher_->watched() == w)) return;
    // The widget's one watcher (it goes with the widget), telling this window:
    // one the tray services made for it before tells this window from now on.
    minimizeWatcher_ = MinimizeWatcher::install(w, [this] {
        if (services_.MinimizeToTrayIfSet) services_.MinimizeToTrayIfSet();
    });
    // The pointer is cleared only while it still names this watcher, so the destruction of an old
    // watcher does not forget a newer one.
    QObject::connect(minimizeWatcher_, &QObject::destroyed, [this, watcher = minimizeWatcher_] {
        if (minimizeWatcher_ == watcher) minimizeWatcher_ = nullptr;
    });
}

void TMain::DoShow() {
    // Runs on every show; watchMinimize returns at once while the same widget stays watched.
    // FormShow runs before TBasicForm::DoShow.
    watchMinimize();
    FormShow(this);
    TBasicForm::DoShow();
}

void TMain::FormShow(rtl::TObject*) {
    // The tray settings are applied on every show, but timer_'s Tag marks the first show, so the
    // command-line script is handled only once.
    if (services_.ApplyTraySettings) services_.ApplyTraySettings();
    if (timer_->Tag() != 0) return;
    timer_->SetTag(1);
    const CommandLine& cmd = data_.Cmd();
    // Nothing is selected or run unless the command line names an existing file and the catalogue
    // exists.
    if (cmd.CmdScriptFile.isEmpty() || !QFileInfo(cmd.CmdScriptFile).isFile() || !scriptList_)
        return;
    // Only a script the catalogue lists is run: SelectScript leaves the
    // selection alone when it finds none, and the timer would then run
    // whatever was selected before.
    if (scriptList_->SelectScript(cmd.CmdScriptFile)) {
        // Without CmdExecute the script is only selected. With it, the timer runs the script once,
        // 250 ms after it is armed.
        if (cmd.CmdExecute) timer_->SetEnabled(true);
    } else if (log_) {
        log_->AddMessage(
            TMessageType::mtWarning,
            QStringLiteral("Сценарий \"%1\" не найден в списке сценариев").arg(cmd.CmdScriptFile));
    }
}

void TMain::Resize() {
    TBasicForm::Resize();
    FormResize(this);
}

void TMain::FormResize(rtl::TObject*) {
    Morpheus().UpdatePosition();
}

bool TMain::CloseQuery() {
    // The editor is asked to close its tabs only when that service is set, an editor exists and it
    // has tabs. A refusal keeps the window open.
    if (services_.CloseEditorTabs && data_.Editor && data_.Editor->TabCount() > 0 &&
        !services_.CloseEditorTabs())
        return false;
    return TBasicForm::CloseQuery();
}

void TMain::DoClose(vcl::TCloseAction& action) {
    // FormClose sends Cancel before TBasicForm decides on the action. open_ becomes false unless
    // the action ends up as caNone, and IsOpen reports that.
    FormClose(this, action);
    TBasicForm::DoClose(action);
    if (action != vcl::TCloseAction::caNone) open_ = false;
}

void TMain::FormClose(rtl::TObject*, vcl::TCloseAction&) {
    // A script waiting for a button receives Cancel; once the window is
    // closed no button can be pressed any more.
    PressButton(0);
}

} // namespace host
