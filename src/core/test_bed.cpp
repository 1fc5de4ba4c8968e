/*
 * Applies the time scale at start, resets the developer switches and logs a test date.
 */
#include "core/test_bed.h"

#include "platform/base/date_time.h"
#include "platform/base/log.h"

void TestBed::OnStart() {
    RefreshTimeScale();
}

void TestBed::RefreshTimeScale() {
    timing::SetScale(_time_scale);
}

void TestBed::ResetToOrigin() {
    // Assigning through the base replaces that part of the object alone, with its members'
    // defaults.
    static_cast<DeveloperSwitches&>(*this) = {};
}

void TestBed::GetConversedTime() const {
    const DateTime time = DateTime::FromSeconds(DateTime{2020, 1, 1, 1, 1, 1}.ToSeconds() + _test_see_time);
    LogDebug("{}年{}月{}日  {}:{:02}:{:02}", time.year, time.month, time.day, time.hour, time.minute, time.second);
}
