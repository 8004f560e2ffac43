// The Fast View file: a raster snapshot of a rectangle of the screen.
//
//   offset 0    100 bytes  Fast View header: "FastView V1.0  ", a 0, then zeros
//   offset 100  128 bytes  image header, laid out as a PCX version 2 header:
//     0 manufacturer 10, 1 version 2, 2 encoding 1 (run-length), 3 bits per
//     pixel and plane, 4/6/8/10 Xmin Ymin Xmax Ymax (inclusive), 12/14 the
//     screen's resolution, 16 the fixed 16-colour palette (48 bytes), 64 a 0,
//     65 planes, 66 bytes per plane line, 68 zeros
//   offset 228  rows top first; each row its planes in order, each plane line
//     run-length coded on its own
//
// Numbers are little-endian signed 16-bit. Cutting the first 100 bytes off
// leaves a PCX image that common viewers read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tessary::view {

inline constexpr std::string_view kFastViewSignature = "FastView V1.0  ";
inline constexpr std::size_t kFastViewHeaderBytes = 100;
inline constexpr std::size_t kImageHeaderBytes = 128;
inline constexpr std::size_t kFastViewHeadersBytes = kFastViewHeaderBytes + kImageHeaderBytes;

inline constexpr int kPcxManufacturer = 10;
inline constexpr int kPcxVersion = 2;
inline constexpr int kPcxRunLengthEncoding = 1;

// Run-length coding of a plane line: a byte of 192 or more counts the bytes
// that follow it (its value minus 192); a run holds at most 63 bytes.
inline constexpr int kRunMarker = 192;
inline constexpr int kLongestRun = 63;

// The image header's values that a Fast View file carries.
struct ImageHeader {
  int manufacturer = kPcxManufacturer;
  int version = kPcxVersion;
  int encoding = kPcxRunLengthEncoding;
  int bits_per_pixel = 1;  // per plane
  int xmin = 0;
  int ymin = 0;
  int xmax = 0;  // inclusive
  int ymax = 0;  // inclusive
  int horizontal_resolution = 0;
  int vertical_resolution = 0;
  int planes = 4;
  int bytes_per_plane_line = 0;

  // Pixels across and rows; 0 or less for a header whose maximum lies
  // before its minimum.
  int width_px() const { return xmax - xmin + 1; }
  int height_px() const { return ymax - ymin + 1; }
};

// The two headers as written: the signature, zeros, then the image header
// with the fixed palette.
std::array<std::uint8_t, kFastViewHeadersBytes> encode_headers(const ImageHeader& header);

// Whether `bytes` starts with the Fast View signature.
bool has_signature(std::span<const std::uint8_t> bytes);
// The image header at `bytes` (kImageHeaderBytes of them), as stored.
ImageHeader decode_image_header(std::span<const std::uint8_t, kImageHeaderBytes> bytes);

// Appends the run-length code of one plane line: runs of 2 to 63 equal bytes
// as (192 + run, byte), taken greedily from the left and cut at 63; a single
// byte below 192 as itself, one of 192 or more as (193, byte).
void append_coded_plane_line(std::span<const std::uint8_t> line, std::vector<std::uint8_t>& out);

// Reads the coded image data one byte at a time; next() gives -1 at the end.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual int next() = 0;
};

class MemoryBytes final : public ByteSource {
 public:
  explicit MemoryBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  int next() override { return position_ < bytes_.size() ? bytes_[position_++] : -1; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

enum class RowStatus {
  complete,   // the row is filled
  truncated,  // the data ended inside the row
  overrun,    // a run reaches past the row's end (nothing beyond it is written)
};

// Decodes bytes until `row` is filled: a byte below 192 is one data byte, a
// byte c of 192 or more is followed by a byte repeated c - 192 times.
RowStatus decode_row(ByteSource& source, std::span<std::uint8_t> row);

}  // namespace tessary::view
