// Writing and reading the screen as PNG pictures, for golden images and for
// people to look at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes 320 x 256 pixels of 0x00RRGGBB as an RGB PNG. Returns false on failure.
bool write_png(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height);
// Reads an RGB or RGBA PNG into 0x00RRGGBB pixels; false if it cannot.
bool read_png(const std::string& path, std::vector<uint32_t>& pixels, int& width, int& height);

// The whole screen, row by row.
std::vector<uint32_t> screen_pixels();
