#pragma once
// The wide-string replace scripts' StringReplace, ReplaceString and
// ReplaceText run: left to right through the text, the first counted
// occurrence (all with replaceAll) replaced, case ignored on upper-cased
// copies. With wholeWord an occurrence counts only when the character before
// it and the one after it are absent, white space or punctuation, where the
// character before is read from what has been built so far: after a
// replacement it is the last character of the new pattern. An empty old
// pattern changes nothing.

#include <QString>
#include <QStringView>

namespace scriptapi {

QString WideStringReplace(QStringView text, QStringView oldPattern, QStringView newPattern,
                          bool replaceAll, bool ignoreCase, bool wholeWord);

} // namespace scriptapi
