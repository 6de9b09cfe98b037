// The entry point: one run of the tool on the command line's words.

#include "tavrenso/run_tool.h"
#include "setup/command_words.h"

int main(int argc, char** argv) {
  tavrenso::Run run;
  tavrenso::openStandardStreams(run);
  return tavrenso::runTool(run, tavrenso::commandWords(argc, argv));
}
