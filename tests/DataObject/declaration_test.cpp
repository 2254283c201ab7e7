// Every record class against a fresh DATA.mdb: each field of its declaration names a column
// of its table of a matching type, and each typed property reads the field of its own name
// and type. A slip in any of the three places (schema, declaration, property) fails here.

#include "BusinessObject.h"
#include "ado/storage.h"
#include "automation/factory.h"
#include "testdb.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <gtest/gtest.h>
#include <sqlite3.h>

using rekamor::FieldType;

namespace {

// The test runs two passes joined by a set of table definitions. The first creates each registered
// class, keeps those that are records and compares the fields of each definition with the columns
// SQLite reports for its table. The second walks the declared accessors and compares each with the
// field at its index, skipping definitions the first pass did not collect, so the passes cannot be
// swapped. Mismatches are non-fatal, so one run reports them all.
const char* TypeName(FieldType t)
{
    switch (t) {
    case FieldType::Text: return "Text";
    case FieldType::Integer: return "Integer";
    case FieldType::Long: return "Long";
    case FieldType::Single: return "Single";
    case FieldType::Double: return "Double";
    case FieldType::Currency: return "Currency";
    case FieldType::Date: return "Date";
    case FieldType::Boolean: return "Boolean";
    }
    return "?";
}

// The column types a field of each type may be stored in.
bool Fits(FieldType field, ado::DataTypeEnum column)
{
    switch (field) {
    case FieldType::Text: return column == ado::adVarWChar || column == ado::adLongVarWChar;
    // An Integer field may sit in a wider or narrower whole-number column, but the allowance is
    // not mutual: a Long field over an adSmallInt column is a failure.
    case FieldType::Integer: return column == ado::adSmallInt || column == ado::adUnsignedTinyInt || column == ado::adInteger;
    case FieldType::Long: return column == ado::adInteger;
    case FieldType::Single: return column == ado::adSingle;
    // A Double holds every Single value exactly, so the narrower column is accepted. The reverse,
    // a Single field over a Double column, is refused because it could lose digits.
    case FieldType::Double: return column == ado::adDouble || column == ado::adSingle;
    case FieldType::Currency: return column == ado::adCurrency;
    case FieldType::Date: return column == ado::adDate;
    case FieldType::Boolean: return column == ado::adBoolean;
    }
    return false;
}

// The type is what the ado layer makes of the declared text; the text itself is kept so that a
// failure can show the schema's own wording.
struct Column {
    int position;
    ado::DataTypeEnum type;
    QString declared;
};

// The columns of a table of the file, by name without case.
QMap<QString, Column> ColumnsOf(sqlite3* db, const QString& table)
{
    QMap<QString, Column> columns;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT cid, name, type FROM pragma_table_info(?)", -1, &st, nullptr);
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(st, 1, name.constData(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
        // SQLite owns this text only until the next step or finalize, so it is copied into a
        // QString within the same turn of the loop.
        const char* declared = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        columns.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))).toLower(),
                       {sqlite3_column_int(st, 0), ado::TypeFromDeclared(declared).type, QString::fromUtf8(declared)});
    }
    // An unfinalized statement would make the caller's sqlite3_close fail as busy.
    sqlite3_finalize(st);
    return columns;
}

} // namespace

TEST(Declarations, EveryRecordClassMatchesItsTableAndItsProperties)
{
    TempDatabase db;
    sqlite3* file = nullptr;
    // Without the create flag a missing file fails here instead of becoming an empty database.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(db.path()).constData(), &file, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);

    // Definitions are told apart by address, so Def() here and definition() below must give the
    // same object for a class. Classes sharing one definition are checked once.
    QSet<const rekamor::TableDef*> checked;
    for (const QString& progId : automation::RegisteredClasses()) {
        // A registered class that is not a record casts to null and is passed over.
        auto record = std::dynamic_pointer_cast<rekamor::BusinessBase>(automation::CreateObject(progId));
        if (!record)
            continue;
        const rekamor::TableDef& def = record->Def();
        if (checked.contains(&def))
            continue;
        checked.insert(&def);
        const QMap<QString, Column> columns = ColumnsOf(file, def.TableName());
        EXPECT_FALSE(columns.isEmpty()) << def.ClassName().toStdString() << ": no table " << def.TableName().toStdString();
        for (int i = 0; i < def.FieldCount(); ++i) {
            const rekamor::FieldDef& f = def.FieldAt(i);
            const auto column = columns.find(f.column.toLower());
            if (column == columns.end()) {
                ADD_FAILURE() << def.ClassName().toStdString() << "." << f.name.toStdString() << " (field " << i
                              << "): table " << def.TableName().toStdString() << " has no column " << f.column.toStdString();
                continue;
            }
            EXPECT_TRUE(Fits(f.type, column->type))
                << def.ClassName().toStdString() << "." << f.name.toStdString() << " (field " << i << ") is "
                << TypeName(f.type) << ", but column " << def.TableName().toStdString() << "." << f.column.toStdString()
                << " is " << column->declared.toStdString();
        }
    }
    sqlite3_close(file);
    // A floor on the distinct definitions: with an empty registry the loop above would check
    // nothing and still pass.
    EXPECT_GE(checked.size(), 40);

    int properties = 0;
    for (const rekamor::AccessorDecl& a : rekamor::DeclaredAccessors()) {
        const rekamor::TableDef& def = a.definition();
        const QString where = def.ClassName() + "." + QString::fromLatin1(a.name);
        // (Classes that tests declare for themselves are not registered.)
        if (!checked.contains(&def))
            continue;
        // Indexes start at 0, so with 5 fields an index of 5 is already outside. The check must
        // precede FieldAt.
        if (a.index < 0 || a.index >= def.FieldCount()) {
            ADD_FAILURE() << where.toStdString() << " reads field " << a.index << ", but the declaration has "
                          << def.FieldCount() << " fields";
            continue;
        }
        const rekamor::FieldDef& f = def.FieldAt(a.index);
        // (A property's name may differ in case from its field's: names are found without case.)
        EXPECT_TRUE(f.name.compare(QString::fromLatin1(a.name), Qt::CaseInsensitive) == 0)
            << where.toStdString() << " reads field " << a.index << ", which the declaration names " << f.name.toStdString();
        EXPECT_TRUE(f.type == a.type)
            << where.toStdString() << " is typed " << TypeName(a.type) << ", but the declaration's field " << a.index
            << " is " << TypeName(f.type);
        // Counts the accessors compared, whether or not they matched; the floor below catches a
        // list that came out empty or short.
        ++properties;
    }
    EXPECT_GE(properties, 350);
}
