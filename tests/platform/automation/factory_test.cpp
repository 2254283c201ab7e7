/*
 * Checks creation of objects from "Library.Class" names. The macros at namespace scope register
 * the classes before main starts the tests, which then look them up by full name or by class name
 * alone, in any letter case. A short name works only while one library has it. Failures surface as
 * VbError: 429 when no class is found, 13 when the created object is not of the requested type.
 */
#include "automation/factory.h"
#include "sample.h"

#include <gtest/gtest.h>

using sample::Employee;
using sample::Person;

namespace {

// Has no member table of its own; ClassName is all the tests need to tell which registration
// produced an object.
class Widget : public automation::Dispatch {
public:
    QString ClassName() const override { return QStringLiteral("Widget"); }
};

} // namespace

AUTOMATION_REGISTER_CLASS(sample::Person, "Testlib.Person");
AUTOMATION_REGISTER_CLASS(Employee, "Testlib.Employee");
// Two libraries with a class of the same name: only the full names reach them.
AUTOMATION_REGISTER_CLASS(Widget, "Testlib.Widget");
// Person is deliberately registered a second time under another name. An object made from
// "Otherlib.Widget" therefore reports "Person", which shows that the library part of the name
// chose it.
AUTOMATION_REGISTER_CLASS(Person, "Otherlib.Widget");

TEST(Factory, CreatesARegisteredClassByNameInAnyCase)
{
    const struct {
        const char* name;
        const char* className;
    } cases[] = {
        {"Testlib.Person", "Person"},
        {"TESTLIB.PERSON", "Person"},
        {"person", "Person"},
        {"Employee", "Employee"},
        {"testlib.employee", "Employee"},
        {"Testlib.Widget", "Widget"},
        {"otherlib.widget", "Person"},
    };
    for (const auto& c : cases) {
        auto obj = automation::CreateObject(c.name);
        ASSERT_TRUE(obj) << c.name;
        EXPECT_EQ(obj->ClassName(), c.className) << c.name;
    }
}

TEST(Factory, EveryCreationIsANewObject)
{
    auto a = automation::CreateObjectAs<Person>("Testlib.Person");
    auto b = automation::CreateObjectAs<Person>("Testlib.Person");
    a->name = QStringLiteral("A");
    EXPECT_NE(a, b);
    // The name set on a does not show up in b, so the factory hands out separate instances, not a
    // shared one.
    EXPECT_TRUE(b->name.isEmpty());
    EXPECT_EQ(a->GetProperty("Name").toString(), "A");
}

TEST(Factory, UnknownNamesRaise429)
{
    // Besides plainly unknown names: "Widget" is held by two libraries and so is ambiguous,
    // "Otherlib.Person" joins a real library to a class registered elsewhere, and "Testlib." has
    // no class part.
    for (const char* name : {"Testlib.Nobody", "Nobody", "", "Widget", "Otherlib.Person", "Testlib."}) {
        try {
            automation::CreateObject(name);
            ADD_FAILURE() << "created " << name;
        } catch (const variant::VbError& e) {
            EXPECT_EQ(e.number(), 429) << name;
            EXPECT_EQ(e.description(), "ActiveX component can't create object");
        }
        // The query must agree with creation, so the ambiguous short name counts as not registered
        // too.
        EXPECT_FALSE(automation::IsClassRegistered(name)) << name;
    }
}

TEST(Factory, TypedCreationOfTheWrongTypeIsATypeMismatch)
{
    try {
        // The name is known and yields a Person, but a Person is not an Employee, so the error is
        // a type mismatch and not 429.
        automation::CreateObjectAs<Employee>("Testlib.Person");
        ADD_FAILURE();
    } catch (const variant::VbError& e) {
        EXPECT_EQ(e.number(), 13);
    }
    EXPECT_TRUE(automation::RegisteredClasses().contains("Testlib.Employee"));
}
