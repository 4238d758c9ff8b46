// The one-page PostScript document of a field plot: the plot region drawn
// twice, mirrored about the axis line, with a frame, one stroke along the
// field per grid point, and the outline of every coil.
#pragma once

#include <cstdint>
#include <cstdio>

#include <vector>

#include "model/records.h"
#include "plot/coil_outlines.h"
#include "plot/field_grid.h"
#include "plot/plot_extent.h"

namespace ulvo {

// Colour procedures of the page header, by index.
constexpr int16_t kFrameColour = 1;
constexpr int16_t kFieldColour = 0;
constexpr int16_t kOutlineColour = 3;

// Written coordinates are page lengths in points divided by 0.06 (the
// header scales user space by 0.06), truncated toward zero. A segment is
// written with its exact integer ends; PostScript has no 16-bit limit. Only
// a segment with an end beyond +-2^31 units is cut to that box along its own
// line, so its slope is kept and no number is longer than 11 characters.
constexpr double kPageUnitLimit = 2147483648.0;

struct PageSegment {
  long long x1, y1, x2, y2;
};

// The segment between two points given in points. One with an end that is
// not a number, or infinite, or that lies wholly outside the box, is written
// as the point 0 0, which the clip path hides like everything outside the
// plot area, so the page keeps its two lines per segment.
PageSegment page_segment(double x1, double y1, double x2, double y2);

// Writes "%.3f slw\n" with the width, in scaled units.
void set_line_width(double width, std::FILE* out);

// Writes the segment from (r1, z1) to (r2, z2), plot-plane metres, as two
// stroke lines: first on the side of the axis line toward the bottom of the
// page, then its mirror image.
void draw_mirrored_segment(const PlotExtent& extent, int16_t colour,
                           double r1, double z1, double r2, double z2,
                           std::FILE* out);

// The coils' outline chords, each as a mirrored segment.
void draw_coil_outlines(const std::vector<OutlineChord>& outlines,
                        const PlotExtent& extent, std::FILE* out);

// Writes the whole page for the coil's finished grid and outlines; evaluates
// nothing, so it cannot fail part way. The strokes are scaled so that one of
// mean strength is 1/200 of the larger of r_max and z_max long; an all-zero
// grid gives strokes of no length.
void write_field_postscript(const Coil& coil, const PlotExtent& extent,
                            const FieldGrid& grid,
                            const std::vector<OutlineChord>& outlines,
                            std::FILE* out);

}  // namespace ulvo
