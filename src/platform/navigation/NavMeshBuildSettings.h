#pragma once

namespace rf {

// How the navmesh is built from the level: the agent it is built for (every agent
// walks the same mesh) and the grid Recast samples the level on. Lengths in metres.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.f;
    float agentMaxClimb = 0.4f;  // a step this high is walked up
    float agentMaxSlope = 45.f;  // degrees
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    int tileSize = 64;  // cells along a tile's side
    float maxEdgeLength = 12.f;
    float maxSimplificationError = 1.3f;
    int minRegionSize = 8;     // cells along a side; smaller islands are dropped
    int mergeRegionSize = 20;  // cells along a side; smaller regions merge into neighbours
    float detailSampleDistance = 6.f;  // cells
    float detailSampleMaxError = 1.f;  // cell heights
    int tilesPerLoadStep = 8;  // tiles built per frame of an async load
    int maxAgents = 1024;
};

}  // namespace rf
