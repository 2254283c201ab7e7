/*
 * Reads query rows from the program's shared connection into a list control or a modal pick
 * dialog, and maps month names to numbers. The two query functions differ on failure: the filler
 * reports the error and returns, while the picker lets it reach the caller. The picker copies the
 * rows into the dialog and closes the record set before it waits for the user.
 */
#include "kit/pick/picklist.h"

#include "Connect.h"
#include "ado/recordset.h"
#include "kit/pick/frmPilihan.h"
#include "kit/base/connection.h"
#include "kit/base/errors.h"
#include "ui/msgbox.h"

#include <QComboBox>
#include <QListWidget>
#include <memory>

using variant::Variant;

namespace {

// The shared connection, borrowed from the program's Connect object.
ado::Connection& SharedConnection()
{
    if (!gConnect)
        throw variant::VbError::make(91);
    return *gConnect->ConnnectionObject();
}

QString TextOf(const Variant& value)
{
    return value.isNull() ? QString() : value.toString();
}

// The query's rows, read through a keyset, read-only record set.
void OpenQuery(ado::Recordset& rs, const QString& SQL)
{
    // Both callers loop up to RecordCount(), which an ADO keyset cursor can give; a forward-only
    // one reports -1.
    rs.Open(SQL, SharedConnection(), ado::adOpenKeyset, ado::adLockReadOnly, -1);
}

// The control's type is tested per item, so an unsupported control raises its error only once
// there is a row to add.
void AddItem(QWidget* ListControl, const QString& text)
{
    if (auto* combo = qobject_cast<QComboBox*>(ListControl))
        combo->addItem(text);
    else if (auto* list = qobject_cast<QListWidget*>(ListControl))
        list->addItem(text);
    else
        throw variant::VbError::make(variant::ErrObjectDoesntSupport);
}

} // namespace

void FillList(QWidget* ListControl, const QString& SQL)
{
    try {
        ado::Recordset rs;
        OpenQuery(rs, SQL);
        const long n = rs.RecordCount();
        for (long i = 0; i < n; ++i) {
            AddItem(ListControl, TextOf(rs[0].Value()));
            rs.MoveNext();
        }
        rs.Close();
    } catch (const std::exception&) {
        ReportDatabaseError(QStringLiteral("Lumora"));
    }
}

QString PickFromList(const QString& SQL, const QString& what)
{
    ado::Recordset rs;
    OpenQuery(rs, SQL);
    if (rs.Eof()) {
        rs.Close();
        // Nothing to pick is said, not passed over in silence.
        ui::MsgBox(what.isEmpty() ? QStringLiteral("Daftar pilihan masih kosong: belum ada yang bisa dipilih.")
                                  : QStringLiteral("Belum ada %1 yang bisa dipilih: daftarnya masih kosong.").arg(what),
                   ui::vbExclamation);
        return QString();
    }
    // A dialog of its own for every pick: it starts empty, also after a pick that failed.
    auto dialog = std::make_unique<frmPilihan>();
    dialog->Ask(what);
    QListWidget* List1 = dialog->List1;
    const long n = rs.RecordCount();
    const int columns = rs.Fields().Count();
    for (long i = 0; i < n; ++i) {
        QString line;
        if (columns == 1) {
            line = TextOf(rs[0].Value());
        } else {
            // Two columns holding 7 and Gudang become "7/Gudang/", closing slash included; a Null
            // second column gives "7//".
            for (int c = 0; c < columns; ++c)
                line += TextOf(rs[c].Value()) + QLatin1Char('/');
        }
        List1->addItem(line);
        rs.MoveNext();
    }
    rs.Close();
    // With the first row current, Enter alone picks it.
    if (List1->count() > 0)
        List1->setCurrentRow(0);
    dialog->exec();
    QString result;
    // A picked line that is itself empty returns the same text as a cancel.
    if (!dialog->Cancelled() && List1->count() > 0 && List1->currentRow() >= 0)
        result = List1->item(List1->currentRow())->text();
    return result;
}

namespace {
const char* const MonthNames[12] = {"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                                    "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};
} // namespace

QString MonthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromLatin1(MonthNames[month - 1]) : QString();
}

void FillMonths(QComboBox* box)
{
    for (const char* month : MonthNames)
        box->addItem(QString::fromLatin1(month));
}

// findText() gives -1 for no match, so adding 1 yields 0; "maret" is found at index 2 and gives 3.
// This holds only for a box whose entries start with the twelve names from FillMonths().
int PickedMonth(const QComboBox* box)
{
    return box->findText(box->currentText().trimmed(), Qt::MatchFixedString) + 1;
}
