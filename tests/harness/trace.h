// Traces: what the game drew, pushed, waited for and asked of the display
// (fullscreen), one readable line per event, recorded through the test back-end.
//
// A line names images by their place in the game's sheets (tile_floor,
// walk_frames+3, pose_frames pose 2, the logo), texts by their characters
// and colour, never by pixels, so a redrawing of the art leaves traces alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "harness/test_platform.h"

// Starts recording into an empty trace (the harness's reset stops it).
void start_trace();
void stop_trace();
// The lines recorded since start_trace.
const std::vector<std::string>& trace();
// Adds a line of the test's own, such as a heading for the part that follows,
// at the end or before the line at `index`.
void trace_note(const std::string& line);
void trace_note_at(std::size_t index, const std::string& line);

// Called by the harness at every virtual wait and every pushed rectangle.
void trace_wait(uint32_t ms);
void trace_push(int x, int y, int w, int h);

// The name of a picture by its address: "tile_floor", "tile_floor (14,0 2x16)"
// for a piece of a tile (offset and size), "walk_frames+3", "pose_frames
// pose 0", "logo".
std::string image_name(const uint8_t* image, int width, int height);
// The line of one drawing operation.
std::string draw_line(const DrawCall& call);

// The lines with runs of three or more blits of the same picture, each the
// same step further on, written as one line.
std::vector<std::string> with_runs_joined(const std::vector<std::string>& lines);

// Compares `lines` with tests/traces/NAME.txt line by line and fails at the
// first line that differs, naming the part of the trace it belongs to; the
// lines recorded are then left as NAME-actual.txt in the test's folder. With
// PELLMORA_UPDATE_GOLDEN set (the golden pictures' switch) the file is
// written instead.
void expect_trace_file(const std::string& name, const std::vector<std::string>& lines);
