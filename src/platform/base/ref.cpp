/*
 * Throws the error for dereferencing a null Ref.
 */
#include "platform/base/ref.h"

#include <stdexcept>

void ThrowNullRef() {
    throw std::logic_error("a missing or destroyed object was used");
}
