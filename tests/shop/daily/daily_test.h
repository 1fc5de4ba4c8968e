#pragma once

#include <string>

#include "core/offline_manager.h"
#include "items/materials/equip_mat_item.h"
#include "items/storage/material_bag.h"
#include "platform/base/date_time.h"
#include "platform/store/store.h"
#include "support/game_test.h"
#include "support/ground.h"
#include "world/drops/map_drop_item.h"

// The daily systems on the real store, with the trusted clock stepped by hand: each `Trust` is a time that the
// clock accepts, running the daily hooks as a time server's answer would.
class DailyTest : public GameTest {
protected:
    static int64_t Seconds(const std::string& time) { return Utils::GetTimeFromString(time).ToSeconds(); }

    void Trust(const std::string& time) {
        OfflineManager::Instance()->SetCurTime(time);
        RunFor(0.1f);
        ASSERT_TRUE(OfflineManager::Instance()->ServerValid());
    }

    static int64_t ReadLong(std::string_view key) { return store::Get<int64_t>(key); }
    static int ReadInt(std::string_view key) { return store::Get<int>(key); }

    static MaterialBag& bag() { return *MaterialBag::Instance(); }

    // Every cell of the material bag taken, by stacks of forging materials of many grades. The bag refuses before it
    // merges, so nothing more goes in.
    static void FillBag() {
        for (int star = 0; !bag().IsFull(); ++star) {
            for (int type = 0; type < 10 && !bag().IsFull(); ++type)
                bag().AddItem(EquipMatItem::GenerateEquipMatByType(static_cast<eEquipMatItemType>(type), 1, star),
                              false);
        }
    }
};
