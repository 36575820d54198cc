#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/DecodablePicture.h"
#include "platform/graphics/Image.h"

namespace net {

// Decodes pictures on a thread of its own, one after another, and hands each back from the main
// run loop: a large picture never holds the loop, and so the screen, up. Completions run from
// the loop, never inside the call that asked. When the decoder goes away, pictures not started
// are dropped, the one being decoded is waited for, and no completion runs.
class PictureDecoder : public std::enable_shared_from_this<PictureDecoder> {
  public:
    using Done = std::function<void(const std::shared_ptr<gfx::Image>& image)>;
    // Runs on the decoder's thread: it must own all it uses and touch nothing shared.
    using Work = std::function<std::shared_ptr<gfx::Image>()>;

    static std::shared_ptr<PictureDecoder> create();
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // The pixels of a checked picture; none when the data turns out to be damaged.
    void decode(gfx::DecodablePicture picture, Done done);
    void run(Work work, Done done);
    // Asked and not yet handed back.
    std::size_t pendingCount() const { return dones_.size(); }

  private:
    struct Job {
        std::uint64_t id;
        Work work;
    };
    struct Result {
        std::uint64_t id;
        std::shared_ptr<gfx::Image> image;
    };

    PictureDecoder();
    bool startThread();
    void bindLoop();
    void releaseLoop();
    void decodeOnThread();
    void deliverReady();
    void finish(std::uint64_t id, const std::shared_ptr<gfx::Image>& image);

    // The loop's side.
    int wakeFd_ = -1;  // eventfd: the thread's results are ready
    foundation::RunLoop* loop_ = nullptr;
    std::weak_ptr<const void> loopLife_;  // expires when loop_ is destroyed
    foundation::RunLoop::WatchId watch_ = 0;
    std::map<std::uint64_t, Done> dones_;
    std::uint64_t nextId_ = 1;

    // Shared with the thread, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<Result> results_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace net
