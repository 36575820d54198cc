/*
 * Applies one to maxSteps random edits to a text, each at a random position, all drawn from one
 * seeded generator, so the same seed and same inputs yield the same outputs.
 */
#include "tests/support/TextMutator.h"

namespace testsupport {

TextMutator::TextMutator(std::uint32_t seed, std::vector<std::string> pieces, Shape shape)
    : rng_(seed), pieces_(std::move(pieces)), shape_(shape) {}

std::string TextMutator::mutate(std::string text) {
    std::uniform_int_distribution<int> kind(0, 4);
    const int steps = 1 + static_cast<int>(rng_() % shape_.maxSteps);
    for (int i = 0; i < steps; ++i) {
        // Ranges over 0..size with the end included, so inserts can append; a flip wraps at back
        // into range.
        const std::size_t at = text.empty() ? 0 : rng_() % (text.size() + 1);
        switch (kind(rng_)) {
            case 0:  // flip a byte
                if (!text.empty())
                    text[at % text.size()] = static_cast<char>(rng_() & 0xff);
                break;
            case 1:  // cut
                // erase takes at most what remains after at.
                text.erase(at, rng_() % 16);
                break;
            case 2:  // cut the end off
                text.resize(at);
                break;
            case 3:  // repeat a piece
                if (!text.empty()) {
                    const std::size_t from = rng_() % text.size();
                    // substr takes at most what remains after from.
                    text.insert(at, text.substr(from, rng_() % shape_.maxRepeat));
                }
                break;
            default:  // splice in a piece of the format
                if (!pieces_.empty())
                    text.insert(at, pieces_[rng_() % pieces_.size()]);
                break;
        }
    }
    return text;
}

}  // namespace testsupport
