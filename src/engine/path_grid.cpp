#include "engine/path_grid.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace quill {

namespace {

constexpr double DIAGONAL_EXTRA = PathGrid::SQRT2 - 1.0;
// The heap key is g + h * TIE_WEIGHT: among equal totals the cell nearest the
// goal comes first, with one comparison. The weight makes the search at most
// 2^-36 times the cost worse than optimal, less than the smallest gap between
// two different path costs (a + b sqrt 2) for any path under 100,000 steps.
constexpr double TIE_WEIGHT = 1.0 + 1.0 / 68719476736.0;

// Moves in neighbour order: E W S N, then SE SW NE NW.
constexpr uint8_t E = 0, W = 1, S = 2, N = 3, SE = 4, SW = 5, NE = 6, NW = 7, START = 8;
constexpr int MOVE_X[8] = {1, -1, 0, 0, 1, -1, 1, -1};
constexpr int MOVE_Y[8] = {0, 0, 1, -1, 1, 1, -1, -1};
// For a straight move: the two moves to its sides and the diagonals towards them.
constexpr uint8_t SIDE_A[4] = {S, S, E, E}, TURN_A[4] = {SE, SW, SE, NE};
constexpr uint8_t SIDE_B[4] = {N, N, W, W}, TURN_B[4] = {NE, NW, SW, NW};
// For a diagonal move: its horizontal and vertical parts.
constexpr uint8_t PART_X[8] = {0, 0, 0, 0, E, W, E, W}, PART_Y[8] = {0, 0, 0, 0, S, S, N, N};

// A straight run along one line of bits (a row, or a column) from pos,
// forwards or backwards. `line` points at the line's words; the lines before
// and after it are its two sides. The run stops at the first solid cell
// (giving 0: no jump point), at goal_pos, or at a cell with a forced
// neighbour: a free side cell whose cell just behind is solid, so the way into
// it must turn here (giving the distance). The solid border ends every run.
int scan_forward(const uint64_t* line, int words, int pos, int goal_pos) {
    const uint64_t* a = line - words;
    const uint64_t* b = line + words;
    int wi = pos >> 6;
    uint64_t keep = ~((2ull << (pos & 63)) - 1);  // cells after pos
    for (;; ++wi, keep = ~0ull) {
        const uint64_t behind_a = (a[wi] << 1) | (wi > 0 ? a[wi - 1] >> 63 : 0);
        const uint64_t behind_b = (b[wi] << 1) | (wi > 0 ? b[wi - 1] >> 63 : 0);
        uint64_t stop = line[wi] | (~a[wi] & behind_a) | (~b[wi] & behind_b);
        if (goal_pos >= 0 && (goal_pos >> 6) == wi) stop |= 1ull << (goal_pos & 63);
        stop &= keep;
        if (stop != 0) {
            const int bit = std::countr_zero(stop);
            return (line[wi] >> bit) & 1 ? 0 : wi * 64 + bit - pos;
        }
    }
}

int scan_backward(const uint64_t* line, int words, int pos, int goal_pos) {
    const uint64_t* a = line - words;
    const uint64_t* b = line + words;
    int wi = pos >> 6;
    uint64_t keep = (1ull << (pos & 63)) - 1;  // cells before pos
    for (;; --wi, keep = ~0ull) {
        const uint64_t behind_a = (a[wi] >> 1) | (wi + 1 < words ? a[wi + 1] << 63 : 0);
        const uint64_t behind_b = (b[wi] >> 1) | (wi + 1 < words ? b[wi + 1] << 63 : 0);
        uint64_t stop = line[wi] | (~a[wi] & behind_a) | (~b[wi] & behind_b);
        if (goal_pos >= 0 && (goal_pos >> 6) == wi) stop |= 1ull << (goal_pos & 63);
        stop &= keep;
        if (stop != 0) {
            const int bit = 63 - std::countl_zero(stop);
            return (line[wi] >> bit) & 1 ? 0 : pos - (wi * 64 + bit);
        }
    }
}

}  // namespace

// One query. The directions are template arguments so that each jump and
// each expansion case is straight-line code: a switch on a direction per jump
// was the search's costliest mispredicted branch.
struct PathGrid::Search {
    const PathGrid& grid;
    const uint8_t* solid;
    uint32_t* stamp;
    double* g;
    uint8_t* via;
    int32_t* parent;
    std::vector<Open>& open;
    const int stride;
    const int gx, gy;  // the goal, padded like the coordinates in Open
    const uint32_t open_mark, closed_mark;
    Open next{};  // the best successor, held back from the heap
    bool held = false;
    Open cur{};       // the cell being expanded
    double gc = 0.0;  // and its cost

    Search(const PathGrid& pg, Vec2i to)
        : grid(pg),
          solid(pg._solid.data()),
          stamp(pg._stamp.data()),
          g(pg._g.data()),
          via(pg._via.data()),
          parent(pg._parent.data()),
          open(pg._open),
          stride(pg._stride),
          gx(to.x + 1),
          gy(to.y + 1),
          open_mark(pg._base),
          closed_mark(pg._base + 1) {}

    double estimate(int x, int y) const {
        int dx = std::abs(x - gx), dy = std::abs(y - gy);
        return dx > dy ? dx + DIAGONAL_EXTRA * dy : dy + DIAGONAL_EXTRA * dx;
    }

    // Puts item into the hole at i, moving it up past larger parents.
    void sift_up(size_t i, const Open& item) {
        Open* heap = open.data();
        while (i > 0) {
            size_t up = (i - 1) / 2;
            if (!(item.key < heap[up].key)) break;
            heap[i] = heap[up];
            i = up;
        }
        heap[i] = item;
    }

    void push(const Open& o) {
        open.push_back(o);
        sift_up(open.size() - 1, o);
    }

    // Bottom-up: the hole at the root goes down to a leaf along the smaller
    // children (one comparison a level), then the item climbs back, usually not far.
    void sift_root(const Open& item) {
        Open* heap = open.data();
        const size_t n = open.size();
        size_t i = 0, child = 1;
        // The smaller child by arithmetic, not a branch: which one wins is random.
        for (; child + 1 < n; child = 2 * i + 1) {
            child += heap[child + 1].key < heap[child].key;
            heap[i] = heap[child];
            i = child;
        }
        if (child < n) {
            heap[i] = heap[child];
            i = child;
        }
        sift_up(i, item);
    }

    Open pop() {
        const Open top = open.front();
        const Open last = open.back();
        open.pop_back();
        if (!open.empty()) sift_root(last);
        return top;
    }

    // The length of the run from (x, y) in direction K to its jump point, or 0.
    template <uint8_t K>
    int jump(int x, int y) const {
        if constexpr (K == E || K == W) {
            const uint64_t* line = &grid._rows[static_cast<size_t>(y) * grid._row_words];
            const int goal_pos = y == gy ? gx : -1;
            return K == E ? scan_forward(line, grid._row_words, x, goal_pos)
                          : scan_backward(line, grid._row_words, x, goal_pos);
        } else if constexpr (K == S || K == N) {
            const uint64_t* line = &grid._cols[static_cast<size_t>(x) * grid._col_words];
            const int goal_pos = x == gx ? gy : -1;
            return K == S ? scan_forward(line, grid._col_words, y, goal_pos)
                          : scan_backward(line, grid._col_words, y, goal_pos);
        } else {
            // Diagonal: step until the goal or a cell from which a straight run
            // finds a jump point. Without corner cutting a diagonal cell has no
            // forced neighbours of its own.
            const int dx = MOVE_X[K], dy = MOVE_Y[K] * stride;
            int c = y * stride + x;
            for (int len = 1;; ++len) {
                if (solid[c + dx] | solid[c + dy]) return 0;
                c += dx + dy;
                x += MOVE_X[K];
                y += MOVE_Y[K];
                if (solid[c]) return 0;
                if ((x == gx && y == gy) || jump<PART_X[K]>(x, y) || jump<PART_Y[K]>(x, y)) return len;
            }
        }
    }

    void relax(uint8_t k, int len) {
        const int n = cur.cell + len * grid._step[k];
        const double ng = gc + (k < SE ? len : len * SQRT2);
        const double known = stamp[n] >= open_mark ? g[n] : ng + 1.0;
        if (!(ng < known)) return;
        stamp[n] = open_mark;
        g[n] = ng;
        via[n] = k;
        parent[n] = cur.cell;
        const int nx = cur.x + MOVE_X[k] * len, ny = cur.y + MOVE_Y[k] * len;
        const Open o{ng + estimate(nx, ny) * TIE_WEIGHT, n, static_cast<uint16_t>(nx), static_cast<uint16_t>(ny)};
        if (!held) {
            next = o;
            held = true;
        } else if (o.key < next.key) {
            push(next);
            next = o;
        } else {
            push(o);
        }
    }

    template <uint8_t K>
    void go() {
        if (int len = jump<K>(cur.x, cur.y)) relax(K, len);
    }

    // Reached by a straight move: on along it, and turn only where a side cell
    // is forced (free, with the cell behind it solid).
    template <uint8_t K>
    void straight() {
        const int c = cur.cell, d = grid._step[K], a = grid._step[SIDE_A[K]], b = grid._step[SIDE_B[K]];
        go<K>();
        if (!solid[c + a] && solid[c + a - d]) {
            go<SIDE_A[K]>();
            go<TURN_A[K]>();
        }
        if (!solid[c + b] && solid[c + b - d]) {
            go<SIDE_B[K]>();
            go<TURN_B[K]>();
        }
    }

    template <uint8_t K>
    void diagonal() {
        go<PART_X[K]>();
        go<PART_Y[K]>();
        go<K>();
    }

    void expand() {
        switch (via[cur.cell]) {
            case E: straight<E>(); break;
            case W: straight<W>(); break;
            case S: straight<S>(); break;
            case N: straight<N>(); break;
            case SE: diagonal<SE>(); break;
            case SW: diagonal<SW>(); break;
            case NE: diagonal<NE>(); break;
            case NW: diagonal<NW>(); break;
            default:
                go<E>(), go<W>(), go<S>(), go<N>();
                go<SE>(), go<SW>(), go<NE>(), go<NW>();
                break;
        }
    }

    bool run(int start, Vec2i from, int goal) {
        // The best successor of the cell just expanded is held back from the heap:
        // when nothing in the heap beats it, it is expanded next at no heap cost.
        const int sx = from.x + 1, sy = from.y + 1;
        next = Open{estimate(sx, sy), start, static_cast<uint16_t>(sx), static_cast<uint16_t>(sy)};
        held = true;
        stamp[start] = open_mark;
        g[start] = 0.0;
        via[start] = START;
        parent[start] = -1;
        open.clear();
        for (;;) {
            if (held) {
                cur = next;
                held = false;
            } else if (!open.empty()) {
                cur = pop();
            } else {
                return false;
            }
            const int c = cur.cell;
            // The octile estimate is consistent, so a closed cell has its best cost;
            // entries left behind by a cheaper push are skipped here.
            if (stamp[c] == closed_mark) continue;
            gc = g[c];
            stamp[c] = closed_mark;
            g[c] = -1.0;  // below any new cost: closed cells need no test of their own
            if (c == goal) return true;
            expand();
            if (held && !open.empty() && open.front().key < next.key) {
                const Open top = open.front();
                sift_root(next);
                next = top;
            }
        }
    }
};

PathGrid::PathGrid(int w, int h) : _w(std::clamp(w, 0, MAX_SIDE)), _h(std::clamp(h, 0, MAX_SIDE)), _stride(_w + 2) {
    const size_t cells = static_cast<size_t>(_stride) * (_h + 2);
    _solid.assign(cells, 1);
    _row_words = (_stride + 63) / 64;
    _col_words = (_h + 2 + 63) / 64;
    _rows.assign(static_cast<size_t>(_h + 2) * _row_words, ~0ull);
    _cols.assign(static_cast<size_t>(_stride) * _col_words, ~0ull);
    _stamp.assign(cells, 0);
    _g.assign(cells, 0.0);
    _via.assign(cells, START);
    _parent.assign(cells, -1);
    for (int k = 0; k < 8; ++k) _step[k] = MOVE_Y[k] * _stride + MOVE_X[k];
    fill(false);
}

void PathGrid::mark(int x, int y, bool solid) {
    _solid[static_cast<size_t>(y) * _stride + x] = solid ? 1 : 0;
    uint64_t& r = _rows[static_cast<size_t>(y) * _row_words + (x >> 6)];
    uint64_t& c = _cols[static_cast<size_t>(x) * _col_words + (y >> 6)];
    const uint64_t rb = 1ull << (x & 63), cb = 1ull << (y & 63);
    r = solid ? r | rb : r & ~rb;
    c = solid ? c | cb : c & ~cb;
}

void PathGrid::set_solid(Vec2i c, bool solid) {
    if (in_bounds(c)) mark(c.x + 1, c.y + 1, solid);
}

void PathGrid::fill(bool solid) {
    for (int y = 1; y <= _h; ++y)
        for (int x = 1; x <= _w; ++x) mark(x, y, solid);
}

double PathGrid::octile(Vec2i a, Vec2i b) {
    int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
    return std::max(dx, dy) + DIAGONAL_EXTRA * std::min(dx, dy);
}

double PathGrid::path_cost(const std::vector<Vec2i>& path) {
    double cost = 0.0;
    for (size_t i = 1; i < path.size(); ++i) cost += octile(path[i - 1], path[i]);
    return cost;
}

std::vector<Vec2i> PathGrid::find_path(Vec2i from, Vec2i to) const {
    if (!in_bounds(from) || !in_bounds(to)) return {};
    const int start = index(from), goal = index(to);
    if (_solid[goal]) return {};
    if (start == goal) return {from};

    if (_base >= 0xFFFFFFFDu) {
        // Once in 2^31 queries: old stamps would look current.
        std::fill(_stamp.begin(), _stamp.end(), 0);
        _base = 0;
    }
    _base += 2;
    Search search(*this, to);
    if (!search.run(start, from, goal)) return {};

    // Jump points are joined by straight or diagonal runs: walk each back.
    std::vector<Vec2i> path;
    for (int c = goal; c != start; c = _parent[c])
        for (int s = c; s != _parent[c]; s -= _step[_via[c]]) path.push_back(cell_of(s));
    path.push_back(from);
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace quill
