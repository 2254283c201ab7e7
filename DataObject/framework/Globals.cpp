#include "Globals.h"
#include "FieldWords.h"

#include "BusinessObject.h"

#include "ado/connection.h"
#include "ado/errors.h"
#include "ado/fileerrors.h"
#include "ado/recordset.h"
#include "ui/msgbox.h"

#include <QStringList>
#include <functional>
#include <vector>
#include <utility>

namespace rekamor {

namespace {

// One set per thread that uses the library.
struct ThreadState {
    std::shared_ptr<ado::Connection> sharedConnection;
    int32_t lastErrNumber = 0;
    QString lastErrDescription;
    bool connected = false;
    int boxesHeld = 0;   // ErrorBoxesHeld alive
    int toldHeld = 0;    // ToldInOneBox alive
    QString refusedField;
    std::function<QString(const QString&)> fieldLabel;   // FieldLabels alive
    QStringList done;    // TellDoneBeforeSave, not shown yet
    QStringList told;    // TellAfterSave, not shown yet
    std::vector<std::function<QString()>> after;   // WorkAfterSave, not run yet
};

// The set is reached through a plain pointer, which has no destructor and so stays
// readable to the very end of the thread. When the process exits, the thread's own
// variables end before the objects of static duration: a client's global Connect then
// ends after the set is gone and must find no set rather than a destroyed one.
thread_local ThreadState* t_state = nullptr;
thread_local bool t_stateEnded = false;

// Frees the thread's set when the thread ends and leaves the pointer empty.
struct StateOwner {
    std::unique_ptr<ThreadState> state;
    ~StateOwner()
    {
        t_stateEnded = true;
        t_state = nullptr;
    }
};
thread_local StateOwner t_owner;

ThreadState& State()
{
    if (!t_state) {
        t_state = new ThreadState;
        // After the thread's end (a destructor of static duration asking) the set is
        // left to the process's end.
        if (!t_stateEnded)
            t_owner.state.reset(t_state);
    }
    return *t_state;
}

} // namespace

std::shared_ptr<ado::Connection>& SharedConnection()
{
    std::shared_ptr<ado::Connection>& connection = State().sharedConnection;
    if (!connection)
        connection = std::make_shared<ado::Connection>();
    return connection;
}

void SetSharedConnection(std::shared_ptr<ado::Connection> connection)
{
    State().sharedConnection = std::move(connection);
}

void ResetSharedConnection()
{
    if (t_state) {
        t_state->sharedConnection.reset();
        t_state->connected = false;
    }
}

bool HasSharedConnection()
{
    return t_state && t_state->sharedConnection;
}

int32_t& LastErrNumber()
{
    return State().lastErrNumber;
}

QString& LastErrDescription()
{
    return State().lastErrDescription;
}

bool& ConnectedFlag()
{
    return State().connected;
}

Variant GetSQLValue(const QString& strSQL)
{
    return GetSQLValue(strSQL, {});
}

Variant GetSQLValue(const QString& strSQL, const std::vector<Variant>& params)
{
    ado::Recordset rs;
    rs.Open(strSQL, *SharedConnection(), ado::adOpenKeyset, ado::adLockReadOnly, ado::adCmdUnspecified, params);
    Variant value;
    if (!rs.Eof())
        value = rs.Fields().Item(0).Value();
    rs.Close();
    return value;
}

Variant IfNull(const Variant& vntValue, const Variant& vntDefault)
{
    return variant::IfNull(vntValue, vntDefault);
}

void ShowError(int32_t ErrNumber, const QString& ErrDescription, const QString& ModuleName, const QString& FunctionName)
{
    if (State().boxesHeld > 0)
        return;
    const QString text = QStringLiteral("Error Number:") + QString::number(ErrNumber)
        + QStringLiteral("\r\nError Message:") + ErrDescription
        + QStringLiteral("\r\nModule:") + ModuleName
        + QStringLiteral("\r\nFunction:") + FunctionName;
    ui::MsgBox(text, ui::vbCritical | ui::vbOKOnly);
}

void ShowRequiredFields(const QString& strFields)
{
    const QString text = QStringLiteral("Kolom berikut harus diisi:") + strFields;
    // The first field named is the one to fill first.
    LastRefusedField() = strFields.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).value(0);
    if (State().boxesHeld > 0) {
        LastErrNumber() = 0;
        LastErrDescription() = text;
        return;
    }
    ui::MsgBox(text, ui::vbCritical | ui::vbOKOnly);
}

void ReportError(int32_t number, const QString& description, const QString& moduleName, const QString& functionName)
{
    LastErrNumber() = number;
    LastErrDescription() = description;
    ShowError(number, description, moduleName, functionName);
}

QString& LastRefusedField()
{
    return State().refusedField;
}

QString FieldWords(const QString& field)
{
    const auto& label = State().fieldLabel;
    const QString words = label ? label(field) : QString();
    return words.isEmpty() ? field : words;
}

FieldLabels::FieldLabels(std::function<QString(const QString&)> label)
    : m_previous(std::exchange(State().fieldLabel, std::move(label)))
{
}

FieldLabels::~FieldLabels()
{
    State().fieldLabel = std::move(m_previous);
}

void RefuseSave(const QString& why, const QString& field)
{
    LastRefusedField() = field;
    throw variant::VbError(ErrSaveRefused, why);
}

void RefuseKeyTypedOver(BusinessBase& record, const QString& key, const QString& kind)
{
    if (record.IsDeleted() || !record.HasStoredKey())
        return;
    const QString read = record.OldKey().toString();
    const QString typed = record.KeyValue().toString();
    if (typed == read)
        return;
    const int index = record.Def().KeyIndex();
    if (typed.trimmed().compare(read, Qt::CaseInsensitive) == 0) {
        record.Put(index, record.OldKey());
        return;
    }
    // "NIP" keeps its capitals inside the sentence, "Kode shift" does not.
    QString inside = key;
    if (inside.size() > 1 && inside.at(1).isLower())
        inside[0] = inside.at(0).toLower();
    RefuseSave(QStringLiteral("%1 %2 tidak bisa diubah. Buat %3 baru dengan %4 %5.").arg(key, read, kind, inside, typed),
               record.Def().Key().name);
}

void ShowRefusal(const QString& why)
{
    LastErrNumber() = ErrSaveRefused;
    LastErrDescription() = why;
    if (State().boxesHeld > 0)
        return;
    ui::MsgBox(why, ui::vbExclamation | ui::vbOKOnly);
}

void TellAfterSave(const QString& text)
{
    if (!text.isEmpty() && !State().told.contains(text))
        State().told << text;
}

void TellDoneBeforeSave(const QString& text)
{
    if (!text.isEmpty() && !State().done.contains(text))
        State().done << text;
}

void WorkAfterSave(std::function<QString()> work)
{
    State().after.push_back(std::move(work));
}

namespace {

// The work saves left for after their transaction, run now: what it tells joins theirs. The
// save is kept whatever befalls that work (the file busy past the gate's wait, a disk error):
// it is told in words, the rest of the work still done; days it did not price stay queued
// for the next pricing, which Salvora's start runs, and the payroll of their period waits.
void RunWorkAfterSave()
{
    for (auto after = std::exchange(State().after, {}); auto& work : after) {
        try {
            TellAfterSave(work());
        } catch (const variant::VbError& e) {
            const auto* engine = dynamic_cast<const ado::Error*>(&e);
            const QString words = engine ? ado::InProgramWords(engine->entry(), ado::Doing::Other) : QString();
            TellAfterSave(QStringLiteral("Data sudah disimpan, tetapi pekerjaan sesudahnya terhenti: %1 Hari kartu absen yang "
                                         "belum dihitung ulang dihitung ulang saat Salvora dibuka lagi; generate slip gaji "
                                         "periodenya menunggu sampai selesai.")
                              .arg(words.isEmpty() ? e.description() : words));
        }
    }
}

} // namespace

void ShowToldAfterSave()
{
    RunWorkAfterSave();
    if ((State().done.isEmpty() && State().told.isEmpty()) || State().boxesHeld > 0 || State().toldHeld > 0)
        return;
    ui::MsgBox(TakeToldAfterSave(), ui::vbExclamation | ui::vbOKOnly);
}

ToldInOneBox::ToldInOneBox()
{
    ++State().toldHeld;
}

ToldInOneBox::~ToldInOneBox()
{
    if (--State().toldHeld == 0)
        ShowToldAfterSave();
}

void DropToldAfterSave()
{
    State().told.clear();
    State().after.clear();
}

QString TakeToldAfterSave()
{
    RunWorkAfterSave();
    // What was done before the save happened first, and is told first.
    return (std::exchange(State().done, QStringList()) + std::exchange(State().told, QStringList()))
        .join(QStringLiteral("\n\n"));
}

ErrorBoxesHeld::ErrorBoxesHeld()
{
    ++State().boxesHeld;
}

ErrorBoxesHeld::~ErrorBoxesHeld()
{
    --State().boxesHeld;
}

QString StripSpecialChars(const Variant& vntName)
{
    return vntName.toString();
}

} // namespace rekamor
