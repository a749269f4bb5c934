#pragma once
// File-name masks as Windows matches them: "*" any run of characters, "?"
// one character (or none at the end of the name), without regard to case;
// "*.*" matches every name, and a mask ending in "." matches names without an
// extension.

#include <QString>

namespace rtl {

bool hasWildcards(const QString& mask);
bool matchesMask(const QString& name, const QString& mask);

} // namespace rtl
