#include "ado/createdb.h"
#include "ado/datafile.h"

#include <QDir>
#include <cstdio>

// mkdatabase SCHEMA DB: creates DB from SCHEMA when DB is absent or empty (0 bytes, or a
// database without tables); a file that holds anything is left as it is. A kept file the
// programs will refuse (an empty file whose -wal holds data, one that is no database or is
// cut short) is named with the programs' message, so that nobody replaces it by hand.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkdatabase SCHEMA.sql DATA.mdb\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[2]);
    QString error;
    switch (ado::CreateDatabaseFile(QString::fromLocal8Bit(argv[1]), path, &error)) {
    case ado::CreateResult::Created:
        std::printf("created %s\n", argv[2]);
        return 0;
    case ado::CreateResult::AlreadyThere:
        if (const auto refused = ado::CheckFileBeforeOpen(path, QDir::toNativeSeparators(path)))
            std::fprintf(stderr, "mkdatabase: kept %s as it is: %s\n", argv[2], qPrintable(refused->description));
        return 0;
    case ado::CreateResult::Failed:
        break;
    }
    std::fprintf(stderr, "mkdatabase: %s\n", qPrintable(error));
    return 1;
}
