/*
 * Takes an employee's clock-in or clock-out: NIK and password are checked, one punch goes to the
 * card store, and after Enter the employee's name and photo show for two seconds before the dialog
 * accepts itself. m_TCID, m_Tgl and m_Type must be set before the first show, because Prepare then
 * decides once between the clock's time and a typed one. FindUser fills m_NIK and m_Password
 * together; PasswordOk compares against both and SaveAbsen punches for m_NIK, so a lookup has to
 * come before them. The password box's Enter and the Simpan button both end in SaveAbsen.
 */
#include "clockdialog.h"

#include "cardrule.h"
#include "cardstore.h"
#include "clock.h"
#include "common.h"
#include "errors.h"
#include "fields.h"
#include "lookups.h"
#include "password.h"
#include "programfolder.h"
#include "selekta.h"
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

// Sizes are in twips, turned into pixels on use; kUpper is the height of the punch part, kLower
// that of the employee part folded out beneath it.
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
    // textEdited fires for the user's typing but not for setText, so a time put in by
    // OfferShiftTime does not count as the supervisor's own.
    connect(m_jam, &QLineEdit::textEdited, this, [this] { m_jamEdited = true; });
    static const char* captions[3] = {"&Detail", "&Simpan", "&Batal"};
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = new QPushButton(QString::fromLatin1(captions[i]), upper);
        m_buttons[i]->setObjectName(QStringLiteral("cmdButtons_%1").arg(i));
        // Push buttons in a dialog are auto-default otherwise, and Enter could then click one of
        // them.
        m_buttons[i]->setAutoDefault(false);
        ui::PlaceWidget(m_buttons[i], 1000 + i * 1200, 2070, 1150, 420);
    }
    connect(m_buttons[0], &QPushButton::clicked, this, &ClockDialog::DetailClicked);
    connect(m_buttons[1], &QPushButton::clicked, this, &ClockDialog::SimpanClicked);
    connect(m_buttons[2], &QPushButton::clicked, this, &ClockDialog::BatalClicked);

    auto* lower = new QFrame(this);
    lower->setFrameShape(QFrame::StyledPanel);
    // The frame starts at 2700 and the dialog opens 2715 high, so it stays out of view until
    // DetailClicked or ShowEmployee makes the dialog taller.
    ui::PlaceWidget(lower, 60, 2700, kWidth - 120, kLower - 60);
    caption(lower, QStringLiteral("Nama"), 120, 120, 900);
    m_nama = box(lower, "txtNama", 1000, 100, 3400);
    caption(lower, QStringLiteral("Dept"), 120, 560, 900);
    m_dept = box(lower, "txtDept", 1000, 540, 3400);
    caption(lower, QStringLiteral("Divisi"), 120, 1000, 900);
    m_divisi = box(lower, "txtDivisi", 1000, 980, 3400);
    for (QLineEdit* e : {m_dept, m_divisi})
        e->setReadOnly(true);
    // A child of the dialog, not of a frame, and created after both, so it is stacked above the
    // upper frame. It fits to the right of the last button, which ends at 60 + 1000 + 2 * 1200 +
    // 1150 = 4610, short of 4700.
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

// Prepare runs before Activated on the first show and is skipped on later ones. Activated repeats
// the user lookup at each window activation, so coming back from another window refreshes m_NIK
// and m_Password from the box.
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
    // Yesterday's sheet makes this true; today's sheet or an invalid m_Tgl leaves it false, and
    // the punch takes the clock. A dialog left open past midnight keeps the mode it started with.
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
        // The window the card will be priced on: the planned shift, else the working day, or
        // for a clock-out the window its clock-in gives.
        cardstore::Inputs inputs(Db());
        // The NIK is read from the box because Prepare calls this before any FindUser has set
        // m_NIK. CheckNik calls it again once a NIK is found, as the shift depends on the
        // employee.
        const cardrule::Moment offered =
            cardstore::OfferedTime(inputs, m_nik->text().trimmed(), m_TCID, m_Type == QStringLiteral("IN"));
        m_jam->setText(cardrule::DateTimeOf(offered).time().toString(QStringLiteral("HH:mm")));
    } catch (const std::exception& ex) {
        ShowErrors(ex);
    }
}

void ClockDialog::Activated()
{
    try {
        FindUser();
    } catch (const std::exception& ex) {
        ShowErrors(ex);
    }
}

// The NIK is bound as a parameter, so a quote typed in it cannot break the statement. False means
// no such user; a database failure throws, and the callers show it.
bool ClockDialog::FindUser()
{
    // A NIK is typed with blanks around it at times; the desktop program trims them too.
    m_NIK = m_nik->text().trimmed();
    ado::Recordset rs;
    rs.Open(QStringLiteral("select * from `user` where UserId=?"), Db(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1,
            {Variant(m_NIK)});
    const bool found = !rs.Eof();
    // Emptied when no user is found, so the password of the NIK looked up before does not linger
    // beside the new one.
    m_Password = found ? FieldText(rs[QStringLiteral("Password")].Value()) : QString();
    rs.Close();
    return found;
}

// Judges the typed password against what the last FindUser stored; an empty box is refused before
// any comparison.
bool ClockDialog::PasswordOk() const
{
    return !m_password->text().isEmpty() && UserPasswordMatches(m_NIK, m_Password, m_password->text());
}

// Returns true only when the store wrote the punch. It does not ask for the password itself:
// callers must have passed PasswordOk first. Exceptions from the store go through to them.
bool ClockDialog::SaveAbsen()
{
    // A card goes only to a sheet of a day the calendar has.
    if (!cardrule::IsSheetId(m_TCID)) {
        ui::MsgBox(NoSuchDayMessage(), ui::vbExclamation);
        return false;
    }
    // The punch is the moment Enter is pressed; on another day's sheet the supervisor's
    // time, on the sheet's day.
    cardstore::Punch punch{m_NIK, m_TCID, cardrule::MomentOf(Now()), m_timeTyped};
    if (m_timeTyped) {
        // The mask can leave the box partly filled; "HH:mm" needs both parts, so an incomplete
        // time is refused here instead of being saved as some other hour.
        const QTime typed = QTime::fromString(m_jam->text().remove(QLatin1Char(' ')), QStringLiteral("HH:mm"));
        if (!typed.isValid()) {
            ui::MsgBox(QStringLiteral("Jam tidak valid ! Isi jam dengan format HH:MM (24 jam)."), ui::vbExclamation);
            m_jam->setFocus();
            return false;
        }
        // Seconds since midnight on the sheet's day: 07:30 is 27,000,000 ms, which gives 27,000.
        punch.at = cardrule::MomentOf(m_Tgl, typed.msecsSinceStartOfDay() / 1000);
    }
    // The store decides and ends its transaction before anything is shown: a box left open
    // holds no lock on the data file.
    cardstore::Inputs inputs(Db());
    const cardstore::PunchVerdict verdict =
        m_Type == QStringLiteral("IN") ? cardstore::ClockIn(inputs, punch) : cardstore::ClockOut(inputs, punch);
    // A punch is taken whatever the payroll, and the employee at the gate sees only his
    // punch: a pay check it is not in is the clerk's to hear of, at the desktop.
    if (const QString shown = verdict.message.trimmed(); !shown.isEmpty())
        ui::MsgBox(shown, ui::vbExclamation);
    // A message alone does not mean refusal: the store may have something to say about a punch it
    // did write, so the result follows the written flag.
    return verdict.written;
}

// Runs after the punch is stored, so a failing employee query is swallowed: the fields not yet
// read stay blank, and the dialog still closes on its timer.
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
    // Two fallbacks are needed: this one for a path that leads nowhere, the next for a file that
    // exists but cannot be read as a picture.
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
    // Single shot: accept follows 2000 ms later, which leaves time to read the name.
    m_timer->start();
}

void ClockDialog::PunchByEnter()
{
    if (m_password->text().isEmpty())
        return;
    try {
        // The password is checked for the NIK now in the box, also when the cursor left the
        // box without its focus-out (the dialog not active yet at the first keys).
        if (m_NIK != m_nik->text().trimmed() && !CheckNik(true))
            return;
        if (!PasswordOk()) {
            ui::MsgBox(QStringLiteral("Password salah !"), ui::vbExclamation);
            return;
        }
        if (!SaveAbsen())
            return;
    } catch (const std::exception& e) {
        ShowErrors(e, ado::Doing::Punch);
        return;
    }
    ShowEmployee();
}

void ClockDialog::DetailClicked()
{
    // Toggles by height: the opening 2715 is under 4000 and grows to 1605 + 2580 = 4185; the next
    // click finds it above 4000 and shrinks it to 2680. The limit must stay between the folded and
    // unfolded heights.
    if (height() <= ui::TwipsToPixelsY(4000))
        setFixedSize(width(), ui::TwipsToPixelsY(kLower + kUpper));
    else
        setFixedSize(width(), ui::TwipsToPixelsY(kUpper + 100));
    m_nik->clear();
}

// Unlike Enter in the password box, a saved punch here neither shows the employee nor starts the
// timer, so the dialog stays open with an emptied NIK.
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
        ShowErrors(e, ado::Doing::Punch);
    }
    m_nik->clear();
}

void ClockDialog::BatalClicked()
{
    m_nik->clear();
    reject();
}

// Looks the NIK up and, when it exists, offers that employee's shift time. holdFocus sends the
// cursor back to the box after an unknown NIK.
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
        // The message box runs its own event loop, in which focus events can call CheckNik again;
        // the flag makes such a call return at once instead of opening a second box.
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
        // A list closed without a choice, or one opened for another box, must not overwrite the
        // typed NIK.
        if (!m_selekta->Selected() || anchor != m_nik)
            return;
        m_nik->setText(values.value(QStringLiteral("NIP")));
        // No focus is held here, because the next line moves the cursor to the password whether or
        // not the lookup succeeds.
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

// Sees keys before the three boxes do. Escape and F9 are passed to keyPressEvent and consumed, so
// each acts once.
bool ClockDialog::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->key() == Qt::Key_Escape || ke->key() == Qt::Key_F9) {
            keyPressEvent(ke);
            return true;
        }
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            // Enter walks from the NIK to the time box when a time is typed, else straight to the
            // password, and only there does it punch.
            if (watched == m_nik)
                (m_timeTyped ? m_jam : m_password)->setFocus();
            else if (watched == m_jam)
                m_password->setFocus();
            else if (watched == m_password)
                PunchByEnter();
            // Consumed in every box, so QDialog never sees this Enter and cannot act on it too.
            return true;
        }
    }
    // Leaving the box checks the NIK, except when a popup or another window took the focus: the
    // user has not moved on then, and a message would interrupt him.
    if (e->type() == QEvent::FocusOut && watched == m_nik && !m_nik->text().isEmpty()) {
        auto* fe = static_cast<QFocusEvent*>(e);
        if (fe->reason() != Qt::PopupFocusReason && fe->reason() != Qt::ActiveWindowFocusReason)
            CheckNik(true);
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace pindalo
