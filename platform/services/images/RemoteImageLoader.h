#pragma once

#include "platform/core/BackgroundQueue.h"
#include "platform/graphics/Image.h"
#include "platform/net/HttpRequest.h"
#include "platform/services/images/ImageDiskCache.h"
#include "platform/services/images/ImageMemoryCache.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace services {

// Loads images by http or https URL: from a memory cache, a disk cache, or the network. Loads of one URL
// that overlap share one download. A URL that gave no image is not asked for again until its back-off has
// passed (it doubles with each failure in a row); loads meanwhile give nothing. Reading and decoding run on a
// worker thread; completions always run later on the main loop, never inside load(). A downloaded picture
// is shown first and stored on disk afterwards, on a thread that runs only while its processor has nothing
// else to do, so that storing never takes a processor from drawing. Used from the main thread.
class RemoteImageLoader final : public net::HttpRequestDelegate,
                                public std::enable_shared_from_this<RemoteImageLoader> {
public:
    using ImagePtr = std::shared_ptr<const gfx::Image>;
    // The image, or null when it could not be loaded; fromCache tells whether it came from a cache.
    using Completion = std::function<void(ImagePtr image, bool fromCache)>;
    // Names one load; 0 names none.
    using Token = std::uint64_t;

    // Decoded pictures kept off screen: the headless tour peaks 6 MB higher at 12 MB than at 6, and 2 MB
    // lower at 4 (on the store map, whose tiles pass through this cache).
    static constexpr std::uint64_t defaultMemoryLimit = std::uint64_t{4} << 20;
    static constexpr std::uint64_t defaultDiskLimit = std::uint64_t{64} << 20;
    // Pictures waiting to be stored hold at most this many bytes (downloaded and decoded); pictures beyond
    // it are not stored.
    static constexpr std::uint64_t storeBacklogLimit = std::uint64_t{16} << 20;
    // Seconds before a URL that gave no image is asked for again, after the first failure and at most.
    static constexpr double firstBackOff = 5;
    static constexpr double longestBackOff = 300;

    // The process-wide loader, caching in core::Directories::cache()/"images" until told otherwise.
    static RemoteImageLoader& shared();
    static std::shared_ptr<RemoteImageLoader> create(std::filesystem::path cacheFolder);
    // Stops the shared loader's workers before the process ends, so that no decoding or disk-cache work
    // outlives main: loads in flight end without a word, and pictures not yet being stored are not stored.
    // A later load starts fresh workers.
    static void endWork();
    ~RemoteImageLoader() override = default;

    const std::filesystem::path& cacheFolder() const { return m_disk->folder(); }
    // Loads already running finish with the folder they started with.
    void setCacheFolder(std::filesystem::path folder);
    void setMemoryLimit(std::uint64_t bytes) { m_memory.setSizeLimit(bytes); }
    void setDiskLimit(std::uint64_t bytes);
    // The User-Agent header of the downloads; none of its own when empty.
    void setUserAgent(std::string userAgent) { m_userAgent = std::move(userAgent); }

    Token load(const std::string& url, Completion completion);
    // The load's completion will not run. A download nobody waits for any more is stopped.
    void cancel(Token token);

    // Stores the pictures downloaded so far that are still waiting, on the calling thread: once it returns,
    // they are on disk (or known not to be).
    void finishStores();

    void requestFinished(const net::HttpRequestPtr& request) override;
    void requestFailed(const net::HttpRequestPtr& request) override;

private:
    struct Waiter {
        std::string url;
        Completion completion;
    };
    struct Job {
        std::uint64_t id{0};
        std::vector<Token> waiters;
        std::shared_ptr<ImageDiskCache> disk;
        net::HttpRequestPtr request;
    };
    struct Failure {
        int inARow{0};
        double retryAt{0};
    };

    explicit RemoteImageLoader(std::filesystem::path cacheFolder);

    static bool isFetchable(const std::string& url);
    void startJob(const std::string& url);
    void lookOnDisk(const std::string& url, const Job& job);
    void download(const std::string& url, std::uint64_t jobId);
    void decodeDownload(const std::string& url, const Job& job, std::string bytes);
    // On the worker: queues the picture's store, unless the pictures waiting are too many already.
    void storeLater(std::shared_ptr<ImageDiskCache> disk, std::string url, std::string bytes, ImagePtr image);
    Job* findJob(const net::HttpRequestPtr& request, std::string& url);
    void finish(const std::string& url, std::uint64_t jobId, ImagePtr image, bool fromCache);
    bool isBackingOff(const std::string& url) const;
    void noteOutcome(const std::string& url, bool loaded);
    void deliverLater(Token token, ImagePtr image, bool fromCache);
    void deliver(Token token, const ImagePtr& image, bool fromCache);
    void stopWork();

    std::shared_ptr<ImageDiskCache> m_disk;
    std::uint64_t m_diskLimit{defaultDiskLimit};
    ImageMemoryCache m_memory{defaultMemoryLimit};
    std::unordered_map<Token, Waiter> m_waiters;
    std::unordered_map<std::string, Job> m_jobs;
    std::unordered_map<std::string, Failure> m_failures;
    std::string m_userAgent;
    Token m_lastToken{0};
    std::uint64_t m_lastJobId{0};
    // The bytes of the pictures waiting to be stored.
    std::atomic<std::uint64_t> m_storeBacklog{0};
    core::BackgroundQueue m_storer{"image stores", core::BackgroundQueue::Priority::Idle};
    // Last, so that it stops before the rest goes away: its tasks queue stores.
    core::BackgroundQueue m_worker{"images"};
};

} // namespace services
