#pragma once
// The desktop program's two error boxes, and the number and text of a caught failure.

#include <QString>
#include <cstdint>
#include <exception>

// The number and text of an error caught as an exception (a runtime or data-layer error
// keeps its own; any other failure is reported as 440 with its text).
struct CaughtError {
    int32_t number = 0;
    QString description;
    bool fromProvider = false;   // raised by the data layer
    QString programWords;        // the programs' own words for it, when they have any (ado::InProgramWords)
};
CaughtError ErrorOf(std::exception_ptr error);

// The general error box: critical, titled with the program's title.
void ReportError(int32_t ErrNumber, const QString& ErrDescription, const QString& ProcName,
                 const QString& ModuleName);
// The database error box: call it from a catch handler. It does nothing outside one.
// An engine error the user can act on (another program's lock) is told in the programs'
// own words alone. Else it lists the shared connection's provider errors when they belong
// to the failure being handled, else that failure itself, then "Module: " and the source.
void ReportDatabaseError(const QString& Source);
