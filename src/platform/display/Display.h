#pragma once

// All that interface code commonly needs. For .cpp files; a header includes just what it names.

#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
