/*
 * Shows the failure tips and passes results through, so that a caller can report and return in one
 * step.
 */
#include "items/storage/bag_tips.h"

#include "core/utils.h"
#include "platform/text/text.h"

namespace bag_tips {

bool CheckStored(bool stored) {
    if (!stored) Utils::ShowTip("Save To Bag Failed!!!");
    return stored;
}

void ShowCellTaken(std::string_view key, int pos, int page_size) {
    // With 40 cells to a page, pos 85 shows as page 3, place 6; page_size must not be 0.
    Utils::ShowTip(text::Format(key, pos / page_size + 1, pos % page_size + 1));
}

}  // namespace bag_tips
