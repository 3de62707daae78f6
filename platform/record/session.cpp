// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/record/session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <streambuf>

#include "platform/outside_text.h"
#include "platform/platform.h"
#include "platform/record/fingerprint.h"
#include "platform/record/recording_host.h"
#include "platform/record/replay_host.h"

namespace platform::record {

// Sets up one run of a program as a recording, a replay or neither, and turns failures into exit
// codes. RunSession is the way through: for a replay it opens the file with LoadRecording, lets
// Refusal hold the header against this program, build and data files, and puts a ReplayHost over
// the caller's host; for a recording it opens the output and gives a RecordingHost the heading
// from NewHeader. The Platform is then built on whichever host is on top. TakeSessionOptions and
// ProgramName prepare what RunSession is given from the command line.
Header NewHeader(const std::string& program, const std::string& path) {
  Header header;
  header.program = program;
  header.build = BuildIdentity();
  header.files = DataFiles(path);
  return header;
}

namespace {

// A file read through its descriptor, so that what was found to be a regular file is
// the one read; it can go back to where the entries start.
class FileBuffer final : public std::streambuf {
 public:
  explicit FileBuffer(int fd) : fd_(fd) {}
  ~FileBuffer() override { ::close(fd_); }
  FileBuffer(const FileBuffer&) = delete;
  FileBuffer& operator=(const FileBuffer&) = delete;

 protected:
  // A read broken off by a signal is repeated. The end of the file and a failed read both come out
  // as eof, so the stream's user cannot tell them apart.
  int_type underflow() override {
    ssize_t n;
    do {
      n = ::read(fd_, buffer_, sizeof buffer_);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + n);
    return traits_type::to_int_type(buffer_[0]);
  }
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
    const off_t here = ::lseek(fd_, 0, SEEK_CUR);
    if (here < 0) return pos_type(off_type(-1));
    off_type target = off;
    if (dir == std::ios_base::cur) {
      // The descriptor stands at the end of what was buffered, so the unread part is taken off:
      // with 65536 bytes read and 100 used, 65536 - 65436 gives 100.
      target += here - (egptr() - gptr());
      if (off == 0) return pos_type(target);  // where the reader is: the buffer stays
    } else if (dir == std::ios_base::end) {
      return pos_type(off_type(-1));
    }
    // Emptying the buffer makes the next read call underflow at the new place; otherwise bytes
    // from the old place would still be handed out.
    setg(buffer_, buffer_, buffer_);
    return ::lseek(fd_, target, SEEK_SET) < 0 ? pos_type(off_type(-1)) : pos_type(target);
  }
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override {
    return seekoff(off_type(pos), std::ios_base::beg, which);
  }

 private:
  int fd_;
  char buffer_[1 << 16];
};

class FileStream final : public std::istream {
 public:
  // The base is constructed before buffer_, so it starts with no buffer and gets the real one
  // here; rdbuf also clears the error state that the null buffer set.
  explicit FileStream(int fd) : std::istream(nullptr), buffer_(fd) { rdbuf(&buffer_); }

 private:
  FileBuffer buffer_;
};

}  // namespace

std::unique_ptr<RecordingReader> LoadRecording(const std::string& path) {
  // A pipe, a device or a directory is never opened for a wait or read: a recording is
  // a file that ends.
#ifdef _WIN32
  constexpr int kFlags = O_RDONLY | O_BINARY;
#else
  // Without O_NONBLOCK, opening a pipe that has no writer would hang before fstat could turn it
  // down.
  constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
#endif
  const int fd = ::open(path.c_str(), kFlags);
  if (fd < 0) throw RecordingError{"cannot read the recording " + path};
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw RecordingError{path + " is not a recording: not a regular file"};
  }
  try {
    return std::make_unique<RecordingReader>(std::make_unique<FileStream>(fd));
  } catch (const RecordingError& e) {
    throw RecordingError{path + ": " + e.message};
  } catch (const std::bad_alloc&) {
    // Turned into a RecordingError so that a caller has one kind of failure to catch, with the
    // file named in it.
    throw RecordingError{path + ": not enough memory to read it"};
  }
}

std::string Refusal(const Header& header, const std::string& program, const std::string& path,
                    bool anyBuild, std::ostream& notes) {
  if (header.program != program) {
    return path + " is a recording of " + Quoted(header.program) + ", not of " + program;
  }
  // `anyBuild` lifts this check alone; another program or other data files still refuse the
  // recording.
  if (!anyBuild && header.build != BuildIdentity()) {
    return path + " was recorded by build " + Quoted(header.build) + "; this is build " +
           BuildIdentity();
  }
  const std::vector<DataFile> here = DataFiles(path);
  const std::string differ = DataFilesDiffer(header.files, here);
  if (!differ.empty()) return path + " was recorded with other data files: " + differ;
  // A save the recorded run wrote itself differs now; a replay that reads one that
  // really differs parts from the recording at the next check and says so.
  const std::string saves = DataFilesDiffer(header.files, here, true);
  if (!saves.empty()) notes << "note: saved assignments not as recorded: " << saves << '\n';
  return {};
}

namespace {
// Gives the short form for a message: 0.1 stays "0.1", where std::to_string would write
// "0.100000".
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}
}  // namespace

// `args` is replaced only once every option has been read, so a missing value or a bad speed
// leaves it as it was. An option given twice keeps its last value.
std::optional<SessionOptions> TakeSessionOptions(std::vector<std::string>& args,
                                                 std::string& error) {
  SessionOptions o;
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a != "--record" && a != "--replay" && a != "--speed") {
      rest.push_back(a);
      continue;
    }
    if (i + 1 >= args.size()) {
      error = a + " needs a value";
      return std::nullopt;
    }
    const std::string& v = args[++i];
    if (a == "--record") o.record = v;
    if (a == "--replay") o.replay = v;
    if (a == "--speed") {
      char* end = nullptr;
      o.speed = std::strtod(v.c_str(), &end);
      // Refuses text with no number and text with a tail, such as "2x". The comparisons are
      // negated so that "nan", which fails every comparison, is refused too.
      if (end == v.c_str() || *end != '\0' || !(o.speed >= kSlowestSpeed) ||
          !(o.speed <= kFastestSpeed)) {
        error = "--speed wants a number from " + Number(kSlowestSpeed) + " to " +
                Number(kFastestSpeed) + ", not " + Quoted(v);
        return std::nullopt;
      }
    }
  }
  args = std::move(rest);
  if (!o.record.empty() && !o.replay.empty()) {
    error = "--record and --replay go one at a time";
    return std::nullopt;
  }
  const char* fromEnvironment = std::getenv("MORVANT_RECORD");
  if (o.record.empty() && o.replay.empty() && fromEnvironment && *fromEnvironment) {
    // Copied before the variable is cleared below, since the pointer from getenv may not outlive
    // that.
    o.record = fromEnvironment;
  }
  // A child run as a process of its own must not record over the same file.
#ifdef _WIN32
  ::_putenv_s("MORVANT_RECORD", "");
#else
  ::unsetenv("MORVANT_RECORD");
#endif
  return o;
}

std::string ProgramName(const char* argv0) {
  std::string name = argv0 ? argv0 : "";
#ifdef _WIN32
  // Windows starts a program by its whole path and adds the .EXE that DOS names lack: a
  // recording that kept either could only be replayed from the same folder on Windows.
  name = name.substr(name.find_last_of("/\\") + 1);
#else
  // With no slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  name = name.substr(name.find_last_of('/') + 1);
#endif
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
#ifdef _WIN32
  // Tested after the upper-casing, so ".exe" matches as well; a name that is nothing but ".EXE" is
  // left alone.
  if (name.size() > 4 && name.ends_with(".EXE")) name.resize(name.size() - 4);
#endif
  return name;
}

int RunSession(Host& host, const std::string& program, const SessionOptions& options,
               const SessionRun& run, std::ostream& err, const std::string& who) {
  // Declared before `replay`, which reads from it by reference, so that it is destroyed after it.
  std::unique_ptr<RecordingReader> reader;
  std::optional<ReplayHost> replay;
  if (!options.replay.empty()) {
    try {
      reader = LoadRecording(options.replay);
      const Header& header = reader->header();
      const std::string refusal = Refusal(header, program, options.replay, options.anyBuild, err);
      if (!refusal.empty()) {
        err << who << refusal << '\n';
        return 2;
      }
      ReplayOptions replayOptions;
      replayOptions.speed = options.speed;
      replayOptions.takeOverAt = options.takeOverAt;
      // An idle point the caller names goes first. A recording without an ending leaves takeOverAt
      // unset, and the replay then runs until the entries do.
      if (!options.takeOverAt && options.takeOverAtEnd && reader->ending()) {
        replayOptions.takeOverAt = reader->ending()->idlePoints;
      }
      replay.emplace(host, *reader, replayOptions);
    } catch (const RecordingError& e) {
      err << who << e.message << '\n';
      return 2;
    }
  }
  // Keeps ownership of the file while `recording` uses the bare pointer; being declared first, it
  // closes the file after that host is gone.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(nullptr, std::fclose);
  std::optional<RecordingHost> recording;
  if (!options.record.empty()) {
    file.reset(std::fopen(options.record.c_str(), "w"));
    if (!file) {
      err << who << "cannot write the recording " << options.record << '\n';
      return 2;
    }
    recording.emplace(host, file.get(), NewHeader(program, options.record));
  }
  Host& top = replay      ? static_cast<Host&>(*replay)
              : recording ? static_cast<Host&>(*recording)
                          : host;
  Platform platform(top);
  // Attached before `run`, because a Snapshot without a platform reports 0 as the state's
  // checksum.
  if (replay) replay->Attach(platform);
  if (recording) recording->Attach(platform);
  try {
    const int code = run(platform, replay ? &*replay : nullptr);
    // Reached only when `run` returns; an exception leaves without Finish.
    if (recording) recording->Finish();
    return code;
  } catch (const Diverged& d) {
    err << who << "the replay of " << options.replay << " parted from the recording " << d.message
        << '\n';
    return 3;
  } catch (const std::bad_alloc&) {
    err << who << "not enough memory to go on\n";
    return 2;
  }
}

}  // namespace platform::record
