// The conversion on a thread of its own, and what it tells its observer passed on, in order,
// to the check's thread: so that checking takes little longer than converting. The relay
// holds at most four blocks of 1 MiB, whatever the size of the input.

#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "convert/item_writers.h"
#include "convert/record_scanner.h"

namespace tavrenso::check {

// What the check's thread hears, in the order the conversion met it.
class RelayListener {
 public:
  virtual void field(std::int32_t line, int index, const unsigned char* text, std::size_t length) = 0;
  virtual void recordEnd(std::int32_t line, int fields, bool quoteOpen, bool lineFeed) = 0;
  // position: the bytes the conversion had written when it met the error.
  virtual void error(const Finding& finding, std::uint64_t position) = 0;
  virtual void notice(std::int32_t line, std::int32_t item) = 0;
  // A character without a code written as --replace's: before the field it stands in.
  virtual void replaced(std::int32_t line, std::int32_t item, char32_t codePoint) = 0;
  virtual void quoteDropped(std::int32_t line, int index, bool opensQuotes) = 0;
  // The layout of the record whose fields follow (-1: none took the line).
  virtual void layout(std::int32_t line, int layout) = 0;
  // A computed item's value, and the field's text it stands against.
  virtual void computed(std::int32_t line, int item, std::string_view value, std::string_view given) = 0;

 protected:
  ~RelayListener() = default;
};

class Relay final : public ConversionObserver, public NoticeSink {
 public:
  explicit Relay(const TextWriter& output);

  // The conversion's side (its own thread): each event goes into the current block.
  void field(std::int32_t line, int index, const unsigned char* text, std::size_t length) override;
  void recordEnd(std::int32_t line, int fields, bool quoteOpen, bool lineFeed) override;
  void error(const Finding& finding) override;
  void notice(std::int32_t line, std::int32_t item) override;
  void replaced(std::int32_t line, std::int32_t item, char32_t codePoint) override;
  void quoteDropped(std::int32_t line, int index, bool opensQuotes) override;
  void layout(std::int32_t line, int layout) override;
  void computed(std::int32_t line, int item, std::string_view value, std::string_view given) override;
  // The conversion has ended: the last block goes over.
  void close();

  // The check's side: hands every event to the listener until the conversion has closed.
  void deliver(RelayListener& listener);

 private:
  struct Block {
    std::unique_ptr<unsigned char[]> bytes;
    std::size_t used = 0;
  };
  unsigned char* room(std::size_t size);
  void passOn();
  // line: the line of the fields that follow, kept from block to block.
  static void replay(const Block& block, RelayListener& listener, std::int32_t& line);

  // The conversion's side, written at every event, on cache lines of its own: the check's
  // side writes nothing here between blocks.
  const TextWriter& output_;
  alignas(64) Block current_;
  std::int32_t line_ = 0;  // the line the last Line event named
  bool lineSent_ = false;
  alignas(64) std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Block> full_;   // handed over, not yet delivered
  std::vector<Block> free_;  // delivered, ready to be filled again
  std::size_t blocks_ = 0;   // made so far (the producer's alone)
  bool closed_ = false;
};

}  // namespace tavrenso::check
