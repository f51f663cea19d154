#include "platform/net/web_request.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "platform/frame/runtime.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/temp_folder.h"

namespace platform::net {
namespace {

using testing_support::TempFolder;
using testing_support::WriteFile;

// Runs frames until `request` is done or two seconds of real time have passed.
bool FinishWithin2Seconds(Runtime& runtime, const std::shared_ptr<WebRequest>& request) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!request->isDone() && std::chrono::steady_clock::now() < deadline) {
        runtime.Frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return request->isDone();
}

TEST(WebRequest, AFileUrlCompletesOnALaterFrameInsideTheFrameLoop) {
    TempFolder folder;
    const std::string bytes("No,Folder\n1,\xC7\xD1\0", 15);
    WriteFile(folder / "Table" / "Table_Stage.csv", bytes);
    Runtime runtime;
    runtime.Frame(1.0f / 60.0f);

    std::vector<uint64_t> completedInFrame;
    const auto done = [&](const WebRequest&) { completedInFrame.push_back(runtime.time().frameCount); };
    auto found = WebRequest::Get(storage::FileUrl(folder / "Table" / "Table_Stage.csv"), done);
    auto missing = WebRequest::Get(storage::FileUrl(folder / "Table" / "Missing.csv"), done);
    EXPECT_FALSE(found->isDone());
    EXPECT_TRUE(completedInFrame.empty());

    runtime.Frame(1.0f / 60.0f);
    EXPECT_EQ(completedInFrame, (std::vector<uint64_t>{2, 2}));
    ASSERT_TRUE(found->isDone());
    EXPECT_EQ(found->error(), "");
    EXPECT_EQ(found->bytes(), bytes);
    ASSERT_TRUE(missing->isDone());
    EXPECT_NE(missing->error(), "");
    EXPECT_EQ(missing->bytes(), "");
}

TEST(WebRequest, HttpGetGivesTheBodyAndHttpOrNetworkErrorsGiveAnErrorText) {
    httplib::Server server;
    const std::string image("\x89PNG\0\x01\x02", 7);
    server.Get("/banner.png", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(image, "image/png");
    });
    server.Get("/list.txt", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("one\ntwo\n", "text/plain");
    });
    server.set_keep_alive_max_count(1);  // so that stopping does not wait for idle connections
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    Runtime runtime;
    auto banner = WebRequest::Get(base + "/banner.png");
    auto list = WebRequest::Get(base + "/list.txt");
    auto absent = WebRequest::Get(base + "/absent.txt");
    auto refused = WebRequest::Get("http://127.0.0.1:1/list.txt");
    for (const auto& request : {banner, list, absent, refused}) {
        EXPECT_TRUE(FinishWithin2Seconds(runtime, request)) << request->url();
    }
    server.stop();
    serving.join();

    EXPECT_EQ(banner->error(), "");
    EXPECT_EQ(banner->responseCode(), 200);
    EXPECT_EQ(banner->bytes(), image);
    EXPECT_EQ(list->text(), "one\ntwo\n");
    EXPECT_EQ(absent->error(), "HTTP 404");
    EXPECT_EQ(absent->responseCode(), 404);
    EXPECT_NE(refused->error(), "");
    EXPECT_EQ(refused->responseCode(), 0);
}

}  // namespace
}  // namespace platform::net
