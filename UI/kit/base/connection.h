#pragma once
// The program's connection to DATA.mdb: the one Connect object of the record library
// that Main makes (the library's shared connection, which screens and commands borrow
// for their own SQL), and the connection string of a program folder's DATA.mdb.

#include "Connect.h"

#include <QString>
#include <memory>

// Set once by Main and kept until the process ends.
extern std::shared_ptr<rekamor::Connect> gConnect;

// The connection string Main hands to Connect: DATA.mdb in the given program folder.
QString ProgramConnectionString(const QString& programFolder);
