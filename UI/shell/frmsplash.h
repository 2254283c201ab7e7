#pragma once
// frmSplash: the borderless splash window Main shows modally at start-up, until the user
// presses "&Continue".

#include <QDialog>

class QLabel;
class QPushButton;

class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    QPushButton* Command1;
    QLabel* Label3;
    QLabel* Label2;
    QLabel* lblProductName;
    QLabel* Image3;

    // The product caption that replaces "Product" on lblProductName.
    static QString ProductCaption();

    // Only "&Continue" ends the splash; Escape does not.
    void reject() override {}

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
};
