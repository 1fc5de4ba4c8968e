#pragma once

#include <string>

#include "platform/base/color.h"
#include "platform/base/named_enum.h"
#include "platform/render/picture.h"
#include "platform/scene/object.h"

class Label;
class Sprite;

// Six colours of a hundred values each, of which the first is the empty rune.
// clang-format off
NAMED_ENUM(eRuneType,
    Rune_Undefine = -1,
    Red_Empty = 0, FengLi = 1, ZhuoRe = 2, PoFeng = 3, YouAn = 4, YanSha = 5, JueSha = 6,
    Orange_Empty = 100, ZhiMing = 101, DuoMing = 102, JingZhun = 103, WeiYa = 104, AngYang = 105, YuWei = 106,
    Purple_Empty = 200, ChiHuan = 201, YunXuan = 202, FengYin = 203, ChuanTou = 204, XiShou = 205, FuChou = 206,
    Blue_Empty = 300, JingJian = 301, ZiRun = 302, ZiYang = 303, XiuZheng = 304,
    Green_Empty = 400, XiuQi = 401, JiaHu = 402, WeiShi = 403, BiHu = 404,
    Yellow_Empty = 500, ShengNu = 501, JiAng = 502, JiXing = 503, QiXin = 504, QuShi = 505);
// clang-format on

// A rune stone for a skill's slot. Nothing hands these out; the runes in play are `SkillRune`s.
struct RuneData {
    void Init(const RuneData& other) { *this = other; }
    RuneData Clone() const { return *this; }

    static float GetRuneValue(eRuneType /*type*/, int /*level*/) { return 1; }
    // The skill level that opens a slot.
    static int UnlockLv(int index);
    static Color GetColor(eRuneType type);
    // Empty for an empty rune.
    static std::string GetRuneBase(eRuneType type);

    bool IsEmpty() const { return GetRuneBase(_type).empty(); }
    std::string GetIconName() const { return GetRuneBase(_type); }
    std::string GetRuneName() const;
    std::string GetRuneDesc() const;

    eRuneType _type = eRuneType::Rune_Undefine;
    int _level = 0;
};

// The slot of a rune stone.
class RuneControl : public Component {
public:
    explicit RuneControl(int index) : _index(index) {}

    void Setup(const RuneData& rune, bool is_locked);
    const RuneData& GetRune() const { return _rune; }
    void SetSelected(bool /*selected*/) {}
    void OnClicked();

    Ref<Sprite> _icon, _bg, _frame;
    Ref<Label> _name;
    Ref<Object> _empty;

private:
    void OnCreate() override;

    int _index;
    Picture _lock_tex{"Theme/Lock"};
    RuneData _rune;
    bool _is_locked = false;
};
