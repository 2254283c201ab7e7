/*
 * Holds the shared connection, empty until it is set, and builds DATA.mdb's connection string.
 */
#include "kit/base/connection.h"

#include "ado/connection.h"

#include <QDir>

std::shared_ptr<rekamor::Connect> gConnect;

QString ProgramConnectionString(const QString& programFolder)
{
    return ado::JetConnectionString(QDir(programFolder).filePath(QStringLiteral("DATA.mdb")));
}
