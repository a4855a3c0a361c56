/*
 * Puts shape meshes into GPU buffers and makes or frees offscreen pictures. Upload lays out the
 * vertices and switches the instance attributes on; PointInstances then says where those
 * attributes read from, and has to run before a draw with the mesh's vertex array and the instance
 * buffer bound. GlPicture::Make and Drop work as a pair on one picture.
 */
#include "platform/render/GlMeshes.h"

#include "platform/render/GlApi.h"
#include "platform/render/SceneBatches.h"

#include <cstdint>
#include <vector>

namespace rf {

GpuMesh Upload(const PrimitiveMesh& mesh, unsigned instances) {
    std::vector<float> interleaved;
    // Six floats a vertex, position then normal, so normals must be as many as positions. Vertex 2
    // starts at float 12 and its normal at float 15.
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
    // The vertex array records this element buffer binding, so it has to be bound by now.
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
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // A divisor of 1 moves these attributes on once per instance, not per vertex.
    for (GLuint a = 2; a <= 12; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return gpu;
}

// The pointers capture the buffer bound to GL_ARRAY_BUFFER at the time of the call. The byte
// offset stands in for a first-instance argument, which instanced draws in GL 3.3 and ES 3.0 do
// not have.
void PointInstances(size_t first) {
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    const size_t base = first * sizeof(MeshInstance);
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + column * sizeof(glm::vec4)));
    // In the order of locations 6 to 12: color, at index 3, goes to location 9.
    const size_t rest[] = {offsetof(MeshInstance, normal0), offsetof(MeshInstance, normal1),
                           offsetof(MeshInstance, normal2), offsetof(MeshInstance, color),
                           offsetof(MeshInstance, patternColor), offsetof(MeshInstance, uv),
                           offsetof(MeshInstance, params)};
    for (GLuint i = 0; i < 7; ++i)
        glVertexAttribPointer(6 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + rest[i]));
}

namespace {

GLuint Storage(int sampleCount, GLenum format, int w, int h) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    // Counts of 0 and 1 both mean plain storage.
    if (sampleCount > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, format, w, h);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    return buffer;
}

}  // namespace

// The ids are stored in `t` before the check, so Drop can free a picture that failed. Ids already
// in `t` are overwritten, so drop a used picture first. Framebuffer 0 is bound on return.
bool GlPicture::Make(GlPicture& t, int sampleCount, bool withDepth, int w, int h) {
    t.colour = Storage(sampleCount, GL_RGBA8, w, h);
    if (withDepth) t.depth = Storage(sampleCount, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.colour);
    if (withDepth)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

void GlPicture::Drop(GlPicture& t) {
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.colour) glDeleteRenderbuffers(1, &t.colour);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    // Zeroed ids make a second Drop do nothing.
    t = {};
}

}  // namespace rf
