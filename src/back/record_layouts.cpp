// The layouts of a definition, told apart by a record's first bytes.

#include "back/record_layouts.h"

#include <algorithm>
#include <cstring>

#include "convert/conversion_sink.h"
#include "convert/item_writers.h"
#include "setup/item_table.h"
#include "textio/messages.h"
#include "textio/text_stream.h"

namespace tavrenso {

namespace {

// What an X item drops of a name is no concern of the form: tavrenso tells it of every line.
class NoNotices final : public NoticeSink {
 public:
  void notice(std::int32_t, std::int32_t) override {}
};

// The first item of the table as tavrenso writes it from a first field of name.
std::string formOf(const ItemTable& table, const std::string& name, bool upperCase) {
  std::string form;
  TextWriter out;
  out.openMemory(&form, 0);
  NoNotices notices;
  ConversionSink sink{out, notices};
  // The writers read and write in place, past the field as well: a field buffer of their size,
  // zeroed, so that the name stands in it terminated.
  unsigned char field[2 * kFieldBufferSize] = {};
  std::copy_n(name.begin(), std::min(name.size(), kMaxFieldLength), field);
  const std::size_t length = std::min(name.size(), kMaxFieldLength);
  writeItem(table.entries[0], 0, upperCase, field, length, true, sink);
  out.close();
  return form;
}

bool startsWith(const std::string& text, const std::string& start) {
  return start.size() <= text.size() && std::memcmp(text.data(), start.data(), start.size()) == 0;
}

}  // namespace

RecordLayouts::RecordLayouts(const Settings& settings, LineOptions options, std::size_t endLength)
    : layouts_(settings.layouts), keepPads_(options.keepPads), endLength_(endLength) {
  const std::vector<Layout>& list = layouts_.list;
  forms_.resize(list.size());
  makers_.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const bool named = static_cast<int>(i) != layouts_.fallback;
    if (named) named_.push_back(static_cast<int>(i));
    if (named && list[i].table.count > 0) forms_[i] = formOf(list[i].table, list[i].name, settings.upperCase);
    lookLength_ = std::max(lookLength_, forms_[i].size());
    makers_.emplace_back(settings, list[i].table, named ? &list[i].name : nullptr, options);
  }
}

Finding RecordLayouts::ambiguity() const {
  const std::vector<Layout>& list = layouts_.list;
  const auto alike = [&list](std::size_t earlier, std::size_t later) {
    return Finding{&msg::kLayoutsAlike, list[later].line, 0, 0, nullptr, list[earlier].name.c_str(),
                   list[later].name.c_str()};
  };
  for (std::size_t later = 1; later < list.size(); ++later) {
    for (std::size_t earlier = 0; earlier < later; ++earlier) {
      const int fallback = layouts_.fallback;
      if (static_cast<int>(earlier) == fallback || static_cast<int>(later) == fallback) {
        const std::size_t named = static_cast<int>(earlier) == fallback ? later : earlier;
        if (forms_[named].empty()) return alike(earlier, later);
        continue;
      }
      if (startsWith(forms_[earlier], forms_[later]) || startsWith(forms_[later], forms_[earlier])) {
        return alike(earlier, later);
      }
    }
  }
  return {};
}

int RecordLayouts::find(const unsigned char* bytes, std::size_t seen) const {
  bool mayBeCut = false;
  for (const int i : named_) {
    const std::string& form = forms_[static_cast<std::size_t>(i)];
    // Forms differ in their first byte as a rule (a record type's code): most are told by it.
    if (!form.empty() && static_cast<unsigned char>(form[0]) != bytes[0]) continue;
    if (form.size() <= seen) {
      if (std::memcmp(form.data(), bytes, form.size()) == 0) return i;
    } else if (std::memcmp(form.data(), bytes, seen) == 0) {
      mayBeCut = true;  // the data ends inside this form
    }
  }
  // The data may end inside a named layout's record or hold a whole one of [*]: the whole one.
  const int fallback = layouts_.fallback;
  if (fallback >= 0 && (!mayBeCut || itemBytes(fallback) + endLength_ <= seen)) return fallback;
  return mayBeCut ? kCutShort : kNoLayout;
}

const Layout* RecordLayouts::namedByFallback(unsigned char* record) const {
  const ItemDef& first = layouts_.list[static_cast<std::size_t>(layouts_.fallback)].table.entries[0];
  const auto width = static_cast<std::size_t>(std::max<std::int32_t>(first.width, 0));
  const ItemText text = keepPads_ ? ItemText{record, record + width, false} : trimItem(first.type, record, width);
  const auto length = static_cast<std::size_t>(text.end - text.begin);
  for (const Layout& layout : layouts_.list) {
    if (&layout == &layouts_.list[static_cast<std::size_t>(layouts_.fallback)]) continue;
    if (layout.name.size() == length && std::memcmp(layout.name.data(), text.begin, length) == 0) return &layout;
  }
  return nullptr;
}

std::size_t RecordLayouts::maxLineLength() const {
  std::size_t longest = 0;
  for (const LineMaker& maker : makers_) longest = std::max(longest, maker.maxLineLength());
  return longest;
}

std::size_t RecordLayouts::longestRecord() const {
  std::size_t longest = 0;
  for (const LineMaker& maker : makers_) longest = std::max(longest, maker.itemBytes() + endLength_);
  return longest;
}

std::int64_t longestRecord(const Layouts& layouts, std::int64_t endLength) {
  std::int64_t longest = 0;
  for (const Layout& layout : layouts.list) longest = std::max(longest, recordLength(layout.table, endLength));
  return longest;
}

}  // namespace tavrenso
