// Our two upload plug-ins through the contract as the program calls it:
// folder-copy into a temporary folder (Cyrillic names, clashes, a target
// that cannot be written, refused names, a cancel) and http-form against a
// python3 form server on 127.0.0.1 that records the parts (a proxy, an
// error status, a slow server and a cancel). Then UploadFiles end to end:
// a generated JPEG through http-form and a file through folder-copy.
#include "host/dlguploadprogress.h"
#include "host/serialstream.h"
#include "host/uploadfiles.h"
#include "host/uploadplugin.h"
#include "hosttesting.h"
#include "platform/rtl/lifecycle.h"
#include "platform/rtl/widestringlist.h"
#include "platform/vcl/vclsetup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The settings store and the connection settings, as in the program, in a
// folder of the test's own.
class ProgramModules : public ::testing::Environment {
public:
    // The XDG folders are pointed into the test's own temporary folder before rtl::runStartup, so
    // the settings store and connection settings are made there and not in the user's home. As a
    // global environment this runs once, before all tests, and TearDown once after them.
    void SetUp() override {
        // home_ is built with the environment object, so it exists before SetUp checks it.
        ASSERT_TRUE(home_.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(home_.path() + QStringLiteral("/data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.path() + QStringLiteral("/config")));
        rtl::runStartup();
    }
    void TearDown() override { rtl::runCleanup(); }

private:
    QTemporaryDir home_;
};
// gtest takes ownership of the environment; the variable only makes the registration run at static
// initialisation.
const auto* const g_modules = ::testing::AddGlobalTestEnvironment(new ProgramModules);

// KS_UPLOAD_MODULES is the folder of the built plug-ins, fixed at compile time.
QString builtPlugin(const char* name) {
    return QStringLiteral(KS_UPLOAD_MODULES "/") + QLatin1String(name) + QStringLiteral(".so");
}

// A missing or unreadable file gives an empty array, so a comparison with expected bytes fails
// instead of stopping the test.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One plug-in copied into a folder with its ini, loaded as the program
// loads it, called as the upload thread calls it.
class Loaded {
public:
    // The library is copied beside the ini, since the plug-in finds its ini from its own path. The
    // old copy is removed first because QFile::copy does not overwrite, and the ini is written
    // before load.
    Loaded(const QString& folder, const char* name, const QByteArray& ini) {
        QDir().mkpath(folder);
        const QString lib = folder + u'/' + QLatin1String(name) + QStringLiteral(".so");
        QFile::remove(lib);
        EXPECT_TRUE(QFile::copy(builtPlugin(name), lib));
        QFile f(folder + u'/' + QLatin1String(name) + QStringLiteral(".ini"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ini);
        f.close();
        QString why;
        EXPECT_TRUE(plugin.load(lib, &why)) << why.toStdString();
    }
    // The log is passed in and out as a contract string and taken back into log; wnd, when given,
    // receives the cancel descriptor.
    bool initialize(QString& log, int32_t* wnd = nullptr) {
        ks_string s = host::UploadPlugin::make(log);
        int32_t w = 0;
        // Reserved is 0, and any nonzero return counts as success.
        const bool ok = table()->Initialize(plugin.object(), 0, &s, &w) != 0;
        log = host::UploadPlugin::take(s);
        if (wnd) *wnd = w;
        return ok;
    }
    // The log Finalize hands back is taken and dropped.
    bool finalize() {
        ks_string s = nullptr;
        const bool ok = table()->Finalize(plugin.object(), 0, &s) != 0;
        host::UploadPlugin::take(s);
        return ok;
    }
    // Uploads path under the name; extra in/out.
    bool upload(const QString& path, const QString& name, QString& extra, QString& result,
                std::shared_ptr<host::UploadSignals> signals = nullptr) {
        // Each call gets fresh signals unless the test passes its own, for instance already
        // cancelled.
        if (!signals) signals = std::make_shared<host::UploadSignals>();
        host::TSerialStream* stream = host::TSerialStream::create(path, signals);
        ks_string n = host::UploadPlugin::make(name);
        ks_string e = host::UploadPlugin::make(extra);
        ks_string r = nullptr;
        const bool ok = table()->Upload(plugin.object(), stream->stream(), n, &e, &r) != 0;
        // The test releases the stream after the call and frees the name it made; extra and result
        // are taken back from the contract strings.
        stream->Release();
        ks_string_free(n);
        extra = host::UploadPlugin::take(e);
        result = host::UploadPlugin::take(r);
        return ok;
    }
    const IUploadPluginVtbl* table() const { return plugin.object()->vtbl; }
    host::UploadPlugin plugin;
};

// Each test gets its own temporary folder, and the application object exists before any plug-in is
// loaded.
class Plugins : public ::testing::Test {
protected:
    void SetUp() override {
        hosttest::ensureApp();
        ASSERT_TRUE(dir.isValid());
    }
    // Parent folders are made first, so a name such as "исходные/…" works.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.path() + u'/' + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Hidden files are listed, so a leftover ".folder-copy-XXXXXX" or the ".скрытый" copies are
    // counted.
    QStringList entries(const QString& folder) const {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }
    QTemporaryDir dir;
};

// --- folder-copy ---------------------------------------------------------------------

TEST_F(Plugins, FolderCopyKeepsCyrillicNamesAndNeverOverwrites) {
    const QString target = dir.path() + QStringLiteral("/Папка назначения");
    QDir().mkpath(target);
    const QByteArray old("старый файл");
    {
        // The existing file makes the first upload under this name land in "(2)".
        QFile existing(target + QStringLiteral("/Фото отпуска.jpg"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write(old);
    }
    // Folder ends in '/'; folder() strips it, so each result is target, one '/', and the name.
    Loaded p(dir.path() + QStringLiteral("/upload"), "folder-copy",
             "[folder-copy]\nFolder=" + target.toUtf8() + "/\n");
    EXPECT_EQ(p.plugin.text(0), QStringLiteral("Копирование в папку"));
    QString log;
    ASSERT_TRUE(p.initialize(log)) << log.toStdString();
    EXPECT_EQ(log, QString());

    // 300000 bytes take several 128 KiB writes of the copy.
    const QByteArray photo(300000, 'p');
    const QString source = write(QStringLiteral("исходные/Фото отпуска.jpg"), photo);
    // Each name appears twice, so the second copy takes the next free number. ".скрытый" gets "
    // (2)" at its end because its only dot is at index 0, and "a..b.txt" shows that ".." inside a
    // name is allowed.
    const struct {
        const char* name;
        const char* expected; // the file the copy lands in
    } cases[] = {
        {"Фото отпуска.jpg", "Фото отпуска (2).jpg"},
        {"Фото отпуска.jpg", "Фото отпуска (3).jpg"},
        {"Без расширения", "Без расширения"},
        {"Без расширения", "Без расширения (2)"},
        {".скрытый", ".скрытый"},
        {".скрытый", ".скрытый (2)"},
        {"a..b.txt", "a..b.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString extra = QStringLiteral("описание"), result;
        ASSERT_TRUE(p.upload(source, QString::fromUtf8(c.name), extra, result))
            << extra.toStdString();
        EXPECT_EQ(result, target + u'/' + QString::fromUtf8(c.expected));
        EXPECT_EQ(readAll(result), photo);
        // On success folder-copy leaves ExtraInfo as it came in.
        EXPECT_EQ(extra, QStringLiteral("описание"));
    }
    EXPECT_EQ(readAll(target + QStringLiteral("/Фото отпуска.jpg")), old) << "never overwritten";
    // Eight files: the old one and seven copies. Hidden files are counted, so a temporary file
    // left behind would change the number.
    EXPECT_EQ(entries(target).size(), 8) << "no temporary file left";
    EXPECT_TRUE(p.finalize());
}

TEST_F(Plugins, FolderCopyRefusesWhatItCannotOrMustNotWrite) {
    const QString source = write(QStringLiteral("a.txt"), "abc");
    const QString target = dir.path() + QStringLiteral("/цель");
    QDir().mkpath(target);

    {
        SCOPED_TRACE("refused names");
        Loaded p(dir.path() + QStringLiteral("/u1"), "folder-copy",
                 "[folder-copy]\nFolder=" + target.toUtf8() + "\n");
        QString log;
        ASSERT_TRUE(p.initialize(log));
        // Each of these is refused before any file is made in the target.
        for (const char* name : {"..", ".", "a/b.txt", ""}) {
            QString extra, result;
            EXPECT_FALSE(p.upload(source, QString::fromUtf8(name), extra, result)) << name;
            EXPECT_TRUE(extra.startsWith(QStringLiteral("Error=Недопустимое имя файла"))) << name;
            EXPECT_EQ(result, QString());
        }
        EXPECT_TRUE(entries(target).isEmpty());

        SCOPED_TRACE("a cancelled read");
        auto signals = std::make_shared<host::UploadSignals>();
        // The signals are set before the upload, so the stream's reads report the cancel and the
        // copy stops.
        signals->cancelled = true;
        QString extra, result;
        EXPECT_FALSE(p.upload(source, QStringLiteral("a.txt"), extra, result, signals));
        EXPECT_TRUE(extra.startsWith(QStringLiteral("Error="))) << extra.toStdString();
        // The temporary file made before the cancelled read must be gone.
        EXPECT_EQ(entries(target), QStringList()) << "nothing half-written stays";
    }
    {
        SCOPED_TRACE("a target that cannot be written");
        // Root writes into a folder without write permission: a folder of
        // /proc takes no files from anybody.
        QString readOnly = dir.path() + QStringLiteral("/только чтение");
        // Permission bits do not stop root, so root gets /proc/self, where mkostemp fails anyway.
        if (::geteuid() == 0) {
            readOnly = QStringLiteral("/proc/self");
        } else {
            QDir().mkpath(readOnly);
            ::chmod(QFile::encodeName(readOnly).constData(), 0555);
        }
        Loaded p(dir.path() + QStringLiteral("/u2"), "folder-copy",
                 "[folder-copy]\nFolder=" + readOnly.toUtf8() + "\n");
        QString log;
        // Initialize only checks that the folder exists; the failure comes at the upload, when the
        // temporary file is made.
        ASSERT_TRUE(p.initialize(log)) << log.toStdString();
        QString extra, result;
        EXPECT_FALSE(p.upload(source, QStringLiteral("a.txt"), extra, result));
        EXPECT_TRUE(extra.startsWith(QStringLiteral("Error=Не удалось создать файл в папке ")))
            << extra.toStdString();
    }
    {
        SCOPED_TRACE("no folder set");
        // The section is there but not the key, so the folder is empty and Initialize fails.
        Loaded p(dir.path() + QStringLiteral("/u3"), "folder-copy", "[folder-copy]\n");
        QString log;
        EXPECT_FALSE(p.initialize(log));
        EXPECT_TRUE(log.startsWith(QStringLiteral("Error=Не задана папка"))) << log.toStdString();
    }
}

// --- http-form --------------------------------------------------------------------

// The python3 form server, started on 127.0.0.1 for one test.
class FormServer {
public:
    // The server's first line on stdout is its port, and the test waits for it; its stderr goes to
    // the test's own. If the process ends before printing, port_ stays 0 and the EXPECT reports
    // it.
    FormServer(const QString& folder, const char* mode)
        : record_(folder + QStringLiteral("/requests-") + QLatin1String(mode) +
                  QStringLiteral(".jsonl")) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(KS_PYTHON3),
                       {QStringLiteral(KS_FORM_SERVER), record_, QLatin1String(mode)});
        EXPECT_TRUE(process_.waitForStarted(10000));
        // Waits until a whole line is ready or the process has stopped.
        while (process_.state() == QProcess::Running && !process_.canReadLine())
            process_.waitForReadyRead(10000);
        port_ = process_.readLine().trimmed().toInt();
        EXPECT_GT(port_, 0) << "the form server did not start";
    }
    ~FormServer() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    QByteArray url(const char* path = "/upload") const {
        return "http://127.0.0.1:" + QByteArray::number(port_) + path;
    }
    int port() const { return port_; }
    // The record holds one JSON object per line, one for each request received; it is reread on
    // every call, so a test can poll it.
    std::vector<QJsonObject> requests() const {
        std::vector<QJsonObject> out;
        for (const QByteArray& line : readAll(record_).split('\n'))
            if (!line.isEmpty()) out.push_back(QJsonDocument::fromJson(line).object());
        return out;
    }

private:
    QString record_;
    QProcess process_;
    int port_ = 0;
};

QString sha1(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

TEST_F(Plugins, HttpFormPostsTheFileAndItsDescription) {
    FormServer server(dir.path(), "ok");
    Loaded p(dir.path() + QStringLiteral("/upload"), "http-form",
             "[http-form]\nURL=" + server.url() + "\nFileField=picture\n");
    EXPECT_EQ(p.plugin.number(10), 1) << "takes a proxy";
    EXPECT_EQ(p.plugin.number(7), 1) << "takes a description";
    QString log;
    int32_t wnd = 0;
    ASSERT_TRUE(p.initialize(log, &wnd)) << log.toStdString();
    EXPECT_GT(wnd, 0) << "a cancel descriptor";

    // i * 7 truncated to char gives a varied pattern with zero bytes in it, so a body cut at a NUL
    // or altered would change the size or the SHA-1.
    QByteArray bytes(70000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    const QString source = write(QStringLiteral("Снимок \"1\".jpg"), bytes);
    QString extra = QStringLiteral("Описание: море"), result;
    ASSERT_TRUE(p.upload(source, QStringLiteral("Снимок \"1\".jpg"), extra, result))
        << extra.toStdString();
    // The server's reply line is built from the file name it received, so the escaped quotes show
    // up in the result.
    EXPECT_EQ(result, QStringLiteral("http://127.0.0.1/files/Снимок %221%22.jpg"))
        << "the first line of the reply; the quote cannot end the header's quotes";

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0][u"path"].toString(), QStringLiteral("/upload"));
    EXPECT_EQ(requests[0][u"type"].toString(), QStringLiteral("multipart/form-data"));
    const QJsonArray parts = requests[0][u"parts"].toArray();
    // Two parts: the description, under its default field name, and then the file, under
    // FileField=picture.
    ASSERT_EQ(parts.size(), 2);
    const QJsonObject desc = parts[0].toObject(), file = parts[1].toObject();
    EXPECT_EQ(desc[u"name"].toString(), QStringLiteral("description"));
    EXPECT_EQ(desc[u"text"].toString(), QStringLiteral("Описание: море"));
    EXPECT_EQ(file[u"name"].toString(), QStringLiteral("picture"));
    EXPECT_EQ(file[u"filename"].toString(), QStringLiteral("Снимок %221%22.jpg"));
    EXPECT_EQ(file[u"type"].toString(), QStringLiteral("image/jpeg"));
    EXPECT_EQ(file[u"size"].toInt(), bytes.size());
    EXPECT_EQ(file[u"sha1"].toString(), sha1(bytes));
    EXPECT_TRUE(p.finalize());
}

TEST_F(Plugins, HttpFormGoesThroughTheProxyItIsGiven) {
    // The form server stands in for the proxy: it sees the absolute address.
    FormServer proxy(dir.path(), "ok");
    Loaded p(dir.path() + QStringLiteral("/upload"), "http-form",
             "[http-form]\nURL=http://uploads.example.invalid/form\n");
    // Empty login and password lines still parse, as keys with empty values.
    QString log = QStringLiteral("UseProxy=1\r\nProxy.Server=127.0.0.1\r\nProxy.Port=%1\r\n"
                                 "Proxy.Login=\r\nProxy.PassWord=")
                      .arg(proxy.port());
    ASSERT_TRUE(p.initialize(log));
    EXPECT_EQ(log, QString()) << "the proxy lines are not handed back";
    QString extra, result;
    ASSERT_TRUE(
        p.upload(write(QStringLiteral("a.txt"), "abc"), QStringLiteral("a.txt"), extra, result))
        << extra.toStdString();
    const auto requests = proxy.requests();
    ASSERT_EQ(requests.size(), 1u);
    const QString path = requests[0][u"path"].toString();
    EXPECT_TRUE(path.startsWith(QStringLiteral("http://uploads.example.invalid")) &&
                path.endsWith(QStringLiteral("/form")))
        << path.toStdString();
}

TEST_F(Plugins, HttpFormReportsAnErrorStatus) {
    // In "error" mode the server answers every request with 500.
    FormServer server(dir.path(), "error");
    Loaded p(dir.path() + QStringLiteral("/upload"), "http-form",
             "[http-form]\nURL=" + server.url() + "\n");
    QString log;
    ASSERT_TRUE(p.initialize(log));
    QString extra = QStringLiteral("x"), result;
    EXPECT_FALSE(
        p.upload(write(QStringLiteral("a.txt"), "abc"), QStringLiteral("a.txt"), extra, result));
    EXPECT_EQ(extra, QStringLiteral("Error=Сервер ответил 500 Internal Server Error"));
    EXPECT_EQ(result, QString());

    // A second plug-in with no URL key cannot initialize.
    Loaded unset(dir.path() + QStringLiteral("/unset"), "http-form", "[http-form]\n");
    QString log2;
    EXPECT_FALSE(unset.initialize(log2));
    EXPECT_TRUE(log2.startsWith(QStringLiteral("Error=Не задан адрес формы")))
        << log2.toStdString();
}

TEST_F(Plugins, HttpFormStopsOnItsCancelDescriptor) {
    // In "slow" mode the server records the request and holds back the reply.
    FormServer server(dir.path(), "slow");
    Loaded p(dir.path() + QStringLiteral("/upload"), "http-form",
             "[http-form]\nURL=" + server.url() + "\n");
    QString log;
    int32_t wnd = 0;
    ASSERT_TRUE(p.initialize(log, &wnd));
    const QString source = write(QStringLiteral("a.txt"), QByteArray(1000, 'a'));
    QString extra, result;
    // Runs on its own thread, since the upload blocks inside the exchange until the cancel.
    auto upload = std::async(std::launch::async, [&] {
        return p.upload(source, QStringLiteral("a.txt"), extra, result);
    });
    // Once the server holds the request, the program cancels.
    for (int i = 0; i < 500 && server.requests().empty(); ++i)
        QThread::msleep(10);
    ASSERT_EQ(server.requests().size(), 1u);
    const auto started = std::chrono::steady_clock::now();
    // The same eight-byte eventfd write the program makes.
    const std::uint64_t value = KS_UPLOAD_CANCEL;
    ASSERT_EQ(::write(wnd, &value, sizeof value), static_cast<ssize_t>(sizeof value));
    // Twenty seconds is only a bound so a hang fails the test; the five-second check below shows
    // the return came from the abort, not from the server.
    ASSERT_EQ(upload.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_FALSE(upload.get());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(extra, QStringLiteral("Error=Загрузка отменена"));
    EXPECT_TRUE(p.finalize());
}

// --- end to end --------------------------------------------------------------------

TEST_F(Plugins, UploadFilesSendsAJpegByFormAndCopiesAFile) {
    // Done before the upload manager is built.
    vcl::initialize();
    FormServer server(dir.path(), "ok");
    const QString upload = dir.path() + QStringLiteral("/modules/upload/");
    const QString target = dir.path() + QStringLiteral("/копии");
    QDir().mkpath(target);
    { Loaded a(upload, "folder-copy", "[folder-copy]\nFolder=" + target.toUtf8() + "\n"); }
    {
        Loaded b(upload + QStringLiteral("web"), "http-form",
                 "[http-form]\nURL=" + server.url() + "\n");
    }
    host::TUploadManager manager(upload);
    // Both are found, in the order the indexes below assume: folder-copy at 0 and http-form at 1.
    ASSERT_EQ(manager.PluginCount(), 2);
    EXPECT_EQ(manager.GetPluginInfo(0).Name, QStringLiteral("Копирование в папку"));
    EXPECT_EQ(manager.GetPluginInfo(1).Name, QStringLiteral("HTTP-форма"));
    EXPECT_TRUE(manager.GetPluginInfo(1).SupportProxy);

    // A 64×48 picture saved as a real JPEG, so the type and SHA-1 checks cover a genuine file.
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 90));
    const QString jpeg = dir.path() + QStringLiteral("/кадр.jpg");
    ASSERT_TRUE(picture.save(jpeg, "JPG"));
    rtl::TWideStringList files;
    files.Add(jpeg);
    QStringList extra{QStringLiteral("кадр из фильма")};
    // Index 1 is http-form; the list's entry is replaced by the result, the first line of the
    // server's reply.
    EXPECT_TRUE(manager.UploadFiles(files, extra, 1));
    ASSERT_EQ(files.GetCount(), 1);
    EXPECT_EQ(files.Get(0), QStringLiteral("http://127.0.0.1/files/кадр.jpg"));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const QJsonObject part = requests[0][u"parts"].toArray()[1].toObject();
    EXPECT_EQ(part[u"type"].toString(), QStringLiteral("image/jpeg"));
    EXPECT_EQ(part[u"sha1"].toString(), sha1(readAll(jpeg)));

    QString copied = write(QStringLiteral("текст.txt"), "строка");
    QString none;
    // Index 0 is folder-copy; the path variable receives the copy's path.
    EXPECT_TRUE(manager.UploadFile(copied, none, 0));
    EXPECT_EQ(copied, target + QStringLiteral("/текст.txt"));
    EXPECT_EQ(readAll(copied), QByteArray("строка"));
    // Every serial stream made during the test has been released.
    EXPECT_EQ(host::TSerialStream::liveCount(), 0);
}

} // namespace
