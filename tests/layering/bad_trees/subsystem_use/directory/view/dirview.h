#pragma once
#include "directory/model/dir.h"
#include "settings/view/fontslots.h"
#include "bookmarks/view/bookmarkdialog.h"
