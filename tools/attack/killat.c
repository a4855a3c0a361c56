// Preloaded into a writer of the save (LD_PRELOAD): counts the calls that change a
// file (write and pwrite to a regular file, fsync, fdatasync, ftruncate, rename,
// unlink) and kills the process with SIGKILL just before call number
// $RF_KILL_AT. With RF_KILL_TORN=1 a write that is to be killed first writes half
// of its bytes, as a power cut in the middle of it would leave them. The number of
// calls seen is written to $RF_KILL_COUNT_FILE at exit when set, so that a driver
// knows how many steps there are to kill at.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

static long calls = 0;
static long killAt = -1;
static int torn = 0;

__attribute__((constructor)) static void Start(void) {
    const char* at = getenv("RF_KILL_AT");
    if (at && *at) killAt = atol(at);
    const char* t = getenv("RF_KILL_TORN");
    torn = t && *t == '1';
}

__attribute__((destructor)) static void Finish(void) {
    const char* file = getenv("RF_KILL_COUNT_FILE");
    if (!file || !*file) return;
    FILE* out = fopen(file, "w");
    if (!out) return;
    fprintf(out, "%ld\n", calls);
    fclose(out);
}

static int IsFile(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// True when this call is the one to be killed at.
static int Due(void) { return ++calls == killAt; }

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

ssize_t write(int fd, const void* buf, size_t n) {
    if (IsFile(fd) && Due()) {
        if (torn && n > 1) NEXT(write)(fd, buf, n / 2);
        raise(SIGKILL);
    }
    return NEXT(write)(fd, buf, n);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
    if (IsFile(fd) && Due()) {
        if (torn && n > 1) NEXT(pwrite)(fd, buf, n / 2, at);
        raise(SIGKILL);
    }
    return NEXT(pwrite)(fd, buf, n, at);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off_t at) {
    if (IsFile(fd) && Due()) {
        if (torn && n > 1) NEXT(pwrite64)(fd, buf, n / 2, at);
        raise(SIGKILL);
    }
    return NEXT(pwrite64)(fd, buf, n, at);
}

int fsync(int fd) {
    if (Due()) raise(SIGKILL);
    return NEXT(fsync)(fd);
}

int fdatasync(int fd) {
    if (Due()) raise(SIGKILL);
    return NEXT(fdatasync)(fd);
}

int ftruncate(int fd, off_t size) {
    if (Due()) raise(SIGKILL);
    return NEXT(ftruncate)(fd, size);
}

int rename(const char* from, const char* to) {
    if (Due()) raise(SIGKILL);
    return NEXT(rename)(from, to);
}

int unlink(const char* path) {
    if (Due()) raise(SIGKILL);
    return NEXT(unlink)(path);
}

int remove(const char* path) {
    if (Due()) raise(SIGKILL);
    return NEXT(remove)(path);
}
