#include "ado/createdb.h"

#include <cstdio>

// mkdatabase SCHEMA DB: creates DB from SCHEMA when DB is absent or empty (0 bytes, or a
// database without tables); a file that holds anything is left as it is.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkdatabase SCHEMA.sql DATA.mdb\n");
        return 2;
    }
    QString error;
    switch (ado::CreateDatabaseFile(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), &error)) {
    case ado::CreateResult::Created:
        std::printf("created %s\n", argv[2]);
        return 0;
    case ado::CreateResult::AlreadyThere:
        return 0;
    case ado::CreateResult::Failed:
        break;
    }
    std::fprintf(stderr, "mkdatabase: %s\n", qPrintable(error));
    return 1;
}
