#include "clockdialog.h"

#include "cardrule.h"
#include "clock.h"
#include "common.h"
#include "errors.h"
#include "fields.h"
#include "lookups.h"
#include "password.h"
#include "programfolder.h"
#include "selekta.h"
#include "timecard.h"
#include "ui/msgbox.h"
#include "widgets.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

namespace pindalo {

namespace {

constexpr int kWidth = 6600;
constexpr int kUpper = 2580;
constexpr int kLower = 1605;

QLabel* caption(QWidget* parent, const QString& text, int left, int top, int width)
{
    auto* l = new QLabel(text, parent);
    ui::PlaceWidget(l, left, top, width, 300);
    return l;
}

QLineEdit* box(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    ui::PlaceWidget(e, left, top, width, 330);
    return e;
}

} // namespace

ClockDialog::ClockDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAED_Absen"));
    setWindowTitle(QStringLiteral("Tambah / Edit Data Absen"));
    auto* upper = new QFrame(this);
    upper->setFrameShape(QFrame::StyledPanel);
    ui::PlaceWidget(upper, 60, 60, kWidth - 120, kUpper - 60);
    auto* note = new QLabel(QStringLiteral("Silahkan isi NIK dan password anda dengan benar, Dilarang menggunakan atau "
                                           "memasukkan NIK orang lain."),
                            upper);
    note->setWordWrap(true);
    ui::PlaceWidget(note, 120, 80, kWidth - 400, 600);
    caption(upper, QStringLiteral("Enter NIK"), 120, 800, 1400);
    m_nik = box(upper, "txtNIK", 1600, 780, 2400);
    caption(upper, QStringLiteral("Password"), 120, 1250, 1400);
    m_password = box(upper, "txtPassword", 1600, 1230, 2400);
    m_password->setEchoMode(QLineEdit::Password);
    m_jamLabel = caption(upper, QStringLiteral("Jam Masuk"), 120, 1680, 1400);
    m_jam = box(upper, "txtJam", 1600, 1660, 1000);
    m_jam->setInputMask(QStringLiteral("99:99"));
    m_jamLabel->hide();
    m_jam->hide();
    connect(m_jam, &QLineEdit::textEdited, this, [this] { m_jamEdited = true; });
    static const char* captions[3] = {"&Detail", "&Simpan", "&Batal"};
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = new QPushButton(QString::fromLatin1(captions[i]), upper);
        m_buttons[i]->setObjectName(QStringLiteral("cmdButtons_%1").arg(i));
        m_buttons[i]->setAutoDefault(false);
        ui::PlaceWidget(m_buttons[i], 1000 + i * 1200, 2070, 1150, 420);
    }
    connect(m_buttons[0], &QPushButton::clicked, this, &ClockDialog::DetailClicked);
    connect(m_buttons[1], &QPushButton::clicked, this, &ClockDialog::SimpanClicked);
    connect(m_buttons[2], &QPushButton::clicked, this, &ClockDialog::BatalClicked);

    auto* lower = new QFrame(this);
    lower->setFrameShape(QFrame::StyledPanel);
    ui::PlaceWidget(lower, 60, 2700, kWidth - 120, kLower - 60);
    caption(lower, QStringLiteral("Nama"), 120, 120, 900);
    m_nama = box(lower, "txtNama", 1000, 100, 3400);
    caption(lower, QStringLiteral("Dept"), 120, 560, 900);
    m_dept = box(lower, "txtDept", 1000, 540, 3400);
    caption(lower, QStringLiteral("Divisi"), 120, 1000, 900);
    m_divisi = box(lower, "txtDivisi", 1000, 980, 3400);
    for (QLineEdit* e : {m_dept, m_divisi})
        e->setReadOnly(true);
    m_photo = new QLabel(this);
    m_photo->setObjectName(QStringLiteral("imgEmp"));
    m_photo->setFrameShape(QFrame::Box);
    m_photo->setAlignment(Qt::AlignCenter);
    m_photo->setScaledContents(true);
    ui::PlaceWidget(m_photo, 4700, 780, 1500, 1500);
    m_photo->setPixmap(QPixmap(ProgramFolder() + QStringLiteral("/NoImage.gif")));

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(2000);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &QDialog::accept);

    for (QLineEdit* e : {m_nik, m_password, m_jam})
        e->installEventFilter(this);
    setFixedSize(ui::TwipsToPixelsX(kWidth), ui::TwipsToPixelsY(2715));
    m_nik->clear();
    setTabOrder(m_password, m_nik);
    setTabOrder(m_nik, m_buttons[2]);
    setTabOrder(m_buttons[2], m_buttons[1]);
    setTabOrder(m_buttons[1], m_buttons[0]);
}

bool ClockDialog::event(QEvent* e)
{
    if (e->type() == QEvent::Show && !m_prepared)
        Prepare();
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        Activated();
    return QDialog::event(e);
}

void ClockDialog::Prepare()
{
    m_prepared = true;
    m_timeTyped = m_Tgl.isValid() && m_Tgl != Now().date();
    m_jamLabel->setText(m_Type == QStringLiteral("IN") ? QStringLiteral("Jam Masuk") : QStringLiteral("Jam Keluar"));
    m_jamLabel->setVisible(m_timeTyped);
    m_jam->setVisible(m_timeTyped);
    OfferShiftTime();
    QLineEdit* start = m_nik->text().isEmpty() ? m_nik : m_timeTyped ? m_jam : m_password;
    start->setFocus();
    start->selectAll();
}

void ClockDialog::OfferShiftTime()
{
    if (!m_timeTyped || m_jamEdited)
        return;
    try {
        // The window the card will be priced on: the planned shift, else the working day.
        const cardrule::Window shift = CardWindow(m_nik->text().trimmed(), m_Tgl, std::nullopt);
        const cardrule::Moment offered = m_Type == QStringLiteral("IN") ? shift.start : shift.end;
        m_jam->setText(cardrule::DateTimeOf(offered).time().toString(QStringLiteral("HH:mm")));
    } catch (const std::exception& ex) {
        ShowErrors(ex);
    }
}

void ClockDialog::Activated()
{
    const QDateTime now = Now();
    // A punch is the real date and time, whatever sheet it goes to.
    m_TIN = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    m_TOUT = m_TIN;
    try {
        FindUser();
    } catch (const std::exception& ex) {
        ShowErrors(ex);
    }
}

bool ClockDialog::FindUser()
{
    m_NIK = m_nik->text();
    ado::Recordset rs;
    rs.Open(QStringLiteral("select * from `user` where UserId=?"), Db(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1,
            {Variant(m_NIK)});
    const bool found = !rs.Eof();
    m_Password = found ? FieldText(rs[QStringLiteral("Password")].Value()) : QString();
    rs.Close();
    return found;
}

bool ClockDialog::PasswordOk() const
{
    return !m_password->text().isEmpty() && UserPasswordMatches(m_NIK, m_Password, m_password->text());
}

namespace {

bool isClockedIn(const QString& status)
{
    return cardrule::IsAtWork(status) || cardrule::IsWorked(status);
}

const QString kNoClockIn = QStringLiteral("Belum isi absen masuk.\nAtau beda lembaran.\nHubungi petugas absen sekarang.!!!");

} // namespace

bool ClockDialog::ValidateAbsen()
{
    if (m_Type != QStringLiteral("IN")) {
        if (OpenCardForClockOut().isEmpty()) {
            ui::MsgBox(kNoClockIn, ui::vbExclamation);
            return false;
        }
        return true;
    }
    // Refused only on a card that already holds a clock-in made on its day; a card made
    // without one (status A, no time, a time left on the base date) takes the clock-in.
    const QString card = cardrule::CardId(m_TCID, m_NIK).toUpper();
    const std::vector<Variant> row = GetRecordFields(
        QStringLiteral("select h.Status, d.TimeIN, d.Tanggal from TimeCardHeader h left join TimeCardDetail d on d.TCID=h.TCID "
                       "where h.TCID=?"),
        {Variant(card)});
    if (row.size() < 3)
        return true;
    const QDateTime in = PunchTime(row[1]);
    const QDateTime day = FieldDateTime(row[2]);
    const QDate cardDay = day.isValid() ? day.date() : m_Tgl;
    if (isClockedIn(FieldText(row[0])) && in.isValid() && in.date() == cardDay) {
        ui::MsgBox(QStringLiteral("Tidak bisa absen dua kali."), ui::vbExclamation);
        return false;
    }
    return true;
}

QString ClockDialog::OpenCardForClockOut(QDateTime* clockIn) const
{
    const QString nip = m_NIK.trimmed().toUpper();
    if (m_timeTyped) {
        // A supervisor's clock-out on another day's sheet closes the employee's card there.
        const std::vector<Variant> row = GetRecordFields(
            QStringLiteral("select h.TCID, h.Status, d.TimeIN from TimeCardHeader h inner join TimeCardDetail d on d.TCID=h.TCID "
                           "where h.TCID=?"),
            {Variant(cardrule::CardId(m_TCID, nip))});
        if (row.size() < 3)
            return QString();
        const QString status = FieldText(row[1]).trimmed().toUpper();
        const QDateTime in = PunchTime(row[2]);
        if (!in.isValid() || (status != cardrule::StatusIn && status != cardrule::StatusOut))
            return QString();
        if (clockIn)
            *clockIn = in;
        return FieldText(row[0]);
    }
    // The employee's cards on today's and the previous day's sheets (with any extension).
    const QDate today = Now().date();
    const QString sheets[2] = {cardrule::SheetId(today), cardrule::SheetId(today.addDays(-1))};
    ado::Recordset rs;
    rs.Open(QStringLiteral("select h.TCID, h.Status, d.TimeIN from TimeCardHeader h inner join TimeCardDetail d on d.TCID=h.TCID "
                           "where h.NIP=? and Left(h.TCID,9) in (?,?)"),
            Db(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1, {Variant(nip), Variant(sheets[0]), Variant(sheets[1])});
    QString open, closedToday;
    QDateTime openIn, closedIn;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString tcid = FieldText(rs[0].Value());
        // The card of this employee: the sheet code, perhaps "-" + extension, then the NIP.
        if (!cardrule::IsCardOf(tcid, nip))
            continue;
        const QDateTime in = PunchTime(rs[2].Value());
        if (!in.isValid())
            continue;
        const QString status = FieldText(rs[1].Value());
        if (cardrule::IsAtWork(status)) {
            if (open.isEmpty() || in > openIn) {
                open = tcid;
                openIn = in;
            }
        } else if (cardrule::IsWorked(status) && tcid.startsWith(sheets[0], Qt::CaseInsensitive)
                   && (closedToday.isEmpty() || in > closedIn)) {
            // A second clock-out on today's card replaces the first.
            closedToday = tcid;
            closedIn = in;
        }
    }
    rs.Close();
    if (clockIn)
        *clockIn = open.isEmpty() ? closedIn : openIn;
    return open.isEmpty() ? closedToday : open;
}

bool ClockDialog::SaveAbsen()
{
    // A card goes only to a sheet of a day the calendar has.
    if (!cardrule::IsSheetId(m_TCID)) {
        ui::MsgBox(NoSuchDayMessage(), ui::vbExclamation);
        return false;
    }
    if (m_timeTyped) {
        // The supervisor's time, on the sheet's day.
        const QTime typed = QTime::fromString(m_jam->text().remove(QLatin1Char(' ')), QStringLiteral("HH:mm"));
        if (!typed.isValid()) {
            ui::MsgBox(QStringLiteral("Jam tidak valid ! Isi jam dengan format HH:MM (24 jam)."), ui::vbExclamation);
            m_jam->setFocus();
            return false;
        }
        m_TIN = QDateTime(m_Tgl, typed);
        m_TOUT = m_TIN;
    }
    // The check and the writes hold the database's write lock together: a punch on another
    // terminal or a save in the desktop program comes before or after, never between.
    DbTransaction transaction;
    if (!ValidateAbsen())
        return false;
    m_EmpID = m_NIK.toUpper();
    if (m_Type == QStringLiteral("IN")) {
        const QString card = cardrule::CardId(m_TCID, m_EmpID);
        ado::Recordset header;
        header.Open(QStringLiteral("select * from TimeCardHeader where tcid=?"), Db(), ado::adOpenKeyset,
                    ado::adLockOptimistic, -1, {Variant(card)});
        if (header.Eof()) {
            header.AddNew();
            header[QStringLiteral("TCID")] = Variant(card);
        }
        header[QStringLiteral("NIP")] = Variant(m_EmpID);
        header[QStringLiteral("Status")] = Variant(cardrule::StatusIn);
        header.Update();
        header.Close();
        ado::Recordset detail;
        detail.Open(QStringLiteral("select * from TimeCardDetail where tcid=?"), Db(), ado::adOpenKeyset,
                    ado::adLockOptimistic, -1, {Variant(card)});
        if (detail.Eof()) {
            detail.AddNew();
            detail[QStringLiteral("TCID")] = Variant(card);
        }
        detail[QStringLiteral("Tanggal")] = Variant::fromDate(m_Tgl);
        detail[QStringLiteral("TimeIN")] = DateValue(m_TIN);
        detail[QStringLiteral("BeriUangMakan")] = Variant(true);
        detail.Update();
        detail.Close();
    } else {
        QDateTime in;
        const QString card = OpenCardForClockOut(&in);
        if (!card.isEmpty()) {
            // A typed time before the clock-in is the next morning's (a night shift).
            if (m_timeTyped && m_TOUT <= in)
                m_TOUT = m_TOUT.addDays(1);
            // A span longer than a double shift is a forgotten clock-out: the card waits for
            // the supervisor's correction.
            if (!cardrule::WithinOneShift(cardrule::MomentOf(in), cardrule::MomentOf(m_TOUT))) {
                ui::MsgBox(QStringLiteral("Kartu ") + card + QStringLiteral(" (masuk ")
                               + QLocale(QLocale::English, QLocale::UnitedStates).toString(in, QStringLiteral("dd-MMM-yyyy HH:mm"))
                               + QStringLiteral(") belum absen keluar.\nLebih dari 16 jam: hubungi petugas absen untuk koreksi."),
                           ui::vbExclamation);
                return false;
            }
        }
        const long long stored =
            Db().Execute(QStringLiteral("update TimeCardDetail set TimeOUT=? where TCID=?"), {DateValue(m_TOUT), Variant(card)});
        if (card.isEmpty() || stored != 1) {
            ui::MsgBox(kNoClockIn, ui::vbExclamation);
            return false;
        }
        Db().Execute(QStringLiteral("update TimeCardHeader set Status=? where TCID=?"),
                     {Variant(cardrule::StatusOut), Variant(card)});
        // The card is priced as the desktop program prices it, in the same transaction.
        CalcTimeCard(card);
    }
    transaction.Commit();
    return true;
}

void ClockDialog::ShowEmployee()
{
    setFixedSize(width(), ui::TwipsToPixelsY(4440));
    QString photo = ProgramFolder() + QStringLiteral("/NoImage.gif");
    QString nama, dept, divisi;
    try {
        ado::Recordset emp;
        emp.Open(QStringLiteral("select * from employee where nip=?"), Db(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1,
                 {Variant(m_NIK)});
        if (!emp.Eof()) {
            const QString path = FieldText(emp[QStringLiteral("PathImage")].Value());
            if (!path.isEmpty())
                photo = path;
            nama = FieldText(emp[QStringLiteral("Nama")].Value());
            dept = FieldText(emp[QStringLiteral("Dept")].Value());
            divisi = FieldText(emp[QStringLiteral("Divisi")].Value());
        }
        emp.Close();
    } catch (const std::exception&) {
    }
    photo.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!QFileInfo::exists(photo))
        photo = ProgramFolder() + QStringLiteral("/NoImage.gif");
    QPixmap picture(photo);
    if (picture.isNull())
        picture.load(ProgramFolder() + QStringLiteral("/NoImage.gif"));
    m_photo->setPixmap(picture);
    m_photo->setProperty("photoPath", photo);
    m_nama->setText(nama);
    m_dept->setText(dept);
    m_divisi->setText(divisi);
    m_timer->start();
}

void ClockDialog::PunchByEnter()
{
    if (m_password->text().isEmpty())
        return;
    try {
        if (!PasswordOk()) {
            ui::MsgBox(QStringLiteral("Password salah !"), ui::vbExclamation);
            return;
        }
        if (!SaveAbsen())
            return;
    } catch (const std::exception& e) {
        ShowErrors(e);
        return;
    }
    ShowEmployee();
}

void ClockDialog::DetailClicked()
{
    if (height() <= ui::TwipsToPixelsY(4000))
        setFixedSize(width(), ui::TwipsToPixelsY(kLower + kUpper));
    else
        setFixedSize(width(), ui::TwipsToPixelsY(kUpper + 100));
    m_nik->clear();
}

void ClockDialog::SimpanClicked()
{
    // A punch is always an employee's own: the password is asked here as well.
    try {
        m_NIK = m_nik->text();
        FindUser();
        bool saved = false;
        if (!PasswordOk())
            ui::MsgBox(QStringLiteral("Password salah !"), ui::vbExclamation);
        else
            saved = SaveAbsen();
        if (!saved)
            ui::MsgBox(QStringLiteral("Gagal Simpan Record ini."), ui::vbExclamation);
    } catch (const std::exception& e) {
        ShowErrors(e);
    }
    m_nik->clear();
}

void ClockDialog::BatalClicked()
{
    m_nik->clear();
    reject();
}

bool ClockDialog::CheckNik(bool holdFocus)
{
    if (m_nik->text().isEmpty() || m_checkingNik)
        return true;
    bool found = false;
    try {
        found = FindUser();
    } catch (const std::exception& e) {
        ShowErrors(e);
        return false;
    }
    if (!found) {
        m_checkingNik = true;
        ui::MsgBox(QStringLiteral("NIK tidak ada !"), ui::vbExclamation);
        m_checkingNik = false;
        if (holdFocus)
            m_nik->setFocus();
    } else {
        OfferShiftTime();
    }
    return found;
}

void ClockDialog::OpenPicker()
{
    NewPicker(this, m_selekta, QStringLiteral("select Nama,NIP from Employee"));
    connect(m_selekta, &Selekta::AfterListClose, this, [this](QWidget* anchor, const QHash<QString, QString>& values) {
        if (!m_selekta->Selected() || anchor != m_nik)
            return;
        m_nik->setText(values.value(QStringLiteral("NIP")));
        CheckNik(false);
        m_password->setFocus();
    });
    try {
        m_selekta->ShowList(m_nik, -1, -1);
    } catch (const std::exception& e) {
        ShowErrors(e);
    }
}

void ClockDialog::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        m_nik->clear();
        reject();
        return;
    }
    if (e->key() == Qt::Key_F9) {
        OpenPicker();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool ClockDialog::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->key() == Qt::Key_Escape || ke->key() == Qt::Key_F9) {
            keyPressEvent(ke);
            return true;
        }
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            if (watched == m_nik)
                (m_timeTyped ? m_jam : m_password)->setFocus();
            else if (watched == m_jam)
                m_password->setFocus();
            else if (watched == m_password)
                PunchByEnter();
            return true;
        }
    }
    if (e->type() == QEvent::FocusOut && watched == m_nik && !m_nik->text().isEmpty()) {
        auto* fe = static_cast<QFocusEvent*>(e);
        if (fe->reason() != Qt::PopupFocusReason && fe->reason() != Qt::ActiveWindowFocusReason)
            CheckNik(true);
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace pindalo
