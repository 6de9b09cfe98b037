// One run of a program of the family: its settings, files and standard streams, the set-up
// that every program does the same way, and the endings that print what went wrong, close
// every stream and pause when asked. Only these endings print a finding of the set-up or of
// a conversion; the code that meets a problem hands it back as a value.

#pragma once

#include <cstddef>

#include "setup/command_line.h"
#include "setup/item_table.h"
#include "textio/messages.h"

namespace tavrenso {

// Everything one run holds. Its settings are fixed once loaded; its streams belong to the
// run's top, which alone decides what an error does to them.
struct Run {
  Settings settings;
  RunFiles files;
  TextWriter standardOutput;
  TextWriter standardError;
  // The conversion's threads and chunk size. 0: what TAVRENSO_THREADS and TAVRENSO_CHUNK_BYTES
  // say when they hold a positive number, else one thread per usable processor (up to a cap)
  // and chunks as large as the memory budget allows.
  int threads = 0;
  std::size_t chunkBytes = 0;
  // The program converts definitions of several layouts: setUpRun reads them (loadDefinition).
  // Else the definition is read by loadItemTable, where a [NAME] line is a bad type as ever.
  bool layouts = false;
};

// Standard output is unbuffered on a character device (so each notice shows at once) and
// buffered otherwise; standard error is always unbuffered. Each writes its messages in the
// form its reader reads (messageFormFor).
void openStandardStreams(Run& run);

// The set-up: the settings of the command line, the files opened in the order their names
// stand, the output emptied once it is known to be none of the inputs, the definition loaded
// (the listener hears every line) and closed. Returns the first failure, for endSetup.
Finding setUpRun(Run& run, const CommandLine& line, DefinitionListener* listener = nullptr);

// The usage text a program prints for a bad command line, and the version it names.
struct Usage {
  const Message* text = &msg::kUsage;
  const char* version = nullptr;
};

// Ends a set-up that failed: its message (no input named means no output named either, and
// both are said), the output emptied unless it was refused; status 1. No pause: the pause
// belongs to conversions.
int endSetup(Run& run, const Finding& failure, const Usage& usage = {});

// Ends a conversion that stopped: its message, the input closed, then the output, whose bytes
// written so far stay (when even those cannot be stored, that is said too), the pause when
// asked; status 1.
int endConversion(Run& run, const Finding& failure);

// Ends a conversion that ran to the end of its input: the input closed, the output closed;
// 0, or a failed close ended as endConversion ends it.
int finishConversion(Run& run);

// Closes every stream of the run and the console input: the last step of every run.
void closeRun(Run& run);

}  // namespace tavrenso
