/*
 * Checks that web requests finish inside the frame loop and report either bytes or an error text.
 * Requests are started first and then frames are run, since completion is only seen as frames
 * pass; helpers bound that waiting by real time so that a stuck request fails the test. Sources
 * are local files, a plain server on a thread of its own, and a loopback server whose routes
 * redirect endlessly, trickle, oversend or hang up. Against the latter, small request limits must
 * end each bad transfer with an error that tells which limit or failure it was.
 */
#include "platform/net/web_request.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/frame/runtime.h"
#include "platform/net/loopback_server.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/temp_folder.h"

namespace platform::net {
namespace {

using testing_support::TempFolder;
using testing_support::WriteFile;

// Runs frames until `request` is done or two seconds of real time have passed.
bool FinishWithin2Seconds(Runtime& runtime, const std::shared_ptr<WebRequest>& request) {
    // Real time is needed here because the network does not follow the simulated 1/60 s frames; a
    // steady clock is not disturbed by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!request->isDone() && std::chrono::steady_clock::now() < deadline) {
        runtime.Frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asks the request again instead of reporting how the loop ended, so one that finishes in the
    // last frame before the deadline still counts.
    return request->isDone();
}

TEST(WebRequest, AFileUrlCompletesOnALaterFrameInsideTheFrameLoop) {
    TempFolder folder;
    // The length of 15 is given so that the zero byte at the end is kept; from a plain literal the
    // string would stop before it. Reading the file back must preserve it.
    const std::string bytes("No,Folder\n1,\xC7\xD1\0", 15);
    WriteFile(folder / "Table" / "Table_Stage.csv", bytes);
    Runtime runtime;
    // Uses up frame 1, so the requests below are made between frames and the next frame is number
    // 2.
    runtime.Frame(1.0f / 60.0f);

    std::vector<uint64_t> completedInFrame;
    // Both requests get this callback, and it records by reference into one list, so the list
    // shows the number of completions as well as their frames.
    const auto done = [&](const WebRequest&) { completedInFrame.push_back(runtime.time().frameCount); };
    auto found = WebRequest::Get(storage::FileUrl(folder / "Table" / "Table_Stage.csv"), done);
    auto missing = WebRequest::Get(storage::FileUrl(folder / "Table" / "Missing.csv"), done);
    // Even a local file must not complete inside the call to Get: the caller has the request in
    // hand before its callback runs.
    EXPECT_FALSE(found->isDone());
    EXPECT_TRUE(completedInFrame.empty());

    runtime.Frame(1.0f / 60.0f);
    // Two entries, both 2: the missing file calls back too, in the same frame as the one that was
    // found.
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
    // The port is bound on this thread, before serving starts, because the URLs below need its
    // number.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    Runtime runtime;
    auto banner = WebRequest::Get(base + "/banner.png");
    auto list = WebRequest::Get(base + "/list.txt");
    auto absent = WebRequest::Get(base + "/absent.txt");
    // Port 1 is expected to have no listener, so this connection fails before there is any HTTP
    // answer, which is why its response code stays 0 below.
    auto refused = WebRequest::Get("http://127.0.0.1:1/list.txt");
    // All four are already running, so waiting for one also advances the others. A failed wait
    // must not leave the test early: the server thread still has to be joined, as destroying a
    // joinable thread ends the program.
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

// Runs frames until every request is done or `seconds` of real time have passed.
bool FinishWithin(Runtime& runtime, const std::vector<std::shared_ptr<WebRequest>>& requests,
                  double seconds) {
    // The limit covers the whole group, not each request in turn.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    const auto allDone = [&] {
        return std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r->isDone(); });
    };
    while (!allDone() && std::chrono::steady_clock::now() < deadline) {
        runtime.Frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return allDone();
}

TEST(WebRequest, LimitsEndRequestsToServersThatMisbehave) {
    // Declared before the requests, so it is destroyed after them; its destructor stops the slow
    // handler and joins the thread even when an ASSERT returns early.
    testing_support::LoopbackServer server;
    namespace hostile = testing_support::hostile;
    server.Route("/loop", hostile::RedirectTo("/loop"));
    server.Route("/ftp", hostile::RedirectTo("ftp://127.0.0.1/file.png"));
    server.Route("/file", hostile::RedirectTo("file:///etc/hostname"));
    // One byte a second is far below the 100 demanded, so the low speed limit should act before
    // the total of 3 s and well before the 10 bytes are sent.
    server.Route("/slow", hostile::ByteASecond(server, 10));
    server.Route("/big-announced", hostile::Bytes(5000, true));
    // With no length announced, the excess over 1000 can only be noticed by counting what arrives;
    // the announced route gives it away in the headers.
    server.Route("/big-chunked", hostile::Bytes(5000, false));
    server.Route("/cut", hostile::ClosedMidBody());
    // Exactly maxBytes long, which shows that the limit itself is still allowed.
    server.Serve("/fits", std::string(1000, 'y'));
    const RequestLimits limits{.allowFileUrls = false,
                               .maxRedirects = 3,
                               .connectTimeoutMs = 3000,
                               .totalTimeoutMs = 3000,
                               .lowSpeedBytesPerSecond = 100,
                               .lowSpeedSeconds = 1,
                               .maxBytes = 1000};
    struct Case {
        std::string url;
        std::string errorPart;  // empty: succeeds
    };
    TempFolder folder;
    // The file really exists, so the failure expected for its URL comes from allowFileUrls being
    // false and not from a missing file.
    WriteFile(folder / "local.txt", "local");
    const std::vector<Case> cases = {
        {server.Url("/loop"), "redirect"},
        {server.Url("/ftp"), "rotocol"},
        {server.Url("/file"), "rotocol"},
        {server.Url("/slow"), "than 100 bytes/sec"},
        {server.Url("/big-announced"), "larger than 1000 bytes"},
        {server.Url("/big-chunked"), "larger than 1000 bytes"},
        {server.Url("/cut"), "closed"},
        {storage::FileUrl(folder / "local.txt"), "rotocol"},
        {server.Url("/fits"), ""},
    };
    Runtime runtime;
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (const Case& c : cases) {
        requests.push_back(WebRequest::Get(c.url, limits));
    }
    // Five seconds leave room beyond the total timeout of 3 s, since the requests run side by
    // side.
    ASSERT_TRUE(FinishWithin(runtime, requests, 5));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].url);
        if (cases[i].errorPart.empty()) {
            EXPECT_EQ(requests[i]->error(), "");
            EXPECT_EQ(requests[i]->bytes().size(), 1000u);
        } else {
            // Matching part of the text ties each failure to its cause; any other error, such as a
            // general timeout, would not pass. Leaving the first letter off "rotocol" accepts it
            // in either case.
            EXPECT_THAT(requests[i]->error(), testing::HasSubstr(cases[i].errorPart));
        }
    }
    EXPECT_EQ(server.Requests("/loop"), 4);  // the first request and three redirects
}

}  // namespace
}  // namespace platform::net
