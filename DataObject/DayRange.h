#pragma once
// The save rule of the records that cover days from DateStart to DateEnd (a leave, a
// holiday): the end may not be a day before the start. Dates compare by their day, the
// time of day they carry does not count; an end with no date is before any start.
//
//   void Leaves::PrepareSave()
//   {
//       if (!IsDeleted())
//           RefuseEndBeforeStart(DateStart(), DateEnd());   // raises the refusal, DateEnd to mend
//   }

#include "variant/variant.h"

// True when `end` is a day before `start`.
bool EndsBefore(const variant::Date& start, const variant::Date& end);
// Raises the save refusal (rekamor::RefuseSave) when `end` is a day before `start`.
void RefuseEndBeforeStart(const variant::Date& start, const variant::Date& end);
