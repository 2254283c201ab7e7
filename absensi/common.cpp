#include "common.h"

#include "cardrule.h"

#include "ui/inifile.h"
#include "ui/msgbox.h"
#include "ui/system.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QWidget>
#include <array>
#include <iterator>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace pindalo {

namespace {

QString& folderOverride()
{
    static QString folder;
    return folder;
}

std::function<QDateTime()>& clockOverride()
{
    static std::function<QDateTime()> clock;
    return clock;
}

std::unique_ptr<ado::Connection>& connectionHolder()
{
    static std::unique_ptr<ado::Connection> connection;
    return connection;
}

std::array<QPixmap, 4>& skins()
{
    static std::array<QPixmap, 4> pictures;
    return pictures;
}

struct LogState {
    QString pathOverride;
    std::unique_ptr<QFile> file;   // open from the first logged error of the run
};

LogState& logState()
{
    static LogState state;
    return state;
}

bool openLogFile()
{
    LogState& s = logState();
    s.file = std::make_unique<QFile>(LogFilePath());
    if (!s.file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        s.file.reset();
        return false;
    }
    return true;
}

} // namespace

// ---- program folder and clock ----------------------------------------------

QString ProgramFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QCoreApplication::applicationDirPath();
}

void SetProgramFolder(const QString& folder) { folderOverride() = folder; }

QDateTime Now()
{
    if (clockOverride())
        return clockOverride()();
    return QDateTime::currentDateTime();
}

void SetClockForTests(std::function<QDateTime()> clock) { clockOverride() = std::move(clock); }

// ---- the connection ---------------------------------------------------------

ado::Connection* TerminalConnection() { return connectionHolder().get(); }

ado::Connection& Db()
{
    if (!connectionHolder())
        throw variant::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return *connectionHolder();
}

QString TerminalConnectionString()
{
    const QString folder = ProgramFolder();
    // The file system tells names apart by case: take the file by the name it has.
    if (QFileInfo::exists(folder + QStringLiteral("/data.mdb")))
        return ado::JetConnectionString(folder + QStringLiteral("\\data.mdb"));
    if (QFileInfo::exists(folder + QStringLiteral("/DATA.mdb")))
        return ado::JetConnectionString(folder + QStringLiteral("\\DATA.mdb"));
    return ado::JetConnectionString(folder + QStringLiteral("\\..\\UI\\DATA.mdb"));
}

bool OpenConnection()
{
    try {
        ReadSetting(QStringLiteral("server"));   // read as ever; the terminal always opens the file
        const QString cs = TerminalConnectionString();
        if (!connectionHolder()) {
            connectionHolder() = std::make_unique<ado::Connection>();
            connectionHolder()->Open(cs);
        }
        return true;
    } catch (const std::exception& e) {
        ShowErrors(e);
        return false;
    }
}

void CloseTerminalConnection() { connectionHolder().reset(); }

QString ReadSetting(const QString& key)
{
    ui::IniFile ini;
    ini.SetFile(ProgramFolder() + QStringLiteral("/setting.ini"));
    return ini.ReadValue(QStringLiteral("Main"), key, QString());
}

void ShowErrors(const variant::VbError& error)
{
    ado::Connection* cn = TerminalConnection();
    if (!cn) {
        ui::MsgBox(error.description(), ui::vbOKOnly);
        return;
    }
    QString text;
    if (cn->Errors().Count() > 0) {
        text = QStringLiteral("\nDatabase Errors: \n") + QString(40, QLatin1Char('-')) + QLatin1Char('\n');
        for (const ado::ErrorEntry& e : cn->Errors())
            text += QLatin1Char('[') + QString::number(e.number) + QStringLiteral("]-") + e.source + QLatin1Char('\n')
                + e.description + QStringLiteral("\n\n");
    } else {
        text = QStringLiteral("This program has error: \n") + QString(34, QLatin1Char('-')) + QLatin1Char('\n')
            + QLatin1Char('[') + QString::number(error.number()) + QStringLiteral("]\n") + error.description()
            + QLatin1Char('\n');
    }
    ui::MsgBox(text, ui::vbExclamation);
}

void ShowErrors(const std::exception& error)
{
    if (auto vb = dynamic_cast<const variant::VbError*>(&error)) {
        ShowErrors(*vb);
        return;
    }
    ShowErrors(variant::VbError(-1, QString::fromLocal8Bit(error.what())));
}

QString NoSuchDayMessage() { return QStringLiteral("Tanggal tidak ada di bulan ini !"); }

QString GetValue(const QString& sql, const Params& params)
{
    ado::Recordset rs;
    rs.Open(sql, Db(), ado::adOpenKeyset, ado::adLockReadOnly, -1, params);
    QString result;
    if (!rs.Eof())
        result = FieldText(rs[0].Value());
    rs.Close();
    return result;
}

std::vector<Variant> GetRecordFields(const QString& sql, const Params& params)
{
    std::vector<Variant> values;
    if (sql.isEmpty())
        return values;
    try {
        ado::Recordset rs;
        rs.Open(sql, Db(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1, params);
        if (!rs.Eof()) {
            for (int i = 0; i < rs.Fields().Count(); ++i)
                values.push_back(rs[i].Value());
        }
        rs.Close();
    } catch (const std::exception&) {
        values.clear();
    }
    return values;
}

void OpenTimeCardDetail(const QString& tcid, ado::Recordset& rs)
{
    try {
        if (rs.State() == ado::adStateOpen)
            rs.Close();
        rs.setCursorLocation(ado::adUseClient);
        rs.Open(QStringLiteral("select * from TimeCardDetail where tcid=?"), Db(), ado::adOpenStatic,
                ado::adLockOptimistic, -1, {Variant(tcid)});
    } catch (const std::exception& e) {
        ShowErrors(e);
    }
}

bool IsRegionalSettingUS()
{
    return ui::RegionalCountry().toUpper() == QStringLiteral("UNITED STATES");
}

const QPixmap& SkinPicture(int index) { return skins().at(size_t(index)); }

bool StartUp()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        static const char* names[4] = {"back_big.gif", "back_litle.gif", "back_midle.gif", "back.gif"};
        for (int i = 0; i < 4; ++i) {
            const QString path = ProgramFolder() + QStringLiteral("/images/") + QString::fromLatin1(names[i]);
            QPixmap picture;
            if (!picture.load(path))
                throw variant::VbError(53, QStringLiteral("File not found: ") + path);
            skins()[size_t(i)] = picture;
        }
        if (!IsRegionalSettingUS()) {
            QApplication::restoreOverrideCursor();
            ui::MsgBox(QStringLiteral("Regional setting harus English (United Stated)\nTolong buka Control Panel window."),
                       ui::vbExclamation);
            return false;
        }
        const bool ok = OpenConnection();
        QApplication::restoreOverrideCursor();
        return ok;
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        ShowErrors(e);
        return false;
    }
}

void KeepFreedMemory()
{
#ifdef __GLIBC__
    // Blocks up to 16 MB come from the heap, and up to 64 MB of free heap stays.
    mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

// ---- small routines ---------------------------------------------------------

QString SecondsToTimeText(long long s)
{
    const auto two = [](long long v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (s <= 59) {
        // Basic's Format(s, "00"): the sign stays in front of the padded digits.
        QString digits = QString::number(s < 0 ? -s : s).rightJustified(2, QLatin1Char('0'));
        return QStringLiteral("0:") + (s < 0 ? QStringLiteral("-") : QString()) + digits;
    }
    if (s <= 3599)
        return QStringLiteral("00:") + two(s / 60) + QLatin1Char(':') + two(s % 60);
    return QString::number(s / 3600) + QLatin1Char(':') + two((s / 60) % 60) + QLatin1Char(':') + two(s % 60);
}

QString HoursText(long long seconds)
{
    // Written digit by digit into one buffer: the day grid shows two of these on every row
    // at every refresh.
    const long long minutes = seconds > 0 ? seconds / 60 : 0;
    char16_t text[24];
    int at = int(std::size(text));
    const int rest = int(minutes % 60);
    text[--at] = char16_t(u'0' + rest % 10);
    text[--at] = char16_t(u'0' + rest / 10);
    text[--at] = u':';
    long long hours = minutes / 60;
    do {
        text[--at] = char16_t(u'0' + hours % 10);
        hours /= 10;
    } while (hours > 0);
    return QString(reinterpret_cast<const QChar*>(text + at), qsizetype(std::size(text)) - at);
}

double LeadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    QString digits;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        digits += t[i++];
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit())
            digits += c;
        else if (c == QLatin1Char('.') && !point) {
            point = true;
            digits += c;
        } else
            break;
    }
    bool ok = false;
    const double v = digits.toDouble(&ok);
    return ok ? v : 0.0;
}

long long SecondsBetween(const QDateTime& a, const QDateTime& b) { return a.secsTo(b); }

QString FieldText(const Variant& v)
{
    if (v.isNull() || v.isEmpty())
        return QString();
    return v.toString();
}

double FieldNumber(const Variant& v)
{
    if (v.isNull() || v.isEmpty())
        return 0.0;
    try {
        return v.toDouble();
    } catch (const std::exception&) {
        return LeadingNumber(v.toString());
    }
}

namespace {

// A stored date-time field as a date-time made by toDateTime from its date value; none for a
// blank or unreadable field.
QDateTime FieldDateTime(const Variant& v, QDateTime (*toDateTime)(variant::Date))
{
    if (v.isNull() || v.isEmpty())
        return QDateTime();
    try {
        if (v.type() == Variant::Type::String && v.toString().trimmed().isEmpty())
            return QDateTime();
        return toDateTime(v.toDate());
    } catch (const std::exception&) {
        return QDateTime();
    }
}

QDateTime Punched(const QDateTime& dt)
{
    const bool none = !dt.isValid() || dt.date() == QDate(1899, 12, 30) || cardrule::MomentOf(dt) == cardrule::NoStamp();
    return none ? QDateTime() : dt;
}

} // namespace

QDateTime FieldDateTime(const Variant& v) { return FieldDateTime(v, &variant::DateTimeFromDate); }

QDateTime PunchTime(const Variant& v) { return Punched(FieldDateTime(v)); }

QDateTime PunchWallTime(const Variant& v) { return Punched(FieldDateTime(v, &variant::WallDateTimeFromDate)); }

Variant DateValue(const QDateTime& dt) { return Variant::fromDateTime(dt); }

QDateTime ZeroDateTime() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0, 0)); }

// ---- error log --------------------------------------------------------------

QString LogFilePath()
{
    if (!logState().pathOverride.isEmpty())
        return logState().pathOverride;
    return ProgramFolder() + QStringLiteral("/VOSKLOG.TXT");
}

void SetLogFilePath(const QString& path)
{
    logState().pathOverride = path;
    logState().file.reset();
}

void ResetLogForTests() { logState().file.reset(); }

void LogError(long number, const QString& description, const QString& procedure, const QString& module)
{
    QString line = QStringLiteral("Error Number: ") + QString::number(number) + QStringLiteral(".\r\n")
        + QStringLiteral("Error Description: ") + description + QStringLiteral("\r\n") + QStringLiteral("Module Name: ")
        + module + QStringLiteral("\r\n") + QStringLiteral("Sub/Function: ") + procedure + QStringLiteral("\r\n");
    line.replace(QStringLiteral("\r\n"), QStringLiteral("~"));
    // A lone break inside the description is a break all the same.
    line.replace(QLatin1Char('\n'), QLatin1Char('~'));
    line.replace(QLatin1Char('\r'), QLatin1Char('~'));
    WriteLogLine(line);
}

void WriteLogLine(const QString& line)
{
    LogState& s = logState();
    if (!s.file && !openLogFile())
        return;
    const QByteArray bytes = line.toUtf8() + "\r\n";
    if (s.file->write(bytes) != bytes.size() || !s.file->flush()) {
        s.file.reset();
        openLogFile();
    }
}

bool Logged(const QString& procedure, const QString& module, const std::function<void()>& body)
{
    try {
        body();
        return true;
    } catch (const variant::VbError& e) {
        LogError(e.number(), e.description(), procedure, module);
    } catch (const std::exception& e) {
        LogError(-1, QString::fromLocal8Bit(e.what()), procedure, module);
    }
    return false;
}

void Draw3DFrame(QPainter& painter, const QWidget* form)
{
    const int w = form->width();
    const int h = form->height();
    painter.setPen(QColor(0xFF, 0xFF, 0xFF));
    painter.drawLine(0, 0, w, 0);
    painter.drawLine(0, 0, 0, h);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawLine(w - 1, 0, w - 1, h);
    painter.drawLine(0, h - 1, w, h - 1);
}

} // namespace pindalo
