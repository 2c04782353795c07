// Integer points, sizes and rectangles: one definition for the whole program, the bitmap layer's.
#pragma once

#include "bgra/geometry.h"
