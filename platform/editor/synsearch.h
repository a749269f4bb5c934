#pragma once
// The edit control's text search: one occurrence of a needle in a text,
// forwards or backwards from a start offset, inside a range, with or without
// regard to letter case, whole words only or anywhere. Offsets are UTF-16
// positions in the text. A word character is a letter, a digit or "_".

#include "platform/rtl/object.h"

#include <QStringView>

namespace editor {

enum class TSynSearchOption : std::uint8_t {
    ssoMatchCase,
    ssoWholeWord,
    ssoBackwards,
    ssoEntireScope, // from the scope's start (backwards: its end), not the caret
    ssoSelectedOnly,
    ssoReplace,
    ssoReplaceAll,
    ssoPrompt, // ask before each replacement
};
using TSynSearchOptions = rtl::TSet<TSynSearchOption>;

// What the prompt answers for one hit.
enum class TSynReplaceAction : std::uint8_t { raCancel, raSkip, raReplace, raReplaceAll };

struct SearchRange {
    qsizetype from = 0; // inclusive
    qsizetype to = 0;   // exclusive
};

// The first occurrence starting at or after start (forwards) or the last one
// ending at or before start (backwards), wholly inside range; -1 when none or
// when the needle is empty.
qsizetype findText(QStringView text, QStringView needle, qsizetype start, SearchRange range,
                   bool backwards, bool matchCase, bool wholeWord);

bool isWordChar(QChar c);

} // namespace editor
