#include <QApplication>
#include <QMainWindow>

// Salvora's entry point. Start-up proper (splash, connection, main window) is
// wired in as the shell lands.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Salvora"));
    w.resize(900, 600);
    w.show();
    return app.exec();
}
