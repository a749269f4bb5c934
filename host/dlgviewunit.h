#pragma once
// TDlgViewUnit ("Просмотр используемых модулей"): the units a file names in
// its "uses" clauses, each row the unit's file name and its folder, files
// open in the editor in blue. The editor opens the rows chosen on OK. The
// word "uses" counts wherever it stands, a comment, a string or another word
// included; names that lead to no file are left out.

#include "host/basicform.h"

#include <QString>
#include <QStringList>

namespace vcl {
class TButton;
}
namespace vtree {
class TVirtualStringTree;
}

namespace host {

class TData;

class TDlgViewUnit : public TBasicForm {
    KS_RTL_CLASS(TDlgViewUnit, "TDlgViewUnit", TBasicForm)
public:
    // A row's record.
    struct TItem {
        QString FileName;
        bool InEditor = false; // the file is open in the editor
    };

    explicit TDlgViewUnit(const TData& data, rtl::TComponent* owner = nullptr);
    ~TDlgViewUnit() override;

    // Loads the rows of fileName (units looked up for scriptFileName),
    // selects the first and shows the dialog modally; true for OK.
    bool Execute(const QString& scriptFileName, const QString& fileName,
                 const QStringList& openFiles);
    // The rows Execute shows: the file's text is read and every unit its
    // "uses" clauses name and FindUnitFile finds is a row, in text order.
    void LoadUnits(const QString& scriptFileName, const QString& fileName,
                   const QStringList& openFiles);
    // The file of every selected row, in list order.
    QStringList SelectedUnits() const;

    // The unit names after each "uses" of the text (letter case ignored),
    // each list running to the next ";" or the end, in text order, as
    // written.
    static QStringList UsedUnitNames(const QString& text);

    vtree::TVirtualStringTree* UnitList() const noexcept { return list_; }
    vcl::TButton* OkButton() const noexcept { return ok_; }
    vcl::TButton* CancelButton() const noexcept { return cancel_; }
    const TItem* Item(int row) const;
    int RowCount() const;

private:
    void updateOk();

    const TData& data_;
    vtree::TVirtualStringTree* list_ = nullptr;
    vcl::TButton* ok_ = nullptr;
    vcl::TButton* cancel_ = nullptr;
};

// Makes the editor's unit view this dialog (TDlgCodeEditor::ViewUnitHook).
void InstallUnitView(const TData& data);

} // namespace host
