#pragma once
// Module Global of the desktop program: start-up (Main), the three objects that live for
// the whole run, the small procedures the screens, the painted controls and the long runs
// share, and the two error reporters.

#include "Connect.h"
#include "Globals.h"
#include "variant/variant.h"

#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

class CProgBar32;
class QColor;
class QDate;
class QPainter;
class QRect;
class QWidget;
class cToolbar;
class frmMain;

// The main window, the library's connection object and the toolbar router: set once by
// Main and kept until the process ends.
extern frmMain* gMainForm;
extern std::shared_ptr<rekamor::Connect> gConnect;
extern cToolbar* gToolbar;

// The start-up procedure: splash, connection, main window, toolbar router.
void Main();

// The program folder, where Main finds DATA.mdb: the executable's folder, unless a test
// has put the program somewhere else (an empty folder returns to the executable's).
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// The connection string Main hands to Connect: DATA.mdb in the given program folder.
QString ProgramConnectionString(const QString& programFolder);

// Hands the editable grid its ways to the main window: the status-bar progress bar, the
// status text and the error box. Done when the main window is made.
void WireGridToShell();

// The number and text of an error caught as an exception (a runtime or data-layer error
// keeps its own; any other failure is reported as 440 with its text).
struct CaughtError {
    int32_t number = 0;
    QString description;
    bool fromProvider = false;   // raised by the data layer
};
CaughtError ErrorOf(std::exception_ptr error);

// The number of days of the date's month (February by the Gregorian leap-year rule).
int DaysInMonth(const QDate& date);
int DaysInMonth(const variant::Variant& date);

// The edge of a window: -1 none, 0 a thin static edge, 1 a sunken client edge; any
// other style changes nothing. Edges already set stay set (0 and 1 add to each other).
void SetBorderStyle(QWidget* hWnd, int Style);
inline constexpr int32_t WS_EX_STATICEDGE = 0x20000;
inline constexpr int32_t WS_EX_CLIENTEDGE = 0x200;
// The edge bits a window carries after SetBorderStyle.
int32_t BorderStyleBits(const QWidget* hWnd);

// Colours are red + 256 * green + 65536 * blue, or with the top bit set a system colour
// whose index is the low byte (0x80000008 window text, 0x80000005 window background ...).
// TranslateColor answers the plain colour, or -1 for a value that is not a colour.
int32_t TranslateColor(uint32_t OLEColor, int32_t hPal = 0);
// The same as a QColor (an invalid QColor for -1).
QColor OleColorToQColor(uint32_t OLEColor);

// A new GUID as 32 upper-case hexadecimal digits. When the system gives none, a text of
// the same form that is still unique within the run (screens register under it).
QString CreateGUID();
// Where CreateGUID takes its GUIDs (tests put a failing source here; empty: the system).
void SetGuidSource(std::function<QString()> source);

// Shows the find dialog modally; the text typed after OK, else the empty text.
QString GetFindText();

// Whether a loaded window (a top-level window or a child window of the main window)
// carries that name.
bool IsFormLoaded(const QString& formName);
bool IsFormLoaded(const QWidget* form);

// Fills x, y, cx, cy (a negative cx or cy fills to the left of x or above y).
void FillSolidRect(QPainter* hDC, int x, int y, int cx, int cy, uint32_t clr);
// A one-pixel frame just inside the rectangle: top and left edges in clrTopLeft, right
// and bottom edges in clrBottomRight.
void Draw3DRect(QPainter* hDC, const QRect& rc, uint32_t clrTopLeft, uint32_t clrBottomRight);

// Makes the bar inside panel 1 of the main window's status bar, from its 100th pixel on.
void ShowStatusProgress(CProgBar32& bar);

// The general error box: critical, titled with the program's title.
void ReportError(int32_t ErrNumber, const QString& ErrDescription, const QString& ProcName,
                 const QString& ModuleName);
// The database error box: call it from a catch handler. It does nothing outside one.
// It lists the shared connection's provider errors when they belong to the failure being
// handled, else that failure itself, then "Module: " and the source.
void ReportDatabaseError(const QString& Source);

// The library's own copies serve the program too.
using rekamor::IfNull;
using rekamor::StripSpecialChars;
