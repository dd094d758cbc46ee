// resource_probe.dll: loaded into another process by ResourceMeter (kor_session.h), it counts what
// that process holds, on a thread of the meter's.
#include <windows.h>

#include "tools/testkit/resource_counts.h"

// Writes the counts to `block`, memory of this process that the meter reads back.
extern "C" __declspec(dllexport) DWORD WINAPI CountResourcesInto(LPVOID block) {
    *static_cast<ResourceCounts*>(block) = CountResources();
    return 1;
}
