/*
 * Turns the list of UiDrawItems into ImGui draw commands and has the OpenGL backend render them.
 * UiPainter::Create sets up the context, the font and the backend, in that order, and Paint relies
 * on all three. For each frame Paint works out one Mapping from the reference canvas to pixels,
 * then sends every item, in list order, to the background draw list, so later items cover earlier
 * ones. Scene views cannot be drawn while the list is being built; they are queued as callbacks
 * that run during rendering, between the items before and after them.
 */
#include "platform/render/UiPainter.h"

#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"

#include <glm/glm.hpp>
#include <imgui.h>

#include <algorithm>
#include <backends/imgui_impl_opengl3.h>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rf {
namespace {

// Glyphs are rasterised once at this size and scaled for every text size.
constexpr float kAtlasFontPixels = 48.f;

// The font of the Debian package fonts-dejavu-core; without it ImGui's own small
// bitmap font is scaled up.
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// The first file that exists and loads wins, so the atlas gets a single font and Paint can take it
// as Fonts[0]. The error_code overload makes an unreadable path count as absent instead of
// throwing.
void LoadFont(ImGuiIO& io) {
    for (const char* file : kFontFiles) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) continue;
        if (io.Fonts->AddFontFromFileTTF(file, kAtlasFontPixels)) return;
    }
    Log::Warning(
        "window: no DejaVu font found (package fonts-dejavu-core); texts use the built-in font");
    io.Fonts->AddFontDefault();
}

ImU32 Colour(glm::vec4 c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w));
}

// Reference rectangle (origin bottom-left) to framebuffer pixels (origin top-left).
struct Mapping {
    // The two axes scale separately and y is flipped. With sy 0.5 and height 540, a rectangle at y
    // 100 that is 50 high runs from pixel row 465 down to 490.
    float sx, sy, height;
    ImVec2 TopLeft(const Rect& r) const { return {r.x * sx, height - (r.y + r.height) * sy}; }
    ImVec2 BottomRight(const Rect& r) const { return {(r.x + r.width) * sx, height - r.y * sy}; }
};

// The text broken into lines that fit `width` (at word boundaries; a word longer
// than the width stands alone), explicit line breaks kept.
std::vector<std::string_view> Lines(const ImFont& font, float size, std::string_view text,
                                    float width) {
    std::vector<std::string_view> lines;
    const float scale = size / font.FontSize;
    size_t start = 0;
    // The test is <= so that empty text, or text ending in a line break, still yields a last empty
    // line: "a\n" gives "a" and "".
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const char* p = text.data() + start;
        const char* stop = text.data() + end;
        if (p == stop) lines.emplace_back();
        // Spaces around a break are dropped from both the finished line and the start of the next.
        // Each pass moves p forward by at least one byte, which is what ends the loop.
        while (p < stop) {
            const char* cut =
                width > 0.f ? font.CalcWordWrapPositionA(scale, p, stop, width) : stop;
            if (cut == p) ++cut;  // not even one glyph fits: show it anyway
            std::string_view line(p, static_cast<size_t>(cut - p));
            while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
            // The lines are views into the caller's text, so that text must outlive them.
            lines.push_back(line);
            p = cut;
            while (p < stop && *p == ' ') ++p;
        }
        start = end + 1;
    }
    return lines;
}

void DrawLabel(ImDrawList& list, const ImFont& font, const Mapping& map, const UiDrawItem& item) {
    // Text size follows the vertical scale alone, while wrapping uses the rectangle's width in
    // pixels.
    const float size = static_cast<float>(item.fontSize) * map.sy;
    if (size < 1.f) return;
    const ImVec2 lo = map.TopLeft(item.rect);
    const ImVec2 hi = map.BottomRight(item.rect);
    const auto lines = Lines(font, size, item.text, hi.x - lo.x);
    // Lines are centred on the rectangle as a block.
    float y = (lo.y + hi.y) * 0.5f - size * static_cast<float>(lines.size()) * 0.5f;
    for (std::string_view line : lines) {
        const float w =
            font.CalcTextSizeA(size, FLT_MAX, 0.f, line.data(), line.data() + line.size()).x;
        float x = lo.x;
        if (item.alignment == Text::Align::Center) x = (lo.x + hi.x - w) * 0.5f;
        if (item.alignment == Text::Align::Right) x = hi.x - w;
        list.AddText(&font, size, ImVec2(x, y), Colour(item.color), line.data(),
                     line.data() + line.size());
        // The line step equals the font size, as the centring assumes: three 20-pixel lines
        // between rows 100 and 200 start at 120 and end at 180. Nothing clips a taller block,
        // which spills equally over both edges.
        y += size;
    }
}

void DrawFill(ImDrawList& list, const Mapping& map, const UiDrawItem& item) {
    const ImVec2 lo = map.TopLeft(item.rect), hi = map.BottomRight(item.rect);
    const ImVec2 c{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
    // Half the shorter side keeps the round shapes undistorted and centred: an 80 by 40 rectangle
    // gives a radius of 20.
    const float r = std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f;
    if (item.sprite == "disc") {
        list.AddCircleFilled(c, r, Colour(item.color), 40);
        list.AddCircle(c, r, Colour({1.f, 1.f, 1.f, std::min(1.f, item.color.w + 0.3f)}), 40, 2.f);
    } else if (item.sprite == "coin") {
        // A gold coin: a darker rim, the face, a stamped ring and a highlight.
        const float a = item.color.w;
        // A coin takes only its opacity from the item; its hues are fixed.
        list.AddCircleFilled(c, r, Colour({0.72f, 0.5f, 0.08f, a}), 40);
        list.AddCircleFilled(c, r * 0.84f, Colour({1.f, 0.8f, 0.18f, a}), 40);
        list.AddCircle(c, r * 0.6f, Colour({0.8f, 0.58f, 0.1f, a}), 40, std::max(1.f, r * 0.08f));
        list.AddCircleFilled({c.x - r * 0.3f, c.y - r * 0.3f}, r * 0.16f, Colour({1.f, 0.97f, 0.75f, a}), 16);
    } else if (item.sprite == "gear") {
        const float t = glm::radians(item.heading);
        const ImU32 colour = Colour(item.color);
        constexpr int kTeeth = 8;
        for (int i = 0; i < kTeeth; ++i) {
            const float a = t + 6.2831853f * static_cast<float>(i) / kTeeth;
            // d points outwards along the tooth, with angle 0 up and angles growing clockwise on
            // screen; s is perpendicular to it and spans half the tooth's width.
            const ImVec2 d{std::sin(a), -std::cos(a)}, s{std::cos(a) * r * 0.16f, std::sin(a) * r * 0.16f};
            const ImVec2 in{c.x + d.x * r * 0.6f, c.y + d.y * r * 0.6f}, out{c.x + d.x * r, c.y + d.y * r};
            list.AddQuadFilled({in.x - s.x, in.y - s.y}, {out.x - s.x, out.y - s.y}, {out.x + s.x, out.y + s.y},
                               {in.x + s.x, in.y + s.y}, colour);
        }
        // The body reaches 0.75 r and so hides the tooth roots, which begin at 0.6 r.
        list.AddCircleFilled(c, r * 0.75f, colour, 32);
        list.AddCircleFilled(c, r * 0.28f, Colour({0.f, 0.f, 0.f, 0.45f * item.color.w}), 20);
    } else if (item.sprite == "arrow") {
        const float t = glm::radians(item.heading);
        // Screen rows grow downwards: up on the map is -y.
        auto at = [&](float ahead, float side) {
            return ImVec2(c.x + std::sin(t) * ahead + std::cos(t) * side,
                          c.y - std::cos(t) * ahead + std::sin(t) * side);
        };
        // The tip touches the circle of radius r and the tail corners lie about 0.99 r from the
        // centre, so the arrow stays inside the rectangle at any heading. At 90 degrees the tip is
        // at c.x + r, pointing right.
        list.AddTriangleFilled(at(r, 0.f), at(-r * 0.7f, r * 0.7f), at(-r * 0.7f, -r * 0.7f),
                               Colour(item.color));
    } else {
        list.AddRectFilled(lo, hi, Colour(item.color));
    }
}

}  // namespace

// Each flag is set once its step has succeeded, so an early return lets the destructor undo just
// what was started.
std::unique_ptr<UiPainter> UiPainter::Create(const char* glslVersion) {
    std::unique_ptr<UiPainter> painter(new UiPainter());
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    painter->imguiStarted_ = true;
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files to the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    LoadFont(io);
    if (!ImGui_ImplOpenGL3_Init(glslVersion)) {
        Log::Error("window: the user interface renderer cannot start on this OpenGL context");
        return nullptr;
    }
    painter->rendererStarted_ = true;
    return painter;
}

UiPainter::~UiPainter() {
    // The backend goes first because it keeps its data in the ImGui context.
    if (rendererStarted_) ImGui_ImplOpenGL3_Shutdown();
    if (imguiStarted_) ImGui::DestroyContext();
}

namespace {

// What a queued callback needs at render time. The painter is borrowed from Paint's argument,
// while the item is a copy.
struct SceneViewCall {
    const UiPainter::SceneViewPainter* painter;
    UiDrawItem item;
    int x, y, w, h;
};

void RunSceneView(const ImDrawList*, const ImDrawCmd* command) {
    const auto* call = static_cast<const SceneViewCall*>(command->UserCallbackData);
    (*call->painter)(call->item, call->x, call->y, call->w, call->h);
}

}  // namespace

void UiPainter::Paint(const std::vector<UiDrawItem>& items, int width, int height,
                      const SceneViewPainter& sceneView) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    // A fixed positive step satisfies ImGui; nothing painted here depends on elapsed time.
    io.DeltaTime = 1.f / 60.f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const ImFont& font = *io.Fonts->Fonts[0];
    const glm::vec2 reference = Canvas::ReferenceSizeFor(width, height);
    const Mapping map{static_cast<float>(width) / reference.x,
                      static_cast<float>(height) / reference.y, static_cast<float>(height)};
    // Kept until the draw data is rendered: the callbacks read them then.
    std::vector<SceneViewCall> calls;
    // The draw list holds pointers to these elements, so the vector must not reallocate. An item
    // adds at most one call, which makes items.size() enough.
    calls.reserve(items.size());
    for (const UiDrawItem& item : items) {
        switch (item.kind) {
            case UiDrawItem::Kind::Fill:
                DrawFill(list, map, item);
                break;
            case UiDrawItem::Kind::Label:
                DrawLabel(list, font, map, item);
                break;
            case UiDrawItem::Kind::SceneView: {
                if (!sceneView) break;
                const ImVec2 lo = map.TopLeft(item.rect);
                const ImVec2 hi = map.BottomRight(item.rect);
                const int x = static_cast<int>(lo.x), w = static_cast<int>(hi.x - lo.x);
                const int h = static_cast<int>(hi.y - lo.y);
                // Back to a bottom-left origin for the scene painter: in a picture 720 high, a
                // lower edge at row 200 becomes y 520.
                const int y = height - static_cast<int>(hi.y);
                if (w <= 0 || h <= 0) break;
                calls.push_back({&sceneView, item, x, y, w, h});
                list.AddCallback(RunSceneView, &calls.back());
                // The scene painter may change OpenGL state, so the backend must set up its own
                // again before the items that follow.
                list.AddCallback(ImDrawCallback_ResetRenderState, nullptr);
                break;
            }
        }
    }
    ImGui::Render();
    // The queued scene views run inside this call, while calls and sceneView are still alive.
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace rf
