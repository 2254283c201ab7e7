#pragma once
// The desktop program's main window for a benchmark, as start-up leaves it: the long runs
// show their progress bar in its status bar and the list screens open inside it. Its
// settings go to a temporary folder.

#include "kit/toolbar/ctoolbar.h"
#include "shell/frmmain.h"
#include "shell/global.h"
#include "ui/settings.h"

#include <QTemporaryDir>

namespace bench {

class MainWindow {
public:
    MainWindow()
    {
        ui::SetSettingsDirectory(m_settings.path());
        gMainForm = new frmMain;
        gMainForm->Load();
        gMainForm->resize(1024, 700);
        gMainForm->show();
        gToolbar = new cToolbar(gMainForm->tlBar);
        gToolbar->Attach(gMainForm, gMainForm->objectName());
    }
    ~MainWindow()
    {
        delete gToolbar;
        gToolbar = nullptr;
        delete gMainForm;
        gMainForm = nullptr;
    }
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

private:
    QTemporaryDir m_settings;
};

} // namespace bench
