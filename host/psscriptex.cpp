/*
 * Sets up a Pascal script component for the program. The constructor fixes the compiler options,
 * routes both missing-file events to NeedFile and registers the merged plug-ins. The compile hooks
 * declare the host's type, constant, routines and variables. The exec hooks bind routine entry
 * points by name and fill the variable slots with handles to the main form and the command-line
 * lists. NeedFile records each resolved unit in unitFiles_, which UnitFile and MessageFile read
 * back, and SetScriptFileName clears that record.
 */
#include "host/psscriptex.h"

#include "codelib/fileroutines.h"
#include "codelib/pathnames.h"
#include "codelib/product.h"
#include "codelib/systemroutines.h"
#include "host/data.h"
#include "host/pluginplaces.h"
#include "host/pressedbutton.h"
#include "host/scripteditortabs.h"
#include "host/scriptlog.h"
#include "host/scripttext.h"
#include "host/wizardwindow.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/textcase.h"
#include "platform/rtl/textfile.h"
#include "platform/vcl/customform.h"
#include "scriptapi/platform/hostobjects.h"
#include "scriptapi/platform/platformplugins.h"
#include "scriptapi/platform/psdllex.h"
#include "scriptapi/platform/scriptobjects.h"
#include "scriptapi/platform/visualplugins.h"

namespace host {

namespace {

// ExecImport registers every entry point with this host as its data, so the cast gives back the
// host the script is running in.
TPSScriptEx& hostOf(pascal::NativeCall& c) {
    return *static_cast<TPSScriptEx*>(c.data);
}

// The view points into the UTF-16 buffer of s, reinterpreted as char16_t.
void returnText(pascal::NativeCall& c, const QString& s) {
    c.returnWStr(
        std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size())));
}

// QChar and char16_t are both 16-bit code units, so the argument's text is taken over unit for
// unit.
QString wideArg(pascal::NativeCall& c, int k) {
    std::u16string_view v = c.wstrArg(k);
    return QString(reinterpret_cast<const QChar*>(v.data()), qsizetype(v.size()));
}

// The host's routines: declaration text, and the entry point bound to the
// routine's name (every entry point receives the host as its data).
struct HostRoutine {
    const char* name;
    const char* text;
    pascal::NativeFn fn;
};

// CompileImport declares each routine from its text, and ExecImport binds each entry point by its
// name field, so the name must be the routine name that the text declares.
const HostRoutine kRoutines[] = {
    {"AppName", "function AppName: WideString",
     [](pascal::NativeCall& c) { returnText(c, codelib::ProductName); }},
    {"Version", "function Version: WideString",
     [](pascal::NativeCall& c) { returnText(c, codelib::VersionText); }},
    {"WebSite", "function WebSite: WideString",
     [](pascal::NativeCall& c) { returnText(c, codelib::HomePage); }},
    {"Forum", "function Forum: WideString",
     [](pascal::NativeCall& c) { returnText(c, codelib::ForumPage); }},
    {"Company", "function Company: WideString",
     [](pascal::NativeCall& c) { returnText(c, QStringLiteral("Kestrune Team")); }},
    {"AppPath", "function AppPath: WideString",
     [](pascal::NativeCall& c) { returnText(c, hostOf(c).Data().AppPath()); }},
    {"StorePath", "function StorePath: WideString",
     [](pascal::NativeCall& c) { returnText(c, codelib::GetStorePath()); }},
    {"ScriptsPath", "function ScriptsPath: WideString",
     [](pascal::NativeCall& c) { returnText(c, hostOf(c).Data().ScriptsPath()); }},
    {"TemplatesPath", "function TemplatesPath: WideString",
     [](pascal::NativeCall& c) { returnText(c, hostOf(c).Data().TemplatesPath()); }},
    {"UploadPath", "function UploadPath: WideString",
     [](pascal::NativeCall& c) { returnText(c, hostOf(c).Data().UploadPath()); }},
    {"CommonPath", "function CommonPath: WideString",
     [](pascal::NativeCall& c) { returnText(c, hostOf(c).Data().CommonPath()); }},
    {"ExeName", "function ExeName: WideString",
     [](pascal::NativeCall& c) {
         returnText(c, codelib::ExtractFileName(codelib::GetModuleFileName(nullptr)));
     }},
    {"ScriptFileName", "function ScriptFileName: WideString",
     [](pascal::NativeCall& c) { returnText(c, hostOf(c).ScriptFileName()); }},
    {"PressButton", "procedure PressButton(Button: Integer)",
     [](pascal::NativeCall& c) { PressButton(std::int32_t(c.intArg(0))); }},
    {"GetPressedButton", "function GetPressedButton: Integer",
     [](pascal::NativeCall& c) { c.returnInt(GetPressedButton(hostOf(c).Data().Main)); }},
    {"AddLogMessage",
     "procedure AddLogMessage(MessageType: TMessageType; const Message: WideString)",
     [](pascal::NativeCall& c) {
         // Only the four TMessageType values declared in CompileImport, 0 to 3, are logged. Any
         // other value, or the absence of a main log, makes the call do nothing.
         ScriptLog* log = hostOf(c).Data().MainLog;
         const std::int64_t kind = c.intArg(0);
         if (log && kind >= 0 && kind <= 3) log->AddMessage(TMessageType(kind), wideArg(c, 1));
     }},
    {"HaltScript", "procedure HaltScript", [](pascal::NativeCall&) {}},
};

// The host's variables after Application and Screen (the visual layer's
// objects, scriptapi::applicationAndScreen) and MainForm, which joins them
// with the main window's binding.
const char* const kVariables[][2] = {
    {"CmdFiles", "TWideStringList"},
    {"CmdExtra", "TWideStringList"},
};

} // namespace

TPSScriptEx::TPSScriptEx(TData& data) : data_(data) {
    auto& o = compilerOptions();
    o.allowNoBegin = true;
    o.allowUnit = true;
    o.allowNoEnd = true;
    o.booleanShortCircuit = true;
    setUsePreProcessor(false);
    // The lambda captures this, so both events call NeedFile on this host, and sender tells which
    // component asked.
    auto resolver = [this](pascal::ScriptComponent& sender, const std::string& origin,
                           std::string& fileName, std::string& output) {
        return NeedFile(sender, origin, fileName, output);
    };
    onNeedFile = resolver;
    onUnknownUnit = resolver;
    RegisterPlugins();
    // The plug-ins hold no state: their declarations are made once per
    // process and shared by every compile.
    plugins().setShareDeclarations(true);
}

TPSScriptEx::~TPSScriptEx() = default;

void TPSScriptEx::SetScriptFileName(const QString& name) {
    scriptFileName_ = name;
    // A new script name drops the unit record, because units are looked up relative to the new
    // script's folder.
    unitFiles_.clear();
    setMainFileName(rtl::toAnsi(name));
}

namespace {
// A function-local static shared by every host in the process, empty until SetProgramPluginGroup
// sets it.
TPSScriptEx::PluginGroupMaker& programGroup() {
    static TPSScriptEx::PluginGroupMaker maker;
    return maker;
}
} // namespace

void TPSScriptEx::SetProgramPluginGroup(PluginGroupMaker maker) {
    programGroup() = std::move(maker);
}

void TPSScriptEx::RegisterPlugins() {
    // Each group in its own order, merged into the host's places.
    std::vector<PluginList> groups;
    groups.push_back(scriptapi::platformPlugins());
    groups.push_back(scriptapi::visualPlugins());
    // The maker is called once for each host, so every host gets plug-in objects of its own.
    if (programGroup()) groups.push_back(programGroup()());
    // A std::logic_error from the merge is not caught here, so it leaves the constructor.
    for (auto& plugin : MergePluginGroups(std::move(groups))) {
        // Scripts' libraries are looked for below this program's folder.
        if (auto* dll = dynamic_cast<scriptapi::TPSDllEx*>(plugin.get()))
            dll->setProgramFolder(data_.AppPath().toUtf8().toStdString());
        plugins().add(std::move(plugin));
    }
}

bool TPSScriptEx::NeedFile(pascal::ScriptComponent& sender, const std::string& origin,
                           std::string& fileName, std::string& output) {
    (void)origin;
    // Another component may share this resolver. A TPSScriptEx sender supplies its own script
    // folder, unit record and completion mode; any other sender falls back to this host's.
    auto* asker = dynamic_cast<TPSScriptEx*>(&sender);
    if (!asker) asker = this;
    const QString unitName = rtl::fromAnsi(fileName);
    QString found;
    // The unit is looked up from the asker's script folder. If it is not found, false tells the
    // engine the unit is unavailable.
    if (!data_.FindUnitFile(codelib::ExtractFilePath(asker->ScriptFileName()),
                            asker->ScriptFileName(), unitName, found))
        return false;
    asker->unitFiles_.append({unitName, found});
    ScriptEditorTabs* editor = data_.Editor;
    // In completion mode, the unsaved editor text of an open unit takes the place of the file on
    // disk.
    if (asker->CompletionMode && editor && editor->HoldsFile(found)) {
        output = rtl::toAnsi(editor->Text(found));
        return true;
    }
    // The unit is recorded before the read, so UnitFile knows its file even when the read below
    // fails.
    data_.AskSaveChangedFile(found);
    rtl::TextFileContent text = readScriptText(found);
    if (!text.ok) return false;
    // Lines are rejoined with CR LF whatever line ends the file used, and the result is then
    // converted to 8-bit text.
    output = rtl::toAnsi(rtl::splitLines(text.text).join(QStringLiteral("\r\n")));
    return true;
}

QString TPSScriptEx::UnitFile(const QString& unitName) const {
    // The first match wins, so a unit resolved twice keeps the file it was first found in.
    for (const auto& [unit, file] : unitFiles_)
        if (rtl::sameText(unit, unitName)) return file;
    return {};
}

QString TPSScriptEx::MessageFile(const pascal::CompilerMessage& message) const {
    const QString unit = rtl::fromAnsi(message.module);
    if (unit.isEmpty()) return ScriptFileName();
    if (QString file = UnitFile(unit); !file.isEmpty()) return file;
    if (!codelib::ExtractFilePath(unit).isEmpty()) return codelib::GetExactFileName(unit);
    // A bare unit name with no recorded file is looked up with an empty folder and the script's
    // name.
    if (QString found; data_.FindUnitFile(QString(), ScriptFileName(), unit, found)) return found;
    return unit;
}

void TPSScriptEx::CompileImport(pascal::Compiler& compiler) {
    compiler.declareType("TMessageType", "(mtNone, mtError, mtInfo, mtWarning)");
    // 2147483647 is 2^31 - 1, the largest 32-bit signed Integer.
    compiler.declareConstant("MaxInt", "Integer", std::int64_t(2147483647));
    for (const HostRoutine& r : kRoutines)
        compiler.declareRoutine(r.text);
}

void TPSScriptEx::CompileVariables(pascal::Compiler& compiler) {
    scriptapi::applicationAndScreen(compiler);
    // The main window, once the program's plug-ins have declared its class.
    if (compiler.findType("TMain")) compiler.declareVariable("MainForm", "TMain");
    for (const auto& v : kVariables)
        compiler.declareVariable(v[0], v[1]);
}

void TPSScriptEx::ExecImport(pascal::Executor& exec) {
    for (const HostRoutine& r : kRoutines)
        exec.registerRoutine(r.name, r.fn, this);
}

void TPSScriptEx::ExecVariables(pascal::Executor& exec) {
    scriptapi::applicationAndScreen(exec);
    // A variable's slot holds a 32-bit handle; a null slot means the variable was not declared in
    // this compile.
    if (auto* slot = static_cast<std::uint32_t*>(exec.hostVariable("MainForm"))) {
        // The program's window: a script may use it but not free it.
        vcl::TCustomForm* main = data_.Main ? data_.Main->PageHost() : nullptr;
        if (main) {
            main->setProgramOwned(true);
            *slot = main->handle();
        }
    }
    // The entries line up with kVariables by index: CmdFiles first, then CmdExtra. A missing list
    // is skipped below.
    rtl::TWideStringList* lists[] = {data_.Cmd().CmdFiles.get(), data_.Cmd().CmdExtra.get()};
    for (size_t i = 0; i < std::size(kVariables); ++i) {
        auto* slot = static_cast<std::uint32_t*>(exec.hostVariable(kVariables[i][0]));
        if (!slot || !lists[i]) continue;
        // The program's lists: a script may change them but not free them.
        lists[i]->setProgramOwned(true);
        *slot = lists[i]->handle();
    }
}

std::shared_ptr<void> TPSScriptEx::CreateObjectModel(pascal::Executor& exec) {
    // Each executor gets a new object model, handed back as shared_ptr<void> so the base class
    // needs no knowledge of its type.
    return std::make_shared<scriptapi::ScriptObjects>(exec);
}

} // namespace host
