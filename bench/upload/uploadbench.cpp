// One upload through folder-copy as the program runs it: the application
// (offscreen), the program's modules, the upload manager over a plug-in
// folder, UploadFile with the modal progress window. run.sh times this
// process against cp of the same file.
//   bench_upload startup PLUGIN_FOLDER      set up and end
//   bench_upload copy PLUGIN_FOLDER FILE    set up, upload FILE, end
// Prints the result (the copy's path) on stdout; exit code 0 on success.
#include "host/uploadfiles.h"
#include "platform/rtl/lifecycle.h"
#include "platform/vcl/application.h"
#include "platform/vcl/vclsetup.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 3 || (std::strcmp(argv[1], "copy") == 0 && argc < 4)) {
        std::fprintf(stderr, "usage: %s startup|copy PLUGIN_FOLDER [FILE]\n", argv[0]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    rtl::runStartup();
    vcl::initialize();
    vcl::Application->Initialize();
    int code = 0;
    {
        host::TUploadManager manager(QString::fromLocal8Bit(argv[2]));
        if (manager.PluginCount() != 1) {
            std::fprintf(stderr, "expected one plug-in in %s, found %d\n", argv[2],
                         manager.PluginCount());
            code = 1;
        } else if (std::strcmp(argv[1], "copy") == 0) {
            QString file = QString::fromLocal8Bit(argv[3]);
            QString extra;
            if (manager.UploadFile(file, extra, 0)) {
                std::printf("%s\n", file.toLocal8Bit().constData());
            } else {
                std::fprintf(stderr, "upload failed: %s\n", extra.toLocal8Bit().constData());
                code = 1;
            }
        }
    }
    vcl::finalize();
    rtl::runCleanup();
    return code;
}
