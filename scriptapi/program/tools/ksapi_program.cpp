// ksapi-program [--names]: the script API of every import plug-in built so
// far, the program's own (scriptapi/program) included, in place order, in
// ksapi's format: per plug-in its name, its counts of classes, methods,
// properties, routines, types and constants as issued (dropped members
// included), then how many members the compiler kept; with --names every
// declaration, the dropped ones marked. ksapi (scriptapi/tools) lies below
// the program's layer and cannot link it, hence this second lister.
#include "scriptapi/platform/declarationrecorder.h"
#include "scriptapi/platform/visualplugins.h"
#include "scriptapi/program/programplugins.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    bool names = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--names") == 0) {
            names = true;
        } else {
            std::fprintf(stderr, "usage: ksapi-program [--names]\n");
            return 1;
        }
    }
    auto list = scriptapi::platformPluginsWithVisual();
    for (auto& p : scriptapi::programPlugins())
        list.push_back(std::move(p));
    pascal::ImportSet plugins(std::move(list));
    return scriptapi::printDeclarations(plugins, names, "ksapi-program");
}
