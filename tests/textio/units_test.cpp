// Units in a child process: opening with each status keyword, replacing an
// earlier file, the missing folder, the sharing violation with a second
// process, closing, and the stop step.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "tests/textio/child.h"
#include "tests/textio/io_helpers.h"
#include "textio/statements/statements.h"
#include "textio/textio.h"

namespace valkaron::testing_child {
namespace {

// Every record the runtime writes to a file ends with a carriage return and a line feed, as each
// expected file content shows.
const std::string CRLF = "\r\n";

// Any failure of stat counts as a missing file, whatever the reason.
bool exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// open_unit takes explicit lengths, so blanks inside the given strings are part of the name or
// keyword it sees.
int open_named(std::int32_t unit, const char* name, const char* status) {
  return open_unit(unit, name, static_cast<std::int32_t>(std::strlen(name)), status,
                   static_cast<std::int32_t>(std::strlen(status)));
}

// Each test gets a folder of its own. The tests show that names under c:\temp are created in this
// folder, for example c:\temp\new.dat becomes tmp.path + "/new.dat".
class Units : public ::testing::Test {
 protected:
  TempDir tmp;
  std::string coords() const { return tmp.path + "/coords.dat"; }
  // An empty tmpdir means the fixture's folder. A different folder lets a test point the run at a
  // place that does not exist.
  Result in_child(const std::function<void()>& body, const std::string& tmpdir = "") {
    Plan s;
    s.tmpdir = tmpdir.empty() ? tmp.path : tmpdir;
    return run(s, body);
  }
};

// The earlier file holds 10000 bytes, far longer than either record, so only truncation on opening
// can leave just "y" behind. The status "replace  " has mixed case and trailing blanks, and the
// test expects it to open like the default.
TEST_F(Units, ReplaceStartsAnEmptyFileEvenWhenAnEarlierOneWasLonger) {
  write_file(coords(), std::string(10000, 'z') + CRLF);
  const Result r = in_child([] {
    say("%d", open_coords());
    say("%d", print(3, {T("x: "), R(1.0)}));
    say("%d", close_unit(3));
    // A second run replaces the first one's file in turn.
    say("%d", open_coords("replace  "));
    say("%d", print(3, {T("y")}));
    say("%d", close_unit(3));
  });
  // One status per say call: open, print, close, twice over.
  EXPECT_EQ(r.report, "0\n0\n0\n0\n0\n0\n");
  EXPECT_EQ(read_file(coords()), "y" + CRLF);
}

TEST_F(Units, MissingTemporaryFolderFailsTheOpening) {
  // The folder is never created. The child gets it as its temporary folder, so opening
  // c:\temp\coords.dat has nowhere to go.
  const std::string missing = tmp.path + "/no-such-folder";
  const Result r = in_child(
      [] {
        const int status = open_coords();
        const rt::FailureUnit f = rt::failure_unit();
        say("%d %d %d %d %s", status, f.present, f.console_unit, f.number, f.name);
        say("%d", print(3, {T("x")}));
      },
      missing);
  // The opening fails with 16520, and the failure unit records unit 3 and the program's name. The
  // later print then finds unit 3 unconnected and gives 138.
  EXPECT_EQ(r.report, "16520 1 0 3 c:\\temp\\coords.dat\n138\n");
  EXPECT_FALSE(exists(missing));
}

TEST_F(Units, StatusKeywordsAndNames) {
  write_file(tmp.path + "/old.dat", "kept" + CRLF);
  // Each case opens one unit and closes it again. The expected value is the opening's status.
  const struct {
    const char* label;
    std::int32_t unit;
    const char* name;
    const char* status;
    int expected;
  } cases[] = {
      {"OLD on a missing file", 3, "c:\\temp\\none.dat", "OLD", IOS_FILE_NOT_FOUND},
      {"OLD on an existing file", 3, "c:\\temp\\old.dat", "old", 0},
      {"NEW on an existing file", 3, "c:\\temp\\old.dat", "NEW", IOS_FILE_EXISTS},
      {"NEW on a missing file", 4, "c:\\temp\\new.dat", "New ", 0},
      {"UNKNOWN", 5, "  c:\\TEMP\\unknown.dat  ", "UNKNOWN", 0},
      {"no keyword", 6, "c:\\temp\\default.dat", "", 0},
      {"a word outside the list", 3, "c:\\temp\\x.dat", "MAYBE", IOS_BAD_KEYWORD},
      {"an empty name", 3, "   ", "REPLACE", IOS_EMPTY_NAME},
      {"a folder as the file", 3, "c:\\temp", "REPLACE", IOS_OPEN_FAILED},
      {"a unit number out of range", 40000, "c:\\temp\\x.dat", "REPLACE", IOS_BAD_UNIT},
      {"a negative unit number", -5, "c:\\temp\\x.dat", "REPLACE", IOS_BAD_UNIT},
  };
  // Each case runs in a fresh child, so no unit stays connected from one case to the next.
  for (const auto& c : cases) {
    const Result r = in_child([&] {
      say("%d", open_named(c.unit, c.name, c.status));
      say("%d", close_unit(c.unit));
    });
    // Closing after any opening gives 0, even after a failed one, because a valid unconnected unit
    // is no error. Only the out-of-range unit numbers make the closing fail too, with 114.
    EXPECT_EQ(r.report,
              std::to_string(c.expected) + "\n" + (c.expected == IOS_BAD_UNIT ? "114" : "0") + "\n")
        << c.label;
  }
  // Neither OLD nor the refused NEW changed the existing file's content.
  EXPECT_EQ(read_file(tmp.path + "/old.dat"), "kept" + CRLF);
  EXPECT_TRUE(exists(tmp.path + "/new.dat"));
  // The name with surrounding blanks and an upper-case folder still lands as unknown.dat in the
  // temporary folder.
  EXPECT_TRUE(exists(tmp.path + "/unknown.dat"));
  // The openings refused for a bad keyword or a bad unit number created no file.
  EXPECT_FALSE(exists(tmp.path + "/x.dat"));
  EXPECT_FALSE(exists(tmp.path + "/none.dat"));
}

// The existence check runs inside the child after the closing and prints 0, so the closing removed
// the file itself.
TEST_F(Units, ScratchFileIsGoneAfterClosing) {
  const std::string path = tmp.path + "/scratch.dat";
  const Result r = in_child([&] {
    say("%d", open_named(8, "c:\\temp\\scratch.dat", "SCRATCH"));
    say("%d", print(8, {T("temporary")}));
    say("%d", close_unit(8));
    say("%d", exists(path));
  });
  EXPECT_EQ(r.report, "0\n0\n0\n0\n");
}

// The holder is forked directly, not through in_child, so it can stay alive with the file open
// while a second child tries to open it. The ready pipe says the holder has the file; the go pipe
// lets it finish.
TEST_F(Units, SecondProcessCannotOpenTheHeldFile) {
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    // Plan is not used here, so the holder sets TMPDIR itself to map c:\temp to the fixture
    // folder.
    setenv("TMPDIR", tmp.path.c_str(), 1);
    int status = open_coords();
    if (status == 0) status = print(3, {T("first run")});
    // 'y' only when both the opening and the first print succeeded; the parent asserts on it.
    char byte = status == 0 ? 'y' : 'n';
    (void)!write(ready[1], &byte, 1);
    (void)!read(go[0], &byte, 1);
    if (status == 0) status = print(3, {T("still first")});
    if (status == 0) status = close_unit(3);
    // _exit leaves the forked copy of the test process without running its exit handlers.
    _exit(status == 0 ? 0 : 1);
  }
  // The parent closes the ends it does not use. If the holder dies before writing, the read on
  // ready then returns 0 and the assertion fails instead of waiting forever.
  close(ready[1]);
  close(go[0]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  // The holder is waiting on go at this point, so the file is held for the whole of this second
  // child's attempt.
  const Result second = in_child([] {
    const int status = open_coords();
    const rt::FailureUnit f = rt::failure_unit();
    say("%d %d %s", status, f.number, f.name);
  });
  // 16543 is the sharing failure, reported against unit 3 and the program's name.
  EXPECT_EQ(second.report, "16543 3 c:\\temp\\coords.dat\n");
  EXPECT_TRUE(exists(coords()));
  // Releases the holder to write its second record and close.
  byte = 'g';
  ASSERT_EQ(write(go[1], &byte, 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(holder, &status, 0), holder);
  // Exit status 0 means the holder's later print and close still worked after the refused opening.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(ready[0]);
  close(go[1]);
  // Only the holder's two records are in the file; the refused opening neither truncated nor wrote
  // it.
  EXPECT_EQ(read_file(coords()), "first run" + CRLF + "still first" + CRLF);
}

TEST_F(Units, ClosingAndReopening) {
  const Result r = in_child([] {
    // Trace of the report: close 0, open 0, print 0, close 0, close again 0, print to the closed
    // unit 138, open OLD 0, open OLD again 0, close 0, and 99999 out of range 114.
    say("%d", close_unit(3));  // not connected: no error
    say("%d", open_coords());
    say("%d", print(3, {T("a")}));
    say("%d", close_unit(3));
    say("%d", close_unit(3));
    say("%d", print(3, {T("b")}));  // closed
    say("%d", open_coords("OLD"));
    say("%d", open_coords("OLD"));  // connected again: the first is closed
    say("%d", close_unit(3));
    say("%d", close_unit(99999));
  });
  EXPECT_EQ(r.report, "0\n0\n0\n0\n0\n138\n0\n0\n0\n114\n");
  // The OLD openings kept the "a" written before, and nothing was written after it.
  EXPECT_EQ(read_file(coords()), "a" + CRLF);
}

// Unit 6 goes to the run's output and unit 3 to coords.dat. The print after stop_run gives 138,
// which shows the stop step closed unit 3.
TEST_F(Units, StopClosesEveryUnitWithAndWithoutText) {
  const struct {
    const char* text;
    std::string output;
  } cases[] = {
      {"", CRLF + "abc" + CRLF},
      {"Stopped", CRLF + "abc" + CRLF + "Stopped" + CRLF},
  };
  for (const auto& c : cases) {
    Plan s;
    s.tmpdir = tmp.path;
    const Result r = run(s, [&] {
      say("%d", open_coords());
      say("%d", print(6, {T("abc")}));
      say("%d", print(3, {T("record")}));
      say("%d", stop_run(c.text, static_cast<std::int32_t>(std::strlen(c.text))));
      say("%d", print(3, {T("after")}));
    });
    // stop_run returns 0 here, and the print after it finds unit 3 closed.
    EXPECT_EQ(r.report, "0\n0\n0\n0\n138\n") << c.text;
    // The expected output starts with a line break before "abc". The stop text, when given,
    // follows on a line of its own.
    EXPECT_EQ(r.output, c.output) << c.text;
    EXPECT_EQ(read_file(coords()), "record" + CRLF) << c.text;
  }
}

TEST_F(Units, PositioningFailureWhenTheBufferIsHandedOver) {
  // A named pipe cannot be positioned.
  ASSERT_EQ(mkfifo((tmp.path + "/pipe").c_str(), 0600), 0);
  // The opening and the print succeed; only the closing fails, with 16505 against unit 4.
  const Result r = in_child([] {
    say("%d", open_named(4, "c:\\temp\\pipe", "OLD"));
    say("%d", print(4, {T("abc")}));
    const int status = close_unit(4);
    const rt::FailureUnit f = rt::failure_unit();
    say("%d %d %s", status, f.number, f.name);
  });
  EXPECT_EQ(r.report, "0\n0\n16505 4 c:\\temp\\pipe\n");
}

// Raw mode turns off output processing on the terminal, so the bytes read from the master are
// exactly the bytes the unit wrote.
TEST_F(Units, CharacterDeviceFileIsHandedEveryRecordAndNeverClosed) {
  const Result r = in_child([] {
    int master = -1, device = -1;
    if (openpty(&master, &device, nullptr, nullptr, nullptr) != 0) std::abort();
    termios mode{};
    tcgetattr(device, &mode);
    cfmakeraw(&mode);
    tcsetattr(device, TCSANOW, &mode);
    // The unit opens the device again by this name, so the test's own descriptor on it can be
    // closed.
    const std::string name = ttyname(device);
    close(device);
    say("%d", open_named(4, name.c_str(), "OLD"));
    say("%d", print(4, {T("abc")}));
    char bytes[64];
    // The record is already at the master before close_unit, so the print handed it over at once.
    const ssize_t n = read(master, bytes, sizeof bytes);  // there before the closing
    say("%s", std::string(bytes, n > 0 ? static_cast<std::size_t>(n) : 0).c_str());
    say("%d", close_unit(4));
    // The unit's descriptor on the device is still open after the closing.
    int open_count = 0;
    // Descriptors 0 to 2 are the standard streams and are skipped. Any descriptor whose link is
    // the device's name counts as open on it.
    for (int fd = 3; fd < 64; ++fd) {
      char link[256];
      const std::string proc = "/proc/self/fd/" + std::to_string(fd);
      const ssize_t length = readlink(proc.c_str(), link, sizeof link - 1);
      if (length > 0 && std::string(link, static_cast<std::size_t>(length)) == name) ++open_count;
    }
    say("%d", open_count);
  });
  // "abc\r\n" is the record as the device received it. The final 1 shows one descriptor still open
  // on the device after the closing.
  EXPECT_EQ(r.report, "0\n0\nabc\r\n\n0\n1\n");
}

TEST_F(Units, StopWithNothingWrittenWritesNothing) {
  // With nothing written, the stop step emits no line break either, so the output stays empty.
  const Result r = in_child([] { say("%d", stop_run(nullptr, 0)); });
  EXPECT_EQ(r.report, "0\n");
  EXPECT_EQ(r.output, "");
}

TEST_F(Units, CloseAllUnitsKeepsTheFailureOfTheStatement) {
  // The failure report closes the units after a failed statement: a second
  // failure while closing must not replace the unit of the first.
  Plan s;
  // The output goes to a closed pipe, so the print to unit 6 fails with 18556.
  s.out = Out::ClosedPipe;
  s.tmpdir = tmp.path;
  const Result r = run(s, [] {
    say("%d", open_coords());
    say("%d", print(3, {T("kept")}));
    say("%d", print(6, {T("lost")}));
    say("%d", read_begin(5));
    double v = 0;
    // Unit 5 reads the standard input. The read gives -1 and so does read_end, and the failure
    // unit then names STDIN with number -2.
    say("%d", read_real8(&v, 1));
    say("%d", read_end());
    const int closing = rt::close_all_units();
    const rt::FailureUnit f = rt::failure_unit();
    say("%d %s %d", closing, f.name, f.number);
  });
  // close_all_units returns 18556 from the closed output, yet the failure unit is still STDIN and
  // -2 from the read statement.
  EXPECT_EQ(r.report, "0\n0\n18556\n0\n-1\n-1\n18556 STDIN -2\n");
  // Closing all units wrote unit 3's record to the file despite the failure on the output.
  EXPECT_EQ(read_file(coords()), "kept" + CRLF);
}

}  // namespace
}  // namespace valkaron::testing_child
