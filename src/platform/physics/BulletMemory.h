#pragma once

namespace rf {

// Bullet allocates through functions of its own (proxies, tree nodes, shapes, pair
// arrays, each time an object joins a world). They are pointed at the engine's
// shared pools of block sizes (see ComponentPool::ForSize), so that a shot joining
// the world takes a block that an earlier shot gave back instead of calling malloc,
// and blocks larger than the pools' go to operator new. Set once, before main, by
// the physics world's file, so that every Bullet object of the program, ours or a
// benchmark's own, is made and freed by the same functions. Main thread only, as
// the pools are; the game runs Bullet on the main thread only.
void UseEnginePoolsForBullet();

}  // namespace rf
