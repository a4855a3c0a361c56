/*
 * Draws a whole frame with OpenGL: the scene's solids, sky, shadows, see-through solids and
 * particles, then the interface over them. Create checks the context and builds the programs,
 * meshes and vertex arrays once; Render then sizes the offscreen targets, picks the render scale
 * and runs DrawScene, which gathers the scene into one SceneBatches. The minimap is drawn later in
 * the same frame from those gathered batches, through a callback from the interface painter. The
 * finished picture is copied to framebuffer 0 at the end, and ReadPixels and SaveScreenshot read
 * it back from the targets.
 */
#include "platform/render/GlRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/DebugLines.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/AutoRenderScale.h"
#include "platform/render/DrawRegistry.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlFrameTargets.h"
#include "platform/render/GlInstanceRuns.h"
#include "platform/render/GlMeshes.h"
#include "platform/render/MeshDraws.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SceneBatches.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/UiPainter.h"
#include "platform/ui/Canvas.h"
#include "platform/view/Camera.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <stb/stb_image_write.h>
#include <string>
#include <vector>

namespace rf {
namespace {

// Shared by DefaultView and MainView, so the view matrix and the eye given to the shaders agree
// when there is no camera.
constexpr glm::vec3 kDefaultEye{0.f, 10.f, -15.f};
constexpr int kSamples = 4;  // multisampling smooths the edges of the solids
// Counts on Quad being the last enumerator; a shape added after it would index past the end of
// Impl::meshes.
constexpr int kShapeCount = static_cast<int>(PrimitiveShape::Quad) + 1;
constexpr float kFogFar = 450.f;
constexpr glm::vec3 kDebugTextColour{1.f, 1.f, 0.4f};

// One texture unit across each shape: the sizes PrimitiveMesh builds them in.
float UvSize(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Capsule:
        case PrimitiveShape::Cylinder:
            return 2.f;
        case PrimitiveShape::Plane:
            return 10.f;
        default:
            return 1.f;
    }
}

struct Program {
    GLuint id = 0;
    GLint uvSize = -1;  // where the program takes it (a pattern's): -1 when it does not
    GLint Uniform(const char* name) const { return glGetUniformLocation(id, name); }
};

// The lit solids' program variants: index bit 0 for shapes with flat faces only, bit 1
// for solids with a pattern.
constexpr int kMeshVariants = 4;
constexpr const char* kMeshDefines[kMeshVariants] = {
    "", "#define FLAT_FACES\n", "#define PATTERNED\n", "#define FLAT_FACES\n#define PATTERNED\n"};
// The result indexes both kMeshDefines and Impl::mesh, so the bits and the order of the defines
// must change together. A patterned shape with flat faces gives 1 | 2 = 3, the entry with both
// defines.
int MeshVariant(const MeshDraw& d) {
    return (MeshDraws::FlatFaced(d.shape) ? 1 : 0) | (d.patterned ? 2 : 0);
}

struct View {
    glm::mat4 view{1.f}, projection{1.f};
    glm::vec3 eye{0.f};
    glm::mat4 ViewProjection() const { return projection * view; }
};

}  // namespace

// Owns the GL objects and the working storage of a frame. It must be destroyed while the GL
// context is current.
struct GlRenderer::Impl {
    GlProfile profile = GlProfile::Desktop;
    std::array<Program, kMeshVariants> mesh;
    Program flatMesh, sky, sprite, lines;
    // instanceBuffer is refilled for each planned group of solids; kept runs are drawn from the
    // buffers in `runs` instead.
    GLuint instanceBuffer = 0, spriteBuffer = 0, spriteCorners = 0, spriteVao = 0;
    GLuint lineBuffer = 0, lineVao = 0, emptyVao = 0;
    // Each shape at each level of detail (shapes with one level fill the first).
    std::array<std::array<GpuMesh, PrimitiveMesh::kDetailLevels>, kShapeCount> meshes{};
    // Working storage for DrawBatches and DrawPlanned, held here so that its memory can be reused
    // from draw to draw.
    std::vector<MeshInstance> drawInstances;
    std::vector<MeshDraw> draws;
    GlInstanceRuns runs;
    std::vector<MeshInstance> merged;
    std::vector<MeshBatch> one;
    // Copied from the renderer at the start of Render. SetLights and SolidProgram both branch on
    // it, so it must not change between them, or solids would be drawn with a program whose matrix
    // was not set.
    bool floorShading = false;
    DetailView detailView;
    GlFrameTargets targets;
    AutoRenderScale autoScale;
    // A zero time marks that no frame has been timed yet.
    std::chrono::steady_clock::time_point lastRender{};
    bool saidNoCamera = false;
    std::unique_ptr<UiPainter> ui;
    // Filled by DrawScene and read again by DrawMapView, so it has to stay unchanged until the
    // interface is painted.
    SceneBatches frame;
    RenderStats stats;

    // Create can give up half way, so ids still at zero are skipped. The members' own destructors,
    // that of `runs` among them, run after this body and need the context too.
    ~Impl() {
        ui.reset();
        targets.Drop();
        for (auto& levels : meshes)
            for (GpuMesh& m : levels) {
                // Shapes with a single level of detail leave their other slots empty.
                if (!m.vao) continue;
                glDeleteBuffers(1, &m.vertices);
                glDeleteBuffers(1, &m.indices);
                glDeleteVertexArrays(1, &m.vao);
            }
        for (GLuint b : {instanceBuffer, spriteBuffer, spriteCorners, lineBuffer})
            if (b) glDeleteBuffers(1, &b);
        for (GLuint v : {spriteVao, lineVao, emptyVao})
            if (v) glDeleteVertexArrays(1, &v);
        for (const Program* p : {&flatMesh, &sky, &sprite, &lines})
            if (p->id) glDeleteProgram(p->id);
        for (const Program& p : mesh)
            if (p.id) glDeleteProgram(p.id);
    }

    // The render scale of this frame: the setting, or the automatic one.
    float Scale(float setting) {
        const auto now = std::chrono::steady_clock::now();
        // The first frame has nothing to measure from and passes an interval of 0.
        const double interval = lastRender.time_since_epoch().count() == 0
                                    ? 0.0
                                    : std::chrono::duration<double>(now - lastRender).count();
        // Noted before the fixed setting returns, so that a later switch to the automatic scale
        // measures one frame and not the whole time spent at the fixed scale.
        lastRender = now;
        // Settings above 0 are fixed scales, held between the lowest automatic scale and full
        // size; 0 or less asks for the automatic one.
        if (setting > 0.f) return std::clamp(setting, AutoRenderScale::kLowest, 1.f);
        return autoScale.Update(interval);
    }

    View MainView(float aspect) {
        const Camera* camera = Camera::main();
        // The flag is not cleared when a camera appears, so the warning comes at most once per
        // renderer.
        if (!camera && !saidNoCamera) {
            Log::Warning(
                "window: no camera in the scene; drawing from above and behind the origin");
            saidNoCamera = true;
        }
        View v;
        v.view = camera ? camera->ViewMatrix() : DefaultView();
        v.projection = camera ? camera->ProjectionMatrix(aspect)
                              : glm::perspective(glm::radians(60.f), aspect, 0.3f, 1000.f);
        v.eye = camera ? camera->transform().position() : kDefaultEye;
        return v;
    }

    const Program& SolidProgram(const MeshDraw& d) const {
        return floorShading ? flatMesh : mesh[static_cast<size_t>(MeshVariant(d))];
    }

    // Uniforms belong to a program, not to the context, so all the variants are given the same
    // values before DrawBatches picks among them. Call it again whenever the view or the fog
    // distance changes. It leaves one of the programs in use.
    void SetLights(const View& v, float fogFar) {
        const RenderSettings& settings = RenderSettings::Get();
        const glm::vec3 toSun = -glm::normalize(settings.sunDirection);
        const glm::mat4 viewProjection = v.ViewProjection();
        // The flat program takes the matrix alone; sun, ambient light and fog are not passed to
        // it.
        if (floorShading) {
            glUseProgram(flatMesh.id);
            glUniformMatrix4fv(flatMesh.Uniform("uViewProjection"), 1, GL_FALSE,
                               glm::value_ptr(viewProjection));
            return;
        }
        const glm::vec3 sun = settings.sunColor * settings.sunIntensity;
        // The same colour is the sky's horizon and the clear colour, so fogged solids blend into
        // what lies behind them.
        const glm::vec3 fog(RenderSettings::skybox().patternColor);
        for (const Program& p : mesh) {
            glUseProgram(p.id);
            glUniformMatrix4fv(p.Uniform("uViewProjection"), 1, GL_FALSE,
                               glm::value_ptr(viewProjection));
            glUniform3fv(p.Uniform("uToSun"), 1, glm::value_ptr(toSun));
            glUniform3fv(p.Uniform("uSunColor"), 1, glm::value_ptr(sun));
            glUniform3fv(p.Uniform("uAmbientSky"), 1, glm::value_ptr(settings.ambientSky));
            glUniform3fv(p.Uniform("uAmbientGround"), 1, glm::value_ptr(settings.ambientGround));
            glUniform3fv(p.Uniform("uEye"), 1, glm::value_ptr(v.eye));
            glUniform3fv(p.Uniform("uFogColor"), 1, glm::value_ptr(fog));
            glUniform1f(p.Uniform("uFogFar"), fogFar);
        }
    }

    void DrawSky(const View& v) {
        const RenderSettings& settings = RenderSettings::Get();
        const Material& m = RenderSettings::skybox();
        glUseProgram(sky.id);
        // Takes points of the screen back into the world, where the sky's direction can be worked
        // out.
        const glm::mat4 inverse = glm::inverse(v.ViewProjection());
        glUniformMatrix4fv(sky.Uniform("uInverseViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(inverse));
        glUniform3fv(sky.Uniform("uEye"), 1, glm::value_ptr(v.eye));
        const glm::vec3 zenith(m.color), horizon(m.patternColor);
        glUniform3fv(sky.Uniform("uZenith"), 1, glm::value_ptr(zenith));
        glUniform3fv(sky.Uniform("uHorizon"), 1, glm::value_ptr(horizon));
        const glm::vec3 toSun = -glm::normalize(settings.sunDirection);
        glUniform3fv(sky.Uniform("uToSun"), 1, glm::value_ptr(toSun));
        glUniform1f(sky.Uniform("uRotation"), m.GetFloat("_Rotation"));
        glUniform1f(sky.Uniform("uCover"), std::clamp(m.GetFloat("_Cover"), 0.f, 1.f));
        // The sky must leave the solids' depth as it is, because the blended passes after it still
        // test against it.
        glDepthMask(GL_FALSE);
        // A core profile needs some vertex array bound to draw. This one has no attributes, so the
        // shader has to place the three vertices by itself.
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
        ++stats.drawCalls;
    }

    // `split`: opaque solids, drawn by level of detail with their back faces culled;
    // the runs of shapes without levels of detail straight from their kept buffers.
    void DrawBatches(const std::vector<MeshBatch>& batches, bool split) {
        // The program in use, as far as Draw knows. Starting from 0 makes the first draw bind its
        // own program, whichever one SetLights left behind.
        GLuint current = 0;
        // The body moves `i` on, by one for a kept run or past a whole group of one shape. Without
        // `split` the loop does not run at all.
        for (size_t i = 0; split && i < batches.size();) {
            const MeshBatch& b = batches[i];
            if (GlInstanceRuns::Kept(b)) {
                // A kept run has a buffer to itself, so its instances start at 0, and one draw
                // covers them since mirroring and pattern are the same for the whole run.
                Draw({b.shape, 0, MeshDraws::Closed(b.shape), MeshStore::MirroredRun(b.run),
                      MeshStore::PatternedRun(b.run), 0, b.instances.size()},
                     runs.BufferOf(b.run), current);
                ++i;
                continue;
            }
            // A round shape's runs as one batch, planned by the eye's distance.
            merged.clear();
            // Joins neighbouring batches of one shape: runs of 10 and 5 instances become a single
            // batch of 15. Batches of that shape further along the list would form a group of
            // their own.
            for (; i < batches.size() && batches[i].shape == b.shape &&
                   !GlInstanceRuns::Kept(batches[i]);
                 ++i)
                merged.insert(merged.end(), batches[i].instances.begin(),
                              batches[i].instances.end());
            one.assign(1, MeshBatch{b.shape, merged});
            DrawPlanned(one, true, current);
        }
        // See-through solids go to the plan in one piece, without culling by level of detail.
        if (!split) DrawPlanned(batches, false, current);
        // Draw leaves culling and winding as its last solid needed them. The sky and the sprites
        // set neither, so they depend on this reset.
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
    }

    // Plan fills drawInstances and draws together: each draw's `first` counts from the start of
    // this one upload, so the two must not be mixed with those of another plan.
    void DrawPlanned(const std::vector<MeshBatch>& batches, bool split, GLuint& current) {
        MeshDraws::Plan(batches, split, detailView, drawInstances, draws);
        if (drawInstances.empty()) return;
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Respecifying the whole buffer lets it be reused several times in a frame: draws already
        // issued keep the data they were given.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(drawInstances.size() * sizeof(MeshInstance)),
                     drawInstances.data(), GL_STREAM_DRAW);
        for (const MeshDraw& d : draws) Draw(d, instanceBuffer, current);
    }

    // One instanced draw of `d`'s instances, which lie in `buffer` from `d.first` on.
    void Draw(const MeshDraw& d, GLuint buffer, GLuint& current) {
        const Program& program = SolidProgram(d);
        if (program.id != current) {
            glUseProgram(program.id);
            current = program.id;
        }
        const auto& levels = meshes[static_cast<size_t>(d.shape)];
        // Falls back to level 0 where the wanted level was not uploaded, as with shapes that have
        // a single level.
        const GpuMesh& gpu = levels[static_cast<size_t>(d.detail)].vao
                                 ? levels[static_cast<size_t>(d.detail)]
                                 : levels[0];
        if (d.culled) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            // The view's flip of one axis makes the meshes' outside faces wind
            // counter-clockwise on screen; a mirrored solid's wind the other way.
            glFrontFace(d.mirrored ? GL_CW : GL_CCW);
        } else {
            glDisable(GL_CULL_FACE);
        }
        glBindVertexArray(gpu.vao);
        // PointInstances reads both bindings, so the vertex array and the buffer come first. The
        // pointers are set again at each draw because one mesh can be drawn from different buffers
        // and offsets.
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        PointInstances(d.first);
        // The value stays in the program from the shape drawn before, so it is set for each draw.
        // Programs without the uniform have -1 here and are skipped.
        if (program.uvSize >= 0) glUniform1f(program.uvSize, UvSize(d.shape));
        glDrawElementsInstanced(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(d.count));
        ++stats.drawCalls;
        // gpu.count is in indices: a mesh of 36 indices drawn 10 times adds 12 * 10 = 120
        // triangles.
        stats.triangles += static_cast<size_t>(gpu.count / 3) * d.count;
    }

    void DrawSprites(const View& v, const std::vector<SpriteInstance>& sprites, bool flat,
                     float softness) {
        if (sprites.empty()) return;
        glUseProgram(sprite.id);
        glUniformMatrix4fv(sprite.Uniform("uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(v.ViewProjection()));
        // The camera's right and up in the world: the rows of the view's rotation.
        glm::vec3 right(v.view[0][0], v.view[1][0], v.view[2][0]);
        glm::vec3 up(v.view[0][1], v.view[1][1], v.view[2][1]);
        // The quad's corners run from -1 to 1, so axes half a unit long span one unit from edge to
        // edge. Flat sprites lie in the ground plane: the corner (1, 1) is offset by (0.5, 0,
        // 0.5).
        if (flat) {
            right = {0.5f, 0.f, 0.f};
            up = {0.f, 0.f, 0.5f};
        } else {
            // Normalizing first removes any scale the view matrix carries, so sprites keep their
            // size.
            right = glm::normalize(right) * 0.5f;
            up = glm::normalize(up) * 0.5f;
        }
        glUniform3fv(sprite.Uniform("uRight"), 1, glm::value_ptr(right));
        glUniform3fv(sprite.Uniform("uUp"), 1, glm::value_ptr(up));
        glUniform1f(sprite.Uniform("uSoftness"), softness);
        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer);
        // Refilling the buffer keeps its id, so the pointers recorded in spriteVao by Create still
        // hold.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(sprites.size() * sizeof(SpriteInstance)),
                     sprites.data(), GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(sprites.size()));
        ++stats.drawCalls;
    }

    void DrawDebugLines(const View& v) {
        DebugLines lines;
        Scene& scene = Engine::Current().activeScene();
        // A scene without one of these systems is fine; what the others add goes into the same
        // list and is drawn in one call.
        if (auto* physics = scene.FindSystem<PhysicsWorld>()) physics->DrawDebug(lines);
        if (auto* navigation = scene.FindSystem<NavigationSystem>()) navigation->DrawDebug(lines);
        if (lines.size() == 0) return;
        std::vector<float> data;
        // Two ends a line, each with a position and a colour of three floats: 10 lines take 120
        // floats. The order must match the attributes of lineVao.
        data.reserve(lines.size() * 12);
        for (const DebugLine& l : lines.lines())
            for (const glm::vec3& p : {l.from, l.to})
                data.insert(data.end(), {p.x, p.y, p.z, l.color.x, l.color.y, l.color.z});
        // The local list of lines hides the program of the same name, hence `this->`.
        glUseProgram(this->lines.id);
        glUniformMatrix4fv(this->lines.Uniform("uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(v.ViewProjection()));
        glBindVertexArray(lineVao);
        glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                     data.data(), GL_STREAM_DRAW);
        // Lines show through what stands in front of them.
        glDisable(GL_DEPTH_TEST);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() * 2));
        glEnable(GL_DEPTH_TEST);
        ++stats.drawCalls;
    }

    // Draws into whatever framebuffer and viewport the caller has set. The order matters: opaque
    // solids fill the depth buffer, the sky follows, and the blended passes come last so that they
    // have something to blend with.
    void DrawScene(const View& v, bool withDebug) {
        const RenderSettings& settings = RenderSettings::Get();
        const glm::vec3 clear(RenderSettings::skybox().patternColor);
        // With the sky switched off, this colour is the background.
        glClearColor(clear.x, clear.y, clear.z, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        // Lets through fragments at exactly the cleared depth of 1, which GL_LESS would reject.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);

        // Gather, then sync, then draw: the kept buffers are patched from the store the gathering
        // works with, and drawing before the sync would show stale instances.
        frame.CollectInto(v.eye);
        runs.Sync(DrawRegistry::Get().meshStore);
        SetLights(v, kFogFar);
        DrawBatches(frame.opaque, true);
        if (settings.drawSky) DrawSky(v);

        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Blended things are hidden by solids in front of them but write no depth, so they do not
        // cut holes in one another.
        glDepthMask(GL_FALSE);
        DrawSprites(v, frame.shadows, true, 0.6f);
        SetLights(v, kFogFar);
        DrawBatches(frame.seeThrough, false);
        DrawSprites(v, frame.particles, false, 0.8f);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        if (withDebug) DrawDebugLines(v);
        // Leaves depth testing off and nothing bound for the interface that is painted next.
        glDisable(GL_DEPTH_TEST);
        glBindVertexArray(0);
        glUseProgram(0);
        // These count what was gathered, while drawCalls and triangles grow as the draws are made.
        stats.meshes = frame.MeshCount();
        stats.particles = frame.particles.size();
        stats.shadows = frame.shadows.size();
    }

    // The minimap: the level's solids from straight above, north (+Z) up, into a
    // rectangle of the picture, over the map's ground and under its markers.
    void DrawMapView(const UiDrawItem& item, int x, int y, int w, int h) {
        // The shorter side of the rectangle covers viewSpan, taken as at least 1 to avoid dividing
        // by zero. For 200 by 100 pixels and a span of 50 this gives 2 pixels a metre, so halfW is
        // 50 and halfH 25: the map shows 100 by 50 metres.
        const float perMetre = static_cast<float>(std::min(w, h)) / std::max(item.viewSpan, 1.f);
        const float halfW = static_cast<float>(w) * 0.5f / perMetre;
        const float halfH = static_cast<float>(h) * 0.5f / perMetre;
        const glm::vec3 c = item.viewCentre;
        // With the depth range of 0 to 1000 below, the map sees from 300 above the centre's height
        // down to 700 under it.
        const float top = c.y + 300.f;
        View v;
        // World x to the map's right, world z to its up, height towards the viewer.
        v.view = glm::mat4(glm::vec4(1, 0, 0, 0), glm::vec4(0, 0, 1, 0), glm::vec4(0, 1, 0, 0),
                           glm::vec4(-c.x, -c.z, -top, 1));
        // A point 10 north of the centre and at its height comes out of the view matrix as (0, 10,
        // -300): up on the map and 300 in front of the eye.
        v.projection = glm::ortho(-halfW, halfW, -halfH, halfH, 0.f, 1000.f);
        v.eye = {c.x, top, c.z};
        glViewport(x, y, w, h);
        // glClear ignores the viewport but obeys the scissor, which keeps the depth clear inside
        // the map's rectangle. Colour is not cleared, so the ground already painted there stays.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        // Puts the fog's far distance well beyond the 1000 units this view can see, so it hardly
        // tints the map.
        SetLights(v, 1e6f);
        // Saved because DrawPlanned reads the shared detailView; it is put back once the map is
        // drawn.
        const DetailView near = detailView;
        // The map is small (a robot is a pixel or two across): its round solids at the
        // lowest detail, their back faces culled as in the view (the map's turn of the
        // axes is a mirror, as the view's is, so outside faces wind the same way).
        detailView = {};
        detailView.fixedDetail = PrimitiveMesh::kDetailLevels - 1;
        // Uses the batches and kept buffers DrawScene prepared this frame, so nothing is gathered
        // or synced again.
        DrawBatches(frame.opaque, true);
        detailView = near;
        glDisable(GL_DEPTH_TEST);
        // The painter goes on with the rest of the interface over the whole picture.
        glViewport(0, 0, targets.width, targets.height);
    }

    // Works in the canvas's reference units, not pixels. The figures are read when the items are
    // built, which is before the interface is painted, so the minimap's draws are not in them.
    std::vector<UiDrawItem> DebugOverlay(const std::vector<std::string>& text) const {
        std::vector<UiDrawItem> items;
        const glm::vec2 size = Canvas::ReferenceSize();
        std::vector<std::string> all = text;
        all.push_back("draw calls " + std::to_string(stats.drawCalls) + ", solids " +
                      std::to_string(stats.meshes) + ", particles " +
                      std::to_string(stats.particles));
        all.push_back(fmt::format("triangles {}, 3D view at {:.0f}%", stats.triangles,
                                  stats.renderScale * 100.f));
        const float line = 22.f;
        // The y axis points up, so the panel hangs from the top. With a height of 1080 and 3 lines
        // it spans 1002 to 1072, and the lines start at 1048, 1026 and 1004.
        Rect back{8.f, size.y - 12.f - line * static_cast<float>(all.size()), 560.f,
                  line * static_cast<float>(all.size()) + 4.f};
        items.push_back({UiDrawItem::Kind::Fill, back, {0, 0, 0, 0.55f}, {}, 0,
                         Text::Align::Left});
        float y = size.y - 10.f - line;
        for (const std::string& s : all) {
            items.push_back({UiDrawItem::Kind::Label, {14.f, y, 550.f, line},
                             glm::vec4(kDebugTextColour, 1.f), s, 18, Text::Align::Left});
            y -= line;
        }
        return items;
    }
};

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
GlRenderer::~GlRenderer() = default;

// Returns null on any failure below; what was built up to then is freed by Impl's destructor.
std::unique_ptr<GlRenderer> GlRenderer::Create(GlProfile profile) {
    const bool es = !gl::IsDesktop();
    const int version = gl::Version();
    // The kind of context must match as well as its version, held as ten times the major plus the
    // minor: a desktop 4.6 context (46) is refused for the Es profile, and a desktop 3.2 one (32)
    // for the other.
    if (profile == GlProfile::Es ? (!es || version < 30) : (es || version < 33)) {
        Log::Error("window: {} is needed; this context has OpenGL {}{}.{}",
                   profile == GlProfile::Es ? "OpenGL ES 3.0" : "OpenGL 3.3", es ? "ES " : "",
                   version / 10, version % 10);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->profile = profile;
    for (auto [program, source] :
         {std::pair{&impl->flatMesh, &shaders::kFlatMesh}, std::pair{&impl->sky, &shaders::kSky},
          std::pair{&impl->sprite, &shaders::kSprite}, std::pair{&impl->lines, &shaders::kLines}}) {
        program->id = CompileProgram(*source, profile);
        if (!program->id) return nullptr;
    }
    for (int v = 0; v < kMeshVariants; ++v) {
        Program& program = impl->mesh[static_cast<size_t>(v)];
        // One source compiled once per set of defines, in the order MeshVariant counts on.
        program.id = CompileProgram(shaders::kMesh, profile, kMeshDefines[v]);
        if (!program.id) return nullptr;
        // Looked up once here because Draw needs it for each draw; it is -1 in variants without
        // the uniform.
        program.uvSize = program.Uniform("uUvSize");
    }
    // Made before the meshes, since Upload takes its id.
    glGenBuffers(1, &impl->instanceBuffer);
    for (int s = 0; s < kShapeCount; ++s) {
        const auto shape = static_cast<PrimitiveShape>(s);
        const int levels = PrimitiveMesh::HasDetailLevels(shape) ? PrimitiveMesh::kDetailLevels : 1;
        for (int d = 0; d < levels; ++d)
            impl->meshes[static_cast<size_t>(s)][static_cast<size_t>(d)] =
                Upload(PrimitiveMesh::Of(shape, d), impl->instanceBuffer);
    }

    glGenVertexArrays(1, &impl->emptyVao);
    glGenVertexArrays(1, &impl->spriteVao);
    glBindVertexArray(impl->spriteVao);
    // Two floats a corner in triangle strip order: bottom left, bottom right, top left, top right.
    // The four make two triangles.
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenBuffers(1, &impl->spriteCorners);
    glBindBuffer(GL_ARRAY_BUFFER, impl->spriteCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &impl->spriteBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, impl->spriteBuffer);
    const auto spriteStride = static_cast<GLsizei>(sizeof(SpriteInstance));
    glEnableVertexAttribArray(1);
    // Reads the first four floats of SpriteInstance, so whatever stands at its start must stay
    // there.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, spriteStride, nullptr);
    // Steps once per sprite, while the corners in attribute 0 step once per vertex.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, spriteStride,
                          reinterpret_cast<const void*>(offsetof(SpriteInstance, color)));
    glVertexAttribDivisor(2, 1);

    glGenVertexArrays(1, &impl->lineVao);
    glBindVertexArray(impl->lineVao);
    glGenBuffers(1, &impl->lineBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, impl->lineBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Takes four samples, or fewer where the context offers fewer.
    impl->targets.samples = std::min(static_cast<int>(maxSamples), kSamples);
    // A renderer that draws on the processor pays for every sample of every pixel:
    // there the picture is drawn without smoothing, at a quarter of the cost.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // A null name becomes an empty string, which matches none of the names below and leaves the
    // sample count alone.
    const std::string renderer = name ? name : "";
    if (renderer.find("llvmpipe") != std::string::npos ||
        renderer.find("softpipe") != std::string::npos ||
        renderer.find("Software") != std::string::npos)
        impl->targets.samples = 0;
    impl->ui = UiPainter::Create(ImGuiGlslVersion(profile));
    if (!impl->ui) return nullptr;
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

glm::mat4 GlRenderer::DefaultView() {
    // Looks from the default eye at the origin, which lies about 18 units away. It therefore ends
    // up at z = 18 in the pose's own space and at -18 after the flip, in front of an OpenGL
    // projection.
    const glm::vec3 forward = glm::normalize(-kDefaultEye);
    const glm::quat rotation = glm::quatLookAtLH(forward, glm::vec3(0.f, 1.f, 0.f));
    const glm::mat4 pose = glm::translate(glm::mat4(1.f), kDefaultEye) * glm::mat4_cast(rotation);
    // As Camera::ViewMatrix: the camera's +Z (forward) becomes view space's -Z.
    return glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) * glm::inverse(pose);
}

void GlRenderer::Render(int width, int height, std::optional<glm::vec2> pointer) {
    Impl& r = *impl_;
    // A window of no size is drawn as one pixel, which also keeps the aspect ratio below from
    // dividing by zero.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Without targets nothing is drawn, and the stats stay those of the frame before.
    if (!r.targets.Ensure(width, height)) return;
    // A negative scale means it has not been read yet. The stored value is raised to at least 0,
    // so it is read once and then kept; 0, also used when there is no engine, asks for the
    // automatic scale.
    if (renderScale < 0.f) {
        Engine* engine = Engine::CurrentOrNull();
        renderScale = engine ? std::max(0.f, engine->store().GetFloat("RenderScale", 0.f)) : 0.f;
    }
    r.floorShading = floorShading;
    float scale = r.Scale(renderScale);
    // Rounded, and at least one pixel: 1920 by 1080 at 0.5 becomes 960 by 540.
    const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    // The smaller picture is asked for when a side really shrinks. If it cannot be made, the frame
    // falls back to full size and the reported scale becomes 1.
    const bool scaled = (sw < width || sh < height) && r.targets.EnsureScaled(sw, sh);
    if (!scaled) scale = 1.f;
    r.stats = {};
    r.stats.renderScale = scale;
    // The aspect is the window's, not that of the rounded smaller picture, because the result is
    // stretched back to the window's shape.
    const View view = r.MainView(static_cast<float>(width) / static_cast<float>(height));
    // The second value is how many pixels one unit covers at distance 1. For a 60 degree view 1080
    // pixels high it is 1.732 * 540, about 935, so one unit at distance 10 covers about 94 pixels.
    // It uses the height really drawn, so a smaller picture gets less detail.
    r.detailView = {view.eye, view.projection[1][1] * 0.5f * static_cast<float>(scaled ? sh : height)};
    // The 3D view, then the interface over it at the window's size: into the
    // (multisampled) picture, or, scaled, into its own picture stretched onto the
    // plain one.
    const GLuint uiTarget = scaled ? r.targets.resolved.framebuffer : r.targets.DrawTarget();
    if (scaled) {
        glBindFramebuffer(GL_FRAMEBUFFER, r.targets.scaled.framebuffer);
        glViewport(0, 0, sw, sh);
        r.DrawScene(view, debugView);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, r.targets.scaled.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, r.targets.resolved.framebuffer);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    // The blit left separate read and draw framebuffers bound; this sets both to the picture the
    // interface goes into.
    glBindFramebuffer(GL_FRAMEBUFFER, uiTarget);
    glViewport(0, 0, width, height);
    if (!scaled) r.DrawScene(view, debugView);
    std::vector<UiDrawItem> items = UiDrawList::Collect(pointer);
    // Built after the scene is drawn, so the figures are those of this frame.
    if (debugView) {
        const auto overlay = r.DebugOverlay(debugText);
        items.insert(items.end(), overlay.begin(), overlay.end());
    }
    // The painter calls back for map items while it works through the list, so DrawMapView has to
    // leave the framebuffer binding alone.
    r.ui->Paint(items, width, height, [&](const UiDrawItem& item, int x, int y, int w, int h) {
        r.DrawMapView(item, x, y, w, h);
    });
    r.targets.hasFrame = true;

    // A multisampled picture is resolved at equal size, as GL requires, before it goes to the
    // window. When scaled, the frame was put together in the resolved picture already.
    if (r.targets.samples > 1 && !scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, r.targets.drawn.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, r.targets.resolved.framebuffer);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    // Framebuffer 0 is the window. The copy reads the resolved picture in all cases, scaled or
    // not.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.targets.resolved.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<unsigned char> GlRenderer::ReadPixels(int& width, int& height) const {
    return impl_->targets.ReadRgb(width, height);
}

bool GlRenderer::SaveScreenshot(const std::filesystem::path& file) const {
    int w = 0, h = 0;
    // An empty result means there is no frame to save, so Render has to have succeeded before.
    const std::vector<unsigned char> pixels = ReadPixels(w, h);
    if (pixels.empty()) {
        Log::Error("screenshot: no frame was drawn; {} not written", file.string());
        return false;
    }
    // Three bytes a pixel with no padding between rows: a width of 1920 gives a stride of 5760
    // bytes.
    if (!stbi_write_png(file.string().c_str(), w, h, 3, pixels.data(), w * 3)) {
        Log::Error("screenshot: cannot write {}", file.string());
        return false;
    }
    return true;
}

// The reference shows live values: the next Render that gets its targets resets and refills them.
// Copy them to compare frames.
const RenderStats& GlRenderer::lastStats() const { return impl_->stats; }
GlProfile GlRenderer::profile() const { return impl_->profile; }

}  // namespace rf
