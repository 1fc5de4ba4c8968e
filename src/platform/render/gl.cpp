/*
 * Wraps OpenGL ES objects so that they are built on first use and built again once their context
 * has been replaced. Open numbers each context, and a Name remembers the number it was made under,
 * so a stale name reads as 0, which Program, Texture, Geometry and RenderTarget take as the sign
 * to make it anew. Program and Texture rebuild from the sources and pixels they keep, while
 * Geometry needs another upload and a RenderTarget comes back without its contents. Code that
 * binds another framebuffer for a moment holds a KeepTarget, which puts the previous one back.
 */
#include "platform/render/gl.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <glm/mat4x4.hpp>
#include <utility>

#include "platform/base/log.h"
#include "platform/base/numbers.h"

namespace gl {
namespace {

// Only ever grows, so a later context can't be mistaken for an earlier one. `current_context`
// holds the latest number while a context is open and 0 otherwise.
int contexts_opened = 0;
int current_context = 0;
int draw_calls = 0;
bool software = false;

void Switch(GLenum capability, bool on) {
    (on ? glEnable : glDisable)(capability);
}

void SetBox(void (*set)(GLint, GLint, GLsizei, GLsizei), Rect pixels) {
    const auto whole = [](float value) { return Truncate(std::round(value)); };
    const int x = whole(pixels.min.x), y = whole(pixels.min.y);
    set(x, y, std::max(whole(pixels.max.x) - x, 0), std::max(whole(pixels.max.y) - y, 0));
}

void AttachShader(GLuint program, GLenum stage, const std::string& source) {
    // GLSL accepts `#version` only at the very start, so the shared header is a separate string in
    // front of the source.
    const char* parts[] = {"#version 300 es\nprecision highp float;\n", source.c_str()};
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    // Deleting an attached shader only marks it: it lives until its program lets go of it, so the
    // status and the log can still be read below, and no later step has to free it.
    glDeleteShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled) return;
    char report[512] = {};
    glGetShaderInfoLog(shader, sizeof report, nullptr, report);
    throw FatalError(fmt::format("the graphics driver refused a shader: {}", Trim(report)));
}

// Leaves the texture bound to the active unit, which Texture::Bind relies on. With null `pixels`
// the storage is reserved but its contents are undefined.
void AllocateTexture(Name& name, int width, int height, Filter filter, const void* pixels) {
    glBindTexture(GL_TEXTURE_2D, name.Make());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    const GLint near = filter == Filter::Nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, near);
    // GL's default here expects mipmaps, and a texture without them would count as incomplete and
    // not sample properly. A mipmapped one needs glGenerateMipmap after its pixels are sent.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    filter == Filter::Mipmapped ? GL_LINEAR_MIPMAP_NEAREST : near);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void Blit(GLuint from, Vec2 from_size, GLuint to, Vec2 to_size, GLbitfield what = GL_COLOR_BUFFER_BIT) {
    const KeepTarget keep;
    // A scissor clips blits too, so it has to be off here; `keep` has already noted it and turns
    // it back on at the end.
    SetScissor(std::nullopt);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, Truncate(from_size.x), Truncate(from_size.y), 0, 0, Truncate(to_size.x),
                      Truncate(to_size.y), what, from_size == to_size ? GL_NEAREST : GL_LINEAR);
}

}  // namespace

void Open() {
    current_context = ++contexts_opened;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view name = renderer ? renderer : "";
    software = name.find("llvmpipe") != name.npos || name.find("softpipe") != name.npos;
    // Suits premultiplied colour: the result is source + target * (1 - alpha). Alpha 1 replaces
    // what is there, and alpha 0 adds the source on top of it.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DITHER);
    // In a left-handed world, a face whose normal is cross(b - a, c - a) looks clockwise from outside.
    glFrontFace(GL_CW);
}

void Close() {
    // Deletes nothing. From here on names made in this context read as 0, so objects destroyed
    // later make no GL calls for them.
    current_context = 0;
}

bool IsOpen() {
    return current_context != 0;
}

bool IsSoftware() {
    return software;
}

void Finish() {
    glFinish();
}

int DrawCalls() {
    return draw_calls;
}

void ResetDrawCalls() {
    draw_calls = 0;
}

void SetState(const State& state) {
    Switch(GL_BLEND, state.blend != Blend::Off);
    Switch(GL_DEPTH_TEST, state.depth != Depth::Off);
    glDepthMask(state.depth == Depth::TestAndWrite);
    Switch(GL_CULL_FACE, state.cull != Cull::Off);
    glCullFace(state.cull == Cull::Front ? GL_FRONT : GL_BACK);
    glColorMask(state.write_color, state.write_color, state.write_color, state.write_color);
}

void SetViewport(Rect pixels) {
    SetBox(glViewport, pixels);
}

void SetScissor(std::optional<Rect> pixels) {
    Switch(GL_SCISSOR_TEST, pixels.has_value());
    if (pixels) SetBox(glScissor, *pixels);
}

void Clear(Color color) {
    // glClear obeys the colour and depth masks, so both must be on or the clear would be skipped.
    // This state stays set afterwards, and a scissor that is on still limits the area cleared.
    SetState({.depth = Depth::TestAndWrite});
    // Premultiplied like everything else in a target: (1, 0.5, 0, 0.5) is stored as (0.5, 0.25, 0,
    // 0.5).
    glClearColor(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void BindWindow(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    SetScissor(std::nullopt);
}

void ClearDepth() {
    SetState({.depth = Depth::TestAndWrite});
    glClear(GL_DEPTH_BUFFER_BIT);
}

Name::Name(Name&& other) noexcept
    : _kind(other._kind), _name(std::exchange(other._name, 0)), _context(other._context) {}

// Swaps instead of releasing: the old object goes to `other`, whose destructor frees it.
// RenderTarget::Resize drops its old buffers this way.
Name& Name::operator=(Name&& other) noexcept {
    std::swap(_kind, other._kind);
    std::swap(_name, other._name);
    std::swap(_context, other._context);
    return *this;
}

unsigned Name::get() const {
    return _context == current_context ? _name : 0;
}

unsigned Name::Make() {
    // Calling Make again therefore replaces the object and doesn't leak the one before.
    Release();
    _context = current_context;
    // clang-format off
    switch (_kind) {
        case Kind::Program: _name = glCreateProgram(); break;
        case Kind::Texture: glGenTextures(1, &_name); break;
        case Kind::Buffer: glGenBuffers(1, &_name); break;
        case Kind::VertexArray: glGenVertexArrays(1, &_name); break;
        case Kind::Framebuffer: glGenFramebuffers(1, &_name); break;
        case Kind::Renderbuffer: glGenRenderbuffers(1, &_name); break;
    }
    // clang-format on
    return _name;
}

void Name::Release() {
    // Goes through get() because a new context may hand out the same numbers again: deleting a
    // stale name directly could destroy an unrelated object.
    const GLuint name = get();
    _name = 0;
    if (!name) return;
    // clang-format off
    switch (_kind) {
        case Kind::Program: glDeleteProgram(name); break;
        case Kind::Texture: glDeleteTextures(1, &name); break;
        case Kind::Buffer: glDeleteBuffers(1, &name); break;
        case Kind::VertexArray: glDeleteVertexArrays(1, &name); break;
        case Kind::Framebuffer: glDeleteFramebuffers(1, &name); break;
        case Kind::Renderbuffer: glDeleteRenderbuffers(1, &name); break;
    }
    // clang-format on
}

Program::Program(std::string vertex, std::string fragment)
    : _vertex(std::move(vertex)), _fragment(std::move(fragment)) {}

void Program::Use() {
    if (!_name.get()) {
        // Locations belong to one linked program, so those remembered from the previous context
        // are dropped. Uniform values are gone as well and have to be set again.
        _uniforms.clear();
        const GLuint program = _name.Make();
        AttachShader(program, GL_VERTEX_SHADER, _vertex);
        AttachShader(program, GL_FRAGMENT_SHADER, _fragment);
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) throw FatalError("the graphics driver could not link a shader");
    }
    glUseProgram(_name.get());
}

// A uniform that the shader lacks, or that the linker removed, is remembered as -1, which
// glUniform calls silently ignore.
int Program::Locate(const char* uniform) {
    const auto known = _uniforms.find(std::string_view(uniform));
    if (known != _uniforms.end()) return known->second;
    return _uniforms[uniform] = glGetUniformLocation(_name.get(), uniform);
}

void Program::Set(const char* uniform, int value) {
    glUniform1i(Locate(uniform), value);
}

void Program::Set(const char* uniform, float value) {
    glUniform1f(Locate(uniform), value);
}

void Program::Set(const char* uniform, Vec2 value) {
    glUniform2f(Locate(uniform), value.x, value.y);
}

void Program::Set(const char* uniform, Vec3 value) {
    glUniform3f(Locate(uniform), value.x, value.y, value.z);
}

void Program::Set(const char* uniform, Color value) {
    glUniform4f(Locate(uniform), value.r, value.g, value.b, value.a);
}

void Program::Set(const char* uniform, const glm::vec4& value) {
    glUniform4f(Locate(uniform), value.x, value.y, value.z, value.w);
}

void Program::Set(const char* uniform, const glm::mat4& value) {
    Set(uniform, &value, 1);
}

void Program::Set(const char* uniform, const glm::mat4* values, size_t count) {
    glUniformMatrix4fv(Locate(uniform), Saturate(count), GL_FALSE, &values[0][0].x);
}

Texture::Texture(Image image, Filter filter) : _image(std::move(image)), _filter(filter) {}

void Texture::Replace(Image image) {
    _image = std::move(image);
    _name.Release();
    _written_to = 0;
}

void Texture::Write(int x, int y, const Image& patch) {
    _image.Paste(x, y, patch);
    // With the rows above and below, which smooth sampling at the patch's edges reads.
    const int from = y - 1, to = y + patch.height + 1;
    // An empty range means nothing is waiting, so this patch starts a new one; otherwise the range
    // grows to span both. A patch of 5 rows at y = 10 marks rows 9 to 15, and another at y = 30
    // before the next Bind widens that to 9 to 35.
    const bool fresh = _stale_from >= _stale_to;
    _stale_from = std::max(fresh ? from : std::min(_stale_from, from), 0);
    _stale_to = std::min(std::max(fresh ? 0 : _stale_to, to), _image.height);
    _written_to = std::min(std::max(_written_to, to), _image.height);
}

void Texture::Bind(int unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    if (_name.get()) {
        glBindTexture(GL_TEXTURE_2D, _name.get());
        // With nothing changed, this also skips building the mipmaps again.
        if (_stale_from >= _stale_to) return;
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, _stale_from, _image.width, _stale_to - _stale_from, GL_RGBA,
                        GL_UNSIGNED_BYTE, _image.bytes.data() + static_cast<size_t>(_stale_from) * _image.width * 4);
    } else if (_written_to > 0 && _filter != Filter::Mipmapped) {
        // A texture that is written into piece by piece, such as a page of glyphs, is mostly empty at first: only
        // the rows that were ever written are sent, and the rest, which nothing shows, is left as it comes.
        AllocateTexture(_name, _image.width, _image.height, _filter, nullptr);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, _image.width, _written_to, GL_RGBA, GL_UNSIGNED_BYTE,
                        _image.bytes.data());
    } else {
        AllocateTexture(_name, _image.width, _image.height, _filter, _image.bytes.data());
    }
    if (_filter == Filter::Mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    _stale_from = _stale_to = 0;
}

void Geometry::UploadBytes(std::span<const std::byte> vertices, std::span<const uint32_t> indices) {
    // Read before the names are made, since making them turns uploaded() true. The first upload is
    // taken as lasting, and data that is replaced as changing often.
    const GLenum usage = uploaded() ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    if (!uploaded()) {
        glBindVertexArray(_array.Make());
        glBindBuffer(GL_ARRAY_BUFFER, _vertices.Make());
        // The vertex array records this binding along with the attributes, so later uploads only
        // bind the array to reach the index buffer. GL_ARRAY_BUFFER is not recorded and is bound
        // each time.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices.Make());
        // In the order of Attribute::Type, which indexes it. The unit types are normalised, so a
        // UnitByte of 255 reaches the shader as 1.0 and a Byte of 255 as 255.0.
        constexpr GLenum kTypes[] = {GL_FLOAT, GL_UNSIGNED_BYTE, GL_BYTE, GL_UNSIGNED_BYTE};
        GLuint location = 0;
        for (const auto& [type, count, offset] : _layout) {
            const bool unit = type == Attribute::Type::UnitByte || type == Attribute::Type::SignedUnitByte;
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location++, count, kTypes[static_cast<int>(type)], unit, Saturate(_stride),
                                  reinterpret_cast<const void*>(offset));
        }
    }
    glBindVertexArray(_array.get());
    glBindBuffer(GL_ARRAY_BUFFER, _vertices.get());
    glBufferData(GL_ARRAY_BUFFER, Saturate(vertices.size()), vertices.data(), usage);
    _indexed = !indices.empty();
    if (_indexed) glBufferData(GL_ELEMENT_ARRAY_BUFFER, Saturate(indices.size_bytes()), indices.data(), usage);
    _count = _indexed ? indices.size() : vertices.size() / _stride;
}

void Geometry::Draw(size_t first, size_t count) const {
    if (count == 0) return;
    ++draw_calls;
    glBindVertexArray(_array.get());
    // `first` counts indices but GL wants a byte offset here: starting at index 6 means byte 24.
    if (_indexed) {
        glDrawElements(GL_TRIANGLES, Saturate(count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(first * sizeof(uint32_t)));
    } else {
        glDrawArrays(GL_TRIANGLES, Saturate(first), Saturate(count));
    }
}

void RenderTarget::Resize(int width, int height, int samples) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == _width && height == _height && samples == _samples) return;
    *this = RenderTarget();
    _width = width;
    _height = height;
    _samples = samples;
}

void RenderTarget::Prepare(bool depth) {
    // Depth is attached last, and always when there are several samples, so having it means that
    // all is ready. A target first bound flat gets its depth later, on the frame and texture it
    // already has.
    if (_depth.get() || (!depth && _samples <= 1 && _frame.get())) return;
    const KeepTarget keep;
    const auto attach = [&](GLenum slot, Name& buffer, GLenum format) {
        glBindRenderbuffer(GL_RENDERBUFFER, buffer.Make());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples > 1 ? _samples : 0, format, _width, _height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, slot, GL_RENDERBUFFER, buffer.get());
    };
    if (_samples > 1) {
        glBindFramebuffer(GL_FRAMEBUFFER, _sampled_frame.Make());
        attach(GL_COLOR_ATTACHMENT0, _sampled_color, GL_RGBA8);
    } else {
        PrepareTexture();
        if (!depth) return;
        glBindFramebuffer(GL_FRAMEBUFFER, _frame.get());
    }
    attach(GL_DEPTH_ATTACHMENT, _depth, GL_DEPTH_COMPONENT24);
}

// What is only copied into, drawn on flat, or resolved from smoothed edges needs no more than its texture.
void RenderTarget::PrepareTexture() {
    if (_frame.get()) return;
    const KeepTarget keep;
    AllocateTexture(_texture, _width, _height, Filter::Linear, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, _frame.Make());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture.get(), 0);
}

void RenderTarget::Resolve() {
    PrepareTexture();
    // Copies the samples into the texture once per Bind, however often it is then read. Only Bind
    // marks them as unresolved, so bind again before drawing more that is to be seen.
    if (!std::exchange(_resolved, true) && _sampled_frame.get()) {
        Blit(_sampled_frame.get(), {_width, _height}, _frame.get(), {_width, _height});
    }
}

void RenderTarget::Bind(bool depth) {
    Prepare(depth);
    _resolved = _samples <= 1;
    glBindFramebuffer(GL_FRAMEBUFFER, _samples > 1 ? _sampled_frame.get() : _frame.get());
    glViewport(0, 0, _width, _height);
    SetScissor(std::nullopt);
}

void RenderTarget::BindTexture(int unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    // After choosing the unit, because making the texture binds it to whichever unit is active.
    Resolve();
    glBindTexture(GL_TEXTURE_2D, _texture.get());
}

Image RenderTarget::Read() {
    Resolve();
    const KeepTarget keep;
    Image image(_width, _height);
    glBindFramebuffer(GL_FRAMEBUFFER, _frame.get());
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, image.bytes.data());
    for (size_t at = 0; at < image.bytes.size(); at += 4) {
        const int alpha = image.bytes[at + 3];
        // Alpha 0 can't be divided by, and 255 changes nothing. In between, 64 at alpha 128
        // becomes 127; added light can exceed its alpha, hence the Saturate.
        if (alpha == 0 || alpha == 255) continue;
        for (size_t i = at; i < at + 3; ++i) image.bytes[i] = Saturate<uint8_t>(image.bytes[i] * 255 / alpha);
    }
    return image;
}

void RenderTarget::CopyTo(RenderTarget& other) {
    // Makes the frame to copy into, and settles its own samples first: left unresolved, they would
    // later be written over the copy.
    other.Resolve();
    // Smoothed edges resolve straight into a target of the same size, in one pass over the pixels in place of two.
    if (!_resolved && other._samples <= 1 && _width == other._width && _height == other._height) {
        return Blit(_sampled_frame.get(), {_width, _height}, other._frame.get(), {_width, _height});
    }
    // GL can't stretch while resolving samples, so other sizes take two steps.
    Resolve();
    Blit(_frame.get(), {_width, _height}, other._frame.get(), {other._width, other._height});
}

void RenderTarget::CopyWithDepthTo(RenderTarget& other) {
    if (_samples > 1 || other._samples > 1 || _width != other._width || _height != other._height) {
        return LogError("a copy with depth needs two targets of one size without smoothed edges");
    }
    // Both need a depth buffer before the blit. GL copies depth only between equal formats and
    // without smoothing, which Prepare's single format and the equal sizes ensure.
    Prepare(true);
    other.Prepare(true);
    Blit(_frame.get(), {_width, _height}, other._frame.get(), {_width, _height},
         GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void RenderTarget::CopyToWindow() {
    Resolve();
    Blit(_frame.get(), {_width, _height}, 0, {_width, _height});
}

KeepTarget::KeepTarget() : _scissored(glIsEnabled(GL_SCISSOR_TEST)) {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &_frame);
    glGetIntegerv(GL_VIEWPORT, _viewport);
    glGetIntegerv(GL_SCISSOR_BOX, _scissor);
}

KeepTarget::~KeepTarget() {
    // Binds for reading as well as drawing, so a separate read framebuffer is not brought back.
    glBindFramebuffer(GL_FRAMEBUFFER, _frame);
    glViewport(_viewport[0], _viewport[1], _viewport[2], _viewport[3]);
    glScissor(_scissor[0], _scissor[1], _scissor[2], _scissor[3]);
    Switch(GL_SCISSOR_TEST, _scissored);
}

}  // namespace gl
