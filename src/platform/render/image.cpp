/*
 * Converts between encoded pictures and Image, with SDL surfaces as the step in between. Surfaces
 * start at the top row and Image at the bottom one, so decoding and encoding both copy row by row
 * through RowFromBottom. Access to single pixels and pasting share OffsetOf, which turns a
 * position into a byte offset or reports that it lies outside.
 */
#include "platform/render/image.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/base/numbers.h"

namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

constexpr int kPixelBytes = 4;

Surface Own(SDL_Surface* surface) {
    return {surface, SDL_FreeSurface};
}

// For a surface 4 rows high, row 0 is its row 3. Steps by `pitch`, since surface rows may be
// padded beyond their pixels.
uint8_t* RowFromBottom(const SDL_Surface& surface, int row) {
    return static_cast<uint8_t*>(surface.pixels) + static_cast<size_t>(surface.h - 1 - row) * surface.pitch;
}

template <class Loader>
std::optional<Image> Load(std::string_view file, Loader loader) {
    // The stream reads `file` in place without copying it, so it is closed before returning,
    // whether or not the loader succeeded.
    SDL_RWops* stream = file.empty() ? nullptr : SDL_RWFromConstMem(file.data(), Saturate(file.size()));
    if (!stream) return std::nullopt;
    const Surface loaded = Own(loader(stream));
    SDL_RWclose(stream);
    const Surface rgba = Own(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
    if (!rgba) return std::nullopt;

    Image image(rgba->w, rgba->h);
    const size_t row_bytes = static_cast<size_t>(image.width) * kPixelBytes;
    for (int y = 0; y < image.height; ++y) std::memcpy(&image.bytes[y * row_bytes], RowFromBottom(*rgba, y), row_bytes);
    return image;
}

// SDL's write callback: it must return the number of items written, not bytes, or the encoder
// takes it for a failure.
size_t AppendToString(SDL_RWops* stream, const void* bytes, size_t size, size_t count) {
    static_cast<std::string*>(stream->hidden.unknown.data1)->append(static_cast<const char*>(bytes), size * count);
    return count;
}

std::optional<size_t> OffsetOf(const Image& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return std::nullopt;
    // Widened before multiplying so that large images don't overflow an int. At width 10, (3, 2)
    // is pixel 23, byte 92.
    return (static_cast<size_t>(y) * image.width + x) * kPixelBytes;
}

}  // namespace

std::array<uint8_t, 4> ToBytes(Color color) {
    // Adding 0.5 rounds to the nearest byte: 0.5 gives 128, and 1 gives 255.
    const auto byte = [](float channel) { return Truncate<uint8_t>(channel * 255 + 0.5f); };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

Image::Image(int width, int height, Color fill)
    : width(std::max(width, 0)),
      height(std::max(height, 0)),
      bytes(static_cast<size_t>(this->width) * this->height * kPixelBytes) {
    // The vector starts out zeroed, so a clear image needs no filling.
    if (fill == kClear) return;
    const auto pixel = ToBytes(fill);
    for (size_t at = 0; at < bytes.size(); at += kPixelBytes) std::memcpy(&bytes[at], pixel.data(), kPixelBytes);
}

std::optional<Image> Image::Decode(std::string_view file) {
    return Load(file, [](SDL_RWops* stream) {
        if (IMG_isPNG(stream)) return IMG_LoadPNG_RW(stream);
        return IMG_isJPG(stream) ? IMG_LoadJPG_RW(stream) : nullptr;
    });
}

std::optional<Image> Image::FromSvg(std::string_view svg, int width, int height) {
    return Load(svg, [&](SDL_RWops* stream) { return IMG_LoadSizedSVG_RW(stream, width, height); });
}

std::string Image::EncodePng() const {
    const Surface surface = Own(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface || bytes.empty()) return {};
    const size_t row_bytes = static_cast<size_t>(width) * kPixelBytes;
    for (int y = 0; y < height; ++y) std::memcpy(RowFromBottom(*surface, y), &bytes[y * row_bytes], row_bytes);

    std::string file;
    SDL_RWops stream{.write = AppendToString};
    stream.hidden.unknown.data1 = &file;
    // The 0 keeps SDL from closing the stream, which lives on the stack.
    return IMG_SavePNG_RW(surface.get(), &stream, 0) == 0 ? file : std::string();
}

Color Image::Pixel(int x, int y) const {
    const auto at = OffsetOf(*this, x, y);
    return at ? Color::Bytes(bytes[*at], bytes[*at + 1], bytes[*at + 2], bytes[*at + 3]) : kClear;
}

void Image::SetPixel(int x, int y, Color color) {
    if (const auto at = OffsetOf(*this, x, y)) std::memcpy(&bytes[*at], ToBytes(color).data(), kPixelBytes);
}

void Image::Paste(int x, int y, const Image& patch) {
    // Columns are clipped once, rows one by one below. A patch 8 wide at x = -3 in an image 100
    // wide gives left 0 and right 5: five pixels, read from the patch's column 3. Pixels are
    // replaced, not blended.
    const int left = std::max(x, 0), right = std::min(x + patch.width, width);
    for (int row = 0; row < patch.height && left < right; ++row) {
        const auto to = OffsetOf(*this, left, y + row);
        if (to) std::memcpy(&bytes[*to], &patch.bytes[*OffsetOf(patch, left - x, row)], (right - left) * kPixelBytes);
    }
}
