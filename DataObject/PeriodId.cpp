#include "PeriodId.h"

#include "DayRange.h"
#include "Globals.h"
#include "ado/connection.h"
#include "ado/recordset.h"
#include "ui/msgbox.h"

#include <limits>

namespace {

using rekamor::Variant;

const QString NotStored = QStringLiteral(" \nTidak bisa disimpan.");
// Where the clerk mends a period.
const QString PeriodMenu = QStringLiteral("Proses Transaksi > Daftar Periode");

QString ShownDate(const variant::Date& date)
{
    return variant::Format(Variant(date), QStringLiteral("Short Date"));
}

variant::Date DateOf(const Variant& stored)
{
    return stored.isNull() || stored.isEmpty() ? variant::Date{0.0} : stored.toDate();
}

// A stored period row as the messages name it.
struct PeriodRow {
    int32_t id = 0;
    variant::Date start, end;

    QString Named() const
    {
        return QStringLiteral("PeriodID %1, %2 s/d %3")
            .arg(id)
            .arg(PeriodId::NoDay(start) ? QStringLiteral("(kosong)") : ShownDate(start),
                 PeriodId::NoDay(end) ? QStringLiteral("(kosong)") : ShownDate(end));
    }
};

// The stored rows that carry a code, in key order, but the row of key `except` when given.
std::vector<PeriodRow> RowsWithCode(const QString& code, const Variant& except = Variant())
{
    QString statement = QStringLiteral("select PeriodID, DateStart, DateEnd from [PeriodID] where Ket=?");
    std::vector<Variant> params{Variant(code)};
    if (!except.isEmpty()) {
        statement += QStringLiteral(" and PeriodID<>?");
        params.push_back(except);
    }
    ado::Recordset rs;
    rs.Open(statement + QStringLiteral(" order by PeriodID"), *rekamor::SharedConnection(), ado::adOpenForwardOnly,
            ado::adLockReadOnly, -1, params);
    std::vector<PeriodRow> rows;
    for (; !rs.Eof(); rs.MoveNext())
        rows.push_back({rekamor::IfNull(rs[0].Value(), Variant(int32_t(0))).toLong(), DateOf(rs[1].Value()),
                        DateOf(rs[2].Value())});
    return rows;
}

QString Named(const std::vector<PeriodRow>& rows)
{
    QStringList named;
    for (const PeriodRow& row : rows)
        named << row.Named();
    return named.join(QStringLiteral("; "));
}

// Which of the two dates are missing, as the messages name them; empty when neither.
QString MissingDates(const variant::Date& start, const variant::Date& end)
{
    const bool noStart = PeriodId::NoDay(start);
    const bool noEnd = PeriodId::NoDay(end);
    if (noStart && noEnd)
        return QStringLiteral("DateStart dan DateEnd");
    return noStart ? QStringLiteral("DateStart") : noEnd ? QStringLiteral("DateEnd") : QString();
}

QString EndBeforeStart(const QString& code, const variant::Date& start, const variant::Date& end)
{
    return QStringLiteral("DateEnd periode %1 (%2) sebelum DateStart (%3).").arg(code, ShownDate(end), ShownDate(start));
}

} // namespace

const rekamor::TableDef& PeriodId::Definition()
{
    // Named "PeriodID" as the type library, the error boxes and the list class name it.
    static const rekamor::TableDef def = rekamor::TableDef("PeriodID", "PeriodID", "PeriodID", rekamor::KeyKind::K5)
        .Long("PeriodID").Date("Tanggal").Date("DateStart").Date("DateEnd").Text("Status").Text("Ket")
        .NextKeySql(QStringLiteral("select max(PeriodId) from PeriodId"));
    return def;
}

bool PeriodId::LoadByKode(const QString& vPeriod, bool GetChildren)
{
    return LoadWhere(QStringLiteral("a.[Ket]=?"), {rekamor::Variant(vPeriod)}, GetChildren);
}

bool PeriodId::IsPeriodCode(const QString& code)
{
    if (code.size() != 6)
        return false;
    for (const QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const int month = QStringView(code).mid(4).toInt();
    return month >= 1 && month <= 12;
}

QString PeriodId::DayText(const variant::Date& date)
{
    return rekamor::Variant(date).toStorageDateText().left(10);
}

bool PeriodId::EndsBeforeItStarts() const
{
    return EndsBefore(DateStart(), DateEnd());
}

bool PeriodId::NoDay(const variant::Date& date)
{
    return DayText(date) < QStringLiteral("1900-01-02");
}

namespace {

// Why a period cannot be stored as it stands, for the clerk, and the field to mend; an
// empty text when it can. Reads the other stored periods; errors reach the caller.
struct Refusal {
    QString why, field;
};

Refusal RefusalOf(const PeriodId& period)
{
    const QString code = period.Ket();
    if (!PeriodId::IsPeriodCode(code))
        return {QStringLiteral("Keterangan \"%1\" bukan kode periode: isi tahun dan bulan (yyyymm, bulan 01-12), "
                               "misalnya 200605.")
                        .arg(code)
                    + NotStored,
                QStringLiteral("Ket")};
    if (const auto others = RowsWithCode(code, period.HasStoredKey() ? period.OldKey() : Variant()); !others.empty())
        return {QStringLiteral("Kode periode %1 sudah dipakai periode lain (%2): satu kode untuk satu periode, "
                               "pakai kode lain.")
                        .arg(code, Named(others))
                    + NotStored,
                QStringLiteral("Ket")};
    if (const QString missing = MissingDates(period.DateStart(), period.DateEnd()); !missing.isEmpty())
        return {QStringLiteral("%1 periode %2 kosong: isi tanggal awal (DateStart) dan akhir (DateEnd) periode.")
                        .arg(missing, code)
                    + NotStored,
                PeriodId::NoDay(period.DateStart()) ? QStringLiteral("DateStart") : QStringLiteral("DateEnd")};
    if (period.EndsBeforeItStarts())
        return {EndBeforeStart(code, period.DateStart(), period.DateEnd()) + NotStored, QStringLiteral("DateEnd")};
    if (const QStringList others = period.OverlappingPeriods(); !others.isEmpty())
        return {QStringLiteral("Tanggal periode %1 (%2 s/d %3) bertumpuk dengan periode %4.")
                        .arg(code, ShownDate(period.DateStart()), ShownDate(period.DateEnd()),
                             others.join(QStringLiteral(", ")))
                    + NotStored,
                QStringLiteral("DateStart")};
    return {};
}

} // namespace

namespace {

// A period whose pay checks exist stays: its pay history names it. Refused in the words
// an employee with pay checks is refused.
void RefuseDeleteWithPayChecks(const PeriodId& period)
{
    if (!period.HasStoredKey())
        return;
    const QString code = rekamor::IfNull(rekamor::GetSQLValue(QStringLiteral("select Ket from [PeriodID] where PeriodID=?"),
                                                              {period.OldKey()}),
                                         Variant(QString()))
                             .toString();
    if (code.isEmpty())
        return;
    const long paychecks =
        rekamor::GetSQLValue(QStringLiteral("select count(*) from [Paycheck] where PayPeriod=?"), {Variant(code)}).toLong();
    if (paychecks > 0)
        rekamor::RefuseSave(QStringLiteral("Periode %1 tidak dapat dihapus: masih ada %2 slip gaji (Paycheck) pada "
                                           "periode ini. Riwayat gaji tetap disimpan.")
                                .arg(code)
                                .arg(paychecks));
}

} // namespace

void PeriodId::PrepareSave()
{
    if (IsDeleted()) {
        RefuseDeleteWithPayChecks(*this);
        return;
    }
    if (const Refusal refusal = RefusalOf(*this); !refusal.why.isEmpty())
        rekamor::RefuseSave(refusal.why, refusal.field);
}

QString PeriodId::CodeRefusal(const QString& code)
{
    if (IsPeriodCode(code))
        return QString();
    return QStringLiteral("Kode periode \"%1\" bukan tahun dan bulan (yyyymm, bulan 01-12), \n"
                          "Tolong cek setting periode ")
        .arg(code);
}

QString PeriodId::RunRefusal(const QString& code)
{
    if (const QString why = CodeRefusal(code); !why.isEmpty())
        return why;
    const std::vector<PeriodRow> rows = RowsWithCode(code);
    const QString mend = QStringLiteral("\nPerbaiki di %1, lalu jalankan lagi.").arg(PeriodMenu);
    if (rows.size() > 1)
        return QStringLiteral("Kode periode %1 dipakai %2 periode (%3). Tidak jelas periode mana yang dimaksud.")
                   .arg(code)
                   .arg(rows.size())
                   .arg(Named(rows))
            + mend;
    if (rows.empty())
        return QString();
    const PeriodRow& row = rows.front();
    if (const QString missing = MissingDates(row.start, row.end); !missing.isEmpty())
        return QStringLiteral("%1 periode %2 (PeriodID %3) kosong.").arg(missing, code).arg(row.id) + mend;
    if (EndsBefore(row.start, row.end))
        return EndBeforeStart(code, row.start, row.end) + mend;
    return QString();
}

QStringList PeriodId::OverlappingPeriods() const
{
    // Whole days: the stored dates compared by their first ten characters.
    QString statement = QStringLiteral("select Ket from [PeriodID] where left(DateStart,10)<=? and left(DateEnd,10)>=?");
    std::vector<rekamor::Variant> params{DayText(DateEnd()), DayText(DateStart())};
    if (HasStoredKey()) {
        statement += QStringLiteral(" and PeriodID<>?");
        params.push_back(OldKey());
    }
    ado::Recordset rs;
    rs.Open(statement + QStringLiteral(" order by Ket"), *rekamor::SharedConnection(), ado::adOpenForwardOnly,
            ado::adLockReadOnly, -1, params);
    QStringList codes;
    for (; !rs.Eof(); rs.MoveNext())
        codes << rekamor::IfNull(rs[0].Value(), rekamor::Variant(QString())).toString();
    return codes;
}

int32_t PeriodId::NextId()
{
    const rekamor::Variant top = rekamor::GetSQLValue(Definition().NextKeyStatement());
    if (top.isNull() || top.isEmpty())
        return 1;
    const int32_t greatest = top.toLong();
    if (greatest == std::numeric_limits<int32_t>::max())
        throw variant::VbError::make(variant::ErrOverflow);
    return greatest + 1;
}

void PeriodId::SetDataByName(const QString& FieldName, const rekamor::Variant& newData)
{
    using rekamor::Variant;
    const int index = Definition().IndexOf(FieldName);
    const auto text = [&newData] { return newData.isNull() ? QString() : newData.toString(); };
    switch (index) {
    case 0:   // PeriodID
        Put(index, Variant(variant::Val(text())));
        break;
    case 1:   // Tanggal, DateStart, DateEnd
    case 2:
    case 3:
        Put(index, newData.isNull() ? Variant(variant::DateSerial(1900, 1, 1)) : newData);
        break;
    case 4:   // Status: the number, written back as text
        Put(index, Variant(Variant(variant::Val(text())).toString()));
        break;
    case 5:   // Ket
        Put(index, Variant(text()));
        break;
    default:
        break;
    }
}

const automation::Members& PeriodId::DispatchMembers() const
{
    static const auto members = automation::MemberTable<PeriodId>(&Definition().BusinessMembers())
        .Method(QStringLiteral("LoadByKode"), [](PeriodId& p, std::vector<rekamor::Variant>& a) {
            return rekamor::Variant(p.LoadByKode(automation::Arg(a, 0).toString(),
                                                 automation::OptionalArg(a, 1, rekamor::Variant(true)).toBool()));
        })
        .Method(QStringLiteral("NextId"), [](PeriodId& p, std::vector<rekamor::Variant>&) {
            return rekamor::Variant(p.NextId());
        });
    return members;
}

bool PeriodIDList::Save()
{
    const Snapshot before = TakeSnapshot();
    const std::shared_ptr<ado::Connection> connection = rekamor::SharedConnection();
    bool saved = false;
    {
        // Each period's box waits until the transaction is over.
        const rekamor::ErrorBoxesHeld held;
        bool began = false;
        try {
            connection->BeginTrans();
            began = true;
            saved = BusinessList<PeriodId>::Save();
            if (saved)
                connection->CommitTrans();
        } catch (const variant::VbError& e) {
            rekamor::LastErrNumber() = e.number();
            rekamor::LastErrDescription() = e.description();
            saved = false;
        }
        if (!saved) {
            if (began) {
                try {
                    connection->RollbackTrans();
                } catch (const variant::VbError&) {
                }
            }
            RestoreSnapshot(before);
        }
    }
    if (saved)
        return true;
    const int32_t number = rekamor::LastErrNumber();
    const QString why = rekamor::LastErrDescription();
    if (number == rekamor::ErrSaveRefused)
        rekamor::ShowRefusal(why);
    else if (number == 0)   // the required-fields text, already whole
        ui::MsgBox(why, ui::vbCritical | ui::vbOKOnly);
    else
        rekamor::ShowError(number, why, PeriodId::Definition().ClassName(), QStringLiteral("Save"));
    return false;
}

REKAMOR_REGISTER(PeriodId);
