#pragma once
// A tiny FreeImage plug-in for the tests of plug-in registration: files
// that start with "KSTIMG", then width, height, red, green and blue bytes,
// load as a picture of that size in that colour.

#include <QByteArray>
#include <cstdint>

struct Plugin;

void fitestPluginInit(Plugin* plugin, int formatId);

inline QByteArray fitestPluginFile(std::uint8_t width, std::uint8_t height, std::uint8_t red,
                                   std::uint8_t green, std::uint8_t blue) {
    QByteArray bytes("KSTIMG");
    for (std::uint8_t b : {width, height, red, green, blue})
        bytes.append(static_cast<char>(b));
    return bytes;
}
