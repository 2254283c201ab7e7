#pragma once
// The Jet functions that statements may call, as SQLite functions over the storage
// formats: dates are the 19-character storage text (a Jet date function also takes the
// literal forms and day numbers), true is -1, false is 0.

#include <QStringView>

struct sqlite3;

namespace ado::jet {

struct JetFunction {
    const char* jetName;   // as statements write it, compared without case
    const char* sqlName;   // the SQLite function it becomes
    int minArgs;
    int maxArgs;
};

// The function a statement's name stands for, or null when the dialect does not know it.
const JetFunction* FindJetFunction(QStringView name);

// Registers the jet_* functions on a connection. Returns an SQLite result code.
int RegisterJetFunctions(sqlite3* db);

} // namespace ado::jet
