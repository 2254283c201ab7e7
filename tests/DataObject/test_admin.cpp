// The administration records: stored grid rows, control properties, the log, system
// variables, number sequences, users with their hashed passwords, group rights and the
// user-to-group assignment that the terminal's supervisor login reads.

#include "fixture.h"
#include "test_payroll_codes.h"

#include "SysLog.h"
#include "SystemID.h"
#include "User.h"
#include "sys_Grid.h"
#include "sys_objects.h"
#include "system_variable.h"
#include "user_group_modules.h"
#include "user_job.h"

#include "ado/recordset.h"

using rekamor::Variant;
using variant::Date;

namespace {

class AdminTest : public RekamorTest {
protected:
    QString StoredPassword(const QString& userId)
    {
        return Value(QStringLiteral("select Password from [User] where UserID='%1'").arg(userId)).toString();
    }
    std::shared_ptr<User> SavedUser(const QString& userId, const QString& password)
    {
        auto user = std::make_shared<User>();
        user->SetUserID(userId);
        user->SetPassword(password);
        user->SetUserName(QStringLiteral("Nama ") + userId);
        EXPECT_TRUE(user->Save());
        return user;
    }
};

} // namespace

TEST_F(AdminTest, EveryTableStoresItsFieldsUnderItsKey)
{
    struct Case {
        QString className;
        QStringList fields;
        std::vector<Variant> values;   // by field number; Empty: not written
        Variant key;                   // Load's key after the save
        QStringList readBack;          // GetData after Load
    };
    const Variant none;
    const std::vector<Case> cases = {
        {"sys_objects", {"id", "obj_child", "obj_form", "obj_index", "obj_name", "prop_name", "prop_value", "user_id"},
         {Variant("7"), Variant("c"), Variant("frmMain"), Variant("0"), Variant("txt"), Variant("Width"), Variant("1200"), Variant("u1")},
         Variant(int32_t(1)), {"1", "c", "frmMain", "0", "txt", "Width", "1200", "u1"}},
        {"SysLog", {"Computer", "id", "LogText", "TglJam", "UserID"},
         {Variant("PC-01"), none, Variant(""), Variant("3/7/2005 8:05:00 AM"), Variant("u1")},
         Variant(int32_t(1)), {"PC-01", "1", "", "3/7/2005 8:05:00 AM", "u1"}},
        {"system_variable", {"id", "Keterangan", "VarName", "VarValue"},
         {none, Variant("istirahat"), Variant("JamIstirahat"), Variant("12:00")},
         Variant(int32_t(3)), {"3", "istirahat", "JamIstirahat", "12:00"}},
        {"SystemID", {"Code", "id", "NextNumber"},
         {Variant("INV"), none, Variant("32767")}, Variant("inv"), {"INV", "1", "32767"}},
        {"user_group_modules", {"GroupID", "ModuleID", "Permission"},
         {Variant("SPV"), Variant("Payroll"), Variant("12")}, Variant("spv"), {"SPV", "Payroll", "12"}},
        {"user_job", {"GroupID", "id", "UserID"},
         {Variant("SPV"), none, Variant("budi")}, Variant("BUDI"), {"SPV", "1", "budi"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className.toStdString());
        auto obj = CreateRecord(c.className);
        ASSERT_TRUE(obj);
        EXPECT_EQ(obj->ClassName(), c.className);
        EXPECT_EQ(obj->NewList()->ClassName(), c.className + QStringLiteral("List"));
        EXPECT_EQ(obj->GetFieldName(0), QString());
        EXPECT_EQ(obj->GetFieldName(int32_t(c.fields.size()) + 1), QString());
        std::shared_ptr<rekamor::BusinessBase> loaded;
        ExpectStoredByFieldNumber(*obj, c.className, c.fields, c.values, c.key, c.readBack, &loaded);
        if (HasFatalFailure())
            return;
        // Field names by name match exactly.
        loaded->SetDataByName(c.fields.last().toUpper() + QStringLiteral("x"), Variant("1"));
        EXPECT_FALSE(loaded->IsDirty());
    }
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(AdminTest, GridRowsKeepTheCallersKeyAndTheirCellOrder)
{
    sys_Grid grid;
    const QStringList expected = {"ColNum1", "ColNum10", "ColNum2", "ColNum20", "ID", "SelectionIndex"};
    const QStringList actual = {grid.GetFieldName(6), grid.GetFieldName(7), grid.GetFieldName(17),
                                grid.GetFieldName(18), grid.GetFieldName(32), grid.GetFieldName(33)};
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(grid.GetFieldCount(), 33);

    grid.SetDataByName("id", Variant("ignored"));
    EXPECT_FALSE(grid.IsDirty());
    grid.SetDataByName("ID", Variant("G-1"));
    EXPECT_EQ(grid.GetDataByName("id").toString(), QStringLiteral("G-1"));
    grid.SetData(33, Variant("-3"));
    grid.SetData(18, Variant("2.5"));
    ASSERT_TRUE(grid.Save());
    EXPECT_EQ(grid.SelectionIndex(), -3);

    sys_Grid only;   // a fresh row under key 0 beside the stored one
    only.SetColStr1("x");
    ASSERT_TRUE(only.Save());
    EXPECT_EQ(Value("select ColDate5 from sys_Grid where SelectionIndex=0").toString(), QStringLiteral("12:00:00 PM"));
    EXPECT_EQ(Value("select ColNum7 from sys_Grid where SelectionIndex=0").toDouble(), 0.0);

    auto list = grid.LoadList("ORDER BY a.SelectionIndex");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 2);
    auto row = list->Item(Variant(":-3"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->ColNum20(), 2.5);
    EXPECT_EQ(list->Key(*row), QStringLiteral(":-3"));

    // The key is chosen once, when the row is inserted.
    row->SetSelectionIndex(13);
    row->SetColStr2("y");
    ASSERT_TRUE(row->Save());
    EXPECT_EQ(row->SelectionIndex(), -3);
    EXPECT_EQ(Value("select ColStr2 from sys_Grid where SelectionIndex=-3").toString(), QStringLiteral("y"));

    sys_Grid twin;   // a second new row under a stored key is refused
    twin.SetSelectionIndex(-3);
    EXPECT_FALSE(twin.Save());
    ExpectRefusal("SelectionIndex -3 sudah ada.");
    EXPECT_EQ(Count("sys_Grid"), 2);
}

TEST_F(AdminTest, DatabaseNumberedKeysAndColumnsOnlyRead)
{
    SysLog entry;   // the time is whatever the caller gives: no date when none
    entry.SetLogText("login");
    ASSERT_TRUE(entry.Save());
    EXPECT_EQ(Value("select TglJam from SysLog").toString(), QStringLiteral("12:00:00 PM"));
    entry.Setid(9);
    entry.SetUserID("u2");
    ASSERT_TRUE(entry.Save());
    EXPECT_EQ(entry.id(), 1);
    EXPECT_EQ(Count("SysLog"), 1);

    SystemID seq;   // id is the database's: not read back by Save, read by Load
    seq.SetCode("PO");
    seq.Setid(77);
    ASSERT_TRUE(seq.Save());
    EXPECT_EQ(seq.id(), 77);
    EXPECT_EQ(Value("select [Next Number] from SystemID").toLong(), 0);
    SystemID again;
    ASSERT_TRUE(again.Load(Variant("PO")));
    EXPECT_EQ(again.id(), 1);
    ExpectVbError(variant::ErrOverflow, [&] { again.SetData(3, Variant("2147483648")); });
    again.SetData(3, Variant("100000"));   // a sequence counts past 32767
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(Value("select [Next Number] from SystemID").toLong(), 100000);

    Exec("INSERT INTO SysLog (Computer) VALUES (NULL)");
    auto logs = SysLog().LoadList();
    ASSERT_TRUE(logs);
    EXPECT_EQ(logs->Item(Variant(":2"))->Computer(), QString());
    EXPECT_EQ(logs->Item(Variant(":2"))->TglJam(), Date{0.0});
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(AdminTest, SystemVariablesByName)
{
    system_variable var;
    ASSERT_TRUE(var.LoadByVarName("JamAwal"));   // a seed row
    EXPECT_EQ(var.VarValue(), QStringLiteral("08:00"));
    EXPECT_FALSE(var.IsNew());
    EXPECT_FALSE(var.LoadByVarName("JamLembur"));
    EXPECT_EQ(var.VarName(), QStringLiteral("JamAwal"));   // kept as it was

    Exec("INSERT INTO system_variable (VarName, VarValue) VALUES ('Jam''s', '1'), ('JamAkhir', '18:00')");
    ASSERT_TRUE(var.LoadByVarName("Jam's"));
    EXPECT_EQ(var.VarValue(), QStringLiteral("1"));
    ASSERT_TRUE(var.LoadByVarName("JamAkhir"));
    EXPECT_EQ(var.VarValue(), QStringLiteral("17:00"));   // the first of the two
    EXPECT_TRUE(var.Call("LoadByVarName", {Variant("jamakhir")}).toBool());

    auto found = var.LoadByVarValue("1%", "ORDER BY a.VarValue DESC");
    ASSERT_EQ(found->Count(), 3);
    EXPECT_EQ(found->Item(Variant(int32_t(1)))->VarValue(), QStringLiteral("18:00"));
    EXPECT_EQ(var.LoadByVarValue("08:00")->Count(), 1);
    EXPECT_EQ(var.LoadByVarValue("x")->Count(), 0);
    EXPECT_EQ(m_boxes.Count(), 0);

    m_connect->Disconnect();
    ExpectVbError(91, [&] { var.LoadByVarName("JamAwal"); });
    ExpectErrorBox("system_variable", "LoadList");
    EXPECT_EQ(var.VarName(), QStringLiteral("JamAkhir"));
}

TEST_F(AdminTest, GroupRightsAndAssignmentsAreFoundByGroupAndByUser)
{
    Exec("INSERT INTO user_group_modules (GroupID, ModuleID, Permission) VALUES ('ADM', 'Payroll', 1), ('ADM', 'Report', 2), ('HR', '', NULL)");
    auto rights = user_group_modules().LoadList();
    ASSERT_TRUE(rights);
    EXPECT_EQ(rights->Count(), 3);
    const QString hr = QStringLiteral(":hr") + QChar(0x1F);   // group and module, the module empty
    EXPECT_EQ(rights->Item(Variant(hr))->Permission(), 0);
    EXPECT_EQ(rights->Item(Variant(hr))->ModuleID(), QString());

    user_group_modules adm;
    ASSERT_TRUE(adm.Load(Variant("ADM")));
    adm.SetGroupID("XYZ");
    adm.SetDataByName("Permission", Variant("12"));
    ExpectVbError(variant::ErrTypeMismatch, [&] { adm.SetDataByName("Permission", Variant("")); });
    ASSERT_TRUE(adm.Save());
    EXPECT_EQ(adm.GroupID(), QStringLiteral("ADM"));
    EXPECT_EQ(Value("select count(*) from user_group_modules where GroupID='ADM' and Permission=12").toLong(), 1);
    EXPECT_EQ(Value("select count(*) from user_group_modules where GroupID='ADM' and Permission=2").toLong(), 1);

    user_job job;
    job.SetUserID("budi");
    job.SetGroupID("KRY");
    ASSERT_TRUE(job.Save());
    EXPECT_EQ(job.id(), 0);   // the database's number shows after a load
    job.SetGroupID("SPV");
    job.SetUserID("andi");
    ASSERT_TRUE(job.Save());
    EXPECT_EQ(job.UserID(), QStringLiteral("budi"));
    EXPECT_EQ(Count("user_job"), 1);

    user_job second;   // one row per user
    second.SetUserID("BUDI");
    EXPECT_FALSE(second.Save());
    ExpectRefusal("UserID BUDI sudah ada.");

    // The terminal's supervisor count.
    const QString spv = "Select count(1) from User_Job where UserID='%1' and GroupID='SPV'";
    EXPECT_EQ(Value(spv.arg("budi")).toLong(), 1);
    EXPECT_EQ(Value(spv.arg("andi")).toLong(), 0);
}

// Group and module together are the key: every row of a group lists, and an edit made in
// the list, or on a record loaded by both, lands on its own row.
TEST_F(AdminTest, GroupRightsOfTwoModulesAreTwoRowsEachEditedOnItsOwn)
{
    // Stored out of the (GroupID, ModuleID) index order.
    Exec("INSERT INTO user_group_modules (GroupID, ModuleID, Permission) VALUES ('ADM', 'Report', 2), ('ADM', 'Payroll', 1)");
    const auto permissionOf = [this](const char* module) {
        return Value(QStringLiteral("select Permission from user_group_modules where ModuleID='%1'").arg(module)).toLong();
    };
    auto rights = user_group_modules().LoadList();
    ASSERT_TRUE(rights);
    ASSERT_EQ(rights->Count(), 2);
    EXPECT_EQ(rights->Item(Variant(int32_t(2)))->ModuleID(), QStringLiteral("Payroll"));
    EXPECT_TRUE(rights->Item(Variant(QStringLiteral(":adm") + QChar(0x1F) + QStringLiteral("PAYROLL"))));

    // The grid's edit of the second row.
    rights->SetData(3, 2, Variant("5"));
    ASSERT_TRUE(rights->Save());
    EXPECT_EQ(permissionOf("Payroll"), 5);
    EXPECT_EQ(permissionOf("Report"), 2);

    // A record opened by group and module, as the screens open it.
    user_group_modules payroll;
    std::vector<Variant> args{Variant("adm"), Variant(true), Variant("payroll")};
    ASSERT_TRUE(payroll.Invoke("Load", args).toBool());
    EXPECT_EQ(payroll.Permission(), 5);
    payroll.SetPermission(7);
    ASSERT_TRUE(payroll.Save());
    EXPECT_EQ(permissionOf("Payroll"), 7);
    EXPECT_EQ(permissionOf("Report"), 2);

    // Moving it onto a module the group has is refused with the edits kept; onto another
    // module, the row moves.
    payroll.SetModuleID("Report");
    EXPECT_FALSE(payroll.Save());
    ExpectRefusal("GroupID ADM, ModuleID Report sudah ada.");
    EXPECT_TRUE(payroll.IsDirty());
    EXPECT_EQ(payroll.ModuleID(), QStringLiteral("Report"));
    payroll.SetModuleID("Absensi");
    ASSERT_TRUE(payroll.Save());
    EXPECT_EQ(permissionOf("Absensi"), 7);
    EXPECT_EQ(permissionOf("Report"), 2);
    EXPECT_EQ(Count("user_group_modules"), 2);

    // A new module of the group is a new row; Load by the group alone reads its first row.
    user_group_modules added;
    added.SetGroupID("ADM");
    added.SetModuleID("Lembur");
    added.SetPermission(3);
    ASSERT_TRUE(added.Save());
    EXPECT_EQ(Count("user_group_modules"), 3);
    user_group_modules first;
    ASSERT_TRUE(first.Load(Variant("ADM")));
    EXPECT_EQ(first.ModuleID(), QStringLiteral("Report"));
    EXPECT_FALSE(first.LoadKeys(Variant("ADM"), Variant("Payroll")));   // moved away
}

// Deleting a user takes the user's group along in the same transaction: a new account of
// that login name is in no group, and a rolled-back delete keeps both.
TEST_F(AdminTest, DeletedUsersGroupGoesWithTheUser)
{
    const QString spv = QStringLiteral("Select count(1) from User_Job where UserID='budi' and GroupID='SPV'");
    auto budi = SavedUser("budi", "pw1");
    user_job job;
    job.SetUserID("budi");
    job.SetGroupID("SPV");
    ASSERT_TRUE(job.Save());
    SavedUser("ani", "pw2");
    user_job other;
    other.SetUserID("ani");
    other.SetGroupID("SPV");
    ASSERT_TRUE(other.Save());

    auto connection = rekamor::SharedConnection();
    connection->BeginTrans();
    budi->Delete();
    ASSERT_TRUE(budi->Save(false));
    EXPECT_EQ(Value(spv).toLong(), 0);
    connection->RollbackTrans();
    EXPECT_EQ(Value(spv).toLong(), 1);
    EXPECT_EQ(Count("User"), 2);

    User again;
    ASSERT_TRUE(again.Load(Variant("BUDI")));
    again.Delete();
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(Count("User"), 1);
    SavedUser("Budi", "pw3");   // a new account of the same name
    EXPECT_EQ(Value(spv).toLong(), 0);
    EXPECT_EQ(Count("user_job"), 1);   // ani keeps hers
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(AdminTest, PasswordsAreStoredOnlyAsSaltedHashesAndNeverShown)
{
    auto budi = SavedUser("budi", "Rahasia'1");
    const QString stored = StoredPassword("budi");
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(stored.contains(QStringLiteral("Rahasia"), Qt::CaseInsensitive));
    EXPECT_TRUE(User::PasswordMatches("rahasia'1", stored));   // letter case does not count
    EXPECT_FALSE(User::PasswordMatches("rahasia1", stored));
    EXPECT_FALSE(User::PasswordMatches("", stored));
    EXPECT_FALSE(User::PasswordMatches("x", ""));
    // Salted: the same password stores differently for another user.
    SavedUser("ani", "Rahasia'1");
    EXPECT_NE(StoredPassword("ani"), stored);

    // Nothing reads the password or its hash back.
    User loaded;
    ASSERT_TRUE(loaded.Load(Variant("BUDI")));
    EXPECT_EQ(loaded.UserID(), QStringLiteral("budi"));
    EXPECT_EQ(loaded.Password(), QString());
    EXPECT_EQ(loaded.GetData(1).toString(), QString());
    EXPECT_EQ(loaded.GetDataByName("password").toString(), QString());
    EXPECT_EQ(loaded.GetProperty("Password").toString(), QString());
    auto users = loaded.LoadList();
    ASSERT_TRUE(users);
    EXPECT_EQ(users->GetData(1, 1).toString(), QString());
    EXPECT_TRUE(users->Item(Variant(":Budi")));

    // An edit of the other fields keeps the password; an empty one changes nothing.
    loaded.SetUserLevel("SPV");
    loaded.SetPassword("");
    ASSERT_TRUE(loaded.Save());
    EXPECT_EQ(StoredPassword("budi"), stored);
    // A new password is stored at the save, and a copy carries it.
    loaded.SetDataByName("Password", Variant(int32_t(4711)));
    auto copy = loaded.Copy();
    ASSERT_TRUE(copy->Save());
    EXPECT_TRUE(User::PasswordMatches("4711", StoredPassword("budi")));
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(AdminTest, UsersNeedALoginNameAndAPassword)
{
    User noPassword;
    noPassword.SetUserID("citra");
    EXPECT_FALSE(noPassword.Save());
    ExpectErrorBox("User", "Save");
    EXPECT_TRUE(noPassword.IsDirty());
    noPassword.SetPassword("pw");
    ASSERT_TRUE(noPassword.Save());

    User twin;
    twin.SetUserID("CITRA");
    twin.SetPassword("other");
    EXPECT_FALSE(twin.Save());
    ExpectRefusal("UserID CITRA sudah ada.");
    EXPECT_EQ(Count("User"), 1);

    // A list's Add and the grid's new row take the password as a new one, too.
    auto list = noPassword.LoadList();
    std::vector<Variant> args = {Variant("pw2"), Variant(""), Variant("dedi"), Variant("1"), Variant("Dedi")};
    ASSERT_TRUE(list->Invoke("Add", args).isObject());
    list->SetData(3, 3, Variant("eka"));
    list->SetData(1, 3, Variant("pw3"));
    ASSERT_TRUE(list->Save());
    EXPECT_TRUE(User::PasswordMatches("PW2", StoredPassword("dedi")));
    EXPECT_TRUE(User::PasswordMatches("pw3", StoredPassword("eka")));

    // The terminal finds a user by the login name and checks the typed password.
    ado::Recordset rs;
    rs.Open("Select * from [User] Where `UserID`='Dedi'", *rekamor::SharedConnection(), ado::adOpenStatic, ado::adLockReadOnly);
    ASSERT_FALSE(rs.Eof());
    EXPECT_TRUE(User::PasswordMatches("pw2", rs.Fields().Item("Password").Value().toString()));
}
