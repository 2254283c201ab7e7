#include "common.h"

#include "errors.h"
#include "programfolder.h"
#include "skin.h"

#include "ui/msgbox.h"
#include "ui/system.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace pindalo {

namespace {

std::unique_ptr<ado::Connection>& connectionHolder()
{
    static std::unique_ptr<ado::Connection> connection;
    return connection;
}

} // namespace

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

bool IsRegionalSettingUS()
{
    return ui::RegionalCountry().toUpper() == QStringLiteral("UNITED STATES");
}

bool StartUp()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        static const char* names[4] = {"back_big.gif", "back_litle.gif", "back_midle.gif", "back.gif"};
        for (int i = 0; i < 4; ++i) {
            // Each must be there and be a picture; it is read when a window first shows it.
            const QString path = ProgramFolder() + QStringLiteral("/images/") + QString::fromLatin1(names[i]);
            if (!QImageReader(path).canRead())
                throw variant::VbError(53, QStringLiteral("File not found: ") + path);
            SetSkinPictureFile(i, path);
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

} // namespace pindalo
