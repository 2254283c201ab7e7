#pragma once
// frmMain: the terminal's skinned main window with the day's sheet, one grid row per
// employee, the clock, clock-in and clock-out, and the supervisor's commands.

#include <QDate>
#include <QDateTime>
#include <QPoint>
#include <QWidget>
#include <memory>

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabBar;
class QTableWidget;
class QTimer;
class QToolButton;

namespace pindalo {

class DayGrid;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The load step: false when the program must end (StartUp refused).
    bool Load();

    QDate vTanggal;
    QString vTCID;
    bool vAdminMode = false;

    QTimer* timer() const { return m_timer; }
    QTableWidget* grid() const { return m_grid; }
    QString OrderBy() const { return m_OrderBy; }

    void ClockTick();
    void RefreshDayGrid();
    void LoadDayGrid();
    void ClockIn();
    void ClockOut();
    void ShowAdminPanel();
    void CloseSheet();
    void ReopenSheet();
    void ToggleAdminMode();
    void Exit();
    void LockButton();
    void SortByColumn(int column);
    void OpenCardEditor();
    // The sheet code from the day box, the extension and the period.
    void ComposeTcid();
    // Moves to today's sheet when the date has changed or a sheet of another day was left
    // alone for a while (kept while admin mode is on).
    void FollowTheClock();
    void UpDownClicked(bool up);
    void TabClicked(int index);

    QMenu* editMenu() const { return m_menu; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window's controls at their places: the title bar and clock, the sheet code boxes,
    // the day tabs, the day grid, the closed-sheet notice, the buttons and the key legend.
    void BuildLayout();
    // The Edit menu and the commands behind its items.
    void BuildMenu();
    // The clock's timer and what the buttons, boxes, tabs and grid do.
    void Wire();
    void InitDayGrid();
    void DecomposeTcid();
    void OpenClockDialog(const QString& type);
    void SetSheetStatus(int status);
    bool SheetClosed(const QString& tcid);
    // A sheet of another day needs a valid code and a supervisor; false when refused.
    bool MayPunchOn(const QString& tcid);
    void EnableDaysOfMonth();

    QLabel* m_skin;
    QLabel* m_bar;
    QLineEdit* m_tcid;
    QLineEdit* m_left;
    QLineEdit* m_right;
    QLineEdit* m_ext;
    QPushButton* m_lock;
    QTabBar* m_tabs;
    QToolButton* m_up;
    QToolButton* m_down;
    QDateEdit* m_tanggal;
    QTableWidget* m_grid;
    QLabel* m_closed;
    QLabel* m_adminLabel;
    QLabel* m_clock;
    QPushButton* m_buttons[3];
    QTimer* m_timer;
    QMenu* m_menu;
    QAction* m_adminAction;
    QString m_OrderBy;
    bool m_composing = false;
    // When a sheet was last chosen by hand (invalid: the terminal follows the clock).
    QDateTime m_sheetChosenAt;
    // The attendance columns of the grid, with what they show of each card.
    std::unique_ptr<DayGrid> m_dayGrid;
};

} // namespace pindalo
