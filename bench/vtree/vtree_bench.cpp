// 100,000 nodes in a TVirtualStringTree on a shown form: appending them one
// by one, each scrolled into view as the log does; painting the screen of
// rows around the middle; selecting all and walking the selection; and
// expanding and collapsing 1,000 groups of 100 children. The list-widget
// side appends the same texts to a QListWidget with uniform row heights
// (scrolled once at the end: after each line it is quadratic) and paints
// it the same way. The application and the form are made before any
// timing; each side is timed by Google Benchmark. Run with
// QT_QPA_PLATFORM=offscreen.

#include "platform/vcl/form.h"
#include "platform/vcl/vclsetup.h"
#include "platform/vtree/virtualstringtree.h"

#include <QApplication>
#include <QListWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kNodes = 100000;

template <class E, class F> E event(F f) {
    return E(typename E::Function(std::move(f)));
}

struct TreeOnForm {
    TreeOnForm() {
        form = std::make_unique<vcl::TForm>(nullptr);
        form->SetBounds(0, 0, 500, 400);
        tree = new vtree::TVirtualStringTree(form.get());
        tree->SetBounds(0, 0, 480, 380);
        tree->SetParent(form.get());
        tree->SetNodeDataSize(sizeof(int));
        tree->OnGetText = event<vtree::TVSTGetTextEvent>(
            [](vtree::TBaseVirtualTree* t, vtree::PVirtualNode n, vtree::TColumnIndex,
               vtree::TVSTTextType, QString& text) {
                text = QStringLiteral("Line %1 of the log").arg(*t->GetNodeData<int>(n));
            });
        form->Show();
        QCoreApplication::processEvents();
    }
    void fill() {
        for (int i = 0; i < kNodes; ++i) {
            vtree::PVirtualNode n = tree->AddChild({});
            *tree->GetNodeData<int>(n) = i;
            tree->ScrollIntoView(n, false);
        }
    }
    std::unique_ptr<vcl::TForm> form;
    vtree::TVirtualStringTree* tree;
};

void BM_TreeAppendLineByLine(benchmark::State& state) {
    TreeOnForm f;
    for (auto _ : state) {
        f.tree->Clear();
        f.fill();
        QCoreApplication::processEvents(); // the one repaint that follows
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_TreeAppendLineByLine)->Unit(benchmark::kMillisecond);

void BM_ListWidgetAppendLineByLine(benchmark::State& state) {
    QListWidget list;
    list.setUniformItemSizes(true); // one row height, as the tree's
    list.resize(480, 380);
    list.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        list.clear();
        // Scrolled once at the end: scrolling after each of 100,000 lines
        // took 233 s here (each scroll lays out the whole list again).
        for (int i = 0; i < kNodes; ++i)
            list.addItem(QStringLiteral("Line %1 of the log").arg(i));
        list.scrollToBottom();
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_ListWidgetAppendLineByLine)->Unit(benchmark::kMillisecond);

void BM_TreePaintMiddle(benchmark::State& state) {
    TreeOnForm f;
    f.fill();
    vtree::PVirtualNode middle = f.tree->GetFirst();
    for (int i = 0; i < kNodes / 2; ++i)
        middle = f.tree->GetNext(middle);
    f.tree->ScrollIntoView(middle, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.tree->widget()->grab());
}
BENCHMARK(BM_TreePaintMiddle)->Unit(benchmark::kMillisecond);

void BM_ListWidgetPaintMiddle(benchmark::State& state) {
    QListWidget list;
    list.setUniformItemSizes(true);
    list.resize(480, 380);
    for (int i = 0; i < kNodes; ++i)
        list.addItem(QStringLiteral("Line %1 of the log").arg(i));
    list.show();
    list.scrollToItem(list.item(kNodes / 2), QAbstractItemView::PositionAtCenter);
    QCoreApplication::processEvents();
    for (auto _ : state)
        benchmark::DoNotOptimize(list.grab());
}
BENCHMARK(BM_ListWidgetPaintMiddle)->Unit(benchmark::kMillisecond);

void BM_TreeSelectAllAndWalk(benchmark::State& state) {
    TreeOnForm f;
    f.tree->SetSelectionOptions({vtree::TVTSelectionOption::toMultiSelect});
    f.fill();
    for (auto _ : state) {
        f.tree->SelectAll(true);
        std::size_t n = f.tree->GetSelectedNodes().size();
        benchmark::DoNotOptimize(n);
        f.tree->ClearSelection();
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_TreeSelectAllAndWalk)->Unit(benchmark::kMillisecond);

void BM_TreeExpandCollapseGroups(benchmark::State& state) {
    TreeOnForm f;
    for (int g = 0; g < kNodes / 100; ++g) {
        vtree::PVirtualNode group = f.tree->AddChild({});
        *f.tree->GetNodeData<int>(group) = g;
        for (int c = 0; c < 99; ++c)
            *f.tree->GetNodeData<int>(f.tree->AddChild(group)) = c;
    }
    for (auto _ : state) {
        f.tree->FullExpand();
        benchmark::DoNotOptimize(f.tree->VisibleCount());
        f.tree->FullCollapse();
        benchmark::DoNotOptimize(f.tree->VisibleCount());
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_TreeExpandCollapseGroups)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vcl::initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
