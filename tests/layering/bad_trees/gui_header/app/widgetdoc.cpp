#include "app/widgetdoc.h"
#include <QPainter>
