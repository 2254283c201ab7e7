/*
 * Builds the About box from fixed twip positions and looks up the System Information program when
 * its button is pressed. The constructor creates the widgets as children of the dialog, which
 * deletes them with itself, and fills in title and version last from the two free functions.
 * StartSysInfo goes through GetKeyValue for both registry places it tries, and ends either with a
 * started process or with a message. No state is kept between presses, so each one reads the
 * registry again.
 */
#include "shell/frmabout.h"

#include "shell/images.h"
#include "ui/launch.h"
#include "ui/msgbox.h"
#include "ui/twips.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
const QString SysInfoKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString SysInfoValue = QStringLiteral("PATH");
// Fallback place: its value is used as a folder, to which the program's file name is added, while
// the value of the first place is used as the program's whole path.
const QString SysInfoLocKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
const QString SysInfoLocValue = QStringLiteral("MSINFO");
const int MaxValueBytes = 1024;
} // namespace

// The dialog's caption spells the name out by itself, so a change here does not reach it.
QString ProgramTitle()
{
    return QStringLiteral("Salvora");
}

ProgramVersion ProgramVersionBlock()
{
    return {1, 0, 0};
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Salvora"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // At 96 dpi 15 twips make a pixel, so the box is 391 by 242 pixels.
    setFixedSize(ui::TwipsToPixelsX(5865), ui::TwipsToPixelsY(3630));
    setModal(true);

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(ProgramIcon().pixmap(32, 32));
    ui::PlaceWidget(picIcon, 240, 240, 480, 480);

    lblTitle = new QLabel(QStringLiteral("Application Title"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = lblTitle->font();
    titleFont.setPointSizeF(12);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    ui::PlaceWidget(lblTitle, 1050, 240, 3885, 480);

    lblVersion = new QLabel(QStringLiteral("Version"), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    ui::PlaceWidget(lblVersion, 1050, 780, 3885, 225);

    lblDescription = new QLabel(
        QStringLiteral("Payroll and time-and-attendance: employees, attendance, "
                       "pay checks, PPh 21 and pay slips."),
        this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    ui::PlaceWidget(lblDescription, 1050, 1125, 3885, 810);

    auto* grey = new QFrame(this);
    grey->setObjectName(QStringLiteral("Line1"));
    grey->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    ui::PlaceWidget(grey, 225, 1980, 5400, 30);

    lblDisclaimer = new QLabel(
        QStringLiteral("Warning: this program is protected by copyright law. Copying or distributing it, "
                       "in whole or in part, without permission is prohibited."),
        this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setWordWrap(true);
    ui::PlaceWidget(lblDisclaimer, 255, 2160, 3870, 1200);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    ui::PlaceWidget(cmdOK, 4245, 2220, 1260, 345);

    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // Keeps this button from becoming the default when it gets the focus, so Enter stays with OK.
    cmdSysInfo->setAutoDefault(false);
    ui::PlaceWidget(cmdSysInfo, 4260, 2670, 1245, 345);

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

    // Load
    const ProgramVersion v = ProgramVersionBlock();
    // Each arg() fills the lowest marker left, so the order must be major, minor, revision: {1, 0,
    // 0} gives "Version 1.0.0".
    lblVersion->setText(QStringLiteral("Version %1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision));
    lblTitle->setText(ProgramTitle());
}

// Escape goes through OK's click, so exec() returns Accepted for it, where QDialog's own handling
// would reject.
void frmAbout::keyPressEvent(QKeyEvent* event)
{
    // OK is both the default and the cancel button.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdOK->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmAbout::GetKeyValue(ui::RegistryRoot KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                           QString& KeyVal)
{
    bool found = false;
    QString value = ui::RegistryGetString(KeyRoot, KeyName, SubKeyRef, &found);
    // The 1 added counts a terminating null: 1023 bytes of text pass, 1024 do not. The size is
    // taken in the local 8-bit encoding and before the cut at a null below.
    if (!found || value.toLocal8Bit().size() + 1 > MaxValueBytes) {
        KeyVal.clear();
        return false;
    }
    const int zero = int(value.indexOf(QChar(0)));
    if (zero >= 0)
        value.truncate(zero);
    KeyVal = value;
    return true;
}

void frmAbout::StartSysInfo()
{
    QString path;
    QString folder;
    if (!GetKeyValue(ui::RegistryRoot::LocalMachine, SysInfoKey, SysInfoValue, path)) {
        path.clear();
        if (GetKeyValue(ui::RegistryRoot::LocalMachine, SysInfoLocKey, SysInfoLocValue, folder)) {
            const QString exe = QDir(QDir::fromNativeSeparators(folder)).filePath(QStringLiteral("MSINFO32.EXE"));
            if (QFileInfo::exists(exe))
                path = exe;
        }
    }
    // Reached with an empty path when neither place gave one; a failed start also falls through to
    // the message.
    if (!path.isEmpty()) {
        QString quoted = path;
        // Quotes already in the value are dropped before new ones go round it, so a path with
        // spaces stays one argument and is never quoted twice.
        quoted.replace(QLatin1Char('"'), QString());
        if (ui::StartProcess(QLatin1Char('"') + quoted + QLatin1Char('"')))
            return;
    }
    ui::MsgBox(QStringLiteral("Informasi sistem tidak tersedia saat ini."), ui::vbOKOnly);
}
