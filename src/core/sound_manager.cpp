#include "core/sound_manager.h"

#include "core/data_control.h"

void SoundManager::PlaySound(const std::string& sound_name, float) {
    SoundAsked().Emit(sound_name);
}

Signal<const std::string&>& SoundManager::SoundAsked() {
    static Signal<const std::string&> signal;
    return signal;
}

void SoundManager::OnFixedStep() {
    if (_start_delay > 0) _start_delay -= timing::RealDelta();
}
