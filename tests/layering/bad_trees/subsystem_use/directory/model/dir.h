#pragma once
#include "services/model/search.h"
#include "bookmarks/model/store.h"
#include "directory/view/dirview.h"
#include "../view/dirview.h"
#include "printing/view/printmanager.h"
#include "dirrows.h"
