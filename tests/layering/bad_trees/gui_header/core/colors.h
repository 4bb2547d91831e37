#pragma once
#include <QString>
#include <QtGui/QColor>
#include <QtGui>
