// Running a background-removal tool on the shots of one turntable position: its argument list, its
// result line, the parameter file beside its output and the folder that gathers the run's work files.
#pragma once

#include "bgra/bgra_bitmap.h"
#include "core/clock.h"
#include "core/object.h"
#include "core/records.h"

#include <string>
#include <vector>

// The arguments for the record's tool. The second tool's list also sets MaskFile and ShadowMaskFile.
// Throws std::runtime_error "BackgroundRemovalType = <n> not supported" for a tool the table lacks.
std::vector<std::string> BackgroundRemovalArguments(TBackgroundRemovalInfo& info);

// Reads the value of the second tool's result line ("-opa,30,-den,40,-sm,3,-re,5") into Params:
// "-opa", "-den" and "-sm" (-1, -1 and 2 when they are no integers); other keys are skipped.
void ParseBackgroundRemovalResult(const std::string& value, TBackgroundRemovalParams& params);

// Puts the values of "-opa", "-den" and "-sm" after their keys, appending the pairs that are missing.
void SetFinalBackgroundRemovalArguments(std::vector<std::string>& arguments,
                                        const TBackgroundRemovalParams& params);

// Moves the run's work files (the shots, masks, parameter file and, unless KeepOutput, the output) into a
// new folder "<WorkFolder>/<yyyymmdd-hhnnss>-CLIPORA" (a "-2", "-3", ... suffix when a run of the same
// second has it already) and sets GatheredFolder. Files that cannot be moved stay where they are.
// Nothing is gathered without a work folder.
void GatherBackgroundRemovalFiles(TBackgroundRemovalInfo& info, bool keepOutput, const TClock& clock);

// One tool run for the record. When Bitmap holds a picture, the tool's output replaces it; an empty
// bitmap leaves the output file where the tool wrote it. Writes MaskFile, ShadowMaskFile, ParFile,
// GatheredFolder and the reported Opacity, Density and Smooth into Info. The work files are gathered also
// when the run fails. Throws the tool run's errors (core/tool_run.h), and TIntendedException when the
// second tool ends without a result line.
// Sender names the log lines' class.
void RunBackgroundRemoval(const TObject* sender, TBGRABitmap& bitmap, TBackgroundRemovalInfo& info,
                          const TClock& clock = SystemClock());
