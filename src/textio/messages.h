// Every text the tool writes: Shift-JIS bytes, each with its text in a comment.

#pragma once

namespace tavrenso::msg {

extern const char kUsage[];  // the eight lines of usage, plain ASCII
extern const char kDefinitionNotFound[];  // the definition file cannot be opened
extern const char kInputNotFound[];  // the input file cannot be opened
extern const char kOutputNotFound[];  // the output file cannot be created or opened
extern const char kDefinitionMissing[];  // no definition file named
extern const char kInputMissing[];  // no input file named
extern const char kOutputMissing[];  // no output file named
extern const char kOutputIsInput[];  // the output names the input file
extern const char kOutputIsDefinition[];  // the output names the definition file
extern const char kDefinitionReadFailed[];  // reading the definition file failed
extern const char kTooManyItems[];  // more than 256 item lines
extern const char kBadItemType[];  // a type letter is none of 9 M N X Z
extern const char kPressAnyKey[];  // the prompt before the key wait
extern const char kFieldTooLongAtEnd[];  // a field of 1025 bytes at its end
extern const char kFieldTooLong[];  // a 1026th byte arrives
extern const char kTooManyFields[];  // more fields than items
extern const char kFullWidthNotice[];  // an X item drops a double-byte character
extern const char kItemTypeInvalid[];  // guard in the item writer
extern const char kBlankItemTypeInvalid[];  // guard in the blank item writer
extern const char kOutputWriteFailed[];  // writing or closing the output failed
extern const char kInputReadFailed[];  // reading the input file failed

}  // namespace tavrenso::msg
