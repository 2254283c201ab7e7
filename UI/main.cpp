#include "kit/base/connection.h"
#include "shell/global.h"
#include "shell/frmmain.h"

#include <QApplication>

// Salvora's entry point: everything happens in Main, then in the event loop until the
// main window closes.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Salvora"));
    Main();
    // An error before the main window was shown leaves no window: the program ends.
    if (!gMainForm || !gMainForm->isVisible())
        return 0;
    const int rc = app.exec();
    gConnect.reset();   // closes the library's shared connection
    return rc;
}
