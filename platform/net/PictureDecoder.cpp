#include "platform/net/PictureDecoder.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <exception>
#include <system_error>
#include <utility>

namespace net {

namespace {

// A picture too large for the memory left comes back as none, as a damaged one does.
std::shared_ptr<gfx::Image> runPictureWork(const PictureDecoder::Work& work) {
    try {
        return work();
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

std::shared_ptr<PictureDecoder> PictureDecoder::create() {
    return std::shared_ptr<PictureDecoder>(new PictureDecoder());
}

PictureDecoder::PictureDecoder() : wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

PictureDecoder::~PictureDecoder() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
    releaseLoop();
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

void PictureDecoder::decode(gfx::DecodablePicture picture, Done done) {
    run([picture = std::move(picture)] { return picture.decode(); }, std::move(done));
}

void PictureDecoder::run(Work work, Done done) {
    const std::uint64_t id = nextId_++;
    dones_[id] = std::move(done);
    if (!startThread()) {
        // Nothing could wake the loop from another thread: the work is done on the loop.
        std::weak_ptr<PictureDecoder> weak = weak_from_this();
        foundation::RunLoop::main().defer([weak, id, work = std::move(work)] {
            if (auto self = weak.lock())
                self->finish(id, runPictureWork(work));
        });
        return;
    }
    bindLoop();
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({id, std::move(work)});
    }
    wake_.notify_one();
}

bool PictureDecoder::startThread() {
    if (thread_.joinable())
        return true;
    if (wakeFd_ < 0)
        return false;
    try {
        thread_ = std::thread([this] { decodeOnThread(); });
    } catch (const std::system_error&) {
        ::close(wakeFd_);
        wakeFd_ = -1;
        return false;
    }
    return true;
}

void PictureDecoder::bindLoop() {
    foundation::RunLoop& main = foundation::RunLoop::main();
    if (loop_ == &main && !loopLife_.expired())
        return;
    releaseLoop();
    loop_ = &main;
    loopLife_ = main.lifetime();
    std::weak_ptr<PictureDecoder> weak = weak_from_this();
    watch_ = main.watch(wakeFd_, foundation::RunLoop::Readable, [weak](int) {
        if (auto self = weak.lock())
            self->deliverReady();
    });
}

void PictureDecoder::releaseLoop() {
    if (loop_ && !loopLife_.expired())
        loop_->unwatch(watch_);
    loop_ = nullptr;
    loopLife_.reset();
    watch_ = 0;
}

// The thread's: one job at a time, until the decoder goes.
void PictureDecoder::decodeOnThread() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_)
            return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        std::shared_ptr<gfx::Image> image = runPictureWork(job.work);
        job.work = nullptr;  // what it held goes here, not on the loop
        lock.lock();
        results_.push_back({job.id, std::move(image)});
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
    }
}

void PictureDecoder::deliverReady() {
    std::vector<Result> ready;
    {
        std::lock_guard lock(mutex_);
        if (wakeFd_ >= 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] ssize_t n = ::read(wakeFd_, &count, sizeof count);
        }
        ready.swap(results_);
    }
    // A completion may let go of this decoder: it stays until the ready ones have run.
    auto self = shared_from_this();
    for (Result& result : ready)
        finish(result.id, result.image);
    // Idle: nothing left in the loop; the next picture binds again.
    if (dones_.empty())
        releaseLoop();
}

void PictureDecoder::finish(std::uint64_t id, const std::shared_ptr<gfx::Image>& image) {
    auto it = dones_.find(id);
    if (it == dones_.end())
        return;
    Done done = std::move(it->second);
    dones_.erase(it);
    if (done)
        done(image);
}

}  // namespace net
