#pragma once
#include <qpixmap.h>
#include <QtWidgets>
