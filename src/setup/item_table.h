// The item definition table: one type letter and one width per item of every record.

#pragma once

#include <cstddef>
#include <cstdint>

#include "setup/run.h"

namespace tavrenso {

// Reads the definition file to its end, closes it, and checks every type letter.
void loadItemTable(Run& run);

// One item line, read as a type byte, a comma and a decimal width. Digits accumulate in
// 64 bits and wrap; the width is the low 32 bits, negated after a minus sign.
ItemDef parseItemLine(const unsigned char* line);

}  // namespace tavrenso
