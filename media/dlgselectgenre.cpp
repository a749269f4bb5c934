/*
 * Builds the genre dialog in code and ties its parts together. Ticking a standard genre or typing
 * in the memo ticks the matching section's check box. OKClick keeps the dialog open until
 * GetSelectedGenres yields at least one genre, and Execute merges the typed genres into the list
 * file only after OK. LoadStdGenres must run first, because it fills the check list and sets the
 * read and write paths that MergeCustomGenres relies on.
 */
#include "media/dlgselectgenre.h"

#include "codelib/fileroutines.h"
#include "codelib/msgbox.h"
#include "codelib/pathnames.h"
#include "codelib/product.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/textfile.h"
#include "platform/rtl/widestringlist.h"
#include "platform/vcl/button.h"
#include "platform/vcl/checkbox.h"
#include "platform/vcl/checklistbox.h"
#include "platform/vcl/margins.h"
#include "platform/vcl/memo.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/screen.h"
#include "platform/win/messagebox.h"

#include <QFileInfo>

namespace media {

namespace {

// Blanks and control characters off both ends, as the platform's Trim.
QString trimmed(const QString& s) {
    // Example: "  Rock\t" gives b 2 and e 6, hence "Rock"; an all-blank line drives b up to e and
    // yields an empty string.
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b].unicode() <= 32)
        ++b;
    while (e > b && s[e - 1].unicode() <= 32)
        --e;
    return s.mid(b, e - b);
}

} // namespace

TDlgSelectGenre::TDlgSelectGenre(bool Embedded) : host::TBasicDialog(Embedded) {
    using namespace vcl;
    // Only the stand-alone dialog gets the dialog border style.
    if (!Embedded) SetBorderStyle(TBorderStyle::bsDialog);
    SetClientWidth(300);
    SetClientHeight(400);
    SetDialogTitle(QStringLiteral("Выберите и/или введите необходимые жанры"));
    // OK closes only through OKClick, which refuses an empty selection.
    OkButton()->SetModalResult(mrNone);
    OkButton()->SetOnClick(rtl::TNotifyEvent([this](rtl::TObject* s) { OKClick(s); }));

    // The section check boxes are kept out of the tab order.
    auto checkBox = [this](const QString& caption, TAlign align, int top) {
        auto* box = new TCheckBox(this);
        box->SetParent(this);
        box->SetCaption(caption);
        box->SetBounds(0, top, ClientWidth(), 30);
        box->SetTabStop(false);
        box->SetAlign(align);
        return box;
    };
    auto panel = [this](TAlign align, int top, int height) {
        auto* p = new TPanel(this);
        p->SetParent(this);
        p->SetBevelOuter(TBevelCut::bvNone);
        p->SetCaption(QString());
        p->SetBounds(0, top, ClientWidth(), height);
        // The 15-pixel left margin indents each panel under its check box.
        p->Margins()->SetBounds(15, 0, 0, 0);
        p->SetAlignWithMargins(true);
        p->SetAlign(align);
        return p;
    };
    useStdGenres_ = checkBox(QStringLiteral("Выбрать из списка"), TAlign::alTop, 0);
    // Bottom parts: the lowest first.
    panelCustomGenres_ = panel(TAlign::alBottom, ClientHeight() - 80, 80);
    useCustomGenres_ = checkBox(QStringLiteral("Ввести самостоятельно (по одному на строку)"),
                                TAlign::alBottom, ClientHeight() - 110);
    // Created last, the client-aligned panel fills the space between the top check box and the
    // bottom parts.
    panelStdGenres_ = panel(TAlign::alClient, 30, 200);

    stdGenres_ = new TCheckListBox(this);
    stdGenres_->SetParent(panelStdGenres_);
    stdGenres_->SetItemHeight(18);
    stdGenres_->SetAlign(TAlign::alClient);
    stdGenres_->SetOnClickCheck(
        rtl::TNotifyEvent([this](rtl::TObject* s) { StdGenresClickCheck(s); }));

    // Ticking this box also ticks UseCustomGenres, through the same handler as the memo.
    appendStdGenres_ = new TCheckBox(this);
    appendStdGenres_->SetParent(panelCustomGenres_);
    appendStdGenres_->SetCaption(QStringLiteral("Запомнить введённые жанры как стандартные"));
    appendStdGenres_->SetBounds(0, 50, panelCustomGenres_->Width(), 30);
    appendStdGenres_->SetAlign(TAlign::alBottom);
    appendStdGenres_->SetOnClick(
        rtl::TNotifyEvent([this](rtl::TObject* s) { CustomGenresChange(s); }));

    customGenres_ = new TMemo(this);
    customGenres_->SetParent(panelCustomGenres_);
    customGenres_->SetScrollBars(TScrollStyle::ssVertical);
    customGenres_->SetAlign(TAlign::alClient);
    customGenres_->SetOnChange(
        rtl::TNotifyEvent([this](rtl::TObject* s) { CustomGenresChange(s); }));
}

TDlgSelectGenre::~TDlgSelectGenre() = default;

QString TDlgSelectGenre::UserTemplatesPath() {
    const QString store = codelib::GetStorePath();
    // An empty store path means there is no per-user folder; LoadStdGenres then leaves the write
    // path empty and reads the program's copy.
    return store.isEmpty() ? QString() : store + QStringLiteral("templates/");
}

QString TDlgSelectGenre::ProgramTemplatesPath() {
    return codelib::TemplatesPath();
}

void TDlgSelectGenre::LoadStdGenres(const QString& FileName) {
    const QString name = rtl::toNativeSeparators(FileName);
    const QString folder = codelib::ExtractFilePath(name);
    QString read;
    QString write;
    // Example: an existing "/data/genres.txt" is read and written in place. If it is missing, it
    // falls to the bare-name branch, where its slash gets it refused.
    if (!folder.isEmpty() && codelib::FileExists(name) && codelib::DirExists(folder)) {
        read = write = name;
    } else {
        if (name.contains(u'/') || name == QLatin1String("..") || name == QLatin1String(".") ||
            name.isEmpty())
            throw rtl::EFOpenError(
                QStringLiteral("Cannot open file \"%1\". The name must not leave the templates "
                               "folder")
                    .arg(FileName));
        // Example: "genres.txt" with a per-user folder writes to that folder's templates copy. It
        // reads that same file when it exists, else the program's copy, so the first merge creates
        // the user copy.
        const QString user = UserTemplatesPath();
        write = user.isEmpty() ? QString() : user + name;
        read =
            !write.isEmpty() && codelib::FileExists(write) ? write : ProgramTemplatesPath() + name;
    }
    // The fields change only after the load succeeds, so a failing load keeps the previous paths.
    stdGenres_->Items()->LoadFromFile(read);
    genreFile_ = read;
    writeFile_ = write;
}

rtl::TWideStringList* TDlgSelectGenre::GetSelectedGenres() const {
    auto* list = new rtl::TWideStringList;
    // Each part counts only while its check box is ticked, so unticking a section drops its genres
    // without clearing them.
    if (useStdGenres_->Checked())
        for (int i = 0; i < stdGenres_->Items()->Count(); ++i)
            if (stdGenres_->Checked(i)) list->Add(stdGenres_->Items()->Get(i));
    if (useCustomGenres_->Checked())
        for (int i = 0; i < customGenres_->Lines()->Count(); ++i) {
            const QString genre = trimmed(customGenres_->Lines()->Get(i));
            if (!genre.isEmpty()) list->Add(genre);
        }
    return list;
}

void TDlgSelectGenre::MergeCustomGenres() {
    // With merging off or an empty memo, the file is not touched.
    if (!appendStdGenres_->Checked() || customGenres_->Lines()->Count() < 1) return;
    if (writeFile_.isEmpty())
        throw rtl::EFCreateError(
            QStringLiteral("Cannot create file \"%1\". There is no folder for user data")
                .arg(genreFile_));
    // With case-insensitive sorting and duplicates ignored, and the standard genres added first, a
    // typed "rock" after a standard "Rock" is dropped and the standard spelling stays.
    rtl::TWideStringList merged;
    merged.SetCaseSensitive(false);
    merged.SetDuplicates(rtl::TDuplicates::dupIgnore);
    merged.SetSorted(true);
    for (int i = 0; i < stdGenres_->Items()->Count(); ++i)
        merged.Add(stdGenres_->Items()->Get(i));
    // Typed lines join as typed; only those blank after trimming go.
    for (int i = 0; i < customGenres_->Lines()->Count(); ++i)
        merged.Add(customGenres_->Lines()->Get(i));
    // Runs backwards so that deleting a row does not shift the rows still to be checked.
    for (int i = merged.Count() - 1; i >= 0; --i)
        if (trimmed(merged.Get(i)).isEmpty()) merged.Delete(i);
    // The folder is created only when writing a user copy that differs from the file read, since
    // this may be the first file written there.
    if (writeFile_ != genreFile_) codelib::ForceDirectories(codelib::ExtractFilePath(writeFile_));
    // A durable write: a temporary beside the file, renamed over it, so a
    // failure leaves the old list whole.
    merged.SaveToFile(writeFile_);
}

bool TDlgSelectGenre::Execute() {
    SetPopupParent(vcl::Screen ? vcl::Screen->ActiveForm() : nullptr);
    const bool ok = ShowModal() == vcl::mrOk;
    // The merge runs after the dialog has closed, and its exceptions reach Execute's caller.
    if (ok) MergeCustomGenres();
    return ok;
}

void TDlgSelectGenre::OKClick(rtl::TObject*) {
    // The list is built only to be counted, and it is freed on both returns.
    std::unique_ptr<rtl::TWideStringList> genres(GetSelectedGenres());
    if (genres->Count() == 0) {
        codelib::MsgBox(QStringLiteral("Выберите/введите хотя бы один жанр"),
                        win::MB_ICONINFORMATION, QStringLiteral("Ошибка"));
        return;
    }
    // Setting the modal result is what closes the dialog; in the empty case it stays none and the
    // dialog stays open.
    SetModalResult(vcl::mrOk);
}

void TDlgSelectGenre::StdGenresClickCheck(rtl::TObject*) {
    // A tick in the list makes its section count without the user also ticking UseStdGenres.
    useStdGenres_->SetChecked(true);
}

void TDlgSelectGenre::CustomGenresChange(rtl::TObject*) {
    useCustomGenres_->SetChecked(true);
}

} // namespace media
