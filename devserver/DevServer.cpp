#include "devserver/DevServer.h"

#include <fmt/format.h>
#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <string_view>

#include "common/ComDefine.h"
#include "devserver/Envelope.h"
#include "devserver/HttpServer.h"
#include "devserver/LogValue.h"
#include "devserver/SampleData.h"
#include "devserver/SampleDays.h"
#include "devserver/methods/AllMethods.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PayNotice.h"

namespace devserver {

namespace {

// Server paths, from the application's own constants: "/dovrel/servapi/", "/dovrel/web/".
const std::string kApiPath = def::kServerPath;
const std::string kWebPath = def::kWebPath;
// Stand-in only: what a test device would see outside the application (its SMS inbox).
const std::string kDevToolsPath = "/dovrel/devtools/";

constexpr const char* kJsonType = "application/json; charset=utf-8";

// Parameter names as the log shows them.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : ",") + logValue(n);
    return out;
}

}  // namespace

DevServer::DevServer(DevServerOptions options)
    : options_(std::move(options)),
      http_(std::make_unique<HttpServer>(
          HttpServer::Limits{options_.maxConnections, options_.requestHeadTimeout},
          options_.startThread, [this](std::string_view line) {
              std::lock_guard lock(mutex_);
              foundation::logLine(line);
          })) {
    if (options_.dataDir.empty())
        options_.dataDir = defaultDataDir();
    if (options_.payNoticeKeyFile.empty())
        options_.payNoticeKeyFile = foundation::payNoticeKeyFile();
    state_.setPayNoticeKeyFile(options_.payNoticeKeyFile);
    // Address reuse only: a second server on a busy port must fail, not share the port.
    http_->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    addAllMethods(methods_);
}

DevServer::~DevServer() {
    stop();
}

std::filesystem::path DevServer::defaultDataDir() {
    return DOVREL_DEVSERVER_DATA_DIR;
}

std::string DevServer::hostForAddresses() const {
    // A server on every interface is still reached through the loopback address here.
    if (options_.host.empty() || options_.host == "0.0.0.0")
        return "127.0.0.1";
    return options_.host;
}

std::string DevServer::serverBaseAddress() const {
    return fmt::format("http://{}:{}{}", hostForAddresses(), port_, kApiPath);
}

std::string DevServer::webBaseAddress() const {
    return fmt::format("http://{}:{}{}", hostForAddresses(), port_, kWebPath);
}

void DevServer::bind() {
    if (!options_.startDay.empty()) {
        const auto day = SampleDays::parseDay(options_.startDay);
        if (!day)
            throw std::runtime_error(fmt::format("bad start day {}", options_.startDay));
        const auto realNow = static_cast<std::int64_t>(std::time(nullptr));
        const std::int64_t shift =
            (std::chrono::sys_days(*day) - std::chrono::sys_days(SampleDays::localDay(realNow)))
                .count() *
            86400;
        state_.orders().setClock(
            [shift] { return static_cast<std::int64_t>(std::time(nullptr)) + shift; });
    }
    loadSampleData(options_.dataDir, options_.pwdDigestSuffix, state_);
    addRoutes();
    port_ = http_->bindListening(options_.host, options_.port);
    if (port_ <= 0) {
        throw std::runtime_error(
            fmt::format("cannot listen on {}:{}", options_.host, options_.port));
    }
    state_.setWebBaseAddress(webBaseAddress());
}

void DevServer::run() {
    http_->listen_after_bind();
}

void DevServer::start() {
    bind();
    runEnded_ = false;
    thread_ = std::thread([this] {
        run();
        runEnded_ = true;
    });
    // Until the loop runs, stop() could not end it: wait for it.
    while (!http_->is_running() && !runEnded_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void DevServer::stop() {
    http_->stop();
    if (thread_.joinable())
        thread_.join();
}

void DevServer::addRoutes() {
    const std::string webDir = (options_.dataDir / "web").string();
    if (!http_->set_mount_point(kWebPath, webDir)) {
        throw std::runtime_error(fmt::format("no web pages folder {}", webDir));
    }
    http_->set_file_extension_and_mimetype_mapping("html", "text/html; charset=utf-8");
    http_->set_file_extension_and_mimetype_mapping("json", kJsonType);

    // Requests that no method handler logs (pages, unknown paths) are logged here.
    http_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        if (req.path.rfind(kApiPath, 0) != 0) {
            std::lock_guard lock(mutex_);
            foundation::logLine(
                fmt::format("devserver {} {}", logValue(req.method), logValue(req.path)));
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    const std::string method = "([A-Za-z0-9_]+)";

    // Raw body: "<base>/<method>?<query>". Read through the content reader so that the body is
    // never taken for a form, whatever content type the client gave it.
    http_->Post(kApiPath + "/" + method, [this](const httplib::Request& req, httplib::Response& res,
                                                const httplib::ContentReader& reader) {
        std::string body;
        if (req.is_multipart_form_data()) {
            reader([](const httplib::MultipartFormData&) { return true; },
                   [&](const char* data, size_t size) {
                       body.append(data, size);
                       return true;
                   });
        } else {
            reader([&](const char* data, size_t size) {
                body.append(data, size);
                return true;
            });
        }
        serveMethod(req.matches[1], req, res, Transport::RawBody, std::move(body));
    });

    http_->Get(kApiPath + method, [this](const httplib::Request& req, httplib::Response& res) {
        serveMethod(req.matches[1], req, res, Transport::Query, {});
    });
    // Forms are read here, not by the library, which refuses url-encoded bodies above 8 KB: a
    // long feedback or comment must arrive whole.
    http_->Post(kApiPath + method, [this](const httplib::Request& req, httplib::Response& res,
                                          const httplib::ContentReader& reader) {
        httplib::Request form = req;
        if (req.is_multipart_form_data()) {
            auto part = form.files.end();
            reader(
                [&](const httplib::MultipartFormData& header) {
                    part = form.files.emplace(header.name, header);
                    return true;
                },
                [&](const char* data, size_t size) {
                    if (part != form.files.end())
                        part->second.content.append(data, size);
                    return true;
                });
        } else {
            std::string body;
            reader([&](const char* data, size_t size) {
                body.append(data, size);
                return true;
            });
            if (req.get_header_value("Content-Type")
                    .rfind("application/x-www-form-urlencoded", 0) == 0)
                httplib::detail::parse_query_text(body, form.params);
        }
        serveMethod(req.matches[1], form, res,
                    req.is_multipart_form_data() ? Transport::Multipart : Transport::Form, {});
    });

    // Uploaded avatars.
    http_->Get("/dovrel/upload/([A-Za-z0-9_.-]+)",
               [this](const httplib::Request& req, httplib::Response& res) {
                   std::lock_guard lock(mutex_);
                   if (const std::string* bytes = state_.upload(req.matches[1])) {
                       res.set_content(*bytes, "image/jpeg");
                   } else {
                       res.status = 404;
                   }
               });

    // Stand-in only: the last SMS code sent to a number, as that phone's inbox shows it.
    http_->Get(kDevToolsPath + "sms", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string mobile = req.get_param_value("mobile");
        nlohmann::json answer = {{"mobile", mobile}, {"code", nullptr}};
        {
            std::lock_guard lock(mutex_);
            if (auto sent = state_.vcodes().lastSent(mobile)) {
                answer["code"] = sent->code;
                answer["sentAt"] = sent->sentAt;
            }
        }
        res.set_content(answer.dump(), kJsonType);
    });

    // Anything else under the method path is a bad call, answered in the envelope.
    auto unknown = [this](const httplib::Request& req, httplib::Response& res) {
        auto answer = envelope::fail(kStatusBadRequest, "不支持的请求");
        {
            std::lock_guard lock(mutex_);
            foundation::logLine(fmt::format("devserver {} {} -> {}", logValue(req.method),
                                            logValue(req.path), answer["status"].get<int>()));
        }
        res.set_content(answer.dump(), kJsonType);
    };
    http_->Get(kApiPath + ".*", unknown);
    http_->Post(kApiPath + ".*", unknown);
}

void DevServer::serveMethod(const std::string& name, const httplib::Request& req,
                            httplib::Response& res, Transport transport, std::string body) {
    Call::Params params;
    Call::Params uploads;
    // The first value of a repeated parameter counts.
    for (const auto& [key, value] : req.params)
        params.emplace(key, value);
    if (transport == Transport::Multipart) {
        for (const auto& [key, part] : req.files) {
            if (part.filename.empty()) {
                params.emplace(key, part.content);
            } else {
                uploads.emplace(key, part.content);
            }
        }
    }
    const size_t bodySize = body.size();
    Call call(name, std::move(params), std::move(body), std::move(uploads));

    std::string text;
    {
        std::lock_guard lock(mutex_);
        if (auto document = methods_.document(call, state_)) {
            foundation::logLine(fmt::format("devserver {} {} [{}] -> {} bytes",
                                            logValue(req.method), logValue(req.path),
                                            joined(call.paramNames()), document->body.size()));
            res.set_content(document->body, document->contentType);
            return;
        }
        nlohmann::json answer = methods_.dispatch(call, state_);
        // Parameter names only: values may be passwords, digests, keys or codes.
        std::string line = fmt::format("devserver {} {} [{}]", logValue(req.method),
                                       logValue(req.path), joined(call.paramNames()));
        if (transport == Transport::RawBody)
            line += fmt::format(" body {} bytes", bodySize);
        // A few methods answer a plain array, without the envelope.
        const auto status =
            answer.is_object() ? answer.value("status", nlohmann::json()) : nlohmann::json();
        line += fmt::format(" -> {}", status.is_number() ? status.dump() : "-");
        foundation::logLine(line);
        // Text that is not UTF-8 (a stray parameter echoed in a message) must not end the call.
        text = answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    res.set_content(text, kJsonType);
}

}  // namespace devserver
