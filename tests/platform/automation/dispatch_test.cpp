/*
 * Checks late-bound member access against the small classes in sample.h: lookup by name, the split
 * between properties and methods, and the error numbers raised. A call goes from GetProperty,
 * SetProperty, Invoke or Call to the object's member table, which runs a lambda on the concrete
 * object. Arguments travel in a vector that the member may write to, and that is how by-reference
 * results come back. The last tests reach the object through a Variant and follow its lifetime as
 * Variants take it up and let it go.
 */
#include "sample.h"

#include <gtest/gtest.h>

using automation::Dispatch;
using sample::Employee;
using sample::Person;
using variant::Variant;
using variant::VbError;

namespace {

// Runs f and turns a thrown VbError into its number, with 0 standing for "nothing was raised". The
// description is written only when an error was caught, so after a 0 it still holds what the
// caller put there. Exceptions of other types pass through and fail the test.
template <class F>
int errorNumberOf(F&& f, QString* description = nullptr)
{
    try {
        f();
    } catch (const VbError& e) {
        if (description)
            *description = e.description();
        return e.number();
    }
    return 0;
}

std::shared_ptr<Person> makePerson()
{
    auto p = std::make_shared<Person>();
    p->name = QStringLiteral("Budi");
    p->age = 41;
    return p;
}

} // namespace

TEST(Dispatch, MemberNamesMatchInAnyCase)
{
    auto p = makePerson();
    for (const char* name : {"Name", "name", "NAME", "nAmE"}) {
        EXPECT_EQ(p->GetProperty(name).toString(), "Budi") << name;
        p->SetProperty(name, Variant("Sari"));
        EXPECT_EQ(p->name, "Sari") << name;
        // Put back so that the next spelling again reads "Budi" first; otherwise the second round
        // would find "Sari".
        p->name = QStringLiteral("Budi");
    }
    EXPECT_EQ(p->GetProperty("age").toLong(), 41);
    EXPECT_TRUE(p->HasMember("RENAME"));
    EXPECT_FALSE(p->HasMember("Salary"));
}

TEST(Dispatch, UnsupportedAccessRaises438)
{
    auto p = makePerson();
    // Invoke works on the caller's vector so that results can come back in it, hence a named empty
    // one rather than a temporary.
    std::vector<Variant> none;
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    // The table mixes names that do not exist with members that do but lack the form asked for:
    // Age has a getter only and Secret a setter only. They share one number and text, so a caller
    // cannot tell "unknown" from "wrong kind of access".
    const Case cases[] = {
        {"get unknown", [&] { p->GetProperty("Salary"); }},
        {"set unknown", [&] { p->SetProperty("Salary", Variant(1)); }},
        {"invoke unknown", [&] { p->Invoke("Fire", none); }},
        {"set read-only", [&] { p->SetProperty("Age", Variant(3)); }},
        {"get write-only", [&] { p->GetProperty("Secret"); }},
        {"property with arguments", [&] { std::vector<Variant> a{Variant(1)}; p->Invoke("Age", a); }},
    };
    for (const Case& c : cases) {
        QString text;
        EXPECT_EQ(errorNumberOf(c.call, &text), 438) << c.what;
        EXPECT_EQ(text, "Object doesn't support this property or method") << c.what;
    }
    // The refused write to Age left the field as makePerson set it.
    EXPECT_EQ(p->age, 41);
}

TEST(Dispatch, MethodsAndPropertiesMeetInBothForms)
{
    auto p = makePerson();
    // A late-bound read of a method name calls it; an Invoke of a property name reads it.
    EXPECT_TRUE(p->GetProperty("save").toBool());
    // Exactly one: the read ran Save a single time, not once for the lookup and again for the
    // value.
    EXPECT_EQ(p->saves, 1);
    std::vector<Variant> none;
    EXPECT_EQ(p->Invoke("NAME", none).toString(), "Budi");
    p->SetProperty("Secret", Variant("rahasia"));
    EXPECT_EQ(p->secret, "rahasia");
}

TEST(Dispatch, ByReferenceArgumentsComeBack)
{
    auto p = makePerson();
    // The second element is an Empty slot for the old name. Rename writes a[1] only when the
    // vector has more than one element, so the caller has to provide the room.
    std::vector<Variant> args{Variant("Sari"), Variant()};
    EXPECT_TRUE(p->Invoke("Rename", args).toBool());
    EXPECT_EQ(p->name, "Sari");
    EXPECT_EQ(args[1].toString(), "Budi");

    // With a single argument Rename has nowhere to put the old name and skips that step, yet still
    // renames and returns True.
    EXPECT_TRUE(p->Call("rename", {Variant("Eko")}).toBool());
    EXPECT_EQ(p->name, "Eko");

    QString text;
    EXPECT_EQ(errorNumberOf([&] { p->Call("Rename"); }, &text), 449);
    EXPECT_EQ(text, "Argument not optional");
    // The missing argument is raised while the new name is being fetched, before the assignment,
    // so the name is unchanged.
    EXPECT_EQ(p->name, "Eko");
}

TEST(Dispatch, DerivedTableAddsAndReplacesMembers)
{
    auto e = std::make_shared<Employee>();
    e->name = QStringLiteral("Wati");
    e->age = 30;
    e->SetProperty("nip", Variant("E001"));
    EXPECT_EQ(e->nip, "E001");
    EXPECT_EQ(e->GetProperty("Name").toString(), "Wati");      // from the base table
    // Employee's getter adds 1000 to the field, so 30 reads as 1030; a plain 30 would mean the
    // base entry had been found first.
    EXPECT_EQ(e->GetProperty("AGE").toLong(), 1030);            // replaced
    EXPECT_EQ(errorNumberOf([&] { e->SetProperty("Age", Variant(1)); }), 438);  // the replacement is read-only
    // The base table is one static shared by every Person, so building Employee's table must leave
    // it alone: no NIP here, and Age listed once.
    EXPECT_EQ(sample::Person::PersonMembers().Names(),
              QStringList({"Name", "Age", "Secret", "Save", "Rename"}));
}

TEST(Dispatch, ThroughVariantHoldingTheObject)
{
    auto p = makePerson();
    const Variant v(std::static_pointer_cast<Dispatch>(p));
    automation::SetProperty(v, "Name", Variant("Rina"));
    EXPECT_EQ(automation::GetProperty(v, "name").toString(), "Rina");
    std::vector<Variant> args{Variant("Joko")};
    automation::Invoke(v, "Rename", args);
    EXPECT_EQ(p->name, "Joko");
    // A number holds no object to search, so this is 424 rather than the 438 of an object lacking
    // the member.
    EXPECT_EQ(errorNumberOf([&] { automation::GetProperty(Variant(5), "Name"); }), 424);
}

TEST(Dispatch, ABareObjectHasNoMembers)
{
    auto d = std::make_shared<Dispatch>();
    EXPECT_EQ(errorNumberOf([&] { d->GetProperty("Anything"); }), 438);
    EXPECT_EQ(d->ClassName(), "Object");
}

// A value that holds text at one moment and an object at the next keeps the object alive
// exactly while some value holds it, and the text is whole after every copy and move.
TEST(DispatchValue, ChangesBetweenTextAndObject)
{
    // Observes the object without owning it, so expired() tells exactly when the last owner let
    // go.
    std::weak_ptr<Person> watch;
    Variant v(QStringLiteral("teks"));
    {
        auto p = makePerson();
        watch = p;
        v = Variant(std::static_pointer_cast<Dispatch>(p));
    }
    Variant copy = v;                      // an object copied
    Variant moved = std::move(copy);       // and moved on
    v = Variant(QStringLiteral("lagi"));   // the first holder goes back to text
    // By now p is out of scope, v holds text and copy was moved from, so moved alone keeps the
    // object alive.
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(moved.type(), Variant::Type::Object);
    EXPECT_EQ(moved.toObject()->GetProperty(QStringLiteral("Name")).toString(), QStringLiteral("Budi"));
    EXPECT_EQ(v.toString(), QStringLiteral("lagi"));
    moved = v;                             // the last holder of the object takes text
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(moved.toString(), QStringLiteral("lagi"));
    moved = Variant(2.5);
    EXPECT_EQ(moved.toDouble(), 2.5);
    EXPECT_EQ(v.toString(), QStringLiteral("lagi"));
}
