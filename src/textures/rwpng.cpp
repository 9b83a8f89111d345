#include "textures/rwpng.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include "app/vexabase.h"
#include "io/read_budget.h"
#include "model/mystring.h"
#include "platform/rtl/lazylib.h"
#include "textures/pictures.h"
#include "ui/my_bitmap.h"

TRwpng* rwpng = nullptr;

namespace {
// A decoded picture, rows top first, 3 (RGB) or 4 (RGBA) bytes per pixel,
// or 1 (an index) with its palette of blue, green, red, 0.
struct Decoded {
  uint8_t* pixels = nullptr;
  int width = 0, height = 0, channels = 0;
  size_t rowBytes = 0;
  uint8_t palette[256][4] = {};
  int colours = 0;
};

// Copies a decoded picture into a new bitmap of 24 or 32 bits, or of 8 for indexes.
bool ToBitmap(const Decoded& d, TMy_Bitmap* bitmap) {
  if (d.channels == 1) {
    if (!Picture_Indexed(bitmap, d.width, d.height, d.palette, d.colours)) return false;
    for (int y = 0; y < d.height; ++y)
      std::memcpy(bitmap->GetScanLine(y), d.pixels + size_t(y) * d.rowBytes, size_t(d.width));
    return true;
  }
  bitmap->CreateBitmap(d.width, d.height, d.channels == 4 ? pf32bit : pf24bit, bmDIB);
  if (bitmap->GetWidth() != d.width || bitmap->GetHeight() != d.height) return false;
  for (int y = 0; y < d.height; ++y) {
    const uint8_t* s = d.pixels + size_t(y) * d.rowBytes;
    uint8_t* t = bitmap->GetScanLine(y);
    for (int x = 0; x < d.width; ++x, s += d.channels) {
      *t++ = s[2];
      *t++ = s[1];
      *t++ = s[0];
      if (d.channels == 4) *t++ = s[3];
    }
  }
  return true;
}

// ---- PNG ------------------------------------------------------------------------------------
// The long jumps of the libraries land in these plain functions, which hold
// no object with a destructor.

// What libpng said of a picture it could not read: its error, and the first
// warning before it (which names the field: "Image width is zero in IHDR").
struct PngSaid {
  char error[200] = "", warning[200] = "";
};

void PngError(png_structp png, png_const_charp text) {
  if (auto* said = static_cast<PngSaid*>(png_get_error_ptr(png)))
    std::snprintf(said->error, sizeof said->error, "%s", text ? text : "");
  png_longjmp(png, 1);
}
void PngWarning(png_structp png, png_const_charp text) {
  auto* said = static_cast<PngSaid*>(png_get_error_ptr(png));
  if (said && !said->warning[0]) std::snprintf(said->warning, sizeof said->warning, "%s", text ? text : "");
}

int DecodePng(FILE* fp, TVexaBase* core, const char* path, Decoded* out, PngSaid* said) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, said, PngError, PngWarning);
  if (!png) return 0;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return 0;
  }
  uint8_t* volatile pixels = nullptr;
  png_bytep* volatile rows = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(pixels);
    std::free(rows);
    return 0;
  }
  // The program's own limits are said with the picture's name below.
  png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
  png_init_io(png, fp);
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  png_uint_32 width, height;
  int depth, colour, interlace;
  png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
  // The rows as decoded, and the bitmap made of them, weighed from the header
  // before the library makes its row buffers for a width it allows up to 2^31.
  // A palette picture read for the input map keeps its indexes, a byte each;
  // a grey one of up to 8 bits its samples, under the greys they show.
  const bool grey = colour == PNG_COLOR_TYPE_GRAY && depth <= 8;
  const bool indexes = (colour == PNG_COLOR_TYPE_PALETTE || grey) && Picture_Keeps_Indexes(*core);
  if (depth == 16 && Picture_Keeps_Indexes(*core)) Picture_Samples_Narrowed(*core, path);
  const bool alpha = !indexes && ((colour & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS));
  const int wantedChannels = indexes ? 1 : alpha ? 4 : 3;
  const int64_t rowWanted = Budget_Times(width, wantedChannels);
  if (!Picture_Weigh(*core, path, width, height, wantedChannels, Budget_Times(height, Budget_Times(rowWanted, 2)))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return 0;
  }
  if (indexes && grey) {
    out->colours = Picture_Grey_Palette(depth, false, out->palette);
    if (depth < 8) png_set_packing(png);
  } else if (indexes) {
    png_colorp plte = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &plte, &count) && plte)
      for (int i = 0; i < count && i < 256; ++i)
        out->palette[i][0] = plte[i].blue, out->palette[i][1] = plte[i].green, out->palette[i][2] = plte[i].red;
    out->colours = std::min(count, 256);
    if (depth < 8) png_set_packing(png);
  } else {
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_expand(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_expand(png);
    if (depth == 16) png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  }
  // No gamma transform is asked for, so samples arrive as stored whatever gAMA says.
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  size_t rowBytes = png_get_rowbytes(png, info);
  int channels = png_get_channels(png, info);
  if (channels != wantedChannels || int64_t(rowBytes) != rowWanted) {
    png_destroy_read_struct(&png, &info, nullptr);
    return 0;
  }
  pixels = static_cast<uint8_t*>(std::calloc(height, rowBytes));
  rows = static_cast<png_bytep*>(std::calloc(height, sizeof(png_bytep)));
  if (!pixels || !rows) png_longjmp(png, 1);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels + size_t(y) * rowBytes;
  // Row by row, as png_read_image reads them, each pass of an interlaced one
  // over every row, so that Esc or a close can stop it. (The progress has no
  // destructor for a long jump to pass over.)
  static_assert(std::is_trivially_destructible_v<TPictureProgress>);
  TPictureProgress progress(*core, path, width, int64_t(passes) * height, "Reading");
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(png, rows[y], nullptr);
      if (progress.Row(int64_t(pass) * height + y)) continue;
      png_destroy_read_struct(&png, &info, nullptr);
      std::free(pixels);
      std::free(rows);
      return 0;
    }
  png_destroy_read_struct(&png, &info, nullptr);
  std::free(rows);
  out->pixels = pixels;
  out->width = int(width);
  out->height = int(height);
  out->channels = channels;
  out->rowBytes = rowBytes;
  return 1;
}

// Appends what libpng writes to the vector behind the io pointer; no memory
// for it is a libpng error, which ends the encoding.
void PngToMemory(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bool stored = true;
  try {
    out->insert(out->end(), data, data + length);
  } catch (...) {
    stored = false;
  }
  if (!stored) png_error(png, "out of memory");
}
void PngFlushNothing(png_structp) {}

// Writes to the file, or without one appends to `memory`.
int EncodePng(FILE* fp, std::vector<uint8_t>* memory, const uint8_t* pixels, int width, int height, int channels) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!png) return 0;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return 0;
  }
  png_bytep* volatile rows = static_cast<png_bytep*>(std::calloc(size_t(height), sizeof(png_bytep)));
  if (!rows || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::free(rows);
    return 0;
  }
  for (int y = 0; y < height; ++y)
    rows[y] = const_cast<uint8_t*>(pixels) + size_t(y) * size_t(width) * size_t(channels);
  if (fp)
    png_init_io(png, fp);
  else
    png_set_write_fn(png, memory, PngToMemory, PngFlushNothing);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
               channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::free(rows);
  return 1;
}

// ---- JPEG ---------------------------------------------------------------------------------------

struct JpegError {
  jpeg_error_mgr pub;
  jmp_buf jump;
  TVexaBase* core;
};

// Warnings of damaged data say nothing; errors come back here.
void JpegSilent(j_common_ptr) {}

void my_error_exit(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<JpegError*>(cinfo->err);
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  // The library's text in a box of its own, never in a run without a user.
  if (e->core && !e->core->quietMode && !e->core->unattendedRun)
    e->core->aka_MessageBox(text, "JPEG Library Error", MB_ICONERROR);
  longjmp(e->jump, 1);
}

int DecodeJpeg(FILE* fp, TVexaBase* core, const char* path, Decoded* out) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = my_error_exit;
  err.pub.output_message = JpegSilent;
  err.core = core;
  uint8_t* volatile pixels = nullptr;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    std::free(pixels);
    return 0;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, fp);
  jpeg_read_header(&cinfo, TRUE);
  // Three bytes a pixel decoded, and three in the bitmap made of them.
  if (!Picture_Weigh(*core, path, cinfo.image_width, cinfo.image_height, 3,
                     int64_t(cinfo.image_width) * int64_t(cinfo.image_height) * 6)) {
    jpeg_destroy_decompress(&cinfo);
    return 0;
  }
  jpeg_start_decompress(&cinfo);
  const int width = int(cinfo.output_width), height = int(cinfo.output_height);
  const int comps = cinfo.output_components;
  const bool accepted = width > 0 && height > 0 && (comps == 1 || comps == 3);
  if (accepted) pixels = static_cast<uint8_t*>(std::calloc(size_t(width) * 3, size_t(height)));
  JSAMPARRAY line = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                               JDIMENSION(width * comps), 1);
  int y = 0;
  TPictureProgress progress(*core, path, width, height, "Reading");
  while (cinfo.output_scanline < cinfo.output_height) {
    jpeg_read_scanlines(&cinfo, line, 1);
    if (!progress.Row(int64_t(cinfo.output_scanline) - 1)) {
      // Esc or a request to close: the picture is not made.
      jpeg_destroy_decompress(&cinfo);
      std::free(pixels);
      return 0;
    }
    if (!pixels || y >= height) continue;
    uint8_t* t = pixels + size_t(y++) * size_t(width) * 3;
    for (int x = 0; x < width; ++x, t += 3) {
      const uint8_t* s = line[0] + size_t(x) * size_t(comps);
      t[0] = s[0];
      t[1] = comps == 3 ? s[1] : s[0];
      t[2] = comps == 3 ? s[2] : s[0];
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  if (!pixels) return 0;
  out->pixels = pixels;
  out->width = width;
  out->height = height;
  out->channels = 3;
  out->rowBytes = size_t(width) * 3;
  return 1;
}

int EncodeJpeg(FILE* fp, TVexaBase* core, const uint8_t* pixels, int width, int height) {
  jpeg_compress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = my_error_exit;
  err.pub.output_message = JpegSilent;
  err.core = core;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    return 0;
  }
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, fp);
  cinfo.image_width = JDIMENSION(width);
  cinfo.image_height = JDIMENSION(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(pixels) + size_t(cinfo.next_scanline) * size_t(width) * 3;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return 1;
}

// Bitmap rows as RGB (or RGBA) bytes, top row first; null when out of memory.
uint8_t* PackRows(TMy_Bitmap* bitmap, int channels) {
  const int width = bitmap->GetWidth(), height = bitmap->GetHeight();
  const int from = bitmap->GetPixelFormat() == pf32bit ? 4 : 3;
  auto* out = static_cast<uint8_t*>(std::malloc(size_t(width) * size_t(height) * size_t(channels)));
  if (!out) return nullptr;
  uint8_t* t = out;
  for (int y = 0; y < height; ++y) {
    const uint8_t* s = bitmap->GetScanLine(y);
    for (int x = 0; x < width; ++x, s += from) {
      *t++ = s[2];
      *t++ = s[1];
      *t++ = s[0];
      if (channels == 4) *t++ = s[3];
    }
  }
  return out;
}
}  // namespace

void TRwpng::ClearErrors() {
  vexa_->errorCount = 0;
  vexa_->viewAbort = 0;
}

void TRwpng::ClearErrorsIfAny() {
  if (vexa_->errorCount) ClearErrors();
}

int TRwpng::Read_PNG_File(const char* path, TMy_Bitmap* bitmap) {
  if (!bitmap) return 0;
  ClearErrors();
  FILE* fp = my_fopen(path, "rb");
  if (!fp) return 0;
  uint8_t sig[8];
  Decoded d;
  PngSaid said;
  int ok = std::fread(sig, 1, 8, fp) == 8 && png_sig_cmp(sig, 0, 8) == 0 && DecodePng(fp, vexa_, path, &d, &said);
  std::fclose(fp);
  // A picture the library refused (a size of 0 x 0, damaged data) is left out with its reason.
  if (said.error[0]) {
    char reason[500];
    std::snprintf(reason, sizeof reason, "The PNG picture could not be read: %s%s%s%s.", said.error,
                  said.warning[0] ? " (" : "", said.warning, said.warning[0] ? ")" : "");
    Picture_Refused(*vexa_, path, reason);
  }
  if (ok) ok = ToBitmap(d, bitmap);
  std::free(d.pixels);
  ClearErrorsIfAny();
  return ok ? 1 : 0;
}

int TRwpng::Write_PNG_File(const char* path, TMy_Bitmap* bitmap) {
  if (!bitmap || bitmap->GetEmpty()) return 0;
  if (bitmap->GetPixelFormat() != pf24bit && bitmap->GetPixelFormat() != pf32bit && !bitmap->SetPixelFormat(pf24bit))
    return 0;
  const int channels = bitmap->GetPixelFormat() == pf32bit ? 4 : 3;
  uint8_t* pixels = PackRows(bitmap, channels);
  if (!pixels) return 0;
  ClearErrors();
  FILE* fp = my_fopen(path, "wb");
  int ok = 0;
  if (fp) {
    ok = EncodePng(fp, nullptr, pixels, bitmap->GetWidth(), bitmap->GetHeight(), channels);
    if (std::fclose(fp) != 0) ok = 0;
    if (!ok) std::remove(path);
  }
  std::free(pixels);
  return ok;
}

int TRwpng::Write_PNG_Memory(TMy_Bitmap* bitmap, std::vector<uint8_t>* png) {
  if (!bitmap || !png || bitmap->GetEmpty()) return 0;
  if (bitmap->GetPixelFormat() != pf24bit && bitmap->GetPixelFormat() != pf32bit && !bitmap->SetPixelFormat(pf24bit))
    return 0;
  const int channels = bitmap->GetPixelFormat() == pf32bit ? 4 : 3;
  uint8_t* pixels = PackRows(bitmap, channels);
  if (!pixels) return 0;
  ClearErrors();
  png->clear();
  const int ok = EncodePng(nullptr, png, pixels, bitmap->GetWidth(), bitmap->GetHeight(), channels);
  if (!ok) png->clear();
  std::free(pixels);
  return ok;
}

int TRwpng::Read_JPEG_File(const char* path, TMy_Bitmap* bitmap) {
  if (!bitmap) return 0;
  ClearErrors();
  FILE* fp = my_fopen(path, "rb");
  if (!fp) return 0;
  Decoded d;
  int ok = DecodeJpeg(fp, vexa_, path, &d);
  std::fclose(fp);
  if (ok) ok = ToBitmap(d, bitmap);
  std::free(d.pixels);
  ClearErrorsIfAny();
  return ok ? 1 : 0;
}

int TRwpng::Write_JPEG_File(const char* path, TMy_Bitmap* bitmap) {
  if (!bitmap || bitmap->GetEmpty()) return 0;
  if (!bitmap->SetPixelFormat(pf24bit)) return 0;
  uint8_t* pixels = PackRows(bitmap, 3);
  if (!pixels) return 0;
  ClearErrors();
  FILE* fp = my_fopen(path, "wb");
  int ok = 0;
  if (fp) {
    ok = EncodeJpeg(fp, vexa_, pixels, bitmap->GetWidth(), bitmap->GetHeight());
    if (std::fclose(fp) != 0) ok = 0;
    if (!ok) std::remove(path);
  }
  std::free(pixels);
  return ok;
}

namespace {
// A GIF colour table as blue, green, red, 0; without one, index 0 black and
// every other white.
void Gif_Table(const ColorMapObject* map, uint8_t (*table)[4]) {
  for (int i = 0; i < 256; ++i) table[i][0] = table[i][1] = table[i][2] = i ? 255 : 0, table[i][3] = 0;
  if (!map || map->ColorCount > 256) return;
  for (int i = 0; i < map->ColorCount; ++i)
    table[i][0] = map->Colors[i].Blue, table[i][1] = map->Colors[i].Green, table[i][2] = map->Colors[i].Red;
}

bool Gif_True_Colour(TMy_Bitmap* bitmap, int width, int height) {
  bitmap->CreateBitmap(width, height, pf24bit, bmDIB);
  return bitmap->GetWidth() == width && bitmap->GetHeight() == height;
}
}  // namespace

int TRwpng::Read_GIF_File(const char* path, TMy_Bitmap* bitmap) {
  if (!bitmap || !path) return 0;
  ClearErrors();
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path, &error);
  if (!gif) return 0;
  int result = 0;
  const int sw = gif->SWidth, sh = gif->SHeight;
  // Read for the input map, the indexes stay, with the colour table as palette.
  const bool indexes = Picture_Keeps_Indexes(*vexa_);
  const int bytes = indexes ? 1 : 3;
  std::vector<uint8_t> line;
  if (sw <= 0 || sh <= 0) {
    // No frame can lie within an empty screen: said, or the texture goes unsaid.
    char reason[200];
    std::snprintf(reason, sizeof reason, "The GIF picture's screen is %d x %d pixels: it has no pixels to show.", sw, sh);
    Picture_Refused(*vexa_, path, reason);
  } else if (Picture_Weigh(*vexa_, path, sw, sh, 3, int64_t(sw) * sh * 3)) {
    line.assign(size_t((sw + 3) / 4 * 4), 0);
  }
  if (!line.empty()) {
    uint8_t table[256][4];
    Gif_Table(gif->SColorMap, table);
    const int background = gif->SBackGroundColor & 0xFF;
    GifRecordType type;
    bool done = false;
    while (!done && DGifGetRecordType(gif, &type) == GIF_OK && type != TERMINATE_RECORD_TYPE) {
      if (type == EXTENSION_RECORD_TYPE) {
        int code;
        GifByteType* ext = nullptr;
        if (DGifGetExtension(gif, &code, &ext) != GIF_OK) break;
        while (ext && DGifGetExtensionNext(gif, &ext) == GIF_OK) {
        }
        if (ext) break;
      } else if (type == IMAGE_DESC_RECORD_TYPE) {
        done = true;
        if (DGifGetImageDesc(gif) != GIF_OK) break;
        const GifImageDesc& d = gif->Image;
        if (d.Left < 0 || d.Top < 0 || d.Width <= 0 || d.Height <= 0 || int64_t(d.Left) + d.Width > sw ||
            int64_t(d.Top) + d.Height > sh) {
          char reason[300];
          std::snprintf(reason, sizeof reason, "The first image of the GIF picture (%d x %d pixels at %d, %d) does "
                        "not lie within its screen of %d x %d pixels.", d.Width, d.Height, d.Left, d.Top, sw, sh);
          Picture_Refused(*vexa_, path, reason);
          break;
        }
        // The background, from the screen's table, shows where the frame
        // does not reach; the frame's pixels take its own table where it has one.
        uint8_t bg[4];
        std::memcpy(bg, table[background], 4);
        if (d.ColorMap) Gif_Table(d.ColorMap, table);
        if (indexes ? !Picture_Indexed(bitmap, sw, sh, table, 256) : !Gif_True_Colour(bitmap, sw, sh)) break;
        auto put = [&](uint8_t* t, int index, const uint8_t* colour) {
          if (indexes) *t = uint8_t(index);
          else t[0] = colour[0], t[1] = colour[1], t[2] = colour[2];
        };
        auto fill = [&](int y, int from, int to) {
          uint8_t* t = bitmap->GetScanLine(y) + size_t(from) * size_t(bytes);
          for (int x = from; x < to; ++x, t += bytes) put(t, background, bg);
        };
        for (int y = 0; y < sh; ++y)
          if (y < d.Top || y >= d.Top + d.Height) {
            fill(y, 0, sw);
          } else {
            fill(y, 0, d.Left);
            fill(y, d.Left + d.Width, sw);
          }
        static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        const int passes = d.Interlace ? 4 : 1;
        bool whole = true;
        TPictureProgress progress(*vexa_, path, d.Width, d.Height, "Reading");
        int64_t lines = 0;
        for (int p = 0; p < passes && whole; ++p)
          for (int r = d.Interlace ? start[p] : 0; r < d.Height && whole; r += d.Interlace ? step[p] : 1) {
            // A line the file does not hold, or Esc or a request to close.
            if (DGifGetLine(gif, line.data() + d.Left, d.Width) != GIF_OK || !progress.Row(lines++)) {
              whole = false;
              break;
            }
            uint8_t* t = bitmap->GetScanLine(d.Top + r) + size_t(d.Left) * size_t(bytes);
            for (int x = 0; x < d.Width; ++x, t += bytes) {
              const int index = line[size_t(d.Left + x)];
              put(t, index, table[index]);
            }
          }
        // A picture whose data ends early is refused rather than shown half drawn.
        result = whole ? 1 : 0;
      }
    }
  }
  DGifCloseFile(gif, &error);
  ClearErrorsIfAny();
  return result;
}

namespace {
// The TIFF library's functions that pictures use; loaded with the first
// TIFF picture read.
#define VEXA_TIFF_FUNCTIONS(X) \
  X(TIFFSetErrorHandler) X(TIFFSetWarningHandler) X(TIFFOpen) X(TIFFGetField) X(TIFFGetFieldDefaulted) \
  X(TIFFIsTiled) X(TIFFRGBAImageOK) X(TIFFRGBAImageBegin) X(TIFFRGBAImageGet) X(TIFFRGBAImageEnd) X(_TIFFmalloc) \
  X(_TIFFfree) X(TIFFClose) X(TIFFReadScanline) X(TIFFScanlineSize) X(TIFFReadTile) X(TIFFTileSize)
struct Tiff_Functions {
  VEXA_TIFF_FUNCTIONS(VEXA_LAZY_MEMBER)
};

// Null when the library cannot be had: the picture is then not read.
const Tiff_Functions* Tiff() {
  return Lazy_Functions<Tiff_Functions>(
      VEXA_TIFF_LIBRARY, "TIFF pictures cannot be read",
      [](TLazyLibrary& library, Tiff_Functions& functions) { return true VEXA_TIFF_FUNCTIONS(VEXA_LAZY_BIND); });
}

// The picture as RGBA, as TIFFReadRGBAImage reads it (not stopping on
// damaged data), into `raster`. A picture stored top row first is read a
// band of whole strips or tiles at a time, top first, so that Esc or a
// request to close can stop it between bands; any other orientation is
// read in one call, bottom row first. False when it could not be read or
// was stopped.
bool Tiff_Raster(const Tiff_Functions& tiff, TIFF* tif, uint32_t width, uint32_t height, uint32_t* raster,
                 TPictureProgress& progress, bool* topFirst) {
  char message[1024];
  TIFFRGBAImage image;
  if (!tiff.TIFFRGBAImageOK(tif, message) || !tiff.TIFFRGBAImageBegin(&image, tif, 0, message)) return false;
  uint16_t orientation = ORIENTATION_TOPLEFT;
  tiff.TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
  *topFirst = orientation == ORIENTATION_TOPLEFT;
  bool ok = true;
  if (!*topFirst) {
    image.req_orientation = ORIENTATION_BOTLEFT;
    ok = tiff.TIFFRGBAImageGet(&image, raster, width, height) != 0;
  } else {
    image.req_orientation = ORIENTATION_TOPLEFT;
    // Whole strips (or rows of tiles) of about a million pixels a band.
    uint32_t unit = 0;
    if (tiff.TIFFIsTiled(tif))
      tiff.TIFFGetField(tif, TIFFTAG_TILELENGTH, &unit);
    else
      tiff.TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &unit);
    unit = std::clamp<uint32_t>(unit, 1, height);
    const uint64_t wanted = std::max<uint64_t>(1, (uint64_t(1) << 20) / std::max<uint32_t>(width, 1));
    const uint32_t band = uint32_t(std::min<uint64_t>(height, (wanted + unit - 1) / unit * unit));
    for (uint32_t row = 0; row < height && ok; row += band) {
      const uint32_t rows = std::min(band, height - row);
      image.row_offset = int(row);
      image.col_offset = 0;
      ok = tiff.TIFFRGBAImageGet(&image, raster + uint64_t(row) * width, width, rows) != 0 &&
           progress.Row(int64_t(row) + rows - 1, rows);
    }
  }
  tiff.TIFFRGBAImageEnd(&image);
  return ok;
}

// A palette picture of 1, 2, 4 or 8 bits a pixel stored top row first, read
// as its indexes into an 8-bit bitmap with its colour map. False, nothing
// made, for any other picture (it is read as colour); rows the library
// cannot decode stay at index 0, as the colour reading leaves them black.
bool Tiff_Indexes(const Tiff_Functions& tiff, TIFF* tif, uint32_t width, uint32_t height, TMy_Bitmap* bitmap,
                  TPictureProgress& progress, bool* stopped) {
  uint16_t photometric = 0, bits = 1, samples = 1, planar = PLANARCONFIG_CONTIG, orientation = ORIENTATION_TOPLEFT;
  uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
  if (!tiff.TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) return false;
  const bool grey = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
  if (photometric != PHOTOMETRIC_PALETTE && !grey) return false;
  tiff.TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
  tiff.TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  tiff.TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  tiff.TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
  if ((bits != 1 && bits != 2 && bits != 4 && bits != 8) || samples != 1 || planar != PLANARCONFIG_CONTIG ||
      orientation != ORIENTATION_TOPLEFT ||
      (!grey && (!tiff.TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue)))
    return false;
  const int colours = 1 << bits;
  uint8_t palette[256][4] = {};
  if (grey) {
    // A grey picture's samples are its indexes, under the greys they show.
    Picture_Grey_Palette(bits, photometric == PHOTOMETRIC_MINISWHITE, palette);
  } else {
    // A map of 8-bit values in 16-bit fields, as older writers made them, is taken as it stands.
    bool wide = false;
    for (int i = 0; i < colours; ++i) wide = wide || red[i] > 255 || green[i] > 255 || blue[i] > 255;
    for (int i = 0; i < colours; ++i) {
      auto eight = [wide](uint16_t v) { return uint8_t(wide ? v >> 8 : v); };
      palette[i][0] = eight(blue[i]), palette[i][1] = eight(green[i]), palette[i][2] = eight(red[i]);
    }
  }
  if (!Picture_Indexed(bitmap, int(width), int(height), palette, colours)) return false;
  for (uint32_t y = 0; y < height; ++y) std::memset(bitmap->GetScanLine(int(y)), 0, width);
  // Packed pixels of a row, from the first bit of `from` on, into indexes.
  auto unpack = [bits](const uint8_t* from, uint32_t count, uint8_t* to) {
    const uint32_t mask = (1u << bits) - 1;
    for (uint32_t x = 0; x < count; ++x) {
      const uint32_t bit = x * bits;
      to[x] = uint8_t((from[bit / 8] >> (8 - bits - bit % 8)) & mask);
    }
  };
  if (!tiff.TIFFIsTiled(tif)) {
    std::vector<uint8_t> row(size_t(std::max<tmsize_t>(tiff.TIFFScanlineSize(tif), (tmsize_t(width) * bits + 7) / 8)));
    for (uint32_t y = 0; y < height; ++y) {
      if (tiff.TIFFReadScanline(tif, row.data(), y, 0) == 1) unpack(row.data(), width, bitmap->GetScanLine(int(y)));
      if (!progress.Row(y)) return *stopped = true, true;
    }
    return true;
  }
  uint32_t tileWidth = 0, tileLength = 0;
  tiff.TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth);
  tiff.TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileLength);
  if (tileWidth == 0 || tileLength == 0) return true;
  const size_t tileRow = (size_t(tileWidth) * bits + 7) / 8;
  std::vector<uint8_t> tile(std::max(size_t(std::max<tmsize_t>(tiff.TIFFTileSize(tif), 0)), tileRow * tileLength));
  for (uint32_t ty = 0; ty < height; ty += tileLength) {
    for (uint32_t tx = 0; tx < width; tx += tileWidth) {
      if (tiff.TIFFReadTile(tif, tile.data(), tx, ty, 0, 0) < 0) continue;
      for (uint32_t r = 0; r < tileLength && ty + r < height; ++r)
        unpack(tile.data() + r * tileRow, std::min(tileWidth, width - tx), bitmap->GetScanLine(int(ty + r)) + tx);
    }
    if (!progress.Row(std::min(height, ty + tileLength) - 1, std::min(tileLength, height - ty)))
      return *stopped = true, true;
  }
  return true;
}
}  // namespace

int TRwpng::Read_TIFF_File(const char* path, TMy_Bitmap* bitmap) {
  if (!bitmap || !path) return 0;
  ClearErrors();
  const Tiff_Functions* tiff = Tiff();
  if (!tiff) return 0;
  tiff->TIFFSetErrorHandler(nullptr);
  tiff->TIFFSetWarningHandler(nullptr);
  TIFF* tif = tiff->TIFFOpen(path, "r");
  if (!tif) {
    // Its directory lies outside the file, is cut short or says nonsense.
    Picture_Refused(*vexa_, path, "The TIFF picture's first directory could not be read: the file is damaged.");
    return 0;
  }
  uint32_t width = 0, height = 0;
  tiff->TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
  tiff->TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
  // The library's raster of four bytes a pixel, and the bitmap made of it.
  if (!Picture_Weigh(*vexa_, path, width, height, 4, Budget_Times(Budget_Times(width, height), 8))) {
    tiff->TIFFClose(tif);
    return 0;
  }
  auto* raster = static_cast<uint32_t*>(tiff->_TIFFmalloc(tmsize_t(uint64_t(width) * height * 4)));
  if (!raster) {
    tiff->TIFFClose(tif);
    return 0;
  }
  int result = 0;
  TPictureProgress progress(*vexa_, path, width, int64_t(height) * 2, "Reading");
  bool topFirst = false, stopped = false;
  // Read for the input map, a palette or grey picture keeps its indexes.
  uint16_t sampleBits = 1;
  tiff->TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &sampleBits);
  if (sampleBits > 8 && Picture_Keeps_Indexes(*vexa_)) Picture_Samples_Narrowed(*vexa_, path);
  if (Picture_Keeps_Indexes(*vexa_) && Tiff_Indexes(*tiff, tif, width, height, bitmap, progress, &stopped)) {
    result = stopped ? 0 : 1;
  } else if (Tiff_Raster(*tiff, tif, width, height, raster, progress, &topFirst)) {
    const uint64_t n = uint64_t(width) * height;
    bool partial = false, all0 = true, all255 = true;
    for (uint64_t i = 0; i < n && !partial; ++i) {
      uint32_t a = TIFFGetA(raster[i]);
      partial = a != 0 && a != 255;
      all0 = all0 && a == 0;
      all255 = all255 && a == 255;
    }
    const bool alpha = partial || !(all0 || all255);
    bitmap->CreateBitmap(int(width), int(height), alpha ? pf32bit : pf24bit, bmDIB);
    if (bitmap->GetWidth() == int(width) && bitmap->GetHeight() == int(height)) {
      result = 1;
      for (uint32_t r = 0; r < height && result; ++r) {
        const uint32_t* s = raster + uint64_t(r) * width;
        uint8_t* t = bitmap->GetScanLine(int(topFirst ? r : height - 1 - r));
        for (uint32_t x = 0; x < width; ++x) {
          *t++ = uint8_t(TIFFGetB(s[x]));
          *t++ = uint8_t(TIFFGetG(s[x]));
          *t++ = uint8_t(TIFFGetR(s[x]));
          if (alpha) *t++ = uint8_t(TIFFGetA(s[x]));
        }
        result = progress.Row(int64_t(height) + r) ? 1 : 0;
      }
    }
  }
  tiff->_TIFFfree(raster);
  tiff->TIFFClose(tif);
  return result;
}
