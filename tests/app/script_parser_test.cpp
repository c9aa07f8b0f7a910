// The game-script parser: every command with its arguments, comments, and the errors that stop a
// script before it runs, with their line numbers.
#include <gtest/gtest.h>

#include <string>

#include "backends/headless/script.h"

namespace {

// Hands script text to ParseScript and checks what comes back: a list of commands, or one error
// with a line number and a message. ParseOne serves the tests of a single valid line; it expects
// no error and exactly one command, and returns that command for closer checks. Tests of refused
// or longer scripts call ParseScript themselves and assert that an error is present before they
// read it. The tests share no state and start no game, so they can run alone or in any order.
ScriptCommand ParseOne(const std::string& line) {
  ParsedScript p = ParseScript(line);
  EXPECT_FALSE(p.error) << line << ": " << (p.error ? p.error->message : "");
  EXPECT_EQ(p.commands.size(), 1u) << line;
  // A failed EXPECT does not leave the function, so an empty list can get this far. Returning a
  // default command then keeps the index from reading past the end.
  return p.commands.empty() ? ScriptCommand{} : p.commands[0];
}

TEST(ScriptParser, ReadsEveryCommandWithItsArguments) {
  // hasNumber tells a missing number from a zero: "wait 0" gives 0 with hasNumber true, while a
  // bare "frame" gives 0 with hasNumber false.
  struct Case {
    const char* line;
    CommandKind kind;
    double number;
    bool hasNumber;
    const char* text;
  };
  // The text field depends on the command. For print it is all that follows the word, so "print
  // format 1234" gives "format 1234" and leaves number unset; for set it is the path alone, and
  // the new value is kept apart in cmd.value.
  const Case cases[] = {
      {"wait 1.5", CommandKind::Wait, 1.5, true, ""},
      {"wait 0", CommandKind::Wait, 0, true, ""},
      {"frame", CommandKind::Frame, 0, false, ""},
      {"frame 0.25", CommandKind::Frame, 0.25, true, ""},
      {"down", CommandKind::Down, 0, false, ""},
      {"up", CommandKind::Up, 0, false, ""},
      {"tap", CommandKind::Tap, 0, false, ""},
      {"touches 12", CommandKind::Touches, 12, true, ""},
      {"click Button_Upgrade_3", CommandKind::Click, 0, false, "Button_Upgrade_3"},
      {"pick Female_HP", CommandKind::Pick, 0, false, "Female_HP"},
      {"key I", CommandKind::Key, 0, false, "I"},
      {"pause", CommandKind::Pause, 0, false, ""},
      {"resume", CommandKind::Resume, 0, false, ""},
      {"quit", CommandKind::Quit, 0, false, ""},
      {"restart", CommandKind::Restart, 0, false, ""},
      {"clock +3600", CommandKind::Clock, 3600, true, ""},
      {"clock -90.5", CommandKind::Clock, -90.5, true, ""},
      {"clock 60", CommandKind::Clock, 60, true, ""},
      {"print record", CommandKind::Print, 0, false, "record"},
      {"print format 1234", CommandKind::Print, 0, false, "format 1234"},
      {"print file Data", CommandKind::Print, 0, false, "file Data"},
      {"print ui.panels[9]", CommandKind::Print, 0, false, "ui.panels[9]"},
      {"set xp.boost1Timer 29.9", CommandKind::Set, 0, false, "xp.boost1Timer"},
      {"shot selection", CommandKind::Shot, 0, false, "selection"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ScriptCommand cmd = ParseOne(c.line);
    EXPECT_EQ(cmd.kind, c.kind);
    EXPECT_EQ(cmd.hasNumber, c.hasNumber);
    EXPECT_DOUBLE_EQ(cmd.number, c.number);
    EXPECT_EQ(cmd.text, c.text);
    // Lines count from 1, also when the script is one line with no newline.
    EXPECT_EQ(cmd.line, 1);
  }
}

// A path is a root, a field, an optional index and then further steps. "ui.skills[6].cost" gives
// root "ui", field "skills", index 6 and one step with the key "cost".
TEST(ScriptParser, PathsAreSplitIntoTheirParts) {
  const ScriptCommand p = ParseOne("print ui.skills[6].cost");
  EXPECT_EQ(p.path.root, "ui");
  EXPECT_EQ(p.path.field, "skills");
  EXPECT_EQ(p.path.index, 6);
  // This has to be an ASSERT, because steps[0] is read next and an empty list would make that read
  // invalid.
  ASSERT_EQ(p.path.steps.size(), 1u);
  EXPECT_EQ(p.path.steps[0].key, "cost");

  // After format comes an argument instead of a field. It stays text with its sign, "-42", and is
  // not turned into a number here.
  const ScriptCommand f = ParseOne("print format -42");
  EXPECT_EQ(f.path.root, "format");
  EXPECT_EQ(f.path.argument, "-42");

  // Without an index, a second dot still opens a step: "outfitColor" is the field and "r" the
  // first step.
  const ScriptCommand r = ParseOne("print record.outfitColor.r");
  EXPECT_EQ(r.path.root, "record");
  EXPECT_EQ(r.path.field, "outfitColor");
  ASSERT_EQ(r.path.steps.size(), 1u);
  EXPECT_EQ(r.path.steps[0].key, "r");
}

// Text that reads as JSON becomes that JSON value, and other text becomes a string. So true is a
// boolean and null a JSON null, while playing, which is not JSON, is kept as the string "playing".
// The date starts with digits but is not JSON as a whole, so it too stays a string.
TEST(ScriptParser, SetValuesAreJsonOrPlainText) {
  EXPECT_EQ(ParseOne("set xp.boost1Timer 29.9").value, inspect::Json(29.9));
  EXPECT_EQ(ParseOne("set ui.canCountDown true").value, inspect::Json(true));
  // The value is larger than 32 bits can hold, so the parser must keep it as a 64-bit integer.
  EXPECT_EQ(ParseOne("set record.currentEnergy 100000000000").value, inspect::Json(100000000000LL));
  EXPECT_EQ(ParseOne("set plugins.RewardedAd null").value, inspect::Json(nullptr));
  EXPECT_EQ(ParseOne("set scene.gameState playing").value, inspect::Json("playing"));
  EXPECT_EQ(ParseOne("set record.dateTime 2024-03-01T10:00:00").value, inspect::Json("2024-03-01T10:00:00"));
  // The value holds spaces, so it has to run from the path to the end of the line and not stop at
  // the next word.
  const inspect::Json colour = ParseOne(R"(set record.outfitColor {"r": 0.5, "b": 0})").value;
  EXPECT_EQ(colour, inspect::Json::parse(R"({"r":0.5,"b":0})"));
}

TEST(ScriptParser, CommentsBlankLinesAndSpacingAreIgnored) {
  // Blank lines and comment lines yield no command but are still counted. The seven lines
  // therefore give four commands, numbered 3, 4, 6 and 7.
  const ParsedScript p = ParseScript(
      "# a whole-line comment\n"
      "\n"
      "   wait   2   # two seconds\n"
      "\tprint record.currency\t\r\n"
      "#print record\n"
      "set record.currentEnergy 5#no space needed\n"
      "click Button_ConfirmSelection\n");
  ASSERT_FALSE(p.error) << p.error->message;
  ASSERT_EQ(p.commands.size(), 4u);
  EXPECT_EQ(p.commands[0].kind, CommandKind::Wait);
  EXPECT_EQ(p.commands[0].line, 3);
  EXPECT_DOUBLE_EQ(p.commands[0].number, 2);
  // The trailing tab and the carriage return of a Windows line ending must not stay in the path,
  // or it would match no field.
  EXPECT_EQ(p.commands[1].text, "record.currency");
  EXPECT_EQ(p.commands[1].line, 4);
  EXPECT_EQ(p.commands[2].value, inspect::Json(5));
  EXPECT_EQ(p.commands[2].line, 6);
  EXPECT_EQ(p.commands[3].line, 7);
}

TEST(ScriptParser, AHashInsideAQuotedValueIsNotAComment) {
  // The hash after the closing quote starts a comment. What is left is parsed as a JSON string, so
  // the value has no quotes around it.
  const ScriptCommand c = ParseOne(R"(set record.dateTime "2024-01-01T00:00:00" # stamp)");
  EXPECT_EQ(c.value, inspect::Json("2024-01-01T00:00:00"));
  // Once a comment has begun, quotes in it mean nothing. The argument is "12", without the space
  // that stood before the hash.
  const ParsedScript p = ParseScript("print format 12 # \"quoted # in a comment\"\n");
  ASSERT_FALSE(p.error);
  EXPECT_EQ(p.commands[0].path.argument, "12");
}

// An empty script is valid: it has no commands and no error, unlike a refused script, which has no
// commands and an error.
TEST(ScriptParser, AnEmptyScriptHasNoCommands) {
  EXPECT_TRUE(ParseScript("").commands.empty());
  EXPECT_FALSE(ParseScript("").error);
  EXPECT_TRUE(ParseScript("# nothing\n\n").commands.empty());
}

// One bad line refuses the whole script. In "wait 1\nWAIT 1" the first line is good, yet the
// command list must be empty, so a caller cannot run half a script by mistake.
TEST(ScriptParser, ErrorsNameTheirLineAndLeaveNoCommands) {
  struct Case {
    const char* script;
    int line;
    const char* says;  // part of the message
  };
  const Case cases[] = {
      {"jump", 1, "unknown command \"jump\""},
      {"wait 1\nWAIT 1", 2, "unknown command \"WAIT\""},
      {"frame\n\n# c\nwait", 4, "wait takes a number"},
      {"wait -1", 1, "wait takes a number"},
      {"wait 1s", 1, "wait takes a number"},
      {"wait nan", 1, "wait takes a number"},
      {"wait inf", 1, "wait takes a number"},
      {"frame fast", 1, "frame takes a frame time"},
      {"frame -0.1", 1, "frame takes a frame time"},
      {"touches", 1, "touches takes a whole number"},
      {"touches 1.5", 1, "touches takes a whole number"},
      {"touches -3", 1, "touches takes a whole number"},
      {"tap twice", 1, "tap takes no argument"},
      {"pause now", 1, "pause takes no argument"},
      {"click", 1, "click takes the name"},
      {"pick", 1, "pick takes the name"},
      {"key", 1, "key takes one key name"},
      {"key A B", 1, "key takes one key name"},
      {"clock", 1, "clock takes a number"},
      {"clock ++5", 1, "clock takes a number"},
      {"shot ../outside", 1, "shot takes a plain file name"},
      {"print", 1, "a path is missing"},
      {"print xp", 1, "xp needs a field"},
      {"print xp.energy", 1, "xp has no field \"energy\""},
      {"print records", 1, "unknown path"},
      {"print record.money", 1, "the record has no field \"money\""},
      {"print ui.panels", 1, "is a list"},
      {"print ui.panels[x]", 1, "an index is written [I]"},
      {"print ui.panels[-1]", 1, "an index is written [I]"},
      {"print xp.boost1Timer[0]", 1, "is not a list"},
      {"print format 12abc", 1, "format takes a whole number"},
      {"print format", 1, "format takes an argument"},
      {"print file ../Data", 1, "file takes the plain name"},
      {"set xp.boost1Timer", 1, "set takes a path and a value"},
      {"set record 1", 1, "set the record field by field"},
      {"set events []", 1, "events cannot be set"},
      {"set ui.sceneTitleLabel Level", 1, "cannot be set"},
      {"set xp.energyPerSecond 5", 1, "cannot be set"},
      {"set record.outfitColor.r 1", 1, "only whole fields can be set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const ParsedScript p = ParseScript(c.script);
    ASSERT_TRUE(p.error);
    EXPECT_EQ(p.error->line, c.line);
    EXPECT_NE(p.error->message.find(c.says), std::string::npos) << p.error->message;
    EXPECT_TRUE(p.commands.empty());
  }
}

// A picture never lands on a file the game keeps: the record, its backups and set-aside copies,
// the side store and an older game's statistics, the preferences, the lock, the log, the
// analytics, or a write's temporary file.
TEST(ScriptParser, AShotNeverNamesTheGamesOwnFilesOrLeavesTheFolder) {
  // The list holds "data.BAK" beside "Data.bak" because letter case must not get a name past the
  // check.
  const char* const own[] = {
      "Data", "Data.bak", "Data.bak.2", "data.BAK", "Data.before-import-20240101T000000Z", "Data.damaged-x",
      "SideStore", "SideStore.bak.1", "Statistics", "Statistics.bak.1", "Preferences", "tumble.lock", "tumble.log", "tumble.log.1",
      "analytics.jsonl", "analytics.1.jsonl", ".Data.tmp-12-3", ".Preferences.tmp-1-1",
  };
  for (const char* name : own) {
    SCOPED_TRACE(name);
    const ParsedScript p = ParseScript(std::string("frame\nshot ") + name + "\n");
    ASSERT_TRUE(p.error);
    EXPECT_EQ(p.error->line, 2);
    EXPECT_EQ(p.error->message,
              "shot " + std::string(name) + ": the name belongs to the game's own files in the data folder; choose another");
  }
  // Nor out of the folder, nor through a name that a NUL or another control character cuts short.
  const std::string outside[] = {"../Data", "/tmp/x", "a\\b", "..", ".", std::string("Data\0", 5), std::string("x\0/../y", 7),
                                 "a\x01"};
  // The entries are std::string with explicit lengths where a NUL is inside, since building from a
  // plain literal would stop at it: "x\0/../y" is passed as all 7 bytes.
  for (const std::string& name : outside) {
    SCOPED_TRACE(name);
    const ParsedScript p = ParseScript("shot " + name + "\n");
    ASSERT_TRUE(p.error);
    // "../Data" gets this message and not the one about the game's own files, so the test also
    // fixes which of the two refusals applies.
    EXPECT_EQ(p.error->message, "shot takes a plain file name: shot NAME");
  }
  // Names that only begin like the game's files are the player's.
  for (const char* name : {"Database", "Datasheet.png", "my.Data", "Statistics2", "tumble", "two words.png"})
    EXPECT_EQ(ParseOne(std::string("shot ") + name).text, name);
}

// A script is parsed whole before it runs, so one too large to hold is refused at once; the
// largest that may be written still reads.
TEST(ScriptParser, AScriptTooLargeToHoldIsRefused) {
  // These newlines fill all lines but one, so the tap below stands on the last permitted line. Its
  // own newline does not count as the start of another.
  const std::string lines(kMaxScriptLines - 1, '\n');
  EXPECT_EQ(ParseScript(lines + "tap\n").commands.size(), 1u);
  const ParsedScript tooMany = ParseScript(lines + "tap\ntap");
  ASSERT_TRUE(tooMany.error);
  EXPECT_EQ(tooMany.error->line, static_cast<int>(kMaxScriptLines) + 1);
  EXPECT_EQ(tooMany.error->message, "the script goes on past 1000000 lines, the most a script may hold");
  EXPECT_TRUE(tooMany.commands.empty());

  // "tap\n" is 4 bytes and the hashes fill the rest, which makes exactly 16777216 bytes. The
  // second line is one long comment, so a single command results.
  std::string bytes = "tap\n" + std::string(kMaxScriptBytes - 4, '#');
  EXPECT_EQ(ParseScript(bytes).commands.size(), 1u);
  bytes += "\n";
  const ParsedScript tooLong = ParseScript(bytes);
  ASSERT_TRUE(tooLong.error);
  EXPECT_EQ(tooLong.error->line, 2);  // where it passes the bound
  EXPECT_EQ(tooLong.error->message, "the script goes on past 16 MB (16777216 bytes), the most a script may hold");
  EXPECT_TRUE(tooLong.commands.empty());
}

TEST(ScriptParser, TheFirstBadLineIsTheOneReported) {
  const ParsedScript p = ParseScript("wait 1\nprint nothing.here\nbogus\n");
  ASSERT_TRUE(p.error);
  EXPECT_EQ(p.error->line, 2);
}

}  // namespace
