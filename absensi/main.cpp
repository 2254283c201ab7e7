// Pindalo, the attendance terminal: the main window opens after the start-up checks and
// stays for the whole run.
#include "common.h"
#include "mainwindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pindalo"));
    int result = 0;
    {
        pindalo::MainWindow window;
        if (!window.Load())
            return 0;
        window.show();
        result = app.exec();
    }
    pindalo::CloseTerminalConnection();
    return result;
}
