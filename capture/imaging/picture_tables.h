// Lookup tables of the picture routines, built once on first use and read-only afterwards.
#pragma once

#include <cstdint>

// sin and cos of whole degrees, -180 .. 180, single precision.
float SinTable(int degrees);
float CosTable(int degrees);
// index * index, -3000 .. 3000.
int32_t SquareTable(int index);
// index / 255, 0 .. 255, single precision.
float UnitTable(int index);
