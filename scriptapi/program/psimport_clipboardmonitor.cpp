/*
 * Exposes the clipboard monitor to scripts as a class derived from TComponent, carrying only the
 * shared Enabled and OnChange rows. One class table feeds both the compile-time declaration and
 * the run-time binding, so both phases see the same name, parent and members.
 */
#include "scriptapi/program/psimport_clipboardmonitor.h"

#include "codelib/clipboardmonitor.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/visualfactories.h"
#include "scriptapi/platform/visualmembers.h"

namespace scriptapi {

namespace {

using codelib::TClipboardMonitor;

const MemberDecl kMembers[] = {
    visual::rows::kEnabled<TClipboardMonitor>,
    visual::rows::kOnChange<TClipboardMonitor>,
};
// The same table goes to DeclareScriptClass and BindScriptClass, so a member added to kMembers is
// both declared and bound.
const ClassTable kClass = {"TClipboardMonitor",
                           "TComponent",
                           &TClipboardMonitor::staticClassInfo,
                           kMembers,
                           nullptr,
                           visual::controlFactories<TClipboardMonitor>};

} // namespace

void TPSImport_ClipboardMonitor::CompileImport(pascal::Compiler& compiler) {
    DeclareScriptClass(compiler, kClass);
}

void TPSImport_ClipboardMonitor::ExecImport(pascal::Executor& exec) {
    BindScriptClass(exec, kClass);
}

} // namespace scriptapi
