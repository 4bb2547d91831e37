#include "directory/model/dir.h"
#include "printing/view/printmanager.h"
#include "toolkit/frame.h"
#include "app/mainframe.h"
