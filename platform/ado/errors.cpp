/*
 * Gives the errors of ADO's own objects their fixed English texts and throws them. The text
 * depends on the number alone, so no state is kept and no connection is needed. Nothing is added
 * to a connection's `Errors` list here.
 */
#include "errors.h"

namespace ado {

QString AdoErrorText(int number)
{
    switch (number) {
    case ErrNoCurrentRecord:
        return QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record.");
    case ErrNotUpdatable:
        return QStringLiteral("Current Recordset does not support updating. This may be a limitation of the provider, or of the selected locktype.");
    case ErrItemNotFound:
        return QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal.");
    case ErrObjectClosed:
        return QStringLiteral("Operation is not allowed when the object is closed.");
    case ErrObjectOpen:
        return QStringLiteral("Operation is not allowed when the object is open.");
    case ErrProviderNotFound:
        return QStringLiteral("Provider cannot be found. It may not be properly installed.");
    case ErrConnectionUnusable:
        return QStringLiteral("The connection cannot be used to perform this operation. It is either closed or invalid in this context.");
    case ErrInvalidArgument:
        return QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.");
    case ErrIllegalOperation:
        return QStringLiteral("Operation is not allowed in this context.");
    case ErrNoTransaction:
        return QStringLiteral("No transaction is active.");
    // Engine numbers such as ErrNoSuchTable also end here, since their texts are composed with
    // names in fileerrors.cpp. A new number raised through RaiseAdo needs its own case.
    default:
        return QStringLiteral("Unspecified error");
    }
}

void RaiseAdo(int number, const QString& source)
{
    // The entry built this way has nativeError 0 and an empty sqlState, so InProgramWords finds
    // nothing to translate in it.
    throw Error(number, AdoErrorText(number), source);
}

} // namespace ado
