// PNG images of the screens: 4-bit palette PNGs of the 16 EGA/VGA colours,
// encoded in memory by a deflate writer of our own made for such pictures.
#include "platform/picture/png_image.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#define SIXTEEN_BYTE_STEPS 1  // SSE2 for packing, matching and the checksum
#endif

namespace platform {

// ---------------------------------------------------------------------------
// Encoding
// ---------------------------------------------------------------------------
//
// Screens are a few colours on large even areas: black space, rows of dots,
// lines one pixel wide. libpng and zlib spend most of their time on such
// pictures in per-row calls and in searching for matches that are nearly
// always a run of the same byte or the same bytes one row up; measured on the
// graph of seven curves, zlib's fastest settings alone took longer than the
// whole snapshot may. So the rows go unfiltered into one deflate block of the
// fixed codes, greedily as the longer of those two matches or as literals:
// a valid zlib stream any PNG reader takes, a little larger than zlib's.

namespace {

// ---- Checksums: CRC-32 of the chunks, Adler-32 of the zlib stream. Both are
// our own, so the encoder needs no zlib and builds for the browser page too.

// The CRC-32 of PNG (and zlib, and gzip): polynomial 0xEDB88320 reflected,
// eight bytes a step through eight tables (slicing by eight), table k giving
// the remainder of a byte followed by k zero bytes.
using crc_tables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr crc_tables make_crc_tables() {
  crc_tables t{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][n] = c;
  }
  for (std::size_t k = 1; k < 8; ++k)
    for (std::size_t n = 0; n < 256; ++n) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFFu];
  return t;
}
constexpr crc_tables crc_table = make_crc_tables();

std::uint32_t crc32_of(const std::uint8_t* data, std::size_t length) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (; length >= 8; data += 8, length -= 8) {
    std::uint32_t low, high;
    std::memcpy(&low, data, 4);
    std::memcpy(&high, data + 4, 4);
    low ^= c;  // the bytes in memory order: this needs a little-endian host (asserted below)
    c = crc_table[7][low & 0xFFu] ^ crc_table[6][(low >> 8) & 0xFFu] ^ crc_table[5][(low >> 16) & 0xFFu] ^
        crc_table[4][low >> 24] ^ crc_table[3][high & 0xFFu] ^ crc_table[2][(high >> 8) & 0xFFu] ^
        crc_table[1][(high >> 16) & 0xFFu] ^ crc_table[0][high >> 24];
  }
  for (; length > 0; ++data, --length) c = crc_table[0][(c ^ *data) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

constexpr std::uint64_t ADLER_BASE = 65521;

// The sums are reduced only every few thousand bytes, far before 64 bits
// could overflow.
struct adler32 {
  std::uint64_t a = 1, b = 0;
  std::uint64_t unreduced = 0;  // bytes added since the last reduction

  void add(const std::uint8_t* data, std::size_t length) {  // length at most a few hundred
    const std::size_t all = length;
#if defined(SIXTEEN_BYTE_STEPS)
    for (; length >= 16; data += 16, length -= 16) add_sixteen(data);
#endif
    for (std::size_t i = 0; i < length; ++i) {
      a += data[i];
      b += a;
    }
    counted(all);
  }
#if defined(SIXTEEN_BYTE_STEPS)
  // Sixteen bytes d[0..15] at once: a grows by their sum, b by 16 a and by
  // the sum of (16 - k) d[k].
  void add_sixteen(const std::uint8_t* data) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
    const __m128i sums = _mm_sad_epu8(v, zero);
    const auto sum = static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
                     static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    const __m128i first_weights = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i last_weights = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    __m128i weighted = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(v, zero), first_weights),
                                     _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), last_weights));
    weighted = _mm_add_epi32(weighted, _mm_shuffle_epi32(weighted, 0x4E));
    weighted = _mm_add_epi32(weighted, _mm_shuffle_epi32(weighted, 0xB1));
    b += 16 * a + static_cast<std::uint32_t>(_mm_cvtsi128_si32(weighted));
    a += sum;
  }
#endif
  // length bytes of value v, without looking at each: the sums of an
  // arithmetic series.
  void add_run(std::uint8_t v, std::uint64_t length) {
    b += length * a + v * (length * (length + 1) / 2);
    a += v * length;
    counted(length);
  }
  void counted(std::uint64_t length) {
    unreduced += length;
    if (unreduced < 4096) return;
    a %= ADLER_BASE;
    b %= ADLER_BASE;
    unreduced = 0;
  }
  std::uint32_t value() const { return static_cast<std::uint32_t>((b % ADLER_BASE) << 16 | (a % ADLER_BASE)); }
};

// ---- Deflate with the fixed codes.

struct bit_writer {
  std::vector<std::uint8_t>& out;
  std::uint64_t bits = 0;  // pending, the first in the lowest bit
  int count = 0;

  void put(std::uint32_t value, int length) {  // length at most 32
    bits |= std::uint64_t{value} << count;
    count += length;
    if (count < 32) return;
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(bits >> (8 * k)));
    bits >>= 32;
    count -= 32;
  }
  void flush() {
    for (; count > 0; count -= 8, bits >>= 8) out.push_back(static_cast<std::uint8_t>(bits));
    bits = 0;
    count = 0;
  }
};

struct code {
  std::uint32_t bits;  // as written: the Huffman code reversed, then any extra bits
  int length;
};

constexpr std::uint32_t reversed(std::uint32_t value, int length) {
  std::uint32_t r = 0;
  for (int i = 0; i < length; ++i) r |= ((value >> i) & 1u) << (length - 1 - i);
  return r;
}

// The fixed literal/length code of symbol s (0 to 287).
constexpr code fixed_symbol(int s) {
  if (s < 144) return {reversed(static_cast<std::uint32_t>(0x30 + s), 8), 8};
  if (s < 256) return {reversed(static_cast<std::uint32_t>(0x190 + s - 144), 9), 9};
  if (s < 280) return {reversed(static_cast<std::uint32_t>(s - 256), 7), 7};
  return {reversed(static_cast<std::uint32_t>(0xC0 + s - 280), 8), 8};
}

constexpr int MIN_MATCH = 3;
constexpr int MAX_MATCH = 258;
constexpr int MAX_DISTANCE = 32768;
constexpr int length_base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int length_extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int distance_base[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                   193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int distance_extra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Code and extra bits of every match length, in one piece.
constexpr std::array<code, MAX_MATCH + 1> make_length_codes() {
  std::array<code, MAX_MATCH + 1> table{};
  for (int length = MIN_MATCH; length <= MAX_MATCH; ++length) {
    int i = 28;
    while (length_base[i] > length) --i;
    code symbol = fixed_symbol(257 + i);
    auto extra = static_cast<std::uint32_t>(length - length_base[i]);
    table[static_cast<std::size_t>(length)] = {symbol.bits | extra << symbol.length, symbol.length + length_extra[i]};
  }
  return table;
}
constexpr std::array<code, MAX_MATCH + 1> length_codes = make_length_codes();

constexpr std::array<code, 256> make_literal_codes() {
  std::array<code, 256> table{};
  for (int v = 0; v < 256; ++v) table[static_cast<std::size_t>(v)] = fixed_symbol(v);
  return table;
}
constexpr std::array<code, 256> literal_codes = make_literal_codes();

code distance_code(int distance) {
  int i = 29;
  while (distance_base[i] > distance) --i;
  auto extra = static_cast<std::uint32_t>(distance - distance_base[i]);
  return {reversed(static_cast<std::uint32_t>(i), 5) | extra << 5, 5 + distance_extra[i]};
}

// Whole words are read and compared as bytes in memory order.
static_assert(std::endian::native == std::endian::little);

std::uint64_t load64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Bytes from p on that equal those distance back, at most limit; eight at a
// time while eight remain.
int match_length(const std::uint8_t* p, std::size_t distance, int limit) {
  const std::uint8_t* back = p - distance;
  int length = 0;
#if defined(SIXTEEN_BYTE_STEPS)
  while (length + 16 <= limit) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + length));
    const __m128i there = _mm_loadu_si128(reinterpret_cast<const __m128i*>(back + length));
    const auto differ = static_cast<unsigned>(~_mm_movemask_epi8(_mm_cmpeq_epi8(here, there))) & 0xFFFFu;
    if (differ != 0) return length + std::countr_zero(differ);
    length += 16;
  }
#endif
  while (length + 8 <= limit) {
    const std::uint64_t differ = load64(p + length) ^ load64(back + length);
    if (differ != 0) return length + std::countr_zero(differ) / 8;
    length += 8;
  }
  while (length < limit && p[length] == back[length]) ++length;
  return length;
}

// One final block of fixed codes, fed a row at a time. Each row lies in memory
// right after the row before it, so that a match may reach back into that
// row: by one byte (a run of the same byte) or by one row (the byte above).
// Matches end with their row, so only the two rows need be kept.
class fixed_deflater {
 public:
  fixed_deflater(std::vector<std::uint8_t>& out, std::size_t row_bytes)
      : w_{out},
        row_bytes_(row_bytes),
        row_distance_(row_bytes <= MAX_DISTANCE ? distance_code(static_cast<int>(row_bytes)) : code{0, 0}) {
    w_.put(1, 1);  // the final block
    w_.put(1, 2);  // of the fixed codes
  }

  // The row at row (row_bytes_ of them); above is whether a row precedes it.
  void add_row(const std::uint8_t* row, bool above) {
    const bool up_allowed = above && row_distance_.length > 0;
    std::size_t i = 0;
    while (i < row_bytes_) {
      const std::size_t left = row_bytes_ - i;
      const int limit = static_cast<int>(left < MAX_MATCH ? left : MAX_MATCH);
      const std::uint8_t* p = row + i;
      const int run = above || i >= 1 ? match_length(p, 1, limit) : 0;
      const int up = run < limit && up_allowed ? match_length(p, row_bytes_, limit) : 0;
      if (run >= MIN_MATCH && run >= up) {
        put_match(run, run_distance_);
        sum_.add_run(p[0], static_cast<std::uint64_t>(run));
        i += static_cast<std::size_t>(run);
      } else if (up >= MIN_MATCH) {
        put_match(up, row_distance_);
        sum_.add(p, static_cast<std::size_t>(up));
        i += static_cast<std::size_t>(up);
      } else {
        const code& literal = literal_codes[p[0]];
        w_.put(literal.bits, literal.length);
        sum_.add(p, 1);
        ++i;
      }
    }
  }

  // Ends the block; the Adler-32 of every byte given.
  std::uint32_t finish() {
    const code end_of_block = fixed_symbol(256);
    w_.put(end_of_block.bits, end_of_block.length);
    w_.flush();
    return sum_.value();
  }

 private:
  void put_match(int length, const code& distance) {
    const code& l = length_codes[static_cast<std::size_t>(length)];
    w_.put(l.bits, l.length);
    w_.put(distance.bits, distance.length);
  }

  bit_writer w_;
  adler32 sum_;
  std::size_t row_bytes_;
  code run_distance_ = distance_code(1);
  code row_distance_;  // length 0 when a row is too long to reach back over
};

// ---- The PNG file.

void append_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Appends the chunk whose data fill makes; its length and CRC around it.
template <class Fill>
void append_chunk(std::vector<std::uint8_t>& out, const char (&type)[5], Fill fill) {
  const std::size_t length_at = out.size();
  append_u32(out, 0);
  out.insert(out.end(), type, type + 4);
  fill(out);
  const std::size_t data_length = out.size() - length_at - 8;
  const auto length = static_cast<std::uint32_t>(data_length);
  for (int k = 0; k < 4; ++k) out[length_at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(length >> (24 - 8 * k));
  append_u32(out, crc32_of(out.data() + length_at + 4, data_length + 4));
}

// Eight pixels into four bytes at once: in each pair of bytes the left pixel
// (the lower byte) goes to the high half.
void pack_eight(const std::uint8_t* in, std::uint8_t* out) {
  const std::uint64_t pixels = load64(in) & 0x0F0F0F0F0F0F0F0Fu;
  std::uint64_t pairs = ((pixels << 4) | (pixels >> 8)) & 0x00FF00FF00FF00FFu;
  pairs = (pairs | (pairs >> 8)) & 0x0000FFFF0000FFFFu;
  pairs = (pairs | (pairs >> 16)) & 0x00000000FFFFFFFFu;
  const auto four = static_cast<std::uint32_t>(pairs);
  std::memcpy(out, &four, sizeof four);
}

#if defined(SIXTEEN_BYTE_STEPS)
// The same for 32 pixels, 16 bit lanes at a time.
void pack_thirty_two(const std::uint8_t* in, std::uint8_t* out) {
  const __m128i low_byte = _mm_set1_epi16(0x000F);
  const __m128i nibbles = _mm_set1_epi8(0x0F);
  auto pairs = [&](const std::uint8_t* p) {
    const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), nibbles);
    return _mm_or_si128(_mm_slli_epi16(_mm_and_si128(v, low_byte), 4), _mm_srli_epi16(v, 8));
  };
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(pairs(in), pairs(in + 16)));
}
#endif

// A row as PNG stores it: filter type 0 (none), then two pixels a byte, the
// left one in the high half.
void scanline(const std::uint8_t* in, int width, std::uint8_t* row) {
  row[0] = 0;
  int x = 0;
#if defined(SIXTEEN_BYTE_STEPS)
  for (; x + 32 <= width; x += 32) pack_thirty_two(in + x, row + 1 + x / 2);
#endif
  for (; x + 8 <= width; x += 8) pack_eight(in + x, row + 1 + x / 2);
  for (; x + 1 < width; x += 2) row[1 + x / 2] = static_cast<std::uint8_t>((in[x] & 0x0F) << 4 | (in[x + 1] & 0x0F));
  if (x < width) row[1 + x / 2] = static_cast<std::uint8_t>((in[x] & 0x0F) << 4);
}

// The zlib stream of the image's rows: header, the block, the Adler-32. Rows
// are packed one by one after the one before, in a window of two.
void append_image_stream(int width, int height, const std::uint8_t* pixels, std::vector<std::uint8_t>& out) {
  out.push_back(0x78);  // deflate, 32 KiB window
  out.push_back(0x01);  // no dictionary; the check bits
  const std::size_t row_bytes = 1 + static_cast<std::size_t>(width + 1) / 2;
  std::vector<std::uint8_t> window(2 * row_bytes + 16);  // 16: packing writes whole steps
  fixed_deflater deflater(out, row_bytes);
  for (int y = 0; y < height; ++y) {
    if (y > 0) std::memcpy(window.data(), window.data() + row_bytes, row_bytes);
    scanline(pixels + static_cast<std::ptrdiff_t>(y) * width, width, window.data() + row_bytes);
    deflater.add_row(window.data() + row_bytes, y > 0);
  }
  const std::uint32_t check = deflater.finish();
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(check >> shift));
}

void append_header(std::vector<std::uint8_t>& out, int width, int height) {
  append_u32(out, static_cast<std::uint32_t>(width));
  append_u32(out, static_cast<std::uint32_t>(height));
  const std::uint8_t rest[] = {4, 3, 0, 0, 0};  // 4 bits, palette, deflate, filters, no interlace
  out.insert(out.end(), rest, rest + sizeof rest);
}

void append_palette(std::vector<std::uint8_t>& out) {
  for (std::uint32_t colour : ega_palette)
    for (int shift = 16; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(colour >> shift));
}

}  // namespace

std::vector<std::uint8_t> encode_png(int width, int height, const std::vector<std::uint8_t>& pixels) {
  std::vector<std::uint8_t> out;
  if (width <= 0 || height <= 0 || width > (1 << 30) / height ||
      pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return out;
  out.reserve(1024 + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) / 16);
  const std::uint8_t signature[] = {137, 80, 78, 71, 13, 10, 26, 10};
  out.insert(out.end(), signature, signature + sizeof signature);
  append_chunk(out, "IHDR", [&](std::vector<std::uint8_t>& o) { append_header(o, width, height); });
  append_chunk(out, "PLTE", append_palette);
  append_chunk(out, "IDAT", [&](std::vector<std::uint8_t>& o) { append_image_stream(width, height, pixels.data(), o); });
  append_chunk(out, "IEND", [](std::vector<std::uint8_t>&) {});
  return out;
}

}  // namespace platform
