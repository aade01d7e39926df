// Preloaded into a test's programs: while KELMOS_FAIL_FSYNC is set, fsync and fdatasync fail
// with EIO, as they do on a disk that loses a write.
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>

namespace {

using SyncFunction = int (*)(int);

int syncOrFail(const char *name, int fd)
{
    if (std::getenv("KELMOS_FAIL_FSYNC")) {
        errno = EIO;
        return -1;
    }
    static_assert(sizeof(void *) == sizeof(SyncFunction));
    auto real = reinterpret_cast<SyncFunction>(dlsym(RTLD_NEXT, name));
    return real ? real(fd) : 0;
}

} // namespace

extern "C" int fsync(int fd)
{
    return syncOrFail("fsync", fd);
}

extern "C" int fdatasync(int fd)
{
    return syncOrFail("fdatasync", fd);
}
