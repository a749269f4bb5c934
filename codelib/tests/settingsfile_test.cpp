// The settings file: creation, damaged files, durable and failing saves.
#include "codelib/tests/settingsfixture.h"

#include "platform/rtl/lifecycle.h"

#include "platform/rtl/textfile.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace codelib;
using codelib::testing::SettingsTest;

namespace {

class SettingsFile : public SettingsTest {
protected:
    // Files in the data folder whose names start with prefix.
    QStringList filesStartingWith(const QString& prefix) const {
        // Hidden, system and folder entries are listed too, because kept copies may be FIFOs,
        // links or folders, and the temporary files start with '.'.
        QStringList out;
        const QDir dir(dataFolder());
        for (const QString& name : dir.entryList(QDir::Files | QDir::Dirs | QDir::Hidden |
                                                 QDir::System | QDir::NoDotAndDotDot))
            if (name.startsWith(prefix)) out << dir.filePath(name);
        return out;
    }
};

// The exact bytes of a newly created file: the declaration and an empty self-closed root with its
// program, version and beta attributes.
const QByteArray kFreshFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Settings Application=\"Kestrune\" Version=\"0.8.2\" Beta=\"Yes\" />\n";

TEST_F(SettingsFile, LivesInTheStoreFolder) {
    // The file sits in a folder named for the program, under the data folder of the fixture's
    // temporary tree.
    EXPECT_EQ(settingsFile(), tmp.filePath("data/Kestrune/Settings.xml"));
    EXPECT_FALSE(QFileInfo::exists(settingsFile())); // nothing before the first use
}

TEST_F(SettingsFile, AMissingFileIsCreatedWithItsRootAtTheFirstAccess) {
    // The first read creates and writes the file straight away, and shows no box.
    EXPECT_EQ(XMLReadStr("", "K", "def"), QStringLiteral("def"));
    EXPECT_EQ(read(settingsFile()), kFreshFile);
    const XmlNode root = GetSettingsDocument().documentElement();
    EXPECT_EQ(root.name(), QStringLiteral("Settings"));
    EXPECT_EQ(root.attribute("Application").toString(), QStringLiteral("Kestrune"));
    EXPECT_EQ(root.attribute("Version").toString(), QStringLiteral("0.8.2"));
    EXPECT_EQ(root.attribute("Beta").toString(), QStringLiteral("Yes"));
    EXPECT_TRUE(responder->requests().empty());
    // Elements added afterwards go in without indentation.
    XMLWriteStr("Settings\\Connect", "UseProxy", "true");
    XMLSaveSettings();
    // After a write and a save, new elements go inline with no indentation or line breaks. The
    // empty <K/> made by the first read is in the file too.
    EXPECT_EQ(read(settingsFile()),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<Settings Application=\"Kestrune\" Version=\"0.8.2\" Beta=\"Yes\">"
                         "<Application><K/><Settings><Connect><UseProxy>true</UseProxy></Connect>"
                         "</Settings></Application></Settings>\n"));
}

TEST_F(SettingsFile, AnExistingFileKeepsItsLayoutAndIsReadOnce) {
    // A hand-made layout with CR LF, tabs, an older version attribute and a non-ASCII element
    // name, which the save below must reproduce byte for byte.
    const QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<Settings Application=\"Kestrune\" Version=\"0.8.1\" Beta=\"Yes\">\r\n"
                            "\t<Application>\r\n"
                            "\t\t<Имя>Значение</Имя>\r\n"
                            "\t\t<Text>a\r\nb</Text>\r\n"
                            "\t</Application>\r\n"
                            "</Settings>\n";
    write(settingsFile(), file);
    EXPECT_EQ(XMLReadStr("", "Имя", ""), QStringLiteral("Значение"));
    EXPECT_EQ(XMLReadStr("", "Text", ""), QStringLiteral("a\r\nb"));
    // The file is never read again during the run.
    write(settingsFile(), kFreshFile);
    EXPECT_EQ(XMLReadStr("", "Имя", ""), QStringLiteral("Значение"));
    XMLSaveSettings();
    // Saving writes the original bytes back, the old version attribute included.
    EXPECT_EQ(read(settingsFile()), file);
}

TEST_F(SettingsFile, ADamagedFileIsKeptAsideAndTheProgramStartsFresh) {
    struct {
        const char* what;
        QByteArray content;
    } cases[] = {
        {"truncated",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings><Application><K>1</K>"},
        {"not XML", "[Settings]\nUseProxy=1\n"},
        {"wrong root", "<?xml version=\"1.0\"?><Channels><A/></Channels>"},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\xff\xfe\x00", 21)},
        {"empty", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& f : filesStartingWith("Settings.xml"))
            QFile::remove(f);
        // discard() drops the loaded document, so the next access reads the file again. The
        // file-writer test further down shows that it does not save first.
        store().discard();
        responder->queueAnswer(win::IDOK);
        // Requests from earlier cases stay recorded, so counts are taken relative to this case.
        const size_t shown = responder->requests().size();
        write(settingsFile(), c.content);

        // The first read moves the bad file aside, writes a fresh file and shows one warning
        // naming the kept copy. The write that follows stays in memory until the save below.
        EXPECT_EQ(XMLReadStr("", "K", "def"), QStringLiteral("def"));
        XMLWriteStr("", "K", "new");

        const QStringList kept = filesStartingWith("Settings.xml.damaged-");
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(
            QRegularExpression("Settings\\.xml\\.damaged-\\d{8}-\\d{6}$").match(kept[0]).hasMatch())
            << kept[0].toStdString();
        EXPECT_EQ(read(kept[0]), c.content);
        EXPECT_EQ(read(settingsFile()), kFreshFile);

        // Told once, with the name of the kept copy.
        ASSERT_EQ(responder->requests().size(), shown + 1);
        EXPECT_EQ(responder->requests().back().text,
                  QStringLiteral("Файл настроек повреждён и сохранён как «%1». Программа "
                                 "продолжит работу с настройками по умолчанию.")
                      .arg(kept[0]));
        EXPECT_TRUE(responder->requests().back().flags & win::MB_ICONWARNING);
        // A later read and a save must not show the warning again.
        XMLReadStr("", "Other", "");
        XMLSaveSettings();
        EXPECT_EQ(responder->requests().size(), shown + 1);
        EXPECT_TRUE(read(settingsFile()).contains("<K>new</K>"));
    }
}

// Things in the file's place that cannot be read as a settings file: each is
// damaged, moved aside as it is (a FIFO stays a FIFO, a link a link, never
// read or copied), and the program starts fresh at once instead of hanging
// or reading until memory runs out.
TEST_F(SettingsFile, AFifoALinkToADeviceAndTextAfterTheRootAreDamaged) {
    const struct {
        const char* what;
        std::function<void(const QString&)> make;
        // The expected file type of the kept copy, read with lstat so that a link is seen as a
        // link and not as its target.
        mode_t kind; // of the kept copy, by lstat
    } cases[] = {
        {"a FIFO",
         [](const QString& f) {
             QDir().mkpath(QFileInfo(f).absolutePath());
             // A FIFO with no writer: a load that opened it for reading in blocking mode would
             // wait forever.
             ASSERT_EQ(::mkfifo(QFile::encodeName(f).constData(), 0600), 0);
         },
         S_IFIFO},
        {"a link to /dev/zero",
         [](const QString& f) {
             QDir().mkpath(QFileInfo(f).absolutePath());
             // A link to a device that never ends, which a load reading to the end would never
             // finish.
             ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), f));
         },
         S_IFLNK},
        {"text after the root",
         [](const QString& f) {
             write(f, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings><Application><K>1</K>"
                      "</Application></Settings>\nleft over");
         },
         S_IFREG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& f : filesStartingWith("Settings.xml"))
            QFile::remove(f);
        store().discard();
        responder->queueAnswer(win::IDOK);
        const size_t shown = responder->requests().size();
        c.make(settingsFile());

        // The load runs on another thread, so a load that blocks fails the test after 20 seconds
        // instead of hanging the run.
        auto first = std::async(std::launch::async, [] { return XMLReadStr("", "K", "def"); });
        if (first.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            ADD_FAILURE() << "the first settings access blocked";
            // Opening the FIFO for writing, without blocking, releases a reader stuck in open(),
            // so first.get() can return and the test ends.
            const int w =
                ::open(QFile::encodeName(settingsFile()).constData(), O_WRONLY | O_NONBLOCK);
            if (w >= 0) ::close(w);
        }
        EXPECT_EQ(first.get(), QStringLiteral("def"));

        const QStringList kept = filesStartingWith("Settings.xml.damaged-");
        ASSERT_EQ(kept.size(), 1);
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(kept[0]).constData(), &st), 0);
        // The same file type as the original shows that the kept copy was renamed, not read and
        // copied.
        EXPECT_EQ(st.st_mode & S_IFMT, c.kind);
        EXPECT_EQ(read(settingsFile()), kFreshFile);
        ASSERT_EQ(responder->requests().size(), shown + 1);
        EXPECT_TRUE(responder->requests().back().text.contains(kept[0]));
    }
}

// Temporaries that saves killed before their rename left beside the file go
// with the first write of the run; a young one (a writer may be at work) stays.
TEST_F(SettingsFile, TemporariesOfKilledSavesAreRemoved) {
    write(settingsFile(), kFreshFile);
    const QString dir = dataFolder();
    // Two temporaries beside the file, named as a save names its temporary file.
    const QString stale = dir + ".Settings.xml.k1ll3d", young = dir + ".Settings.xml.y0ung1";
    write(stale, "<Settings><Half");
    write(young, "<Settings><Busy");
    struct timespec times[2];
    // Access and modification times are set 10 seconds past the stale limit. The young file keeps
    // the current time.
    times[0].tv_sec = times[1].tv_sec = ::time(nullptr) - rtl::kStaleTemporarySeconds - 10;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(stale).constData(), times, 0), 0);

    // The first write of the run removes the stale temporary and leaves the young one.
    XMLWriteStr("", "K", "v");
    XMLSaveSettings();
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(young));
    EXPECT_TRUE(read(settingsFile()).contains("<K>v</K>"));
}

TEST_F(SettingsFile, ADamagedCopyNeverReplacesAnEarlierOne) {
    // Three loads of different garbage, back to back, must leave three kept copies with three
    // distinct contents: no copy may overwrite an earlier one.
    for (int i = 0; i < 3; ++i) {
        store().discard();
        write(settingsFile(), "garbage " + QByteArray::number(i));
        // GetSettingsDocument() alone starts the load, and with it the move aside.
        GetSettingsDocument();
    }
    const QStringList kept = filesStartingWith("Settings.xml.damaged-");
    EXPECT_EQ(kept.size(), 3);
    QSet<QByteArray> contents;
    for (const QString& f : kept)
        contents.insert(read(f));
    EXPECT_EQ(contents.size(), 3);
}

TEST_F(SettingsFile, AFolderInThePlaceOfTheFileIsMovedAsideToo) {
    // mkpath makes a folder with the file's own name. It is moved aside like a damaged file, and a
    // regular file takes its place.
    ASSERT_TRUE(QDir().mkpath(settingsFile()));
    XMLWriteInt("", "K", 1);
    XMLSaveSettings();
    EXPECT_EQ(filesStartingWith("Settings.xml.damaged-").size(), 1);
    EXPECT_TRUE(QFileInfo(settingsFile()).isFile());
}

TEST_F(SettingsFile, SavingWritesThroughATemporaryFileAndLeavesNoneBehind) {
    // CR LF and a lone CR must survive a save and a fresh load unchanged.
    XMLWriteStr("", "Multi", "a\r\nb\rc");
    XMLSaveSettings();
    store().discard();
    EXPECT_EQ(XMLReadStr("", "Multi", ""), QStringLiteral("a\r\nb\rc"));
    // No temporary whose name starts with '.Settings.xml' remains after the save.
    EXPECT_EQ(filesStartingWith(".Settings.xml").size(), 0);
    EXPECT_TRUE(responder->requests().empty());
}

TEST_F(SettingsFile, AFailedSaveKeepsTheOldFileAndIsReportedOnce) {
    XMLWriteStr("", "K", "saved");
    XMLSaveSettings();
    const QByteArray good = read(settingsFile());

    bool fail = true;
    // While fail is set, the writer returns a failure with a message. Otherwise it hands over to
    // the durable writer. fail is captured by reference, so the flips below take effect.
    store().setFileWriter([&](const QString& path, QByteArrayView bytes) -> rtl::FileResult {
        if (!fail) return rtl::writeFileDurably(path, bytes);
        rtl::FileResult r;
        r.ok = false;
        r.error = QStringLiteral("Cannot write %1: No space left on device").arg(path);
        return r;
    });
    XMLWriteStr("", "K", "lost");
    XMLSaveSettings();
    // The second failing save adds no box, as the assert below shows.
    XMLSaveSettings();
    EXPECT_EQ(read(settingsFile()), good);
    ASSERT_EQ(responder->requests().size(), 1u);
    EXPECT_TRUE(responder->requests()[0].text.startsWith(
        QStringLiteral("Не удалось сохранить настройки в файл «%1».").arg(settingsFile())));
    EXPECT_TRUE(responder->requests()[0].text.contains("No space left on device"));
    EXPECT_TRUE(responder->requests()[0].flags & win::MB_ICONERROR);
    // Calling save() directly also fails but adds no box. The count at the end is 2, not 3.
    EXPECT_FALSE(store().save().ok);

    // Once a save succeeds again, the next failure is told again.
    fail = false;
    XMLSaveSettings();
    EXPECT_TRUE(read(settingsFile()).contains("<K>lost</K>"));
    fail = true;
    XMLSaveSettings();
    EXPECT_EQ(responder->requests().size(), 2u);
}

TEST_F(SettingsFile, ASaveInterruptedBeforeTheRenameLeavesTheOldFile) {
    XMLWriteStr("", "K", "old");
    XMLSaveSettings();
    const QByteArray good = read(settingsFile());

    // The process dies after the temporary file is written and flushed, before
    // it replaces the settings file.
    store().setFileWriter([](const QString& path, QByteArrayView bytes) -> rtl::FileResult {
        const QFileInfo target(path);
        QFile temp(target.absolutePath() + "/." + target.fileName() + ".interrupted");
        temp.open(QIODevice::WriteOnly);
        temp.write(bytes.data(), bytes.size());
        temp.flush();
        temp.close();
        rtl::FileResult r;
        r.ok = false;
        r.error = QStringLiteral("interrupted");
        return r;
    });
    XMLWriteStr("", "K", "new");
    XMLSaveSettings();
    EXPECT_EQ(read(settingsFile()), good);

    // The next run reads the old settings, whole.
    store().setFileWriter(nullptr);
    store().discard();
    // The load reads the old value, and the leftover temporary is not taken for a damaged file.
    EXPECT_EQ(XMLReadStr("", "K", ""), QStringLiteral("old"));
    EXPECT_TRUE(filesStartingWith("Settings.xml.damaged-").isEmpty());
}

TEST_F(SettingsFile, FinishSavesReleasesAndClearsTheSection) {
    XMLWriteInt("", "K", 5);
    SetSettingsSection("Scripts\\X");
    // finish() saves, unloads the document and clears the section.
    store().finish();
    EXPECT_FALSE(store().isLoaded());
    EXPECT_TRUE(store().section().isEmpty());
    EXPECT_TRUE(read(settingsFile()).contains("<K>5</K>"));
    // Saving before the first use writes nothing.
    QFile::remove(settingsFile());
    // With nothing loaded, a save writes no file.
    XMLSaveSettings();
    EXPECT_FALSE(QFileInfo::exists(settingsFile()));
}

TEST_F(SettingsFile, TheModuleCleanUpWritesTheFile) {
    // Startup runs the hooks in order of their numbers, and cleanup runs in reverse. So
    // Connection, ordered after Settings, writes its value before the Settings cleanup calls
    // finish(), and the file holds it. In the other order, the write would load the store again,
    // and isLoaded() would be true.
    rtl::Lifecycle lifecycle; // a registry of the test's own, not the process's
    lifecycle.add(
        SettingsStore::kModuleOrder, "Settings", [] { SetSettingsSection("Other"); },
        [] { store().finish(); });
    lifecycle.add(SettingsStore::kModuleOrder + 10, "Connection", {},
                  [] { XMLWriteStr("Settings\\Connect", "Proxy", "host"); });
    lifecycle.runStartup();
    EXPECT_EQ(GetSettingsSection(), QStringLiteral("Other"));
    lifecycle.runCleanup();
    EXPECT_TRUE(read(settingsFile()).contains("<Proxy>host</Proxy>"));
    EXPECT_FALSE(store().isLoaded());
}

TEST_F(SettingsFile, CyrillicAndBlanksInTheDataFolderAreFine) {
    // After discard(), the path of the file is worked out again from XDG_DATA_HOME. Here it points
    // into a folder whose name holds Cyrillic letters and a blank.
    qputenv("XDG_DATA_HOME", tmp.filePath("Данные пользователя").toUtf8());
    store().discard();
    XMLWriteStr("Путь", "Ключ", "Значение");
    XMLSaveSettings();
    EXPECT_EQ(settingsFile(), tmp.filePath("Данные пользователя/Kestrune/Settings.xml"));
    store().discard();
    // A fresh load from that folder reads the value back, so the file was written where
    // settingsFile() points.
    EXPECT_EQ(XMLReadStr("Путь", "Ключ", ""), QStringLiteral("Значение"));
}

} // namespace
