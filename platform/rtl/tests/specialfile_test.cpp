// Pipes, devices and links to them named where a file is expected: every
// reader refuses them without waiting on the pipe, every writer refuses them
// without putting a regular file in their place.
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streamfile.h"
#include "platform/rtl/streammemory.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/textfile.h"
#include "platform/rtl/widestringlist.h"

#include "platform/rtl/tests/qstring_printer.h"
#include "platform/rtl/tests/specialfiles.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace rtl;

// One way of opening a file by name: a label for traces, the call that runs it on a path, and the
// expected outcome, exception class name then message.
struct Use {
    const char* what;
    std::function<void(const QString&)> run;
    const char* message; // %1 is the name used
};

// The exception's class and message, or "" when the use succeeded.
std::string outcome(const Use& use, const QString& path) {
    // Only rtl Exception types become an outcome; anything else propagates out and fails the test
    // on its own.
    try {
        use.run(path);
    } catch (const Exception& e) {
        return std::string(e.className()) + ": " + e.message().toStdString();
    }
    return {};
}

// Runs each use against every special target in a fresh SpecialFiles folder, so one use cannot
// disturb the folder seen by the next.
void expectRefused(const Use* uses, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        rtltest::SpecialFiles files;
        const std::string before = files.state();
        for (const rtltest::SpecialFiles::Target& target : files.targets()) {
            SCOPED_TRACE(std::string(uses[i].what) + " on " + target.what);
            std::string got;
            {
                // The guard opens the FIFO's other end after its delay, so an open that waits on
                // the FIFO returns and the test fails on fired() instead of hanging.
                rtltest::HangGuard guard({files.fifo});
                got = outcome(uses[i], target.path);
                EXPECT_FALSE(guard.fired()) << "the open waited on the FIFO";
            }
            QString expected = QString::fromUtf8(uses[i].message);
            // Messages containing %1 get the target's path put in; the rest are compared as they
            // are.
            if (expected.contains(QLatin1String("%1"))) expected = expected.arg(target.path);
            EXPECT_EQ(got, expected.toStdString());
            // The folder listing must match the one taken before: no entry was replaced by a
            // regular file and none was added.
            EXPECT_EQ(files.state(), before);
        }
    }
}

TEST(SpecialFiles, ReadersRefuseThemWithoutWaiting) {
    const Use uses[] = {
        {"TStringList.LoadFromFile", [](const QString& p) { TStringList().LoadFromFile(p); },
         "EFOpenError: Cannot open file \"%1\". It is not a regular file"},
        {"TWideStringList.LoadFromFile",
         [](const QString& p) { TWideStringList().LoadFromFile(p); },
         "EFOpenError: Cannot open file \"%1\". It is not a regular file"},
        {"TMemoryStream.LoadFromFile", [](const QString& p) { TMemoryStream().LoadFromFile(p); },
         "EFOpenError: Cannot open file \"%1\". It is not a regular file"},
        {"TFileStream for reading", [](const QString& p) { TFileStream(p, fmOpenRead); },
         "EFOpenError: Cannot open file \"%1\". It is not a regular file"},
        // A FIFO's writer would wait for a reader just as long.
        {"TFileStream for writing",
         [](const QString& p) { TFileStream(p, fmOpenWrite | fmShareDenyNone); },
         "EFOpenError: Cannot open file \"%1\". It is not a regular file"},
    };
    expectRefused(uses, std::size(uses));
}

// Each writer is given one line of content, so a save that went through would create or replace
// the target; the expected messages show each one refusing instead.
TEST(SpecialFiles, WritersRefuseToReplaceThem) {
    const Use uses[] = {
        {"TStringList.SaveToFile",
         [](const QString& p) {
             TStringList l;
             l.Add("x");
             l.SaveToFile(p);
         },
         "EFCreateError: Cannot create file \"%1\". Это не обычный файл"},
        {"TWideStringList.SaveToFile",
         [](const QString& p) {
             TWideStringList l;
             l.Add(QStringLiteral("x"));
             l.SaveToFile(p);
         },
         "EFCreateError: Cannot create file \"%1\". Это не обычный файл"},
        {"TMemoryStream.SaveToFile",
         [](const QString& p) {
             TMemoryStream m;
             m.WriteBuffer("x", 1);
             m.SaveToFile(p);
         },
         "EFCreateError: Cannot create file \"%1\". It is not a regular file"},
        {"writeTextFile",
         [](const QString& p) {
             // The writer names where a link leads: only its cause is compared.
             const FileResult r = writeTextFile(p, u"x");
             // writeTextFile reports failure in its result; only the text after the first quote
             // and colon, the cause, is rethrown, so it compares like the other uses.
             if (!r) throw EFCreateError(r.error.section(QStringLiteral("\": "), 1));
         },
         "EFCreateError: Это не обычный файл"},
    };
    expectRefused(uses, std::size(uses));
}

} // namespace
