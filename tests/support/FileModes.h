#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace mirel {

/// While it lives, this thread cannot override the modes of files, as a root process may: files are refused to
/// it as they are to a player's game. Where it cannot lower its capabilities, `lowered` is false.
class WithoutFileModeOverride {
public:
    WithoutFileModeOverride() {
        if (syscall(SYS_capget, &_header, _kept) != 0)
            return;
        __user_cap_data_struct lowered[2] = {_kept[0], _kept[1]};
        lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH);
        _lowered = syscall(SYS_capset, &_header, lowered) == 0;
    }
    ~WithoutFileModeOverride() {
        if (_lowered)
            (void)syscall(SYS_capset, &_header, _kept);
    }
    WithoutFileModeOverride(const WithoutFileModeOverride&) = delete;
    WithoutFileModeOverride& operator=(const WithoutFileModeOverride&) = delete;

private:
    __user_cap_header_struct _header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct _kept[2]{};
    bool _lowered = false;
};

} // namespace mirel
