#include "host/dlgcodeeditor.h"

#include "codelib/dialoghistory.h"
#include "codelib/fileroutines.h"
#include "codelib/msgbox.h"
#include "codelib/pathnames.h"
#include "codelib/product.h"
#include "codelib/settings.h"
#include "host/appservices.h"
#include "host/completion.h"
#include "host/data.h"
#include "host/dlgsearchinfiles.h"
#include "host/dlgsettings.h"
#include "host/minimizewatcher.h"
#include "host/psscriptex.h"
#include "host/resourcelibrary.h"
#include "host/scriptlogcontrol.h"
#include "platform/editor/completionproposal.h"
#include "platform/editor/editorfile.h"
#include "platform/editor/pascalhighlighter.h"
#include "platform/editor/synedit.h"
#include "platform/pascal/lister.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/textcase.h"
#include "platform/rtl/textfile.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/application.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/font.h"
#include "platform/vcl/form.h"
#include "platform/vcl/keymap.h"
#include "platform/vcl/mainmenu.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/mouse.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/shortcuts.h"
#include "platform/vcl/sizeconstraints.h"
#include "platform/vcl/splitter.h"
#include "platform/vcl/statusbar.h"
#include "platform/vcl/timer.h"
#include "platform/win/messagebox.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QTime>
#include <QUuid>

namespace host {

// The live editor window: set by the constructor, and cleared by the destructor only while it
// still points at that window.
TDlgCodeEditor* CodeEditor = nullptr;

namespace {

using namespace vcl;

const QString kSection = QStringLiteral("Application");
const QString kSettings = QStringLiteral("Settings");
const QString kPositions = QStringLiteral("Positions");
const QString kPanelHeight = QStringLiteral("DlgCodeEditor.PanelHeight");
// Store names under which the open and save dialogs keep their history.
const QString kOpenStore = QStringLiteral("Editor\\BrowseForOpenFile");
const QString kSaveStore = QStringLiteral("Editor\\BrowseForSaveFile");
// Caption of a tab that has no file yet.
const QString kNewFile = QStringLiteral("Новый файл");

using codelib::SectionScope;

QString quoted(const QString& s) {
    return u'"' + s + u'"';
}

// A script is a file whose extension is ".kss", compared with rtl::sameName.
bool isScriptName(const QString& fileName) {
    return rtl::sameName(codelib::ExtractFileExt(fileName), QStringLiteral(".kss"));
}

QString fileNameOnly(const QString& path) {
    return codelib::ExtractFileName(rtl::toNativeSeparators(path));
}

// The action table: name, category, caption, shortcut.
struct ActionDef {
    const char* name;
    const char* category;
    const char* caption;
    const char* shortCut;
};
// Shortcut texts are parsed with TextToShortCut and an empty text sets none. ActOpenFileUnderCaret
// has no category and no menu entry, so only its shortcut reaches it.
const ActionDef kActions[] = {
    {"ActFileNew", "01 - File", "Создать", "Ctrl+N"},
    {"ActFileOpen", "01 - File", "Открыть...", "Ctrl+O"},
    {"ActFileSave", "01 - File", "Сохранить", "Ctrl+S"},
    {"ActFileSaveAs", "01 - File", "Сохранить как...", "Ctrl+Shift+S"},
    {"ActSaveCompiled", "01 - File", "Сохранить скомпилированный сценарий", ""},
    {"ActFileClose", "01 - File", "Закрыть", "Ctrl+W"},
    {"ActFileCloseAll", "01 - File", "Закрыть все", "Ctrl+Shift+W"},
    {"ActExit", "01 - File", "Выход", "Alt+X"},
    {"ActEditUndo", "02 - Edit", "Отменить", "Ctrl+Z"},
    {"ActEditRedo", "02 - Edit", "Вернуть", "Ctrl+Shift+Z"},
    {"ActEditCopy", "02 - Edit", "Копировать", ""},
    {"ActEditCut", "02 - Edit", "Вырезать", ""},
    {"ActEditPaste", "02 - Edit", "Вставить", ""},
    {"ActEditDelete", "02 - Edit", "Удалить", ""},
    {"ActEditSelectAll", "02 - Edit", "Выделить всё", "Ctrl+A"},
    {"ActEditReadOnly", "02 - Edit", "Только чтение", ""},
    {"ActSearchFirst", "03 - Search", "Найти...", "Ctrl+F"},
    {"ActSearchNext", "03 - Search", "Найти далее", "F3"},
    {"ActSearchPrev", "03 - Search", "Найти предыдущее", "Shift+F3"},
    {"ActSearchInFiles", "03 - Search", "Поиск в файлах...", "Ctrl+Shift+F"},
    {"ActSearchReplace", "03 - Search", "Заменить...", "Ctrl+R"},
    {"ActViewLog", "04 - View", "Лог", ""},
    {"ActViewStatusBar", "04 - View", "Строка состояния", ""},
    {"ActViewUnit", "04 - View", "Просмотр модулей...", "Ctrl+F12"},
    {"ActInsertGUID", "04 - View", "Вставить GUID", "Ctrl+Shift+G"},
    {"ActOpenFileUnderCaret", "", "ActOpenFileUnderCaret", "Ctrl+Enter"},
    {"ActRunCompile", "05 - Run", "Compile", "Ctrl+F9"},
    {"ActRunDecompile", "05 - Run", "Decompile", "Ctrl+Shift+F9"},
    // Declared without handler, shortcut or menu entry: the editor does not
    // run or step scripts.
    {"ActRunExecute", "05 - Run", "Execute", ""},
    {"ActRunStepOver", "05 - Run", "Step Over", ""},
    {"ActRunStepInto", "05 - Run", "Step Into", ""},
    {"ActRunReset", "05 - Run", "Reset", ""},
};

} // namespace

// Each hook is a function-local static that stays empty until the program installs a handler. The
// actions using them test it and are disabled while it is empty.
TDlgCodeEditor::SearchDialog& TDlgCodeEditor::SearchDialogHook() {
    static SearchDialog hook;
    return hook;
}

TDlgCodeEditor::SearchInFiles& TDlgCodeEditor::SearchInFilesHook() {
    static SearchInFiles hook;
    return hook;
}

TDlgCodeEditor::ViewUnits& TDlgCodeEditor::ViewUnitHook() {
    static ViewUnits hook;
    return hook;
}

TDlgCodeEditor::TextViewer& TDlgCodeEditor::DecompileViewerHook() {
    static TextViewer hook;
    return hook;
}

// The build order matters. Actions come before menus, because menu items look actions up by name.
// Menus come before controls, because the context menus and CreateEditor use menuPage_ and
// menuEditor_.
TDlgCodeEditor::TDlgCodeEditor(TData& data, rtl::TComponent* owner)
    : TBasicForm(owner), data_(data), script_(std::make_unique<TPSScriptEx>(data)),
      highlighter_(std::make_unique<editor::TSynPasSyn>()),
      proposal_(std::make_unique<editor::TSynCompletionProposal>()) {
    CodeEditor = this;
    SetName(QStringLiteral("DlgCodeEditor"));
    SetCaption(codelib::ProductName + QStringLiteral(" - Редактирование сценариев"));
    SetClientWidth(700);
    SetClientHeight(540);
    Constraints()->SetMinWidth(650);
    Constraints()->SetMinHeight(400);
    SetKeyPreview(true);

    // The tab pictures (0 saved, 1 changed), from the library of the
    // program folder the data module serves, as its own list is.
    images_ = LoadResourceImageList(QStringLiteral("EDITOR"), 16,
                                    data_.AppPath() + codelib::ResourceLibName);
    proposal_->Title = QStringLiteral("Код");
    proposal_->SetOnExecute(editor::TCompletionExecuteEvent(
        [this](rtl::TObject*, editor::TSynEdit*, const QString& word, bool& can) {
            // With no active editor the pop-up is refused, so FillCompletion always has a tab to
            // work from.
            can = activeEditor() != nullptr;
            if (can) FillCompletion(word);
        }));

    buildActions();
    buildMenus();
    buildControls();

    timer_ = new TTimer(this);
    timer_->SetInterval(500);
    // Every 500 ms the clock text goes to panel 4, once the status bar has that panel.
    timer_->SetOnTimer(rtl::TNotifyEvent([this](rtl::TObject*) {
        if (statusBar_->Panels()->Count() > 4)
            statusBar_->Panels()->Items(4)->SetText(
                QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat));
    }));
    timer_->SetEnabled(true);

    SetOnKeyDown(TKeyEvent([this](rtl::TObject*, std::uint16_t& key, TShiftState shift) {
        // Ctrl+Tab moves to the next tab and Ctrl+Shift+Tab to the previous one. With KeyPreview
        // the form sees the key first, and setting it to 0 keeps the editor, which wants tabs,
        // from inserting one.
        if (key == VK_TAB && shift.has(TShiftStateE::ssCtrl)) {
            SelectNextTab(!shift.has(TShiftStateE::ssShift));
            key = 0;
        }
    }));
    // A double-click on the form itself opens the open-file dialog.
    SetOnDblClick(rtl::TNotifyEvent([this](rtl::TObject*) { actFileOpen(); }));

    ApplyHighlightStyle();
    SetWindowState(TWindowState::wsMaximized);
    UpdateStatusBar();
}

// The bottom panel's height is stored before the child controls go away.
TDlgCodeEditor::~TDlgCodeEditor() {
    {
        SectionScope section(kSection);
        codelib::XMLWriteInt(kPositions, kPanelHeight, panels_->Height());
    }
    // The editors go after the pop-up that watches them and the
    // highlighter they show.
    for (auto& item : items_) {
        proposal_->RemoveEditor(item->Editor);
        item->Editor->SetHighlighter(nullptr);
    }
    // Another window may have taken the global since; only this window's own entry is cleared.
    if (CodeEditor == this) CodeEditor = nullptr;
}

void TDlgCodeEditor::buildActions() {
    actions_ = new TActionList(this);
    actions_->SetName(QStringLiteral("ActionList"));
    for (const ActionDef& d : kActions) {
        auto* a = new TAction(this);
        a->SetName(QString::fromLatin1(d.name));
        a->SetActionList(actions_);
        a->SetCategory(QString::fromUtf8(d.category));
        a->SetCaption(QString::fromUtf8(d.caption));
        // An empty shortcut text leaves the action without a shortcut.
        if (*d.shortCut) a->SetShortCut(TextToShortCut(QString::fromLatin1(d.shortCut)));
    }
    // The four run and step actions stay disabled, and no handler is set for them.
    for (const char* idle : {"ActRunExecute", "ActRunStepOver", "ActRunStepInto", "ActRunReset"})
        Action(QString::fromLatin1(idle))->SetEnabled(false);

    // Binds a named action's OnExecute to a plain callable.
    auto on = [this](const char* name, std::function<void()> run) {
        Action(QString::fromLatin1(name))->SetOnExecute(rtl::TNotifyEvent([run](rtl::TObject*) {
            run();
        }));
    };
    using editor::TSynEdit;
    on("ActFileNew", [this] { OpenFile(QString()); });
    on("ActFileOpen", [this] { actFileOpen(); });
    on("ActFileSave", [this] { actFileSave(); });
    on("ActFileSaveAs", [this] { actFileSaveAs(); });
    on("ActSaveCompiled", [this] { actSaveCompiled(); });
    on("ActFileClose", [this] { CloseTab(pages_->ActivePageIndex()); });
    on("ActFileCloseAll", [this] { CloseAll(); });
    on("ActExit", [this] { Close(); });
    // These editor commands are enabled by the update handlers below only while an editor is
    // active.
    on("ActEditUndo", [this] { activeEditor()->Undo(); });
    on("ActEditRedo", [this] { activeEditor()->Redo(); });
    on("ActEditCopy", [this] { activeEditor()->CopyToClipboard(); });
    on("ActEditCut", [this] { activeEditor()->CutToClipboard(); });
    on("ActEditPaste", [this] { activeEditor()->PasteFromClipboard(); });
    on("ActEditDelete", [this] { activeEditor()->ClearSelection(); });
    on("ActEditSelectAll", [this] { activeEditor()->SelectAll(); });
    on("ActEditReadOnly", [this] {
        TSynEdit* e = activeEditor();
        e->SetReadOnly(!e->ReadOnly());
    });
    on("ActSearchFirst", [this] { actSearch(false); });
    on("ActSearchNext", [this] { actSearchAgain(false); });
    on("ActSearchPrev", [this] { actSearchAgain(true); });
    on("ActSearchReplace", [this] { actSearch(true); });
    on("ActViewLog", [this] {
        const bool show = !panels_->Visible();
        panels_->SetVisible(show);
        splitter_->SetVisible(show);
        if (show) splitter_->SetTop(panels_->Top() - splitter_->Height());
    });
    on("ActViewStatusBar", [this] { statusBar_->SetVisible(!statusBar_->Visible()); });
    on("ActInsertGUID", [this] { actInsertGUID(); });
    on("ActSearchInFiles", [this] { actSearchInFiles(); });
    on("ActViewUnit", [this] { actViewUnit(); });
    on("ActOpenFileUnderCaret", [this] { actOpenFileUnderCaret(); });
    on("ActRunCompile", [this] { actCompile(); });
    on("ActRunDecompile", [this] { actDecompile(); });

    // Every update asks the same question: which editor is active.
    auto update = [this](const char* name, std::function<void(TAction&)> fn) {
        TAction* a = Action(QString::fromLatin1(name));
        a->SetOnUpdate(rtl::TNotifyEvent([a, fn](rtl::TObject*) { fn(*a); }));
    };
    auto whenEditor = [this](const char* name, std::function<bool(TSynEdit&)> test) {
        TAction* a = Action(QString::fromLatin1(name));
        a->SetOnUpdate(rtl::TNotifyEvent([this, a, test](rtl::TObject*) {
            TSynEdit* e = activeEditor();
            a->SetEnabled(e && test(*e));
        }));
    };
    const auto always = [](TSynEdit&) { return true; };
    for (const char* n :
         {"ActFileSaveAs", "ActFileClose", "ActFileCloseAll", "ActEditSelectAll", "ActSearchNext",
          "ActSearchPrev", "ActInsertGUID", "ActOpenFileUnderCaret"})
        whenEditor(n, always);
    // Find and Replace ask their options of the search dialog: without one
    // installed there is nothing to ask with.
    for (const char* n : {"ActSearchFirst", "ActSearchReplace"})
        whenEditor(n, [](TSynEdit&) { return bool(SearchDialogHook()); });
    whenEditor("ActViewUnit", [](TSynEdit&) { return bool(ViewUnitHook()); });
    update("ActSearchInFiles", [](TAction& a) { a.SetEnabled(bool(SearchInFilesHook())); });
    // Save is enabled only while the active text has unsaved changes.
    whenEditor("ActFileSave", [](TSynEdit& e) { return e.Modified(); });
    whenEditor("ActEditUndo", [](TSynEdit& e) { return e.CanUndo(); });
    whenEditor("ActEditRedo", [](TSynEdit& e) { return e.CanRedo(); });
    for (const char* n : {"ActEditCopy", "ActEditCut", "ActEditDelete"})
        whenEditor(n, [](TSynEdit& e) { return e.SelAvail(); });
    whenEditor("ActEditPaste", [](TSynEdit& e) { return e.CanPaste(); });
    update("ActEditReadOnly", [this](TAction& a) {
        TSynEdit* e = activeEditor();
        a.SetEnabled(e != nullptr);
        a.SetChecked(e && e->ReadOnly());
    });
    update("ActViewLog", [this](TAction& a) { a.SetChecked(panels_->Visible()); });
    update("ActViewStatusBar", [this](TAction& a) { a.SetChecked(statusBar_->Visible()); });
    // The compile actions need an active tab whose owner script is a ".kss" name; a unit tab
    // qualifies once it has been given its script.
    for (const char* n : {"ActSaveCompiled", "ActRunCompile", "ActRunDecompile"})
        update(n, [this](TAction& a) {
            const TTabItem* item = TabItem(-1);
            a.SetEnabled(item && isScriptName(item->ScriptFileName));
        });
}

void TDlgCodeEditor::buildMenus() {
    menu_ = new TMainMenu(this);
    menu_->SetName(QStringLiteral("MainMenu"));
    auto top = [this](const QString& caption) {
        auto* m = new TMenuItem(this);
        m->SetCaption(caption);
        menu_->Items()->Add(m);
        return m;
    };
    // A null action name adds a separator item "-"; otherwise the item takes its caption and
    // shortcut from the action.
    auto add = [this](TMenuItem* parent, const char* action) {
        auto* m = new TMenuItem(this);
        if (action)
            m->SetAction(Action(QString::fromLatin1(action)));
        else
            m->SetCaption(QStringLiteral("-"));
        parent->Add(m);
    };
    TMenuItem* file = top(QStringLiteral("Файл"));
    for (const char* a :
         {"ActFileNew", "ActFileOpen", (const char*)nullptr, "ActFileSave", "ActFileSaveAs",
          "ActSaveCompiled", "ActFileClose", "ActFileCloseAll", (const char*)nullptr, "ActExit"})
        add(file, a);
    TMenuItem* edit = top(QStringLiteral("Правка"));
    for (const char* a : {"ActEditUndo", "ActEditRedo", (const char*)nullptr, "ActEditCopy",
                          "ActEditCut", "ActEditPaste", "ActEditDelete", "ActEditSelectAll",
                          (const char*)nullptr, "ActEditReadOnly"})
        add(edit, a);
    TMenuItem* search = top(QStringLiteral("Поиск"));
    for (const char* a : {"ActSearchFirst", "ActSearchNext", "ActSearchPrev", (const char*)nullptr,
                          "ActSearchInFiles", (const char*)nullptr, "ActSearchReplace"})
        add(search, a);
    TMenuItem* view = top(QStringLiteral("Вид"));
    for (const char* a : {"ActViewLog", "ActViewStatusBar", "ActViewUnit"})
        add(view, a);
    TMenuItem* run = top(QStringLiteral("Run"));
    for (const char* a : {"ActRunCompile", "ActRunDecompile"})
        add(run, a);
    SetMenu(menu_);

    // Context menus built from action names, so their items follow the same enabled states as the
    // main menu.
    auto popup = [this](const char* name, std::initializer_list<const char*> acts) {
        auto* p = new TPopupMenu(this);
        p->SetName(QString::fromLatin1(name));
        for (const char* a : acts) {
            auto* m = new TMenuItem(this);
            m->SetAction(Action(QString::fromLatin1(a)));
            p->Items()->Add(m);
        }
        return p;
    };
    menuPage_ =
        popup("MenuPage", {"ActFileClose", "ActFileCloseAll", "ActFileSave", "ActFileSaveAs"});
    menuEditor_ = popup("MenuEditor", {"ActEditRedo", "ActEditUndo", "ActEditCopy", "ActEditCut",
                                       "ActEditPaste", "ActEditDelete", "ActEditSelectAll"});
}

void TDlgCodeEditor::buildControls() {
    statusBar_ = new TStatusBar(this);
    statusBar_->SetName(QStringLiteral("StatusBar"));
    statusBar_->SetParent(this);
    statusBar_->SetAlign(TAlign::alBottom);
    // Each fixed panel at least as wide as the longest text it shows in the
    // bar's font (the clock's long time format names its zone); the message
    // panel takes what they leave.
    const QFontMetrics fm(statusBar_->Font()->toQFont());
    // Each panel's width is the larger of its minimum and the widest of its texts plus 12 pixels.
    // If "99999:999" measures 55, the caret panel gets max(60, 67) = 67.
    const auto room = [&](int width, std::initializer_list<QString> texts) {
        for (const QString& t : texts)
            width = std::max(width, fm.horizontalAdvance(t) + 12);
        return width;
    };
    // Slot 0 is the message panel, sized from what is left; slot 5 is a fixed 20.
    const int widths[] = {
        0,
        room(60, {QStringLiteral("99999:999")}),
        room(90, {QStringLiteral("Только чтение"), QStringLiteral("Вставка"),
                  QStringLiteral("Перезапись")}),
        room(60, {QStringLiteral("Изменён")}),
        room(60, {QLocale::system().toString(QTime(23, 59, 59), QLocale::LongFormat)}),
        20};
    // Only panels 1 to 5 count towards the fixed width that Resize subtracts from the bar's width.
    fixedPanelsWidth_ = 0;
    for (int i = 1; i < 6; ++i)
        fixedPanelsWidth_ += widths[i];
    for (int i = 0; i < 6; ++i) {
        TStatusPanel* p = statusBar_->Panels()->Add();
        // The message panel gets the client width minus the fixed panels and never less than 0;
        // with 700 and fixed panels of 300 it gets 400.
        p->SetWidth(i == 0 ? std::max(ClientWidth() - fixedPanelsWidth_, 0) : widths[i]);
        if (i >= 1 && i <= 4) p->SetAlignment(TAlignment::taCenter);
    }

    int panelHeight = 150;
    {
        SectionScope section(kSection);
        // The stored height defaults to 150 and is kept at 40 or more.
        panelHeight = codelib::XMLReadInt(kPositions, kPanelHeight, 150);
    }
    panels_ = new TPageControl(this);
    panels_->SetName(QStringLiteral("Panels"));
    panels_->SetParent(this);
    panels_->SetTabHeight(20);
    panels_->SetAlign(TAlign::alBottom);
    panels_->SetHeight(std::max(panelHeight, 40));
    logPage_ = new TTabSheet(this);
    logPage_->SetPageControl(panels_);
    logPage_->SetCaption(QStringLiteral("Лог"));
    // The log draws its pictures from the data module's image list.
    log_ = new TScriptLog(this, &data_.Images());
    log_->SetName(QStringLiteral("ScriptLog"));
    log_->SetParent(logPage_);
    log_->SetAlign(TAlign::alClient);
    // A log line's file is opened through the data module, which reaches this window through the
    // editor interface.
    log_->OpenInEditor = [this](const QString& file, const QString& owner, int row, int col) {
        data_.OpenInEditor(file, owner, row, col);
    };

    // A search page's menu: its item closes the page, and with it the
    // search's results (a search still running is told to stop).
    auto* menuResults = new TPopupMenu(this);
    menuResults->SetName(QStringLiteral("MenuSearchResults"));
    auto* closeResults = new TMenuItem(this);
    closeResults->SetCaption(QStringLiteral("Закрыть результаты поиска"));
    closeResults->SetOnClick(rtl::TNotifyEvent([this](rtl::TObject*) {
        TTabSheet* page = panels_->ActivePage();
        // Deleting the page removes it along with its results; the log page is never deleted.
        if (page && page != logPage_) delete page;
    }));
    menuResults->Items()->Add(closeResults);
    panels_->SetOnContextPopup(
        TContextPopupEvent([this, menuResults](rtl::TObject*, TPoint pos, bool& handled) {
            const int tab = panels_->IndexOfTabAt(pos.X, pos.Y);
            // The item acts on the active page, so the menu appears only over a tab and only when
            // the log is not the active page.
            if (tab < 0 || panels_->ActivePage() == logPage_) return;
            const TPoint at = panels_->ClientToScreen(pos);
            menuResults->Popup(at.X, at.Y);
            handled = true;
        }));

    splitter_ = new TSplitter(this);
    splitter_->SetParent(this);
    splitter_->SetAlign(TAlign::alBottom);
    // The splitter will not shrink the bottom panel below 140 pixels.
    splitter_->SetMinSize(140);
    // The splitter is placed just above the panels so that bottom alignment keeps it between the
    // pages and the panels.
    splitter_->SetTop(panels_->Top() - splitter_->Height());

    pages_ = new TPageControl(this);
    pages_->SetName(QStringLiteral("Pages"));
    pages_->SetParent(this);
    pages_->SetAlign(TAlign::alClient);
    pages_->SetTabHeight(20);
    // Hidden until the first tab exists; CloseTab hides it again when the last tab goes.
    pages_->SetVisible(false);
    if (images_) pages_->SetImages(images_.get());
    pages_->SetOnChange(rtl::TNotifyEvent([this](rtl::TObject*) { UpdateStatusBar(); }));
    // A right-click on a tab makes that tab active first, so the page menu's actions act on the
    // clicked tab.
    pages_->SetOnContextPopup(TContextPopupEvent([this](rtl::TObject*, TPoint pos, bool& handled) {
        const int tab = pages_->IndexOfTabAt(pos.X, pos.Y);
        if (tab < 0) return;
        pages_->SetActivePageIndex(tab);
        const TPoint at = pages_->ClientToScreen(pos);
        menuPage_->Popup(at.X, at.Y);
        handled = true;
    }));
}

void TDlgCodeEditor::DoShow() {
    // Minimising goes to the notification area when the settings ask for it.
    if (QWidget* w = widget()) MinimizeWatcher::install(w, [] { MinimizeToTrayIfSet(); });
    TBasicForm::DoShow();
}

// Only the message panel follows the window's width; the fixed panels keep theirs.
void TDlgCodeEditor::Resize() {
    TBasicForm::Resize();
    if (statusBar_ && statusBar_->Panels()->Count() > 0)
        statusBar_->Panels()->Items(0)->SetWidth(
            std::max(statusBar_->Width() - fixedPanelsWidth_, 0));
}

std::int32_t TDlgCodeEditor::Perform(std::uint32_t msg, std::int32_t wParam, std::int32_t lParam) {
    if (msg == WM_SEARCH_IN_FILES) {
        // The finished search's two values are passed on as unsigned numbers; the message is not
        // passed to the base class.
        SearchInFilesFinished(*this, std::uint32_t(wParam), std::uint32_t(lParam));
        return 0;
    }
    return TBasicForm::Perform(msg, wParam, lParam);
}

void TDlgCodeEditor::UpdateActions() {
    TBasicForm::UpdateActions();
    // Each action's OnUpdate runs here, which refreshes every enabled and checked state.
    for (int i = 0; i < actions_->ActionCount(); ++i)
        actions_->Actions(i)->Update();
}

// A linear search by name that returns nullptr when nothing matches; buildActions and buildMenus
// use only names found in kActions.
vcl::TAction* TDlgCodeEditor::Action(const QString& name) const {
    for (int i = 0; i < actions_->ActionCount(); ++i)
        if (auto* a = dynamic_cast<TAction*>(actions_->Actions(i)); a && a->Name() == name)
            return a;
    return nullptr;
}

// --- tabs ---

int TDlgCodeEditor::TabCount() const {
    return pages_->PageCount();
}

TTabItem* TDlgCodeEditor::itemOfSheet(TTabSheet* sheet) const {
    for (const auto& item : items_)
        if (item->Sheet == sheet) return item.get();
    return nullptr;
}

// Index -1 means the active page; any other index outside the pages gives nullptr.
TTabItem* TDlgCodeEditor::TabItem(int index) const {
    if (index == -1) return pages_->ActivePage() ? itemOfSheet(pages_->ActivePage()) : nullptr;
    if (index < 0 || index >= pages_->PageCount()) return nullptr;
    return itemOfSheet(pages_->Pages(index));
}

editor::TSynEdit* TDlgCodeEditor::TabEditor(int index) const {
    TTabItem* item = TabItem(index);
    return item ? item->Editor : nullptr;
}

editor::TSynEdit* TDlgCodeEditor::activeEditor() const {
    return TabEditor(-1);
}

// File names are compared with rtl::sameName; an unnamed tab matches only an empty name.
editor::TSynEdit* TDlgCodeEditor::FindEditor(const QString& fileName) const {
    for (int i = 0; i < TabCount(); ++i)
        if (TTabItem* item = TabItem(i); item && rtl::sameName(item->FileName, fileName))
            return item->Editor;
    return nullptr;
}

editor::TSynEdit* TDlgCodeEditor::CreateEditor(TWinControl* parent, bool full) {
    using O = editor::TSynEditorOption;
    // Owned by its page: closing the tab frees it.
    auto* e = new editor::TSynEdit(parent);
    e->SetParent(parent);
    e->SetAlign(TAlign::alClient);
    e->SetOptions({O::eoAltSetsColumnMode, O::eoAutoIndent, O::eoDragDropEditing,
                   O::eoEnhanceEndKey, O::eoGroupUndo, O::eoHideShowScrollbars,
                   O::eoRightMouseMovesCursor, O::eoScrollPastEol, O::eoShowScrollHint,
                   O::eoSmartTabDelete, O::eoSmartTabs, O::eoTabIndent, O::eoTabsToSpaces,
                   O::eoTrimTrailingSpaces});
    e->SetWantTabs(true);
    // Two-column indents, with tabs turned into spaces.
    e->SetTabWidth(2);
    e->SetGutter(true, 10, 3);
    if (full) {
        e->SetHighlighter(highlighter_.get());
        e->SetOnStatusChange(
            editor::TStatusChangeEvent([this](rtl::TObject* s, editor::TSynStatusChanges c) {
                editorStatusChanged(static_cast<editor::TSynEdit*>(s), int(c.bits()));
            }));
        e->SetPopupMenu(menuEditor_);
        proposal_->AddEditor(e);
    }
    return e;
}

TTabItem* TDlgCodeEditor::OpenFile(const QString& fileName) {
    // A named file that does not exist returns nullptr without a log line; an empty name opens a
    // new, unnamed tab.
    if (!fileName.isEmpty() && !QFileInfo::exists(rtl::toNativeSeparators(fileName)))
        return nullptr;
    // A file already open only activates its tab, so a file never has two tabs.
    for (int i = 0; i < TabCount(); ++i) {
        TTabItem* item = TabItem(i);
        if (item && rtl::sameName(item->FileName, fileName)) {
            pages_->SetActivePageIndex(i);
            UpdateStatusBar();
            focusActiveEditor();
            return item;
        }
    }
    rtl::TextFileContent content;
    if (!fileName.isEmpty()) {
        content = editor::loadEditorFile(fileName);
        // A pipe, a device or a file too large to be a script opens no tab;
        // the log says why.
        if (!content.ok) {
            log_->AddMessage(TMessageType::mtError, content.error);
            return nullptr;
        }
    }
    auto owned = std::make_unique<TTabItem>();
    TTabItem* item = owned.get();
    item->FileName = fileName;
    // Only a ".kss" file is its own owner script; units get theirs from the caller.
    if (isScriptName(fileName)) item->ScriptFileName = fileName;
    item->Sheet = new TTabSheet(this);
    item->Sheet->SetPageControl(pages_);
    item->Sheet->SetCaption(fileName.isEmpty() ? kNewFile : fileNameOnly(fileName));
    items_.push_back(std::move(owned));
    // Only the first tab is made active here; CodeEditorTabs::OpenFile activates a new tab itself.
    if (pages_->PageCount() == 1) pages_->SetActivePage(item->Sheet);
    pages_->SetVisible(true);
    item->Editor = CreateEditor(item->Sheet, true);
    if (!fileName.isEmpty()) item->Editor->SetText(content.text);
    // Marked unmodified after the text is set, so a freshly loaded file shows as saved.
    item->Editor->SetModified(false);
    setTabImage(*item);
    UpdateStatusBar();
    BringToFront();
    focusActiveEditor();
    return item;
}

void TDlgCodeEditor::focusActiveEditor() {
    // Typing goes to the page that became active, without a click first.
    editor::TSynEdit* e = activeEditor();
    if (e && Visible() && e->CanFocus()) e->SetFocus();
}

void TDlgCodeEditor::setTabImage(TTabItem& item) {
    // Picture 1 marks a changed tab and picture 0 a saved one.
    item.Sheet->SetImageIndex(item.Editor && item.Editor->Modified() ? 1 : 0);
}

// A null editor fails without a reason. On success every tab of that editor takes the new name as
// its caption, while FileName stays for the caller to set.
bool TDlgCodeEditor::SaveFile(editor::TSynEdit* e, const QString& fileName, QString* reason) {
    if (!e) return false;
    const rtl::FileResult r = e->SaveToFile(fileName);
    if (!r.ok) {
        if (reason) *reason = r.error;
        return false;
    }
    for (auto& item : items_)
        if (item->Editor == e) {
            item->Sheet->SetCaption(fileNameOnly(fileName));
            setTabImage(*item);
        }
    UpdateStatusBar();
    return true;
}

// Only a successful save renames the tab's file; a failure shows the reason in an error box and
// keeps the old name.
bool TDlgCodeEditor::saveReporting(TTabItem& item, const QString& fileName) {
    QString reason;
    if (SaveFile(item.Editor, fileName, &reason)) {
        item.FileName = fileName;
        return true;
    }
    codelib::MsgBox(QStringLiteral("Не удалось сохранить файл ") + quoted(fileName) +
                        QStringLiteral(".\r\n") + reason,
                    win::MB_OK | win::MB_ICONERROR, QStringLiteral("Ошибка"));
    return false;
}

// fileName is both the suggestion and the result, and ".kss" is the default extension.
bool TDlgCodeEditor::askSaveName(QString& fileName, const QString& storeName) {
    SectionScope section(kSection);
    return codelib::XMLGetSaveFileName(fileName, codelib::GetScriptFilter(false), storeName,
                                       QStringLiteral("kss"), QString(), 1);
}

// A modified tab asks Yes, No or Cancel. Cancel, a refused name or a failed save keeps the tab and
// returns false.
bool TDlgCodeEditor::CloseTab(int index) {
    TTabItem* item = TabItem(index);
    if (!item) return false;
    if (item->Editor->Modified()) {
        // A file never saved has no name yet: the question names its tab.
        const QString shown = item->FileName.isEmpty() ? item->Sheet->Caption() : item->FileName;
        const int answer = codelib::MsgBox(QStringLiteral("Файл ") + quoted(shown) +
                                               QStringLiteral(" был изменён. Сохранить его?"),
                                           win::MB_YESNOCANCEL | win::MB_ICONQUESTION,
                                           QStringLiteral("Сохранить изменения?"));
        if (answer == win::IDCANCEL) return false;
        if (answer == win::IDYES) {
            QString name = item->FileName;
            if (name.isEmpty() && !askSaveName(name, kSaveStore)) return false;
            // A save that fails keeps the tab and its text.
            if (!saveReporting(*item, name)) return false;
        }
    }
    // The right neighbour becomes active, else the left one, and closing the only tab leaves none.
    // With three tabs, closing index 2 activates index 1.
    const int count = TabCount();
    if (index + 1 < count)
        pages_->SetActivePageIndex(index + 1);
    else if (index == 0)
        pages_->SetActivePage(nullptr);
    else
        pages_->SetActivePageIndex(index - 1);
    // The completion pop-up drops the editor before the page that owns it is deleted.
    proposal_->RemoveEditor(item->Editor);
    TTabSheet* sheet = item->Sheet;
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if (it->get() == item) {
            items_.erase(it);
            break;
        }
    // The page is detached from the control before it is deleted.
    sheet->SetPageControl(nullptr);
    delete sheet; // with its editor, which it owns
    pages_->SetVisible(pages_->PageCount() > 0);
    UpdateStatusBar();
    focusActiveEditor();
    return true;
}

bool TDlgCodeEditor::CloseAll() {
    // Closing from the last tab down keeps the remaining indices valid; the first refusal stops
    // the loop with the rest still open.
    for (int i = TabCount() - 1; i >= 0; --i)
        if (!CloseTab(i)) return false;
    return true;
}

bool TDlgCodeEditor::CloseQuery() {
    // The window closes only when every tab has been closed or its changes dealt with.
    return CloseAll() && TBasicForm::CloseQuery();
}

void TDlgCodeEditor::ActivateTab(int index) {
    pages_->SetActivePageIndex(index);
    UpdateStatusBar();
    focusActiveEditor();
}

void TDlgCodeEditor::SelectNextTab(bool forward) {
    const int n = TabCount();
    if (n == 0) return;
    const int at = pages_->ActivePageIndex();
    // Wraps around both ways: with 3 tabs, going back from index 0 gives (0 + 2) % 3 = 2, and no
    // active page starts at 0.
    pages_->SetActivePageIndex(at < 0 ? 0 : (at + (forward ? 1 : n - 1)) % n);
    UpdateStatusBar();
    focusActiveEditor();
}

// --- status ---

void TDlgCodeEditor::UpdateStatusBar() {
    // The message panel is always cleared. With no editor, panels 1 to 3 are emptied and the clock
    // is left alone; otherwise -1 sets every change bit, so every panel is refreshed.
    if (!statusBar_) return;
    statusBar_->Panels()->Items(0)->SetText(QString());
    editor::TSynEdit* e = activeEditor();
    if (!e) {
        for (int i = 1; i <= 3; ++i)
            statusBar_->Panels()->Items(i)->SetText(QString());
        return;
    }
    editorStatusChanged(e, -1);
}

void TDlgCodeEditor::editorStatusChanged(editor::TSynEdit* e, int changes) {
    using C = editor::TSynStatusChange;
    // Tab pictures follow every status change of any editor, while the panels follow only the
    // active editor.
    for (auto& item : items_)
        if (item->Editor == e) setTabImage(*item);
    if (e != activeEditor()) return;
    // Bit n of changes stands for the change whose value is n.
    const auto has = [changes](C c) { return (changes & (1 << int(c))) != 0; };
    TStatusPanels* p = statusBar_->Panels();
    if (has(C::scCaretX) || has(C::scCaretY))
        p->Items(1)->SetText(QString::number(e->CaretY()) + u':' + QString::number(e->CaretX()));
    if (has(C::scInsertMode) || has(C::scReadOnly))
        p->Items(2)->SetText(e->ReadOnly()     ? QStringLiteral("Только чтение")
                             : e->InsertMode() ? QStringLiteral("Вставка")
                                               : QStringLiteral("Перезапись"));
    if (has(C::scModified))
        p->Items(3)->SetText(e->Modified() ? QStringLiteral("Изменён") : QString());
}

void TDlgCodeEditor::ApplyHighlightStyle() {
    SectionScope section(kSection);
    // Reads the OldHighlightStyle setting, false by default, from the Settings key of the
    // Application section.
    SetHighlighterColors(
        highlighter_.get(),
        codelib::XMLReadBool(kSettings, QStringLiteral("OldHighlightStyle"), false));
}

// --- file actions ---

void TDlgCodeEditor::actFileOpen() {
    rtl::TWideStringList files;
    {
        SectionScope section(kSection);
        if (!codelib::XMLGetOpenFileNames(&files, codelib::GetScriptFilter(true), kOpenStore, true,
                                          QString(), 1))
            return;
    }
    // Several files may be chosen at once, and each goes through OpenFile.
    for (int i = 0; i < files.Count(); ++i)
        OpenFile(files.Strings(i));
}

void TDlgCodeEditor::actFileSave() {
    TTabItem* item = TabItem(-1);
    if (!item) return;
    // An unnamed tab is saved through Save As.
    if (item->FileName.isEmpty())
        actFileSaveAs();
    else
        saveReporting(*item, item->FileName);
}

bool TDlgCodeEditor::actFileSaveAs() {
    TTabItem* item = TabItem(-1);
    if (!item) return false;
    QString name = item->FileName;
    // The dialog starts from the tab's name and keeps its history under the open dialog's store
    // name.
    if (!askSaveName(name, kOpenStore)) return false;
    return saveReporting(*item, name);
}

// --- search ---

void TDlgCodeEditor::DoSearchReplace(TSearchReplaceAction action, TDirection direction,
                                     const TSearchReplaceRec& rec) {
    // The search record's options are mapped onto editor search options. A replace always replaces
    // all, with a question for each match.
    editor::TSynEdit* e = activeEditor();
    if (!e) return;
    const bool replace = action == TSearchReplaceAction::srReplace;
    const bool backward = direction == TDirection::dirBackward;
    using O = editor::TSynSearchOption;
    editor::TSynSearchOptions o;
    if (replace) {
        o.include(O::ssoReplace);
        o.include(O::ssoReplaceAll);
        o.include(O::ssoPrompt);
    }
    if (backward) o.include(O::ssoBackwards);
    if (rec.CaseSensitive) o.include(O::ssoMatchCase);
    if (rec.WholeWordsOnly) o.include(O::ssoWholeWord);
    if (rec.StartFrom == TStartFrom::sfTextBegin) o.include(O::ssoEntireScope);
    if (rec.SearchIn == TSearchIn::siSelText) o.include(O::ssoSelectedOnly);
    if (!replace) {
        // A search that finds something returns here and leaves the match selected.
        if (e->SearchReplace(rec.SearchStr, rec.ReplaceStr, o) > 0) return;
    } else {
        // Each match asks Yes (replace), No (skip) or Cancel (stop); the handler is removed once
        // the replace finishes.
        e->SetOnReplaceText(
            editor::TReplaceTextEvent([](rtl::TObject*, const QString& search, const QString& with,
                                         int line, int column, editor::TSynReplaceAction& action) {
                const int answer = codelib::MsgBox(
                    QStringLiteral("Заменить ") + quoted(search) + QStringLiteral(" на ") +
                        quoted(with) +
                        QStringLiteral(" (строка %1, столбец %2)?").arg(line).arg(column),
                    win::MB_YESNOCANCEL | win::MB_ICONQUESTION, QStringLiteral("Замена"));
                action = answer == win::IDYES  ? editor::TSynReplaceAction::raReplace
                         : answer == win::IDNO ? editor::TSynReplaceAction::raSkip
                                               : editor::TSynReplaceAction::raCancel;
            }));
        e->SearchReplace(rec.SearchStr, rec.ReplaceStr, o);
        e->SetOnReplaceText(nullptr);
    }
    // After a replace, or a search that found nothing, a message says so and the selection
    // collapses: to its start going forward, to its end going backward.
    codelib::MsgBox(replace ? QStringLiteral("Замена в тексте завершена")
                            : QStringLiteral("Поиск в тексте завершен"),
                    win::MB_OK | win::MB_ICONINFORMATION,
                    replace ? QStringLiteral("Замена") : QStringLiteral("Поиск"));
    const qsizetype at = backward ? e->SelEnd() : e->SelStart();
    e->SetSelection(at, at);
}

// Find and Replace keep separate records. The dialog opens with the selection, or else the word at
// the cursor. Cancel leaves the record unchanged.
void TDlgCodeEditor::actSearch(bool replace) {
    editor::TSynEdit* e = activeEditor();
    SearchDialog& dialog = SearchDialogHook();
    if (!e || !dialog) return;
    TSearchReplaceRec& rec = replace ? replaceRec_ : searchRec_;
    TSearchReplaceRec ask = rec;
    ask.SearchStr = e->SelAvail() ? e->SelText() : e->WordAtCursor();
    const TSearchReplaceAction action =
        replace ? TSearchReplaceAction::srReplace : TSearchReplaceAction::srSearch;
    if (!dialog(action, ask)) return;
    rec = ask;
    // An empty search text is stored but searches nothing.
    if (rec.SearchStr.isEmpty()) return;
    DoSearchReplace(action, rec.Direction, rec);
    // Later searches start from the caret, so F3 continues from the last match rather than from
    // the top.
    rec.StartFrom = TStartFrom::sfCaretPos;
}

void TDlgCodeEditor::actSearchAgain(bool backward) {
    // Find previous goes against the record's direction.
    const bool reverse = backward != (searchRec_.Direction == TDirection::dirBackward);
    DoSearchReplace(TSearchReplaceAction::srSearch,
                    reverse ? TDirection::dirBackward : TDirection::dirForward, searchRec_);
}

// --- other editor actions ---

void TDlgCodeEditor::actInsertGUID() {
    editor::TSynEdit* e = activeEditor();
    if (!e || e->ReadOnly()) return;
    // The GUID is inserted in upper case without braces, replacing any selection.
    e->SetSelText(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

void TDlgCodeEditor::actSearchInFiles() {
    SearchInFiles& hook = SearchInFilesHook();
    if (!hook) return;
    editor::TSynEdit* e = activeEditor();
    // The search starts from the selection, or the word at the cursor, or nothing when no editor
    // is active.
    hook(*this, !e ? QString() : e->SelAvail() ? e->SelText() : e->WordAtCursor());
}

void TDlgCodeEditor::actViewUnit() {
    ViewUnits& hook = ViewUnitHook();
    TTabItem* item = TabItem(-1);
    if (!hook || !item) return;
    const QString owner = item->ScriptFileName;
    QStringList open;
    for (int i = 0; i < TabCount(); ++i)
        open << TabItem(i)->FileName;
    // The hook gets the owner script, the active file and the names of all open tabs; each unit it
    // returns that opens is given the same owner.
    for (const QString& unit : hook(owner, item->FileName, open))
        if (TTabItem* opened = OpenFile(unit)) opened->ScriptFileName = owner;
}

// column is 1-based. The start moves back over word characters, then the name runs forward over
// characters above code 34 that are not stops. In "Foo.Bar, Baz" it takes "Foo.Bar", because "."
// is no stop, and ends at the comma.
QString TDlgCodeEditor::UnitNameAt(const QString& line, int column) {
    int start = std::clamp(column - 1, 0, int(line.size()));
    while (start > 0 && editor::isWordChar(line[start - 1]))
        --start;
    static const QString stops = QStringLiteral("()*+,-/:;<=>?[\\]^{}|");
    int end = start;
    while (end < line.size() && line[end].unicode() > 34 && !stops.contains(line[end]))
        ++end;
    return line.mid(start, end - start);
}

void TDlgCodeEditor::actOpenFileUnderCaret() {
    TTabItem* item = TabItem(-1);
    if (!item) return;
    const QString owner = item->ScriptFileName;
    editor::TSynEdit* e = item->Editor;
    const QString name = UnitNameAt(e->Line(e->CaretY() - 1), e->CaretX());
    log_->AddMessage(TMessageType::mtInfo,
                     QStringLiteral("Поиск файла ") + quoted(name) + QStringLiteral("..."));
    QString found;
    // The search starts in the active file's folder, with the owner script for the script's own
    // sub-folder.
    if (!data_.FindUnitFile(codelib::ExtractFilePath(item->FileName), owner, name, found)) {
        log_->AddMessage(TMessageType::mtError,
                         QStringLiteral("Файл ") + quoted(name) + QStringLiteral(" не найден"));
        return;
    }
    log_->AddMessage(TMessageType::mtInfo, QStringLiteral("Найден файл ") + quoted(found));
    if (TTabItem* opened = OpenFile(found)) {
        opened->ScriptFileName = owner;
        log_->AddMessage(TMessageType::mtInfo,
                         QStringLiteral("Файл ") + quoted(found) + QStringLiteral(" открыт"));
    }
}

// --- compile ---

QString TDlgCodeEditor::compilableScript() const {
    // Compiling needs an active tab whose owner script is a ".kss" name that exists as a regular
    // file.
    const TTabItem* item = TabItem(-1);
    if (!item || !isScriptName(item->ScriptFileName)) return {};
    if (!QFileInfo(rtl::toNativeSeparators(item->ScriptFileName)).isFile()) return {};
    return item->ScriptFileName;
}

bool TDlgCodeEditor::compileActive() {
    const QString file = compilableScript();
    if (file.isEmpty()) return false;
    // The host compiles normally here; ListCompletion switches completion mode on only for its own
    // call.
    script_->CompletionMode = false;
    // The log page is brought forward so the compiler's messages are visible.
    panels_->SetActivePage(logPage_);
    try {
        return data_.CompileScript(*script_, file, log_);
    } catch (const std::exception& ex) {
        log_->AddMessage(TMessageType::mtError, QString::fromUtf8(ex.what()));
        return false;
    }
}

void TDlgCodeEditor::actCompile() {
    compileActive();
}

void TDlgCodeEditor::actDecompile() {
    const QString file = compilableScript();
    // The listing is made from a fresh compile of the owner script; a failed compile shows
    // nothing.
    if (file.isEmpty() || !compileActive() || !script_->program()) return;
    const QString text = rtl::fromAnsi(pascal::listProgram(*script_->program()));
    const QString caption = QStringLiteral("Декомпиляция проекта ") + quoted(fileNameOnly(file));
    // An installed viewer takes the listing; otherwise a modal window shows it in a plain
    // read-only editor.
    if (TextViewer& viewer = DecompileViewerHook()) return viewer(caption, text);
    TForm view(this);
    view.SetCaption(caption);
    view.SetClientWidth(400);
    view.SetClientHeight(500);
    view.SetPosition(TPosition::poOwnerFormCenter);
    view.SetPopupParent(this);
    editor::TSynEdit* e = CreateEditor(&view, false);
    e->SetText(text);
    e->SetReadOnly(true);
    view.ShowModal();
}

QString TDlgCodeEditor::CompiledFileName(const QString& scriptFile) {
    const QString file = rtl::toNativeSeparators(scriptFile);
    const QString folder = codelib::ExtractFilePath(file);
    const QString name = codelib::GetFileName(file); // without extension
    // A folder named after the script decides the place: "/s/Main.kss" goes to "/s/Main/Main.ksc"
    // when "/s/Main" is a folder, else to "/s/Main.ksc". TData looks in the same two places when
    // it loads.
    if (QFileInfo(folder + name).isDir())
        return folder + name + u'/' + name + QStringLiteral(".ksc");
    return folder + name + QStringLiteral(".ksc");
}

void TDlgCodeEditor::actSaveCompiled() {
    const QString file = compilableScript();
    if (file.isEmpty()) return;
    const auto failed = [this](const QString& why) {
        log_->AddMessage(
            TMessageType::mtError,
            QStringLiteral("При сохранении скомпилированного сценария произошла ошибка"));
        if (!why.isEmpty()) log_->AddMessage(TMessageType::mtError, why);
    };
    std::string bytes;
    // A failed compile or a failed export logs only the general error line.
    if (!compileActive() || !script_->getCompiled(bytes)) return failed(QString());
    const QString target = CompiledFileName(file);
    const rtl::FileResult r =
        rtl::writeFileDurably(target, QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (!r.ok) return failed(r.error);
    log_->AddMessage(TMessageType::mtInfo,
                     QStringLiteral("Скомпилированный сценарий успешно сохранён в файл ") +
                         quoted(target));
}

// --- completion ---

void TDlgCodeEditor::FillCompletion(const QString& word) {
    TTabItem* item = TabItem(-1);
    if (!item) return;
    // The owner script's text comes from its open tab if it has one, else from disk. If the disk
    // read fails, the active tab's own file and text are used.
    QString scriptFile = item->ScriptFileName;
    QString text;
    if (!scriptFile.isEmpty()) {
        if (editor::TSynEdit* open = FindEditor(scriptFile)) {
            text = open->Text();
        } else {
            rtl::TextFileContent c = editor::loadEditorFile(scriptFile);
            if (c.ok)
                text = c.text;
            else
                scriptFile.clear();
        }
    }
    if (scriptFile.isEmpty()) {
        scriptFile = item->FileName;
        text = item->Editor->Text();
    }
    const CompletionItems items = ListCompletion(*script_, scriptFile, text, word);
    // The two lists stay index-aligned: entry i is shown as display[i] and inserts insert[i].
    proposal_->ItemList() = items.display;
    proposal_->InsertList() = items.insert;
}

// --- the program's hooks ---

namespace {

// What the data module and the script host see of the window.
class CodeEditorTabs final : public ScriptEditorTabs {
public:
    // The adapter owns the window, so the window lives as long as the data module keeps the
    // adapter.
    explicit CodeEditorTabs(TData& data) : window_(std::make_unique<TDlgCodeEditor>(data)) {}
    bool HoldsFile(const QString& f) const override { return window_->FindEditor(f); }
    bool IsModified(const QString& f) const override {
        editor::TSynEdit* e = window_->FindEditor(f);
        return e && e->Modified();
    }
    QString Text(const QString& f) const override {
        editor::TSynEdit* e = window_->FindEditor(f);
        return e ? e->Text() : QString();
    }
    // A file that is not open gives a null editor, and SaveFile then returns false.
    bool Save(const QString& f) override { return window_->SaveFile(window_->FindEditor(f), f); }
    void ShowEditor() override { window_->Show(); }
    int TabCount() const override { return window_->TabCount(); }
    QString TabFileName(int index) const override {
        TTabItem* item = window_->TabItem(index);
        return item ? item->FileName : QString();
    }
    void ActivateTab(int index) override { window_->ActivateTab(index); }
    bool OpenFile(const QString& f) override {
        TTabItem* item = window_->OpenFile(f);
        // The new or found tab is made active, so the owner set next goes to this tab.
        if (item) ActivateTab(item->Sheet->PageIndex());
        return item;
    }
    void SetOwnerScript(const QString& owner) override {
        if (TTabItem* item = window_->TabItem(-1)) item->ScriptFileName = owner;
    }
    bool HasEditControl() const override { return window_->TabEditor(-1); }
    void PlaceCaret(int row, int column, bool focus) override {
        editor::TSynEdit* e = window_->TabEditor(-1);
        if (!e) return;
        if (focus && e->CanFocus()) e->SetFocus();
        // Column comes first in SetCaretXY.
        e->SetCaretXY(column, row);
    }

private:
    std::unique_ptr<TDlgCodeEditor> window_;
};

} // namespace

void InstallCodeEditor(TData& data) {
    // The factory captures data by reference, so the data module must outlive any editor the
    // factory makes.
    data.EditorFactory = [&data] { return std::make_unique<CodeEditorTabs>(data); };
    // The settings dialog's highlight change reaches the window only while it exists.
    TDlgSettings::ApplyHighlightStyleHook() = [] {
        if (CodeEditor) CodeEditor->ApplyHighlightStyle();
    };
}

bool CloseCodeEditorTabs() {
    // With no editor window there is nothing to close, so the result is true.
    return !CodeEditor || CodeEditor->CloseAll();
}

} // namespace host
