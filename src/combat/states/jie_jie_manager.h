/*
 * Declares a barrier's record and the single manager that holds them for the battlefield. Barriers
 * are looked up by kind, while the two extras are read across all kinds.
 */
#pragma once

#include "core/singleton.h"
#include "platform/render/picture.h"
#include "units/skills/state_type.h"

// JieJie: a barrier over the whole field, which favours the heroes.
struct JieJieItem {
    eStateType _type;
    float _value;
    // Time left, lowered by PassTime; the barrier goes at 0.
    float _duration;
    // May be null, which Destroy allows for.
    Ref<Object> _effect;
    float _jiejie_reduce_physic;
    float _jiejie_add_critrate;

    static std::string GetBase(eStateType type);
    static Picture GetJieJieIcon(eStateType type) { return Picture("jiejie/" + GetBase(type)); }
    void Destroy() const;
};

class JieJieManager : public Singleton<JieJieManager> {
public:
    // A second barrier of a kind only strengthens and lengthens the first.
    void AddJieJie(eStateType jiejie_type, float value, float duration, Object* effect, float jiejie_reduce_physic,
                   float jiejie_add_critrate);
    void PassTime(float delta_time);
    void ClearAllJieJie();

    bool HaveJieJie() const { return !_jiejie_list.empty(); }
    float GetJieJieValue(eStateType type) const;
    float GetJieJieReducePhysic() const { return FirstPositive(&JieJieItem::_jiejie_reduce_physic); }
    float GetJieJieAddCritRate() const { return FirstPositive(&JieJieItem::_jiejie_add_critrate); }

private:
    // Returns the named extra of the earliest barrier that has it above 0, or 0. Extras of several
    // barriers do not add up.
    float FirstPositive(float JieJieItem::*extra) const;

    // In the order raised, which decides whose extra counts.
    std::vector<JieJieItem> _jiejie_list;
};
