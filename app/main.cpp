#include <QApplication>

#include "app/tarnwickapp.h"

int main(int argc, char *argv[])
{
    QApplication qapp(argc, argv);
    CTarnwickApp app(QCoreApplication::arguments());
    if (!app.initInstance())
        return 1;
    return qapp.exec();
}
