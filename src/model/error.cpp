#include "model/error.h"

#include <cstdio>
#include <cstring>

namespace ulvo {

UlvoError::UlvoError(const char* text) {
  std::snprintf(text_, sizeof text_, "%s", text);
}

void vfatal_error(const char* format, std::va_list args) {
  char text[kMessageCapacity];
  std::vsnprintf(text, sizeof text, format, args);
  throw UlvoError(text);
}

void fatal_error(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  vfatal_error(format, args);
}

void check_output_written(std::FILE* out) {
  if (std::ferror(out)) fatal_error("cannot write the output\n");
}

}  // namespace ulvo
