#pragma once
// Shared pieces of the host tests: a program folder in a temporary folder,
// file writing, a fake main window and a fake script editor.

#include "host/scripteditortabs.h"
#include "host/wizardwindow.h"
#include "platform/vcl/action.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <memory>

namespace hosttest {

// An offscreen application for tests that need one.
void ensureApp();

// A program folder with the layout below it, in a fresh temporary folder.
class ProgramFolder {
public:
    ProgramFolder();
    // The program folder with a trailing "/".
    QString path() const { return dir_.path() + u'/'; }
    QString catalog() const { return path() + QStringLiteral("modules/scripts/resources/"); }
    // Writes text (UTF-8 without a byte-order mark when it is pure ASCII) to
    // path() + relative, making its folders; returns the full name.
    QString write(const QString& relative, const QByteArray& bytes) const;

private:
    QTemporaryDir dir_;
};

// The main window as a compile-and-run sees it: it records the calls.
class FakeWizard final : public host::WizardWindow {
public:
    FakeWizard();
    ~FakeWizard() override;
    void HideScriptList() override { calls << QStringLiteral("HideScriptList"); }
    void ShowScriptList() override { calls << QStringLiteral("ShowScriptList"); }
    void SetLogVisible(bool v) override { calls << QStringLiteral("SetLogVisible %1").arg(int(v)); }
    void SetButtonsState(bool a, bool b, bool c, bool d) override;
    vcl::TCustomAction* GetWizardAction(int index) override;
    bool IsOpen() const override { return open; }
    vcl::TCustomForm* PageHost() override { return pageHost; }
    void RelayoutPages() override { calls << QStringLiteral("RelayoutPages"); }

    bool open = true;
    QStringList calls;
    vcl::TCustomForm* pageHost = nullptr;
    vcl::TAction* actions[4];
};

class FakeEditor final : public host::ScriptEditorTabs {
public:
    struct Tab {
        QString text;
        bool modified = false;
    };
    std::map<QString, Tab> tabs;
    QStringList saved;

    bool HoldsFile(const QString& f) const override { return tabs.count(f) != 0; }
    bool IsModified(const QString& f) const override {
        auto it = tabs.find(f);
        return it != tabs.end() && it->second.modified;
    }
    QString Text(const QString& f) const override {
        auto it = tabs.find(f);
        return it == tabs.end() ? QString() : it->second.text;
    }
    bool Save(const QString& f) override;

    // OpenInEditor's side: each call recorded in calls ("Show", "Activate
    // NAME", "Open NAME", "Owner NAME", "Caret ROW:COL focus|nofocus").
    void ShowEditor() override { calls << QStringLiteral("Show"); }
    int TabCount() const override { return int(tabs.size()); }
    QString TabFileName(int index) const override;
    void ActivateTab(int index) override;
    bool OpenFile(const QString& f) override; // reads the file from disk
    void SetOwnerScript(const QString& owner) override;
    bool HasEditControl() const override { return editControl; }
    void PlaceCaret(int row, int column, bool focus) override;

    QStringList calls;
    QString active;
    std::map<QString, QString> owners; // file, its owner script
    bool editControl = true;
};

} // namespace hosttest
