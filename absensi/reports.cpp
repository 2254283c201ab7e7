/*
 * Builds four attendance reports as lines of fixed-width text, writes them to PRINT.TXT and opens
 * that file in a viewer. Each report reads employees and cards with separate queries and joins
 * them in memory by NIP, so an employee without cards still gets a row or block. The rest leans on
 * the order readCards gives: by NIP, then day, then the card that stands for the day first. Filter
 * values travel as query parameters, while the sort key becomes SQL text and passes through
 * SafeSortKey. The reports share one output file, so a new one replaces the last.
 */
#include "reports.h"

#include "cardrule.h"
#include "common.h"
#include "fields.h"
#include "lookups.h"
#include "programfolder.h"
#include "ui/launch.h"
#include "ui/msgbox.h"

#include <QFile>
#include <algorithm>
#include <QLocale>

namespace pindalo {

namespace {

// Stands for "no filter" wherever a department, division or NIP is expected. The comparison is
// exact, so an empty text is not "all": it filters for an empty value.
const QString kAll = QStringLiteral("<ALL>");

struct Employee {
    QString nip, nama, dept, divisi;
};

// One card joined with its detail row. Not every query selects all these columns: the daily report
// leaves out Tanggal, the summary the times.
struct Card {
    QString tcid, nip;
    QDate tanggal;
    QDateTime timeIn, timeOut;
    QString status, keterangan;
};

// The employees of a query (NIP, Nama, Dept, Divisi in that order).
std::vector<Employee> readEmployees(const QString& sql, const Params& params)
{
    std::vector<Employee> list;
    ado::Recordset rs;
    rs.Open(sql, Db(), ado::adOpenStatic, ado::adLockReadOnly, -1, params);
    for (; !rs.Eof(); rs.MoveNext())
        list.push_back({FieldText(rs[0].Value()), FieldText(rs[1].Value()), FieldText(rs[2].Value()),
                        FieldText(rs[3].Value())});
    rs.Close();
    return list;
}

// Must ignore case just as the sort in readCards does, since the summary finds the cards of one
// employee by comparing neighbours.
bool sameNip(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Cards with the columns TCID, NIP, Tanggal, TimeIN, TimeOUT, Status, Keterangan (those
// present), by employee and day, each employee's cards of a day in the card rule's order
// (the main sheet's first): the first stands for the day and is counted for it.
std::vector<Card> readCards(const QString& sql, const Params& params)
{
    std::vector<Card> list;
    ado::Recordset rs;
    rs.Open(sql, Db(), ado::adOpenStatic, ado::adLockReadOnly, -1, params);
    ado::Fields& f = rs.Fields();
    QStringList names;
    // Lower-cased because the names looked up below are written in lower case; the spelling in the
    // SELECT then does not matter.
    for (int i = 0; i < f.Count(); ++i)
        names << f.Item(i).Name().toLower();
    // Finds a column by name, so the queries may list their columns in any order. A column the
    // query lacks reads as Null instead of raising an error.
    const auto value = [&](const char* name) {
        const int i = int(names.indexOf(QString::fromLatin1(name)));
        return i < 0 ? Variant::null() : rs[i].Value();
    };
    for (; !rs.Eof(); rs.MoveNext()) {
        Card c;
        c.tcid = FieldText(value("tcid"));
        c.nip = FieldText(value("nip"));
        c.tanggal = FieldDateTime(value("tanggal")).date();
        c.timeIn = FieldDateTime(value("timein"));
        c.timeOut = FieldDateTime(value("timeout"));
        c.status = FieldText(value("status"));
        c.keterangan = FieldText(value("keterangan"));
        list.push_back(c);
    }
    rs.Close();
    // The sort is stable, so cards the rule cannot tell apart keep the order of the query. In the
    // daily report the dates do not differ, as Tanggal is not selected, and the order comes from
    // NIP and the card rule alone.
    std::stable_sort(list.begin(), list.end(), [](const Card& a, const Card& b) {
        if (const int byNip = a.nip.compare(b.nip, Qt::CaseInsensitive); byNip != 0)
            return byNip < 0;
        if (a.tanggal != b.tanggal)
            return a.tanggal < b.tanggal;
        return cardrule::ComesFirstInDay(a.tcid, a.nip, b.tcid, b.nip);
    });
    return list;
}

// The employee query of the reports filtered by department and division.
QString employeeQuery(const QString& dept, const QString& divisi, const QString& sortKey, Params* params)
{
    QString sql = QStringLiteral("SELECT NIP, Nama, Dept, Divisi FROM Employee ");
    if (dept != kAll) {
        sql += QStringLiteral(" WHERE Dept=?");
        params->push_back(Variant(dept));
    }
    if (divisi != kAll) {
        // The text built so far tells whether the department already opened the WHERE clause. With
        // both filters the result is "WHERE Dept=? AND Divisi=?"; with the division alone it is
        // "WHERE Divisi=?". The parameters are pushed in that same order, which the positional
        // placeholders need.
        sql += sql.contains(QStringLiteral(" WHERE ")) ? QStringLiteral(" AND Divisi=?") : QStringLiteral(" WHERE Divisi=?");
        params->push_back(Variant(divisi));
    }
    // A column list after ORDER BY cannot be passed as a parameter, so the key is joined into the
    // text, and only after SafeSortKey has limited it to known values.
    return sql + QStringLiteral(" ORDER BY ") + SafeSortKey(sortKey);
}

// The cards of a range joined with their employees, filtered by department and division.
QString divisionCardQuery(const QString& columns, const QString& dept, const QString& divisi, Params* params)
{
    // The BETWEEN placeholders come first, so the caller must have put the two dates into params
    // before the call; department and division are appended behind them.
    QString sql = QStringLiteral("SELECT ") + columns
        + QStringLiteral(" FROM (TimeCardHeader a INNER JOIN TimeCardDetail b ON a.TCID=b.TCID) "
                         "INNER JOIN Employee c ON a.NIP=c.NIP WHERE b.Tanggal BETWEEN ? AND ?");
    if (dept != kAll) {
        sql += QStringLiteral(" AND c.Dept=?");
        params->push_back(Variant(dept));
    }
    if (divisi != kAll) {
        sql += QStringLiteral(" AND c.Divisi=?");
        params->push_back(Variant(divisi));
    }
    return sql;
}

QString rule(int width) { return QString(width, QLatin1Char('-')); }

// The per-employee blocks of the detail and division reports.
QStringList dayBlocks(const QString& title, const QDate& from, const QDate& to, const std::vector<Employee>& employees,
                      const std::vector<Card>& cards, bool divisionHead)
{
    QStringList out;
    out << title;
    out << QStringLiteral("TANGGAL: ") + ReportDate(from) + QStringLiteral(" s/d ") + ReportDate(to);
    const QString caption = QStringLiteral("|Tanggal    |TimeIN |TimeOUT|Status |Keterangan") + QString(24, QLatin1Char(' '))
        + QLatin1Char('|');
    for (const Employee& e : employees) {
        out << QString() << QString();
        if (divisionHead) {
            out << QStringLiteral("NIP   : ") + e.nip << QStringLiteral("Nama  : ") + e.nama
                << QStringLiteral("Dept  : ") + e.dept << QStringLiteral("Divisi: ") + e.divisi;
        } else {
            out << QStringLiteral("NIP : ") + e.nip << QStringLiteral("Nama: ") + e.nama;
        }
        out << QString() << rule(72) << caption << rule(72);
        // Both ends count, and a day without cards gets a line as well. When from lies after to,
        // the block keeps its heading and rules but has no day lines. The whole card list is
        // scanned for each employee and day, so the work grows with all three numbers.
        for (QDate d = from; d <= to; d = d.addDays(1)) {
            const QString key = QLatin1Char('|') + ReportDate(d) + QLatin1Char('|');
            // Eleven blanks, as wide as a ReportDate text. A second card on the same day is
            // printed under the first with this in place of the date.
            const QString blank = QStringLiteral("|           |");
            bool first = true;
            for (const Card& c : cards) {
                if (!sameNip(c.nip, e.nip) || c.tanggal != d)
                    continue;
                out << (first ? key : blank) + TimeCell(c.timeIn) + QLatin1Char('|') + TimeCell(c.timeOut) + QLatin1Char('|')
                        + TextCell(c.status, 7) + QLatin1Char('|') + TextCell(c.keterangan, 34) + QLatin1Char('|');
                first = false;
            }
            // No card was found for the day, so the employee is shown with status "A" and empty
            // times.
            if (first)
                out << key + QString(7, QLatin1Char(' ')) + QLatin1Char('|') + QString(7, QLatin1Char(' ')) + QLatin1Char('|')
                        + TextCell(QStringLiteral("A"), 7) + QLatin1Char('|') + QString(34, QLatin1Char(' ')) + QLatin1Char('|');
        }
        out << rule(72);
    }
    return out;
}

} // namespace

QString PrintFilePath() { return ProgramFolder() + QStringLiteral("/PRINT.TXT"); }

// Replaces the print file and shows it. When the file cannot be opened the user gets a message and
// the result is false; the report functions do not look at the result and return their lines
// either way.
bool WritePrintFile(const QStringList& lines)
{
    QFile file(PrintFilePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ui::MsgBox(QStringLiteral("Tidak bisa menulis ") + PrintFilePath() + QStringLiteral("\n") + file.errorString(),
                   ui::vbExclamation);
        return false;
    }
    // Written as UTF-8 with the line ends given explicitly, since the file is not opened in text
    // mode.
    for (const QString& line : lines)
        file.write(line.toUtf8() + "\r\n");
    // Closing first writes out what is still buffered, so the viewer finds the complete file.
    file.close();
    ui::OpenTextViewer(PrintFilePath());
    return true;
}

// Cuts and pads to exactly width characters, which keeps the columns aligned: at width 7, "H" gets
// six blanks and a text of ten characters loses its last three.
QString TextCell(const QString& value, int width) { return value.left(width).leftJustified(width, QLatin1Char(' ')); }

// Always 7 characters wide for a valid or missing time: five past eight gives " 08:05 ", no time
// gives seven blanks.
QString TimeCell(const QDateTime& time)
{
    if (!time.isValid())
        return QString(7, QLatin1Char(' '));
    return QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm")) + QLatin1Char(' ');
}

// The fixed locale keeps the month names English whatever the system language is, and with three
// letters each, so a date such as 05-Jan-2024 fills the 11 characters of its column.
QString ReportDate(const QDate& date)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QStringLiteral("dd-MMM-yyyy"));
}

// Lets through exact matches from the list and turns anything else into "Nama". A new sort choice
// in the criteria dialog has to be added here too.
QString SafeSortKey(const QString& sortKey)
{
    static const QStringList keys{QStringLiteral("NIP"), QStringLiteral("Nama"), QStringLiteral("Dept,Nama"),
                                  QStringLiteral("Divisi,Nama")};
    return keys.contains(sortKey) ? sortKey : QStringLiteral("Nama");
}

QStringList ReportAbsensiHarian(const QDate& tanggal, const QString& sortKey)
{
    const std::vector<Employee> employees = readEmployees(
        QStringLiteral("SELECT NIP, Nama, Dept, Divisi FROM Employee ORDER BY ") + SafeSortKey(sortKey), {});
    const std::vector<Card> cards = readCards(
        QStringLiteral("SELECT a.TCID, a.NIP, b.TimeIN, b.TimeOUT, a.Status, a.Keterangan FROM TimeCardHeader a "
                       "INNER JOIN TimeCardDetail b ON a.TCID=b.TCID WHERE b.Tanggal=?"),
        {Variant::fromDate(tanggal)});
    QStringList out;
    // The rule of 91 is the width of a row: 36 for number, NIP and name with their bars, then 7,
    // 7, 7 and 30 with one bar each. Changing a cell width means changing the caption and the rule
    // as well.
    out << QStringLiteral("ABSENSI HARIAN") << QStringLiteral("Tanggal: ") + ReportDate(tanggal) << QString() << rule(91)
        << QStringLiteral("|No. |NIP     |Nama                |TimeIN |TimeOUT|Status |Keterangan") + QString(20, QLatin1Char(' '))
               + QLatin1Char('|')
        << rule(91);
    int number = 0;
    for (const Employee& e : employees) {
        // Numbers the employees, not the lines: further cards of the same employee follow with
        // blank leading cells and no number of their own.
        ++number;
        const QString key = QLatin1Char('|') + TextCell(QString::number(number), 4) + QLatin1Char('|') + TextCell(e.nip, 8)
            + QLatin1Char('|') + TextCell(e.nama, 20) + QLatin1Char('|');
        const QString blank = QStringLiteral("|    |        |                    |");
        bool first = true;
        for (const Card& c : cards) {
            if (!sameNip(c.nip, e.nip))
                continue;
            out << (first ? key : blank) + TimeCell(c.timeIn) + QLatin1Char('|') + TimeCell(c.timeOut) + QLatin1Char('|')
                    + TextCell(c.status, 7) + QLatin1Char('|') + TextCell(c.keterangan, 30) + QLatin1Char('|');
            first = false;
        }
        // An employee without a card that day is still listed, with status "A".
        if (first)
            out << key + QString(7, QLatin1Char(' ')) + QLatin1Char('|') + QString(7, QLatin1Char(' ')) + QLatin1Char('|')
                    + TextCell(QStringLiteral("A"), 7) + QLatin1Char('|') + QString(30, QLatin1Char(' ')) + QLatin1Char('|');
    }
    out << rule(91);
    WritePrintFile(out);
    return out;
}

QStringList ReportAbsensiDetailKaryawan(const QDate& from, const QDate& to, const QString& nip, const QString& sortKey)
{
    QString empSql = QStringLiteral("SELECT NIP, Nama, Dept, Divisi FROM Employee ");
    QString cardSql = QStringLiteral("SELECT a.TCID, a.NIP, b.Tanggal, b.TimeIN, b.TimeOUT, a.Status, a.Keterangan FROM TimeCardHeader a "
                                     "INNER JOIN TimeCardDetail b ON a.TCID=b.TCID WHERE b.Tanggal BETWEEN ? AND ? ");
    Params empParams;
    Params cardParams{Variant::fromDate(from), Variant::fromDate(to)};
    if (nip != kAll) {
        empSql += QStringLiteral(" WHERE NIP=?");
        empParams.push_back(Variant(nip));
        // His cards of the days by their ids' bounds too (a card lies on its id's day), so the
        // engine reads his cards of these days only, not every card he ever had.
        cardSql += QStringLiteral(" AND a.NIP=? AND a.TCID>=? AND a.TCID<?");
        // The order follows the placeholders: the two dates are already in, then NIP, lower bound,
        // upper bound.
        cardParams.push_back(Variant(nip));
        cardParams.push_back(Variant(cardrule::SheetId(from)));
        // The upper bound is exclusive, hence the day after: for a period ending on 31 January it
        // is the sheet id of 1 February, so the cards of the 31st are still inside.
        cardParams.push_back(Variant(cardrule::SheetId(to.addDays(1))));
    }
    empSql += QStringLiteral(" ORDER BY ") + SafeSortKey(sortKey);
    const QStringList out = dayBlocks(QStringLiteral("ABSENSI DETAIL KARYAWAN"), from, to, readEmployees(empSql, empParams),
                                      readCards(cardSql, cardParams), false);
    WritePrintFile(out);
    return out;
}

QStringList ReportAbsensiDivisi(const QDate& from, const QDate& to, const QString& dept, const QString& divisi,
                                const QString& sortKey)
{
    Params empParams;
    const QString empSql = employeeQuery(dept, divisi, sortKey, &empParams);
    Params cardParams{Variant::fromDate(from), Variant::fromDate(to)};
    // The same department and division filter both queries, so the cards read belong to the
    // employees listed. These columns are the ones dayBlocks prints, plus TCID, which the card
    // order needs.
    const QString cardSql = divisionCardQuery(
        QStringLiteral("a.TCID, a.NIP, b.Tanggal, b.TimeIN, b.TimeOUT, a.Status, a.Keterangan"), dept, divisi, &cardParams);
    const QStringList out = dayBlocks(QStringLiteral("ABSENSI KARYAWAN "), from, to, readEmployees(empSql, empParams),
                                      readCards(cardSql, cardParams), true);
    WritePrintFile(out);
    return out;
}

// Counts the days per employee and status. The statuses in table Employee Status make the columns,
// in the order of their ID; at most one card per employee and day is counted, and the "A" column
// is worked out from the length of the period rather than from cards.
QStringList ReportAbsensiSumKary(const QDate& from, const QDate& to, const QString& dept, const QString& divisi,
                                 const QString& sortKey, const QString& deptName, const QString& divisiName)
{
    struct StatusColumn {
        QString stored, code, description;
    };
    std::vector<StatusColumn> statuses;
    {
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT Status, Description FROM [Employee Status] ORDER BY ID"), Db(), ado::adOpenStatic,
                ado::adLockReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            // The stored text is kept for the notes at the end, while the trimmed form serves as
            // column heading and for comparing with the cards.
            const QString stored = FieldText(rs[0].Value());
            statuses.push_back({stored, stored.trimmed(), FieldText(rs[1].Value())});
        }
        rs.Close();
    }
    Params cardParams{Variant::fromDate(from), Variant::fromDate(to)};
    const QString cardSql = divisionCardQuery(QStringLiteral("a.TCID, a.NIP, b.Tanggal, a.Status"), dept, divisi, &cardParams);
    const std::vector<Card> all = readCards(cardSql, cardParams);   // a day's first card first
    std::vector<Card> counted;
    // Keeps the first card of each run with the same NIP and day, which works because readCards
    // has sorted them that way. Two cards of one employee on 3 May count as one day, with the
    // status of the first.
    for (size_t i = 0; i < all.size(); ++i)
        if (i == 0 || !sameNip(all[i].nip, all[i - 1].nip) || all[i].tanggal != all[i - 1].tanggal)
            counted.push_back(all[i]);
    Params empParams;
    const std::vector<Employee> employees = readEmployees(employeeQuery(dept, divisi, sortKey, &empParams), empParams);
    // daysTo gives the distance, so one is added to count both ends: 1 to 31 January is 30 + 1 =
    // 31 days.
    const long long days = from.daysTo(to) + 1;

    // 36 is the length of the fixed part of the caption, and each status adds a cell of 6 and a
    // bar. Four statuses give 36 + 28 = 64.
    const int width = 36 + 7 * int(statuses.size());
    QString caption = QStringLiteral("|No. |NIP     |Nama                |");
    for (const StatusColumn& s : statuses)
        caption += TextCell(s.code, 6) + QLatin1Char('|');
    QStringList out;
    out << QStringLiteral("SUMMARY ABSENSI KARYAWAN ")
        << QStringLiteral("TANGGAL: ") + ReportDate(from) + QStringLiteral(" s/d ") + ReportDate(to);
    if (dept != kAll)
        out << QStringLiteral("DEPT  : ") + deptName.toUpper();
    if (divisi != kAll)
        out << QStringLiteral("DIVISI: ") + divisiName.toUpper();
    out << QString() << rule(width) << caption << rule(width);
    int number = 0;
    for (const Employee& e : employees) {
        ++number;
        // Starts at the whole period and loses the days counted under the other statuses. In 5
        // days with 3 counted as one status and 1 as another, 1 is left for "A". Cards stored as
        // "A" are not subtracted, so they and days without a card both stay in the figure.
        long long absent = days;
        std::vector<long long> values;
        for (const StatusColumn& s : statuses) {
            long long count = 0;
            for (const Card& c : counted)
                if (sameNip(c.nip, e.nip) && c.status == s.code)
                    ++count;
            values.push_back(count);
            if (s.code != QStringLiteral("A"))
                absent -= count;
        }
        QString line = QLatin1Char('|') + TextCell(QString::number(number), 4) + QLatin1Char('|') + TextCell(e.nip, 8)
            + QLatin1Char('|') + TextCell(e.nama, 20) + QLatin1Char('|');
        // values runs parallel to statuses, one count per column in the same order; for "A" the
        // remainder is printed instead of the count.
        for (size_t i = 0; i < statuses.size(); ++i)
            line += TextCell(QString::number(statuses[i].code == QStringLiteral("A") ? absent : values[i]), 6)
                + QLatin1Char('|');
        out << line;
    }
    // The notes explain the column codes, with one line per status.
    out << rule(width) << QString() << QString() << QStringLiteral("CATATAN:");
    for (const StatusColumn& s : statuses)
        out << s.stored + QLatin1Char('\t') + QStringLiteral(": ") + s.description;
    WritePrintFile(out);
    return out;
}

} // namespace pindalo
