/*
 * Builds a non-modal Properties window for one or more existing paths. Each path is made absolute,
 * then a recursive lstat walk over all of them fills a single Totals. After that, the window shows
 * either a detailed form for one item or a summary for several. Helper functions format the size,
 * times and permission letters, and every value is a selectable, wrapping label. The window
 * deletes itself when closed and is returned already shown.
 */
#include "platform/win/shellproperties.h"

#include "platform/win/gui.h"
#include "platform/win/paths.h"
#include "platform/win/shellinfo.h"

#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace win {

namespace {

// A folder's contents are counted up to this many entries (a huge tree
// must not keep the window from showing).
constexpr int kCountLimit = 100000;

// Collects the byte total of non-folder entries, the number of files and folders including the
// starting ones, and whether the walk stopped at kCountLimit.
struct Totals {
    qint64 bytes = 0;
    int files = 0;
    int folders = 0;
    bool cut = false;
};

// Adds path and, for a folder, everything below it; links count as
// themselves and are never followed.
void count(const QString& path, Totals& t) {
    struct stat st;
    // The check runs before each entry, so at most kCountLimit entries are counted. Every later
    // entry is skipped, and cut turns the shown size into a lower bound.
    if (t.files + t.folders >= kCountLimit) {
        t.cut = true;
        return;
    }
    // An entry that cannot be stat'ed is skipped silently and adds nothing.
    if (::lstat(encodePath(path).constData(), &st) != 0) return;
    if (!S_ISDIR(st.st_mode)) {
        ++t.files;
        // Because lstat reports a link as itself, a link to a folder lands here as a zero-byte
        // file and is never descended.
        t.bytes += S_ISLNK(st.st_mode) ? 0 : st.st_size;
        return;
    }
    ++t.folders;
    // Hidden and system entries are included so the totals cover everything. A folder that cannot
    // be read yields no names and counts as empty.
    const QStringList names =
        QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& n : names)
        count(path + u'/' + n, t);
}

QString sizeText(const Totals& t) {
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    // Below 1024 bytes only the exact count is shown. From 1024 up, a size rounded to one decimal
    // comes first, with the exact count in parentheses after it.
    QString s = QStringLiteral("%1 байт").arg(ru.toString(t.bytes));
    if (t.bytes >= 1024)
        s = ru.formattedDataSize(t.bytes, 1, QLocale::DataSizeTraditionalFormat) +
            QStringLiteral(" (") + s + u')';
    return t.cut ? QStringLiteral("более ") + s : s;
}

QString timeText(const QDateTime& t) {
    return t.isValid() ? t.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))
                       : QString();
}

QString permissionsText(const QFileInfo& fi) {
    // Nine bits in owner, group and other order give a string such as "rwxr-x---", with "-" for
    // each bit that is clear.
    static const struct {
        QFileDevice::Permission bit;
        char letter;
    } kBits[] = {
        {QFileDevice::ReadOwner, 'r'}, {QFileDevice::WriteOwner, 'w'}, {QFileDevice::ExeOwner, 'x'},
        {QFileDevice::ReadGroup, 'r'}, {QFileDevice::WriteGroup, 'w'}, {QFileDevice::ExeGroup, 'x'},
        {QFileDevice::ReadOther, 'r'}, {QFileDevice::WriteOther, 'w'}, {QFileDevice::ExeOther, 'x'},
    };
    const QFileDevice::Permissions p = fi.permissions();
    QString s;
    for (const auto& b : kBits)
        s += p.testFlag(b.bit) ? QChar::fromLatin1(b.letter) : u'-';
    return s;
}

QLabel* value(const QString& text) {
    auto* l = new QLabel(text);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setWordWrap(true);
    return l;
}

} // namespace

QDialog* showFileProperties(const QStringList& paths) {
    if (!haveWidgets() || paths.isEmpty()) return nullptr;
    QStringList items;
    for (const QString& p : paths) {
        const QFileInfo fi(toPosix(p));
        // A dangling link still counts as present, because isSymLink is true for it. A single
        // missing path cancels the whole window.
        if (!fi.exists() && !fi.isSymLink()) return nullptr;
        items << fi.absoluteFilePath();
    }
    auto* dialog = new QDialog;
    dialog->setObjectName(QString::fromLatin1(kPropertiesObjectName));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* form = new QFormLayout;
    Totals totals;
    for (const QString& p : items)
        count(p, totals);
    if (items.size() == 1) {
        const QFileInfo fi(items.front());
        // The root has an empty fileName, so "/" is shown instead.
        const QString name = fi.fileName().isEmpty() ? QStringLiteral("/") : fi.fileName();
        dialog->setWindowTitle(QStringLiteral("Свойства: ") + name);
        ShellFileInfo info;
        shellFileInfo(items.front(), fi.isDir() ? 0x10u : 0x80u, SHGFI_TYPENAME, info);
        form->addRow(QStringLiteral("Имя:"), value(name));
        form->addRow(QStringLiteral("Тип:"),
                     value(fi.isDir() ? QStringLiteral("Папка") : info.typeName));
        form->addRow(QStringLiteral("Расположение:"), value(fi.absolutePath()));
        if (fi.isSymLink()) form->addRow(QStringLiteral("Ссылка на:"), value(fi.symLinkTarget()));
        form->addRow(QStringLiteral("Размер:"), value(sizeText(totals)));
        // The walk counted the folder itself, hence the -1; a folder holding one subfolder has
        // folders = 2 and shows 1. A link to a folder is excluded because the walk counted it as a
        // file.
        if (fi.isDir() && !fi.isSymLink())
            form->addRow(QStringLiteral("Содержит:"), value(QStringLiteral("файлов: %1, папок: %2")
                                                                .arg(totals.files)
                                                                .arg(totals.folders - 1)));
        form->addRow(QStringLiteral("Изменён:"), value(timeText(fi.lastModified())));
        form->addRow(QStringLiteral("Открыт:"), value(timeText(fi.lastRead())));
        // The "." filter drops the empty strings, so the result is empty, one attribute, or both
        // joined by a comma.
        form->addRow(
            QStringLiteral("Атрибуты:"),
            value(QStringList{fi.isWritable() ? QString() : QStringLiteral("только чтение"),
                              fi.isHidden() ? QStringLiteral("скрытый") : QString()}
                      .filter(QRegularExpression(QStringLiteral(".")))
                      .join(QStringLiteral(", "))));
        form->addRow(QStringLiteral("Владелец:"), value(fi.owner() + u':' + fi.group()));
        form->addRow(QStringLiteral("Права:"), value(permissionsText(fi)));
    } else {
        dialog->setWindowTitle(QStringLiteral("Свойства: несколько объектов"));
        const QString folder = QFileInfo(items.front()).absolutePath();
        bool sameFolder = true;
        // The common location is shown only when every item shares the first item's parent folder.
        for (const QString& p : items)
            sameFolder = sameFolder && QFileInfo(p).absolutePath() == folder;
        form->addRow(QStringLiteral("Объектов:"), value(QString::number(items.size())));
        form->addRow(QStringLiteral("Расположение:"),
                     value(sameFolder ? folder : QStringLiteral("разные папки")));
        form->addRow(QStringLiteral("Размер:"), value(sizeText(totals)));
    }
    auto* buttons = new QDialogButtonBox;
    QPushButton* close =
        buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
    // Closing the window through this button also deletes it, because of WA_DeleteOnClose.
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::close);
    // Installing the layout on the dialog reparents the form's labels and the buttons to it, so
    // deleting the dialog frees them.
    auto* box = new QVBoxLayout(dialog);
    box->addLayout(form);
    box->addWidget(buttons);
    dialog->show();
    return dialog;
}

} // namespace win
