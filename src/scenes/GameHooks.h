#pragma once

namespace rf {

// Hands the game's upper layers' code to the hooks of the layers below them (the
// ads', progress' and level's hooks). Called before any scene is built; calling it
// again changes nothing.
void InstallGameHooks();

}  // namespace rf
