#pragma once
// What the benchmark programs share: the schema they build their database from and a
// fresh DATA.mdb in a temporary folder.

#include "ado/createdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

// db/schema.sql of this source tree, or the file SALVORA_SCHEMA names.
inline QString SchemaPath()
{
    const QByteArray env = qgetenv("SALVORA_SCHEMA");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStringLiteral(SALVORA_SOURCE_DIR "/db/schema.sql");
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

// Prints the machine's load (/proc/loadavg: the run queue over 1, 5 and 15 minutes): the machine may
// be shared, and a figure is read against what else ran meanwhile.
inline void PrintLoad()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    const QByteArray load = f.open(QIODevice::ReadOnly) ? f.readLine().trimmed() : QByteArray("unknown");
    std::printf("machine load (1, 5, 15 min, /proc/loadavg): %s, %d processors\n", load.constData(),
                QThread::idealThreadCount());
    std::fflush(stdout);
}

// The size of a site a benchmark makes: "[employees] [--years Y] [--rounds N]".
struct SiteArguments {
    int employees = 1000;
    int years = 1;
    int rounds = 3;
};
inline SiteArguments ParseSiteArguments(int argc, char** argv, SiteArguments site)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            site.rounds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--years") == 0 && i + 1 < argc)
            site.years = std::max(1, std::atoi(argv[++i]));
        else
            site.employees = std::max(1, std::atoi(argv[i]));
    }
    return site;
}

} // namespace bench
