/*
 * Keeps one employee of table Employee together with four lists found by his NIP: his own row
 * again, his pay checks, his time cards and his position history. LoadChildren fills them, and the
 * setters swap in a whole list but refuse null. Only the own-row list is copied, saved and deleted
 * along with the record. On a save, PrepareSave must run first: it notes what changed, and
 * SaveChildren uses those notes to price his days. The lookup texts and the access by name are
 * built here too.
 */
#include "EmployeeMaster.h"

#include "Cascade.h"
#include "Departments.h"
#include "Division.h"
#include "Employee.h"
#include "JenisKelamin.h"
#include "LookupText.h"
#include "Position.h"
#include "agama.h"

using rekamor::Variant;

namespace {

// Does not return, so the code after a null check can use the pointer without testing it again.
[[noreturn]] void RaiseNoList()
{
    throw variant::VbError(91, QStringLiteral("Object variable or With block variable not set"));
}

// A card list that the employee master fills with the cards of one employee, by the
// card list's own loading rules (new and clean cards under ":" + id, the hourglass, the
// list's box with "GetMultiRecords").
class EmployeeCards : public TimeCardHeaderList {
public:
    bool LoadByNIP(const QString& vNIP)
    {
        return LoadRelatedRows(QStringLiteral("Select a.* From [TimeCardHeader] as a WHERE a.[NIP] = ?"), {Variant(vNIP)},
                               QString());
    }
};

// The list in a Variant, and back; setting anything but a list of the right class is a
// type mismatch, setting no list at all is refused by the record.
template <class List>
Variant ListVariant(const std::shared_ptr<List>& list)
{
    return Variant(std::static_pointer_cast<automation::Dispatch>(list));
}

template <class List>
std::shared_ptr<List> ListFromVariant(const Variant& v)
{
    // A Variant without an object and one holding a null object both raise error 91; an object of
    // another class gets past this test and fails the cast below as a type mismatch.
    if (!v.isObject() || !v.toObject())
        RaiseNoList();
    auto list = std::dynamic_pointer_cast<List>(v.toObject());
    if (!list)
        throw variant::VbError::make(variant::ErrTypeMismatch);
    return list;
}

template <class List>
void Hold(std::shared_ptr<List>& member, std::shared_ptr<List> list)
{
    // Tested before the assignment, so a refused null leaves the old list in place. The members
    // therefore stay non-null, and the loading and saving methods use them unchecked.
    if (!list)
        RaiseNoList();
    member = std::move(list);
}

template <class Source>
QString CodeLookup(const char* fieldName)
{
    Source source;
    return rekamor::LookupText(source, QString::fromLatin1(fieldName));
}

} // namespace

EmployeeMaster::EmployeeMaster()
{
    // Gives each list member an object before any method can dereference it.
    ClearChildren();
}

const rekamor::TableDef& EmployeeMaster::Definition()
{
    // Reads the same table as Employee but in another column order, so an index is good for one
    // class only: HiredDate is 7 here and 11 in Employee. Look columns up by name when code serves
    // both.
    static const rekamor::TableDef def = rekamor::TableDef("EmployeeMaster", "Employee", "NIP", rekamor::KeyKind::K1)
        .Text("NIP").Required().Trimmed().Text("Nama").Date("TglLahir").Text("Agama").Text("Kelamin").Text("Status").Text("IDKTPNo")
        .Date("HiredDate").Text("EmpType").Text("Dept").Text("Divisi").Text("EmpLevel").Text("Position")
        .Text("Supervisor").Text("PayPeriod").Text("Alamat").Text("KodePos").Text("Telpon").Text("HP")
        .Double("GP").PayAmount().Double("TJabatan").PayAmount().Double("TTransport").PayAmount()
        .Double("TMakan").PayAmount().Double("Incentive").PayAmount().Double("SC").PayAmount()
        .Double("RateOT").PayAmount().Double("TKesehatan").PayAmount().Double("TLain").PayAmount()
        .Double("BJabatanG").PayAmount().Double("IuranTHT").PayAmount().Double("BLain").PayAmount()
        .Text("Perusahaan").Text("PathImage").Text("AccountInfo").RowNamed(QStringLiteral("Karyawan NIP"));
    return def;
}

void EmployeeMaster::SetEmployeeMasterList(std::shared_ptr<::EmployeeMasterList> list)
{
    Hold(m_employees, std::move(list));
}

void EmployeeMaster::SetPayCheckList(std::shared_ptr<::PayCheckList> list)
{
    Hold(m_paychecks, std::move(list));
}

void EmployeeMaster::SetTimeCardHeaderList(std::shared_ptr<::TimeCardHeaderList> list)
{
    Hold(m_cards, std::move(list));
}

void EmployeeMaster::SetRiwayatJabatanList(std::shared_ptr<::RiwayatJabatanList> list)
{
    Hold(m_history, std::move(list));
}

// Puts new lists in place instead of emptying the old ones, so a caller still holding a list keeps
// its items.
void EmployeeMaster::ClearChildren()
{
    m_employees = std::make_shared<::EmployeeMasterList>();
    m_paychecks = std::make_shared<::PayCheckList>();
    m_cards = std::make_shared<EmployeeCards>();
    m_history = std::make_shared<::RiwayatJabatanList>();
}

// Fills the three lists that hang on the employee and leaves m_employees alone, which lets
// EmployeeMasterList::LoadRelated call it for its items.
void EmployeeMaster::LoadRecordsOf(const QString& vNIP)
{
    m_paychecks->LoadRelated(vNIP);
    // LoadByNIP belongs to EmployeeCards, while m_cards may hold another kind of list given to
    // SetTimeCardHeaderList. A new list is filled and then swapped in.
    auto cards = std::make_shared<EmployeeCards>();
    cards->LoadByNIP(vNIP);
    m_cards = std::move(cards);
    m_history->LoadRelated(vNIP);
}

void EmployeeMaster::LoadChildren(bool GetChildren)
{
    if (!GetChildren)
        return;
    m_employees->LoadRelated(NIP());
    LoadRecordsOf(NIP());
}

void EmployeeMaster::LoadListedChildren(bool GetChildren)
{
    // A listed employee carries only its own row again; the other lists stay empty.
    if (GetChildren)
        m_employees->LoadRelated(NIP());
}

// Copies the own-row items under the keys they have here; the pay checks, cards and history are
// not copied. The copy must be an EmployeeMaster, as the cast does not check it.
void EmployeeMaster::CopyChildrenTo(rekamor::BusinessBase& copy) const
{
    auto& employees = *static_cast<EmployeeMaster&>(copy).m_employees;
    for (const auto& item : m_employees->NewEnum())
        employees.AddExisting(item->Copy(), m_employees->Key(*item));
}

bool EmployeeMaster::SaveLines()
{
    // A changed own row takes this record's NIP.
    static const rekamor::ChildCascade cascade{
        .stamp = [](const rekamor::BusinessBase& owner, rekamor::BusinessBase& item) {
            static_cast<EmployeeMaster&>(item).SetNIP(static_cast<const EmployeeMaster&>(owner).NIP());
        }};
    // Pay checks, cards and history are not part of this cascade, so changes to their items are
    // not written by it.
    return rekamor::SaveChildList(*this, *m_employees, cascade);
}

void EmployeeMaster::PrepareSave()
{
    // The NIP is checked before the store steps below touch the record's Status and EmpType.
    RefuseNipTypedOver(*this);
    // This and the hire date are noted now because SaveChildren relies on them later in the same
    // save.
    m_pricesDays = PayColumnsChanged(*this);
    m_hireMoved = HireDateMoved(*this);
    StoreMaritalCode(*this);
    StorePayTypeCode(*this);
}

void EmployeeMaster::SaveChildren()
{
    static const int hiredDate = Definition().IndexOf(QStringLiteral("HiredDate"));
    // A record deleted before it was ever stored has no rows to take along. OldKey() names the
    // stored employee, whatever the NIP field holds now.
    if (IsDeleted() && HasStoredKey())
        DeleteEmployeeRows(OldKey(), LoadedValue(hiredDate));
    // Reading m_pricesDays also clears it, so one change is not priced twice.
    if (std::exchange(m_pricesDays, false))
        PriceEmployeeDays(*this, std::exchange(m_hireMoved, std::nullopt));
}

std::function<void()> EmployeeMaster::ChildrenState() const
{
    return rekamor::KeepChildren(m_employees);
}

// Deletes the own-row items first, then the record itself.
void EmployeeMaster::Delete()
{
    m_employees->DeleteAll();
    BusinessBase::Delete();
}

QString EmployeeMaster::LoadListEmployee()
{
    Employee source;
    // Joins number and name with a slash: NIP H05 with Nama Ani gives H05/Ani.
    return rekamor::LookupText(source, [](const rekamor::BusinessBase& item) {
        const auto& employee = static_cast<const Employee&>(item);
        return employee.NIP() + QLatin1Char('/') + employee.Nama();
    });
}

QString EmployeeMaster::LoadListagama()
{
    // The leading :: picks the class at global scope, which a member of the same name would
    // otherwise hide here.
    return CodeLookup<::agama>("AgamaDes");
}

QString EmployeeMaster::LoadListJenisKelamin()
{
    return CodeLookup<JenisKelamin>("Kode");
}

QString EmployeeMaster::LoadListDepartments()
{
    return CodeLookup<Departments>("DeptCode");
}

QString EmployeeMaster::LoadListDivision()
{
    return CodeLookup<Division>("DivKode");
}

QString EmployeeMaster::LoadListPosition()
{
    return CodeLookup<::Position>("PositionKode");
}

const automation::Members& EmployeeMaster::DispatchMembers() const
{
    using M = EmployeeMaster;
    // Built on the first call and shared by all records, so the lambdas take the record as an
    // argument and capture nothing. A list set by name passes two checks: ListFromVariant for its
    // class, then the setter for null. The LoadList entries have no setter and call their lookup
    // again on each read.
    static const auto members = automation::MemberTable<M>(&Definition().BusinessMembers())
        .Property(QStringLiteral("AgamaIncludeLookupx"), [](M& m) { return Variant(m.AgamaIncludeLookupx()); })
        .Property(
            QStringLiteral("EmployeeMasterList"), [](M& m) { return ListVariant(m.m_employees); },
            [](M& m, const Variant& v) { m.SetEmployeeMasterList(ListFromVariant<::EmployeeMasterList>(v)); })
        .Property(
            QStringLiteral("PayCheckList"), [](M& m) { return ListVariant(m.m_paychecks); },
            [](M& m, const Variant& v) { m.SetPayCheckList(ListFromVariant<::PayCheckList>(v)); })
        .Property(
            QStringLiteral("TimeCardHeaderList"), [](M& m) { return ListVariant(m.m_cards); },
            [](M& m, const Variant& v) { m.SetTimeCardHeaderList(ListFromVariant<::TimeCardHeaderList>(v)); })
        .Property(
            QStringLiteral("RiwayatJabatanList"), [](M& m) { return ListVariant(m.m_history); },
            [](M& m, const Variant& v) { m.SetRiwayatJabatanList(ListFromVariant<::RiwayatJabatanList>(v)); })
        .Property(QStringLiteral("LoadListEmployee"), [](M& m) { return Variant(m.LoadListEmployee()); })
        .Property(QStringLiteral("LoadListagama"), [](M& m) { return Variant(m.LoadListagama()); })
        .Property(QStringLiteral("LoadListJenisKelamin"), [](M& m) { return Variant(m.LoadListJenisKelamin()); })
        .Property(QStringLiteral("LoadListDepartments"), [](M& m) { return Variant(m.LoadListDepartments()); })
        .Property(QStringLiteral("LoadListDivision"), [](M& m) { return Variant(m.LoadListDivision()); })
        .Property(QStringLiteral("LoadListPosition"), [](M& m) { return Variant(m.LoadListPosition()); });
    return members;
}

bool EmployeeMasterList::LoadRelated(const QString& vNIP, const QString& SQLWhereClause)
{
    return LoadRelatedRows(QStringLiteral("Select a.* From [Employee] as a WHERE a.[NIP] = ?"), {Variant(vNIP)},
                           SQLWhereClause, [](rekamor::BusinessBase& item) {
                               auto& employee = static_cast<EmployeeMaster&>(item);
                               // LoadRecordsOf and not LoadChildren: the latter would load this
                               // same NIP's own-row list again for each item, nesting without end.
                               employee.LoadRecordsOf(employee.NIP());
                           });
}

void EmployeeMasterList::DeleteAll()
{
    // Each item's Delete goes through its own employee list in turn; the descent ends at an item
    // whose list is empty.
    for (const auto& item : *this)
        item->Delete();
}

REKAMOR_REGISTER(EmployeeMaster);
