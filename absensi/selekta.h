#pragma once
// Selekta, the list-of-values picker: lists the rows of a query on the terminal's
// connection beside a control and reports the chosen row's values by column name.

#include <QDialog>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>

class QTableWidget;

namespace pindalo {

class Selekta : public QObject {
    Q_OBJECT
public:
    explicit Selekta(QObject* parent = nullptr);

    QString ConnectionString;
    QString SQL;

    // Lists the rows beside `anchor` (x, y of -1: just under it) and waits for the choice;
    // AfterListClose follows once.
    void ShowList(QWidget* anchor, float x = -1, float y = -1);
    // Whether the last list closed with a chosen row.
    bool Selected() const { return m_selected; }

    // Tests answer lists here instead of showing them: given the query's column names and
    // rows, the row to choose, or -1 for none.
    using Responder = std::function<int(const QString& sql, const QStringList& columns,
                                        const QList<QStringList>& rows)>;
    static Responder SetResponder(Responder responder);

signals:
    void AfterListClose(QWidget* buddyControl, const QHash<QString, QString>& results);

private:
    bool m_selected = false;
};

} // namespace pindalo
