// UTF-8 to code page 932: the hot loop for ASCII and for two- and three-byte characters with a
// code, and one careful path for everything else.

#include "codepage/utf8.h"

#include <algorithm>
#include <cstring>

namespace tavrenso {

namespace {

constexpr bool isContinuation(unsigned char b) { return (b & 0xC0U) == 0x80U; }

// How many bytes a first byte announces; 1 for a byte that begins no sequence (a continuation
// byte, F8-FF), which is then invalid alone.
constexpr std::size_t announcedSize(unsigned char b) {
  if (b < 0xC0) return 1;
  if (b < 0xE0) return 2;
  if (b < 0xF0) return 3;
  return b < 0xF8 ? 4 : 1;
}

constexpr char32_t kInvalid = 0xFFFFFFFF;

// The code point of sequence[0..size), or kInvalid: cut short, an overlong form (C0 AF for
// '/', which a check for '/' would miss), a surrogate, past U+10FFFF, or no sequence at all.
constexpr char32_t decoded(const unsigned char* sequence, std::size_t size) {
  const unsigned char first = sequence[0];
  if (first < 0x80) return first;
  if (size == 1 || size != announcedSize(first)) return kInvalid;
  constexpr unsigned char kFirstBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  char32_t c = first & kFirstBits[size];
  for (std::size_t k = 1; k < size; ++k) c = c << 6 | (sequence[k] & 0x3FU);
  if (c < kShortest[size] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return kInvalid;
  return c;
}

void writeCode(std::uint16_t code, unsigned char*& to) {
  if (code >= 0x100) *to++ = static_cast<unsigned char>(code >> 8);
  *to++ = static_cast<unsigned char>(code);
}

// writeCode without a branch, for the hot loop, where half-width katakana among kanji would
// make one mispredict: both bytes are stored, and the pointer moves past one or two. The
// character came from at least two bytes of input, so outputRoom holds the second.
void writeCodeInRoom(std::uint16_t code, unsigned char*& to) {
  const bool two = code >= 0x100;
  to[0] = static_cast<unsigned char>(two ? code >> 8 : code);
  to[1] = static_cast<unsigned char>(code);
  to += two ? 2 : 1;
}

}  // namespace

Utf8Decoder::Utf8Decoder(std::string_view replacement, bool atDataStart) : atStart_(atDataStart) {
  replacementSize_ = std::min(replacement.size(), replacement_.size());
  if (replacementSize_ > 0) std::memcpy(replacement_.data(), replacement.data(), replacementSize_);  // data() may be null
}

// Writes the character of sequence[0..size), a whole sequence or one cut short. False when it
// stops the call: a character without a code or an invalid sequence, written as the
// replacement or not at all.
bool Utf8Decoder::write(const unsigned char* sequence, std::size_t size, unsigned char*& to, Utf8Step& step) {
  const bool atStart = atStart_;
  atStart_ = false;
  const char32_t c = decoded(sequence, size);
  if (c == kInvalid) {
    step.stop = Utf8Stop::Invalid;
    std::copy_n(sequence, size, step.bytes.begin());
    step.byteCount = size;
    return replace(to, step);
  }
  if (c < 0x80) {
    *to++ = static_cast<unsigned char>(c);
    return true;
  }
  if (c == 0xFEFF && atStart) {
    droppedByteOrderMark_ = true;
    return true;
  }
  const std::uint16_t entry = cp932Entry(c);
  if (entry >= kFirstCp932Code) {
    writeCode(entry, to);
    return true;
  }
  if (entry != kNoCp932Form) {
    ++neighbourCounts_[entry - 1U];
    writeCode(kCp932Neighbours[entry - 1U].code, to);
    return true;
  }
  step.stop = Utf8Stop::NoCp932Form;
  step.codePoint = c;
  return replace(to, step);
}

// Writes the replacement, if there is one, for the character that stops the call; false.
bool Utf8Decoder::replace(unsigned char*& to, Utf8Step& step) {
  if (replacementSize_ > 0) {
    to = std::copy_n(replacement_.begin(), replacementSize_, to);
    step.replaced = true;
    ++replacedCount_;
  }
  return false;
}

// Takes the sequence that begins at in[i]: writes it, or carries it to the next block when the
// block's end cuts it. False when it stops the call.
bool Utf8Decoder::takeSequence(const unsigned char* in, std::size_t length, std::size_t& i, unsigned char*& to,
                            Utf8Step& step) {
  const std::size_t wanted = announcedSize(in[i]);
  std::size_t size = 1;
  while (size < wanted && i + size < length && isContinuation(in[i + size])) ++size;
  if (size < wanted && i + size == length) {
    std::copy_n(in + i, size, carried_.begin());
    carriedSize_ = size;
    i = length;
    return true;
  }
  i += size;
  return write(in + i - size, size, to, step);
}

Utf8Step Utf8Decoder::convert(const unsigned char* in, std::size_t length, unsigned char* out) {
  Utf8Step step;
  unsigned char* to = out;
  std::size_t i = 0;
  const auto stopped = [&] {
    step.read = i;
    step.written = static_cast<std::size_t>(to - out);
    return step;
  };
  if (carriedSize_ > 0) {
    const std::size_t wanted = announcedSize(carried_[0]);
    while (carriedSize_ < wanted && i < length && isContinuation(in[i])) carried_[carriedSize_++] = in[i++];
    if (carriedSize_ < wanted && i == length) return stopped();
    const std::size_t size = carriedSize_;
    carriedSize_ = 0;
    if (!write(carried_.data(), size, to, step)) return stopped();
  }
  // The first character is the only place where a byte order mark is dropped: the careful path
  // sees it, and the hot loop never has to ask.
  while (atStart_ && i < length) {
    if (!takeSequence(in, length, i, to, step)) return stopped();
  }
  while (i < length) {
    const unsigned char b = in[i];
    if (b < 0x80) {
      // Eight bytes at once while they are all ASCII; a character beyond ASCII does not pay for
      // the test.
      std::uint64_t word;
      if (length - i >= 8 && (std::memcpy(&word, in + i, 8), (word & 0x8080808080808080U) == 0)) {
        std::memcpy(to, &word, 8);  // room: outputRoom leaves at least 2 bytes per byte left
        to += 8;
        i += 8;
      } else {
        *to++ = b;
        ++i;
      }
      continue;
    }
    // Kana and kanji are three bytes, Greek, Cyrillic and a few signs two. Their shortest forms
    // are E0 A0 80 and C2 80 on: a code point below that, and a surrogate, take the careful path.
    if (b >= 0xE0 && b < 0xF0 && length - i >= 3 && isContinuation(in[i + 1]) && isContinuation(in[i + 2])) {
      const char32_t c = (b & 0x0FU) << 12 | (in[i + 1] & 0x3FU) << 6 | (in[i + 2] & 0x3FU);
      if (c >= 0x800 && (c & 0xF800U) != 0xD800U) {
        if (const std::uint16_t entry = cp932Entry(c); entry >= kFirstCp932Code) {
          writeCodeInRoom(entry, to);
          i += 3;
          continue;
        }
      }
    } else if (b >= 0xC2 && b < 0xE0 && length - i >= 2 && isContinuation(in[i + 1])) {
      const char32_t c = (b & 0x1FU) << 6 | (in[i + 1] & 0x3FU);
      if (const std::uint16_t entry = cp932Entry(c); entry >= kFirstCp932Code) {
        writeCodeInRoom(entry, to);
        i += 2;
        continue;
      }
    }
    if (!takeSequence(in, length, i, to, step)) return stopped();
  }
  return stopped();
}

Utf8Step Utf8Decoder::finish(unsigned char* out) {
  Utf8Step step;
  unsigned char* to = out;
  if (carriedSize_ > 0) {
    const std::size_t size = carriedSize_;
    carriedSize_ = 0;
    write(carried_.data(), size, to, step);
  }
  step.written = static_cast<std::size_t>(to - out);
  return step;
}

}  // namespace tavrenso
