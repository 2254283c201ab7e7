// The library globals, the broken-rule collection and the connection class.

#include "fixture.h"

#include "AbsenTipe.h"
#include "BrokenRules.h"
#include "automation/factory.h"

#include <thread>

using rekamor::Variant;

// These tests drive the library's shared functions, its rule collection and its Connect class, and
// check what they return, raise or show in a message box. Plain tests build their own objects,
// with a responder of their own where a box is examined, while those on RekamorTest start already
// connected. The library has one shared connection: constructing a Connect puts a closed one in
// its place, and ending a Connect drops it. The order in which a test creates and ends these
// objects is therefore part of what it checks.
TEST(Globals, ErrorBoxHasFourLinesWithoutBlanksAfterTheColons)
{
    ui::ScopedMsgBoxResponder boxes;
    rekamor::ShowError(3704, QStringLiteral("Operation is not allowed when the object is closed."), "AbsenTipe", "LoadList");
    rekamor::ShowError(5, QString(), "bank", "Save");
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Calls()[0].prompt, QStringLiteral("Error Number:3704\r\nError Message:Operation is not allowed when the "
                                                      "object is closed.\r\nModule:AbsenTipe\r\nFunction:LoadList"));
    EXPECT_EQ(boxes.Calls()[0].buttons, ui::vbCritical);
    EXPECT_TRUE(boxes.Calls()[0].title.isEmpty());
    // A null description still keeps its line, so the box has four lines and the label ends at its
    // colon.
    EXPECT_EQ(boxes.Calls()[1].prompt.split(QStringLiteral("\r\n"))[1], QStringLiteral("Error Message:"));
}

TEST(Globals, RequiredFieldsBoxListsOneRulePerLine)
{
    ui::ScopedMsgBoxResponder boxes;
    rekamor::BrokenRules rules;
    rules.RuleBroken("Kode", true);
    rules.RuleBroken("Nama", true);
    // The rules text starts each rule with a line break, so it follows the heading directly: two
    // rules give the heading and two more lines.
    rekamor::ShowRequiredFields(rules.BrokenRulesText());
    EXPECT_EQ(boxes.Last().prompt, QStringLiteral("Kolom berikut harus diisi:\r\nKode\r\nNama"));
    EXPECT_EQ(boxes.Last().buttons, ui::vbCritical);
}

TEST(Globals, IfNullReplacesOnlyNullAndStripSpecialCharsKeepsNames)
{
    EXPECT_EQ(rekamor::IfNull(Variant::null(), Variant(int32_t(5))).toLong(), 5);
    // Empty is not Null and comes back as it is; the same holds below for an empty string and for
    // zero. Only the first call gets the replacement 5.
    EXPECT_TRUE(rekamor::IfNull(Variant(), Variant(int32_t(5))).isEmpty());
    EXPECT_EQ(rekamor::IfNull(Variant(QString()), Variant(int32_t(5))).type(), Variant::Type::String);
    EXPECT_EQ(rekamor::IfNull(Variant(int32_t(0)), Variant(int32_t(5))).toLong(), 0);
    for (const char* name : {"obj_form", "PPH21Pemerintah", "Date_Time"})
        EXPECT_EQ(rekamor::StripSpecialChars(Variant(name)), QString::fromUtf8(name));
    // Null has no text to strip and raises an error instead of giving an empty string.
    EXPECT_THROW(rekamor::StripSpecialChars(Variant::null()), variant::VbError);
}

TEST(BrokenRulesCollection, RaisesItsEventsOnlyOnRealChanges)
{
    rekamor::BrokenRules rules;
    int broken = 0, none = 0;
    // The handlers are connected before the first rule, since events raised earlier would not be
    // counted.
    rules.BrokenRule.Connect([&] { ++broken; });
    rules.NoBrokenRules.Connect([&] { ++none; });

    rules.RuleBroken("A", true);
    rules.RuleBroken("a", true);   // held already, in any case
    rules.RuleBroken("B", true);
    EXPECT_EQ(rules.Count(), 2);
    EXPECT_EQ(broken, 2);
    // The first spelling is the one kept: "a" neither adds a line nor replaces "A".
    EXPECT_EQ(rules.BrokenRulesText(), QStringLiteral("\r\nA\r\nB"));

    rules.RuleBroken("A", false);  // B still held
    EXPECT_EQ(none, 0);
    EXPECT_EQ(rules.Count(), 1);
    rules.RuleBroken("B", false);
    rules.RuleBroken("B", false);  // not held
    // The event marks the step from one held rule to none. The second release of B finds the
    // collection already empty and raises nothing, so the count stays at 1.
    EXPECT_EQ(none, 1);
    EXPECT_EQ(rules.Count(), 0);
    EXPECT_TRUE(rules.BrokenRulesText().isEmpty());
}

TEST_F(RekamorTest, GetSQLValueGivesFirstColumnEmptyOrNull)
{
    Exec("INSERT INTO AbsenTipe (Kode, Keterangan) VALUES ('S', NULL)");
    EXPECT_EQ(Value("select Kode from AbsenTipe").toString(), QStringLiteral("S"));
    // Three outcomes must stay distinct: no row gives Empty, a row whose column is NULL gives
    // Null, and a failing statement raises an error.
    EXPECT_TRUE(Value("select Kode from AbsenTipe where Kode='X'").isEmpty());
    EXPECT_TRUE(Value("select Keterangan from AbsenTipe").isNull());
    EXPECT_THROW(Value("select nothing from nowhere"), variant::VbError);
}

TEST(ConnectClass, MissingFileShowsTheBoxAndLeavesTheFlag)
{
    ui::ScopedMsgBoxResponder boxes;
    rekamor::Connect connect;
    // The flag is compared with its value before the attempt, so the test shows that failure
    // leaves it alone, whatever it was.
    const bool before = connect.IsConnected();
    EXPECT_FALSE(connect.Connect(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/nonexistent/DATA.mdb;")));
    ASSERT_EQ(boxes.Count(), 1);
    const QStringList lines = boxes.Last().prompt.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4);
    // Only the presence of some text after the label is required, not its wording.
    EXPECT_GT(lines[1].size(), QStringLiteral("Error Message:").size());
    EXPECT_EQ(lines[2], QStringLiteral("Module:DOConnect"));
    EXPECT_EQ(lines[3], QStringLiteral("Function:Connect"));
    EXPECT_EQ(connect.IsConnected(), before);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/nonexistent/DATA.mdb")));
}

TEST(ConnectClass, DisconnectOnANeverOpenedConnection)
{
    ui::ScopedMsgBoxResponder boxes;
    rekamor::Connect connect;
    // Disconnecting what was never open counts as success and shows no box.
    EXPECT_TRUE(connect.Disconnect());
    EXPECT_FALSE(connect.IsConnected());
    EXPECT_EQ(connect.ConnnectionObject()->State(), ado::adStateClosed);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST(ConnectClass, DefaultStringIsTheJetStringAndAnEndedConnectLeavesANewConnection)
{
    TempDatabase db;
    {
        // The inner block ends this Connect while it is still connected, so the check after the
        // block sees what its destructor leaves behind.
        rekamor::Connect connect;
        const QString s = connect.DefaultConnectionString();
        // The data source path follows this prefix and is not fixed, so the string is checked by
        // its start, one middle part and its end.
        EXPECT_TRUE(s.startsWith(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=")));
        EXPECT_TRUE(s.contains(QStringLiteral(";Mode=Share Deny None;Extended Properties=\"\";")));
        EXPECT_TRUE(s.endsWith(QStringLiteral("Jet OLEDB:Compact Without Replica Repair=False;Jet OLEDB:SFP=False")));
        ASSERT_TRUE(connect.Connect(db.connectionString()));
    }
    EXPECT_FALSE(rekamor::HasSharedConnection());
    // The next program's Connect (a restart within one process) starts unconnected.
    rekamor::Connect other;
    ASSERT_TRUE(other.ConnnectionObject());
    EXPECT_EQ(other.ConnnectionObject()->State(), ado::adStateClosed);
    EXPECT_FALSE(other.IsConnected());
}

// A client's Connect may end after the thread's own variables: the desktop program keeps
// it in a global, which the process's exit ends after them. Its end must find the
// library's shared connection gone, not close and drop it a second time.
TEST(ConnectClass, AConnectEndingAfterItsThreadsVariablesEndsCleanly)
{
    TempDatabase db;
    ASSERT_TRUE(db.isValid());
    bool connected = false;
    // A thread of its own makes the thread-exit destructors run before join returns, within this
    // test. The database is declared outside and so outlives them.
    std::thread([&] {
        // Made before the thread first uses the library, so it ends after the library's state.
        thread_local std::shared_ptr<rekamor::Connect> kept;
        kept = std::make_shared<rekamor::Connect>();
        connected = kept->Connect(db.connectionString());
        rekamor::LastErrDescription() = QStringLiteral("held until the thread ends");
    }).join();
    // Reading the flag is free of a race because join has returned. The clean ending has no
    // assertion of its own: a second close would show as a crash.
    EXPECT_TRUE(connected);
}

TEST_F(RekamorTest, ConnectWithEmptyStringOpensTheDefaultAndASecondConnectReplacesTheConnection)
{
    EXPECT_TRUE(m_connect->IsConnected());
    // Constructing the object is enough to replace the open shared connection with a closed one,
    // so the query below fails until second connects.
    auto second = std::make_shared<rekamor::Connect>();
    EXPECT_EQ(rekamor::SharedConnection()->State(), ado::adStateClosed);
    EXPECT_THROW(Value("select count(*) from AbsenTipe"), variant::VbError);
    // The default is pointed at the test's file first, because Connect without an argument opens
    // the default string.
    second->SetDefaultConnectionString(ConnectionString());
    EXPECT_TRUE(second->Connect());
    EXPECT_EQ(Value("select count(*) from AbsenTipe").toLong(), 0);
    // Open again: the provider refuses, the box shows, the connection stays open.
    EXPECT_FALSE(second->Connect());
    ExpectErrorBox("DOConnect", "Connect");
    EXPECT_EQ(rekamor::SharedConnection()->State(), ado::adStateOpen);
}

TEST_F(RekamorTest, AConnectionSetFromOutsideIsTheSharedOneAndNoObjectLeavesANewOne)
{
    Exec("INSERT INTO AbsenTipe (Kode) VALUES ('S')");
    auto own = std::make_shared<ado::Connection>();
    own->Open(ConnectionString());
    // The fixture's connection is closed first, so the Load below can only succeed through the
    // connection handed in.
    m_connect->Disconnect();
    m_connect->SetConnnectionObject(own);
    EXPECT_EQ(m_connect->ConnnectionObject(), own);
    // The row was written through the earlier connection; finding it shows that records read
    // through the one now set.
    EXPECT_TRUE(AbsenTipe().Load(Variant("S")));

    m_connect->SetConnnectionObject(nullptr);
    EXPECT_EQ(m_boxes.Count(), 0);
    const auto fresh = m_connect->ConnnectionObject();
    ASSERT_TRUE(fresh);
    // The test still holds own, so its address cannot be reused and the inequality proves a
    // different object.
    EXPECT_NE(fresh, own);
    EXPECT_EQ(fresh->State(), ado::adStateClosed);
}

TEST(ConnectClass, CreatedByNameAndDrivenByLateBinding)
{
    ui::ScopedMsgBoxResponder boxes;
    auto obj = automation::CreateObject(QStringLiteral("Rekamor.Connect"));
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->ClassName(), QStringLiteral("Connect"));
    // The lower-case name shows that late-bound properties are found in any case.
    EXPECT_FALSE(obj->GetProperty("isconnected").toBool());
    // The result arrives as a variant; True is the same answer the typed call gives on a
    // connection never opened.
    EXPECT_TRUE(obj->Call("Disconnect").toBool());
}
