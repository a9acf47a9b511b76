/*
 * Finds the colliders under a circle or a point by keeping their world bounds in a hash grid. A
 * query first refreshes the slots queued in changed_, then gather() collects candidates by bounds
 * into scratch_, and exact layer, participation and shape tests pick from those. The queries share
 * scratch_ and the stamp counter, so each one overwrites the candidates of the one before. Slot
 * numbers tie the grid lists to entries_, and a slot is reused after its collider leaves.
 */
#include "engine/physics/physics_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {
// A collider wider than this many cells is tested by every query instead of filling the grid.
constexpr long kMaxCellsPerCollider = 64;
// Keeps cell coordinates far from int overflow for absurd positions.
constexpr float kMaxCellCoord = 1 << 24;

// Floor rather than truncation keeps cells even across zero: with 3-unit cells, -1.5 falls in cell
// -1 and 1.5 in cell 0.
int cellCoord(float v, float inverseCell) {
    return static_cast<int>(std::floor(std::clamp(v * inverseCell, -kMaxCellCoord, kMaxCellCoord)));
}
}  // namespace

Physics2D::~Physics2D() {
    // Colliders outliving the service (they normally unregister first) must not call back.
    for (Entry& e : entries_)
        if (e.collider) {
            e.collider->physics_ = nullptr;
            e.collider->slot_ = -1;
        }
}

void Physics2D::setCellSize(float size) {
    if (!(size > 0.f) || !std::isfinite(size)) {
        logWarning("Physics2D: cell size ", size, " ignored; it must be a positive number");
        return;
    }
    cellSize_ = size;
    // The stored cell ranges were computed with the old size, so both lists are emptied and each
    // live slot is placed anew.
    cells_.clear();
    oversized_.clear();
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i)
        if (entries_[i].collider) place(i);
}

std::uint64_t Physics2D::key(int x, int y) {
    // x fills the upper half and y the lower. Going through uint32 stops a negative y from
    // spreading its sign bits over x: (1, -1) gives 0x00000001FFFFFFFF.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
}

// False means the bounds are not finite or cover more than 64 cells. With 3-unit cells, bounds
// from (1, 1) to (7, 2) cover x cells 0 to 2 and y cell 0, three cells in total, which fits.
bool Physics2D::rangeOf(const Bounds2D& b, CellRange& out) const {
    if (!std::isfinite(b.min.x) || !std::isfinite(b.min.y) || !std::isfinite(b.max.x) || !std::isfinite(b.max.y))
        return false;
    const float inv = 1.f / cellSize_;
    out = {cellCoord(b.min.x, inv), cellCoord(b.min.y, inv), cellCoord(b.max.x, inv), cellCoord(b.max.y, inv)};
    long n = (static_cast<long>(out.x1) - out.x0 + 1) * (static_cast<long>(out.y1) - out.y0 + 1);
    return n <= kMaxCellsPerCollider;
}

void Physics2D::place(int slot) {
    Entry& e = entries_[slot];
    e.bounds = e.collider->worldBounds_;
    e.oversized = !rangeOf(e.bounds, e.cells);
    if (e.oversized) {
        oversized_.push_back(slot);
        return;
    }
    for (int y = e.cells.y0; y <= e.cells.y1; ++y)
        for (int x = e.cells.x0; x <= e.cells.x1; ++x) cells_[key(x, y)].push_back(slot);
}

// Uses the range saved by place(), so it must run before the entry's cells or oversized flag
// change.
void Physics2D::unplace(int slot) {
    Entry& e = entries_[slot];
    auto drop = [slot](std::vector<int>& v) {
        auto it = std::find(v.begin(), v.end(), slot);
        // Filling the gap with the last element avoids shifting the list but loses its order, so
        // queries compare serials instead.
        if (it != v.end()) {
            *it = v.back();
            v.pop_back();
        }
    };
    if (e.oversized) {
        drop(oversized_);
        return;
    }
    for (int y = e.cells.y0; y <= e.cells.y1; ++y)
        for (int x = e.cells.x0; x <= e.cells.x1; ++x)
            if (auto it = cells_.find(key(x, y)); it != cells_.end()) drop(it->second);
}

void Physics2D::add(Collider2D& c) {
    if (c.physics_) return;
    int slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<int>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[slot];
    // A reused slot must not keep the last collider's stamp, cells or dirty flag.
    e = Entry{};
    e.collider = &c;
    // Disabling and enabling again draws a new serial, so the collider moves to the end of the
    // enable order.
    e.serial = nextSerial_++;
    c.physics_ = this;
    c.slot_ = slot;
    // place() reads worldBounds_, so the shape has to be built first.
    c.rebuild();
    place(slot);
    ++live_;
    c.transform().addWatcher();
    // Builders set the shape after enabling it; the first query reads the settings again.
    markChanged(slot);
}

void Physics2D::markChanged(int slot) {
    Entry& e = entries_[slot];
    if (e.dirty) return;
    e.dirty = true;
    changed_.push_back(slot);
}

void Physics2D::syncChanged() {
    // A refresh runs no game code, so the list cannot grow while it is walked.
    for (int slot : changed_) {
        Entry& e = entries_[slot];
        // remove() clears dirty but leaves the slot in the list, and a reused slot may be listed
        // twice; the flag lets each waiting slot refresh once.
        if (!e.dirty) continue;
        e.dirty = false;
        if (e.collider) refresh(*e.collider);
    }
    changed_.clear();
}

void Physics2D::remove(Collider2D& c) {
    if (c.physics_ != this) return;
    int slot = c.slot_;
    unplace(slot);
    c.transform().removeWatcher();
    entries_[slot].collider = nullptr;
    entries_[slot].dirty = false;
    freeSlots_.push_back(slot);
    c.physics_ = nullptr;
    c.slot_ = -1;
    --live_;
}

void Physics2D::refresh(Collider2D& c) {
    c.rebuild();
    ++refreshes_;
    Entry& e = entries_[c.slot_];
    CellRange r;
    e.bounds = c.worldBounds_;
    bool fits = rangeOf(e.bounds, r);
    // With 3-unit cells, bounds moving from x 0.5..1.5 to 1.5..2.5 stay in cell 0, so only
    // e.bounds changes.
    if (fits == !e.oversized && (!fits || r == e.cells)) return;  // same cells: nothing to move
    unplace(c.slot_);
    place(c.slot_);
}

void Physics2D::syncTransforms() {
    for (Entry& e : entries_) {
        e.dirty = false;
        if (e.collider) refresh(*e.collider);
    }
    changed_.clear();
}

void Physics2D::gather(const Bounds2D& area) {
    if (!changed_.empty()) syncChanged();
    scratch_.clear();
    if (++stamp_ == 0) {  // wrapped: old stamps could collide with new ones
        for (Entry& e : entries_) e.stamp = 0;
        stamp_ = 1;
    }
    // A collider is listed in each cell its bounds touch; the stamp lets the first visit count and
    // skips the rest.
    auto visit = [this, &area](int slot) {
        Entry& e = entries_[slot];
        if (e.stamp == stamp_) return;
        e.stamp = stamp_;
        if (e.bounds.overlaps(area)) scratch_.push_back(slot);
    };
    for (int slot : oversized_) visit(slot);
    CellRange r;
    if (!rangeOf(area, r)) {
        // A query too wide for the grid scans every collider instead.
        for (int i = 0; i < static_cast<int>(entries_.size()); ++i)
            if (entries_[i].collider) visit(i);
        return;
    }
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x)
            if (auto it = cells_.find(key(x, y)); it != cells_.end())
                for (int slot : it->second) visit(slot);
}

bool Physics2D::checkQuery(Vec2 point, float radius) {
    if (radius >= 0.f && std::isfinite(radius) && std::isfinite(point.x) && std::isfinite(point.y)) return true;
    if (!warnedQuery_) {
        logWarning("Physics2D: query at (", point.x, ", ", point.y, ") with radius ", radius,
                   " finds nothing; the point must be finite and the radius a finite number of 0 or more "
                   "(logged once)");
        warnedQuery_ = true;
    }
    return false;
}

void Physics2D::collectCircle(Vec2 center, float radius, LayerMask mask) {
    // Cleared before the check, so a rejected query returns nothing instead of the previous
    // candidates.
    scratch_.clear();
    if (!checkQuery(center, radius)) return;
    const Bounds2D area{center - Vec2{radius, radius}, center + Vec2{radius, radius}};
    gather(area);
    // Bounds can overlap where shapes do not: a tiny collider at (0.9, 0.9) meets the box of a
    // unit circle at the origin, but 0.81 + 0.81 = 1.62 exceeds 1.
    std::erase_if(scratch_, [&](int slot) {
        Collider2D& c = *entries_[slot].collider;
        return !mask.contains(c.object().layer()) || !c.participates() || !c.shapeOverlapsCircle(center, radius);
    });
    std::sort(scratch_.begin(), scratch_.end(),
              [this](int a, int b) { return entries_[a].serial < entries_[b].serial; });
}

int Physics2D::overlapCircleNonAlloc(Vec2 center, float radius, std::span<Collider2D*> results, LayerMask mask) {
    collectCircle(center, radius, mask);
    // The list is already sorted, so a span that is too small keeps the earliest enabled colliders
    // and drops the rest.
    std::size_t n = std::min(results.size(), scratch_.size());
    for (std::size_t i = 0; i < n; ++i) results[i] = entries_[scratch_[i]].collider;
    return static_cast<int>(n);
}

std::vector<Collider2D*> Physics2D::overlapCircleAll(Vec2 center, float radius, LayerMask mask) {
    collectCircle(center, radius, mask);
    std::vector<Collider2D*> out;
    out.reserve(scratch_.size());
    for (int slot : scratch_) out.push_back(entries_[slot].collider);
    return out;
}

Collider2D* Physics2D::overlapPoint(Vec2 point, LayerMask mask) {
    if (!checkQuery(point, 0.f)) return nullptr;
    gather({point, point});
    Collider2D* best = nullptr;
    std::uint64_t bestSerial = 0;
    // Candidates come in grid order, so the lowest serial is tracked instead of sorting; a
    // later-enabled one is skipped before its shape test.
    for (int slot : scratch_) {
        const Entry& e = entries_[slot];
        Collider2D& c = *e.collider;
        if ((!best || e.serial < bestSerial) && mask.contains(c.object().layer()) && c.participates() &&
            c.shapeContains(point)) {
            best = &c;
            bestSerial = e.serial;
        }
    }
    return best;
}

Object* Physics2D::pointerTarget(Vec2 worldPoint, LayerMask mask) {
    if (!checkQuery(worldPoint, 0.f)) return nullptr;
    gather({worldPoint, worldPoint});
    Object* best = nullptr;
    float bestZ = 0.f;
    std::uint64_t bestSerial = 0;
    for (int slot : scratch_) {
        const Entry& e = entries_[slot];
        Collider2D& c = *e.collider;
        if (!mask.contains(c.object().layer()) || !c.participates() || !c.shapeContains(worldPoint)) continue;
        float z = c.transform().position().z;
        // At equal z the higher serial wins, the reverse of overlapPoint(): with serials 4 and 9
        // both at z 0, the object of 9 is returned.
        if (!best || z < bestZ || (z == bestZ && e.serial > bestSerial)) {
            best = &c.object();
            bestZ = z;
            bestSerial = e.serial;
        }
    }
    return best;
}

}  // namespace engine
