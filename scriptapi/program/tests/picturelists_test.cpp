// The bundled picture-post script (Examples/PictureLists.kss) run as the
// program runs it, headless: a copy of the bundled Examples group in a
// program folder of the test's own, the program's window shown offscreen,
// pictures and other files written by the test, the clipboard and the
// message box replaced by doubles. The test plays the user at the script's
// dialog: it drags files from "another program" onto the thumbnail list and
// the file list (Qt's drag events on their widgets), reads the table's
// cells as painting asks for them, picks a view in the thumbnail list's
// menu and closes the dialog with one of its buttons.

#include "bundledscripttest.h"
#include "scriptrunner.h"

#include "scriptapi/program/programplugins.h"

#include "codelib/balloonhint.h"
#include "codelib/settings.h"
#include "codelib/settingsstore.h"
#include "host/appservices.h"
#include "host/data.h"
#include "host/mainform.h"
#include "host/psscriptex.h"
#include "host/textscriptlog.h"
#include "media/filelist.h"
#include "media/imageslist.h"
#include "media/virtuallist.h"
#include "platform/vcl/customform.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/screen.h"
#include "platform/win/clipboardservice.h"
#include "platform/win/messagebox.h"
#include "platform/win/messageboxresponder.h"

#include "platform/rtl/tests/qstring_printer.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QDragEnterEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using listview::TListStyle;

using scripttest::findControl;

// A drag of files from another program onto a widget, as Qt delivers it;
// whether the drop was taken.
bool dragFiles(QWidget* target, QPoint at, const QStringList& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& f : files)
        urls << QUrl::fromLocalFile(f);
    data.setUrls(urls);
    const Qt::DropActions offered = Qt::CopyAction | Qt::LinkAction;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

QWidget* viewportOf(vcl::TWinControl* c) {
    return static_cast<QAbstractScrollArea*>(c->widget())->viewport();
}

// The dialog's three lists.
struct Lists {
    media::TImagesList* pictures = nullptr;
    media::TFileList* files = nullptr;
    media::TVirtualList* table = nullptr;
};

// What the user saw on the dialog.
struct Seen {
    QString caption;
    bool allLists = false;
    TListStyle viewAtStart = TListStyle::lsIcon;
    QString checkedViewItem; // the view menu's checked item when the dialog came up
    QStringList viewItems;   // the view menu's items
    bool picturesTookDrop = false;
    QStringList pictureFiles; // the thumbnail list's items, by file name
    QStringList tableRows;    // the table's cells, "1|a.png|1 KB"
    QStringList otherFiles;   // the file list's names
    TListStyle viewAtEnd = TListStyle::lsIcon;
};

// What the test does at the dialog.
struct Acts {
    QStringList onPictures; // dropped on the thumbnail list (names in the test's folder)
    QStringList onFiles;    // dropped on the file list
    const char* view;       // the view menu item clicked, or nullptr
    bool ok;                // the copy button, else Cancel
};

class PictureLists : public scripttest::BundledScriptTest {
protected:
    void SetUp() override {
        BundledScriptTest::SetUp();
        if (HasFatalFailure()) return;
        script = catalogue + QStringLiteral("/PictureLists.kss");
        files = dir.path() + QStringLiteral("/Раздача");
        QDir().mkpath(files);
        QImage red(8, 6, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(file("a.png"), "PNG"));
        QImage blue(5, 5, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        ASSERT_TRUE(blue.save(file("b.BMP"), "BMP"));
        for (const char* name : {"notes.txt", "readme.md"}) {
            QFile f(file(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("text");
        }
    }

    QString file(const char* name) const { return files + u'/' + QString::fromUtf8(name); }
    QStringList filesOf(const QStringList& names) const {
        QStringList out;
        for (const QString& n : names)
            out << files + u'/' + n;
        return out;
    }

    // Plays the user at the dialog: looks, acts, closes.
    void answer(vcl::TCustomForm& form, const Acts& acts) {
        seen.caption = form.Caption();
        Lists l{findControl<media::TImagesList>(&form), findControl<media::TFileList>(&form),
                findControl<media::TVirtualList>(&form)};
        seen.allLists = l.pictures && l.files && l.table;
        if (!seen.allLists) {
            form.SetModalResult(vcl::mrCancel);
            return;
        }
        seen.viewAtStart = l.pictures->View();
        vcl::TMenuItem* click = nullptr;
        if (vcl::TPopupMenu* menu = l.pictures->PopupMenu()) {
            vcl::TMenuItem* root = menu->Items();
            for (int i = 0; i < root->Count(); ++i) {
                vcl::TMenuItem* item = root->Items(i);
                seen.viewItems << item->Caption();
                if (item->Checked()) seen.checkedViewItem = item->Caption();
                if (acts.view && item->Caption() == QString::fromUtf8(acts.view)) click = item;
            }
        }
        if (!acts.onPictures.isEmpty())
            seen.picturesTookDrop =
                dragFiles(viewportOf(l.pictures), QPoint(20, 20), filesOf(acts.onPictures));
        // Below the file list's rows: the names go to its end.
        if (!acts.onFiles.isEmpty()) {
            EXPECT_TRUE(dragFiles(l.files->widget(), QPoint(50, 110), filesOf(acts.onFiles)));
        }
        QCoreApplication::processEvents();
        l.table->widget()->grab(); // painted as the user sees it
        for (int i = 0; i < l.pictures->Items()->Count(); ++i)
            if (auto* item = dynamic_cast<media::TImageItem*>(l.pictures->Items()->Items(i)))
                seen.pictureFiles << QFileInfo(item->FileName).fileName();
        for (int row = 0; row < l.table->Count(); ++row) {
            QStringList cells;
            for (int column = 0; column < 3; ++column)
                cells << l.table->Text(l.table->nodeOfIndex(media::TItemIndex(row)), column);
            seen.tableRows << cells.join(u'|');
        }
        for (int i = 0; i < l.files->Count(); ++i)
            seen.otherFiles << QFileInfo(l.files->FileName(std::uint32_t(i))).fileName();
        if (click) click->Click();
        seen.viewAtEnd = l.pictures->View();
        form.SetModalResult(acts.ok ? vcl::mrOk : vcl::mrCancel);
    }

    // Runs the script from the program's shown window; the test answers its
    // dialog with acts (and cancels any other modal window).
    bool run(const Acts& acts) {
        data = std::make_unique<host::TData>(QStringList{}, dir.path() + u'/');
        main = std::make_unique<host::TMain>(*data);
        main->Show();
        data->MainLog = &log;
        dialogs = 0;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            for (int i = 0; vcl::Screen && i < vcl::Screen->CustomFormCount(); ++i) {
                vcl::TCustomForm* f = vcl::Screen->CustomForms(i);
                if (!f->FormState().has(vcl::TFormStateE::fsModal) || f->ModalResult() != 0)
                    continue;
                if (dialogs++ == 0)
                    answer(*f, acts);
                else
                    f->SetModalResult(vcl::mrCancel);
            }
        });
        user.start(20);
        const bool ran = data->RunScript(script, log, false);
        user.stop();
        return ran;
    }

    // The thumbnail list's view as the settings keep it for the script.
    int storedView() const {
        codelib::SectionScope section(script);
        return codelib::XMLReadInt(QString(), QStringLiteral("PicturesView"), -1);
    }
    void storeView(int view) const {
        codelib::SectionScope section(script);
        codelib::XMLWriteInt(QString(), QStringLiteral("PicturesView"), view);
    }

    QString script, files;
    Seen seen;
    int dialogs = 0;
};

TEST_F(PictureLists, DroppedPicturesAndFilesMakeThePost) {
    ASSERT_TRUE(run({{"a.png", "notes.txt", "b.BMP"}, {"readme.md"}, "Таблица", true}))
        << logText().toStdString();
    ASSERT_EQ(dialogs, 1) << logText().toStdString();
    EXPECT_EQ(seen.caption, QStringLiteral("Картинки и файлы"));
    ASSERT_TRUE(seen.allLists);
    // An image list's view menu: its four styles, the default one checked.
    EXPECT_EQ(seen.viewItems, (QStringList{"Диафильм", "Эскизы страниц", "Таблица", "Плитка"}));
    EXPECT_EQ(seen.checkedViewItem, QStringLiteral("Эскизы страниц"));
    EXPECT_EQ(seen.viewAtStart, TListStyle::lsThumbnail);
    // The pictures became thumbnails, the text file went to the file list,
    // where the file dropped on it followed.
    EXPECT_TRUE(seen.picturesTookDrop);
    EXPECT_EQ(seen.pictureFiles, (QStringList{"a.png", "b.BMP"}));
    EXPECT_EQ(seen.otherFiles, (QStringList{"notes.txt", "readme.md"}));
    // The table's own texts, from the script's OnGetItemText.
    EXPECT_EQ(seen.tableRows, (QStringList{"1|a.png|1 KB", "2|b.BMP|1 KB"}));
    // The view chosen in the menu is the list's and is remembered.
    EXPECT_EQ(seen.viewAtEnd, TListStyle::lsReport);
    EXPECT_EQ(storedView(), int(TListStyle::lsReport));
    EXPECT_EQ(clipboardText().toStdString(), "[b]Картинки: 2[/b]\r\n"
                                             "1. a.png (1 KB)\r\n"
                                             "2. b.BMP (1 KB)\r\n"
                                             "[b]Файлы: 2[/b]\r\n"
                                             "notes.txt\r\n"
                                             "readme.md");
    EXPECT_TRUE(logText().contains(QStringLiteral("Добавлено картинок: 2")))
        << logText().toStdString();
    EXPECT_TRUE(logText().contains(QStringLiteral("Пост с картинками помещён в буфер обмена")));
    EXPECT_TRUE(messages->requests().empty());
}

// The remembered view, the buttons and an empty dialog: each case's stored
// view before the run, what the user does, and what must come of it.
TEST_F(PictureLists, TheRememberedViewAndTheWayOut) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        Acts acts;
        TListStyle view;  // when the dialog comes up
        int storedAfter;  // the stored view after the run
        const char* post; // the clipboard's text, nullptr: nothing copied
        const char* say;  // the log line that tells what happened
    };
    const Case cases[] = {
        {"a remembered view comes back",
         int(TListStyle::lsFilmStrip),
         {{"a.png"}, {}, nullptr, true},
         TListStyle::lsFilmStrip,
         int(TListStyle::lsFilmStrip),
         "[b]Картинки: 1[/b]\r\n1. a.png (1 KB)",
         "Пост с картинками помещён в буфер обмена"},
        {"a view an image list lacks gives way to the default",
         int(TListStyle::lsSmallIcon),
         {{}, {}, nullptr, false},
         TListStyle::lsThumbnail,
         int(TListStyle::lsThumbnail),
         nullptr,
         "Пост не составлен"},
        {"Cancel after drops copies nothing",
         std::nullopt,
         {{"a.png", "b.BMP"}, {"notes.txt"}, "Плитка", false},
         TListStyle::lsThumbnail,
         int(TListStyle::lsTile),
         nullptr,
         "Пост не составлен"},
        {"no pictures, only files (no view chosen: none stored)",
         std::nullopt,
         {{"notes.txt"}, {"readme.md"}, nullptr, true},
         TListStyle::lsThumbnail,
         -1,
         nullptr,
         "Пост не составлен: в окно не перетащено ни одной картинки"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        codelib::settingsStore().discard();
        clipboard->store.clear();
        log.Clear();
        seen = Seen{};
        if (c.stored) storeView(*c.stored);
        ASSERT_TRUE(run(c.acts)) << logText().toStdString();
        EXPECT_EQ(dialogs, 1) << logText().toStdString();
        EXPECT_EQ(seen.viewAtStart, c.view);
        EXPECT_EQ(storedView(), c.storedAfter);
        EXPECT_EQ(clipboardText().toStdString(), c.post ? c.post : "");
        EXPECT_TRUE(logText().contains(QString::fromUtf8(c.say))) << logText().toStdString();
        main.reset();
        data.reset();
    }
}

} // namespace
