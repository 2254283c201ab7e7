#pragma once
// Late binding by member name: every object that callers reach by name (business
// classes, lists, screens' helpers) derives from Dispatch. Names are compared without
// regard to case, as Automation does. A class declares its members once, in a static
// MemberTable, and the base class answers GetProperty/SetProperty/Invoke from it.

#include "variant/variant.h"

#include <QHash>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace automation {

using variant::Variant;

class Dispatch;

// Error numbers raised by this layer.
enum : int {
    ErrArgumentNotOptional = 449,
    ErrCantCreateObject = 429,
    ErrMemberNotFound = 438,
};

// Raises 438 "Object doesn't support this property or method".
[[noreturn]] void RaiseMemberNotFound(const QString& className, const QString& member);

// The member table of one class: name -> property get, property put, method.
// Entries are type-erased over Dispatch&; MemberTable<T> below gives the typed form.
class Members {
public:
    using Getter = std::function<Variant(Dispatch&)>;
    using Setter = std::function<void(Dispatch&, const Variant&)>;
    using Method = std::function<Variant(Dispatch&, std::vector<Variant>&)>;

    struct Entry {
        QString name;     // as declared
        Getter get;       // property get (none: write-only or a method)
        Setter set;       // property put (none: read-only)
        Method call;      // method, or a property get with arguments
    };

    // `inherits`: the table of the base class, searched after this one.
    explicit Members(const Members* inherits = nullptr) : m_base(inherits) {}

    // Adds or replaces the named parts of an entry (a later Property() can add a put to
    // an entry that has a get, a Method() can add a call form).
    void AddProperty(const QString& name, Getter get, Setter set = {});
    void AddMethod(const QString& name, Method call);

    // The entry for a name in any case, searching the base tables; nullptr when none.
    const Entry* Find(const QString& name) const;
    // Declared names of this table and its bases, base first, in declaration order.
    QStringList Names() const;

private:
    Entry& entry(const QString& name);
    const Members* m_base;
    std::vector<Entry> m_entries;
    QHash<QString, int> m_index;   // case-folded name -> position in m_entries
};

// Typed declaration of a class's members:
//   static const auto& table = automation::MemberTable<Bank>()
//       .Property("Kode", [](Bank& b) { return Variant(b.Kode()); },
//                         [](Bank& b, const Variant& v) { b.SetKode(v.toString()); })
//       .Method("Save", [](Bank& b, std::vector<Variant>& a) { return Variant(b.Save()); });
template <class T>
class MemberTable : public Members {
public:
    explicit MemberTable(const Members* inherits = nullptr) : Members(inherits) {}

    MemberTable& Property(const QString& name, std::function<Variant(T&)> get,
                          std::function<void(T&, const Variant&)> set = {})
    {
        Getter g;
        Setter s;
        if (get)
            g = [get = std::move(get)](Dispatch& d) { return get(static_cast<T&>(d)); };
        if (set)
            s = [set = std::move(set)](Dispatch& d, const Variant& v) { set(static_cast<T&>(d), v); };
        AddProperty(name, std::move(g), std::move(s));
        return *this;
    }
    // A write-only property (a put without a get).
    MemberTable& PutOnly(const QString& name, std::function<void(T&, const Variant&)> set)
    {
        return Property(name, {}, std::move(set));
    }
    MemberTable& Method(const QString& name, std::function<Variant(T&, std::vector<Variant>&)> call)
    {
        AddMethod(name, [call = std::move(call)](Dispatch& d, std::vector<Variant>& args) {
            return call(static_cast<T&>(d), args);
        });
        return *this;
    }
};

// The base of every late-bindable object.
class Dispatch {
public:
    Dispatch() = default;
    Dispatch(const Dispatch&) = default;
    Dispatch& operator=(const Dispatch&) = default;
    virtual ~Dispatch();

    // The class name as callers know it ("AbsenTipe"); TypeName() of a Variant holding it.
    virtual QString ClassName() const;

    // Reads a property (or calls a method without arguments, as a late-bound read does).
    virtual Variant GetProperty(const QString& name);
    // Writes a property; a read-only or unknown name raises 438.
    virtual void SetProperty(const QString& name, const Variant& value);
    // Calls a method; arguments may be written back (by-reference parameters). A property
    // name with no arguments reads the property. Unknown names raise 438.
    virtual Variant Invoke(const QString& name, std::vector<Variant>& args);

    // Convenience for by-value arguments: obj->Call("Load", {"A01"}).
    Variant Call(const QString& name, std::initializer_list<Variant> args = {});

    // Whether the class answers to a member of that name (any case).
    bool HasMember(const QString& name) const;

protected:
    // The class's member table; the default has no members.
    virtual const Members& DispatchMembers() const;
};

using DispatchPtr = std::shared_ptr<Dispatch>;

// Late-bound access through a Variant that holds an object (424 when it does not).
Variant GetProperty(const Variant& object, const QString& name);
void SetProperty(const Variant& object, const QString& name, const Variant& value);
Variant Invoke(const Variant& object, const QString& name, std::vector<Variant>& args);

// Argument helpers for method lambdas: the argument at a position (from 0), or
// 449 "Argument not optional" when missing; the optional form gives a default.
Variant& Arg(std::vector<Variant>& args, size_t position);
Variant OptionalArg(const std::vector<Variant>& args, size_t position, const Variant& fallback = Variant());

} // namespace automation
