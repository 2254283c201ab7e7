#pragma once
// The GUID texts under which detail screens register with the toolbar router.

#include <QString>
#include <functional>

// A new GUID as 32 upper-case hexadecimal digits. When the system gives none, a text of
// the same form that is still unique within the run (screens register under it).
QString CreateGUID();
// Where CreateGUID takes its GUIDs (tests put a failing source here; empty: the system).
void SetGuidSource(std::function<QString()> source);
