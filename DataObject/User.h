#pragma once
// The users of the suite (table User), found by their login name UserID. The password is
// kept only as a salted hash (libsodium's crypto_pwhash_str, Argon2id) of the password in
// upper case, since passwords compare without regard to letter case: reading Password
// gives an empty text, writing it gives the user a new password from the next Save on,
// and writing an empty text keeps the stored one. The attendance terminal checks a typed
// password with crypto_pwhash_str_verify over the same upper-case form. Deleting a user
// deletes the user's group assignment (table user_job) in the same transaction, so a later
// account of the same login name starts in no group.

#include "BusinessList.h"

class UserList;

class User : public rekamor::Business<User, UserList> {
public:
    static const rekamor::TableDef& Definition();
    QString Password() const { return QString(); }
    void SetPassword(const QString& value);
    REKAMOR_TEXT(Path_Image, 1)
    REKAMOR_TEXT(UserID, 2)
    REKAMOR_TEXT(UserLevel, 3)
    REKAMOR_TEXT(UserName, 4)

    // The stored form of a password, and the check (in constant time) of a typed password
    // against it. An empty password or stored form never matches. Hashing raises error 7
    // when out of memory.
    static QString HashPassword(const QString& password);
    static bool PasswordMatches(const QString& password, const QString& stored);

    void SetDataByName(const QString& FieldName, const rekamor::Variant& newData) override;

protected:
    void ClearChildren() override;
    void CopyChildrenTo(rekamor::BusinessBase& copy) const override;
    void PrepareSave() override;
    void SaveChildren() override;
    const automation::Members& DispatchMembers() const override;

private:
    QString m_newPassword;   // typed, not yet stored
};

class UserList : public rekamor::BusinessList<User> {};
