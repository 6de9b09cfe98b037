// The message channels' shared steps: the form a stream's messages take, and the key
// prompt after a conversion error.

#pragma once

#include <cstddef>
#include <optional>

#include "os/platform.h"
#include "textio/text_stream.h"

namespace tavrenso {

// What TAVRENSO_MESSAGES asks for: "sjis" the Shift-JIS bytes, "utf-8" or "utf8" UTF-8 (in
// any case); any other value, or none, asks for nothing.
std::optional<MessageForm> messageFormOverride(const char* value);

// The form of a stream's messages: the override when set; otherwise UTF-16 to a Windows
// console, UTF-8 to a terminal whose locale reads UTF-8, and the Shift-JIS bytes to
// everything else (files, pipes, devices, other terminals). Each stream is judged by itself.
MessageForm messageFormFor(FileHandle stream);

// Opens a standard stream for messages (standard output, standard error), in its form.
// bufferSize as for TextWriter::open.
void openMessageStream(TextWriter& writer, FileHandle stream, std::size_t bufferSize);

// When asked to, prompts on standard error and waits for one key on the terminal.
void pauseOnError(TextWriter& standardError, bool pause);

}  // namespace tavrenso
