// hostbench: the script host's costs, each side timed the same way.
//   hostbench setup FOLDER N     in-process: N new hosts with every plug-in,
//                                and N declared and bound (FOLDER's empty
//                                script compiled)
//   hostbench compile FOLDER N   in-process: the generated script with its
//                                three units through TData::CompileScript on a
//                                new host, beside the bare engine compiling
//                                the same text joined, and the host's
//                                declarations alone (an empty script)
//   hostbench generate FOLDER    writes the script, its units and the joined
//                                text into FOLDER
//   hostbench lookup TREE NAME   one process, one missing-unit lookup below
//                                TREE (run.sh times it beside find)
//   hostbench tree TREE COUNT    makes a tree of COUNT empty files
//   hostbench start              the process start-up alone
// Times are milliseconds of wall time; in-process figures are the best and
// the median of N.
#include "app/programlife.h"
#include "host/data.h"
#include "host/psscriptex.h"
#include "platform/pascal/scriptcomponent.h"
#include "platform/rtl/codepage.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Figures {
    double best, median;
};

Figures timeIt(int n, const std::function<void()>& step) {
    std::vector<double> ms;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer t;
        t.start();
        step();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2]};
}

void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "hostbench: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    f.write(text);
}

// One routine of about 20 lines: loops, a case, strings, arrays, a record.
QByteArray routine(const QByteArray& name) {
    return "function " + name +
           "(N: Integer): Integer;\n"
           "var I, J: Integer; S: string; A: array[0..15] of Integer; R: TPoint3;\n"
           "begin\n"
           "  Result := 0;\n"
           "  S := '';\n"
           "  for I := 0 to 15 do A[I] := I * N;\n"
           "  for I := 1 to N do begin\n"
           "    case I mod 4 of\n"
           "      0: Result := Result + A[I mod 16];\n"
           "      1: Result := Result - I;\n"
           "      2: S := S + IntToStr(I);\n"
           "    else\n"
           "      Result := Result xor I;\n"
           "    end;\n"
           "    J := Length(S);\n"
           "    if J > 40 then S := Copy(S, 1, 10);\n"
           "  end;\n"
           "  R.X := Result; R.Y := J; R.Z := N;\n"
           "  Result := R.X + R.Y - R.Z;\n"
           "end;\n\n";
}

// The script (about 300 lines with its units) and the same text joined.
void generate(const QString& folder) {
    QDir().mkpath(folder);
    const QByteArray record = "type TPoint3 = record X, Y, Z: Integer; end;\n\n";
    QByteArray joined = record;
    QByteArray uses;
    for (int u = 1; u <= 3; ++u) {
        const QByteArray unit = "Unit" + QByteArray::number(u);
        QByteArray body = u == 1 ? record : QByteArray();
        for (int r = 0; r < 3; ++r)
            body += routine(unit + "R" + QByteArray::number(r));
        writeFile(folder + u'/' + QString::fromLatin1(unit) + ".ksu",
                  "unit " + unit + ";\n" + (u > 1 ? "uses Unit1;\n" : "") + body + "end.\n");
        joined += u == 1 ? body.mid(record.size()) : body;
        uses += (uses.isEmpty() ? "" : ", ") + unit;
    }
    QByteArray main;
    for (int r = 0; r < 13; ++r)
        main += routine("MainR" + QByteArray::number(r));
    main += "var Total: Integer;\nbegin\n  Total := 0;\n";
    for (int u = 1; u <= 3; ++u)
        for (int r = 0; r < 3; ++r)
            main += "  Total := Total + Unit" + QByteArray::number(u) + "R" +
                    QByteArray::number(r) + "(10);\n";
    for (int r = 0; r < 13; ++r)
        main += "  Total := Total + MainR" + QByteArray::number(r) + "(10);\n";
    main += "end.\n";
    writeFile(folder + "/Main.kss", "uses " + uses + ";\n\n" + main);
    writeFile(folder + "/Joined.pas", joined + main);
    writeFile(folder + "/Empty.kss", "begin end.\n");
}

std::vector<std::string> linesOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    std::vector<std::string> lines;
    for (const QByteArray& l : f.readAll().split('\n'))
        lines.emplace_back(l.constData(), size_t(l.size()));
    return lines;
}

int setup(host::TData& data, const QString& folder, int n) {
    // A run's set-up: the host with its plug-ins, then, on its first
    // compile, every declaration and binding (an empty script compiled).
    const Figures bare = timeIt(n, [&] { host::TPSScriptEx h(data); });
    const Figures declared = timeIt(n, [&] {
        host::TPSScriptEx h(data);
        data.CompileScript(h, folder + "/Empty.kss", nullptr);
    });
    std::printf("setup  new host with %zu plug-ins: best %.3f ms, median %.3f ms\n",
                host::TPSScriptEx(data).plugins().plugins().size(), bare.best, bare.median);
    std::printf("setup  new host, declared and bound: best %.3f ms, median %.3f ms\n",
                declared.best, declared.median);
    return 0;
}

int compile(host::TData& data, const QString& folder, int n) {
    auto hostCompile = [&](const QString& file) {
        return timeIt(n, [&] {
            host::TPSScriptEx h(data);
            if (!data.CompileScript(h, file, nullptr)) {
                std::fprintf(stderr, "hostbench: %s does not compile\n", qPrintable(file));
                std::exit(1);
            }
        });
    };
    const std::vector<std::string> joined = linesOf(folder + "/Joined.pas");
    const Figures bare = timeIt(n, [&] {
        pascal::ScriptComponent engine;
        engine.compilerOptions().allowNoBegin = true;
        engine.script() = joined;
        if (!engine.compile()) {
            std::fprintf(stderr, "hostbench: the joined text does not compile: %s\n",
                         engine.compilerErrorToStr(0).c_str());
            std::exit(1);
        }
    });
    const Figures full = hostCompile(folder + "/Main.kss");
    const Figures empty = hostCompile(folder + "/Empty.kss");
    const Figures hostJoined = hostCompile(folder + "/Joined.pas");
    std::printf("compile  host, script and 3 units: best %.3f ms, median %.3f ms\n", full.best,
                full.median);
    std::printf("compile  bare engine, joined text:  best %.3f ms, median %.3f ms\n", bare.best,
                bare.median);
    std::printf("compile  host, empty script (declarations): best %.3f ms, median %.3f ms\n",
                empty.best, empty.median);
    std::printf("compile  host, joined text (no units): best %.3f ms, median %.3f ms\n",
                hostJoined.best, hostJoined.median);
    std::printf("compile  host/bare %.2f; without the declarations %.2f\n", full.best / bare.best,
                (full.best - empty.best) / bare.best);
    return 0;
}

int makeTree(const QString& root, int count) {
    // 100 folders of 10 folders of count/1000 files each.
    const int perFolder = std::max(1, count / 1000);
    int made = 0;
    for (int a = 0; a < 100 && made < count; ++a)
        for (int b = 0; b < 10 && made < count; ++b) {
            const QString dir = QStringLiteral("%1/d%2/e%3").arg(root).arg(a).arg(b);
            QDir().mkpath(dir);
            for (int c = 0; c < perFolder && made < count; ++c, ++made)
                writeFile(QStringLiteral("%1/File%2.txt").arg(dir).arg(made), {});
        }
    std::printf("tree  %d files below %s\n", made, qPrintable(root));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    auto arg = [&](int i) { return i < argc ? QString::fromLocal8Bit(argv[i]) : QString(); };
    if (mode == QLatin1String("generate")) return generate(arg(2)), 0;
    if (mode == QLatin1String("tree")) return makeTree(arg(2), arg(3).toInt());
    // A program folder of its own, empty, so that only the tree is walked.
    const QString program = QDir::tempPath() + QStringLiteral("/hostbench-program/");
    QDir().mkpath(program + QStringLiteral("modules/scripts/resources"));
    if (mode == QLatin1String("lookup")) {
        // The lookup needs no window system: the process is as lean as find.
        host::TData data({}, program);
        QString found;
        const bool hit = data.FindUnitFile(arg(2), {}, arg(3), found);
        std::printf("%s\n", hit ? qPrintable(found) : "not found");
        return 0;
    }
    app::useOffscreenWithoutDisplay();
    QApplication application(argc, argv);
    app::ProgramLife life;
    host::TData data({}, program);
    if (mode == QLatin1String("start")) return 0;
    if (mode == QLatin1String("setup")) return setup(data, arg(2), std::max(1, arg(3).toInt()));
    if (mode == QLatin1String("compile")) return compile(data, arg(2), std::max(1, arg(3).toInt()));
    std::fprintf(stderr, "hostbench setup FOLDER N | compile FOLDER N | generate FOLDER | "
                         "lookup TREE NAME | tree TREE COUNT | start\n");
    return 1;
}
