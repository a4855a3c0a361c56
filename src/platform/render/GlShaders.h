#pragma once

namespace rf {

// The two kinds of OpenGL the renderer runs on: desktop OpenGL 3.3 core, and
// OpenGL ES 3.0 as phones have it. Every shader is written once in the language
// both share and given the header of the one in use.
enum class GlProfile { Desktop, Es };

struct GlProgramSource {
    const char* name;
    const char* vertex;
    const char* fragment;
};

namespace shaders {

// Lit solids, one instance per solid: world matrix, colours, pattern, main texture
// offset and scale.
extern const GlProgramSource kMesh;
// The same solids in their flat colours, unlit: the floor shading is measured against.
extern const GlProgramSource kFlatMesh;
// The sky behind everything: a gradient with turning clouds and the sun.
extern const GlProgramSource kSky;
// Soft discs facing the camera (particles) or lying flat (blob shadows).
extern const GlProgramSource kSprite;
// Coloured lines of the debug view.
extern const GlProgramSource kLines;

}  // namespace shaders

// The version line (and for ES the default precision) of a profile.
const char* ShaderHeader(GlProfile profile);
// The version string Dear ImGui's renderer wants for the profile.
const char* ImGuiGlslVersion(GlProfile profile);

// Compiles and links a program for the profile, with `defines` (lines of "#define
// NAME") after the version line; 0 (with a log line naming the program) when it does
// not compile or link.
unsigned CompileProgram(const GlProgramSource& source, GlProfile profile,
                        const char* defines = "");

}  // namespace rf
