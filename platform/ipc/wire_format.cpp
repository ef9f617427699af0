/*
 * Turns requests and replies into fixed-size packets and back, one byte at a time, so neither the
 * host's byte order nor the buffer's alignment matters. Each encoder and its decoder must keep the
 * same offsets. The decoders check size and kind, but leave handles, blocks and status for the
 * caller to judge.
 */
#include "platform/ipc/wire_format.h"

namespace vez::ipc {
namespace {

template <typename T>
void Put(BYTE* at, T value) {
  auto v = static_cast<std::uint64_t>(value);
  // The lowest byte goes first: the 16-bit value 0x1234 becomes 34 12. Negative values travel in
  // two's complement, which Get restores.
  for (std::size_t i = 0; i < sizeof(T); ++i) at[i] = static_cast<BYTE>(v >> (8 * i));
}

template <typename T>
T Get(const BYTE* at) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<std::uint64_t>(at[i]) << (8 * i);
  return static_cast<T>(v);
}

}  // namespace

std::array<BYTE, kRequestSize> Encode(const Request& r) {
  // Starting from zeros leaves the unused bytes 14 and 15 at 0.
  std::array<BYTE, kRequestSize> p{};
  Put<std::uint32_t>(&p[0], r.serial);
  p[4] = r.kind;
  p[5] = r.param_kind;
  Put<std::uint16_t>(&p[6], r.hwnd);
  Put<std::uint16_t>(&p[8], r.message);
  Put<std::uint16_t>(&p[10], r.wParam);
  Put<std::uint16_t>(&p[12], r.block);
  Put<std::int64_t>(&p[16], r.lParam);
  return p;
}

std::array<BYTE, kReplySize> Encode(const Reply& r) {
  std::array<BYTE, kReplySize> p{};
  Put<std::uint32_t>(&p[0], r.serial);
  p[4] = kReply;
  p[5] = r.status;
  Put<std::int64_t>(&p[8], r.result);
  return p;
}

std::optional<Request> DecodeRequest(const BYTE* data, std::size_t size) {
  // The size is checked first because the reads below reach byte 23.
  if (size != kRequestSize) return std::nullopt;
  Request r;
  r.serial = Get<std::uint32_t>(data);
  r.kind = data[4];
  r.param_kind = data[5];
  if (r.kind != kSend && r.kind != kPost && r.kind != kIsWindow) return std::nullopt;
  if (r.param_kind != kPlainValue && r.param_kind != kBlockAddress) return std::nullopt;
  r.hwnd = Get<std::uint16_t>(data + 6);
  r.message = Get<std::uint16_t>(data + 8);
  r.wParam = Get<std::uint16_t>(data + 10);
  r.block = Get<std::uint16_t>(data + 12);
  r.lParam = Get<std::int64_t>(data + 16);
  return r;
}

std::optional<Reply> DecodeReply(const BYTE* data, std::size_t size) {
  if (size != kReplySize || data[4] != kReply) return std::nullopt;
  Reply r;
  r.serial = Get<std::uint32_t>(data);
  r.status = data[5];
  r.result = Get<std::int64_t>(data + 8);
  return r;
}

}  // namespace vez::ipc
