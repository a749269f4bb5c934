#pragma once
// TUploadManager: the upload plug-ins found at start-up below
// modules/upload/, each described by a TPluginInfo, their 16-pixel icons in
// ImageList, and the title of the progress window. A plug-in's library is
// loaded only while it is read or used; after reading, its object's
// reference is given back and the library unloaded. The list never changes
// after construction, so an index stays valid for the program's life.

#include "platform/rtl/object.h"

#include <QImage>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace vcl {
class TImageList;
}
namespace rtl {
class TWideStrings;
}

namespace host {

Q_DECLARE_LOGGING_CATEGORY(lcUpload)

struct TPluginInfo {
    QString FileName;
    QString Name;
    QString URL;
    QString Version;
    QString Copyright;
    QString Info;
    QString Author;
    QString Exts;
    std::int64_t MaxSize = 0;
    std::int32_t MaxWidth = 0;
    std::int32_t MaxHeight = 0;
    std::int32_t ImageIndex = 0;
    bool SupportImages = false;
    bool SupportAudio = false;
    bool SupportVideo = false;
    bool SupportFiles = false;
    bool SupportDesc = false;
    bool SupportPass = false;
    bool SupportDelete = false;
    bool SupportProxy = false;
    friend bool operator==(const TPluginInfo&, const TPluginInfo&) = default;
};

class TUploadManager : public rtl::TObject {
    KS_RTL_CLASS(TUploadManager, "TUploadManager", rtl::TObject)
public:
    // Lists the plug-ins below uploadFolder (the program's modules/upload/).
    explicit TUploadManager(const QString& uploadFolder);
    // A manager of the given records, as if listed below uploadFolder
    // (nothing is loaded; the icons, when given, make the image list).
    TUploadManager(const QString& uploadFolder, std::vector<TPluginInfo> plugins,
                   const std::vector<QImage>& icons = {});
    ~TUploadManager() override;

    int PluginCount() const noexcept { return static_cast<int>(plugins_.size()); }
    // A copy; for a negative index a record of empty fields (ImageIndex 0);
    // past the end raises EListError "List index out of bounds (%d)".
    TPluginInfo GetPluginInfo(int index) const;

    vcl::TImageList* ImageList() const noexcept { return images_.get(); }
    // The folder the plug-ins were listed below (with a trailing "/").
    const QString& UploadFolder() const noexcept { return folder_; }
    const QString& ProgressCaption() const noexcept { return progressCaption_; }
    void SetProgressCaption(const QString& caption) { progressCaption_ = caption; }

    // Uploads the files through plug-in index with the progress window
    // (uploadfiles.cpp). Each entry of files becomes the plug-in's result
    // (">>ERROR<<" for a file that failed), keeping its object; the list
    // keeps its entries when the run ends before the plug-in is ready.
    // extraInfoes needs an entry per file and comes back as the plug-in left
    // it. True when every file was uploaded and the plug-in finalised. An
    // index outside the list, or a short extraInfoes, raises EListError.
    bool UploadFiles(rtl::TWideStrings& files, QStringList& extraInfoes, int index);
    // One file: on success fileName becomes the result, else it is emptied.
    bool UploadFile(QString& fileName, QString& extraInfo, int index);

    // Lists every *.so below folder, sorted by full path without regard to
    // case, and appends each that loads and passes the checks.
    void LoadUploadPlugins(const QString& folder);
    // Reads one library; false (its reason logged) when it is skipped.
    bool LoadUploadPlugin(const QString& path);

private:
    std::vector<TPluginInfo> plugins_;
    std::unique_ptr<vcl::TImageList> images_;
    QString folder_;
    QString progressCaption_;
};

// The program's manager: made at start-up (module rank UploadManager, before
// any window) from the program's upload folder, freed at clean-up.
TUploadManager* UploadManager();

} // namespace host
