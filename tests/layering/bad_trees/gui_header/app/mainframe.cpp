#include <QMainWindow>
#include "toolkit/childframe.h"
