/*
 * Serves image loads by URL from three places in turn. The memory cache is checked at once. The
 * disk cache is read on the m_worker queue. Failing that, an HTTP download is decoded on the same
 * queue. Every result comes back to the main loop, where finish() hands it to each token waiting
 * on the URL. m_waiters maps tokens to completions and m_jobs maps each URL to its one job in
 * flight, whose id lets late posts for a cancelled or replaced job be ignored. Decoded downloads
 * are then queued for an idle-priority disk store bounded by m_storeBacklog, and failures feed a
 * per-URL back-off.
 */
#include "platform/services/images/RemoteImageLoader.h"

#include "platform/core/Directories.h"
#include "platform/core/FrameTurn.h"
#include "platform/core/MainLoop.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace services {

namespace {

// Set once the shared loader exists, so endWork() never builds one just to stop it.
bool sharedLoaderMade = false;

} // namespace

RemoteImageLoader& RemoteImageLoader::shared() {
    // Made whole before the static is registered: the main loop its workers post to, and the libraries its
    // disk cache sets up, register their clean-up at exit first, so this loader and its workers go before
    // them.
    static auto loader = [] {
        core::MainLoop::main();
        auto made = create(core::Directories::cache() / "images");
        sharedLoaderMade = true;
        return made;
    }();
    return *loader;
}

void RemoteImageLoader::endWork() {
    if (sharedLoaderMade)
        shared().stopWork();
}

void RemoteImageLoader::stopWork() {
    m_worker.stop();
    m_storer.stop();
    // Reset by hand, since stores dropped from the stopped queue will never subtract their sizes.
    m_storeBacklog = 0;
    for (auto& [url, job] : m_jobs) {
        if (job.request)
            job.request->clearDelegatesAndCancel();
    }
    m_jobs.clear();
    m_waiters.clear();
}

std::shared_ptr<RemoteImageLoader> RemoteImageLoader::create(std::filesystem::path cacheFolder) {
    // Built with new because the constructor is private; shared ownership is needed for
    // weak_from_this() in the queued tasks.
    return std::shared_ptr<RemoteImageLoader>(new RemoteImageLoader(std::move(cacheFolder)));
}

RemoteImageLoader::RemoteImageLoader(std::filesystem::path cacheFolder)
    : m_disk(std::make_shared<ImageDiskCache>(std::move(cacheFolder), defaultDiskLimit)) {}

void RemoteImageLoader::setCacheFolder(std::filesystem::path folder) {
    // A new cache object rather than a changed one: jobs keep the pointer they captured, so
    // running loads keep the old folder.
    m_disk = std::make_shared<ImageDiskCache>(std::move(folder), m_diskLimit);
}

void RemoteImageLoader::setDiskLimit(std::uint64_t bytes) {
    m_diskLimit = bytes;
    m_disk->setSizeLimit(bytes);
}

bool RemoteImageLoader::isFetchable(const std::string& url) {
    auto startsWith = [&url](std::string_view prefix) {
        return url.size() > prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), url.begin(),
                          [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    return startsWith("http://") || startsWith("https://");
}

RemoteImageLoader::Token RemoteImageLoader::load(const std::string& url, Completion completion) {
    // Tokens start at 1, so 0 never names a load.
    Token token = ++m_lastToken;
    m_waiters[token] = {url, std::move(completion)};
    // Even a memory hit is posted, so the caller holds its token before the completion runs.
    if (auto image = m_memory.find(url)) {
        deliverLater(token, std::move(image), true);
        return token;
    }
    if (!isFetchable(url) || isBackingOff(url)) {
        deliverLater(token, nullptr, false);
        return token;
    }
    auto running = m_jobs.find(url);
    if (running != m_jobs.end()) {
        running->second.waiters.push_back(token);
        return token;
    }
    Job& job = m_jobs[url];
    job.id = ++m_lastJobId;
    job.waiters.push_back(token);
    job.disk = m_disk;
    lookOnDisk(url, job);
    return token;
}

void RemoteImageLoader::cancel(Token token) {
    auto waiter = m_waiters.find(token);
    if (waiter == m_waiters.end())
        return;
    std::string url = std::move(waiter->second.url);
    m_waiters.erase(waiter);
    auto job = m_jobs.find(url);
    if (job == m_jobs.end())
        return;
    std::erase(job->second.waiters, token);
    if (!job->second.waiters.empty())
        return;
    if (job->second.request)
        job->second.request->clearDelegatesAndCancel();
    // Erasing the job makes later posts for its id find nothing; a new job for the URL gets a new
    // id.
    m_jobs.erase(job);
}

void RemoteImageLoader::lookOnDisk(const std::string& url, const Job& job) {
    m_worker.add([weakSelf = weak_from_this(), url, jobId = job.id, disk = job.disk] {
        core::FrameTurn::Patient patient;
        ImagePtr image;
        if (auto stored = disk->readImage(url); !stored.isEmpty())
            image = std::make_shared<const gfx::Image>(std::move(stored));
        core::MainLoop::main().post([weakSelf, url, jobId, image] {
            auto self = weakSelf.lock();
            if (!self)
                return;
            if (image)
                self->finish(url, jobId, image, true);
            else
                self->download(url, jobId);
        });
    });
}

void RemoteImageLoader::download(const std::string& url, std::uint64_t jobId) {
    auto job = m_jobs.find(url);
    // The job may have been cancelled, or cancelled and started again under a new id, while the
    // disk was read.
    if (job == m_jobs.end() || job->second.id != jobId)
        return;
    auto request = net::HttpRequest::create(url);
    if (!m_userAgent.empty())
        request->addHeader("User-Agent", m_userAgent);
    request->setDelegate(weak_from_this());
    job->second.request = request;
    request->startAsynchronous();
}

RemoteImageLoader::Job* RemoteImageLoader::findJob(const net::HttpRequestPtr& request, std::string& url) {
    for (auto& [jobURL, job] : m_jobs) {
        if (job.request == request) {
            url = jobURL;
            return &job;
        }
    }
    return nullptr;
}

void RemoteImageLoader::requestFinished(const net::HttpRequestPtr& request) {
    std::string url;
    Job* job = findJob(request, url);
    if (!job)
        return;
    job->request = nullptr;
    int status = request->statusCode();
    // A status outside 200–299, such as 304 or 404, or an empty body, counts as a failure and
    // starts the back-off.
    if (status < 200 || status > 299 || request->responseData().empty()) {
        finish(url, job->id, nullptr, false);
        return;
    }
    decodeDownload(url, *job, request->responseData());
}

void RemoteImageLoader::requestFailed(const net::HttpRequestPtr& request) {
    std::string url;
    if (Job* job = findJob(request, url))
        finish(url, job->id, nullptr, false);
}

void RemoteImageLoader::decodeDownload(const std::string& url, const Job& job, std::string bytes) {
    m_worker.add([this, weakSelf = weak_from_this(), url, jobId = job.id, disk = job.disk,
                  bytes = std::move(bytes)]() mutable {
        core::FrameTurn::Patient patient;
        ImagePtr image;
        auto decoded = gfx::Image::decode(bytes);
        if (!decoded.isEmpty()) {
            image = std::make_shared<const gfx::Image>(std::move(decoded));
            // Queued before the picture is posted: once its completion has run, finishStores() finds it.
            storeLater(std::move(disk), url, std::move(bytes), image);
        }
        core::MainLoop::main().post([weakSelf, url, jobId, image] {
            if (auto self = weakSelf.lock())
                self->finish(url, jobId, image, false);
        });
    });
}

void RemoteImageLoader::storeLater(std::shared_ptr<ImageDiskCache> disk, std::string url, std::string bytes,
                                   ImagePtr image) {
    // Counts both the downloaded bytes and the decoded picture, so 200 KB that decodes to 4 MB
    // adds about 4.2 MB.
    std::uint64_t size = bytes.size() + image->byteCount();
    // The size is reserved first and given back if over the limit, so two workers cannot both slip
    // under it; with 15 MB waiting, a 2 MB picture is not stored.
    if (m_storeBacklog.fetch_add(size) + size > storeBacklogLimit) {
        m_storeBacklog -= size;
        return;
    }
    m_storer.add([this, disk = std::move(disk), url = std::move(url), bytes = std::move(bytes),
                  image = std::move(image), size] {
        disk->store(url, bytes, *image);
        m_storeBacklog -= size;
    });
}

void RemoteImageLoader::finishStores() {
    m_storer.finishHere();
}

void RemoteImageLoader::finish(const std::string& url, std::uint64_t jobId, ImagePtr image, bool fromCache) {
    auto found = m_jobs.find(url);
    if (found == m_jobs.end() || found->second.id != jobId)
        return;
    // Moved out and erased before any completion runs, so a completion that loads the same URL
    // starts a new job instead of joining this finished one.
    Job job = std::move(found->second);
    m_jobs.erase(found);
    noteOutcome(url, image != nullptr);
    if (image)
        m_memory.insert(url, image);
    for (Token token : job.waiters)
        deliver(token, image, fromCache);
}

bool RemoteImageLoader::isBackingOff(const std::string& url) const {
    auto failure = m_failures.find(url);
    return failure != m_failures.end() && core::MainLoop::main().uptime() < failure->second.retryAt;
}

void RemoteImageLoader::noteOutcome(const std::string& url, bool loaded) {
    if (loaded) {
        m_failures.erase(url);
        return;
    }
    auto& failure = m_failures[url];
    // The n-th failure in a row, counting from 0, waits 5·2^n seconds, capped at 300: 5, 10, 20,
    // 40, 80, 160, then 300; the counter stops at 16.
    double backOff = std::min(firstBackOff * std::exp2(failure.inARow), longestBackOff);
    failure.inARow = std::min(failure.inARow + 1, 16);
    failure.retryAt = core::MainLoop::main().uptime() + backOff;
}

void RemoteImageLoader::deliverLater(Token token, ImagePtr image, bool fromCache) {
    core::MainLoop::main().post([weakSelf = weak_from_this(), token, image = std::move(image), fromCache] {
        if (auto self = weakSelf.lock())
            self->deliver(token, image, fromCache);
    });
}

void RemoteImageLoader::deliver(Token token, const ImagePtr& image, bool fromCache) {
    auto waiter = m_waiters.find(token);
    if (waiter == m_waiters.end())
        return;
    // Taken out of the table before it is called, so a completion that cancels or starts loads
    // sees its own token already gone.
    Completion completion = std::move(waiter->second.completion);
    m_waiters.erase(waiter);
    if (completion)
        completion(image, fromCache);
}

} // namespace services
