#pragma once

#include "platform/scene/object.h"

// Tells the player when the save was found damaged, and for as long as it cannot be written.
class SaveNotices : public Component {
private:
    void OnStart() override;
    Object& Show(const std::string& text);

    Ref<Object> _cannot_save;
};
