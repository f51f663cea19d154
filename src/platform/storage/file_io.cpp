/*
 * Reads and writes whole files through POSIX descriptors, turning errno into a readable message. A
 * write goes to a temporary file in the target's folder, is synced and closed, and is then renamed
 * over the target; the folder is synced last. Descriptors are owned by a small scope guard, so
 * early returns do not leak them.
 */
#include "platform/storage/file_io.h"

#include <fcntl.h>
#include <spdlog/fmt/chrono.h>
#include <spdlog/fmt/fmt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

namespace platform::storage {
namespace {

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting whether the last writes reached the file.
    bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

  private:
    // Negative when opening failed or after Close, and the destructor then does nothing.
    int fd_;
};

// Reads errno, so call it before anything else that could change it.
std::string Reason(const std::filesystem::path& file, const char* doing) {
    return fmt::format("{} {}: {}", doing, file.string(), std::strerror(errno));
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A write may take only part of the bytes: if 60 of 100 are accepted, the loop goes on
        // with the remaining 40.
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace

std::optional<std::string> ReadAllBytes(const std::filesystem::path& file, std::string& error) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        error = Reason(file, "Cannot open");
        return std::nullopt;
    }
    struct stat info {};
    // A folder can be opened read-only without an error, so it is singled out here to give a clear
    // message.
    if (::fstat(fd.get(), &info) == 0 && S_ISDIR(info.st_mode)) {
        error = fmt::format("Cannot read {}: it is a folder", file.string());
        return std::nullopt;
    }
    std::string bytes;
    char buffer[1 << 16];
    while (true) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            // A signal interrupted the call before it read anything; that is no failure, so try
            // again.
            if (errno == EINTR) {
                continue;
            }
            error = Reason(file, "Cannot read");
            return std::nullopt;
        }
        if (got == 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
}

bool WriteAllBytes(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    std::error_code ec;
    // A bare file name has no parent, so the current folder is used. The temporary file has to be
    // in the target's folder because a rename cannot cross file systems.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::filesystem::create_directories(folder, ec);
    std::string temporary = fmt::format("{}/.{}.XXXXXX", folder.string(), file.filename().string());
    // Replaces the X's in `temporary` in place, so the later rename and unlink use the name
    // actually made.
    FileDescriptor fd(::mkstemp(temporary.data()));
    if (fd.get() < 0) {
        error = Reason(file, "Cannot write");
        return false;
    }
    // mkstemp creates the file for its owner only, hence the wider mode. The sync comes before the
    // rename so that the new name cannot outlive a power cut without its contents.
    const bool written = WriteAll(fd.get(), bytes) && ::fchmod(fd.get(), 0644) == 0 && ::fsync(fd.get()) == 0;
    if (!written || !fd.Close() || ::rename(temporary.c_str(), file.c_str()) != 0) {
        // The message is built before the unlink, which could overwrite errno.
        error = Reason(file, "Cannot write");
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable.
    FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.get() >= 0) {
        ::fsync(folderFd.get());
    }
    return true;
}

std::filesystem::path DamagedAsideName(const std::filesystem::path& file) {
    const std::string stamp = fmt::format(
        "{:%Y%m%d-%H%M%S}", std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
    std::filesystem::path aside = file.string() + ".damaged-" + stamp;
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling link also counts as a taken name.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n) {
        aside = file.string() + fmt::format(".damaged-{}-{}", stamp, n);
    }
    return aside;
}

}  // namespace platform::storage
