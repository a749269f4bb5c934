#include "fitestplugin.h"

// The module links FreeImage (FreeImage loads it as a plug-in); in the test
// program the calls go through the layer's table like every other one.
#ifdef KS_FI_PLUGIN_MODULE
#include <FreeImage.h>
#else
#include "codelib/fiapi.h"
#endif

#include <cstring>

namespace {

const char* DLL_CALLCONV format() {
    return "KST";
}
const char* DLL_CALLCONV description() {
    return "Kestrune test picture";
}
const char* DLL_CALLCONV extensions() {
    return "kst";
}
const char* DLL_CALLCONV mime() {
    return "image/x-kestrune-test";
}

BOOL DLL_CALLCONV validate(FreeImageIO* io, fi_handle handle) {
    char magic[6];
    return io->read_proc(magic, 1, 6, handle) == 6 && std::memcmp(magic, "KSTIMG", 6) == 0;
}

FIBITMAP* DLL_CALLCONV load(FreeImageIO* io, fi_handle handle, int, int, void*) {
    BYTE header[11];
    if (io->read_proc(header, 1, 11, handle) != 11 || std::memcmp(header, "KSTIMG", 6) != 0)
        return nullptr;
    FIBITMAP* dib = FreeImage_Allocate(header[6], header[7], 24, 0, 0, 0);
    if (!dib) return nullptr;
    RGBQUAD color{header[10], header[9], header[8], 0};
    for (unsigned y = 0; y < header[7]; ++y)
        for (unsigned x = 0; x < header[6]; ++x)
            FreeImage_SetPixelColor(dib, x, y, &color);
    return dib;
}

} // namespace

void fitestPluginInit(Plugin* plugin, int) {
    std::memset(plugin, 0, sizeof *plugin);
    plugin->format_proc = format;
    plugin->description_proc = description;
    plugin->extension_proc = extensions;
    plugin->load_proc = load;
    plugin->validate_proc = validate;
    plugin->mime_proc = mime;
}

#ifdef KS_FI_PLUGIN_MODULE
// The entry point FreeImage's plug-in libraries export.
extern "C" __attribute__((visibility("default"))) void Init(Plugin* plugin, int formatId) {
    fitestPluginInit(plugin, formatId);
}
#endif
