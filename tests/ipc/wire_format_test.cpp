// The packets between processes, byte for byte.
#include "platform/ipc/wire_format.h"

#include <gtest/gtest.h>

#include <vector>

namespace vez::ipc {
namespace {

// The packet is 24 bytes: serial at 0, kind at 4, param_kind at 5, hwnd at 6, message at 8, wParam
// at 10, block at 12 and lParam at 16. The serial's four bytes all differ, so any wrong byte order
// shows.
TEST(WireFormat, ARequestIsLittleEndianAtFixedPlaces) {
  Request r;
  r.serial = 0x01020304;
  r.kind = kSend;
  r.param_kind = kBlockAddress;
  r.hwnd = 0x1234;
  r.message = 0x0C09;
  r.wParam = 0xBEEF;
  r.block = 0x00A0;
  r.lParam = 0x10;
  auto p = Encode(r);
  std::vector<BYTE> bytes(p.begin(), p.end());
  EXPECT_EQ(bytes, (std::vector<BYTE>{0x04, 0x03, 0x02, 0x01, 1, 1, 0x34, 0x12, 0x09, 0x0C, 0xEF,
                                      0xBE, 0xA0, 0x00, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0}));
  auto back = DecodeRequest(p.data(), p.size());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->hwnd, 0x1234);
  EXPECT_EQ(back->message, 0x0C09);
  EXPECT_EQ(back->block, 0xA0);
  EXPECT_EQ(back->lParam, 0x10);
}

TEST(WireFormat, RepliesCarrySignedResults) {
  Reply r;
  r.serial = 7;
  r.status = kNoWindow;
  r.result = -2;
  auto p = Encode(r);
  // The status sits at offset 4, where a request has its kind. The result fills bytes 8 to 15, low
  // byte first: -2 is FE followed by seven FF, so byte 15 shows that the sign reaches the top.
  EXPECT_EQ(p[4], 0x81);
  EXPECT_EQ(p[8], 0xFE);
  EXPECT_EQ(p[15], 0xFF);
  auto back = DecodeReply(p.data(), p.size());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->result, -2);
  EXPECT_EQ(back->status, kNoWindow);
}

TEST(WireFormat, PacketsOfTheWrongSizeOrKindAreRefused) {
  Request r;
  auto good = Encode(r);
  struct Case {
    const char* what;
    std::size_t at;
    BYTE value;
  };
  const Case bad_fields[] = {{"kind 0", 4, 0}, {"kind 9", 4, 9}, {"lParam kind 2", 5, 2}};
  // Each case starts from a fresh copy, so one byte alone is wrong.
  for (const Case& c : bad_fields) {
    auto p = good;
    p[c.at] = c.value;
    EXPECT_FALSE(DecodeRequest(p.data(), p.size())) << c.what;
  }
  EXPECT_FALSE(DecodeRequest(good.data(), good.size() - 1));
  auto reply = Encode(Reply{});
  EXPECT_FALSE(DecodeReply(good.data(), good.size())) << "a request is no reply";
  EXPECT_FALSE(DecodeRequest(reply.data(), reply.size()));
  // The size is right for a reply here, but the byte at offset 4 now holds a request's kind.
  reply[4] = kSend;
  EXPECT_FALSE(DecodeReply(reply.data(), reply.size()));
}

}  // namespace
}  // namespace vez::ipc
