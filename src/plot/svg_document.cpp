/*
 * Prints SVG markup straight to a stream as each call arrives, so elements stand in the file, and
 * paint over one another, in call order. The constructor opens the root element and finish()
 * closes it; groups and titles opened in between must be closed by the caller first. Text contents
 * pass through write_xml_escaped, while formats, colours and attribute strings go out verbatim and
 * must already be valid markup.
 */
#include "plot/svg_document.h"

#include <cstdarg>
#include <cstring>

#include "model/utf8.h"

namespace ulvo {

namespace {

const char* anchor_name(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::MIDDLE: return "middle";
    case TextAnchor::END: return "end";
    case TextAnchor::START: break;
  }
  return "start";
}

// Well-formed UTF-8 that XML also takes as characters: U+FFFE and U+FFFF
// (EF BF BE, EF BF BF) are not.
std::size_t xml_character_length(const unsigned char* s, std::size_t left) {
  const std::size_t length = utf8_sequence_length(s, left);
  if (length == 3 && s[0] == 0xEF && s[1] == 0xBF && (s[2] == 0xBE || s[2] == 0xBF)) return 0;
  return length;
}

}  // namespace

void write_xml_escaped(std::FILE* out, const char* text) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* const end = s + std::strlen(text);
  while (*s != 0) {
    switch (*s) {
      case '&': std::fputs("&amp;", out); ++s; continue;
      case '<': std::fputs("&lt;", out); ++s; continue;
      case '>': std::fputs("&gt;", out); ++s; continue;
      case '"': std::fputs("&quot;", out); ++s; continue;
      case '\'': std::fputs("&apos;", out); ++s; continue;
      default: break;
    }
    // XML 1.0 bars most control characters even as references. Line breaks are replaced here too;
    // only the tab is kept.
    if (*s < 0x20 && *s != '\t') {
      std::fputc('?', out);
      ++s;
      continue;
    }
    // The count of bytes left keeps a sequence cut short by the end of the string from being read
    // past its terminator.
    const std::size_t length = xml_character_length(s, std::size_t(end - s));
    if (length == 0) {
      std::fputc('?', out);
      ++s;
      continue;
    }
    std::fwrite(s, 1, length, out);
    s += length;
  }
}

// Sizes are rounded to whole units in both the page size and the viewBox, so the two stay equal.
// The background comes first because later elements cover it.
SvgDocument::SvgDocument(std::FILE* out, double width, double height) : out_(out) {
  std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", out_);
  std::fprintf(out_,
               "<svg xmlns=\"http://www.w3.org/2000/svg\" "
               "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" "
               "width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" "
               "font-family=\"sans-serif\">\n",
               width, height, width, height);
  std::fprintf(out_, "<rect width=\"%.0f\" height=\"%.0f\" fill=\"#ffffff\"/>\n", width,
               height);
}

void SvgDocument::finish() { std::fputs("</svg>\n", out_); }

// Nothing is escaped here, and a literal percent sign in the markup has to be doubled.
void SvgDocument::markup(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(out_, format, arguments);
  va_end(arguments);
}

void SvgDocument::text(double x, double y, const char* text, const TextStyle& style) {
  std::fprintf(out_, "<text x=\"%.2f\" y=\"%.2f\" font-size=\"%.1f\" fill=\"%s\"", x, y,
               style.size, style.fill);
  if (style.anchor != TextAnchor::START)
    std::fprintf(out_, " text-anchor=\"%s\"", anchor_name(style.anchor));
  if (style.bold) std::fputs(" font-weight=\"bold\"", out_);
  // The pivot is given because SVG otherwise turns about the origin, which would move the text
  // away from (x, y).
  if (style.rotate != 0.0)
    std::fprintf(out_, " transform=\"rotate(%.1f %.2f %.2f)\"", style.rotate, x, y);
  std::fputc('>', out_);
  write_xml_escaped(out_, text);
  std::fputs("</text>\n", out_);
}

void SvgDocument::line(double x1, double y1, double x2, double y2, const char* stroke,
                       double width, const char* extra) {
  // `extra` follows a closing quote directly, so a non-empty one must begin with a blank, as in
  // rect(); circle() supplies that blank itself.
  std::fprintf(out_,
               "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\" "
               "stroke-width=\"%.2f\"%s/>\n",
               x1, y1, x2, y2, stroke, width, extra);
}

void SvgDocument::rect(double x, double y, double width, double height, const char* fill,
                       const char* extra) {
  std::fprintf(out_,
               "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"%s\"%s/>\n",
               x, y, width, height, fill, extra);
}

void SvgDocument::circle(double cx, double cy, double r, const char* attributes) {
  std::fprintf(out_, "<circle cx=\"%.2f\" cy=\"%.2f\" r=\"%.2f\" %s/>\n", cx, cy, r,
               attributes);
}

void SvgDocument::begin_group(const char* attributes) {
  std::fprintf(out_, "<g %s>\n", attributes);
}

void SvgDocument::end_group() { std::fputs("</g>\n", out_); }

// Leaves the text element open: pieces written before end_title() become its contents, and user
// text among them must go through escaped().
void SvgDocument::begin_title(double x, double y) {
  std::fprintf(out_,
               "<text x=\"%.2f\" y=\"%.0f\" font-size=\"16\" font-weight=\"bold\" "
               "fill=\"#222222\" class=\"title\">",
               x, y);
}

void SvgDocument::end_title() { std::fputs("</text>\n", out_); }

void SvgDocument::escaped(const char* text) { write_xml_escaped(out_, text); }

}  // namespace ulvo
