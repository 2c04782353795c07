// Splits a picture's rows into bands worked on by several threads at once.
#pragma once

#include <functional>

// Calls Body(first row, row after the last) for bands that together cover rows 0 to Rows - 1, on up to one
// thread a core, and returns when every band is done. Bands are at least MinRows rows; small pictures
// are one band on the calling thread. Body must only write its own rows.
void ForEachRowBand(int rows, const std::function<void(int begin, int end)>& body, int minRows = 64);
