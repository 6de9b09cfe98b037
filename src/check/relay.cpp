// The relay between the conversion's thread and the check's.

#include "check/relay.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tavrenso::check {

namespace {

// A block holds many events; its producer waits while this many are full and undelivered.
constexpr std::size_t kBlockSize = 1 << 20;
constexpr std::size_t kBlocks = 4;

// A field is the one event of every few bytes of input: it takes 4 bytes before its own
// (its line is the last one named by a Line event), so that the relay is not the slower side
// of the two threads (bench/README.md).
enum class Event : unsigned char { Line, Field, RecordEnd, Error, Notice, Replaced, QuoteDropped, Layout, Computed };

struct FieldEvent {
  std::uint8_t index;    // an item index, below kMaxItems
  std::uint16_t length;  // at most kFieldBufferSize; the bytes follow
};
static_assert(kMaxItems <= 256 && kFieldBufferSize < 65536, "a field event's index and length fit");
struct RecordEndEvent {
  std::int32_t line;
  int fields;
  bool quoteOpen;
  bool lineFeed;
};
struct ErrorEvent {
  Finding finding;  // its message and name point at texts that outlive the run
  std::uint64_t position;
  std::uint32_t textLength;   // finding.text's bytes and NUL follow, then finding.given's:
  std::uint32_t givenLength;  // they point into the scanner's buffers, which change
};
struct NoticeEvent {
  std::int32_t line;
  std::int32_t item;
};
struct ReplacedEvent {
  std::int32_t line;
  std::int32_t item;
  char32_t codePoint;
};
struct QuoteDroppedEvent {
  std::int32_t line;
  int index;
  bool opensQuotes;
};

struct LayoutEvent {
  std::int32_t line;
  int layout;
};
// A value of a few digits, once a record at most: its bytes follow.
struct ComputedEvent {
  std::int32_t line;
  int item;
  std::uint32_t valueLength;
  std::uint32_t givenLength;
};
// A computed value, the field it stands against, a message's text: far more than any holds,
// kept to this many bytes so that an event stays well inside a block.
constexpr std::size_t kComputedBytes = 64 * 1024;

template <class T>
void put(unsigned char* at, Event event, const T& value) {
  *at = static_cast<unsigned char>(event);
  std::memcpy(at + 1, &value, sizeof value);
}

template <class T>
T take(const unsigned char*& at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  at += sizeof value;
  return value;
}

}  // namespace

Relay::Relay(const TextWriter& output) : output_(output) {}

// An event takes at most a header and a field of kFieldBufferSize bytes, far less than a block.
// Blocks are made when first needed: a conversion that tells the check nothing never needs
// one, and close() then hands over a block of no bytes.
unsigned char* Relay::room(std::size_t size) {
  if (current_.bytes == nullptr) {
    current_.bytes = std::make_unique_for_overwrite<unsigned char[]>(kBlockSize);
    ++blocks_;
  }
  if (current_.used + size > kBlockSize) passOn();
  unsigned char* at = current_.bytes.get() + current_.used;
  current_.used += size;
  return at;
}

void Relay::passOn() {
  std::unique_lock<std::mutex> lock(mutex_);
  full_.push_back(std::move(current_));
  changed_.notify_all();
  if (free_.empty() && blocks_ < kBlocks) {
    current_ = {std::make_unique_for_overwrite<unsigned char[]>(kBlockSize), 0};
    ++blocks_;
    return;
  }
  changed_.wait(lock, [this] { return !free_.empty(); });
  current_ = std::move(free_.back());
  free_.pop_back();
  current_.used = 0;
}

void Relay::field(std::int32_t line, int index, const unsigned char* text, std::size_t length) {
  if (line != line_ || !lineSent_) {
    put(room(1 + sizeof line), Event::Line, line);
    line_ = line;
    lineSent_ = true;
  }
  unsigned char* at = room(1 + sizeof(FieldEvent) + length);
  put(at, Event::Field, FieldEvent{static_cast<std::uint8_t>(index), static_cast<std::uint16_t>(length)});
  std::memcpy(at + 1 + sizeof(FieldEvent), text, length);
}

void Relay::recordEnd(std::int32_t line, int fields, bool quoteOpen, bool lineFeed) {
  put(room(1 + sizeof(RecordEndEvent)), Event::RecordEnd, RecordEndEvent{line, fields, quoteOpen, lineFeed});
}

void Relay::error(const Finding& finding) {
  const auto lengthOf = [](const char* text) -> std::uint32_t {
    return text == nullptr ? 0 : static_cast<std::uint32_t>(std::min(std::strlen(text), kComputedBytes) + 1);
  };
  const ErrorEvent event{finding, output_.position(), lengthOf(finding.text), lengthOf(finding.given)};
  unsigned char* at = room(1 + sizeof event + event.textLength + event.givenLength);
  put(at, Event::Error, event);
  at += 1 + sizeof event;
  for (const auto& [text, length] : {std::pair{finding.text, event.textLength}, std::pair{finding.given, event.givenLength}}) {
    if (length == 0) continue;
    std::memcpy(at, text, length - 1);
    at[length - 1] = 0;
    at += length;
  }
}

void Relay::notice(std::int32_t line, std::int32_t item) {
  put(room(1 + sizeof(NoticeEvent)), Event::Notice, NoticeEvent{line, item});
}

void Relay::replaced(std::int32_t line, std::int32_t item, char32_t codePoint) {
  put(room(1 + sizeof(ReplacedEvent)), Event::Replaced, ReplacedEvent{line, item, codePoint});
}

void Relay::quoteDropped(std::int32_t line, int index, bool opensQuotes) {
  put(room(1 + sizeof(QuoteDroppedEvent)), Event::QuoteDropped, QuoteDroppedEvent{line, index, opensQuotes});
}

void Relay::layout(std::int32_t line, int layout) {
  put(room(1 + sizeof(LayoutEvent)), Event::Layout, LayoutEvent{line, layout});
}

void Relay::computed(std::int32_t line, int item, std::string_view value, std::string_view given) {
  const ComputedEvent event{line, item, static_cast<std::uint32_t>(std::min(value.size(), kComputedBytes)),
                            static_cast<std::uint32_t>(std::min(given.size(), kComputedBytes))};
  unsigned char* at = room(1 + sizeof event + event.valueLength + event.givenLength);
  put(at, Event::Computed, event);
  at += 1 + sizeof event;
  if (event.valueLength > 0) std::memcpy(at, value.data(), event.valueLength);
  if (event.givenLength > 0) std::memcpy(at + event.valueLength, given.data(), event.givenLength);
}

void Relay::close() {
  const std::lock_guard<std::mutex> lock(mutex_);
  full_.push_back(std::move(current_));
  closed_ = true;
  changed_.notify_all();
}

void Relay::deliver(RelayListener& listener) {
  std::int32_t line = 0;
  for (;;) {
    Block block;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return !full_.empty() || closed_; });
      if (full_.empty()) return;  // closed, and everything delivered
      block = std::move(full_.front());
      full_.pop_front();
    }
    replay(block, listener, line);
    const std::lock_guard<std::mutex> lock(mutex_);
    free_.push_back(std::move(block));
    changed_.notify_all();
  }
}

void Relay::replay(const Block& block, RelayListener& listener, std::int32_t& line) {
  const unsigned char* at = block.bytes.get();
  const unsigned char* const end = at + block.used;
  while (at < end) {
    const auto event = static_cast<Event>(*at++);
    switch (event) {
      case Event::Line: line = take<std::int32_t>(at); break;
      case Event::Field: {
        const auto f = take<FieldEvent>(at);
        listener.field(line, f.index, at, f.length);
        at += f.length;
        break;
      }
      case Event::RecordEnd: {
        const auto r = take<RecordEndEvent>(at);
        listener.recordEnd(r.line, r.fields, r.quoteOpen, r.lineFeed);
        break;
      }
      case Event::Error: {
        auto e = take<ErrorEvent>(at);
        const auto* texts = reinterpret_cast<const char*>(at);
        if (e.textLength > 0) e.finding.text = texts;
        if (e.givenLength > 0) e.finding.given = texts + e.textLength;
        listener.error(e.finding, e.position);
        at += e.textLength + e.givenLength;
        break;
      }
      case Event::Notice: {
        const auto n = take<NoticeEvent>(at);
        listener.notice(n.line, n.item);
        break;
      }
      case Event::Replaced: {
        const auto r = take<ReplacedEvent>(at);
        listener.replaced(r.line, r.item, r.codePoint);
        break;
      }
      case Event::QuoteDropped: {
        const auto q = take<QuoteDroppedEvent>(at);
        listener.quoteDropped(q.line, q.index, q.opensQuotes);
        break;
      }
      case Event::Layout: {
        const auto l = take<LayoutEvent>(at);
        listener.layout(l.line, l.layout);
        break;
      }
      case Event::Computed: {
        const auto c = take<ComputedEvent>(at);
        const auto* text = reinterpret_cast<const char*>(at);
        listener.computed(c.line, c.item, {text, c.valueLength}, {text + c.valueLength, c.givenLength});
        at += c.valueLength + c.givenLength;
        break;
      }
    }
  }
}

}  // namespace tavrenso::check
