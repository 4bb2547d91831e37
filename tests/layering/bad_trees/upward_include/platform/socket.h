#pragma once
#include "core/item.h"
#include <toolkit/frame.h>
#include <sys/socket.h>
