// Where one conversion's notices go.

#include "convert/conversion_sink.h"

#include "textio/finding.h"
#include "textio/messages.h"

namespace tavrenso {

// Called once per scrubbed character, so three in one item write the same message three times;
// item counts from 1.
void NoticeWriter::notice(std::int32_t line, std::int32_t item) {
  out_.writeMessage(msg::kFullWidthNotice, {line, item});
}

// Without this override, the base's empty body would silently drop the notice.
void NoticeWriter::replaced(std::int32_t line, std::int32_t item, char32_t codePoint) {
  writeMessageFields(out_, msg::kReplacedNotice, line, item, codePoint, nullptr);
}

}  // namespace tavrenso
