#include "plot/svg_document.h"

#include <cstdarg>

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

// The length of the well-formed UTF-8 sequence that starts at s, or 0.
int utf8_sequence_length(const unsigned char* s) {
  int length;
  unsigned lowest;
  if (s[0] < 0x80) return 1;
  if (s[0] >= 0xC2 && s[0] <= 0xDF) {
    length = 2;
    lowest = 0x80;
  } else if (s[0] >= 0xE0 && s[0] <= 0xEF) {
    length = 3;
    lowest = 0x800;
  } else if (s[0] >= 0xF0 && s[0] <= 0xF4) {
    length = 4;
    lowest = 0x10000;
  } else {
    return 0;
  }
  unsigned code = s[0] & (0x3F >> (length - 1));
  for (int i = 1; i < length; ++i) {
    if ((s[i] & 0xC0) != 0x80) return 0;
    code = (code << 6) | (s[i] & 0x3F);
  }
  if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  // U+FFFE and U+FFFF are not characters XML allows.
  if (code == 0xFFFE || code == 0xFFFF) return 0;
  return length;
}

}  // namespace

void write_xml_escaped(std::FILE* out, const char* text) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  while (*s != 0) {
    switch (*s) {
      case '&': std::fputs("&amp;", out); ++s; continue;
      case '<': std::fputs("&lt;", out); ++s; continue;
      case '>': std::fputs("&gt;", out); ++s; continue;
      case '"': std::fputs("&quot;", out); ++s; continue;
      case '\'': std::fputs("&apos;", out); ++s; continue;
      default: break;
    }
    if (*s < 0x20 && *s != '\t') {
      std::fputc('?', out);
      ++s;
      continue;
    }
    const int length = utf8_sequence_length(s);
    if (length == 0) {
      std::fputc('?', out);
      ++s;
      continue;
    }
    std::fwrite(s, 1, length, out);
    s += length;
  }
}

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
  if (style.rotate != 0.0)
    std::fprintf(out_, " transform=\"rotate(%.1f %.2f %.2f)\"", style.rotate, x, y);
  std::fputc('>', out_);
  write_xml_escaped(out_, text);
  std::fputs("</text>\n", out_);
}

void SvgDocument::line(double x1, double y1, double x2, double y2, const char* stroke,
                       double width, const char* extra) {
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

void SvgDocument::escaped(const char* text) { write_xml_escaped(out_, text); }

}  // namespace ulvo
