#pragma once
// What the benchmark programs share: the schema they build their database from and a
// fresh DATA.mdb in a temporary folder.

#include "ado/createdb.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>

namespace bench {

// db/schema.sql of this source tree, or the file SALVORA_SCHEMA names.
inline QString SchemaPath()
{
    const QByteArray env = qgetenv("SALVORA_SCHEMA");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("../db/schema.sql"));
}

// The path of a new DATA.mdb in `dir` built from the schema; an empty text after printing
// `what` and the reason when it cannot be built.
inline QString FreshDatabase(const QTemporaryDir& dir, const char* what)
{
    const QString path = dir.filePath(QStringLiteral("DATA.mdb"));
    QString error;
    if (ado::CreateDatabaseFile(SchemaPath(), path, &error) != ado::CreateResult::Created) {
        std::fprintf(stderr, "%s: %s\n", what, qPrintable(error));
        return QString();
    }
    return path;
}

} // namespace bench
