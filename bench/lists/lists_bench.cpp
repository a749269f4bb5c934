// 100,000 items in a list view on a shown 1920 x 1080 form. Each paint
// benchmark scrolls to a random place (the same seeded sequence on both
// sides) and grabs the window, which paints all of it; the list view's
// items are virtual, their texts coming from OnItemGetCaption, and the Qt
// side's views read a plain model that makes the same texts in data().
// Qt's views are QListView in the mode nearest each style (the icon-like
// styles as IconMode with the style's grid, List and SmallIcon as
// ListMode, FilmStrip as one row) and QTreeView for Report. Adding 100,000
// stored items with captions in one update is timed on its own, layout
// included. The application, the forms and the fills are made before any
// timing. Run with QT_QPA_PLATFORM=offscreen.

#include "platform/listview/easylistview.h"
#include "platform/vcl/form.h"
#include "platform/vcl/vclsetup.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

using namespace listview;

namespace {

constexpr int kItems = 100000;
constexpr int kWidth = 1920, kHeight = 1080;

// Indexed by the integer value of TListStyle, so the order of these names has to follow that enum;
// main builds every benchmark name from this table.
const char* const kStyleNames[kListStyleCount] = {"Icon",      "SmallIcon", "List",      "Report",
                                                  "Thumbnail", "Tile",      "FilmStrip", "Grid"};

// Both sides take their texts from here, so they draw the same strings: column 0 gives "Picture
// N.jpg" and any other column gives N mod 977 with " KB" after it, so row 1000 gives "23 KB".
QString textOf(int row, int column) {
    return column == 0 ? QStringLiteral("Picture %1.jpg").arg(row)
                       : QStringLiteral("%1 KB").arg(row % 977);
}

class PlainModel : public QAbstractTableModel {
public:
    // Only the invalid root parent has children, kItems rows of two columns; any other index
    // reports zero, so the table is flat and the tree view finds nothing to expand.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kItems; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 2; }
    // The text is made anew on each call and nothing is stored. Any role other than display gets
    // an empty QVariant, so the view falls back to its defaults for those.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        return textOf(index.row(), index.column());
    }
};

struct ListOnForm {
    explicit ListOnForm(bool grouped) {
        form = std::make_unique<vcl::TForm>(nullptr);
        form->SetBounds(0, 0, kWidth, kHeight);
        lv = new TCustomEasyListview(form.get());
        lv->SetBounds(0, 0, kWidth, kHeight);
        lv->SetParent(form.get());
        // The factory makes every added item a TEasyItemVirtual, so the captions come from the
        // handler below and not from stored text.
        lv->SetItemFactory([](TEasyItems* owner) -> std::unique_ptr<TEasyItem> {
            return std::make_unique<TEasyItemVirtual>(owner);
        });
        // The item's Tag holds its row, set in the fill loop, so the handler maps each item back
        // to the same row that textOf uses on the Qt side.
        lv->OnItemGetCaption =
            TItemGetCaptionEvent([](LV*, TEasyItem* item, int column, QString& caption) {
                caption = textOf(item->Tag(), column);
            });
        lv->Header()->SetVisible(true);
        lv->Header()->Columns()->Add()->SetWidth(300);
        lv->Header()->Columns()->Add()->SetWidth(120);
        lv->SetShowGroupMargins(grouped);
        lv->BeginUpdate();
        for (int i = 0; i < kItems; ++i) {
            // Groups of 1,000 when grouped.
            if (i % (grouped ? 1000 : kItems) == 0)
                lv->Groups()->Add()->SetCaption(QStringLiteral("Group %1").arg(i / 1000));
            lv->Groups()->LastGroup()->Items()->Add()->SetTag(i);
        }
        lv->EndUpdate();
        // The form is shown and events are processed here, in the constructor, so the first layout
        // and paint happen before any timing.
        form->Show();
        QCoreApplication::processEvents();
    }
    std::unique_ptr<vcl::TForm> form;
    TCustomEasyListview* lv;
};

void BM_ListViewPaint(benchmark::State& state, TListStyle style, bool grouped) {
    ListOnForm f(grouped);
    // The style is set after the fill and events are processed again, so the new style's layout is
    // done before the timed loop starts.
    f.lv->SetView(style);
    QCoreApplication::processEvents();
    // The seed 42 is shared with BM_QtViewPaint, so each run draws the same sequence of random
    // numbers.
    std::mt19937 random(42);
    const bool vert = f.lv->IsVertView();
    for (auto _ : state) {
        TEasyScrollbarManager* s = f.lv->Scrollbars();
        // The view scrolls along one axis only. The maximum is clamped to 0 because
        // uniform_int_distribution needs its lower bound no greater than its upper, and a view
        // with nothing to scroll then always gets offset 0.
        const int max = vert ? s->MaxOffsetY() : s->MaxOffsetX();
        const int to = std::uniform_int_distribution<int>(0, std::max(0, max))(random);
        if (vert)
            s->SetOffsetY(to);
        else
            s->SetOffsetX(to);
        benchmark::DoNotOptimize(f.lv->widget()->grab());
    }
}

void setUpQtView(QListView& view, TListStyle style) {
    // Grid cells as width and height, in the enum's order; for example Icon is 75 x 75 and Tile is
    // 218 x 58. The Report entry goes unused because Report is drawn with a QTreeView.
    static const int cells[kListStyleCount][2] = {{75, 75},   {200, 17}, {200, 17},  {75, 17},
                                                  {125, 143}, {218, 58}, {125, 143}, {200, 100}};
    const QSize grid(cells[static_cast<int>(style)][0], cells[static_cast<int>(style)][1]);
    // With uniform sizes, QListView lays out all 100,000 items from one size instead of asking
    // each item for its own.
    view.setUniformItemSizes(true);
    switch (style) {
    case TListStyle::lsSmallIcon:
        view.setViewMode(QListView::ListMode);
        view.setFlow(QListView::LeftToRight);
        view.setWrapping(true);
        view.setGridSize(grid);
        break;
    case TListStyle::lsList:
        view.setViewMode(QListView::ListMode);
        view.setFlow(QListView::TopToBottom);
        view.setWrapping(true);
        view.setGridSize(grid);
        break;
    case TListStyle::lsFilmStrip:
        view.setViewMode(QListView::IconMode);
        view.setFlow(QListView::LeftToRight);
        view.setWrapping(false);
        view.setGridSize(grid);
        break;
    default:
        view.setViewMode(QListView::IconMode);
        view.setMovement(QListView::Static);
        view.setGridSize(grid);
        break;
    }
}

void BM_QtViewPaint(benchmark::State& state, TListStyle style) {
    PlainModel model;
    // The model is declared before the view, so the view is destroyed first and never outlives its
    // model.
    std::unique_ptr<QAbstractItemView> view;
    if (style == TListStyle::lsReport) {
        auto* tree = new QTreeView;
        tree->setRootIsDecorated(false);
        tree->setUniformRowHeights(true);
        tree->setModel(&model);
        tree->setColumnWidth(0, 300);
        view.reset(tree);
    } else {
        auto* list = new QListView;
        list->setModel(&model);
        setUpQtView(*list, style);
        view.reset(list);
    }
    view->resize(kWidth, kHeight);
    view->show();
    QCoreApplication::processEvents();
    std::mt19937 random(42);
    // A top-to-bottom flow that wraps (List) and a single left-to-right row (FilmStrip) both grow
    // sideways, so those two scroll horizontally and every other style scrolls vertically.
    const bool horizontal = style == TListStyle::lsList || style == TListStyle::lsFilmStrip;
    QScrollBar* bar = horizontal ? view->horizontalScrollBar() : view->verticalScrollBar();
    for (auto _ : state) {
        const int to = std::uniform_int_distribution<int>(0, std::max(0, bar->maximum()))(random);
        bar->setValue(to);
        benchmark::DoNotOptimize(view->grab());
    }
}

void BM_ListViewAddInOneUpdate(benchmark::State& state) {
    vcl::TForm form(nullptr);
    form.SetBounds(0, 0, kWidth, kHeight);
    auto* lv = new TCustomEasyListview(&form);
    lv->SetBounds(0, 0, kWidth, kHeight);
    lv->SetParent(&form);
    lv->SetView(TListStyle::lsReport);
    form.Show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        // Clearing the list is left out of the timing; on the first round there is nothing to
        // clear.
        state.PauseTiming();
        lv->Items()->Clear();
        state.ResumeTiming();
        lv->BeginUpdate();
        for (int i = 0; i < kItems; ++i)
            lv->Items()->Add()->SetCaption(QStringLiteral("Picture %1.jpg").arg(i));
        lv->EndUpdate();
        // Forces the layout inside the timed region, so the time includes the layout and not only
        // the adds.
        lv->ensureLayout();
    }
    // Reports the result as items per second.
    state.SetItemsProcessed(state.iterations() * kItems);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vcl::initialize();
    for (int s = 0; s < kListStyleCount; ++s) {
        const auto style = static_cast<TListStyle>(s);
        const std::string name = kStyleNames[s];
        // Each style gets three benchmarks: the list view without groups, the list view with
        // groups, and its Qt counterpart.
        benchmark::RegisterBenchmark(("ListView/" + name).c_str(), BM_ListViewPaint, style, false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ListView/" + name + "/grouped").c_str(), BM_ListViewPaint,
                                     style, true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            ((style == TListStyle::lsReport ? "QTreeView/" : "QListView/") + name).c_str(),
            BM_QtViewPaint, style)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("ListView/Add100000InOneUpdate", BM_ListViewAddInOneUpdate)
        ->Unit(benchmark::kMillisecond);
    // The benchmarks are registered before Initialize, which then applies any command-line filter.
    // The QApplication exists before any of them runs, since the forms and views need it.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
