// The door's command line as BBS door configurations fill it in: each option and value read into the
// session's options, and every wrong one named; and the real door's answers to it.
#include "door/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/tool_process.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// ParseCommandLine returns the action and the error but writes the options into an object of its
// caller; this keeps the two together for the checks.
struct Parsed {
  ParsedCommandLine result;
  DoorSessionOptions options;
};

// Takes the arguments by value, because the program's name has to go in front as argv[0]. The
// pointers in argv lead into these strings, so the vector must not change once they have been
// collected.
Parsed Parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "bkzoemer");
  std::vector<const char*> argv;
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  Parsed parsed;
  parsed.result = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), parsed.options);
  return parsed;
}

// These are the values that mean "not given": -1 for the socket, no charset at all instead of a
// default one, and kAnswer for telnet, which differs from both kFull (--telnet) and kOff
// (--no-telnet).
TEST(CommandLine, NoArgumentsRunTheSessionAsAlways) {
  const Parsed p = Parse({});
  EXPECT_EQ(p.result.action, CommandLineAction::kRunSession);
  EXPECT_TRUE(p.options.dropFile.empty());
  EXPECT_EQ(p.options.socketHandle, -1);
  EXPECT_EQ(p.options.telnet, kit::TelnetMode::kAnswer);
  EXPECT_TRUE(p.options.connectTo.empty());
  EXPECT_FALSE(p.options.charset.has_value());
  EXPECT_TRUE(p.options.bbsName.empty());
  EXPECT_TRUE(p.options.logPath.empty());
}

TEST(CommandLine, EveryOptionInItsLongShortAndEqualsForms) {
  // Three spellings of one command line, which must all give the same options. The charset is
  // taken in either case and with or without its hyphen, and a name with a space is a single
  // argument. --telnet has no value, so it looks the same in the equals form.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--dropfile", "/bbs/node1/door.sys", "--socket", "6", "--telnet", "--connect", "127.0.0.1:2300",
            "--charset", "UTF8", "--bbs-name", "De Zoemer", "--log", "/bbs/logs/envy.1.log"},
           {"-d", "/bbs/node1/door.sys", "-s", "6", "-t", "-c", "127.0.0.1:2300", "-e", "utf-8", "-b",
            "De Zoemer", "-l", "/bbs/logs/envy.1.log"},
           {"--dropfile=/bbs/node1/door.sys", "--socket=6", "--telnet", "--connect=127.0.0.1:2300",
            "--charset=utf8", "--bbs-name=De Zoemer", "--log=/bbs/logs/envy.1.log"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    const Parsed p = Parse(args);
    // The options say nothing after a failed parse, so the case stops here and prints the parser's
    // own error.
    ASSERT_EQ(p.result.action, CommandLineAction::kRunSession) << p.result.error;
    EXPECT_EQ(p.options.dropFile, "/bbs/node1/door.sys");
    EXPECT_EQ(p.options.socketHandle, 6);
    EXPECT_EQ(p.options.telnet, kit::TelnetMode::kFull);
    EXPECT_EQ(p.options.connectTo, "127.0.0.1:2300");
    EXPECT_EQ(p.options.charset, kit::Charset::kUtf8);
    EXPECT_EQ(p.options.bbsName, "De Zoemer");
    EXPECT_EQ(p.options.logPath, "/bbs/logs/envy.1.log");
  }
  EXPECT_EQ(Parse({"--no-telnet"}).options.telnet, kit::TelnetMode::kOff);
  // The case of a short option counts: -t turns telnet fully on, -T turns it off.
  EXPECT_EQ(Parse({"-T"}).options.telnet, kit::TelnetMode::kOff);
  EXPECT_EQ(Parse({"--charset", "cp437"}).options.charset, kit::Charset::kCp437);
  // An IPv6 address has colons of its own; the brackets set it apart from the port, and they stay
  // in the stored text.
  EXPECT_EQ(Parse({"--connect", "[::1]:23"}).options.connectTo, "[::1]:23");
}

TEST(CommandLine, HelpAndVersionStandAlone) {
  EXPECT_EQ(Parse({"--help"}).result.action, CommandLineAction::kShowHelp);
  EXPECT_EQ(Parse({"-h"}).result.action, CommandLineAction::kShowHelp);
  EXPECT_EQ(Parse({"--version"}).result.action, CommandLineAction::kShowVersion);
  // Company is refused on either side: here the other option follows, below it comes first. The
  // error names the option that has to stand alone, not the one beside it.
  EXPECT_EQ(Parse({"--help", "--socket", "3"}).result.error, "bkzoemer: --help stands alone");
  EXPECT_EQ(Parse({"--socket", "3", "--version"}).result.error, "bkzoemer: --version stands alone");
}

// A BBS whose placeholder was left unfilled passes it on as it stands ("%H"): the door names it and
// starts no session.
TEST(CommandLine, AWrongOptionOrValueIsNamed) {
  // A value is the next argument even if it begins with a hyphen, so "--socket -1" complains of
  // the number and not of an option -1. A number can also be out of range, as 70000 and port 0
  // are. An empty value differs from a missing one: "--dropfile=" and an empty argument after
  // --log both need a path, while --socket at the end of the line needs a value.
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--verbose"}, "bkzoemer: unknown option '--verbose'"},
      {{"-x"}, "bkzoemer: unknown option '-x'"},
      {{"door.sys"}, "bkzoemer: unexpected argument 'door.sys'"},
      {{"--socket"}, "bkzoemer: --socket needs a value"},
      {{"--socket", "%H"}, "bkzoemer: --socket needs a descriptor number, not '%H'"},
      {{"--socket", "-1"}, "bkzoemer: --socket needs a descriptor number, not '-1'"},
      {{"--socket=70000"}, "bkzoemer: --socket needs a descriptor number, not '70000'"},
      {{"--telnet=yes"}, "bkzoemer: --telnet takes no value"},
      {{"--telnet", "--no-telnet"}, "bkzoemer: --telnet and --no-telnet together"},
      {{"--connect", "{srvPort}"}, "bkzoemer: --connect needs HOST:PORT, not '{srvPort}'"},
      {{"--connect", "localhost:0"}, "bkzoemer: --connect needs HOST:PORT, not 'localhost:0'"},
      {{"--charset", "latin1"}, "bkzoemer: --charset is cp437 or utf8, not 'latin1'"},
      {{"--dropfile="}, "bkzoemer: --dropfile needs a path"},
      {{"--log", ""}, "bkzoemer: --log needs a path"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Parsed p = Parse(c.args);
    EXPECT_EQ(p.result.action, CommandLineAction::kUsageError);
    // The whole text is compared, so a change in the parser's wording has to be made here too.
    EXPECT_EQ(p.result.error, c.error);
  }
}

// The door answers --help and --version; a wrong option or value is refused before a session starts
// with one line naming it and the usage (with 64, since the small numbers are the run-time errors a
// sysop reads from the BBS's log).
TEST(DoorCommandLine, HelpAndVersionAnswerAndAWrongOptionIsAUsageError) {
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    // Both texts are only the beginnings of what the door prints, so the cases need not repeat the
    // whole help or usage.
    const char* out;
    const char* err;
  };
  const Case cases[] = {
      {{"--help"}, 0, "bkzoemer ", ""},
      {{"--version"}, 0, "bkzoemer ", ""},
      {{"-h"}, 0, "bkzoemer ", ""},
      {{"--verbose"}, 64, "", "bkzoemer: unknown option '--verbose'\nUsage: bkzoemer [--dropfile PATH]"},
      {{"--help", "x"}, 64, "", "bkzoemer: --help stands alone\nUsage: bkzoemer "},
      {{"--socket", "%H"}, 64, "", "bkzoemer: --socket needs a descriptor number, not '%H'\nUsage: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    std::vector<std::string> command = {test::BuildFile("bkzoemer")};
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());
    const test::ProcessResult run = test::RunProcess(command);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_THAT(run.out, StartsWith(c.out));
    EXPECT_THAT(run.err, StartsWith(c.err));
    // Every text starts with an empty one, so the prefix check above cannot show that a successful
    // run leaves the error output empty.
    if (c.exitCode == 0) {
      EXPECT_EQ(run.err, "");
    }
  }
  // --help gives the usage line and a line for each of its options, and sends the reader to the man
  // page for the rest; --version is one line.
  const std::string help = test::RunProcess({test::BuildFile("bkzoemer"), "--help"}).out;
  // The options are taken from the usage line itself, so one that is added there without a line in
  // the help fails this test.
  const std::string usage = UsageLine();
  EXPECT_THAT(help, HasSubstr(usage));
  int options = 0;
  for (std::size_t at = usage.find("--"); at != std::string::npos; at = usage.find("--", at + 2)) {
    // An option ends at a space, a bracket, a bar or the line's end: "[--dropfile PATH]" gives
    // "--dropfile". The search then goes on behind the two hyphens, so that the same option is not
    // found again.
    const std::string option = usage.substr(at, usage.find_first_of(" ]|\n", at) - at);
    // The comma in front means that the help must give a short form before each long one, and the
    // space behind keeps a longer option with the same beginning from passing for it.
    EXPECT_THAT(help, HasSubstr(", " + option + " ")) << option;
    ++options;
  }
  // Guards the loop, which would pass without checking anything if the usage line held no options;
  // a new option changes this number.
  EXPECT_EQ(options, 10);
  EXPECT_THAT(help, HasSubstr("man bkzoemer"));
  const std::string version = test::RunProcess({test::BuildFile("bkzoemer"), "--version"}).out;
  // Exactly one line feed: the version's line is ended, and nothing follows on a second line.
  EXPECT_EQ(std::count(version.begin(), version.end(), '\n'), 1);
}

}  // namespace
