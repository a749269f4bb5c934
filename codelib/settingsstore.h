#pragma once
// The settings document of the process: "Settings.xml" in the per-user data
// folder, loaded on first use and kept until the program ends, and the
// current section below which the program's and each script's settings lie.
// Used on the user-interface thread only; a worker gets a SettingsSnapshot.
//
// A file that cannot be read or is no settings document is moved aside as
// "Settings.xml.damaged-<date>", the user is told once, and the program
// starts with fresh settings. Saving is durable: a failed save keeps the old
// file and is reported.

#include "codelib/xmldocument.h"

#include "platform/rtl/lifecycle.h"
#include "platform/rtl/textfile.h"

#include <QString>
#include <functional>
#include <memory>

namespace codelib {

class SettingsSnapshot;

class SettingsStore {
public:
    // Start-up order of the settings module in rtl's registry: low, so that
    // its clean-up (the final save) comes after every other module's.
    static constexpr int kModuleOrder = rtl::rank::Settings;

    // Writes bytes to a file; by default rtl::writeFileDurably.
    using FileWriter = std::function<rtl::FileResult(const QString& path, QByteArrayView bytes)>;

    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The settings file: GetStorePath() + "Settings.xml".
    QString fileName() const;

    // The document, loaded (or created, or recovered) on the first call.
    XmlDocument& document();
    bool isLoaded() const { return doc_ != nullptr; }

    // Writes the document when it has been loaded; true when there was
    // nothing to write. A failure leaves the old file as it was.
    rtl::FileResult save();
    // save(), with a failure told to the user (once until a save succeeds).
    void saveAndReport();

    // The program's clean-up: saves a loaded document, releases it and
    // clears the section.
    void finish();
    // Forgets the document without saving it (the next use loads the file).
    void discard();

    // The current section as stored ("Application" for the program's own).
    const QString& section() const { return section_; }
    void setRawSection(const QString& section) { section_ = section; }
    // The section of a script file: "Scripts\" + its folder relative to the
    // catalogue with "\" between the parts + its name without extension.
    QString scriptSection(const QString& scriptFile) const;

    // A copy of the document and the section for a worker thread.
    SettingsSnapshot snapshot();

    // Seams for tests: the writer used by save(), and the catalogue folder
    // that script sections are relative to (empty: the program's).
    void setFileWriter(FileWriter writer) { writer_ = std::move(writer); }
    void setCatalogueFolder(const QString& folder) { catalogue_ = folder; }
    QString catalogueFolder() const;

private:
    void load();
    void startFresh(const QString& file);
    QString moveAside(const QString& file);

    std::unique_ptr<XmlDocument> doc_;
    QString section_;
    FileWriter writer_;
    QString catalogue_;
    bool saveBlocked_ = false;
    bool failureReported_ = false;
};

// The process's settings store.
SettingsStore& settingsStore();

} // namespace codelib
