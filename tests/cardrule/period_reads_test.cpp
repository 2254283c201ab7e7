// A file at a site's age: three years of cards and pay checks behind the month being worked.
// Every read of the card tables or the pay checks that the month's work makes (the
// generator's run, the payroll run, the finder of pay checks that no longer match their
// cards, a day sheet opened, a punch at the gate, the terminal's reports of a day and of one
// employee's days) is planned by the engine on an index that holds the month's or the day's
// rows apart from the years behind them: never a walk over a whole table, never over every
// card or pay check an employee ever had. The plans are the engine's own (EXPLAIN QUERY
// PLAN of each statement as it ran), so they hold on any machine.
#include "terminal_fixture.h"

#include "Connect.h"
#include "Globals.h"
#include "TimeCardManager.h"
#include "attendance/cabsen.h"
#include "cardrule.h"
#include "clockdialog.h"
#include "paycheckmatch.h"
#include "payroll/cpaycheck.h"
#include "reports.h"
#include "ui/msgbox.h"

#include <QRegularExpression>
#include <QSet>
#include <sqlite3.h>

using namespace pindalo;
using namespace pindalo::test;

namespace {

// The statements a connection runs, as prepared (parameters unbound), each once.
class StatementsRun {
public:
    explicit StatementsRun(sqlite3* db) : m_db(db) { sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &Traced, this); }
    ~StatementsRun() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    StatementsRun(const StatementsRun&) = delete;
    StatementsRun& operator=(const StatementsRun&) = delete;

    // Each statement that reads the card tables or the pay checks, with the lines of its
    // plan that walk more than the rows asked for: a whole table, or one employee's every
    // card or pay check (the index's first column alone).
    QStringList Walks() const
    {
        static const QRegularExpression tables(QStringLiteral("\\b(TimeCardHeader|TimeCardDetail|Paycheck)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
        QStringList walks;
        for (const QString& sql : m_sql) {
            if (!tables.match(sql).hasMatch() || !sql.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive))
                continue;
            for (const QString& line : Plan(sql))
                if (Walk(sql, line))
                    walks << line + QStringLiteral("  <-  ") + sql;
        }
        return walks;
    }
    qsizetype Count() const { return m_sql.size(); }
    // The plans of the statements run that contain `text`, each statement's lines joined.
    QStringList PlansOf(const QString& text) const
    {
        QStringList plans;
        for (const QString& sql : m_sql)
            if (sql.contains(text))
                plans << Plan(sql).join(QStringLiteral("; "));
        return plans;
    }

private:
    static int Traced(unsigned, void* self, void* stmt, void*)
    {
        if (const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)))
            static_cast<StatementsRun*>(self)->m_sql.insert(QString::fromUtf8(sql));
        return 0;
    }

    QStringList Plan(const QString& sql) const
    {
        QStringList lines;
        sqlite3_stmt* st = nullptr;
        const QByteArray explain = "EXPLAIN QUERY PLAN " + sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, explain.constData(), -1, &st, nullptr) != SQLITE_OK)
            return {QStringLiteral("cannot be explained: ") + QString::fromUtf8(sqlite3_errmsg(m_db))};
        while (sqlite3_step(st) == SQLITE_ROW)
            lines << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        sqlite3_finalize(st);
        return lines;
    }

    // A whole card table or pay-check table read (by its name or its alias in the statement),
    // or one employee's cards or pay checks read by his NIP alone.
    static bool Walk(const QString& sql, const QString& line)
    {
        if (line.contains(QLatin1String("TimeCardHeader_NIP (NIP=?)"))
            || line.contains(QLatin1String("Paycheck_EmployeeID (EmployeeID=?)")))
            return true;
        static const QRegularExpression scan(QStringLiteral("^SCAN (\\w+)"));
        const QRegularExpressionMatch m = scan.match(line);
        if (!m.hasMatch())
            return false;
        const QString table = m.captured(1);
        static const QStringList cards{QStringLiteral("TimeCardHeader"), QStringLiteral("TimeCardDetail"),
                                       QStringLiteral("Paycheck")};
        for (const QString& name : cards) {
            if (table.compare(name, Qt::CaseInsensitive) == 0)
                return true;
            const QRegularExpression alias(QStringLiteral("[\\[\"`]?%1[\\]\"`]?\\s+(as\\s+)?%2\\b").arg(name, table),
                                           QRegularExpression::CaseInsensitiveOption);
            if (alias.match(sql).hasMatch())
                return true;
        }
        return false;
    }

    sqlite3* m_db;
    QSet<QString> m_sql;
};

class PeriodReads : public TerminalTest {
protected:
    void SetUp() override
    {
        TerminalTest::SetUp();
        Exec(QStringLiteral("INSERT INTO PPH (Kode, LowValue, HighValue, PercentValue) VALUES ('1', 0, 1000000000000, 0.05)"));
        Exec(QStringLiteral("INSERT INTO PTKP (marital, ptkp) VALUES ('TK', 54000000)"));
        // A numeric NIP and a lettered one, paid by the day and by the month.
        AddEmployee(QStringLiteral("1001"), QStringLiteral("Budi"), QStringLiteral("PRD"), QStringLiteral("V1"), 150000, 0,
                    15000, QStringLiteral("HRN"));
        AddEmployee(QStringLiteral("E02"), QStringLiteral("Citra"), QStringLiteral("ADM"), QStringLiteral("V1"), 4500000, 0,
                    0, QStringLiteral("BLN"));
        Exec(QStringLiteral("UPDATE Employee SET Status='TK'"));
        AddUser(QStringLiteral("1001"), QStringLiteral("absen1"), false);
        // Three years of months before May 2024, each worked on its weekdays and paid.
        Db().BeginTrans();
        int number = 0;
        for (QDate month(2021, 5, 1); month < QDate(2024, 5, 1); month = month.addMonths(1)) {
            const QString code = month.toString(QStringLiteral("yyyyMM"));
            const QDate last = month.addDays(month.daysInMonth() - 1);
            Exec(QStringLiteral("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES (?, ?, ?, ?)"),
                 {Variant(int32_t(++number)), Variant(Stored(month)), Variant(Stored(last)), Variant(code)});
            for (QDate day = month; day <= last; day = day.addDays(1)) {
                if (day.dayOfWeek() > 5)
                    continue;
                for (const char* nip : {"1001", "E02"}) {
                    const QString tcid = cardrule::CardId(day, QString::fromLatin1(nip));
                    Exec(QStringLiteral("INSERT INTO TimeCardHeader (TCID, NIP, Status, NormalHours, NormalAmount) "
                                        "VALUES (?, ?, 'OUT', 8, 150000)"),
                         {Variant(tcid), Variant(QString::fromLatin1(nip))});
                    Exec(QStringLiteral("INSERT INTO TimeCardDetail (TCID, Tanggal, TimeIN, TimeOUT) VALUES (?, ?, ?, ?)"),
                         {Variant(tcid), Variant(Stored(day)), Variant(Stored(day, "08:00:00")),
                          Variant(Stored(day, "17:00:00"))});
                }
            }
            for (const char* nip : {"1001", "E02"})
                Exec(QStringLiteral("INSERT INTO Paycheck (PaycheckNo, EmployeeID, PayPeriod, PeriodStart, PeriodEnd, PayType) "
                                    "VALUES (?, ?, ?, ?, ?, 'HRN')"),
                     {Variant(code + QLatin1Char('-') + QString::fromLatin1(nip)), Variant(QString::fromLatin1(nip)),
                      Variant(code), Variant(Stored(month)), Variant(Stored(last))});
        }
        Exec(QStringLiteral("INSERT INTO PeriodID (PeriodID, DateStart, DateEnd, Ket) VALUES (?, ?, ?, '202405')"),
             {Variant(int32_t(++number)), Variant(Stored(kFirst)), Variant(Stored(kLast))});
        Db().CommitTrans();
    }

    static QString Stored(const QDate& day, const char* time = "00:00:00")
    {
        return day.toString(QStringLiteral("yyyy-MM-dd ")) + QLatin1String(time);
    }

    static inline const QDate kFirst{2024, 5, 1};
    static inline const QDate kLast{2024, 5, 31};
};

TEST_F(PeriodReads, TheMonthsWorkReadsTheMonthNotTheYearsBehindIt)
{
    ui::ScopedMsgBoxResponder boxes;
    boxes.AnswerAlways(int(ui::vbOK));
    // The desktop program: the generator and the payroll of May, the stale pay checks looked
    // for, the sheet of 14 May opened.
    rekamor::Connect library;
    ASSERT_TRUE(library.Connect(m_db.connectionString(), 2));
    const StatementsRun desktop(rekamor::SharedConnection()->handle());
    CAbsen().AutoGenerated(QStringLiteral("202405"));
    CPayCheck().AutoGenerated(QStringLiteral("202405"));
    ASSERT_EQ(Value(QStringLiteral("select count(*) from Paycheck where PayPeriod='202405'")), QStringLiteral("2"))
        << (boxes.Count() ? boxes.Last().prompt.toStdString() : std::string());
    EXPECT_TRUE(cardstore::MismatchedPayChecks(*rekamor::SharedConnection(), QStringLiteral("202405")).isEmpty());
    TimeCardManager sheet;
    ASSERT_TRUE(sheet.Load(Variant(QStringLiteral("T20240514"))));
    EXPECT_EQ(sheet.TimeCardHeaderList()->Count(), 2);

    // The terminal: Budi punches in on 31 May, then the reports of that day and of his month.
    const StatementsRun gate(Db().handle());
    SetClockForTests([] { return QDateTime(QDate(2024, 5, 31), QTime(7, 50)); });
    {
        ClockDialog dialog;
        dialog.txtNIK()->setText(QStringLiteral("1001"));
        dialog.m_TCID = cardrule::SheetId(QDate(2024, 5, 31));
        dialog.m_Tgl = QDate(2024, 5, 31);
        dialog.m_Type = QStringLiteral("IN");
        dialog.show();
        dialog.txtPassword()->setText(QStringLiteral("absen1"));
        KeyClick(dialog.txtPassword(), Qt::Key_Return);
    }
    EXPECT_EQ(Value(QStringLiteral("select Status from TimeCardHeader where TCID='T202405311001'")), QStringLiteral("IN"));
    EXPECT_EQ(ReportAbsensiHarian(QDate(2024, 5, 31), QStringLiteral("NIP")).filter(QStringLiteral("Budi")).size(), 1);
    EXPECT_FALSE(ReportAbsensiDetailKaryawan(kFirst, kLast, QStringLiteral("1001"), QStringLiteral("NIP")).isEmpty());

    EXPECT_GT(desktop.Count(), 10);
    EXPECT_EQ(desktop.Walks().join(QLatin1Char('\n')).toStdString(), "");
    // The payroll's looks for pay checks of other periods that pay its days (a clerk may
    // change a pay check's days), before its first pay check and in that pay check's
    // transaction, go through the pay checks' index of their last day.
    const QStringList overlapping = desktop.PlansOf(QStringLiteral("from Paycheck where PeriodEnd>=?"));
    EXPECT_EQ(overlapping.size(), 2) << overlapping.join(QLatin1Char('\n')).toStdString();
    for (const QString& plan : overlapping)
        EXPECT_TRUE(plan.contains(QLatin1String("INDEX Paycheck_PeriodEnd (PeriodEnd>?)"))) << plan.toStdString();
    EXPECT_EQ(gate.Walks().join(QLatin1Char('\n')).toStdString(), "");
    SetClockForTests({});
}

} // namespace
