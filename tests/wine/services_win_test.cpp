// The kernel32 system services, run as a Windows program (under Wine on
// Linux). Checks that need a second process start this executable again
// with "--child <role> ..." and read the child's exit code and output.
#include <gtest/gtest.h>

#include <cstdint>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "sys/sys.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace valkaron::sys {
namespace {

// ---------------------------------------------------------------- helpers

std::string self_path() {
  // This is the executable's own path, used to start it again as a child. GetModuleFileNameA
  // returns the number of characters it copied.
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::string(path, n);
}

// A folder of its own under the system's temporary folder, removed after
// the test with everything in it.
class TempFolder {
 public:
  // The name joins the process id and a serial number, so folders differ between tests in one
  // process and between processes run side by side.
  TempFolder() {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    // The serial counts the folders made so far in this process.
    static int serial = 0;
    path_ = std::string(base) + "vk_services_" + std::to_string(GetCurrentProcessId()) + "_" +
            std::to_string(++serial);
    CreateDirectoryA(path_.c_str(), nullptr);
  }
  // Deletes only the files directly inside and then removes the folder. RemoveDirectoryA removes
  // only an empty folder, and every test here puts nothing but files in it.
  ~TempFolder() {
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((path_ + "\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        std::string name = entry.cFileName;
        // FindFirstFileA also lists "." and "..", which are not files to delete.
        if (name != "." && name != "..") DeleteFileA((path_ + "\\" + name).c_str());
      } while (FindNextFileA(find, &entry));
      FindClose(find);
    }
    RemoveDirectoryA(path_.c_str());
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string file(const char* name) const { return path_ + "\\" + name; }

 private:
  std::string path_;
};

bool exists(const std::string& name) {
  return GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The length of the open file as the system has it; -1 when it cannot.
std::int64_t size_of(Handle h) {
  // Returns -1 when GetFileSizeEx fails, for example on a closed handle.
  LARGE_INTEGER size{};
  return GetFileSizeEx(reinterpret_cast<HANDLE>(h), &size) ? size.QuadPart : -1;
}

// CREATE_ALWAYS replaces any earlier file. The ASSERTs end this helper early without stopping the
// calling test.
void put_file(const std::string& name, const std::string& content) {
  HANDLE h = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &written, nullptr));
  CloseHandle(h);
}

// "<missing>" is what the open cases expect when no file exists. FILE_SHARE_READ fails while
// another handle can still write the file, so the tests call this only after closing their
// handles.
std::string get_file(const std::string& name) {
  HANDLE h = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "<missing>";
  std::string content;
  char block[4096];
  DWORD got = 0;
  while (ReadFile(h, block, sizeof block, &got, nullptr) && got > 0) content.append(block, got);
  CloseHandle(h);
  return content;
}

// Runs this executable as "--child <args>" with the given standard handles
// (nullptr: inherit none for that stream), waits, and returns its exit code.
struct ChildStd {
  // nullptr leaves the child without that stream once any redirection is asked for.
  HANDLE input = nullptr;
  HANDLE output = nullptr;
  // Creation flags passed straight to CreateProcessA, such as CREATE_NO_WINDOW or
  // DETACHED_PROCESS.
  DWORD flags = 0;
  bool none = false;  // the child gets no standard handles at all
};

DWORD run_child(const std::string& args, const ChildStd& std_handles = {}) {
  // Only the path is quoted. The arguments go in as they are, so callers quote file names
  // themselves.
  std::string command = "\"" + self_path() + "\" --child " + args;
  // CreateProcessA may write into the command line, so it needs a writable copy with a terminator.
  std::vector<char> line(command.begin(), command.end());
  line.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  // Without a handle or none, the child starts with no STARTF_USESTDHANDLES and with handle
  // inheritance off.
  bool redirect = std_handles.none || std_handles.input != nullptr || std_handles.output != nullptr;
  if (redirect) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = std_handles.input;
    startup.hStdOutput = std_handles.output;
    // The child keeps the parent's error stream for its messages, unless it is to have no handles
    // at all.
    startup.hStdError = std_handles.none ? nullptr : GetStdHandle(STD_ERROR_HANDLE);
  }
  PROCESS_INFORMATION process{};
  // Inheritance is on only when redirecting, because the handles put in STARTUPINFO must be
  // inherited to be valid in the child.
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, redirect ? TRUE : FALSE,
                      std_handles.flags, nullptr, nullptr, &startup, &process)) {
    ADD_FAILURE() << "CreateProcessA failed with " << GetLastError();
    // 0xFFFFFFFF is an exit code that no test expects, so a failed start also fails the
    // comparison.
    return 0xFFFFFFFF;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0xFFFFFFFF;
  GetExitCodeProcess(process.hProcess, &code);
  // Both handles from CreateProcessA belong to the parent and are closed once the exit code is
  // known.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

// An anonymous pipe whose ends can be inherited by a child.
struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  Pipe() {
    // Both ends are inheritable, so either one can be given to a child.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    CreatePipe(&read, &write, &inherit, 0);
  }
  ~Pipe() {
    if (read) CloseHandle(read);
    if (write) CloseHandle(write);
  }
  // The reader meets the end only when every write end is closed, the parent's copy included.
  // Setting write to nullptr keeps the destructor from closing it twice.
  void close_write() {
    CloseHandle(write);
    write = nullptr;
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
};

// Blocks until all write ends are closed, so callers close theirs and let the child exit first.
std::string drain(HANDLE h) {
  std::string all;
  char block[4096];
  DWORD got = 0;
  while (ReadFile(h, block, sizeof block, &got, nullptr) && got > 0) all.append(block, got);
  return all;
}

// ------------------------------------------------------- create and open

struct OpenCase {
  const char* label;
  // Decides whether put_file writes "old" before the opening.
  bool present;  // the file exists beforehand, holding "old"
  Disposition disposition;
  // The expected return of create_open: 0 or an ERR_ code.
  std::int32_t error;
  const char* content_after;  // file content once the handle is closed
};

// Google Test prints this label for a failing parameter instead of raw bytes.
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.label; }

class CreateOpen : public ::testing::TestWithParam<OpenCase> {};

// Each case gets a fresh folder, so "present" and "missing" really hold before the opening.
TEST_P(CreateOpen, GivesTheSystemErrorOrAnOpenFile) {
  const OpenCase& c = GetParam();
  TempFolder folder;
  std::string name = folder.file("coords.dat");
  if (c.present) put_file(name, "old");

  // Preset to a value no call returns, so a failed opening must overwrite it with INVALID_HANDLE.
  Handle h = 12345;
  EXPECT_EQ(create_open(name.c_str(), c.disposition, &h), c.error);
  if (c.error == 0) {
    ASSERT_NE(h, INVALID_HANDLE);
    EXPECT_FALSE(is_char_device(h));
    EXPECT_FALSE(is_console(h));
    // While still open, the size matches the final content: 3 bytes when "old" is kept, 0 when the
    // file is created or truncated.
    EXPECT_EQ(size_of(h), static_cast<std::int64_t>(std::strlen(c.content_after)));
    EXPECT_TRUE(close(h));
  } else {
    EXPECT_EQ(h, INVALID_HANDLE);
  }
  // Checked after closing. "<missing>" shows that a failed OpenExisting created nothing.
  EXPECT_EQ(get_file(name), c.content_after);
}

const OpenCase kOpenCases[] = {
    {"always_missing", false, Disposition::OpenAlways, 0, ""},
    {"always_present", true, Disposition::OpenAlways, 0, "old"},
    {"existing_missing", false, Disposition::OpenExisting, ERR_FILE_NOT_FOUND, "<missing>"},
    {"existing_present", true, Disposition::OpenExisting, 0, "old"},
    {"new_missing", false, Disposition::CreateNew, 0, ""},
    {"new_present", true, Disposition::CreateNew, ERR_FILE_EXISTS, "old"},
    {"replace_missing", false, Disposition::CreateAlways, 0, ""},
    {"replace_present", true, Disposition::CreateAlways, 0, ""},
};

// Names each instance after its label, for example
// Dispositions/CreateOpen.GivesTheSystemErrorOrAnOpenFile/new_present.
INSTANTIATE_TEST_SUITE_P(Dispositions, CreateOpen, ::testing::ValuesIn(kOpenCases),
                         [](const auto& param_info) { return std::string(param_info.param.label); });

// A missing folder gives ERR_PATH_NOT_FOUND for an opening that would create the file as well as
// for one that would not.
TEST(CreateOpenFailure, MissingFolderIsNeitherNotFoundNorSharing) {
  TempFolder folder;
  std::string name = folder.file("no_such_folder\\coords.dat");
  for (Disposition d : {Disposition::OpenAlways, Disposition::CreateNew}) {
    Handle h = 0;
    std::int32_t error = create_open(name.c_str(), d, &h);
    EXPECT_EQ(error, ERR_PATH_NOT_FOUND);
    EXPECT_EQ(h, INVALID_HANDLE);
  }
  EXPECT_FALSE(exists(name));
}

TEST(CreateOpenFailure, ALowerCaseDrivePathIsAnOrdinaryPath) {
  TempFolder folder;
  std::string name = folder.file("coords.dat");
  // The temporary path is assumed to start with a drive letter and a colon, so name[0] is the
  // letter.
  ASSERT_EQ(name[1], ':');
  name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
  Handle h = INVALID_HANDLE;
  ASSERT_EQ(create_open(name.c_str(), Disposition::OpenAlways, &h), 0);
  EXPECT_TRUE(close(h));
  EXPECT_TRUE(exists(name));
}

// The system opens a program file name as it is given.
TEST(SystemFileName, IsTheNameItself) {
  // "c:\temp\coords.dat" has 18 characters, so 19 bytes hold it with its terminator. A capacity of
  // 18 leaves no room for the terminator and must fail.
  char buffer[19];
  ASSERT_TRUE(system_file_name("c:\\temp\\coords.dat", buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "c:\\temp\\coords.dat");
  EXPECT_FALSE(system_file_name("c:\\temp\\coords.dat", buffer, 18));
}

// ------------------------------------------------------------ no sharing

TEST(NoSharing, ASecondOpeningInTheSameProcessIsASharingViolation) {
  // No sharing at all: once a handle is open, even a read-only opening of the same file fails in
  // the same process.
  TempFolder folder;
  std::string name = folder.file("coords.dat");
  Handle first = INVALID_HANDLE;
  ASSERT_EQ(create_open(name.c_str(), Disposition::OpenAlways, &first), 0);

  Handle second = INVALID_HANDLE;
  EXPECT_EQ(create_open(name.c_str(), Disposition::OpenAlways, &second), ERR_SHARING_VIOLATION);
  EXPECT_EQ(open_read(name.c_str(), &second), ERR_SHARING_VIOLATION);
  // Neither refused opening leaves a handle behind.
  EXPECT_EQ(second, INVALID_HANDLE);

  ASSERT_TRUE(close(first));
  // After the first handle closes, the file can be opened again and already exists.
  ASSERT_EQ(create_open(name.c_str(), Disposition::OpenExisting, &second), 0);
  EXPECT_TRUE(close(second));
}

// The child's exit code is the error create_open or open_read returned, so it compares directly
// with the ERR_ constants.
TEST(NoSharing, AnotherProcessCanNeitherOpenNorDeleteTheFile) {
  TempFolder folder;
  std::string name = folder.file("coords.dat");
  Handle held = INVALID_HANDLE;
  ASSERT_EQ(create_open(name.c_str(), Disposition::OpenAlways, &held), 0);
  ASSERT_TRUE(write(held, "kept\r\n", 6));

  EXPECT_EQ(run_child("open \"" + name + "\""), static_cast<DWORD>(ERR_SHARING_VIOLATION));
  EXPECT_EQ(run_child("replace \"" + name + "\""), static_cast<DWORD>(ERR_SHARING_VIOLATION));
  EXPECT_EQ(run_child("read \"" + name + "\""), static_cast<DWORD>(ERR_SHARING_VIOLATION));
  // The delete child always exits 0, so only the exists check after it shows that the held file
  // survived.
  EXPECT_EQ(run_child("delete \"" + name + "\""), 0u);
  EXPECT_TRUE(exists(name));

  ASSERT_TRUE(close(held));
  // The child's refused CreateAlways did not truncate the held file.
  EXPECT_EQ(get_file(name), "kept\r\n");
  EXPECT_EQ(run_child("open \"" + name + "\""), 0u);
  EXPECT_EQ(run_child("delete \"" + name + "\""), 0u);
  EXPECT_FALSE(exists(name));
}

// open_read allows other readers, both in this process and in a child, while it refuses any
// writer.
TEST(NoSharing, TheErrorTextFileCanBeReadByTwoReadersAtOnce) {
  TempFolder folder;
  std::string name = folder.file("MSGRT.EER");
  put_file(name, "#msgrt 3.00");
  Handle a = INVALID_HANDLE;
  Handle b = INVALID_HANDLE;
  ASSERT_EQ(open_read(name.c_str(), &a), 0);
  EXPECT_EQ(open_read(name.c_str(), &b), 0);
  EXPECT_EQ(run_child("read \"" + name + "\""), 0u);
  // A handle from open_read cannot write.
  EXPECT_FALSE(write(a, "x", 1));  // read only
  // 11 is the length of "#msgrt 3.00"; the refused write added nothing.
  EXPECT_EQ(size_of(a), 11);
  EXPECT_TRUE(close(a));
  EXPECT_TRUE(close(b));

  Handle missing = 0;
  EXPECT_EQ(open_read(folder.file("msgrt.eer.none").c_str(), &missing), ERR_FILE_NOT_FOUND);
  EXPECT_EQ(missing, INVALID_HANDLE);
}

// -------------------------------------------- writes, positioning, reads

TEST(FileTransfer, WritesPositionsAndReadsBack) {
  TempFolder folder;
  std::string name = folder.file("coords.dat");
  Handle h = INVALID_HANDLE;
  ASSERT_EQ(create_open(name.c_str(), Disposition::OpenAlways, &h), 0);

  // The repeating alphabet makes each offset's byte predictable: byte i is 'a' + i % 26.
  std::string record(9000, 'a');  // more than one buffer of the runtime
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<char>('a' + i % 26);
  ASSERT_TRUE(write(h, record.data(), static_cast<std::int32_t>(record.size())));
  // A zero-length write succeeds and leaves the size at 9000.
  EXPECT_TRUE(write(h, "", 0));
  EXPECT_EQ(size_of(h), 9000);

  // Overwrite in the middle, then read everything from the start.
  ASSERT_TRUE(seek(h, 100));
  // Overwrites bytes 100 to 102 in place; the size stays 9000.
  ASSERT_TRUE(write(h, "XYZ", 3));
  ASSERT_TRUE(seek(h, 0));
  std::vector<char> back(8192);
  std::int32_t got = -1;
  ASSERT_TRUE(read_file(h, back.data(), 8192, &got));
  ASSERT_EQ(got, 8192);
  // Bytes 97 to 99 are the original pattern, followed by the XYZ written at 100.
  EXPECT_EQ(std::string(back.data() + 97, 6), record.substr(97, 3) + "XYZ");
  // The second read returns the remaining 9000 - 8192 = 808 bytes.
  ASSERT_TRUE(read_file(h, back.data(), 8192, &got));
  EXPECT_EQ(got, 9000 - 8192);
  EXPECT_EQ(std::string(back.data(), 4), record.substr(8192, 4));
  ASSERT_TRUE(read_file(h, back.data(), 8192, &got));
  // A read at the end succeeds with zero bytes; this is the end-of-file signal that child_echo
  // relies on.
  EXPECT_EQ(got, 0);  // end of file

  // Positioning past the end is allowed; a write there extends the file.
  ASSERT_TRUE(seek(h, 10000));
  // Writing at offset 10000 makes the file 10001 bytes, bridging the gap from 9000 to 10000.
  ASSERT_TRUE(write(h, "!", 1));
  EXPECT_EQ(size_of(h), 10001);
  // A negative position is refused.
  EXPECT_FALSE(seek(h, -1));
  EXPECT_TRUE(close(h));
  EXPECT_EQ(get_file(name).size(), 10001u);
}

TEST(FileTransfer, ClosedHandlesFail) {
  TempFolder folder;
  std::string name = folder.file("coords.dat");
  Handle h = INVALID_HANDLE;
  ASSERT_EQ(create_open(name.c_str(), Disposition::OpenAlways, &h), 0);
  ASSERT_TRUE(close(h));

  char buffer[16];
  std::int32_t got = -1;
  // Every call on a closed handle fails, and read_file still sets got to 0.
  EXPECT_FALSE(write(h, "x", 1));
  EXPECT_FALSE(read_file(h, buffer, 16, &got));
  EXPECT_EQ(got, 0);
  EXPECT_FALSE(seek(h, 0));
  EXPECT_FALSE(close(h));
  // INVALID_HANDLE counts as neither a device nor a console.
  EXPECT_FALSE(is_char_device(INVALID_HANDLE));
  EXPECT_FALSE(is_console(INVALID_HANDLE));
}

TEST(FileTransfer, DeletingAMissingFileIsHarmless) {
  TempFolder folder;
  std::string name = folder.file("coords.dat");
  // delete_file reports nothing, so deleting the missing file only has to pass without effect.
  delete_file(name.c_str());
  put_file(name, "old");
  delete_file(name.c_str());
  EXPECT_FALSE(exists(name));
}

// ------------------------------------------------------- standard handles

// The child reports what it sees of its standard input and echoes every
// byte it reads (read_file until the end) to its standard output.
TEST(StandardHandles, PipedInputIsReadToTheEndAndIsNoConsole) {
  Pipe in;
  Pipe out;
  // Written into the pipe before the child starts; the pipe's buffer holds it until the child
  // reads.
  std::string text = "1.5 2\r\n3,4\r\n";
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(in.write, text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
  // With the parent's write end closed, the child's read after the text returns zero bytes and it
  // exits 0.
  in.close_write();  // the child's read after the text meets the end

  // The trailing 0 is the creation flags: no new console and no detaching.
  DWORD code = run_child("echo", {in.read, out.write, 0});
  // The child has exited; closing the parent's copy lets drain reach the end.
  out.close_write();
  EXPECT_EQ(code, 0u);
  // The report of the handle kinds comes first, then exactly the bytes piped in.
  EXPECT_EQ(drain(out.read), "in:file out:file|" + text);
}

// Reading NUL gives the end at once, so nothing follows the report.
TEST(StandardHandles, TheNulDeviceIsACharacterDeviceButNoConsole) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE nul = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           &inherit, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(nul, INVALID_HANDLE_VALUE);
  Pipe out;
  DWORD code = run_child("echo", {nul, out.write, 0});
  out.close_write();
  CloseHandle(nul);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(drain(out.read), "in:device out:file|");
}

TEST(StandardHandles, OutputToAFileIsWrittenWhole) {
  TempFolder folder;
  std::string name = folder.file("out.txt");
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  Pipe in;
  // The input pipe is empty and closed, so the child echoes nothing.
  in.close_write();
  DWORD code = run_child("echo", {in.read, file, 0});
  // The parent's handle is closed before get_file, whose FILE_SHARE_READ would fail against a
  // handle that can write.
  CloseHandle(file);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(get_file(name), "in:file out:file|");
}

// A console of its own (a console without a window, which Wine provides
// without a display): the child types two lines into its console input and
// reads them back as the runtime does.
TEST(StandardHandles, AConsoleDeliversTypedLinesWithCrLf) {
  Pipe out;
  // CREATE_NO_WINDOW gives the child a console of its own. Its standard input stays empty, and the
  // child opens CONIN$ itself.
  DWORD code = run_child("console", {nullptr, out.write, CREATE_NO_WINDOW});
  out.close_write();
  EXPECT_EQ(code, 0u);
  // The typed text has only '\r' at each line end, but each read_console line comes back ending in
  // CR LF.
  EXPECT_EQ(drain(out.read), "in:console|1.5 2\r\n|3,4\r\n|");
}

// A process started without standard handles and without a console (as a
// detached process) has no standard input or output.
TEST(StandardHandles, NoHandleIsReportedAsMissing) {
  // none gives the child no standard handles and DETACHED_PROCESS no console. It exits 0 only when
  // both input and output are missing.
  EXPECT_EQ(run_child("nohandles", {nullptr, nullptr, DETACHED_PROCESS, true}), 0u);
}

TEST(ExitProcess, TheStatusReachesTheParent) {
  // 0, 4 and 255 must come back as exit codes unchanged.
  for (int status : {0, 4, 255}) {
    EXPECT_EQ(run_child("exit " + std::to_string(status)), static_cast<DWORD>(status)) << status;
  }
}

// ------------------------------------------------------------------ PATH

class PathList : public ::testing::Test {
 protected:
  void SetUp() override {
    // With a null buffer, the returned length includes the terminator; 0 is taken as no PATH at
    // all.
    DWORD n = GetEnvironmentVariableA("PATH", nullptr, 0);
    had_path_ = n > 0;
    saved_.resize(n + 1);
    if (had_path_) GetEnvironmentVariableA("PATH", saved_.data(), n + 1);
  }
  void TearDown() override {
    // Puts back the saved PATH, or removes PATH when there was none before.
    SetEnvironmentVariableA("PATH", had_path_ ? saved_.data() : nullptr);
  }

 private:
  bool had_path_ = false;
  std::vector<char> saved_;
};

TEST_F(PathList, CopiesTheListOrNothing) {
  const char* list = "C:\\windows;d:\\tools\\;e:\\msg";
  const std::int32_t length = static_cast<std::int32_t>(std::strlen(list));
  ASSERT_TRUE(SetEnvironmentVariableA("PATH", list));

  struct Case {
    std::int32_t capacity;
    std::int32_t result;
  };
  // length + 1 fits the list and its terminator, so the result is the length. With length, 1 or 0
  // there is no room, and the result is 0.
  const Case cases[] = {{length + 1, length}, {length + 50, length}, {length, 0}, {1, 0}, {0, 0}};
  for (const Case& c : cases) {
    // The '#' fill shows whether path_list wrote the first byte.
    std::vector<char> buffer(static_cast<std::size_t>(c.capacity) + 1, '#');
    EXPECT_EQ(path_list(buffer.data(), c.capacity), c.result) << "capacity " << c.capacity;
    if (c.result > 0) {
      EXPECT_STREQ(buffer.data(), list);
    } else if (c.capacity > 0) {
      EXPECT_EQ(buffer[0], '\0') << "capacity " << c.capacity;
    }
  }

  // With PATH removed, the result is 0 and the buffer is emptied.
  ASSERT_TRUE(SetEnvironmentVariableA("PATH", nullptr));
  char buffer[64] = "junk";
  EXPECT_EQ(path_list(buffer, 64), 0);
  EXPECT_EQ(buffer[0], '\0');
}

// ------------------------------------------------------------ the child

int child_echo() {
  // Exit codes 90 to 94 tell the parent which step failed; 0 means the input ended normally.
  Handle in = std_handle(StdStream::Input);
  Handle out = std_handle(StdStream::Output);
  if (in == INVALID_HANDLE || out == INVALID_HANDLE) return 90;
  // A console is reported before a device, so a handle that is both shows as console.
  auto kind = [](Handle h) {
    return is_console(h) ? "console" : is_char_device(h) ? "device" : "file";
  };
  std::string report = std::string("in:") + kind(in) + " out:" + kind(out) + "|";
  if (!write(out, report.data(), static_cast<std::int32_t>(report.size()))) return 91;
  char buffer[8192];
  // The 1000-read cap keeps the child from looping forever on input that never ends; reaching it
  // gives 94.
  for (int reads = 0; reads < 1000; ++reads) {
    std::int32_t got = -1;
    if (!read_file(in, buffer, 8192, &got)) return 92;
    if (got == 0) return 0;
    if (!write(out, buffer, got)) return 93;
  }
  return 94;
}

// Each character becomes a key-down and a key-up record. Only '\r' carries VK_RETURN, which ends a
// typed line.
bool type_into_console(HANDLE console, const char* text) {
  std::vector<INPUT_RECORD> records;
  for (const char* p = text; *p; ++p) {
    INPUT_RECORD r{};
    r.EventType = KEY_EVENT;
    r.Event.KeyEvent.wRepeatCount = 1;
    r.Event.KeyEvent.uChar.AsciiChar = *p;
    r.Event.KeyEvent.wVirtualKeyCode = *p == '\r' ? VK_RETURN : 0;
    r.Event.KeyEvent.bKeyDown = TRUE;
    records.push_back(r);
    r.Event.KeyEvent.bKeyDown = FALSE;
    records.push_back(r);
  }
  DWORD written = 0;
  // Succeeds only when all records went into the console input.
  return WriteConsoleInputA(console, records.data(), static_cast<DWORD>(records.size()),
                            &written) &&
         written == records.size();
}

int child_console(HANDLE report_to) {
  HANDLE conin = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (conin == INVALID_HANDLE_VALUE) return 80;
  // Made the standard input, so std_handle finds the console the way the runtime does.
  SetStdHandle(STD_INPUT_HANDLE, conin);
  Handle in = std_handle(StdStream::Input);
  if (in == INVALID_HANDLE) return 81;
  std::string report = is_console(in) ? "in:console|" : "in:not-console|";
  // Both lines are typed before the first read, and each read_console call returns one of them.
  if (!type_into_console(conin, "1.5 2\r3,4\r")) return 82;
  char buffer[8192];
  for (int line = 0; line < 2; ++line) {
    std::int32_t got = -1;
    if (!read_console(in, buffer, 8192, &got)) return 83;
    report.append(buffer, static_cast<std::size_t>(got));
    report += "|";
  }
  DWORD written = 0;
  // The report goes out in one write on the redirected standard output, which the parent drains.
  WriteFile(report_to, report.data(), static_cast<DWORD>(report.size()), &written, nullptr);
  return 0;
}

int run_as_child(int argc, char** argv) {
  // main calls this only with argc > 2, so argv[2] exists.
  std::string role = argv[2];
  if (role == "echo") return child_echo();
  if (role == "console") return child_console(GetStdHandle(STD_OUTPUT_HANDLE));
  // exit_process ends the child with the given status. A missing status argument falls through to
  // 99.
  if (role == "exit" && argc > 3) exit_process(std::atoi(argv[3]));
  if (role == "nohandles") {
    // 0 when both are missing; 1 adds for an input, 2 for an output.
    return (std_handle(StdStream::Input) == INVALID_HANDLE ? 0 : 1) +
           (std_handle(StdStream::Output) == INVALID_HANDLE ? 0 : 2);
  }
  if (role == "open" && argc > 3) {
    Handle h = INVALID_HANDLE;
    // A successful opening is closed at once. The error number becomes the exit code.
    std::int32_t error = create_open(argv[3], Disposition::OpenExisting, &h);
    if (error == 0) close(h);
    return error;
  }
  if (role == "replace" && argc > 3) {
    Handle h = INVALID_HANDLE;
    std::int32_t error = create_open(argv[3], Disposition::CreateAlways, &h);
    if (error == 0) close(h);
    return error;
  }
  if (role == "read" && argc > 3) {
    Handle h = INVALID_HANDLE;
    std::int32_t error = open_read(argv[3], &h);
    if (error == 0) close(h);
    return error;
  }
  if (role == "delete" && argc > 3) {
    // Always exits 0, whatever delete_file did.
    delete_file(argv[3]);
    return 0;
  }
  // Unknown roles and missing file arguments exit 99, which no test expects.
  return 99;
}

}  // namespace
}  // namespace valkaron::sys

int main(int argc, char** argv) {
  // Checked before Google Test starts, so a child never runs the tests.
  if (argc > 2 && std::strcmp(argv[1], "--child") == 0) {
    return valkaron::sys::run_as_child(argc, argv);
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
