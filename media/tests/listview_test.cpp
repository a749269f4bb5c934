// The program's list view: the extension filter as a table of texts, the
// files it lets through, a folder and two files dropped, and the
// view-style menus with the style they remember in the settings.

#include "codelib/tests/settingsfixture.h"
#include "platform/vcl/tests/vcltesting.h"

#include "codelib/settings.h"
#include "media/listview.h"
#include "platform/vcl/form.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/popupmenu.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

using namespace media;
using listview::TListStyle;

namespace {

// Wraps a lambda in the slot's Function type and assigns it, so a test can hook an event with a
// plain lambda.
template <class E, class F> void on(E& slot, F f) {
    slot = E(typename E::Function(std::move(f)));
}

// Converts a wide string list to a QStringList so it compares against QStringList literals.
QStringList strings(const rtl::TWideStrings& l) {
    return l.toStringList();
}

// One row: the text given to SetFilter and the text Filter must return.
struct FilterCase {
    const char* name;
    const char* text;
    const char* stored; // Filter read back
};

// Entries are split on ';' and on blanks, sorted and joined with ';': ".png;.gif;.jpg" becomes
// ".gif;.jpg;.png", a lone "." and empty entries vanish, and a quoted "a b" keeps its blank and
// sorts after ".c" because '.' comes before 'a'.
const FilterCase kFilters[] = {
    {"two", ".jpg;.png", ".jpg;.png"},
    {"sorted", ".png;.gif;.jpg", ".gif;.jpg;.png"},
    {"blank after the separator", ".jpg; .png", ".jpg;.png"},
    {"blank inside an entry splits it", ".j pg", ".j;pg"},
    {"only separators, blanks and a dot", " ; ;.; ", ""},
    {"quoted entry keeps its blank", "\"a b\";.c", ".c;a b"},
    {"empty", "", ""},
};

// Each case needs the widget toolkit set up, so the suite derives from VclTest as well as taking
// parameters.
class Filters : public vcltest::VclTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(Filters, ParseAsTheUnicodeListsDo) {
    TListView lv(nullptr);
    lv.SetFilter(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(lv.Filter(), QString::fromUtf8(GetParam().stored));
}

// Same naming rule: non-alphanumeric characters become underscores.
INSTANTIATE_TEST_SUITE_P(ListView, Filters, ::testing::ValuesIn(kFilters), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST(ListViewFilter, FilterFilesIgnoresCaseAndPassesAllWhenEmpty) {
    // This plain TEST has no VclTest fixture, so the application is obtained here before the
    // widget is made.
    vcltest::app();
    TListView lv(nullptr);
    rtl::TWideStringList files;
    files.setStringList({"/p/a.JPG", "/p/b.gif", "/p/c.png", "/p/noext"});
    // An empty filter passes every name, the one without an extension included.
    lv.FilterFiles(&files);
    EXPECT_EQ(strings(files), (QStringList{"/p/a.JPG", "/p/b.gif", "/p/c.png", "/p/noext"}));
    lv.SetFilter(".jpg;.png");
    // Matching ignores case, so a.JPG passes .jpg; b.gif and noext are removed from the list in
    // place.
    lv.FilterFiles(&files);
    EXPECT_EQ(strings(files), (QStringList{"/p/a.JPG", "/p/c.png"}));
    // The same text in other letters changes nothing.
    lv.SetFilter(".JPG;.PNG");
    EXPECT_EQ(lv.Filter(), ".jpg;.png");
}

class ListViewDrop : public vcltest::VclTest {
protected:
    // The list view is parented to a shown form and events are pumped, so its viewport exists
    // before drops are sent.
    void SetUp() override {
        VclTest::SetUp();
        ASSERT_TRUE(tmp.isValid());
        form = new vcl::TForm(nullptr);
        lv = new TListView(form);
        lv->SetParent(form);
        lv->SetBounds(0, 0, 200, 200);
        form->Show();
        vcltest::pump();
    }
    void TearDown() override {
        delete form;
        VclTest::TearDown();
    }
    // Creates an empty file in the temporary directory and returns its path; the QFile closes it
    // when it goes out of scope.
    QString file(const QString& name) {
        QFile f(tmp.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return f.fileName();
    }
    // Sends a drag-enter and then a drop straight to the viewport. A refused enter returns false;
    // otherwise the list must choose the link action, and the drop's acceptance is returned.
    bool drop(const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QWidget* vp = static_cast<QAbstractScrollArea*>(lv->widget())->viewport();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent ev(QPointF(5, 5), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &ev);
        EXPECT_EQ(ev.dropAction(), Qt::LinkAction);
        return ev.isAccepted();
    }
    QTemporaryDir tmp;
    vcl::TForm* form = nullptr;
    TListView* lv = nullptr;
};

TEST_F(ListViewDrop, FolderAndTwoFiles) {
    const QString dir = tmp.filePath("folder");
    ASSERT_TRUE(QDir().mkpath(dir));
    // b.PNG has an upper-case extension and still passes ".jpg;.png"; c.txt does not.
    const QString a = file("a.jpg"), b = file("b.PNG"), c = file("c.txt");
    lv->SetAcceptOLEDrop(true);
    lv->DropTypes = TDropTypes{TDropType::dtDirs, TDropType::dtFiles};
    lv->SetFilter(".jpg;.png");
    QStringList log;
    on(lv->OnDropDirs, [&](rtl::TObject*, rtl::TWideStringList* dirs) {
        log << "dirs " + strings(*dirs).join(u',');
    });
    on(lv->OnDropFiles, [&](rtl::TObject*, rtl::TWideStringList* files) {
        log << "files " + strings(*files).join(u',');
    });
    // The drop order is a, the folder, c, then b.
    ASSERT_TRUE(drop({QUrl::fromLocalFile(a), QUrl::fromLocalFile(dir), QUrl::fromLocalFile(c),
                      QUrl::fromLocalFile(b)}));
    // Folders are reported first, then the filtered files in drop order, with c.txt gone.
    EXPECT_EQ(log, (QStringList{"dirs " + dir, "files " + a + "," + b}));
}

TEST_F(ListViewDrop, TypesAndAcceptDecide) {
    const QString dir = tmp.filePath("d");
    ASSERT_TRUE(QDir().mkpath(dir));
    int dirs = 0, files = 0;
    on(lv->OnDropDirs, [&](rtl::TObject*, rtl::TWideStringList*) { ++dirs; });
    on(lv->OnDropFiles, [&](rtl::TObject*, rtl::TWideStringList*) { ++files; });
    // While AcceptOLEDrop is off the drag-enter is refused, so drop returns false and no event
    // runs.
    EXPECT_FALSE(drop({QUrl::fromLocalFile(dir)})); // AcceptOLEDrop off
    lv->SetAcceptOLEDrop(true);
    lv->DropTypes = TDropTypes{TDropType::dtFiles};
    // With only dtFiles allowed the folder is skipped, and the one file, with no filter set,
    // reaches OnDropFiles once.
    EXPECT_TRUE(drop({QUrl::fromLocalFile(dir), QUrl::fromLocalFile(file("x.bin"))}));
    EXPECT_EQ(dirs, 0); // folders are never passed as files
    EXPECT_EQ(files, 1);
}

class ViewMenus : public codelib::testing::SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        vcltest::app();
    }
    // Builds one text per menu item: the caption, then "*" if checked and "!" if default.
    static QStringList captions(vcl::TMenuItem* root) {
        QStringList out;
        for (int i = 0; i < root->Count(); ++i)
            out << root->Items(i)->Caption() + (root->Items(i)->Checked() ? "*" : "") +
                       (root->Items(i)->Default() ? "!" : "");
        return out;
    }
};

TEST_F(ViewMenus, AllStylesInMenuOrderAndTheStoredOneChecked) {
    TListView lv(nullptr);
    // Report is stored as the remembered style before the menu is built, so it is the item checked
    // and the view applied; lsIcon, passed as the default, is the item marked "!".
    codelib::XMLWriteInt(QString(), "ViewStyle", static_cast<int>(TListStyle::lsReport));
    vcl::TPopupMenu* menu = GetViewStylesPopupMenu(&lv, "ViewStyle", TListStyle::lsIcon);
    EXPECT_EQ(captions(menu->Items()),
              (QStringList{"Диафильм", "Эскизы страниц", "Таблица*", "Плитка", "Значки!",
                           "Маленькие значки", "Список", "Сетка"}));
    EXPECT_EQ(lv.View(), TListStyle::lsReport);
    // The first item carries the view-style group index and is a radio item.
    EXPECT_EQ(menu->Items()->Items(0)->GroupIndex(), kViewStyleGroupIndex);
    EXPECT_TRUE(menu->Items()->Items(0)->RadioItem());
    // A click sets the view and stores it.
    menu->Items()->Items(3)->Click();
    EXPECT_EQ(lv.View(), TListStyle::lsTile);
    EXPECT_EQ(codelib::XMLReadInt(QString(), "ViewStyle", -1),
              static_cast<int>(TListStyle::lsTile));
}

TEST_F(ViewMenus, StoredStyleNotAllowedIsReplacedAndWrittenBack) {
    TListView lv(nullptr);
    // lsList is stored but is not one of the two allowed styles, so the default lsThumbnail is
    // checked, applied to the list and written back to the settings.
    codelib::XMLWriteInt(QString(), "Styles", static_cast<int>(TListStyle::lsList));
    vcl::TMenuItem root(nullptr);
    FillMenuWithViewStylesEx(&lv, &root, "Styles", TListStyle::lsThumbnail,
                             {TListStyle::lsThumbnail, TListStyle::lsReport});
    EXPECT_EQ(captions(&root), (QStringList{"Эскизы страниц*!", "Таблица"}));
    EXPECT_EQ(codelib::XMLReadInt(QString(), "Styles", -1),
              static_cast<int>(TListStyle::lsThumbnail));
    EXPECT_EQ(lv.View(), TListStyle::lsThumbnail);
    // An out-of-range number stored is no style either.
    codelib::XMLWriteInt(QString(), "Styles", 99);
    vcl::TMenuItem again(nullptr);
    FillMenuWithViewStylesEx(&lv, &again, "Styles", TListStyle::lsReport,
                             {TListStyle::lsThumbnail, TListStyle::lsReport});
    EXPECT_EQ(codelib::XMLReadInt(QString(), "Styles", -1), static_cast<int>(TListStyle::lsReport));
}

} // namespace
