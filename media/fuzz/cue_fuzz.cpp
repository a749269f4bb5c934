// Fuzz target for the CUE sheet reader: any bytes given as a sheet must end
// in a list of tracks (or the sheet's file error), never in a crash, and
// every track kept must name a regular file that is no sheet and have a
// length that is not negative.
//
// The sheet is written into a folder that holds a few audio files (one in
// a subfolder, one with an upper-case name, a symlink out of the folder),
// so the name lookups are reached. Tags come from a stand-in reader that
// answers lengths up to the 32-bit limits: MediaInfo is not what is fuzzed.
//
// Built with clang this is a libFuzzer target (-fsanitize=fuzzer); with any
// other compiler main() below runs the shared random-mutation driver
// (tests/fuzz/fuzzdriver.h) over the seeds, briefly by ctest:
//   cue_fuzz SEED_DIR... SECONDS  (a crashing input is saved as cue_fuzz_crash.cue)
//   cue_fuzz FILE                 (replays one input)
#include "media/cuesheet.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/widestringlist.h"

#include "fuzzdriver.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Folder {
    QTemporaryDir root;
    QString sheets; // root/in/: the sheets' folder
    QString sheet;
    rtl::TWideStringList extensions;

    Folder() {
        // Qt's warnings about names with a NUL would flood the output: what
        // is checked is the outcome.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        sheets = root.filePath(QStringLiteral("in/"));
        QDir().mkpath(sheets + QStringLiteral("sub"));
        for (const char* name : {"a.wav", "B.WAV", "cd1.flac", "sub/c.wav", "../x.flac"}) {
            QFile f(sheets + QString::fromLatin1(name));
            if (f.open(QIODevice::WriteOnly)) f.write("RIFF");
        }
        QFile::link(root.filePath(QStringLiteral("x.flac")), sheets + QStringLiteral("link.wav"));
        sheet = sheets + QStringLiteral("fuzz.cue");
        for (const char* e : {".flac", ".cue", ".wav", ".mp3"})
            extensions.Add(QString::fromLatin1(e));
    }
};

Folder& folder() {
    static Folder f;
    return f;
}

// Lengths from the name, the 32-bit extremes among them.
void standInTags(const QString& fileName, media::TAudioTrack* track) {
    static const int32_t lengths[] = {0, 1, 10000, 240000, INT32_MAX, -1, INT32_MIN};
    track->FileName = fileName;
    track->Length = lengths[qHash(fileName) % (sizeof lengths / sizeof *lengths)];
    track->Title = QStringLiteral("tag");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Folder& f = folder();
    {
        QFile out(f.sheet);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) __builtin_trap();
        out.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    media::TCueSheet sheet(&f.extensions, true);
    sheet.SetTagReader(standInTags);
    try {
        sheet.ParseFile(f.sheet);
    } catch (const rtl::Exception&) {
        return 0; // the sheet's file error: reported, nothing lost
    }
    for (int i = 0; i < sheet.Count(); ++i) {
        const media::TAudioTrack* t = sheet.Tracks(i);
        const QFileInfo file(t->FileName);
        if (!file.isFile() || t->Length < 0) __builtin_trap();
        if (file.suffix().compare(u"cue", Qt::CaseInsensitive) == 0) __builtin_trap();
        if (file.canonicalFilePath() == QFileInfo(f.sheet).canonicalFilePath()) __builtin_trap();
    }
    return 0;
}

#ifndef KS_LIBFUZZER
namespace {

// Keywords, names of the folder's files in other letter case, times,
// quotes, separators and byte-order marks ("" is a NUL byte).
const std::vector<std::string_view> kWords = {
    "FILE ",      "TRACK ",      "INDEX ", "INDEX 00 ", "INDEX 01 ", "REM ",       "PERFORMER ",
    "TITLE ",     "GENRE ",      "DATE ",  "COMMENT ",  "PREGAP ",   "POSTGAP ",   " WAVE",
    " AUDIO",     "\"",          "\\",     "/",         "..\\",      "../",        "C:\\",
    "a.wav",      "A.WAV",       "b.wav",  "CD1.FLAC",  "cd1",       "sub\\c.wav", "link.wav",
    "x.flac",     "fuzz.cue",    "*",      "?",         ":",         "00:00:00",   "99:59:74",
    "2147483647", "-2147483648", "\r",     "\n",        "\r\n",      "\t",         "\xEF\xBB\xBF",
    "\xFF\xFE",   "\xFE\xFF",    "",       "\xC0\xFF",  " ",
};

void mutate(std::string& s, const fuzz::Seeds& seeds, fuzz::Rng& rng) {
    namespace edit = fuzz::edit;
    for (int k = 1 + int(rng() % 8); k > 0; --k) {
        const size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
        switch (rng() % 6) {
        case 0:
            edit::setByte(s, at, rng);
            break;
        case 1:
            edit::insertWord(s, at, kWords, rng);
            break;
        case 2:
            edit::erase(s, at, 16, rng);
            break;
        case 3:
            edit::repeat(s, at, 64, rng);
            break;
        case 4:
            edit::splice(s, at, seeds, 128, rng);
            break;
        case 5: // long lines: keyword chains and runs of one character
            if (rng() % 2) {
                std::string chain;
                for (int n = 1 + int(rng() % 2000); n > 0; --n)
                    chain += "REM ";
                s.insert(at, chain);
            } else {
                edit::insertRun(s, at, "\" :\t", 4000, rng);
            }
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    return fuzz::run(argc, argv,
                     {"cue_fuzz", "cue_fuzz_crash.cue", 3105, fuzz::filesUnder, mutate, {}});
}
#endif
