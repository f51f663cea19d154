#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

// An HTTP server on 127.0.0.1 for tests, on a thread of its own. Routes can be set at any time;
// it counts the requests for each path. Stopped (and its thread joined) when destroyed.
class LoopbackServer {
  public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    LoopbackServer() {
        server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            Handler handler;
            {
                std::lock_guard lock(mutex_);
                ++requests_[request.path];
                if (const auto it = routes_.find(request.path); it != routes_.end()) {
                    handler = it->second;
                }
            }
            if (handler) {
                handler(request, response);
            } else {
                response.status = 404;
            }
        });
        server_.set_keep_alive_max_count(1);  // so that stopping does not wait for idle connections
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~LoopbackServer() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    void Route(const std::string& path, Handler handler) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(handler);
    }
    // A 200 answer with these bytes.
    void Serve(const std::string& path, std::string body, std::string type = "application/octet-stream") {
        Route(path, [body = std::move(body), type = std::move(type)](const httplib::Request&,
                                                                     httplib::Response& response) {
            response.set_content(body, type);
        });
    }
    int Requests(const std::string& path) const {
        std::lock_guard lock(mutex_);
        const auto it = requests_.find(path);
        return it == requests_.end() ? 0 : it->second;
    }
    int AllRequests() const {
        std::lock_guard lock(mutex_);
        int count = 0;
        for (const auto& [path, requests] : requests_) {
            count += requests;
        }
        return count;
    }
    // True once the server is being stopped: slow handlers end then.
    bool stopping() const { return stopping_; }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Handler> routes_;
    std::map<std::string, int> requests_;
    std::atomic<bool> stopping_ = false;
};

// Routes of servers that misbehave, each under `path`.
namespace hostile {

// A status page: "<html>...</html>" with `status`.
inline LoopbackServer::Handler HtmlPage(int status) {
    return [status](const httplib::Request&, httplib::Response& response) {
        response.status = status;
        response.set_content("<html><body>Not here</body></html>", "text/html");
    };
}
inline LoopbackServer::Handler RedirectTo(std::string location) {
    return [location = std::move(location)](const httplib::Request&, httplib::Response& response) {
        response.set_redirect(location);
    };
}
// One byte a second, for at most `bytes` seconds, with no length announced.
inline LoopbackServer::Handler ByteASecond(const LoopbackServer& server, int bytes) {
    return [&server, bytes](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider(
            "application/octet-stream", [&server, bytes, sent = 0](size_t, httplib::DataSink& sink) mutable {
                if (sent == bytes || server.stopping()) {
                    sink.done();
                    return true;
                }
                if (!sink.write("x", 1)) {
                    return false;
                }
                ++sent;
                for (int waited = 0; waited < 20 && !server.stopping(); ++waited) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
                return true;
            });
    };
}
// `bytes` bytes, announced (set as content with its length) or not (chunked).
inline LoopbackServer::Handler Bytes(size_t bytes, bool announced) {
    return [bytes, announced](const httplib::Request&, httplib::Response& response) {
        const std::string body(bytes, 'x');
        if (announced) {
            response.set_content(body, "application/octet-stream");
            return;
        }
        response.set_chunked_content_provider("application/octet-stream",
                                              [body](size_t offset, httplib::DataSink& sink) {
                                                  if (offset < body.size()) {
                                                      sink.write(body.data() + offset, body.size() - offset);
                                                  } else {
                                                      sink.done();
                                                  }
                                                  return true;
                                              });
    };
}
// Announces 1000 bytes, sends 100 and closes the connection.
inline LoopbackServer::Handler ClosedMidBody() {
    return [](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(1000, "image/png", [](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset == 0) {
                sink.write(std::string(100, 'x').data(), 100);
                return true;
            }
            return false;  // drops the connection
        });
    };
}

}  // namespace hostile
}  // namespace testing_support
