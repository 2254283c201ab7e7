#include "Globals.h"

#include "ado/connection.h"
#include "ado/recordset.h"
#include "ui/msgbox.h"

namespace rekamor {

namespace {
// One set per thread that uses the library.
thread_local std::shared_ptr<ado::Connection> t_sharedConnection;
thread_local int32_t t_lastErrNumber = 0;
thread_local QString t_lastErrDescription;
thread_local bool t_connected = false;
} // namespace

std::shared_ptr<ado::Connection>& SharedConnection()
{
    if (!t_sharedConnection)
        t_sharedConnection = std::make_shared<ado::Connection>();
    return t_sharedConnection;
}

void SetSharedConnection(std::shared_ptr<ado::Connection> connection)
{
    t_sharedConnection = std::move(connection);
}

void ResetSharedConnection()
{
    t_sharedConnection.reset();
}

bool HasSharedConnection()
{
    return bool(t_sharedConnection);
}

int32_t& LastErrNumber()
{
    return t_lastErrNumber;
}

QString& LastErrDescription()
{
    return t_lastErrDescription;
}

bool& ConnectedFlag()
{
    return t_connected;
}

Variant GetSQLValue(const QString& strSQL)
{
    ado::Recordset rs;
    rs.Open(strSQL, *SharedConnection(), ado::adOpenKeyset, ado::adLockReadOnly, ado::adCmdUnspecified);
    Variant value;
    if (!rs.Eof())
        value = rs.Fields().Item(0).Value();
    rs.Close();
    return value;
}

Variant IfNull(const Variant& vntValue, const Variant& vntDefault)
{
    return variant::IfNull(vntValue, vntDefault);
}

void ShowError(int32_t ErrNumber, const QString& ErrDescription, const QString& ModuleName, const QString& FunctionName)
{
    const QString text = QStringLiteral("Error Number:") + QString::number(ErrNumber)
        + QStringLiteral("\r\nError Message:") + ErrDescription
        + QStringLiteral("\r\nModule:") + ModuleName
        + QStringLiteral("\r\nFunction:") + FunctionName;
    ui::MsgBox(text, ui::vbCritical | ui::vbOKOnly);
}

void ShowRequiredFields(const QString& strFields)
{
    ui::MsgBox(QStringLiteral("The following fields must be filled With: ") + strFields, ui::vbCritical | ui::vbOKOnly);
}

void ReportError(int32_t number, const QString& description, const QString& moduleName, const QString& functionName)
{
    LastErrNumber() = number;
    LastErrDescription() = description;
    ShowError(number, description, moduleName, functionName);
}

QString StripSpecialChars(const Variant& vntName)
{
    return vntName.toString();
}

} // namespace rekamor
