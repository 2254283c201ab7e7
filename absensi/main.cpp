#include <QApplication>
#include <QLabel>

// The attendance terminal. Its screens come with their own work; until then it
// opens a bare window so the build delivers all three programs.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel w(QStringLiteral("Pindalo"));
    w.setWindowTitle(QStringLiteral("Pindalo"));
    w.resize(400, 200);
    w.show();
    return app.exec();
}
