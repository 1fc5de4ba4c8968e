/*
 * Builds and applies the hero, bag page and dock records, and holds what all five records share:
 * the conversion of times, the fields that name the account and the test whether a download can be
 * asked for. A page of slots is spread over several "item" fields, and a slot's number follows
 * from the page, the field and the part's place in it. Each Apply method refuses an unknown index,
 * parses the reply, checks all the fields it will use, and only then writes to the store.
 */
#include <fmt/core.h>

#include <algorithm>
#include <optional>
#include <string>

#include "core/data_control.h"
#include "items/storage/store_slots.h"
#include "online/records/cloud_records.h"
#include "online/records/record_reply.h"
#include "platform/base/strings.h"

namespace {

using D = DataControl;

// 32 / 4 = 8 fields, "item0" to "item7".
constexpr int kFieldsPerPage = CloudRecords::kSlotsPerPage / CloudRecords::kSlotsPerField;
constexpr int kHeroEquipmentPositions = 6;

std::string ItemField(int k) {
    return "item" + std::to_string(k);
}

// The hero record's texts, in the order sent. The two sets of equipment and souls are named by their suffix.
struct HeroText {
    const char* name;
    const char* suffix;
    enum { Level, Equipment, Soul, State } kind;
};
constexpr HeroText kHeroTexts[] = {
    {"level", "", HeroText::Level}, {"equip", "", HeroText::Equipment}, {"equip1", "1", HeroText::Equipment},
    {"mohun", "", HeroText::Soul},  {"mohun1", "1", HeroText::Soul},    {"herostate", "", HeroText::State},
};

std::string HeroTextOf(int hero, const HeroText& text) {
    switch (text.kind) {
        case HeroText::Level:
            return D::GetHeroLevelStr(hero);
        case HeroText::Equipment:
            return D::GetHeroEquipStr(hero, text.suffix);
        case HeroText::Soul:
            return D::GetHeroMoHunStr(hero, text.suffix);
        case HeroText::State:
            return D::GetHeroStateStr(hero);
    }
    return {};
}

void SetHeroText(int hero, const HeroText& text, std::string_view value) {
    switch (text.kind) {
        case HeroText::Level:
            return D::SetHeroLevelStr(hero, value);
        case HeroText::Equipment:
            return D::SetHeroEquipStr(hero, value, text.suffix);
        case HeroText::Soul:
            return D::SetHeroMoHunStr(hero, value, text.suffix);
        case HeroText::State:
            return D::SetHeroStateStr(hero, value);
    }
}

// Worn pieces and souls must be items; more pieces than places would be written past the last place.
bool HeroTextSound(const HeroText& text, std::string_view value) {
    // A soul text is checked whole, as one item, while equipment is split into its places first.
    if (text.kind == HeroText::Soul) return IsItemText(value);
    // Level and state texts have no check of their content; ApplyHero asks only that they are
    // strings.
    if (text.kind != HeroText::Equipment) return true;
    // An empty part is a place with nothing worn, and it passes as an item text.
    const auto pieces = Split(value, '|');
    return std::ssize(pieces) <= kHeroEquipmentPositions && std::ranges::all_of(pieces, IsItemText);
}

// The slots of one "item" field from its first on, each a stored item's text or empty: four, and a longer text goes on
// into the slots that follow, as far as `room` slots are left in the bag or the dock; a part past its end has no slot.
std::optional<std::vector<std::string>> SlotTexts(const RecordReply& reply, int k, bool souls, int room) {
    const std::string text = reply.Text(ItemField(k));
    // Chosen for each field by itself: a soul field without kSoulPageSeparator is split at the
    // bar, as in the other bags.
    const char separator = souls && text.find(kSoulPageSeparator) != text.npos ? kSoulPageSeparator : '|';
    auto parts = Split(text, separator);
    if (std::ssize(parts) > room) return std::nullopt;
    for (std::string& part : parts) {
        // The backslashes must go before the check, because an item whose quotes are still escaped
        // does not parse as JSON.
        part = RemoveBackslashes(part);
        if (!IsItemText(part)) return std::nullopt;
    }
    return parts;
}

// Reads every field of a page before one slot is written. `room` is how many slots the bag has from the page's first.
std::optional<std::vector<std::vector<std::string>>> PageTexts(const RecordReply& reply, bool souls, int room,
                                                               std::string& error, std::string_view record) {
    std::vector<std::vector<std::string>> fields(kFieldsPerPage);
    for (int k = 0; k < kFieldsPerPage; ++k) {
        // An absent field leaves its vector empty, so nothing is written for it and its slots keep
        // what they hold.
        if (!reply.Has(ItemField(k))) continue;
        // Slots left from this field's first to the end of the bag. On the last page room is 32,
        // so "item7" has 32 - 28 = 4, just its own.
        const int left = room - k * CloudRecords::kSlotsPerField;
        const auto slots = reply.IsText(ItemField(k)) ? SlotTexts(reply, k, souls, left) : std::nullopt;
        if (!slots) {
            error = fmt::format("the {}'s {} is damaged", record, ItemField(k));
            return std::nullopt;
        }
        fields[k] = *slots;
    }
    return fields;
}

// Null means refused, with the reason already in refusal, so a caller can return that as it
// stands. A well-formed reply whose code is not 0 is dropped too, before a field of it is read.
std::optional<RecordReply> ReadItemReply(std::string_view reply_text, std::string_view record, CloudApplied& refusal) {
    auto reply = RecordReply::Read(reply_text, true);
    if (!reply) {
        refusal.error = fmt::format("the {} is no JSON object", record);
    } else if (!reply->Succeeded()) {
        refusal.error = fmt::format("the {}'s code is not 0", record);
        reply.reset();
    }
    return reply;
}

std::string BagPage(eCloudBag bag, int from) {
    switch (bag) {
        case eCloudBag::Equipment:
            return D::GetEquipBagPageStr(from, CloudRecords::kSlotsPerField);
        case eCloudBag::Material:
            return D::GetItemBagPageStr(from, CloudRecords::kSlotsPerField);
        case eCloudBag::Soul:
            return D::GetMoHunBagPageStr(from, CloudRecords::kSlotsPerField);
    }
    return {};
}

void SetBagSlot(eCloudBag bag, int slot, std::string_view text) {
    switch (bag) {
        case eCloudBag::Equipment:
            return D::SetEquipBagItem(slot, text);
        case eCloudBag::Material:
            return D::SetItemBagItem(slot, text);
        case eCloudBag::Soul:
            return D::SetMoHunBagItem(slot, text);
    }
}

// The bound comes from the store's own list of heroes, not from a constant here.
bool IsHero(int hero) {
    return hero >= 0 && hero < std::ssize(D::Instance()->_heros);
}

}  // namespace

// Times at or after the epoch give plain differences: kSaveEpoch + 100 gives 100. A stored 0 gives
// 0 when clamped; unclamped, the low 32 bits of its negative distance come out as 711072179.
int32_t CloudRecords::ToEpochSeconds(int64_t trusted_seconds, bool clamp) {
    // In unsigned arithmetic, so that even a damaged stored time cannot overflow.
    if (clamp && trusted_seconds < kSaveEpoch) return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(trusted_seconds) - uint64_t{kSaveEpoch}));
}

// The bags hold 6 × 32 = 192 soul slots and 8 × 32 = 256 of each other kind. ApplyBagPage takes
// from here both the highest page and how far a long field can run on.
int CloudRecords::PageCount(eCloudBag bag) {
    return bag == eCloudBag::Soul ? 6 : 8;
}

CloudForm CloudRecords::HeroFields(int hero) {
    CloudForm form;
    for (const HeroText& text : kHeroTexts) {
        form.emplace_back(text.name, HeroTextOf(hero, text));
        // Follows the level directly, so the form runs level, equipsindex, equip and so on. It is
        // a number, and therefore has no row among the texts.
        if (text.kind == HeroText::Level) form.emplace_back("equipsindex", std::to_string(D::GetHeroEquipIndex(hero)));
    }
    return form;
}

CloudApplied CloudRecords::ApplyHero(int hero, std::string_view reply_text) {
    CloudApplied result;
    if (!IsHero(hero)) return {.error = fmt::format("there is no hero {}", hero)};
    const auto reply = ReadItemReply(reply_text, "hero record", result);
    if (!reply) return result;
    if (!reply->IsNumber("equipsindex")) return {.error = "the hero record's equipsindex is damaged"};
    for (const HeroText& text : kHeroTexts) {
        // Checked in the same unescaped form in which it is written below, so what passed is
        // exactly what the store gets.
        if (!reply->IsText(text.name) || (reply->Has(text.name) && !HeroTextSound(text, reply->Unescaped(text.name)))) {
            return {.error = fmt::format("the hero record's {} is damaged", text.name)};
        }
    }
    for (const HeroText& text : kHeroTexts) {
        if (reply->Has(text.name)) SetHeroText(hero, text, reply->Unescaped(text.name));
        if (text.kind == HeroText::Level && reply->Has("equipsindex")) {
            D::SetHeroEquipIndex(hero, reply->Number("equipsindex"));
        }
    }
    return {.ok = true};
}

CloudForm CloudRecords::BagPageFields(eCloudBag bag, int page) {
    CloudForm form;
    for (int k = 0; k < kFieldsPerPage; ++k) {
        // Page 2, field 3 starts at slot 2 × 32 + 3 × 4 = 76 and covers 76 to 79.
        form.emplace_back(ItemField(k), BagPage(bag, page * kSlotsPerPage + k * kSlotsPerField));
    }
    return form;
}

CloudApplied CloudRecords::ApplyBagPage(eCloudBag bag, int page, std::string_view reply_text) {
    CloudApplied result;
    // The bag is tested first, because PageCount answers 8 for a value that is no bag.
    if (!IsMember(bag) || page < 0 || page >= PageCount(bag))
        return {.error = fmt::format("there is no page {}", page)};
    const auto reply = ReadItemReply(reply_text, "bag page", result);
    if (!reply) return result;
    // Counts from the page's first slot to the end of the bag: page 6 of 8 has (8 - 6) × 32 = 64.
    const int room = (PageCount(bag) - page) * kSlotsPerPage;
    const auto fields = PageTexts(*reply, bag == eCloudBag::Soul, room, result.error, "bag page");
    if (!fields) return result;
    // In the fields' order, so that a field's own parts stand over what the field before spilled into its slots.
    for (int k = 0; k < kFieldsPerPage; ++k) {
        // If "item0" of page 0 has six parts, they fill slots 0 to 5, and the parts of "item1"
        // then replace those in 4 and 5.
        for (int j = 0; j < std::ssize((*fields)[k]); ++j) {
            SetBagSlot(bag, page * kSlotsPerPage + k * kSlotsPerField + j, (*fields)[k][j]);
        }
    }
    return {.ok = true};
}

CloudForm CloudRecords::DockFields(int dock) {
    CloudForm form{{"unlocklv", std::to_string(D::GetDockUnlockLv(dock))}};
    for (int k = 0; k < kFieldsPerPage; ++k) {
        form.emplace_back(ItemField(k), D::GetDockPageStr(dock, k * kSlotsPerField, kSlotsPerField));
    }
    return form;
}

CloudApplied CloudRecords::ApplyDock(int dock, std::string_view reply_text) {
    CloudApplied result;
    if (dock < 0 || dock >= kDockCount) return {.error = fmt::format("there is no dock {}", dock)};
    const auto reply = ReadItemReply(reply_text, "dock", result);
    if (!reply) return result;
    if (!reply->IsNumber("unlocklv")) return {.error = "the dock's unlocklv is damaged"};
    // The soul dock's pages are always parted by carets, and the others' never.
    std::vector<std::vector<std::string>> fields(kFieldsPerPage);
    for (int k = 0; k < kFieldsPerPage; ++k) {
        if (!reply->Has(ItemField(k))) continue;
        const std::string text = reply->Text(ItemField(k));
        auto parts = Split(text, dock == kSoulDock ? kSoulPageSeparator : '|');
        // A dock has one page only, so a long field can run on no further than slot 31: "item0"
        // takes up to 32 parts, "item7" up to 4.
        bool sound = reply->IsText(ItemField(k)) && std::ssize(parts) <= kSlotsPerPage - k * kSlotsPerField;
        // Cleans and checks in one step. After the first bad part the rest stay as they came,
        // which does not matter, as the whole reply is refused.
        for (std::string& part : parts) sound = sound && IsItemText(part = RemoveBackslashes(part));
        if (!sound) return {.error = fmt::format("the dock's {} is damaged", ItemField(k))};
        fields[k] = std::move(parts);
    }
    // The unlock level waits until all the item fields have passed, so that a refused reply does
    // not change it either.
    if (reply->Has("unlocklv")) D::SetDockUnlockLv(dock, reply->Number("unlocklv"));
    for (int k = 0; k < kFieldsPerPage; ++k) {
        for (int j = 0; j < std::ssize(fields[k]); ++j) D::SetDockItem(dock, k * kSlotsPerField + j, fields[k][j]);
    }
    return {.ok = true};
}

CloudForm CloudRecords::Identity(eCloudPiece piece, bool upload, int index, eCloudBag bag) {
    const std::string email = D::GetEmail(), password = D::GetPassword();
    const bool account = !email.empty() && !password.empty();
    const std::string number = std::to_string(index);
    switch (piece) {
        case eCloudPiece::UserInfo: {
            CloudForm form{{"uuid", D::GetUUID()}};
            // An upload leaves both fields out unless both are filled; a download sends them even
            // when one is empty.
            if (!upload || account) form.insert(form.end(), {{"email", email}, {"password", password}});
            return form;
        }
        case eCloudPiece::DayInfo: {
            CloudForm form{{"uid", std::to_string(D::GetUID())}};
            if (!upload || account) form.insert(form.end(), {{"email", email}, {"password", password}});
            return form;
        }
        case eCloudPiece::Hero:
        case eCloudPiece::BagPage:
        case eCloudPiece::Dock:
            break;
    }
    const char* index_name = piece == eCloudPiece::Hero ? "heroindex" : piece == eCloudPiece::Dock ? "dockid" : "pid";
    // Uploads of heroes, pages and docks name the user by uid, downloads by uuid; e-mail and
    // password go along in either case, even when empty.
    CloudForm form{{upload ? "uid" : "uuid", upload ? std::to_string(D::GetUID()) : D::GetUUID()},
                   {"email", email},
                   {"password", password},
                   {index_name, number}};
    if (!upload && piece == eCloudPiece::BagPage) form.emplace_back("bagtype", std::to_string(ToInt(bag)));
    return form;
}

bool CloudRecords::CanDownload(eCloudPiece piece) {
    // One of the two is enough to ask; only when both are empty is the download ruled out.
    const bool no_account = D::GetEmail().empty() && D::GetPassword().empty();
    switch (piece) {
        case eCloudPiece::UserInfo:
            return !no_account;
        case eCloudPiece::DayInfo:
            // Identity names the day record by the user id, even for a download, while the other
            // downloads go by uuid.
            return D::GetUID() != 0 && !no_account;
        default:
            return !no_account;
    }
}
