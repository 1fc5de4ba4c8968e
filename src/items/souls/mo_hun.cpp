/*
 * Makes souls, rates them, and turns them into JSON and back. A shop offer rolls a family first
 * and then a kind within it, while sub kinds are rolled apart from the saved streams. The bonus of
 * a kind comes from how often the soul holds it, so the main kind and the fed list work together
 * in GetTypeLv, on which FillSubType and GetTypeValue both rest. Names, descriptions and icons are
 * looked up by the text that GetBase gives for the kind.
 */
#include "items/souls/mo_hun.h"

#include <algorithm>
#include <array>

#include "items/my_random.h"
#include "items/souls/hun_zhu.h"
#include "platform/base/random.h"
#include "platform/base/strings.h"
#include "platform/text/json.h"
#include "platform/text/text.h"
#include "world/enemy_special_type.h"

using enum eMoHunType;

namespace {

// Both ends are included. Draw rolls over the plain numbers between them, so a span must not reach
// across a gap in the enum, or it could yield a number that is no kind.
struct Span {
    eMoHunType first, last;
};

struct Family {
    Span regular, bosses;
};

constexpr Family kUndead{{KuLou, KuLouJiaoDouShi}, {KuLouZhangLao, FengWangYiSi}};
constexpr Family kWilds{{ShaChong, ZhanXiong}, {LueDuoZhe, YuanGuShuJing}};
constexpr Family kTombs{{FuChong, WuFaWangHun}, {WangHunASaXin, WangHunShouWangZhe}};
constexpr Family kSnow{{XueTu, HanBingShouWei}, {BingMoLang, HanBingXuanNv}};
constexpr Family kLava{{RongYanChuShou, EMoShiCong}, {RongYanJuRen, RongYanMoLong}};
constexpr Family kFireLords{{FireRock, FireGiant}, {DemonLord, HuoShen}};

// A roll picks the first family whose bound it is below.
constexpr std::pair<int, Family> kShopFamilies[] = {{1, kFireLords}, {23, kUndead}, {41, kWilds},
                                                    {59, kTombs},    {77, kSnow},   {95, kLava}};
constexpr std::pair<float, Family> kSubFamilies[] = {{0.25f, kUndead}, {0.5f, kWilds}, {0.7f, kTombs}, {0.9f, kSnow}};

constexpr std::array kFoodPerLevel{2, 4, 6, 8, 10, 20};
// Indexed by star, so a soul of star 3 calls for two sub kinds.
constexpr std::array<size_t, 5> kSubKindsByStar{0, 1, 1, 2, 2};

// The upper bound of the roll is exclusive, hence the 1 that lets the last kind come up.
eMoHunType Draw(Span span, int stream) {
    return static_cast<eMoHunType>(MyRandom::RangeGenEquip45(ToInt(span.first), ToInt(span.last) + 1, stream));
}

// Takes two or three rolls from the stream: the family, then for the last area a rarity, then the
// kind. With a seeded stream, a roll added, dropped or moved here changes the offers that follow.
// A first roll of 22 falls to kUndead, 23 to kWilds, and 95 to 99 reach the last area.
eMoHunType DrawShopKind(bool regular, int stream) {
    const int roll = MyRandom::RangeGenEquip45(0, 100, stream);
    for (const auto& [bound, family] : kShopFamilies) {
        if (roll < bound) return Draw(regular ? family.regular : family.bosses, stream);
    }
    // The rest goes to the last area.
    const int rarity = MyRandom::RangeGenEquip45(0, 100, stream);
    if (regular) return Draw(rarity < 70 ? Span{EMoXinTu, YanMo} : Span{HuangManLizard, LightningLich}, stream);
    // Rarities 0 to 9 give LongMu outright, without a further roll for the kind.
    return rarity < 10 ? LongMu : Draw({XianXueLingZhu, BingShuangGuLong}, stream);
}

eMoHunType DrawSubKind() {
    const float roll = Random::Shared().Value();
    for (const auto& [bound, family] : kSubFamilies) {
        if (roll < bound) return Draw(family.regular, MyRandom::kUnseeded);
    }
    return Draw(kLava.regular, MyRandom::kUnseeded);
}

}  // namespace

// A star outside the table leaves the list alone, and kinds already held are kept even if there
// are more than the star calls for.
void MoHun::FillSubType() {
    if (_star < 0 || _star >= std::ssize(kSubKindsByStar)) return;
    while (_type_subs.size() < kSubKindsByStar[_star]) {
        const eMoHunType kind = DrawSubKind();
        // A level of 0 means that the kind is neither the soul's own nor already fed, so added
        // kinds are distinct. The loop can end because the families offer far more kinds than the
        // two that are needed at most.
        if (GetTypeLv(kind) == 0) _type_subs.push_back(kind);
    }
}

int MoHun::GetSellMoCaoCount() const {
    // Level 3 with star 2 returns 6 + 8 + 2 = 16.
    return Saturate(int64_t{2} * _level + int64_t{4} * _star + 2);
}

std::vector<eMoHunType> MoHun::GetCombineTypeList() const {
    std::vector<eMoHunType> kinds{_type};
    for (const eMoHunType kind : _type_subs) {
        if (std::ranges::count(kinds, kind) == 0) kinds.push_back(kind);
    }
    return kinds;
}

int MoHun::GetTypeLv(eMoHunType type) const {
    return (type == _type ? 2 : 0) + static_cast<int>(std::ranges::count(_type_subs, type));
}

float MoHun::GetTypeValue(eMoHunType type) const {
    // Two holdings make the full value, so a soul's own kind counts whole and a kind fed once
    // counts half. With a value of 5, that is 5 and 2.5; an own kind that was also fed once
    // reaches level 3 and gives 7.5.
    return static_cast<float>(GetValue(type) * GetTypeLv(type)) * 0.5f;
}

std::shared_ptr<MoHun> MoHun::GenerateMoHun(bool normal_or_boss, eEnemySpecialType s_type, bool fix_random) {
    const int stream = fix_random ? MyRandom::kSoulStream : MyRandom::kUnseeded;
    // For EvenIce the choice between regular and boss is ignored: one roll covers both.
    if (s_type == eEnemySpecialType::EvenIce) return GenerateMoHunBuType(Draw({BingShuangGuShu, YeMoLingZhu}, stream));
    return GenerateMoHunBuType(DrawShopKind(normal_or_boss, stream));
}

std::shared_ptr<MoHun> MoHun::GenerateMoHunBuType(eMoHunType type) {
    auto mohun = std::make_shared<MoHun>();
    mohun->_type = type;
    mohun->_level = 1;
    return mohun;
}

std::shared_ptr<MoHun> MoHun::GenerateMoHunNone() {
    auto mohun = std::make_shared<MoHun>();
    mohun->_type = None;
    return mohun;
}

// Only souls without a star can match, so two starred souls stay on separate rows even when they
// are alike.
bool MoHun::IsSame(const MoHun& a, const MoHun& b) {
    return a._star == 0 && b._star == 0 && a._level == b._level && a._type == b._type;
}

int MoHun::GetLevelUpNeedCount(int star) {
    return star >= 0 && star < std::ssize(kFoodPerLevel) ? kFoodPerLevel[star] : 1;
}

int MoHun::GetMainAttrValue(int level) {
    return Saturate(int64_t{5} * level + 20);
}

// The weights keep the parts from mixing: kinds stay below 10,000, so the level outranks the kind.
// Star 1, level 2 and kind 300 give 1,020,300. An empty socket adds 100,000, as much as ten
// levels, and a gem adds that much again for each of its stars, plus its kind.
int MoHun::GetItemValue(const MoHun& mohun) {
    int64_t value = int64_t{1'000'000} * mohun._star + int64_t{10'000} * mohun._level + ToInt(mohun._type);
    if (const int code = mohun._hunzhu_info; code > 0) {
        value += 100'000 * (HunZhu::GetHunZhuStar(code) + 1) + ToInt(HunZhu::GetHunZhuMatType(code));
    }
    return Saturate(value);
}

std::string MoHun::GetName(eMoHunType type, bool short_name) {
    const std::string name = text::Get("mohun_" + GetBase(type) + "_name");
    return short_name ? name : text::Get("ui_mohun") + "-" + name;
}

std::string MoHun::GetDesc(eMoHunType type) {
    return text::Get("mohun_" + GetBase(type) + "_desc");
}

Picture MoHun::GetIcon(eMoHunType type) {
    return Picture("MoHun/" + GetBase(type));
}

// The save id is not part of the record; Load gets it from its caller.
Json MoHun::Save(const MoHun& mohun) {
    std::vector<std::string> subs;
    for (const eMoHunType kind : mohun._type_subs) subs.push_back(std::to_string(ToInt(kind)));
    return Json::MakeObject({{"type", ToInt(mohun._type)},
                             {"type_sub", Join(subs, "|")},
                             {"star", mohun._star},
                             {"level", mohun._level},
                             {"bag_pos", mohun._bag_pos},
                             {"hz", mohun._hunzhu_info}});
}

std::shared_ptr<MoHun> MoHun::Load(int save_id, const Json& json) {
    auto mohun = std::make_shared<MoHun>();
    mohun->_save_id = save_id;
    mohun->_type = static_cast<eMoHunType>(json["type"].AsInt(ToInt(None)));
    for (const std::string& sub : Split(json["type_sub"].AsString(), '|')) {
        // An empty part is passed over, because it would fail to parse and be taken for 0, which
        // is the kind KuLou. Text that is no number does become KuLou.
        if (!sub.empty()) mohun->_type_subs.push_back(static_cast<eMoHunType>(ParseNumber<int>(sub).value_or(0)));
    }
    mohun->_star = json["star"].AsInt();
    mohun->_level = json["level"].AsInt();
    mohun->_bag_pos = json["bag_pos"].AsInt();
    mohun->_hunzhu_info = json["hz"].AsInt();
    return mohun;
}
