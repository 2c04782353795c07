// Turning a movie into numbered JPEG frames with ffmpeg and thinning them evenly to a wanted number.
#pragma once

#include "bgra/geometry.h"

#include <cstdint>
#include <string>
#include <vector>

// The ffmpeg program that frame extraction runs: the one set here, else "ffmpeg" found on the search
// path (Debian's package), else "/usr/bin/ffmpeg". An empty path restores the search.
void SetFFmpegPath(const std::string& path);
std::string FFmpegPath();

// Extracts the movie's frames at FramesPerSecond into "<FramePrefix>0001.jpg", ... (the prefix's folder
// is created when missing), lists the folder's JPEG files in name order and deletes frames, spread evenly,
// until KeepCount remain (-1: all; with UseFraction, KeepFraction (times 10000, at most 1) of them,
// rounded). FrameList, when given, receives the remaining frames. Returns the size of the first remaining
// frame, (0, 0) when none remain or nothing is to be kept. Throws TIntendedException when ffmpeg cannot be
// started or fails; the frame list is then empty.
TSize ExtractFramesFromVideo(const std::string& movieFile, const std::string& framePrefix,
                             std::int64_t keepFraction, std::int32_t keepCount, double framesPerSecond,
                             bool useFraction, std::vector<std::string>* frameList);

// Deletes frames of Frames (paths in name order), spread evenly over the list, until Wanted remain; a frame
// whose file cannot be deleted is still taken off the list.
void ThinFrames(std::vector<std::string>& frames, std::size_t wanted);
