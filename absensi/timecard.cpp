#include "timecard.h"

#include "common.h"
#include "ui/msgbox.h"

namespace pindalo {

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

double HoursFromSeconds(long long seconds, bool overtime)
{
    QString text = SecondsToTimeText(seconds);
    if (overtime && text.size() < 6)
        text = QStringLiteral("0:") + text;
    text.replace(QLatin1Char(':'), QLatin1Char('.'));
    const double v = LeadingNumber(text);
    return v < 0 ? 0.0 : v;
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
    const QDateTime timeIn = hasDetail ? FieldDateTime(detail[QStringLiteral("TimeIN")].Value()) : QDateTime();
    const QDateTime timeOut = hasDetail ? FieldDateTime(detail[QStringLiteral("TimeOUT")].Value()) : QDateTime();
    const QDate day = hasDetail ? FieldDateTime(detail[QStringLiteral("Tanggal")].Value()).date() : QDate();
    const QString shiftCode = GetShiftCode(nip, day, timeIn.isValid() ? DateValue(timeIn).toString() : QString());

    QDateTime shiftStart = ZeroDateTime();
    QDateTime shiftEnd = ZeroDateTime();
    const std::vector<Variant> shift =
        GetRecordFields(QStringLiteral("select TimeIN,TimeOut From Shift Where Code=?"), {Variant(shiftCode)});
    if (shift.size() >= 2) {
        if (FieldDateTime(shift[0]).isValid())
            shiftStart = FieldDateTime(shift[0]);
        if (FieldDateTime(shift[1]).isValid())
            shiftEnd = FieldDateTime(shift[1]);
    }

    double normalHours = 0, otHours = 0;
    bool mealFlag = false;
    const QString status = FieldText(header[QStringLiteral("Status")].Value());
    const bool recalc = (status == QStringLiteral("OUT") || status == QStringLiteral("OU") || status == QStringLiteral("PC"))
        && shiftCode != QStringLiteral("O");
    // A card without its clock times cannot be recalculated; it counts as not worked.
    if (recalc && hasDetail && timeIn.isValid() && timeOut.isValid()) {
        const int nightShift = shiftEnd.date().day() - shiftStart.date().day();
        QDateTime otStart(timeIn.date(), shiftEnd.time());
        if (nightShift > 0)
            otStart = QDateTime(timeOut.date(), shiftEnd.time());
        const QDateTime otEnd = timeOut;
        normalHours = HoursFromSeconds(SecondsBetween(timeIn, otStart), false);
        otHours = HoursFromSeconds(SecondsBetween(otStart, otEnd), true);
        detail[QStringLiteral("TimeINOT")] = DateValue(otStart);
        detail[QStringLiteral("TimeOutOT")] = DateValue(otEnd);
        detail[QStringLiteral("ShiftCode")] = Variant(shiftCode.toUpper());
        const Variant flag = detail[QStringLiteral("BeriUangMakan")].Value();
        mealFlag = !flag.isNull() && !flag.isEmpty() && flag.toBool();
        detail.Update();
    }
    detail.Close();

    header[QStringLiteral("NormalHours")] = Variant(float(normalHours));
    header[QStringLiteral("OTHours")] = Variant(float(otHours));
    header[QStringLiteral("NormalAmount")] =
        Variant(empType.trimmed().toUpper() == QStringLiteral("HRN") ? baseWage : 0.0);
    header[QStringLiteral("OTAmount")] = Variant(otHours * rateOT);
    header[QStringLiteral("TotalUangMakan")] = Variant(mealFlag ? meal : 0.0);
    header.Update();
    header.Close();
}

} // namespace pindalo
