// The POSIX system services: line ends on reading, complete writes, file
// names in the program's form, opening without sharing and its failures,
// deleting, the PATH list.
#include "sys/sys.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/textio/child.h"

namespace valkaron::testing_child {
namespace {

// Any object that stat can reach counts, folders included.
bool exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// The length of the open file as the system has it; -1 when it cannot.
std::int64_t size_of(sys::Handle h) {
  struct stat st {};
  return fstat(static_cast<int>(h), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
}

// Reads a pipe through the service with reads of at most max bytes.
std::string read_all(sys::Handle h, std::int32_t max) {
  // Loops until a read delivers 0 bytes. A failed read or a count outside 0..max ends the text
  // with a marker, so the comparison shows it.
  std::string all;
  char buffer[256];
  for (;;) {
    std::int32_t got = -1;
    if (!sys::read_file(h, buffer, max, &got)) return all + "<failed>";
    if (got < 0 || got > max) return all + "<too many>";
    if (got == 0) return all;
    all.append(buffer, static_cast<std::size_t>(got));
  }
}

// The bytes are written before the write end is closed, so a reader gets them followed by end of
// file.
sys::Handle pipe_with(const std::string& bytes) {
  int p[2];
  if (pipe(p) != 0) std::abort();
  (void)!write(p[1], bytes.data(), bytes.size());
  close(p[1]);
  return p[0];
}

// Only a line feed not preceded by a carriage return gains one. Lone CRs and existing CR LF pairs
// pass through unchanged, as the last case shows: "\r\n\n\r\r\n" becomes "\r\n\r\n\r\r\n".
TEST(Services, BareLineFeedsArriveAsCrLf) {
  const struct {
    const char* raw;
    const char* delivered;
  } cases[] = {
      {"a\nb\n", "a\r\nb\r\n"}, {"a\r\nb\r\n", "a\r\nb\r\n"}, {"\n\n", "\r\n\r\n"},
      {"x\ry", "x\ry"},         {"no end", "no end"},         {"\r\n\n\r\r\n", "\r\n\r\n\r\r\n"},
  };
  for (const auto& c : cases) {
    // With max 1 the inserted CR and its LF must come out in separate reads, so the service has to
    // carry the pending LF across calls.
    for (std::int32_t max : {1, 2, 3, 5, 64}) {
      const sys::Handle h = pipe_with(c.raw);
      EXPECT_EQ(read_all(h, max), c.delivered) << c.raw << " max " << max;
      sys::close(h);
    }
  }
}

// The service has to remember that the last byte it delivered was a CR. Otherwise the LF that
// opens the next read would gain a second CR.
TEST(Services, CrAtTheEndOfOneReadAndLfAtTheStartOfTheNext) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  char buffer[64];
  std::int32_t got = 0;
  ASSERT_EQ(write(p[1], "x\r", 2), 2);
  ASSERT_TRUE(sys::read_file(p[0], buffer, sizeof buffer, &got));
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(got)), "x\r");
  ASSERT_EQ(write(p[1], "\ny\n", 3), 3);
  ASSERT_TRUE(sys::read_file(p[0], buffer, sizeof buffer, &got));
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(got)), "\ny\r\n");
  // Once the writer is closed, a read succeeds with 0 bytes, which marks end of file.
  close(p[1]);
  ASSERT_TRUE(sys::read_file(p[0], buffer, sizeof buffer, &got));
  EXPECT_EQ(got, 0);
  sys::close(p[0]);
}

// Reads through open_read are not translated: the bare LFs and the NUL come back as written, and
// the size stays 10.
TEST(Services, FilesOpenedForReadingPassBytesUnchanged) {
  TempDir tmp;
  const std::string path = tmp.path + "/MSGRT.EER";
  // The explicit length keeps the embedded NUL and the final LF.
  const std::string record("ab\ncd\r\n\n\0\x0a", 10);
  write_file(path, record);
  sys::Handle h = sys::INVALID_HANDLE;
  ASSERT_EQ(sys::open_read(path.c_str(), &h), 0);
  EXPECT_EQ(size_of(h), 10);
  EXPECT_EQ(read_all(h, 3), record);
  EXPECT_TRUE(sys::seek(h, 3));
  EXPECT_EQ(read_all(h, 64), record.substr(3));
  EXPECT_TRUE(sys::close(h));
  // A failed open also resets the handle to INVALID_HANDLE.
  EXPECT_EQ(sys::open_read((tmp.path + "/missing").c_str(), &h), sys::ERR_FILE_NOT_FOUND);
  EXPECT_EQ(h, sys::INVALID_HANDLE);
}

// Names under a drive's temp folder land in the plan's tmpdir whatever the drive letter or case,
// with backslashes turned into slashes. Names without a root stay relative to the current folder,
// even with a drive letter, so "..\\sub" climbs out of work.
TEST(Services, ProgramFileNamesAreMapped) {
  TempDir tmp;
  ASSERT_EQ(mkdir((tmp.path + "/sub").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((tmp.path + "/work").c_str(), 0700), 0);
  const struct {
    const char* name;
    const char* lands;  // relative to the temporary folder
  } cases[] = {
      {"c:\\temp\\coords.dat", "coords.dat"},
      {"C:\\TEMP\\Upper.dat", "Upper.dat"},
      {"c:/Temp/sub/slashes.dat", "sub/slashes.dat"},
      {"d:\\temp\\sub\\deeper.dat", "sub/deeper.dat"},
      {"plain.dat", "work/plain.dat"},
      {"sub2.dat", "work/sub2.dat"},
      {"x:relative.dat", "work/relative.dat"},
      {"..\\sub\\back.dat", "sub/back.dat"},
  };
  Plan s;
  s.tmpdir = tmp.path;
  // The chdir and the opens happen inside run, whose process ends separately (see the exit test),
  // so the test process keeps its own folder.
  const Result r = run(s, [&] {
    if (chdir((tmp.path + "/work").c_str()) != 0) std::abort();
    for (const auto& c : cases) {
      sys::Handle h = sys::INVALID_HANDLE;
      const std::int32_t error = sys::create_open(c.name, sys::Disposition::CreateNew, &h);
      say("%s %d", c.name, error);
      if (error == 0) sys::close(h);
    }
  });
  std::string expected;
  for (const auto& c : cases) {
    expected += std::string(c.name) + " 0\n";
    EXPECT_TRUE(exists(tmp.path + "/" + c.lands)) << c.name;
  }
  EXPECT_EQ(r.report, expected);
}

// The tmpdir is only used to build names here, so it need not exist.
TEST(Services, SystemFileNameIsTheMappedName) {
  Plan s;
  s.tmpdir = "/tmp/t";
  const Result r = run(s, [] {
    char buffer[64];
    say("%d %s", sys::system_file_name("c:\\temp\\coords.dat", buffer, sizeof buffer), buffer);
    say("%d %s", sys::system_file_name("d:..\\up.dat", buffer, sizeof buffer), buffer);
    // 17 characters and the NUL.
    say("%d", sys::system_file_name("c:\\temp\\coords.dat", buffer, 17));
    // "/tmp/t/coords.dat" has 17 characters. The call returns 1 only when the buffer also holds
    // the NUL, so 17 gives 0 and 18 gives 1.
    say("%d", sys::system_file_name("c:\\temp\\coords.dat", buffer, 18));
  });
  EXPECT_EQ(r.report, "1 /tmp/t/coords.dat\n1 ../up.dat\n0\n1\n");
}

TEST(Services, EmptyTmpdirMeansTmp) {
  // The pid in the name keeps concurrent runs apart; the file is removed at the end.
  const std::string name = "valkaron-services-" + std::to_string(getpid()) + ".tmp";
  Plan s;
  const Result r = run(s, [&] {
    setenv("TMPDIR", "", 1);
    sys::Handle h = sys::INVALID_HANDLE;
    say("%d", sys::create_open(("c:\\temp\\" + name).c_str(), sys::Disposition::CreateNew, &h));
    sys::close(h);
  });
  EXPECT_EQ(r.report, "0\n");
  EXPECT_TRUE(exists("/tmp/" + name));
  unlink(("/tmp/" + name).c_str());
}

// Each POSIX failure comes back as the numbered error the program expects. A missing parent gives
// PATH_NOT_FOUND under any disposition, and so does a regular file used as a folder. A folder
// opened as a file gives ACCESS_DENIED.
TEST(Services, OpeningFailuresCarryWindowsNumbers) {
  TempDir tmp;
  write_file(tmp.path + "/present.dat", "x");
  ASSERT_EQ(mkdir((tmp.path + "/folder").c_str(), 0700), 0);
  const struct {
    const char* name;  // under the temporary folder
    sys::Disposition disposition;
    std::int32_t error;
  } cases[] = {
      {"missing/f.dat", sys::Disposition::OpenAlways, sys::ERR_PATH_NOT_FOUND},
      {"missing/f.dat", sys::Disposition::OpenExisting, sys::ERR_PATH_NOT_FOUND},
      {"absent.dat", sys::Disposition::OpenExisting, sys::ERR_FILE_NOT_FOUND},
      {"present.dat", sys::Disposition::CreateNew, sys::ERR_FILE_EXISTS},
      {"present.dat/f.dat", sys::Disposition::OpenAlways, sys::ERR_PATH_NOT_FOUND},
      {"folder", sys::Disposition::OpenAlways, sys::ERR_ACCESS_DENIED},
  };
  for (const auto& c : cases) {
    // Preset to a bogus value to prove that a failure writes INVALID_HANDLE.
    sys::Handle h = 12345;
    const std::string path = tmp.path + "/" + c.name;
    EXPECT_EQ(sys::create_open(path.c_str(), c.disposition, &h), c.error) << c.name;
    EXPECT_EQ(h, sys::INVALID_HANDLE) << c.name;
  }
}

TEST(Services, NoMoreDescriptors) {
  TempDir tmp;
  Plan s;
  s.tmpdir = tmp.path;
  // The limit applies only inside run. The handles are never closed, so opens fail within 16
  // descriptors, well before the 32 tries run out.
  const Result r = run(s, [&] {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = 16;
    setrlimit(RLIMIT_NOFILE, &limit);
    std::int32_t error = 0;
    for (int i = 0; i < 32 && error == 0; ++i) {
      sys::Handle h;
      error = sys::create_open(("c:\\temp\\f" + std::to_string(i)).c_str(),
                               sys::Disposition::OpenAlways, &h);
    }
    say("%d", error);
  });
  EXPECT_EQ(r.report, std::to_string(sys::ERR_NO_MORE_FILES) + "\n");
}

// OpenAlways keeps the old bytes, so writing at offset 2 overwrites two of them; CreateAlways then
// truncates the file to length 0.
TEST(Services, CreateAlwaysEmptiesOpenAlwaysKeeps) {
  TempDir tmp;
  const std::string path = tmp.path + "/f.dat";
  write_file(path, "0123456789");
  sys::Handle h;
  ASSERT_EQ(sys::create_open(path.c_str(), sys::Disposition::OpenAlways, &h), 0);
  EXPECT_EQ(size_of(h), 10);
  ASSERT_TRUE(sys::seek(h, 2));
  ASSERT_TRUE(sys::write(h, "ab", 2));
  ASSERT_TRUE(sys::close(h));
  EXPECT_EQ(read_file(path), "01ab456789");
  ASSERT_EQ(sys::create_open(path.c_str(), sys::Disposition::CreateAlways, &h), 0);
  EXPECT_EQ(size_of(h), 0);
  ASSERT_TRUE(sys::close(h));
  EXPECT_EQ(read_file(path), "");
}

TEST(Services, HeldFileIsNeitherSharedNorEmptiedNorDeleted) {
  TempDir tmp;
  const std::string path = tmp.path + "/held.dat";
  write_file(path, "precious");
  // The lock is held through another open description, as another process
  // would hold it.
  const int holder = open(path.c_str(), O_RDWR);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
  // CreateAlways is among these, so the content check after the deletes also shows that the file
  // was not truncated.
  for (auto d : {sys::Disposition::OpenAlways, sys::Disposition::CreateAlways,
                 sys::Disposition::OpenExisting}) {
    sys::Handle h = 12345;
    EXPECT_EQ(sys::create_open(path.c_str(), d, &h), sys::ERR_SHARING_VIOLATION);
    EXPECT_EQ(h, sys::INVALID_HANDLE);
  }
  // While the lock is held, the delete leaves the file in place; it succeeds once the holder
  // closes.
  sys::delete_file(path.c_str());
  EXPECT_EQ(read_file(path), "precious");
  close(holder);
  sys::delete_file(path.c_str());
  EXPECT_FALSE(exists(path));
  sys::delete_file(path.c_str());  // already gone: nothing happens
}

// A write to a pipe with no reader returns false instead of the process dying from the signal;
// exit status 0 shows it lived on.
TEST(Services, WriteToAClosedPipeFailsInsteadOfKilling) {
  Plan s;
  s.out = Out::ClosedPipe;
  const Result r = run(s, [] {
    const sys::Handle out = sys::std_handle(sys::StdStream::Output);
    say("%d", sys::write(out, "x", 1));
  });
  EXPECT_EQ(r.report, "0\n");
  EXPECT_EQ(r.exit_status, 0);
}

// Under a file-size limit (ulimit -f) a write that would pass it fails, in
// whole or after the bytes that still fit, and the process lives on.
TEST(Services, WritePastTheFileSizeLimitFailsInsteadOfKilling) {
  const struct {
    rlim_t limit;
    std::int32_t count;
    const char* written;  // what write returned
    const char* file;     // what the file holds
  } cases[] = {
      {0, 1, "0\n", ""},
      {4, 10, "0\n", "0123"},
      {10, 10, "1\n", "0123456789"},
  };
  // Each limit gets a fresh folder and a separate run, so the limits never meet. An abort in setup
  // shows up as a nonzero exit status.
  for (const auto& c : cases) {
    TempDir tmp;
    Plan s;
    s.tmpdir = tmp.path;
    const Result r = run(s, [&] {
      const rlimit limit{c.limit, c.limit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::abort();
      sys::Handle h = sys::INVALID_HANDLE;
      if (sys::create_open("c:\\temp\\big.dat", sys::Disposition::CreateAlways, &h) != 0)
        std::abort();
      say("%d", sys::write(h, "0123456789", c.count));
      sys::close(h);
    });
    EXPECT_EQ(r.exit_status, 0) << "limit " << c.limit;
    EXPECT_EQ(r.report, c.written) << "limit " << c.limit;
    EXPECT_EQ(read_file(tmp.path + "/big.dat"), c.file) << "limit " << c.limit;
  }
}

// With standard input missing, its handle is INVALID_HANDLE. The captured output is handle 1 but
// neither a character device nor a console. /dev/null is a character device without being a
// console, while a terminal is both.
TEST(Services, StandardHandlesAndTheirKinds) {
  Plan s;
  s.in = In::Missing;
  const Result r = run(s, [] {
    const sys::Handle in = sys::std_handle(sys::StdStream::Input);
    const sys::Handle out = sys::std_handle(sys::StdStream::Output);
    say("%d %d %d %d", in == sys::INVALID_HANDLE, out == 1, sys::is_char_device(out),
        sys::is_console(out));
    const int null = open("/dev/null", O_RDONLY);
    say("%d %d", sys::is_char_device(null), sys::is_console(null));
  });
  EXPECT_EQ(r.report, "1 1 0 0\n1 0\n");
  Plan t;
  t.in = In::Terminal;
  t.out = Out::Terminal;
  const Result term = run(t, [] {
    const sys::Handle in = sys::std_handle(sys::StdStream::Input);
    say("%d %d", sys::is_char_device(in), sys::is_console(in));
  });
  EXPECT_EQ(term.report, "1 1\n");
}

// A typed line ends in LF at the terminal but is delivered as CR LF; the markers make both bytes
// visible in the report.
TEST(Services, TypedLinesEndWithCrLf) {
  Plan s;
  s.in = In::Terminal;
  s.out = Out::Terminal;
  s.input = "first line\n2\n";
  const Result r = run(s, [] {
    const sys::Handle in = sys::std_handle(sys::StdStream::Input);
    char line[128];
    for (int i = 0; i < 2; ++i) {
      std::int32_t got = 0;
      const bool ok = sys::read_console(in, line, sizeof line, &got);
      std::string text(line, static_cast<std::size_t>(got));
      for (std::size_t at = 0; (at = text.find_first_of("\r\n", at)) != std::string::npos;)
        text.replace(at, 1, text[at] == '\r' ? "<CR>" : "<LF>");
      say("%d %s", ok, text.c_str());
    }
  });
  EXPECT_EQ(r.report, "1 first line<CR><LF>\n1 2<CR><LF>\n");
}

// The colons of PATH become semicolons and the length, 22, is returned. A buffer with no room for
// the NUL gives 0, and so does an unset PATH.
TEST(Services, PathListUsesSemicolons) {
  Plan s;
  const Result r = run(s, [] {
    char buffer[64];
    setenv("PATH", "/usr/bin:/bin:relative", 1);
    say("%d %s", sys::path_list(buffer, sizeof buffer), buffer);
    say("%d", sys::path_list(buffer, 22));  // 22 characters and the NUL
    say("%d", sys::path_list(buffer, 23));
    unsetenv("PATH");
    say("%d", sys::path_list(buffer, sizeof buffer));
  });
  EXPECT_EQ(r.report, "22 /usr/bin;/bin;relative\n0\n22\n0\n");
}

// exit_process ends the process at once with the given status, after what was said before it.
TEST(Services, ExitEndsWithTheStatus) {
  Plan s;
  const Result r = run(s, [] {
    say("before");
    sys::exit_process(4);
  });
  EXPECT_EQ(r.report, "before\n");
  EXPECT_EQ(r.exit_status, 4);
}

}  // namespace
}  // namespace valkaron::testing_child
