// ksapi [--visual] [--names]: the script API of the import plug-ins built so far, as
// the compiler receives it. One line per plug-in in place order: its name,
// its counts of classes, methods, properties, routines, types and constants
// (declarations as issued, members the compiler drops included), then how
// many members the compiler kept. With --names every declaration follows
// its plug-in's line, the dropped members marked. With --visual (in builds
// with the visual layer) the visual plug-ins are listed in their places.
#include "scriptapi/platform/declarationrecorder.h"
#include "scriptapi/platform/platformplugins.h"
#ifdef KS_VISUAL_PLUGINS
#include "scriptapi/platform/visualplugins.h"
#endif

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char* accessText(int access) {
    return access == 1 ? " (read-only)" : access == 2 ? " (write-only)" : "";
}

void printDeclaration(const scriptapi::RecordedDeclaration& d) {
    using K = scriptapi::RecordedDeclaration;
    const char* mark = d.kept ? "" : "[dropped] ";
    switch (d.kind) {
    case K::Class:
        std::printf("  class %s%s%s\n", d.name.c_str(), d.text.empty() ? "" : " : ",
                    d.text.c_str());
        break;
    case K::Method:
        std::printf("  %smethod %s: %s\n", mark, d.owner.c_str(), d.text.c_str());
        break;
    case K::Property:
        std::printf("  %sproperty %s.%s: %s%s\n", mark, d.owner.c_str(), d.name.c_str(),
                    d.text.c_str(), accessText(d.access));
        break;
    case K::DefaultProperty:
        std::printf("  default property %s.%s\n", d.owner.c_str(), d.name.c_str());
        break;
    case K::Routine:
        std::printf("  routine %s\n", d.text.c_str());
        break;
    case K::Type:
        std::printf("  type %s = %s\n", d.name.c_str(), d.text.c_str());
        break;
    case K::Constant:
        std::printf("  constant %s: %s\n", d.name.c_str(), d.text.c_str());
        break;
    }
}

} // namespace

int main(int argc, char** argv) {
    bool names = false;
    bool visual = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--names") == 0) {
            names = true;
#ifdef KS_VISUAL_PLUGINS
        } else if (std::strcmp(argv[i], "--visual") == 0) {
            visual = true;
#endif
        } else {
            std::fprintf(stderr, "usage: ksapi [--visual] [--names]\n");
            return 1;
        }
    }
#ifdef KS_VISUAL_PLUGINS
    pascal::ImportSet plugins(visual ? scriptapi::platformPluginsWithVisual()
                                     : scriptapi::platformPlugins());
#else
    (void)visual;
    pascal::ImportSet plugins(scriptapi::platformPlugins());
#endif
    pascal::Compiler compiler;
    scriptapi::DeclarationRecorder recorder;
    try {
        plugins.declareAll(compiler, &recorder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ksapi: %s\n", e.what());
        return 1;
    }
    for (const scriptapi::PluginDeclarations& p : recorder.plugins()) {
        std::printf("%-28s %d / %d / %d / %d / %d / %d  kept %d\n", p.plugin.c_str(), p.classes(),
                    p.methods(), p.properties(), p.routines(), p.types(), p.constants(),
                    p.keptMembers());
        if (names)
            for (const scriptapi::RecordedDeclaration& d : p.declarations)
                printDeclaration(d);
    }
    return 0;
}
