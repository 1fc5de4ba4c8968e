/*
 * Logs which manager the scene lacks, by its demangled name, or by the raw type name when
 * demangling fails.
 */
#include "core/singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/base/log.h"

void LogMissingInstance(const std::type_info& type) {
    // __cxa_demangle allocates its result with malloc, so std::free has to release it.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           std::free);
    LogError("An instance of {} is needed in the scene, but there is none.", name ? name.get() : type.name());
}
