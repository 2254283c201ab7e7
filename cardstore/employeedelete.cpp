// An employee's delete: what holds him (a run going on or stopped, a stale pay check, the
// periods a run would pay him, his unpaid days), the refusal and the question it gives, and
// what his removal keeps and takes.
#include "paycheckinternal.h"
#include "paycheckmatch.h"
#include "runlock.h"
#include "storeinternal.h"

#include "cardrule.h"
#include "ado/recordset.h"
#include "variant/variant.h"

#include <QHash>
#include <algorithm>

namespace cardstore {

using variant::Variant;
using detail::DayOf;
using detail::Listed;
using detail::PeriodDays;
using detail::StalePayChecksOf;
using detail::TextOf;

namespace {

// Whether a day of employee `nip` (as his pay checks name him) is paid, by the one reading
// (cardrule::PaidDaySql); each day asked once.
class PaidDayReader {
public:
    PaidDayReader(ado::Connection& db, const QString& nip) : m_db(db), m_nip(nip) {}
    bool Paid(const QDate& day)
    {
        if (!day.isValid())
            return false;
        if (const auto known = m_days.constFind(day); known != m_days.constEnd())
            return *known;
        // Read through his own pay checks: his row may be going in the caller's transaction.
        const bool paid = DayPaid(m_db, m_nip, day);
        m_days.insert(day, paid);
        return paid;
    }

private:
    ado::Connection& m_db;
    const QString m_nip;
    QHash<QDate, bool> m_days;
};

// The period a payroll run holds now, in this program or another; empty when none does.
QString PayrollRunning(ado::Connection& db)
{
    ado::Recordset rs;
    rs.Open(QStringLiteral("select Ket from PeriodID order by Ket"), db, ado::adOpenForwardOnly, ado::adLockReadOnly);
    for (; !rs.Eof(); rs.MoveNext())
        if (const QString code = TextOf(rs[0].Value()).trimmed();
            !code.isEmpty() && RunLock::Running(db.DataSource(), code, RunLock::Job::Payroll))
            return code;
    return QString();
}

} // namespace

namespace {

// The words of an employee delete: `refusal` what refuses it whatever the clerk answers (a
// run going on or stopped, a stale pay check); else `owed` the periods a run would pay him
// and nothing has paid, and `held` his cards, plan rows and overtime lines on unpaid days,
// which a Yes takes with him.
struct DeleteHolds {
    QString refusal;
    QStringList owed;
    QStringList held;
    RemovalNamed named;   // what `held` names, by ids
};

DeleteHolds HoldsOfDelete(ado::Connection& db, const QString& nip, const std::optional<Variant>& hired,
                          const QDate& today);

} // namespace

QString EmployeeDeleteRefusal(ado::Connection& db, const QString& nip, const std::optional<Variant>& hired,
                              const RemovalAnswer& answer, const QDate& today, QStringList* owed)
{
    const DeleteHolds holds = HoldsOfDelete(db, nip, hired, today);
    if (owed)
        *owed = holds.owed;
    if (!holds.refusal.isEmpty() || answer.yes)
        return holds.refusal;
    if (!holds.held.isEmpty())
        return QStringLiteral("Karyawan %1 tidak dapat dihapus: masih ada %2 pada hari yang belum dibayar (belum ada slip "
                              "gajinya). Buat slip gajinya dulu (Generate Slip Gaji), atau hapus %3 itu bila salah, lalu "
                              "hapus karyawan ini. Slip gaji dan kartu absen hari yang sudah dibayar tetap disimpan.")
            .arg(nip, holds.held.join(QStringLiteral(" dan ")),
                 holds.held.last().contains(QLatin1String("perintah lembur"))
                     ? QStringLiteral("kartu, rencana shift dan perintah lembur")
                     : QStringLiteral("kartu dan rencana shift"));
    if (!holds.owed.isEmpty())
        return QStringLiteral("Karyawan %1 tidak dapat dihapus: generate slip gaji periode %2 membayarnya, dan ia belum "
                              "punya slip gaji periode itu. Buat slip gajinya dulu (Generate Slip Gaji periode itu, atau di "
                              "Daftar Slip Gaji bila gajinya diketik), lalu hapus karyawan ini; atau, bila ia tidak "
                              "dibayar (dimasukkan karena salah), hapus karyawan ini di Daftar Karyawan dan jawab Ya: "
                              "ia dihapus bersama kartu absen, rencana shift dan perintah lembur di hari yang belum "
                              "dibayar.")
            .arg(nip, Listed(holds.owed));
    return QString();
}

RemovalQuestion EmployeeDeleteQuestion(ado::Connection& db, const QString& nip, const QDate& today)
{
    const DeleteHolds holds = HoldsOfDelete(db, nip, std::nullopt, today);
    RemovalQuestion question;
    if (!holds.refusal.isEmpty() || (holds.owed.isEmpty() && holds.held.isEmpty()))
        return question;
    QStringList why;
    if (!holds.owed.isEmpty())
        why << QStringLiteral("generate slip gaji periode %1 membayarnya, dan ia belum punya slip gaji periode itu; "
                              "setelah ia dihapus tidak ada generate yang membayarnya")
                   .arg(Listed(holds.owed));
    if (!holds.held.isEmpty())
        why << QStringLiteral("masih ada %1 pada hari yang belum dibayar").arg(holds.held.join(QStringLiteral(" dan ")));
    question.text = QStringLiteral("Karyawan %1: %2.").arg(nip, why.join(QStringLiteral("; ")));
    question.yesDoes = QStringLiteral("karyawan %1 dihapus bersama kartu absen, rencana shift dan perintah lembur di hari "
                                      "yang belum dibayar; Generate Slip Gaji berikutnya menyebutnya (berutang gaji, "
                                      "dihapus). Slip gaji dan kartu absen hari yang sudah dibayar tetap disimpan.")
                           .arg(nip);
    question.noDoes = QStringLiteral("ia tetap di Daftar Karyawan.");
    question.closing = QStringLiteral("Hapus karyawan %1?").arg(nip);
    question.lines.push_back({0, why.join(QStringLiteral("; ")), holds.named});
    return question;
}

namespace {

// What holds employee `nip` at his delete, each asked of his row as the caller gave it.
class DeleteHoldReader {
public:
    DeleteHoldReader(ado::Connection& db, const QString& nip, const std::optional<Variant>& hired) : m_db(db), m_nip(nip)
    {
        // His hire date as it stands: his row may be gone in the delete's own transaction
        // already, when the caller gives it.
        if (hired) {
            m_hired = *hired;
        } else {
            ado::Recordset rs;
            rs.Open(QStringLiteral("select HiredDate from Employee where NIP=?"), m_db, ado::adOpenForwardOnly,
                    ado::adLockReadOnly, -1, {Variant(m_nip)});
            if (!rs.Eof())
                m_hired = rs[0].Value();
        }
        if (m_hired.isEmpty())
            m_hired = Variant::null();
    }

    // A run going on may be making his pay check, or make one again: it reads his row.
    QString Running()
    {
        const QString running = PayrollRunning(m_db);
        return running.isEmpty() ? QString()
                                 : QStringLiteral("Karyawan %1 tidak dapat dihapus: generate slip gaji periode %2 sedang "
                                                  "berjalan. Tunggu sampai selesai, lalu hapus karyawan ini.")
                                       .arg(m_nip, running);
    }

    // A run that stopped holds its period, while its pay checks remain, for everyone it pays:
    // his pay check of it (marked unfinished) is made again from his row when the run goes
    // on, and a run that did not reach him still owes him his pay check. Once the stopped
    // run's pay checks are gone (deleted: they paid nothing) the period holds no one.
    QString Stopped()
    {
        QStringList stopped = Codes(QStringLiteral("select distinct PayPeriod from Paycheck p where p.EmployeeID=? and not ")
                                        + cardrule::FinishedPayCheckSql(QStringLiteral("p"))
                                        + QStringLiteral(" order by PayPeriod"),
                                    {Variant(m_nip)});
        ado::Recordset rs;
        for (const QString& code : Codes(QStringLiteral("select Ket from PeriodID order by Ket"), {})) {
            if (stopped.contains(code) || !RunLock::Unfinished(m_db, RunLock::Job::Payroll, code))
                continue;
            rs.Open(QStringLiteral("select exists (select 1 from Paycheck p where p.PayPeriod=? and not %1), exists "
                                   "(select 1 from Paycheck p where p.EmployeeID=? and p.PayPeriod=? and %1)")
                        .arg(cardrule::FinishedPayCheckSql(QStringLiteral("p"))),
                    m_db, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {Variant(code), Variant(m_nip), Variant(code)});
            const bool runLeft = !rs.Eof() && rs[0].Value().toLong() != 0;
            const bool paid = !rs.Eof() && rs[1].Value().toLong() != 0;
            rs.Close();
            if (runLeft && !paid && Pays(code, HadItsRun(m_db, code) ? RunKind::Later : RunKind::First))
                stopped << code;
        }
        if (stopped.isEmpty())
            return QString();
        stopped.sort();
        return QStringLiteral("Karyawan %1 tidak dapat dihapus: generate slip gaji periode %2 berhenti sebelum selesai, dan "
                              "slip gajinya dari run itu belum jadi. Jalankan Generate Slip Gaji periode itu dulu sampai "
                              "selesai, lalu hapus karyawan ini.")
            .arg(m_nip, Listed(stopped));
    }

    // The periods a run would pay him and nothing has paid, as of `today`.
    QStringList Owed(const QDate& today)
    {
        // A period whose run owes him and holds no finished pay check of his pays him at its
        // next run: he is not dropped without a word. One his hire date today puts after the
        // period is owed nothing (RunPays).
        QStringList owed;
        for (const QString& code :
             Codes(QStringLiteral("select pr.Ket from PeriodID pr cross join PayPeriodOwed o on o.PayPeriod=pr.Ket and "
                                  "o.NIP=? where not exists (select 1 from Paycheck p where p.EmployeeID=o.NIP and "
                                  "p.PayPeriod=o.PayPeriod and %1) order by pr.Ket")
                       .arg(cardrule::FinishedPayCheckSql(QStringLiteral("p"))),
                   {Variant(m_nip)}))
            if (Pays(code, RunKind::Later))
                owed << code;
        // The run makes no pay check for one who holds his of the period (made by hand).
        const QStringList own = Codes(QStringLiteral("select distinct p.PayPeriod from Paycheck p where p.EmployeeID=? and %1")
                                          .arg(cardrule::FinishedPayCheckSql(QStringLiteral("p"))),
                                      {Variant(m_nip)});
        for (const QString& code : FirstRunDue(today))
            if (!owed.contains(code) && !own.contains(code) && Pays(code, RunKind::First))
                owed << code;
        owed.sort();
        return owed;
    }

    // A pay check that no longer pays his cards is made again from his row.
    QString Stale()
    {
        const std::vector<StalePayCheck> stale = StalePayChecksOf(m_db, m_nip);
        if (stale.empty())
            return QString();
        QStringList named;
        for (const StalePayCheck& s : stale)
            named << (s.number.isEmpty() ? QStringLiteral("(tanpa nomor)") : s.number);
        return QStringLiteral("Karyawan %1 tidak dapat dihapus: slip gaji %2 tidak sama dengan kartu absennya (kartu atau "
                              "tanggal periode diubah setelah slip gaji dibuat). Generate Slip Gaji periode slip gaji itu "
                              "lagi supaya dibuat ulang, lalu hapus karyawan ini.")
            .arg(m_nip, Listed(named));
    }

    // His cards, plan rows and overtime lines on days no finished pay check of his holds, in
    // words; `ids` takes them by their ids.
    QStringList OnUnpaidDays(RemovalNamed& ids)
    {
        PaidDayReader paid(m_db, m_nip);
        QStringList cards, plans, overtime;
        ado::Recordset rs;
        rs.Open(QStringLiteral("select TCID from TimeCardHeader where NIP=? order by TCID"), m_db, ado::adOpenForwardOnly,
                ado::adLockReadOnly, -1, {Variant(m_nip)});
        for (; !rs.Eof(); rs.MoveNext())
            if (const QString tcid = TextOf(rs[0].Value()); !paid.Paid(cardrule::DayOfId(tcid)))
                cards << tcid;
        rs.Close();
        ids.cards = cards;
        const auto unpaidDays = [&](const QString& statement, QStringList& named, QStringList& rowIds) {
            rs.Open(statement, m_db, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {Variant(m_nip)});
            for (; !rs.Eof(); rs.MoveNext())
                if (const QDate day = DayOf(rs[0].Value()); !paid.Paid(day)) {
                    named << (day.isValid() ? day.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("(tanpa tanggal)"));
                    rowIds << TextOf(rs[1].Value());
                }
            rs.Close();
        };
        unpaidDays(QStringLiteral("select Tgl, LineNumber from ShiftEmployee where NIP=? order by Tgl"), plans, ids.plans);
        unpaidDays(QStringLiteral("select Tanggal, id from OvertimeDetail where NIP=? order by Tanggal"), overtime,
                   ids.overtime);
        QStringList held;
        if (!cards.isEmpty())
            held << QStringLiteral("%1 kartu absen (%2)").arg(cards.size()).arg(Listed(cards));
        if (!plans.isEmpty())
            held << QStringLiteral("%1 rencana shift (%2)").arg(plans.size()).arg(Listed(plans));
        if (!overtime.isEmpty())
            held << QStringLiteral("%1 perintah lembur (%2)").arg(overtime.size()).arg(Listed(overtime));
        return held;
    }

private:
    // The period codes a statement gives in its first column, without blanks, none empty.
    QStringList Codes(const QString& statement, const ado::Parameters& params)
    {
        QStringList codes;
        ado::Recordset rs;
        rs.Open(statement, m_db, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, params);
        for (; !rs.Eof(); rs.MoveNext())
            if (const QString code = TextOf(rs[0].Value()).trimmed(); !code.isEmpty())
                codes << code;
        return codes;
    }

    // Whether a run of `kind` of period `code` pays him (RunPays).
    bool Pays(const QString& code, RunKind kind)
    {
        const auto [first, last] = PeriodDays(m_db, code);
        if (!first.isValid() || last < first)
            return false;
        ado::Recordset rs;
        rs.Open(QStringLiteral("select exists (select 1 from (select ? as NIP, ? as HiredDate, (select EmpType from Employee "
                               "where NIP=?) as EmpType) e where %1)")
                    .arg(RunPays(QStringLiteral("e"), code, first, last, kind)),
                m_db, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {Variant(m_nip), m_hired, Variant(m_nip)});
        return !rs.Eof() && rs[0].Value().toLong() != 0;
    }

    // The periods whose first run is not made yet, begun by `today` and after every period that
    // had its run: it pays everyone employed in them, a monthly employee without cards too.
    // Whether a period had its run is the run's own record (HadItsRun): an advance or a
    // hand-made pay check in it is no run. In code order.
    QStringList FirstRunDue(const QDate& today)
    {
        struct Period {
            QString code, start;
        };
        const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
        std::vector<Period> periods;
        ado::Recordset rs;
        rs.Open(QStringLiteral("select Ket, left(DateStart,10) from PeriodID order by DateStart desc, Ket"), m_db,
                ado::adOpenForwardOnly, ado::adLockReadOnly);
        for (; !rs.Eof(); rs.MoveNext())
            if (const QString code = TextOf(rs[0].Value()).trimmed(); !code.isEmpty())
                periods.push_back({code, TextOf(rs[1].Value())});
        rs.Close();
        // Walked from the latest start back to the latest period that had its run.
        std::vector<Period> due;
        QString ranFrom;
        for (const Period& p : periods) {
            if (!ranFrom.isEmpty() && p.start < ranFrom)
                break;
            if (HadItsRun(m_db, p.code))
                ranFrom = p.start;
            else if (ranFrom.isEmpty() && p.start <= day)
                due.push_back(p);
        }
        QStringList codes;
        // A period of the same start as one that had its run is no later than it.
        for (const Period& p : due)
            if (ranFrom.isEmpty() || p.start > ranFrom)
                codes << p.code;
        codes.sort();
        return codes;
    }

    ado::Connection& m_db;
    const QString m_nip;
    Variant m_hired;
};

DeleteHolds HoldsOfDelete(ado::Connection& db, const QString& nip, const std::optional<Variant>& hired, const QDate& today)
{
    DeleteHoldReader reader(db, nip, hired);
    DeleteHolds holds;
    holds.refusal = reader.Running();
    if (holds.refusal.isEmpty())
        holds.refusal = reader.Stopped();
    if (!holds.refusal.isEmpty())
        return holds;
    holds.owed = reader.Owed(today);
    holds.refusal = reader.Stale();
    if (holds.refusal.isEmpty())
        holds.held = reader.OnUnpaidDays(holds.named);
    return holds;
}

} // namespace

void KeepOwedOfRemoved(ado::Connection& db, const QString& nip, const QStringList& owed)
{
    for (const QString& code : owed)
        db.Execute(QStringLiteral("INSERT INTO PayPeriodOwed (PayPeriod, NIP) SELECT ?, ? WHERE NOT EXISTS (SELECT 1 FROM "
                                  "PayPeriodOwed WHERE PayPeriod=? AND NIP=?)"),
                   {Variant(code), Variant(nip), Variant(code), Variant(nip)});
}

UnpaidDaysKept RemoveUnpaidDaysOfRemoved(ado::Connection& db, const QString& nip, const RemovalNamed* named)
{
    PaidDayReader paid(db, nip);
    // Each of his rows on an unpaid day, by its id: `go` those that go, `kept` the words of
    // those the question did not name (`keptIds` their ids).
    UnpaidDaysKept kept;
    QStringList keptIds;
    // A card's day is its id's; a plan row's and an overtime line's their date column's.
    const auto unpaid = [&](const QString& statement, bool dayOfId, const QStringList* asked, const auto& words) {
        keptIds.clear();
        QStringList go;
        ado::Recordset rs;
        rs.Open(statement, db, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {Variant(nip)});
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString id = TextOf(rs[0].Value());
            const QDate day = dayOfId ? cardrule::DayOfId(id) : DayOf(rs[1].Value());
            if (paid.Paid(day))
                continue;
            if (!asked || asked->contains(id))
                go << id;
            else {
                kept.words << words(id, day);
                keptIds << id;
            }
        }
        rs.Close();
        return go;
    };
    const auto dayText = [](const QDate& day) {
        return day.isValid() ? day.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("(tanpa tanggal)");
    };
    const QStringList cards = unpaid(QStringLiteral("select TCID, TCID from TimeCardHeader where NIP=? order by TCID"), true,
                                     named ? &named->cards : nullptr,
                                     [](const QString& id, const QDate&) { return QStringLiteral("kartu absen %1").arg(id); });
    // His plan rows go with his row (DeleteEmployeeRows), but those kept here.
    unpaid(QStringLiteral("select LineNumber, Tgl from ShiftEmployee where NIP=? order by Tgl"), false,
           named ? &named->plans : nullptr,
           [&](const QString&, const QDate& day) { return QStringLiteral("rencana shift %1").arg(dayText(day)); });
    kept.plans = keptIds;
    const QStringList lines = unpaid(QStringLiteral("select id, Tanggal from OvertimeDetail where NIP=? order by Tanggal"), false,
                                     named ? &named->overtime : nullptr, [&](const QString&, const QDate& day) {
                                         return QStringLiteral("perintah lembur %1").arg(dayText(day));
                                     });
    for (const QString& tcid : cards) {
        db.Execute(QStringLiteral("DELETE FROM TimeCardDetail WHERE TCID=?"), {Variant(tcid)});
        db.Execute(QStringLiteral("DELETE FROM TimeCardHeader WHERE TCID=?"), {Variant(tcid)});
    }
    for (const QString& id : lines)
        db.Execute(QStringLiteral("DELETE FROM OvertimeDetail WHERE id=?"), {Variant(id)});
    return kept;
}

} // namespace cardstore
