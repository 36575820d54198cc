#include "platform/foundation/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <system_error>

namespace foundation {

FileReplace replaceFileAtomically(const std::filesystem::path& file,
                                  std::initializer_list<std::string_view> pieces, bool durable) {
    std::string tmpName = file.string() + ".tmp-XXXXXX";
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
    if (durable)
        ok = ::fsync(fileno(f)) == 0 && ok;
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
    return FileReplace::Done;
}

}  // namespace foundation
