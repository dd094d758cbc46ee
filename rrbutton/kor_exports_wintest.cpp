// KOR.exe's exports, seen from outside and used from inside. From outside: the export directory
// of the built file names the module KOR.EXE and the five functions, undecorated. From inside: the
// test starts KOR.exe, loads the probe DLL into it and runs the probe on a thread of its own,
// where it calls the exports as another module of the process would (export_probe.cpp).
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "tools/testkit/kor_session.h"

namespace {

// The export directory of a PE file: the module name it gives and the exported names.
struct Exports {
    std::string module;
    std::set<std::string> names;
};

Exports ReadExports(const std::string& file) {
    const auto* base = reinterpret_cast<const BYTE*>(file.data());
    const auto* nt =
        reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const auto* sections = IMAGE_FIRST_SECTION(nt);
    auto at = [&](DWORD rva) -> const BYTE* {
        for (int i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
            const IMAGE_SECTION_HEADER& s = sections[i];
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.SizeOfRawData) {
                return base + s.PointerToRawData + (rva - s.VirtualAddress);
            }
        }
        return nullptr;
    };
    Exports exports;
    const DWORD directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT].VirtualAddress;
    const auto* table = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(at(directory));
    if (!table) {
        return exports;
    }
    exports.module = reinterpret_cast<const char*>(at(table->Name));
    const auto* names = reinterpret_cast<const DWORD*>(at(table->AddressOfNames));
    for (DWORD i = 0; i < table->NumberOfNames; ++i) {
        exports.names.insert(reinterpret_cast<const char*>(at(names[i])));
    }
    return exports;
}

}  // namespace

TEST(KorExports, TheExportDirectoryNamesTheModuleAndFiveUndecoratedFunctions) {
    const Exports exports = ReadExports(ReadFileBytes(KOR_EXE_PATH));
    EXPECT_EQ(exports.module, "KOR.EXE");
    for (const char* name : {"InitRRButtonClass", "CreateRRButton", "MakeRRButton", "MakeRRButtonURL", "FileExists"}) {
        EXPECT_EQ(exports.names.count(name), 1u) << name;
    }
    for (const std::string& name : exports.names) {
        EXPECT_EQ(name.find_first_of("@_?"), std::string::npos) << name << " is decorated";
    }
}

TEST(KorExports, AnotherModuleInsideKorCallsThemAll) {
    // A folder of KOR.exe's own, with the town picture it needs to start, and KOR.exe running in
    // it until the end of the test.
    TempFolder folder;
    folder.AddDemoFile(L"Levels\\town.jpg");
    // Beside it, entries that FileExists refuses: a hidden and a system file.
    const std::wstring town = folder.Path() + L"\\Levels\\town.jpg";
    ASSERT_TRUE(SetFileAttributesW(folder.CopyIn(town, L"Levels\\hidden.jpg").c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(SetFileAttributesW(folder.CopyIn(town, L"Levels\\system.jpg").c_str(), FILE_ATTRIBUTE_SYSTEM));
    KorSession kor(folder.Path());
    const HANDLE process = kor.Process().Handle();
    ASSERT_TRUE(process);
    ASSERT_TRUE(kor.MapWindow());
    ASSERT_EQ(WaitForInputIdle(process, 60000), 0u);

    const void* probe = LoadRemoteFunction(process, PROBE_DLL, "RunExportProbe");
    ASSERT_TRUE(probe) << "the probe did not load";
    std::optional<DWORD> failures = RunRemoteThread(process, probe, nullptr);
    ASSERT_TRUE(failures) << "the probe did not end";

    const std::string report = ReadFileBytes(folder.Path() + L"\\export_probe.txt");
    EXPECT_EQ(*failures, 0u) << report;
    EXPECT_NE(report.find("ok   FileExists frees its path once"), std::string::npos) << report;
    std::cout << report;
}
