#include <QApplication>
#include <QWidget>

#include "app/AppIdentity.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ardel::setApplicationIdentity();

    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("Ardel Keyboard"));
    window.setFixedSize(1256, 720);
    window.setStyleSheet(QStringLiteral("background-color:#1e1e1e;"));
    window.show();
    return app.exec();
}
