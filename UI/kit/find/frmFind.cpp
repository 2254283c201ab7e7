/*
 * Builds a small fixed-size dialog with one text box and runs it modally for a caller that wants
 * the typed string. GetFindText creates the dialog on its stack and blocks in exec() until a
 * button slot hides it. The slots leave their answer in m_OK, which is read together with the box
 * before the dialog is destroyed.
 */
#include "kit/find/frmFind.h"

#include "kit/base/frame.h"
#include "ui/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmFind::frmFind(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Find "));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // Sizes and positions here are in twips, 1440 to the inch: at 96 dpi 4215 by 3105 is 281 by
    // 207 pixels.
    setFixedSize(ui::TwipsToPixelsX(4215), ui::TwipsToPixelsY(3105));

    Label1 = new QLabel(QStringLiteral("Enter a search value:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setWordWrap(true);
    ui::PlaceWidget(Label1, 480, 480, 3195, 525);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    ui::PlaceWidget(Text1, 420, 1260, 3345, 735);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAutoDefault(false);
    cmdOK->setDefault(true);   // Enter in the box presses OK; Escape is Cancel
    ui::PlaceWidget(cmdOK, 630, 2400, 1095, 435);

    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(true);
    ui::PlaceWidget(cmdCancel, 2430, 2400, 1125, 435);

    connect(cmdOK, &QPushButton::clicked, this, &frmFind::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFind::cmdCancel_Click);
    Text1->setFocus();
}

void frmFind::cmdOK_Click()
{
    m_OK = true;
    // Hiding a modal dialog ends its exec() loop.
    hide();
}

void frmFind::cmdCancel_Click()
{
    m_OK = false;
    hide();
}

// An empty result can mean Cancel, an exception, or OK on an empty box; callers can't tell them
// apart.
QString GetFindText()
{
    QString result;
    try {
        frmFind dialog(MainFrame() ? MainFrame()->FrameWindow() : nullptr);
        dialog.exec();
        // Test m_OK, not exec()'s result: hide() sets no accepted code, even after OK.
        if (dialog.m_OK)
            result = dialog.Text1->text();
    } catch (...) {
        result.clear();
    }
    return result;
}
