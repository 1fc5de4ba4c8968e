#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

struct UnitTemplate;

// One member of an enemy group.
struct EnemyDefine {
    int _pos = 0;  // its formation slot
    int _lv = 0;
    std::shared_ptr<const UnitTemplate> _enemy_obj;

    EnemyDefine Clone() const { return *this; }
};

// The members of an enemy group, or a roster of a special mode. A copy has members of its own, as a group made from
// its template has. `Share` makes two hold the very same members instead: a mode that hands a roster to a group sees
// the levels that the group gives them, and so do the fights that copy a member from the roster afterwards.
class EnemyLineUp {
public:
    using Members = std::vector<EnemyDefine>;

    EnemyLineUp() = default;
    EnemyLineUp(std::initializer_list<EnemyDefine> members) : _members(std::make_shared<Members>(members)) {}
    EnemyLineUp(const EnemyLineUp& other) : _members(std::make_shared<Members>(*other._members)) {}
    EnemyLineUp& operator=(const EnemyLineUp& other) {
        if (this != &other) _members = std::make_shared<Members>(*other._members);
        return *this;
    }
    // A move hands the members on as they are, so that the rosters of a list that grows stay the ones handed out.
    EnemyLineUp(EnemyLineUp&& other) noexcept : _members(other._members) {}
    EnemyLineUp& operator=(EnemyLineUp&& other) noexcept {
        _members = other._members;
        return *this;
    }

    // From now on both hold the members that `other` holds; they last as long as either does.
    void Share(EnemyLineUp& other) { _members = other._members; }
    bool IsSharedWith(const EnemyLineUp& other) const { return _members == other._members; }

    size_t size() const { return _members->size(); }
    bool empty() const { return _members->empty(); }
    Members::iterator begin() { return _members->begin(); }
    Members::iterator end() { return _members->end(); }
    Members::const_iterator begin() const { return _members->cbegin(); }
    Members::const_iterator end() const { return _members->cend(); }
    EnemyDefine& operator[](size_t i) { return (*_members)[i]; }
    const EnemyDefine& operator[](size_t i) const { return (*_members)[i]; }
    EnemyDefine& at(size_t i) { return _members->at(i); }
    const EnemyDefine& at(size_t i) const { return _members->at(i); }
    EnemyDefine& front() { return _members->front(); }
    const EnemyDefine& front() const { return _members->front(); }
    void push_back(const EnemyDefine& member) { _members->push_back(member); }
    void clear() { _members->clear(); }

private:
    std::shared_ptr<Members> _members = std::make_shared<Members>();
};

// A roster from which a special mode sets up a group.
struct EnemyDefineList {
    int _show_index = 0;  // the member that stands for it on the map
    EnemyLineUp _enemy_map;
};
