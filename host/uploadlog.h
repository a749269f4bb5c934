#pragma once
// The log text of an upload plug-in: lines separated by CR LF, each
// "Error=...", "Info=..." or "Warning=..." (the word in any case) a message
// of that kind; every other line, an empty one included, is skipped.

#include <QString>
#include <QStringView>
#include <vector>

namespace host {

enum class UploadLogKind { Error = 1, Info = 2, Warning = 3 };

struct UploadLogLine {
    UploadLogKind kind;
    QString text;
    friend bool operator==(const UploadLogLine&, const UploadLogLine&) = default;
};

std::vector<UploadLogLine> parseUploadLog(QStringView log);

} // namespace host
