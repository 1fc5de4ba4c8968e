#pragma once

#include <cstddef>
#include <glm/fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/strings.h"
#include "platform/render/image.h"

// A thin layer over OpenGL ES 3. Its objects can be made, changed and destroyed with no context, and may outlive
// one: each makes its GL side when it is next used. Only using, binding and drawing need `IsOpen()`.
namespace gl {

// For the renderer: a context has become current, or is about to be destroyed.
void Open();
void Close();
bool IsOpen();
bool IsSoftware();
// Waits until everything asked for has been drawn.
void Finish();

int DrawCalls();
void ResetDrawCalls();

// What a shader writes, and so what a render target holds, is premultiplied: colour with alpha 0 adds light.
enum class Blend { Off, Premultiplied };
enum class Depth { Off, Test, TestAndWrite };
enum class Cull { Off, Back, Front };

struct State {
    Blend blend = Blend::Off;
    Depth depth = Depth::Off;
    Cull cull = Cull::Off;
    bool write_color = true;
};

void SetState(const State& state);
// In pixels from the bottom left of the bound target.
void SetViewport(Rect pixels);
void SetScissor(std::optional<Rect> pixels);
void Clear(Color color);  // and the depth
// Drawing goes to the window from now on, over all of it.
void BindWindow(int width, int height);
void ClearDepth();

// A GL object's name, which reads as 0 once its context is gone.
class Name {
public:
    enum class Kind { Program, Texture, Buffer, VertexArray, Framebuffer, Renderbuffer };

    explicit Name(Kind kind) : _kind(kind) {}
    Name(Name&& other) noexcept;
    Name& operator=(Name&& other) noexcept;
    ~Name() { Release(); }

    unsigned get() const;
    unsigned Make();
    void Release();

private:
    Kind _kind;
    unsigned _name = 0;
    int _context = 0;
};

class Program {
public:
    // GLSL ES 3.00 without the version and precision lines. Inputs are bound by `layout(location = N)`.
    Program(std::string vertex, std::string fragment);

    void Use();
    // On the program in use.
    void Set(const char* uniform, int value);
    void Set(const char* uniform, float value);
    void Set(const char* uniform, Vec2 value);
    void Set(const char* uniform, Vec3 value);
    void Set(const char* uniform, Color value);
    void Set(const char* uniform, const glm::vec4& value);
    void Set(const char* uniform, const glm::mat4& value);
    void Set(const char* uniform, const glm::mat4* values, size_t count);

private:
    int Locate(const char* uniform);

    std::string _vertex, _fragment;
    Name _name{Name::Kind::Program};
    StringMap<int> _uniforms;
};

enum class Filter { Nearest, Linear, Mipmapped };

// Keeps its pixels, and uploads the rows that changed when it is next bound.
class Texture {
public:
    explicit Texture(Image image = {}, Filter filter = Filter::Linear);

    const Image& image() const { return _image; }
    void Replace(Image image);
    void Write(int x, int y, const Image& patch);
    void Bind(int unit = 0);

private:
    Image _image;
    Filter _filter;
    Name _name{Name::Kind::Texture};
    int _stale_from = 0, _stale_to = 0;
    int _written_to = 0;  // Write has touched no row from this one on
};

struct Attribute {
    enum class Type { Float, UnitByte, SignedUnitByte, Byte };

    Type type;
    int count;
    size_t offset;
};

// Vertices, three to a triangle unless there are indices. Attribute N of the layout is the shader's location N.
class Geometry {
public:
    Geometry(size_t stride, std::vector<Attribute> layout) : _stride(stride), _layout(std::move(layout)) {}

    // False before the first upload, and again in a new context.
    bool uploaded() const { return _array.get() != 0; }
    template <class Vertex>
    void Upload(const std::vector<Vertex>& vertices, std::span<const uint32_t> indices = {}) {
        UploadBytes(std::as_bytes(std::span(vertices)), indices);
    }

    void Draw() const { Draw(0, _count); }
    // Counted in indices when there are any, else in vertices.
    void Draw(size_t first, size_t count) const;

private:
    void UploadBytes(std::span<const std::byte> vertices, std::span<const uint32_t> indices);

    size_t _stride;
    std::vector<Attribute> _layout;
    Name _array{Name::Kind::VertexArray}, _vertices{Name::Kind::Buffer}, _indices{Name::Kind::Buffer};
    size_t _count = 0;
    bool _indexed = false;
};

// Colour and depth to draw into, and then to sample or read back.
class RenderTarget {
public:
    int width() const { return _width; }
    int height() const { return _height; }
    // A change loses what it held. More than one sample smooths edges.
    void Resize(int width, int height, int samples = 1);

    // Drawing goes here from now on: the viewport is all of it, and there is no scissor. Without `depth`, it is only
    // drawn on flat, and has no depth to test against until it is bound with one.
    void Bind(bool depth = true);
    // As a premultiplied texture, row 0 at the bottom.
    void BindTexture(int unit = 0);
    // With straight alpha.
    Image Read();
    // Stretched over all of `other`, or of the window.
    void CopyTo(RenderTarget& other);
    // Colour and depth, into a target of the same size; neither smooths edges.
    void CopyWithDepthTo(RenderTarget& other);
    void CopyToWindow();

private:
    void Prepare(bool depth);
    void PrepareTexture();
    void Resolve();

    int _width = 1, _height = 1, _samples = 1;
    bool _resolved = true;
    Name _frame{Name::Kind::Framebuffer}, _texture{Name::Kind::Texture}, _depth{Name::Kind::Renderbuffer};
    Name _sampled_frame{Name::Kind::Framebuffer}, _sampled_color{Name::Kind::Renderbuffer};
};

// Whatever target was bound when it was made is bound again when it ends, with its viewport and scissor.
class KeepTarget {
public:
    KeepTarget();
    KeepTarget(const KeepTarget&) = delete;
    ~KeepTarget();

private:
    int _frame = 0;
    int _viewport[4] = {};
    int _scissor[4] = {};
    bool _scissored = false;
};

}  // namespace gl
