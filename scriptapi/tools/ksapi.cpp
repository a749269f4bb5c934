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
    return scriptapi::printDeclarations(plugins, names, "ksapi");
}
