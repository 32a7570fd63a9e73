// A true-colour picture for the art previews and icons, with the few drawing
// operations they need, written out as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/art/art_source.h"

// Pixels are 0xAARRGGBB, row-major.
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

Canvas make_canvas(int width, int height, uint32_t colour);

// The opaque colour of a palette index.
uint32_t palette_colour(int index);

void fill_rect(Canvas& canvas, int x, int y, int width, int height, uint32_t colour);

// Draws a width x height rectangle of an indexed image (rows `stride` apart)
// at (x, y), every pixel a scale x scale square; with `see_through`, index 0
// is left out as the sprite leaves it out.
void draw_indexed(Canvas& canvas, const uint8_t* image, int stride, int width, int height, int x, int y, int scale,
                  bool see_through);

// The canvas with every pixel a factor x factor square.
Canvas scaled(const Canvas& canvas, int factor);

// Text in the game's own font; (x, y) is the top left of the first cell.
void draw_label(Canvas& canvas, const ArtSheets& sheets, int x, int y, const std::string& text, uint32_t colour,
                int scale = 1);

// Writes the canvas as an RGBA PNG; false with a message on failure.
bool write_png(const std::string& path, const Canvas& canvas, std::string& error);
