/*
 * Reads talk lines from content and gives the portrait, name and words to draw. The speakers are
 * read once, and a line is a copy of its speaker's entry with the words added. The main hero is
 * kept as a marker name and resolved to the current leader only when shown.
 */
#include "story/chat_info.h"

#include <map>

#include "core/data_control.h"
#include "platform/content/content.h"
#include "platform/text/text.h"
#include "units/char_control.h"

namespace {

// Each as a line that says nothing yet.
const std::map<std::string, ChatInfo>& Speakers() {
    // "leader" is put in by hand with the marker in both languages, so Get returns it in either.
    static const auto speakers = [] {
        std::map<std::string, ChatInfo> read = {{"leader", {._name = {ChatInfo::kMainHero, ChatInfo::kMainHero}}}};
        content::Read("story/speakers.yaml", [&](const content::Node& root) {
            for (const auto& [id, node] : root.Fields()) {
                read[id] = {Picture(node.Get<std::string>("portrait")), node.Get<Phrase>("name")};
                if (!read[id]._icon.Exists()) node.Fail("there is no such portrait");
            }
        });
        return read;
    }();
    return speakers;
}

// The value must be longer than the prefix: "talk" alone is shown as it is, "talk_1" is looked up.
std::string Localised(const std::string& value, std::string_view key_prefix) {
    return value.size() > key_prefix.size() && value.starts_with(key_prefix) ? text::Get(value) : value;
}

// Null means that the line's own name and portrait apply.
const CharControl* LeaderIfSpeaking(const ChatInfo& line) {
    return line._name.Get() == ChatInfo::kMainHero ? DataControl::Instance()->GetLeader() : nullptr;
}

}  // namespace

Phrase Phrase::Read(const content::Node& node) {
    if (!node.is_scalar()) return {node.Get<std::string>("zh"), node.Get<std::string>("en")};
    const auto key = node.As<std::string>();
    if (!text::Has(key)) node.Fail("there is no text '" + key + "'");
    return {text::Get(key, Language::Chinese), text::Get(key, Language::English)};
}

const std::string& Phrase::Get() const {
    return text::CurrentLanguage() == Language::Chinese ? zh : en;
}

ChatInfo ChatInfo::Read(const content::Node& node) {
    const auto who = node.Get<std::string>("who");
    const auto speaker = Speakers().find(who);
    if (speaker == Speakers().end()) node.Fail("unknown speaker '" + who + "'");
    ChatInfo line = speaker->second;
    // Without a `talk` field the line itself holds the words, in its `zh` and `en`.
    line._talk = node.Find("talk").value_or(node).As<Phrase>();
    return line;
}

Picture ChatInfo::ShownIcon() const {
    const CharControl* leader = LeaderIfSpeaking(*this);
    // A portrait set on the line goes before the leader's.
    return leader && _icon.empty() ? leader->_head_icon : _icon;
}

std::string ChatInfo::ShownName() const {
    const CharControl* leader = LeaderIfSpeaking(*this);
    return leader ? leader->GetName() : Localised(_name.Get(), "mohun");
}

std::string ChatInfo::ShownTalk() const {
    return Localised(_talk.Get(), "talk");
}
