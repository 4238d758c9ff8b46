/*
 * Chooses round steps for a chart's axes, lists and words the ticks, and draws the axes as SVG.
 * widen_to_ticks settles a range and returns its step; the draw functions take that step with a
 * scale, get the tick values from ticks_between and write each number through tick_label and
 * format_tick. Values stay in their own unit throughout, and an SI prefix divides only the written
 * number. Nothing is kept between calls.
 */
#include "plot/svg_axes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace ulvo {

namespace {

constexpr double kTickLength = 5.0;
constexpr double kTickFontSize = 11.0;
constexpr double kLabelFontSize = 13.0;
// A tick within this part of a step of an end still counts as inside.
constexpr double kTickSlack = 1e-9;
// Bounds the steps between the first and last tick, which also keeps the loop count within an int.
constexpr double kMaxTicks = 1000.0;
// Values closer together than this part of their size are one value: a
// column that barely changes gets an axis about its value, not one made of
// its rounding noise.
constexpr double kSameValue = 1e-9;

// The number written at a tick: in the axis's unit (an SI prefix divides
// it), without sign on a mirrored axis.
void tick_label(const AxisStyle& style, double tick, double step,
                char (&text)[kTickTextCapacity]) {
  // The step is divided along with the value, so the decimals suit the unit shown: tick 0.002 with
  // step 0.0005, divided by 0.001, is written "2.0".
  const double shown = style.absolute ? std::fabs(tick) : tick;
  format_tick(shown / style.divide_by, step / style.divide_by, text);
}

}  // namespace

// Rounds span / target up to 1, 2, 5 or 10 times a power of ten, so the span holds about target
// steps or fewer. Span 17 with target 5 gives 3.4, hence 5. A span that is zero, negative or not
// finite gives 1.
double nice_step(double span, int target) {
  if (!(span > 0.0) || !std::isfinite(span)) return 1.0;
  const double rough = span / target;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  // For the very smallest doubles the power underflows to zero, and dividing by it would give no
  // usable step.
  if (!(power > 0.0)) return span;
  const double fraction = rough / power;
  double nice = 10.0;
  if (fraction <= 1.0) nice = 1.0;
  else if (fraction <= 2.0) nice = 2.0;
  else if (fraction <= 5.0) nice = 5.0;
  return nice * power;
}

// The multiples of step from lo to hi, in ascending order: 0.2 to 1 with step 0.25 gives 0.25,
// 0.5, 0.75 and 1. The list is empty for unusable input or too many ticks, and the axis is then
// drawn without marks.
std::vector<double> ticks_between(double lo, double hi, double step) {
  std::vector<double> ticks;
  if (!(step > 0.0) || !std::isfinite(lo) || !std::isfinite(hi)) return ticks;
  const double first = std::ceil(lo / step - kTickSlack);
  const double last = std::floor(hi / step + kTickSlack);
  // Counted in whole steps: far from zero, adding 1 to a huge multiple
  // would change nothing.
  if (!(last - first <= kMaxTicks)) return ticks;
  // Each tick is a fresh product, so rounding errors do not add up along the axis.
  for (int k = 0; k <= int(last - first); ++k) ticks.push_back((first + k) * step);
  return ticks;
}

// Moves both ends outward to multiples of the step it returns. 0.3 to 9.7 with target 5 becomes 0
// to 10 with step 2. Equal ends are first spread by a tenth of their size: 5 and 5 become 4.5 to
// 5.5, then 4.4 to 5.6 with step 0.2.
double widen_to_ticks(double& lo, double& hi, int target) {
  if (!(hi - lo > kSameValue * std::max(std::fabs(lo), std::fabs(hi)))) {
    double middle = (lo + hi) / 2;
    // The sum of two huge ends can overflow although their middle does not; halving first avoids
    // that.
    if (!std::isfinite(middle)) middle = lo / 2 + hi / 2;
    lo = hi = middle;
    double half = lo == 0.0 ? 1.0 : std::fabs(lo) * 0.1;
    if (half == 0.0) half = std::fabs(lo);  // a tenth of the smallest doubles
    lo -= half;
    hi += half;
    // Beside the largest doubles the range keeps the side that fits.
    if (!std::isfinite(lo)) lo = middle;
    if (!std::isfinite(hi)) hi = middle;
  }
  // If hi - lo overflows, the step is found for half the range and doubled.
  const double step = std::isfinite(hi - lo) ? nice_step(hi - lo, target)
                                             : 2.0 * nice_step(hi / 2 - lo / 2, target);
  // The slack keeps an end already on a tick from moving a whole step: 0.6 / 0.2 comes out just
  // under 3, and a plain floor would take it down to 0.4.
  const double wide_lo = std::floor(lo / step + kTickSlack) * step;
  const double wide_hi = std::ceil(hi / step - kTickSlack) * step;
  if (std::isfinite(wide_lo)) lo = wide_lo;
  if (std::isfinite(wide_hi)) hi = wide_hi;
  return step;
}

void format_tick(double value, double step, char (&text)[kTickTextCapacity]) {
  // Rounding noise around zero would otherwise show as "-0.0" or as a tiny power of ten.
  if (std::fabs(value) < step * 1e-6) value = 0.0;
  const double largest = std::max(std::fabs(value), step);
  if (step >= 1e-4 && largest < 1e6) {
    // Just enough decimals to tell ticks apart for steps of 1, 2 or 5 times a power of ten: 0.05
    // gives two, 1 and above none. The 1e-9 stops a rounding error in the logarithm from adding a
    // digit.
    const int decimals = std::max(0, int(std::ceil(-std::log10(step) - 1e-9)));
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
  } else {
    // "1.5e+07" reads better as "1.5e7", as the colour bar writes it.
    char raw[kTickTextCapacity];
    std::snprintf(raw, sizeof raw, "%.3g", value);
    int out = 0;
    for (const char* s = raw; *s != '\0' && out + 1 < kTickTextCapacity; ++s) {
      text[out++] = *s;
      // After the "e" the plus sign and leading zeros are dropped but the last digit is kept, so
      // "2e-05" becomes "2e-5".
      if (*s != 'e') continue;
      if (s[1] == '+') ++s;
      else if (s[1] == '-') text[out++] = *++s;
      while (s[1] == '0' && s[2] != '\0') ++s;
    }
    text[out] = '\0';
  }
}

SiPrefix si_prefix_for(double largest) {
  static constexpr SiPrefix kPrefixes[] = {
      {1e-15, "f"}, {1e-12, "p"}, {1e-9, "n"}, {1e-6, "\xC2\xB5"}, {1e-3, "m"},
      {1.0, ""},    {1e3, "k"},   {1e6, "M"},  {1e9, "G"},
  };
  if (!(largest > 0.0) || !std::isfinite(largest)) return {1.0, ""};
  SiPrefix chosen = kPrefixes[0];
  // The factors ascend, so the last match is the largest prefix that fits: 0.0025 takes "m" and
  // reads 2.5. The 0.9999999 lets a value a rounding error below a factor still take it. Values
  // below the table keep its first entry.
  for (const SiPrefix& prefix : kPrefixes)
    if (largest >= prefix.factor * 0.9999999) chosen = prefix;
  return chosen;
}

void draw_bottom_axis(SvgDocument& svg, const LinearScale& scale, double step, double y,
                      const AxisStyle& style) {
  // A scale may run in either direction, so pixels and values are sorted before use.
  const double left = std::min(scale.pixel_lo, scale.pixel_hi);
  const double right = std::max(scale.pixel_lo, scale.pixel_hi);
  svg.markup("<g class=\"axis x-axis\">\n");
  svg.line(left, y, right, y, style.colour, 1.0);
  const double lo = std::min(scale.value_lo, scale.value_hi);
  const double hi = std::max(scale.value_lo, scale.value_hi);
  TextStyle numbers;
  numbers.size = kTickFontSize;
  numbers.anchor = TextAnchor::MIDDLE;
  for (double tick : ticks_between(lo, hi, step)) {
    const double x = scale.pixel(tick);
    // Page y grows downward: the grid line goes up into the plot, the tick mark down, away from
    // it.
    if (style.grid) svg.line(x, y, x, y - style.grid_length, "#dddddd", 0.6);
    svg.line(x, y, x, y + kTickLength, style.colour, 1.0);
    if (!style.numbers) continue;
    char text[kTickTextCapacity];
    tick_label(style, tick, step, text);
    svg.text(x, y + kTickLength + kTickFontSize + 1.0, text, numbers);
  }
  if (style.label[0] != '\0') {
    TextStyle label;
    label.size = kLabelFontSize;
    label.anchor = TextAnchor::MIDDLE;
    svg.text((left + right) / 2, y + kTickLength + kTickFontSize + kLabelFontSize + 8.0,
             style.label, label);
  }
  svg.markup("</g>\n");
}

void draw_side_axis(SvgDocument& svg, const LinearScale& scale, double step, double x,
                    bool left_side, const AxisStyle& style) {
  const double top = std::min(scale.pixel_lo, scale.pixel_hi);
  const double bottom = std::max(scale.pixel_lo, scale.pixel_hi);
  // The sign that points away from the plot; marks, numbers and label follow it, and the grid
  // lines run against it.
  const double outward = left_side ? -1.0 : 1.0;
  svg.markup("<g class=\"axis y-axis\">\n");
  svg.line(x, top, x, bottom, style.colour, 1.0);
  const double lo = std::min(scale.value_lo, scale.value_hi);
  const double hi = std::max(scale.value_lo, scale.value_hi);
  TextStyle numbers;
  numbers.size = kTickFontSize;
  numbers.anchor = left_side ? TextAnchor::END : TextAnchor::START;
  numbers.fill = style.colour;
  double widest = 0.0;
  for (double tick : ticks_between(lo, hi, step)) {
    const double y = scale.pixel(tick);
    if (style.grid) svg.line(x, y, x - outward * style.grid_length, y, "#dddddd", 0.6);
    svg.line(x, y, x + outward * kTickLength, y, style.colour, 1.0);
    if (!style.numbers) continue;
    char text[kTickTextCapacity];
    tick_label(style, tick, step, text);
    widest = std::max(widest, double(std::strlen(text)));
    // The text's y is its baseline, so about a third of the font size centres the digits on the
    // tick.
    svg.text(x + outward * (kTickLength + 3.0), y + kTickFontSize * 0.35, text, numbers);
  }
  if (style.label[0] != '\0') {
    TextStyle label;
    label.size = kLabelFontSize;
    label.anchor = TextAnchor::MIDDLE;
    label.rotate = -90.0;
    label.fill = style.colour;
    // Beside the widest number (about 0.6 em a character).
    const double offset = kTickLength + 3.0 + widest * kTickFontSize * 0.6 + 8.0;
    // Turned by -90 degrees, the letters extend to the left of their baseline. On the right side
    // that is back toward the numbers, so the label moves out by one more font size.
    const double label_x = x + outward * offset + (left_side ? 0.0 : kLabelFontSize);
    svg.text(label_x, (top + bottom) / 2, style.label, label);
  }
  svg.markup("</g>\n");
}

}  // namespace ulvo
