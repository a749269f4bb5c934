#pragma once
// The upload calls of the manager (TUploadManager::UploadFiles and
// UploadFile, defined in uploadfiles.cpp) and where their log lines go.
//
// One call shows the modal progress window while a TUploadThread runs the
// plug-in; the results reach the caller's list on the user-interface thread
// once the thread has ended. While the program sits in the tray, the end of
// an upload shows the balloon "Загрузка файлов завершена".

#include "host/uploadmanager.h"

namespace host {

class ScriptLog;

// The log the plug-ins' messages go to (the main window's log); nullptr
// sends them to the upload log category.
void SetUploadLog(ScriptLog* log);
ScriptLog* UploadLog();

} // namespace host
