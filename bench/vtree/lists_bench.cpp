// The virtual list and the file list with 100,000 rows in a 1920x1080
// window: one paint of the whole viewport after a scroll to a random place
// (texts from the owner's handler, eight columns), beside a QTreeView over a
// plain table model painting the same texts in the same viewport; and
// adding 100,000 rows in one update. The application, the windows and the
// rows are made before any timing (adding is timed apart). Run with
// QT_QPA_PLATFORM=offscreen.

#include "media/filelist.h"
#include "media/virtuallist.h"
#include "platform/vcl/form.h"
#include "platform/vcl/vclsetup.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 8;
constexpr int kWidth = 1920, kHeight = 1080;

QString cellText(int row, int column) {
    return QStringLiteral("Item %1, column %2").arg(row).arg(column);
}

// Wraps any callable in the event type's own Function and builds the event from it, so a lambda
// can be assigned to an On... handler.
template <class E, class F> E event(F f) {
    return E(typename E::Function(std::move(f)));
}

// Builds a shown form 20 pixels larger on each side than the 1920x1080 virtual list inside it. The
// list is created with the form as owner and is held only by a raw pointer.
struct ListOnForm {
    ListOnForm() {
        form = std::make_unique<vcl::TForm>(nullptr);
        form->SetBounds(0, 0, kWidth + 20, kHeight + 20);
        list = new media::TVirtualList(form.get());
        list->SetBounds(0, 0, kWidth, kHeight);
        list->SetParent(form.get());
        media::TVirtualHeader* h = list->Header();
        // 1920 / 8 gives eight 240-pixel columns that fill the width exactly, as the QTreeView
        // sections do.
        for (int c = 0; c < kColumns; ++c)
            h->AddColumn(c)->SetWidth(kWidth / kColumns);
        h->SetVisible(true);
        list->OnGetItemText = event<media::TOnGetItemTextEvent>(
            [](media::TVirtualList*, media::TColIndex column, media::TItemID id,
               media::TItemIndex, QString& text) {
                // The text comes from the item ID, and fill adds IDs 0 to 99,999. That gives the
                // same strings as PlainModel::data for the same row.
                text = cellText(id, static_cast<int>(column));
            });
        form->Show();
        // Lets the first show and layout finish here, so they stay outside every timed loop.
        QCoreApplication::processEvents();
    }
    void fill() {
        list->BeginUpdate();
        for (int i = 0; i < kRows; ++i)
            list->AddItem(i);
        list->EndUpdate();
    }
    std::unique_ptr<vcl::TForm> form;
    media::TVirtualList* list;
};

void BM_VirtualListAdd100kInOneUpdate(benchmark::State& state) {
    ListOnForm f;
    for (auto _ : state) {
        // Empties the list each round, so every iteration adds 100,000 rows to an empty list
        // rather than a growing one.
        f.list->DeleteAllItems();
        f.fill();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_VirtualListAdd100kInOneUpdate)->Unit(benchmark::kMillisecond);

void BM_VirtualListPaintAfterScroll(benchmark::State& state) {
    ListOnForm f;
    f.fill();
    QRandomGenerator random(42);
    for (auto _ : state) {
        // The bound treats each row as 20 pixels: 100,000 × 20 − 1080 = 1,998,920, and the value
        // is negated before it is passed. Seed 42 gives the same scroll sequence in every run and
        // in each paint benchmark.
        f.list->SetOffsetY(-static_cast<int>(random.bounded(kRows * 20 - kHeight)));
        // grab() renders the widget into a pixmap, which forces one full paint of the visible
        // viewport per iteration.
        benchmark::DoNotOptimize(f.list->widget()->grab());
    }
}
BENCHMARK(BM_VirtualListPaintAfterScroll)->Unit(benchmark::kMillisecond);

void BM_FileListPaintAfterScroll(benchmark::State& state) {
    auto form = std::make_unique<vcl::TForm>(nullptr);
    form->SetBounds(0, 0, kWidth + 20, kHeight + 20);
    auto* list = new media::TFileList(form.get());
    list->SetBounds(0, 0, kWidth, kHeight);
    list->SetParent(form.get());
    media::TFileRow row;
    // Only one file is looked up, the benchmark's own executable. Its row is copied into every
    // node, and then only fileName is replaced, so the rows differ by name alone.
    media::lookUpFile(QCoreApplication::applicationFilePath(), row);
    list->BeginUpdate();
    for (int i = 0; i < kRows; ++i) {
        vtree::PVirtualNode n = list->AddChild({});
        *list->GetNodeData<media::TFileRow>(n) = row;
        list->GetNodeData<media::TFileRow>(n)->fileName =
            QStringLiteral("/home/user/files/file %1.txt").arg(i);
    }
    list->EndUpdate();
    form->Show();
    QCoreApplication::processEvents();
    QRandomGenerator random(42);
    for (auto _ : state) {
        list->SetOffsetY(-static_cast<int>(random.bounded(kRows * 20 - kHeight)));
        benchmark::DoNotOptimize(list->widget()->grab());
    }
}
BENCHMARK(BM_FileListPaintAfterScroll)->Unit(benchmark::kMillisecond);

class PlainModel : public QAbstractTableModel {
public:
    // Only the invisible root has children, so the model is a flat table of 100,000 × 8 cells.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kRows; }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : kColumns;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        return cellText(index.row(), index.column());
    }
    // Horizontal headers are labelled 0 to 7; every other role and orientation returns an empty
    // variant.
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
        return QString::number(section);
    }
};

void BM_QTreeViewPaintAfterScroll(benchmark::State& state) {
    PlainModel model;
    QTreeView view;
    // Uniform heights and no root decoration make the view lay out like the flat virtual list.
    view.setUniformRowHeights(true);
    view.setRootIsDecorated(false);
    view.setModel(&model);
    view.resize(kWidth, kHeight);
    for (int c = 0; c < kColumns; ++c)
        view.header()->resizeSection(c, kWidth / kColumns);
    view.show();
    QCoreApplication::processEvents();
    QRandomGenerator random(42);
    for (auto _ : state) {
        // Scrolls by row rather than by pixel: the target is a random row placed at the top, with
        // the same seed 42.
        view.scrollTo(model.index(static_cast<int>(random.bounded(kRows)), 0),
                      QAbstractItemView::PositionAtTop);
        benchmark::DoNotOptimize(view.grab());
    }
}
BENCHMARK(BM_QTreeViewPaintAfterScroll)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vcl::initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
