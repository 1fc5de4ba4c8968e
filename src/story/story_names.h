#pragma once

#include <string>

namespace content {
class Node;
}

// What content calls by name. A name that the game does not know is a load error.
//
//     record._send_msg = node.Get("action", StoryAction()).name;

// For `TalkManager::Send`.
struct StoryAction {
    std::string name;

    static StoryAction Read(const content::Node& node);
};

// For `GameProgressManager::Notify`.
struct StoryHook {
    std::string name;

    static StoryHook Read(const content::Node& node);
};
