#include "core/sound_manager.h"
#include "core/utils.h"
#include "platform/system/application.h"

void Utils::OnStart() {
    application::KeepScreenAwake(true);
}

void Utils::ShowTip(std::string tip, float delay) {
    Instance()->Start(ShowTipDelay(std::move(tip), delay, kBlack));
}

void Utils::ShowTip(std::string tip, Color color) {
    Instance()->Start(ShowTipDelay(std::move(tip), 0, color));
}

Routine Utils::ShowTipDelay(std::string tip, float delay, Color) {
    if (delay > 0) co_await Seconds(delay);
    SoundManager::Instance()->PlaySound("tip");
    TipShown().Emit(tip);
}

Signal<const std::string&>& Utils::TipShown() {
    static Signal<const std::string&> signal;
    return signal;
}
