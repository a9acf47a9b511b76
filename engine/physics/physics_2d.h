#pragma once
// The App's 2D physics queries. Enabled colliders register here and sit in a uniform grid of
// their world bounds, so a query only tests the colliders of the cells it touches. A collider
// moves to other cells only when its bounds leave the cells it had, so standing trees cost one
// transform check per frame and nothing else.
//
// A collider hears of every change to its world transform (its own or a parent's) and waits in a
// list of changed colliders; each query first brings those up to date, so a move is seen by the
// next query, in the same frame too, and a standing field costs nothing. Shape settings changed
// after a collider was enabled (its radius, size, points or offset) are read by the first query
// after it was enabled, and later only by syncTransforms(), which brings every collider up to date.
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/math.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/layer_mask.h"

namespace engine {

class Physics2D : public Service {
public:
    Physics2D() = default;
    ~Physics2D() override;
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    LayerNames& layers() { return layers_; }
    const LayerNames& layers() const { return layers_; }

    // Results are the colliders overlapping the circle (touching counts) whose object's layer is
    // in `mask`, in the order the colliders were enabled. A collider appears once; an object with
    // two colliders in the circle appears twice. Pointers are valid until the end of the frame.
    std::vector<Collider2D*> overlapCircleAll(Vec2 center, float radius, LayerMask mask = LayerMask::everything());
    // The same without allocating: writes at most results.size() colliders, returns the count.
    int overlapCircleNonAlloc(Vec2 center, float radius, std::span<Collider2D*> results,
                              LayerMask mask = LayerMask::everything());
    // The first collider (in enable order) that contains the point, or null.
    Collider2D* overlapPoint(Vec2 point, LayerMask mask = LayerMask::everything());
    // What a pointer at a world point is over: the object of the collider under it that is
    // nearest the camera (smallest world z), the most recently enabled among equals; null if none.
    Object* pointerTarget(Vec2 worldPoint, LayerMask mask = LayerMask::everything());

    void syncTransforms();
    // Colliders rebuilt from their transforms so far, by queries and syncs; a standing field
    // adds none.
    long refreshCount() const { return refreshes_; }
    // Side of a grid cell in world units; around three times the usual query radius measured best
    // for tree-sized colliders.
    float cellSize() const { return cellSize_; }
    void setCellSize(float size);
    int colliderCount() const { return live_; }

private:
    friend class Collider2D;

    struct CellRange {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool operator==(const CellRange&) const = default;
    };
    struct Entry {
        Collider2D* collider = nullptr;  // null for a free slot
        std::uint64_t serial = 0;        // enable order
        Bounds2D bounds;                 // the collider's, kept here so rejects stay in this array
        CellRange cells;
        bool oversized = false;   // too large (or not finite) for the grid: tested by every query
        std::uint32_t stamp = 0;  // last query that looked at it, so a query sees it once
        bool dirty = false;       // in changed_, waiting for the next query
    };

    void add(Collider2D& c);
    void remove(Collider2D& c);
    void refresh(Collider2D& c);
    void markChanged(int slot);
    void syncChanged();
    void place(int slot);
    void unplace(int slot);
    bool rangeOf(const Bounds2D& b, CellRange& out) const;
    static std::uint64_t key(int x, int y);
    // Fills scratch_ with the slots of colliders whose bounds touch `area`, each once.
    void gather(const Bounds2D& area);
    // Fills scratch_ with the matching colliders of a circle query, in enable order.
    void collectCircle(Vec2 center, float radius, LayerMask mask);
    bool checkQuery(Vec2 point, float radius);

    LayerNames layers_;
    float cellSize_ = 3.f;
    std::vector<Entry> entries_;
    std::vector<int> freeSlots_;
    std::unordered_map<std::uint64_t, std::vector<int>> cells_;
    std::vector<int> oversized_;
    std::vector<int> scratch_;
    std::vector<int> changed_;  // slots whose transform changed since the last sync
    std::uint64_t nextSerial_ = 1;
    std::uint32_t stamp_ = 0;
    int live_ = 0;
    long refreshes_ = 0;
    bool warnedQuery_ = false;
};

}  // namespace engine
