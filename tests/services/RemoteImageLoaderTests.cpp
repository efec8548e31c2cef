/*
 * Tests which source the remote image loader takes a picture from: network, memory or disk. It
 * also covers shared and cancelled loads, unusable URLs, back-off after failures, the user agent
 * sent, hashed cache names, the disk limit and damaged cache files. Most tests serve pictures
 * through the fixture's FakeTransport and count requests per URL. Tests that need real network
 * timing uninstall it and run a local HTTP server. Completions never run inside load(), so each
 * test waits on the loop for the outcome, then drains the loop so that a second completion would
 * be seen.
 */
#include "platform/core/AtomicFile.h"
#include "tests/services/ImageLoadingFixture.h"
#include "tests/support/TestServer.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace services_tests {

namespace {

using services::RemoteImageLoader;

TEST_F(ImageLoadingTest, LoadsFromTheNetworkOnceThenFromMemoryThenFromDisk) {
    // The transport is removed so requests reach the local server, whose handler counts its hits.
    testing_support::FakeTransport::uninstall();
    std::atomic<int> hits{0};
    std::string picture = png(4, 3, 0x3366ccff);
    testing_support::TestServer server;
    server.server().Get("/look.png", [&](const httplib::Request&, httplib::Response& response) {
        ++hits;
        response.set_content(picture, "image/png");
    });
    server.start();
    std::string url = server.url("/look.png");

    auto loadWith = [&](RemoteImageLoader& loader) {
        LoadOutcome outcome;
        loader.load(url, outcome.recorder());
        EXPECT_EQ(outcome.calls, 0) << "the completion ran inside load()";
        EXPECT_TRUE(waitUntil("the load's outcome", [&] { return outcome.calls > 0; }));
        loop().runUntilIdle();
        EXPECT_EQ(outcome.calls, 1);
        return outcome;
    };

    auto loader = RemoteImageLoader::create(cacheFolder());
    auto fromNetwork = loadWith(*loader);
    ASSERT_TRUE(fromNetwork.image);
    EXPECT_FALSE(fromNetwork.fromCache);
    EXPECT_EQ(fromNetwork.image->width(), 4);
    EXPECT_EQ(fromNetwork.image->pixelAt(3, 2), 0x3366ccffu);

    auto fromMemory = loadWith(*loader);
    EXPECT_EQ(fromMemory.image, fromNetwork.image);
    EXPECT_TRUE(fromMemory.fromCache);

    // The picture is stored after it is shown.
    loader->finishStores();
    // A fresh loader on the same folder starts with an empty memory cache, so this load must come
    // from disk: a new image object with the same pixels.
    auto fromDisk = loadWith(*RemoteImageLoader::create(cacheFolder()));
    ASSERT_TRUE(fromDisk.image);
    EXPECT_NE(fromDisk.image, fromNetwork.image);
    EXPECT_TRUE(fromDisk.fromCache);
    EXPECT_EQ(fromDisk.image->premultipliedPixels(), fromNetwork.image->premultipliedPixels());
    // Three loads in all have made a single request.
    EXPECT_EQ(hits, 1);
}

TEST_F(ImageLoadingTest, OverlappingLoadsShareOneDownloadAndCancelledOnesAreNeverTold) {
    std::string url = "http://images.example.com/a.png";
    serve(url, png(2, 2, 0xff0000ff));
    auto loader = RemoteImageLoader::create(cacheFolder());

    LoadOutcome first, cancelled, last;
    loader->load(url, first.recorder());
    auto token = loader->load(url, cancelled.recorder());
    loader->load(url, last.recorder());
    loader->cancel(token);
    // Cancelling the same token a second time must have no further effect; only the middle load is
    // dropped.
    loader->cancel(token);

    ASSERT_TRUE(waitUntil("the first and the last load", [&] { return first.calls > 0 && last.calls > 0; }));
    loop().runUntilIdle();
    // The three loads of one URL share one request, and the first and last get the same image
    // object.
    EXPECT_EQ(requestsFor(url), 1u);
    EXPECT_TRUE(first.image);
    EXPECT_EQ(first.image, last.image);
    EXPECT_EQ(cancelled.calls, 0);

    // A load cancelled alone never downloads; the single worker has finished with it once a later load ends.
    std::string lonely = "http://images.example.com/lonely.png";
    serve(lonely, png(2, 2, 0x00ff00ff));
    LoadOutcome dropped, after;
    loader->cancel(loader->load(lonely, dropped.recorder()));
    loader->load("http://images.example.com/missing.png", after.recorder());
    ASSERT_TRUE(waitUntil("the load after", [&] { return after.calls > 0; }));
    loop().runUntilIdle();
    EXPECT_EQ(dropped.calls, 0);
    EXPECT_EQ(requestsFor(lonely), 0u);
}

TEST_F(ImageLoadingTest, CancelDropsAResultThatArrivesLater) {
    testing_support::FakeTransport::uninstall();
    std::mutex mutex;
    std::condition_variable changed;
    bool requested = false;
    bool released = false;
    testing_support::TestServer server;
    server.server().Get("/slow.png", [&](const httplib::Request&, httplib::Response& response) {
        std::unique_lock lock(mutex);
        requested = true;
        changed.notify_all();
        // The handler runs on the server's thread. The empty task wakes the main loop so waitUntil
        // checks requested again.
        core::MainLoop::main().post([] {}); // wakes the test's wait
        // Holds the response until the test releases it, for at most 10 s, so the cancel lands
        // while the download is in flight.
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return released; });
        response.set_content(png(2, 2, 0x0000ffff), "image/png");
    });
    server.start();
    auto release = [&] {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    };

    auto loader = RemoteImageLoader::create(cacheFolder());
    LoadOutcome late;
    auto token = loader->load(server.url("/slow.png"), late.recorder());
    auto sent = waitUntil("the slow picture's request", [&] {
        std::lock_guard lock(mutex);
        return requested;
    });
    loader->cancel(token);
    release();
    // The wait's result is asserted only after release(), so a failed wait cannot leave the server
    // handler blocked.
    ASSERT_TRUE(sent);

    LoadOutcome next;
    // By the time this load of the same URL finishes, the cancelled load's late result has had its
    // chance to arrive.
    loader->load(server.url("/slow.png"), next.recorder());
    ASSERT_TRUE(waitUntil("the next load", [&] { return next.calls > 0; }));
    loop().runUntilIdle();
    EXPECT_TRUE(next.image);
    EXPECT_EQ(late.calls, 0);
}

TEST_F(ImageLoadingTest, LoadsThatGiveNothing) {
    serve("http://images.example.com/broken.png", "not a picture");
    m_transport->failWith("http://offline.example.com", net::HttpError::NoConnection);
    struct Case {
        std::string url;
        size_t requests;
    };
    // URLs with no http scheme or no host are refused without a request. Missing, undecodable and
    // unreachable ones are each asked for once. None of them leaves a file on disk.
    const Case cases[] = {
        {"file:///etc/passwd", 0},
        {"ftp://images.example.com/a.png", 0},
        {"javascript:alert(1)", 0},
        {"/images/a.png", 0},
        {"http://", 0},
        {"", 0},
        {"http://images.example.com/missing.png", 1},
        {"http://images.example.com/broken.png", 1},
        {"http://offline.example.com/a.png", 1},
    };
    auto loader = RemoteImageLoader::create(cacheFolder());
    for (const auto& test : cases) {
        SCOPED_TRACE(test.url);
        LoadOutcome outcome;
        loader->load(test.url, outcome.recorder());
        EXPECT_EQ(outcome.calls, 0);
        ASSERT_TRUE(waitUntil("the load's outcome", [&] { return outcome.calls > 0; }));
        EXPECT_FALSE(outcome.image);
        EXPECT_FALSE(outcome.fromCache);
        EXPECT_EQ(requestsFor(test.url), test.requests);
    }
    EXPECT_TRUE(filesOnDisk().empty());
}

TEST_F(ImageLoadingTest, AURLThatGaveNoImageIsAskedForAgainOnlyAfterItsBackOff) {
    std::string url = "http://images.example.com/product.png";
    auto loader = RemoteImageLoader::create(cacheFolder());
    auto loadNow = [&] {
        LoadOutcome outcome;
        loader->load(url, outcome.recorder());
        EXPECT_EQ(outcome.calls, 0) << "the completion ran inside load()";
        EXPECT_TRUE(waitUntil("the load's outcome", [&] { return outcome.calls > 0; }));
        return outcome;
    };
    // Failures in a row: each waits twice as long as the one before.
    double backOff = RemoteImageLoader::firstBackOff;
    size_t requests = 0;
    for (int failure = 0; failure < 3; ++failure, backOff *= 2) {
        SCOPED_TRACE(failure);
        EXPECT_FALSE(loadNow().image);
        EXPECT_EQ(requestsFor(url), ++requests);
        // Loads made during the back-off fail at once and send no request.
        for (int frame = 0; frame < 28; ++frame)
            EXPECT_FALSE(loadNow().image);
        // 0.1 s before the back-off ends, a load still sends nothing. After 0.2 s more, now 0.1 s
        // past the end, the next pass requests again.
        loop().advance(backOff - 0.1);
        EXPECT_FALSE(loadNow().image);
        EXPECT_EQ(requestsFor(url), requests);
        loop().advance(0.2);
    }
    // Once the URL is served, the first load after the last back-off gets the picture, with one
    // more request.
    serve(url, png(2, 2, 0x00ff00ff));
    EXPECT_TRUE(loadNow().image);
    EXPECT_EQ(requestsFor(url), requests + 1);

    // The longest back-off bounds the wait, however many failures came before.
    std::string gone = "http://images.example.com/gone.png";
    m_transport->failWith(gone, net::HttpError::NoConnection);
    // Waiting just past the longest back-off is enough after each of 12 failures in a row, so the
    // doubling stops at that cap.
    for (size_t failure = 1; failure <= 12; ++failure) {
        LoadOutcome outcome;
        loader->load(gone, outcome.recorder());
        ASSERT_TRUE(waitUntil("the load's outcome", [&] { return outcome.calls > 0; }));
        EXPECT_EQ(requestsFor(gone), failure);
        loop().advance(RemoteImageLoader::longestBackOff + 0.1);
    }
}

TEST_F(ImageLoadingTest, DownloadsCarryTheUserAgentItIsGiven) {
    serve("http://images.example.com/", png(1, 1, 0x808080ff));
    auto loader = RemoteImageLoader::create(cacheFolder());
    // An empty agent may send no User-Agent header or an empty one, since the check treats both
    // alike.
    for (std::string agent : {"", "iphone"}) {
        SCOPED_TRACE(agent);
        loader->setUserAgent(agent);
        // The agent goes into the path so that each pass asks for a different URL.
        std::string url = "http://images.example.com/" + agent + "a.png";
        LoadOutcome outcome;
        loader->load(url, outcome.recorder());
        ASSERT_TRUE(waitUntil("the load's outcome", [&] { return outcome.calls > 0; }));
        auto sent = m_transport->lastRequest();
        EXPECT_EQ(sent.url, url);
        auto header = std::find_if(sent.headers.begin(), sent.headers.end(),
                                   [](const auto& entry) { return entry.first == "User-Agent"; });
        EXPECT_EQ(header == sent.headers.end() ? "" : header->second, agent);
    }
}

TEST_F(ImageLoadingTest, AnyURLIsStoredAsAHashNamedFileInsideTheFolder) {
    serve("images.example.com", png(1, 1, 0x808080ff));
    // These URLs hold dot segments, encoded slashes, backslashes, non-ASCII text and a
    // 400-character path.
    const std::string urls[] = {
        "http://images.example.com/../../escape.png",
        "http://images.example.com/a/%2e%2e/%2F..%2Fb.png",
        "http://images.example.com/img?name=../../etc/passwd&x=/",
        "HTTPS://images.example.com/图片 空格\\..\\c.png",
        "http://images.example.com/" + std::string(400, 'a') + ".png",
    };
    auto loader = RemoteImageLoader::create(cacheFolder());
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        LoadOutcome outcome;
        loader->load(url, outcome.recorder());
        ASSERT_TRUE(waitUntil("the load's outcome", [&] { return outcome.calls > 0; }));
        EXPECT_TRUE(outcome.image);
    }
    loader->finishStores();
    auto files = filesOnDisk();
    // Five different URLs give five files, so no two names collide and each stays directly in the
    // cache folder.
    EXPECT_EQ(files.size(), std::size(urls));
    for (const auto& file : files) {
        EXPECT_EQ(file.parent_path(), cacheFolder());
        std::string name = file.filename().string();
        // Each name is exactly 64 lowercase hex characters, whatever the URL held.
        EXPECT_EQ(name.size(), 64u) << file;
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos) << file;
    }
}

TEST_F(ImageLoadingTest, DiskCacheStaysUnderItsLimitDroppingTheLeastRecentlyUsed) {
    std::string picture = png(16, 16, 0x112233ff);
    serve("http://images.example.com/", picture);
    auto url = [](int i) { return "http://images.example.com/" + std::to_string(i) + ".png"; };
    // There is room for exactly three pictures of this size.
    std::uint64_t limit = picture.size() * 3;
    auto loader = RemoteImageLoader::create(cacheFolder());
    // With the memory cache off, a fromCache result can only mean the disk.
    loader->setMemoryLimit(0);
    loader->setDiskLimit(limit);
    auto loadAndWait = [&](const std::string& address) {
        LoadOutcome outcome;
        loader->load(address, outcome.recorder());
        EXPECT_TRUE(waitUntil("the load's outcome", [&] { return outcome.calls > 0; }));
        EXPECT_TRUE(outcome.image);
        loader->finishStores();
        return outcome.fromCache;
    };
    auto bytesOnDisk = [&] {
        std::uint64_t total = 0;
        for (const auto& file : filesOnDisk())
            total += std::filesystem::file_size(file);
        return total;
    };

    for (int i : {0, 1, 2})
        EXPECT_FALSE(loadAndWait(url(i)));
    // Loading 0 again makes it the most recent, so adding 3 evicts 1, the least recently used; 1
    // then comes from the network again.
    EXPECT_TRUE(loadAndWait(url(0)));
    EXPECT_FALSE(loadAndWait(url(3)));
    EXPECT_LE(bytesOnDisk(), limit);
    EXPECT_TRUE(loadAndWait(url(0)));
    EXPECT_FALSE(loadAndWait(url(1)));

    // Thirty more pictures still leave only the last three on disk.
    for (int i = 10; i < 40; ++i)
        loadAndWait(url(i));
    EXPECT_LE(bytesOnDisk(), limit);
    EXPECT_EQ(filesOnDisk().size(), 3u);
    EXPECT_TRUE(loadAndWait(url(39)));

    // A smaller limit, and a new loader reading the same folder, keep the most recent.
    auto reopened = RemoteImageLoader::create(cacheFolder());
    // Setting a limit of one picture on a new loader trims the folder at once and keeps 39, the
    // most recent.
    reopened->setDiskLimit(picture.size());
    EXPECT_EQ(filesOnDisk().size(), 1u);
    // loadAndWait captures loader by reference, so from here it uses the reopened loader.
    loader = reopened;
    EXPECT_TRUE(loadAndWait(url(39)));
}

TEST_F(ImageLoadingTest, DamagedCacheFileIsDeletedAndDownloadedAgain) {
    std::string url = "http://images.example.com/damaged.png";
    std::string picture = png(3, 3, 0xabcdefff);
    serve(url, picture);
    LoadOutcome first;
    auto firstLoader = RemoteImageLoader::create(cacheFolder());
    firstLoader->load(url, first.recorder());
    ASSERT_TRUE(waitUntil("the first load", [&] { return first.calls > 0; }));
    firstLoader->finishStores();
    auto files = filesOnDisk();
    ASSERT_EQ(files.size(), 1u);
    // Half of the picture's bytes replace the stored file, so it no longer decodes.
    ASSERT_TRUE(core::writeFileAtomically(files[0], picture.substr(0, picture.size() / 2)));

    auto loader = RemoteImageLoader::create(cacheFolder());
    LoadOutcome again;
    loader->load(url, again.recorder());
    ASSERT_TRUE(waitUntil("the load again", [&] { return again.calls > 0; }));
    ASSERT_TRUE(again.image);
    // The damaged file is not used: the picture comes from the network again, with a second
    // request.
    EXPECT_FALSE(again.fromCache);
    EXPECT_EQ(again.image->pixelAt(1, 1), 0xabcdefffu);
    EXPECT_EQ(requestsFor(url), 2u);
    loader->finishStores();
    // After the store finishes, the same file name holds the whole picture again.
    EXPECT_EQ(core::readWholeFile(files[0]), picture);
}

} // namespace

} // namespace services_tests
