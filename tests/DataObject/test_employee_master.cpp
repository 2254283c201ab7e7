// The employee master: the employee row with its four child lists, its saves and copies,
// the lookup texts of the master screens, and its list.

#include "fixture.h"
#include "test_payroll_codes.h"

#include "EmployeeMaster.h"

using rekamor::Variant;

namespace {

// Runs the employee record against real tables: the helpers insert rows by plain SQL, a test then
// loads, changes and saves through EmployeeMaster, and further SQL checks what reached the tables.
// The list of own rows holds the same employee again and goes along with the master when it is
// saved, deleted or copied. Changes in the lists of pay checks, cards and position history are not
// written by a save. Message boxes are collected in m_boxes, so a test can demand the exact
// refusal or error box, or that none appeared.
class EmployeeMasterTest : public RekamorTest {
protected:
    // The name is a Variant so that a test can store NULL by passing Variant::null(); left out, it
    // is an empty string.
    void AddEmployee(const QString& nip, const Variant& nama = Variant(QString()), const QString& dept = QString())
    {
        Exec("INSERT INTO Employee (NIP, Nama, Dept) VALUES (?, ?, ?)", {Variant(nip), nama, Variant(dept)});
    }
    // One pay check, one card and one history entry for the employee.
    void AddRecordsOf(const QString& nip)
    {
        // The keys are built from the NIP, so two employees never collide and a test can name a
        // record in advance: E01 gets P-E01, T20240101E01 and J-E01.
        Exec("INSERT INTO Paycheck (PaycheckNo, EmployeeID) VALUES (?, ?)", {Variant("P-" + nip), Variant(nip)});
        Exec("INSERT INTO TimeCardHeader (TCID, NIP) VALUES (?, ?)", {Variant("T20240101" + nip), Variant(nip)});
        Exec("INSERT INTO RiwayatJabatan (NoJabatan, EmployeeID) VALUES (?, ?)", {Variant("J-" + nip), Variant(nip)});
    }
    QString NamaOf(const QString& nip)
    {
        return Value("select Nama from Employee where NIP = '" + nip + "'").toString();
    }
};

// The order is what counts: the entry at index i must be the record's field i + 1. Agama at index
// 3 is field 4 and RateOT at index 25 is field 26, and the expected values of the round trip below
// are worked out from these places.
const QStringList kFields = {"NIP", "Nama", "TglLahir", "Agama", "Kelamin", "Status", "IDKTPNo", "HiredDate",
                             "EmpType", "Dept", "Divisi", "EmpLevel", "Position", "Supervisor", "PayPeriod",
                             "Alamat", "KodePos", "Telpon", "HP", "GP", "TJabatan", "TTransport", "TMakan",
                             "Incentive", "SC", "RateOT", "TKesehatan", "TLain", "BJabatanG", "IuranTHT", "BLain",
                             "Perusahaan", "PathImage", "AccountInfo"};

} // namespace

TEST_F(EmployeeMasterTest, EveryFieldIsStoredAndReadBackInItsOwnOrder)
{
    // Created by its class name, so this also proves that the name is registered and yields an
    // EmployeeMaster.
    auto obj = std::dynamic_pointer_cast<EmployeeMaster>(automation::CreateObject(QStringLiteral("Rekamor.EmployeeMaster")));
    ASSERT_TRUE(obj);
    ASSERT_EQ(obj->GetFieldCount(), 34);
    EXPECT_EQ(obj->NewList()->GetFieldCount(), 34);
    // Field numbers run from 1 to 34. A number just outside gives an empty name, not an error.
    EXPECT_EQ(obj->GetFieldName(0), QString());
    EXPECT_EQ(obj->GetFieldName(35), QString());
    EXPECT_FALSE(obj->IsDirty());
    EXPECT_TRUE(obj->IsNew());
    // A new record starts with half a day after date zero, which differs from the plain zero that
    // a NULL in the table is read as.
    EXPECT_EQ(obj->TglLahir(), variant::Date(0.5));
    // The status and the pay type the loop types name rows.
    Exec("INSERT INTO PTKP (marital, ptkp) VALUES ('6', 0)");
    Exec("INSERT INTO employee_type (Kode) VALUES ('9')");
    for (int i = 0; i < kFields.size(); ++i) {
        EXPECT_EQ(obj->GetFieldName(i + 1), kFields[i]);
        // Each field gets a value made from its place, so two swapped columns would show. Both
        // dates are month first: HiredDate at index 7 becomes 3/7/1990, read back as 7 March. The
        // fields from GP to BLain, indexes 19 to 30, get a half, as RateOT with 26.5, to show that
        // fractions survive.
        if (kFields[i] == "TglLahir" || kFields[i] == "HiredDate")
            obj->SetData(i + 1, Variant(QStringLiteral("3/%1/1990").arg(i)));
        else
            obj->SetData(i + 1, Variant(QString::number(i + 1) + (i >= 19 && i <= 30 ? ".5" : "")));
    }
    ASSERT_TRUE(obj->Save());
    // The same columns as the employee record's, in another field order.
    EXPECT_EQ(Value("select Agama from Employee").toString(), QStringLiteral("4"));
    EXPECT_EQ(Value("select RateOT from Employee").toDouble(), 26.5);
    EXPECT_EQ(Value("select AccountInfo from Employee").toString(), QStringLiteral("34"));

    EmployeeMaster loaded;
    // NIP is field 1, so the loop above gave this employee the key 1.
    ASSERT_TRUE(loaded.Load(Variant("1")));
    EXPECT_EQ(loaded.agama(), QStringLiteral("4"));
    EXPECT_EQ(loaded.AgamaIncludeLookupx(), QStringLiteral("4"));
    EXPECT_EQ(loaded.HiredDate(), variant::DateSerial(1990, 3, 7));
    EXPECT_EQ(loaded.RateOT(), 26.5);
    // Compared with what the first record holds, not with the texts passed in, because SetData has
    // already turned those into the field's own type.
    for (int i = 0; i < kFields.size(); ++i)
        EXPECT_TRUE(loaded.GetData(i + 1).equals(obj->GetData(i + 1))) << kFields[i];
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(EmployeeMasterTest, FieldsByNameMatchTheFieldListExactlyAndConvertByType)
{
    EmployeeMaster e;
    // A name in the wrong case matches no field and is passed over without an error. A misspelt
    // field name therefore shows only in the value not having changed.
    e.SetDataByName("agama", Variant("Islam"));
    EXPECT_FALSE(e.IsDirty());
    EXPECT_EQ(e.agama(), QString());
    e.SetDataByName("Agama", Variant("Islam"));
    EXPECT_TRUE(e.IsDirty());
    EXPECT_EQ(e.GetDataByName("Agama").toString(), QStringLiteral("Islam"));
    EXPECT_EQ(e.GetData(4).toString(), QStringLiteral("Islam"));
    EXPECT_EQ(automation::GetProperty(Variant(std::static_pointer_cast<automation::Dispatch>(std::make_shared<EmployeeMaster>())),
                                      QStringLiteral("AgamaIncludeLookupx"))
                  .toString(),
              QString());

    e.SetGP(1500);
    // An empty text is not taken as zero for an amount. The conversion fails before anything is
    // stored, so GP keeps its 1500.
    ExpectVbError(variant::ErrTypeMismatch, [&] { e.SetDataByName("GP", Variant(QString())); });
    ExpectVbError(variant::ErrTypeMismatch, [&] { e.SetDataByName("HiredDate", Variant("no date")); });
    EXPECT_EQ(e.GP(), 1500.0);
    e.SetDataByName("GP", Variant("1234.75"));
    EXPECT_EQ(e.GP(), 1234.75);
}

TEST_F(EmployeeMasterTest, LoadWithChildrenFillsTheFourListsOfThisEmployeeOnly)
{
    AddEmployee("E01", Variant("Budi"));
    // E011 begins with E01, so a load that matched by prefix would pick up the wrong records.
    AddEmployee("E011", Variant("Ani"));
    AddRecordsOf("E01");
    AddRecordsOf("E011");
    // A card of E011 dated on a sheet whose TCID begins like E01's still belongs to E011.
    Exec("INSERT INTO TimeCardHeader (TCID, NIP) VALUES ('T20240102E01', 'E011')");

    EmployeeMaster m;
    int loaded = 0;
    // Counts successful loads of this one record: loading its own row adds nothing, and the failed
    // load at the end leaves the count at 2.
    m.OnRecordLoad().Connect([&](rekamor::BusinessBase&) { ++loaded; });
    ASSERT_TRUE(m.Load(Variant("E01"), true));
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(m.IsNew());
    EXPECT_FALSE(m.IsDirty());

    ASSERT_EQ(m.EmployeeMasterList()->Count(), 1);
    // Item takes either a position counted from 1 or a text key, which is a colon followed by the
    // NIP.
    const auto own = m.EmployeeMasterList()->Item(Variant(":E01"));
    ASSERT_TRUE(own);
    // The own row reads as new although it came from the table, but as unchanged, so a save leaves
    // it alone until it is edited.
    EXPECT_TRUE(own->IsNew());
    EXPECT_FALSE(own->IsDirty());
    EXPECT_EQ(own->Nama(), QStringLiteral("Budi"));
    // The nesting stops here: the own row has its other three lists filled but holds no further
    // own row. Without this end the load would go on without limit, since each row would contain
    // itself again.
    EXPECT_EQ(own->EmployeeMasterList()->Count(), 0);
    EXPECT_EQ(own->PayCheckList()->Count(), 1);
    EXPECT_EQ(own->TimeCardHeaderList()->Count(), 1);
    EXPECT_EQ(own->RiwayatJabatanList()->Count(), 1);

    ASSERT_EQ(m.PayCheckList()->Count(), 1);
    EXPECT_EQ(m.PayCheckList()->Item(Variant(1))->EmployeeID(), QStringLiteral("E01"));
    ASSERT_EQ(m.TimeCardHeaderList()->Count(), 1);
    const auto card = m.TimeCardHeaderList()->Item(Variant(1));
    EXPECT_EQ(card->NIP(), QStringLiteral("E01"));
    EXPECT_TRUE(card->IsNew());
    EXPECT_FALSE(card->IsDirty());
    // Cards are keyed by their id, not by TCID or NIP.
    EXPECT_TRUE(m.TimeCardHeaderList()->Item(Variant(":" + QString::number(card->id()))));
    ASSERT_EQ(m.RiwayatJabatanList()->Count(), 1);
    EXPECT_EQ(m.RiwayatJabatanList()->Item(Variant(1))->NoJabatan(), QStringLiteral("J-E01"));

    // Without children, and for a missing key, the lists are new and empty.
    const auto before = m.PayCheckList();
    // A load puts new list objects in place instead of emptying the old ones. Code that kept a
    // list from before the load still holds the old object and must fetch it again.
    ASSERT_TRUE(m.Load(Variant("E011"), false));
    EXPECT_NE(m.PayCheckList(), before);
    for (const rekamor::ListBase* list : {static_cast<rekamor::ListBase*>(m.EmployeeMasterList().get()),
                                          static_cast<rekamor::ListBase*>(m.PayCheckList().get()),
                                          static_cast<rekamor::ListBase*>(m.TimeCardHeaderList().get()),
                                          static_cast<rekamor::ListBase*>(m.RiwayatJabatanList().get())})
        EXPECT_EQ(list->Count(), 0);
    // A missing key is an ordinary answer: false and no box. The record is cleared all the same,
    // so the employee loaded before is gone from it.
    EXPECT_FALSE(m.Load(Variant("E99"), true));
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(m.NIP(), QString());
    EXPECT_EQ(m.EmployeeMasterList()->Count() + m.PayCheckList()->Count() + m.TimeCardHeaderList()->Count()
                  + m.RiwayatJabatanList()->Count(),
              0);
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(EmployeeMasterTest, ChildListsAreReachedByNameAndNeverSetToNoList)
{
    auto m = std::make_shared<EmployeeMaster>();
    const Variant obj(std::static_pointer_cast<automation::Dispatch>(m));
    const Variant list = automation::GetProperty(obj, QStringLiteral("PayCheckList"));
    // The property hands out the record's own list, not a copy.
    EXPECT_EQ(list.toObject(), std::static_pointer_cast<automation::Dispatch>(m->PayCheckList()));

    auto mine = std::make_shared<::RiwayatJabatanList>();
    automation::SetProperty(obj, QStringLiteral("RiwayatJabatanList"), Variant(std::static_pointer_cast<automation::Dispatch>(mine)));
    EXPECT_EQ(m->RiwayatJabatanList(), mine);
    // Replacing a child list does not count as a change of the record.
    EXPECT_FALSE(m->IsDirty());
    ExpectVbError(variant::ErrTypeMismatch, [&] { automation::SetProperty(obj, QStringLiteral("TimeCardHeaderList"), list); });
    // Error 91 is Visual Basic's error for an object variable that is not set. The list held
    // before stays in place, so readers can rely on there being one.
    ExpectVbError(91, [&] { m->SetEmployeeMasterList(nullptr); });
    EXPECT_TRUE(m->EmployeeMasterList());
}

TEST_F(EmployeeMasterTest, LoadListLoadsOnlyTheOwnRowAsChildren)
{
    AddEmployee("E01", Variant("Budi"));
    AddEmployee("E02", Variant::null());
    // With no condition this clears both columns in both rows. The list must turn the NULLs into
    // date zero and amount zero.
    Exec("UPDATE Employee SET TglLahir = NULL, GP = NULL");
    AddRecordsOf("E01");

    EmployeeMaster m;
    // The caller's text is put into the statement, where the employee table goes by the alias a.
    auto list = m.LoadList(QStringLiteral("ORDER BY a.NIP"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 2);
    const auto e02 = list->Item(Variant(":E02"));
    ASSERT_TRUE(e02);
    EXPECT_FALSE(e02->IsNew());
    EXPECT_EQ(e02->Nama(), QString());
    EXPECT_EQ(e02->TglLahir(), variant::Date(0));
    EXPECT_EQ(e02->GP(), 0.0);
    EXPECT_EQ(list->Item(Variant(1))->EmployeeMasterList()->Count(), 0);

    list = m.LoadList(QStringLiteral("WHERE a.NIP = 'E01'"), true);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 1);
    const auto e01 = list->Item(Variant(1));
    // With children, each listed record gets only its own row. The pay checks, cards and history
    // hang one level deeper, on that own row, while the lists of the record itself stay empty,
    // unlike after Load.
    EXPECT_EQ(e01->EmployeeMasterList()->Count(), 1);
    EXPECT_EQ(e01->EmployeeMasterList()->Item(Variant(1))->PayCheckList()->Count(), 1);
    EXPECT_EQ(e01->PayCheckList()->Count(), 0);
    EXPECT_EQ(e01->TimeCardHeaderList()->Count(), 0);
    EXPECT_EQ(e01->RiwayatJabatanList()->Count(), 0);

    list = m.LoadList(QStringLiteral("WHERE a.NIP = 'none'"));
    // No match gives an empty list, whereas a statement that fails gives no list at all and a box.
    // Callers must tell the two apart.
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(m_boxes.Count(), 0);
    EXPECT_FALSE(m.LoadList(QStringLiteral("WHERE a.NoColumn = 1")));
    ExpectErrorBox("EmployeeMaster", "LoadList");
}

TEST_F(EmployeeMasterTest, SaveWritesTheRowAndTheChangedOwnRowsButNeverTheOtherLists)
{
    AddEmployee("E01", Variant("Budi"));
    AddRecordsOf("E01");

    // A new record that was never changed writes nothing but reads as saved.
    EmployeeMaster fresh;
    int saved = 0;
    fresh.OnRecordSaved().Connect([&](rekamor::BusinessBase&) { ++saved; });
    // Save answers true and raises the saved event even though there was nothing to write. The one
    // row counted below is E01 from the setup.
    EXPECT_TRUE(fresh.Save());
    EXPECT_EQ(saved, 1);
    EXPECT_FALSE(fresh.IsNew());
    EXPECT_EQ(Count("Employee"), 1);

    // A key typed over is refused in words, nothing written, the record as typed; typed
    // again as stored (in another case, with blanks) it is the employee's own and the save goes.
    EmployeeMaster m;
    ASSERT_TRUE(m.Load(Variant("E01"), true));
    m.SetNIP("X99");
    m.SetNama("Budi Santoso");
    EXPECT_FALSE(m.Save());
    ExpectRefusal("NIP E01 tidak bisa diubah. Buat karyawan baru dengan NIP X99.");
    // The refusal does not put the old values back, so the user can correct the NIP without typing
    // the rest again.
    EXPECT_EQ(m.NIP(), QStringLiteral("X99"));
    EXPECT_EQ(m.Nama(), QStringLiteral("Budi Santoso"));
    EXPECT_EQ(NamaOf("E01"), QStringLiteral("Budi"));
    EXPECT_EQ(Count("Employee"), 1);
    m_boxes.ClearCalls();
    m.SetNIP(" e01");
    // These three edits are there to be ignored: the setup left the columns NULL, and they must
    // still be NULL after the save.
    m.PayCheckList()->Item(Variant(1))->SetDept("CHANGED");
    m.RiwayatJabatanList()->Item(Variant(1))->SetJenis("CHANGED");
    m.TimeCardHeaderList()->Item(Variant(1))->SetStatus("CHANGED");
    ASSERT_TRUE(m.Save());
    // After the save the key reads as it is stored, not as it was typed.
    EXPECT_EQ(m.NIP(), QStringLiteral("E01"));
    // The own row still carries the name Budi. Being unchanged it is not written; otherwise it
    // would put the old name back over the new one.
    EXPECT_EQ(NamaOf("E01"), QStringLiteral("Budi Santoso"));
    EXPECT_EQ(Count("Employee"), 1);
    EXPECT_TRUE(Value("select Dept from Paycheck").isNull());
    EXPECT_TRUE(Value("select Jenis from RiwayatJabatan").isNull());
    EXPECT_TRUE(Value("select Status from TimeCardHeader").isNull());

    // An unchanged master writes its changed own row, which takes the master's NIP.
    ASSERT_TRUE(m.Load(Variant("E01"), true));
    const auto own = m.EmployeeMasterList()->Item(Variant(1));
    own->SetNama("Dari daftar");
    // Unlike on the master, a NIP typed over here is not refused: the save replaces Y01 with the
    // master's E01 before the row is written.
    own->SetNIP("Y01");
    ASSERT_TRUE(m.Save());
    EXPECT_EQ(own->NIP(), QStringLiteral("E01"));
    EXPECT_FALSE(own->IsDirty());
    EXPECT_FALSE(own->IsNew());
    EXPECT_EQ(NamaOf("E01"), QStringLiteral("Dari daftar"));
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(EmployeeMasterTest, DeleteMarksTheOwnRowsAndSaveDeletesThem)
{
    AddEmployee("E01", Variant("Budi"));
    AddRecordsOf("E01");
    EmployeeMaster m;
    ASSERT_TRUE(m.Load(Variant("E01"), true));
    m.Delete();
    EXPECT_TRUE(m.IsDeleted());
    // The mark is passed down to the own rows at once; the tables are untouched until Save.
    EXPECT_TRUE(m.EmployeeMasterList()->Item(Variant(1))->IsDeleted());

    // The copy of a deleted record is deleted with its own rows.
    const auto copy = m.Copy();
    EXPECT_TRUE(copy->IsDeleted());
    ASSERT_EQ(copy->EmployeeMasterList()->Count(), 1);
    EXPECT_TRUE(copy->EmployeeMasterList()->Item(Variant(":E01"))->IsDeleted());

    // His pay check and card hold him: nothing goes, and the record stays marked.
    EXPECT_FALSE(m.Save());
    // Said in the record's words, without the error frame.
    ExpectRefusal(QStringLiteral("Karyawan E01 tidak dapat dihapus: masih ada 1 kartu absen (T20240101E01) pada hari "
                                 "yang belum dibayar (belum ada slip gajinya). Buat slip gajinya dulu (Generate Slip "
                                 "Gaji), atau hapus kartu dan rencana shift itu bila salah, lalu hapus karyawan ini. "
                                 "Slip gaji dan kartu absen hari yang sudah dibayar tetap disimpan."));
    EXPECT_EQ(Count("Employee"), 1);
    EXPECT_TRUE(m.IsDeleted());
    // The own row leaves the list only when the delete succeeds, so after a refusal the same
    // record can be saved again.
    EXPECT_EQ(m.EmployeeMasterList()->Count(), 1);

    // Without them he goes, with his position history.
    Exec("DELETE FROM Paycheck");
    Exec("DELETE FROM TimeCardHeader");
    // The mark from the first Delete still stands, so no second call is needed.
    ASSERT_TRUE(m.Save());
    EXPECT_EQ(Count("Employee"), 0);
    EXPECT_EQ(m.EmployeeMasterList()->Count(), 0);
    EXPECT_TRUE(m.IsDeleted());
    EXPECT_EQ(Count("RiwayatJabatan"), 0);
    // This is the box of the refusal above; the successful delete adds none.
    EXPECT_EQ(m_boxes.Count(), 1);
}

TEST_F(EmployeeMasterTest, AFailingOwnRowRollsTheSaveBackAndIsWrittenAgainNextTime)
{
    AddEmployee("E01", Variant("Budi"));
    EmployeeMaster m;
    ASSERT_TRUE(m.Load(Variant("E01"), true));
    m.SetNama("Changed");
    // A second, new item of the same employee: inserting it again breaks the key.
    auto extra = std::make_shared<EmployeeMaster>();
    extra->SetNama("Again");
    ASSERT_TRUE(m.EmployeeMasterList()->AddExisting(extra));
    const auto own = m.EmployeeMasterList()->Item(Variant(1));
    own->SetNama("Own");

    EXPECT_FALSE(m.Save());
    ExpectRefusal("NIP E01 sudah ada.");
    EXPECT_EQ(m_boxes.Count(), 1);
    // Neither Changed from the master nor Own from its first item may remain: the master and its
    // items are saved as one unit.
    EXPECT_EQ(NamaOf("E01"), QStringLiteral("Budi"));
    EXPECT_TRUE(m.IsDirty());
    // The items are as they were before the save, so a second save writes them again.
    EXPECT_TRUE(own->IsDirty());
    EXPECT_TRUE(own->IsNew());
    EXPECT_EQ(m.EmployeeMasterList()->Count(), 2);

    // Position 2 is the extra item, added after the loaded one.
    m.EmployeeMasterList()->Remove(Variant(2));
    ASSERT_TRUE(m.Save());
    // Master and own row both write the name of the same employee. The own row is written after
    // the master, so Own wins over Changed.
    EXPECT_EQ(NamaOf("E01"), QStringLiteral("Own"));
    EXPECT_FALSE(m.IsDirty());
}

TEST_F(EmployeeMasterTest, CopyMeCopiesTheOwnRowsButNotTheOtherLists)
{
    AddEmployee("E01", Variant("Budi"));
    AddRecordsOf("E01");
    EmployeeMaster m;
    ASSERT_TRUE(m.Load(Variant("E01"), true));
    m.SetNama("Edited");
    const auto copy = m.Copy();
    // The copy takes the values in memory, including an edit not yet saved, and is itself marked
    // as changed.
    EXPECT_EQ(copy->Nama(), QStringLiteral("Edited"));
    EXPECT_TRUE(copy->IsDirty());
    EXPECT_FALSE(copy->IsNew());
    ASSERT_EQ(copy->EmployeeMasterList()->Count(), 1);
    const auto child = copy->EmployeeMasterList()->Item(Variant(":E01"));
    ASSERT_TRUE(child);
    // A separate object, so editing the copy's own row leaves the original's alone.
    EXPECT_NE(child, m.EmployeeMasterList()->Item(Variant(1)));
    EXPECT_EQ(copy->PayCheckList()->Count(), 0);
    EXPECT_EQ(copy->TimeCardHeaderList()->Count(), 0);
    EXPECT_EQ(copy->RiwayatJabatanList()->Count(), 0);

    // The copy saves into the row it came from, and refuses a NIP typed over as the record does.
    copy->SetNIP("Z");
    EXPECT_FALSE(copy->Save());
    ExpectRefusal("NIP E01 tidak bisa diubah. Buat karyawan baru dengan NIP Z.");
    EXPECT_EQ(NamaOf("E01"), QStringLiteral("Budi"));
    copy->SetNIP("E01");
    ASSERT_TRUE(copy->Save());
    EXPECT_EQ(NamaOf("E01"), QStringLiteral("Edited"));
}

TEST_F(EmployeeMasterTest, LookupTextsJoinOneColumnOfEveryRow)
{
    EmployeeMaster m;
    struct Case {
        const char* property;
        // A pointer to the member function, so that one loop can call each reader directly and
        // then compare it with the property of the same name.
        QString (EmployeeMaster::*read)();
        const char* insert;
        QString expected;
    };
    const Case cases[] = {
        {"LoadListagama", &EmployeeMaster::LoadListagama, "INSERT INTO agama (AgamaDes) VALUES ('Islam'), ('Hindu')", "Islam|Hindu|"},
        {"LoadListJenisKelamin", &EmployeeMaster::LoadListJenisKelamin, "INSERT INTO JenisKelamin (Kode) VALUES ('L')", "L|"},
        {"LoadListDepartments", &EmployeeMaster::LoadListDepartments,
         "INSERT INTO Departments (DeptCode) VALUES ('HRD'), ('FIN')", "HRD|FIN|"},
        {"LoadListDivision", &EmployeeMaster::LoadListDivision, "INSERT INTO Division (DivKode) VALUES ('A|B')", "A|B|"},
        {"LoadListPosition", &EmployeeMaster::LoadListPosition, "INSERT INTO Position (PositionKode) VALUES ('MGR')", "MGR|"},
        {"LoadListEmployee", &EmployeeMaster::LoadListEmployee,
         "INSERT INTO Employee (NIP, Nama) VALUES ('E01', 'Budi'), ('E02', NULL)", "E01/Budi|E02/|"},
    };
    const Variant obj(std::static_pointer_cast<automation::Dispatch>(std::make_shared<EmployeeMaster>()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        // The table name is the third word of the insert statement: section counts from 0, so 2
        // picks agama out of INSERT INTO agama. Emptying the table first shows that no rows give
        // an empty text, with no lone bar.
        Exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(c.insert).section(' ', 2, 2)));
        EXPECT_EQ((m.*c.read)(), QString());
        Exec(QString::fromLatin1(c.insert));
        EXPECT_EQ((m.*c.read)(), c.expected);
        EXPECT_EQ(automation::GetProperty(obj, QString::fromLatin1(c.property)).toString(), c.expected);
    }
    // Reading the lookup texts must not touch the record they are called on.
    EXPECT_FALSE(m.IsDirty());
    EXPECT_TRUE(m.IsNew());
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(EmployeeMasterTest, ALookupTextOfATableThatCannotBeReadFailsAfterTheTablesBox)
{
    Exec("DROP TABLE Departments");
    EmployeeMaster m;
    // The table's own list shows its box and yields no list; using that missing list then raises
    // error 91. A caller must expect both the box and the error.
    ExpectVbError(91, [&] { m.LoadListDepartments(); });
    EXPECT_EQ(m_boxes.Count(), 1);
    ExpectErrorBox("Departments", "LoadList");
}

TEST_F(EmployeeMasterTest, LoadRelatedJoinsTheCallersClause)
{
    AddEmployee("E01", Variant("Budi"), "hrd");
    AddRecordsOf("E01");
    EmployeeMaster m;
    const auto list = m.EmployeeMasterList();
    struct Case {
        QString nip, clause;
        bool result;
        int count;
    };
    // A clause may start with where, with AND or with neither, and is joined to the condition on
    // the NIP in each form. The last case has a blank before where and fails.
    const Case cases[] = {
        {"E01", "", true, 1},
        {"E01", "where a.Dept = 'hrd'", true, 1},   // made upper case: the text compare ignores case
        {"E01", "AND a.Dept = 'FIN'", true, 0},
        {"E01", "a.Dept = 'hrd'", true, 1},
        {"E99", "", true, 0},
        {"E0'1", "", true, 0},   // a quote is part of the number, not of the statement
        {"E01", " where a.Dept = 'hrd'", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.nip + " / " + c.clause).toStdString());
        // Filled before each case, so a count of 0 proves that the call emptied the list, also
        // when it failed.
        ASSERT_TRUE(list->LoadRelated("E01"));
        EXPECT_EQ(list->LoadRelated(c.nip, c.clause), c.result);
        EXPECT_EQ(list->Count(), c.count);
        if (c.count == 1) {
            const auto item = list->Item(Variant(":E01"));
            ASSERT_TRUE(item);
            EXPECT_TRUE(item->IsNew());
            EXPECT_FALSE(item->IsDirty());
            // Related rows come with their own lists already filled, here the one card of E01.
            EXPECT_EQ(item->TimeCardHeaderList()->Count(), 1);
        }
    }
    ExpectErrorBox("EmployeeMasterList", "GetMultiRecords");
    // One box for the whole table: only the clause with the leading blank failed, and the NIP with
    // the quote did not.
    EXPECT_EQ(m_boxes.Count(), 1);

    // DeleteAll marks, and nothing leaves the list.
    ASSERT_TRUE(list->LoadRelated("E01"));
    list->DeleteAll();
    ASSERT_EQ(list->Count(), 1);
    EXPECT_TRUE(list->Item(Variant(1))->IsDeleted());
    // The deletion mark also makes the item read as changed.
    EXPECT_TRUE(list->Item(Variant(1))->IsDirty());
}
