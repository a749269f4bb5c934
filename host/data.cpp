/*
 * Implements the data module: program paths derived from one program folder, the unit search, the
 * bridge to the script editor, and the compile-and-run path for script files. A run goes
 * RunScript, then either CompileScript (the script's text read into a fresh host and compiled) or
 * loadCompiled (the compiled file's bytes handed to the host), then the host's execute. Around the
 * execute, RunState saves the settings section and the wizard actions and puts them back when the
 * block ends. The editor is reached only through the ScriptEditorTabs interface, and each window
 * pointer is checked before use.
 */
#include "host/data.h"

#include "codelib/apphelpers.h"
#include "codelib/fileroutines.h"
#include "codelib/msgbox.h"
#include "codelib/pathnames.h"
#include "codelib/product.h"
#include "codelib/settings.h"
#include "codelib/wstrings.h"
#include "host/actioninfo.h"
#include "host/appexception.h"
#include "host/psscriptex.h"
#include "host/resourcelibrary.h"
#include "host/scriptinfo.h"
#include "host/scriptlog.h"
#include "host/scripttext.h"
#include "host/unittree.h"
#include "host/wizardwindow.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/oserror.h"
#include "platform/rtl/textcase.h"
#include "platform/rtl/textfile.h"
#include "platform/vcl/application.h"
#include "platform/vcl/customimagelist.h"
#include "scriptapi/platform/scriptmethod.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <optional>

namespace host {

namespace {

// Starts every error line of a failed run, both for an error caught in an event handler and for
// one returned by execute.
const QString RunErrorPrefix = QStringLiteral("Во время выполнения сценария произошла ошибка: ");

// Native separators and one trailing "/": "a/b" becomes "a/b/", "a/b/" stays as it is, and an
// empty folder stays empty rather than becoming "/".
QString withSlash(const QString& folder) {
    QString f = rtl::toNativeSeparators(folder);
    if (!f.isEmpty() && !f.endsWith(u'/')) f += u'/';
    return f;
}

// The file of that name in the folder, its last part as spelled on disk
// (names compared without regard to case); empty when the folder holds no
// such file (a folder of that name does not count).
QString fileInFolder(const QString& folder, const QString& name) {
    // GetExactFileName finds the name on disk whatever its case; the isFile test then rejects
    // folders and names that do not exist.
    const QString exact = codelib::GetExactFileName(folder + name);
    return QFileInfo(exact).isFile() ? exact : QString();
}

// Switches the settings section and the wizard actions for a run and puts
// them back, section first, whatever way the run ends.
class RunState {
public:
    // The current settings section is captured at construction, before the run switches it, so the
    // destructor can return to the caller's section.
    explicit RunState(WizardWindow* main) : main_(main), section_(codelib::GetSettingsSection()) {}
    // Records the four wizard actions at the moment it is called; without a main window nothing is
    // recorded and the destructor leaves the actions alone.
    void saveActions() {
        if (!main_) return;
        for (int i = 0; i < 4; ++i)
            SaveActionState(main_->GetWizardAction(i), actions_[i]);
        saved_ = true;
    }
    // The section comes back first, then the actions, and the actions only when saveActions
    // recorded them.
    ~RunState() {
        codelib::SetSettingsSection(section_);
        if (saved_)
            for (int i = 0; i < 4; ++i)
                RestoreActionState(main_->GetWizardAction(i), actions_[i]);
    }

private:
    WizardWindow* main_;
    QString section_;
    TActionInfo actions_[4];
    bool saved_ = false;
};

} // namespace

// appPath_ is the first member, so it is set before the image list and the command line are read
// from paths built on it.
TData::TData(const QStringList& tokens, const QString& appPath)
    : appPath_(appPath.isEmpty() ? codelib::AppPath() : withSlash(appPath)) {
    images_ = LoadResourceImageList(QStringLiteral("MAIN"), 16,
                                    appPath_ + QStringLiteral("Resources.dll"));
    // Relative "Script" values on the command line are resolved against the catalogue folder.
    cmd_ = ReadCommandLine(tokens, CatalogPath());
    if (vcl::Application)
        vcl::Application->SetOnException(vcl::TExceptionEvent(&HandleAppException));
}

// The exception handler is removed so the application does not call into a data module that no
// longer exists.
TData::~TData() {
    if (vcl::Application) vcl::Application->SetOnException({});
}

// Each folder is the program folder followed by the folder constants; CatalogPath and CommonPath
// sit inside ScriptsPath.
QString TData::ScriptsPath() const {
    return appPath_ + codelib::ModulesFolder + codelib::ScriptsFolder;
}
QString TData::CatalogPath() const {
    return ScriptsPath() + codelib::ResourcesFolder;
}
QString TData::CommonPath() const {
    return ScriptsPath() + codelib::CommonFolder;
}
QString TData::TemplatesPath() const {
    return appPath_ + codelib::ModulesFolder + codelib::TemplatesFolder;
}
QString TData::UploadPath() const {
    return appPath_ + codelib::ModulesFolder + codelib::UploadFolder;
}

// Each candidate name is tried in six folders in turn: the given folder, the script's own
// sub-folder, common, catalogue, scripts and program folder. Then the tree below the first folder
// is tried. For "Utils" the search looks for "Utils.ksu" everywhere before it tries "Utils.ksf". A
// name with an extension, such as "Lib.pas", is looked for only as given.
bool TData::FindUnitFile(const QString& folder, const QString& scriptFile, const QString& unitName,
                         QString& found) const {
    const QString first = folder.isEmpty() ? ScriptsPath() : withSlash(folder);
    QString name = rtl::toNativeSeparators(unitName);
    // An empty unit name fails before the disk is touched.
    if (name.isEmpty()) return false;
    const bool noExtension = codelib::ExtractFileExt(name).isEmpty();
    if (noExtension) name += QStringLiteral(".ksu");

    const QString script = rtl::toNativeSeparators(scriptFile);
    // The second folder is named after the script without its extension: for "/s/Main.kss" it is
    // "/s/Main/".
    const QString folders[] = {
        first,         codelib::ExtractFilePath(script) + codelib::GetFileName(script) + u'/',
        CommonPath(),  CatalogPath(),
        ScriptsPath(), appPath_,
    };
    // Then everything below the first folder, walked once for both names and
    // only when the folders do not hold the unit; regular files only (a pipe
    // or a device of the unit's name is no unit).
    const QStringList names =
        noExtension ? QStringList{name, codelib::ChangeFileExt(name, QStringLiteral(".ksf"))}
                    : QStringList{name};
    // The walk below the first folder runs at most once per call; it looks up both names together
    // and gives one result per name, in the order of names.
    std::optional<QStringList> below;
    auto search = [&](int k) {
        for (const QString& f : folders) {
            QString hit = fileInFolder(withSlash(f), names[k]);
            if (!hit.isEmpty()) return hit;
        }
        if (!below) below = FirstFilesBelow(first, names);
        return (*below)[k];
    };
    QString hit = search(0);
    if (hit.isEmpty() && noExtension) hit = search(1);
    if (hit.isEmpty()) return false;
    // The hit is passed through GetExactFileName again, so found carries the on-disk spelling.
    found = codelib::GetExactFileName(hit);
    return true;
}

// The editor is made by the factory on first use and kept in ownEditor_; once Editor is set, the
// factory is not called again.
void TData::OpenInEditor(const QString& fileName, const QString& ownerScript, int row, int column) {
    if (!Editor && EditorFactory) {
        ownEditor_ = EditorFactory();
        Editor = ownEditor_.get();
    }
    if (!Editor) return;
    Editor->ShowEditor();
    if (fileName.isEmpty()) return;
    int tab = -1;
    // Tabs are matched with rtl::sameName, so a file already open under another spelling is
    // activated rather than opened twice.
    for (int i = 0; i < Editor->TabCount() && tab < 0; ++i)
        if (rtl::sameName(Editor->TabFileName(i), fileName)) tab = i;
    if (tab >= 0) {
        Editor->ActivateTab(tab);
    } else {
        // If the file cannot be opened, the call ends with no caret placed. Only a new tab gets
        // ownerScript; a tab that was already open keeps its owner.
        if (!Editor->OpenFile(fileName)) return;
        Editor->SetOwnerScript(ownerScript);
    }
    // A row or column of 0 means no caret move. The edit control takes the focus only while the
    // main window is open.
    if (row != 0 && column != 0 && Editor->HasEditControl())
        Editor->PlaceCaret(row, column, Main && Main->IsOpen());
}

void TData::AskSaveChangedFile(const QString& fileName) {
    // No question is asked unless the editor holds this file with unsaved changes.
    if (!Editor || !Editor->HoldsFile(fileName) || !Editor->IsModified(fileName)) return;
    const QString question =
        QStringLiteral("Используемый в сценарии файл \"") + fileName +
        QStringLiteral(" был изменён во встроенном редакторе кода. Сохранить его перед запуском "
                       "сценария?\"");
    if (codelib::MsgBox(question, win::MB_YESNO | win::MB_ICONQUESTION, QString()) == win::IDYES)
        Editor->Save(fileName);
}

// The wait cursor is undone by CursorBack on every way out, the EFOpenError throw included. The
// save question comes before the read, so a Yes means the compile reads the text just saved.
bool TData::CompileScript(TPSScriptEx& host, const QString& fileName, ScriptLog* log) {
    codelib::WaitCursor(true);
    struct CursorBack {
        ~CursorBack() { codelib::WaitCursor(false); }
    } cursorBack;
    AskSaveChangedScript(fileName);
    rtl::TextFileContent text = readScriptText(fileName);
    // An unreadable file (missing, a folder, a pipe or a device) becomes an exception carrying the
    // reader's message; RunScript and the editor's compile catch it and log it.
    if (!text.ok) throw rtl::EFOpenError(text.error);
    host.script().clear();
    for (const QString& line : rtl::splitLines(text.text))
        host.script().push_back(rtl::toAnsi(line));
    host.SetScriptFileName(fileName);

    QElapsedTimer clock;
    clock.start();
    const bool ok = host.compile();
    // The host keeps only the compiled result; the source lines are dropped whether or not the
    // compile succeeded.
    host.script().clear();
    // Compiler messages are logged even after a failed compile; the timing line, in milliseconds
    // from the timer started just before compile, is logged only after a successful one.
    if (log) {
        log->AddCompilerMessages(host);
        if (ok)
            log->AddMessage(TMessageType::mtInfo,
                            QStringLiteral("Сценарий \"") + codelib::GetFileName(fileName) +
                                QStringLiteral("\" откомпилирован за ") +
                                QString::number(clock.elapsed()) + QStringLiteral(" мсек."));
    }
    return ok;
}

// The program's hook decides when installed; otherwise the script's own header is read for its
// Compiled flag.
bool TData::shippedCompiled(const QString& fileName) const {
    if (IsShippedCompiled) return IsShippedCompiled(fileName);
    TScriptInfo header;
    header.LoadFromFile(fileName);
    return header.Compiled;
}

// For "/s/Main.kss" the file "/s/Main.ksc" is preferred, then "/s/Main/Main.ksc"; an empty string
// means neither is a regular file.
QString TData::compiledFileOf(const QString& fileName) const {
    const QString beside = codelib::ChangeFileExt(fileName, QStringLiteral(".ksc"));
    if (QFileInfo(beside).isFile()) return beside;
    const QString name = codelib::GetFileName(fileName);
    const QString inSub =
        codelib::ExtractFilePath(fileName) + name + u'/' + name + QStringLiteral(".ksc");
    return QFileInfo(inSub).isFile() ? inSub : QString();
}

bool TData::loadCompiled(TPSScriptEx& host, const QString& fileName, ScriptLog& log) {
    // The file name is set before loading, as it would be for a compile.
    host.SetScriptFileName(fileName);
    const QString name = codelib::GetFileName(fileName);
    auto refused = [&](const QString& reason) {
        log.AddMessage(TMessageType::mtError, QStringLiteral("Откомпилированный файл сценария \"") +
                                                  name + QStringLiteral("\" не загружен: ") +
                                                  reason);
        return false;
    };
    QFile file(compiledFileOf(fileName));
    // errno is cleared so fileErrorText reports the error of this open or read, not one left from
    // earlier.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) return refused(rtl::fileErrorText(file, errno));
    const QByteArray bytes = file.readAll();
    // A read can fail after a good open, so the device's error is checked after readAll.
    if (file.error() != QFileDevice::NoError) return refused(rtl::fileErrorText(file, errno));
    // The whole file goes to the host as one byte string; when the host refuses it, the host's own
    // error message is logged.
    if (!host.setCompiled(std::string(bytes.constData(), size_t(bytes.size()))))
        return refused(rtl::fromAnsi(host.execError().message));
    return true;
}

// Each run gets its own host, released when the call returns.
bool TData::RunScript(const QString& fileName, ScriptLog& log, bool wizardMode) {
    auto host = std::make_unique<TPSScriptEx>(*this);
    const bool compiled = shippedCompiled(fileName);
    // A compiled-only script without its compiled file changes nothing but
    // the log.
    if (compiled && compiledFileOf(fileName).isEmpty()) {
        log.AddMessage(TMessageType::mtError,
                       QStringLiteral("Не найден откомпилированный файл сценария \"") +
                           codelib::GetFileName(fileName) + u'"');
        return false;
    }
    // From here on, every return in wizard mode with a main window shows the catalogue list again,
    // including a failed compile or load.
    struct CatalogueBack {
        WizardWindow* main;
        ~CatalogueBack() {
            if (main) main->ShowScriptList();
        }
    } catalogueBack{wizardMode ? Main : nullptr};

    // The compile step asks about a changed copy in the editor itself. A
    // script that cannot be read (missing, a folder, a pipe or a device) is
    // an error line of the run.
    bool result = false;
    // Only EFOpenError is turned into a log line here; any other exception leaves RunScript.
    try {
        result =
            compiled ? loadCompiled(*host, fileName, log) : CompileScript(*host, fileName, &log);
    } catch (const rtl::EFOpenError& e) {
        log.AddMessage(TMessageType::mtError, e.message());
    }
    if (!result) return false;

    result = false;
    {
        // RunState lives only in this block, so the section and the actions are back before the
        // outcome is logged.
        RunState state(Main);
        // During the run the settings section is the script's file name, so what the script stores
        // is kept under its own section.
        codelib::SetSettingsSection(fileName);
        if (wizardMode && Main) {
            Main->HideScriptList();
            Main->SetLogVisible(false);
            Main->SetButtonsState(false, false, false, false);
        }
        // The actions are recorded after the wizard-mode button changes, and are put back to this
        // recorded state when the block ends.
        state.saveActions();
        // An exception in one of the script's event handlers that cannot go
        // back to the script (it waits for a button in its own message
        // loop) is logged as the run's error and shown as any exception the
        // program did not catch.
        if (pascal::Executor* exec = host->executor())
            exec->setCallbackErrorHandler([&log](const pascal::RuntimeError& e) {
                log.AddMessage(TMessageType::mtError, RunErrorPrefix + rtl::fromAnsi(e.format()));
                HandleAppException(nullptr, scriptapi::ScriptException(
                                                e.className.empty() ? "Exception" : e.className,
                                                rtl::fromAnsi(e.message)));
            });
        result = host->execute();
    }
    if (result) {
        log.AddMessage(TMessageType::mtInfo, QStringLiteral("Сценарий \"") +
                                                 codelib::GetFileName(fileName) +
                                                 QStringLiteral("\" выполнен"));
        // After a successful run the main window's four buttons are set off again.
        if (Main) Main->SetButtonsState(false, false, false, false);
    } else {
        // A failed execute is logged with the host's own description of the error.
        log.AddMessage(TMessageType::mtError,
                       RunErrorPrefix + rtl::fromAnsi(host->execErrorToString()));
    }
    return result;
}

} // namespace host
