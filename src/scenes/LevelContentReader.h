#pragma once

#include "scenes/LevelContent.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace rf {

// The reader behind LevelContent::Parse, shared by the level table and enemy sets
// (LevelContent.cpp) and the levels' layouts (LevelLayoutReader.cpp). Only those two
// include it.
//
// It reads over `out`, which holds the built-in values: each field reader leaves its
// value as it was when the field is bad, and every error is logged and kept in
// `out.errors` as "<file>: <where>: <what>".
class LevelContentReader {
  public:
    using json = nlohmann::json;

    LevelContentReader(std::string_view fileName, LevelContent& out);

    void Error(std::string_view where, std::string_view what);
    void Warning(std::string_view where, std::string_view what);
    static std::string Quoted(std::string_view key);

    bool Positive(const json& obj, std::string_view key, std::string_view where, float& value,
                  float hi, std::string_view rule);
    bool Whole(const json& obj, std::string_view key, std::string_view where, int& value, int lo,
               int hi, std::string_view rule);
    bool Flag(const json& obj, std::string_view key, std::string_view where, bool& value);
    bool Text(const json& obj, std::string_view key, std::string_view where, std::string& value,
              bool required);
    // `count` finite numbers from lo to hi, or false with nothing written.
    static bool Numbers(const json& value, size_t count, double lo, double hi, float* out);
    // A point whose position lies inside the play area of half-size `bounds` (x, z) and
    // between the ground and the sky's limit, and whose yaw is within one turn.
    bool Point(const json& entry, const std::string& where, MapPoint& point, glm::vec2 bounds);
    // How many entries of `list` are read: all, or kMaxListLength with an error line.
    size_t Readable(const json& list, std::string_view where, std::string_view label);

    // The whole file's root object.
    void Read(const json& root);

    // One level's "layout" object over `layout` (the built-in layout of that level).
    void Layout(const json& entry, const std::string& where, LayoutData& layout);

  private:
    void Levels(const json& root);
    [[nodiscard]] bool ReadKind(const json& entry, const std::string& where, EnemyKind& kind);
    void Kinds(const json& parent, std::string_view key, std::string_view label,
               std::vector<EnemyKind>& list, size_t minimum);
    void Counter(const json& root, std::string_view key, int& counter, size_t setSize);

    // Layout parts (LevelLayoutReader.cpp).
    // False when fewer than `minimum` points are usable (the level keeps its built-in
    // layout); entries inside one of `read`'s buildings are dropped.
    bool Points(const json& layout, std::string_view key, const std::string& where,
                const LayoutData& read, std::vector<MapPoint>& list, size_t minimum);
    void Boxes(const json& layout, std::string_view key, const std::string& where, glm::vec2 bounds,
               bool withHeight, std::vector<LayoutBox>& list);
    void Hazards(const json& layout, const std::string& where, glm::vec2 bounds,
                 std::vector<LayoutHazard>& list);
    void Vehicles(const json& layout, const std::string& where, glm::vec2 bounds,
                  std::vector<LayoutVehicle>& list);
    void Traffic(const json& layout, const std::string& where, glm::vec2 bounds,
                 std::vector<TrafficRoute>& list);
    bool Box(const json& entry, const std::string& where, glm::vec2 bounds, bool withHeight,
             LayoutBox& box);

    std::string file_;
    LevelContent& out_;
    int baseAlwaysActive_;  // the ground spawn points of the built-in layouts fit it
};

}  // namespace rf
