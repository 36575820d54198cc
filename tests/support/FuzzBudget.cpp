/*
 * Decides how long a random test keeps going: a fixed count of runs, or a wall-clock deadline when
 * DOVREL_FUZZ_SECONDS holds a positive number.
 */
#include "tests/support/FuzzBudget.h"

#include <cstdlib>

namespace testsupport {

FuzzBudget::FuzzBudget(std::size_t runs) : runs_(runs) {
    if (const char* s = std::getenv("DOVREL_FUZZ_SECONDS"); s && *s)
        seconds_ = std::atof(s);
    end_ = std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
               std::chrono::duration<double>(seconds_));
}

bool FuzzBudget::more(std::size_t done) const {
    // With seconds set, done is ignored; a value atof reads as 0 (or less) falls back to the run
    // count, e.g. runs 500 stops at done 500.
    return seconds_ > 0 ? std::chrono::steady_clock::now() < end_ : done < runs_;
}

}  // namespace testsupport
