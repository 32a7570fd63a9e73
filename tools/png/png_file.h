// PNG files through libpng's simple API, for the golden pictures, the
// screenshots, the art preview and the icons: one writer and one reader.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Writes pixels of 0xAARRGGBB, row by row: as an RGBA PNG with
// `keep_alpha`, else as an RGB PNG with the top byte left out. Returns
// false on failure, with the reason in `error` when one is given.
bool write_png(const std::string& path, std::span<const uint32_t> pixels, int width, int height,
               bool keep_alpha = false, std::string* error = nullptr);

// Writes palette indices, row by row, as an 8-bit palette PNG of the 32
// colours (0x00RRGGBB); an index is taken modulo 32.
bool write_indexed_png(const std::string& path, std::span<const uint8_t> indices, int width, int height,
                       const std::array<uint32_t, 32>& colours);

// Reads a PNG of any kind into 0x00RRGGBB pixels; false if it cannot.
bool read_png(const std::string& path, std::vector<uint32_t>& pixels, int& width, int& height);
