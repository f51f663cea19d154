#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// HTTP GET (and file:// reads) on the main loop. Transfers run inside libcurl's multi interface,
// which the frame loop polls once per frame; a request completes in a later frame than the one
// that started it, and its completion runs on the main loop during that frame's event phase.
//
//   net::WebRequest::Get(url, [](const net::WebRequest& done) { ... });
// or, in a routine, keeping the handle in a local:
//   const auto request = net::WebRequest::Get(url);
//   const net::WebRequest* pending = request.get();
//   co_await WaitUntil([pending] { return pending->isDone(); });
namespace platform::net {

// What a request may do. The defaults suit the game's own files; downloads from servers the game
// does not control tighten them.
struct RequestLimits {
    bool allowFileUrls = true;  // file:// besides http and https
    long maxRedirects = 5;      // each to http or https only
    long connectTimeoutMs = 15000;
    long totalTimeoutMs = 0;          // 0: no limit on the whole transfer
    long lowSpeedBytesPerSecond = 1;  // slower than this for `lowSpeedSeconds` fails the request
    long lowSpeedSeconds = 30;
    size_t maxBytes = 0;  // 0: no limit; else a larger body fails as soon as it passes the limit
};

class WebRequest {
  public:
    using Completion = std::function<void(const WebRequest&)>;

    // Starts a GET of `url` (http, https or file). Needs a running Runtime. The request lives
    // until it completes, whether or not the caller keeps the handle.
    static std::shared_ptr<WebRequest> Get(std::string url, Completion onComplete = {});
    static std::shared_ptr<WebRequest> Get(std::string url, const RequestLimits& limits,
                                           Completion onComplete = {});

    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    // Empty on success; else why the request failed: a network or file error, a limit passed, or
    // an HTTP error status ("HTTP 404"). A failed request's body is never a valid answer.
    const std::string& error() const { return error_; }
    // The HTTP status (0 for file:// and for requests that got no answer).
    long responseCode() const { return responseCode_; }
    // The body as received.
    const std::string& bytes() const { return body_; }
    std::string_view text() const { return body_; }

    explicit WebRequest(std::string url) : url_(std::move(url)) {}

  private:
    friend class WebClient;

    std::string url_;
    Completion onComplete_;
    bool done_ = false;
    std::string error_;
    long responseCode_ = 0;
    std::string body_;
    size_t maxBytes_ = 0;
    bool tooLarge_ = false;
};

}  // namespace platform::net
