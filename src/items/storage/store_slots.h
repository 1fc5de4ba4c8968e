#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/player_store.h"
#include "platform/text/json.h"

class EquipMatItem;
class ItemBase;
class MoHun;

// The stored text of an item. Empty for a consumable, which has a form of its own.
std::string StoredText(const ItemBase& item);
std::string StoredText(const MoHun& mohun);

// A run of numbered keys that hold one item's text each: "bag_item0", "bag_item1" and so on.
class StoreSlots : private PlayerStore {
public:
    // A run without a `count` is only reached slot by slot.
    StoreSlots(std::string stem, int count = 0, char separator = '|')
        : _stem(std::move(stem)), _count(count), _separator(separator) {}

    bool Has(int id) const { return HasKey(Key(_stem, id)); }
    std::string Text(int id) const { return ReadString(Key(_stem, id)); }
    // A damaged text reads as one without fields.
    Json Fields(int id) const;
    // The empty text frees the slot.
    void SetText(int id, std::string_view text) const;
    // False when the slot was free already.
    bool Remove(int id) const;
    void Clear() const;
    // The cloud's form of some slots: their texts, empty where free, with the separator between them.
    std::string Page(int from, int count) const;

    // Takes the lowest free slot, which becomes the item's `_save_id`.
    bool Add(auto& item) const {
        const std::optional<int> id = FirstFree();
        const std::string text = StoredText(item);
        if (!id || text.empty()) return false;
        item._save_id = *id;
        SetText(*id, text);
        return true;
    }

    // False, and nothing is written, when the item's slot is free.
    bool Rewrite(const auto& item) const {
        if (!Has(item._save_id)) return false;
        SetText(item._save_id, StoredText(item));
        return true;
    }

    std::vector<std::shared_ptr<ItemBase>> LoadEquipment() const;
    std::vector<std::shared_ptr<EquipMatItem>> LoadMaterials() const;
    std::vector<std::shared_ptr<MoHun>> LoadSouls() const;

private:
    std::optional<int> FirstFree() const;
    auto LoadEach(const auto& load) const;

    std::string _stem;
    int _count;
    char _separator;
};

// A soul's text has bars of its own, so pages of souls are parted by this.
inline constexpr char kSoulPageSeparator = '^';
