#include "platform/core/SafeAccess.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

#include <set>

namespace rf {
namespace {

// Kept per engine, so each run (and each test's world) reports afresh.
struct SaidOnce : EngineModule {
    std::set<std::string, std::less<>> said;
};

}  // namespace

void LogOnce(std::string_view message) {
    static std::set<std::string, std::less<>> withoutEngine;
    Engine* engine = Engine::CurrentOrNull();
    auto& said = engine ? engine->Service<SaidOnce>().said : withoutEngine;
    if (said.contains(message)) return;
    said.emplace(message);
    Log::Warning("{}", message);
}

}  // namespace rf
