// The bundled album-post script (Examples/MusicPost.kss) run as the program
// runs it, headless: a copy of the bundled Examples group in a program
// folder of the test's own, the program's window shown offscreen, WAV files
// with ID3 tags written by the test, the clipboard and the message box
// replaced by doubles, and the test playing the user at the script's modal
// windows (the music list's dialog, the preview). Also: every bundled
// script compiles with the program's plug-ins, which the host's own tests
// cannot load.

#include "bundledscripttest.h"
#include "scriptrunner.h"

#include "scriptapi/program/programplugins.h"

#include "codelib/balloonhint.h"
#include "codelib/settings.h"
#include "codelib/settingsstore.h"
#include "codelib/tests/testhome.h"
#include "host/appservices.h"
#include "host/data.h"
#include "host/mainform.h"
#include "host/psscriptex.h"
#include "host/textscriptlog.h"
#include "media/dlgmusiclist.h"
#include "platform/html/htmlviewer.h"
#include "platform/rtl/widestringlist.h"
#include "platform/vcl/customform.h"
#include "platform/vcl/screen.h"
#include "platform/win/clipboardservice.h"
#include "platform/win/messagebox.h"
#include "platform/win/messageboxresponder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A RIFF chunk, padded to an even size.
QByteArray chunk(const char* tag, QByteArray data) {
    QByteArray out(tag, 4);
    const quint32 n = quint32(data.size());
    for (int i = 0; i < 4; ++i)
        out += char((n >> (8 * i)) & 0xFF);
    if (data.size() % 2) data += '\0';
    return out + data;
}

// An ID3v2.3 tag of text frames, each UTF-16 with a byte-order mark.
QByteArray id3(const std::vector<std::pair<const char*, QString>>& frames) {
    QByteArray body;
    for (const auto& [id, text] : frames) {
        QByteArray data("\x01\xFF\xFE", 3);
        data.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        body += QByteArray(id, 4);
        for (int shift = 24; shift >= 0; shift -= 8)
            body += char((data.size() >> shift) & 0xFF);
        body += QByteArray(2, '\0') + data;
    }
    QByteArray head("ID3\x03\x00\x00", 6);
    for (int shift = 21; shift >= 0; shift -= 7) // a "sync-safe" size: 7 bits a byte
        head += char((body.size() >> shift) & 0x7F);
    return head + body;
}

// A mono 16-bit 8000 Hz WAV of silence, ms long, with its tags in an "id3 "
// chunk (where MediaInfo reads a WAV's Performer, Album, Title, ...).
void writeWav(const QString& path, int ms,
              const std::vector<std::pair<const char*, QString>>& tags) {
    const int rate = 8000;
    QByteArray fmt;
    auto le = [&fmt](quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            fmt += char((v >> (8 * i)) & 0xFF);
    };
    le(1, 2);        // PCM
    le(1, 2);        // channels
    le(rate, 4);     // samples a second
    le(rate * 2, 4); // bytes a second
    le(2, 2);        // block
    le(16, 2);       // bits a sample
    QByteArray body = "WAVE" + chunk("fmt ", fmt) +
                      chunk("data", QByteArray(qsizetype(rate) * 2 * ms / 1000, '\0')) +
                      chunk("id3 ", id3(tags));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(chunk("RIFF", body));
}

using scripttest::findControl;

// What the user saw and did at one modal window.
struct Seen {
    QString caption;
    bool musicList = false;
    QString viewerText; // the preview pane's text, as shown
};

class MusicPost : public scripttest::BundledScriptTest {
protected:
    void SetUp() override {
        BundledScriptTest::SetUp();
        if (HasFatalFailure()) return;
        script = catalogue + QStringLiteral("/MusicPost.kss");
        music = dir.path() + QStringLiteral("/Музыка");
        QDir().mkpath(music);
        writeWav(music + QStringLiteral("/01.wav"), 3000,
                 {{"TPE1", QStringLiteral("Кино")},
                  {"TALB", QStringLiteral("Группа крови <Live & Demo>")},
                  {"TIT2", QStringLiteral("Группа крови")},
                  {"TRCK", QStringLiteral("1")},
                  {"TYER", QStringLiteral("1988")},
                  {"TCON", QStringLiteral("Rock")}});
        writeWav(music + QStringLiteral("/02.wav"), 2000,
                 {{"TPE1", QStringLiteral("Кино")},
                  {"TALB", QStringLiteral("Группа крови <Live & Demo>")},
                  {"TIT2", QStringLiteral("Закрой за мной дверь")},
                  {"TRCK", QStringLiteral("2")},
                  {"TYER", QStringLiteral("1988")}});
        QFile notes(music + QStringLiteral("/notes.txt"));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("not a track");
    }

    QString track(const char* name) const { return music + u'/' + QString::fromUtf8(name); }

    // Runs the script from the program's shown window with the command
    // line's tokens; the user answers each modal window that comes up with
    // the next of answers (given what is on the window), and what was seen
    // is kept in seen.
    bool run(const QStringList& tokens,
             std::vector<std::function<void(vcl::TCustomForm&, Seen&)>> answers) {
        data = std::make_unique<host::TData>(tokens, dir.path() + u'/');
        main = std::make_unique<host::TMain>(*data);
        main->Show();
        data->MainLog = &log;
        size_t next = 0;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            for (int i = 0; vcl::Screen && i < vcl::Screen->CustomFormCount(); ++i) {
                vcl::TCustomForm* f = vcl::Screen->CustomForms(i);
                if (!f->FormState().has(vcl::TFormStateE::fsModal) || f->ModalResult() != 0)
                    continue;
                Seen s;
                s.caption = f->Caption();
                s.musicList = dynamic_cast<media::TDlgMusicList*>(f) != nullptr;
                if (html::THTMLViewer* v = findControl<html::THTMLViewer>(f))
                    s.viewerText = v->Document()->toPlainText();
                if (next < answers.size())
                    answers[next++](*f, s);
                else
                    f->SetModalResult(vcl::mrCancel); // an unexpected window
                seen.push_back(s);
            }
        });
        user.start(20);
        const bool ok = data->RunScript(script, log, false);
        user.stop();
        return ok;
    }

    // The script's option as the settings store holds it now (in the
    // section the script's file has).
    QString option(const char* key) const {
        const QString before = codelib::GetSettingsSection();
        codelib::SetSettingsSection(script);
        const QString v = codelib::XMLReadStr(QStringLiteral("Options"), QString::fromUtf8(key),
                                              QStringLiteral("(none)"));
        codelib::SetSettingsSection(before);
        return v;
    }
    void setOption(const char* key, const QString& value) const {
        const QString before = codelib::GetSettingsSection();
        codelib::SetSettingsSection(script);
        codelib::XMLWriteStr(QStringLiteral("Options"), QString::fromUtf8(key), value);
        codelib::SetSettingsSection(before);
    }
    static bool balloonShown() {
        const codelib::TBalloonHint* b = host::SharedBalloon();
        return b && b->Active();
    }

    QString script, music;
    std::vector<Seen> seen;
};

const auto copy = [](vcl::TCustomForm& f, Seen&) { f.SetModalResult(vcl::mrOk); };
const auto cancel = [](vcl::TCustomForm& f, Seen&) { f.SetModalResult(vcl::mrCancel); };

// The post of the two test tracks, as BBCode (CR LF between lines).
const QString kPost = QStringLiteral("[b]Кино - Группа крови <Live & Demo> (1988)[/b]\r\n"
                                     "Жанр: Rock\r\n"
                                     "Формат: Wave, 8000 Гц, 16 бит, моно, 128 кбит/с\r\n"
                                     "Продолжительность: 0:05\r\n"
                                     "[b]Треклист:[/b]\r\n"
                                     "01. Группа крови (0:03)\r\n"
                                     "02. Закрой за мной дверь (0:02)");

TEST_F(MusicPost, FromTheCommandLineThroughThePreviewToTheClipboardAndTheBalloon) {
    ASSERT_TRUE(run({QStringLiteral("Files=") + track("01.wav") + u'|' + track("notes.txt") + u'|' +
                     track("02.wav")},
                    {copy}))
        << logText().toStdString();
    // One window: the preview, showing the post (markup in the tags shown
    // as text, not taken as HTML).
    ASSERT_EQ(seen.size(), 1u) << logText().toStdString();
    EXPECT_EQ(seen[0].caption, QStringLiteral("Предпросмотр поста"));
    EXPECT_FALSE(seen[0].musicList);
    // Paragraphs end in "\n", <br> breaks are line separators.
    EXPECT_EQ(QString(seen[0].viewerText).replace(QChar::LineSeparator, u'\n').toStdString(),
              "Кино - Группа крови <Live & Demo> (1988)\n"
              "Жанр: Rock\nФормат: Wave, 8000 Гц, 16 бит, моно, 128 кбит/с\n"
              "Продолжительность: 0:05\nТреклист:\n"
              "01. Группа крови (0:03)\n02. Закрой за мной дверь (0:02)");
    EXPECT_EQ(clipboardText().toStdString(), kPost.toStdString());
    ASSERT_TRUE(balloonShown());
    EXPECT_EQ(host::SharedBalloon()->HintData().Header, QStringLiteral("Пост готов"));
    EXPECT_EQ(host::SharedBalloon()->HintData().Hint,
              QStringLiteral("Пост об альбоме (2 трека) в буфере обмена"));
    EXPECT_TRUE(host::SharedBalloon()->Window()->Visible());
    EXPECT_TRUE(messages->requests().empty());
    EXPECT_TRUE(logText().contains(QStringLiteral("Пост об альбоме помещён в буфер обмена")));
    // The options were written back with their defaults.
    EXPECT_EQ(option("Formats"), QStringLiteral(".flac;.mp3;.ogg;.wav;.ape;.wv;.m4a"));
    EXPECT_EQ(option("BalloonTime"), QStringLiteral("5000"));
}

// The options and the user's choices: each case's options set before the
// run, its command line, the user's answers, and what must come of it.
TEST_F(MusicPost, OptionsAndChoicesDecideWhatHappens) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, QString>> options;
        bool filesOnCommandLine;
        QStringList extra;
        std::vector<std::function<void(vcl::TCustomForm&, Seen&)>> answers;
        int windows;     // modal windows that came up
        bool copied;     // the post is on the clipboard
        const char* say; // a log line or message box text that tells why
    };
    const auto addTracks = [this](vcl::TCustomForm& f, Seen&) {
        // The user adds the two tracks (and a text file the list refuses).
        rtl::TWideStringList files;
        for (const char* n : {"01.wav", "notes.txt", "02.wav"})
            files.Add(track(n));
        auto& dlg = dynamic_cast<media::TDlgMusicList&>(f);
        dlg.AddFiles(&files);
        EXPECT_EQ(dlg.TrackCount(), 2);
        f.SetModalResult(vcl::mrOk);
    };
    const Case cases[] = {
        {"preview off in the options",
         {{"Preview", QStringLiteral("False")}},
         true,
         {},
         {},
         0,
         true,
         "Пост об альбоме помещён в буфер обмена"},
        {"preview off on the command line",
         {},
         true,
         {QStringLiteral("Preview=0")},
         {},
         0,
         true,
         "Пост об альбоме помещён в буфер обмена"},
        {"the preview cancelled", {}, true, {}, {cancel}, 1, false, "Пост не скопирован"},
        {"no files: the user adds them in the music list",
         {},
         false,
         {},
         {addTracks, copy},
         2,
         true,
         "Пост об альбоме помещён в буфер обмена"},
        {"no files: the music list cancelled",
         {},
         false,
         {},
         {cancel},
         1,
         false,
         "Пост не составлен: треки не выбраны"},
        {"formats that take none of the files",
         {{"Formats", QStringLiteral(".flac;.mp3")}},
         true,
         {},
         {},
         0,
         false,
         "Среди выбранных файлов нет звуковых (.flac;.mp3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        codelib::settingsStore().discard();
        clipboard->store.clear();
        delete host::SharedBalloon();
        seen.clear();
        log.Clear();
        for (const auto& [key, value] : c.options)
            setOption(key, value);
        QStringList tokens = c.extra;
        if (c.filesOnCommandLine)
            tokens << QStringLiteral("Files=") + track("01.wav") + u'|' + track("02.wav");
        const size_t before = messages->requests().size();
        ASSERT_TRUE(run(tokens, c.answers)) << logText().toStdString();
        EXPECT_EQ(int(seen.size()), c.windows) << logText().toStdString();
        EXPECT_EQ(clipboardText() == kPost, c.copied) << clipboardText().toStdString();
        EXPECT_EQ(balloonShown(), c.copied);
        QString said = logText();
        for (size_t i = before; i < messages->requests().size(); ++i)
            said += u'\n' + messages->requests()[i].text;
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.say))) << said.toStdString();
        main.reset();
        data.reset();
    }
}

// Tracks by several artists, one without tags: the header says so, each
// line names its artist, an untagged track is named after its file and
// numbered by its place.
TEST_F(MusicPost, ACollectionNamesEachTracksArtist) {
    writeWav(music + QStringLiteral("/Звезда.wav"), 61000,
             {{"TPE1", QStringLiteral("Алиса")}, {"TALB", QStringLiteral("Сборник")}});
    writeWav(music + QStringLiteral("/untagged.wav"), 1000, {});
    ASSERT_TRUE(run({QStringLiteral("Files=") + track("01.wav") + u'|' + track("Звезда.wav") +
                         u'|' + track("untagged.wav"),
                     QStringLiteral("Preview=0")},
                    {}))
        << logText().toStdString();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(clipboardText().toStdString(),
              "[b]Разные исполнители - Группа крови <Live & Demo> (1988)[/b]\r\n"
              "Жанр: Rock\r\n"
              "Формат: Wave, 8000 Гц, 16 бит, моно, 128 кбит/с\r\n"
              "Продолжительность: 1:05\r\n"
              "[b]Треклист:[/b]\r\n"
              "01. Кино - Группа крови (0:03)\r\n"
              "02. Алиса - Звезда (1:01)\r\n"
              "03. untagged (0:01)");
    EXPECT_EQ(host::SharedBalloon()->HintData().Hint,
              QStringLiteral("Пост об альбоме (3 трека) в буфере обмена"));
}

TEST_F(MusicPost, EveryBundledScriptCompilesWithTheProgramsPlugins) {
    // WaveInfo's library is loaded with the script: the program folder has
    // it in modules/binary, as the build puts it beside the test programs.
    const QString binary = dir.path() + QStringLiteral("/modules/binary");
    ASSERT_TRUE(QDir().mkpath(binary));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() +
                                QStringLiteral("/modules/binary/libkswave.so"),
                            binary + QStringLiteral("/libkswave.so")));
    data = std::make_unique<host::TData>(QStringList{}, dir.path() + u'/');
    int scripts = 0;
    QDirIterator it(QStringLiteral(KS_BUNDLED_CATALOGUE), {QStringLiteral("*.kss")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        host::TPSScriptEx host(*data);
        host::TextScriptLog compileLog;
        EXPECT_TRUE(data->CompileScript(host, file, &compileLog))
            << file.toStdString() << "\n"
            << compileLog.Lines().join(u'\n').toStdString();
        ++scripts;
    }
    EXPECT_GE(scripts, 5);
}

} // namespace
