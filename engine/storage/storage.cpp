// Storage: data folder resolution and atomic whole-file writes.
//
// Sections: data folder · reading · writing (atomic) · Application facade.
#include "engine/storage/storage.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <unordered_set>

#include "engine/loop/runtime.h"
#include "engine/loop/time.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
std::mutex g_mu;
std::unordered_set<std::string> g_created;  // folders already made, so DataPath stays cheap

// Reads errno at the moment of the call, so callers must build the text before a close or unlink
// can overwrite it. IsDiskFull later searches this text for the strerror wording.
std::string ErrnoText(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

std::string ResolveDataDir() {
    if (Runtime* rt = Runtime::CurrentOrNull())
        if (!rt->options().dataDir.empty()) return rt->options().dataDir;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/coinstack";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/coinstack";
    return "coinstack-data";
}
}  // namespace

// ============================================================ data folder

std::string Storage::ResolveDataPath() {
    // Trailing slashes go so that "/data/" and "/data" share one entry in g_created and PathOf
    // yields no double slash. The size check keeps a plain "/" from becoming empty.
    std::string dir = ResolveDataDir();
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

std::string Storage::DataPath() {
    const std::string dir = ResolveDataPath();
    std::lock_guard<std::mutex> lk(g_mu);
    // A failure shows up as a failed read/write later, with its own message.
    if (!g_created.count(dir) && MakePrivateFolders(dir)) g_created.insert(dir);
    return dir;
}

bool Storage::MakePrivateFolders(const std::string& dir, std::string* err) {
    if (dir.empty()) return true;
    // Each missing folder from the top down: mkdir masks its mode with the
    // umask, so the mode is set again on the folders made here.
    for (std::size_t at = dir.find('/', 1);; at = dir.find('/', at + 1)) {
        const std::string part = dir.substr(0, at);
        struct stat st {};
        if (::stat(part.c_str(), &st) != 0) {
            if (::mkdir(part.c_str(), 0700) == 0) {
                ::chmod(part.c_str(), 0700);
            } else if (errno != EEXIST) {
                if (err) *err = ErrnoText("cannot create the folder", part);
                return false;
            }
        } else if (!S_ISDIR(st.st_mode)) {
            if (err) *err = part + " is not a folder";
            return false;
        }
        if (at == std::string::npos) return true;
    }
}

std::FILE* Storage::OpenAppendNoFollow(const std::string& path, std::string* err) {
    // O_NONBLOCK: a named pipe in the file's place must not block the open.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        if (err) {
            if (errno == ELOOP)
                *err = path + " is a symbolic link, which is not followed";
            else if (errno == ENXIO)  // a named pipe without a reader, a socket
                *err = path + " is not a regular file";
            else
                *err = ErrnoText("cannot open", path);
        }
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (err) *err = path + " is not a regular file";
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, O_APPEND);  // blocking writes from here on
    std::FILE* f = ::fdopen(fd, "a");
    if (!f) {
        if (err) *err = ErrnoText("cannot open", path);
        ::close(fd);
    }
    return f;
}

std::string Storage::PathOf(const std::string& fileName) { return DataPath() + "/" + fileName; }

// ============================================================ reading

bool Storage::ReadFile(const std::string& path, std::vector<std::uint8_t>& out, std::string* err) {
    // Cleared first, so a failed open also leaves the caller with an empty buffer instead of old
    // contents.
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (err) *err = ErrnoText("cannot open", path);
        return false;
    }
    struct stat st {};
    // The size is only a hint for the reservation. The loop below reads until end of file, so a
    // file that reports 0 or changes its length meanwhile is still read to its actual end.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
    std::uint8_t buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal interrupted the call before any data arrived, so it is simply repeated.
            if (errno == EINTR) continue;
            if (err) *err = ErrnoText("cannot read", path);
            ::close(fd);
            // Drops the part already read, so that a false result never comes with half a file.
            out.clear();
            return false;
        }
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    return true;
}

bool Storage::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool Storage::Rename(const std::string& from, const std::string& to, std::string* err) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        if (err) *err = ErrnoText("cannot rename", from) + " -> " + to;
        return false;
    }
    return true;
}

long long Storage::FileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<long long>(st.st_size);
}

// ============================================================ leftovers and bounds

namespace {
/// The pid of a temp name "<base>.tmp.<pid>.<n>", or -1 when the name is not one.
long TempPid(const std::string& name, const std::string& base) {
    // For the base "a.json", the name "a.json.tmp.812.3" leaves the rest "812.3", with the dot at
    // 3 and the pid 812. Both numbers must be present.
    const std::string prefix = base + ".tmp.";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
    const std::string rest = name.substr(prefix.size());
    const auto dot = rest.find('.');
    if (dot == 0 || dot == std::string::npos || dot + 1 == rest.size()) return -1;
    // Only the first dot is exempt, so a second dot or a sign rejects the name. This matters
    // because RemoveStaleTemps deletes what passes here.
    for (size_t i = 0; i < rest.size(); ++i)
        if (i != dot && (rest[i] < '0' || rest[i] > '9')) return -1;
    // The limit also keeps std::stol within the range of a long, so it cannot throw.
    if (dot > 9) return -1;  // no pid has ten digits
    return std::stol(rest.substr(0, dot));
}

// The temp files this process is writing right now (by file name: the counter in
// the name makes each unique). A write on a worker thread may be under way while
// another thread looks for leftovers; its temp file is not one.
std::mutex g_writingMu;
std::unordered_set<std::string> g_writing;

bool WritingNow(const std::string& name) {
    std::lock_guard<std::mutex> lk(g_writingMu);
    return g_writing.count(name) > 0;
}

// Signal 0 delivers nothing and only tests whether the pid exists; EPERM means that it exists but
// belongs to another user. Zero and negative pids are turned away first because kill would take
// them as process groups. The own pid gives false on purpose: RemoveStaleTemps settles that case
// by name through WritingNow.
bool ProcessRuns(long pid) {
    if (pid <= 0) return false;
    if (pid == static_cast<long>(::getpid())) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}
}  // namespace

std::vector<std::string> Storage::RemoveStaleTemps(const std::string& path) {
    std::vector<std::string> removed;
    const fs::path target(path);
    const std::string base = target.filename().string();
    fs::path dir = target.parent_path();
    // A bare file name has no parent path, and an empty path cannot be opened as a folder.
    if (dir.empty()) dir = ".";
    std::error_code ec;
    // Every step reports through ec instead of throwing, so an unreadable folder just ends the
    // walk with what was removed so far.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const long pid = TempPid(name, base);
        if (pid < 0 || ProcessRuns(pid)) continue;
        // This process's pid alone proves nothing: the file may belong to a write on another
        // thread, or to an earlier process that had the same pid. Only names listed in g_writing
        // are spared.
        if (pid == static_cast<long>(::getpid()) && WritingNow(name)) continue;
        std::error_code rec;
        if (it->is_regular_file(rec) && fs::remove(it->path(), rec)) removed.push_back(name);
    }
    return removed;
}

bool Storage::RotateWhenOver(const std::string& path, long long cap) {
    const long long size = FileSize(path);
    // A missing file has size -1 and is left alone. The bound is inclusive: with a cap of 1000, a
    // file of 1000 bytes rotates and one of 999 does not.
    if (size < 0 || size < cap) return false;
    return ::rename(path.c_str(), (path + ".1").c_str()) == 0;
}

bool Storage::IsDiskFull(const std::string& err) {
    // Compares against the same strerror texts that ErrnoText puts into a message, so it works
    // only on error strings built that way.
    return err.find(std::strerror(ENOSPC)) != std::string::npos || err.find(std::strerror(EDQUOT)) != std::string::npos;
}

// ============================================================ writing (atomic)

namespace {
// Shared by all threads; the atomic increment gives concurrent writes to one target different temp
// names.
std::atomic<unsigned> g_tempCounter{0};

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write may accept fewer bytes than asked, so each round goes on from the first byte not
        // yet written.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A rename or link lives in the folder, not in the file, so the folder needs its own fsync for the
// new name to survive a power loss. This is best effort: by now the file is in place, and a
// failure here is not reported.
void SyncFolderOf(const std::string& path) {
    std::string dir = fs::path(path).parent_path().string();
    if (dir.empty()) dir = ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

/// A temp file name beside `path`, unique per process and call, listed as being
/// written (RemoveStaleTemps leaves it alone) for as long as this lives.
struct TempName {
    std::string path;
    std::string name;
    // The name is listed before the caller creates the file, so RemoveStaleTemps cannot meet the
    // file while it is unlisted.
    explicit TempName(const std::string& target) {
        const std::string suffix = ".tmp." + std::to_string(::getpid()) + "." + std::to_string(g_tempCounter++);
        path = target + suffix;
        name = fs::path(target).filename().string() + suffix;
        std::lock_guard<std::mutex> lk(g_writingMu);
        g_writing.insert(name);
    }
    // Runs when the writing function returns, after the temp file has been renamed or unlinked.
    ~TempName() {
        std::lock_guard<std::mutex> lk(g_writingMu);
        g_writing.erase(name);
    }
    // A copy would erase the name from g_writing on its own destruction while the original is
    // still writing.
    TempName(const TempName&) = delete;
    TempName& operator=(const TempName&) = delete;
};

// The temp file sits beside the target (same folder, same file system) so
// that the final rename is atomic.
bool Replace(const std::string& path, const std::vector<std::uint8_t>& bytes, bool durable, std::string* err) {
    const TempName temp(path);
    const std::string& tmp = temp.path;
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (err) *err = ErrnoText("cannot create", tmp);
        return false;
    }
    if (!WriteAll(fd, bytes)) {
        if (err) *err = ErrnoText("cannot write", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    // The data must be on disk before the rename; otherwise a power loss could leave the new name
    // pointing at missing contents.
    if (durable && ::fsync(fd) != 0) {
        if (err) *err = ErrnoText("cannot sync", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    // Some file systems report a delayed write error only at close, so a failure here still stops
    // the rename and keeps the old file.
    if (::close(fd) != 0) {
        if (err) *err = ErrnoText("cannot close", tmp);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        if (err) *err = ErrnoText("cannot rename", tmp) + " -> " + path;
        ::unlink(tmp.c_str());
        return false;
    }
    if (durable) SyncFolderOf(path);
    return true;
}
}  // namespace

bool Storage::WriteFileNew(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* err,
                           bool* existed) {
    if (existed) *existed = false;
    const TempName temp(path);
    const std::string& tmp = temp.path;
    // O_EXCL refuses a temp name that already exists, whereas Replace truncates it.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (err) *err = ErrnoText("cannot create", tmp);
        return false;
    }
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // close comes first in the condition so that the descriptor is released whether or not the
    // write succeeded.
    if (::close(fd) != 0 || !written) {
        if (err) *err = ErrnoText("cannot write", tmp);
        ::unlink(tmp.c_str());
        return false;
    }
    // link() refuses an existing name, so two writers can never replace each other's file.
    if (::link(tmp.c_str(), path.c_str()) != 0) {
        // errno is read here before anything else can change it; existed tells a taken name apart
        // from other failures.
        if (existed) *existed = errno == EEXIST;
        if (err) *err = ErrnoText("cannot create", path);
        ::unlink(tmp.c_str());
        return false;
    }
    ::unlink(tmp.c_str());
    // Comes after the unlink, so one folder sync covers both the new name and the removal of the
    // temp name.
    SyncFolderOf(path);
    return true;
}

bool Storage::WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* err) {
    return Replace(path, bytes, true, err);
}

bool Storage::WriteFileReplace(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* err) {
    return Replace(path, bytes, false, err);
}

// ============================================================ Application facade

const char* Application::persistentDataPath() {
    // Keeps the returned pointer valid until the same thread calls again; other threads have their
    // own string.
    static thread_local std::string path;
    path = Storage::DataPath();
    return path.c_str();
}

}  // namespace engine
