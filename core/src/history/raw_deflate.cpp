#include "history/raw_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace history {

namespace {

constexpr int kRawWindowBits = -15;  // negative: no zlib header or trailer
constexpr uInt kStep = 1u << 30;     // zlib counts in uInt

}  // namespace

std::vector<std::uint8_t> deflate_raw(std::string_view bytes) {
  z_stream z{};
  deflateInit2(&z, 6, Z_DEFLATED, kRawWindowBits, 8, Z_DEFAULT_STRATEGY);
  std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(std::min<std::size_t>(bytes.size(), kStep))));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  std::size_t in_left = bytes.size();
  std::size_t produced = 0;
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    if (z.avail_in == 0) {
      const uInt take = static_cast<uInt>(std::min<std::size_t>(in_left, kStep));
      z.avail_in = take;
      in_left -= take;
    }
    if (produced == out.size()) out.resize(out.size() * 2 + 64);
    z.next_out = out.data() + produced;
    z.avail_out = static_cast<uInt>(std::min<std::size_t>(out.size() - produced, kStep));
    const uInt before = z.avail_out;
    rc = deflate(&z, in_left == 0 ? Z_FINISH : Z_NO_FLUSH);
    produced += before - z.avail_out;
  }
  deflateEnd(&z);
  out.resize(produced);
  return out;
}

std::expected<void, std::string> inflate_bounded(std::span<const std::uint8_t> stream, std::uint64_t limit,
                                                 std::string& out) {
  z_stream z{};
  if (inflateInit2(&z, kRawWindowBits) != Z_OK) return std::unexpected(std::string("inflater could not start"));
  const std::size_t base = out.size();
  std::size_t in_left = stream.size();
  z.next_in = const_cast<Bytef*>(stream.data());
  char spare[1];
  int rc = Z_OK;
  std::string error;
  for (;;) {
    if (z.avail_in == 0 && in_left > 0) {
      const uInt take = static_cast<uInt>(std::min<std::size_t>(in_left, kStep));
      z.avail_in = take;
      in_left -= take;
    }
    const std::uint64_t written = out.size() - base;
    const std::uint64_t room = limit - written;
    // With the limit reached, one spare byte tells a finished stream from one
    // that would go on.
    if (room == 0) {
      z.next_out = reinterpret_cast<Bytef*>(spare);
      z.avail_out = 1;
      rc = inflate(&z, Z_NO_FLUSH);
      if (rc == Z_STREAM_END && z.avail_out == 1) break;
      if (z.avail_out == 0) {
        error = "inflated output exceeds the expected length";
        break;
      }
    } else {
      const std::size_t grow = static_cast<std::size_t>(std::min<std::uint64_t>({room, kStep, 1u << 20}));
      out.resize(out.size() + grow);
      z.next_out = reinterpret_cast<Bytef*>(out.data() + out.size() - grow);
      z.avail_out = static_cast<uInt>(grow);
      rc = inflate(&z, Z_NO_FLUSH);
      out.resize(out.size() - z.avail_out);
    }
    if (rc == Z_STREAM_END) break;
    if (rc == Z_NEED_DICT) {
      error = "deflate stream needs a preset dictionary";
      break;
    }
    if (rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
      error = z.msg ? z.msg : "corrupt deflate stream";
      break;
    }
    if (rc == Z_BUF_ERROR || (z.avail_in == 0 && in_left == 0 && rc == Z_OK && room != 0 && z.avail_out != 0)) {
      // No progress possible: the input ended inside the stream.
      if (z.avail_in == 0 && in_left == 0) {
        error = "deflate stream ends early";
        break;
      }
    }
  }
  inflateEnd(&z);
  if (!error.empty()) {
    out.resize(base);
    return std::unexpected(std::move(error));
  }
  return {};
}

}  // namespace history
