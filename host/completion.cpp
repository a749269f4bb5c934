/*
 * Builds the completion pop-up's two parallel lists (what is shown and what is inserted) by
 * compiling the given text with the script host in completion mode, then asking the compiler's
 * declaration lister for what matches the word. The compile's result is ignored, so a failed
 * compile still lists what was declared before the error.
 */
#include "host/completion.h"

#include "host/psscriptex.h"
#include "platform/pascal/declarationlister.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/textfile.h"

namespace host {

CompletionItems ListCompletion(TPSScriptEx& script, const QString& scriptFile, const QString& text,
                               const QString& word) {
    // Puts the host's CompletionMode back to its value before the call on every way out, a throw
    // included, so a later compile or run of the same host is not left in completion mode.
    struct ModeBack {
        TPSScriptEx& s;
        bool was;
        ~ModeBack() { s.CompletionMode = was; }
    } back{script, script.CompletionMode};
    script.CompletionMode = true;

    script.script().clear();
    for (const QString& line : rtl::splitLines(text))
        script.script().push_back(rtl::toAnsi(line));
    script.SetScriptFileName(scriptFile);
    (void)script.compile(); // an error still leaves what was declared before it
    // The script lines are only needed during the compile; clearing them leaves the host without a
    // stale copy of the editor's text.
    script.script().clear();

    CompletionItems out;
    const pascal::Compiler* compiler = script.compiler();
    // Without a compiler (nothing could be compiled) both lists come back empty.
    if (!compiler) return out;
    for (const pascal::DeclarationItem& item :
         pascal::DeclarationLister(*compiler).list(rtl::toAnsi(word))) {
        out.display.append(rtl::fromAnsi(item.display));
        out.insert.append(rtl::fromAnsi(item.insert));
    }
    return out;
}

} // namespace host
