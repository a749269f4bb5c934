#pragma once
// Lets GoogleTest print QString values in failure messages (as UTF-8).

#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
