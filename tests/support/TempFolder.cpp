/*
 * Makes a fresh, uniquely named folder under the system temporary directory and removes it with
 * its contents on destruction; if mkdtemp fails the path stays empty.
 */
#include "tests/support/TempFolder.h"

#include <stdlib.h>

#include <string>

namespace testsupport {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dovrel-XXXXXX").string();
    if (::mkdtemp(pattern.data()))
        path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}

}  // namespace testsupport
