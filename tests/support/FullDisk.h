#pragma once

#include <csignal>
#include <sys/resource.h>

namespace mirel {

/// While it lives, no file of this process can grow: as on a full disk, a write that needs room fails.
class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &_limit);
        const rlimit none{0, _limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &_limit);
        signal(SIGXFSZ, _handler);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    sighandler_t _handler = signal(SIGXFSZ, SIG_IGN);
    rlimit _limit;
};

} // namespace mirel
