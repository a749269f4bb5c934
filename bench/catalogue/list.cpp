// The catalogue side of bench/catalogue: "startup" makes the application,
// the visual layer, the data module and a list on an empty program folder;
// "load DIR" does the same on the program folder DIR, whose catalogue the
// list scans once (LoadList), and prints the number of nodes.

#include "host/data.h"
#include "host/scriptlist.h"
#include "platform/vcl/vclsetup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2 || (std::strcmp(argv[1], "load") == 0 && argc < 3)) {
        std::fprintf(stderr, "usage: %s startup | load PROGRAM_FOLDER\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vcl::initialize();
    QTemporaryDir empty;
    const QString folder =
        std::strcmp(argv[1], "load") == 0 ? QString::fromLocal8Bit(argv[2]) : empty.path();
    host::TData data(QStringList{}, folder);
    QElapsedTimer timer;
    timer.start();
    host::TScriptList list(nullptr, data);
    // The scan alone, for reading the figures; run.sh times whole processes.
    std::printf("%u nodes, %.1f ms in the list\n", list.TotalCount(), timer.nsecsElapsed() / 1e6);
    return 0;
}
