#pragma once
// The file and folder dialogs shown with QFileDialog in its own (non-native)
// form, so they look and behave the same on every desktop. Their texts come
// from Qt's translations, which the application loads at start-up.

#include "platform/win/filedialog.h"

#include <functional>

class QWidget;

namespace win {

class FileDialogQt : public FileDialogService {
public:
    // Turns an owner id into its widget; the visual layer, which gives out
    // the ids, supplies it. Without one (or for an id it does not know) the
    // dialog belongs to the application's active window, if any.
    using OwnerResolver = std::function<QWidget*(quintptr)>;
    explicit FileDialogQt(OwnerResolver resolver = {}) : resolver_(std::move(resolver)) {}

    FileDialogAnswer runFileDialog(const FileDialogRequest& request) override;
    FolderDialogAnswer runFolderDialog(const FolderDialogRequest& request) override;

    // Titles used when the caller gives none, as the system dialogs read.
    static QString defaultOpenTitle() { return QStringLiteral("Открыть"); }
    static QString defaultSaveTitle() { return QStringLiteral("Сохранить как"); }
    static QString defaultFolderTitle() { return QStringLiteral("Обзор папок"); }

    // True when path is root or lies below it (both absolute).
    static bool isUnder(const QString& path, const QString& root);

private:
    QWidget* owner(quintptr id) const;

    OwnerResolver resolver_;
};

} // namespace win
