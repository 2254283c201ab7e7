/*
 * Shows one criteria dialog for four text reports and starts the report that was asked for. The
 * report name given to the constructor steers both ends: it decides which controls are switched
 * off, and Ok compares it again to choose the report function and the criteria passed to it. The
 * two chains of names must therefore agree, or a user could fill in a field that the report
 * ignores. Combo boxes show readable names while their item data carries the codes and sort keys
 * that go to the reports.
 */
#include "reportcriteria.h"

#include "clock.h"
#include "errors.h"
#include "reports.h"
#include "selekta.h"
#include "widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pindalo {

namespace {

void caption(QWidget* parent, const QString& text, int left, int top) { Caption(parent, text, left, top, 1700); }

} // namespace

ReportCriteria::ReportCriteria(const QString& reportName, QWidget* parent) : QDialog(parent), s_ReportName(reportName)
{
    setObjectName(QStringLiteral("frmRptCriteria"));
    setWindowTitle(QStringLiteral("Report Criteria"));
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    caption(this, QStringLiteral("NIP"), 240, 300);
    txtEmpl = MakeWidget<QLineEdit>(this, "txtEmpl", 2000, 280, 2000);
    cmdSelekta = MakeWidget<QPushButton>(this, "cmdSelekta", 4020, 280, 330);
    cmdSelekta->setText(QString(QChar(0x25BC)));
    caption(this, QStringLiteral("Departemen"), 240, 720);
    txtDept = MakeWidget<QComboBox>(this, "txtDept", 2000, 700, 3000);
    caption(this, QStringLiteral("Divisi"), 240, 1140);
    txtDivisi = MakeWidget<QComboBox>(this, "txtDivisi", 2000, 1120, 3000);
    caption(this, QStringLiteral("Dicetak Tanggal:"), 240, 1560);
    txtDate1 = MakeWidget<QDateEdit>(this, "txtDate1", 2000, 1540, 1700);
    caption(this, QStringLiteral("s/d"), 3800, 1560);
    txtDate2 = MakeWidget<QDateEdit>(this, "txtDate2", 4300, 1540, 1700);
    for (QDateEdit* d : {txtDate1, txtDate2}) {
        d->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
        d->setLocale(us);
        d->setCalendarPopup(true);
    }
    caption(this, QStringLiteral("Urut berdasar"), 240, 1980);
    txtSort = MakeWidget<QComboBox>(this, "txtSort", 2000, 1960, 2000);
    auto* line = MakeWidget<QFrame>(this, "Line1", 120, 2460, 6000, 30);
    line->setFrameShape(QFrame::HLine);
    cmdCancel = MakeWidget<QPushButton>(this, "cmdCancel", 2900, 2600, 1500, 420);
    cmdCancel->setText(QStringLiteral("&Cancel"));
    cmdOk = MakeWidget<QPushButton>(this, "cmdOk", 4500, 2600, 1500, 420);
    cmdOk->setText(QStringLiteral("&OK"));
    // Push buttons in a QDialog are auto-default from the start; without this, Enter in a text
    // field would click one of them.
    for (QPushButton* b : {cmdSelekta, cmdCancel, cmdOk})
        b->setAutoDefault(false);
    // Each call links one pair, so the chain has to be written in the order the focus should
    // travel. A new control must be put between its two neighbours here.
    setTabOrder(txtEmpl, cmdSelekta);
    setTabOrder(cmdSelekta, txtDept);
    setTabOrder(txtDept, txtDivisi);
    setTabOrder(txtDivisi, txtDate1);
    setTabOrder(txtDate1, txtDate2);
    setTabOrder(txtDate2, txtSort);
    setTabOrder(txtSort, cmdCancel);
    setTabOrder(cmdCancel, cmdOk);
    setFixedSize(ui::TwipsToPixelsX(6300), ui::TwipsToPixelsY(3200));
    connect(cmdOk, &QPushButton::clicked, this, &ReportCriteria::Ok);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdSelekta, &QPushButton::clicked, this, &ReportCriteria::PickEmployee);

    // A database error while the lists are filled is shown and the dialog still opens. The
    // switching-off below stands outside the try, so it happens in that case too.
    try {
        FillCriteriaLists();
    } catch (const std::exception& e) {
        ShowErrors(e);
    }
    // The daily report takes one date and a sort key, so the second date and the employee,
    // department and division fields are switched off.
    if (s_ReportName == QStringLiteral("AbsensiHarian")) {
        txtDate2->setEnabled(false);
        cmdSelekta->setEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{txtEmpl, txtDept, txtDivisi})
            SwitchOff(w, true);
    } else if (s_ReportName == QStringLiteral("AbsensiDetailKaryawan")) {
        // This report is chosen by employee and period, so department and division do not apply.
        SwitchOff(txtDept, true);
        SwitchOff(txtDivisi, true);
    } else if (s_ReportName == QStringLiteral("AbsensiDivisi") || s_ReportName == QStringLiteral("AbsensiSumKary")) {
        // These two select by department and division over a period, so the employee box and its
        // pick button go off together.
        SwitchOff(txtEmpl, true);
        cmdSelekta->setEnabled(false);
    }
}

void ReportCriteria::SwitchOff(QWidget* control, bool grey)
{
    control->setEnabled(false);
    if (grey)
        control->setStyleSheet(QStringLiteral("background: palette(button);"));
}

void ReportCriteria::FillCriteriaLists()
{
    // Each pair is the text shown and the sort key kept as item data. The keys must be among those
    // SafeSortKey in reports.cpp accepts, otherwise the report is sorted by Nama.
    static const char* sorts[4][2] = {{"NIP", "NIP"}, {"Nama", "Nama"}, {"Departemen", "Dept,Nama"}, {"Divisi", "Divisi,Nama"}};
    for (const auto& s : sorts)
        txtSort->addItem(QString::fromLatin1(s[0]), QString::fromLatin1(s[1]));
    // Index 1 is "Nama", the second pair above; reordering the pairs changes the default.
    txtSort->setCurrentIndex(1);
    const QDate today = Now().date();
    txtDate1->setDate(today);
    txtDate2->setDate(today);
    FillCodeList(txtDept, QStringLiteral("SELECT DeptCode, DeptName FROM Departments ORDER BY DeptName"));
    FillCodeList(txtDivisi, QStringLiteral("SELECT DivKode, DivName FROM Division ORDER BY DivName"));
}

void ReportCriteria::PickEmployee()
{
    PickEmployeeInto(this, m_selekta, txtEmpl, QStringLiteral("select [NIP], [Nama] from [Employee] ORDER BY [NIP]"));
}

void ReportCriteria::Ok()
{
    // The item data is taken, not the text shown: choosing "Departemen" gives the key "Dept,Nama".
    const QString sortKey = txtSort->currentData().toString();
    const QString dept = txtDept->currentData().toString();
    const QString divisi = txtDivisi->currentData().toString();
    try {
        // The summary also gets the shown department and division names, because it prints them in
        // its heading while it filters by the codes. An unknown report name matches no branch and
        // nothing is written. The dialog is not closed here, so another report can follow with
        // changed criteria.
        if (s_ReportName == QStringLiteral("AbsensiHarian"))
            ReportAbsensiHarian(txtDate1->date(), sortKey);
        else if (s_ReportName == QStringLiteral("AbsensiDetailKaryawan"))
            ReportAbsensiDetailKaryawan(txtDate1->date(), txtDate2->date(), txtEmpl->text(), sortKey);
        else if (s_ReportName == QStringLiteral("AbsensiDivisi"))
            ReportAbsensiDivisi(txtDate1->date(), txtDate2->date(), dept, divisi, sortKey);
        else if (s_ReportName == QStringLiteral("AbsensiSumKary"))
            ReportAbsensiSumKary(txtDate1->date(), txtDate2->date(), dept, divisi, sortKey, txtDept->currentText(),
                                 txtDivisi->currentText());
    } catch (const std::exception& e) {
        ShowErrors(e);
    }
}

} // namespace pindalo
