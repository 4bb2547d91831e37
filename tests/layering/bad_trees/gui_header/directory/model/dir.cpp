#include <QObject>
#include <QWidget>
#include "toolkit/childframe.h"
#include <QtPrintSupport/QPrinter>
#include "ui_dirform.h"
#include "core/item.h"
