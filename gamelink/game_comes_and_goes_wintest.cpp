// KOR.exe beside stand-in games that come and go: started, moved, their pointer chains nulled or
// aimed at unmapped memory, killed at random moments, sometimes two at once. After each step KOR
// shows what its poll's rules say it shows: the game is looked for only while the last tick read
// cell 0, 0, the first game in the system's process list is the one found, and a game whose chain
// breaks while the party is away from 0, 0 is still read through the record found before.
// KOR_FULL=1 runs 200 game lifetimes, else a few; KOR_SEED repeats a run.
#include <windows.h>

#include <gtest/gtest.h>
#include <psapi.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gamelink/readouts_fixture.h"
#include "tools/testkit/long_runs.h"

namespace {

struct Party {
    int level = 0, x = 0, y = 0;
    bool operator==(const Party&) const = default;
};

// A stand-in game and what its memory holds.
struct Game {
    std::unique_ptr<GameSimulator> process;
    bool chainValid = false;  // a new game's pointer is null until the first `set`
    Party party;
};

// What KOR does, tick by tick, by its poll's rules. Every game keeps its record at the same
// address, so the address found through a valid chain reads the record of whichever game is
// followed.
class PollModel {
public:
    // Ticks until nothing changes; `games` are the running ones.
    Party Settle(const std::vector<Game>& games) {
        for (int tick = 0; tick < 3; ++tick) {
            Tick(games);
        }
        return shown_;
    }

private:
    void Tick(const std::vector<Game>& games) {
        if (shown_.x == 0 && shown_.y == 0) {
            followed_ = FirstInProcessList(games);
            baseValid_ = followed_ && Find(games, followed_)->chainValid;
        }
        const Game* game = Find(games, followed_);
        shown_ = game && baseValid_ ? game->party : Party{};
    }

    static const Game* Find(const std::vector<Game>& games, DWORD id) {
        for (const Game& game : games) {
            if (id && game.process->Id() == id) {
                return &game;
            }
        }
        return nullptr;
    }

    static DWORD FirstInProcessList(const std::vector<Game>& games) {
        std::vector<DWORD> ids(4096);
        DWORD bytes = 0;
        EnumProcesses(ids.data(), static_cast<DWORD>(ids.size() * sizeof(DWORD)), &bytes);
        for (DWORD i = 0; i < bytes / sizeof(DWORD); ++i) {
            if (Find(games, ids[i])) {
                return ids[i];
            }
        }
        return 0;
    }

    Party shown_;
    DWORD followed_ = 0;
    bool baseValid_ = false;
};

std::string NumberText(int n) {
    char text[16];
    std::snprintf(text, sizeof text, " %d", n);
    return text;
}

Readouts Expected(const Party& p) {
    return {NumberText(p.x), NumberText(p.y), p.level ? NumberText(p.level) : "Town", p.level != 0};
}

// KOR comes to show `expected` and then keeps showing it for `holdMilliseconds`.
testing::AssertionResult ShowsAndHolds(const KorSession& kor, const Readouts& expected, int holdMilliseconds) {
    if (testing::AssertionResult shown = Shows(kor, expected); !shown) {
        return shown;
    }
    for (DWORD start = GetTickCount(); GetTickCount() - start < static_cast<DWORD>(holdMilliseconds); Sleep(50)) {
        if (Readouts now = Read(kor); !(now == expected)) {
            return testing::AssertionFailure() << "went on to " << Describe(now) << " from " << Describe(expected);
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace

TEST(GameComesAndGoes, KorFollowsThePollsRulesThroughStartsKillsAndBrokenChains) {
    const int lifetimes = RunCount(6, 200);
    std::mt19937 random(TestSeed());
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    auto between = [&](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };

    TempFolder folder;
    folder.AddDemoFile(L"Levels\\town.jpg");
    KorSession kor(folder.Path());
    ASSERT_TRUE(kor.MapWindow());
    PollModel model;
    std::vector<Game> games;
    Party shown;
    int kills = 0, steps = 0;
    while (kills < lifetimes) {
        char step[96];
        Game* game = games.empty() ? nullptr : &games[random() % games.size()];
        const int choice = games.empty() ? 0 : between(games.size() < 2 ? 0 : 1, 9);
        if (choice == 0) {
            games.push_back({std::make_unique<GameSimulator>(folder.Path()), false, {}});
            // Once it answers, its memory is there to be read.
            ASSERT_TRUE(games.back().process->Send("wait 0"));
            std::snprintf(step, sizeof step, "start game %lu", games.back().process->Id());
        } else if (choice <= 4) {
            // The party stands on 0, 0 or away from it in both directions, so no tick can catch
            // a half-written cell at 0, 0.
            Party party{between(0, 255), 0, 0};
            if (chance(70)) {
                party.x = between(1, 255);
                party.y = between(1, 255);
            }
            char command[64];
            std::snprintf(command, sizeof command, "set %d %d %d %d", party.level, party.x, party.y, between(0, 5));
            ASSERT_TRUE(game->process->Send(command));
            game->chainValid = true;
            game->party = party;
            std::snprintf(step, sizeof step, "%s in game %lu", command, game->process->Id());
        } else if (choice <= 6) {
            const char* command = chance(50) ? "null" : "garbage";
            ASSERT_TRUE(game->process->Send(command));
            game->chainValid = false;
            std::snprintf(step, sizeof step, "%s in game %lu", command, game->process->Id());
        } else {
            // At a random moment of the poll's period; sometimes the game ends itself.
            Sleep(between(0, 300));
            const bool exits = chance(20);
            if (exits) {
                game->process->Send("exit");
            }
            std::snprintf(step, sizeof step, "%s game %lu", exits ? "exit" : "kill", game->process->Id());
            games.erase(games.begin() + (game - games.data()));  // ends it if it still runs
            ++kills;
        }
        ++steps;
        const Party expected = model.Settle(games);
        // A step that changes nothing on show is watched for longer: KOR must not follow anything
        // else meanwhile.
        const int hold = expected == shown ? 1000 : 400;
        ASSERT_TRUE(ShowsAndHolds(kor, Expected(expected), hold))
            << "after step " << steps << ": " << step << "; KOR's exit code " << std::hex
            << kor.Process().WaitForExit(0);
        shown = expected;
        ASSERT_EQ(kor.Process().WaitForExit(0), static_cast<DWORD>(STILL_ACTIVE));
    }
    std::printf("%d game lifetimes in %d steps; KOR followed every one\n", kills, steps);
    PostMessageW(kor.MapWindow(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(kor.Process().WaitForExit(), 0u);
}
