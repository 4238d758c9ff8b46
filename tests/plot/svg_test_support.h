// Shared by the SVG tests: a whole run with -svg in this process, counting
// the parts of a document, checking it with an XML parser, and rendering it
// to pixels with rsvg-convert or headless Chromium where they are installed.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/run.h"
#include "support/test_support.h"

#ifdef ULVO_TEST_PNG
#include <png.h>
#endif

namespace ulvo::svg_test {

struct SvgRun {
  int status = 0;
  std::string out;
  std::string err;
};

// ulvo with `options` (after the program name) on `input`.
inline SvgRun run_with(const std::vector<const char*>& options, const std::string& input) {
  std::vector<const char*> argv = {"ulvo"};
  argv.insert(argv.end(), options.begin(), options.end());
  SvgRun run;
  std::string err;
  run.out = test_support::capture_output([&](std::FILE* out) {
    err = test_support::capture_output([&](std::FILE* err_stream) {
      std::istringstream in(input);
      run.status = run_program(int(argv.size()), argv.data(), in, out, err_stream);
    });
  });
  run.err = err;
  return run;
}

inline SvgRun run_svg(const std::string& input) { return run_with({"-svg"}, input); }

inline int count_of(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

inline bool tool_installed(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// A file in /tmp holding `text`, removed with the object, as are the
// siblings handed out for the outputs of tools.
class TempFile {
 public:
  explicit TempFile(const std::string& text, const char* suffix = ".svg") {
    char pattern[] = "/tmp/ulvo_svg_XXXXXX";
    const int descriptor = mkstemp(pattern);
    if (descriptor >= 0) close(descriptor);
    base_ = pattern;
    path_ = base_ + suffix;
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    if (file != nullptr) {
      std::fwrite(text.data(), 1, text.size(), file);
      std::fclose(file);
    }
  }
  ~TempFile() {
    std::remove(path_.c_str());
    std::remove(base_.c_str());
    for (const std::string& path : siblings_) std::remove(path.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& path() const { return path_; }
  std::string sibling(const char* suffix) {
    siblings_.push_back(base_ + suffix);
    return siblings_.back();
  }

 private:
  std::string base_;
  std::string path_;
  std::vector<std::string> siblings_;
};

// Runs a shell command; its exit status, and its output and errors in `output`.
inline int run_command(const std::string& command, std::string& output) {
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[512];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether xmllint finds the document well formed; nullopt without xmllint.
inline std::optional<std::string> xml_errors(const std::string& svg) {
  if (!tool_installed("xmllint")) return std::nullopt;
  TempFile file(svg);
  std::string output;
  const int status = run_command("xmllint --noout --nonet " + file.path(), output);
  return status == 0 ? std::string() : output + " (status " + std::to_string(status) + ")";
}

struct Pixel {
  int red, green, blue;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  Pixel at(int x, int y) const {
    const std::size_t i = (std::size_t(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

inline bool png_reading_built() {
#ifdef ULVO_TEST_PNG
  return true;
#else
  return false;
#endif
}

// The pixels of a PNG file on white (libpng's simplified reader).
inline std::optional<Image> read_png(const std::string& path) {
#ifdef ULVO_TEST_PNG
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  Image result;
  result.width = int(image.width);
  result.height = int(image.height);
  result.rgb.resize(PNG_IMAGE_SIZE(image));
  png_color white = {255, 255, 255};
  if (!png_image_finish_read(&image, &white, result.rgb.data(), 0, nullptr)) return std::nullopt;
  return result;
#else
  (void)path;
  return std::nullopt;
#endif
}

// The picture as rsvg-convert draws it at its own size.
inline std::optional<Image> render_with_rsvg(const std::string& svg, std::string& log) {
  TempFile file(svg);
  const std::string png = file.sibling(".png");
  if (run_command("rsvg-convert -o " + png + " " + file.path(), log) != 0) return std::nullopt;
  return read_png(png);
}

}  // namespace ulvo::svg_test
