// Search in files beside grep -F: 2,000 generated files (UTF-8 without a
// mark, Cyrillic on every line, about 3 KB each) searched for a text that
// 1 file in 5 holds. Each side is a whole process started the same way
// (posix_spawn, output to a pipe the parent drains) and timed from spawn to
// exit, in the same run and alternating; ours reports its start-up
// (application, window and page made) and its search (the tree made until
// the thread's end reached it, every result added) apart. The page cache
// is warmed by an untimed run of each side first.
//
//   bench_search [RUNS]              the comparison (default 15 runs)
//   bench_search --child MASK TEXT [--case]   one search, for the parent
#include "host/searchthread.h"
#include "host/searchtree.h"
#include "platform/vcl/form.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/vclsetup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

int child(int argc, char** argv) {
    const Clock::time_point start = Clock::now();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vcl::initialize();
    auto form = std::make_unique<vcl::TForm>(nullptr);
    auto* pages = new vcl::TPageControl(form.get());
    pages->SetParent(form.get());
    auto* page = new vcl::TTabSheet(form.get());
    page->SetPageControl(pages);
    const double startup = msSince(start);

    const Clock::time_point search = Clock::now();
    auto* tree = new host::TSearchTree(page, QString::fromUtf8(argv[3]), QString::fromUtf8(argv[2]),
                                       true, argc > 4 && std::strcmp(argv[4], "--case") == 0);
    tree->OnSearchEnded = [] { QCoreApplication::quit(); };
    if (tree->Searching()) app.exec();
    const double searched = msSince(search);
    int files = 0, lines = 0;
    for (auto n = tree->GetFirst(); n; n = tree->GetNext(n))
        (tree->GetNodeLevel(n) == 0 ? files : lines)++;
    std::printf("%.3f %.3f %d %d\n", startup, searched, files, lines);
    return 0;
}

// Runs argv, its output into a pipe; answers the wall time and the output.
double run(const std::vector<std::string>& args, std::string* out) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return -1;
    }
    char buf[65536];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        if (out) out->append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms = msSince(start);
    return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1) ? ms : -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void generate(const QString& root) {
    const QString words[] = {QStringLiteral("Строка"),   QStringLiteral("модуль"),
                             QStringLiteral("begin"),    QStringLiteral("Result"),
                             QStringLiteral("Значение"), QStringLiteral("IntToStr")};
    for (int f = 0; f < 2000; ++f) {
        const QString dir = root + QStringLiteral("/group%1/").arg(f % 20);
        QDir().mkpath(dir);
        QString text;
        for (int l = 0; l < 60; ++l) {
            text += QStringLiteral("  %1 := %2(%3); // %4 %5\r\n")
                        .arg(words[(f + l) % 6], words[(f * 7 + l) % 6])
                        .arg(l)
                        .arg(words[l % 6])
                        .arg(f);
            if (f % 5 == 0 && l % 20 == 7) text += QStringLiteral("  FindMeHere(Текст);\r\n");
        }
        QFile file(dir + QStringLiteral("unit%1.ksu").arg(f));
        if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
    }
}

int countLines(const std::string& s) {
    return int(std::count(s.begin(), s.end(), '\n'));
}

int compare(const char* self, int runs) {
    QTemporaryDir dir;
    const QString root = dir.path();
    generate(root);
    const std::string folder = root.toStdString();
    const std::string mask = folder + "/*.ksu";
    struct Side {
        const char* name;
        std::vector<std::string> grep, ours;
    } sides[] = {
        {"case-insensitive",
         {"grep", "-F", "-r", "-n", "-i", "--include=*.ksu", "findmehere", folder},
         {self, "--child", mask, "findmehere"}},
        {"case-sensitive",
         {"grep", "-F", "-r", "-n", "--include=*.ksu", "FindMeHere", folder},
         {self, "--child", mask, "FindMeHere", "--case"}},
    };
    std::printf("2,000 files, %d runs each side, alternating; medians in ms\n", runs);
    for (Side& side : sides) {
        std::string grepOut, oursOut;
        // Warm-up and the check that both sides find the same lines.
        run(side.grep, &grepOut);
        run(side.ours, &oursOut);
        double startup = 0, search = 0;
        int files = 0, lines = 0;
        std::sscanf(oursOut.c_str(), "%lf %lf %d %d", &startup, &search, &files, &lines);
        if (lines != countLines(grepOut)) {
            std::fprintf(stderr, "%s: grep finds %d lines, the search %d\n", side.name,
                         countLines(grepOut), lines);
            return 1;
        }
        std::vector<double> grepMs, oursMs, startMs, searchMs;
        for (int i = 0; i < runs; ++i) {
            grepMs.push_back(run(side.grep, nullptr));
            std::string out;
            oursMs.push_back(run(side.ours, &out));
            std::sscanf(out.c_str(), "%lf %lf", &startup, &search);
            startMs.push_back(startup);
            searchMs.push_back(search);
        }
        const double g = median(grepMs), o = median(oursMs), s = median(searchMs);
        std::printf("%-17s grep -F %7.1f | ours whole %7.1f, start-up %6.1f, search %7.1f | "
                    "search/grep %.2f, whole/grep %.2f (%d files, %d lines)\n",
                    side.name, g, o, median(startMs), s, s / g, o / g, files, lines);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) return child(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    return compare(argv[0], runs);
}
