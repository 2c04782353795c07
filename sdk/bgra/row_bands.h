// Splits a picture's rows into bands worked on by several threads at once.
//
// The bands of every caller run on one pool of threads for the whole process, one thread a core (the
// caller works on its own bands too), so pictures edited side by side share the cores instead of
// each starting threads of its own.
#pragma once

#include <functional>

// Calls Body(first row, row after the last) for bands that together cover rows 0 to Rows - 1 and
// returns when every band is done. Bands are at least MinRows rows; small pictures are one band on
// the calling thread, and callers running at the same time get fewer bands each. Body must only write
// its own rows. The first exception a band raises is raised here once all bands are done.
void ForEachRowBand(int rows, const std::function<void(int begin, int end)>& body, int minRows = 64);

// The threads of the band pool, the calling thread included.
int RowBandThreads();
