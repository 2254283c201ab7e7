#include "payroll/frmPaycheck.h"

#include "Employee.h"
#include "Globals.h"
#include "Paycheck.h"
#include "bpph21.h"
#include "PeriodId.h"
#include "ZIDUDDataSource.h"
#include "automation/dispatch.h"
#include "automation/factory.h"
#include "kit/base/removalbox.h"
#include "kit/grid/DataEditGrid.h"
#include "kit/screens/fieldcontrols.h"
#include "TimeCardDetail.h"
#include "paycheckmatch.h"
#include "paycheckparts.h"
#include "runlock.h"
#include "ui/msgbox.h"
#include "kit/report/blaporan.h"
#include "kit/base/dates.h"
#include "ui/twips.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <algorithm>
#include <map>

using screens::Editor;
using screens::FieldSpec;
using variant::Variant;

namespace {

const char* const Pages[] = {"Karyawan", "Absensi", "Tunjangan", "Potongan"};

// The rows of boxes a page holds without growing, and the step from one row to the next.
constexpr int PageRows = 6;
constexpr int RowStep = 375;

// A field in one of the two columns of the header or of a tab page.
FieldSpec At(const QString& name, Editor kind, int column, int row, const char* page = "")
{
    const int left = column == 0 ? 1700 : 6000;
    const int top = (page[0] ? 150 : 650) + row * RowStep;
    FieldSpec f{.name = name, .kind = kind, .control = {left, top, 2400, kind == Editor::DTPicker ? 315 : 285}};
    f.labelAt = {left - 1600, top + 30, 1550, 255};
    f.container = QString::fromLatin1(page);
    if (kind == Editor::MaskEdBox)
        f.format = QStringLiteral("#,##0");
    return f;
}
FieldSpec At(const char* name, Editor kind, int column, int row, const char* page = "")
{
    return At(QString::fromLatin1(name), kind, column, row, page);
}

// The parts of the pay check a page of amounts shows (cardstore::PayCheckParts), in their order.
QStringList PageParts(const char* page)
{
    QStringList parts;
    for (const cardstore::PayCheckPart& part : cardstore::PayCheckParts())
        if (part.page && qstrcmp(part.page, page) == 0)
            parts << part.Column();
    return parts;
}

// The rows of the page of amounts that holds the most: its parts down two columns.
int AmountRows()
{
    int rows = PageRows;
    for (const char* page : {"Tunjangan", "Potongan"})
        rows = std::max(rows, int((PageParts(page).size() + 1) / 2));
    return rows;
}

// How much taller than its design the screen is for the rows of amounts beyond a page's six.
int ExtraHeight()
{
    return (AmountRows() - PageRows) * RowStep;
}

std::vector<FieldSpec> Fields()
{
    const Editor T = Editor::TextBox, C = Editor::ComboBox, M = Editor::MaskEdBox, D = Editor::DTPicker;
    std::vector<FieldSpec> f = {
        At("PaycheckNo", T, 0, 0), At("PayPeriod", T, 0, 1), At("PayType", T, 0, 2),
        At("EmployeeID", C, 1, 0), At("Position", C, 1, 1), At("SalaryNo", T, 1, 2),
        At("Dept", C, 0, 0, "Karyawan"), At("Divisi", C, 0, 1, "Karyawan"), At("EmpLevel", T, 0, 2, "Karyawan"),
        At("AccountNo", T, 1, 0, "Karyawan"), At("Salary", M, 1, 1, "Karyawan"), At("Marital", T, 1, 2, "Karyawan"),
        At("PayDate", D, 0, 0, "Absensi"), At("PeriodStart", D, 0, 1, "Absensi"), At("PeriodEnd", D, 0, 2, "Absensi"),
        At("OTHour", T, 0, 3, "Absensi"), At("DayAlpha", T, 1, 0, "Absensi"), At("DayIjinK", T, 1, 1, "Absensi"),
        At("DayIjinP", T, 1, 2, "Absensi"), At("DayIN", T, 1, 3, "Absensi"), At("DaySDSK", T, 1, 4, "Absensi"),
        At("DaySTSK", T, 1, 5, "Absensi"),
    };
    // The amounts of the two pages down their first column, then their second.
    for (const char* page : {"Tunjangan", "Potongan"}) {
        const QStringList parts = PageParts(page);
        const int perColumn = std::max(1, int((parts.size() + 1) / 2));
        for (int i = 0; i < parts.size(); ++i)
            f.push_back(At(parts[i], M, i / perColumn, i % perColumn, page));
    }
    for (FieldSpec& s : f)
        if (s.name == QLatin1String("SalaryNo")) {
            s.label = QStringLiteral("SalaryNo (Auto)");
            s.visible = false;
        }
    return f;
}

const screens::DetailSpec& Detail()
{
    static const screens::DetailSpec decl{
        .formName = "frmPaycheck",
        .className = "Paycheck",
        .caption = "Paycheck",
        .keyProperty = "SalaryNo",
        .width = 10500,
        .height = 6900 + ExtraHeight(),
        .fields = Fields(),
    };
    return decl;
}

const QStringList& GridLeft()
{
    static const QStringList left = {"PaycheckNo", "EmployeeID", "Dept", "Divisi", "EmpLevel", "AccountNo",
                                     "PayDate", "PeriodStart", "PeriodEnd", "PayPeriod", "PayType", "Position",
                                     "SalaryNo", "BJabatanG", "Marital"};
    return left;
}

// The grid's column answers: the editor by the field's kind on the detail screen, left
// alignment for the texts, dates and BJabatanG, centred for every other number.
std::vector<screens::ColumnSpec> Columns()
{
    std::vector<screens::ColumnSpec> columns;
    for (const FieldSpec& f : Detail().fields) {
        screens::ColumnSpec c{.field = f.name};
        switch (f.kind) {
        case Editor::ComboBox: c.controlType = 1; c.comboMaskList = QString(); break;
        case Editor::MaskEdBox: c.controlType = 2; c.comboMaskList = QStringLiteral("#,##0"); break;
        case Editor::DTPicker: c.controlType = 4; break;
        default: c.controlType = 0; break;
        }
        c.alignment = GridLeft().contains(f.name) ? 0 : 1;
        columns.push_back(c);
    }
    return columns;
}

const screens::ListSpec& ListDecl()
{
    static const screens::ListSpec decl{
        .formName = "frmPaycheckList",
        .className = "Paycheck",
        .caption = "Record list of Paycheck",
        .keyProperty = "SalaryNo",
        .module = "PaycheckList",
        .columns = Columns(),
        .findOptions = {"PaycheckNo", "EmployeeID"},
        .newDetail = [] { return static_cast<DetailScreen*>(new frmPaycheck); },
    };
    return decl;
}

} // namespace

frmPaycheck::frmPaycheck(QWidget* parent) : DetailScreen(Detail(), parent) {}

void frmPaycheck::DesignForm()
{
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    ui::PlaceWidget(tabs, 100, 1850, 10300, 2900 + ExtraHeight());
    for (const char* name : Pages) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(name));
        tabs->addTab(page, QString::fromLatin1(name));
    }
    tabs->setCurrentIndex(3);
}

void frmPaycheck::AfterFormLoad()
{
    for (const char* name : {"OTHour", "DayAlpha", "DayIjinK", "DayIjinP", "DayIN", "DaySDSK", "DaySTSK"})
        if (auto* box = qobject_cast<QLineEdit*>(FieldControl(QString::fromLatin1(name))))
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The key is the table's own number: hidden, and not to be typed in.
    if (QWidget* key = FieldControl(QStringLiteral("SalaryNo")))
        key->setEnabled(false);

    auto* box = qobject_cast<QComboBox*>(FieldControl(QStringLiteral("EmployeeID")));
    if (!box)
        return;
    // A pick keeps only the NIP in the box and the record, so that a save before the box
    // is left never stores the name with it.
    connect(box, &QComboBox::activated, this, [this] { CutToNip(); });
    box->installEventFilter(this);
    if (box->lineEdit())
        box->lineEdit()->installEventFilter(this);
    // The employees as "NIP/Nama"; a list that cannot be read leaves the box empty.
    Step([&] {
        auto master = automation::CreateObject(QStringLiteral("Rekamor.EmployeeMaster"));
        const QStringList items = master->GetProperty(QStringLiteral("LoadListEmployee")).toString().split(QLatin1Char('|'));
        const bool loading = m_Loading;
        m_Loading = true;
        for (int i = 0; i + 1 < items.size(); ++i)
            box->addItem(items[i]);
        box->setEditText(QString());
        m_Loading = loading;
    });
}

void frmPaycheck::Put(const QString& field, const Variant& value)
{
    FillField(field, value);
}

void frmPaycheck::CutToNip()
{
    auto* box = qobject_cast<QComboBox*>(FieldControl(QStringLiteral("EmployeeID")));
    if (!box)
        return;
    const QString text = box->currentText();
    const int slash = text.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        box->setEditText(text.left(slash));
}

bool frmPaycheck::eventFilter(QObject* watched, QEvent* event)
{
    const bool handled = DetailScreen::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        auto* box = qobject_cast<QComboBox*>(FieldControl(QStringLiteral("EmployeeID")));
        QWidget* now = QApplication::focusWidget();
        const bool isBox = box && (watched == box || watched == box->lineEdit());
        if (isBox && !(now && (now == box || box->isAncestorOf(now))))
            Step([&] { EmployeeIDLeft(); });
    }
    return handled;
}

void frmPaycheck::LoadExtras()
{
    m_employeeShown = m_Obj ? m_Obj->GetDataByName(QStringLiteral("EmployeeID")).toString() : QString();
    m_employedDaysTaken.clear();
    ShowWhatIsTyped();
}

void frmPaycheck::FieldTaken(const QString& name)
{
    // Another pay type takes other parts from the cards: what they give it.
    if (name.compare(QLatin1String("PayType"), Qt::CaseInsensitive) == 0) {
        ShowWhatIsTyped();
        Step([&] { TakeCards(); });
    }
    if (name.compare(QLatin1String("PayPeriod"), Qt::CaseInsensitive) == 0)
        ShowPeriodDays();
    if (!Paycheck::Figures().contains(name))
        ShowFigures();
}

void frmPaycheck::ShowWhatIsTyped()
{
    const QString payType = m_Obj ? m_Obj->GetDataByName(QStringLiteral("PayType")).toString() : QString();
    // The totals and tax follow from the parts, and what the cards give is corrected on the
    // cards: shown, not typed.
    for (const cardstore::PayCheckPart& part : cardstore::PayCheckParts())
        if (auto* box = qobject_cast<QLineEdit*>(FieldControl(part.Column())))
            box->setReadOnly(part.source == cardstore::PartSource::WorkedOut || part.FromCards(payType));
}

void frmPaycheck::ShowFigures()
{
    auto* pay = dynamic_cast<Paycheck*>(m_Obj.get());
    if (!pay)
        return;
    try {
        pay->AddUpChanges();
    } catch (const variant::VbError&) {
        return;   // the tax tables cannot be read: Save says why
    }
    const bool loading = m_Loading;
    m_Loading = true;
    for (const QString& figure : Paycheck::Figures())
        if (QWidget* control = FieldControl(figure))
            ShowValue(control, pay->GetDataByName(figure));
    m_Loading = loading;
}

bool frmPaycheck::Save()
{
    return SaveTelling([this] { return DetailScreen::Save(); });
}

bool frmPaycheck::SaveBeforeClose()
{
    return SaveTelling([this] { return DetailScreen::SaveBeforeClose(); });
}

bool frmPaycheck::SaveTelling(const std::function<bool()>& save)
{
    auto* pay = dynamic_cast<Paycheck*>(m_Obj.get());
    if (!pay)
        return save();
    // Asked before the save, which makes the pay check as read what it stored.
    const bool changed = pay->IsDirty();
    const QString stale = pay->ChangedMeanwhileWords();
    rekamor::LastErrDescription().clear();
    const bool saved = save();
    if (saved && changed && !pay->TaxNote().isEmpty())
        ui::MsgBox(pay->TaxNote(), ui::vbInformation);
    if (!saved && rekamor::LastErrNumber() == rekamor::ErrSaveRefused && rekamor::LastErrDescription() == stale)
        Refresh();
    return saved;
}

void frmPaycheck::EmployeeIDLeft()
{
    if (!m_Obj)
        return;
    CutToNip();
    // The text typed is the employee it names, shown as table Employee holds his NIP; one
    // that names none stays as typed, for the save to refuse.
    const QString nip = Paycheck::EmployeeNamed(qobject_cast<QComboBox*>(FieldControl(QStringLiteral("EmployeeID")))->currentText());
    if (nip.isEmpty())
        return;
    Put(QStringLiteral("EmployeeID"), Variant(nip));
    // Leaving the box on the same employee keeps the pay check's own figures.
    if (nip.compare(m_employeeShown, Qt::CaseInsensitive) == 0)
        return;
    Employee emp;
    if (!emp.Load(Variant(nip), false))
        return;
    m_employeeShown = nip;
    // What the payroll run takes from the employee, then from his cards of the pay check's days.
    TakeFromEmployee(emp, false);
    TakeCards();
}

void frmPaycheck::TakeFromEmployee(const Employee& emp, bool employedDaysOnly)
{
    const Paycheck::Values values =
        Paycheck::FromEmployee(emp, ControlValue(FieldControl(QStringLiteral("PeriodStart"))).toDate(),
                               ControlValue(FieldControl(QStringLiteral("PeriodEnd"))).toDate());
    const auto taken = [this](const QString& column) {
        return std::find_if(m_employedDaysTaken.begin(), m_employedDaysTaken.end(),
                            [&column](const auto& kept) { return kept.first == column; });
    };
    for (const auto& [column, value] : values) {
        const cardstore::PayCheckPart* part = cardstore::PayCheckPartOf(column);
        const bool employedDays = part && part->employedSince;
        if (employedDaysOnly) {
            // Only what the employee gave it, not a value typed over it since.
            const auto kept = taken(column);
            if (!employedDays || kept == m_employedDaysTaken.end()
                || !variant::SameValue(kept->second, m_Obj->GetDataByName(column)))
                continue;
        }
        Put(column, value);
        if (!employedDays)
            continue;
        if (const auto kept = taken(column); kept != m_employedDaysTaken.end())
            kept->second = value;
        else
            m_employedDaysTaken.emplace_back(column, value);
    }
    // Kept by the record, so that its save takes them again by the employee's record as it
    // stands then.
    if (auto* pay = dynamic_cast<Paycheck*>(m_Obj.get()))
        pay->TookFromEmployee(m_employedDaysTaken);
}

void frmPaycheck::TakeCards()
{
    if (!m_Obj || m_employeeShown.isEmpty())
        return;
    auto* pay = dynamic_cast<Paycheck*>(m_Obj.get());
    if (!pay)
        return;
    const Variant start = ControlValue(FieldControl(QStringLiteral("PeriodStart")));
    const Variant end = ControlValue(FieldControl(QStringLiteral("PeriodEnd")));
    // Taken by the record, so that its save takes them again as the cards stand then.
    pay->TakeCards(TimeCardDetail::NipCardSums(m_employeeShown, TimeCardDetail::CardDay(start.toDate()),
                                               TimeCardDetail::CardDay(end.toDate())));
    const QString payType = pay->PayType();
    for (const cardstore::PayCheckPart& part : cardstore::PayCheckParts())
        if (part.FromCards(payType))
            Put(part.Column(), pay->GetDataByName(part.Column()));
}

void frmPaycheck::ShowPeriodDays()
{
    PeriodId period;
    const QString code = m_Obj ? m_Obj->GetDataByName(QStringLiteral("PayPeriod")).toString() : QString();
    if (code.isEmpty() || !period.LoadByKode(code, false) || PeriodId::NoDay(period.DateStart())
        || PeriodId::NoDay(period.DateEnd()))
        return;
    Put(QStringLiteral("PeriodStart"), Variant(period.DateStart()));
    Put(QStringLiteral("PeriodEnd"), Variant(period.DateEnd()));
    Step([&] {
        // A salary of the days he was employed follows the period's days.
        if (Employee emp; !m_employedDaysTaken.empty() && emp.Load(Variant(m_employeeShown), false))
            TakeFromEmployee(emp, true);
        TakeCards();
    });
}

frmPaycheckList::frmPaycheckList(QWidget* parent) : ListScreen(ListDecl(), parent) {}

void frmPaycheckList::AddNew()
{
    if (IsBusy())
        return;
    auto* screen = new frmPaycheck;
    screen->Component(std::dynamic_pointer_cast<rekamor::ZIDUDDataSourceSingle>(NewObject()));
    const auto now = [] { return Variant(variant::Now()); };
    screen->Put(QStringLiteral("PaycheckNo"), variant::Format(now(), QStringLiteral("YYMMDDHHNN")));
    // The period code in the form the pay periods carry (yyyymm).
    const QString code = variant::Format(now(), QStringLiteral("YYYYMM"));
    screen->Put(QStringLiteral("PayPeriod"), code);
    screen->Put(QStringLiteral("PayType"), QStringLiteral("BLN"));
    screen->Put(QStringLiteral("PayDate"), now());
    // The period's days are its row's in Daftar Periode; the calendar month only while the
    // month has no period with both dates.
    PeriodId period;
    if (period.LoadByKode(code, false) && !PeriodId::NoDay(period.DateStart()) && !PeriodId::NoDay(period.DateEnd())) {
        screen->Put(QStringLiteral("PeriodStart"), Variant(period.DateStart()));
        screen->Put(QStringLiteral("PeriodEnd"), Variant(period.DateEnd()));
    } else {
        const QDate today = now().toDateTime().date();
        const QDate first(today.year(), today.month(), 1);
        screen->Put(QStringLiteral("PeriodStart"), Variant::fromDate(first));
        screen->Put(QStringLiteral("PeriodEnd"), Variant::fromDate(QDate(first.year(), first.month(), DaysInMonth(first))));
    }
    ShowScreen(screen);
}

void frmPaycheckList::PrintOut()
{
    ReportLaporanSlipGaji();
}

std::shared_ptr<automation::Dispatch> frmPaycheckList::PayCheckOn(int row) const
{
    const int32_t r = DataEditGrid1->RowData(row);
    if (r <= 0 || !m_ListObject)
        return nullptr;
    const Variant item = m_ListObject->Call(QStringLiteral("Item"), {Variant(r)});
    return item.isObject() ? item.toObject() : nullptr;
}

QString frmPaycheckList::RowName(int row) const
{
    try {
        if (const auto pay = PayCheckOn(row))
            return QStringLiteral("%1 (NIP %2)").arg(pay->GetProperty(QStringLiteral("PaycheckNo")).toString().trimmed(),
                                                     pay->GetProperty(QStringLiteral("EmployeeID")).toString().trimmed());
    } catch (...) {
    }
    return ListScreen::RowName(row);
}

QString frmPaycheckList::RunHoldingSelected() const
{
    const QString file = rekamor::SharedConnection()->DataSource();
    if (!RunLock::AnyRunning(file))
        return QString();
    for (const int row : DataEditGrid1->SelectedRows()) {
        const auto pay = PayCheckOn(row);
        if (!pay)
            continue;
        const QString code = pay->GetProperty(QStringLiteral("PayPeriod")).toString().trimmed();
        if (!code.isEmpty() && RunLock::Running(file, code, RunLock::Job::Payroll))
            return QStringLiteral("Slip gaji %1 tidak dapat dihapus: Generate Slip Gaji periode %2 sedang berjalan. Tunggu "
                                  "sampai selesai, lalu hapus lagi. Tidak ada yang dihapus.")
                .arg(RowName(row), code);
    }
    return QString();
}

void frmPaycheckList::delete_()
{
    if (IsBusy())
        return;
    // A run going on makes or makes again the period's pay checks: the delete is refused in
    // words before anything is asked, and again once the questions are answered.
    if (const QString running = RunHoldingSelected(); !running.isEmpty()) {
        ui::MsgBox(running, ui::vbExclamation);
        return;
    }
    QStringList typed;   // "<pay check>: <column> <value>, ..." of each pay check with typed values
    for (const int row : DataEditGrid1->SelectedRows()) {
        const auto pay = PayCheckOn(row);
        if (!pay)
            continue;
        // Asked of the pay check as stored now, which the delete then takes: another office
        // may have typed on it since the list read it.
        if (auto* record = dynamic_cast<Paycheck*>(pay.get()); record && record->HasReadRow())
            record->ReadStoredRow();
        // What Generate Slip Gaji would give the employee's pay check anew: his record's values
        // as they stand today. A pay check of an employee no longer in the file is asked of
        // below, with what goes with it.
        std::map<QString, Variant> anew;
        Employee emp;
        const QString nip = pay->GetProperty(QStringLiteral("EmployeeID")).toString();
        if (rekamor::ErrorBoxesHeld held; emp.Load(Variant(nip), false))
            for (auto& [column, value] : Paycheck::FromEmployee(emp, pay->GetProperty(QStringLiteral("PeriodStart")).toDate(),
                                                                 pay->GetProperty(QStringLiteral("PeriodEnd")).toDate()))
                anew[column] = value;
        else
            continue;
        const QStringList values = cardstore::LostTypedValues(
            [&pay](const QString& column) { return pay->GetProperty(column); },
            [&anew](const QString& column) { return anew.count(column) ? anew.at(column) : Variant(); },
            pay->GetProperty(QStringLiteral("PayType")).toString());
        if (!values.isEmpty())
            typed << RowName(row) + QStringLiteral(": ") + values.join(QStringLiteral(", "));
    }
    if (!typed.isEmpty()) {
        const QString question = QStringLiteral("%1 slip gaji yang dipilih memuat nilai yang berbeda dari yang dibuat "
                                                "Generate Slip Gaji dari data karyawan hari ini (nilai yang diketik, atau "
                                                "data karyawan yang berubah sejak slip dibuat), yang hilang bila slip "
                                                "gajinya dihapus:\n%2\n\nHapus juga?")
                                     .arg(typed.size())
                                     .arg(cardstore::NamedLines(typed, QStringLiteral("slip gaji")));
        // No is the default: nothing is marked.
        if (ui::MsgBox(question, ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2) != ui::vbYes)
            return;
    }
    if (!AskWhatGoesWithThem())
        return;
    if (const QString running = RunHoldingSelected(); !running.isEmpty()) {
        ui::MsgBox(running, ui::vbExclamation);
        return;
    }
    ListScreen::delete_();
}

bool frmPaycheckList::AskWhatGoesWithThem()
{
    std::vector<cardstore::PayCheckDays> days;
    std::vector<Paycheck*> records;
    for (const int row : DataEditGrid1->SelectedRows()) {
        auto* record = dynamic_cast<Paycheck*>(PayCheckOn(row).get());
        if (!record || !record->HasReadRow())
            continue;
        const auto day = [record](const char* column) {
            return variant::WallDateTimeFromDate(record->GetProperty(QString::fromLatin1(column)).toDate()).date();
        };
        record->AnswerRemoval(cardstore::RemovalAnswer());
        days.push_back({record->GetProperty(QStringLiteral("EmployeeID")).toString().trimmed(), day("PeriodStart"),
                        day("PeriodEnd"), record->PaycheckNo(), record->GetProperty(QStringLiteral("PayPeriod")).toString()});
        records.push_back(record);
    }
    cardstore::PayCheckDeleteAsks asks;
    {
        rekamor::ErrorBoxesHeld held;
        try {
            asks = cardstore::PayCheckDeleteQuestions(*rekamor::SharedConnection(), days);
        } catch (const variant::VbError&) {
            return true;   // the delete itself reads again and refuses in words
        }
    }
    // No is the default of both: nothing is marked, and no card goes. A pay check both name
    // takes the later question's answer: its cards before the hire date are that one's.
    const auto give = [&records](size_t of, const cardstore::RemovalAnswer& answer) { records[of]->AnswerRemoval(answer); };
    return removalbox::Ask(asks.noRun, give) && removalbox::Ask(asks.beforeHire, give);
}
