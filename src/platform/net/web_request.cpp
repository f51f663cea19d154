/*
 * Downloads URLs in the background of the frame loop, without blocking it. A request is started at
 * once and held in a running list while libcurl fills its body; a poll in each frame moves ended
 * transfers to a finished list and then hands them to their completions. Completions therefore run
 * inside that poll, in a later frame than the one that started the request, and the same holds
 * when no transfer could be created.
 */
#include "platform/net/web_request.h"

#include <curl/curl.h>
#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <vector>

#include "platform/frame/run_local.h"

namespace platform::net {

// The transfers of one run of the game, in one libcurl multi handle polled by a frame system of
// that run; they end with it.
class WebClient : public RunLocal<WebClient> {
  public:
    explicit WebClient(Runtime& runtime) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        runtime.AddSystem(FramePhase::Events, [this](float) { Poll(); });
    }

    // The order matters: easy handles leave the multi handle before it is cleaned up, and
    // libcurl's global state goes last. Transfers dropped here do not get their completion called.
    ~WebClient() {
        DropTransfers();
        curl_multi_cleanup(multi_);
        curl_global_cleanup();
    }
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    void Start(const std::shared_ptr<WebRequest>& request, const RequestLimits& limits) {
        Transfer transfer{curl_easy_init(), request, Runtime::Get().time().frameCount,
                          std::make_unique<char[]>(CURL_ERROR_SIZE)};
        CURL* easy = transfer.easy;
        if (easy == nullptr) {
            // Queued as finished rather than completed here, so the caller has its request in hand
            // before the completion runs.
            request->error_ = "the request could not be created";
            finished_.push_back(std::move(transfer));
            return;
        }
        curl_easy_setopt(easy, CURLOPT_URL, request->url_.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR,
                         limits.allowFileUrls ? "http,https,file" : "http,https");
        // Redirects are held to http and https even when file URLs are allowed, so a server cannot
        // send the request on to a local file.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits.maxRedirects);
        // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
        // A dead or crawling connection is given up instead of hanging forever.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
        if (limits.maxBytes > 0) {
            // Refused at once when the size is announced; else counted as the bytes arrive.
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
            request->maxBytes_ = limits.maxBytes;
        }
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebClient::Receive);
        // A raw pointer, valid because the transfer's shared_ptr keeps the request alive until its
        // handle is cleaned up.
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
        // The buffer is on the heap, so its address holds when the transfer moves between lists.
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText.get());
        running_.push_back(std::move(transfer));
        curl_multi_add_handle(multi_, easy);
    }

  private:
    struct Transfer {
        CURL* easy;
        std::shared_ptr<WebRequest> request;
        uint64_t startFrame;
        std::unique_ptr<char[]> errorText;  // filled by libcurl
    };

    static size_t Receive(char* data, size_t size, size_t count, void* target) {
        WebRequest& request = *static_cast<WebRequest*>(target);
        const size_t bytes = size * count;
        // Checked before appending, so the body never exceeds the limit: with a limit of 100 and
        // 90 bytes held, a block of 20 is refused whole and the body stays at 90. A limit of 0
        // means none.
        if (request.maxBytes_ > 0 && request.body_.size() + bytes > request.maxBytes_) {
            request.tooLarge_ = true;
            return 0;  // ends the transfer with a write error
        }
        request.body_.append(data, bytes);
        return bytes;
    }

    void DropTransfers() {
        for (Transfer& transfer : running_) {
            curl_multi_remove_handle(multi_, transfer.easy);
            curl_easy_cleanup(transfer.easy);
        }
        running_.clear();
        finished_.clear();
    }

    void Poll() {
        int stillRunning = 0;
        // Does what can be done now and returns without waiting for the network.
        curl_multi_perform(multi_, &stillRunning);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg == CURLMSG_DONE) {
                // Both values are copied out of the message, which libcurl invalidates once Finish
                // removes the handle.
                Finish(message->easy_handle, message->data.result);
            }
        }
        // Runs even when no transfer ended now, as earlier ones may be waiting for their frame to
        // pass.
        Deliver();
    }

    void Finish(CURL* easy, CURLcode result) {
        const auto it =
            std::find_if(running_.begin(), running_.end(), [&](const Transfer& t) { return t.easy == easy; });
        if (it == running_.end()) {
            return;
        }
        // Moved out first, because erasing would destroy the transfer and its hold on the request.
        Transfer transfer = std::move(*it);
        running_.erase(it);
        WebRequest& request = *transfer.request;
        // Read while the handle still exists; it stays 0 when no response code was received.
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &request.responseCode_);
        // Comes first because a refused block also ends in a write error, whose text would hide
        // the real cause.
        if (request.tooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
            request.error_ = fmt::format("the body is larger than {} bytes", request.maxBytes_);
        } else if (result != CURLE_OK) {
            request.error_ =
                transfer.errorText[0] != '\0' ? transfer.errorText.get() : curl_easy_strerror(result);
        } else if (request.responseCode_ >= 400) {
            request.error_ = fmt::format("HTTP {}", request.responseCode_);
        }
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
        // Finished transfers own no handle, which is why DropTransfers only clears their list.
        transfer.easy = nullptr;
        finished_.push_back(std::move(transfer));
    }

    // Completes what has finished, but never in the frame that started it.
    void Deliver() {
        const uint64_t frame = Runtime::Get().time().frameCount;
        // Due transfers are taken out before any completion runs, since a completion may start a
        // request and so change the lists.
        std::vector<Transfer> due;
        std::erase_if(finished_, [&](Transfer& t) {
            // A request started in frame 10 that is finished by that frame's poll stays queued; in
            // frame 11, 10 >= 11 is false and it is delivered.
            if (t.startFrame >= frame) {
                return false;
            }
            due.push_back(std::move(t));
            return true;
        });
        for (Transfer& transfer : due) {
            WebRequest& request = *transfer.request;
            request.done_ = true;
            // Moving the completion out releases its captures after the call, even if they hold
            // the request itself.
            if (WebRequest::Completion complete = std::move(request.onComplete_)) {
                complete(request);
            }
        }
    }

    CURLM* multi_ = nullptr;
    std::vector<Transfer> running_;
    std::vector<Transfer> finished_;
};

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, Completion onComplete) {
    return Get(std::move(url), RequestLimits{}, std::move(onComplete));
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, const RequestLimits& limits,
                                            Completion onComplete) {
    auto request = std::make_shared<WebRequest>(std::move(url));
    // Attached before the start, so it is in place however early the transfer ends.
    request->onComplete_ = std::move(onComplete);
    WebClient::Get().Start(request, limits);
    return request;
}

}  // namespace platform::net
