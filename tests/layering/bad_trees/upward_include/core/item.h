#pragma once
#include "platform/socket.h"
#include "resources/strings.h"
// #include "app/mainframe.h"
/* An include in a comment counts for nothing:
#include "toolkit/frame.h"
*/
const char *const kUrl = "gopher://host/1//*";
#include "core/itemtypes.h"
