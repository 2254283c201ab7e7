#include "attendance/frmAbsenGen.h"

#include "Globals.h"
#include "PeriodId.h"
#include "ado/connection.h"
#include "ado/recordset.h"
#include "attendance/cabsen.h"
#include "cardstore.h"
#include "kit/menutree/menutree.h"
#include "kit/screens/fieldcontrols.h"
#include "kit/pick/picklist.h"
#include "shell/frmmain.h"
#include "kit/base/connection.h"
#include "kit/base/errors.h"
#include "shell/global.h"
#include "ui/msgbox.h"
#include "ui/twips.h"
#include "variant/variant.h"

#include <QComboBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QApplication>
#include <QTableView>
#include <QTimer>
#include <QTreeWidgetItem>
#include <algorithm>
#include <vector>

using variant::Variant;

namespace {

const char* const BannerText =
    "Melalui bantuan ini anda dapat membuat data absensi untuk seluruh karyawan secara otomatis "
    "berdasarkan parameter-parameter yang anda kehendaki dibawah ini";

const char* const EmployeeColumns[] = {"NIP", "Nama", "Kelamin", "Status", "HiredDate", "EmpType",
                                       "Dept", "Divisi", "EmpLevel", "Position", "Alamat"};

// The latest registered pay period, as its month: the greatest code that reads as yyyymm.
// An invalid date when none does.
QDate LatestPeriod()
{
    PeriodId source;
    const auto periods = source.LoadList();
    QDate latest;
    if (!periods)
        return latest;
    for (const auto& period : periods->NewEnum()) {
        const QString code = period->Ket();
        if (!PeriodId::IsPeriodCode(code))
            continue;
        const QDate month(code.left(4).toInt(), code.mid(4).toInt(), 1);
        if (month.isValid() && (!latest.isValid() || month > latest))
            latest = month;
    }
    return latest;
}

// The open wizard: one at a time.
QPointer<frmAbsenGen> g_wizard;

// The sizes of the steps' pages, in twips.
constexpr double Step1Width = 10500, Step1Height = 7200;
constexpr double Step2Width = 7800, Step2Height = 5800;

void Place(QWidget* w, double left, double top, double width, double height)
{
    ui::PlaceWidget(w, left, top, width, height);
}

QLabel* Banner(QWidget* form, double width)
{
    auto* picture = new QFrame(form);
    picture->setObjectName(QStringLiteral("picBanner"));
    picture->setAutoFillBackground(true);
    QPalette pal = picture->palette();
    pal.setColor(QPalette::Window, Qt::white);
    picture->setPalette(pal);
    Place(picture, 0, 0, width, 900);
    auto* label = new QLabel(QString::fromUtf8(BannerText), picture);
    label->setObjectName(QStringLiteral("Label2"));
    label->setWordWrap(true);
    // Three lines of it fit in the white band.
    Place(label, 240, 60, width - 480, 800);
    return label;
}

QLabel* Caption(QWidget* form, const QString& name, const QString& text, double left, double top,
                double width)
{
    auto* label = new QLabel(text, form);
    label->setObjectName(name);
    Place(label, left, top, width, 255);
    return label;
}

QComboBox* Combo(QWidget* form, const char* name, double left, double top, double width)
{
    auto* box = new QComboBox(form);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    Place(box, left, top, width, 315);
    return box;
}

QPushButton* Button(QWidget* form, const char* name, const QString& caption, double left, double top)
{
    auto* button = new QPushButton(caption, form);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    Place(button, left, top, 1215, 375);
    return button;
}

// A time box: Tab leaves it, a time typed anywhere in it is taken whole.
QDateTimeEdit* TimePicker(QWidget* form, const char* name, int hour, double left, double top)
{
    auto* picker = new DateBox(form);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setDisplayFormat(QStringLiteral("HH:mm"));
    picker->setDateTime(QDateTime(QDate(2007, 1, 1), QTime(hour, 0)));
    Place(picker, left, top, 1335, 315);
    return picker;
}

// A day box, empty at first (the value for no date), taking a date typed as the program's
// other date boxes do.
QDateTimeEdit* DayPicker(QWidget* form, const char* name, double left, double top)
{
    auto* picker = new DateBox(form);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setDisplayFormat(QStringLiteral("M/d/yyyy"));
    picker->setDateTime(QDateTime(QDate(1899, 12, 30), QTime(12, 0)));
    Place(picker, left, top, 1335, 315);
    return picker;
}

// The day a day box holds; invalid when it is empty.
QDate DayOf(const QDateTimeEdit* picker)
{
    const QDate day = picker->date();
    return day == QDate(1899, 12, 30) ? QDate() : day;
}

// The time of day of a picker's value, its date dropped.
variant::Date TimeOfDay(const QDateTimeEdit* picker)
{
    const QTime t = picker->time();
    return variant::TimeSerial(t.hour(), t.minute(), t.second());
}

} // namespace

// ---- step 1 -------------------------------------------------------------------------

frmAbsenGenStep1::frmAbsenGenStep1(frmAbsenGen* wizard) : QWidget(wizard)
{
    setObjectName(QStringLiteral("frmAbsenGenStep1"));
    setWindowTitle(QStringLiteral("Generate Data Absensi Otomatis - Step 1"));
    const double width = Step1Width;
    setFixedSize(ui::TwipsToPixelsX(width), ui::TwipsToPixelsY(Step1Height));
    Banner(this, width);
    Caption(this, QStringLiteral("Label1"), QStringLiteral("Pilih karyawan yang akan dibuat data absensi"), 240,
            1020, 6000);
    Caption(this, QStringLiteral("lblNIP"), QStringLiteral("NIP"), 6600, 1020, 1300);
    txtNIP = new QLineEdit(this);
    txtNIP->setObjectName(QStringLiteral("txtNIP"));
    Place(txtNIP, 7900, 980, 1200, 315);
    Caption(this, QStringLiteral("lblDept"), QStringLiteral("Departement"), 240, 1440, 1500);
    txtDept = Combo(this, "txtDept", 1800, 1400, 1800);
    Caption(this, QStringLiteral("lblType"), QStringLiteral("Kelompok "), 3800, 1440, 1100);
    txtType = Combo(this, "txtType", 4900, 1400, 1500);
    Caption(this, QStringLiteral("lblLevel"), QStringLiteral("Level Jabatan"), 6600, 1440, 1300);
    txtLevel = Combo(this, "txtLevel", 7900, 1400, 1200);
    cmdRefresh = Button(this, "cmdRefresh", QStringLiteral("&Refresh"), 9200, 1370);
    setTabOrder(txtLevel, txtNIP);
    setTabOrder(txtNIP, cmdRefresh);
    cmdRefresh->setFixedWidth(ui::TwipsToPixelsX(1100));

    DataGrid1 = new QTableView(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rows = new QStandardItemModel(this);
    DataGrid1->setModel(m_rows);
    DataGrid1->verticalHeader()->setDefaultSectionSize(ui::TwipsToPixelsY(285));
    Place(DataGrid1, 240, 1860, width - 480, 4500);

    cmdHelp = Button(this, "cmdHelp", QStringLiteral("&Help"), 240, 6600);
    cmdBack = Button(this, "cmdBack", QStringLiteral("&Back"), 5700, 6600);
    cmdNext = Button(this, "cmdNext", QStringLiteral("&Next"), 7000, 6600);
    cmdCancel = Button(this, "cmdCancel", QStringLiteral("&Cancel"), 8600, 6600);
    cmdBack->setEnabled(false);

    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdNext, &QPushButton::clicked, wizard, [wizard] { wizard->ShowStep(2); });
    connect(cmdCancel, &QPushButton::clicked, wizard, &QDialog::reject);

    Form_Load();
}

frmAbsenGenStep1::~frmAbsenGenStep1() = default;

void frmAbsenGenStep1::Form_Load()
{
    try {
        for (QComboBox* box : {txtDept, txtType, txtLevel})
            box->setEditText(QString());
        FillList(txtDept, QStringLiteral("select DeptCode from Departments"));
        FillList(txtType, QStringLiteral("select Kode from employee_type"));
        FillList(txtLevel, QStringLiteral("select LevelKode from employee_level"));
        for (QComboBox* box : {txtDept, txtType, txtLevel})
            box->setEditText(QString());

        // The employees come through a connection of the wizard's own on the same file.
        m_connection = std::make_unique<ado::Connection>();
        m_connection->setCursorLocation(ado::adUseClient);
        m_connection->Open(gConnect->ConnnectionObject()->ConnectionString());
        adoEmp = std::make_unique<ado::Recordset>();
        adoEmp->setCursorLocation(ado::adUseClient);
        adoEmp->Open(QStringLiteral("Select * from employee"), *m_connection, ado::adOpenStatic,
                     ado::adLockReadOnly);
        ShowEmployees();
    } catch (const std::exception&) {
        ReportDatabaseError(QStringLiteral("Lumora"));
    }
}

void frmAbsenGenStep1::ShowEmployees()
{
    m_rows->clear();
    QStringList headers;
    for (const char* column : EmployeeColumns)
        headers << QString::fromLatin1(column);
    m_rows->setHorizontalHeaderLabels(headers);
    if (!adoEmp)
        return;
    const long n = adoEmp->RecordCount();
    if (n > 0)
        adoEmp->MoveFirst();
    for (long i = 0; i < n && !adoEmp->Eof(); ++i) {
        QList<QStandardItem*> row;
        for (const char* column : EmployeeColumns) {
            const Variant v = (*adoEmp)[column].Value();
            QString text = v.isNull() ? QString() : v.toString();
            if (v.type() == Variant::Type::Date)
                text = variant::Format(v, QStringLiteral("Short Date"));
            row << new QStandardItem(text);
        }
        m_rows->appendRow(row);
        adoEmp->MoveNext();
    }
}

QString frmAbsenGenStep1::Filter() const
{
    return adoEmp && adoEmp->State() == ado::adStateOpen ? adoEmp->Filter() : QString();
}

QString frmAbsenGenStep1::ShownFilter() const
{
    // The values go in as quoted literals: the same text becomes the generator's where
    // clause on the employee table.
    QString f;
    const auto add = [&f](const QString& column, const QString& value) {
        if (value.isEmpty())
            return;
        if (!f.trimmed().isEmpty())
            f += QStringLiteral(" and ");
        f += QStringLiteral(" ") + column + QStringLiteral("=") + ado::QuoteText(value);
    };
    add(QStringLiteral("Dept"), txtDept->currentText());
    add(QStringLiteral("EmpType"), txtType->currentText());
    add(QStringLiteral("EmpLevel"), txtLevel->currentText());
    // A NIP as typed, its blanks aside (the column compares without case).
    add(QStringLiteral("NIP"), txtNIP->text().trimmed());
    return f;
}

void frmAbsenGenStep1::cmdRefresh_Click()
{
    try {
        const QString f = ShownFilter();
        if (!adoEmp)
            throw variant::VbError::make(91);
        adoEmp->setFilter(f);
        if (f.isEmpty())
            adoEmp->Requery();
        ShowEmployees();
    } catch (const std::exception&) {
        ReportDatabaseError(QStringLiteral("Lumora"));
    }
}

// ---- step 2 -------------------------------------------------------------------------

frmAbsenGenStep2::frmAbsenGenStep2(frmAbsenGen* wizard) : QWidget(wizard), m_wizard(wizard)
{
    setObjectName(QStringLiteral("frmAbsenGenStep2"));
    setWindowTitle(QStringLiteral("Generate Data Absensi Otomatis - Step 2"));
    const double width = Step2Width;
    setFixedSize(ui::TwipsToPixelsX(width), ui::TwipsToPixelsY(Step2Height));
    Banner(this, width);
    Caption(this, QStringLiteral("Label1"), QStringLiteral("Isi parameter untuk nilai default"), 240, 1020, 6000);
    Caption(this, QStringLiteral("lblPeriode"), QStringLiteral("Pilih Periode Penggajian:"), 480, 1440, 3000);
    txtTahun = Combo(this, "txtTahun", 3600, 1400, 1100);
    txtBulan = Combo(this, "txtBulan", 4800, 1400, 1800);
    auto* note = Caption(this, QStringLiteral("Label4"),
                         QStringLiteral("Nilai default kalau tidak ada data absensi yang diinput secara otomatis "
                                        "dari mesin atau manual."),
                         480, 1920, 6900);
    note->setWordWrap(true);
    Place(note, 480, 1920, 6900, 480);
    Caption(this, QStringLiteral("lblAbsenType"), QStringLiteral("Utk data baru set absen sbg"), 480, 2560, 3000);
    txtAbsenType = Combo(this, "txtAbsenType", 3600, 2520, 1800);
    txtAbsenType->addItems({QStringLiteral("Masuk"), QStringLiteral("Tidak Masuk")});
    txtAbsenType->setCurrentIndex(0);
    Caption(this, QStringLiteral("lblAbsenShift"), QStringLiteral("Kode Shift Kerja"), 480, 2960, 3000);
    txtAbsenShift = new QLineEdit(this);
    txtAbsenShift->setObjectName(QStringLiteral("txtAbsenShift"));
    Place(txtAbsenShift, 3600, 2920, 900, 315);
    Caption(this, QStringLiteral("lblJamAwal"), QStringLiteral("Jam Masuk"), 480, 3360, 3000);
    txtAbsenJamAwal = TimePicker(this, "txtAbsenJamAwal", 8, 3600, 3320);
    Caption(this, QStringLiteral("lblJamAkhir"), QStringLiteral("Jam Keluar"), 480, 3760, 3000);
    txtAbsenJamAkhir = TimePicker(this, "txtAbsenJamAkhir", 18, 3600, 3720);

    // Two lines beside the day pickers: the words read whole, never cut at the picker.
    auto* days = Caption(this, QStringLiteral("lblTanggal"), QStringLiteral("Hanya tanggal (kosong: seluruh periode)"),
                         480, 4160, 3000);
    days->setWordWrap(true);
    Place(days, 480, 4040, 3000, 540);
    txtTglAwal = DayPicker(this, "txtTglAwal", 3600, 4120);
    Caption(this, QStringLiteral("lblSampai"), QStringLiteral("s/d"), 5040, 4160, 400);
    txtTglAkhir = DayPicker(this, "txtTglAkhir", 5520, 4120);

    cmdHelp = Button(this, "cmdHelp", QStringLiteral("&Help"), 240, 5200);
    cmdBack = Button(this, "cmdBack", QStringLiteral("&Back"), 2900, 5200);
    cmdNext = Button(this, "cmdNext", QStringLiteral("&Proses"), 4200, 5200);
    cmdCancel = Button(this, "cmdCancel", QStringLiteral("&Cancel"), 5800, 5200);

    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(cmdBack, &QPushButton::clicked, wizard, [wizard] { wizard->ShowStep(1); });
    connect(cmdCancel, &QPushButton::clicked, wizard, &QDialog::reject);

    // Form_Load: the years around this one; the latest registered period chosen (this
    // month while none is registered).
    try {
        const QDate today = QDate::currentDate();
        for (int y = today.year() - 10; y <= today.year() + 10; ++y)
            txtTahun->addItem(QString::number(y));
        FillMonths(txtBulan);
        const QDate latest = LatestPeriod();
        const QDate start = latest.isValid() ? latest : today;
        const int year = txtTahun->findText(QString::number(start.year()));
        if (year >= 0)
            txtTahun->setCurrentIndex(year);
        else
            txtTahun->setEditText(QString::number(start.year()));
        txtBulan->setCurrentIndex(start.month() - 1);
        // The new cards' shift: G where the site has that shift, else none, so a run by the
        // defaults goes through at any site.
        cardstore::Inputs inputs(*rekamor::SharedConnection());
        txtAbsenShift->setText(cardstore::ShiftNamed(inputs, QStringLiteral("G")));
    } catch (const std::exception&) {
        ReportDatabaseError(QStringLiteral("Lumora"));
    }
}

QString frmAbsenGenStep2::PeriodCode() const
{
    // Any text that names no month is month "00".
    return txtTahun->currentText() + QStringLiteral("%1").arg(PickedMonth(txtBulan), 2, 10, QLatin1Char('0'));
}

namespace {

// The wizard's commands are off for the length of a run: step 2's buttons and the menu
// command that opens the wizard.
QTreeWidgetItem* WizardMenuCommand()
{
    if (!gMainForm || !gMainForm->mtMenus || !gMainForm->mtMenus->MenuTreeView())
        return nullptr;
    return gMainForm->mtMenus->MenuTreeView()->Node(QStringLiteral("GenerateAbsensi"));
}

class CommandsOff {
public:
    explicit CommandsOff(frmAbsenGenStep2* step2) : m_buttons{step2->cmdNext, step2->cmdBack, step2->cmdCancel}
    {
        for (QPushButton* b : m_buttons)
            b->setEnabled(false);
        if (QTreeWidgetItem* menu = WizardMenuCommand())
            menu->setDisabled(true);
    }
    ~CommandsOff()
    {
        for (const QPointer<QPushButton>& b : m_buttons)
            if (b)
                b->setEnabled(true);
        if (QTreeWidgetItem* menu = WizardMenuCommand())
            menu->setDisabled(false);
    }
    CommandsOff(const CommandsOff&) = delete;
    CommandsOff& operator=(const CommandsOff&) = delete;

private:
    std::vector<QPointer<QPushButton>> m_buttons;
};

} // namespace

bool frmAbsenGenStep2::PeriodRegistered()
{
    const QString period = PeriodCode();
    const int month = period.right(2).toInt();
    if (month < 1 || month > 12) {
        ui::MsgBox(QStringLiteral("Bulan \"%1\" tidak dikenal. Pilih bulan dari daftar.").arg(txtBulan->currentText()),
                   ui::vbExclamation);
        txtBulan->setFocus();
        return false;
    }
    PeriodId registered;
    if (registered.LoadByKode(period, false))
        return true;
    ui::MsgBox(QStringLiteral("Periode %1 (%2 %3) belum terdaftar.\n"
                              "Daftarkan dulu di Proses Transaksi > Daftar Periode, atau pilih periode lain.")
                   .arg(period, MonthName(month), txtTahun->currentText()),
               ui::vbExclamation);
    // The clerk picks another month next: the focus is on the month box, not the year's.
    txtBulan->setFocus();
    return false;
}

bool frmAbsenGenStep2::NamedDays(QDate* first, QDate* last)
{
    *first = DayOf(txtTglAwal);
    *last = DayOf(txtTglAkhir);
    if (!first->isValid())
        *first = *last;
    if (!last->isValid())
        *last = *first;
    if (!first->isValid())
        return true;
    // Named days get their missing cards even where a pay check already holds them: that is
    // for the one employee whose days his save named, never for a whole staff's paid absences.
    if (!m_wizard->Step1()->txtNIP->text().trimmed().isEmpty())
        return true;
    ui::MsgBox(QStringLiteral("Tanggal hanya untuk satu karyawan: isi NIP-nya di langkah 1 (Back), atau kosongkan "
                              "tanggalnya untuk seluruh periode."),
               ui::vbExclamation);
    txtTglAwal->setFocus();
    return false;
}

void frmAbsenGenStep2::cmdNext_Click()
{
    if (CAbsen::IsRunning())
        return;
    try {
        // A time still being typed (the command reached by its Alt key) is taken whole
        // first, or refused with the wizard left open.
        if (!DateBox::FinishTypingIn(this))
            return;
        // A month without a period keeps the wizard open with what the user chose.
        if (!PeriodRegistered())
            return;
        const QString period = PeriodCode();
        QDate first, last;
        if (!NamedDays(&first, &last))
            return;
        CAbsen gen;
        gen.SetDays(first, last);
        // The employees that step 1's boxes show now, whether or not "&Refresh" was clicked.
        const QString filter = m_wizard->Step1()->ShownFilter();
        if (!filter.isEmpty())
            gen.SetCriteria(QStringLiteral(" where ") + filter);
        gen.SetShift(txtAbsenShift->text());
        gen.SetStatus(txtAbsenType->currentText() == QLatin1String("Masuk") ? QStringLiteral("OUT")
                                                                          : QStringLiteral("A"));
        gen.SetTimeIn(TimeOfDay(txtAbsenJamAwal));
        gen.SetTimeOut(TimeOfDay(txtAbsenJamAkhir));
        bool ran = false;
        {
            CommandsOff off(this);
            ran = gen.AutoGenerated(period);
        }
        // A period the generator refused, or a choice that takes no one, keeps the wizard
        // open with what the clerk chose.
        if (ran)
            m_wizard->accept();
    } catch (const std::exception&) {
        ReportDatabaseError(QStringLiteral("Lumora"));
    }
}

// ---- the wizard's window -----------------------------------------------------------

frmAbsenGen::frmAbsenGen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbsenGen"));
    m_pages = new QStackedWidget(this);
    m_step1 = new frmAbsenGenStep1(this);
    m_step2 = new frmAbsenGenStep2(this);
    m_pages->addWidget(m_step1);
    m_pages->addWidget(m_step2);
    ShowStep(1);
}

int frmAbsenGen::CurrentStep() const
{
    return m_pages->currentWidget() == m_step2 ? 2 : 1;
}

void frmAbsenGen::ShowStep(int step)
{
    QWidget* leaving = m_pages->currentWidget();
    QWidget* page = step == 2 ? static_cast<QWidget*>(m_step2) : static_cast<QWidget*>(m_step1);
    // A page shown again gives the focus back where the clerk left it (the Next pressed);
    // a page shown the first time to its first box.
    if (QWidget* focus = QApplication::focusWidget(); focus && leaving && leaving->isAncestorOf(focus))
        leaving->setProperty("lastFocus", QVariant::fromValue(static_cast<QObject*>(focus)));
    m_pages->setCurrentWidget(page);
    setWindowTitle(page->windowTitle());
    m_pages->setFixedSize(page->size());
    setFixedSize(page->size());
    auto* back = qobject_cast<QWidget*>(page->property("lastFocus").value<QObject*>());
    QWidget* first = step == 2 ? static_cast<QWidget*>(m_step2->txtTahun) : static_cast<QWidget*>(m_step1->txtNIP);
    (back && back->isEnabled() ? back : first)->setFocus(Qt::OtherFocusReason);
}

void frmAbsenGen::reject()
{
    // Nothing closes the window while its run goes on (Escape, the window's close): the run
    // ends, tells, and closes it.
    if (CAbsen::IsRunning())
        return;
    QDialog::reject();
}

// ---- the menu's entry ---------------------------------------------------------------

void ShowGenerationWizard()
{
    if (CAbsen::IsRunning())
        return;   // the command is off while a run goes on
    if (g_wizard) {
        g_wizard->raise();
        g_wizard->activateWindow();
        return;
    }
    QPointer<frmAbsenGen> wizard = new frmAbsenGen;
    g_wizard = wizard;
    wizard->exec();
    g_wizard = nullptr;
    delete wizard.data();
}

frmAbsenGen* AbsenGenWizard()
{
    return g_wizard.data();
}

frmAbsenGenStep1* AbsenGenStep1()
{
    return g_wizard ? g_wizard->Step1() : nullptr;
}

frmAbsenGenStep2* AbsenGenStep2()
{
    return g_wizard ? g_wizard->Step2() : nullptr;
}
