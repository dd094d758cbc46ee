#include "tools/testkit/kor_session.h"

#include <string>
#include <vector>

#include "annotations/annotations.h"
#include "common/win_text.h"
#include "mapbase/map_state.h"

// done is checked first, so a condition that already holds returns at once, even with a zero
// timeout. Between checks it drains this thread's message queue, so windows this thread owns keep
// working, then sleeps 20 ms.
bool WaitUntil(const std::function<bool()>& done, int milliseconds) {
    DWORD start = GetTickCount();
    for (;;) {
        if (done()) {
            return true;
        }
        // Unsigned subtraction keeps the elapsed time right across the wrap of the tick count. The
        // deadline counts as passed only when strictly more than milliseconds have gone.
        if (GetTickCount() - start > static_cast<DWORD>(milliseconds)) {
            return false;
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(20);
    }
}

ChildProcess::ChildProcess(const std::wstring& program,
                           const std::wstring& arguments,
                           const std::wstring& folder,
                           HANDLE input,
                           HANDLE output) {
    // The program path is quoted so a path with spaces stays the first token. CreateProcessW may
    // write into the command line, hence the writable buffer from data().
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Standard handles are redirected only when a caller gives one; stderr then stays this
    // process's own.
    if (input || output) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input;
        startup.hStdOutput = output;
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    }
    PROCESS_INFORMATION info{};
    // Handles are inherited only when redirecting, so the child gets the pipe ends. On failure
    // process_ stays empty and id_ stays 0, which WaitForExit and the destructor treat as nothing
    // to wait for.
    if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, input || output, 0, nullptr,
                       folder.c_str(), &startup, &info)) {
        process_.Reset(info.hProcess);
        // Only the process handle is kept; the thread handle is closed at once.
        CloseHandle(info.hThread);
        id_ = info.dwProcessId;
    }
}

ChildProcess::~ChildProcess() {
    // A zero-timeout wait tells whether the process still runs. Only then is it killed with exit
    // code 1 and given up to five seconds to finish ending before process_ closes its handle.
    if (process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.Get(), 1);
        WaitForSingleObject(process_.Get(), 5000);
    }
}

DWORD ChildProcess::WaitForExit(int milliseconds) const {
    // Returned unchanged when there is no process or it has not ended in time.
    DWORD code = STILL_ACTIVE;
    if (process_ && WaitForSingleObject(process_.Get(), milliseconds) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process_.Get(), &code);
    }
    return code;
}

// Walks every top-level window with this caption and class (a null class matches any) until one
// belongs to the process and is visible. Hidden windows of the same process are skipped.
HWND FindProcessWindow(DWORD processId, const wchar_t* caption, const wchar_t* windowClass) {
    for (HWND w = FindWindowExW(nullptr, nullptr, windowClass, caption); w;
         w = FindWindowExW(nullptr, w, windowClass, caption)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == processId && IsWindowVisible(w)) {
            return w;
        }
    }
    return nullptr;
}

HWND WaitForWindow(DWORD processId, const std::wstring& caption, int milliseconds) {
    HWND found = nullptr;
    // The lambda stores each lookup in found, so the window is returned although WaitUntil's own
    // result is dropped; on timeout found is still nullptr.
    WaitUntil([&] { return (found = FindProcessWindow(processId, caption.c_str())) != nullptr; }, milliseconds);
    return found;
}

// Starts KOR with no arguments and waits up to 20 seconds for the Map window; mapWindow_ stays
// nullptr if it never appears.
KorSession::KorSession(const std::wstring& folder) : process_(KOR_EXE_PATH, L"", folder) {
    mapWindow_ = WaitForWindow(process_.Id(), kMapCaption);
}

std::string ControlTextOf(HWND control) {
    // WM_GETTEXT is carried across processes by the system; GetWindowText would not ask.
    char text[256] = {};
    // The buffer holds at most 255 characters and the terminator, so longer text comes back cut.
    // The zeroed buffer yields an empty string when the call gets nothing.
    SendMessageA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

std::string KorSession::ControlText(int id) const {
    return ControlTextOf(Control(id));
}

// Stops waiting as soon as KOR's process is signalled, as well as when done holds, and reports
// only done's last result. An ended KOR and a timeout both read as false, and so does a session
// with no process, since a wait on a null handle does not return WAIT_TIMEOUT.
bool KorSession::WaitWhileRunning(const std::function<bool()>& done, int milliseconds) {
    bool met = false;
    WaitUntil(
        [&] {
            met = done();
            return met || WaitForSingleObject(process_.Handle(), 0) != WAIT_TIMEOUT;
        },
        milliseconds);
    return met;
}

std::string KorSession::SaveNote(const std::string& text) {
    HWND image = Control(kImageControl);
    RECT client{};
    GetClientRect(image, &client);
    // Posted rather than sent, so this thread does not block while KOR opens its modal dialog. The
    // point is the middle of the image control's client area, in that control's own coordinates.
    PostMessageW(image, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(client.right / 2, client.bottom / 2));
    HWND dialog = nullptr;
    // Looks for KOR's visible standard dialog box (class #32770) captioned Annotation. Failure
    // means it did not open within 20 seconds or KOR ended.
    if (!WaitWhileRunning(
            [&] { return (dialog = FindProcessWindow(process_.Id(), L"Annotation", L"#32770")) != nullptr; })) {
        return {};
    }
    // WM_GETTEXT and WM_SETTEXT are carried across processes by the system.
    auto number = [&](int id) {
        char value[64] = {};
        // SMTO_ABORTIFHUNG and the five-second limit keep a hung KOR from blocking the test. A
        // failed call leaves the zeroed buffer, giving the number 0.
        SendMessageTimeoutA(GetDlgItem(dialog, id), WM_GETTEXT, sizeof value, reinterpret_cast<LPARAM>(value),
                            SMTO_ABORTIFHUNG, 5000, nullptr);
        // Going through atol and back normalises the field: " 12" becomes "12", and text that is
        // no number becomes "0".
        return std::to_string(std::atol(value));
    };
    // The readouts are taken before Save, while the dialog is sure to be open. For example,
    // readouts 12, 34 and 0 with the text hi give 12,34,0,"hi" followed by CRLF.
    std::string line =
        number(kCellXReadout) + "," + number(kCellYReadout) + "," + number(kCellLevelReadout) + ",\"" + text + "\"\r\n";
    std::wstring wide = WideFromAnsi(text);
    SendMessageTimeoutW(GetDlgItem(dialog, kCommentBox), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()),
                        SMTO_ABORTIFHUNG, 5000, nullptr);
    // Posts the BN_CLICKED notification a real click would send, with the button's handle. The
    // dialog handles it in its own loop while this thread goes on to wait for the dialog to close.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(kSaveButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, kSaveButton)));
    // A dialog also goes when KOR is killed: only one that closed while KOR runs has saved.
    bool closed = WaitWhileRunning([&] { return !IsWindow(dialog); });
    // The conditional binds after &&, so the line is returned only when the dialog closed and KOR
    // still runs afterwards.
    return closed && WaitForSingleObject(process_.Handle(), 0) == WAIT_TIMEOUT ? line : std::string();
}

void KorSession::Exit() {
    // Posted, so Exit returns at once; callers wait for the process themselves, e.g. with
    // WaitForExit.
    PostMessageW(mapWindow_, WM_COMMAND, MAKEWPARAM(kExitButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Control(kExitButton)));
}

GameSimulator::GameSimulator(const std::wstring& folder, const std::wstring& program) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    CreatePipe(&read, &write, &inherit, 0);
    gameInput_.Reset(read);
    toGame_.Reset(write);
    // Only the child's ends may be inherited. If toGame_ were inherited too, the game would hold a
    // write end of its own input and never see end-of-file.
    SetHandleInformation(toGame_.Get(), HANDLE_FLAG_INHERIT, 0);
    CreatePipe(&read, &write, &inherit, 0);
    fromGame_.Reset(read);
    gameOutput_.Reset(write);
    SetHandleInformation(fromGame_.Get(), HANDLE_FLAG_INHERIT, 0);
    // The game starts in folder with the pipes as its stdin and stdout, and with this process's
    // stderr.
    process_ = std::make_unique<ChildProcess>(program, L"", folder, gameInput_.Get(), gameOutput_.Get());
    // Only the game holds its ends now, so a game that ends or never started reads as end-of-file.
    gameInput_.Reset();
    gameOutput_.Reset();
}

bool GameSimulator::Send(const std::string& command) {
    // Each command is one newline-ended line. The reply is read one byte at a time up to its
    // newline, so bytes after it stay in the pipe for the next reply.
    std::string line = command + "\n";
    DWORD written = 0;
    if (!WriteFile(toGame_.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr)) {
        return false;
    }
    std::string reply;
    char c;
    DWORD read = 0;
    // Reading stops at the newline, at end-of-file once the game has closed its end, or on a
    // failed read. A partial reply is still checked.
    while (ReadFile(fromGame_.Get(), &c, 1, &read, nullptr) && read == 1 && c != '\n') {
        reply += c;
    }
    // rfind from position 0 tests only for a prefix: "ok" and "ok done" succeed, while "error" and
    // an empty reply fail.
    return reply.rfind("ok", 0) == 0;
}

std::optional<DWORD> RunRemoteThread(HANDLE process, const void* start, const void* argument) {
    // A failed CreateRemoteThread gives an empty handle and so no result.
    KernelHandle thread(CreateRemoteThread(process, nullptr, 0,
                                           reinterpret_cast<LPTHREAD_START_ROUTINE>(const_cast<void*>(start)),
                                           const_cast<void*>(argument), 0, nullptr));
    DWORD exitCode = 0;
    // The two-minute wait bounds a probe that hangs; on timeout the thread is left running in the
    // target.
    if (!thread || WaitForSingleObject(thread.Get(), 120000) != WAIT_OBJECT_0 ||
        !GetExitCodeThread(thread.Get(), &exitCode)) {
        return std::nullopt;
    }
    return exitCode;
}

const void* LoadRemoteFunction(HANDLE process, const std::string& path, const char* name) {
    // LoadLibraryA in the process on the path; kernel32 lies at the same address in both.
    void* remotePath = VirtualAllocEx(process, nullptr, path.size() + 1, MEM_COMMIT, PAGE_READWRITE);
    if (!remotePath) {
        return nullptr;
    }
    std::optional<DWORD> remoteBase;
    if (WriteProcessMemory(process, remotePath, path.c_str(), path.size() + 1, nullptr)) {
        // The thread's exit code carries LoadLibraryA's return: the module's base in the target,
        // or 0 when loading failed.
        remoteBase = RunRemoteThread(
            process, reinterpret_cast<const void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "LoadLibraryA")),
            remotePath);
    }
    // The path's memory is freed on every route once the load has been tried, before the result is
    // checked.
    VirtualFreeEx(process, remotePath, 0, MEM_RELEASE);
    if (!remoteBase || !*remoteBase) {
        return nullptr;
    }
    // The export lies at the same offset from the module's base as in our own copy.
    ModuleHandle local(LoadLibraryExA(path.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES));
    auto* function = local ? reinterpret_cast<const BYTE*>(GetProcAddress(local.Get(), name)) : nullptr;
    if (!function) {
        return nullptr;
    }
    // Rebases the local export onto the remote module. With local base 0x10000000, the export at
    // 0x10001230 and remote base 0x20000000, the result is 0x20001230.
    return reinterpret_cast<const BYTE*>(uintptr_t{*remoteBase}) +
           (function - reinterpret_cast<const BYTE*>(local.Get()));
}

// A failed load or allocation leaves count_ or block_ null, and Read then gives the default
// counts.
ResourceMeter::ResourceMeter(HANDLE process)
    : process_(process),
      count_(LoadRemoteFunction(process, AnsiFromWide(KOR_RESOURCE_PROBE_PATH), "CountResourcesInto")),
      block_(VirtualAllocEx(process, nullptr, sizeof(ResourceCounts), MEM_COMMIT, PAGE_READWRITE)) {}

ResourceMeter::~ResourceMeter() {
    // Only the block is freed in the target; the probe DLL stays loaded there.
    if (block_) {
        VirtualFreeEx(process_, block_, 0, MEM_RELEASE);
    }
}

ResourceCounts ResourceMeter::Read() const {
    ResourceCounts counts;
    // The probe returns 1 after writing. Any other result, including a thread that did not end,
    // skips the read, so counts keeps its defaults of -1.
    if (count_ && block_ && RunRemoteThread(process_, count_, block_) == 1u) {
        ReadProcessMemory(process_, block_, &counts, sizeof counts, nullptr);
    }
    return counts;
}
