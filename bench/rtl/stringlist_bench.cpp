// Cost of the string lists' locale comparisons: Sort of a shuffled list,
// sorted insertion (Find on every Add), and IndexOf on an unsorted list.
#include "platform/rtl/codepage.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/widestringlist.h"

#include <QStringList>
#include <benchmark/benchmark.h>

#include <random>

namespace {

QStringList words(int n) {
    // A fixed seed gives the same words on every run.
    std::mt19937 rng(42);
    const QString letters = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюяABCxyz");
    QStringList out;
    for (int i = 0; i < n; ++i) {
        QString w;
        // rng() % 10 gives 0 to 9, so words are 4 to 13 characters long.
        const int len = 4 + int(rng() % 10);
        for (int k = 0; k < len; ++k)
            w += letters[int(rng() % letters.size())];
        out << w;
    }
    return out;
}

void BM_WideSort(benchmark::State& state) {
    const QStringList input = words(int(state.range(0)));
    for (auto _ : state) {
        // Building the list, and the toAnsi conversion in BM_AnsiSort, happen with timing paused,
        // so only Sort is measured.
        state.PauseTiming();
        rtl::TWideStringList list;
        for (const QString& w : input)
            list.Add(w);
        state.ResumeTiming();
        list.Sort();
    }
}
BENCHMARK(BM_WideSort)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_AnsiSort(benchmark::State& state) {
    const QStringList input = words(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        rtl::TStringList list;
        for (const QString& w : input)
            list.Add(rtl::toAnsi(w));
        state.ResumeTiming();
        list.Sort();
    }
}
BENCHMARK(BM_AnsiSort)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_WideSortedAdd(benchmark::State& state) {
    const QStringList input = words(int(state.range(0)));
    for (auto _ : state) {
        // Unlike the Sort benchmarks, building the list is timed here, because each Add looks up
        // where its word belongs.
        rtl::TWideStringList list;
        list.SetSorted(true);
        for (const QString& w : input)
            list.Add(w);
        // Using the count keeps the filled list from being optimised away.
        benchmark::DoNotOptimize(list.GetCount());
    }
}
BENCHMARK(BM_WideSortedAdd)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_WideIndexOfUnsorted(benchmark::State& state) {
    rtl::TWideStringList list;
    for (const QString& w : words(1000))
        list.Add(w);
    // It contains spaces, which letters never produces, so it matches no word and IndexOf compares
    // against all 1000 entries.
    const QString missing = QStringLiteral("нет такого слова");
    for (auto _ : state)
        benchmark::DoNotOptimize(list.IndexOf(missing));
}
BENCHMARK(BM_WideIndexOfUnsorted)->Unit(benchmark::kMicrosecond);

} // namespace
