// The packets between processes: a request (24 bytes) and its reply
// (16 bytes), all numbers little-endian. docs/host-protocol.md describes
// the same layout for host authors.
//
// Request                          Reply
//   0  u32 serial                    0  u32 serial of the request
//   4  u8  kind                      4  u8  kind = kReply
//   5  u8  lParam kind               5  u8  status
//   6  u16 window handle             6  u16 0
//   8  u16 message                   8  i64 result
//  10  u16 wParam
//  12  u16 block handle (lParam kind kBlockAddress), else 0
//  14  u16 0
//  16  i64 lParam (kPlainValue) or offset into the block (kBlockAddress)
//
// Sends and is-window requests get exactly one reply; posts get none.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/kernel/win_types.h"

namespace vez::ipc {

enum RequestKind : BYTE { kSend = 1, kPost = 2, kIsWindow = 3 };
enum ReplyKind : BYTE { kReply = 0x81 };
enum ParamKind : BYTE { kPlainValue = 0, kBlockAddress = 1 };

enum ReplyStatus : BYTE {
  kHandled = 0,      // result is the window procedure's result (is-window: it is one)
  kNoWindow = 1,     // no such window in that process
  kNotAccepted = 2,  // a message that does not travel between processes
};

constexpr std::size_t kRequestSize = 24;
constexpr std::size_t kReplySize = 16;

struct Request {
  std::uint32_t serial = 0;
  BYTE kind = kSend;
  BYTE param_kind = kPlainValue;
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  HGLOBAL block = 0;
  std::int64_t lParam = 0;  // the value, or the offset into the block
};

struct Reply {
  std::uint32_t serial = 0;
  BYTE status = kHandled;
  std::int64_t result = 0;
};

std::array<BYTE, kRequestSize> Encode(const Request& r);
std::array<BYTE, kReplySize> Encode(const Reply& r);
// Nothing for a packet of the wrong size or kind.
std::optional<Request> DecodeRequest(const BYTE* data, std::size_t size);
std::optional<Reply> DecodeReply(const BYTE* data, std::size_t size);

}  // namespace vez::ipc
