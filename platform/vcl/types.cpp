/*
 * Sorts modal results into positive, negative and abort answers, folds the three "to all" answers
 * back to single ones, and splits a hint at its first "|" into its short and long parts.
 */
#include "platform/vcl/types.h"

namespace vcl {

bool IsPositiveResult(TModalResult r) {
    return r == mrOk || r == mrYes || r == mrAll || r == mrYesToAll;
}
bool IsNegativeResult(TModalResult r) {
    return r == mrNo || r == mrNoToAll;
}
bool IsAbortResult(TModalResult r) {
    return r == mrCancel || r == mrAbort;
}
bool IsAnAllResult(TModalResult r) {
    return r == mrAll || r == mrNoToAll || r == mrYesToAll;
}
TModalResult StripAllFromResult(TModalResult r) {
    switch (r) {
    case mrAll:
        return mrOk;
    case mrNoToAll:
        return mrNo;
    case mrYesToAll:
        return mrYes;
    default:
        return r;
    }
}

QString GetShortHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.left(bar);
}

QString GetLongHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(u'|');
    // Only the first "|" splits, so "Open|Opens a file|x" yields the long hint "Opens a file|x".
    return bar < 0 ? hint : hint.mid(bar + 1);
}

} // namespace vcl
