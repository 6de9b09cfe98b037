// The entry point of tavrenso-check: one check of the command line's words.

#include "check/check_tool.h"
#include "setup/command_words.h"

int main(int argc, char** argv) {
  tavrenso::check::CheckStreams streams;
  tavrenso::check::openCheckStreams(streams);
  return tavrenso::check::runCheck(streams, tavrenso::commandWords(argc, argv), TAVRENSO_VERSION);
}
