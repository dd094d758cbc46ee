// KOR.exe and the stand-in game in one Wine prefix, driven through the game's commands and watched
// through the Map window's read-outs and zoom slider.
#include <gtest/gtest.h>

#include <string>

#include "gamelink/readouts_fixture.h"

namespace {

class GameLink : public testing::Test {
protected:
    GameLink() { folder_.AddDemoFile(L"Levels\\town.jpg"); }

    // The read-outs keep showing `expected` over several ticks.
    static testing::AssertionResult KeepsShowing(const KorSession& kor, const Readouts& expected) {
        for (int tick = 0; tick < 6; ++tick) {
            if (testing::AssertionResult shown = Shows(kor, expected); !shown) {
                return shown;
            }
            Sleep(250);
        }
        return testing::AssertionSuccess();
    }

    TempFolder folder_;
    const Readouts notFound_{" 0", " 0", "Town", false};
};

}  // namespace

TEST_F(GameLink, FollowsAGameStartedAfterKorUntilItExits) {
    KorSession kor(folder_.Path());
    ASSERT_TRUE(kor.MapWindow());
    EXPECT_TRUE(KeepsShowing(kor, notFound_));

    GameSimulator game(folder_.Path());
    ASSERT_TRUE(game.Send("set 3 10 20 2"));
    EXPECT_TRUE(Shows(kor, {" 10", " 20", " 3", true}));
    ASSERT_TRUE(game.Send("set 255 7 8 1"));
    EXPECT_TRUE(Shows(kor, {" 7", " 8", " 255", true}));
    ASSERT_TRUE(game.Send("set 0 4 5 1"));
    EXPECT_TRUE(Shows(kor, {" 4", " 5", "Town", false}));

    ASSERT_TRUE(game.Send("set 12 30 31 4"));
    EXPECT_TRUE(Shows(kor, {" 30", " 31", " 12", true}));
    ASSERT_TRUE(game.Send("exit"));
    EXPECT_TRUE(Shows(kor, notFound_));
    EXPECT_TRUE(KeepsShowing(kor, notFound_));
}

TEST_F(GameLink, RecoversFromABrokenPointerChainAndAPartyAtCellZero) {
    GameSimulator game(folder_.Path());
    ASSERT_TRUE(game.Send("null"));
    KorSession kor(folder_.Path());
    ASSERT_TRUE(kor.MapWindow());
    EXPECT_TRUE(KeepsShowing(kor, notFound_));

    ASSERT_TRUE(game.Send("set 2 0 0 1"));  // found, but cell 0, 0 keeps discovery running
    EXPECT_TRUE(KeepsShowing(kor, {" 0", " 0", " 2", true}));
    ASSERT_TRUE(game.Send("set 2 5 6 1"));
    EXPECT_TRUE(Shows(kor, {" 5", " 6", " 2", true}));
    // Away from cell 0, 0 discovery has stopped: a chain broken now is not followed again, and the
    // record found before goes on being read.
    ASSERT_TRUE(game.Send("garbage"));
    EXPECT_TRUE(KeepsShowing(kor, {" 5", " 6", " 2", true}));

    // The party leaves play and the chain leads nowhere: the record reads as 0, discovery runs again
    // and finds nothing.
    ASSERT_TRUE(game.Send("set 0 0 0 0"));
    ASSERT_TRUE(game.Send("garbage"));
    EXPECT_TRUE(KeepsShowing(kor, notFound_));
    ASSERT_TRUE(game.Send("set 6 9 9 3"));  // discovery finds the record again
    EXPECT_TRUE(Shows(kor, {" 9", " 9", " 6", true}));
}
