#pragma once
// The pay-check screens. frmPaycheck shows one pay check in four tab pages (Karyawan,
// Absensi, Tunjangan, Potongan), its amounts laid out by the parts of the pay check
// (cardstore::PayCheckParts); the clerk types the parts he may type, and the totals and tax
// (Paycheck::Figures) that follow from the parts he changed follow as he types, as the save
// will store them (Paycheck::AddUpChanges), shown and never typed, as are what the cards give
// (corrected on the cards). Leaving its employee box with another employee than the pay
// check had copies what the payroll run takes from the employee (Paycheck::FromEmployee) and
// from his cards of the pay check's days; a period typed brings its days and what the cards
// give for them. frmPaycheckList lists every pay check, opens them, starts a new one with the
// current month's defaults and prints the pay-slip list of a period.

#include "kit/screens/detailscreen.h"
#include "kit/screens/listscreen.h"

#include <functional>
#include <utility>
#include <vector>

class Employee;

class frmPaycheck : public DetailScreen {
    Q_OBJECT
public:
    explicit frmPaycheck(QWidget* parent = nullptr);

    // Fills a field with a value the screen takes from the employee, his cards or the day
    // (DetailScreen::FillField): the record holds it as given, an amount unrounded.
    void Put(const QString& field, const variant::Variant& value);

    // The save of the detail screen, then: a correction of a part the tax is worked from
    // says that the tax was worked out by today's tables; a save refused because another
    // program changed the pay check meanwhile shows the pay check as stored now.
    bool Save() override;

protected:
    void DesignForm() override;
    void AfterFormLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool SaveBeforeClose() override;
    void LoadExtras() override;
    void FieldTaken(const QString& name) override;

private:
    void EmployeeIDLeft();
    // Takes what the cards of the employee shown give for the pay check's days.
    void TakeCards();
    // Shows the days of the period typed, as Daftar Periode holds them (a save takes them
    // too), and what the employee's cards give for them; a salary the employee's record gave
    // for the days he was employed, not typed over since, follows the new days.
    void ShowPeriodDays();
    // Puts what employee `emp` gives the pay check for its days (Paycheck::FromEmployee):
    // every part, or with `employedDaysOnly` those paid for the days he was employed that
    // still hold what he gave them.
    void TakeFromEmployee(const Employee& emp, bool employedDaysOnly);
    // Works out the pay check's figures from its parts as they stand and shows them.
    void ShowFigures();
    // Lets the clerk type the parts he may type, and only shows the others: the figures
    // worked out and what the cards give (cardstore::PayCheckParts, by the pay type).
    void ShowWhatIsTyped();
    void CutToNip();
    // A save of the screen's (`save`) with what follows it, as Save says.
    bool SaveTelling(const std::function<bool()>& save);

    QString m_employeeShown;   // the employee whose figures the pay check holds
    // What the employee gave the parts paid for the days he was employed, by column.
    std::vector<std::pair<QString, variant::Variant>> m_employedDaysTaken;
};

class frmPaycheckList : public ListScreen {
    Q_OBJECT
public:
    explicit frmPaycheckList(QWidget* parent = nullptr);

    void AddNew() override;
    void PrintOut() override;
    // Marks the selected pay checks deleted; those that hold values the clerk typed that a
    // pay check made anew would not give back (cardstore::LostTypedValues) are named first,
    // with the values, and No marks none.
    void delete_() override;

protected:
    bool PrintsList() const override { return true; }
    // A pay check by what the clerk sees of it: "<PaycheckNo> (NIP <EmployeeID>)".
    QString RowName(int row) const override;

private:
    // The pay check on grid row `row`; nullptr for a row without one.
    std::shared_ptr<automation::Dispatch> PayCheckOn(int row) const;
    // Before the selected pay checks are marked deleted: those no run makes again and those
    // paying cards before their employee's hire date are named (cardstore::
    // PayCheckDeleteQuestions), each with what Yes and No do; No (the default) keeps the
    // cards, and marks nothing where no run makes the pay check again. False: nothing is marked.
    bool AskWhatGoesWithThem();
    // The refusal of a delete of the selected pay checks while a payroll run holds a period of
    // one of them, in this program or another; empty when none does.
    QString RunHoldingSelected() const;
};
