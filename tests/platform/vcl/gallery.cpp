// The control gallery: shows the two gallery forms on the display and writes
// a picture of each (controls-<form>.png) and of both side by side
// (controls.png) into the folder given as the first argument. Exits with 77
// when no display can be opened.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/vcl/view.h"
#include "tests/platform/vcl/gallery_forms.h"

namespace {

// Kept apart from the 1 returned when a capture or a write fails, so a caller can tell a missing
// display from a real failure.
constexpr int kNoDisplay = 77;

// Pixels lie row by row without padding, three bytes each, so rgb must hold w * h * 3 bytes; the
// writer and the joiner both index it that way.
struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
};

bool write_png(const std::string& path, const Picture& pic) {
  FILE* fp = std::fopen(path.c_str(), "wb");
  if (!fp) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this setjmp, which then returns non-zero: ok turns
  // false and control goes on to the shared cleanup below.
  bool ok = png && info && !setjmp(png_jmpbuf(png));
  if (ok) {
    png_init_io(png, fp);
    png_set_IHDR(png, info, png_uint_32(pic.w), png_uint_32(pic.h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < pic.h; ++y) png_write_row(png, pic.rgb.data() + size_t(y) * size_t(pic.w) * 3);
    png_write_end(png, info);
  }
  png_destroy_write_struct(&png, &info);
  // fclose stands first so that the file is closed even when ok is false, and a failed last flush
  // counts as a failed write.
  return std::fclose(fp) == 0 && ok;
}

// Pictures next to each other on a grey ground, 8 pixels apart.
Picture side_by_side(const std::vector<Picture>& pics) {
  Picture out;
  for (const Picture& p : pics) {
    // Each picture brings the gap on its left, and the last margin is added after the loop: widths
    // 640 and 560 give 648 + 568 + 8 = 1224.
    out.w += p.w + 8;
    out.h = std::max(out.h, p.h + 16);
  }
  out.w += 8;
  out.rgb.assign(size_t(out.w) * size_t(out.h) * 3, 96);
  int left = 8;
  for (const Picture& p : pics) {
    for (int y = 0; y < p.h; ++y)
      std::copy_n(p.rgb.data() + size_t(y) * size_t(p.w) * 3, size_t(p.w) * 3,
                  out.rgb.data() + (size_t(y + 8) * size_t(out.w) + size_t(left)) * 3);
    left += p.w + 8;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = argc > 1 ? argv[1] : "screenshots";
  if (!Application->OpenDisplay()) {
    std::fprintf(stderr, "gallery: no display can be opened\n");
    return kNoDisplay;
  }
  // Made only once the display is open, so a run that ends with 77 leaves no empty folder behind.
  std::filesystem::create_directories(folder);
  gallery::TControlsForm controls(nullptr);
  gallery::TViewsForm views(nullptr);
  controls.SetLeft(0);
  views.SetLeft(controls.Width() + 10);
  controls.Show();
  views.Show();
  controls.Find<TEdit>("FocusEdit")->SetFocus();
  // A fixed number of rounds, not a wait for a condition, gives both windows a chance to handle
  // their show and focus messages before the capture.
  for (int i = 0; i < 30; ++i) Application->ProcessMessages();

  std::vector<Picture> pics;
  for (TForm* f : {static_cast<TForm*>(&controls), static_cast<TForm*>(&views)}) {
    Picture p;
    if (!vclview::CaptureForm(f, p.rgb, p.w, p.h)) {
      std::fprintf(stderr, "gallery: cannot take a picture of %s\n", f->Name().c_str());
      return 1;
    }
    std::string path = folder + "/controls-" + f->Name().str() + ".png";
    if (!write_png(path, p)) {
      std::fprintf(stderr, "gallery: cannot write %s\n", path.c_str());
      return 1;
    }
    pics.push_back(std::move(p));
  }
  std::string path = folder + "/controls.png";
  if (!write_png(path, side_by_side(pics))) {
    std::fprintf(stderr, "gallery: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("gallery: pictures in %s\n", folder.c_str());
  return 0;
}
