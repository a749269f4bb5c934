// A backend file: the Qt-side probe lets it include Qt Widgets' headers.
#include <QLineEdit>
