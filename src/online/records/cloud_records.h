#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/named_enum.h"

// The five records in which the save travels to the game server and back: what each upload form holds, and how each
// download reply is written into the store. Only the store is read and written here; sending is the request frame's.
//
// A reply is refused whole: when anything in it is damaged, nothing at all is written, and the answer says why.

// The form's fields, in the order in which they are sent.
using CloudForm = std::vector<std::pair<std::string, std::string>>;

NAMED_ENUM(eCloudPiece, UserInfo = 0, DayInfo = 1, Hero = 2, BagPage = 3, Dock = 4);
// The number is the "bagtype" of a page's download.
NAMED_ENUM(eCloudBag, Equipment = 0, Material = 1, Soul = 2);

struct CloudApplied {
    bool ok = false;
    std::string error;  // why it was refused: names a field, never its value

    explicit operator bool() const { return ok; }
};

class CloudRecords {
public:
    // 2020-01-01 01:01:01, as seconds since 0001-01-01: times travel as seconds after it.
    static constexpr int64_t kSaveEpoch = 63'713'437'261;
    // The low 32 bits of the difference; `clamp` sends a time before the epoch as 0.
    static int32_t ToEpochSeconds(int64_t trusted_seconds, bool clamp);
    static int64_t FromEpochSeconds(int32_t seconds) { return kSaveEpoch + seconds; }

    static constexpr int kSlotsPerPage = 32;
    static constexpr int kSlotsPerField = 4;
    static constexpr int kDockCount = 4;
    static constexpr int kSoulDock = 3;
    static int PageCount(eCloudBag bag);

    // The fields that name the account, which stand first in every form. No download is to be asked for while both
    // e-mail and password are empty; that of the day record neither while the user id is 0.
    // `index` is the hero, page or dock; `bag` counts for a page only.
    static CloudForm Identity(eCloudPiece piece, bool upload, int index = 0, eCloudBag bag = eCloudBag::Equipment);
    static bool CanDownload(eCloudPiece piece);

    // What follows the identity in each upload. "platform" is sent only when given.
    static CloudForm UserInfoFields(int save_type, std::optional<int> platform);
    static CloudForm DayInfoFields();
    static CloudForm HeroFields(int hero);
    static CloudForm BagPageFields(eCloudBag bag, int page);
    static CloudForm DockFields(int dock);

    // Each takes a download's reply text as it came, and writes it into the store only when its "code" is 0 and the
    // whole of it is sound. The user record does not clear the store first: that is the download's step.
    static CloudApplied ApplyUserInfo(std::string_view reply);
    static CloudApplied ApplyDayInfo(std::string_view reply);
    static CloudApplied ApplyHero(int hero, std::string_view reply);
    static CloudApplied ApplyBagPage(eCloudBag bag, int page, std::string_view reply);
    static CloudApplied ApplyDock(int dock, std::string_view reply);

    // The rules for minors check an ID number that a download has brought.
    static inline std::function<void(const std::string&)> _check_sfz = [](const std::string&) {};
};
