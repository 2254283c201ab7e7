/*
 * Shows one time card in a dialog and hands what the supervisor changes to the card store, whose
 * verdict says whether it was written. Filling the boxes ends in takeReading, which keeps the card
 * as stored beside the fields as displayed, and Edited attaches that reading to what the boxes
 * hold now. Hitung and SaveCard run the same checks and pass on the same Edited card, one to have
 * it priced and shown, the other to write it inside a transaction. Between them m_worked remembers
 * the amounts a calculation put in the boxes, which Edited consults when it decides what counts as
 * typed. AmountsRead has to pass before an edit is collected, because an unreadable amount would
 * otherwise be taken as 0.
 */
#include "cardeditor.h"

#include "cardrule.h"
#include "cardstore.h"
#include "clock.h"
#include "common.h"
#include "errors.h"
#include "fields.h"
#include "lookups.h"
#include "skin.h"
#include "timecard.h"
#include "timetext.h"
#include "ui/msgbox.h"
#include "variant/amount.h"
#include "widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <cmath>

namespace pindalo {

namespace {

void caption(QWidget* parent, const QString& text, int left, int top) { Caption(parent, text, left, top); }

QDateTimeEdit* timePicker(QWidget* parent, const char* name, int left, int top)
{
    auto* p = MakeWidget<QDateTimeEdit>(parent, name, left, top, 2600);
    p->setDisplayFormat(QStringLiteral("dd-MMM-yyyy HH:mm"));
    p->setCalendarPopup(true);
    return p;
}

// The amount of a box already found to hold one (AmountRefused), read as every amount box
// reads it ("75.000" is 75,000).
double amountIn(const QLineEdit* box) { return variant::ReadAmount(box->text()).value_or(0.0); }

// Why box `name` holds no amount a card may hold, in the clerk's words; empty when it holds
// one. A card's amount is what a pay check sums: nothing, a text that is no amount, an
// amount below 0 or beyond what a pay check holds is refused; the supervisor types 0 for
// a day without wage.
QString AmountRefused(const QLineEdit* box, const QString& name)
{
    // Tested before parsing, so that an empty box gets the hint to type 0 instead of the message
    // for unreadable text.
    if (box->text().trimmed().isEmpty())
        return QStringLiteral("%1 kosong.\r\nKetik jumlah rupiahnya (0 bila tanpa upah).").arg(name);
    const std::optional<double> amount = variant::ReadAmount(box->text());
    if (!amount)
        return variant::AmountRefusal(name, box->text());
    // The text is a number by now, so only its range is left to judge; an empty result means the
    // amount is accepted.
    return variant::PayAmountRefusal(name, *amount);
}

// Amounts are compared with a tolerance because they are doubles that have passed through text:
// 75000 and 75000.0000001 are the same, 75000 and 75000.01 are not. Both amounts of the pair have
// to agree.
bool SameAmounts(const std::pair<double, double>& a, const std::pair<double, double>& b)
{
    return std::fabs(a.first - b.first) < 1e-6 && std::fabs(a.second - b.second) < 1e-6;
}

} // namespace

CardEditor::CardEditor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditAbsensiOne"));
    setWindowTitle(QStringLiteral("EDIT DATA ABSENSI"));
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    caption(this, QStringLiteral("TCID"), 240, 240);
    txtTCID = MakeWidget<QLineEdit>(this, "txtTCID", 1700, 220, 2600);
    caption(this, QStringLiteral("NIK"), 240, 640);
    txtNIK = MakeWidget<QLineEdit>(this, "txtNIK", 1700, 620, 1800);
    caption(this, QStringLiteral("Tanggal"), 240, 1040);
    txtTanggal = MakeWidget<QDateEdit>(this, "txtTanggal", 1700, 1020, 1800);
    txtTanggal->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    txtTanggal->setLocale(us);
    caption(this, QStringLiteral("Status"), 240, 1440);
    txtStatus = MakeWidget<QComboBox>(this, "txtStatus", 1700, 1420, 1800);
    txtStatus->setEditable(true);
    caption(this, QStringLiteral("Keterangan"), 240, 1840);
    txtKeterangan = MakeWidget<QLineEdit>(this, "txtKeterangan", 1700, 1820, 5400);

    chkTimeIO = MakeWidget<QCheckBox>(this, "chkTimeIO", 240, 2380, 3000);
    chkTimeIO->setText(QStringLiteral("Time IN-OUT"));
    caption(this, QStringLiteral("Time IN"), 240, 2800);
    txtTIN = timePicker(this, "txtTIN", 1700, 2780);
    caption(this, QStringLiteral("Time OUT"), 240, 3200);
    txtTOUT = timePicker(this, "txtTOUT", 1700, 3180);
    caption(this, QStringLiteral("Normal Hours"), 240, 3600);
    txtNHrs = MakeWidget<QLineEdit>(this, "txtNHrs", 1700, 3580, 1200);

    chkOTIO = MakeWidget<QCheckBox>(this, "chkOTIO", 4600, 2380, 3000);
    chkOTIO->setText(QStringLiteral("Over Time IN-OUT"));
    caption(this, QStringLiteral("Time IN OT"), 4600, 2800);
    txtOTIN = timePicker(this, "txtOTIN", 6000, 2780);
    caption(this, QStringLiteral("Time OUT OT"), 4600, 3200);
    txtOTOUT = timePicker(this, "txtOTOUT", 6000, 3180);
    caption(this, QStringLiteral("OT Hours"), 4600, 3600);
    txtOTHrs = MakeWidget<QLineEdit>(this, "txtOTHrs", 6000, 3580, 1200);
    for (QDateTimeEdit* p : {txtTIN, txtTOUT, txtOTIN, txtOTOUT})
        p->setLocale(us);
    // The overtime is the rule's, from the clock-out and the overtime order: shown, never typed.
    for (QWidget* w : std::initializer_list<QWidget*>{chkOTIO, txtOTIN, txtOTOUT, txtOTHrs})
        w->setEnabled(false);

    caption(this, QStringLiteral("Norm Amnt"), 240, 4100);
    txtNAmount = MakeWidget<QLineEdit>(this, "txtNAmount", 1700, 4080, 1800);
    caption(this, QStringLiteral("OT Amount"), 4600, 4100);
    txtOTAmount = MakeWidget<QLineEdit>(this, "txtOTAmount", 6000, 4080, 1800);
    for (QLineEdit* e : {txtNAmount, txtOTAmount})
        e->setAlignment(Qt::AlignRight);
    chkUangMakan = MakeWidget<QCheckBox>(this, "chkUangMakan", 240, 4560, 2500);
    chkUangMakan->setText(QStringLiteral("Uang Makan"));

    cmdCalcHrs = MakeWidget<QPushButton>(this, "cmdCalcHrs", 2900, 5100, 1500, 420);
    cmdCalcHrs->setText(QStringLiteral("&Hitung"));
    cmdCalcHrs->setToolTip(QStringLiteral("Hitung dan koreksi w/ot hours."));
    cmdSimpan = MakeWidget<QPushButton>(this, "cmdButtons_1", 4600, 5100, 1500, 420);
    cmdSimpan->setText(QStringLiteral("&Simpan"));
    cmdBatal = MakeWidget<QPushButton>(this, "cmdButtons_2", 6300, 5100, 1500, 420);
    cmdBatal->setText(QStringLiteral("&Batal"));
    // In a QDialog an auto-default button is pressed by Enter in a line edit; with this off, Enter
    // in a box does not start a save or a calculation.
    for (QPushButton* b : {cmdCalcHrs, cmdSimpan, cmdBatal})
        b->setAutoDefault(false);
    setFixedSize(ui::TwipsToPixelsX(8900), ui::TwipsToPixelsY(5900));   // the right pickers whole

    connect(chkTimeIO, &QCheckBox::toggled, this, &CardEditor::followChecks);
    connect(cmdSimpan, &QPushButton::clicked, this, [this] {
        // Exceptions are caught inside the slot because Qt does not support them passing through
        // its event loop. A failed save therefore shows its errors and leaves the dialog open with
        // the boxes as typed.
        try {
            SaveCard();
        } catch (const std::exception& e) {
            ShowErrors(e);
        }
    });
    connect(cmdCalcHrs, &QPushButton::clicked, this, [this] {
        try {
            Hitung();
        } catch (const std::exception& e) {
            ShowErrors(e);
        }
    });
    connect(cmdBatal, &QPushButton::clicked, this, &QDialog::reject);

    // Load: the status codes, the groups' states, the pickers at the present time.
    try {
        // A failure here is shown but does not stop the dialog: the status box is editable, so a
        // code can still be typed when the list stays empty.
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT Kode,Keterangan FROM AbsenTipe ORDER BY Kode"), Db());
        for (; !rs.Eof(); rs.MoveNext())
            txtStatus->addItem(FieldText(rs[0].Value()));
        rs.Close();
    } catch (const std::exception& e) {
        ShowErrors(e);
    }
    // Adding the first item to an empty combo box makes it current, so the selection and the text
    // are cleared; otherwise the first code would look like the card's status.
    txtStatus->setCurrentIndex(-1);
    txtStatus->setEditText(QString());
    // Called by hand because toggled fires only on a change, and the unticked box has not changed
    // yet; without this the clock pickers would start enabled.
    followChecks();
    // The time is taken once, so that the four pickers start at the same moment.
    const QDateTime now = Now();
    for (QDateTimeEdit* p : {txtTIN, txtTOUT, txtOTIN, txtOTOUT})
        p->setDateTime(now);
}

// Only the normal clock times and hours follow their tick box. The overtime widgets are left alone
// here and stay disabled as the constructor set them.
void CardEditor::followChecks()
{
    const bool t = chkTimeIO->isChecked();
    txtTIN->setEnabled(t);
    txtTOUT->setEnabled(t);
    txtNHrs->setEnabled(t);
}

void CardEditor::SetTime(QDateTimeEdit* picker, const QString& text)
{
    // A picker cannot show "no time", so an empty text leaves it at the moment it already holds.
    // takeReading notes from the texts which times were empty, so that such a leftover moment is
    // not recorded as the card's.
    if (text.trimmed().isEmpty())
        return;
    const QDateTime dt = FieldDateTime(Variant(text));
    if (dt.isValid())
        picker->setDateTime(dt);
}

QString CardEditor::AmountText(double amount) { return variant::AmountText(amount); }

bool CardEditor::AmountsRead()
{
    const std::pair<QLineEdit*, QString> boxes[] = {{txtNAmount, QStringLiteral("Norm Amnt")},
                                                    {txtOTAmount, QStringLiteral("OT Amount")}};
    // Stops at the first refused box and selects its text, so one message appears at a time and
    // typing replaces the wrong value.
    for (const auto& [box, name] : boxes)
        if (const QString refused = AmountRefused(box, name); !refused.isEmpty()) {
            ui::MsgBox(refused, ui::vbExclamation);
            box->setFocus(Qt::OtherFocusReason);
            box->selectAll();
            return false;
        }
    return true;
}

bool CardEditor::CheckRequired() const { return !txtTCID->text().isEmpty() && !txtNIK->text().isEmpty(); }

// Builds both sides of the later comparison: the fields as displayed for takeReading and the
// fields as edited for Edited. Since both pass through the same widgets and conversions, a loss of
// precision on display does not by itself look like a change.
cardstore::CardFields CardEditor::fieldsShown(const bool had[4]) const
{
    cardstore::CardFields f;
    f.nip = txtNIK->text();
    f.status = txtStatus->currentText();
    f.remark = txtKeterangan->text();
    f.day = txtTanggal->date();
    const auto at = [&](int i, const QDateTimeEdit* picker) {
        // The picker's moment is used only where the caller says there is a time; nullopt stands
        // for a time the card does not have, whatever the disabled or untouched picker displays.
        return had[i] ? std::optional<cardrule::Moment>(cardrule::MomentOf(picker->dateTime())) : std::nullopt;
    };
    f.in = at(0, txtTIN);
    f.out = at(1, txtTOUT);
    f.otIn = at(2, txtOTIN);
    f.otOut = at(3, txtOTOUT);
    f.normalAmount = amountIn(txtNAmount);
    f.otAmount = amountIn(txtOTAmount);
    f.mealFlag = chkUangMakan->isChecked();
    return f;
}

cardstore::EditedCard CardEditor::Edited() const
{
    cardstore::EditedCard card;
    // The overtime times are never given: the rule works them out.
    const bool times = chkTimeIO->isChecked();
    // With the box ticked this is {true, true, false, false}: in and out come from their pickers,
    // while otIn and otOut are nullopt. Unticked, all four are nullopt.
    const bool given[4] = {times, times, false, false};
    // Assigns only the base part, so tcid and opened are not touched and are filled separately
    // below.
    static_cast<cardstore::CardFields&>(card) = fieldsShown(given);
    card.tcid = txtTCID->text();
    // The reading is attached only if it belongs to the id now in the box; after another id is
    // typed, comparing with the earlier card would be meaningless.
    if (m_reading && m_readTcid == card.tcid) {
        card.opened = *m_reading;
        // The amounts "&Hitung" showed are the rule's, not typed by him, unless he had typed
        // other amounts before it.
        const std::pair<double, double> boxes(card.normalAmount, card.otAmount);
        const std::pair<double, double> shown(card.opened->shown.normalAmount, card.opened->shown.otAmount);
        // Example: a card opened with 75000 and 0, and a calculation showed 80000 and 10000. The
        // boxes still hold that result and the amounts before it equal those opened, so the opened
        // amounts become 80000 and 10000 and no typed change is seen. Had he typed 90000 before
        // calculating, the second test fails and the opened amounts stay 75000 and 0. Only the
        // copy in card is altered; m_reading keeps its values.
        if (m_worked && SameAmounts(boxes, m_worked->shown) && SameAmounts(m_worked->typed, shown)) {
            card.opened->shown.normalAmount = card.normalAmount;
            card.opened->shown.otAmount = card.otAmount;
        }
    }
    return card;
}

bool CardEditor::SaveCard()
{
    if (!CheckRequired() || !AmountsRead())
        return false;
    const QString tcid = txtTCID->text();
    // The id has to yield a valid day; this is settled before a transaction is begun.
    if (!cardrule::DayOfId(tcid).isValid()) {
        ui::MsgBox(NoSuchDayMessage(), ui::vbExclamation);
        return false;
    }
    // The card is written whole or not at all, over its own rows, and worked out with them.
    cardstore::EditVerdict verdict;
    QString told;   // the pay check of the period the change is not in
    {
        // The block ends before any message box opens, so the transaction is not held while the
        // user reads. An exception from the store skips Commit and reaches the click handler.
        DbTransaction transaction;
        cardstore::Inputs inputs(Db());
        verdict = cardstore::SaveEditedCard(inputs, Edited());
        transaction.Commit();
        told = verdict.told.join(QLatin1Char('\n'));
    }
    if (!verdict.written) {
        ui::MsgBox(verdict.message, ui::vbExclamation);
        return false;
    }
    // What is told is read beside the card as saved, never beside the figures before it.
    if (verdict.card)
        ShowWorked(*verdict.card);
    // Shown while the dialog is still open, which is why accept comes after it.
    ShowCardProblems({told});
    accept();
    // The callback is optional and runs last, after the commit and after the dialog has been
    // accepted.
    if (onSaved)
        onSaved();
    return true;
}

// Prices the card from the boxes as they stand and displays the result. It makes the checks of
// SaveCard, but opens no transaction and leaves the dialog open.
void CardEditor::Hitung()
{
    if (!CheckRequired() || !AmountsRead())
        return;
    if (!cardrule::DayOfId(txtTCID->text()).isValid()) {
        ui::MsgBox(NoSuchDayMessage(), ui::vbExclamation);
        return;
    }
    cardstore::EditVerdict verdict;
    {
        cardstore::Inputs inputs(Db());
        verdict = cardstore::PriceEditedCard(inputs, Edited());
    }
    // Success is judged by the presence of a card here, not by the written flag that SaveCard
    // tests, since this path asks only for a price.
    if (!verdict.card) {
        ui::MsgBox(verdict.message, ui::vbExclamation);
        return;
    }
    // Has to be taken before ShowWorked, which overwrites both amount boxes.
    const std::pair<double, double> typed(amountIn(txtNAmount), amountIn(txtOTAmount));
    ShowWorked(*verdict.card);
    // The shown amounts are read back from the boxes rather than copied from the verdict, so that
    // they include the rounding of the display and match what Edited reads later.
    m_worked = Worked{typed, std::make_pair(amountIn(txtNAmount), amountIn(txtOTAmount))};
}

void CardEditor::ShowWorked(const cardstore::StoredCard& worked)
{
    // The number is turned into text so that worked and stored hours go through the same
    // conversion to H:MM.
    txtNHrs->setText(HoursShown(QString::number(worked.normalHours)));
    txtOTHrs->setText(HoursShown(QString::number(worked.otHours)));
    txtNAmount->setText(AmountText(worked.normalAmount));
    txtOTAmount->setText(AmountText(worked.otAmount));
    // The overtime worked out.
    if (worked.otIn)
        txtOTIN->setDateTime(cardrule::DateTimeOf(*worked.otIn));
    if (worked.otOut)
        txtOTOUT->setDateTime(cardrule::DateTimeOf(*worked.otOut));
}

std::optional<cardstore::StoredCard> CardEditor::storedNow() const
{
    cardstore::Inputs inputs(Db());
    return cardstore::CardOf(inputs, txtTCID->text());
}

// Has to run after the boxes are filled, because fieldsShown takes its values from them. It binds
// the reading to the id in the box and drops m_worked, which refers to amounts calculated against
// the previous reading.
void CardEditor::takeReading(const std::optional<cardstore::StoredCard>& read, const StoredCard& shown)
{
    bool had[4];
    // A time counts as present only if a detail row was found and its text is not blank; the
    // pickers themselves cannot tell this.
    for (int i = 0; i < 4; ++i)
        had[i] = shown.hasDetail && !shown.times[i].trimmed().isEmpty();
    m_readTcid = txtTCID->text();
    m_reading = cardstore::EditedCard::Reading{fieldsShown(had), read};
    m_worked.reset();
}

// Takes the first row the query returns. Without a row only hasDetail is set, so callers have to
// test it before using the date, the times or the meal flag.
void ReadCardDetail(const QString& source, const Params& params, StoredCard& card)
{
    ado::Recordset detail;
    detail.Open(source, Db(), ado::adOpenStatic, ado::adLockReadOnly, -1, params);
    card.hasDetail = !detail.Eof();
    if (card.hasDetail) {
        card.tanggal = FieldDateTime(detail[QStringLiteral("Tanggal")].Value()).date();
        // This order fixes the meaning of the index in card.times: 0 in, 1 out, 2 overtime in, 3
        // overtime out. SetTime's callers and fieldsShown rely on the same order.
        static const char* names[4] = {"TimeIN", "TimeOUT", "TimeINOT", "TimeOutOT"};
        for (int i = 0; i < 4; ++i)
            card.times[i] = FieldText(detail[QString::fromLatin1(names[i])].Value());
        const Variant meal = detail[QStringLiteral("BeriUangMakan")].Value();
        // A null or empty column is read as no meal, and toBool is asked only when there is a
        // value.
        card.meal = !meal.isNull() && !meal.isEmpty() && meal.toBool();
    }
    detail.Close();
}

void ReadCardHeader(const QString& source, const Params& params, StoredCard& card)
{
    ado::Recordset header;
    header.Open(source, Db(), ado::adOpenStatic, ado::adLockReadOnly, -1, params);
    card.hasHeader = !header.Eof();
    if (card.hasHeader) {
        card.status = FieldText(header[QStringLiteral("Status")].Value());
        card.normalAmount = FieldNumber(header[QStringLiteral("NormalAmount")].Value());
        card.otAmount = FieldNumber(header[QStringLiteral("OTAmount")].Value());
        card.remark = FieldText(header[QStringLiteral("Keterangan")].Value());
        // Hours are kept as text, unlike the amounts, so that an empty value can stay distinct
        // from zero until HoursShown displays it.
        card.normalHours = FieldText(header[QStringLiteral("NormalHours")].Value());
        card.otHours = FieldText(header[QStringLiteral("OTHours")].Value());
    }
    header.Close();
}

// Stored decimal hours shown as the day grid shows hours, H:MM (9.5 is 9:30); an empty
// value stays empty.
QString CardEditor::HoursShown(const QString& decimalHours)
{
    if (decimalHours.trimmed().isEmpty())
        return QString();
    // Rounds to whole minutes first and then passes seconds: 9.5 gives 570 minutes and 34200
    // seconds, while 8.3333 gives 499.998, rounded to 500 minutes, shown as 8:20 and not 8:19.
    return HoursText(std::llround(LeadingNumber(decimalHours) * 60.0) * 60);
}

void CardEditor::ShowHeaderValues(const StoredCard& card)
{
    txtNHrs->setText(HoursShown(card.normalHours));
    txtOTHrs->setText(HoursShown(card.otHours));
    txtNAmount->setText(AmountText(card.normalAmount));
    txtOTAmount->setText(AmountText(card.otAmount));
    txtKeterangan->setText(card.remark);
    // Sets the text instead of selecting an item, so a status that is not in the list is still
    // displayed.
    txtStatus->setEditText(card.status);
}

// Fills the boxes from what the caller already has, then replaces them with the database's state
// if a card exists there. The id is locked, so the later save concerns the card that was opened.
void CardEditor::ShowCard(const QString& tcid, const QString& nip, const QDate& day, const StoredCard& card)
{
    txtTCID->setText(tcid);
    txtTCID->setEnabled(false);
    txtNIK->setText(nip);
    // The date in the detail row wins over the caller's day, which serves when there is no detail
    // or its date is invalid.
    txtTanggal->setDate(card.hasDetail && card.tanggal.isValid() ? card.tanggal : day);
    SetTime(txtTIN, card.times[0]);
    SetTime(txtTOUT, card.times[1]);
    SetTime(txtOTIN, card.times[2]);
    SetTime(txtOTOUT, card.times[3]);
    ShowHeaderValues(card);
    chkUangMakan->setChecked(card.meal);
    // Shown again from the file as it stands now, with the reading a save compares with.
    if (card.hasHeader || card.hasDetail || storedNow())
        LoadCard();
    else
        takeReading(std::nullopt, card);
}

void CardEditor::LoadCard()
{
    // Read first: whatever changes while the fields are filled counts as another program's.
    const std::optional<cardstore::StoredCard> read = storedNow();
    const Params tcid{Variant(txtTCID->text())};
    StoredCard card;
    ReadCardDetail(QStringLiteral("select * from TimeCardDetail where tcid=?"), tcid, card);
    // Without a detail row the date, the pickers and the meal box keep what they already display.
    if (card.hasDetail) {
        if (card.tanggal.isValid())
            txtTanggal->setDate(card.tanggal);
        SetTime(txtTIN, card.times[0]);
        SetTime(txtTOUT, card.times[1]);
        SetTime(txtOTIN, card.times[2]);
        SetTime(txtOTOUT, card.times[3]);
        chkUangMakan->setChecked(card.meal);
    }
    ReadCardHeader(QStringLiteral("select * from TimeCardHeader where tcid=?"), tcid, card);
    // Runs even without a header row; the boxes then take the values of a fresh StoredCard instead
    // of keeping those of an earlier card.
    ShowHeaderValues(card);
    // Comes last because the reading is taken from the filled boxes, while the stored side is the
    // one read at the start.
    takeReading(read, card);
}

void CardEditor::paintEvent(QPaintEvent* event)
{
    // The base class paints first, so that the frame is drawn on top of its background.
    QDialog::paintEvent(event);
    QPainter painter(this);
    Draw3DFrame(painter, this);
}

} // namespace pindalo
