#pragma once

#include <string>
#include <vector>

#include "platform/render/picture.h"

namespace content {
class Node;
}

// Words that content gives in both languages where they are used:   {zh: 村长, en: Village Elder}
struct Phrase {
    std::string zh, en;

    static Phrase Read(const content::Node& node);
    // In the player's language.
    const std::string& Get() const;
};

// One line of a talk (docs/story.md):   {who: elder, zh: 快走！, en: Run!}
struct ChatInfo {
    static constexpr char kMainHero[] = "MainHero";

    Picture _icon;
    Phrase _name;  // or `kMainHero`, or a text key that begins with "mohun"
    Phrase _talk;  // or a text key that begins with "talk"

    static ChatInfo Read(const content::Node& node);

    Picture ShownIcon() const;
    std::string ShownName() const;
    std::string ShownTalk() const;
};

using ChatList = std::vector<ChatInfo>;
