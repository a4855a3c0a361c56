#include "platform/render/GlRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/UiPainter.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stb/stb_image_write.h>
#include <string>
#include <vector>

namespace rf {
namespace {

constexpr glm::vec3 kDefaultEye{0.f, 10.f, -15.f};
constexpr glm::vec4 kDefaultBackground{0.3f, 0.5f, 0.8f, 1.f};
constexpr int kSamples = 4;  // multisampling smooths the edges of the solids
constexpr int kShapeCount = static_cast<int>(PrimitiveShape::Quad) + 1;

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * world;
}
)";

// One sun, and an ambient that is lighter from the sky than from the ground. Faces
// seen from behind (planes, quads) are lit as their front.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uToSun;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    if (dot(n, uEye - vWorld) < 0.0) n = -n;
    float sun = max(dot(n, uToSun), 0.0);
    float ambient = mix(0.28, 0.45, n.y * 0.5 + 0.5);
    fragColor = vec4(uColor.rgb * (ambient + 0.65 * sun), uColor.a);
}
)";

struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei count = 0;
};

struct Draw {
    PrimitiveShape shape;
    glm::mat4 model;
    glm::vec4 color;
    float distance;  // from the eye, for drawing see-through things back to front
};

GLuint Compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::array<char, 1024> log{};
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        Log::Error("window: a shader does not compile: {}", log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(GLuint vertex, GLuint fragment) {
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::array<char, 1024> log{};
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        Log::Error("window: the shaders do not link: {}", log.data());
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

GpuMesh Upload(const PrimitiveMesh& mesh) {
    std::vector<float> interleaved;
    interleaved.reserve(mesh.positions.size() * 6);
    for (size_t i = 0; i < mesh.positions.size(); ++i)
        for (const glm::vec3& v : {mesh.positions[i], mesh.normals[i]})
            interleaved.insert(interleaved.end(), {v.x, v.y, v.z});
    GpuMesh gpu;
    gpu.count = static_cast<GLsizei>(mesh.indices.size());
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 6 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    return gpu;
}

// Every visible MeshRenderer of the loaded scenes.
std::vector<Draw> CollectDraws(glm::vec3 eye) {
    std::vector<Draw> draws;
    Engine& engine = Engine::Current();
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        for (GameObject* object : scene->Objects()) {
            if (!object->activeInHierarchy()) continue;
            for (const MeshRenderer* mesh : object->GetComponents<MeshRenderer>()) {
                if (!mesh->isVisible() || mesh->material.color.w <= 0.f) continue;
                const glm::mat4 model = object->transform().localToWorldMatrix();
                const glm::vec3 at(model[3]);
                draws.push_back({mesh->shape, model, mesh->material.color, glm::length(at - eye)});
            }
        }
    return draws;
}

}  // namespace

struct GlRenderer::Impl {
    GLuint program = 0;
    GLint uModel = -1, uViewProjection = -1, uNormalMatrix = -1, uColor = -1, uToSun = -1,
          uEye = -1;
    std::array<GpuMesh, kShapeCount> meshes{};
    // The picture is drawn multisampled (when the driver can) and resolved into a
    // plain one, which is copied to the window and read for screenshots.
    struct Target {
        GLuint framebuffer = 0, colour = 0, depth = 0;
    };
    Target drawn, resolved;
    int samples = 0;
    int width = 0, height = 0;
    bool hasFrame = false;
    bool saidNoCamera = false;
    std::unique_ptr<UiPainter> ui;

    ~Impl() {
        ui.reset();
        DropTargets();
        for (GpuMesh& m : meshes) {
            glDeleteBuffers(1, &m.vertices);
            glDeleteBuffers(1, &m.indices);
            glDeleteVertexArrays(1, &m.vao);
        }
        if (program) glDeleteProgram(program);
    }

    static void Drop(Target& t) {
        if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
        if (t.colour) glDeleteRenderbuffers(1, &t.colour);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        t = {};
    }

    void DropTargets() {
        Drop(drawn);
        Drop(resolved);
        hasFrame = false;
    }

    static GLuint Storage(int sampleCount, GLenum format, int w, int h) {
        GLuint buffer = 0;
        glGenRenderbuffers(1, &buffer);
        glBindRenderbuffer(GL_RENDERBUFFER, buffer);
        if (sampleCount > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, format, w, h);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
        return buffer;
    }

    static bool Make(Target& t, int sampleCount, bool withDepth, int w, int h) {
        t.colour = Storage(sampleCount, GL_RGBA8, w, h);
        if (withDepth) t.depth = Storage(sampleCount, GL_DEPTH_COMPONENT24, w, h);
        glGenFramebuffers(1, &t.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.colour);
        if (withDepth)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      t.depth);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return complete;
    }

    bool EnsureTargets(int w, int h) {
        if (resolved.framebuffer && w == width && h == height) return true;
        DropTargets();
        width = w;
        height = h;
        const bool multisampled = samples > 1;
        if (multisampled && !Make(drawn, samples, true, w, h)) {
            Log::Warning("window: no multisampled picture; drawing without smoothing");
            Drop(drawn);
            samples = 0;
        }
        if (!Make(resolved, 0, samples <= 1, w, h)) {
            Log::Error("window: no offscreen picture of {} x {} pixels", w, h);
            DropTargets();
            return false;
        }
        return true;
    }

    GLuint DrawTarget() const { return samples > 1 ? drawn.framebuffer : resolved.framebuffer; }

    void DrawScene(float aspect) {
        const Camera* camera = Camera::main();
        if (!camera && !saidNoCamera) {
            Log::Warning(
                "window: no camera in the scene; drawing from above and behind the origin");
            saidNoCamera = true;
        }
        const glm::mat4 view = camera ? camera->ViewMatrix() : DefaultView();
        const glm::mat4 projection =
            camera ? camera->ProjectionMatrix(aspect)
                   : glm::perspective(glm::radians(60.f), aspect, 0.3f, 1000.f);
        const glm::vec3 eye = camera ? camera->transform().position() : kDefaultEye;
        const glm::vec4 sky = camera ? camera->backgroundColor : kDefaultBackground;

        glClearColor(sky.x, sky.y, sky.z, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        // The view turns the game's left-handed world into GL's right-handed view
        // space, which flips the winding of every triangle: faces are not culled.
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);

        glUseProgram(program);
        glUniformMatrix4fv(uViewProjection, 1, GL_FALSE, glm::value_ptr(projection * view));
        glUniform3fv(uToSun, 1, glm::value_ptr(glm::normalize(glm::vec3(0.35f, 1.f, -0.45f))));
        glUniform3fv(uEye, 1, glm::value_ptr(eye));

        std::vector<Draw> draws = CollectDraws(eye);
        auto seeThrough = std::stable_partition(draws.begin(), draws.end(),
                                                [](const Draw& d) { return d.color.w >= 1.f; });
        std::sort(seeThrough, draws.end(),
                  [](const Draw& a, const Draw& b) { return a.distance > b.distance; });
        for (auto it = draws.begin(); it != draws.end(); ++it) {
            if (it == seeThrough) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            }
            DrawOne(*it);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glBindVertexArray(0);
        glUseProgram(0);
    }

    void DrawOne(const Draw& draw) {
        const glm::mat3 linear(draw.model);
        // A zero scale leaves nothing to see, and no normals to light.
        if (std::abs(glm::determinant(linear)) < 1e-12f) return;
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(draw.model));
        glUniformMatrix3fv(uNormalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4fv(uColor, 1, glm::value_ptr(draw.color));
        const GpuMesh& mesh = meshes[static_cast<size_t>(draw.shape)];
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
    }
};

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::Create() {
    if (epoxy_gl_version() < 33) {
        Log::Error("window: OpenGL 3.3 is needed; this context has {}.{}", epoxy_gl_version() / 10,
                   epoxy_gl_version() % 10);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment) return nullptr;
    impl->program = Link(vertex, fragment);
    if (!impl->program) return nullptr;
    const GLuint p = impl->program;
    impl->uModel = glGetUniformLocation(p, "uModel");
    impl->uViewProjection = glGetUniformLocation(p, "uViewProjection");
    impl->uNormalMatrix = glGetUniformLocation(p, "uNormalMatrix");
    impl->uColor = glGetUniformLocation(p, "uColor");
    impl->uToSun = glGetUniformLocation(p, "uToSun");
    impl->uEye = glGetUniformLocation(p, "uEye");
    for (int s = 0; s < kShapeCount; ++s)
        impl->meshes[static_cast<size_t>(s)] =
            Upload(PrimitiveMesh::Of(static_cast<PrimitiveShape>(s)));
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    impl->samples = std::min(static_cast<int>(maxSamples), kSamples);
    impl->ui = UiPainter::Create();
    if (!impl->ui) return nullptr;
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

glm::mat4 GlRenderer::DefaultView() {
    const glm::vec3 forward = glm::normalize(-kDefaultEye);
    const glm::quat rotation = glm::quatLookAtLH(forward, glm::vec3(0.f, 1.f, 0.f));
    const glm::mat4 pose = glm::translate(glm::mat4(1.f), kDefaultEye) * glm::mat4_cast(rotation);
    // As Camera::ViewMatrix: the camera's +Z (forward) becomes view space's -Z.
    return glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) * glm::inverse(pose);
}

void GlRenderer::Render(int width, int height, std::optional<glm::vec2> pointer) {
    Impl& r = *impl_;
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!r.EnsureTargets(width, height)) return;
    glBindFramebuffer(GL_FRAMEBUFFER, r.DrawTarget());
    glViewport(0, 0, width, height);
    r.DrawScene(static_cast<float>(width) / static_cast<float>(height));
    r.ui->Paint(UiDrawList::Collect(pointer), width, height);
    r.hasFrame = true;

    if (r.samples > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, r.drawn.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, r.resolved.framebuffer);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.resolved.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderer::SaveScreenshot(const std::filesystem::path& file) const {
    const Impl& r = *impl_;
    if (!r.hasFrame) {
        Log::Error("screenshot: no frame was drawn; {} not written", file.string());
        return false;
    }
    const int rowBytes = r.width * 3;
    std::vector<unsigned char> pixels(static_cast<size_t>(rowBytes) *
                                      static_cast<size_t>(r.height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.resolved.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, r.width, r.height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows run bottom-up; PNG's top-down.
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < r.height; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * rowBytes, rowBytes,
                    flipped.begin() + static_cast<std::ptrdiff_t>(r.height - 1 - y) * rowBytes);
    if (!stbi_write_png(file.string().c_str(), r.width, r.height, 3, flipped.data(), rowBytes)) {
        Log::Error("screenshot: cannot write {}", file.string());
        return false;
    }
    return true;
}

}  // namespace rf
