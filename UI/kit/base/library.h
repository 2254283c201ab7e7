#pragma once
// The record library's own helpers serve the program too: IfNull, and StripSpecialChars,
// which turns a field name into the name of the control that shows the field.

#include "Globals.h"

using rekamor::IfNull;
using rekamor::StripSpecialChars;
