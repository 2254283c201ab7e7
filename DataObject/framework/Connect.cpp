/*
 * Opens, lends out and closes the one database connection that the library's classes share on a
 * thread. The object itself holds just a default connection string; the connection and the
 * connected flag live in the thread's state behind Globals, so two objects on one thread act on
 * the same connection. Automation clients reach the same methods by name through the member table.
 */
#include "Connect.h"

#include "Globals.h"
#include "ado/connection.h"
#include "automation/factory.h"

#include <QDir>
#include <QFileInfo>

namespace rekamor {

namespace {
const QString Module = QStringLiteral("DOConnect");
}

QString DOConnect::BuiltInConnectionString()
{
    // The path comes from where this source was compiled: DataObject/framework/Connect.cpp gives
    // DataObject/DATA.mdb.
    return ado::JetConnectionString(
        QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral("../DATA.mdb")));
}

DOConnect::DOConnect()
    : m_defaultConnectionString(BuiltInConnectionString())
{
    SetSharedConnection(std::make_shared<ado::Connection>());
}

DOConnect::~DOConnect()
{
    // Asked first because SharedConnection() would create a connection just to close it, even at
    // process exit when the thread's state is already gone.
    if (HasSharedConnection()) {
        try {
            SharedConnection()->Close();
        } catch (const variant::VbError&) {
        }
    }
    // The connection is gone with its object: a later one starts unconnected.
    ResetSharedConnection();
}

std::shared_ptr<ado::Connection> DOConnect::ConnnectionObject() const
{
    return SharedConnection();
}

void DOConnect::SetConnnectionObject(std::shared_ptr<ado::Connection> connection)
{
    // No object empties the variable, so its next reader finds a new, unopened connection.
    SetSharedConnection(std::move(connection));
}

bool DOConnect::IsConnected() const
{
    // Answers from the flag alone; the connection itself is not asked.
    return ConnectedFlag();
}

bool DOConnect::Connect(const QString& m_ConnectString, int CursorLocation)
{
    try {
        auto& connection = SharedConnection();
        connection->setCursorLocation(CursorLocation);
        connection->Open(m_ConnectString.isEmpty() ? m_defaultConnectionString : m_ConnectString, QString(), QString(), -1);
        // Reached only when Open did not throw.
        ConnectedFlag() = true;
        return true;
    } catch (const variant::VbError& e) {
        ReportError(e.number(), e.description(), Module, QStringLiteral("Connect"));
        return false;
    }
}

bool DOConnect::Disconnect()
{
    try {
        SharedConnection()->Close();
    } catch (const variant::VbError&) {
    }
    // A fresh object, so whoever still holds the earlier one no longer shares the library's
    // connection.
    SetSharedConnection(std::make_shared<ado::Connection>());
    ConnectedFlag() = false;
    return true;
}

const automation::Members& DOConnect::DispatchMembers() const
{
    using Args = std::vector<Variant>;
    static const auto members = automation::MemberTable<DOConnect>()
        .Property(QStringLiteral("IsConnected"), [](DOConnect& c) { return Variant(c.IsConnected()); })
        .Property(QStringLiteral("DefaultConnectionString"), [](DOConnect& c) { return Variant(c.DefaultConnectionString()); },
                  [](DOConnect& c, const Variant& v) { c.SetDefaultConnectionString(v.toString()); })
        .Method(QStringLiteral("Connect"), [](DOConnect& c, Args& a) {
            // A client that omits both arguments gets the C++ defaults: the empty string selects
            // the default connection string, and the cursor location is 2.
            return Variant(c.Connect(automation::OptionalArg(a, 0, Variant(QString())).toString(),
                                     automation::OptionalArg(a, 1, Variant(int32_t(2))).toLong()));
        })
        .Method(QStringLiteral("Disconnect"), [](DOConnect& c, Args&) { return Variant(c.Disconnect()); });
    return members;
}

} // namespace rekamor

AUTOMATION_REGISTER_CLASS(rekamor::DOConnect, "Rekamor.Connect");
