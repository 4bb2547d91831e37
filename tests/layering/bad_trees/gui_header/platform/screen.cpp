#include <QtCore/QObject>
#include <QScreen>
