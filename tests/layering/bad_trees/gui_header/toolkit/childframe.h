#pragma once
#include <QMdiSubWindow>
