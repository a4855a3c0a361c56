#include "platform/core/SafeAccess.h"

#include "platform/core/Log.h"

#include <set>

namespace rf {

void LogOnce(std::string_view message) {
    static std::set<std::string, std::less<>> said;
    if (said.contains(message)) return;
    said.emplace(message);
    Log::Warning("{}", message);
}

}  // namespace rf
