#pragma once
#include "core/item.h"
#include "directory/model/dir.h"
