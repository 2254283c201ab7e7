#pragma once
// The main window's status bar sbStatusBar: panel 1 the status text, panel 2 the current
// date and panel 3 the current time, both kept up to date by the bar itself.

#include <QStatusBar>

class CProgBar32;
class QLabel;
class QTimer;

class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    // Panels 1 to 3; nullptr for any other index.
    QLabel* Panel(int index) const;
    int PanelCount() const { return 3; }

    // The bar's width at which every panel shows its text whole.
    int WholeWidth() const;

    // Brings the date and time panels up to date (the bar does this every second).
    void Tick();

private:
    QLabel* m_panels[3];
    QTimer* m_clock;
};

// Makes the bar inside panel 1 of the main window's status bar, from its 100th pixel on.
void ShowStatusProgress(CProgBar32& bar);
