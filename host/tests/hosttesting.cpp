/*
 * Sets up the host tests: a namespace-scope object points the home, XDG and Qt platform variables
 * at a fresh temporary folder when the program loads, so settings and per-user files go there.
 * ensureApp creates one offscreen QApplication on first need. ProgramFolder makes a temporary
 * folder with the script folders, and write puts files below it. FakeWizard and FakeEditor stand
 * in for the window and the editor, recording each call as text in calls for tests to compare.
 */
#include "hosttesting.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>

namespace hosttest {

namespace {

// Settings and per-user files of the tests go to a temporary home, set
// before anything asks for the folders.
struct TemporaryHome {
    QTemporaryDir dir;
    TemporaryHome() {
        const QByteArray root = dir.path().toUtf8();
        qputenv("HOME", root);
        qputenv("XDG_DATA_HOME", root + "/data");
        qputenv("XDG_CONFIG_HOME", root + "/config");
        qputenv("XDG_CACHE_HOME", root + "/cache");
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QDir(dir.path()).mkpath(QStringLiteral("runtime"));
        // The runtime folder gets owner-only permissions, which Qt expects of XDG_RUNTIME_DIR.
        QFile::setPermissions(dir.path() + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    }
};
TemporaryHome temporaryHome;

} // namespace

void ensureApp() {
    if (QCoreApplication::instance()) return;
    // These are static because QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "host_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

ProgramFolder::ProgramFolder() {
    QDir(dir_.path()).mkpath(QStringLiteral("modules/scripts/resources"));
    QDir(dir_.path()).mkpath(QStringLiteral("modules/scripts/common"));
}

QString ProgramFolder::write(const QString& relative, const QByteArray& bytes) const {
    // path() already ends in "/", so relative starts without one; "G/A.kss" gives "<tmp>/G/A.kss".
    const QString full = path() + relative;
    QDir().mkpath(QFileInfo(full).path());
    QFile f(full);
    // If the open fails, nothing is written, but the full name is still returned.
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return full;
}

FakeWizard::FakeWizard() {
    const char* captions[] = {"Cancel", "Back", "Next", "Finish"};
    // Indices 0 to 3 are Cancel, Back, Next and Finish, the wizard button codes.
    for (int i = 0; i < 4; ++i) {
        actions[i] = new vcl::TAction();
        actions[i]->SetCaption(QString::fromLatin1(captions[i]));
    }
}

FakeWizard::~FakeWizard() {
    for (vcl::TAction* a : actions)
        a->Free();
}

void FakeWizard::SetButtonsState(bool a, bool b, bool c, bool d) {
    // For example, (true, false, true, true) records "SetButtonsState 1011".
    calls << QStringLiteral("SetButtonsState %1%2%3%4")
                 .arg(int(a))
                 .arg(int(b))
                 .arg(int(c))
                 .arg(int(d));
    const bool states[] = {a, b, c, d};
    for (int i = 0; i < 4; ++i)
        actions[i]->SetEnabled(states[i]);
}

vcl::TCustomAction* FakeWizard::GetWizardAction(int index) {
    return index >= 0 && index < 4 ? actions[index] : nullptr;
}

bool FakeEditor::Save(const QString& f) {
    saved << f;
    QFile file(f);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // tabs[f] adds an empty tab for an unknown file, so its saved file is empty.
    file.write(tabs[f].text.toUtf8());
    tabs[f].modified = false;
    return true;
}

QString FakeEditor::TabFileName(int index) const {
    // The map keeps tabs sorted by file name, so index counts in that order; it must be below
    // TabCount.
    auto it = tabs.begin();
    std::advance(it, index);
    return it->first;
}

void FakeEditor::ActivateTab(int index) {
    active = TabFileName(index);
    calls << QStringLiteral("Activate ") + QFileInfo(active).fileName();
}

bool FakeEditor::OpenFile(const QString& f) {
    QFile file(f);
    // A folder is rejected before opening; reopening a file replaces its text and clears modified.
    if (!QFileInfo(f).isFile() || !file.open(QIODevice::ReadOnly)) return false;
    tabs[f] = {QString::fromUtf8(file.readAll()), false};
    active = f;
    calls << QStringLiteral("Open ") + QFileInfo(f).fileName();
    return true;
}

void FakeEditor::SetOwnerScript(const QString& owner) {
    // The owner is stored for the active tab, which OpenFile or ActivateTab sets.
    owners[active] = owner;
    calls << QStringLiteral("Owner ") + QFileInfo(owner).fileName();
}

void FakeEditor::PlaceCaret(int row, int column, bool focus) {
    calls << QStringLiteral("Caret %1:%2 %3")
                 .arg(row)
                 .arg(column)
                 .arg(focus ? QStringLiteral("focus") : QStringLiteral("nofocus"));
}

} // namespace hosttest
