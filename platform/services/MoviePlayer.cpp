#include "platform/services/MoviePlayer.h"

#include "platform/core/MainLoop.h"
#include "platform/core/NotificationCenter.h"

namespace services {

MoviePlayer::MoviePlayer(std::filesystem::path file)
    : m_file(std::move(file)), m_view(std::make_shared<ui::View>()) {}

MoviePlayer::~MoviePlayer() = default;

void MoviePlayer::prepareToPlay() {}

void MoviePlayer::play() {
    m_playing = true;
    core::MainLoop::main().post([weak = weak_from_this()] {
        auto player = std::static_pointer_cast<MoviePlayer>(weak.lock());
        if (player && player->m_playing) {
            player->m_playing = false;
            core::NotificationCenter::defaultCenter().post(std::string(playbackDidFinishNotification),
                                                           player);
        }
    });
}

void MoviePlayer::stop() {
    m_playing = false;
}

} // namespace services
