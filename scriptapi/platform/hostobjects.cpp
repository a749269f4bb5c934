/*
 * Declares the Application and Screen host variables, then later fills them with the visual
 * layer's objects by writing each object's handle into the executor's slot for that variable.
 */
#include "scriptapi/platform/hostobjects.h"

#include "platform/pascal/compiler.h"
#include "platform/pascal/executor.h"
#include "platform/vcl/application.h"
#include "platform/vcl/screen.h"

#include <cstdint>

namespace scriptapi {

void applicationAndScreen(pascal::Compiler& compiler) {
    compiler.declareVariable("Application", "TApplication");
    compiler.declareVariable("Screen", "TScreen");
}

void applicationAndScreen(pascal::Executor& exec) {
    const struct {
        const char* name;
        rtl::TObject* object;
    } vars[] = {{"Application", vcl::Application}, {"Screen", vcl::Screen}};
    for (const auto& v : vars) {
        auto* slot = static_cast<std::uint32_t*>(exec.hostVariable(v.name));
        // A missing slot or a null object is skipped. The object is marked program-owned before
        // its handle reaches the script, so a script's Free of it is refused.
        if (!slot || !v.object) continue;
        v.object->setProgramOwned(true);
        *slot = v.object->handle();
    }
}

} // namespace scriptapi
