// Writing and reading pictures as PNG files, for golden images, screenshots
// and for people to look at.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Writes pixels of 0x00RRGGBB, row by row, as an RGB PNG. Returns false on failure.
bool write_png(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height);
// Writes palette indices 0..31, row by row, as an 8-bit palette PNG.
bool write_indexed_png(const std::string& path, const std::vector<uint8_t>& indices, int width, int height,
                       const std::array<uint32_t, 32>& colours);
// Reads a PNG of any kind into 0x00RRGGBB pixels; false if it cannot.
bool read_png(const std::string& path, std::vector<uint32_t>& pixels, int& width, int& height);
