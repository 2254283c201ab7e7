#pragma once
// frmPilihan: the pick dialog of PickFromList: a list of lines and two buttons, "&Pilih"
// (the default button, so Enter presses it) and "&Batal", which clears the selection; Esc
// is Batal. Either button hides the dialog, which ends its modal show.

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

class frmPilihan : public QDialog {
    Q_OBJECT
public:
    explicit frmPilihan(QWidget* parent = nullptr);
    // Names what the lines are ("departemen", "periode gaji") in the title and the
    // instruction; an empty text keeps the general ones.
    void Ask(const QString& what);
    // True once Batal or the close box ended the dialog: nothing is chosen, whatever row
    // the list's focus made current after.
    bool Cancelled() const { return m_cancelled; }

    QLabel* Label1;
    QListWidget* List1;
    QPushButton* cmdButtons[2];

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The close box chooses nothing; Escape presses Batal.
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cmdButtons_Click(int Index);
    void fitLabel();

    bool m_cancelled = false;
};
