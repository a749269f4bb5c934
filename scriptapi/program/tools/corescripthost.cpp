/*
 * Runs a catalogue-style script outside the full program. The constructor sets the compiler
 * options, merges the plug-in groups and splits the command-line tokens into two wide-string
 * lists. Run reads, compiles and executes a file, sending each compiler message and the outcome
 * through the sink. The ScriptComponent overrides supply the host's declarations at compile time
 * and fill them at run time. The variable slots get the lists' handles in kVariables' order, and
 * AddLogMessage finds the host through the call's data pointer.
 */
#include "scriptapi/program/tools/corescripthost.h"

#include "host/pluginplaces.h"
#include "host/scripttext.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/textcase.h"
#include "platform/rtl/textfile.h"
#include "scriptapi/platform/platformplugins.h"
#include "scriptapi/platform/scriptobjects.h"
#include "scriptapi/program/programcoreplugins.h"
#ifdef KS_VISUAL_PLUGINS
#include "scriptapi/platform/hostobjects.h"
#include "scriptapi/platform/visualplugins.h"
#endif

#include <QFileInfo>
#include <cstdint>
#include <iterator>

namespace scriptapi {

namespace {

// The data pointer is the one ExecImport passes to registerRoutine, which is this host.
CoreScriptHost& hostOf(pascal::NativeCall& c) {
    return *static_cast<CoreScriptHost*>(c.data);
}

// The host's variables after Application and Screen, in the host's order.
const char* const kVariables[][2] = {
    {"CmdFiles", "TWideStringList"},
    {"CmdExtra", "TWideStringList"},
};

// For example, "Files=a|b" gives "Files". A token without '=' is its own name, so a bare "Files"
// also matches.
QString nameOf(const QString& token) {
    const qsizetype eq = token.indexOf(u'=');
    return eq < 0 ? token : token.left(eq);
}

} // namespace

CoreScriptHost::CoreScriptHost(const QStringList& tokens, Sink sink) : sink_(std::move(sink)) {
    // The program host's options: a script may be a unit, or lack the
    // main block's begin or end, and Boolean operators short-circuit.
    auto& o = compilerOptions();
    o.allowNoBegin = true;
    o.allowUnit = true;
    o.allowNoEnd = true;
    o.booleanShortCircuit = true;
    setUsePreProcessor(false);

    std::vector<host::PluginList> groups;
    groups.push_back(platformPlugins());
#ifdef KS_VISUAL_PLUGINS
    groups.push_back(visualPlugins());
#endif
    groups.push_back(programCorePlugins());
    // Merging, rather than appending, puts each group's plug-ins at their places in one shared
    // order.
    for (auto& plugin : host::MergePluginGroups(std::move(groups)))
        plugins().add(std::move(plugin));
    plugins().setShareDeclarations(true);

    // "Files=a|b" is cut into pieces from the left while text remains, as
    // the program reads its command line; every other token goes to
    // CmdExtra as it stands.
    bool filesSeen = false;
    // Take tokens {"files=a|b||c", "x=1", "Files=d"}, with the name compared without case. The
    // first token gives CmdFiles "a", "b", "" and "c", because the empty piece between two bars is
    // kept. "x=1" goes to CmdExtra. "Files=d" also goes to CmdExtra, because only the first Files
    // token is split.
    for (const QString& t : tokens) {
        if (t.isEmpty()) continue;
        if (!filesSeen && rtl::sameText(nameOf(t), QStringLiteral("Files"))) {
            filesSeen = true;
            QString rest = t.mid(t.indexOf(u'=') + 1);
            // Without '=', indexOf returns -1, so mid(0) would be the whole token. Clearing it
            // makes a bare "Files" add no files.
            if (!t.contains(u'=')) rest.clear();
            while (!rest.isEmpty()) {
                const qsizetype bar = rest.indexOf(u'|');
                files_.Add(bar < 0 ? rest : rest.left(bar));
                rest = bar < 0 ? QString() : rest.mid(bar + 1);
            }
            continue;
        }
        extra_.Add(t);
    }
    // The host's lists: a script may change them but not free them.
    files_.setProgramOwned(true);
    extra_.setProgramOwned(true);
}

CoreScriptHost::~CoreScriptHost() = default;

// Each column is nine characters wide. Kinds 1 to 3 get a word padded with spaces, and any other
// kind, 0 included, gets nine spaces.
QString CoreScriptHost::KindColumn(int kind) {
    switch (kind) {
    case 1:
        return QStringLiteral("Error    ");
    case 2:
        return QStringLiteral("Info     ");
    case 3:
        return QStringLiteral("Waring   ");
    default:
        return QString(9, u' ');
    }
}

// With no sink set, lines are dropped.
void CoreScriptHost::log(int kind, const QString& text) const {
    if (sink_) sink_(KindColumn(kind) + text);
}

int CoreScriptHost::Run(const QString& fileName) {
    // For example, "dir/post.upload.kss" gives "post.upload".
    const QString name = QFileInfo(fileName).completeBaseName(); // as the log names scripts
    rtl::TextFileContent text = host::readScriptText(fileName);
    // A text that cannot be read gives one error line and code 2; nothing is compiled.
    if (!text.ok) {
        log(1, text.error);
        return 2;
    }
    script().clear();
    for (const QString& line : rtl::splitLines(text.text))
        script().push_back(rtl::toAnsi(line));
    setMainFileName(rtl::toAnsi(fileName));
    const bool compiled = compile();
    // The source lines are needed only while compiling, so they are not kept for the run.
    script().clear();
    // As the program's log has them: the file named without its folder.
    for (const pascal::CompilerMessage& m : compilerMessages()) {
        // Messages from the main file have no module and take the script's base name. Others take
        // their module's file name without its folder. The line reads "[kind word] file (row:col):
        // text".
        const QString file =
            m.module.empty() ? name : QFileInfo(rtl::fromAnsi(m.module)).fileName();
        // Errors are logged as kind 1, and every other message kind as 2.
        log(m.kind == pascal::CompilerMessage::Error ? 1 : 2,
            u'[' + QString::fromLatin1(pascal::CompilerMessage::kindWord(m.kind)) +
                QStringLiteral("] ") + file + QStringLiteral(" (") + QString::number(m.row) + u':' +
                QString::number(m.col) + QStringLiteral("): ") + rtl::fromAnsi(m.text));
    }
    // Code 2 is returned only after every compiler message has been logged.
    if (!compiled) return 2;
    if (!execute()) {
        log(1, QStringLiteral("Во время выполнения сценария произошла ошибка: ") +
                   rtl::fromAnsi(execErrorToString()));
        return 2;
    }
    log(2, QStringLiteral("Сценарий \"") + name + QStringLiteral("\" выполнен"));
    return 0;
}

void CoreScriptHost::CompileImport(pascal::Compiler& compiler) {
    // This order gives mtNone 0 through mtWarning 3, the numbers that KindColumn and the range
    // check in AddLogMessage use.
    compiler.declareType("TMessageType", "(mtNone, mtError, mtInfo, mtWarning)");
    compiler.declareConstant("MaxInt", "Integer", std::int64_t(2147483647));
    compiler.declareRoutine(
        "procedure AddLogMessage(MessageType: TMessageType; const Message: WideString)");
}

void CoreScriptHost::CompileVariables(pascal::Compiler& compiler) {
#ifdef KS_VISUAL_PLUGINS
    applicationAndScreen(compiler);
#endif
    // The declaration order must match the lists[] order in ExecVariables.
    for (const auto& v : kVariables)
        compiler.declareVariable(v[0], v[1]);
}

void CoreScriptHost::ExecImport(pascal::Executor& exec) {
    exec.registerRoutine(
        "AddLogMessage",
        [](pascal::NativeCall& c) {
            const std::int64_t kind = c.intArg(0);
            const std::u16string_view text = c.wstrArg(1);
            // A kind outside 0 to 3 is dropped without a line. The UTF-16 text is wrapped into a
            // QString without conversion.
            if (kind >= 0 && kind <= 3)
                hostOf(c).log(int(kind), QString(reinterpret_cast<const QChar*>(text.data()),
                                                 qsizetype(text.size())));
        },
        this);
}

void CoreScriptHost::ExecVariables(pascal::Executor& exec) {
#ifdef KS_VISUAL_PLUGINS
    applicationAndScreen(exec);
#endif
    // The order matches kVariables, so CmdFiles gets files_ and CmdExtra gets extra_.
    rtl::TWideStringList* lists[] = {&files_, &extra_};
    for (size_t i = 0; i < std::size(kVariables); ++i)
        if (auto* slot = static_cast<std::uint32_t*>(exec.hostVariable(kVariables[i][0])))
            *slot = lists[i]->handle();
}

// Each executor gets its own ScriptObjects, handed back type-erased.
std::shared_ptr<void> CoreScriptHost::CreateObjectModel(pascal::Executor& exec) {
    return std::make_shared<ScriptObjects>(exec);
}

} // namespace scriptapi
