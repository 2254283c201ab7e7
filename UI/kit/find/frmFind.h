#pragma once
// frmFind: the find dialog through which a list screen asks for a search value
// (GetFindText shows it modally). OK and Cancel set m_OK and hide the dialog; its close
// box leaves m_OK false. Enter presses OK (Cancel when it has the focus), Escape cancels.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class frmFind : public QDialog {
    Q_OBJECT
public:
    explicit frmFind(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Text1;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    bool m_OK = false;

private:
    void cmdOK_Click();
    void cmdCancel_Click();
};

// Shows the find dialog modally, owned by the main window; the text typed after OK, else
// the empty text.
QString GetFindText();
