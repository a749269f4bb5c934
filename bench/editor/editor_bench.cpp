// The script editor's speed: Ctrl+Space to a filled completion list on a
// generated 3,000-line script with two unsaved units open and every plug-in
// declared, beside a plain compile of the same text; and opening a
// 20,000-line file in the edit control beside QScintilla's setText of the
// same text. Every side is timed the same way: one operation per
// repetition, median and 95th percentile over the repetitions.
#include "host/data.h"
#include "host/dlgcodeeditor.h"
#include "host/psscriptex.h"
#include "platform/editor/completionproposal.h"
#include "platform/editor/qsci_p.h"
#include "platform/editor/synedit.h"
#include "platform/rtl/codepage.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/vclsetup.h"
#include "scriptapi/program/programplugins.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

// Both pointers are set by main before any benchmark runs and point at objects on main's stack, so
// they stay valid only until main returns.
QTemporaryDir* folder = nullptr;
host::TData* data = nullptr;

// The folder has to be set first, since every file the benchmarks write or open goes through here.
QString path(const QString& name) {
    return folder->path() + u'/' + name;
}

// The file is overwritten as UTF-8; if it cannot be opened, it is left as it was and nothing
// reports it.
void writeFile(const QString& name, const QString& text) {
    QFile f(path(name));
    if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
}

// For the name "BenchA" and 50 routines, this gives BenchAItem0 to BenchAItem49, each declared in
// the interface and defined in the implementation. A count of 51 adds BenchAItem50, so the
// editor's copy differs from the disk copy.
QString unitText(const QString& name, int routines) {
    QString s = QStringLiteral("unit %1;\r\ninterface\r\n").arg(name);
    for (int i = 0; i < routines; ++i)
        s += QStringLiteral("function %1Item%2(A: Integer; const S: string): Integer;\r\n")
                 .arg(name)
                 .arg(i);
    s += QStringLiteral("implementation\r\n");
    for (int i = 0; i < routines; ++i)
        s +=
            QStringLiteral("function %1Item%2(A: Integer; const S: string): Integer;\r\nbegin\r\n  "
                           "Result := A + Length(S);\r\nend;\r\n")
                .arg(name)
                .arg(i);
    return s + QStringLiteral("end.\r\n");
}

// About 3,000 lines: globals, routines with locals and loops, a main block
// ending in a half-typed line.
QString scriptText() {
    // Each Work routine is 13 lines, so 240 of them give 3,120 lines. r % 50 keeps the called
    // BenchAItem within the 50 routines on disk, and r % 100 keeps the global within Global0 to
    // Global99; for example, r = 173 calls BenchAItem23 and sets Global73.
    QString s = QStringLiteral("uses BenchA, BenchB;\r\nvar\r\n");
    for (int i = 0; i < 100; ++i)
        s += QStringLiteral("  Global%1: Integer;\r\n").arg(i);
    for (int r = 0; r < 240; ++r)
        s +=
            QStringLiteral("procedure Work%1(Count: Integer);\r\nvar\r\n  I, Sum: Integer;\r\n  "
                           "Name: string;\r\nbegin\r\n  Sum := 0;\r\n  for I := 1 to Count do\r\n  "
                           "begin\r\n    Name := IntToStr(I);\r\n    Sum := Sum + "
                           "BenchAItem%2(I, Name);\r\n  end;\r\n  Global%3 := Sum;\r\nend;\r\n")
                .arg(r)
                .arg(r % 50)
                .arg(r % 100);
    // The unfinished "Glo" sits on the line just before "end.", which is where the fixture puts
    // the caret.
    s += QStringLiteral("begin\r\n  Work1(10);\r\n  Glo\r\nend.\r\n");
    return s;
}

// Installs the code editor, writes the three files, and opens both units with one unsaved routine
// more than on disk. Completion therefore has to take the units from the editor, not from the
// files.
struct Fixture {
    host::TDlgCodeEditor* ed = nullptr;
    editor::TSynEdit* script = nullptr;
    QString text;
    Fixture() {
        host::InstallCodeEditor(*data);
        data->OpenInEditor(QString(), QString(), 0, 0);
        ed = host::CodeEditor;
        text = scriptText();
        writeFile(QStringLiteral("BenchA.ksu"), unitText(QStringLiteral("BenchA"), 50));
        writeFile(QStringLiteral("BenchB.ksu"), unitText(QStringLiteral("BenchB"), 50));
        writeFile(QStringLiteral("Bench.kss"), text);
        // Both units open with unsaved changes (one routine more each).
        for (const char* u : {"BenchA", "BenchB"}) {
            host::TTabItem* item = ed->OpenFile(path(QString::fromLatin1(u) + ".ksu"));
            // Ties each unit tab to the main script file.
            item->ScriptFileName = path(QStringLiteral("Bench.kss"));
            item->Editor->SetText(unitText(QString::fromLatin1(u), 51));
        }
        host::TTabItem* main = ed->OpenFile(path(QStringLiteral("Bench.kss")));
        ed->Pages()->SetActivePage(main->Sheet);
        script = main->Editor;
        const int last = script->LineCount() - 1; // "end."
        script->SetCaretXY(6, last);              // after "  Glo"
    }
};

// A function-local static, so the fixture is built once, by whichever benchmark asks first, and is
// then shared by the completion and plain-compile benchmarks.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Rounds to the nearest rank and clamps to the last element. With 30 samples and p = 0.95, the
// index is 0.95 × 29 + 0.5 = 28.05, which becomes 28, the second-largest sample.
double percentile(const std::vector<double>& v, double p) {
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    const size_t k = std::min(s.size() - 1, size_t(p * double(s.size() - 1) + 0.5));
    return s[k];
}

// QApplication::sendEvent delivers the key press synchronously, and the emptiness check right
// after it relies on the list being filled by then. Cancelling is paused out of the timing, so
// each repetition starts with the list closed.
void BM_CtrlSpaceToFilledList(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier, QStringLiteral(" "));
        QApplication::sendEvent(f.script->engine(), &press);
        if (f.ed->CodeProposal()->VisibleItems().isEmpty()) state.SkipWithError("empty list");
        state.PauseTiming();
        f.ed->CodeProposal()->Cancel();
        state.ResumeTiming();
    }
}

// The editor's unsaved unit texts are written to disk, so this compile sees the same units that
// completion does.
void BM_PlainCompile(benchmark::State& state) {
    Fixture& f = fixture();
    // The same texts from disk, with no editor to ask: the units as the
    // editor holds them.
    QString units[2];
    const char* names[] = {"BenchA", "BenchB"};
    for (int i = 0; i < 2; ++i) {
        const QString file = path(QString::fromLatin1(names[i]) + ".ksu");
        units[i] = f.ed->FindEditor(file)->Text();
        writeFile(QString::fromLatin1(names[i]) + ".ksu", units[i]);
    }
    host::ScriptEditorTabs* editor = data->Editor;
    // With no editor set, the host cannot ask the editor for unit texts. The editor is put back
    // after the loop so later uses of data see it again.
    data->Editor = nullptr;
    host::TPSScriptEx script(*data);
    for (auto _ : state) {
        // Clearing first is needed; otherwise the lines from earlier iterations would pile up
        // before the new ones.
        script.script().clear();
        for (const QString& line : rtl::splitLines(f.text))
            script.script().push_back(rtl::toAnsi(line));
        script.SetScriptFileName(path(QStringLiteral("Bench.kss")));
        if (!script.compile()) {
            // The half-typed line fails as it does for completion: the
            // work up to it is what both sides do.
        }
    }
    data->Editor = editor;
}

// Each line repeats its number three times and carries non-ASCII text in a trailing comment, so
// loading has to decode more than ASCII; for example, i = 5 gives "  Value5 := Value5 +
// IntToStr(5); ...".
QString bigText() {
    QString s;
    for (int i = 0; i < 20000; ++i)
        s +=
            QStringLiteral("  Value%1 := Value%1 + IntToStr(%1); // см. https://example.org/%1\r\n")
                .arg(i);
    return s;
}

void BM_OpenFile20000Lines(benchmark::State& state) {
    // The static runs the write once per process and before the timing loop, so later repetitions
    // reuse the file.
    static const bool written = [] {
        writeFile(QStringLiteral("Big.ksu"), bigText());
        return true;
    }();
    (void)written;
    // Each repetition calls this function anew, so every timed load goes into a fresh control.
    editor::TSynEdit e;
    for (auto _ : state)
        if (!e.LoadFromFile(path(QStringLiteral("Big.ksu"))).ok) state.SkipWithError("load");
}

void BM_QsciSetText20000Lines(benchmark::State& state) {
    // The text is built outside the timed loop, and UTF-8 mode matches the encoding of the file
    // the other side loads.
    const QString text = bigText();
    QsciScintilla e;
    e.setUtf8(true);
    for (auto _ : state)
        e.setText(text);
}

// One iteration per repetition makes each sample a single operation. The 30 samples feed the
// median and a 95th percentile, and only the aggregates are reported.
void stats(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(30)
        ->ComputeStatistics("p95", [](const std::vector<double>& v) { return percentile(v, 0.95); })
        ->ReportAggregatesOnly(true);
}

BENCHMARK(BM_CtrlSpaceToFilledList)->Apply(stats);
BENCHMARK(BM_PlainCompile)->Apply(stats);
BENCHMARK(BM_OpenFile20000Lines)->Apply(stats);
BENCHMARK(BM_QsciSetText20000Lines)->Apply(stats);

} // namespace

// QApplication has to exist before any widget. The program plug-in group is set before the
// fixture's hosts compile and cleared afterwards. The resources folder and the TData over the
// temporary folder, given with a trailing slash, are made before benchmark::Initialize takes its
// own flags.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vcl::initialize();
    host::TPSScriptEx::SetProgramPluginGroup(scriptapi::programPlugins);
    QTemporaryDir dir;
    folder = &dir;
    QDir(dir.path()).mkpath(QStringLiteral("modules/scripts/resources"));
    host::TData d(QStringList(), dir.path() + u'/');
    data = &d;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    host::TPSScriptEx::SetProgramPluginGroup(nullptr);
    return 0;
}
