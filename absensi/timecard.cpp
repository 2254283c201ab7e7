#include "timecard.h"

#include "common.h"
#include "ui/msgbox.h"

#include <cmath>

namespace pindalo {

namespace {

double round4(double v) { return std::round(v * 10000.0) / 10000.0; }

// A time of day from the system variables ("08:00"), or `fallback` when absent or unreadable.
QTime daySetting(const QString& name, const QTime& fallback)
{
    const std::vector<Variant> row =
        GetRecordFields(QStringLiteral("select VarValue from system_variable where VarName=?"), {Variant(name)});
    if (row.empty())
        return fallback;
    const QString text = FieldText(row[0]).trimmed();
    for (const char* format : {"H:mm", "H:mm:ss"}) {
        const QTime t = QTime::fromString(text, QString::fromLatin1(format));
        if (t.isValid())
            return t;
    }
    const QDateTime dt = FieldDateTime(Variant(text));
    return dt.isValid() ? dt.time() : fallback;
}

} // namespace

QString GetShiftCode(const QString& nip, const QDate& date, const QString& clockIn)
{
    QString code;
    std::vector<Variant> row = GetRecordFields(QStringLiteral("select ShiftCode From ShiftEmployee Where NIP=? AND Tgl=?"),
                                               {Variant(nip), Variant::fromDate(date)});
    if (!row.empty())
        code = FieldText(row[0]);
    if (!clockIn.isEmpty() && code.isEmpty()) {
        const QDateTime in = FieldDateTime(Variant(clockIn));
        if (in.isValid()) {
            const QDateTime onBase(QDate(1899, 12, 30), in.time());
            row = GetRecordFields(QStringLiteral("select Code from Shift where ? between TimeIN and TimeOut"),
                                  {DateValue(onBase)});
            if (!row.empty())
                code = FieldText(row[0]);
        }
    }
    if (code.isEmpty())
        code = QStringLiteral("P");
    return code;
}

ShiftWindow ShiftWindowOf(const QString& code, const QDate& day)
{
    QTime start, end;
    const std::vector<Variant> shift =
        GetRecordFields(QStringLiteral("select TimeIN,TimeOut From Shift Where Code=?"), {Variant(code)});
    if (shift.size() >= 2 && FieldDateTime(shift[0]).isValid() && FieldDateTime(shift[1]).isValid()) {
        start = FieldDateTime(shift[0]).time();
        end = FieldDateTime(shift[1]).time();
    } else {
        start = daySetting(QStringLiteral("JamAwal"), QTime(8, 0));
        end = daySetting(QStringLiteral("JamAkhir"), QTime(17, 0));
    }
    ShiftWindow w{QDateTime(day, start), QDateTime(day, end)};
    if (w.end <= w.start)
        w.end = w.end.addDays(1);
    return w;
}

WorkedHours HoursWorked(const QDateTime& timeIn, const QDateTime& timeOut, const ShiftWindow& shift)
{
    WorkedHours h;
    h.otStart = std::max(shift.end, timeIn);
    h.otEnd = timeOut;
    h.normal = DecimalHours(SecondsBetween(timeIn, std::min(timeOut, shift.end)));
    h.overtime = DecimalHours(SecondsBetween(h.otStart, h.otEnd));
    return h;
}

double DecimalHours(long long seconds) { return seconds <= 0 ? 0.0 : round4(double(seconds) / 3600.0); }

bool CarriesPay(const QString& status)
{
    const QString s = status.trimmed().toUpper();
    return s == QStringLiteral("OUT") || s == QStringLiteral("OU") || s == QStringLiteral("PC");
}

void OpenCardForEdit(const QString& tcid, ado::Recordset& header, ado::Recordset& detail)
{
    header.Open(QStringLiteral("select * from TimeCardHeader Where TCID=?"), Db(), ado::adOpenKeyset,
                ado::adLockOptimistic, -1, {Variant(tcid)});
    detail.Open(QStringLiteral("select * from TimeCardDetail Where TCID=?"), Db(), ado::adOpenKeyset,
                ado::adLockOptimistic, -1, {Variant(tcid)});
}

void CalcTimeCard(const QString& tcid)
{
    if (tcid.isEmpty())
        return;
    ado::Recordset header;
    ado::Recordset detail;
    OpenCardForEdit(tcid, header, detail);
    if (header.Eof()) {
        ui::MsgBox(QStringLiteral("No Data found TCID=") + tcid, ui::vbExclamation);
        return;
    }

    const QString nip = FieldText(header[QStringLiteral("NIP")].Value());
    double baseWage = 0, rateOT = 0, meal = 0;
    QString empType;
    {
        ado::Recordset emp;
        emp.Open(QStringLiteral("select * from Employee where NIP=?"), Db(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1,
                 {Variant(nip)});
        if (!emp.Eof()) {
            baseWage = FieldNumber(emp[QStringLiteral("GP")].Value());
            rateOT = FieldNumber(emp[QStringLiteral("RateOT")].Value());
            meal = FieldNumber(emp[QStringLiteral("TMakan")].Value());
            empType = FieldText(emp[QStringLiteral("EmpType")].Value());
        }
    }

    const bool hasDetail = !detail.Eof();
    const QDateTime timeIn = hasDetail ? PunchTime(detail[QStringLiteral("TimeIN")].Value()) : QDateTime();
    const QDateTime timeOut = hasDetail ? PunchTime(detail[QStringLiteral("TimeOUT")].Value()) : QDateTime();
    QDate day = hasDetail ? FieldDateTime(detail[QStringLiteral("Tanggal")].Value()).date() : QDate();
    if (!day.isValid() && timeIn.isValid())
        day = timeIn.date();
    const QString shiftCode = GetShiftCode(nip, day, timeIn.isValid() ? DateValue(timeIn).toString() : QString());

    WorkedHours worked;
    bool mealFlag = false;
    const bool paid = CarriesPay(FieldText(header[QStringLiteral("Status")].Value()));
    // Only a worked day with both clock times is recalculated; any other card counts as not
    // worked and carries no pay.
    if (paid && shiftCode != QStringLiteral("O") && timeIn.isValid() && timeOut.isValid()) {
        worked = HoursWorked(timeIn, timeOut, ShiftWindowOf(shiftCode, day));
        detail[QStringLiteral("TimeINOT")] = DateValue(worked.otStart);
        detail[QStringLiteral("TimeOutOT")] = DateValue(worked.otEnd);
        detail[QStringLiteral("ShiftCode")] = Variant(shiftCode.toUpper());
        const Variant flag = detail[QStringLiteral("BeriUangMakan")].Value();
        mealFlag = !flag.isNull() && !flag.isEmpty() && flag.toBool();
        detail.Update();
    }
    detail.Close();

    header[QStringLiteral("NormalHours")] = Variant(worked.normal);
    header[QStringLiteral("OTHours")] = Variant(worked.overtime);
    header[QStringLiteral("NormalAmount")] =
        Variant(paid && empType.trimmed().toUpper() == QStringLiteral("HRN") ? baseWage : 0.0);
    header[QStringLiteral("OTAmount")] = Variant(round4(worked.overtime * rateOT));
    header[QStringLiteral("TotalUangMakan")] = Variant(mealFlag ? meal : 0.0);
    header.Update();
    header.Close();
}

} // namespace pindalo
