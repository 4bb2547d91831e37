#pragma once
#include "directory/model/dir.h"
