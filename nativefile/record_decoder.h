// Readable text for the payload of one record of the native font file, as
// vez-dump prints it. Works on bytes in memory and never reads outside the
// span it is given; a payload that is not what its record should hold is
// still shown, with the problem named.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vez {

using ByteSpan = std::span<const std::uint8_t>;

struct DecodedPayload {
  std::string text;     // e.g. `"Arial"`, `-512 -200 1000 800`, `2 nodes: move 0 0, line 5 0`
  std::string problem;  // empty when the payload is well formed
};

// Known tags are decoded; an unknown tag's payload is shown as hexadecimal
// (the first kUnknownPreviewBytes bytes).
DecodedPayload DecodePayload(std::uint16_t tag, ByteSpan data);

constexpr std::size_t kUnknownPreviewBytes = 16;

// "00 4E FF", with " ..." when cut at limit bytes.
std::string HexBytes(ByteSpan data, std::size_t limit = SIZE_MAX);

// The bytes between double quotes; printable ASCII as is, \" and \\ escaped,
// every other byte (Windows characters above 127 too) as \xNN.
std::string QuoteText(ByteSpan data);

// Outline nodes as `move x y`, `line x y`, `ctl1 x y`, `ctl2 x y`,
// `curve x y`, separated by ", ", behind "N nodes: ". problem names the
// first break of the node grammar (a contour starts with a move; ctl1, ctl2
// and curve come as a group of three), a node of unknown type, or bytes
// left over after the last whole node.
DecodedPayload DecodeOutline(ByteSpan data);

// 26-byte component references as `ref CODE dx DX dy DY`, with the matrix
// shown when it is not 1 0 1 0.
DecodedPayload DecodeComponents(ByteSpan data);

}  // namespace vez
