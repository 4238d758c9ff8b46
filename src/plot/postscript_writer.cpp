#include "plot/postscript_writer.h"

#include <cmath>
#include <cstdarg>

#include "model/version.h"

namespace ulvo {

namespace {

// US Letter, 612 x 792 points, landscape. The plot area runs from 50 to 562
// in page x (the axial direction, z_max on the left) and from 50 to 742 in
// page y; the axis is the line page y = 396, with the radial extent, 346
// points, on each side of it.
constexpr double kRadialPageLengthDoubled = 692;
constexpr double kAxialPageLength = 512;
constexpr double kPageMargin = 50;
constexpr double kAxisLine = 396;
constexpr double kPageWidth = 612;
constexpr double kUserSpaceScale = 0.06;
constexpr double kStrokeScaleDivisor = 200;
constexpr double kThinLine = 7.5;
constexpr double kThickLine = 40;

// Every piece of the page goes through printf formatting, also those without
// arguments, so a "%%" of a format writes one "%". The longest piece, the
// title with a coil name of at most 99 characters, fits with room to spare.
constexpr int kPieceCapacity = 512;

void emit(std::FILE* out, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

void emit(std::FILE* out, const char* format, ...) {
  char piece[kPieceCapacity];
  std::va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(piece, sizeof piece, format, args);
  va_end(args);
  if (length <= 0) return;
  const std::size_t written =
      length < kPieceCapacity ? static_cast<std::size_t>(length)
                              : static_cast<std::size_t>(kPieceCapacity - 1);
  std::fwrite(piece, 1, written, out);
}

// Radial distance from the axis line, in points.
double radial_page_distance(const PlotExtent& extent, double r) {
  return ((r - extent.r_min) / (extent.r_max - extent.r_min)) *
         kRadialPageLengthDoubled / 2;
}

// Axial position, in points from the page edge that becomes the top.
double axial_page_position(const PlotExtent& extent, double z) {
  return ((z - extent.z_min) / (extent.z_max - extent.z_min)) *
             kAxialPageLength +
         kPageMargin;
}

void write_header(const Coil& coil, std::FILE* out) {
  emit(out, "%%!PS-Adobe-2.0\n%%%%Title: %s.ps\n", coil.name);
  emit(out, "%%%%Creator: ulvo %s\n", kVersion);
  emit(out, "%%%%Orientation: Landscape\n%%%%Pages: 1\n");
  emit(out, "%%%%BoundingBox: 0 0 612 792\n%%%%BeginSetup\n");
  emit(out, "%%%%IncludeFeature: *PageSize Letter\n%%%%EndSetup\n");
  emit(out, "%%%%Magnification: 1.0000\n%%%%EndComments\n");
  emit(out, "/$F2psDict 200 dict def\n$F2psDict begin\n");
  emit(out, "$F2psDict /mtrx matrix put\n");
  emit(out, "/col-1 {0 setgray} bind def\n");
  emit(out, "/col0 {0.000 0.000 0.000 srgb} bind def\n");
  emit(out, "/col1 {0.000 0.000 1.000 srgb} bind def\n");
  emit(out, "/col2 {0.000 1.000 0.000 srgb} bind def\n");
  emit(out, "/col3 {0.500 0.000 0.000 srgb} bind def\n");
  emit(out, "end\nsave\n");
  emit(out, "newpath %d %d moveto %d %d lineto %d %d lineto %d %d lineto ",
       50, 742, 50, 50, 562, 50, 562, 742);
  emit(out, "closepath clip\n");
  emit(out, "/gr {grestore} bind def\n/gs {gsave} bind def\n");
  emit(out, "/rs {restore} bind def\n/l {lineto} bind def\n");
  emit(out, "/m {moveto} bind def\n/n {newpath} bind def\n");
  emit(out, "/s {stroke} bind def\n/slw {setlinewidth} bind def\n");
  emit(out, "/srgb {setrgbcolor} bind def\n/sc {scale} bind def\n");
  emit(out,
       "/$F2psBegin {$F2psDict begin /$F2psEnteredState save def} def\n");
  emit(out, "/$F2psEnd {$F2psEnteredState restore end} def\n");
  emit(out, "$F2psBegin\n%%%%Page: 1 1\n10 setmiterlimit 0.06000 0.06000 sc\n");
  // The page comment comes twice, before and after the scale: part of the
  // page's fixed bytes.
  emit(out, "%%%%Page: 1 1\n");
}

// The three sides away from the axis; mirrored they close the border of the
// whole plot area, since the two images meet on the axis line.
void draw_frame(const PlotExtent& extent, std::FILE* out) {
  draw_mirrored_segment(extent, kFrameColour, extent.r_min, extent.z_max,
                        extent.r_max, extent.z_max, out);
  draw_mirrored_segment(extent, kFrameColour, extent.r_max, extent.z_max,
                        extent.r_max, extent.z_min, out);
  draw_mirrored_segment(extent, kFrameColour, extent.r_max, extent.z_min,
                        extent.r_min, extent.z_min, out);
}

// A stroke's components are k * br and k * bz with k = W / 200 / m. For
// fields far from ordinary sizes k itself overflows or vanishes; then each
// component is divided by m first, in m's scaled form, so that a stroke
// follows only the field's shape.
class StrokeScale {
 public:
  StrokeScale(double reach, const FieldGrid& grid) : share_(reach / kStrokeScaleDivisor) {
    const double mean = mean_field_magnitude(grid);
    // An all-zero grid has no direction to show: strokes of no length
    // rather than a division by zero.
    if (mean == 0.0) return;
    factor_ = share_ / mean;
    if (std::isfinite(factor_) && factor_ != 0.0) return;
    factor_ = 0.0;
    scaled_ = scaled_mean_field_magnitude(grid);
  }
  double of(double component) const {
    if (scaled_.largest == 0.0) return factor_ * component;
    return share_ * (component / scaled_.largest / scaled_.relative);
  }

 private:
  double share_;
  double factor_ = 0.0;
  ScaledFieldMean scaled_{0.0, 0.0};
};

void draw_field_strokes(const PlotExtent& extent, const FieldGrid& grid,
                        const StrokeScale& scale, std::FILE* out) {
  for (int a = 0; a < FieldGrid::kSize; ++a) {
    for (int b = 0; b < FieldGrid::kSize; ++b) {
      const FieldCell& cell = grid.cell(a, b);
      const double r = grid.radius(a);
      const double z = grid.height(b);
      draw_mirrored_segment(extent, kFieldColour, r, z, r + scale.of(cell.br),
                            z + scale.of(cell.bz), out);
    }
  }
}

void write_stroke(const PageSegment& segment, int16_t colour, std::FILE* out) {
  emit(out, "n %lld %lld m %lld %lld l gs col%d s gr\n", segment.x1, segment.y1,
       segment.x2, segment.y2, colour);
}

void write_trailer(std::FILE* out) {
  emit(out, "newpath %d %d moveto %d %d lineto %d %d lineto %d %d lineto ",
       0, 792, 0, 0, 612, 0, 612, 792);
  emit(out, "closepath clip\n");
  emit(out, "$F2psEnd\nrs\nshowpage\n");
}

// Cuts the segment to the box |x|, |y| <= kPageUnitLimit (Liang and Barsky's
// parametric clipping, 1984): the part of the line inside the box is
// t0 <= t <= t1 of P1 + t (P2 - P1). Ends inside the box stay exactly as
// they are. Returns false when no part lies inside.
bool clip_to_page_limit(double& x1, double& y1, double& x2, double& y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 + kPageUnitLimit, kPageUnitLimit - x1,
                       y1 + kPageUnitLimit, kPageUnitLimit - y1};
  double t0 = 0.0;
  double t1 = 1.0;
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      if (t > t0) t0 = t;
    } else if (t < t1) {
      t1 = t;
    }
  }
  if (t0 > t1) return false;
  const double start_x = x1, start_y = y1;
  if (t1 < 1.0) {
    x2 = start_x + t1 * dx;
    y2 = start_y + t1 * dy;
  }
  if (t0 > 0.0) {
    x1 = start_x + t0 * dx;
    y1 = start_y + t0 * dy;
  }
  return true;
}

// Truncated toward zero; the clipped ends may lie a rounding error beyond
// the box.
long long page_integer(double units) {
  if (units > kPageUnitLimit) units = kPageUnitLimit;
  if (units < -kPageUnitLimit) units = -kPageUnitLimit;
  return static_cast<long long>(std::trunc(units));
}

}  // namespace

PageSegment page_segment(double x1, double y1, double x2, double y2) {
  x1 /= kUserSpaceScale;
  y1 /= kUserSpaceScale;
  x2 /= kUserSpaceScale;
  y2 /= kUserSpaceScale;
  const bool finite = std::isfinite(x1) && std::isfinite(y1) &&
                      std::isfinite(x2) && std::isfinite(y2);
  if (!finite || !clip_to_page_limit(x1, y1, x2, y2)) return {0, 0, 0, 0};
  return {page_integer(x1), page_integer(y1), page_integer(x2),
          page_integer(y2)};
}

void set_line_width(double width, std::FILE* out) {
  emit(out, "%.3f slw\n", width);
}

void draw_mirrored_segment(const PlotExtent& extent, int16_t colour,
                           double r1, double z1, double r2, double z2,
                           std::FILE* out) {
  const double x1 = radial_page_distance(extent, r1);
  const double x2 = radial_page_distance(extent, r2);
  const double y1 = axial_page_position(extent, z1);
  const double y2 = axial_page_position(extent, z2);
  write_stroke(page_segment(kPageWidth - y1, kAxisLine - x1, kPageWidth - y2,
                            kAxisLine - x2),
               colour, out);
  write_stroke(page_segment(kPageWidth - y1, kAxisLine + x1, kPageWidth - y2,
                            kAxisLine + x2),
               colour, out);
}

void draw_coil_outlines(const std::vector<OutlineChord>& outlines,
                        const PlotExtent& extent, std::FILE* out) {
  for (const OutlineChord& chord : outlines)
    draw_mirrored_segment(extent, kOutlineColour, chord.r1, chord.z1, chord.r2,
                          chord.z2, out);
}

void write_field_postscript(const Coil& coil, const PlotExtent& extent,
                            const FieldGrid& grid,
                            const std::vector<OutlineChord>& outlines,
                            std::FILE* out) {
  const double stroke_reach =
      extent.r_max > extent.z_max ? extent.r_max : extent.z_max;
  const StrokeScale stroke_scale(stroke_reach, grid);

  write_header(coil, out);
  set_line_width(kThinLine, out);
  draw_frame(extent, out);
  draw_field_strokes(extent, grid, stroke_scale, out);
  set_line_width(kThickLine, out);
  draw_coil_outlines(outlines, extent, out);
  write_trailer(out);
}

}  // namespace ulvo
