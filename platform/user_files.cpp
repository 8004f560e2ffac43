#include "platform/user_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <cerrno>
#include <string>
#include <system_error>

namespace tessary::platform {
namespace {

namespace fs = std::filesystem;

// The whole-file lock lies beyond the data, where the table library places
// its locks, so the bytes stay readable to programs that take no lock.
constexpr off_t kLockOffset = 1'000'000'000;

// The name of a replacement's new file: hidden beside the target, named by
// this process and a count so that two writers never share one.
fs::path temporary_name(const fs::path& target, unsigned count) {
  return target.parent_path() /
         ("~" + target.filename().string() + "." + std::to_string(::getpid()) + "-" + std::to_string(count) + ".new");
}

// Removes what writers of `target` killed between naming their new file and
// renaming it left: "~NAME.pid-n.new" of a process that no longer runs here.
void remove_stale_replacements(const fs::path& target) {
  const fs::path directory = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string prefix = "~" + target.filename().string() + ".";
  std::error_code error;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - 4, 4, ".new") != 0) {
      continue;
    }
    const std::string rest = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos ||
        rest.find_first_not_of("0123456789-") != std::string::npos) {
      continue;
    }
    const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
    if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

unsigned next_count() {
  static std::atomic<unsigned> counter{0};
  return counter++;
}

}  // namespace

namespace {

// The open file `fd` as a stream when it is a regular file (opened without
// blocking, which is cleared again); nullptr and `fd` closed otherwise.
UniqueFile regular_stream(int fd, const char* mode) {
  if (fd < 0) return nullptr;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, mode);
  if (file == nullptr) ::close(fd);
  return UniqueFile(file);
}

}  // namespace

UniqueFile open_regular_file(const fs::path& path, OpenFor purpose) {
  // Non-blocking, so that opening a pipe returns at once; fstat then refuses it.
  const int access = purpose == OpenFor::reading ? O_RDONLY : O_RDWR;
  return regular_stream(::open(path.c_str(), access | O_NONBLOCK | O_CLOEXEC),
                        purpose == OpenFor::reading ? "rb" : "r+b");
}

UniqueFile open_regular_file_in_place(const fs::path& path) {
  return regular_stream(::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0666), "r+b");
}

std::optional<std::vector<std::uint8_t>> read_regular_file(const fs::path& path) {
  const UniqueFile file = open_regular_file(path);
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[16384];
  std::size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.insert(bytes.end(), buffer, buffer + read);
  if (std::ferror(file.get())) return std::nullopt;
  return bytes;
}

bool is_non_regular(const fs::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return false;
  if (S_ISLNK(status.st_mode) && ::stat(path.c_str(), &status) != 0) return false;
  return !S_ISREG(status.st_mode);
}

UniqueFile create_new_file(const fs::path& path, mode_t mode) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "w+b");
  if (file == nullptr) {
    const int saved = errno;
    ::close(fd);
    ::unlink(path.c_str());
    errno = saved;
  }
  return UniqueFile(file);
}

FileReplacement::FileReplacement(fs::path target) : target_(std::move(target)) {
  // First a file without a name in the target's directory: it gets one only
  // when complete, so a writer killed half-way leaves nothing behind.
  const fs::path directory = target_.parent_path().empty() ? fs::path(".") : target_.parent_path();
  const int fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (fd >= 0) {
    file_.reset(::fdopen(fd, "w+b"));
    if (file_) return;
    ::close(fd);
  }
  // A file system without unnamed files: a named new file beside the target.
  for (int attempt = 0; attempt < 100 && !file_; ++attempt) {
    temporary_ = temporary_name(target_, next_count());
    file_ = create_new_file(temporary_);
    if (!file_ && errno != EEXIST) break;
  }
  if (!file_) temporary_.clear();
}

FileReplacement::~FileReplacement() {
  file_.reset();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

bool FileReplacement::commit() {
  if (!file_) return false;
  bool ok = std::fflush(file_.get()) == 0 && !std::ferror(file_.get());
  struct stat old {};
  if (ok && ::stat(target_.c_str(), &old) == 0) {
    // A pipe or a directory under the name is not a file to replace.
    if (!S_ISREG(old.st_mode)) ok = false;
    else ::fchmod(::fileno(file_.get()), old.st_mode & 07777);
  }
  if (ok && temporary_.empty()) {
    // The unnamed file gets its name beside the target, then replaces it.
    const std::string self = "/proc/self/fd/" + std::to_string(::fileno(file_.get()));
    for (int attempt = 0; attempt < 100; ++attempt) {
      const fs::path name = temporary_name(target_, next_count());
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        temporary_ = name;
        break;
      }
      if (errno != EEXIST) break;
    }
    ok = !temporary_.empty();
  }
  ok = std::fclose(file_.release()) == 0 && ok;
  if (ok) ok = ::rename(temporary_.c_str(), target_.c_str()) == 0;
  if (ok) {
    temporary_.clear();
    remove_stale_replacements(target_);
  }
  return ok;
}

bool replace_file(const fs::path& target, std::span<const std::uint8_t> bytes) {
  FileReplacement replacement(target);
  if (replacement.file() == nullptr) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), replacement.file()) != bytes.size()) return false;
  return replacement.commit();
}

WholeFileLock::WholeFileLock(int fd, FileLockKind kind) : fd_(fd) {
  struct flock lock {};
  lock.l_type = kind == FileLockKind::shared ? F_RDLCK : F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kLockOffset;
  lock.l_len = 0;
  int result = 0;
  while ((result = ::fcntl(fd_, F_OFD_SETLKW, &lock)) != 0 && errno == EINTR) {
  }
  held_ = result == 0;
}

WholeFileLock::~WholeFileLock() {
  if (!held_) return;
  struct flock lock {};
  lock.l_type = F_UNLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kLockOffset;
  lock.l_len = 0;
  ::fcntl(fd_, F_OFD_SETLK, &lock);
}

}  // namespace tessary::platform
