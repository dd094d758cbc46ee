// For end-to-end tests: KOR.exe and the stand-in game as processes of their own, in a folder
// prepared like a player's, observed from the test through the Map window's controls.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/win_handles.h"
#include "tools/testkit/resource_counts.h"
#include "tools/testkit/temp_folder.h"

// The Map window's caption, by which the tests find it.
inline constexpr wchar_t kMapCaption[] = L"Vorkal Map Viewer v12.24.16";

// Waits, serving this thread's messages, until `done` holds or `milliseconds` pass.
bool WaitUntil(const std::function<bool()>& done, int milliseconds = 20000);

// A program started in a folder; killed at the end unless it has ended.
class ChildProcess {
public:
    ChildProcess(const std::wstring& program,
                 const std::wstring& arguments,
                 const std::wstring& folder,
                 HANDLE input = nullptr,
                 HANDLE output = nullptr);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();
    DWORD Id() const { return id_; }
    HANDLE Handle() const { return process_.Get(); }
    // The exit code once the process has ended within `milliseconds`, else STILL_ACTIVE.
    DWORD WaitForExit(int milliseconds = 20000) const;

private:
    KernelHandle process_;
    DWORD id_ = 0;
};

// KOR.exe running in `folder`, with its Map window found.
class KorSession {
public:
    explicit KorSession(const std::wstring& folder);
    HWND MapWindow() const { return mapWindow_; }
    HWND Control(int id) const { return GetDlgItem(mapWindow_, id); }
    std::string ControlText(int id) const;
    ChildProcess& Process() { return process_; }

    // As a player writes a note: a right-click on the middle of the map, `text` in the Annotation
    // dialog's comment box, Save. Returns the line annotate.csv gets for the note (its cell, level
    // and text, e.g. "12,34,0,\"text\"\r\n") once the dialog has closed; empty when KOR ended or the
    // dialog did not open or close.
    std::string SaveNote(const std::string& text);
    // Clicks Exit.
    void Exit();
    // Waits, serving this thread's messages, until `done` holds; false when KOR ends first or
    // `milliseconds` pass.
    bool WaitWhileRunning(const std::function<bool()>& done, int milliseconds = 20000);

private:
    ChildProcess process_;
    HWND mapWindow_ = nullptr;
};

// A control's text as another process shows it (WM_GETTEXT, which the system carries across).
std::string ControlTextOf(HWND control);

// The visible top-level window of process `processId` with this caption (and of this window class,
// when one is given), or nullptr.
HWND FindProcessWindow(DWORD processId, const wchar_t* caption, const wchar_t* windowClass = nullptr);
// The same, once it appears; else nullptr.
HWND WaitForWindow(DWORD processId, const std::wstring& caption, int milliseconds = 20000);

// The stand-in game (or a copy of it at `program`), driven through its standard input. Send
// returns once the game has acknowledged the command.
class GameSimulator {
public:
    explicit GameSimulator(const std::wstring& folder, const std::wstring& program = KOR_GAMESIM_PATH);
    bool Send(const std::string& command);
    DWORD Id() const { return process_->Id(); }

private:
    KernelHandle toGame_, fromGame_, gameInput_, gameOutput_;
    std::unique_ptr<ChildProcess> process_;
};

// A thread of `process` that runs `start(argument)`; its exit code, or nothing when it did not end
// within two minutes.
std::optional<DWORD> RunRemoteThread(HANDLE process, const void* start, const void* argument);

// Loads the DLL at `path` into `process`; the address there of its export `name`, or nullptr.
const void* LoadRemoteFunction(HANDLE process, const std::string& path, const char* name);

// Counts what another process holds from inside it: resource_probe.dll, loaded into it, counts on
// a thread of its own there.
class ResourceMeter {
public:
    explicit ResourceMeter(HANDLE process);
    ResourceMeter(const ResourceMeter&) = delete;
    ResourceMeter& operator=(const ResourceMeter&) = delete;
    ~ResourceMeter();
    // All -1 when the process could not be counted.
    ResourceCounts Read() const;

private:
    HANDLE process_;
    const void* count_ = nullptr;  // CountResourcesInto, in the process
    void* block_ = nullptr;        // where it writes, in the process
};
