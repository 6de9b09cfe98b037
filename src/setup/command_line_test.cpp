// Opening the files of a command line: the refusals of an output that is one of the inputs
// under another name, the missing names, and the Predict mode, which must meet every
// refusal that Write meets without ever touching the output.

#include "setup/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "textio/messages.h"

namespace tavrenso {
namespace {

namespace fs = std::filesystem;

// What a path of a case holds before the run: a file's bytes, a folder, or a link to another path.
struct Laid {
  enum class Kind { File, Folder, Symlink, Hardlink, Unwritable };
  Kind kind = Kind::File;
  std::string text;  // the bytes, or the link's target
};
Laid file(std::string text = "M,1\n") { return {Laid::Kind::File, std::move(text)}; }
Laid folder() { return {Laid::Kind::Folder, {}}; }
Laid symlinkTo(std::string target) { return {Laid::Kind::Symlink, std::move(target)}; }
Laid hardlinkTo(std::string target) { return {Laid::Kind::Hardlink, std::move(target)}; }
Laid unwritableFolder() { return {Laid::Kind::Unwritable, {}}; }

struct OpenCase {
  const char* name;
  std::vector<std::pair<std::string, Laid>> files;  // laid out in this order
  std::vector<std::string> words;                   // names relative to the case's folder
  const Message* message;                           // nullptr: every file opens
  const char* named = nullptr;                      // the name the message names
  // Where Predict cannot see what Write does (Write creates the output first): its own outcome.
  const Message* predicted = nullptr;
  const char* predictedName = nullptr;
};

const OpenCase kOpenCases[] = {
    {"every file opens", {{"def", file()}, {"in", file()}}, {"-f", "def", "in", "out"}, nullptr},
    {"an output that exists opens", {{"def", file()}, {"in", file()}, {"out", file("x")}}, {"-f", "def", "in", "out"},
     nullptr},
    {"the same name as the input", {{"def", file()}, {"in", file()}}, {"-f", "def", "in", "in"}, &msg::kOutputIsInput,
     "in"},
    {"the input under another spelling", {{"def", file()}, {"in", file()}, {"sub", folder()}},
     {"-f", "def", "in", "sub/../in"}, &msg::kOutputIsInput, "sub/../in"},
    {"a hard link to the input", {{"def", file()}, {"in", file()}, {"hard", hardlinkTo("in")}},
     {"-f", "def", "in", "hard"}, &msg::kOutputIsInput, "hard"},
    {"the same name as the definition", {{"def", file()}, {"in", file()}}, {"-f", "def", "in", "def"},
     &msg::kOutputIsDefinition, "def"},
    {"a hard link to the definition", {{"def", file()}, {"in", file()}, {"hard", hardlinkTo("def")}},
     {"-f", "def", "in", "hard"}, &msg::kOutputIsDefinition, "hard"},
    {"the definition named after the output", {{"in", file()}, {"out", file()}}, {"in", "out", "-f", "out"},
     &msg::kOutputIsDefinition, "out"},
    {"both input and definition: the input's message", {{"x", file()}}, {"-f", "x", "x", "x"}, &msg::kOutputIsInput,
     "x"},
    {"a definition named after a missing output", {{"in", file()}}, {"in", "out", "-f", "out"},
     &msg::kOutputIsDefinition, "out", &msg::kDefinitionNotFound, "out"},
    {"a folder that does not exist", {{"def", file()}, {"in", file()}}, {"-f", "def", "in", "nodir/out"},
     &msg::kOutputNotFound, "nodir/out"},
    {"a folder for the output", {{"def", file()}, {"in", file()}, {"sub", folder()}}, {"-f", "def", "in", "sub"},
     &msg::kOutputNotFound, "sub"},
    {"a name below a file", {{"def", file()}, {"in", file()}}, {"-f", "def", "in", "in/out"}, &msg::kOutputNotFound,
     "in/out"},
    {"an empty name for the output", {{"def", file()}, {"in", file()}}, {"-f", "def", "in", ""}, &msg::kOutputNotFound,
     ""},
    {"a missing definition file", {{"in", file()}}, {"-f", "def", "in", "out"}, &msg::kDefinitionNotFound, "def"},
    {"a missing input file", {{"def", file()}}, {"-f", "def", "in", "out"}, &msg::kInputNotFound, "in"},
    {"the first failure is the one told", {{"in", file()}}, {"in", "in", "-f", "def"}, &msg::kOutputIsInput, "in"},
    {"no definition named", {{"in", file()}}, {"in", "out"}, &msg::kDefinitionMissing},
    {"a -f that awaits a name", {{"def", file()}, {"in", file()}}, {"in", "out", "-f", "def", "-f"},
     &msg::kDefinitionMissing},
    {"no input named", {{"def", file()}}, {"-f", "def"}, &msg::kInputMissing},
    {"no output named", {{"def", file()}, {"in", file()}}, {"-f", "def", "in"}, &msg::kOutputMissing},
    {"a bad option letter", {{"def", file()}, {"in", file()}}, {"-f", "def", "in", "out", "-x"}, &msg::kUsage},
#ifndef _WIN32
    {"a symbolic link to the input", {{"def", file()}, {"in", file()}, {"link", symlinkTo("in")}},
     {"-f", "def", "in", "link"}, &msg::kOutputIsInput, "link"},
    {"a symbolic link to the definition", {{"def", file()}, {"in", file()}, {"link", symlinkTo("def")}},
     {"-f", "def", "in", "link"}, &msg::kOutputIsDefinition, "link"},
    {"a folder that may not be written", {{"def", file()}, {"in", file()}, {"locked", unwritableFolder()}},
     {"-f", "def", "in", "locked/out"}, &msg::kOutputNotFound, "locked/out"},
#endif
};

// Every path below root and what it holds.
std::map<std::string, std::string> treeOf(const fs::path& root) {
  std::map<std::string, std::string> tree;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    std::string held = "folder";
    if (entry.is_symlink()) {
      held = "link to " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      held.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    tree[fs::relative(entry.path(), root).string()] = held;
  }
  return tree;
}

class OpenRunFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two builds may run their tests at once: a folder of this run's own.
    root_ = fs::temp_directory_path() / ("tavrenso-open-" + std::to_string(std::random_device{}()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
  }
  void TearDown() override {
    if (fs::exists(root_)) fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_)) {
      if (entry.is_directory() && !entry.is_symlink()) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
    }
    fs::remove_all(root_);
  }

  // Lays the case out afresh; false when it cannot be told here (a folder that the user may write anyway).
  bool layOut(const OpenCase& c) {
    fs::remove_all(root_);
    fs::create_directories(root_);
    for (const auto& [path, laid] : c.files) {
      const fs::path full = root_ / path;
      switch (laid.kind) {
        case Laid::Kind::File: std::ofstream(full, std::ios::binary) << laid.text; break;
        case Laid::Kind::Folder: fs::create_directory(full); break;
        case Laid::Kind::Symlink: fs::create_symlink(laid.text, full); break;
        case Laid::Kind::Hardlink: fs::create_hard_link(root_ / laid.text, full); break;
        case Laid::Kind::Unwritable:
#ifndef _WIN32
          if (::geteuid() == 0) return false;  // root writes any folder
#endif
          fs::create_directory(full);
          fs::permissions(full, fs::perms::owner_read | fs::perms::owner_exec);
          break;
      }
    }
    return true;
  }

  // The outcome of opening the case's words in the case's folder, every file closed after.
  Finding open(const OpenCase& c, OutputUse use, std::vector<std::string>& words) {
    words.clear();
    for (const std::string& word : c.words) {
      const bool option = !word.empty() && word[0] == '-';
      words.push_back(option || word.empty() ? word : (root_ / word).string());
    }
    RunFiles files;
    const Finding found = openRunFiles(readCommandLine(words), files, use);
    files.definition.close();
    files.input.close();
    files.output.close();
    return found;
  }

  void expect(const Finding& found, const Message* message, const char* named) {
    EXPECT_EQ(message, found.message);
    if (named == nullptr) return;
    ASSERT_NE(nullptr, found.name);
    EXPECT_EQ(*named == 0 ? std::string() : (root_ / named).string(), found.name);
  }

  fs::path root_;
};

TEST_F(OpenRunFiles, WriteAndPredictMeetTheSameRefusals) {
  for (const OpenCase& c : kOpenCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> words;
    if (!layOut(c)) continue;
    expect(open(c, OutputUse::Write, words), c.message, c.named);

    ASSERT_TRUE(layOut(c));
    const std::map<std::string, std::string> before = treeOf(root_);
    expect(open(c, OutputUse::Predict, words), c.predicted != nullptr ? c.predicted : c.message,
           c.predicted != nullptr ? c.predictedName : c.named);
    EXPECT_EQ(before, treeOf(root_)) << "Predict must neither create nor change a file";
  }
}

// Write creates a missing output and leaves it unemptied until the caller empties it.
TEST_F(OpenRunFiles, WriteCreatesTheOutputAndEmptiesItOnlyWhenAsked) {
  const OpenCase c{"kept until emptied", {{"def", file()}, {"in", file()}, {"out", file("old")}}, {"-f", "def", "in", "out"},
                   nullptr};
  ASSERT_TRUE(layOut(c));
  std::vector<std::string> words = {"-f", (root_ / "def").string(), (root_ / "in").string(), (root_ / "out").string()};
  RunFiles files;
  ASSERT_FALSE(openRunFiles(readCommandLine(words), files));
  EXPECT_EQ("old", treeOf(root_)["out"]);
  emptyOutput(files);
  files.definition.close();
  files.input.close();
  files.output.close();
  EXPECT_EQ("", treeOf(root_)["out"]);
}

}  // namespace
}  // namespace tavrenso
