// Sprite objects: bitmaps drawn over the picture, known by process-wide ids. Each belongs to one
// control (its owner). Clones share their bitmap and the bitmap's prepared looks, so a few
// thousand markers cost one small bitmap and one prepared copy per zoom.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "imagectrl/compositor.h"
#include "imagectrl/parked_position.h"
#include "imagectrl/view_geometry.h"

// A sprite bitmap with straight alpha, and the looks it was last drawn with.
class SpriteBitmap {
public:
    SpriteBitmap(int width, int height, std::vector<uint32_t> pixels);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The bitmap prepared for `look`, made on first use; a few recent looks are kept.
    const PreparedSprite& Prepared(const SpriteLook& look);

private:
    int width_, height_;
    std::vector<uint32_t> pixels_;
    std::vector<PreparedSprite> looks_;
};

// An angle in degrees as clockwise quarter turns 0..3, to the nearest quarter turn.
int QuarterTurns(long degrees);

struct SpriteObject {
    uintptr_t owner = 0;
    std::shared_ptr<SpriteBitmap> bitmap;
    int x = kParkedPosition;
    int y = kParkedPosition;
    bool visible = true;
    int zorder = 0;         // higher is drawn later, above
    uint64_t sequence = 0;  // creation order, for equal z-orders
    int quarterTurns = 0;
    bool useAlpha = false;
    uint8_t opacity = 255;
    bool scrolls = false;  // at picture pixels, moving and scaling with the picture; else at client pixels
    bool smooth = false;

    bool operator==(const SpriteObject&) const = default;
};

class SpriteStore {
public:
    // nullptr when no object has this id.
    SpriteObject* Find(long id);
    // Makes object `id` on `owner`, replacing any object of that id.
    SpriteObject& Create(long id, uintptr_t owner, std::shared_ptr<SpriteBitmap> bitmap);
    // A copy of `sourceId` as `id` at (x, y), above the objects before it; nullptr when the source
    // does not exist.
    SpriteObject* Clone(long sourceId, long id, int x, int y);
    void SetZorder(SpriteObject& object, int zorder);
    // Forgets every object of a control that is going away.
    void RemoveOwner(uintptr_t owner);
    // The owner's objects in drawing order.
    const std::vector<SpriteObject*>& DrawOrder(uintptr_t owner);

private:
    struct OwnerList {
        std::vector<SpriteObject*> order;
        bool sorted = true;
    };
    // Makes `object` the object `id`, replacing any object of that id, and the latest made: it is
    // drawn above the others of its z-order.
    SpriteObject& Insert(long id, SpriteObject object);
    void Remove(long id);

    std::unordered_map<long, SpriteObject> objects_;  // element addresses survive rehashing
    std::unordered_map<uintptr_t, OwnerList> owners_;
    uint64_t nextSequence_ = 0;
};

// Where and how an object is drawn in a view.
struct SpritePlacement {
    uint64_t sequence = 0;  // which object (see SpriteObject::sequence)
    SpriteBitmap* bitmap = nullptr;
    SpriteLook look;
    int left = 0, top = 0;  // client pixels
    int zorder = 0;
    PixelRect Rect() const { return {left, top, left + look.width, top + look.height}; }
    bool operator==(const SpritePlacement&) const = default;
};

// The owner's objects that are drawn in the view, in z-order. Objects that are hidden, at the
// parked position, outside the client, or larger than kMaxSpriteSide when drawn are not.
constexpr int kMaxSpriteSide = 4096;
std::vector<SpritePlacement> PlaceSprites(SpriteStore& store, uintptr_t owner, const ViewGeometry& view);
// Where the object is drawn in the view, if it is (as PlaceSprites).
std::optional<SpritePlacement> PlaceSprite(const SpriteObject& object, const ViewGeometry& view);

// Blends the placed sprites over the part `area` of a target that holds the whole client.
void DrawSprites(const std::vector<SpritePlacement>& sprites, const PixelBuffer& target, const PixelRect& area);
