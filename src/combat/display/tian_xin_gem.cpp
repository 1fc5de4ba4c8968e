/*
 * Shows six gem icons in a row and recolours them all whenever a new list is set.
 */
#include "combat/display/tian_xin_gem.h"

#include "ui/theme/theme.h"
#include "units/unit_types.h"

void TianXinGem::OnCreate() {
    Row(std::vector(_gem_states.size(), Icon(Picture("Battle/Gem"), 28).Bind(_gems))).BuildInto(object());
}

void TianXinGem::SetGemList(const std::vector<int>& gem_list) {
    // Places past the end of a shorter list become 0, so no old gem lingers; entries after the
    // sixth are ignored.
    for (size_t i = 0; i < _gem_states.size(); ++i) _gem_states[i] = i < gem_list.size() ? gem_list[i] : 0;
    RefreshGem();
}

void TianXinGem::RefreshGem() {
    for (size_t i = 0; i < _gem_states.size(); ++i) {
        const int gem = _gem_states[i];
        _gems[i]->SetColor(gem == kIceGem    ? Color{0, 1, 1}
                           : gem == kDarkGem ? Color{1, 0, 1}
                                             : Color{0.5f, 0.5f, 0.5f});
    }
}
