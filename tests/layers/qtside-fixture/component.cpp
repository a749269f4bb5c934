// A component file that reaches past its backend: the Qt-side probe must
// refuse it (tests/layers/CMakeLists.txt).
#include <QLineEdit>
#include <QString>
