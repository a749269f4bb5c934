// The media layer against the work under it, each pair timed the same way
// in the same run (rounds alternate, the median round counts):
//   tags    ReadAudioTags over 1,000 generated files (FLAC, WAV, MP3 with
//           tags) against the same MediaInfo calls made directly
//   sheets  10,000 generated sheets parsed behind the tag-reader seam
//           against TWideStringList::LoadFromFile of the same sheets alone
//   opens   sheets read with the real reader: audio files opened, counted
//   rem     a sheet with a 4 MB line of "REM " keywords
//   folder  a sheet of 1,000 tracks in a folder of 3,000 files, every name
//           in other letter case than on disk
//   bench_media [ROUNDS [CASE]]   (CASE: one row only)
#include "media/cuesheet.h"
#include "media/readaudiotags.h"
#include "media/tests/mediatesthelpers.h"
#include "platform/rtl/textfile.h"
#include "platform/rtl/widestringlist.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <MediaInfoDLL/MediaInfoDLL_Static.h>
#include <cstddef>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace media;

struct Times {
    double wall = 0;
    double cpu = 0;
};

Times timeOnce(const std::function<void()>& work) {
    timespec c0{}, c1{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
    const auto w0 = std::chrono::steady_clock::now();
    work();
    const auto w1 = std::chrono::steady_clock::now();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
    return {std::chrono::duration<double>(w1 - w0).count(),
            double(c1.tv_sec - c0.tv_sec) + double(c1.tv_nsec - c0.tv_nsec) * 1e-9};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Times both sides in alternating rounds and prints one row.
const char* g_only = nullptr;

void row(const char* name, int rounds, const std::function<void()>& ours,
         const std::function<void()>& base) {
    if (g_only && std::strcmp(g_only, name) != 0) return;
    ours(); // warm the file cache and the libraries
    base();
    std::vector<double> ow, oc, bw, bc;
    for (int r = 0; r < rounds; ++r) {
        const Times o = timeOnce(ours);
        const Times b = timeOnce(base);
        ow.push_back(o.wall);
        oc.push_back(o.cpu);
        bw.push_back(b.wall);
        bc.push_back(b.cpu);
    }
    std::printf("| %-7s | %8.3f s | %8.3f s | %5.2f | %8.3f s | %8.3f s | %5.2f |\n", name,
                median(ow), median(bw), median(ow) / median(bw), median(oc), median(bc),
                median(oc) / median(bc));
}

// --- tags -----------------------------------------------------------------------

std::vector<QString> makeAudio(const QString& dir, int count) {
    std::vector<QString> files;
    for (int i = 0; i < count; ++i) {
        const QString title = QStringLiteral("Песня %1").arg(i);
        QString name;
        QByteArray bytes;
        switch (i % 3) {
        case 0:
            name = QStringLiteral("%1.flac").arg(i);
            bytes = test::flac(180000, 44100, 2, 16,
                               {"ARTIST=Исполнитель", "TITLE=" + title.toUtf8(), "ALBUM=Альбом",
                                "TRACKNUMBER=" + QByteArray::number(i % 20 + 1)});
            break;
        case 1:
            name = QStringLiteral("%1.wav").arg(i);
            bytes = test::wav(500, 8000, 1, 8, {{"INAM", "Song"}});
            break;
        default:
            name = QStringLiteral("%1.mp3").arg(i);
            bytes = test::mp3({{"TPE1", QStringLiteral("Исполнитель")}, {"TIT2", title}}, 40);
            break;
        }
        const QString path = dir + u'/' + name;
        test::writeFile(path, bytes);
        files.push_back(path);
    }
    return files;
}

// The calls ReadAudioTags makes, straight to MediaInfo: the same parameter
// names in the same order (this MediaInfo answers "Resolution" empty, so
// "BitDepth" is asked too), the texts converted as the reader does.
long directTags(const std::vector<std::wstring>& files) {
    static const wchar_t* const general[] = {L"Performer", L"Album",         L"Title",
                                             L"Genre",     L"Recorded_Date", L"Comment",
                                             L"Format",    L"Track/Position"};
    static const wchar_t* const audio[] = {L"PlayTime", L"BitRate", L"Channel(s)", L"SamplingRate",
                                           L"Resolution"};
    long sum = 0;
    for (const std::wstring& file : files) {
        void* h = MediaInfo_New();
        MediaInfo_Open(h, file.c_str());
        for (const wchar_t* p : general)
            sum += QString::fromWCharArray(MediaInfo_Get(h, MediaInfo_Stream_General, 0, p,
                                                         MediaInfo_Info_Text, MediaInfo_Info_Name))
                       .size();
        for (const wchar_t* p : audio) {
            const wchar_t* v = MediaInfo_Get(h, MediaInfo_Stream_Audio, 0, p, MediaInfo_Info_Text,
                                             MediaInfo_Info_Name);
            if (!*v && std::wcscmp(p, L"Resolution") == 0)
                v = MediaInfo_Get(h, MediaInfo_Stream_Audio, 0, L"BitDepth", MediaInfo_Info_Text,
                                  MediaInfo_Info_Name);
            sum += QString::fromWCharArray(v).toInt();
        }
        sum += QString::fromWCharArray(MediaInfo_Get(h, MediaInfo_Stream_General, 0, L"FileSize",
                                                     MediaInfo_Info_Text, MediaInfo_Info_Name))
                   .toLongLong();
        MediaInfo_Close(h);
        MediaInfo_Delete(h);
    }
    return sum;
}

// --- sheets ---------------------------------------------------------------------

QString sheetText(int tracks, const QString& file) {
    QString s = QStringLiteral("REM GENRE Rock\nREM DATE 1999\nPERFORMER \"Исполнитель\"\n"
                               "TITLE \"Альбом\"\nFILE \"%1\" WAVE\n")
                    .arg(file);
    for (int t = 1; t <= tracks; ++t)
        s += QStringLiteral("  TRACK %1 AUDIO\n    TITLE \"Песня %1\"\n    INDEX 00 %2:00:00\n"
                            "    INDEX 01 %2:02:00\n")
                 .arg(t, 2, 10, QChar(u'0'))
                 .arg(t * 4, 2, 10, QChar(u'0'));
    return s;
}

void write(const QString& path, const QString& text) {
    test::writeFile(path, rtl::encodeText(text, rtl::TextEncoding::Utf8, true));
}

void standIn(const QString& file, TAudioTrack* track) {
    track->FileName = file;
    track->Length = 3600000;
    track->Codec = QStringLiteral("FLAC");
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (argc > 2) g_only = argv[2];
    std::setlocale(LC_ALL, "C.UTF-8"); // the direct side's wide file names
    QTemporaryDir dir;
    rtl::TWideStringList extensions;
    for (const char* e : {".flac", ".wav", ".mp3", ".ape"})
        extensions.Add(QString::fromLatin1(e));

    std::printf(
        "| case    | wall ours  | wall base  | ratio | cpu ours   | cpu base   | ratio |\n");
    std::printf("|---|---|---|---|---|---|---|\n");

    // tags
    const QString audioDir = dir.filePath(QStringLiteral("audio"));
    QDir().mkpath(audioDir);
    const std::vector<QString> audio = makeAudio(audioDir, 1000);
    std::vector<std::wstring> wide;
    for (const QString& f : audio)
        wide.push_back(QFileInfo(f).absoluteFilePath().toStdWString());
    long sink = 0;
    row(
        "tags", rounds,
        [&] {
            for (const QString& f : audio) {
                TAudioTrack t;
                ReadAudioTags(f, &t);
                sink += t.Length;
            }
        },
        [&] { sink += directTags(wide); });

    // sheets: 100 folders of 100 sheets, each sheet 12 tracks of one file
    // named .wav beside a .flac (found through the allowed extensions).
    std::vector<QString> sheets;
    for (int d = 0; d < 100; ++d) {
        const QString folder = dir.filePath(QStringLiteral("sheets/%1/").arg(d));
        QDir().mkpath(folder);
        test::writeFile(folder + QStringLiteral("album.flac"), QByteArray("fLaC"));
        for (int s = 0; s < 100; ++s) {
            const QString path = folder + QStringLiteral("%1.cue").arg(s);
            write(path, sheetText(12, QStringLiteral("album.wav")));
            sheets.push_back(path);
        }
    }
    row(
        "sheets", rounds,
        [&] {
            for (const QString& s : sheets) {
                TCueSheet sheet(&extensions, true);
                sheet.SetTagReader(standIn);
                sheet.ParseFile(s);
                sink += sheet.Count();
            }
        },
        [&] {
            for (const QString& s : sheets) {
                rtl::TWideStringList list;
                list.LoadFromFile(s);
                sink += list.Count();
            }
        });

    // opens: sheets with several FILE lines, two of them naming one file in
    // other letter case; the real reader behind a counter.
    {
        const QString folder = dir.filePath(QStringLiteral("opens/"));
        QDir().mkpath(folder);
        for (int f = 0; f < 4; ++f)
            test::writeFile(folder + QStringLiteral("cd%1.wav").arg(f),
                            test::wav(60000, 8000, 1, 8));
        QString text;
        for (int f = 0; f < 4; ++f)
            text += sheetText(5, QStringLiteral("CD%1.WAV").arg(f)) +
                    sheetText(3, QStringLiteral("cd%1.wav").arg(f)).section(u'\n', 4);
        write(folder + QStringLiteral("discs.cue"), text);
        std::vector<QString> opened;
        TCueSheet sheet(&extensions, true);
        sheet.SetTagReader([&opened](const QString& file, TAudioTrack* track) {
            opened.push_back(file);
            ReadAudioTags(file, track);
        });
        sheet.ParseFile(folder + QStringLiteral("discs.cue"));
        const std::set<QString> distinct(opened.begin(), opened.end());
        std::printf("| opens   | %d tracks of 4 files: %zu opens, %zu distinct | | | | | |\n",
                    sheet.Count(), opened.size(), distinct.size());
    }

    // rem: one line of a million "REM " keywords, then a genre.
    {
        const QString folder = dir.filePath(QStringLiteral("rem/"));
        QDir().mkpath(folder);
        test::writeFile(folder + QStringLiteral("a.wav"), QByteArray("RIFF"));
        QString line;
        line.reserve(4 * 1024 * 1024 + 64);
        for (int i = 0; i < 1024 * 1024; ++i)
            line += QStringLiteral("REM ");
        write(folder + QStringLiteral("rem.cue"),
              line + QStringLiteral("GENRE Rock\nFILE a.wav WAVE\nTRACK 1 AUDIO\n"));
        row(
            "rem", rounds,
            [&] {
                TCueSheet sheet(&extensions, true);
                sheet.SetTagReader(standIn);
                sheet.ParseFile(folder + QStringLiteral("rem.cue"));
                sink += sheet.Count();
            },
            [&] {
                rtl::TWideStringList list;
                list.LoadFromFile(folder + QStringLiteral("rem.cue"));
                sink += list.Count();
            });
    }

    // folder: 1,000 tracks, each its own file named in upper case in the
    // sheet and lower case on disk, beside 2,000 other files.
    {
        const QString folder = dir.filePath(QStringLiteral("folder/"));
        QDir().mkpath(folder);
        QString text = QStringLiteral("TITLE \"Big\"\n");
        for (int i = 0; i < 3000; ++i)
            test::writeFile(folder + QStringLiteral("track%1.flac").arg(i), QByteArray("fLaC"));
        for (int i = 0; i < 1000; ++i)
            text += QStringLiteral("FILE \"TRACK%1.FLAC\" WAVE\n  TRACK %2 AUDIO\n"
                                   "    INDEX 01 00:00:00\n")
                        .arg(i * 3)
                        .arg(i + 1);
        write(folder + QStringLiteral("big.cue"), text);
        row(
            "folder", rounds,
            [&] {
                TCueSheet sheet(&extensions, true);
                sheet.SetTagReader(standIn);
                sheet.ParseFile(folder + QStringLiteral("big.cue"));
                sink += sheet.Count();
            },
            [&] {
                rtl::TWideStringList list;
                list.LoadFromFile(folder + QStringLiteral("big.cue"));
                sink += list.Count();
            });
    }
    std::fprintf(stderr, "(checksum %ld)\n", sink);
    return 0;
}
