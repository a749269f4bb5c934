// The tree view of the common controls with 100,000 nodes (1,000 parents of
// 99 children each) beside Qt's own item model:
//  - filling inside BeginUpdate/EndUpdate, then the one repaint, against the
//    same rows appended to a QStandardItemModel whose QTreeView is detached
//    while it fills and shown again after (the same one repaint);
//  - AlphaSort of 100,000 shuffled root texts against std::stable_sort of
//    the same texts with the same collator (the locale's, case ignored);
//  - a GetNext walk reading AbsoluteIndex over 100,000 and 200,000 nodes,
//    each walk right after a change of the tree's shape.
// The application, the form and the views are made before any timing.
// Run with QT_QPA_PLATFORM=offscreen (run.sh).

#include "platform/vcl/form.h"
#include "platform/vcl/treeview.h"
#include "platform/vcl/vclsetup.h"

#include <QApplication>
#include <QCollator>
#include <QStandardItemModel>
#include <QTreeView>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

namespace {

constexpr int kParents = 1000;
constexpr int kChildren = 99;
constexpr int kNodes = kParents * (kChildren + 1);

QString parentText(int i) {
    return QStringLiteral("Раздел %1").arg(i);
}
QString childText(int i, int j) {
    return QStringLiteral("Файл %1.%2").arg(i).arg(j);
}

struct TreeOnForm {
    TreeOnForm() {
        form = std::make_unique<vcl::TForm>(nullptr);
        form->SetBounds(0, 0, 500, 400);
        tree = new vcl::TTreeView(form.get());
        tree->SetBounds(0, 0, 480, 380);
        tree->SetParent(form.get());
        form->Show();
        QCoreApplication::processEvents();
    }
    void fill(int parents) {
        vcl::TTreeNodes* items = tree->Items();
        items->BeginUpdate();
        for (int i = 0; i < parents; ++i) {
            vcl::TTreeNode* p = items->AddChild(nullptr, parentText(i));
            for (int j = 0; j < kChildren; ++j)
                items->AddChild(p, childText(i, j));
        }
        items->EndUpdate();
    }
    std::unique_ptr<vcl::TForm> form;
    vcl::TTreeView* tree;
};

void BM_TreeViewFill(benchmark::State& state) {
    TreeOnForm f;
    for (auto _ : state) {
        f.tree->Items()->Clear();
        f.fill(kParents);
        f.tree->Repaint();
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_TreeViewFill)->Unit(benchmark::kMillisecond);

void BM_StandardItemModelFill(benchmark::State& state) {
    QTreeView view;
    view.resize(480, 380);
    view.setUniformRowHeights(true);
    view.show();
    QStandardItemModel model;
    QCoreApplication::processEvents();
    for (auto _ : state) {
        view.setModel(nullptr);
        model.clear();
        QStandardItem* root = model.invisibleRootItem();
        for (int i = 0; i < kParents; ++i) {
            auto* p = new QStandardItem(parentText(i));
            for (int j = 0; j < kChildren; ++j)
                p->appendRow(new QStandardItem(childText(i, j)));
            root->appendRow(p);
        }
        view.setModel(&model);
        view.repaint();
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_StandardItemModelFill)->Unit(benchmark::kMillisecond);

// 100,000 texts in a fixed shuffled order, Latin and Cyrillic, mixed case.
const QStringList& shuffledTexts() {
    static const QStringList texts = [] {
        QStringList t;
        t.reserve(kNodes);
        std::mt19937 rng(20261216);
        const QString letters =
            QString::fromUtf8("abcdefghijklmnopqrstuvwxyzабвгдеёжзийклмнопрстуфхцчшщэюяABCDEЖЗИЙ");
        for (int i = 0; i < kNodes; ++i) {
            QString s;
            const int n = 4 + int(rng() % 12);
            for (int k = 0; k < n; ++k)
                s += letters[int(rng() % letters.size())];
            t << s;
        }
        return t;
    }();
    return texts;
}

void BM_TreeViewAlphaSort(benchmark::State& state) {
    TreeOnForm f;
    for (auto _ : state) {
        state.PauseTiming();
        vcl::TTreeNodes* items = f.tree->Items();
        items->Clear();
        items->BeginUpdate();
        for (const QString& s : shuffledTexts())
            items->AddChild(nullptr, s);
        items->EndUpdate();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        f.tree->AlphaSort(false);
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_TreeViewAlphaSort)->Unit(benchmark::kMillisecond);

void BM_CollatorSort(benchmark::State& state) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (auto _ : state) {
        state.PauseTiming();
        QStringList texts = shuffledTexts();
        state.ResumeTiming();
        std::stable_sort(texts.begin(), texts.end(), [&](const QString& a, const QString& b) {
            return collator.compare(a, b) < 0;
        });
        benchmark::DoNotOptimize(texts.data());
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_CollatorSort)->Unit(benchmark::kMillisecond);

// One walk in tree order, in a function of its own so that callgrind can
// count it apart from the fill (walk-counts.sh).
[[gnu::noinline]] long long walkInOrder(vcl::TTreeNodes* items) {
    long long sum = 0;
    for (vcl::TTreeNode* n = items->GetFirstNode(); n; n = n->GetNext())
        sum += n->AbsoluteIndex();
    return sum;
}

void BM_GetNextWalkAbsoluteIndex(benchmark::State& state) {
    TreeOnForm f;
    const int parents = static_cast<int>(state.range(0)) / (kChildren + 1);
    f.fill(parents);
    long long sum = 0;
    for (auto _ : state) {
        // A change of shape first (the last branch of 100 nodes moves to the
        // front), so nothing of the last walk's order is kept.
        vcl::TTreeNodes* items = f.tree->Items();
        items->roots().back()->MoveTo(items->GetFirstNode(), vcl::TNodeAttachMode::naInsert);
        sum += walkInOrder(items);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GetNextWalkAbsoluteIndex)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vcl::initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
