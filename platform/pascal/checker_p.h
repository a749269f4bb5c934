#pragma once
// Helpers shared by the checker's expression files (checker_*.cpp).

#include "platform/pascal/checker.h"

#include <cstdint>

namespace pascal {

inline bool isIntT(const Type* t) {
    return t->kind == TK::Integer;
}
inline bool isStrLike(const Type* t) {
    return t->kind == TK::AStr || t->kind == TK::WStr || t->kind == TK::PChar ||
           t->kind == TK::Char || t->kind == TK::WChar;
}
inline bool isWideLike(const Type* t) {
    return t->kind == TK::WStr || t->kind == TK::WChar;
}
inline bool isCurr(const Type* t) {
    return t->kind == TK::Float && t->fk == FK::Currency;
}

// v as a value of the ordinal size o (wrapping).
int64_t wrapTo(int64_t v, Ord o);
// Whether every value of the ordinal type `from` is held unchanged by `to`.
bool ordFits(const Type* from, const Type* to);

} // namespace pascal
