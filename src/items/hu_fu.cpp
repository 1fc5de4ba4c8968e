/*
 * Builds a talisman's text keys and icon path from its enum name, so renaming a member of
 * eHuFuType changes all of them.
 */
#include "items/hu_fu.h"

#include "platform/text/text.h"

std::string HuFu::GetBase(eHuFuType type) {
    return IsMember(type) ? EnumName(type) : "";
}

std::string HuFu::GetName(eHuFuType type) {
    return text::Get("hufu_" + GetBase(type) + "_name");
}

std::string HuFu::GetDesc(eHuFuType type) {
    return text::Get("hufu_" + GetBase(type) + "_desc");
}

Picture HuFu::GetIcon(eHuFuType type) {
    return Picture("HuFu/" + GetBase(type));
}
