// Script list adds on shown controls against the same adds to a
// TWideStringList, in one script and one run, every side timed the same
// way: the script calls Lap after each side and the laps are wall time.
//   10,000 Items.Add on a shown list box inside BeginUpdate/EndUpdate,
//          against 10,000 TWideStringList.Add inside BeginUpdate/EndUpdate;
//   5,000 Lines.Add on a shown memo, against 5,000 TWideStringList.Add; the
//          time the memo then takes to show the new lines (its document
//          takes them when the loop runs) is reported apart.
// The script runs with every platform plug-in, the visual ones included, as
// under the host. Each side runs ROUNDS times (default 10); the best and the
// median are printed in milliseconds with the ratio of the bests, and the
// exit code is 1 when a control side takes more than three times its list's
// (start-up, compiling and the first show are outside every lap).
#include "platform/pascal/compiler.h"
#include "platform/pascal/executor.h"
#include "platform/pascal/importset.h"
#include "platform/rtl/codepage.h"
#include "platform/vcl/vclsetup.h"
#include "scriptapi/platform/hostobjects.h"
#include "scriptapi/platform/scriptobjects.h"
#include "scriptapi/platform/visualplugins.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

const char* const kScript = R"(
var F: TForm; L: TListBox; M: TMemo; W: TWideStringList; R, Rounds: Integer;

procedure ListBoxAdds;
var I: Integer;
begin
  L.Items.BeginUpdate;
  L.Items.Clear;
  for I := 1 to 10000 do L.Items.Add('Файл номер ' + IntToStr(I) + '.flac');
  L.Items.EndUpdate;
end;

procedure ListAddsInUpdate;
var I: Integer;
begin
  W.BeginUpdate;
  W.Clear;
  for I := 1 to 10000 do W.Add('Файл номер ' + IntToStr(I) + '.flac');
  W.EndUpdate;
end;

procedure MemoAdds;
var I: Integer;
begin
  M.Lines.Clear;
  for I := 1 to 5000 do M.Lines.Add('Строка журнала номер ' + IntToStr(I));
end;

procedure ListAdds;
var I: Integer;
begin
  W.Clear;
  for I := 1 to 5000 do W.Add('Строка журнала номер ' + IntToStr(I));
end;

begin
  F := TForm.Create(nil);
  F.SetBounds(0, 0, 600, 400);
  L := TListBox.Create(F);
  L.Parent := F;
  L.SetBounds(0, 0, 300, 400);
  M := TMemo.Create(F);
  M.Parent := F;
  M.SetBounds(300, 0, 300, 400);
  W := TWideStringList.Create;
  F.Show;
  Application.ProcessMessages;
  Rounds := BenchRounds;
  for R := 1 to Rounds do
  begin
    Lap('');
    ListBoxAdds;
    Application.ProcessMessages; // the list box shows its new rows
    Lap('listbox');
    ListAddsInUpdate;
    Lap('list10000');
    MemoAdds;
    Lap('memo');
    Application.ProcessMessages; // the memo shows its new lines
    Lap('memoShown');
    ListAdds;
    Lap('list5000');
  end;
  W.Free;
  F.Free;
end.
)";

struct Laps {
    QElapsedTimer clock;
    qint64 last = 0;
    int rounds = 10;
    std::map<std::string, std::vector<double>> ms;
};

void lap(pascal::NativeCall& c) {
    auto* laps = static_cast<Laps*>(c.data);
    const qint64 now = laps->clock.nsecsElapsed();
    const std::string_view name = c.strArg(0);
    if (!name.empty()) laps->ms[std::string(name)].push_back(double(now - laps->last) / 1e6);
    laps->last = laps->clock.nsecsElapsed();
}

void rounds(pascal::NativeCall& c) {
    c.returnInt(static_cast<Laps*>(c.data)->rounds);
}

struct Figures {
    double best = 0, median = 0;
};

Figures figures(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2]};
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY") &&
        !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vcl::initialize();
    Laps laps;
    if (argc > 1) laps.rounds = std::max(1, std::atoi(argv[1]));

    pascal::ImportSet plugins(scriptapi::platformPluginsWithVisual());
    pascal::Compiler compiler;
    plugins.compileUses(compiler);
    plugins.compileImport(compiler);
    compiler.declareRoutine("procedure Lap(const Name: string)");
    compiler.declareRoutine("function BenchRounds: Integer");
    plugins.compileImport2(compiler);
    scriptapi::applicationAndScreen(compiler);
    auto program = compiler.compile("bench.pas", rtl::toAnsi(QString::fromUtf8(kScript)));
    if (!program) {
        std::fprintf(stderr, "%s\n",
                     compiler.messages().empty() ? "compile error"
                                                 : compiler.messages().back().format().c_str());
        return 2;
    }
    pascal::Executor exec;
    scriptapi::ScriptObjects objects(exec);
    plugins.execImport(exec);
    exec.registerRoutine("Lap", lap, &laps);
    exec.registerRoutine("BenchRounds", rounds, &laps);
    plugins.execImport2(exec);
    plugins.execUses(exec);
    if (!exec.load(program)) {
        std::fprintf(stderr, "%s\n", exec.lastError().format().c_str());
        return 2;
    }
    scriptapi::applicationAndScreen(exec);
    laps.clock.start();
    if (!exec.run()) {
        std::fprintf(stderr, "%s\n", exec.lastError().format().c_str());
        return 2;
    }

    vcl::finalize();
    int status = 0;
    const auto compare = [&](const char* control, const char* list, const char* what) {
        const Figures c = figures(laps.ms[control]), l = figures(laps.ms[list]);
        const double ratio = l.best > 0 ? c.best / l.best : 0;
        std::printf("%-34s best %8.2f ms  median %8.2f ms\n", what, c.best, c.median);
        std::printf("%-34s best %8.2f ms  median %8.2f ms\n", "  the same adds, TWideStringList",
                    l.best, l.median);
        std::printf("%-34s %.2fx (at most 3x)\n", "  ratio of the bests", ratio);
        if (ratio > 3.0) status = 1;
    };
    compare("listbox", "list10000", "10,000 Items.Add, shown list box");
    compare("memo", "list5000", "5,000 Lines.Add, shown memo");
    const Figures shown = figures(laps.ms["memoShown"]);
    std::printf("%-34s best %8.2f ms  median %8.2f ms\n", "  then the memo shows them", shown.best,
                shown.median);
    return status;
}
