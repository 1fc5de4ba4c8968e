#pragma once

#include <memory>
#include <string>
#include <vector>

#include "items/souls/mo_hun_type.h"
#include "platform/render/picture.h"

class Json;
enum class eCharType : int;
enum class eEnemySpecialType : int;

// A soul: the captured spirit of a kind of monster, which lends its nature to the hero who wears it.
class MoHun {
public:
    int _save_id = 0;
    eMoHunType _type = eMoHunType::KuLou;
    // The kinds that it has been fed, in order. They may repeat, and may include its own.
    std::vector<eMoHunType> _type_subs;
    int _star = 0;
    int _level = 0;
    int _bag_pos = 0;
    bool _locked = false;  // of a shop's offer: sold out
    int _slot = -1;
    int _hunzhu_info = 0;  // the socket code (see `HunZhu`)

    // Adds random sub kinds until it has as many as its star calls for.
    void FillSubType();
    // The soul food (MoCao) that selling it returns.
    int GetSellMoCaoCount() const;
    // Its own kind, then each other kind that it holds, once.
    std::vector<eMoHunType> GetCombineTypeList() const;
    // How often it holds a kind; its own counts twice.
    int GetTypeLv(eMoHunType type) const;
    // The size of the bonus that a kind gives on this soul.
    float GetTypeValue(eMoHunType type) const;

    // A shop's offer: a regular kind for true, a boss for false. `fix_random` draws from the seeded soul stream.
    static std::shared_ptr<MoHun> GenerateMoHun(bool normal_or_boss, eEnemySpecialType s_type, bool fix_random);
    static std::shared_ptr<MoHun> GenerateMoHunBuType(eMoHunType type);
    // Stands for "no soul".
    static std::shared_ptr<MoHun> GenerateMoHunNone();

    // False for the kinds that leave no soul behind.
    static bool IsMoHunCanUse(eMoHunType type);
    static bool IsBoss(eMoHunType type);
    // Whether a chooser shows the two as one row.
    static bool IsSame(const MoHun& a, const MoHun& b);
    static int GetYeShuiJingPrice(eMoHunType type);
    // The soul food that one level costs.
    static int GetLevelUpNeedCount(int star);
    static int GetMainAttrValue(int level);
    static eCharType GetMainAttr(eMoHunType type);
    static int GetValue(eMoHunType type);
    // The bag sorts by this, largest first.
    static int GetItemValue(const MoHun& mohun);

    static std::string GetBase(eMoHunType type);
    static std::string GetName(eMoHunType type, bool short_name);
    // A pattern whose {0} takes the bonus.
    static std::string GetDesc(eMoHunType type);
    static Picture GetIcon(eMoHunType type);

    static Json Save(const MoHun& mohun);
    static std::shared_ptr<MoHun> Load(int save_id, const Json& json);
};

struct MoHunWithCount {
    std::shared_ptr<MoHun> _mohun;
    int _count = 0;
};
