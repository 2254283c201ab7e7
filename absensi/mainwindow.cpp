/*
 * Runs the terminal's main screen, where one sheet code decides which day's attendance is shown
 * and punched. The code box is the centre: the day box, tabs, arrows and extension compose a code
 * into it, and its change signal fills the other boxes back and refreshes the grid. A timer keeps
 * the sheet on today unless another was chosen by hand and is still held. Punches, the admin panel
 * and sheet closing first pass the checks on day, admin mode and supervisor login. Load must
 * succeed before the window is shown.
 */
#include "mainwindow.h"

#include "cardeditor.h"
#include "cardrule.h"
#include "clock.h"
#include "clockdialog.h"
#include "common.h"
#include "daygrid.h"
#include "errors.h"
#include "fields.h"
#include "login.h"
#include "lookups.h"
#include "settingpanel.h"
#include "skin.h"
#include "ui/msgbox.h"
#include "widgets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <vector>

namespace pindalo {

namespace {

const QString kModule = QStringLiteral("frmMain");
// How long a sheet of another day chosen by hand stays on the screen without admin mode.
constexpr long long kHoldChosenSheetSeconds = 5 * 60;

// Makes a named child at a place given in pixels, unlike the login dialog, which is laid out in
// twips.
template <class W>
W* make(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

QLabel* text(QWidget* parent, const QString& caption, int x, int y, int w, int h = 22)
{
    auto* l = new QLabel(caption, parent);
    l->setGeometry(x, y, w, h);
    return l;
}

// Text of a cell with the row counted from 1 while the column counts from 0; "" for a cell without
// an item. Callers therefore add 1 to currentRow(): grid row 4 is asked for as 5 and read from
// item(4, column).
QString cell(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row - 1, column);
    return item ? item->text() : QString();
}

} // namespace

// The order matters: DayGrid needs the grid that BuildLayout makes, and the application-wide
// filter comes last because it uses the grid and the menu.
MainWindow::MainWindow(QWidget* parent) : QWidget(parent)
{
    BuildLayout();
    m_dayGrid = std::make_unique<DayGrid>(m_grid);
    BuildMenu();
    Wire();
    qApp->installEventFilter(this);
}

void MainWindow::BuildLayout()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Time Attendance - Salvora"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    m_skin = make<QLabel>(this, "picMainSkin", 0, 0, 1000, 660);
    m_bar = make<QLabel>(this, "bar", 26, 12, 700, 30);
    m_bar->setText(QStringLiteral("Time Attendance - Salvora"));
    m_bar->setStyleSheet(QStringLiteral("color: white; font-size: 15pt; font-weight: bold;"));
    new DragByLabel(m_bar);
    m_clock = make<QLabel>(this, "lblTimer", 780, 12, 190, 30);
    m_clock->setText(QStringLiteral("08:00:00"));
    m_clock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_clock->setStyleSheet(QStringLiteral("color: #ffe680; font-size: 15pt; font-weight: bold; font-family: monospace;"));

    text(this, QStringLiteral("Periode"), 34, 58, 52);
    m_left = make<QLineEdit>(this, "txtTcIDLeft", 88, 56, 78, 24);
    m_left->setReadOnly(true);
    m_right = make<QLineEdit>(this, "txtTcIDRight", 168, 56, 34, 24);
    m_up = make<QToolButton>(this, "UpDown1Up", 203, 56, 18, 12);
    m_up->setArrowType(Qt::UpArrow);
    m_down = make<QToolButton>(this, "UpDown1Down", 203, 68, 18, 12);
    m_down->setArrowType(Qt::DownArrow);
    text(this, QStringLiteral("Extend"), 234, 58, 46);
    m_ext = make<QLineEdit>(this, "txtExt", 282, 56, 44, 24);
    m_ext->setToolTip(QStringLiteral("Diisi apabila dalam hari yang sama masuk dua kali"));
    m_lock = make<QPushButton>(this, "cmdTCID", 332, 55, 64, 26);
    m_lock->setText(QStringLiteral("Kunci"));
    m_lock->setToolTip(QStringLiteral("Kunci Kode ini."));
    m_lock->setFocusPolicy(Qt::NoFocus);
    text(this, QStringLiteral("TCID"), 410, 58, 36);
    m_tcid = make<QLineEdit>(this, "txtTCID", 446, 56, 130, 24);
    text(this, QStringLiteral("Tanggal"), 592, 58, 52);
    m_tanggal = make<QDateEdit>(this, "txtTanggal", 646, 56, 130, 24);
    m_tanggal->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    m_tanggal->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    m_adminLabel = make<QLabel>(this, "lblAdminMode", 800, 56, 170, 24);
    m_adminLabel->setText(QStringLiteral(">ADMIN MODE<"));
    m_adminLabel->setAlignment(Qt::AlignCenter);
    m_adminLabel->setStyleSheet(QStringLiteral("color: white; background: #b02020; font-weight: bold;"));
    m_adminLabel->hide();
    // The three code boxes start locked; LockButton opens them after a supervisor login. The tabs
    // and arrows work without it.
    for (QLineEdit* e : {m_tcid, m_right, m_ext})
        e->setEnabled(false);

    text(this, QStringLiteral("Pilih salah satu tanggal dibawah ini untuk lembar absen yang akan diaktifkan."), 34, 88, 900, 18);
    m_tabs = make<QTabBar>(this, "tabTgl", 30, 108, 942, 28);
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setDrawBase(false);
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { width: 26px; height: 24px; padding: 0px; }"
                                         "QTabBar::tab:selected { background: #2d5680; color: white; }"));
    // Tab index 0 is day 1, so day d sits at index d - 1; TabClicked reads the day from the tab's
    // text.
    for (int d = 1; d <= 31; ++d)
        m_tabs->addTab(QString::number(d));

    m_grid = make<QTableWidget>(this, "MSHFlexGrid1", 30, 140, 942, 396);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->setAlternatingRowColors(true);

    m_closed = make<QLabel>(this, "picCloseTcid", 180, 270, 640, 90);
    m_closed->setText(QStringLiteral("LEMBAR INI SUDAH DI TUTUP ANDA TIDAK DAPAT MEMBUAT ATAU MENAMBAH DATA ABSENSI INI"));
    m_closed->setWordWrap(true);
    m_closed->setAlignment(Qt::AlignCenter);
    m_closed->setStyleSheet(QStringLiteral("background: #fff3c4; color: #b00000; border: 2px solid #b00000;"
                                           "font-size: 13pt; font-weight: bold;"));
    m_closed->hide();

    static const char* captions[3] = {"IN (F2)", "OUT (F8)", "ADMIN (F3)"};
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = make<QPushButton>(this, "", 34 + i * 140, 552, 130, 44);
        m_buttons[i]->setObjectName(QStringLiteral("cmdButtons_%1").arg(i));
        m_buttons[i]->setText(QString::fromLatin1(captions[i]));
        // Without a focus policy a click leaves the focus where it was, so the keys handled in
        // eventFilter go on reaching the same widget.
        m_buttons[i]->setFocusPolicy(Qt::NoFocus);
        m_buttons[i]->setStyleSheet(QStringLiteral("font-size: 12pt; font-weight: bold;"));
    }
    static const char* legend[6][2] = {{"F2", "Masuk"},           {"F8", "Keluar"},      {"F6", "Keluar Istirahat"},
                                       {"F7", "Pulang Cepat"},    {"F9", "Tugas Luar"},  {"F10", "Menu Admin"}};
    for (int i = 0; i < 6; ++i) {
        const int x = 480 + (i % 3) * 165;
        const int y = 552 + (i / 3) * 24;
        auto* key = text(this, QString::fromLatin1(legend[i][0]), x, y, 34);
        key->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f3b5c;"));
        text(this, QString::fromLatin1(legend[i][1]), x + 36, y, 125);
    }
}

// Builds the menu that F10 opens at the mouse pointer. Its punch entries call the same methods as
// the buttons and the keys, so the checks in those methods hold for each of the three ways.
void MainWindow::BuildMenu()
{
    m_menu = new QMenu(QStringLiteral("Edit"), this);
    m_menu->setObjectName(QStringLiteral("mnEdit"));
    const auto item = [this](const char* name, const QString& caption, auto slot) {
        QAction* a = m_menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    item("mnIN", QStringLiteral("IN - Absen Karyawan Masuk"), &MainWindow::ClockIn);
    item("mnOUT", QStringLiteral("OUT - Absen Karyawan Keluar"), &MainWindow::ClockOut);
    m_menu->addSeparator();
    item("mnAdmin", QStringLiteral("Edit data master dan laporan"), &MainWindow::ShowAdminPanel);
    item("mnTcidTutup", QStringLiteral("Tutup Lembar ini"), &MainWindow::CloseSheet);
    item("mnBukaTcid", QStringLiteral("Buka lagi lembar ini"), &MainWindow::ReopenSheet);
    m_adminAction = item("mnAdminMode", QStringLiteral("Admin Mode"), &MainWindow::ToggleAdminMode);
    m_adminAction->setCheckable(true);
    m_menu->addSeparator();
    item("mnExit", QStringLiteral("E&xit"), &MainWindow::Exit);
}

// Joins the widgets to the methods. What matters is which signal is used: textChanged also fires
// for text set by the program, textEdited just for typing, editingFinished on Enter or when the
// box loses the focus.
void MainWindow::Wire()
{
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    // Started on a full second, the ticks fall at 0, 1.2, 2.4, 3.6, 4.8 and 6.0, that is in
    // seconds 0, 1, 2, 3, 4 and 6; ClockTick refreshes the grid in the even ones.
    m_timer->setInterval(1200);
    connect(m_timer, &QTimer::timeout, this, &MainWindow::ClockTick);

    connect(m_buttons[0], &QPushButton::clicked, this, &MainWindow::ClockIn);
    connect(m_buttons[1], &QPushButton::clicked, this, &MainWindow::ClockOut);
    connect(m_buttons[2], &QPushButton::clicked, this, &MainWindow::ShowAdminPanel);
    connect(m_lock, &QPushButton::clicked, this, &MainWindow::LockButton);
    connect(m_up, &QToolButton::clicked, this, [this] { UpDownClicked(true); });
    connect(m_down, &QToolButton::clicked, this, [this] { UpDownClicked(false); });
    connect(m_tabs, &QTabBar::tabBarClicked, this, &MainWindow::TabClicked);
    // Runs for typed and for set codes alike, so whoever sets the code box need not refresh the
    // grid as well.
    connect(m_tcid, &QLineEdit::textChanged, this, [this] {
        DecomposeTcid();
        RefreshDayGrid();
    });
    // A text with outer spaces is replaced by its trimmed form, which fires this signal again; the
    // second pass finds nothing to trim and composes the code. So "2 " becomes "2" and is composed
    // once.
    connect(m_ext, &QLineEdit::textChanged, this, [this] {
        const QString trimmed = m_ext->text().trimmed();
        if (trimmed != m_ext->text())
            m_ext->setText(trimmed);
        else
            ComposeTcid();
    });
    // Waits for the end of the typing: with textChanged the "1" of "15" would already switch to
    // day 1.
    connect(m_right, &QLineEdit::editingFinished, this, &MainWindow::ComposeTcid);
    // A time in m_sheetChosenAt means a sheet of another day was picked by hand; an invalid one
    // means the terminal follows the clock. A code of today therefore clears it.
    connect(m_tcid, &QLineEdit::textEdited, this, [this] {
        m_sheetChosenAt = cardrule::DayOfId(m_tcid->text()) == Now().date() ? QDateTime() : Now();
    });
    connect(m_tcid, &QLineEdit::editingFinished, this, [this] {
        // A typed code must name a day of the calendar; else the terminal goes back to today.
        if (cardrule::IsSheetId(m_tcid->text()))
            return;
        ui::MsgBox(NoSuchDayMessage(), ui::vbExclamation);
        // The typing has just set the choice time; unless it is cleared, FollowTheClock would keep
        // the unusable code for the holding time.
        m_sheetChosenAt = QDateTime();
        FollowTheClock();
    });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &MainWindow::SortByColumn);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { OpenCardEditor(); });
}

MainWindow::~MainWindow() = default;

// Prepares the window and starts the timer last, once the code, the order and the columns are in
// place. False from StartUp makes main end the program. A failing skin or first grid load is shown
// and the start goes on.
bool MainWindow::Load()
{
    if (!StartUp())
        return false;
    KeepFreedMemory();   // the window refreshes for the whole run
    try {
        ApplyFormSkin(this, SkinPicture(SkinBig));
    } catch (const std::exception& e) {
        ShowErrors(e);
    }
    const QDate today = Now().date();
    vTCID = cardrule::SheetId(today);
    vTanggal = today;
    // The change signal already calls RefreshDayGrid here, before InitDayGrid has run; the
    // column-count test in RefreshDayGrid is for such a grid.
    m_tcid->setText(vTCID);
    m_tanggal->setDate(vTanggal);
    m_OrderBy = QStringLiteral(" ORDER BY NAMA");
    ClockTick();
    InitDayGrid();
    try {
        LoadDayGrid();
    } catch (const std::exception& e) {
        ShowErrors(e);
    }
    m_timer->start();
    return true;
}

void MainWindow::InitDayGrid()
{
    // The first four headings are more than labels: SortByColumn puts them into the ORDER BY as
    // column names, so a changed heading changes the query. Column 2, NIP, is read as the
    // employee's number for the clock dialog and the card editor.
    static const char* headers[10] = {"Status", "Dept", "NIP", "Nama", "Time In", "Time Out", "Hours", "OT In", "OT Out", "OT Hours"};
    m_grid->setColumnCount(10);
    QStringList labels;
    for (const char* h : headers)
        labels << QString::fromLatin1(h);
    m_grid->setHorizontalHeaderLabels(labels);
    static const int widths[4] = {500, 800, 1000, 3000};
    // At least as wide as the heading, so every heading reads whole.
    for (int c = 0; c < 10; ++c)
        m_grid->setColumnWidth(c, std::max(c < 4 ? ui::TwipsToPixelsX(widths[c]) : 80,
                                           m_grid->horizontalHeader()->sectionSizeHint(c)));
    m_grid->horizontalHeader()->setStretchLastSection(true);
}

void MainWindow::LoadDayGrid()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Puts the pointer back also when the load throws, which the callers rely on since they catch
    // the error outside.
    const auto pointer = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    m_dayGrid->Load(m_OrderBy);
}

// Brings the sheet up to date first, then copies the code and the date for the other methods, then
// draws the time. The digit after the dash is the second's parity: 08:00:07 shows as "08:00:07-1".
void MainWindow::ClockTick()
{
    FollowTheClock();
    vTCID = m_tcid->text();
    vTanggal = m_tanggal->date();
    const QDateTime now = Now();
    const int second = now.time().second();
    m_clock->setText(now.toString(QStringLiteral("HH:mm:ss-")) + QString::number(second % 2));
    m_clock->repaint();
    if (second % 2 == 0)
        RefreshDayGrid();
}

bool MainWindow::SheetClosed(const QString& tcid)
{
    // Status 1 means closed. A sheet without a row in timecardmaster gives "" and so counts as
    // open. A failing query raises, which the callers have to handle.
    return LeadingNumber(GetValue(QStringLiteral("select status from timecardmaster where tcid=?"), {Variant(tcid)})) == 1.0;
}

// Shows the current sheet's state: the closed notice, or the date and the day's rows. On a closed
// sheet it stops after the notice and leaves the grid's rows as they were. It runs from the timer
// and from each change of the code.
void MainWindow::RefreshDayGrid()
{
    Logged(QStringLiteral("RefreshDayGrid"), kModule, [this] {
        const QString tcid = m_tcid->text();
        vTCID = tcid;
        m_adminLabel->setVisible(vAdminMode);
        if (!TerminalConnection())
            return;
        if (SheetClosed(tcid)) {
            m_closed->show();
            return;
        }
        m_closed->hide();
        if (m_grid->columnCount() < 4)
            return;
        const QDate sheetDay = cardrule::DayOfId(tcid);
        // While a code is being typed it may name no day yet; the date then falls back to today.
        m_tanggal->setDate(sheetDay.isValid() ? sheetDay : Now().date());
        vTanggal = m_tanggal->date();
        m_dayGrid->Refresh(tcid, vTanggal, cardrule::MomentOf(Now()));
    });
}

// Enables the tabs by the length of today's month: in April, with 30 days, the tab of day 31 is
// disabled.
void MainWindow::EnableDaysOfMonth()
{
    const int days = Now().date().daysInMonth();
    for (int d = 1; d <= 31; ++d)
        m_tabs->setTabEnabled(d - 1, d <= days);
}

// Returns the terminal to today's sheet, for instance after midnight, unless a hand-picked sheet
// is still held. Any sheet whose code names today is left alone. Picked at 10:00:00 without admin
// mode, another day's sheet is still there at 10:04:59 (299 seconds) and gone at the first call
// from 10:05:00 on. A clock set back to before the choice ends the holding too.
void MainWindow::FollowTheClock()
{
    const QDateTime now = Now();
    if (cardrule::DayOfId(m_tcid->text()) == now.date())
        return;
    // A sheet of another day chosen by hand stays while admin mode is on, else for a few
    // minutes after the choice.
    if (m_sheetChosenAt.isValid() && (vAdminMode || (m_sheetChosenAt <= now && m_sheetChosenAt.secsTo(now) < kHoldChosenSheetSeconds)))
        return;
    m_sheetChosenAt = QDateTime();
    // Clearing the extension would otherwise run ComposeTcid with the old day still in its box and
    // bring the old sheet back as a new choice.
    m_ext->blockSignals(true);
    m_ext->clear();
    m_ext->blockSignals(false);
    m_tcid->setText(cardrule::SheetId(now.date()));   // its change refreshes the grid
}

// Fills the period, day box and tab from the code. None of this composes a code in turn: the day
// box is wired by editingFinished and the tabs by a mouse click, so setting them here starts no
// loop. The extension box is left as it is.
void MainWindow::DecomposeTcid()
{
    const QString tcid = m_tcid->text();
    m_left->setText(QStringLiteral("T") + Now().date().toString(QStringLiteral("yyyyMM")));
    EnableDaysOfMonth();
    // The card rule reads the sheet's day; a code that names no day yet (being typed) leaves
    // the day box empty.
    const QDate sheetDay = cardrule::DayOfId(tcid);
    m_right->setText(sheetDay.isValid() ? QStringLiteral("%1").arg(sheetDay.day(), 2, 10, QLatin1Char('0')) : QString());
    if (sheetDay.isValid())
        m_tabs->setCurrentIndex(sheetDay.day() - 1);
}

// Builds the code from the day box and the extension, in today's month. An empty box or a day
// below 1 is silently set back from the current code; 31 in a month of 30 days is set back after a
// message.
void MainWindow::ComposeTcid()
{
    if (m_composing)
        return;
    // The message below takes the focus, which can end the editing of the day box and call this
    // method again; the flag turns that second call away.
    m_composing = true;
    const QString dayText = m_right->text().trimmed();
    // Text after the number is ignored and a fraction is rounded: "7x" gives 7 and "2.6" gives 3.
    const long day = std::lround(LeadingNumber(dayText));
    // The period is always the month of today, also when the month has changed since the
    // boxes were filled.
    const QDate today = Now().date();
    m_left->setText(QStringLiteral("T") + today.toString(QStringLiteral("yyyyMM")));
    EnableDaysOfMonth();
    // A day the sheet code cannot name restores the box from the current code; a day the
    // month lacks is told.
    if (dayText.isEmpty() || day < 1 || day > today.daysInMonth()) {
        if (!dayText.isEmpty() && day > today.daysInMonth())
            ui::MsgBox(NoSuchDayMessage(), ui::vbExclamation);
        DecomposeTcid();
        m_composing = false;
        return;
    }
    m_right->setText(QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')));
    const QString tcid = cardrule::SheetId(QDate(today.year(), today.month(), int(day)), m_ext->text().trimmed());
    // Records a choice of another day so that FollowTheClock does not undo it at the next tick.
    m_sheetChosenAt = cardrule::DayOfId(tcid) == today ? QDateTime() : Now();
    if (tcid != m_tcid->text())
        m_tcid->setText(tcid);   // its change refreshes the grid
    else
        RefreshDayGrid();
    m_composing = false;
}

// A click beside the tabs gives -1 and is ignored. The extension is kept and goes into the new
// day's code, while the arrows clear it.
void MainWindow::TabClicked(int index)
{
    if (index < 0)
        return;
    m_right->setText(m_tabs->tabText(index));
    ComposeTcid();
}

// Steps the day by one within today's month, stopping at 1 and at the last day, so "up" on 30 in
// April stays at 30. The extension is cleared with its signal blocked, so the code is composed
// once, with the new day.
void MainWindow::UpDownClicked(bool up)
{
    m_ext->blockSignals(true);
    m_ext->clear();
    m_ext->blockSignals(false);
    long day = std::lround(LeadingNumber(m_right->text()));
    if (up && day < Now().date().daysInMonth())
        ++day;
    else if (!up && day > 1)
        --day;
    m_right->setText(QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')));
    ComposeTcid();
}

// Opens the punch dialog for the current sheet, with the NIP of the selected row already filled in
// if there is one. The closed state is asked from the database again, since the notice on the
// screen is as old as the last refresh. When that query fails, the error is shown and no dialog
// opens.
void MainWindow::OpenClockDialog(const QString& type)
{
    try {
        if (SheetClosed(m_tcid->text())) {
            m_closed->show();
            return;
        }
    } catch (const std::exception& e) {
        ShowErrors(e);
        return;
    }
    m_closed->hide();
    ClockDialog dialog(this);
    const int row = m_grid->currentRow();
    // The dialog puts the cursor where the typing starts: the NIK box while it is empty.
    dialog.txtNIK()->setText(row >= 0 ? cell(m_grid, row + 1, 2) : QString());
    vTCID = m_tcid->text();
    dialog.m_TCID = vTCID;
    dialog.m_Tgl = cardrule::DayOfId(vTCID);
    dialog.m_Type = type;
    dialog.exec();
    // Brings the clock and the sheet up to date at once after the dialog; the grid follows now or
    // within the next ticks, depending on the second.
    ClockTick();
}

// Decides whether a punch may go on this sheet: today's is open to everyone, another day's needs
// admin mode or a supervisor login. That login counts for this one punch and does not switch admin
// mode on, so the next punch asks again.
bool MainWindow::MayPunchOn(const QString& tcid)
{
    if (!cardrule::IsSheetId(tcid)) {
        ui::MsgBox(NoSuchDayMessage(), ui::vbExclamation);
        return false;
    }
    const QDate day = cardrule::DayOfId(tcid);
    if (day == Now().date())
        return true;
    // A punch on another day's sheet is a correction: the supervisor's, with the time he types.
    if (!vAdminMode) {
        ui::MsgBox(QStringLiteral("Lembar ") + tcid + QStringLiteral(" bukan lembar hari ini (")
                       + QLocale(QLocale::English, QLocale::UnitedStates).toString(day, QStringLiteral("dd-MMM-yyyy"))
                       + QStringLiteral(").\nAbsen di lembar lain hanya oleh supervisor."),
                   ui::vbInformation);
        if (!AskAdminPass())
            return false;
    }
    // Starts the five minutes anew, so the sheet does not jump back to today between two
    // corrections.
    m_sheetChosenAt = Now();   // the supervisor is still at work on that sheet
    return true;
}

void MainWindow::ClockIn()
{
    // A sheet whose holding time has run out, or yesterday's just after midnight, is changed for
    // today's before the punch is judged.
    FollowTheClock();
    if (MayPunchOn(m_tcid->text()))
        OpenClockDialog(QStringLiteral("IN"));
}

void MainWindow::ClockOut()
{
    FollowTheClock();
    if (MayPunchOn(m_tcid->text()))
        OpenClockDialog(QStringLiteral("N"));
}

void MainWindow::ShowAdminPanel()
{
    if (!vAdminMode && !AskAdminPass())
        return;
    SettingPanel panel(this);
    panel.exec();
}

// Writes the sheet's status, 1 for closed and 0 for open, which SheetClosed reads. It asks for the
// login in admin mode too. A sheet without a row in timecardmaster gets one here.
void MainWindow::SetSheetStatus(int status)
{
    if (!AskAdminPass())
        return;
    // Read after the login, so it is the sheet on the screen at that moment; the timer goes on
    // running while the login dialog is open.
    const QString tcid = m_tcid->text();
    if (tcid.isEmpty())
        return;
    try {
        ado::Recordset rs;
        rs.Open(QStringLiteral("select * from timecardmaster where tcid=?"), Db(), ado::adOpenKeyset, ado::adLockOptimistic,
                -1, {Variant(tcid)});
        if (rs.Eof()) {
            rs.AddNew();
            rs[QStringLiteral("TCID")] = Variant(tcid);
        }
        rs[QStringLiteral("Status")] = Variant(int32_t(status));
        rs.Update();
        rs.Close();
    } catch (const std::exception& e) {
        ShowErrors(e);
    }
}

void MainWindow::CloseSheet() { SetSheetStatus(1); }
void MainWindow::ReopenSheet() { SetSheetStatus(0); }

// Switching on needs a supervisor login, switching off needs none.
void MainWindow::ToggleAdminMode()
{
    // The action has already flipped its check mark: on means the mode is being switched on.
    if (m_adminAction->isChecked() && !AskAdminPass()) {
        // setChecked does not fire triggered, so taking the mark back does not call this method
        // again.
        m_adminAction->setChecked(false);
        return;
    }
    vAdminMode = m_adminAction->isChecked();
    if (!vAdminMode) {
        // The supervisor's session has ended: back to today's sheet.
        m_sheetChosenAt = QDateTime();
        FollowTheClock();
    }
}

void MainWindow::Exit()
{
    if (!AskAdminPass())
        return;
    // Stopped before the window closes, so no further tick queries the database once main goes on
    // to close the connection.
    m_timer->stop();
    close();
}

// Unlocks the three code boxes after a login and locks them again without one. The code box's
// state stands for all three, so they must be switched together.
void MainWindow::LockButton()
{
    if (!m_tcid->isEnabled()) {
        if (!AskAdminPass())
            return;
        for (QLineEdit* e : {m_tcid, m_right, m_ext})
            e->setEnabled(true);
    } else {
        for (QLineEdit* e : {m_tcid, m_right, m_ext})
            e->setEnabled(false);
    }
}

void MainWindow::SortByColumn(int column)
{
    // The time columns name nothing of table Employee: such a click keeps the order.
    if (column < 0 || column > 3)
        return;
    const QString clause = QStringLiteral(" ORDER BY [") + m_grid->horizontalHeaderItem(column)->text() + QLatin1Char(']');
    // Compares the clause texts: Load starts with NAMA without brackets, so the first click on
    // "Nama" loads the grid once more.
    if (clause == m_OrderBy)
        return;
    const QString before = m_OrderBy;
    m_OrderBy = clause;
    try {
        LoadDayGrid();
    } catch (const variant::VbError& e) {
        // An order the database refused is taken back; kept, it would make a second click on the
        // same heading return as if it were in force.
        m_OrderBy = before;
        LogError(e.number(), e.description(), QStringLiteral("SortByColumn"), kModule);
    }
}

// Opens the stored card of the selected employee, in admin mode. The card's code is made from the
// sheet code and the NIP; the detail and the header are both read into one StoredCard before the
// editor shows it. An error in either read is shown and the editor does not run.
void MainWindow::OpenCardEditor()
{
    if (!vAdminMode)
        return;
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    const QString nip = cell(m_grid, row + 1, 2);
    const QString card = cardrule::CardId(vTCID, nip);
    try {
        CardEditor editor(this);
        StoredCard stored;
        ReadCardDetail(QStringLiteral("select * from TimeCardDetail where TCID=?"), {Variant(card)}, stored);
        ReadCardHeader(QStringLiteral("Select * from TimeCardHeader where tcid=?"), {Variant(card)}, stored);
        editor.ShowCard(card, nip, vTanggal, stored);
        editor.exec();
    } catch (const std::exception& e) {
        ShowErrors(e);
    }
}

// Handles the terminal's keys wherever the focus is in this window. The filter sits on the
// application, so it sees the keys of other windows too.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Takes a key at the focused widget or at the window itself, not at the parents an
        // unhandled key passes on its way up. Keys of dialogs belong to another window and are let
        // through, so F2 inside the clock dialog opens no second one.
        if (!w || w->window() != this || (!w->isWindow() && w != QApplication::focusWidget()))
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F2) {
            ClockIn();
            return true;
        }
        if (key == Qt::Key_F8) {
            ClockOut();
            return true;
        }
        if (key == Qt::Key_F3) {   // the admin button's key, as its label says
            ShowAdminPanel();
            return true;
        }
        if (key == Qt::Key_F10) {
            m_menu->popup(QCursor::pos());
            return true;
        }
        // Enter on a row of the day's grid opens its card, as a double click does.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && vAdminMode && (w == m_grid || m_grid->isAncestorOf(w))) {
            OpenCardEditor();
            return true;
        }
    }
    return false;
}

} // namespace pindalo
