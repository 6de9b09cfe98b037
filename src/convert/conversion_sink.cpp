// Where one conversion's notices go.

#include "convert/conversion_sink.h"

#include "textio/messages.h"

namespace tavrenso {

void NoticeWriter::notice(std::int32_t line, std::int32_t item) {
  out_.writeMessage(msg::kFullWidthNotice, {line, item});
}

}  // namespace tavrenso
