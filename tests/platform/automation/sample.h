/*
 * Provides a base and a derived class whose members can be reached both as plain C++ and by name.
 * Each class builds one static table of lambdas and returns it from DispatchMembers, the virtual
 * through which lookups find the members of the actual object. Employee's table points at
 * Person's, so names it does not define itself are looked up there. Save also raises the two
 * events, which lets the event tests use the same class.
 */
#pragma once
// Small late-bindable classes for the automation tests.

#include "automation/dispatch.h"
#include "automation/event.h"

namespace sample {

using automation::Dispatch;
using automation::Members;
using automation::MemberTable;
using variant::Variant;

class Person : public Dispatch {
public:
    QString name;
    int32_t age = 0;
    QString secret;
    int saves = 0;

    automation::Event<bool&> BeforeSave;   // a handler sets the flag to cancel
    automation::Event<int> Saved;

    QString ClassName() const override { return QStringLiteral("Person"); }

    // Returns false when a handler of BeforeSave sets the flag; in that case nothing is counted
    // and Saved is not raised.
    bool Save()
    {
        bool cancel = false;
        BeforeSave.Raise(cancel);
        if (cancel)
            return false;
        // Counted before raising, so handlers of Saved receive the number that includes this save:
        // 1 for the first.
        Saved.Raise(++saves);
        return true;
    }

    static const Members& PersonMembers()
    {
        // Built on the first call and kept for the whole run, so the reference returned here, and
        // the pointer Employee's table takes, stay valid.
        static const auto table = MemberTable<Person>()
            .Property("Name", [](Person& p) { return Variant(p.name); },
                      [](Person& p, const Variant& v) { p.name = v.toString(); })
            .Property("Age", [](Person& p) { return Variant(p.age); })
            .PutOnly("Secret", [](Person& p, const Variant& v) { p.secret = v.toString(); })
            .Method("Save", [](Person& p, std::vector<Variant>&) { return Variant(p.Save()); })
            // Rename(newName, oldName ByRef): returns true and hands back the old name.
            .Method("Rename", [](Person& p, std::vector<Variant>& a) {
                // Copied first, because the next line overwrites the name that has to be handed
                // back. If argument 0 is missing, Arg raises there and the name stays as it was.
                const QString old = p.name;
                p.name = automation::Arg(a, 0).toString();
                if (a.size() > 1)
                    a[1] = Variant(old);
                return Variant(true);
            });
        return table;
    }

protected:
    const Members& DispatchMembers() const override { return PersonMembers(); }
};

// A class built on Person's table: adds a member and replaces one.
class Employee : public Person {
public:
    QString nip;
    QString ClassName() const override { return QStringLiteral("Employee"); }

protected:
    const Members& DispatchMembers() const override
    {
        // Calling PersonMembers here makes sure the base table exists before this one refers to
        // it. An entry with the same name, such as Age, takes precedence over the base entry.
        static const auto table = MemberTable<Employee>(&PersonMembers())
            .Property("NIP", [](Employee& e) { return Variant(e.nip); },
                      [](Employee& e, const Variant& v) { e.nip = v.toString(); })
            .Property("Age", [](Employee& e) { return Variant(e.age + 1000); });
        return table;
    }
};

} // namespace sample
