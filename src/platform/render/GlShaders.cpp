/*
 * Holds the GLSL sources of the renderer's programs and turns one of them into a linked GL program
 * for desktop OpenGL or OpenGL ES. The sources carry no version line of their own: CompileProgram
 * puts the profile's header and the caller's defines in front of both stages, has Compile build
 * each, then links the two. When a stage or the link fails, the GL log is written out, the objects
 * made so far are deleted and 0 comes back. On success the program belongs to the caller.
 * Compiling needs a current GL context; the source constants do not.
 */
#include "platform/render/GlShaders.h"

#include "platform/log/Log.h"
#include "platform/render/GlApi.h"

#include <array>
#include <string>

namespace rf {
namespace shaders {

// Lit solids. The look's lighting (a sun, a sky-to-ground ambient) is diffuse only,
// so it is worked out per vertex: on the flat faces of boxes it is the same as per
// pixel, on the round shapes a shade of difference. What a pixel still pays for is
// its material's pattern (none for most solids) and the fog, taken from the squared
// distance to the eye (no square root). The per-solid values are flat: nothing to
// interpolate across a triangle. Each pixel pays only for what its solid has: the
// program is built in variants (PATTERNED: the pattern and its coordinates; FLAT_FACES:
// shapes whose every face is flat, cubes, planes and quads, whose light is one value
// per face and so not interpolated either).
const GlProgramSource kMesh{"mesh", R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iPatternColor;
layout(location = 11) in vec4 iUv;
layout(location = 12) in vec4 iParams;
uniform mat4 uViewProjection;
uniform float uUvSize;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uEye;
out vec3 vToEye;
#ifdef PATTERNED
out vec2 vUv;
#endif
#ifdef FLAT_FACES
flat out vec3 vLight;
#else
out vec3 vLight;
#endif
flat out vec4 vColor;
flat out vec4 vPatternColor;
flat out vec2 vParams;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vToEye = uEye - world.xyz;
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    // Faces seen from behind (planes, quads) are lit as their front.
    if (dot(n, vToEye) < 0.0) n = -n;
    float sun = max(dot(n, uToSun), 0.0);
    vLight = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uSunColor * sun;
#ifdef PATTERNED
    // Texture coordinates from the face's own plane: the two local axes across the
    // direction it faces, one texture unit across the shape.
    vec3 an = abs(aNormal);
    vec2 local = an.x >= max(an.y, an.z) ? aPosition.zy
               : (an.y >= an.z ? aPosition.xz : aPosition.xy);
    vUv = (local / uUvSize + 0.5) * iUv.zw + iUv.xy;
#endif
    vColor = iColor;
    vPatternColor = iPatternColor;
    vParams = iParams.xy;
    gl_Position = uViewProjection * world;
}
)",
                            R"(
in vec3 vToEye;
#ifdef PATTERNED
in vec2 vUv;
#endif
#ifdef FLAT_FACES
flat in vec3 vLight;
#else
in vec3 vLight;
#endif
flat in vec4 vColor;
flat in vec4 vPatternColor;
flat in vec2 vParams;
uniform vec3 uFogColor;
uniform float uFogFar;
out vec4 fragColor;
// A hash of a lattice point by multiplies and fractions only (a sine costs a software
// renderer far more), for the value noise of grass and the like.
#ifdef PATTERNED
float hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}
float noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x),
               mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x), u.y);
}
float pattern(float kind, vec2 uv) {
    if (kind < 1.5) { vec2 c = floor(uv * 8.0); return mod(c.x + c.y, 2.0); }
    if (kind < 2.5) return step(0.5, fract(uv.x * 8.0));
    if (kind < 3.5) return noise(uv * 8.0) * 0.65 + noise(uv * 16.0) * 0.35;
    return clamp(uv.y, 0.0, 1.0);
}
#endif
void main() {
    vec4 base = vColor;
#ifdef PATTERNED
    if (vParams.x > 0.5) base = mix(vColor, vec4(vPatternColor.rgb, vColor.a), pattern(vParams.x, vUv));
#endif
    vec3 colour = vParams.y > 0.5 ? base.rgb : base.rgb * vLight;
    // The square of (distance / far), at most 1.
    float fog = min(dot(vToEye, vToEye) / (uFogFar * uFogFar), 1.0);
    fragColor = vec4(mix(colour, uFogColor, fog * 0.7), base.a);
}
)"};

// The floor of the 3D view's cost: the same solids, the same coverage, each pixel
// only its solid's colour. Drawn instead of the lit solids to measure what shading
// adds (bench_render).
const GlProgramSource kFlatMesh{"flat mesh", R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 iModel;
layout(location = 9) in vec4 iColor;
uniform mat4 uViewProjection;
flat out vec4 vColor;
void main() {
    vColor = iColor;
    gl_Position = uViewProjection * (iModel * vec4(aPosition, 1.0));
}
)",
                                  R"(
flat in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)"};

// The vertex shader reads no attributes: vertex numbers 0, 1 and 2 become the corners (-1,-1),
// (3,-1) and (-1,3), a triangle whose middle covers the whole screen. vFar stays homogeneous until
// the pixel divides by w, since dividing at the corners would interpolate wrongly under
// perspective. The floor of 0.08 under dir.y keeps the cloud plane finite near the horizon, where
// the last smoothstep has already thinned the clouds, to nothing at dir.y = 0. The three noise
// weights add up to 1, so uCover = 0 sets the threshold at 1 and leaves a clear sky.
const GlProgramSource kSky{"sky", R"(
uniform mat4 uInverseViewProjection;
out vec4 vFar;
void main() {
    // One triangle that covers the screen, drawn at the far plane.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vFar = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    gl_Position = vec4(corner, 0.999999, 1.0);
}
)",
                           R"(
in vec4 vFar;
uniform vec3 uEye;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uToSun;
uniform float uRotation;
uniform float uCover;
out vec4 fragColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x),
               mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x), u.y);
}
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - uEye);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 colour = mix(uHorizon, uZenith, pow(up, 0.55));
    if (dir.y < 0.0) colour = uHorizon * mix(0.95, 0.7, clamp(-dir.y * 3.0, 0.0, 1.0));
    float a = radians(uRotation);
    vec2 plane = dir.xz / max(dir.y, 0.08);
    plane = mat2(cos(a), sin(a), -sin(a), cos(a)) * plane;
    float cloud = noise(plane * 1.3) * 0.6 + noise(plane * 2.9) * 0.3 + noise(plane * 6.1) * 0.1;
    cloud = smoothstep(1.0 - uCover, 1.0 - uCover + 0.3, cloud) * smoothstep(0.0, 0.25, dir.y);
    colour = mix(colour, vec3(0.97, 0.97, 1.0), cloud * 0.85);
    colour += vec3(1.0, 0.9, 0.7) * pow(max(dot(dir, uToSun), 0.0), 600.0);
    fragColor = vec4(colour, 1.0);
}
)"};

// The corners are expected at -0.5 and 0.5: doubled they reach 1 at the edges, where the disc
// ends, which makes iPositionSize.w its diameter in world units. uRight and uUp span the disc's
// plane, so the camera's axes turn it to the viewer and two level axes lay it on the ground.
// uSoftness is the share of the radius that fades: at 0.5 the alpha is whole up to d = 0.5, half
// at 0.75 and gone at 1. It must stay above 0, because GLSL leaves smoothstep undefined when its
// two edges are equal.
const GlProgramSource kSprite{"sprite", R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 world = iPositionSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPositionSize.w;
    vCorner = aCorner * 2.0;
    vColor = iColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)",
                              R"(
in vec2 vCorner;
in vec4 vColor;
uniform float uSoftness;
out vec4 fragColor;
void main() {
    float d = length(vCorner);
    if (d > 1.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(1.0 - uSoftness, 1.0, d)));
}
)"};

// Positions are already in world space, so no model matrix is applied. The colour belongs to the
// vertex: both ends of a line need the same one for an even colour, otherwise it blends along the
// line.
const GlProgramSource kLines{"lines", R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aColor;
uniform mat4 uViewProjection;
out vec3 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)",
                             R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)"};

}  // namespace shaders

// GLSL wants the version before anything but blanks and comments, so this text has to come first
// in the source. ES gives fragment shaders no default precision for floats, hence its second line.
// Both texts end in a line break, which lets a define follow directly.
const char* ShaderHeader(GlProfile profile) {
    return profile == GlProfile::Es ? "#version 300 es\nprecision highp float;\n"
                                    : "#version 330 core\n";
}

// Unlike ShaderHeader this has no line break and no precision line: Dear ImGui's OpenGL backend
// adds the break itself and its ES shaders state their own precision.
const char* ImGuiGlslVersion(GlProfile profile) {
    return profile == GlProfile::Es ? "#version 300 es" : "#version 330 core";
}

namespace {

// Gives back a shader the caller must delete, or 0 after logging why the source was refused.
GLuint Compile(GLenum type, const std::string& source, const char* name) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    // With no lengths given, GL reads up to the terminating zero. It copies the text during the
    // call, so the string need not outlive it.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled, so it is a valid string even if the driver writes nothing; a longer log is
        // cut to 2047 characters and the terminator.
        std::array<char, 2048> log{};
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        Log::Error("window: the {} shader does not compile: {}", name, log.data());
        // Deleted after the log is read, since the log goes with the shader.
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

unsigned CompileProgram(const GlProgramSource& source, GlProfile profile, const char* defines) {
    // Both stages get the same defines, because what the vertex stage puts out must match what the
    // fragment stage takes in: with FLAT_FACES in one stage alone, vLight would be flat on one
    // side and smooth on the other, and PATTERNED in the fragment stage alone would leave vUv
    // unwritten. The sources open with a line break, so the last define need not end in one.
    const std::string header = std::string(ShaderHeader(profile)) + defines;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, header + source.vertex, source.name);
    // Compiled even when the vertex stage has failed, so one run logs the errors of both.
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, header + source.fragment, source.name);
    if (!vertex || !fragment) {
        // One stage may have compiled while the other did not, and it would leak here.
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked by this: GL frees it when the program is deleted. Doing it
    // before the link status is checked covers both outcomes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::array<char, 2048> log{};
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        Log::Error("window: the {} shaders do not link: {}", source.name, log.data());
        // Takes the two marked shaders with it.
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace rf
