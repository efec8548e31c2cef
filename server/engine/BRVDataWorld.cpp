/*
 * Provides a lazily made process-wide BRVDataWorld whose HTTP engine and URL scheme are each read
 * and written under its mutex.
 */
#include "server/engine/BRVDataWorld.h"

std::shared_ptr<BRVDataWorld> BRVDataWorld::shareData() {
    static std::mutex classLock;
    static std::shared_ptr<BRVDataWorld> instance;
    std::lock_guard lock(classLock);
    if (!instance)
        instance = std::shared_ptr<BRVDataWorld>(new BRVDataWorld());
    return instance;
}

std::shared_ptr<JRTHttpEngine> BRVDataWorld::httpEngineBRV() {
    std::lock_guard lock(m_mutex);
    // Made once under the lock, so concurrent first calls share one engine.
    if (!m_httpEngine_brv) {
        m_httpEngine_brv = JRTHttpEngine::engineWithHeaderParams({{"User-Agent", userAgent}});
        m_httpEngine_brv->setM_timeInterval_timeout(15.0);
    }
    return m_httpEngine_brv;
}

std::string BRVDataWorld::urlScheme() const {
    std::lock_guard lock(m_mutex);
    return m_urlScheme;
}

void BRVDataWorld::setUrlScheme(std::string scheme) {
    std::lock_guard lock(m_mutex);
    m_urlScheme = std::move(scheme);
}
