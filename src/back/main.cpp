// The entry point of tavrenso-back: one run on the command line's words.

#include "back/run_back.h"
#include "setup/command_words.h"

int main(int argc, char** argv) {
  tavrenso::Run run;
  tavrenso::openStandardStreams(run);
  return tavrenso::runBack(run, tavrenso::commandWords(argc, argv), TAVRENSO_VERSION);
}
