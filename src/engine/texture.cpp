/*
 * Keeps a CPU picture and makes backend textures from it lazily, when pieces() is called.
 * set_image() and mark_dirty() only record the change; the next pieces() call updates the existing
 * textures or uploads new ones. The weak link to the renderer decides whether old ids can still be
 * destroyed.
 */
#include "engine/texture.h"

#include <algorithm>
#include <atomic>

namespace quill {

namespace {
std::atomic<uint64_t> g_next_serial{1};
std::atomic<int64_t> g_live_bytes{0};

int usable_side(const Renderer& r) {
    int side = r.max_texture_size();
    // A backend that reports nonsense still gets sensible pieces.
    return side >= 64 ? side : 2048;
}
}  // namespace

Texture::Texture(Image image) : _serial(g_next_serial.fetch_add(1)), _image(std::move(image)) { count_bytes(); }

Texture::~Texture() {
    release();
    g_live_bytes -= _counted;
}

int64_t Texture::live_bytes() { return g_live_bytes.load(); }

// Adds only the difference to the shared total: going from 400 to 900 bytes adds 500. The
// destructor takes off whatever _counted holds last.
void Texture::count_bytes() {
    auto now = static_cast<int64_t>(_image.byte_size());
    g_live_bytes += now - _counted;
    _counted = now;
}

void Texture::set_image(Image image) {
    bool same = image.size() == _image.size();
    _image = std::move(image);
    count_bytes();
    _failed = false;
    if (same) {
        _dirty = true;
    } else {
        release();
    }
}

void Texture::release() {
    // Once the link has expired or lost its renderer, the ids are just forgotten, as there is
    // nothing left to destroy them with.
    if (auto link = _link.lock(); link && link->renderer) {
        for (const Piece& p : _pieces) {
            if (p.id != NO_TEXTURE) link->renderer->destroy_texture(p.id);
        }
    }
    _pieces.clear();
    _link.reset();
    _dirty = false;
}

// The span views _pieces, so release() or a set_image() with another size invalidates it.
std::span<const Texture::Piece> Texture::pieces(const std::shared_ptr<Link>& link) {
    if (!link || !link->renderer || _image.empty()) return {};
    if (_link.lock() != link) {
        // Made for another (or a gone) renderer: start over with this one.
        release();
        _link = link;
        _failed = false;
    }
    if (_pieces.empty()) {
        // Without this flag a refused picture would be uploaded again on every call.
        if (_failed) return {};
        upload(*link->renderer);
        return _pieces;
    }
    if (_dirty) {
        Renderer& r = *link->renderer;
        if (_pieces.size() == 1) {
            r.update_texture(_pieces[0].id, _image);
        } else {
            for (const Piece& p : _pieces) r.update_texture(p.id, _image.crop(p.rect));
        }
        _dirty = false;
    }
    return _pieces;
}

void Texture::upload(Renderer& r) {
    _dirty = false;
    int side = usable_side(r);
    _piece_side = side;
    if (_image.width() <= side && _image.height() <= side) {
        TextureId id = r.create_texture(_image);
        if (id == NO_TEXTURE) {
            _failed = true;
            return;
        }
        _pieces.push_back({{0, 0, _image.width(), _image.height()}, id});
        return;
    }
    // With a side of 2048, a 5000 x 3000 picture becomes six pieces: columns 2048, 2048 and 904
    // wide, rows 2048 and 952 high.
    for (int y = 0; y < _image.height(); y += side) {
        for (int x = 0; x < _image.width(); x += side) {
            Recti rect{x, y, std::min(side, _image.width() - x), std::min(side, _image.height() - y)};
            TextureId id = r.create_texture(_image.crop(rect));
            if (id == NO_TEXTURE) {
                // It is all or nothing: pieces already made are destroyed, so a partial grid is
                // never returned.
                for (const Piece& p : _pieces) r.destroy_texture(p.id);
                _pieces.clear();
                _failed = true;
                return;
            }
            _pieces.push_back({rect, id});
        }
    }
}

}  // namespace quill
