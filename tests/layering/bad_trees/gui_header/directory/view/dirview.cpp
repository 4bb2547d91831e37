#include <QWidget>
#include <QPainter>
#include "toolkit/childframe.h"
