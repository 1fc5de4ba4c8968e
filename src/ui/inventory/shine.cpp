/*
 * Shows the glow for 0.3 s, then fades it and hides it once invisible.
 */
#include "ui/inventory/shine.h"

#include "platform/tween/tween.h"

Routine ShowShineAsyc(Ref<Object> shine) {
    shine->SetActive(true);
    shine->alpha = 1;
    co_await Seconds(0.3f);
    tween::FadeTo(*shine, 0, 0.3f);
    co_await Seconds(0.6f);
    shine->SetActive(false);
}
