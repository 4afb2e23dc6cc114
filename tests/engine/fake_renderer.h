/*
 * Stands in for a graphics backend: it hands out texture ids, tallies texture changes and copies
 * each draw call together with the clip in force. Tests read the public fields after a frame, and
 * can lower max_side to have large textures refused.
 */
#pragma once
#include <map>
#include <optional>
#include <vector>

#include "engine/image.h"
#include "engine/renderer.h"

namespace quill::test {

// Records what the engine asks of a backend, so drawing is checked without SDL.
class FakeRenderer : public Renderer {
public:
    struct Call {
        TextureId texture;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        std::optional<Recti> clip;
    };

    int max_side = 4096;
    Vec2i output{800, 600};
    std::vector<Call> calls;
    std::map<TextureId, Vec2i> live;  // texture -> size
    int created = 0;
    int updated = 0;
    int destroyed = 0;
    bool record = true;  // off: count calls without copying them
    int call_count = 0;

    TextureId create_texture(const Image& image) override {
        if (image.width() > max_side || image.height() > max_side) return NO_TEXTURE;
        // Ids count up from 1 and are not reused, so a texture that is destroyed and made again
        // gets a new key in live.
        TextureId id = ++_next;
        live[id] = image.size();
        ++created;
        return id;
    }
    void update_texture(TextureId, const Image&) override { ++updated; }
    void destroy_texture(TextureId id) override {
        live.erase(id);
        ++destroyed;
    }
    int max_texture_size() const override { return max_side; }
    Vec2i output_size() const override { return output; }
    void begin_frame(Color) override {
        calls.clear();
        call_count = 0;
    }
    // Stays in force until set again; begin_frame does not reset it.
    void set_clip(std::optional<Recti> clip) override { _clip = clip; }
    void draw_geometry(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) override {
        ++call_count;
        // The spans only view the caller's memory, which may be reused after this returns, so the
        // data is copied. With record off, call_count still rises and draw_calls() stays right.
        if (record)
            calls.push_back({texture, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}, _clip});
    }
    void end_frame() override { _last_calls = call_count; }
    Image read_pixels() override { return {}; }
    int draw_calls() const override { return _last_calls; }

private:
    TextureId _next = 0;
    std::optional<Recti> _clip;
    int _last_calls = 0;
};

}  // namespace quill::test
