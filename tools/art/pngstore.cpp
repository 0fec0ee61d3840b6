// pngstore IN OUT: writes the PNG that rsvg-convert rendered again the way the game reads it
// fastest, with the same pixels. Its rows are stored unfiltered: undoing the adaptive filters
// (Paeth above all) took most of a sprite's decoding time, and unfiltered rows deflated at the
// highest level come out about as small. The pixels of OUT are read back and compared with IN's;
// any difference fails the build.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Picture {
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0;
  bool hasBackground = false;
  png_color_16 background{};
  std::vector<png_byte> pixels;  // rows top to bottom, each rowBytes long
  size_t rowBytes = 0;
};

struct File {
  std::FILE* handle;
  explicit File(const char* path, const char* mode) : handle(std::fopen(path, mode)) {}
  ~File() {
    if (handle) std::fclose(handle);
  }
};

bool fail(const std::string& message) {
  std::fprintf(stderr, "pngstore: %s\n", message.c_str());
  return false;
}

bool readPicture(const char* path, Picture& out) {
  File file(path, "rb");
  if (!file.handle) return fail(std::string("cannot read ") + path);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) return fail("out of memory");
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return fail(std::string("cannot decode ") + path);
  }
  png_init_io(png, file.handle);
  png_read_info(png, info);
  int interlace = 0;
  png_get_IHDR(png, info, &out.width, &out.height, &out.bitDepth, &out.colorType, &interlace, nullptr,
               nullptr);
  // Only what the renderer writes: 8-bit RGB or RGBA, one pass.
  if (out.bitDepth != 8 || interlace != PNG_INTERLACE_NONE ||
      (out.colorType != PNG_COLOR_TYPE_RGB && out.colorType != PNG_COLOR_TYPE_RGB_ALPHA)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return fail(std::string(path) + " is not an 8-bit RGB or RGBA picture in one pass");
  }
  png_color_16p background = nullptr;
  if (png_get_bKGD(png, info, &background) != 0 && background) {
    out.hasBackground = true;
    out.background = *background;
  }
  out.rowBytes = png_get_rowbytes(png, info);
  out.pixels.resize(out.rowBytes * out.height);
  std::vector<png_bytep> rows(out.height);
  for (png_uint_32 y = 0; y < out.height; ++y) rows[y] = out.pixels.data() + y * out.rowBytes;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

bool writePicture(const char* path, Picture& picture) {
  File file(path, "wb");
  if (!file.handle) return fail(std::string("cannot write ") + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) return fail("out of memory");
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return fail(std::string("cannot encode ") + path);
  }
  png_init_io(png, file.handle);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, picture.width, picture.height, picture.bitDepth, picture.colorType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  if (picture.hasBackground) png_set_bKGD(png, info, &picture.background);
  std::vector<png_bytep> rows(picture.height);
  for (png_uint_32 y = 0; y < picture.height; ++y) rows[y] = picture.pixels.data() + y * picture.rowBytes;
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(file.handle) != 0) return fail(std::string("cannot write ") + path);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pngstore IN.png OUT.png\n");
    return 2;
  }
  Picture in, back;
  if (!readPicture(argv[1], in) || !writePicture(argv[2], in) || !readPicture(argv[2], back)) {
    std::remove(argv[2]);
    return 1;
  }
  if (back.width != in.width || back.height != in.height || back.colorType != in.colorType ||
      back.pixels != in.pixels) {
    std::remove(argv[2]);
    fail(std::string(argv[2]) + " does not read back as the pixels of " + argv[1]);
    return 1;
  }
  return 0;
}
