/*
 * Runs a query, copies its rows to text, has one of them chosen and emits that row as a hash from
 * column name to text. The choice comes from the responder when one is set, otherwise from a modal
 * list, and both answer with a row index or -1. SQL has to be set before ShowList is called.
 */
#include "selekta.h"

#include "ado/recordset.h"
#include "common.h"
#include "fields.h"

#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pindalo {

namespace {

// Built at its first use and shared by every Selekta object, so a responder set once answers all
// their lists.
Selekta::Responder& responder()
{
    static Selekta::Responder current;
    return current;
}

int pickRow(QWidget* anchor, const QStringList& columns, const QList<QStringList>& rows)
{
    QDialog list(anchor ? anchor->window() : nullptr);
    list.setObjectName(QStringLiteral("SelektaList"));
    list.setWindowTitle(QStringLiteral("Pilih"));
    auto* layout = new QVBoxLayout(&list);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* table = new QTableWidget(int(rows.size()), int(columns.size()), &list);
    table->setHorizontalHeaderLabels(columns);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns.size(); ++c)
            table->setItem(r, c, new QTableWidgetItem(rows[r].value(c)));
    table->resizeColumnsToContents();
    if (!rows.isEmpty())
        table->selectRow(0);
    layout->addWidget(table);
    int chosen = -1;
    QObject::connect(table, &QTableWidget::cellDoubleClicked, &list, [&](int row, int) {
        chosen = row;
        list.accept();
    });
    QObject::connect(table, &QTableWidget::itemActivated, &list, [&](QTableWidgetItem* item) {
        chosen = item->row();
        list.accept();
    });
    list.resize(420, 300);
    if (anchor)
        list.move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    if (list.exec() != QDialog::Accepted)
        return -1;
    if (chosen < 0 && table->currentRow() >= 0)
        chosen = table->currentRow();
    return chosen;
}

} // namespace

Selekta::Selekta(QObject* parent) : QObject(parent) {}

// Hands back the responder it replaces, so a caller can restore it; setting an empty one brings
// the dialog back.
Selekta::Responder Selekta::SetResponder(Responder r)
{
    Responder before = std::move(responder());
    responder() = std::move(r);
    return before;
}

void Selekta::ShowList(QWidget* anchor, float, float)
{
    QStringList columns;
    QList<QStringList> rows;
    ado::Recordset rs;
    rs.Open(SQL, Db(), ado::adOpenStatic, ado::adLockReadOnly);
    for (int c = 0; c < rs.Fields().Count(); ++c)
        columns << rs.Fields().Item(c).Name();
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList row;
        for (int c = 0; c < columns.size(); ++c)
            row << FieldText(rs[c].Value());
        rows << row;
    }
    // The rows are text copies by now, so the recordset need not stay open while the user decides.
    rs.Close();
    const int chosen = responder() ? responder()(SQL, columns, rows) : pickRow(anchor, columns, rows);
    QHash<QString, QString> results;
    // An index outside the rows counts as no choice: with 3 rows, both -1 and 3 leave the hash
    // empty.
    m_selected = chosen >= 0 && chosen < rows.size();
    if (m_selected)
        for (int c = 0; c < columns.size(); ++c)
            results.insert(columns[c], rows[chosen][c]);
    // Emitted without a choice too, and after m_selected is set, so a slot can already ask
    // Selected().
    emit AfterListClose(anchor, results);
}

} // namespace pindalo
