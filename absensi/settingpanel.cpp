/*
 * Offers three buttons that each open a modal screen, and a check box that switches the main
 * window to admin mode. The buttons lead to ShowScreen, which reports whatever a screen throws,
 * while the check box is read only when the panel closes, in done(). The shift code list is a
 * read-only grid that fills itself in its constructor.
 */
#include "settingpanel.h"

#include "ado/recordset.h"
#include "browser.h"
#include "common.h"
#include "errors.h"
#include "fields.h"
#include "mainwindow.h"
#include "shiftplan.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace pindalo {

SettingPanel::SettingPanel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSetting"));
    setWindowTitle(QStringLiteral("Setting"));
    static const char* captions[3] = {"&EDIT AND REPORT", "&SHIFT", "SHIFT &CODE"};
    // The index is the button's name suffix, its place and the argument of ShowScreen, so the
    // captions must keep the order of the branches there. The tops fall at 300, 1000 and 1700
    // twips; the last button ends at 2260, above the check box at 2500.
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(captions[i]), this);
        b->setObjectName(QStringLiteral("cmdButtons_%1").arg(i));
        b->setToolTip(QStringLiteral("Edit data absensi berdasarkan kriteria yang ditentukan."));
        b->setAutoDefault(false);
        ui::PlaceWidget(b, 300, 300 + i * 700, 3600, 560);
        connect(b, &QPushButton::clicked, this, [this, i] { ShowScreen(i); });
    }
    m_admin = new QCheckBox(QStringLiteral("Start Admin Mode"), this);
    m_admin->setObjectName(QStringLiteral("chkAdminMode"));
    ui::PlaceWidget(m_admin, 300, 2500, 3600, 330);
    setFixedSize(ui::TwipsToPixelsX(4200), ui::TwipsToPixelsY(3100));
}

// Each screen lives on the stack and exec() blocks until it closes, so it is destroyed before the
// panel goes on. An index other than 0 to 2 does nothing. The catch also covers the constructors,
// which run queries, and keeps exceptions out of Qt's event loop.
void SettingPanel::ShowScreen(int index)
{
    try {
        if (index == 0) {
            AttendanceBrowser browser(this);
            browser.exec();
        } else if (index == 1) {
            ShiftPlan plan(this);
            plan.exec();
        } else if (index == 2) {
            ShiftCodeList list(this);
            list.exec();
        }
    } catch (const std::exception& e) {
        ShowErrors(e);
    }
}

// accept(), reject() and closing the window all end here, so the tick counts however the panel is
// left. It can only switch the mode on: an empty box leaves vAdminMode as it was. With a parent
// that is no MainWindow the cast gives null and the tick has no effect.
void SettingPanel::done(int result)
{
    if (m_admin->isChecked())
        if (auto* main = qobject_cast<MainWindow*>(parentWidget()))
            main->vAdminMode = true;
    QDialog::done(result);
}

ShiftCodeList::ShiftCodeList(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmShiftCode"));
    setWindowTitle(QStringLiteral("Master Shift Code"));
    auto* caption = new QLabel(QStringLiteral("MASTER  SHIFT   CODE"), this);
    caption->setObjectName(QStringLiteral("DataGrid1Caption"));
    caption->setAlignment(Qt::AlignCenter);
    caption->setStyleSheet(QStringLiteral("background: #2d5680; color: white; font-weight: bold;"));
    ui::PlaceWidget(caption, 120, 120, 7800, 330);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("DataGrid1"));
    ui::PlaceWidget(m_grid, 120, 450, 7800, 3600);
    m_grid->setColumnCount(3);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("TimeIn"), QStringLiteral("TimeOut")});
    m_grid->setColumnWidth(0, ui::TwipsToPixelsX(1365));
    m_grid->setColumnWidth(1, ui::TwipsToPixelsX(2805));
    m_grid->setColumnWidth(2, ui::TwipsToPixelsX(3090));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    auto* close = new QPushButton(QStringLiteral("&Keluar"), this);
    close->setObjectName(QStringLiteral("cmdButtons_2"));
    ui::PlaceWidget(close, 6400, 4200, 1500, 420);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(ui::TwipsToPixelsX(8100), ui::TwipsToPixelsY(4800));

    ado::Recordset rs;
    rs.Open(QStringLiteral("select Code,TimeIn,TimeOut from Shift"), Db(), ado::adOpenStatic, ado::adLockReadOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        const int r = m_grid->rowCount();
        m_grid->insertRow(r);
        m_grid->setItem(r, 0, new QTableWidgetItem(FieldText(rs[0].Value())));
        for (int c = 1; c <= 2; ++c) {
            // A time that is not valid shows as an empty cell; a valid one loses its date part, so
            // 7 in the morning reads 07:00:00.
            const QDateTime t = FieldDateTime(rs[c].Value());
            m_grid->setItem(r, c, new QTableWidgetItem(t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString()));
        }
    }
    rs.Close();
}

} // namespace pindalo
