#pragma once
// Connect: the creatable class through which a client opens, borrows and closes the
// library's one shared connection. Creating one replaces the shared connection with a
// new, unopened one; its end closes and drops it. Errors show the library's box with
// module "DOConnect".

#include "automation/dispatch.h"

#include <QString>
#include <memory>

namespace ado { class Connection; }

namespace rekamor {

// The class is known to clients as "Connect" (CreateObject("Rekamor.Connect")); in C++
// it is DOConnect, the name its error boxes carry, since a C++ class cannot have a member
// function of its own name. rekamor::Connect names the same class.
class DOConnect : public automation::Dispatch {
public:
    DOConnect();
    ~DOConnect() override;
    DOConnect(const DOConnect&) = delete;
    DOConnect& operator=(const DOConnect&) = delete;

    QString ClassName() const override { return QStringLiteral("Connect"); }

    // The shared connection itself (a new, unopened one when there is none); what the
    // caller does on it affects every class of the library.
    std::shared_ptr<ado::Connection> ConnnectionObject() const;
    // Replaces the shared connection with the given one; no object leaves a new, unopened
    // connection to the next reader.
    void SetConnnectionObject(std::shared_ptr<ado::Connection> connection);
    bool IsConnected() const;
    QString DefaultConnectionString() const { return m_defaultConnectionString; }
    void SetDefaultConnectionString(const QString& value) { m_defaultConnectionString = value; }

    // Opens the shared connection with m_ConnectString, or DefaultConnectionString when
    // it is empty; false after the error box.
    bool Connect(const QString& m_ConnectString = QString(), int CursorLocation = 2);
    bool Disconnect();

    // The development default: Jet options around a DATA.mdb beside the library's sources.
    static QString BuiltInConnectionString();

protected:
    const automation::Members& DispatchMembers() const override;

private:
    QString m_defaultConnectionString;
};

using Connect = DOConnect;

} // namespace rekamor
