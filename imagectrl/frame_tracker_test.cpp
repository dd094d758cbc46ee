/*
 * Checks FrameTracker against a full redraw over long random runs. A Scene holds a noise picture,
 * two sprite bitmaps, a SpriteStore and a view. Change applies one random edit of the kinds the
 * control makes, and after each Draw the back buffer must equal Whole's fresh ComposeFrame of the
 * same content. Two fixed-seed tests pin down exactly which rectangles are composed for a sprite
 * move and for scrolls.
 */
#include "imagectrl/frame_tracker.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "imagectrl/test_pixels.h"
#include "tools/testkit/long_runs.h"

namespace {

// A control's state as the compositor sees it: a picture, a view and sprites on it.
struct Scene {
    explicit Scene(unsigned seed) : random(seed), picture(97, 61) {
        for (uint32_t& pixel : picture.pixels) {
            // Picture pixels are opaque with random colours.
            pixel = 0xFF000000 | (random() & 0xFFFFFF);
        }
        // Opaque, partly transparent and invisible pixels, in two sizes.
        for (auto [width, height] : {std::pair{5, 3}, std::pair{13, 13}}) {
            std::vector<uint32_t> pixels(width * height);
            for (uint32_t& pixel : pixels) {
                // 0xFF appears twice, so about half the sprite pixels are opaque and a quarter
                // each are transparent or half transparent, giving every span kind.
                uint32_t alpha[] = {0, 0x80, 0xFF, 0xFF};
                pixel = (alpha[random() % 4] << 24) | (random() & 0xFFFFFF);
            }
            bitmaps.push_back(std::make_shared<SpriteBitmap>(width, height, pixels));
        }
    }

    ViewGeometry View() const {
        return LayoutView(picture.width, picture.height, zoom, width, height, scrollX, scrollY);
    }

    // The view and the sprite placements are rebuilt from the current state on each call, so Draw
    // and Whole see the same frame as long as nothing changes between the calls.
    FrameContent Content() {
        ViewGeometry view = View();
        return {picture.Const(), view, background, PlaceSprites(store, kOwner, view)};
    }

    // Both ends are included: Pick(-14, 14) gives one of 29 values.
    int Pick(int from, int to) { return from + static_cast<int>(random() % static_cast<unsigned>(to - from + 1)); }

    static constexpr uintptr_t kOwner = 1;
    std::mt19937 random;
    Image picture;
    std::vector<std::shared_ptr<SpriteBitmap>> bitmaps;
    SpriteStore store;
    std::vector<long> ids;
    double zoom = 1;
    int scrollX = 0, scrollY = 0;
    int width = 70, height = 50;
    uint32_t background = kBackground;
};

// The frame drawn whole, as the reference.
Image Whole(Scene& scene) {
    Image whole(scene.width, scene.height);
    ComposeFrame(scene.Content(), whole.Buffer(), {0, 0, scene.width, scene.height});
    return whole;
}

// One random change of the kind the control sees.
void Change(Scene& scene, std::string& done) {
    const double zooms[] = {0.2, 0.5, 0.978, 1, 1.5, 2.5, 5};
    // Picks one of the sprites made so far. The callers check first that there is one.
    auto sprite = [&]() -> SpriteObject& { return *scene.store.Find(scene.ids[scene.random() % scene.ids.size()]); };
    switch (scene.random() % 12) {
        case 0:
        case 1: {  // a new sprite, or a clone of one, up to a few dozen
            if (scene.ids.size() >= 40) {
                return;
            }
            // Ids run 1, 2, ... in creation order, so the next one is the count plus one.
            long id = static_cast<long>(scene.ids.size()) + 1;
            // The first sprite is always created from a bitmap. Later ones are clones of the first
            // sprite half of the time.
            SpriteObject& made = scene.ids.empty() || scene.random() % 2
                                     ? scene.store.Create(id, Scene::kOwner, scene.bitmaps[scene.random() % 2])
                                     : *scene.store.Clone(scene.ids.front(), id, 0, 0);
            // Positions reach past the client's edges, which start at 70 x 50, so placement and
            // clipping get exercised on every side.
            made.x = scene.Pick(-20, 110);
            made.y = scene.Pick(-20, 80);
            made.useAlpha = scene.random() % 4 != 0;
            made.scrolls = scene.random() % 4 != 0;
            made.smooth = scene.random() % 3 == 0;
            scene.ids.push_back(id);
            done = "made " + std::to_string(id);
            return;
        }
        case 2:
        case 3:
        case 4:
            if (!scene.ids.empty()) {  // a step of a cell or a jump, sometimes to the parked position
                SpriteObject& moved = sprite();
                if (scene.random() % 8 == 0) {
                    moved.x = moved.y = kParkedPosition;
                } else if (scene.random() % 2) {
                    moved.x += scene.Pick(-14, 14);
                    moved.y += scene.Pick(-14, 14);
                } else {
                    moved.x = scene.Pick(-20, 110);
                    moved.y = scene.Pick(-20, 80);
                }
                done = "moved";
            }
            return;
        case 5:
            if (!scene.ids.empty()) {
                sprite().quarterTurns = scene.Pick(0, 3);
                done = "turned";
            }
            return;
        case 6:
            if (!scene.ids.empty()) {
                SpriteObject& shown = sprite();
                shown.visible = !shown.visible;
                done = "shown or hidden";
            }
            return;
        case 7:
            if (!scene.ids.empty()) {
                // Z-order values from -2 to 2 give ties as well as moves in both directions.
                scene.store.SetZorder(sprite(), scene.Pick(-2, 2));
                done = "z-order";
            }
            return;
        case 8:
        case 9:  // scrolls, small and large
            (scene.random() % 2 ? scene.scrollX : scene.scrollY) +=
                scene.random() % 3 ? scene.Pick(-9, 9) : scene.Pick(-300, 300);
            // Writing back the scroll the view settled on keeps the scene's scroll the same as the
            // one Draw sees, so the next step starts from the real position.
            scene.scrollX = scene.View().x.scroll;  // as the control keeps them: within the range
            scene.scrollY = scene.View().y.scroll;
            done = "scrolled to " + std::to_string(scene.scrollX) + "," + std::to_string(scene.scrollY);
            return;
        case 10:
            scene.zoom = zooms[scene.random() % std::size(zooms)];
            done = "zoom " + std::to_string(scene.zoom);
            return;
        default:
            // XOR flips the colour bits each time, so every background change is a real change,
            // and Draw must redraw everything.
            scene.background ^= 0x00102030;
            done = "background";
            return;
    }
}

}  // namespace

TEST(FrameTracker, EveryFrameIsWhatDrawingItWholeGives) {
    Scene scene(TestSeed());
    FrameTracker tracker;
    Image buffer(scene.width, scene.height);
    for (int step = 0, steps = RunCount(600, 1000000); step < steps; ++step) {
        std::string done;
        // A new buffer's pixels do not show the last frame, so Forget must be called before the
        // next Draw.
        if (step % 150 == 149) {  // the control changes size: a new back buffer
            scene.width = scene.Pick(20, 120);
            scene.height = scene.Pick(20, 90);
            buffer = Image(scene.width, scene.height);
            tracker.Forget();
            done = "resized";
        } else {
            Change(scene, done);
        }
        tracker.Draw(scene.Content(), buffer.Buffer());
        // On a mismatch, done names the change that led to it.
        ASSERT_EQ(buffer.pixels, Whole(scene).pixels) << "step " << step << ": " << done;
    }
}

TEST(FrameTracker, AMovedSpriteComposesOnlyWhereItWasAndIs) {
    Scene scene(1);
    scene.width = 200;
    scene.height = 150;
    // A zoom below 1 makes the picture under the sprite bilinear and not a whole multiple.
    scene.zoom = 0.978;
    SpriteObject& arrow = scene.store.Create(1, Scene::kOwner, scene.bitmaps[1]);
    arrow.x = 30;
    arrow.y = 20;
    arrow.scrolls = true;
    FrameTracker tracker;
    Image buffer(scene.width, scene.height);
    tracker.Draw(scene.Content(), buffer.Buffer());
    PixelRect was = PlaceSprite(arrow, scene.View())->Rect();
    arrow.x += 14;  // one cell to the right
    PixelRect is = PlaceSprite(arrow, scene.View())->Rect();
    std::vector<PixelRect> composed = tracker.Draw(scene.Content(), buffer.Buffer());
    // The old and new rectangles form one: Add merges a rectangle into another whenever the box
    // around both is at most a quarter larger than their areas together.
    ASSERT_EQ(composed.size(), 1u);
    EXPECT_EQ(composed[0], BoundingRect(was, is));
    // Unchanged scroll and sprites add no rectangle at all.
    EXPECT_EQ(tracker.Draw(scene.Content(), buffer.Buffer()).size(), 0u) << "nothing changed, nothing composed";
}

TEST(FrameTracker, AScrollComposesOnlyTheStripThatCameIntoView) {
    Scene scene(2);
    // 97 x 61 at 2.5 is far larger than the 70 x 50 client, so both scroll axes have room.
    scene.zoom = 2.5;  // the picture is larger than the client
    SpriteObject& onPicture = scene.store.Create(1, Scene::kOwner, scene.bitmaps[0]);
    onPicture.x = 10;
    onPicture.y = 5;
    onPicture.scrolls = true;
    FrameTracker tracker;
    Image buffer(scene.width, scene.height);
    tracker.Draw(scene.Content(), buffer.Buffer());
    scene.scrollX = 7;
    EXPECT_EQ(tracker.Draw(scene.Content(), buffer.Buffer()),
              (std::vector<PixelRect>{{scene.width - 7, 0, scene.width, scene.height}}));
    scene.scrollY = 4;
    scene.scrollX = 2;
    EXPECT_EQ(tracker.Draw(scene.Content(), buffer.Buffer()),
              (std::vector<PixelRect>{{0, 0, 5, scene.height}, {0, scene.height - 4, scene.width, scene.height}}));
    EXPECT_EQ(buffer.pixels, Whole(scene).pixels);
}
