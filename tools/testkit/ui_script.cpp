/*
 * Drives modal UI from inside the test's own thread. RunWithSteps starts a thread timer and calls
 * run, whose message loop fires RunStep every 30 ms; RunStep calls the current step until it
 * returns true. A file-scope pointer shares the Script between RunWithSteps and the timer
 * callback, so runs cannot nest. A stall of about ten seconds records a failure and calls giveUp,
 * which should close the window so that run returns.
 */
#include "tools/testkit/ui_script.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr UINT kTickMilliseconds = 30;
// 10000 / 30 gives 333 ticks.
constexpr int kMostTries = 10000 / kTickMilliseconds;  // about ten seconds

struct Script {
    std::vector<UiStep> steps;
    size_t next = 0;
    int tries = 0;
    bool gaveUp = false;
    std::function<void()> giveUp;
};

Script* script = nullptr;

void CALLBACK RunStep(HWND, UINT, UINT_PTR, DWORD) {
    Script& s = *script;
    if (s.gaveUp) {
        return;
    }
    // A step that stays undone, or a window that stays open after the last step, ends the run.
    if (++s.tries > kMostTries) {
        ADD_FAILURE() << (s.next < s.steps.size() ? "the script stalled at step " + std::to_string(s.next)
                                                  : std::string("the window stayed open after the last step"));
        s.next = s.steps.size();
        s.gaveUp = true;
        s.giveUp();
        return;
    }
    if (s.next >= s.steps.size()) {
        return;
    }
    // A step may open a modal window, inside which this timer fires again: mark the step as running.
    size_t current = s.next;
    s.next = s.steps.size();
    bool done = s.steps[current]();
    // A step that returns false stays current and is retried on the next tick. tries resets only
    // on success, so the limit applies to each step separately.
    s.next = current + (done ? 1 : 0);
    if (done) {
        s.tries = 0;
    }
}

}  // namespace

void RunWithSteps(const std::function<void()>& run, std::vector<UiStep> steps, const std::function<void()>& giveUp) {
    // The Script lives in this stack frame; script is cleared after run returns, before s goes
    // away.
    Script s{std::move(steps), 0, 0, false, giveUp};
    script = &s;
    // A timer with no window calls RunStep from whatever message loop this thread is in, including
    // those of modal windows that run opens.
    UINT_PTR timer = SetTimer(nullptr, 0, kTickMilliseconds, RunStep);
    run();
    KillTimer(nullptr, timer);
    script = nullptr;
    // next falls short of the step count when run returned before the script finished.
    EXPECT_EQ(s.next, s.steps.size()) << "the window closed before all steps ran";
}

void RunWithDialogSteps(const std::function<void()>& run,
                        const wchar_t* caption,
                        std::vector<DialogStep> steps,
                        const std::function<void(HWND dialog)>& giveUp) {
    // Looked up afresh on every call, so each step and giveUp see the dialog now open with this
    // caption, or nullptr.
    auto openDialog = [caption] { return FindWindowW(L"#32770", caption); };
    std::vector<UiStep> uiSteps;
    for (DialogStep& step : steps) {
        uiSteps.push_back([step = std::move(step), openDialog] { return step(openDialog()); });
    }
    RunWithSteps(run, std::move(uiSteps), [&] { giveUp(openDialog()); });
    EXPECT_FALSE(openDialog()) << "the dialog stayed open";
}

UiStep Pause(int milliseconds) {
    auto start = std::make_shared<DWORD>(0);
    return [=] {
        if (*start == 0) {
            *start = GetTickCount() | 1;
        }
        return GetTickCount() - *start >= static_cast<DWORD>(milliseconds);
    };
}

UiStep Do(std::function<void()> action) {
    return [action] {
        action();
        return true;
    };
}
