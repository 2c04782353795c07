// The editing program of an edit history as the image-processing queue replays it: a copy taken on the
// GUI thread when a picture is queued, so the history may change while the replay runs.
#pragma once

#include "bgra/geometry.h"
#include "imageview/undo_redo.h"
#include "imaging/image_program.h"

// Sorts the history (its exchange sort by default order) and copies its first AddedCount applied
// commands with Operations' saving settings, the view's display size and its saving resolution.
TImageProgram TakeImageProgram(const TImageOperations& operations, TUndoRedo& history, TSize displaySize,
                               TPoint resolution);
