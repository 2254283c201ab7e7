/*
 * Answers property reads, property writes and method calls by name from tables of callbacks.
 * Declarations fill a Members table, whose index maps a case-folded name to a position in the
 * entry list, and Find walks from a class's own table to those of its bases. Dispatch gets its
 * table through the virtual DispatchMembers, looks the name up and runs the fitting callback on
 * itself, or raises 438.
 */
#include "automation/dispatch.h"

namespace automation {

namespace {

QString folded(const QString& name) { return name.toCaseFolded(); }

} // namespace

void RaiseMemberNotFound(const QString& className, const QString& member)
{
    Q_UNUSED(member);
    throw variant::VbError(ErrMemberNotFound, QStringLiteral("Object doesn't support this property or method"),
                           className);
}

// ---- Members ------------------------------------------------------------------------

Members::Entry& Members::entry(const QString& name)
{
    const QString key = folded(name);
    const auto it = m_index.constFind(key);
    if (it != m_index.cend())
        return m_entries[size_t(it.value())];
    // The size before the push is the new entry's position. Positions stay right as the vector
    // grows, but a reference or pointer to an entry may not outlive the next add.
    m_index.insert(key, int(m_entries.size()));
    m_entries.push_back({name, {}, {}, {}});
    return m_entries.back();
}

void Members::AddProperty(const QString& name, Getter get, Setter set)
{
    Entry& e = entry(name);
    // Only the parts given overwrite, so a later declaration with just a put keeps the get already
    // there.
    if (get)
        e.get = std::move(get);
    if (set)
        e.set = std::move(set);
}

void Members::AddMethod(const QString& name, Method call)
{
    entry(name).call = std::move(call);
}

const Members::Entry* Members::Find(const QString& name) const
{
    const QString key = folded(name);
    // The nearest table holding the name wins whole: a derived entry with only a put hides a base
    // get of that name.
    for (const Members* table = this; table; table = table->m_base) {
        const auto it = table->m_index.constFind(key);
        if (it != table->m_index.cend())
            return &table->m_entries[size_t(it.value())];
    }
    return nullptr;
}

QStringList Members::Names() const
{
    // A name declared again in a derived table is listed twice.
    QStringList names = m_base ? m_base->Names() : QStringList();
    for (const Entry& e : m_entries)
        names.append(e.name);
    return names;
}

// ---- Dispatch -----------------------------------------------------------------------

Dispatch::~Dispatch() = default;

QString Dispatch::ClassName() const
{
    return QStringLiteral("Object");
}

const Members& Dispatch::DispatchMembers() const
{
    static const Members none;
    return none;
}

Variant Dispatch::GetProperty(const QString& name)
{
    const Members::Entry* e = DispatchMembers().Find(name);
    if (e && e->get)
        return e->get(*this);
    if (e && e->call) {
        std::vector<Variant> noArgs;
        return e->call(*this, noArgs);
    }
    RaiseMemberNotFound(ClassName(), name);
}

void Dispatch::SetProperty(const QString& name, const Variant& value)
{
    const Members::Entry* e = DispatchMembers().Find(name);
    if (!e || !e->set)
        RaiseMemberNotFound(ClassName(), name);
    e->set(*this, value);
}

Variant Dispatch::Invoke(const QString& name, std::vector<Variant>& args)
{
    const Members::Entry* e = DispatchMembers().Find(name);
    if (e && e->call)
        return e->call(*this, args);
    // A getter takes no arguments, so a property without a call form raises 438 when any are
    // passed.
    if (e && e->get && args.empty())
        return e->get(*this);
    RaiseMemberNotFound(ClassName(), name);
}

Variant Dispatch::Call(const QString& name, std::initializer_list<Variant> args)
{
    // Methods write back into this local copy, so the caller never sees by-reference results;
    // Invoke is the way to get them.
    std::vector<Variant> list(args);
    return Invoke(name, list);
}

bool Dispatch::HasMember(const QString& name) const
{
    return DispatchMembers().Find(name) != nullptr;
}

// ---- access through a Variant ---------------------------------------------------------

Variant GetProperty(const Variant& object, const QString& name)
{
    return object.toObject()->GetProperty(name);
}

void SetProperty(const Variant& object, const QString& name, const Variant& value)
{
    object.toObject()->SetProperty(name, value);
}

Variant Invoke(const Variant& object, const QString& name, std::vector<Variant>& args)
{
    return object.toObject()->Invoke(name, args);
}

Variant& Arg(std::vector<Variant>& args, size_t position)
{
    // With two arguments, positions 0 and 1 pass and 2 raises 449.
    if (position >= args.size())
        throw variant::VbError(ErrArgumentNotOptional, QStringLiteral("Argument not optional"));
    return args[position];
}

Variant OptionalArg(const std::vector<Variant>& args, size_t position, const Variant& fallback)
{
    return position < args.size() ? args[position] : fallback;
}

} // namespace automation
