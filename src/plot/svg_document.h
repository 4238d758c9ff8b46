// One self-contained SVG document written straight to a stream: the
// outermost element with its viewBox and a generic font family, the few
// shapes the pictures use, and text with every character that XML treats
// specially escaped. No scripts, no external references.
#pragma once

#include <cstdio>

namespace ulvo {

enum class TextAnchor { START, MIDDLE, END };

struct TextStyle {
  double size = 12.0;
  TextAnchor anchor = TextAnchor::START;
  bool bold = false;
  double rotate = 0.0;  // degrees about the anchor point, clockwise
  const char* fill = "#222222";
};

class SvgDocument {
 public:
  // Writes the XML declaration, the opening <svg> element (width x height
  // user units, the viewBox the same) and a white background.
  SvgDocument(std::FILE* out, double width, double height);

  // Closes the document; nothing may be written after it.
  void finish();

  // Markup that is ulvo's own text, with numbers formatted in: the format
  // never comes from the input.
  void markup(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // A text element whose contents are `text` escaped (user text welcome).
  void text(double x, double y, const char* text, const TextStyle& style);
  void line(double x1, double y1, double x2, double y2, const char* stroke,
            double width, const char* extra = "");
  void rect(double x, double y, double width, double height, const char* fill,
            const char* extra = "");
  void circle(double cx, double cy, double r, const char* attributes);
  // A group; `attributes` is ulvo's own markup (id, class, transform...).
  void begin_group(const char* attributes);
  void end_group();

  // A picture's bold title line, opened for text and escaped() pieces
  // that make it up, and closed.
  void begin_title(double x, double y);
  void end_title();

  // Writes `text` escaped for use inside an element or an attribute value.
  void escaped(const char* text);

 private:
  std::FILE* out_;
};

// Writes text escaped for XML to `out`: & < > " ' as entities, control
// characters and bytes that are not well-formed UTF-8 as '?', so that any
// heading the input can hold still makes a well-formed document.
void write_xml_escaped(std::FILE* out, const char* text);

}  // namespace ulvo
