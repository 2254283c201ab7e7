#pragma once
// Module Globals: the state every class of the library shares and the free procedures
// they all call. The variables exist once per thread that uses the library.

#include "variant/variant.h"

#include <QString>
#include <functional>
#include <cstdint>
#include <memory>

namespace ado { class Connection; }

namespace rekamor {

using variant::Variant;

// The connection on which every class runs its SQL. Reading it while it holds no
// object first stores a new, unopened connection in it.
std::shared_ptr<ado::Connection>& SharedConnection();
// Replaces the shared connection as a whole (Connect does this).
void SetSharedConnection(std::shared_ptr<ado::Connection> connection);
// Empties the variable without creating anything; with it gone, no one is connected.
void ResetSharedConnection();
// Whether the variable holds an object (no object is created by asking).
bool HasSharedConnection();

// The error the last error handler of the library caught.
int32_t& LastErrNumber();
QString& LastErrDescription();
// Set by a successful Connect.Connect, cleared by Connect.Disconnect.
bool& ConnectedFlag();

// The value of the first column of the first row of strSQL, or Empty when there is no
// row. Errors reach the caller (ado's error as variant::VbError).
Variant GetSQLValue(const QString& strSQL);
// The same with the statement's ? markers bound to `params`.
Variant GetSQLValue(const QString& strSQL, const std::vector<Variant>& params);

// vntDefault when vntValue is Null, else vntValue.
Variant IfNull(const Variant& vntValue, const Variant& vntDefault);

// The library's error box: critical, OK only, no caption of its own.
void ShowError(int32_t ErrNumber, const QString& ErrDescription, const QString& ModuleName, const QString& FunctionName);
// The required-fields box for the text of a BrokenRules collection.
void ShowRequiredFields(const QString& strFields);
// Records an error in LastErrNumber / LastErrDescription and shows it with ShowError:
// the pattern every error handler of the library follows.
void ReportError(int32_t number, const QString& description, const QString& moduleName, const QString& functionName);

// A record's save rule broken (a period whose code another period carries, a leave that
// ends before it starts): the error number of the refusal that a record's PrepareSave
// raises with RefuseSave. Save rolls back what it began, then shows the text with
// ShowRefusal, not as an error.
constexpr int32_t ErrSaveRefused = -2147221504 + 1030;   // vbObjectError + 1030
// Raises the refusal: `why` says what is wrong and what to mend, in the system's words;
// `field`, when given, is the field to mend (a screen puts the focus there).
[[noreturn]] void RefuseSave(const QString& why, const QString& field = QString());
class BusinessBase;
// For the PrepareSave of a stored record whose key a clerk may type over (an employee's NIP,
// a shift's code): the key the record read is the row's, and its children's, so one typed
// over is refused in words naming both, nothing written and the record left as typed ("NIP
// H05 tidak bisa diubah. Buat karyawan baru dengan NIP H95."; `key` names the key as the
// clerk reads it, `kind` what he makes under the other key instead). A key typed as the one
// read (blanks around it, its case) is that one, and the record holds it as read. Nothing
// for a new record or a delete.
void RefuseKeyTypedOver(BusinessBase& record, const QString& key, const QString& kind);
// The field named by the last refusal raised on this thread.
QString& LastRefusedField();
// The refusal box: the text alone, an exclamation, OK only; recorded in LastErrNumber /
// LastErrDescription and held back like the error box.
void ShowRefusal(const QString& why);

// What a save that is kept must tell the user once it is over (a card saved after the pay
// check of its period was made): gathered while the save runs, each text once, shown in one
// box when the outermost save has committed (ShowToldAfterSave), dropped when it rolls back
// (DropToldAfterSave). While boxes are held (ErrorBoxesHeld) they wait for the caller, who
// takes them with TakeToldAfterSave once its own transaction is over.
void TellAfterSave(const QString& text);
// What was done before a save's transaction and stands whatever becomes of the save (the
// file's triggers mended before it): told first with what the save tells when it is kept,
// and after the refusal or error when it is not. A rollback (DropToldAfterSave) keeps it.
void TellDoneBeforeSave(const QString& text);
// Work a save leaves for after its transaction (the pricing of the days it queued): run once
// the outermost save has committed and no transaction is open, before what it tells is shown
// or taken (the text it gives back is told with it); dropped when the save rolls back.
void WorkAfterSave(std::function<QString()> work);
void ShowToldAfterSave();
void DropToldAfterSave();
QString TakeToldAfterSave();
// While one lives on a thread, what the saves there tell waits (ShowToldAfterSave shows
// nothing); when the last goes, what they told is shown in one box: one save of a list of
// records tells one box, however many of its records tell something.
class ToldInOneBox {
public:
    ToldInOneBox();
    ~ToldInOneBox();
    ToldInOneBox(const ToldInOneBox&) = delete;
    ToldInOneBox& operator=(const ToldInOneBox&) = delete;
};

// While one lives on a thread, the library's boxes (ShowError, ShowRequiredFields) stay
// unshown there and the error is only recorded in LastErrNumber / LastErrDescription: for
// a caller that tells the user of a failure in one message of its own.
class ErrorBoxesHeld {
public:
    ErrorBoxesHeld();
    ~ErrorBoxesHeld();
    ErrorBoxesHeld(const ErrorBoxesHeld&) = delete;
    ErrorBoxesHeld& operator=(const ErrorBoxesHeld&) = delete;
};

// The field-name normaliser: field names pass through unchanged. Null or an object
// raises the conversion error, as for any text conversion.
QString StripSpecialChars(const Variant& vntName);

} // namespace rekamor
