/*
 * Runs one upload behind the modal progress window and copies what the worker thread produced back
 * into the caller's lists. UploadFiles copies the names and objects, builds the dialog and a
 * TUploadThread whose end callback fills a local outcome, and runs the dialog modally. It then
 * waits until the dialog has seen the thread's end before the dialog is freed. The plug-ins' log
 * lines go through logLine, either to the ScriptLog given to SetUploadLog or to the upload logging
 * category. UploadFile wraps one name and one extra-info entry in one-entry lists and calls
 * UploadFiles.
 */
#include "host/uploadfiles.h"

#include "codelib/connectsettings.h"
#include "codelib/product.h"
#include "codelib/trayicon.h"
#include "host/appservices.h"
#include "host/dlguploadprogress.h"
#include "host/scriptlog.h"
#include "host/uploadthread.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/widestringlist.h"
#include "platform/vcl/application.h"
#include "platform/vcl/form.h"

#include <QCoreApplication>
#include <vector>

namespace host {

namespace {

// Shared by every upload and null until SetUploadLog is called; while it is null, logLine writes
// to lcUpload instead.
ScriptLog* g_uploadLog = nullptr;

void logLine(UploadLogKind kind, const QString& text) {
    if (g_uploadLog) {
        // The kind's number (Error 1, Info 2, Warning 3) is passed on unchanged as the log's
        // message type.
        g_uploadLog->AddMessage(static_cast<TMessageType>(static_cast<int>(kind)), text);
        return;
    }
    switch (kind) {
    case UploadLogKind::Error:
        qCWarning(lcUpload).noquote() << "error:" << text;
        break;
    case UploadLogKind::Warning:
        qCWarning(lcUpload).noquote() << "warning:" << text;
        break;
    case UploadLogKind::Info:
        qCInfo(lcUpload).noquote() << text;
        break;
    }
}

// True only when an application and a main form both exist and the form is hidden; with no main
// form the window counts as shown.
bool mainWindowHidden() {
    vcl::TForm* main = vcl::Application ? vcl::Application->MainForm() : nullptr;
    return main && !main->Visible();
}

// Keeps the window until the thread has reported its end when an exception
// leaves the modal run: the thread still uses the window.
void waitForTheEnd(TDlgUploadProgress& dialog) {
    if (dialog.Ended()) return;
    // Cancel asks the thread to stop, and the loop then blocks on events until the end report sets
    // Ended.
    dialog.CancelClick();
    while (!dialog.Ended())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

void SetUploadLog(ScriptLog* log) {
    g_uploadLog = log;
}
ScriptLog* UploadLog() {
    return g_uploadLog;
}

bool TUploadManager::UploadFiles(rtl::TWideStrings& files, QStringList& extraInfoes, int index) {
    if (index < 0 || index >= PluginCount())
        throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    const int count = files.GetCount();
    QStringList names;
    // The objects are kept by position so that each result can later be given the object of the
    // entry it replaced.
    std::vector<rtl::TObject*> objects;
    names.reserve(count);
    objects.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        names << files.Get(i);
        objects.push_back(files.GetObject(i));
    }

    auto dialog = std::make_unique<TDlgUploadProgress>(false);
    // An empty caption is replaced by the default and stays set in the manager.
    if (progressCaption_.isEmpty()) progressCaption_ = QStringLiteral("Выполнение операции...");
    dialog->SetDialogTitle(progressCaption_);
    dialog->SetFileCount(count);
    dialog->OnLog = &logLine;

    UploadOutcome outcome;
    // Only the thread's end callback sets this, and outcome means something only when it is true.
    // The callback captures these locals by reference, so they must outlive the thread's end,
    // which waitForTheEnd ensures.
    bool finished = false;
    // The window outlives the thread's use of it (it waits for the end), so
    // the thread's reference does not own it.
    std::shared_ptr<UploadRunView> view(dialog.get(), [](UploadRunView*) {});
    auto* thread = new TUploadThread(
        plugins_[static_cast<size_t>(index)].FileName, names, extraInfoes,
        uploadProxyText(codelib::ConnectSettings().Snapshot()), view, [&](const UploadOutcome& o) {
            outcome = o;
            finished = true;
        });
    dialog->SetThread(thread);
    bool ok = false;
    try {
        // Any exception from the modal run still waits for the thread's end before it is rethrown.
        ok = dialog->Execute();
    } catch (...) {
        waitForTheEnd(*dialog);
        throw;
    }
    waitForTheEnd(*dialog);
    // Freed only after the wait, because the thread holds a non-owning reference to it.
    dialog.reset();

    if (finished) {
        // The thread sets emptied only once the plug-in has initialised; before that the caller's
        // list keeps its entries. Result i takes the object of source entry i. For example, with 3
        // files and a cancel after the second, the list becomes 2 entries carrying objects 0 and
        // 1.
        if (outcome.emptied) {
            files.BeginUpdate();
            files.Clear();
            for (qsizetype i = 0; i < outcome.files.size(); ++i)
                files.AddObject(outcome.files[i], objects[static_cast<size_t>(i)]);
            files.EndUpdate();
        }
        // Copies only as many entries as both lists hold.
        for (qsizetype i = 0; i < extraInfoes.size() && i < outcome.extraInfoes.size(); ++i)
            extraInfoes[i] = outcome.extraInfoes[i];
    }

    // The tray icon's own balloon: the program sits in the tray.
    if (mainWindowHidden())
        TrayIcon()->ShowBalloonHint(codelib::ProductName + u' ' + codelib::VersionText,
                                    QStringLiteral("Загрузка файлов завершена"), codelib::bikInfo,
                                    10);
    return ok;
}

bool TUploadManager::UploadFile(QString& fileName, QString& extraInfo, int index) {
    rtl::TWideStringList files;
    files.Add(fileName);
    QStringList extra{extraInfo};
    const bool ok = UploadFiles(files, extra, index);
    // On failure, or when the list came back empty, fileName is emptied; value(0) gives an empty
    // text when no entry is left.
    fileName = ok && files.GetCount() > 0 ? files.Get(0) : QString();
    extraInfo = extra.value(0);
    return ok;
}

} // namespace host
