// Text streams: the block translation of reading, the buffering and CR LF of writing, and
// the small formatter behind every message.

#include "textio/text_stream.h"

#include <algorithm>

namespace tavrenso {

namespace {
constexpr unsigned char kCtrlZ = 0x1A;
constexpr unsigned char kCarriageReturn = 0x0D;

// Removes every CR in place; returns the new end. Lines end in CR LF as a rule, so the
// bytes between two CRs move as one block.
unsigned char* dropCarriageReturns(unsigned char* begin, unsigned char* end) {
  auto* out = static_cast<unsigned char*>(std::memchr(begin, kCarriageReturn, static_cast<std::size_t>(end - begin)));
  if (out == nullptr) return end;
  for (unsigned char* in = out + 1; in < end;) {
    auto* cr = static_cast<unsigned char*>(std::memchr(in, kCarriageReturn, static_cast<std::size_t>(end - in)));
    unsigned char* stop = cr == nullptr ? end : cr;
    const auto n = static_cast<std::size_t>(stop - in);
    std::memmove(out, in, n);
    out += n;
    in = stop + 1;
  }
  return out;
}
}  // namespace

void TextReader::open(FileHandle file, const char* name, std::size_t blockSize) {
  close();
  file_ = file;
  name_ = name;
  blockSize_ = blockSize;
  buffer_ = std::make_unique<unsigned char[]>(blockSize + kReadSlack);
  next_ = end_ = buffer_.get();
  ended_ = false;
  failed_ = endedAtCtrlZ_ = false;
}

void TextReader::openMemory(const unsigned char* data, std::size_t size, std::size_t blockSize, bool failsAtEnd) {
  close();
  memory_ = data;
  memoryLeft_ = size;
  memoryFails_ = failsAtEnd;
  name_ = "";
  blockSize_ = std::max<std::size_t>(blockSize, 1);
  buffer_ = std::make_unique<unsigned char[]>(blockSize_ + kReadSlack);
  next_ = end_ = buffer_.get();
  ended_ = false;
  failed_ = endedAtCtrlZ_ = false;
}

void TextReader::close() {
  if (file_ != kNoFile) closeFile(file_);
  file_ = kNoFile;
  memory_ = nullptr;
  memoryLeft_ = 0;
  next_ = end_ = buffer_.get();
  ended_ = true;
}

bool TextReader::refill() {
  while (next_ == end_) {
    if (ended_ || !readBlock()) return false;
  }
  return true;
}

// Reads one block and translates it; false when nothing more will come.
bool TextReader::readBlock() {
  unsigned char* begin = buffer_.get();
  next_ = end_ = begin;
  const std::ptrdiff_t got = readRaw(begin, blockSize_);
  if (got <= 0) return false;
  end_ = translate(begin, begin + got);
  blockHasNul_ = std::memchr(begin, 0, static_cast<std::size_t>(end_ - begin)) != nullptr;
  return true;
}

std::size_t TextReader::readInto(unsigned char* buffer, std::size_t size) {
  if (next_ != end_) {
    const std::size_t n = std::min(size, static_cast<std::size_t>(end_ - next_));
    std::memcpy(buffer, next_, n);
    next_ += n;
    return n;
  }
  while (!ended_ && size > 0) {  // a read of nothing but dropped CRs is no end
    const std::ptrdiff_t got = readRaw(buffer, size);
    if (got <= 0) break;
    if (const auto n = static_cast<std::size_t>(translate(buffer, buffer + got) - buffer)) return n;
  }
  return 0;
}

// Reads up to size bytes as they stand: the count, 0 at the end of the data, -1 after a
// failed read. Either of those ends the data.
std::ptrdiff_t TextReader::readRaw(unsigned char* to, std::size_t size) {
  std::ptrdiff_t got = 0;
  if (memory_ != nullptr && memoryLeft_ == 0 && memoryFails_) {
    got = -1;
  } else if (memory_ != nullptr) {
    got = static_cast<std::ptrdiff_t>(std::min({size, blockSize_, memoryLeft_}));  // short reads, as a pipe's
    std::memcpy(to, memory_, static_cast<std::size_t>(got));
    memory_ += got;
    memoryLeft_ -= static_cast<std::size_t>(got);
  } else {
    got = readFile(file_, to, size);
  }
  if (got <= 0) ended_ = true;
  if (got < 0) {
    failed_ = true;
    if (failure_ != nullptr) failure_(failureContext_);
  }
  return got;
}

// The data ends at its first Ctrl-Z; CRs go unless the caller keeps them. Returns the end.
unsigned char* TextReader::translate(unsigned char* begin, unsigned char* end) {
  if (auto* stop = static_cast<unsigned char*>(std::memchr(begin, kCtrlZ, static_cast<std::size_t>(end - begin)))) {
    end = stop;
    ended_ = true;
    endedAtCtrlZ_ = true;
  }
  return keepCarriageReturns_ ? end : dropCarriageReturns(begin, end);
}

std::size_t TextReader::readLine(unsigned char* buffer, std::size_t capacity) {
  std::size_t copied = 0;
  while (copied + 1 < capacity) {
    const int c = readByte();
    if (c == kEndOfData) break;
    buffer[copied++] = static_cast<unsigned char>(c);
    if (c == '\n') break;
  }
  buffer[copied] = 0;
  return copied;
}

void TextWriter::open(FileHandle file, const char* name, std::size_t bufferSize) {
  file_ = file;
  sink_ = nullptr;
  sinkLimit_ = SIZE_MAX;
  name_ = name;
  unbuffered_ = bufferSize == 0;
  // An unbuffered writer still collects one call's bytes, so that a message reaches its
  // destination whole, in one write. Any buffer takes at least a byte pair (writePairs).
  capacity_ = unbuffered_ ? 512 : std::max<std::size_t>(bufferSize, 2);
  buffer_ = std::make_unique<unsigned char[]>(capacity_);
  used_ = 0;
  sent_ = 0;
  failed_ = false;
}

void TextWriter::openMemory(std::string* sink, std::size_t bufferSize, std::size_t limit) {
  open(kNoFile, "", bufferSize);
  sink_ = sink;
  sinkLimit_ = limit;
}

bool TextWriter::close() {
  if (!isOpen()) return !failed_;
  const bool sent = sendBuffer();
  bool closed = true;
  if (file_ != kNoFile) closed = closeFile(file_);
  file_ = kNoFile;
  sink_ = nullptr;
  return sent && closed && !failed_;
}

bool TextWriter::sendBuffer() {
  const bool sent = send(buffer_.get(), used_);
  used_ = 0;
  return sent;
}

// Sends bytes on in one piece, as one flush of the buffer would; false when they could not
// be stored, then and after.
bool TextWriter::send(const unsigned char* bytes, std::size_t size) {
  sent_ += size;
  if (size == 0 || failed_) return !failed_;
  bool ok = true;
  if (sink_ != nullptr) {
    ok = size <= sinkLimit_ - std::min(sinkLimit_, sink_->size());
    if (ok) sink_->append(reinterpret_cast<const char*>(bytes), size);
  } else if (file_ != kNoFile) {
    ok = writeFile(file_, bytes, size);
  }
  if (!ok) failed_ = true;
  return ok;
}

void TextWriter::flush() {
  if (!sendBuffer()) reportFailure();
}

void TextWriter::reportFailure() {
  if (failure_ != nullptr) {
    const StreamFailure failure = failure_;
    failure_ = nullptr;  // the hook ends the run; closing afterwards must not call it again
    failure(failureContext_);
  }
}

void TextWriter::writeTextSlow(const unsigned char* data, std::size_t size) {
  while (size > 0) {
    if (used_ == capacity_) flush();
    if (used_ == 0 && size > capacity_ && !unbuffered_) {
      // A whole buffer with more bytes behind it would be flushed within this call anyway:
      // sent from where it stands, the same bytes at the same point, without the copy.
      if (!send(data, capacity_)) reportFailure();
      data += capacity_;
      size -= capacity_;
      continue;
    }
    const std::size_t n = std::min(size, capacity_ - used_);
    std::memcpy(buffer_.get() + used_, data, n);
    used_ += n;
    data += n;
    size -= n;
  }
  if (unbuffered_) flush();
}

void TextWriter::writeRunSlow(unsigned char c, std::int64_t count) {
  while (count > 0) {
    if (used_ == capacity_) flush();
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(capacity_ - used_)));
    std::memset(buffer_.get() + used_, c, n);
    used_ += n;
    count -= static_cast<std::int64_t>(n);
  }
  if (unbuffered_) flush();
}

void TextWriter::writePairsSlow(unsigned char first, unsigned char second, std::int64_t count) {
  // The pair four times over in one word, eight words a step.
  const std::uint64_t word = (first | static_cast<std::uint64_t>(second) << 8) * 0x0001000100010001ULL;
  unsigned char pattern[64];
  for (std::size_t i = 0; i < sizeof pattern; i += 8) std::memcpy(pattern + i, &word, 8);
  while (count > 0) {
    if (used_ == capacity_) flush();
    if (capacity_ - used_ == 1) {
      // The pair straddles two buffers, so that every flush sends a full one: where the
      // output is flushed then depends on its byte count alone, which a parallel run's
      // writer relies on to flush where the sequential run does.
      buffer_[used_++] = first;
      flush();
      buffer_[used_++] = second;
      --count;
      continue;
    }
    const std::size_t room = std::min(capacity_ - used_, sizeof pattern) / 2;
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(room)));
    std::memcpy(buffer_.get() + used_, pattern, 2 * n);
    used_ += 2 * n;
    count -= static_cast<std::int64_t>(n);
  }
  if (unbuffered_) flush();
}

void TextWriter::writeFormatted(const char* format, std::initializer_list<FormatArg> args) {
  const FormatArg* arg = args.begin();
  auto put = [this](unsigned char c) {
    if (c == '\n') {
      writeLineEnd();
    } else {
      append(c);
    }
  };
  for (const char* f = format; *f != 0; ++f) {
    if (*f != '%' || (f[1] != 'd' && f[1] != 's' && f[1] != '%')) {
      put(static_cast<unsigned char>(*f));
      continue;
    }
    ++f;
    if (*f == '%') {
      put('%');
    } else if (arg == args.end()) {
      continue;  // a missing argument writes nothing rather than reading past the list
    } else if (*f == 'd') {
      const std::int64_t n = (arg++)->number;
      // Digits from the right; the magnitude as unsigned, so that the most negative value
      // has one too.
      std::uint64_t magnitude = n < 0 ? 0U - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
      unsigned char digits[20];
      std::size_t count = 0;
      do {
        digits[count++] = static_cast<unsigned char>('0' + magnitude % 10);
        magnitude /= 10;
      } while (magnitude != 0);
      if (n < 0) put('-');
      while (count > 0) put(digits[--count]);
    } else {
      const char* text = (arg++)->text;
      for (; text != nullptr && *text != 0; ++text) put(static_cast<unsigned char>(*text));
    }
  }
  if (unbuffered_) flush();
}

}  // namespace tavrenso
