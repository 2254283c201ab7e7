/*
 * Maps the users to their table and holds a typed password apart from the columns until the save.
 * Writes by method, by field name or by automation property meet in SetPassword, which just
 * remembers the text; PrepareSave then puts its hash into the column.
 */
#include "User.h"

#include "Globals.h"

#include "ado/connection.h"
#include "crypto/password.h"

using rekamor::Variant;

const rekamor::TableDef& User::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("User", "User", "UserID", rekamor::KeyKind::K1)
        .Text("Password").Text("Path_Image").Text("UserID").Text("UserLevel").Text("UserName");
    return def;
}

void User::SetPassword(const QString& value)
{
    m_newPassword = value;
    // No column has changed yet, so the record is marked as changed here.
    SetIsDirty(true);
}

QString User::HashPassword(const QString& password)
{
    return crypto::HashPassword(password);
}

bool User::PasswordMatches(const QString& password, const QString& stored)
{
    return crypto::PasswordMatches(stored, password);
}

void User::SetDataByName(const QString& FieldName, const Variant& newData)
{
    if (FieldName == QLatin1String("Password"))
        SetPassword(newData.toString());
    else
        BusinessBase::SetDataByName(FieldName, newData);
}

// A new password is stored at the save, not at each keystroke of the screens.
void User::PrepareSave()
{
    if (IsDeleted() || m_newPassword.isEmpty())
        return;
    // The hash goes in by column index, past SetPassword, which would take it for a newly typed
    // password.
    Put(Def().IndexOf(QStringLiteral("Password")), Variant(HashPassword(m_newPassword)));
    m_newPassword.clear();
}

void User::SaveChildren()
{
    // A user who was never stored has no assignment to delete.
    if (IsDeleted() && HasStoredKey())
        rekamor::SharedConnection()->Execute(QStringLiteral("DELETE FROM [user_job] WHERE [UserID]=?"), {OldKey()});
}

// A cleared user has no new password, and a copy carries the one not yet stored.
void User::ClearChildren()
{
    m_newPassword.clear();
}

void User::CopyChildrenTo(rekamor::BusinessBase& copy) const
{
    static_cast<User&>(copy).m_newPassword = m_newPassword;
}

const automation::Members& User::DispatchMembers() const
{
    // Automation readers get the empty text of Password(), not the stored hash.
    static const auto members = automation::MemberTable<User>(&Definition().BusinessMembers())
        .Property(QStringLiteral("Password"), [](User& u) { return Variant(u.Password()); },
                  [](User& u, const Variant& v) { u.SetPassword(v.toString()); });
    return members;
}

REKAMOR_REGISTER(User);
