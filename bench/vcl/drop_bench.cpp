// Reading the file names of a drop of 10,000 files: GetDroppedFiles against
// Qt's own QMimeData::urls() with toLocalFile, both over the same uri-list
// bytes as another program's drag hands them over (so each side parses
// them on every round). Making the list happens before any timing; each
// side is timed the same way by Google Benchmark.

#include "platform/rtl/widestringlist.h"
#include "platform/win/dropdata.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QStringList>
#include <QUrl>
#include <benchmark/benchmark.h>

namespace {

constexpr int kFiles = 10000;

class RawUriList : public QMimeData {
public:
    explicit RawUriList(QByteArray list) : list_(std::move(list)) {}
    QStringList formats() const override { return {QStringLiteral("text/uri-list")}; }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override {
        return type == QLatin1String("text/uri-list") ? QVariant(list_) : QVariant();
    }

private:
    QByteArray list_;
};

const RawUriList& drop() {
    static const RawUriList data([] {
        QByteArray list;
        for (int i = 0; i < kFiles; ++i)
            list += QUrl::fromLocalFile(
                        QStringLiteral("/home/user/Видео/Сезон 1/Серия %1 (720p).mkv").arg(i))
                        .toEncoded() +
                    "\r\n";
        return list;
    }());
    return data;
}

void BM_GetDroppedFiles(benchmark::State& state) {
    const QMimeData& data = drop();
    for (auto _ : state) {
        rtl::TWideStringList files;
        if (!win::GetDroppedFiles(&data, files) || files.Count() != kFiles)
            state.SkipWithError("wrong file count");
        benchmark::DoNotOptimize(files.Count());
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_GetDroppedFiles)->Unit(benchmark::kMillisecond);

void BM_QMimeDataUrls(benchmark::State& state) {
    const QMimeData& data = drop();
    for (auto _ : state) {
        QStringList files;
        for (const QUrl& url : data.urls())
            if (url.isLocalFile()) files << url.toLocalFile();
        if (files.size() != kFiles) state.SkipWithError("wrong file count");
        benchmark::DoNotOptimize(files.size());
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_QMimeDataUrls)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
