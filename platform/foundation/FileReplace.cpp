#include "platform/foundation/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

#include "platform/foundation/DiskSync.h"

namespace foundation {

namespace {
constexpr std::string_view kReplacementMark = ".tmp-";
constexpr std::size_t kReplacementUniqueLength = 6;  // the XXXXXX that mkostemp fills
// Far longer than any replacement's write of a few megabytes at most, whose every write also
// moves the file's modification time.
constexpr std::time_t kAbandonedAfterSeconds = 60;
}  // namespace

FileReplace replaceFileAtomically(const std::filesystem::path& file,
                                  std::initializer_list<std::string_view> pieces, bool durable) {
    std::string tmpName = file.string() + std::string(kReplacementMark) + "XXXXXX";
    int fd = ::mkostemp(tmpName.data(), O_CLOEXEC);
    if (fd < 0)
        return FileReplace::CannotCreate;
    const std::filesystem::path tmp = tmpName;
    std::error_code ec;
    // The owner's only, whatever the umask.
    bool ok = ::fchmod(fd, 0600) == 0;
    FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        std::filesystem::remove(tmp, ec);
        return FileReplace::CannotWrite;
    }
    for (std::string_view piece : pieces)
        ok = std::fwrite(piece.data(), 1, piece.size(), f) == piece.size() && ok;
    ok = std::fflush(f) == 0 && ok;
    if (durable && ok)
        ok = syncFile(fileno(f), tmp);
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::filesystem::remove(tmp, ec);
        return FileReplace::CannotWrite;
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return FileReplace::CannotRename;
    }
    // The new name is in the folder's entries, which a power cut may otherwise roll back. The
    // file is in place either way: a failure here is no failure of the replacement.
    if (durable)
        syncFolder(file.parent_path());
    return FileReplace::Done;
}

bool isReplacementTemporary(std::string_view name) {
    const std::size_t tail = kReplacementMark.size() + kReplacementUniqueLength;
    if (name.size() <= tail ||
        name.substr(name.size() - tail, kReplacementMark.size()) != kReplacementMark)
        return false;
    for (char c : name.substr(name.size() - kReplacementUniqueLength)) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

bool isAbandonedReplacement(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return false;
    if (!S_ISREG(info.st_mode))
        return true;  // a replacement makes nothing but a plain file
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - info.st_mtim.tv_sec >= kAbandonedAfterSeconds;
}

void removeStaleReplacements(const std::filesystem::path& folder, std::string_view prefix) {
    std::error_code ec;
    std::vector<std::filesystem::path> stale;
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(prefix) && isReplacementTemporary(name) &&
            isAbandonedReplacement(it->path()))
            stale.push_back(it->path());
    }
    for (const auto& path : stale)
        std::filesystem::remove(path, ec);  // a link goes, never what it names
}

}  // namespace foundation
