/*
 * Keeps one table row as a record: its values, its flags, its old key and the row as loaded,
 * reachable by position, by name and by late binding. A write passes through Put, which converts
 * it, to setValueAt, which notes the former value for a running save's undo and copies the loaded
 * row before the first difference. Until then the loaded row is just a state, not a second copy.
 * The old key is stored apart only when the loaded row does not imply it, so the loaded state must
 * be settled before the old key. The two builders at the end make the late-bound member tables
 * from a TableDef.
 */
#include "BusinessObject.h"

#include "BusinessList.h"
#include "Globals.h"
#include "FieldWords.h"
#include "variant/amount.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace rekamor {

// One room per thread, so records being made on different threads never see each other's. The
// constructor reads it and empties it.
ValueRoom& PendingValueRoom()
{
    thread_local ValueRoom room;
    return room;
}

BusinessBase::BusinessBase(const TableDef& def)
    : m_fieldCount(uint16_t(def.FieldCount()))
{
    const int n = def.FieldCount();
    ValueRoom& room = PendingValueRoom();
    const char* self = reinterpret_cast<const char*>(this);
    const char* at = reinterpret_cast<const char*>(room.values);
    // The room is used only if it was meant for this very object: the field count agrees, the
    // object lies inside the block and before the values, and the distance fits 16 bits. Since the
    // values lie strictly after the object, a used offset is never 0, which leaves 0 to mean
    // values allocated apart.
    if (room.values && room.count == n && self >= room.block && self < at && at - self <= UINT16_MAX) {
        m_roomOffset = uint16_t(at - self);
    } else {
        extras().apartValues = static_cast<Variant*>(::operator new(sizeof(Variant) * size_t(std::max(n, 1))));
    }
    // Emptied before anything else is built, so that another record made on this thread cannot
    // take the same places.
    room = ValueRoom{};
    const RowValues& empty = def.EmptyRow();
    Variant* v = values();
    for (int i = 0; i < n; ++i)
        new (&v[i]) Variant(empty[i]);
    // A fresh record is what Clear makes: every value empty, new, unchanged, no rule broken.
}

BusinessBase::~BusinessBase()
{
    // The values were made by placement new, so they are destroyed by hand, last one first. Their
    // memory is freed here only when it was allocated apart; otherwise it belongs to the block the
    // record itself lies in.
    Variant* v = values();
    for (int i = int(m_fieldCount) - 1; i >= 0; --i)
        v[i].~Variant();
    if (m_roomOffset == 0)
        ::operator delete(v);
}

namespace {
// The NewRowUndo of the saves running on this thread, innermost first.
thread_local BusinessBase::NewRowUndo* t_undo = nullptr;
} // namespace

// Takes the flags, old key and children at once, but field values only as they are overwritten
// (see note). The undos form a stack through m_outer, so they must end in the reverse order of
// their start.
BusinessBase::NewRowUndo::NewRowUndo(BusinessBase& record)
    : m_record(record), m_outer(t_undo), m_oldKey(record.oldKey()), m_oldKeyWith(record.oldKeyWith()),
      m_isNew(record.m_isNew), m_isDirty(record.m_isDirty), m_isDeleted(record.m_isDeleted),
      m_children(record.ChildrenState())
{
    t_undo = this;
    record.m_undoNoted = true;
}

BusinessBase::NewRowUndo::~NewRowUndo()
{
    t_undo = m_outer;
    m_record.m_undoNoted = false;
}

// A record with a loaded row or a stored key has more to put back than Restore handles. One
// already noted is refused too, since noteForUndo hands a former value to the first matching undo
// alone.
bool BusinessBase::NewRowUndo::Fits(const BusinessBase& record)
{
    return record.m_loadedState == Loaded::None && !record.m_hasStoredKey && !record.m_undoNoted;
}

// Keeps just the first former value of a field, the one it had when the undo began; later writes
// to it are ignored. Fields 0 to 63 are checked by a bit each, so index 5 tests bit 5, while index
// 70 is looked for in the list.
void BusinessBase::NewRowUndo::note(int index, const Variant& before)
{
    if (index < 64) {
        const uint64_t bit = uint64_t(1) << index;
        if (m_seen & bit)
            return;
        m_seen |= bit;
    } else if (std::any_of(m_before.begin(), m_before.end(), [index](const auto& b) { return b.first == index; })) {
        return;
    }
    if (m_before.empty())
        m_before.reserve(16);
    m_before.emplace_back(index, before);
}

void BusinessBase::NewRowUndo::Restore()
{
    // As RestoreState puts back what State kept of a record without a row as read.
    BusinessBase& r = m_record;
    // Written straight into the places rather than through setValueAt, so putting a value back is
    // not itself noted as a change.
    Variant* v = r.values();
    for (auto& [index, before] : m_before)
        v[index] = before;
    // Goes before the old key: setOldKeyValue judges against the loaded row if there is one, and
    // would leave out a key that only that row implies.
    r.clearLoaded();
    r.setOldKeyValue(m_oldKey);
    r.setOldKeyWith(m_oldKeyWith);
    r.m_hasStoredKey = false;
    r.m_isNew = m_isNew;
    r.m_isDirty = m_isDirty;
    r.m_isDeleted = m_isDeleted;
    if (m_children)
        m_children();
}

void BusinessBase::noteForUndo(int index)
{
    for (NewRowUndo* undo = t_undo; undo; undo = undo->m_outer)
        if (&undo->m_record == this) {
            undo->note(index, values()[index]);
            return;
        }
}

// The value is taken as a copy because callers may pass one of the record's own, as UndoChange
// does with loadedAt. The order matters: the undo note and the loaded row both need the former
// value, which the last line overwrites. A value equal to the present one leaves the Same state
// alone.
void BusinessBase::setValueAt(int index, Variant value)
{
    noteBeforeWrite(index);
    if (m_loadedState == Loaded::Same && !variant::SameValue(values()[index], value))
        keepLoadedApart();
    values()[index] = std::move(value);
}

void BusinessBase::assignValues(const RowValues& row)
{
    for (int i = 0; i < Def().FieldCount(); ++i)
        setValueAt(i, row[i]);
}

RowValues BusinessBase::valuesRow() const
{
    const Variant* v = values();
    return RowValues(v, v + Def().FieldCount());
}

// Meaningful only when a row is loaded; without one it would give the current value, so callers
// check first.
const Variant& BusinessBase::loadedAt(int index) const
{
    return m_loadedState == Loaded::Apart ? m_extras->loaded[index] : values()[index];
}

RowValues BusinessBase::loadedRow() const
{
    switch (m_loadedState) {
    case Loaded::None: return {};
    case Loaded::Same: return valuesRow();
    case Loaded::Apart: return m_extras->loaded;
    }
    return {};
}

// An empty row means none loaded. A row equal to the current values is kept as the Same state
// without a copy, so the values must be in place before this is called. Either way the marks of
// fields put since the load are dropped.
void BusinessBase::setLoadedRow(RowValues row)
{
    if (row.isEmpty()) {
        clearLoaded();
        return;
    }
    bool same = true;
    for (int i = 0; same && i < Def().FieldCount(); ++i)
        same = variant::SameValue(values()[i], std::as_const(row)[i]);
    if (same) {
        clearLoaded();
        m_loadedState = Loaded::Same;
        return;
    }
    extras().loaded = std::move(row);
    m_extras->putSinceLoad.clear();
    m_loadedState = Loaded::Apart;
}

void BusinessBase::clearLoaded()
{
    if (m_extras) {
        m_extras->loaded.clear();
        m_extras->putSinceLoad.clear();
    }
    m_loadedState = Loaded::None;
}

// Copies the current values as the loaded row, which is right only while they still equal it. It
// must therefore run before the differing value is written.
void BusinessBase::keepLoadedApart()
{
    if (m_loadedState != Loaded::Same)
        return;
    extras().loaded = valuesRow();
    m_loadedState = Loaded::Apart;
}

// The key is converted first, so a key that does not convert changes nothing. The second key
// column is taken from its current value, which must be set beforehand.
void BusinessBase::SetOldKey(const Variant& key)
{
    setOldKeyValue(ConvertTo(Def().Key().type, key));
    if (Def().KeyWithIndex() >= 0)
        setOldKeyWith(Value(Def().KeyWithIndex()));
    m_hasStoredKey = true;
}

void BusinessBase::rememberStoredKey()
{
    const TableDef& def = Def();
    // Without extras no old key is held, so oldKey falls through to the loaded row. A later change
    // of the key field copies that row apart first, and the old key survives it.
    if (m_loadedState == Loaded::Same && !m_extras && def.KeyWithIndex() < 0) {
        m_hasStoredKey = true;   // the old key is the loaded row's, which needs nothing kept
        return;
    }
    setOldKeyValue(values()[def.KeyIndex()]);
    if (const int withIndex = def.KeyWithIndex(); withIndex >= 0)
        setOldKeyWith(values()[withIndex]);
    m_hasStoredKey = true;
}

// Gives one value for each key column, the main key first. A null equals nothing in an SQL
// comparison.
std::vector<Variant> BusinessBase::storedKeyParams() const
{
    // A record that never had a row identity looks for nothing and so always inserts.
    std::vector<Variant> params{m_hasStoredKey ? oldKey() : Variant::null()};
    if (Def().KeyWithIndex() >= 0)
        params.push_back(m_hasStoredKey ? oldKeyWith() : Variant::null());
    return params;
}

namespace {

// Whether `value` is of the type ConvertTo gives a field of `type`: it would convert to itself.
bool OfFieldType(FieldType type, const Variant& value)
{
    using T = Variant::Type;
    // by FieldType, in its order
    static constexpr T Types[] = {T::String, T::Integer, T::Long, T::Single, T::Double, T::Currency, T::Date, T::Boolean};
    // The table is indexed by the enum's number, so a new or moved FieldType needs the same change
    // in it.
    return value.type() == Types[int(type)];
}

// A whole-number column (Integer or Long) reads what is written to it as a number, whole:
// a text as a clerk writes an amount (ReadAmount: "1.500" is 1500, "1e6" no number), a
// fraction refused in words, never rounded away; a text that is no number refused in words.
// An empty text is left to the type's own conversion.
Variant ReadWholeNumber(const FieldDef& field, const Variant& value)
{
    std::optional<double> number;
    // A Boolean is left out here and goes to the type's own conversion, as do an empty text, a
    // null and a date.
    if (value.isNumericType() && value.type() != Variant::Type::Boolean) {
        number = value.toDouble();
    } else if (value.type() == Variant::Type::String && !value.toString().trimmed().isEmpty()) {
        number = variant::ReadAmount(value.toString());
        if (!number)
            RefuseSave(variant::NotAWholeNumber(FieldWords(field.name), value.toString()), field.name);
    }
    if (!number)
        return value;
    // The tolerance lets tiny binary remainders through: 3.00004 is 0.00004 from 3 and passes,
    // while 3.5 is 0.5 away and is refused.
    if (std::fabs(*number - std::round(*number)) >= 5e-5)
        RefuseSave(variant::WholeNumberRefusal(FieldWords(field.name), *number), field.name);
    // A text comes back as the number read from it, so the later conversion does not read the text
    // again by other rules. A numeric value goes on as it came.
    return value.type() == Variant::Type::String ? Variant(std::round(*number)) : value;
}

} // namespace

namespace {

// The value a field holds once `read` (a whole number read as such) is put into it.
Variant FieldValue(const FieldDef& field, const Variant& read)
{
    // A time of day left empty is no time.
    const bool noTime = field.timeOfDay
        && (read.isNull() || read.isEmpty() || (read.type() == Variant::Type::String && read.toString().trimmed().isEmpty()));
    Variant converted = noTime ? Variant::null() : OfFieldType(field.type, read) ? read : ConvertTo(field.type, read);
    // Trimming follows the conversion and goes through text, so a trimmed field ends up holding a
    // String.
    if (field.trimmed)
        converted = Variant(converted.toString().trimmed());
    return converted;
}

} // namespace

// A value that is refused or does not convert raises before anything is stored, so the field, the
// marks and the dirty flag stay as they were. A successful put marks the record dirty and raises
// the event even when the value is the same as before.
void BusinessBase::Put(int index, const Variant& value)
{
    const TableDef& def = Def();
    const FieldDef& field = def.FieldAt(index);
    if (OfFieldType(field.type, value) && !field.timeOfDay && !field.trimmed) {
        // Already what the field holds (a whole number held as one is whole): kept as it is.
        setValueAt(index, value);
    } else {
        const bool whole = field.type == FieldType::Integer || field.type == FieldType::Long;
        // The text "1.500" for a Long field is first read as the number 1500 and then converted to
        // Long. Without that step a fraction would reach the plain conversion instead of being
        // refused.
        setValueAt(index, whole ? FieldValue(field, ReadWholeNumber(field, value)) : FieldValue(field, value));
    }
    if (hasLoaded()) {
        std::vector<bool>& put = extras().putSinceLoad;
        // Sized on the first put after a load; growing it fills the new places with false and
        // keeps the marks already set.
        put.resize(size_t(def.FieldCount()));
        put[size_t(index)] = true;
    }
    m_isDirty = true;
    raise(&Extras::onDirty, true);
}

// The marks are empty until the first put after a load, and the size check answers false for that
// case.
bool BusinessBase::PutSinceLoad(int index) const
{
    return m_extras && size_t(index) < m_extras->putSinceLoad.size() && m_extras->putSinceLoad[size_t(index)];
}

// Puts the loaded value back and removes the field's mark, but leaves the dirty flag set and
// raises no event. Without a loaded row there is nothing to go back to.
void BusinessBase::UndoChange(int index)
{
    if (!hasLoaded())
        return;
    setValueAt(index, loadedAt(index));
    if (PutSinceLoad(index))
        m_extras->putSinceLoad[size_t(index)] = false;
}

// Works on bare values so that a list can key a row before its record exists. The separator keeps
// pairs apart: "1" with "23" and "12" with "3" would both read "123" without it.
QString BusinessBase::KeyTextOf(const TableDef& def, const Variant* values)
{
    const Variant& key = values[def.KeyIndex()];
    QString text = def.NumericKey() ? QString::number(key.toLong()) : key.toString();
    const int withIndex = def.KeyWithIndex();
    if (withIndex < 0)
        return text;
    return text + QChar(0x1F) + values[withIndex].toString();
}

// Without a loaded row a record counts as changed. In the Same state no comparison is needed, as
// setValueAt leaves that state at the first difference. Apart still needs one, because the values
// may have been put back since.
bool BusinessBase::ChangedSinceLoad() const
{
    if (m_loadedState == Loaded::None)
        return true;
    if (m_loadedState == Loaded::Same)
        return false;
    for (int i = 0; i < Def().FieldCount(); ++i)
        if (!variant::SameValue(values()[i], loadedAt(i)))
            return true;
    return false;
}

bool BusinessBase::ChangedSinceLoad(int index) const
{
    if (m_loadedState == Loaded::None)
        return true;
    return m_loadedState == Loaded::Apart && !variant::SameValue(values()[index], loadedAt(index));
}

Variant BusinessBase::LoadedValue(int index) const
{
    return m_loadedState == Loaded::None ? Variant() : loadedAt(index);
}

void BusinessBase::SetIsDirty(bool value)
{
    m_isDirty = value;
    raise(&Extras::onDirty, value);
}

// The flag is set before the event, so a handler reads the new value from the record. The event is
// also raised when the mark is taken off.
void BusinessBase::SetIsDeleted(bool value)
{
    m_isDeleted = value;
    raise(&Extras::onRecordMarkForDelete, *this);
}

BusinessBase::SavedState BusinessBase::State() const
{
    // A loaded row that equals the values is noted as a flag, which spares a second copy of them.
    const bool same = m_loadedState == Loaded::Same;
    return SavedState{valuesRow(), oldKey(), oldKeyWith(), m_hasStoredKey, m_isNew, m_isDirty, m_isDeleted, same,
                      same ? RowValues() : loadedRow(), m_extras ? m_extras->putSinceLoad : std::vector<bool>(),
                      ChildrenState()};
}

// The order is fixed: values first, since the loaded row is compared with them; then the marks,
// which setting the loaded row clears; then the old key, which is judged against the loaded row.
// The writes bypass setValueAt and the flags are set directly, so no event is raised and no undo
// note is made.
void BusinessBase::RestoreState(const SavedState& state)
{
    Variant* v = values();
    for (int i = 0; i < Def().FieldCount(); ++i)
        v[i] = std::as_const(state.values)[i];
    if (state.loadedSame) {
        clearLoaded();
        m_loadedState = Loaded::Same;
    } else {
        setLoadedRow(state.loaded);   // the whole row as read, whatever it was
    }
    if (!state.putSinceLoad.empty())
        extras().putSinceLoad = state.putSinceLoad;
    setOldKeyValue(state.oldKey);
    setOldKeyWith(state.oldKeyWith);
    m_hasStoredKey = state.hasStoredKey;
    m_isNew = state.isNew;
    m_isDirty = state.isDirty;
    m_isDeleted = state.isDeleted;
    if (state.restoreChildren)
        state.restoreChildren();
}

void BusinessBase::resetValues()
{
    assignValues(Def().EmptyRow());
}

// Made on first need, so a plain record pays for a pointer alone. Code that merely reads should
// test m_extras instead of calling this.
BusinessBase::Extras& BusinessBase::extras()
{
    if (!m_extras)
        m_extras = std::make_unique<Extras>();
    return *m_extras;
}

// Looks in three places: the key held apart, then the loaded row's key, then the empty value of
// the key's type.
Variant BusinessBase::oldKey() const
{
    if (m_extras && m_extras->holdsOldKey)
        return m_extras->oldKey;
    if (hasLoaded())
        return loadedAt(Def().KeyIndex());
    return EmptyValue(Def().Key().type);
}

void BusinessBase::setOldKeyValue(const Variant& key)
{
    const TableDef& def = Def();
    // The counterpart of oldKey: a key it would find anyway is not stored. With a loaded key of
    // 12, setting 12 stores nothing and setting 15 stores 15. Dropping the loaded row afterwards
    // loses an implied 12, so callers who need it must save it first, as Clear does.
    const bool implied = !hasLoaded() ? variant::SameValue(key, EmptyValue(def.Key().type))
                                      : variant::SameValue(key, loadedAt(def.KeyIndex()));
    if (implied) {
        if (m_extras) {
            m_extras->holdsOldKey = false;
            m_extras->oldKey = Variant();
        }
        return;
    }
    extras().oldKey = key;
    m_extras->holdsOldKey = true;
}

const Variant& BusinessBase::oldKeyWith() const
{
    static const Variant none;
    return m_extras ? m_extras->oldKeyWith : none;
}

void BusinessBase::setOldKeyWith(const Variant& value)
{
    // An empty value does not cause extras to be made, but where they exist it is written, to wipe
    // an earlier one.
    if (m_extras || !value.isEmpty())
        extras().oldKeyWith = value;
}

void BusinessBase::connectRules()
{
    m_extras->rules->BrokenRule.Connect([this] { raise(&Extras::valid, false); });
    m_extras->rules->NoBrokenRules.Connect([this] { raise(&Extras::valid, true); });
}

// The set is made and connected on first use, so its events reach the record from the first rule
// reported. Clear destroys the set, so a reference from here must not be kept across it.
BrokenRules& BusinessBase::Rules()
{
    if (!extras().rules) {
        m_extras->rules = std::make_unique<BrokenRules>();
        connectRules();
    }
    return *m_extras->rules;
}

void BusinessBase::Clear()
{
    m_isNew = true;
    m_isDirty = false;
    m_isDeleted = false;
    if (hasLoaded()) {
        const Variant old = oldKey();   // Clear keeps the old key
        // The loaded row goes before the values are emptied; otherwise the first differing value
        // would copy the whole row apart for nothing. Whether a key is stored is left as it was.
        clearLoaded();
        resetValues();
        setOldKeyValue(old);
    } else {
        resetValues();
    }
    if (m_extras)
        m_extras->rules.reset();   // a fresh record breaks no rule; the set is made when one is reported
    ClearChildren();
    ReSetBrokenRule(true);
}

void BusinessBase::ReSetBrokenRule(bool BrokenAll)
{
    (void)BrokenAll;
}

// Marks the record and removes nothing itself. Dirty comes first, so a handler of the delete mark
// already finds it set.
void BusinessBase::Delete()
{
    SetIsDirty(true);
    SetIsDeleted(true);
}

std::shared_ptr<BusinessBase> BusinessBase::CopyBase()
{
    std::shared_ptr<BusinessBase> copy = NewObject();
    for (int i = 0; i < Def().FieldCount(); ++i)
        copy->Put(i, values()[i]);
    // Put has marked the copy dirty, so the flags are set after the values. The loaded row
    // follows, compared with the copied values, then the marks it clears, and the old key after
    // both.
    copy->SetIsDirty(m_isDirty);
    copy->SetIsNew(m_isNew);
    copy->SetIsDeleted(m_isDeleted);
    copy->setLoadedRow(loadedRow());
    if (m_extras && !m_extras->putSinceLoad.empty())
        copy->extras().putSinceLoad = m_extras->putSinceLoad;
    copy->setOldKeyValue(oldKey());
    copy->setOldKeyWith(oldKeyWith());
    copy->m_hasStoredKey = m_hasStoredKey;
    CopyChildrenTo(*copy);
    return copy;
}

std::shared_ptr<ZIDUDDataSourceSingle> BusinessBase::CopyMe()
{
    return CopyBase();
}

// --- data-source interface ---

QString BusinessBase::GetFieldName(int32_t Field)
{
    if (Field < 1 || Field > Def().FieldCount())
        return QString();
    return Def().FieldNames().at(Field - 1);
}

// Prefers a member named after the field plus "IncludeLookup": for "Bank" it tries
// BankIncludeLookup, then Bank. A VbError from the first falls back to the second, and one from
// the second gives an empty value; other exceptions go on to the caller.
Variant BusinessBase::GetDataByName(const QString& FieldName)
{
    try {
        const QString name = StripSpecialChars(FieldName);
        const QString lookup = name + QStringLiteral("IncludeLookup");
        if (HasMember(lookup)) {
            try {
                return GetProperty(lookup);
            } catch (const variant::VbError&) {
            }
        }
        return GetProperty(name);
    } catch (const variant::VbError&) {
        return Variant();
    }
}

// Reads by name, so a grid shows the lookup form where there is one. Positions count from 1, and
// one out of range gives an empty text.
Variant BusinessBase::GetData(int32_t Field)
{
    if (Field < 1 || Field > Def().FieldCount())
        return Variant(QString());
    return GetDataByName(Def().FieldNames().at(Field - 1));
}

void BusinessBase::SetData(int32_t Field, const Variant& newData)
{
    if (Field < 1 || Field > Def().FieldCount())
        return;
    SetDataByName(Def().FieldNames().at(Field - 1), newData);
}

// Writes to the field itself, never to a lookup form. An unknown name is ignored, but an error
// from Put reaches the caller.
void BusinessBase::SetDataByName(const QString& FieldName, const Variant& newData)
{
    const int index = Def().IndexOf(FieldName);
    if (index >= 0)
        Put(index, newData);
}

// --- late binding: the members every business class answers to, from its TableDef ---

std::shared_ptr<automation::Members> BuildBusinessMembers(const TableDef& def)
{
    using B = BusinessBase;
    using Args = std::vector<Variant>;
    auto table = std::make_shared<automation::MemberTable<B>>();
    table->Property(QStringLiteral("IsNew"), [](B& b) { return Variant(b.IsNew()); })
        .Property(QStringLiteral("IsDirty"), [](B& b) { return Variant(b.IsDirty()); })
        .Property(QStringLiteral("IsDeleted"), [](B& b) { return Variant(b.IsDeleted()); })
        .Property(QStringLiteral("IsValid"), [](B& b) { return Variant(b.IsValid()); })
        .PutOnly(QStringLiteral("Old") + def.KeyField(), [](B& b, const Variant& v) { b.SetOldKey(v); });
    for (int i = 0; i < def.FieldCount(); ++i) {
        // The index is captured by value because the table outlives the loop. Writes go through
        // Put, so late-bound callers get the same conversion, marks and events.
        table->Property(def.FieldAt(i).name, [i](B& b) { return b.Value(i); },
                        [i](B& b, const Variant& v) { b.Put(i, v); });
    }
    table->Method(QStringLiteral("Clear"), [](B& b, Args&) { b.Clear(); return Variant(); })
        .Method(QStringLiteral("ReSetBrokenRule"), [](B& b, Args& a) {
            b.ReSetBrokenRule(automation::Arg(a, 0).toBool());
            return Variant();
        })
        .Method(QStringLiteral("Save"), [](B& b, Args& a) {
            return Variant(b.Save(automation::OptionalArg(a, 0, Variant(true)).toBool()));
        })
        .Method(QStringLiteral("Delete"), [](B& b, Args&) { b.Delete(); return Variant(); })
        .Method(QStringLiteral("DeleteList"), [](B& b, Args& a) {
            return Variant(b.DeleteList(automation::Arg(a, 0).toString()));
        })
        .Method(QStringLiteral("Load"), [](B& b, Args& a) {
            // A key of two columns takes its second value third: Load(key, GetChildren, keyWith).
            const bool getChildren = automation::OptionalArg(a, 1, Variant(true)).toBool();
            // The third argument counts only for a table with a second key column; otherwise it is
            // ignored and the plain Load runs.
            if (a.size() > 2 && b.Def().KeyWithIndex() >= 0)
                return Variant(b.LoadKeys(automation::Arg(a, 0), automation::Arg(a, 2), getChildren));
            return Variant(b.Load(automation::Arg(a, 0), getChildren));
        })
        .Method(QStringLiteral("LoadList"), [](B& b, Args& a) {
            auto list = b.LoadListBase(automation::OptionalArg(a, 0, Variant(QString())).toString(),
                                       automation::OptionalArg(a, 1, Variant(false)).toBool());
            return list ? Variant(std::static_pointer_cast<automation::Dispatch>(list)) : Variant();
        })
        .Method(QStringLiteral("CopyMe"), [](B& b, Args&) {
            return Variant(std::static_pointer_cast<automation::Dispatch>(b.CopyBase()));
        });
    return table;
}

std::shared_ptr<automation::Members> BuildListMembers(const TableDef& def)
{
    using L = ListBase;
    using Args = std::vector<Variant>;
    const int fields = def.FieldCount();
    auto table = std::make_shared<automation::MemberTable<L>>();
    auto asVariant = [](const ListBase::ItemPtr& item) {
        return item ? Variant(std::static_pointer_cast<automation::Dispatch>(item)) : Variant();
    };
    auto itemArg = [](Args& a) {
        // An object that is not a business record gives no pointer here, and the type mismatch is
        // raised before the list is touched.
        auto item = std::dynamic_pointer_cast<BusinessBase>(automation::Arg(a, 0).toObject());
        if (!item)
            throw variant::VbError::make(variant::ErrTypeMismatch);
        return item;
    };
    table->Method(QStringLiteral("Item"), [asVariant](L& l, Args& a) { return asVariant(l.ItemBase(automation::Arg(a, 0))); })
        .Method(QStringLiteral("Key"), [itemArg](L& l, Args& a) { return Variant(l.Key(*itemArg(a))); })
        .Property(QStringLiteral("Count"), [](L& l) { return Variant(l.Count()); })
        .Method(QStringLiteral("Remove"), [](L& l, Args& a) { l.Remove(automation::Arg(a, 0)); return Variant(); })
        .Method(QStringLiteral("Clear"), [](L& l, Args&) { l.Clear(); return Variant(); })
        .Method(QStringLiteral("AddExisting"), [itemArg](L& l, Args& a) {
            return Variant(l.AddExisting(itemArg(a), automation::OptionalArg(a, 1, Variant(QString())).toString()));
        })
        .Method(QStringLiteral("Add"), [fields, asVariant](L& l, Args& a) {
            // The values come first and the key right after the last field. With 3 fields, Add(a,
            // b, c, "k") passes three values and the key "k", while Add(a, b) passes two values
            // and an empty key.
            std::vector<Variant> values(a.begin(), a.begin() + std::min<std::ptrdiff_t>(std::ptrdiff_t(a.size()), fields));
            const QString key = automation::OptionalArg(a, size_t(fields), Variant(QString())).toString();
            return asVariant(l.AddBase(values, key));
        });
    return table;
}

} // namespace rekamor
