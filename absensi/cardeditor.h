#pragma once
// frmEditAbsensiOne: the modal editor of one employee's card on one daily sheet.

#include "cardstore.h"
#include "lookups.h"

#include <QDate>
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;

namespace pindalo {

// A card as stored: its detail row (date, the four times as text, the meal flag) and its
// header row (status, amounts, remark, hours as text).
struct StoredCard {
    bool hasDetail = false;
    QDate tanggal;
    QString times[4];   // TimeIN, TimeOUT, TimeINOT, TimeOutOT; "" when Null
    bool meal = false;
    bool hasHeader = false;
    QString status, remark, normalHours, otHours;
    double normalAmount = 0, otAmount = 0;
};
// Reads the detail row of `source` (a query or a saved-query call) into `card`.
void ReadCardDetail(const QString& source, const Params& params, StoredCard& card);
// Reads the header row likewise.
void ReadCardHeader(const QString& source, const Params& params, StoredCard& card);

class CardEditor : public QDialog {
    Q_OBJECT
public:
    explicit CardEditor(QWidget* parent = nullptr);

    QLineEdit* txtTCID;
    QLineEdit* txtNIK;
    QDateEdit* txtTanggal;
    QComboBox* txtStatus;
    QLineEdit* txtKeterangan;
    QCheckBox* chkTimeIO;
    QDateTimeEdit* txtTIN;
    QDateTimeEdit* txtTOUT;
    QLineEdit* txtNHrs;
    QCheckBox* chkOTIO;
    QDateTimeEdit* txtOTIN;
    QDateTimeEdit* txtOTOUT;
    QLineEdit* txtOTHrs;
    QLineEdit* txtNAmount;
    QLineEdit* txtOTAmount;
    QCheckBox* chkUangMakan;
    QPushButton* cmdCalcHrs;
    QPushButton* cmdSimpan;
    QPushButton* cmdBatal;

    // Run after every save (the attendance browser reloads its grid).
    std::function<void()> onSaved;

    // Puts a stored date-time text or value into a picker; an empty text leaves it.
    static void SetTime(QDateTimeEdit* picker, const QString& text);
    // Stored decimal hours as the editor shows them: H:MM, as the day grid.
    static QString HoursShown(const QString& decimalHours);
    // An amount as the amount boxes show it, read back as the same amount.
    static QString AmountText(double amount);
    // Whether both amount boxes hold an amount a card may hold (not empty, not below 0, no more
    // than a pay check holds); else says so in words naming the box, which gets the focus.
    bool AmountsRead();

    // The header's values into the hours, amounts, remark and status.
    void ShowHeaderValues(const StoredCard& card);
    // Fills the editor with a stored card as its opener does: the TCID (locked), the NIK,
    // the card's date (`day` when it has none), the times the card has, the header's
    // values and the meal flag as stored.
    void ShowCard(const QString& tcid, const QString& nip, const QDate& day, const StoredCard& card);

    bool CheckRequired() const;
    // "&Simpan": writes what the supervisor changed since the card was read, worked out by
    // the card store, shows the card as saved (before any word about it) and closes; false when nothing was written (the refusal is shown and
    // the editor keeps what he typed).
    bool SaveCard();
    // "&Hitung": works out the card as typed, writing nothing, and shows its hours and
    // amounts; what he typed stays.
    void Hitung();
    // Reads the stored card into the fields; a save then counts what changes from here.
    void LoadCard();
    // The card as the editor stands, with its reading of the card.
    cardstore::EditedCard Edited() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void followChecks();
    // The hours, amounts and overtime times of a card as the rule works it out.
    void ShowWorked(const cardstore::StoredCard& worked);
    // The card as stored now, read before it is shown: what a save compares with.
    std::optional<cardstore::StoredCard> storedNow() const;
    // The fields as the editor now shows them; the times only those `had` (TimeIN, TimeOUT,
    // TimeINOT, TimeOutOT) as the card held them.
    cardstore::CardFields fieldsShown(const bool had[4]) const;
    void takeReading(const std::optional<cardstore::StoredCard>& read, const StoredCard& shown);

    QString m_readTcid;                                   // the card the reading is of
    std::optional<cardstore::EditedCard::Reading> m_reading;
    // The amounts (normal, overtime) in the boxes when "&Hitung" ran, and those it showed.
    struct Worked {
        std::pair<double, double> typed, shown;
    };
    std::optional<Worked> m_worked;
};

} // namespace pindalo
