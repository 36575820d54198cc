#include "platform/net/WebImageDiskCache.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "platform/foundation/FileReplace.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/OwnerFolder.h"
#include "platform/foundation/UserDefaults.h"

namespace net {

namespace fs = std::filesystem;

namespace {

// File names come from a hash of the URL; the URL itself is the file's first line, so that two
// URLs with the same hash never hand out each other's picture.
std::uint64_t imageFileNameHash(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::int64_t diskCacheNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t nanosecondsOfFileTime(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

timespec fileTimeOfNanoseconds(std::int64_t nanoseconds) {
    return {static_cast<time_t>(nanoseconds / 1000000000),
            static_cast<long>(nanoseconds % 1000000000)};
}

// Sets the times the trim of the next start reads; UTIME_OMIT keeps one as it is.
void setImageFileTimes(const fs::path& path, timespec access, timespec modification) {
    const timespec times[2] = {access, modification};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

fs::path applicationDataFolder() {
    return foundation::UserDefaults::standard().file().parent_path();
}

}  // namespace

WebImageDiskCache::WebImageDiskCache(fs::path folder) : folder_(std::move(folder)) {}

fs::path WebImageDiskCache::folder() const {
    if (!folder_.empty())
        return folder_;
    return applicationDataFolder() / "cache" / "images";
}

fs::path WebImageDiskCache::pathFor(const std::string& url) const {
    return folder() / fmt::format("{:016x}.img", imageFileNameHash(url));
}

void WebImageDiskCache::setByteLimit(std::uintmax_t bytes) {
    byteLimit_ = bytes;
    evict();
}

// The folders on the way are made the owner's only, and a link planted at the cache's own
// folders is removed rather than followed, so that no picture is written outside the data
// folder and no trim removes anything there.
bool WebImageDiskCache::prepareFolder(const fs::path& folder) const {
    if (!folder_.empty()) {
        std::error_code ec;
        if (folder.has_parent_path())
            fs::create_directories(folder.parent_path(), ec);
        return foundation::makeOwnFolder(folder);
    }
    const fs::path data = applicationDataFolder();
    return foundation::makeOwnerOnlyFolder(data) && foundation::makeOwnFolder(data / "cache") &&
           foundation::makeOwnFolder(data / "cache" / "images");
}

void WebImageDiskCache::trimIfNew() {
    if (trimmed_ != folder())
        trim();
}

void WebImageDiskCache::trim() {
    const fs::path folder = this->folder();
    trimmed_ = folder;
    files_.clear();
    byUse_.clear();
    bytesUsed_ = 0;
    if (!prepareFolder(folder))
        return;

    std::error_code ec;
    std::vector<fs::path> unwanted;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        const std::string name = path.filename().string();
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0)
            continue;
        if (foundation::isReplacementTemporary(name)) {
            // Another process on the same data folder may be writing it now.
            if (foundation::isAbandonedReplacement(path))
                unwanted.push_back(path);
            continue;
        }
        if (!S_ISREG(info.st_mode)) {
            unwanted.push_back(path);
            continue;
        }
        Entry entry;
        entry.size = static_cast<std::uintmax_t>(info.st_size);
        entry.fetched = nanosecondsOfFileTime(info.st_mtim);
        entry.lastUse = std::max(entry.fetched, nanosecondsOfFileTime(info.st_atim));
        if (isExpired(entry))
            unwanted.push_back(path);
        else
            index(name, entry);
    }
    for (const fs::path& path : unwanted)
        fs::remove_all(path, ec);  // a link goes, never what it names
    evict();
}

std::optional<std::vector<std::uint8_t>> WebImageDiskCache::bytes(const std::string& url) {
    trimIfNew();
    const fs::path path = pathFor(url);
    const std::string name = path.filename().string();
    if (auto it = files_.find(name); it != files_.end() && isExpired(it->second)) {
        remove(url);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string firstLine;
    if (!std::getline(in, firstLine) || firstLine != url)
        return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad() || bytes.empty())
        return std::nullopt;

    // A use: last out at the next eviction, in this process and the next.
    const std::int64_t now = diskCacheNow();
    Entry entry;
    if (auto it = files_.find(name); it != files_.end()) {
        entry = it->second;
    } else {
        entry.size = url.size() + 1 + bytes.size();
        entry.fetched = now;
    }
    entry.lastUse = now;
    index(name, entry);
    setImageFileTimes(path, fileTimeOfNanoseconds(now), {0, UTIME_OMIT});
    return bytes;
}

void WebImageDiskCache::store(const std::string& url, const std::vector<std::uint8_t>& bytes) {
    // A URL with a line break could not be told apart from the picture's bytes.
    if (url.find('\n') != std::string::npos)
        return;
    trimIfNew();
    const fs::path path = pathFor(url);
    if (!prepareFolder(path.parent_path())) {
        foundation::logLine(
            fmt::format("web image cache: cannot make {}", path.parent_path().string()));
        return;
    }
    // Renamed into place whole, so a reader never sees half a picture; the temporary file has a
    // fresh name, so a link planted beside the picture is never written through.
    const std::string_view body(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    switch (foundation::replaceFileAtomically(path, {url, "\n", body}, false)) {
        case foundation::FileReplace::Done:
            break;
        case foundation::FileReplace::CannotCreate:
        case foundation::FileReplace::CannotWrite:
            foundation::logLine(
                fmt::format("web image cache: cannot write {}", path.parent_path().string()));
            return;
        case foundation::FileReplace::CannotRename:
            foundation::logLine(fmt::format("web image cache: cannot write {}", path.string()));
            return;
    }
    const std::int64_t now = diskCacheNow();
    setImageFileTimes(path, fileTimeOfNanoseconds(now), fileTimeOfNanoseconds(now));
    index(path.filename().string(), {url.size() + 1 + bytes.size(), now, now});
    evict();
}

void WebImageDiskCache::remove(const std::string& url) {
    const fs::path path = pathFor(url);
    forget(path.filename().string());
    std::error_code ec;
    fs::remove(path, ec);
}

void WebImageDiskCache::clear() {
    std::error_code ec;
    fs::remove_all(folder(), ec);
    trimmed_.reset();
    files_.clear();
    byUse_.clear();
    bytesUsed_ = 0;
}

void WebImageDiskCache::index(const std::string& name, const Entry& entry) {
    forget(name);
    files_[name] = entry;
    byUse_.emplace(entry.lastUse, name);
    bytesUsed_ += entry.size;
}

void WebImageDiskCache::forget(const std::string& name) {
    auto it = files_.find(name);
    if (it == files_.end())
        return;
    byUse_.erase({it->second.lastUse, name});
    bytesUsed_ -= it->second.size;
    files_.erase(it);
}

bool WebImageDiskCache::isExpired(const Entry& entry) const {
    const auto age = std::chrono::nanoseconds(diskCacheNow() - entry.fetched);
    return age > maxAge_;
}

void WebImageDiskCache::evict() {
    if (!trimmed_)
        return;
    std::error_code ec;
    while (bytesUsed_ > byteLimit_ && !byUse_.empty()) {
        const std::string name = byUse_.begin()->second;
        forget(name);
        fs::remove(*trimmed_ / name, ec);
    }
}

}  // namespace net
