#pragma once
// frmAbout: the About box, opened modally from Help > About and the toolbar's Help. It
// shows the program's title and version and can start the System Information program
// that the registry names.

#include "ui/registry.h"

#include <QDialog>

class QLabel;
class QPushButton;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    // Starts System Information, or tells that it is unavailable.
    void StartSysInfo();
    // Reads a text value of the registry into KeyVal; false (KeyVal empty) when the key or
    // value is missing or longer than 1024 bytes.
    static bool GetKeyValue(ui::RegistryRoot KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                            QString& KeyVal);

    QLabel* picIcon;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QLabel* lblDisclaimer;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The program's title and version.
QString ProgramTitle();
struct ProgramVersion {
    int major;
    int minor;
    int revision;
};
ProgramVersion ProgramVersionBlock();
