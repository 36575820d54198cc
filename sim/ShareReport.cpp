/*
 * Prints one line for each share the WeChat and QQ peers have recorded since the previous call.
 * Each service has its own counter of shares already printed. print walks that peer's list from
 * the counter to its end, advancing the counter as it goes, and sets the counter back to zero when
 * the list has shrunk.
 */
#include "sim/ShareReport.h"

#include <string>

#include "platform/services/qq/Api.h"
#include "platform/services/wechat/Api.h"

namespace sim {

namespace {

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Scenes other than chat and timeline print their raw number, such as "scene 2".
std::string wechatScene(int scene) {
    switch (scene) {
        case services::wechat::kSceneChat:
            return "chat";
        case services::wechat::kSceneTimeline:
            return "timeline";
        default:
            return "scene " + std::to_string(scene);
    }
}

std::string thumbnail(bool with) {
    return with ? "with a thumbnail" : "without a thumbnail";
}

}  // namespace

void ShareReport::print(std::ostream& out) {
    const auto& wechat = services::wechat::Api::peer().shares();
    // A fresh peer (a new session) starts the count again.
    if (wechat.size() < wechatReported_)
        wechatReported_ = 0;
    for (; wechatReported_ < wechat.size(); ++wechatReported_) {
        const auto& request = wechat[wechatReported_].request;
        out << "shared to WeChat, " << wechatScene(request.scene) << ": ";
        // A text-only request prints just its text and skips the message fields.
        if (request.textOnly) {
            out << "text " << quoted(request.text) << "\n";
            continue;
        }
        const auto& message = request.message;
        out << "title " << quoted(message.title) << ", description " << quoted(message.description)
            << ", address " << message.mediaObject.webpageUrl << ", "
            << thumbnail(message.thumbImage != nullptr) << "\n";
    }

    const auto& qq = services::qq::Api::peer().shares();
    if (qq.size() < qqReported_)
        qqReported_ = 0;
    // With the counter at 2 and three QQ shares recorded, only the third is printed.
    for (; qqReported_ < qq.size(); ++qqReported_) {
        const auto& share = qq[qqReported_];
        // QQ counts a thumbnail when the preview bytes are non-empty, while WeChat counts one when
        // the image pointer is non-null.
        out << "shared to QQ, " << (share.toZone ? "QZone" : "chat") << ": title "
            << quoted(share.news.title) << ", description " << quoted(share.news.description)
            << ", address " << share.news.url << ", "
            << thumbnail(!share.news.previewImageData.empty()) << "\n";
    }
}

}  // namespace sim
