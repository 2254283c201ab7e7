/*
 * Describes table user_job, keyed by UserID, and registers the class with the rekamor layer.
 */
#include "user_job.h"

const rekamor::TableDef& user_job::Definition()
{
    static const rekamor::TableDef def = rekamor::TableDef("user_job", "user_job", "UserID", rekamor::KeyKind::K1)
        .Text("GroupID").Long("id").FilledByDatabase().Text("UserID");
    return def;
}

REKAMOR_REGISTER(user_job);
