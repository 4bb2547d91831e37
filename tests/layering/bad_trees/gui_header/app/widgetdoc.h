#pragma once
// A document outside a model folder stays free of widgets all the same.
#include <QMainWindow>
#include "core/tarnwickdoc.h"
class CWidgetDoc : public CTarnwickDoc {};
