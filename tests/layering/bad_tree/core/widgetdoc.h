#pragma once
#include <QWidget>
#include "toolkit/router.h"
class CDocument {};
class CBadDoc : public CDocument {};
