// The two loaders that go through libraries: JPEG (libjpeg) and PNG (libpng).
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include "Image.h"

// ---- JPEG ----

namespace {

// The libjpeg error manager comes first, so the err pointer libjpeg passes back can be cast to the
// whole struct.
struct JpegError {
  jpeg_error_mgr base;
  jmp_buf jump;
};

// An error exit must not return to libjpeg: it jumps to the setjmp in DecodeJpeg, which returns
// null.
void JpegErrorExit(j_common_ptr info) { longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void JpegSilentMessage(j_common_ptr) {}

const JOCTET kFakeEnd[2] = {0xFF, JPEG_EOI};

void JpegMemoryInitSource(j_decompress_ptr) {}
void JpegMemoryTerminateSource(j_decompress_ptr) {}

// Past the data the decoder sees an end-of-image marker, so truncated files end.
boolean JpegMemoryFillInputBuffer(j_decompress_ptr info) {
  // Each refill offers the same two marker bytes again, so reads past the data keep ending the
  // image.
  info->src->next_input_byte = kFakeEnd;
  info->src->bytes_in_buffer = 2;
  return TRUE;
}

void JpegMemorySkipInputData(j_decompress_ptr info, long n) {
  if (n <= 0) return;
  // Skips past the data consume fake markers. Example: n=5 with 3 bytes left leaves n=2, the
  // refill offers 2, and both are skipped, leaving 0.
  while ((size_t)n > info->src->bytes_in_buffer) {
    n -= (long)info->src->bytes_in_buffer;
    JpegMemoryFillInputBuffer(info);
  }
  info->src->next_input_byte += n;
  info->src->bytes_in_buffer -= n;
}

// Everything that must be released whichever way decoding ends.
struct JpegState {
  jpeg_decompress_struct info;
  JpegError error;
  jpeg_source_mgr source;
  void* data = nullptr;
  unsigned char* pixels = nullptr;
  ~JpegState() {
    jpeg_destroy_decompress(&info);
    free(data);
    free(pixels);
  }
};

// Kept apart from the state's owner so no C++ object lives across setjmp.
Image* DecodeJpeg(JpegState* s) {
  // Reached again through longjmp on any libjpeg error; LoadJpg's JpegState then frees everything.
  if (setjmp(s->error.jump)) return nullptr;
  jpeg_create_decompress(&s->info);
  s->source.init_source = JpegMemoryInitSource;
  s->source.fill_input_buffer = JpegMemoryFillInputBuffer;
  s->source.skip_input_data = JpegMemorySkipInputData;
  s->source.resync_to_restart = jpeg_resync_to_restart;
  s->source.term_source = JpegMemoryTerminateSource;
  s->info.src = &s->source;
  jpeg_read_header(&s->info, TRUE);
  // Refused from the header alone, before libjpeg allocates for the picture.
  if (s->info.image_width > 65536 || s->info.image_height > 65536 ||
      !Image::SizeAllowed(s->info.image_width, s->info.image_height, 32))
    return nullptr;
  jpeg_start_decompress(&s->info);
  unsigned width = s->info.output_width, height = s->info.output_height;
  int components = s->info.output_components;
  // Only 3- or 4-channel output is accepted; the output size is checked again after decompression
  // starts.
  if (width > 65536 || height > 65536 || (components != 3 && components != 4)) return nullptr;
  if (!Image::SizeAllowed(width, height, components * 8)) return nullptr;
  size_t row = (size_t)width * components;
  s->pixels = static_cast<unsigned char*>(malloc(row * height + 1));
  if (s->pixels == nullptr) return nullptr;
  // Reads one row at a time into a tightly packed buffer, at the decoder's current scanline.
  while (s->info.output_scanline < height) {
    JSAMPROW line = s->pixels + row * s->info.output_scanline;
    jpeg_read_scanlines(&s->info, &line, 1);
  }
  jpeg_finish_decompress(&s->info);
  return new Image(s->pixels, width, height, components * 8);
}

}  // namespace

Image* Image::LoadJpg(InputStream in) {
  JpegState state;
  // Zeroed before anything can fail, so the destructor always sees defined fields.
  memset(&state.info, 0, sizeof(state.info));
  memset(&state.source, 0, sizeof(state.source));
  // libjpeg reads info.err during jpeg_create_decompress, so the error manager is set up first;
  // messages are discarded.
  state.info.err = jpeg_std_error(&state.error.base);
  state.error.base.error_exit = JpegErrorExit;
  state.error.base.output_message = JpegSilentMessage;
  // The whole stream is read into memory; the source hands it to libjpeg as one buffer.
  int64_t length = in.ReadAllData(&state.data);
  if (state.data == nullptr) return nullptr;
  state.source.next_input_byte = static_cast<JOCTET*>(state.data);
  state.source.bytes_in_buffer = (size_t)length;
  return DecodeJpeg(&state);
}

// ---- PNG ----

namespace {

struct PngState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  unsigned char* pixels = nullptr;
  png_bytep* rows = nullptr;
  // The stream read by input_reader, set by LoadPng before decoding.
  InputStream* in;
  bool failed = false;
  // The layout after the transformations, for the assertions on it.
  struct Layout {
    int bit_depth = 8, color_type = PNG_COLOR_TYPE_RGBA;
  } layout;
  ~PngState() {
    // The info struct is passed only if it was created.
    if (png != nullptr) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    free(pixels);
    free(rows);
  }
};

void input_reader(png_structp png, png_bytep data, png_size_t length) {
  InputStream* in = static_cast<PngState*>(png_get_io_ptr(png))->in;
  // Reads of more than an int, or short reads, raise a libpng error, which jumps back to DecodePng
  // and ends as kPngRejected.
  if (length > 0x7fffffff || in->ReadData(1, (int)length, data) != (int)length)
    png_error(png, "unexpected EOF");
}

// Logs the message and jumps to DecodePng's setjmp; warnings are ignored.
void PngError(png_structp png, png_const_charp message) {
  LOGF("PNG error: %s", message);
  png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}

enum PngResult { kPngDone, kPngRejected, kPngTooLarge, kPngBadLayout };

PngResult DecodePng(PngState* s) {
  if (setjmp(png_jmpbuf(s->png))) return kPngRejected;
  png_set_read_fn(s->png, s, input_reader);
  png_read_info(s->png, s->info);
  int type = png_get_color_type(s->png, s->info);
  int depth = png_get_bit_depth(s->png, s->info);
  // The transforms bring every input to 8 bits per channel with 3 or 4 channels. The filler pads
  // RGB to 4 bytes a pixel, so RGB and RGBA both pass the row-size check.
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(s->png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(s->png);
  if (png_get_valid(s->png, s->info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(s->png);
  if (depth == 16) png_set_strip_16(s->png);
  if (depth < 8) png_set_packing(s->png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(s->png);
  png_set_filler(s->png, 0xff, PNG_FILLER_AFTER);
  // Lets png_read_image run every interlace pass and hand back complete rows.
  png_set_interlace_handling(s->png);
  png_read_update_info(s->png, s->info);
  png_uint_32 width = png_get_image_width(s->png, s->info);
  png_uint_32 height = png_get_image_height(s->png, s->info);
  s->layout.bit_depth = png_get_bit_depth(s->png, s->info);
  s->layout.color_type = type = png_get_color_type(s->png, s->info);
  if (s->layout.bit_depth != 8) return kPngBadLayout;
  if (type != PNG_COLOR_TYPE_RGBA && type != PNG_COLOR_TYPE_RGB) return kPngBadLayout;
  // The rows must be exactly what our buffer holds, whatever the header claims.
  if (png_get_rowbytes(s->png, s->info) != (size_t)width * 4) return kPngBadLayout;
  // Example: 100x50 gives rows of 400 bytes and a 20000-byte buffer, once SizeAllowed accepts the
  // padded size.
  if (!Image::SizeAllowed(width, height, 32)) return kPngTooLarge;
  s->pixels = static_cast<unsigned char*>(malloc((size_t)width * height * 4 + 1));
  s->rows = static_cast<png_bytep*>(malloc(sizeof(png_bytep) * (height + 1)));
  if (s->pixels == nullptr || s->rows == nullptr) return kPngTooLarge;
  // Row pointers point into one contiguous buffer of tightly packed rows.
  for (png_uint_32 y = 0; y < height; y++) s->rows[y] = s->pixels + (size_t)y * width * 4;
  png_read_image(s->png, s->rows);
  return kPngDone;
}

}  // namespace

bool Image::IsPng(InputStream in) {
  unsigned char b[8];
  return in.LookAheadReadData(0, 1, 8, b) == 8 && png_sig_cmp(b, 0, 8) == 0;
}

Image* Image::LoadPng(InputStream in) {
  PngResult result;
  int width, height;
  {
    // Scoped so that libpng's structures and buffers are freed before the code after the block
    // runs.
    PngState state;
    state.in = &in;
    // Errors go through PngError and warnings are silenced.
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    png_structp png_ptr = state.png;
    ASSERT(png_ptr);
    state.info = png_create_info_struct(state.png);
    png_infop info_ptr = state.info;
    ASSERT(info_ptr);
    result = DecodePng(&state);
    if (result == kPngBadLayout) {
      // libpng's own info is opaque: the same checks over the recorded layout.
      const PngState::Layout* info_ptr = &state.layout;
      ASSERT(info_ptr->bit_depth == 8);
      ASSERT(info_ptr->color_type == PNG_COLOR_TYPE_RGBA || info_ptr->color_type == PNG_COLOR_TYPE_RGB);
    }
    if (result == kPngDone) {
      width = png_get_image_width(state.png, state.info);
      height = png_get_image_height(state.png, state.info);
      // The Image constructor copies the packed rows, so the state's buffers can be freed as the
      // scope ends.
      return new Image(state.pixels, width, height, 32);
    }
  }
  // The libpng structures are gone by now; a damaged file is fatal.
  if (result == kPngTooLarge) return nullptr;
  ASSERT(0);
  return nullptr;
}
